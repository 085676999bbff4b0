#pragma once
// The columns a data grid keeps fixed at the left: a view of the same model and selection laid
// over the grid's first columns, scrolling up and down with the grid but not sideways.

#include <QTableView>

class TrDBGrid;
class TrDBGridTitles;

class TrDBGridFixedView : public QTableView
{
    Q_OBJECT

public:
    explicit TrDBGridFixedView(TrDBGrid *grid);

    // Takes the grid's fixed columns, their widths, the row and title heights and places
    // itself over the grid's first columns; hides itself without fixed columns.
    void sync();
    // The width the fixed columns cover.
    int fixedWidth() const;
    TrDBGridTitles *titles() const { return m_titles; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyboardSearch(const QString &) override {}

private:
    TrDBGrid *m_grid;
    TrDBGridTitles *m_titles;
};
