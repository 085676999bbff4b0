/*
 * Turns a comparison operator into its SQL spelling, into the operator to use once its operands
 * change places, and into a yes or no for a three-way ordering result. The functions are switches
 * over the same enum and keep no state, so a new operator has to be considered in each of them.
 */
#include "platform/dataset/filter/FilterCompareOp.h"

namespace ds {

QString filterCompareOpSql(FilterCompareOp op)
{
    switch (op) {
    case FilterCompareOp::Equal:
        return QStringLiteral("=");
    case FilterCompareOp::NotEqual:
        return QStringLiteral("<>");
    case FilterCompareOp::Less:
        return QStringLiteral("<");
    case FilterCompareOp::Greater:
        return QStringLiteral(">");
    case FilterCompareOp::LessOrEqual:
        return QStringLiteral("<=");
    case FilterCompareOp::GreaterOrEqual:
        return QStringLiteral(">=");
    }
    return QString();
}

// This mirrors, it does not negate: 5 < A becomes A > 5, not A >= 5. Equality and inequality are
// symmetric and return unchanged through default.
FilterCompareOp mirroredFilterCompareOp(FilterCompareOp op)
{
    switch (op) {
    case FilterCompareOp::Less:
        return FilterCompareOp::Greater;
    case FilterCompareOp::Greater:
        return FilterCompareOp::Less;
    case FilterCompareOp::LessOrEqual:
        return FilterCompareOp::GreaterOrEqual;
    case FilterCompareOp::GreaterOrEqual:
        return FilterCompareOp::LessOrEqual;
    default:
        return op;
    }
}

// Only the sign of order counts: -1 and -7 both satisfy Less.
bool filterCompareOpHolds(FilterCompareOp op, int order)
{
    switch (op) {
    case FilterCompareOp::Equal:
        return order == 0;
    case FilterCompareOp::NotEqual:
        return order != 0;
    case FilterCompareOp::Less:
        return order < 0;
    case FilterCompareOp::Greater:
        return order > 0;
    case FilterCompareOp::LessOrEqual:
        return order <= 0;
    case FilterCompareOp::GreaterOrEqual:
        return order >= 0;
    }
    return false;
}

} // namespace ds
