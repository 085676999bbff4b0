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

DBNumberEdit::DBNumberEdit(QWidget *parent)
    : NumberEdit(parent), m_link(std::make_unique<FieldDataLink>())
{
    setZeroEmpty(false);
    attachLink(
        m_link.get(),
        [this] {
            refreshText();
            noteValue();
        },
        [this] { fieldChanged(); });
    updateInputState();
}

DBNumberEdit::~DBNumberEdit() = default;

ds::DataSource *DBNumberEdit::dataSource() const
{
    return m_link->dataSource();
}

void DBNumberEdit::setDataSource(ds::DataSource *source)
{
    m_link->setDataSource(source);
    fieldChanged();
    refreshText();
    noteValue();
}

QString DBNumberEdit::dataField() const
{
    return m_link->fieldName();
}

void DBNumberEdit::setDataField(const QString &name)
{
    m_link->setFieldName(name);
}

ds::Field *DBNumberEdit::field() const
{
    return m_link->field();
}

void DBNumberEdit::fieldChanged()
{
    if (ds::Field *f = field())
        setAlignment(f->alignment() | Qt::AlignVCenter);
    updateInputState();
}

std::optional<double> DBNumberEdit::storedValue() const
{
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
    if (displayFormat().isEmpty() && f)
        return f->displayText();
    return NumberEdit::displayTextOf(value);
}

bool DBNumberEdit::inputAllowed() const
{
    return NumberEdit::inputAllowed() && m_link->canEdit();
}

bool DBNumberEdit::beginInput()
{
    return m_link->edit();
}

} // namespace ctl
