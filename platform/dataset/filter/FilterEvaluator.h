#pragma once
// Evaluates a bound filter tree on one row. A comparison with an empty field is false and
// NOT turns false into true, as the SQL translation does.

#include "platform/dataset/filter/BoundFilterNode.h"

namespace ds {

class FilterRow;

class FilterEvaluator
{
public:
    static bool evaluate(const BoundFilterNode &node, const FilterRow &row);
};

} // namespace ds
