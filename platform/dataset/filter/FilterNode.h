#pragma once
// The parsed form of a filter text, before its names meet a dataset: comparisons of two
// operands joined by AND, OR and NOT. Positions are 1-based character positions in the text.

#include "platform/dataset/filter/FilterCompareOp.h"

#include <QString>
#include <vector>

namespace ds {

struct FilterOperand
{
    enum class Kind
    {
        Name,
        Number,
        String
    };

    Kind kind = Kind::Name;
    QString text; // the name; the number as written, sign included; the unquoted text
    int position = 0;
};

struct FilterNode
{
    enum class Kind
    {
        Compare,
        And,
        Or,
        Not
    };

    Kind kind = Kind::Compare;
    int position = 0;
    // Compare
    FilterCompareOp op = FilterCompareOp::Equal;
    FilterOperand left;
    FilterOperand right;
    // And, Or: two or more; Not: one
    std::vector<FilterNode> children;
};

} // namespace ds
