#pragma once
// A dataset's filter text made ready for use: parsed when the text is set (a text that is no
// filter is reported at once), bound to the dataset's fields when rows are filtered, then
// either evaluated on rows or split into the condition SQL checks (with bound values) and the
// rest, evaluated on the rows SQL returns. The one place that uses the filter engine's API.

#include "platform/dataset/Row.h"
#include "platform/dataset/filter/BoundFilter.h"
#include "platform/dataset/filter/FilterExpression.h"

#include <QString>
#include <functional>
#include <memory>

namespace ds {

class Dataset;
class Field;

class FilterProgram
{
public:
    // Parses the text; throws DatabaseError with the engine's message when it is no filter.
    static std::shared_ptr<FilterProgram> parse(const QString &text);

    bool isEmpty() const { return m_expression.isEmpty(); }
    QString text() const { return m_expression.text(); }
    // Resolves the field names against the dataset. columnOf gives the SQL expression of a
    // field that is a column (empty for the others, and no function for memory datasets).
    // Throws DatabaseError for an unknown field or a value that does not fit.
    void bind(const Dataset &dataset, const std::function<QString(const Field &)> &columnOf = {});
    // The part of the filter SQL checks ("?" for each value in params).
    FilterSql sqlPart() const { return m_bound.sqlPart(); }
    // The whole filter on a row, or only what SQL did not check.
    bool matches(const Row &row) const { return m_bound.matches(row.values); }
    bool matchesRowPart(const Row &row) const;
    // Whether something is left for the rows after the SQL part.
    bool hasRowPart() const { return m_bound.hasRowPart(); }

private:
    FilterExpression m_expression;
    BoundFilter m_bound;
};

} // namespace ds
