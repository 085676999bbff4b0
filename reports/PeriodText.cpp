// The Russian text of a period: "за 2002 год", "за II полугодие 2002 года",
// "за III квартал 2002 года", "за август 2002 года", the long date of a day, and a range
// "с 01.02.2002 по 15.08.2002" (without the prefix "01.02.2002 - 15.08.2002").

#include "reports/DateToLongStr.h"
#include "reports/TrPeriod.h"

namespace {

QString roman(int n)
{
    static const char *const numerals[] = {"I", "II", "III", "IV"};
    return QString::fromLatin1(numerals[n - 1]);
}

} // namespace

QString TrPeriod::PeriodText(bool prefix, const QLocale &locale) const
{
    if (!isSet())
        return QString();
    const QString p = prefix ? QStringLiteral("за ") : QString();
    const int y = m_start.year();
    const int m = m_start.month();
    switch (Classify()) {
    case PeriodKind::Year:
        return QStringLiteral("%1%2 год").arg(p).arg(y);
    case PeriodKind::HalfYear:
        return QStringLiteral("%1%2 полугодие %3 года").arg(p, roman(m <= 6 ? 1 : 2)).arg(y);
    case PeriodKind::Quarter:
        return QStringLiteral("%1%2 квартал %3 года").arg(p, roman((m - 1) / 3 + 1)).arg(y);
    case PeriodKind::Month:
        return QStringLiteral("%1%2 %3 года")
            .arg(p, locale.standaloneMonthName(m, QLocale::LongFormat))
            .arg(y);
    case PeriodKind::Day:
        return p + DateToLongStr(m_start, locale);
    case PeriodKind::Week:
    case PeriodKind::Arbitrary:
        break;
    }
    const QString start = locale.toString(m_start, QLocale::ShortFormat);
    const QString end = locale.toString(m_end, QLocale::ShortFormat);
    return prefix ? QStringLiteral("с %1 по %2").arg(start, end)
                  : QStringLiteral("%1 - %2").arg(start, end);
}
