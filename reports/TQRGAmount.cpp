/*
 * Prints goods in two nested groups with quantities, prices and sums, using one set of bands for
 * both groupings. The constructor declares the query with its fields and lookups, setParams()
 * fills its parameters before it is opened, and makeReport() or Preview() builds the bands and
 * passes the query to the base class. The grouping chosen at construction decides the query's
 * letter, the department's key and the group captions, which have to agree. The line sums are
 * hooks shared by the detail cells and the totals at every level.
 */
#include "reports/TQRGAmount.h"

#include "data/TDM1.h"
#include "platform/dataset/Field.h"
#include "reports/PreviewReport.h"
#include "reports/ReportColumn.h"
#include "reports/TrNewQRPreview.h"

using namespace report;

namespace {

using Column = ReportColumn;
// Each column is its left edge and its width in millimetres, and starts where the one before it
// ends: 16 + 46 = 62, 62 + 11 = 73, and so on to 159 + 27 = 186. Widening one means moving all
// those to its right.
const Column kCode{0, 16};
const Column kName{16, 46};
const Column kMeasure{62, 11};
const Column kPrice{73, 22};
const Column kClientPrice{95, 22};
const Column kAmount{117, 15};
const Column kSum{132, 27};
const Column kClientSum{159, 27};

const double kLine = 5;

ValueHook product(const QString &priceField)
{
    // The field name is captured by value because the hook runs long after this call has returned.
    // A missing amount or price gives a null and not a zero sum; 2.5 at 10.30 gives 25.75, and
    // rounding is left to the caller.
    return [priceField](const ReportContext &c) -> QVariant {
        const QVariant amount = c.value(QStringLiteral("AMOUNT"));
        const QVariant price = c.value(priceField);
        if (amount.isNull() || price.isNull())
            return QVariant();
        return amount.toDouble() * price.toDouble();
    };
}

} // namespace

TQRGAmount::TQRGAmount(TDM1 &dm, AmountGrouping grouping) : m_grouping(grouping)
{
    using Type = ds::FieldType;
    using Kind = ds::FieldKind;
    // The side margins of 15 and 9 leave 186 of A4's 210 mm, exactly the width of the columns
    // above.
    form().page.marginsMm = {15, 10, 9, 15};
    AmountQuery.setObjectName(QStringLiteral("AmountQuery"));
    AmountQuery.setDatabase(&dm.Tarn);
    AmountQuery.setSql(QStringLiteral("SELECT * FROM AmountReport(:Type,:KeyValue,:CurDate)"));
    // KEY1 is the key of the outer group, so the department is in KEY2 when consignors come first
    // and in KEY1 otherwise. The consignor's name is looked up by ID in both cases and needs no
    // such switch.
    const char *departKey = grouping == AmountGrouping::ByClient ? "KEY2" : "KEY1";
    AmountQuery.addFields({
        {.name = "KEY1", .type = Type::Integer},
        {.name = "KEY2", .type = Type::Integer},
        {.name = "ID", .type = Type::Integer},
        {.name = "CLIENTNUMBER", .type = Type::Integer},
        {.name = "GOODNAME", .type = Type::String, .size = 80},
        {.name = "MEASURE", .type = Type::String, .size = 10},
        {.name = "AMOUNT", .type = Type::Float, .displayFormat = "0.000"},
        {.name = "PRICE", .type = Type::Float, .currency = true},
        {.name = "CLIENTPRICE", .type = Type::Float, .currency = true},
        {.name = "ClientName",
         .kind = Kind::Lookup,
         .type = Type::String,
         .size = 80,
         .lookup = {&dm.ClientClone, "ID", "ID", "NAME", true}},
        {.name = "DepartName",
         .kind = Kind::Lookup,
         .type = Type::String,
         .size = 80,
         .lookup = {&dm.Depart, QString::fromLatin1(departKey), "DEPID", "NAME", true}},
    });
}

TQRGAmount::~TQRGAmount() = default;

void TQRGAmount::setParams(const QVariant &keyValue, const QDate &curDate)
{
    // The letter follows the same m_grouping that chose the department's key in the constructor.
    // If the two differed, names would be looked up by the wrong key.
    AmountQuery.setParam(QStringLiteral("Type"), m_grouping == AmountGrouping::ByClient
                                                     ? QStringLiteral("C")
                                                     : QStringLiteral("D"));
    AmountQuery.setParam(QStringLiteral("KeyValue"), keyValue);
    // An invalid date is sent as a null parameter, not as a value holding an invalid QDate.
    AmountQuery.setParam(QStringLiteral("CurDate"),
                         curDate.isValid() ? QVariant(curDate) : QVariant());
}

void TQRGAmount::buildBands()
{
    ReportForm &f = form();
    const double width = bandWidthMm();
    const bool byClient = m_grouping == AmountGrouping::ByClient;
    const FontSpec body = FontSpec::sans(9);
    // The bands below are replaced by assignment, but groups are added, so without this a second
    // report from the same object would have them twice.
    f.groups.clear();

    const double headerHeight = 10;
    // The assignment yields the form's own band, so what is added through the reference goes
    // straight into the form.
    ReportBand &header = f.columnHeader = ReportBand(BandKind::ColumnHeader, headerHeight);
    header.frame = FrameLines::all();
    header.font = body;
    const auto caption = [&](const Column &c, const QString &text) {
        header.add(ReportElement::label(cell(c, 0, headerHeight), text)
                       .aligned(Qt::AlignCenter)
                       .wrapping(false));
    };
    caption(kCode, QStringLiteral("Код товара"));
    caption(kName, QStringLiteral("Наименование товара"));
    caption(kMeasure, QStringLiteral("Ед. изм."));
    caption(kPrice, QStringLiteral("Цена продажи"));
    caption(kClientPrice, QStringLiteral("Цена комитента"));
    caption(kAmount, QStringLiteral("Кол-во"));
    caption(kSum, QStringLiteral("Сумма продажи"));
    caption(kClientSum, QStringLiteral("Сумма в ценах комит."));

    ReportBand &detail = f.detail = ReportBand(BandKind::Detail, kLine);
    detail.frame = FrameLines{false, true, true, true};
    detail.font = body;
    // The code joins two numbers, for example ID 12 and CLIENTNUMBER 345 as "12-345", and is
    // therefore marked as text.
    detail.add(ReportElement::computed(cell(kCode), [](const ReportContext &c) -> QVariant {
                   return c.text(QStringLiteral("ID")) + QLatin1Char('-') +
                          c.text(QStringLiteral("CLIENTNUMBER"));
               }).kindOfCell(CellKind::Text));
    detail.add(ReportElement::field(cell(kName), QStringLiteral("GOODNAME")).wrapping());
    // Aligned to the top so that the value stays beside the first line of a goods name that wraps.
    detail.add(ReportElement::field(cell(kMeasure), QStringLiteral("MEASURE"))
                   .aligned(Qt::AlignHCenter | Qt::AlignTop));
    detail.add(TFormQRList::moneyField(cell(kPrice), QStringLiteral("PRICE")));
    detail.add(TFormQRList::moneyField(cell(kClientPrice), QStringLiteral("CLIENTPRICE")));
    detail.add(ReportElement::field(cell(kAmount), QStringLiteral("AMOUNT"))
                   .aligned(Qt::AlignRight | Qt::AlignTop));
    // A line's two sums, rounded once per row for the line and the totals of its groups.
    const ValueHook sale =
        TFormQRList::oncePerRow(TFormQRList::roundedMoney(product(QStringLiteral("PRICE"))));
    const ValueHook client =
        TFormQRList::oncePerRow(TFormQRList::roundedMoney(product(QStringLiteral("CLIENTPRICE"))));
    detail.add(TFormQRList::moneyComputed(cell(kSum), sale));
    detail.add(TFormQRList::moneyComputed(cell(kClientSum), client));

    // Puts both sums under their columns at the given height. A resetting sum starts again with
    // each group; the summary's sums run through the whole report.
    const auto totals = [&](ReportBand &band, double top, bool resetting) {
        band.add(TFormQRList::moneySum(cell(kSum, top), sale).resetting(resetting));
        band.add(TFormQRList::moneySum(cell(kClientSum, top), client).resetting(resetting));
    };

    // Only the names shown change places with the grouping; the groups themselves are always KEY1
    // and then KEY2. The SELECT has no ORDER BY, so they rely on the order in which AmountReport
    // returns its rows.
    const QString outerName =
        byClient ? QStringLiteral("ClientName") : QStringLiteral("DepartName");
    const QString innerName =
        byClient ? QStringLiteral("DepartName") : QStringLiteral("ClientName");

    // This group is filled completely before the next addGroup() call. Keep it so, since a
    // reference into a list may not survive the list's growth.
    ReportGroup &outer = f.addGroup(QStringLiteral("KEY1"));
    outer.header = ReportBand(BandKind::GroupHeader, 6);
    outer.header.frame = FrameLines::below();
    outer.header.add(ReportElement::label(
        {0, 0.5, 22, kLine}, byClient ? QStringLiteral("Комитент:") : QStringLiteral("Отдел:")));
    outer.header.add(ReportElement::field({22, 0.5, width - 22, kLine}, outerName)
                         .withFont(FontSpec::sans(10, true)));
    outer.footer = ReportBand(BandKind::GroupFooter, 6);
    outer.footer.frame = FrameLines::below();
    outer.footer.colour = QColor(0xC0, 0xC0, 0xC0);
    outer.footer.font = FontSpec::sans(9, true);
    outer.footer.add(ReportElement::label({0, 0.5, 40, kLine}, QStringLiteral("ИТОГО:")));
    totals(outer.footer, 0.5, true);

    ReportGroup &inner = f.addGroup(QStringLiteral("KEY2"));
    // The inner group has no heading, so its name appears only in its footer, next to the totals.
    inner.header.enabled = false;
    inner.footer = ReportBand(BandKind::GroupFooter, 6);
    inner.footer.frame = FrameLines::below();
    inner.footer.font = body;
    inner.footer.add(ReportElement::label({0, 0.5, 16, kLine}, QStringLiteral("ИТОГО по")));
    inner.footer.add(ReportElement::label(
        {16, 0.5, 20, kLine}, byClient ? QStringLiteral("отделу") : QStringLiteral("комитенту")));
    // Takes the space from the end of the two labels to the first sum: 132 - 36 = 96 mm.
    inner.footer.add(ReportElement::field({36, 0.5, kSum.x - 36, kLine}, innerName)
                         .withFont(FontSpec::sans(9, true)));
    totals(inner.footer, 0.5, true);

    f.summary = ReportBand(BandKind::Summary, 7);
    f.summary.font = FontSpec::sans(9, true);
    f.summary.add(ReportElement::label({0, 1, 40, kLine}, QStringLiteral("ВСЕГО:")));
    totals(f.summary, 1, false);
}

ReportForm TQRGAmount::reportForm()
{
    // Rebuilding here discards whatever a caller added earlier to the column header, detail,
    // groups or summary of form().
    buildBands();
    return preparedForm();
}

std::unique_ptr<PreviewReport> TQRGAmount::makeReport()
{
    buildBands();
    // The base has to be named because this class's makeReport() without arguments hides the one
    // that takes a data set.
    return TFormQRList::makeReport(&AmountQuery);
}

void TQRGAmount::Preview()
{
    // Goes through this class's makeReport(), as the base's own Preview() would not call
    // buildBands(). The report is kept until the modal preview returns.
    const std::unique_ptr<PreviewReport> report = makeReport();
    TrNewQRPreview::previewModal(report.get());
}
