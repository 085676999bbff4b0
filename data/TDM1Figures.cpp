// TDM1: the stock and history figures of every good read or re-read, from the server
// procedures GOODSTATE and GOODHISTORY held prepared on the working date, and the computed
// columns of a receipt's printed lines. A null operand leaves a figure null.
#include "data/TDM1.h"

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

void set(ds::Dataset &d, const char *field, const QVariant &value)
{
    d.fieldByName(QLatin1String(field))->setValue(value);
}

QVariant get(const ds::Dataset &d, const char *field)
{
    return d.fieldByName(QLatin1String(field))->value();
}

} // namespace

void TDM1::calcGood(ds::Dataset &d)
{
    set(d, "NumName",
        d.fieldByName(QStringLiteral("CLIENTNUMBER"))->asString() + QStringLiteral(". ") +
            d.fieldByName(QStringLiteral("NAME"))->asString());
    if (m_goodFiguresOff)
        return;
    const QVariant goodId = get(d, "GOODID");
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
    const QVariant interest = get(d, "INTEREST");
    set(d, "InAmount", history("INAMOUNT"));
    set(d, "FirstPrice", history("FIRSTPRICE"));
    set(d, "InSum", history("INSUM"));
    set(d, "FirstDate", history("FIRSTDATE"));
    set(d, "FirstDepart", history("FIRSTDEPART"));
    set(d, "SumNeedPay", lessCommission(history("INSUM"), interest));
    set(d, "AmountSaled", history("AMOUNTSALED"));
    set(d, "SumSaled", history("SUMSALED"));
    set(d, "SumPayed", history("SUMPAYED"));
    set(d, "AmountMayPayed", history("AMOUNTMAYPAYED"));
    set(d, "SumMayPayed", lessCommission(history("OPSUMNOTPAYED"), interest));
    set(d, "AmountReturned", history("AMOUNTRETURNED"));
    set(d, "SumReturned", history("SUMRETURNED"));
    const QVariant amount = GoodState.param(QStringLiteral("AMOUNT"));
    const QVariant price = GoodState.param(QStringLiteral("PRICE"));
    set(d, "Amount", amount);
    set(d, "Price", price);
    set(d, "Sum", product(amount, price));
}

void TDM1::calcInvoiceRep(ds::Dataset &d)
{
    set(d, "NumName",
        d.fieldByName(QStringLiteral("CLIENTNUMBER"))->asString() + QStringLiteral(". ") +
            d.fieldByName(QStringLiteral("NAME"))->asString());
    const QVariant sum = product(get(d, "AMOUNT"), get(d, "PRICE"));
    set(d, "Sum_", sum);
    const QVariant interest = get(d, "INTEREST");
    set(d, "NeedPay",
        isNull(sum) || isNull(interest)
            ? QVariant()
            : QVariant(sum.toDouble() * (1.0 - interest.toDouble() / 100.0)));
}
