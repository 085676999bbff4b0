/*
 * Tells what kind of span starts at one index and where it ends, keeping no state between calls.
 * The caller must pass an index inside the text and outside any earlier span, then continue from
 * the returned end.
 */
#include "platform/sql/SqlText.h"

namespace sql::text {

Span spanAt(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    const QChar c = s.at(i);
    const auto to = [n](SpanKind kind, qsizetype end) { return Span{kind, end < 0 ? n : end}; };
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        // A doubled quote inside is the quote itself: closing and reopening gives the same.
        const qsizetype j = s.indexOf(c, i + 1);
        // In 'it''s' the first span ends at 4 and the next call reads 4 to 7 as a second literal,
        // so together they cover the whole.
        return to(SpanKind::Literal, j < 0 ? -1 : j + 1);
    }
    if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
        const qsizetype j = s.indexOf(QLatin1Char('\n'), i + 2);
        return to(SpanKind::Comment, j < 0 ? -1 : j + 1);
    }
    if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
        const qsizetype j = s.indexOf(QLatin1String("*/"), i + 2);
        return to(SpanKind::Comment, j < 0 ? -1 : j + 2);
    }
    if ((c == QLatin1Char('q') || c == QLatin1Char('Q')) && i + 2 < n &&
        s.at(i + 1) == QLatin1Char('\'') && (i == 0 || !isNamePart(s.at(i - 1)))) {
        // q'{...}': the text ends at the closing delimiter followed by a quote.
        const QChar open = s.at(i + 2);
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
        // In q'{it's}' the search from index 3 passes the quote at 5 and finds }' at 7, so the
        // span ends at 9.
        const qsizetype j = s.indexOf(end, i + 3);
        return to(SpanKind::Literal, j < 0 ? -1 : j + 2);
    }
    return Span{SpanKind::None, i};
}

} // namespace sql::text
