/*
 * Paints the narrow left header of the grid, where the row of the dataset model's current record
 * carries a mark chosen by the dataset's state. Sections get the style's frame without text, so no
 * row numbers appear. The state is read during painting, so a change of state shows up only when
 * the section is painted again.
 */
#include "ui/TrDBGridIndicator.h"

#include "platform/dataset/Dataset.h"
#include "platform/dataset/DatasetModel.h"
#include "ui/TrDBGrid.h"

#include <QPainter>
#include <QStyleOptionHeader>

TrDBGridIndicator::TrDBGridIndicator(TrDBGrid *grid) : QHeaderView(Qt::Vertical, grid), m_grid(grid)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setMinimumSectionSize(1);
    setFixedWidth(kWidth);
}

QSize TrDBGridIndicator::sizeHint() const
{
    return QSize(kWidth, QHeaderView::sizeHint().height());
}

void TrDBGridIndicator::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    opt.text.clear();
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    // Rows other than the current one are finished once the frame is drawn, before the painter's
    // state is saved.
    if (logicalIndex != m_grid->datasetModel()->currentRow())
        return;
    const ds::Dataset *d = m_grid->dataset();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::ButtonText);
    const QPoint c = rect.center();
    // Without a dataset both state tests fail and the triangle is drawn.
    if (d && d->state() == ds::DatasetState::Insert) {
        painter->setPen(ink);
        painter->drawText(rect, Qt::AlignCenter, QStringLiteral("*"));
    } else if (d && d->state() == ds::DatasetState::Edit) {
        painter->setPen(QPen(ink, 1));
        painter->drawLine(c.x(), c.y() - 4, c.x(), c.y() + 4);
        painter->drawLine(c.x() - 2, c.y() - 4, c.x() + 2, c.y() - 4);
        painter->drawLine(c.x() - 2, c.y() + 4, c.x() + 2, c.y() + 4);
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(ink);
        QPolygon tri;
        // With the centre at (6, 10) the corners are (4, 6), (9, 10) and (4, 14), so the triangle
        // points right into the row.
        tri << QPoint(c.x() - 2, c.y() - 4) << QPoint(c.x() + 3, c.y())
            << QPoint(c.x() - 2, c.y() + 4);
        painter->drawPolygon(tri);
    }
    painter->restore();
}
