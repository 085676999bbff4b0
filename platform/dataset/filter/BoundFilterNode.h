#pragma once
// A filter tree bound to a dataset: field operands carry their index and SQL name, constant
// operands their value converted for the comparison and the value and placeholder for SQL.
// A comparison always has a field on its left.

#include "platform/dataset/filter/FilterCompareOp.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace ds {

// What a comparison compares as: both operands are brought to this before comparing.
enum class FilterCompareDomain
{
    Integer,
    Float,
    String,
    Date,
    DateTime,
    Time,
    Boolean
};

struct BoundFilterOperand
{
    bool isField = false;
    // a field
    int fieldIndex = -1;
    QString sqlExpression; // empty when the field is no database column
    // a constant
    QVariant value;      // qlonglong, double, QString, QDate, QDateTime, QTime or bool
    QVariant param;      // what SQL binds
    QString placeholder; // "?" or a CAST of it
};

struct BoundFilterNode
{
    enum class Kind
    {
        Compare,
        And,
        Or,
        Not
    };

    Kind kind = Kind::Compare;
    // Compare
    FilterCompareOp op = FilterCompareOp::Equal;
    FilterCompareDomain domain = FilterCompareDomain::String;
    BoundFilterOperand left;
    BoundFilterOperand right;
    // And, Or: two or more; Not: one
    std::vector<BoundFilterNode> children;
    // Every field this node reads is a database column.
    bool translatable = true;
};

} // namespace ds
