/*
 * Gives DateEdit a field as its store: the overridden methods read and write the date, tell
 * whether input is allowed and start editing. When the data changes, the text is refreshed and
 * noteDate() is called.
 */
#include "platform/controls/DBDateEdit.h"

#include "platform/controls/FieldDataLink.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"

namespace ctl {

DBDateEdit::DBDateEdit(QWidget *parent) : DateEdit(parent), FieldBinding(nullptr)
{
    attachLink(dataLink(), [this] {
        refreshText();
        noteDate();
    });
    updateInputState();
}

DBDateEdit::~DBDateEdit() = default;

void DBDateEdit::dataSourceChanged()
{
    updateInputState();
    refreshText();
    noteDate();
}

QDate DBDateEdit::storedDate() const
{
    ds::Field *f = field();
    return f ? f->asDate() : QDate();
}

// An invalid date is stored as null.
void DBDateEdit::storeDate(const QDate &date)
{
    if (ds::Field *f = field())
        f->setValue(date.isValid() ? QVariant(date) : QVariant());
}

bool DBDateEdit::inputAllowed() const
{
    return DateEdit::inputAllowed() && dataLink()->canEdit();
}

bool DBDateEdit::beginInput()
{
    return dataLink()->edit();
}

} // namespace ctl
