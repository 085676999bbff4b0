#pragma once
// A band of a report form: a strip of the page as wide as the printable area (or as a column)
// holding elements. It has a height that its stretching texts may grow, a background colour,
// ruled sides, when it prints (first page, last page, a hook), whether a group header repeats
// at the top of a new page, and child bands printed right after it (kept with it on one page
// or column when keepWithChildren is set).

#include "platform/report/FontSpec.h"
#include "platform/report/FrameLines.h"
#include "platform/report/ReportElement.h"
#include "platform/report/ReportTypes.h"

#include <QColor>
#include <QList>
#include <optional>
#include <vector>

namespace report {

struct ReportBand
{
    BandKind kind = BandKind::Detail;
    bool enabled = false; // a form's bands are off until given something to print
    double heightMm = 5;
    bool stretch = true; // grows with its autoStretch elements; false: fixed, texts cut
    FrameLines frame;
    QColor colour;                 // background; invalid: none
    std::optional<FontSpec> font;  // the form's base font when not given
    bool printOnFirstPage = true;  // page header and footer
    bool printOnLastPage = true;   // page footer
    bool repeatOnNewPage = false;  // group header: printed again at the top of each new page
    bool keepWithChildren = false; // the band and its children go to a new page together
    PrintIfHook printIf;           // the band prints only when it answers true
    QList<ReportElement> elements;
    std::vector<ReportBand> children; // Child bands, printed after this one in order

    ReportBand() = default;
    explicit ReportBand(BandKind k, double height = 5) : kind(k), enabled(true), heightMm(height) {}

    // Adds an element and switches the band on; returns the element added.
    ReportElement &add(ReportElement element);
    // Adds a child band (switched on) and returns it.
    ReportBand &addChild(double heightMm);
};

} // namespace report
