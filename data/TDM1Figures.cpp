// TDM1: the stock and history figures of every good read or re-read, from the server
// procedures GOODSTATE and GOODHISTORY held prepared on the working date, and the computed
// columns of a receipt's printed lines. A null operand leaves a figure null.
#include "data/TDM1.h"

#include "data/Fields.h"
#include "platform/dataset/Field.h"

namespace {

using ds::Field;

bool isNull(const QVariant &v)
{
    return Field::isNullValue(v);
}

QVariant product(const QVariant &a, const QVariant &b)
{
    return isNull(a) || isNull(b) ? QVariant() : QVariant(a.toDouble() * b.toDouble());
}

// value × (100 − interest) / 100: the consignor's part once the commission is kept.
QVariant lessCommission(const QVariant &value, const QVariant &interest)
{
    if (isNull(value) || isNull(interest))
        return {};
    return value.toDouble() * (100.0 - interest.toDouble()) / 100.0;
}

void set(ds::Dataset &d, QLatin1StringView field, const QVariant &value)
{
    d.fieldByName(field)->setValue(value);
}

QVariant get(const ds::Dataset &d, QLatin1StringView field)
{
    return d.fieldByName(field)->value();
}

} // namespace

void TDM1::calcGood(ds::Dataset &d)
{
    set(d, fields::Good::NumName,
        d.fieldByName(fields::Good::CLIENTNUMBER)->asString() + QStringLiteral(". ") +
            d.fieldByName(fields::Good::NAME)->asString());
    if (m_goodFiguresOff)
        return;
    const QVariant goodId = get(d, fields::Good::GOODID);
    // A good not stored yet has no movements: both procedures would give nulls only.
    if (isNull(goodId))
        return;
    GoodState.clearParam(QStringLiteral("DEPART"));
    GoodState.setParam(QStringLiteral("GOOD"), goodId);
    GoodHistory.setParam(QStringLiteral("GOOD"), goodId);
    GoodState.execProc();
    GoodHistory.execProc();

    const auto history = [this](const char *name) {
        return GoodHistory.param(QLatin1String(name));
    };
    const QVariant interest = get(d, fields::Good::INTEREST);
    set(d, fields::Good::InAmount, history("INAMOUNT"));
    set(d, fields::Good::FirstPrice, history("FIRSTPRICE"));
    set(d, fields::Good::InSum, history("INSUM"));
    set(d, fields::Good::FirstDate, history("FIRSTDATE"));
    set(d, fields::Good::FirstDepart, history("FIRSTDEPART"));
    set(d, fields::Good::SumNeedPay, lessCommission(history("INSUM"), interest));
    set(d, fields::Good::AmountSaled, history("AMOUNTSALED"));
    set(d, fields::Good::SumSaled, history("SUMSALED"));
    set(d, fields::Good::SumPayed, history("SUMPAYED"));
    set(d, fields::Good::AmountMayPayed, history("AMOUNTMAYPAYED"));
    set(d, fields::Good::SumMayPayed, lessCommission(history("OPSUMNOTPAYED"), interest));
    set(d, fields::Good::AmountReturned, history("AMOUNTRETURNED"));
    set(d, fields::Good::SumReturned, history("SUMRETURNED"));
    const QVariant amount = GoodState.param(QStringLiteral("AMOUNT"));
    const QVariant price = GoodState.param(QStringLiteral("PRICE"));
    set(d, fields::Good::Amount, amount);
    set(d, fields::Good::Price, price);
    set(d, fields::Good::Sum, product(amount, price));
}

void TDM1::calcInvoiceRep(ds::Dataset &d)
{
    set(d, fields::InvoiceRep::NumName,
        d.fieldByName(fields::InvoiceRep::CLIENTNUMBER)->asString() + QStringLiteral(". ") +
            d.fieldByName(fields::InvoiceRep::NAME)->asString());
    const QVariant sum =
        product(get(d, fields::InvoiceRep::AMOUNT), get(d, fields::InvoiceRep::PRICE));
    set(d, fields::InvoiceRep::Sum_, sum);
    const QVariant interest = get(d, fields::InvoiceRep::INTEREST);
    set(d, fields::InvoiceRep::NeedPay,
        isNull(sum) || isNull(interest)
            ? QVariant()
            : QVariant(sum.toDouble() * (1.0 - interest.toDouble() / 100.0)));
}
