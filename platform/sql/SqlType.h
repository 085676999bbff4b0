#pragma once
// The column and parameter types our layer distinguishes.

namespace sql {

enum class SqlType
{
    Unknown,
    SmallInt,  // QVariant int
    Integer,   // int
    BigInt,    // qlonglong
    Float,     // double
    Double,    // double
    Numeric,   // double (NUMERIC/DECIMAL with a scale)
    Char,      // QString, trailing blanks removed (QByteArray as stored for OCTETS)
    VarChar,   // QString (QByteArray for character set OCTETS)
    Date,      // QDate
    Time,      // QTime
    Timestamp, // QDateTime
    TextBlob,  // QString
    Blob,      // QByteArray
    Boolean    // bool
};

} // namespace sql
