#pragma once
// One token of a filter text as the lexer reads it.

#include "platform/dataset/filter/FilterCompareOp.h"

#include <QString>

namespace ds {

struct FilterToken
{
    enum class Kind
    {
        End,
        LeftParen,
        RightParen,
        Compare,
        Plus,
        Minus,
        Name,
        Number,
        String,
        And,
        Or,
        Not
    };

    Kind kind = Kind::End;
    QString text; // name (unquoted), number digits, string contents; the source text otherwise
    FilterCompareOp op = FilterCompareOp::Equal;
    int position = 0; // 1-based
};

} // namespace ds
