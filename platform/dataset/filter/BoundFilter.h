#pragma once
// A filter bound to one dataset's fields: evaluates rows by field index and translates to a
// parameterised SQL condition. The top-level AND is split: the conditions that name database
// columns only go to SQL, the rest (lookup, calculated, memory fields) is evaluated on the rows
// SQL returns. Both ways give the same rows. Immutable and cheap to copy.

#include "platform/dataset/filter/FilterSql.h"

#include <QList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace ds {

struct BoundFilterNode;
class FilterRow;

class BoundFilter
{
public:
    BoundFilter(); // no filter: every row matches, no SQL condition

    bool isEmpty() const { return !m_root; }

    // The whole filter on one row (memory tables, or data already fetched).
    bool matches(const FilterRow &row) const;
    bool matches(const QList<QVariant> &values) const; // values indexed by field index

    // The whole filter in SQL; nullopt when some condition needs a field that is not a column.
    std::optional<FilterSql> toSql() const;

    // The split of the top-level AND: the part SQL checks (empty when none) ...
    FilterSql sqlPart() const;
    // ... and the part left for the rows that SQL returned.
    bool hasRowPart() const { return !m_rowConjuncts.empty(); }
    bool matchesRowPart(const FilterRow &row) const;
    bool matchesRowPart(const QList<QVariant> &values) const;

    // Field indexes the whole filter, and its row part, read (for computing calculated and
    // lookup fields before evaluating); distinct, in order of first use.
    QList<int> fieldIndexes() const;
    QList<int> rowPartFieldIndexes() const;

    // For the layer's own use.
    static BoundFilter fromTree(std::shared_ptr<const BoundFilterNode> root);

private:
    std::shared_ptr<const BoundFilterNode> m_root;
    std::vector<const BoundFilterNode *> m_sqlConjuncts; // point into m_root
    std::vector<const BoundFilterNode *> m_rowConjuncts;
};

} // namespace ds
