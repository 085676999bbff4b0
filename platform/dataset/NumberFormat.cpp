/*
 * Turns a number into display text by a picture. format() splits the picture into sections, picks
 * one by the sign of the value and hands it to formatSection(), which scans the placeholders,
 * rounds the absolute value, trims or pads its digits and puts the literal text back around them.
 * Nothing is kept between calls; the locale supplies the group separator, the decimal point and
 * the minus sign.
 */
#include "platform/dataset/NumberFormat.h"

#include <QStringList>
#include <cmath>

namespace ds {

namespace {

// Splits the picture at ";" outside quotes.
QStringList sections(const QString &picture)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            // Quotes stay in the section text, because formatSection() needs them to tell literal
            // text from placeholders.
            cur += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

QString formatSection(double value, const QString &section, const QLocale &locale)
{
    // Analyse the placeholders.
    int firstPh = -1, lastPh = -1;
    // For ",0.##" the scan ends with intZeros 1, decZeros 0, decHashes 2 and grouping on. firstPh
    // is then the comma and lastPh the last "#", and the number takes the place of that whole
    // span.
    int intZeros = 0, decZeros = 0, decHashes = 0;
    bool grouping = false, afterPoint = false;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            continue;
        }
        if (c == u'0' || c == u'#') {
            if (firstPh < 0)
                firstPh = i;
            lastPh = i;
            if (afterPoint)
                (c == u'0' ? decZeros : decHashes)++;
            else if (c == u'0')
                ++intZeros;
        } else if (c == u'.' && !afterPoint && firstPh >= 0) {
            afterPoint = true;
            lastPh = i;
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
            firstPh = i;
            lastPh = i;
        } else if (c == u',' && firstPh >= 0 && !afterPoint) {
            grouping = true;
        } else if (c == u',' && firstPh < 0) {
            grouping = true;
            firstPh = i;
            lastPh = i;
        }
    }
    auto literal = [&](int from, int to) {
        QString out;
        QChar q;
        for (int i = from; i < to; ++i) {
            const QChar c = section[i];
            if (!q.isNull()) {
                if (c == q)
                    q = QChar();
                else
                    out += c;
            } else if (c == u'"' || c == u'\'') {
                q = c;
            } else {
                out += c;
            }
        }
        return out;
    };
    if (firstPh < 0)
        return literal(0, section.size());

    const int decimals = decZeros + decHashes;
    // Scaling before rounding puts all the digits into one whole number: 1234.5 with two decimals
    // becomes 123450, which is cut into "1234" and "50" below. Halves round away from zero.
    const double rounded = std::round(std::abs(value) * std::pow(10.0, decimals));
    QString digits = QString::number(rounded, 'f', 0);
    // Pads until at least one digit is left for the integer part: 0.05 with "0.00" gives "5", then
    // "005", so the parts are "0" and "05".
    while (digits.size() <= decimals)
        digits.prepend(u'0');
    QString intPart = digits.left(digits.size() - decimals);
    QString decPart = digits.right(decimals);
    // Only places asked for by "#" may lose their zeros: with "0.0#" the decimals of 2.5 shrink
    // from "50" to "5", and those of 2 from "00" to "0".
    while (decPart.size() > decZeros && decPart.endsWith(u'0'))
        decPart.chop(1);
    // Leading zeros: keep at least intZeros digits; "#" alone shows nothing for zero.
    while (intPart.size() > intZeros && intPart.startsWith(u'0'))
        intPart.remove(0, 1);
    while (intPart.size() < intZeros)
        intPart.prepend(u'0');
    if (grouping && intPart.size() > 3) {
        const QString sep = locale.groupSeparator();
        QString grouped;
        const int n = intPart.size();
        for (int i = 0; i < n; ++i) {
            grouped += intPart[i];
            const int left = n - 1 - i;
            if (left > 0 && left % 3 == 0)
                grouped += sep;
        }
        intPart = grouped;
    }
    QString number = intPart;
    if (!decPart.isEmpty())
        number += locale.decimalPoint() + decPart;
    return literal(0, firstPh) + number + literal(lastPh + 1, section.size());
}

} // namespace

QString NumberFormat::format(double value, const QString &picture, const QLocale &locale)
{
    const QStringList parts = sections(picture);
    // An empty section counts as absent: zero then uses the first section, and a negative value
    // uses the first section with a minus put before it.
    if (value == 0 && parts.size() >= 3 && !parts[2].isEmpty())
        return formatSection(value, parts[2], locale);
    if (value < 0 && parts.size() >= 2 && !parts[1].isEmpty())
        return formatSection(value, parts[1], locale);
    QString text = formatSection(value, parts[0], locale);
    if (value < 0) {
        // Only a minus when the rounded value is not zero.
        bool nonZero = false;
        // The check reads the formatted text, so -0.001 with "0.00" comes out as zero without a
        // sign.
        for (QChar c : text)
            if (c.isDigit() && c != u'0')
                nonZero = true;
        if (nonZero)
            text.prepend(locale.negativeSign());
    }
    return text;
}

} // namespace ds
