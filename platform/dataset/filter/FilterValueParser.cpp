/*
 * Turns the text of filter values into typed values. Each parser trims its input, checks the form
 * with a pattern or word list, and for numbers, dates and times then lets the Qt type check the
 * range; nullopt means that either step refused the text. parseDateTime is built from dateOf,
 * which it shares with parseDate, and from parseTime.
 */
#include "platform/dataset/filter/FilterValueParser.h"

#include <QRegularExpression>
#include <cmath>

namespace ds {

namespace {

const QRegularExpression &wholeNumberPattern()
{
    // Compiled on first use and kept. [0-9] admits ASCII digits only, whereas \d might be widened
    // by pattern options.
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
    return re;
}

const QRegularExpression &numberPattern()
{
    // At least one digit is required on one side of the separator: "5." and ",5" pass, "." alone
    // does not.
    static const QRegularExpression re(
        QStringLiteral("^[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)([eE][+-]?[0-9]+)?$"));
    return re;
}

std::optional<QDate> dateOf(const QString &text)
{
    static const QRegularExpression russian(
        QStringLiteral("^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4})$"));
    static const QRegularExpression iso(QStringLiteral("^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})$"));
    QRegularExpressionMatch m = russian.match(text);
    QDate d;
    if (m.hasMatch())
        d = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    else if ((m = iso.match(text)).hasMatch())
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Reached with a null date when neither form matched, and with an invalid one for a day that
    // does not exist, such as 31.02.2024.
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace

bool FilterValueParser::isWholeNumberText(const QString &text)
{
    return wholeNumberPattern().match(text.trimmed()).hasMatch();
}

std::optional<qint64> FilterValueParser::parseInteger(const QString &text)
{
    const QString t = text.trimmed();
    if (!wholeNumberPattern().match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    // The pattern does not limit the length: 9223372036854775808 has the right form but is one
    // above the largest qint64, so ok becomes false.
    const qint64 v = t.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<double> FilterValueParser::parseNumber(const QString &text)
{
    QString t = text.trimmed();
    if (!numberPattern().match(t).hasMatch())
        return std::nullopt;
    // Comes after the pattern, which has admitted at most one separator: "1,5" becomes "1.5", and
    // "1,234.5" has already been refused.
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok); // C locale: '.' is the separator
    // Refuses numbers beyond the range of a double, such as 1e999.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<QDate> FilterValueParser::parseDate(const QString &text)
{
    return dateOf(text.trimmed());
}

std::optional<QDateTime> FilterValueParser::parseDateTime(const QString &text)
{
    const QString t = text.trimmed();
    // A bare date is tried first and stands for its midnight.
    if (const auto d = dateOf(t))
        return QDateTime(*d, QTime(0, 0), Qt::UTC);
    // The first group gives back characters until a blank or T can follow it, so
    // "2024-01-05T10:30" splits into "2024-01-05" and "10:30".
    static const QRegularExpression split(QStringLiteral("^(\\S+)[ T]+(\\S+)$"));
    const QRegularExpressionMatch m = split.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const auto d = dateOf(m.captured(1));
    const auto time = parseTime(m.captured(2));
    if (!d || !time)
        return std::nullopt;
    return QDateTime(*d, *time, Qt::UTC);
}

std::optional<QTime> FilterValueParser::parseTime(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral("^([0-9]{1,2}):([0-9]{2})(?::([0-9]{2})(?:[.,]([0-9]{1,3}))?)?$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // The digits are a fraction of a second, so they are padded on the right: "5" means 500 ms and
    // "05" means 50. With no fraction the result is "000"; missing seconds likewise read as 0.
    const QString ms = m.captured(4).leftJustified(3, u'0');
    const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                     ms.toInt());
    // Refuses values the pattern lets through, such as 25:00 or 10:75.
    if (!time.isValid())
        return std::nullopt;
    return time;
}

std::optional<bool> FilterValueParser::parseBoolean(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    if (t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("FALSE") || t == QLatin1String("F") || t == QLatin1String("0"))
        return false;
    return std::nullopt;
}

} // namespace ds
