#pragma once
// One record in a dataset's row buffer: the values of all its fields in field order (data,
// calculated and lookup alike) and a serial number that identifies the row object.

#include <QList>
#include <QVariant>
#include <memory>

namespace ds {

struct Row
{
    QList<QVariant> values;
    quint64 id = 0;
    // The calculated and lookup values are not computed yet (a dataset that defers them).
    bool calcPending = false;
};

using RowPtr = std::shared_ptr<Row>;

} // namespace ds
