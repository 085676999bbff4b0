/*
 * Lays out and feeds the printed statement of sums due to consignors. The constructor binds
 * PaymentRep to the server's procedure and builds the bands once; Open then sets the parameters
 * and fetches the rows for each statement. While printing, the three money columns and their
 * totals draw on the same hooks, which go through lineSums, so a total adds up the very values
 * that were printed. HasRowsDue is meant to be asked after Open, before anything moves the query
 * off its first row.
 */
#include "settle/TFormQRPayment.h"

#include "data/RoundMoney.h"
#include "data/TDM1.h"
#include "platform/dataset/Field.h"

using namespace report;

namespace {

// The nine columns: left edge and width in millimetres, 186 mm in all.
struct Column
{
    double left;
    double width;
};
// Each left edge is the sum of the widths before it: 18 + 42 = 60 for the measure, 60 + 11 = 71
// for the price. Widening one column means shifting all that follow.
const Column kNumber{0, 18};
const Column kName{18, 42};
const Column kMeasure{60, 11};
const Column kPrice{71, 20};
const Column kClientPrice{91, 20};
const Column kAmount{111, 15};
const Column kSale{126, 20};
const Column kPay{146, 20};
const Column kCommission{166, 20};

const double kHeaderHeight = 12;
const double kLineHeight = 4.5;
const double kTotalHeight = 5.5;

QRectF cell(const Column &c, double height)
{
    // A millimetre's air between a cell's text and its neighbours.
    return {c.left + 0.5, 0.5, c.width - 1, height - 0.5};
}

// A null field counts as 0, so the sums below need no null handling of their own.
double number(const ReportContext &row, const char *name)
{
    const QVariant v = row.value(QLatin1String(name));
    return ds::Field::isNullValue(v) ? 0 : v.toDouble();
}

// A line's three sums; every cell and total of the line asks for them, so the last line's
// are kept.
struct LineSums
{
    // The raw inputs of the row computed last; together they are the key that decides whether the
    // sums can be reused.
    double amount = 0, price = 0, paySum = 0;
    double sale = 0, pay = 0, commission = 0;
};

// Compares input values and not row identity: two rows with equal inputs have equal sums, so reuse
// is right for both. Amount 3, price 10.05 and payout 25.63 give 30.15, 25.63 and 4.52. The
// reference points to storage that the next differing row overwrites, so callers copy the number
// they need at once.
const LineSums &lineSums(const ReportContext &row)
{
    thread_local LineSums last;
    thread_local bool known = false;
    const double amount = number(row, "AMOUNT");
    const double price = number(row, "PRICE");
    const double paySum = number(row, "PAYSUM");
    if (!known || amount != last.amount || price != last.price || paySum != last.paySum) {
        last.amount = amount;
        last.price = price;
        last.paySum = paySum;
        last.sale = RoundMoney(amount * price);
        last.pay = RoundMoney(paySum);
        // Rounded once more because the difference of two rounded doubles can carry a binary
        // remainder; the commission thus stays sale less payout to the kopeck.
        last.commission = RoundMoney(last.sale - last.pay);
        known = true;
    }
    return last;
}

// Captures the function pointer by value, so the hook stays usable after this call has returned
// and the bands can keep it.
ValueHook moneyHook(double (*value)(const ReportContext &))
{
    return [value](const ReportContext &row) -> QVariant { return value(row); };
}

} // namespace

TFormQRPayment::TFormQRPayment(TDM1 &dm)
    : TFormQRList(QStringLiteral("Ведомость о подлежащих выплате суммах")), m_dm(dm)
{
    PaymentRep.setObjectName(QStringLiteral("PaymentRep"));
    PaymentRep.setDatabase(&m_dm.Tarn);
    PaymentRep.setSql(QStringLiteral("SELECT * FROM PaymentReport(:Client,:Date1,:Date2)"));
    using Kind = ds::FieldKind;
    using Type = ds::FieldType;
    // The procedure delivers every field but the last: ClientName is looked up in ClientClone, by
    // the row's ID, for the group header.
    PaymentRep.addFields({
        {.name = "ID", .type = Type::Integer},
        {.name = "CLIENTNUMBER", .type = Type::Integer},
        {.name = "GOODNAME", .type = Type::String, .size = 80},
        {.name = "MEASURE", .type = Type::String, .size = 10},
        {.name = "AMOUNT", .type = Type::Float, .displayFormat = "0.000"},
        {.name = "PRICE", .type = Type::Float, .currency = true},
        {.name = "CLIENTPRICE", .type = Type::Float, .currency = true},
        {.name = "PAYSUM", .type = Type::Float, .currency = true},
        {.name = "ClientName",
         .kind = Kind::Lookup,
         .type = Type::String,
         .size = 80,
         .lookup = {&m_dm.ClientClone, "ID", "ID", "NAME", true}},
    });
    buildForm();
}

// Closes the query before binding, then opens it with the new values. A date that is not valid is
// passed as null and not as an invalid QDate.
void TFormQRPayment::Open(const QVariant &client, const QDate &date1, const QDate &date2)
{
    PaymentRep.close();
    PaymentRep.setParam(QStringLiteral("Client"),
                        ds::Field::isNullValue(client) ? QVariant() : client);
    PaymentRep.setParam(QStringLiteral("Date1"), date1.isValid() ? QVariant(date1) : QVariant());
    PaymentRep.setParam(QStringLiteral("Date2"), date2.isValid() ? QVariant(date2) : QVariant());
    PaymentRep.open();
}

// Looks at the current row, hence the need to ask before the query is moved. A single row with a
// null ID counts as nothing due, just as an empty or closed query does.
bool TFormQRPayment::HasRowsDue() const
{
    if (!PaymentRep.isActive() || PaymentRep.isEmpty())
        return false;
    return !ds::Field::isNullValue(PaymentRep.value(QStringLiteral("ID")));
}

double TFormQRPayment::SaleSum(const ReportContext &row)
{
    return lineSums(row).sale;
}

double TFormQRPayment::PaySum(const ReportContext &row)
{
    return lineSums(row).pay;
}

double TFormQRPayment::CommissionSum(const ReportContext &row)
{
    return lineSums(row).commission;
}

void TFormQRPayment::buildForm()
{
    ReportForm &f = form();
    // Left, top, right and bottom: on a sheet 210 mm wide the side margins of 15 and 9 leave
    // exactly the 186 mm of the columns.
    f.page.marginsMm = {15, 10, 9, 15};
    f.baseFont = FontSpec::sans(9);

    const auto caption = [&f](const Column &c, const char *text) {
        f.columnHeader.add(ReportElement::label(cell(c, kHeaderHeight), QString::fromUtf8(text))
                               .aligned(Qt::AlignHCenter | Qt::AlignVCenter)
                               .wrapping(false));
    };
    f.columnHeader.heightMm = kHeaderHeight;
    caption(kNumber, "Номер квитан.(накл.)");
    caption(kName, "Наименование товара");
    caption(kMeasure, "Ед. изм.");
    caption(kPrice, "Цена продажи");
    caption(kClientPrice, "Цена комитента");
    caption(kAmount, "Кол-во");
    caption(kSale, "Сумма продажи");
    caption(kPay, "Сумма выплаты");
    caption(kCommission, "Сумма комиссион.");

    // One group a consignor, in the order the server gives them.
    ReportGroup &client = f.addGroup(QStringLiteral("ID"));
    client.header = ReportBand(BandKind::GroupHeader, kTotalHeight);
    client.header.frame = FrameLines::below();
    client.header.repeatOnNewPage = false;
    client.header.add(
        ReportElement::label({0.5, 0.5, 20, kTotalHeight - 0.5}, QStringLiteral("Комитент:")));
    client.header.add(
        ReportElement::field({20.5, 0.5, 150, kTotalHeight - 0.5}, QStringLiteral("ClientName"))
            .withFont(FontSpec::sans(9, true)));

    ReportBand &d = f.detail;
    d.heightMm = kLineHeight;
    // Consignor 12 with client number 7 prints as 12-7.
    d.add(ReportElement::computed(cell(kNumber, kLineHeight), [](const ReportContext &row) {
        return QVariant(QStringLiteral("%1-%2").arg(row.text(QStringLiteral("ID")),
                                                    row.text(QStringLiteral("CLIENTNUMBER"))));
    }));
    d.add(ReportElement::field(cell(kName, kLineHeight), QStringLiteral("GOODNAME")).wrapping());
    d.add(ReportElement::field(cell(kMeasure, kLineHeight), QStringLiteral("MEASURE"))
              .aligned(Qt::AlignHCenter | Qt::AlignTop));
    d.add(moneyField(cell(kPrice, kLineHeight), QStringLiteral("PRICE")));
    d.add(moneyField(cell(kClientPrice, kLineHeight), QStringLiteral("CLIENTPRICE")));
    d.add(ReportElement::field(cell(kAmount, kLineHeight), QStringLiteral("AMOUNT"))
              .format(QStringLiteral("0.000"))
              .aligned(Qt::AlignRight | Qt::AlignTop));
    // Computed by the static functions and not read from PAYSUM directly, so the line shows the
    // rounded value that the totals add.
    d.add(moneyComputed(cell(kSale, kLineHeight), moneyHook(&SaleSum)));
    d.add(moneyComputed(cell(kPay, kLineHeight), moneyHook(&PaySum)));
    d.add(moneyComputed(cell(kCommission, kLineHeight), moneyHook(&CommissionSum)));

    // Adds a caption and the three sums to a band. With perGroup the sums start again for each
    // consignor; without it they run through the whole statement.
    const auto totals = [](ReportBand &band, const QString &text, bool perGroup) {
        band.add(ReportElement::label({0.5, 0.5, 40, kTotalHeight - 0.5}, text)
                     .withFont(FontSpec::sans(9, true)));
        for (auto [column, value] : {std::pair{kSale, &SaleSum}, std::pair{kPay, &PaySum},
                                     std::pair{kCommission, &CommissionSum}}) {
            // A total may be wider than its column: it grows to the left, over the empty
            // space of the band.
            QRectF rect = cell(column, kTotalHeight);
            // Moving the left edge keeps the right one, so the sums stay aligned with their
            // column: the sale total spans 120.5 to 145.5 and grows from 19 to 25 mm.
            rect.setLeft(rect.left() - 6);
            band.add(moneySum(rect, moneyHook(value)).resetting(perGroup));
        }
    };
    client.footer = ReportBand(BandKind::GroupFooter, kTotalHeight);
    client.footer.colour = QColor(Qt::lightGray);
    client.footer.frame = FrameLines::below();
    totals(client.footer, QStringLiteral("ИТОГО:"), true);
    f.summary.heightMm = kTotalHeight;
    totals(f.summary, QStringLiteral("ВСЕГО:"), false);
}
