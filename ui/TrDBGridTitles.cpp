/*
 * Draws the title row and measures how high it must be for wrapped captions. The height is not
 * chosen here: the grid asks wrappedHeight(), decides, and hands the result to setTitleHeight(),
 * which sizeHint() then reports. Wrapped captions are painted by this class and single-line ones
 * by the base class, with the grid's sort marker drawn over either.
 */
#include "ui/TrDBGridTitles.h"

#include "ui/TrDBGrid.h"

#include <QPainter>
#include <QStyleOptionHeader>

TrDBGridTitles::TrDBGridTitles(TrDBGrid *grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setSectionsMovable(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setMinimumSectionSize(1);
}

void TrDBGridTitles::setTitleHeight(int height)
{
    if (height == m_height)
        return;
    m_height = height;
    setFixedHeight(height);
    updateGeometry();
}

void TrDBGridTitles::setWrapped(bool wrapped)
{
    m_wrapped = wrapped;
    viewport()->update();
}

// Only measures; the caller sets the height. The result depends on the current section widths and
// font, so it has to be taken again after either changes.
int TrDBGridTitles::wrappedHeight(int extra) const
{
    const QFontMetrics fm(font());
    int tallest = 0;
    for (int i = 0; i < count(); ++i) {
        if (isSectionHidden(i))
            continue;
        const QString caption = model() ? model()->headerData(i, orientation()).toString() : "";
        const int width = qMax(1, sectionSize(i) - 1);
        // The height of 100000 leaves room for the wrapped text, so only the width limits it.
        const QRect r = fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, caption);
        tallest = qMax(tallest, r.height());
    }
    // A tallest caption of 28 with 3 extra gives 31, unless kTitleRowHeight is larger, which is
    // also the result without visible sections.
    return qMax(TrDBGrid::kTitleRowHeight, tallest + extra);
}

QSize TrDBGridTitles::sizeHint() const
{
    return QSize(QHeaderView::sizeHint().width(), m_height);
}

void TrDBGridTitles::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // The test for a non-negative index keeps two negative numbers from counting as a match.
    const bool marker =
        m_grid->modelColumnOf(m_grid->sortMarkerColumn()) == logicalIndex && logicalIndex >= 0;
    if (!m_wrapped) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
    } else {
        // The frame and the title colour from the style, then the caption word-wrapped.
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = logicalIndex;
        opt.text.clear();
        // The marker is drawn further down, so the style must not add an indicator of its own.
        opt.sortIndicator = QStyleOptionHeader::None;
        painter->save();
        style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
        const QString caption = model()->headerData(logicalIndex, orientation()).toString();
        const int align =
            model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole).toInt();
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->setFont(font());
        painter->drawText(rect.adjusted(3, 2, -1, -1),
                          Qt::TextWordWrap | (align & Qt::AlignHorizontal_Mask) | Qt::AlignTop,
                          caption);
        painter->restore();
    }
    if (marker) {
        // A small triangle at the right of the title: up for ascending, down for descending.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::ButtonText));
        const int s = 4;
        // With the right edge at 99 and the middle at 8 the centre is (91, 8); ascending then
        // gives (87, 10), (95, 10) and the tip (91, 6).
        const QPoint c(rect.right() - 2 * s, rect.center().y());
        QPolygon tri;
        if (m_grid->sortMarkerOrder() == Qt::AscendingOrder)
            tri << QPoint(c.x() - s, c.y() + s / 2) << QPoint(c.x() + s, c.y() + s / 2)
                << QPoint(c.x(), c.y() - s / 2);
        else
            tri << QPoint(c.x() - s, c.y() - s / 2) << QPoint(c.x() + s, c.y() - s / 2)
                << QPoint(c.x(), c.y() + s / 2);
        painter->drawPolygon(tri);
        painter->restore();
    }
}
