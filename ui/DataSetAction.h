#pragma once
// The one routine that performs a record operation of a kind on a dataset (and an optional
// field) for the data actions, the data-aware buttons and the record dialogs.

#include "ui/TrDBAction.h"

namespace ds {
class Dataset;
class Field;
} // namespace ds

// Performs the operation; returns whether it was done (no dataset, tbaCustom, a refused
// delete confirmation, a view without after-edit handler, a clear without field: not done).
// Errors of the dataset reach the caller.
bool DataSetAction(ds::Dataset *dataset, ds::Field *field, TrDBAction kind);
