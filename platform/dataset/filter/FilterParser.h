#pragma once
// Reads a filter text into its tree by recursive descent: OR of ANDs of (NOT) comparisons or
// parenthesised expressions. A leading AND is skipped.

#include "platform/dataset/filter/FilterLexer.h"
#include "platform/dataset/filter/FilterNode.h"

#include <QString>
#include <optional>

namespace ds {

class FilterParser
{
public:
    explicit FilterParser(const QString &text);

    // The tree, or nullopt for a text with no condition. Throws FilterError.
    std::optional<FilterNode> parse();

private:
    void advance();
    void enter(); // one level deeper; throws FilterError past the limit
    FilterNode parseOr();
    FilterNode parseAnd();
    FilterNode parseNot();
    FilterNode parsePrimary();
    FilterOperand parseOperand(const QString &expected);
    [[noreturn]] void fail(const QString &expected) const;

    QString m_text;
    FilterLexer m_lexer;
    FilterToken m_token;
    int m_depth = 0;
};

} // namespace ds
