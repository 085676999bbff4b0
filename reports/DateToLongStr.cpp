#include "reports/DateToLongStr.h"

namespace {

// Puts the quoted genitive in place of every "MMMM" (in any case) that stands outside the
// format's quoted literal text, so that the formatter copies the name as it is.
QString withGenitiveMonth(const QString &format, const QString &genitive)
{
    const QString quoted = QLatin1Char('\'') + genitive + QLatin1Char('\'');
    QString result;
    bool inQuote = false;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            inQuote = !inQuote;
            result += c;
            ++i;
        } else if (!inQuote &&
                   format.mid(i, 4).compare(QLatin1String("MMMM"), Qt::CaseInsensitive) == 0) {
            result += quoted;
            i += 4;
        } else {
            result += c;
            ++i;
        }
    }
    return result;
}

bool isSeparator(QChar c)
{
    return !c.isLetterOrNumber() && c != QLatin1Char('\'');
}

} // namespace

QString LongDateFormatWithoutWeekday(const QString &format)
{
    // A weekday ("ddd" or "dddd" outside quoted text) goes with the separator after it, or,
    // at the end of the format, with the one before it.
    QString result;
    bool inQuote = false;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            inQuote = !inQuote;
            result += c;
            ++i;
            continue;
        }
        qsizetype run = 0;
        while (!inQuote && i + run < format.size() && format.at(i + run) == QLatin1Char('d'))
            ++run;
        if (run < 3) {
            result += run ? format.mid(i, run) : QString(c);
            i += run ? run : 1;
            continue;
        }
        i += run;
        const qsizetype separatorStart = i;
        while (i < format.size() && isSeparator(format.at(i)))
            ++i;
        if (i == format.size()) {
            i = separatorStart; // nothing follows: the separator before goes instead
            while (!result.isEmpty() && isSeparator(result.back()))
                result.chop(1);
        }
    }
    return result;
}

QString MonthNameGenitive(const QString &nominative)
{
    QString name = nominative.toLower();
    if (name.endsWith(QChar(u'ь')) || name.endsWith(QChar(u'й')))
        name.back() = QChar(u'я');
    else
        name += QChar(u'а');
    return name;
}

QString DateToLongStr(const QDate &date, const QLocale &locale)
{
    return DateToLongStr(date, locale, locale.dateFormat(QLocale::LongFormat));
}

QString DateToLongStr(const QDate &date, const QLocale &locale, const QString &longFormat)
{
    if (!date.isValid())
        return QString();
    const QString genitive =
        MonthNameGenitive(locale.standaloneMonthName(date.month(), QLocale::LongFormat));
    return locale.toString(date,
                           withGenitiveMonth(LongDateFormatWithoutWeekday(longFormat), genitive));
}
