#include "platform/controls/DBDateEdit.h"

#include "platform/controls/FieldDataLink.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"

namespace ctl {

DBDateEdit::DBDateEdit(QWidget *parent)
    : DateEdit(parent), m_link(std::make_unique<FieldDataLink>())
{
    attachLink(m_link.get(), [this] {
        refreshText();
        noteDate();
    });
    updateInputState();
}

DBDateEdit::~DBDateEdit() = default;

ds::DataSource *DBDateEdit::dataSource() const
{
    return m_link->dataSource();
}

void DBDateEdit::setDataSource(ds::DataSource *source)
{
    m_link->setDataSource(source);
    updateInputState();
    refreshText();
    noteDate();
}

QString DBDateEdit::dataField() const
{
    return m_link->fieldName();
}

void DBDateEdit::setDataField(const QString &name)
{
    m_link->setFieldName(name);
}

ds::Field *DBDateEdit::field() const
{
    return m_link->field();
}

QDate DBDateEdit::storedDate() const
{
    ds::Field *f = field();
    return f ? f->asDate() : QDate();
}

void DBDateEdit::storeDate(const QDate &date)
{
    if (ds::Field *f = field())
        f->setValue(date.isValid() ? QVariant(date) : QVariant());
}

bool DBDateEdit::inputAllowed() const
{
    return DateEdit::inputAllowed() && m_link->canEdit();
}

bool DBDateEdit::beginInput()
{
    return m_link->edit();
}

} // namespace ctl
