/*
 * Maps the column types of the SQL layer to the types dataset fields have, merging those that
 * datasets do not tell apart.
 */
#pragma once
// The field type of a column as the Firebird client layer describes it.

#include "platform/dataset/DatasetTypes.h"
#include "platform/sql/SqlType.h"

namespace ds {

inline FieldType fieldTypeOf(sql::SqlType type)
{
    // There is no default label, so a compiler that checks enum switches can report a type added
    // later and left out here; Unknown leaves the switch for the final return.
    switch (type) {
    case sql::SqlType::SmallInt:
        return FieldType::SmallInt;
    case sql::SqlType::Integer:
        return FieldType::Integer;
    case sql::SqlType::BigInt:
        return FieldType::LargeInt;
    case sql::SqlType::Float:
    case sql::SqlType::Double:
    case sql::SqlType::Numeric:
        return FieldType::Float;
    case sql::SqlType::Char:
    case sql::SqlType::VarChar:
        return FieldType::String;
    case sql::SqlType::Date:
        return FieldType::Date;
    case sql::SqlType::Time:
        return FieldType::Time;
    case sql::SqlType::Timestamp:
        return FieldType::DateTime;
    case sql::SqlType::TextBlob:
        return FieldType::Memo;
    case sql::SqlType::Blob:
        return FieldType::Blob;
    case sql::SqlType::Boolean:
        return FieldType::Boolean;
    case sql::SqlType::Unknown:
        break;
    }
    return FieldType::Unknown;
}

} // namespace ds
