/*
 * Gives InputEdit a field to read from and write to. fieldChanged() fits the length limit,
 * alignment and input state to the field; the other overrides fetch its text, test what was typed
 * and store it.
 */
#include "platform/controls/DBEdit.h"

#include "platform/controls/FieldDataLink.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"

namespace ctl {

DBEdit::DBEdit(QWidget *parent) : InputEdit(parent), FieldBinding(nullptr)
{
    attachLink(dataLink(), {}, [this] { fieldChanged(); });
    updateInputState();
}

DBEdit::~DBEdit() = default;

void DBEdit::dataSourceChanged()
{
    // The new field's length limit is set before its text is shown.
    fieldChanged();
    refreshText();
}

void DBEdit::fieldChanged()
{
    ds::Field *f = field();
    const bool text = f && (f->type() == ds::FieldType::String);
    // A string field of size 40 takes 40 characters; other types, a size of 0 or no field give
    // 32767.
    setMaxLength(text && f->size() > 0 ? f->size() : 32767);
    if (f)
        setAlignment(f->alignment() | Qt::AlignVCenter);
    updateInputState();
}

QString DBEdit::valueText(bool forEditing) const
{
    ds::Field *f = field();
    if (!f)
        return {};
    return forEditing ? f->editText() : f->displayText();
}

// Tries the conversion and stores nothing; an empty result means no objection, otherwise it is the
// error's message.
QString DBEdit::checkInput(const QString &text) const
{
    ds::Field *f = field();
    if (!f)
        return {};
    try {
        f->convert(text);
    } catch (const ds::DatabaseError &e) {
        return e.message();
    }
    return {};
}

void DBEdit::takeInput(const QString &text)
{
    if (ds::Field *f = field())
        f->setAsString(text);
}

bool DBEdit::inputAllowed() const
{
    return InputEdit::inputAllowed() && dataLink()->canEdit();
}

bool DBEdit::beginInput()
{
    return dataLink()->edit();
}

} // namespace ctl
