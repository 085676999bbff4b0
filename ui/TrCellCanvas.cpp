/*
 * Looks the field up by name on each call and reads it from the stored row; a missing dataset, row
 * or field gives an empty result.
 */
#include "ui/TrCellCanvas.h"

#include "platform/dataset/Dataset.h"

QVariant TrCellCanvas::value(const QString &fieldName) const
{
    if (!dataset || !row)
        return {};
    const ds::Field *f = dataset->findField(fieldName);
    return f ? dataset->rowValue(row, *f) : QVariant();
}

QString TrCellCanvas::displayText(const QString &fieldName) const
{
    if (!dataset || !row)
        return {};
    const ds::Field *f = dataset->findField(fieldName);
    return f ? dataset->rowText(row, *f, true) : QString();
}
