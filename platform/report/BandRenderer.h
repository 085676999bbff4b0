#pragma once
// Makes the display items of one band for one row and page: evaluates its elements (fields,
// computed values and their formatting hooks, running sums, system values), measures wrapping
// texts to grow the band, records barcode drawings, and registers fonts and pictures with the
// prepared report.

#include "platform/report/BandImage.h"
#include "platform/report/FontSpec.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportContext.h"

#include <functional>

namespace report {

class PreparedReport;

class BandRenderer
{
public:
    // The value a running sum element shows now.
    using SumValue = std::function<QVariant(const ReportElement &)>;

    BandRenderer(PreparedReport &report, const FontSpec &baseFont, SumValue sums);

    // The band (without its children) as wide as widthMm.
    BandImage render(const ReportBand &band, const ReportContext &context, double widthMm);

    // The text of a value with no formatting hook: a number by the picture (plain when none),
    // a date by the date format (dd.MM.yyyy when none), anything else as text.
    static QString defaultText(const QVariant &value, const QString &displayFormat);

private:
    struct Made
    {
        QString text;
        QVariant value;
        CellKind kind = CellKind::Text;
    };
    Made evaluate(const ReportElement &element, const ReportContext &context) const;

    PreparedReport &m_report;
    FontSpec m_baseFont;
    SumValue m_sums;
};

} // namespace report
