#pragma once
// Whether a data action or button is enabled by the state of its dataset: the dataset must be
// open, every Positive option must hold and no Negative option may hold (each tested in
// option order, the first that decides ends the test).

#include "ui/TrDBAction.h"
#include "ui/TrDBOptionSet.h"

#include <QString>

namespace ds {
class DataSource;
class Dataset;
class Field;
} // namespace ds

// Whether one condition holds for the dataset and the field (null: no field given).
bool DBOptionHolds(TrDBOption option, const ds::Dataset &dataset, const ds::Field *field);

// The field of that name in the data source's dataset; null when the name is empty or names
// no field.
ds::Field *DBConditionField(const ds::DataSource *source, const QString &fieldName);

// Steps 1 to 4 of the enabling rule for one data source: false without a dataset or while it
// is closed (or the data source disabled); true when both sets are empty; else all of
// positive must hold and none of negative.
bool DBConditionPasses(const ds::DataSource *source, const QString &fieldName,
                       TrDBOptionSet positive, TrDBOptionSet negative);
