/*
 * Selects a day's movements of one kind and lays them out as a table with totals by department, by
 * consignor and for the whole register. The kind, fixed at construction, picks the query and later
 * the content of the commission column. The caller sets CurDate, opens GoodIncome and fills in the
 * title texts, then asks for the form, the report or the preview. Each of these rebuilds the bands
 * from the current settings, and the base class adds the title block, page header and page footer.
 */
#include "reports/TFormQRIncome.h"

#include "data/TDM1.h"
#include "platform/dataset/Field.h"
#include "reports/PreviewReport.h"
#include "reports/ReportColumn.h"
#include "reports/TrNewQRPreview.h"

using namespace report;

namespace {

using Column = ReportColumn;
// Left edge and width in millimetres. Each column starts where the one before it ends, so changing
// a width means shifting all the columns to its right. The last ends at 161 + 25 = 186, which is
// the A4 width of 210 less the side margins of 15 and 9 set in the constructor.
const Column kCode{0, 16};
const Column kName{16, 50};
const Column kMeasure{66, 11};
const Column kPrice{77, 22};
const Column kAmount{99, 15};
const Column kSum{114, 25};
const Column kCommission{139, 22};
const Column kSumPay{161, 25};

const double kLine = 5;

// Takes the difference of the two rounded amounts, so that the printed row adds up. Price 2.52,
// amount 0.4 and interest 50 give a sum of 1.008, printed 1.01, and a payout of 0.504, printed
// 0.50; the commission is 0.51. Rounded from its own exact value it would be 0.50, a kopeck short.
// If either amount is null, the commission is null and its cell stays blank.
QVariant commission(const ReportContext &c)
{
    const QVariant sum = TFormQRList::roundedMoney(QStringLiteral("SUM_"))(c);
    const QVariant pay = TFormQRList::roundedMoney(QStringLiteral("SUMPAY"))(c);
    if (sum.isNull() || pay.isNull())
        return QVariant();
    // The subtraction can leave a binary tail beyond the kopeck; moneyComputed and moneySum round
    // the result again.
    return sum.toDouble() - pay.toDouble();
}

} // namespace

// Sales are stored with negative amounts, and the minus signs turn them positive: Amount -2 at
// Price 150 with Interest 20 gives Amount 2, Sum_ 300 and SumPay 240. The order keeps the rows of
// a department, and of a consignor within it, together for the groups.
QString TFormQRIncome::soldSql()
{
    // The consignor's part as the payout computes it, in floating point: an integer
    // INTEREST / 100 would be 0.
    return QStringLiteral(
        "SELECT Depart,Client ID,ClientNumber,G.Name GoodName,M.Name Measure,Price,-Amount "
        "Amount,\n"
        "  -Price*Amount Sum_,Interest,-Amount*(Price*(100-Interest)/100e0) SumPay\n"
        "FROM Moving, Good G, Measure M, Operation\n"
        "WHERE Good=GoodID AND Measure=MeaID AND \n"
        "  OpDate=:CurDate AND Amount<0 AND Operation=OpID AND Decrease='S'\n"
        "ORDER BY Depart,Client,ClientNumber");
}

// Returns the same column names as the sold query, so one field list and one layout serve both.
// Amounts are already positive and keep their sign. Operation is not joined, so a positive
// movement counts whatever its operation.
QString TFormQRIncome::receivedSql()
{
    return QStringLiteral(
        "SELECT Depart,Client ID,ClientNumber,G.Name GoodName,M.Name Measure,Price,Amount,"
        "Price*Amount Sum_,Interest,Amount*(Price*(100-Interest)/100e0) SumPay "
        "FROM Moving,Good G,Measure M WHERE Good=GoodID AND Measure=MeaID AND OpDate=:CurDate "
        "AND Amount>0 ORDER BY Depart,Client,ClientNumber");
}

TFormQRIncome::TFormQRIncome(TDM1 &dm, IncomeKind kind) : m_kind(kind)
{
    using Type = ds::FieldType;
    using Kind = ds::FieldKind;
    form().page.marginsMm = {15, 10, 9, 15};
    GoodIncome.setObjectName(QStringLiteral("GoodIncome"));
    GoodIncome.setDatabase(&dm.Tarn);
    GoodIncome.setSql(kind == IncomeKind::Sold ? soldSql() : receivedSql());
    // Client arrives under the alias ID, which the ClientName lookup uses as its key. The two
    // names are looked up in the module's datasets, so the queries need no join for them.
    GoodIncome.addFields({
        {.name = "DEPART", .type = Type::Integer},
        {.name = "ID", .type = Type::Integer},
        {.name = "CLIENTNUMBER", .type = Type::Integer},
        {.name = "GOODNAME", .type = Type::String, .size = 80},
        {.name = "MEASURE", .type = Type::String, .size = 10},
        {.name = "PRICE", .type = Type::Float, .currency = true},
        {.name = "AMOUNT", .type = Type::Float, .displayFormat = "0.000"},
        {.name = "SUM_", .type = Type::Float, .currency = true},
        {.name = "INTEREST", .type = Type::Integer},
        {.name = "SUMPAY", .type = Type::Float, .currency = true},
        {.name = "DepartName",
         .kind = Kind::Lookup,
         .type = Type::String,
         .size = 80,
         .lookup = {&dm.Depart, "DEPART", "DEPID", "NAME", true}},
        {.name = "ClientName",
         .kind = Kind::Lookup,
         .type = Type::String,
         .size = 80,
         .lookup = {&dm.ClientClone, "ID", "ID", "NAME", true}},
    });
}

TFormQRIncome::~TFormQRIncome() = default;

// Writes the column header, detail, groups and summary into the form kept by the base class. The
// kind and m_showClient are read here and not while printing, so a later setShowClient does not
// change a report already made.
void TFormQRIncome::buildBands()
{
    ReportForm &f = form();
    const double width = bandWidthMm();
    const bool sold = m_kind == IncomeKind::Sold;
    const FontSpec body = FontSpec::sans(9);
    // The groups are appended below, so without this a second call would add them twice. The other
    // bands are replaced by assignment.
    f.groups.clear();

    const double headerHeight = 10;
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
    caption(kPrice, QStringLiteral("Цена"));
    caption(kAmount, QStringLiteral("Кол-во"));
    caption(kSum, QStringLiteral("Сумма"));
    caption(kCommission,
            sold ? QStringLiteral("Сумма комиссион.") : QStringLiteral("% комиссион."));
    caption(kSumPay, QStringLiteral("Сумма к выплате"));

    ReportBand &detail = f.detail = ReportBand(BandKind::Detail, kLine);
    detail.frame = FrameLines::below();
    detail.font = body;
    // Consignor and good number joined: ID 12 with number 7 prints as 12-7.
    detail.add(ReportElement::computed(cell(kCode), [](const ReportContext &c) -> QVariant {
                   return c.text(QStringLiteral("ID")) + QLatin1Char('-') +
                          c.text(QStringLiteral("CLIENTNUMBER"));
               }).kindOfCell(CellKind::Text));
    detail.add(ReportElement::field(cell(kName), QStringLiteral("GOODNAME")).wrapping());
    detail.add(ReportElement::field(cell(kMeasure), QStringLiteral("MEASURE"))
                   .aligned(Qt::AlignHCenter | Qt::AlignTop));
    detail.add(TFormQRList::moneyField(cell(kPrice), QStringLiteral("PRICE")));
    detail.add(ReportElement::field(cell(kAmount), QStringLiteral("AMOUNT"))
                   .aligned(Qt::AlignRight | Qt::AlignTop));
    detail.add(TFormQRList::moneyField(cell(kSum), QStringLiteral("SUM_")));
    if (sold)
        detail.add(TFormQRList::moneyComputed(cell(kCommission), &commission));
    else
        detail.add(ReportElement::field(cell(kCommission), QStringLiteral("INTEREST"))
                       .aligned(Qt::AlignHCenter | Qt::AlignTop));
    detail.add(TFormQRList::moneyField(cell(kSumPay), QStringLiteral("SUMPAY")));

    // The three totals under their columns; the received register has no commission total.
    const auto totals = [&](ReportBand &band, double top, bool resetting) {
        band.add(
            TFormQRList::moneySum(cell(kSum, top), QStringLiteral("SUM_")).resetting(resetting));
        if (sold)
            band.add(
                TFormQRList::moneySum(cell(kCommission, top), &commission).resetting(resetting));
        band.add(TFormQRList::moneySum(cell(kSumPay, top), QStringLiteral("SUMPAY"))
                     .resetting(resetting));
    };
    const FontSpec bold = FontSpec::sans(9, true);

    // The outer group comes first, in the order in which the query sorts.
    ReportGroup &depart = f.addGroup(QStringLiteral("DEPART"));
    depart.header = ReportBand(BandKind::GroupHeader, 6);
    depart.header.frame = FrameLines::below();
    // The 0.5 centres a 5 mm line in the 6 mm band; the summary uses 1 in its 7 mm for the same
    // reason.
    depart.header.add(ReportElement::label({0, 0.5, 20, kLine}, QStringLiteral("Отдел:")));
    depart.header.add(
        ReportElement::field({20, 0.5, width - 20, kLine}, QStringLiteral("DepartName"))
            .withFont(FontSpec::sans(10, true)));
    depart.footer = ReportBand(BandKind::GroupFooter, 6);
    depart.footer.frame = FrameLines::below();
    depart.footer.colour = QColor(0xC0, 0xC0, 0xC0);
    depart.footer.font = bold;
    depart.footer.add(
        ReportElement::label({0, 0.5, 80, kLine}, QStringLiteral("ИТОГО по отделу:")));
    // Resetting, so each department is totalled on its own; the summary passes false and runs over
    // the whole register.
    totals(depart.footer, 0.5, true);

    ReportGroup &client = f.addGroup(QStringLiteral("ID"));
    client.header = ReportBand(BandKind::GroupHeader, 6);
    client.header.frame = FrameLines::below();
    client.header.add(ReportElement::label({0, 0.5, 20, kLine}, QStringLiteral("Комитент:")));
    client.header.add(
        ReportElement::field({20, 0.5, width - 20, kLine}, QStringLiteral("ClientName"))
            .withFont(FontSpec::sans(10, true)));
    client.footer = ReportBand(BandKind::GroupFooter, 6);
    client.footer.frame = FrameLines::below();
    client.footer.font = body;
    client.footer.add(
        ReportElement::label({0, 0.5, 80, kLine}, QStringLiteral("ИТОГО по комитенту:")));
    totals(client.footer, 0.5, true);
    // The consignor header prints exactly when the consignor footer does.
    client.footer.enabled = m_showClient;
    // With both off, the rows keep their consignor order, and the department and register totals
    // are the same.
    client.header.enabled = client.footer.enabled;

    f.summary = ReportBand(BandKind::Summary, 7);
    f.summary.font = FontSpec::sans(9, true);
    f.summary.add(ReportElement::label({0, 1, 80, kLine}, QStringLiteral("ВСЕГО:")));
    totals(f.summary, 1, false);
}

ReportForm TFormQRIncome::reportForm()
{
    buildBands();
    return preparedForm();
}

// The base overload must be named in full, because this makeReport hides it. The report receives a
// pointer to GoodIncome, a member, so this object must outlive the report.
std::unique_ptr<PreviewReport> TFormQRIncome::makeReport()
{
    buildBands();
    return TFormQRList::makeReport(&GoodIncome);
}

// GoodIncome is neither opened nor closed here; that is left to the caller.
void TFormQRIncome::Preview()
{
    const std::unique_ptr<PreviewReport> report = makeReport();
    TrNewQRPreview::previewModal(report.get());
}
