#pragma once
// Draws the data cells of a data grid: the column's colours and font, the owner's cell
// attributes (unless the cell is selected or fixed), then either the platform's drawing of the
// text or, when the grid draws itself, by field kind: pictures scaled into the cell, memos
// word-wrapped, booleans as check boxes, other text placed by the field's alignment. The grid
// never edits, so the delegate makes no editors.

#include "ui/TrCellCanvas.h"

#include <QStyledItemDelegate>

class TrDBGrid;

class TrDBGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TrDBGridDelegate(TrDBGrid *grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        return nullptr;
    }

    // The rectangle of a check box centred in a cell.
    static QRect checkBoxRect(const QRect &cell, const QWidget *widget);

private:
    TrDBGrid *m_grid;
};
