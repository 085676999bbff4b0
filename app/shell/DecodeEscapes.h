#pragma once
// The escapes an administrator may write into message texts: "\n" a line break (CR LF),
// "\r" CR, "\t" a tab, "\\" one backslash, "\" + decimal digits the character of that code.

#include <QString>

// Any other backslash stays in the text together with the character after it; so does a
// code above the last Unicode character.
QString DecodeEscapes(const QString &text);
