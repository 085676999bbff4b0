/*
 * Shows a field's display text in a label. Data, activity and source changes, as well as a new
 * prefix or suffix, all lead to refresh(), which builds the whole text again from the field.
 */
#include "platform/controls/DBText.h"

#include "platform/controls/FieldDataLink.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"

namespace ctl {

DBText::DBText(QWidget *parent) : QLabel(parent), FieldBinding(this)
{
    setTextFormat(Qt::PlainText);
    dataLink()->onDataChange.add([this] { refresh(); });
    dataLink()->onActiveChange.add([this] { refresh(); });
}

DBText::~DBText() = default;

void DBText::dataSourceChanged()
{
    refresh();
}

void DBText::setAlignment(Qt::Alignment alignment)
{
    // From here on refresh() no longer applies the field's alignment.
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
    // Prefix and suffix go with the text, so an empty field leaves neither standing alone.
    setText(t.isEmpty() ? QString() : m_prefix + t + m_suffix);
}

} // namespace ctl
