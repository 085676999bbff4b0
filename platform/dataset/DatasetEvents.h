#pragma once
// The events of a dataset, each with its list of listeners (Listeners: called in the order
// they were added, never replaced; add returns the token that removes one), fired in the
// classic order:
//   open:   beforeOpen, afterOpen, afterScroll (when not empty)
//   close:  beforeClose, afterClose
//   insert: beforeInsert, beforeScroll, onNewRecord, afterInsert, afterScroll
//   edit:   beforeEdit, afterEdit
//   post:   beforePost, (required fields checked, row written), afterPost
//   cancel: beforeCancel, afterCancel
//   delete: beforeDelete, beforeScroll, (row deleted), afterDelete, afterScroll
//   moves:  beforeScroll, afterScroll        refresh: beforeRefresh, afterRefresh
// A before-event (and onNewRecord) listener that throws (Abort() for a silent abort) stops the
// listeners after it, cancels the operation and leaves the dataset as it was; the exception
// reaches the caller.
//
// The filter of rows is no event here: it is one decision, set (and replaced, and the rows
// filtered anew) through Dataset::setOnFilterRecord by whoever filters the dataset.

#include "platform/dataset/Listeners.h"

namespace ds {

class Dataset;

struct DatasetEvents
{
    using Event = Listeners<Dataset &>;

    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event onNewRecord;
    Event beforeInsert, afterInsert;
    Event beforeEdit, afterEdit;
    Event beforePost, afterPost;
    Event beforeCancel, afterCancel;
    Event beforeDelete, afterDelete;
    Event beforeScroll, afterScroll;
    Event beforeRefresh, afterRefresh;
    // Runs for each row as it is read or re-read, with that row's values; writes go to the
    // calculated and lookup fields only. Several listeners compute in the order added.
    Event onCalcFields;
};

} // namespace ds
