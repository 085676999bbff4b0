/*
 * Puts a dataset field behind a number edit as its store. The overrides read the number from the
 * field, write it back and ask the data link whether and when editing may start, while the link's
 * callbacks redisplay the text and note the value. No copy of the number is kept here, so a read
 * gives what the field holds at that moment.
 */
#include "platform/controls/DBNumberEdit.h"

#include "platform/controls/FieldDataLink.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"

#include <cmath>

namespace ctl {

namespace {

bool isWholeNumber(ds::FieldType type)
{
    return type == ds::FieldType::SmallInt || type == ds::FieldType::Integer ||
           type == ds::FieldType::LargeInt;
}

} // namespace

DBNumberEdit::DBNumberEdit(QWidget *parent) : NumberEdit(parent), FieldBinding(nullptr)
{
    setZeroEmpty(false);
    attachLink(
        dataLink(),
        [this] {
            refreshText();
            noteValue();
        },
        [this] { fieldChanged(); });
    updateInputState();
}

DBNumberEdit::~DBNumberEdit() = default;

void DBNumberEdit::dataSourceChanged()
{
    fieldChanged();
    refreshText();
    noteValue();
}

void DBNumberEdit::fieldChanged()
{
    if (ds::Field *f = field())
        setAlignment(f->alignment() | Qt::AlignVCenter);
    updateInputState();
}

std::optional<double> DBNumberEdit::storedValue() const
{
    // A missing field and a null one both read as no value, which keeps them apart from a stored
    // 0.
    ds::Field *f = field();
    if (!f || f->isNull())
        return std::nullopt;
    return f->asFloat();
}

void DBNumberEdit::storeValue(std::optional<double> value)
{
    ds::Field *f = field();
    if (!f)
        return;
    if (!value)
        f->clear();
    else if (isWholeNumber(f->type()))
        f->setValue(qlonglong(std::llround(*value)));
    else
        f->setValue(*value);
}

int DBNumberEdit::effectiveDecimals() const
{
    ds::Field *f = field();
    if (f && isWholeNumber(f->type()))
        return 0;
    return decimals();
}

QString DBNumberEdit::displayTextOf(std::optional<double> value) const
{
    ds::Field *f = field();
    // Without a display format the argument is not used: the text comes from the field's current
    // content.
    if (displayFormat().isEmpty() && f)
        return f->displayText();
    return NumberEdit::displayTextOf(value);
}

bool DBNumberEdit::inputAllowed() const
{
    return NumberEdit::inputAllowed() && dataLink()->canEdit();
}

bool DBNumberEdit::beginInput()
{
    return dataLink()->edit();
}

} // namespace ctl
