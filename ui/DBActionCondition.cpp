/*
 * Decides whether an action is enabled by asking the dataset at the moment of the call, with
 * nothing cached. DBConditionPasses first rules out sources without an open dataset, finds the
 * field once through DBConditionField, then puts the options of both sets to DBOptionHolds.
 */
#include "ui/DBActionCondition.h"

#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"

bool DBOptionHolds(TrDBOption option, const ds::Dataset &dataset, const ds::Field *field)
{
    switch (option) {
    case tboFirst:
        return dataset.bof();
    case tboLast:
        return dataset.eof();
    case tboEmpty:
        // A closed dataset counts as empty; an open one is empty when it stands at both ends at
        // once.
        return !dataset.isActive() || (dataset.bof() && dataset.eof());
    case tboCanModify:
        // A given field answers for itself, and the dataset is asked only without one.
        return field ? field->canModify() : dataset.canModify();
    case tboInserting:
        return dataset.state() == ds::DatasetState::Insert;
    case tboModifying:
        return dataset.state() == ds::DatasetState::Edit;
    case tboEditing:
        return dataset.isEditing();
    case tboAfterEditAssigned:
        return bool(dataset.events.afterEdit);
    case tboNULL:
        // Without a field this is false, so tboNULL fails as a positive option but passes as a
        // negative one.
        return field && field->isNull();
    }
    return false;
}

ds::Field *DBConditionField(const ds::DataSource *source, const QString &fieldName)
{
    if (!source || !source->dataset() || fieldName.isEmpty())
        return nullptr;
    return source->dataset()->findField(fieldName);
}

bool DBConditionPasses(const ds::DataSource *source, const QString &fieldName,
                       TrDBOptionSet positive, TrDBOptionSet negative)
{
    if (!source || !source->dataset() || source->state() == ds::DatasetState::Inactive)
        return false;
    const ds::Dataset &dataset = *source->dataset();
    if (!dataset.isActive())
        return false;
    // With no options an open dataset is enough, and the field is not looked up.
    if (positive.isEmpty() && negative.isEmpty())
        return true;
    const ds::Field *field = DBConditionField(source, fieldName);
    for (int i = 0; i < TrDBOptionCount; ++i)
        if (positive.contains(TrDBOption(i)) && !DBOptionHolds(TrDBOption(i), dataset, field))
            return false;
    for (int i = 0; i < TrDBOptionCount; ++i)
        if (negative.contains(TrDBOption(i)) && DBOptionHolds(TrDBOption(i), dataset, field))
            return false;
    return true;
}
