#include "platform/controls/DBText.h"

#include "platform/controls/FieldDataLink.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"

namespace ctl {

DBText::DBText(QWidget *parent) : QLabel(parent), m_link(std::make_unique<FieldDataLink>(this))
{
    setTextFormat(Qt::PlainText);
    m_link->onDataChange.add([this] { refresh(); });
    m_link->onActiveChange.add([this] { refresh(); });
}

DBText::~DBText() = default;

ds::DataSource *DBText::dataSource() const
{
    return m_link->dataSource();
}

void DBText::setDataSource(ds::DataSource *source)
{
    m_link->setDataSource(source);
    refresh();
}

QString DBText::dataField() const
{
    return m_link->fieldName();
}

void DBText::setDataField(const QString &name)
{
    m_link->setFieldName(name);
}

ds::Field *DBText::field() const
{
    return m_link->field();
}

void DBText::setAlignment(Qt::Alignment alignment)
{
    m_ownAlignment = true;
    QLabel::setAlignment(alignment);
}

void DBText::setPrefix(const QString &prefix)
{
    m_prefix = prefix;
    refresh();
}

void DBText::setSuffix(const QString &suffix)
{
    m_suffix = suffix;
    refresh();
}

void DBText::refresh()
{
    ds::Field *f = field();
    if (f && !m_ownAlignment)
        QLabel::setAlignment(f->alignment() | Qt::AlignVCenter);
    const QString t = f ? f->displayText() : QString();
    setText(t.isEmpty() ? QString() : m_prefix + t + m_suffix);
}

} // namespace ctl
