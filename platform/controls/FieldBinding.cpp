/*
 * Keeps the control's binding in a link it owns; a changed field name is announced by the link's
 * own listeners, a source through dataSourceChanged.
 */
#include "platform/controls/FieldBinding.h"

#include "platform/controls/FieldDataLink.h"

namespace ctl {

FieldBinding::FieldBinding(QWidget *control) : m_link(std::make_unique<FieldDataLink>(control)) {}

// Defined here because unique_ptr needs the complete link type to destroy it.
FieldBinding::~FieldBinding() = default;

ds::DataSource *FieldBinding::dataSource() const
{
    return m_link->dataSource();
}

void FieldBinding::setDataSource(ds::DataSource *source)
{
    m_link->setDataSource(source);
    dataSourceChanged();
}

QString FieldBinding::dataField() const
{
    return m_link->fieldName();
}

void FieldBinding::setDataField(const QString &name)
{
    m_link->setFieldName(name);
}

ds::Field *FieldBinding::field() const
{
    return m_link->field();
}

} // namespace ctl
