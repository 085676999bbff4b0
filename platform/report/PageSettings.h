#pragma once
// The page of a report: paper (a standard size or a custom one), orientation, margins in
// millimetres, the number of columns and the space between them, and the paper bin.

#include "platform/report/ReportTypes.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>

namespace report {

struct PageSettings
{
    PaperKind paper = PaperKind::A4;
    QSizeF customSizeMm{210, 297}; // portrait width and length, used when paper is Custom
    Orientation orientation = Orientation::Portrait;
    QMarginsF marginsMm{20, 10, 10, 10}; // left, top, right, bottom
    int columns = 1;
    double columnSpacingMm = 0;
    int paperBin = 0; // 0: the printer's first (automatic) bin

    // The sheet as it lies: turned for landscape.
    QSizeF paperSizeMm() const;
    // The sheet less the margins.
    QRectF printableRectMm() const;
    // The width of one column: (printable width − (columns − 1) × spacing) / columns.
    double columnWidthMm() const;
    // The layout for QPrinter and QPdfWriter (millimetres, the same margins).
    QPageLayout pageLayout() const;
    // Takes paper, orientation and margins from a layout chosen in a page setup dialog; a size
    // outside the standard list becomes a custom size.
    void setPageLayout(const QPageLayout &layout);

    bool operator==(const PageSettings &other) const = default;
};

} // namespace report
