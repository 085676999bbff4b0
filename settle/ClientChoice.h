#pragma once
// The consignor box of the settlement dialogs and the "all" button beside it: a drop-down of
// the consignors by number and name (15 rows) whose empty entry means all of them, and a
// button that empties it; Del in the box presses the button, Esc leaves the box as it is.

#include <QObject>
#include <QVariant>

class QToolButton;
class QWidget;

namespace ctl {
class DBLookupCombo;
}
namespace ds {
class Dataset;
}

class ClientChoice : public QObject
{
    Q_OBJECT

public:
    // The box lists the consignors of list (its NumName by ID); emptyText shows for none.
    ClientChoice(QWidget *parent, ds::Dataset &list, const QString &emptyText);

    ctl::DBLookupCombo *box() const { return m_box; }
    QToolButton *allButton() const { return m_all; }

    // The chosen consignor's ID, null for all.
    QVariant client() const;
    void setClient(const QVariant &id);

signals:
    // The user chose a consignor in the box.
    void chosen();
    // The box was emptied by the button or Del.
    void cleared();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ctl::DBLookupCombo *m_box = nullptr;
    QToolButton *m_all = nullptr;
};
