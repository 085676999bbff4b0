/*
 * Formats numbers and money by the default locale.
 */
#include "moving/PriceNumberText.h"

#include <QLocale>

QString GeneralNumberText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    QLocale locale;
    // Without this, 1234.5 would get a separator between its thousands and hundreds.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value.toDouble(), 'g', 15);
}

QString CurrencyText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    return QLocale().toCurrencyString(value.toDouble());
}
