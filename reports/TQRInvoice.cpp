/*
 * Builds the consignor's receipt as a report description and shows it. form() fills one band after
 * another: labels at fixed millimetre positions with texts from m_heading, and row cells that name
 * dataset columns, so no row is read while the form is built. makeReport() joins that form with
 * the dataset, and Preview() holds the resulting report until the modal window is gone. Captions,
 * row cells and totals take their place from the same column constants, so a column moved there
 * moves in all three.
 */
#include "reports/TQRInvoice.h"

#include "reports/InvoicePage.h"
#include "reports/PreviewReport.h"
#include "reports/ReportColumn.h"
#include "reports/TFormQRList.h"
#include "reports/TrNewQRPreview.h"

#include <QLocale>

using namespace report;

namespace {

// The columns: left edge and width in millimetres.
using Column = ReportColumn;
// Each left edge is the previous edge plus the previous width, for example 58 + 16 = 74, and the
// last column ends at 155 + 25 = 180 mm. After a change of one width the edges behind it must move
// too, or the framed captions overlap or leave gaps.
const Column kName{0, 58};
const Column kAmount{58, 16};
const Column kClientPrice{74, 22};
const Column kInterest{96, 12};
const Column kPrice{108, 22};
const Column kNeedPay{130, 25};
const Column kSum{155, 25};

// A label is 5 mm high, but lines signed by hand follow each other every 7 mm, which leaves 2 mm
// between them.
const double kLine = 5;
const double kSignLine = 7;
const QString kSignature = QStringLiteral("_______________________________");

// A missing value becomes an empty string here, because toLongLong() would turn it into a printed
// 0.
QString number(const QVariant &v)
{
    return v.isNull() || !v.isValid() ? QString() : QString::number(v.toLongLong());
}

// An invalid date leaves its label empty. A valid one follows the default locale, so its look
// depends on the settings the program runs with.
QString date(const QDate &d)
{
    return d.isValid() ? QLocale().toString(d, QLocale::ShortFormat) : QString();
}

ReportElement caption(const Column &c, const QString &text, double height)
{
    return ReportElement::label(cell(c, 0, height), text)
        .aligned(Qt::AlignCenter)
        .wrapping(false)
        .framed(FrameLines::all());
}

} // namespace

TQRInvoice::TQRInvoice(const InvoiceHeading &heading) : m_heading(heading) {}

// A missing number leaves its side of the dash empty: client 12 with document 1220 ends in
// "12-1220", client 12 without a document number in "12-".
QString TQRInvoice::numberText() const
{
    return QStringLiteral("КВИТАНЦИЯ  №  ") + number(m_heading.clientId) + QLatin1Char('-') +
           number(m_heading.invNumber);
}

// Each call builds a new form, so two reports share no bands. The references title, header, detail
// and summary point into f and are usable only while f stays in place.
ReportForm TQRInvoice::form() const
{
    ReportForm f = InvoicePage::form(ReportTitle);
    const double width = f.page.columnWidthMm();
    const QString numberLine = numberText();
    const FontSpec body = FontSpec::sans(9);

    // Title: the shop, the number, the date taken in and the consignor with his passport.
    ReportBand &title = f.titleBand = ReportBand(BandKind::Title, 43);
    // The tops of the title's rows are fixed. The last row starts at 37 and ends at 42, just
    // inside the band's 43 mm, so one more row needs a taller band.
    title.frame = FrameLines::below();
    title.add(ReportElement::label({0, 0, width, 6}, m_heading.owner)
                  .withFont(FontSpec::sans(12))
                  .aligned(Qt::AlignHCenter | Qt::AlignTop));
    title.add(ReportElement::label({0, 7, width, 8}, numberLine)
                  .withFont(FontSpec::sans(14))
                  .aligned(Qt::AlignHCenter | Qt::AlignTop));
    // The label runs from x to the right edge: in a column 180 mm wide, x = 42 leaves it 138 mm.
    const auto line = [&](double top, double x, const QString &text, bool bold = false) {
        title.add(ReportElement::label({x, top, width - x, kLine}, text)
                      .withFont(FontSpec::sans(10, bold)));
    };
    line(17, 0, QStringLiteral("Принято на комиссию"));
    line(17, 42, date(m_heading.invDate));
    line(22, 0, QStringLiteral("от гр-на (ки)"));
    line(22, 42, m_heading.clientName, true);
    line(27, 0, QStringLiteral("Адрес:"));
    line(27, 42, m_heading.address);
    line(32, 0, QStringLiteral("Паспорт:  Серия"));
    // Three labels share the row at 32: 42 to 67, 68 to 74 and 75 to 115, each 1 mm from the next.
    title.add(ReportElement::label({42, 32, 25, kLine}, m_heading.docSeria));
    title.add(ReportElement::label({68, 32, 6, kLine}, QStringLiteral("№")));
    title.add(ReportElement::label({75, 32, 40, kLine}, number(m_heading.docNumber)));
    line(37, 0, QStringLiteral("Выдан"));
    title.add(ReportElement::label({42, 37, 25, kLine}, date(m_heading.docDate)));
    title.add(ReportElement::label({68, 37, width - 68, kLine}, m_heading.docPlace));

    f.pageHeader = InvoicePage::pageHeader(numberLine, width);

    // Seven columns.
    const double headerHeight = 10;
    ReportBand &header = f.columnHeader = ReportBand(BandKind::ColumnHeader, headerHeight);
    header.font = body;
    header.frame = FrameLines::below();
    header.add(caption(kName, QStringLiteral("Наименование товара"), headerHeight));
    header.add(caption(kAmount, QStringLiteral("Кол-во товара"), headerHeight));
    header.add(caption(kClientPrice, QStringLiteral("Цена сдатчика"), headerHeight));
    header.add(caption(kInterest, QStringLiteral("% комис."), headerHeight));
    header.add(caption(kPrice, QStringLiteral("Цена продажи"), headerHeight));
    header.add(caption(kNeedPay, QStringLiteral("Стоимость сдатчика"), headerHeight));
    header.add(caption(kSum, QStringLiteral("Стоимость продажи"), headerHeight));

    // One line per good.
    ReportBand &detail = f.detail = ReportBand(BandKind::Detail, kLine);
    detail.font = body;
    detail.frame = FrameLines::below();
    detail.add(ReportElement::field(cell(kName), QStringLiteral("NumName"))
                   .withFont(FontSpec::serif(10))
                   .wrapping());
    detail.add(ReportElement::field(cell(kAmount), QStringLiteral("AMOUNT"))
                   .aligned(Qt::AlignRight | Qt::AlignTop));
    // The consignor's price is worked out per row as the sale price less the commission: PRICE 200
    // and INTEREST 15 give (1 - 0.15) * 200 = 170. A null INTEREST counts as 0 and leaves the full
    // price. The lambda captures nothing, so the form does not depend on this object afterwards.
    detail.add(
        TFormQRList::moneyComputed(cell(kClientPrice), [](const ReportContext &c) -> QVariant {
            const QVariant price = c.value(QStringLiteral("PRICE"));
            const QVariant interest = c.value(QStringLiteral("INTEREST"));
            // Without this test a null price would be computed as 0 instead of leaving the cell
            // empty.
            if (price.isNull())
                return QVariant();
            return (1.0 - interest.toDouble() / 100.0) * price.toDouble();
        }));
    detail.add(ReportElement::field(cell(kInterest), QStringLiteral("INTEREST"))
                   .aligned(Qt::AlignHCenter | Qt::AlignTop));
    detail.add(TFormQRList::moneyField(cell(kPrice), QStringLiteral("PRICE")));
    detail.add(TFormQRList::moneyField(cell(kNeedPay), QStringLiteral("NeedPay")));
    detail.add(TFormQRList::moneyField(cell(kSum), QStringLiteral("Sum_")));

    // The totals, the receiver's signature and the repricing note.
    ReportBand &summary = f.summary = ReportBand(BandKind::Summary, 3 * kSignLine);
    summary.frame = FrameLines::below();
    summary.keepWithChildren = true;
    summary.add(ReportElement::label({0, 1, 40, kLine}, QStringLiteral("ИТОГО"))
                    .withFont(FontSpec::sans(10, true)));
    // Both totals stand under the columns they add, 1 mm down like the "ИТОГО" label, so the three
    // read as one row.
    summary.add(TFormQRList::moneySum(cell(kNeedPay, 1), QStringLiteral("NeedPay")).withFont(body));
    summary.add(TFormQRList::moneySum(cell(kSum, 1), QStringLiteral("Sum_")).withFont(body));
    summary.add(ReportElement::label({0, 1 + kSignLine, width, kLine},
                                     QStringLiteral("Приемщик") + kSignature));
    summary.add(ReportElement::label({0, 1 + 2 * kSignLine, width, kLine},
                                     QStringLiteral("Переоценка произведена")));

    // The repricing act grid: a header and three empty rows for handwriting.
    const double rowHeight = 7;
    // Two header rows of 6 mm, three empty rows of 7 and 2 mm to spare make 35 mm.
    ReportBand &grid = summary.addChild(12 + 3 * rowHeight + 2);
    grid.frame = FrameLines::below();
    const double actWidth = 60;
    const auto box = [&](const QRectF &r, const QString &text) {
        grid.add(ReportElement::label(r, text)
                     .aligned(Qt::AlignCenter)
                     .wrapping(false)
                     .framed(FrameLines::all()));
    };
    box({0, 0, actWidth, 6}, QStringLiteral("Акт"));
    box({0, 6, actWidth / 2, 6}, QStringLiteral("Дата"));
    box({actWidth / 2, 6, actWidth / 2, 6}, QStringLiteral("№"));
    box({actWidth, 0, width - actWidth, 6}, QStringLiteral("Стоимость"));
    box({actWidth, 6, width - actWidth, 6}, QStringLiteral("новая продажная (прописью)"));
    // The rows start at 12, 19 and 26 mm and end at 33. Their number is also the 3 in the band's
    // height above, and the two must change together.
    for (int row = 0; row < 3; ++row) {
        const double top = 12 + row * rowHeight;
        box({0, top, actWidth / 2, rowHeight}, QString());
        box({actWidth / 2, top, actWidth / 2, rowHeight}, QString());
        box({actWidth, top, width - actWidth, rowHeight}, QString());
    }

    // The signatures: taking in, return of goods, payout.
    ReportBand &signs = summary.addChild(7 * kSignLine + 2);
    // The band's 51 mm are the 2 mm at the top plus seven steps of 7: six texts and one ruled
    // line.
    signs.frame = FrameLines::below();
    double top = 2;
    // Each call moves top on through the captured reference, so the order of the calls is the
    // order on paper.
    const auto sign = [&](const QString &text, bool italic = false) {
        signs.add(ReportElement::label({0, top, width, kLine}, text)
                      .withFont(FontSpec::sans(10, false, italic)));
        top += kSignLine;
    };
    sign(QStringLiteral("Комитент") + kSignature);
    sign(QStringLiteral("Кассир") + kSignature);
    sign(QStringLiteral("Товар, сданный на комиссию, обратно получил"), true);
    sign(QStringLiteral("Комитент") + kSignature);
    sign(QStringLiteral("Деньги за проданный товар получил"), true);
    // The ruled line takes a step without a text, so top is advanced by hand: with top at 37 the
    // line lies at 42 and the next signature starts at 44.
    signs.add(ReportElement::line({0, top + kLine, width * 0.6, 0}));
    top += kSignLine;
    sign(QStringLiteral("Комитент") + kSignature);
    return f;
}

// The form is built at this moment, so a ReportTitle changed later does not reach a report already
// made.
std::unique_ptr<PreviewReport> TQRInvoice::makeReport(ds::Dataset *lines) const
{
    return std::make_unique<PreviewReport>(form(), lines);
}

// previewModal() returns only after the window is destroyed, and only then does the unique_ptr
// free the report. The dataset is borrowed and is not freed here.
void TQRInvoice::Preview(ds::Dataset *lines) const
{
    const std::unique_ptr<PreviewReport> report = makeReport(lines);
    TrNewQRPreview::previewModal(report.get());
}
