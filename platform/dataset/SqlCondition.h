#pragma once
// A piece of a WHERE clause with its bound values ("?" each), and the comparisons the SQL
// datasets build from field lists: equality, and row-value comparison of (A, B, ...) with a
// tuple of values in ascending order with nulls first, the order Firebird sorts in. Column
// names are passed in already quoted; every value goes out as a parameter.
//   tuple(cols, {5, "x"}, Greater) -> ("A" > ? OR ("A" = ? AND "B" > ?))

#include <QList>
#include <QString>
#include <QVariant>

namespace ds {

struct SqlCondition
{
    enum class Compare
    {
        Greater,
        GreaterOrEqual,
        Less,
        LessOrEqual
    };
    struct Column
    {
        QString sql; // quoted name
        bool nullable = true;
    };

    QString text; // empty: always true
    QList<QVariant> params;
    bool never = false; // no row can match

    bool isEmpty() const { return text.isEmpty() && !never; }

    static SqlCondition equals(const QString &column, const QVariant &value);
    static SqlCondition tuple(const QList<Column> &columns, const QList<QVariant> &values,
                              Compare compare);
    // All of them (empty ones add nothing).
    static SqlCondition all(const QList<SqlCondition> &parts);
    // " WHERE ..." or nothing; "WHERE 1 = 0" when no row can match.
    QString whereClause() const;
};

} // namespace ds
