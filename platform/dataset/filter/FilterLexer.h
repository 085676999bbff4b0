#pragma once
// Splits a filter text into tokens: parentheses, comparison operators, signs, names (plain
// or in double quotes), numbers, texts in single quotes and the words AND, OR, NOT.

#include "platform/dataset/filter/FilterToken.h"

#include <QString>

namespace ds {

class FilterLexer
{
public:
    explicit FilterLexer(const QString &text);

    // The next token; End at the end of the text. Throws FilterError on a character that
    // starts no token, an unclosed quote or a malformed number.
    FilterToken next();

private:
    FilterToken readName();
    FilterToken readQuotedName();
    FilterToken readNumber();
    FilterToken readString();
    [[noreturn]] void fail(int index, const QString &detail) const;

    QString m_text;
    int m_pos = 0; // 0-based index of the next character
};

} // namespace ds
