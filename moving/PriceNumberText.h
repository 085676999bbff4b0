#pragma once
// Numbers as the price windows show them: the general number format (up to 15 significant
// digits, the locale's decimal separator, no grouping, no trailing zeros) and money in the
// locale's currency format.

#include <QString>
#include <QVariant>

// 110, 12,5, -15; empty for a null value.
QString GeneralNumberText(const QVariant &value);
// "1 234,50 ₽" with the locale's currency decimals; empty for a null value.
QString CurrencyText(const QVariant &value);
