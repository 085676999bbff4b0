/*
 * Walks a bound filter tree recursively for one row, reading field values by index and stopping as
 * soon as a branch is decided.
 */
#include "platform/dataset/filter/FilterEvaluator.h"

#include "platform/dataset/filter/FilterRow.h"
#include "platform/dataset/filter/FilterValueCompare.h"

namespace ds {

bool FilterEvaluator::evaluate(const BoundFilterNode &node, const FilterRow &row)
{
    switch (node.kind) {
    case BoundFilterNode::Kind::Compare: {
        const QVariant a = row.value(node.left.fieldIndex);
        // The left side is read as a field without a check; only the right side may be a constant.
        const QVariant b = node.right.isField ? row.value(node.right.fieldIndex) : node.right.value;
        const std::optional<int> order = FilterValueCompare::compare(a, b, node.domain);
        // Without an order the comparison fails for every operator, NotEqual included.
        return order && filterCompareOpHolds(node.op, *order);
    }
    case BoundFilterNode::Kind::And:
        for (const BoundFilterNode &child : node.children) {
            if (!evaluate(child, row))
                return false;
        }
        return true;
    case BoundFilterNode::Kind::Or:
        for (const BoundFilterNode &child : node.children) {
            if (evaluate(child, row))
                return true;
        }
        return false;
    case BoundFilterNode::Kind::Not:
        // A Not node must have a child, since front() on an empty vector is undefined.
        return !evaluate(node.children.front(), row);
    }
    return false;
}

} // namespace ds
