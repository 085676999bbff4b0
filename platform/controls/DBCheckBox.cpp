/*
 * Shows a field as a tick and writes the field when the user clicks. The tick follows the field: a
 * click changes the field first and refresh() then reads it back, so a refused write leaves the
 * box as the field has it.
 */
#include "platform/controls/DBCheckBox.h"

#include "platform/controls/FieldDataLink.h"
#include "platform/controls/InputErrors.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"

#include <QApplication>

namespace ctl {

namespace {

QStringList valuesOf(const QString &list)
{
    return list.split(u';');
}

// Letter case does not count: with the list "1;Y" both "1" and "y" match.
bool matches(const QString &value, const QString &list)
{
    for (const QString &v : valuesOf(list))
        if (value.compare(v, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

DBCheckBox::DBCheckBox(QWidget *parent) : DBCheckBox(QString(), parent) {}

DBCheckBox::DBCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent), FieldBinding(this)
{
    dataLink()->onDataChange.add([this] { refresh(); });
}

DBCheckBox::~DBCheckBox() = default;

void DBCheckBox::dataSourceChanged()
{
    refresh();
}

void DBCheckBox::setValueChecked(const QString &values)
{
    m_checked = values;
    refresh();
}

void DBCheckBox::setValueUnchecked(const QString &values)
{
    m_unchecked = values;
    refresh();
}

// setChecked() does not pass through nextCheckState(), so showing a value does not write it back.
void DBCheckBox::refresh()
{
    ds::Field *f = field();
    bool on = false;
    if (f && !f->isNull())
        on = f->type() == ds::FieldType::Boolean ? f->asBoolean()
                                                 : matches(f->asString(), m_checked);
    setChecked(on);
}

// Qt calls this for a click in place of its own toggling; the base version is not called, so the
// tick moves only through refresh().
void DBCheckBox::nextCheckState()
{
    bool allowed = false;
    InputErrors::guard(this, [&] { allowed = field() && !m_readOnly && dataLink()->edit(); });
    ds::Field *f = field();
    if (!allowed || !f) {
        QApplication::beep();
        return;
    }
    // Ticking with the list "1;Y" writes "1", the first of its values.
    const bool on = !isChecked();
    InputErrors::guard(this, [&] {
        if (f->type() == ds::FieldType::Boolean)
            f->setValue(on);
        else
            f->setValue(valuesOf(on ? m_checked : m_unchecked).value(0));
    });
    refresh();
}

} // namespace ctl
