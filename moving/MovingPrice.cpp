/*
 * Works out the price proposed for a movement and formats its quantity and value. Discount and
 * rounding are read from the Config table at each call, so a changed setting takes effect at once.
 */
#include "moving/MovingPrice.h"

#include "data/Fields.h"
#include "data/RoundMoney.h"
#include "data/TDM1.h"
#include "moving/RoundPrice.h"
#include "platform/dataset/Field.h"

#include <QLocale>

namespace {

// An invalid value stands for a missing configuration; callers treat it like an empty field.
QVariant configValue(QLatin1StringView name)
{
    if (!DM1 || !DM1->Config.isActive() || DM1->Config.isEmpty())
        return {};
    return DM1->Config.fieldByName(name)->value();
}

} // namespace

bool MovingIsSale(const QVariant &decrease)
{
    return !ds::Field::isNullValue(decrease) && decrease.toString().trimmed() == QLatin1String("S");
}

double MovingProposedPrice(double serverPrice, bool sale)
{
    if (!sale)
        return serverPrice;
    const QVariant discountValue = configValue(fields::Config::DISCOUNT);
    const double discount = ds::Field::isNullValue(discountValue) ? 0.0 : discountValue.toDouble();
    // With no discount the server's price is returned unrounded.
    if (discount == 0)
        return serverPrice;
    const QVariant round = configValue(fields::Config::ROUND);
    const int decimals = ds::Field::isNullValue(round) ? 0 : round.toInt();
    // Price 99 with discount 10 and 0 decimals: 89.1 becomes 89; with discount -10, 108.9 becomes
    // 109.
    return RoundPrice(serverPrice * (1 - discount / 100.0), decimals);
}

QString MovingAmountText(const QVariant &amount)
{
    if (ds::Field::isNullValue(amount))
        return {};
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(amount.toDouble(), 'g', 15) + QLatin1Char(' ');
}

QString MovingSumText(double amount, double price)
{
    return QLocale().toCurrencyString(RoundMoney(amount * price)) + QLatin1Char(' ');
}
