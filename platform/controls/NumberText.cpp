/*
 * Converts between typed text and doubles without holding any state. Typed text is vetted by
 * check, which parses it, rounds the result and words the refusal. Text for an edit comes from
 * editText, and displayText falls back to that when there is no picture. Rounding goes through one
 * function, so the range test and the edit text agree.
 */
#include "platform/controls/NumberText.h"

#include "platform/dataset/NumberFormat.h"

#include <QRegularExpression>
#include <cmath>

namespace ctl {

std::optional<double> NumberText::parse(const QString &text, const QLocale &locale)
{
    QString t = text;
    for (QChar c : {QChar(u' '), QChar(0x00a0), QChar(0x202f), QChar(u'\t')})
        t.remove(c);
    const QString group = locale.groupSeparator();
    const QString point = locale.decimalPoint();
    // Grouping goes before the decimal point is normalised, so "1.234,5" with a point as separator
    // becomes "1234,5" and then "1234.5". A comma is kept, because it is read as a decimal point
    // below.
    if (!group.isEmpty() && group != point && group != QStringLiteral(","))
        t.remove(group);
    if (!point.isEmpty() && point != QStringLiteral("."))
        t.replace(point, QStringLiteral("."));
    t.replace(u',', u'.');
    t.replace(locale.negativeSign(), QStringLiteral("-"));
    t.replace(QChar(0x2212), u'-');
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!plain.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double NumberText::round(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    const double scale = std::pow(10.0, decimals);
    // 1234.567 with 2 places becomes 123456.7, then 123457, then 1234.57.
    const double r = std::round(value * scale) / scale;
    return r == 0 ? 0.0 : r; // no negative zero
}

QString NumberText::editText(double value, int decimals, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QString t = plain.toString(round(value, decimals), 'f', qMax(0, decimals));
    const QString point = plain.decimalPoint();
    // Without decimals nothing is stripped, or "100" would shrink to "1". With 2, "1234,50"
    // becomes "1234,5", and "1234,00" loses its separator too.
    if (decimals > 0 && t.contains(point)) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(point))
            t.chop(point.size());
    }
    return t;
}

QString NumberText::displayText(double value, const QString &picture, int decimals,
                                const QLocale &locale)
{
    if (picture.isEmpty())
        return editText(value, decimals, locale);
    return ds::NumberFormat::format(value, picture, locale);
}

QString NumberText::check(const QString &text, int decimals, double minimum, double maximum,
                          const QLocale &locale)
{
    if (text.trimmed().isEmpty())
        return {};
    const std::optional<double> value = parse(text, locale);
    if (!value)
        return QStringLiteral("'%1' не является числом.").arg(text.trimmed());
    // Tested before rounding, so "2,5" is refused here instead of being rounded to 3.
    if (decimals <= 0 && *value != std::floor(*value))
        return QStringLiteral("'%1' не является целым числом.").arg(text.trimmed());
    // The range is tested on the rounded number: with 2 places and a maximum of 10, "10,004"
    // passes and "10,006" does not.
    const double v = round(*value, decimals);
    if (maximum > minimum && (v < minimum || v > maximum))
        return QStringLiteral("Значение должно быть в диапазоне от %1 до %2.")
            .arg(editText(minimum, qMax(decimals, 0), locale),
                 editText(maximum, qMax(decimals, 0), locale));
    return {};
}

} // namespace ctl
