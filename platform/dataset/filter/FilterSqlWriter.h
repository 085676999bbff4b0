#pragma once
// Writes a bound filter tree as an SQL condition with ? placeholders. NOT is written as
// "(...) IS NOT TRUE": a comparison with NULL is unknown in SQL, and IS NOT TRUE makes NOT of
// it true, as the row evaluator has it; AND and OR of unknowns already select what the
// evaluator selects.

#include "platform/dataset/filter/BoundFilterNode.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace ds {

class FilterSqlWriter
{
public:
    // The node as a whole condition.
    static void write(const BoundFilterNode &node, QString &sql, QList<QVariant> &params);
    // The node as an operand of AND or OR: parenthesised unless it is a comparison.
    static void writeOperand(const BoundFilterNode &node, QString &sql, QList<QVariant> &params);
};

} // namespace ds
