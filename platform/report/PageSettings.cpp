/*
 * Works out the sheet, the printable area and the column width from the stored paper, orientation
 * and margins, and converts them to and from QPageLayout. The other measures build on paperSizeMm,
 * while the Qt layout takes the paper upright and its orientation apart.
 */
#include "platform/report/PageSettings.h"

#include "platform/report/PaperSizes.h"

#include <algorithm>

namespace report {

QSizeF PageSettings::paperSizeMm() const
{
    QSizeF s = paper == PaperKind::Custom ? customSizeMm : PaperSizes::sizeMm(paper);
    // A kind missing from the standard list or an unset custom size falls back to A4.
    if (s.isEmpty())
        s = QSizeF(210, 297);
    const bool wide = s.width() > s.height();
    // Turned only when the shape disagrees with the orientation: a custom 300 × 200 set to
    // portrait becomes 200 × 300.
    if ((orientation == Orientation::Landscape) != wide)
        s.transpose();
    return s;
}

QRectF PageSettings::printableRectMm() const
{
    const QSizeF s = paperSizeMm();
    // Margins wider than the sheet still leave 1 mm, so widths and heights stay positive.
    return QRectF(marginsMm.left(), marginsMm.top(),
                  std::max(1.0, s.width() - marginsMm.left() - marginsMm.right()),
                  std::max(1.0, s.height() - marginsMm.top() - marginsMm.bottom()));
}

double PageSettings::columnWidthMm() const
{
    const int n = std::max(1, columns);
    const double w = printableRectMm().width();
    // With 180 mm printable, two columns and 5 mm between them, each column gets (180 − 5) / 2 =
    // 87.5 mm. A column count below 1 is taken as 1.
    return std::max(1.0, (w - (n - 1) * columnSpacingMm) / n);
}

QPageLayout PageSettings::pageLayout() const
{
    QPageSize size;
    if (paper == PaperKind::Custom) {
        QSizeF portrait = customSizeMm;
        if (portrait.width() > portrait.height())
            portrait.transpose();
        // An exact match keeps the custom measurements; a looser policy could replace them with a
        // nearby standard size.
        size = QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    } else {
        size = QPageSize(PaperSizes::pageSizeId(paper));
    }
    return QPageLayout(size,
                       orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                             : QPageLayout::Portrait,
                       marginsMm, QPageLayout::Millimeter);
}

void PageSettings::setPageLayout(const QPageLayout &layout)
{
    const QSizeF portrait = layout.pageSize().size(QPageSize::Millimeter);
    paper = PaperSizes::recognise(portrait);
    if (paper == PaperKind::Custom)
        customSizeMm = portrait;
    orientation = layout.orientation() == QPageLayout::Landscape ? Orientation::Landscape
                                                                 : Orientation::Portrait;
    marginsMm = layout.margins(QPageLayout::Millimeter);
}

} // namespace report
