/*
 * Lays out an invoice on a standard form and shows it in the modal preview. The constructor fills
 * in default texts, the caller may replace the public fields, and form() reads them when
 * makeReport() or Preview() runs, so they must be set before that. The detail band asks
 * linePrints() about each row, and the summary gives the total twice, in figures and in words.
 */
#include "reports/TQRInvoice1.h"

#include "platform/report/TextLayouter.h"
#include "reports/AmountInWords.h"
#include "reports/InvoicePage.h"
#include "reports/PreviewReport.h"
#include "reports/ReportColumn.h"
#include "reports/TFormQRList.h"
#include "reports/TrNewQRPreview.h"

#include <cmath>

using namespace report;

namespace {

using Column = ReportColumn;
// The columns touch: each left edge is the previous edge plus its width, as in 26 + 60 = 86, up to
// 152 + 28 = 180 mm. A changed width means moving all the edges after it.
const Column kLineNo{0, 11};
const Column kCode{11, 15};
const Column kName{26, 60};
const Column kMeasure{86, 15};
const Column kGrade{101, 10};
const Column kAmount{111, 16};
const Column kPrice{127, 25};
const Column kSum{152, 28};

const double kLine = 5;
const QString kSignature = QStringLiteral("_______________________________");

ReportElement boxed(const QRectF &r, const QString &text)
{
    return ReportElement::label(r, text)
        .aligned(Qt::AlignCenter)
        .wrapping(false)
        .framed(FrameLines::all());
}

} // namespace

// Sender and Basis are copies the caller may overwrite without touching m_heading, from which
// form() still takes the owner as the receiving party.
TQRInvoice1::TQRInvoice1(const InvoiceHeading &heading)
    : Sender(heading.clientName), Basis(heading.purpose), m_heading(heading)
{}

// A null, zero or negative amount does not print. The amount is rounded to whole ten-thousandths
// before the comparison, so the binary error of a double cannot decide the case: 0.01 gives 100
// and prints, 0.0099 gives 99 and does not, 0.00996 gives 99.6, rounds to 100 and prints.
bool TQRInvoice1::linePrints(const QVariant &amount)
{
    if (amount.isNull() || !amount.isValid())
        return false;
    // A money value holds four decimals.
    return std::llround(amount.toDouble() * 10000.0) >= 100;
}

// The public texts are copied into the bands here, so a form already built keeps the old ones when
// a field changes. The lambdas below capture nothing of this object, so the form can outlive it.
ReportForm TQRInvoice1::form() const
{
    ReportForm f = InvoicePage::form(ReportTitle);
    const double width = f.page.columnWidthMm();
    const FontSpec body = FontSpec::sans(9);
    const FontSpec small = FontSpec::sans(7);

    // Title: the form's heading, the code box, the date box, the number and the parties.
    ReportBand &title = f.titleBand = ReportBand(BandKind::Title, 68);
    // The lowest row of the title, the basis, runs from 61 to 66 mm within the band's 68.
    title.frame = FrameLines::below();
    title.add(ReportElement::label({0, 0, 90, kLine}, QStringLiteral("Организация"))
                  .framed(FrameLines::below()));
    title.add(ReportElement::label({0, kLine + 1, 90, kLine}, QStringLiteral("Предприятие")));
    title.add(ReportElement::label({width - 50, 0, 50, kLine}, QStringLiteral("Типовая форма № 19"))
                  .aligned(Qt::AlignRight | Qt::AlignTop)
                  .framed(FrameLines::below()));
    // Four boxes of 20 mm fill the 80 mm up to the right edge exactly. Another code needs both
    // this offset and the width of the heading above the boxes to grow.
    const double codeLeft = width - 80;
    const double codeWidth = 20;
    title.add(boxed({codeLeft, 8, 4 * codeWidth, kLine}, QStringLiteral("Шифр")).withFont(small));
    const QStringList codes{QStringLiteral("грузополу- чателя"), QStringLiteral("постав- щика"),
                            QStringLiteral("склада (секции)"), QStringLiteral("вида операции")};
    // Box i starts 20 * i mm from codeLeft. Its caption takes 13 to 21 mm and the empty field
    // below it 21 to 27, which leaves 2 mm before the date box at 29.
    for (int i = 0; i < codes.size(); ++i) {
        const double x = codeLeft + i * codeWidth;
        title.add(boxed({x, 8 + kLine, codeWidth, 8}, codes[i]).withFont(small));
        title.add(boxed({x, 8 + kLine + 8, codeWidth, 6}, QString()));
    }
    // The date box ends at the right edge and is as wide as its text.
    const FontSpec dateFont = FontSpec::sans(10);
    // The text is measured in the same font it is drawn with, and 2 mm are added for the frame.
    // The minimum caps a very long text at the full width, so the left edge, width - dateWidth,
    // never falls below 0.
    const double dateWidth = std::min(width, TextLayouter::naturalWidthMm(QRLabel42, dateFont) + 2);
    title.add(ReportElement::label({width - dateWidth, 29, dateWidth, 6}, QRLabel42)
                  .withFont(dateFont)
                  .aligned(Qt::AlignRight | Qt::AlignVCenter)
                  .framed(FrameLines::all()));
    // The title label takes the number label's text.
    title.add(ReportElement::label({0, 37, width, 8}, QRLabel1)
                  .withFont(FontSpec::sans(14))
                  .aligned(Qt::AlignHCenter | Qt::AlignTop));
    // The label takes the first 28 mm and the text the rest of the line, so the three parties'
    // texts start at the same edge.
    const auto party = [&](double top, const QString &label, const QString &text,
                           const FontSpec &font) {
        title.add(ReportElement::label({0, top, 28, kLine}, label));
        title.add(ReportElement::label({28, top, width - 28, kLine}, text).withFont(font));
    };
    party(47, QStringLiteral("Отправитель:"), Sender, FontSpec::sans(10, true));
    party(54, QStringLiteral("Получатель:"), m_heading.owner, FontSpec::sans(10, true));
    party(61, QStringLiteral("Основание:"), Basis, FontSpec::sans(10, true, true));

    f.pageHeader = InvoicePage::pageHeader(QRLabel1, width);

    // Eight columns.
    const double headerHeight = 10;
    ReportBand &header = f.columnHeader = ReportBand(BandKind::ColumnHeader, headerHeight);
    header.font = body;
    header.frame = FrameLines::below();
    const auto caption = [&](const Column &c, const QString &text) {
        header.add(boxed(cell(c, 0, headerHeight), text));
    };
    caption(kLineNo, QStringLiteral("Номер"));
    caption(kCode, QStringLiteral("Шифр товара"));
    caption(kName, QStringLiteral("Наименование товарно- материальных ценностей"));
    caption(kMeasure, QStringLiteral("Единица измер."));
    caption(kGrade, QStringLiteral("Сорт"));
    caption(kAmount, QStringLiteral("Коли- чество"));
    caption(kPrice, QStringLiteral("Цена"));
    caption(kSum, QStringLiteral("Сумма"));

    // One line per good with something left; the number counts the lines printed.
    ReportBand &detail = f.detail = ReportBand(BandKind::Detail, kLine);
    detail.font = body;
    detail.frame = FrameLines::below();
    // The test runs for each row with that row's AMOUNT. linePrints() is static, so no invoice
    // object is needed when the report is made later.
    detail.printIf = [](const ReportContext &c) {
        return linePrints(c.value(QStringLiteral("AMOUNT")));
    };
    detail.add(ReportElement::computed(
                   cell(kLineNo), [](const ReportContext &c) -> QVariant { return c.rowNumber(); })
                   .aligned(Qt::AlignHCenter | Qt::AlignTop)
                   .kindOfCell(CellKind::Number));
    detail.add(ReportElement::field(cell(kCode), QStringLiteral("CLIENTNUMBER"))
                   .aligned(Qt::AlignHCenter | Qt::AlignTop));
    detail.add(ReportElement::field(cell(kName), QStringLiteral("NAME"))
                   .withFont(FontSpec::serif(10))
                   .wrapping());
    detail.add(ReportElement::field(cell(kMeasure), QStringLiteral("MEASURE"))
                   .aligned(Qt::AlignHCenter | Qt::AlignTop));
    detail.add(ReportElement::field(cell(kAmount), QStringLiteral("AMOUNT"))
                   .aligned(Qt::AlignRight | Qt::AlignTop));
    detail.add(TFormQRList::moneyField(cell(kPrice), QStringLiteral("PRICE")));
    detail.add(TFormQRList::moneyField(cell(kSum), QStringLiteral("Sum_")));

    // The total in figures and in words, then the signatures.
    ReportBand &summary = f.summary = ReportBand(BandKind::Summary, 14);
    summary.keepWithChildren = true;
    summary.add(ReportElement::label({0, 1, 40, kLine}, QStringLiteral("ИТОГО"))
                    .withFont(FontSpec::sans(10, true)));
    // The total in figures stands in the sum column, on the same height as the "ИТОГО" label.
    summary.add(TFormQRList::moneySum(cell(kSum, 1), QStringLiteral("Sum_")).withFont(body));
    summary.add(ReportElement::label({0, 8, 32, kLine}, QStringLiteral("Сумма прописью:")));
    // This cell totals the rounded Sum_ values on its own and does not read the figure above. The
    // formatter receives the finished total and turns it into words, which is why the cell is
    // declared as text.
    summary.add(ReportElement::sum({32, 8, width - 32, kLine},
                                   TFormQRList::roundedMoney(QStringLiteral("Sum_")))
                    .formatted([](const QVariant &v) { return AmountInWords(v.toDouble()); })
                    .withFont(FontSpec::sans(10, false, true))
                    .kindOfCell(CellKind::Text)
                    .wrapping());
    // The two signatures share one line, each in its half of the width, and start 5 mm down in a
    // band of 12.
    ReportBand &signs = summary.addChild(12);
    signs.add(
        ReportElement::label({0, 5, width / 2, kLine}, QStringLiteral("Отпустил") + kSignature));
    signs.add(ReportElement::label({width / 2, 5, width / 2, kLine},
                                   QStringLiteral("Получил") + kSignature));
    return f;
}

// The form is built at the time of the call, so QRLabel1, QRLabel42, Sender and Basis must have
// their final texts by now.
std::unique_ptr<PreviewReport> TQRInvoice1::makeReport(ds::Dataset *lines) const
{
    return std::make_unique<PreviewReport>(form(), lines);
}

// The report lives in this function. The call below blocks until the window is destroyed, so the
// window never outlives the report it shows.
void TQRInvoice1::Preview(ds::Dataset *lines) const
{
    const std::unique_ptr<PreviewReport> report = makeReport(lines);
    TrNewQRPreview::previewModal(report.get());
}
