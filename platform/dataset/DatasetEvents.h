#pragma once
// The assignable handlers of a dataset, one per event, fired in the classic order:
//   open:   beforeOpen, afterOpen, afterScroll (when not empty)
//   close:  beforeClose, afterClose
//   insert: beforeInsert, beforeScroll, onNewRecord, afterInsert, afterScroll
//   edit:   beforeEdit, afterEdit
//   post:   beforePost, (required fields checked, row written), afterPost
//   cancel: beforeCancel, afterCancel
//   delete: beforeDelete, beforeScroll, (row deleted), afterDelete, afterScroll
//   moves:  beforeScroll, afterScroll        refresh: beforeRefresh, afterRefresh
// A before-event (and onNewRecord) that throws (Abort() for a silent abort) cancels the
// operation and leaves the dataset as it was; the exception reaches the caller.

#include <functional>

namespace ds {

class Dataset;

struct DatasetEvents
{
    using Handler = std::function<void(Dataset &)>;

    Handler beforeOpen, afterOpen, beforeClose, afterClose;
    Handler onNewRecord;
    Handler beforeInsert, afterInsert;
    Handler beforeEdit, afterEdit;
    Handler beforePost, afterPost;
    Handler beforeCancel, afterCancel;
    Handler beforeDelete, afterDelete;
    Handler beforeScroll, afterScroll;
    Handler beforeRefresh, afterRefresh;
    // Runs for each row as it is read or re-read, with that row's values; writes go to the
    // calculated and lookup fields only.
    Handler onCalcFields;
    // Decides whether a row is shown while the dataset is filtered; set it through
    // Dataset::setOnFilterRecord when the dataset is open, so that the rows are filtered anew.
    std::function<bool(Dataset &)> onFilterRecord;
};

} // namespace ds
