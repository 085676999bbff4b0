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

} // namespace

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
    return locale.toString(date, withGenitiveMonth(longFormat, genitive));
}
