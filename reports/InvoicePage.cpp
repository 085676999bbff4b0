/*
 * Builds the empty form and the running header a printed document starts from. Both are returned
 * by value, so a caller may alter its own copy.
 */
#include "reports/InvoicePage.h"

using namespace report;

namespace InvoicePage {

ReportForm form(const QString &title)
{
    ReportForm f;
    f.title = title;
    f.page.paper = PaperKind::A4;
    f.page.orientation = Orientation::Portrait;
    // The order is left, top, right, bottom.
    f.page.marginsMm = {20, 10, 10, 15};
    f.page.columns = 1;
    f.baseFont = FontSpec::sans(10);
    f.printIfEmpty = false;
    return f;
}

ReportBand pageHeader(const QString &numberText, double widthMm)
{
    // The label takes the width this leaves: on a 180 mm band the text gets 150 mm.
    const double numberWidth = 30;
    ReportBand band(BandKind::PageHeader, 6);
    band.printOnFirstPage = false;
    band.font = FontSpec::sans(10, false, true);
    band.frame = FrameLines::below();
    band.add(ReportElement::label({0, 0.5, widthMm - numberWidth, 5}, numberText));
    band.add(ReportElement::systemValue({widthMm - numberWidth, 0.5, numberWidth, 5},
                                        SystemValue::PageNumber, QStringLiteral("Стр. "))
                 .aligned(Qt::AlignRight | Qt::AlignTop));
    return band;
}

} // namespace InvoicePage
