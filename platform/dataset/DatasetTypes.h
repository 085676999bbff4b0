#pragma once
// The small vocabulary shared by datasets, fields and links: states, field types and kinds,
// update modes, locate options and the events a dataset sends to its data sources.

#include <QMetaType>

namespace ds {

enum class DatasetState
{
    Inactive,
    Browse,
    Edit,
    Insert,
    CalcFields, // computing the calculated and lookup fields of one row
    Filter      // the record-filter handler looks at one row
};

enum class FieldType
{
    Unknown,
    String,
    SmallInt,
    Integer,
    LargeInt,
    Float, // double; NUMERIC/DECIMAL columns too
    Date,
    Time,
    DateTime,
    Boolean,
    Memo, // text blob
    Blob  // binary blob
};

enum class FieldKind
{
    Data,
    Calculated,
    Lookup
};

// How an update or delete finds its row: by the key plus the values the changed columns had
// when read, or by the values all columns had when read.
enum class UpdateMode
{
    WhereKeyAndChanged,
    WhereAll
};

struct LocateOptions
{
    bool caseInsensitive = false;
    bool partialKey = false; // a string value matches the beginning of the field's text
    bool substring = false;  // a string value matches anywhere in the field's text
};

// What a dataset tells its data sources (and they their links).
enum class DataEvent
{
    FieldChange,     // info: the Field* whose value changed
    RecordChange,    // the current record's data changed (info: Field* or null for all)
    DataSetChange,   // anything may have changed: rows, order, values
    DataSetScroll,   // the current record moved (info: distance)
    LayoutChange,    // fields were added, removed, shown or hidden
    UpdateRecord,    // before a post: controls write their pending values
    UpdateState,     // the state changed (and with it perhaps the active flag)
    CheckBrowseMode, // the dataset is about to leave the edit state
    RowsInserted,    // rows entered the row buffer: first, count
    RowsRemoved,     // rows left the row buffer: first, count
    FocusControl     // the field whose control should take the focus
};

class Field;

struct EventInfo
{
    Field *field = nullptr;
    int distance = 0;
    int first = 0;
    int count = 0;
};

bool isNumeric(FieldType type);

} // namespace ds

Q_DECLARE_METATYPE(ds::DatasetState)
