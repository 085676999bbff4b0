/*
 * Replaces backslash escapes in one pass from left to right and copies everything else, unknown
 * escapes included, unchanged.
 */
#include "app/shell/DecodeEscapes.h"

QString DecodeEscapes(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 >= n) {
            out += c;
            continue;
        }
        const QChar next = text.at(i + 1);
        switch (next.unicode()) {
        case 'n':
            out += QLatin1String("\r\n");
            ++i;
            continue;
        case 'r':
            out += QLatin1Char('\r');
            ++i;
            continue;
        case 't':
            out += QLatin1Char('\t');
            ++i;
            continue;
        case '\\':
            out += QLatin1Char('\\');
            ++i;
            continue;
        default:
            break;
        }
        // The code is decimal and takes every digit that follows: \1040 becomes U+0410, the
        // Cyrillic capital A.
        if (next >= QLatin1Char('0') && next <= QLatin1Char('9')) {
            qsizetype j = i + 1;
            char32_t code = 0;
            bool tooLarge = false;
            while (j < n && text.at(j) >= QLatin1Char('0') && text.at(j) <= QLatin1Char('9')) {
                if (!tooLarge) {
                    code = code * 10 + char32_t(text.at(j).unicode() - '0');
                    // Accumulation stops past the last Unicode code point, so the number cannot
                    // overflow; the whole sequence is then copied as plain text.
                    tooLarge = code > 0x10FFFF;
                }
                ++j;
            }
            if (!tooLarge) {
                const char32_t one[] = {code};
                out += QString::fromUcs4(one, 1);
                // The loop's own increment then steps past the last digit.
                i = j - 1;
                continue;
            }
        }
        // Not an escape: the backslash stays, the next character is copied on the next turn.
        out += c;
    }
    return out;
}
