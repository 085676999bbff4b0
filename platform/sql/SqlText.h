#pragma once
// Reading SQL text as the server does where it matters to us: where a string literal, a
// quoted name or a comment begins and ends, so that what is inside them is never taken for a
// parameter or a terminator.

#include <QString>

namespace sql::text {

enum class SpanKind
{
    None,
    Literal,
    Comment
};

struct Span
{
    SpanKind kind = SpanKind::None;
    qsizetype end = 0; // index after the span
};

// The literal ('...', q'{...}'), quoted name ("...") or comment (-- and /* */) that starts at
// index i; kind None when none starts there. An unterminated one runs to the end.
Span spanAt(const QString &s, qsizetype i);

inline bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

} // namespace sql::text
