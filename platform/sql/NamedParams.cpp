/*
 * Copies the SQL from left to right into a new text, swapping each translatable :Name for a ? and
 * storing its name under the same position. text::spanAt() marks the literals, quoted names and
 * comments that are copied whole, and definesServerCode() decides beforehand whether names are
 * translated at all. The name list and the question marks found outside those spans grow together,
 * so a position in one is a position in the other.
 */
#include "platform/sql/NamedParams.h"

#include "platform/sql/SqlText.h"

#include <QRegularExpression>

namespace sql {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool definesServerCode(const QString &s)
{
    // Leading blanks and comments are skipped first, so a script header before CREATE does not
    // hide it; the dot must match newlines for block comments of several lines.
    static const QRegularExpression re(
        QStringLiteral("^(?:\\s|--[^\\n]*\\n|/\\*.*?\\*/)*(?:create|alter|recreate|declare|"
                       "execute\\s+block)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re.match(s).hasMatch();
}

} // namespace

NamedParams NamedParams::parse(const QString &sqlText)
{
    NamedParams result;
    const bool translate = !definesServerCode(sqlText);
    const QString &s = sqlText;
    const qsizetype n = s.size();
    result.text.reserve(n);
    qsizetype i = 0;
    while (i < n) {
        const text::Span span = text::spanAt(s, i);
        if (span.kind != text::SpanKind::None) {
            result.text += QStringView(s).mid(i, span.end - i);
            i = span.end;
            continue;
        }
        const QChar c = s.at(i);
        if (c == QLatin1Char('?')) {
            result.names << QString();
            result.text += c;
            ++i;
            continue;
        }
        // The colon needs a name start after it: [1:2] keeps its colon, while A = :Id becomes A =
        // ? with Id stored.
        if (translate && c == QLatin1Char(':') && i + 1 < n && isNameStart(s.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && text::isNamePart(s.at(j)))
                ++j;
            result.names << s.mid(i + 1, j - i - 1);
            result.text += QLatin1Char('?');
            i = j;
            continue;
        }
        if (text::isNamePart(c)) {
            // Copy a whole word so that a q inside a word never opens a q'...' literal.
            qsizetype j = i + 1;
            while (j < n && text::isNamePart(s.at(j)))
                ++j;
            result.text += QStringView(s).mid(i, j - i);
            i = j;
            continue;
        }
        result.text += c;
        ++i;
    }
    return result;
}

} // namespace sql
