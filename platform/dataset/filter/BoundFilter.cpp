/*
 * Evaluates a bound filter tree on rows and writes it as SQL, whole or split in two. fromTree()
 * flattens the top-level AND and sorts its conditions by whether SQL can check them; sqlPart()
 * writes the first group and matchesRowPart() evaluates the second. The two parts belong together:
 * a row passes the filter when it meets both. Without a tree, every row matches and the SQL is
 * empty.
 */
#include "platform/dataset/filter/BoundFilter.h"

#include "platform/dataset/filter/BoundFilterNode.h"
#include "platform/dataset/filter/FilterEvaluator.h"
#include "platform/dataset/filter/FilterRow.h"
#include "platform/dataset/filter/FilterSqlWriter.h"

namespace ds {

namespace {

// Keeps a reference, so the list must outlive it; the callers here build it as a temporary for one
// call. An index outside the list reads as null.
class ListRow : public FilterRow
{
public:
    explicit ListRow(const QList<QVariant> &values) : m_values(values) {}
    QVariant value(int fieldIndex) const override
    {
        return fieldIndex >= 0 && fieldIndex < m_values.size() ? m_values.at(fieldIndex)
                                                               : QVariant();
    }

private:
    const QList<QVariant> &m_values;
};

// Nested ANDs are flattened while OR and NOT stay whole: A AND (B OR C) AND D gives three
// conjuncts. If only C reads a field that is no column, A and D still go to SQL and the OR is left
// for the rows.
void collectConjuncts(const BoundFilterNode &node, std::vector<const BoundFilterNode *> &out)
{
    if (node.kind == BoundFilterNode::Kind::And) {
        for (const BoundFilterNode &child : node.children)
            collectConjuncts(child, out);
        return;
    }
    out.push_back(&node);
}

void collectFields(const BoundFilterNode &node, QList<int> &out)
{
    if (node.kind != BoundFilterNode::Kind::Compare) {
        for (const BoundFilterNode &child : node.children)
            collectFields(child, out);
        return;
    }
    if (!out.contains(node.left.fieldIndex))
        out.append(node.left.fieldIndex);
    // Only the right side needs the isField check: the left is a field by the tree's rule, while a
    // constant keeps index -1.
    if (node.right.isField && !out.contains(node.right.fieldIndex))
        out.append(node.right.fieldIndex);
}

bool matchesAll(const std::vector<const BoundFilterNode *> &conjuncts, const FilterRow &row)
{
    // With no conjuncts the loop is skipped and the row passes.
    for (const BoundFilterNode *node : conjuncts) {
        if (!FilterEvaluator::evaluate(*node, row))
            return false;
    }
    return true;
}

} // namespace

BoundFilter::BoundFilter() = default;

BoundFilter BoundFilter::fromTree(std::shared_ptr<const BoundFilterNode> root)
{
    BoundFilter f;
    f.m_root = std::move(root);
    if (!f.m_root)
        return f;
    std::vector<const BoundFilterNode *> conjuncts;
    collectConjuncts(*f.m_root, conjuncts);
    // These pointers stay valid in copies of the filter, since the copies share the tree through
    // m_root.
    for (const BoundFilterNode *node : conjuncts)
        (node->translatable ? f.m_sqlConjuncts : f.m_rowConjuncts).push_back(node);
    return f;
}

bool BoundFilter::matches(const FilterRow &row) const
{
    return !m_root || FilterEvaluator::evaluate(*m_root, row);
}

bool BoundFilter::matches(const QList<QVariant> &values) const
{
    return matches(ListRow(values));
}

std::optional<FilterSql> BoundFilter::toSql() const
{
    if (!m_root)
        return FilterSql();
    if (!m_root->translatable)
        return std::nullopt;
    FilterSql sql;
    FilterSqlWriter::write(*m_root, sql.where, sql.params);
    return sql;
}

FilterSql BoundFilter::sqlPart() const
{
    FilterSql sql;
    // One conjunct is the whole condition. Several are joined by AND, which binds tighter than OR,
    // so each is written as an operand.
    if (m_sqlConjuncts.size() == 1) {
        FilterSqlWriter::write(*m_sqlConjuncts.front(), sql.where, sql.params);
        return sql;
    }
    for (const BoundFilterNode *node : m_sqlConjuncts) {
        if (!sql.where.isEmpty())
            sql.where += QStringLiteral(" AND ");
        FilterSqlWriter::writeOperand(*node, sql.where, sql.params);
    }
    return sql;
}

bool BoundFilter::matchesRowPart(const FilterRow &row) const
{
    return matchesAll(m_rowConjuncts, row);
}

bool BoundFilter::matchesRowPart(const QList<QVariant> &values) const
{
    return matchesRowPart(ListRow(values));
}

QList<int> BoundFilter::fieldIndexes() const
{
    QList<int> out;
    if (m_root)
        collectFields(*m_root, out);
    return out;
}

QList<int> BoundFilter::rowPartFieldIndexes() const
{
    QList<int> out;
    for (const BoundFilterNode *node : m_rowConjuncts)
        collectFields(*node, out);
    return out;
}

} // namespace ds
