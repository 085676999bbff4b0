#pragma once
// What a dataset tells the filter about one of its fields: the index its rows are read by,
// the kind of values it holds, and whether (and how) SQL can name it.

#include <QString>

namespace ds {

enum class FilterFieldType
{
    Integer,  // SMALLINT, INTEGER, BIGINT
    Float,    // DOUBLE PRECISION, FLOAT, NUMERIC: compared as double
    String,   // CHAR, VARCHAR, text: compared code point by code point, case-sensitive
    Date,     // a day
    DateTime, // a day and a time of day
    Time,     // a time of day
    Boolean
};

struct FilterField
{
    int index = -1; // passed back to FilterRow::value
    FilterFieldType type = FilterFieldType::String;
    bool isColumn = false; // a database column the SQL translation may use
    QString sqlExpression; // how SQL names the column: OPDATE, "OPDATE", t.OPDATE; trusted text
};

} // namespace ds
