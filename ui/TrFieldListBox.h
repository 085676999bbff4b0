#pragma once
// One of the two lists of the column setup dialog: several entries may be selected, entries
// are dragged to the other list, and only drops from the other list are accepted.

#include <QListWidget>
#include <QPointer>

class TrFieldListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TrFieldListBox(QWidget *parent = nullptr);

    void setPartner(TrFieldListBox *partner) { m_partner = partner; }
    // Rows of the selected entries, in list order.
    QList<int> selectedRows() const;

signals:
    // Entries of the partner were dropped here.
    void droppedFromPartner();
    void entered();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    QPointer<TrFieldListBox> m_partner;
};
