#include "app/WorkDateText.h"

#include "reports/DateToLongStr.h"

QString WorkDateText(const QDate &date, const QLocale &locale)
{
    return WorkDateText(date, locale, locale.dateFormat(QLocale::LongFormat));
}

QString WorkDateText(const QDate &date, const QLocale &locale, const QString &longFormat)
{
    if (!date.isValid())
        return QString();
    QString text = DateToLongStr(date, locale, longFormat);
    // The long date leaves the weekday out, so the format it prints has none.
    if (!LongDateFormatWithoutWeekday(longFormat).toUpper().contains(QLatin1String("DDDD")))
        text += QStringLiteral(", ") + locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
    return text;
}
