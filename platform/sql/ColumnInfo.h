#pragma once
// What a prepared statement says about one of its result columns or parameters.

#include "platform/sql/SqlType.h"

#include <QString>

namespace sql {

struct ColumnInfo
{
    QString name;     // the alias (the column name when there is none)
    QString field;    // the underlying column name, empty for expressions
    QString relation; // the table or procedure it comes from
    SqlType type = SqlType::Unknown;
    int size = 0;  // characters for text, bytes otherwise
    int scale = 0; // digits after the point for NUMERIC
    bool nullable = true;
};

} // namespace sql
