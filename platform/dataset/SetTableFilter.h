#pragma once
// Puts a filter text on a table the way the journals do: when the text differs from the
// current one it becomes the filter, and filtering is on when the trimmed text is not empty
// or the table has a record-filter handler, off otherwise. An equal text changes nothing.

#include <QString>

namespace ds {

class Dataset;

void SetTableFilter(Dataset &table, const QString &text);

} // namespace ds
