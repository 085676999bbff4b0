#pragma once
// A filter translated to SQL: a condition for a WHERE clause with ? placeholders and the
// values bound to them in order. The text names only fields the resolver declared columns;
// every value of the filter text travels as a parameter.

#include <QList>
#include <QString>
#include <QVariant>

namespace ds {

struct FilterSql
{
    QString where;          // empty: no condition; wrap in parentheses when joining with others
    QList<QVariant> params; // one per ?, in order

    bool isEmpty() const { return where.isEmpty(); }
};

} // namespace ds
