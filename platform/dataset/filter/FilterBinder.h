#pragma once
// Binds a parsed filter to a dataset's fields: resolves every name, puts the field on the
// left of each comparison, converts each value to its field's type and chooses the SQL
// placeholder that keeps the column's type from rounding or truncating it.

#include "platform/dataset/filter/BoundFilterNode.h"
#include "platform/dataset/filter/FilterField.h"
#include "platform/dataset/filter/FilterNode.h"

#include <QString>
#include <optional>

namespace ds {

class FilterFieldResolver;

class FilterBinder
{
public:
    FilterBinder(const QString &filterText, const FilterFieldResolver &resolver);

    // Throws FilterError for an unknown field or a value that does not fit its field.
    BoundFilterNode bind(const FilterNode &node) const;

private:
    struct Side; // an operand after resolving: a field or a constant

    BoundFilterNode bindCompare(const FilterNode &node) const;
    Side resolve(const FilterOperand &operand) const;
    void bindConstant(BoundFilterNode &node, const Side &field, const Side &constant) const;
    [[noreturn]] void fail(int position, const QString &detail) const;

    QString m_text;
    const FilterFieldResolver &m_resolver;
};

} // namespace ds
