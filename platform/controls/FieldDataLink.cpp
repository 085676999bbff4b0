#include "platform/controls/FieldDataLink.h"

#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"

namespace ctl {

FieldDataLink::FieldDataLink(QWidget *control) : m_control(control) {}

void FieldDataLink::setFieldName(const QString &name)
{
    if (name == m_fieldName)
        return;
    m_fieldName = name;
    if (onActiveChange)
        onActiveChange();
    if (onDataChange)
        onDataChange();
}

ds::Field *FieldDataLink::field() const
{
    // Resolved on every use: fields made from columns come and go with the dataset's opening.
    ds::Dataset *d = dataset();
    if (!d || !active() || m_fieldName.isEmpty())
        return nullptr;
    return d->findField(m_fieldName);
}

bool FieldDataLink::canModify() const
{
    if (readOnly())
        return false;
    ds::Field *f = field();
    return f && f->canModify();
}

bool FieldDataLink::canEdit() const
{
    if (!canModify())
        return false;
    if (editing())
        return true;
    const ds::DataSource *source = dataSource();
    return source && source->autoEdit() && source->state() == ds::DatasetState::Browse;
}

bool FieldDataLink::edit()
{
    if (!canEdit())
        return false;
    if (!editing())
        DataLink::edit();
    return editing();
}

void FieldDataLink::activeChanged()
{
    if (onActiveChange)
        onActiveChange();
    if (onDataChange)
        onDataChange();
}

void FieldDataLink::editingChanged()
{
    if (onEditingChange)
        onEditingChange();
}

void FieldDataLink::stateChanged()
{
    // The state between browse and edit may change without the editing flag changing (an
    // insert after an edit); the control's read-only look follows either way.
    if (onEditingChange)
        onEditingChange();
}

bool FieldDataLink::concerns(const ds::Field *changed) const
{
    if (!changed)
        return true;
    ds::Field *mine = field();
    if (!mine || changed == mine)
        return true;
    // Computed fields change with any data field of the record; a lookup field with its keys.
    return mine->isCalculated() || mine->isLookup();
}

void FieldDataLink::recordChanged(ds::Field *changed)
{
    if (concerns(changed) && onDataChange)
        onDataChange();
}

void FieldDataLink::dataSetScrolled(int)
{
    if (onDataChange)
        onDataChange();
}

void FieldDataLink::layoutChanged()
{
    if (onActiveChange)
        onActiveChange();
    DataLink::layoutChanged();
}

void FieldDataLink::updateData()
{
    if (onUpdateData && field())
        onUpdateData();
}

void FieldDataLink::focusControl(ds::Field *target)
{
    ds::Field *mine = field();
    if (!target || !mine || !m_control)
        return;
    // A control showing a lookup field stands for the lookup's key fields as well.
    const bool keyOfMine =
        mine->isLookup() && mine->dataset()->fieldList(mine->lookup().keyFields).contains(target);
    if (target != mine && !keyOfMine)
        return;
    if (m_control->isVisible() && m_control->isEnabled())
        m_control->setFocus(Qt::OtherFocusReason);
}

} // namespace ctl
