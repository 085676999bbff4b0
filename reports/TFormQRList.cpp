/*
 * Gives list reports a common page and common money cells. A derived report fills the column
 * header, detail, groups and summary of the stored form; preparedForm then works on a copy, adds
 * the title block, page header and page footer from the current texts, and enables the bands that
 * have content. Money values pass through hooks that round them to the kopeck before they are
 * printed or summed, so that totals agree with the rows above them.
 */
#include "reports/TFormQRList.h"

#include "data/RoundMoney.h"
#include "reports/PreviewReport.h"
#include "reports/TrNewQRPreview.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <memory>

using namespace report;

namespace {

// All in millimetres. In the title block the owner takes 0 to 5 and the title 5 to 12; the period
// follows in a child band of 6.
const double kOwnerHeight = 5;
const double kNameHeight = 7;
const double kPeriodHeight = 6;
const double kHeaderHeight = 5;
const double kFooterHeight = 4;
const double kPageNumberWidth = 30;
const double kDateWidth = 40;

// The value rounded to the kopeck. A value that is a whole number of kopecks already (a price
// as stored, a sum rounded before) is its own rounding; it is spared the decimal work.
double rounded(double v)
{
    // Below this bound the count of kopecks stays under 1e15, within the whole numbers a double
    // holds exactly (about 9e15). Larger values, infinities and NaN fail the test and go to
    // RoundMoney.
    if (std::fabs(v) < 1e13) {
        const double kopecks = std::nearbyint(v * 100.0);
        // For 12.34 the count is 1234, and 1234 / 100.0 is the same double, so it returns
        // unchanged. For 2.675 neither 267 nor 268 divides back to the value, so RoundMoney
        // decides.
        if (kopecks / 100.0 == v)
            return v;
    }
    return RoundMoney(v);
}

} // namespace

TFormQRList::TFormQRList(const QString &reportTitle) : ReportTitle(reportTitle)
{
    m_form.page.paper = PaperKind::A4;
    m_form.page.orientation = Orientation::Portrait;
    m_form.page.marginsMm = {20, 10, 10, 10};
    m_form.page.columns = 1;
    m_form.page.paperBin = 0;
    m_form.baseFont = FontSpec::sans(10);
    m_form.printIfEmpty = false;
    m_form.columnHeader = ReportBand(BandKind::ColumnHeader, 6);
    m_form.columnHeader.frame = FrameLines::all();
    // The enabled flags of the column header, detail and summary are set anew in preparedForm, so
    // changing them on the stored form has no effect on the result.
    m_form.columnHeader.enabled = false;
    m_form.detail = ReportBand(BandKind::Detail, 5);
    m_form.detail.frame = FrameLines::below();
    m_form.detail.enabled = false;
    m_form.summary = ReportBand(BandKind::Summary, 6);
    m_form.summary.enabled = false;
}

ReportForm TFormQRList::preparedForm() const
{
    // Working on a copy leaves the stored form as the derived report built it, so this can be
    // called repeatedly.
    ReportForm form = m_form;
    // Follows the margins in force now: the default side margins of 20 and 10 leave 180 of the 210
    // mm.
    const double width = form.page.columnWidthMm();
    form.title = ReportTitle;

    // The title block, on the first page only.
    form.titleBand = ReportBand(BandKind::Title, kOwnerHeight + kNameHeight);
    form.titleBand.add(ReportElement::label({0, 0, width, kOwnerHeight}, LOwner)
                           .withFont(FontSpec::sans(10))
                           .aligned(Qt::AlignHCenter | Qt::AlignTop));
    form.titleBand.add(ReportElement::label({0, kOwnerHeight, width, kNameHeight}, ReportTitle)
                           .withFont(FontSpec::sans(14, true))
                           .aligned(Qt::AlignHCenter | Qt::AlignTop)
                           .wrapping());
    ReportBand &period = form.titleBand.addChild(kPeriodHeight);
    period.add(ReportElement::label({0, 0, width, kPeriodHeight}, LPeriod)
                   .withFont(FontSpec::sans(12))
                   .aligned(Qt::AlignHCenter | Qt::AlignTop));

    // From the second page on: the title and period at the left, the page number at the right.
    form.pageHeader = ReportBand(BandKind::PageHeader, kHeaderHeight);
    form.pageHeader.printOnFirstPage = false;
    form.pageHeader.font = FontSpec::sans(10, false, true);
    form.pageHeader.add(ReportElement::label({0, 0, width - kPageNumberWidth, kHeaderHeight},
                                             ReportTitle + QLatin1Char(' ') + LPeriod)
                            .wrapping());
    form.pageHeader.add(
        ReportElement::systemValue({width - kPageNumberWidth, 0, kPageNumberWidth, kHeaderHeight},
                                   SystemValue::PageNumber, QStringLiteral("Стр. "))
            .aligned(Qt::AlignRight | Qt::AlignTop));

    // Every page, the last one too: the shop's name from page 2, the moment made.
    form.pageFooter = ReportBand(BandKind::PageFooter, kFooterHeight);
    form.pageFooter.printOnFirstPage = true;
    form.pageFooter.printOnLastPage = true;
    form.pageFooter.font = FontSpec::sans(8);
    form.pageFooter.add(ReportElement::label({0, 0, width - kDateWidth, kFooterHeight}, LOwner)
                            .when([](const ReportContext &c) { return c.pageNumber() > 1; }));
    form.pageFooter.add(
        ReportElement::systemValue({width - kDateWidth, 0, kDateWidth, kFooterHeight},
                                   SystemValue::DateTime)
            .aligned(Qt::AlignRight | Qt::AlignTop));

    form.columnHeader.enabled = !form.columnHeader.elements.isEmpty();
    // A detail whose content sits only in child bands must print too.
    form.detail.enabled = !form.detail.elements.isEmpty() || !form.detail.children.empty();
    form.summary.enabled = !form.summary.elements.isEmpty();
    return form;
}

// The form is a snapshot, so later changes to this object do not reach the report. The dataset
// goes in as a pointer and stays the caller's.
std::unique_ptr<PreviewReport> TFormQRList::makeReport(ds::Dataset *dataset) const
{
    return std::make_unique<PreviewReport>(preparedForm(), dataset);
}

void TFormQRList::Preview(ds::Dataset *dataset) const
{
    const std::unique_ptr<PreviewReport> report = makeReport(dataset);
    TrNewQRPreview::previewModal(report.get());
}

// ---- money

QString TFormQRList::moneyText(const QVariant &value)
{
    // Null gives an empty text, whereas zero is printed as an amount.
    if (value.isNull() || !value.isValid())
        return QString();
    // The default locale decides the currency sign and the separators.
    const QLocale locale;
    return locale.toCurrencyString(rounded(value.toDouble()));
}

ValueHook TFormQRList::roundedMoney(const QString &fieldName)
{
    return [fieldName](const ReportContext &c) -> QVariant {
        const QVariant v = c.value(fieldName);
        if (v.isNull())
            return QVariant();
        return rounded(v.toDouble());
    };
}

// Wrapping a hook that already rounds does no harm, since a rounded value is its own rounding.
// moneyField and moneySum by field name rely on this, as their values pass through here a second
// time.
ValueHook TFormQRList::roundedMoney(ValueHook value)
{
    return [value = std::move(value)](const ReportContext &c) -> QVariant {
        const QVariant v = value(c);
        if (v.isNull() || !v.isValid())
            return QVariant();
        return rounded(v.toDouble());
    };
}

// Remembers the last result, so several cells sharing the hook compute it once for a row. Only the
// latest row is kept; going back to an earlier one computes it again.
ValueHook TFormQRList::oncePerRow(ValueHook value)
{
    struct Last
    {
        QDateTime madeAt;
        int row = -1;
        QVariant value;
    };
    // Shared, so copies of the returned hook use one memory; each call of oncePerRow makes its
    // own.
    auto last = std::make_shared<Last>();
    return [value = std::move(value), last](const ReportContext &c) -> QVariant {
        // The row number alone would not do: row 5 of a report made again has a different madeAt
        // and must be computed afresh.
        if (c.rowNumber() != last->row || c.madeAt() != last->madeAt) {
            // Computed before the key is stored, so if the hook throws, the old key remains and
            // the next call tries again.
            last->value = value(c);
            last->row = c.rowNumber();
            last->madeAt = c.madeAt();
        }
        return last->value;
    };
}

ReportElement TFormQRList::moneyField(const QRectF &rectMm, const QString &fieldName)
{
    return moneyComputed(rectMm, roundedMoney(fieldName));
}

ReportElement TFormQRList::moneyComputed(const QRectF &rectMm, ValueHook value)
{
    return ReportElement::computed(rectMm, roundedMoney(std::move(value)), &TFormQRList::moneyText)
        .aligned(Qt::AlignRight | Qt::AlignTop)
        .kindOfCell(CellKind::Money);
}

ReportElement TFormQRList::moneySum(const QRectF &rectMm, const QString &fieldName)
{
    return moneySum(rectMm, roundedMoney(fieldName));
}

// Each row is rounded before it is added, so the total matches the printed rows: three rows of
// 0.334 print as 0.33 and total 0.99, not the 1.00 that rounding 1.002 would give. moneyText
// rounds the total once more, which removes the binary tail of the additions.
ReportElement TFormQRList::moneySum(const QRectF &rectMm, ValueHook value)
{
    return ReportElement::sum(rectMm, roundedMoney(std::move(value)))
        .formatted(&TFormQRList::moneyText)
        .aligned(Qt::AlignRight | Qt::AlignTop)
        .kindOfCell(CellKind::Money);
}
