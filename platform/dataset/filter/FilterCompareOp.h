#pragma once
// The comparison operators of the filter language, with their SQL spelling and mirror image.

#include <QString>

namespace ds {

enum class FilterCompareOp
{
    Equal,
    NotEqual,
    Less,
    Greater,
    LessOrEqual,
    GreaterOrEqual
};

// "=", "<>", "<", ">", "<=", ">=".
QString filterCompareOpSql(FilterCompareOp op);
// The operator that gives the same result with its operands swapped (a < b == b > a).
FilterCompareOp mirroredFilterCompareOp(FilterCompareOp op);
// Whether the comparison holds for an ordering result (<0, 0, >0).
bool filterCompareOpHolds(FilterCompareOp op, int order);

} // namespace ds
