#include "platform/sql/NamedParams.h"

#include <QRegularExpression>

namespace sql {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Where a literal, quoted name or comment that starts at i ends (the index after it), or i
// when nothing of that kind starts there.
qsizetype skipQuoted(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    const QChar c = s.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        // A doubled quote inside is the quote itself: closing and reopening gives the same.
        qsizetype j = s.indexOf(c, i + 1);
        return j < 0 ? n : j + 1;
    }
    if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
        qsizetype j = s.indexOf(QLatin1Char('\n'), i + 2);
        return j < 0 ? n : j + 1;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
        qsizetype j = s.indexOf(QLatin1String("*/"), i + 2);
        return j < 0 ? n : j + 2;
    }
    if ((c == QLatin1Char('q') || c == QLatin1Char('Q')) && i + 2 < n &&
        s.at(i + 1) == QLatin1Char('\'') && (i == 0 || !isNamePart(s.at(i - 1)))) {
        // q'{...}': the text ends at the closing delimiter followed by a quote.
        QChar open = s.at(i + 2);
        QChar close = open;
        if (open == QLatin1Char('('))
            close = QLatin1Char(')');
        else if (open == QLatin1Char('['))
            close = QLatin1Char(']');
        else if (open == QLatin1Char('{'))
            close = QLatin1Char('}');
        else if (open == QLatin1Char('<'))
            close = QLatin1Char('>');
        const QString end = QString(close) + QLatin1Char('\'');
        qsizetype j = s.indexOf(end, i + 3);
        return j < 0 ? n : j + 2;
    }
    return i;
}

bool definesServerCode(const QString &s)
{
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
        const qsizetype after = skipQuoted(s, i);
        if (after != i) {
            result.text += QStringView(s).mid(i, after - i);
            i = after;
            continue;
        }
        const QChar c = s.at(i);
        if (c == QLatin1Char('?')) {
            result.names << QString();
            result.text += c;
            ++i;
            continue;
        }
        if (translate && c == QLatin1Char(':') && i + 1 < n && isNameStart(s.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && isNamePart(s.at(j)))
                ++j;
            result.names << s.mid(i + 1, j - i - 1);
            result.text += QLatin1Char('?');
            i = j;
            continue;
        }
        if (isNamePart(c)) {
            // Copy a whole word so that a q inside a word never opens a q'...' literal.
            qsizetype j = i + 1;
            while (j < n && isNamePart(s.at(j)))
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
