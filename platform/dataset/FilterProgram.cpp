/*
 * Connects the filter engine to a dataset. Parsing turns text into an expression; binding then
 * lets the engine ask a resolver, name by name, for each field's index, type and SQL expression.
 * The bound result tests rows by their values. Engine errors leave here as DatabaseError with the
 * same message.
 */
#include "platform/dataset/FilterProgram.h"

#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/filter/FilterError.h"
#include "platform/dataset/filter/FilterFieldResolver.h"

namespace ds {

namespace {

FilterFieldType filterType(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return FilterFieldType::Integer;
    case FieldType::Float:
        return FilterFieldType::Float;
    case FieldType::Date:
        return FilterFieldType::Date;
    case FieldType::DateTime:
        return FilterFieldType::DateTime;
    case FieldType::Time:
        return FilterFieldType::Time;
    case FieldType::Boolean:
        return FilterFieldType::Boolean;
    default:
        // Types with no case of their own, Memo among them, are handled as text.
        return FilterFieldType::String;
    }
}

class DatasetResolver : public FilterFieldResolver
{
public:
    DatasetResolver(const Dataset &dataset, const std::function<QString(const Field &)> &columnOf)
        : m_dataset(dataset), m_columnOf(columnOf)
    {}

    std::optional<FilterField> resolveField(const QString &name) const override
    {
        const Field *f = m_dataset.findField(name);
        // A blob gets the same answer as an unknown name, so a filter cannot use it.
        if (!f || f->type() == FieldType::Blob)
            return std::nullopt;
        FilterField out;
        out.index = f->index();
        out.type = filterType(f->type());
        // Calculated, lookup and memo fields get no SQL expression, nor does any field when
        // columnOf is empty.
        if (m_columnOf && f->isData() && f->type() != FieldType::Memo) {
            out.sqlExpression = m_columnOf(*f);
            out.isColumn = !out.sqlExpression.isEmpty();
        }
        return out;
    }

private:
    const Dataset &m_dataset;
    // Held by reference, so the resolver must not outlive the bind() call that creates it.
    const std::function<QString(const Field &)> &m_columnOf;
};

} // namespace

std::shared_ptr<FilterProgram> FilterProgram::parse(const QString &text)
{
    auto program = std::make_shared<FilterProgram>();
    try {
        program->m_expression = FilterExpression::parse(text);
    } catch (const FilterError &e) {
        throw DatabaseError(e.message());
    }
    return program;
}

void FilterProgram::bind(const Dataset &dataset,
                         const std::function<QString(const Field &)> &columnOf)
{
    DatasetResolver resolver(dataset, columnOf);
    try {
        m_bound = m_expression.bind(resolver);
    } catch (const FilterError &e) {
        throw DatabaseError(e.message());
    }
}

bool FilterProgram::matchesRowPart(const Row &row) const
{
    // With nothing left for the rows, each row passes without being evaluated.
    return !m_bound.hasRowPart() || m_bound.matchesRowPart(row.values);
}

} // namespace ds
