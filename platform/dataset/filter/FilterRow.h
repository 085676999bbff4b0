#pragma once
// One row as the filter evaluator reads it: field values by the index the resolver gave.
// A null QVariant (or an invalid one) is an empty field.

#include <QVariant>

namespace ds {

class FilterRow
{
public:
    virtual ~FilterRow() = default;
    virtual QVariant value(int fieldIndex) const = 0;
};

} // namespace ds
