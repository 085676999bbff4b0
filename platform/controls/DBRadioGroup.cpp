/*
 * Builds one exclusive radio button per item and keeps the checked one in step with a field. A
 * user's click passes through GroupRadioButton to choose(), which writes the item's value;
 * refresh() then reads the field back and show() checks the matching button. Without a data
 * source, show() alone moves the index. m_index is the button shown, and changed() is emitted from
 * show() when that index moves.
 */
#include "platform/controls/DBRadioGroup.h"

#include "platform/controls/FieldDataLink.h"
#include "platform/controls/InputErrors.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace ctl {

// A radio button that asks its group before the user checks it.
class GroupRadioButton : public QRadioButton
{
public:
    GroupRadioButton(const QString &text, DBRadioGroup *group, int index)
        : QRadioButton(text, group), m_group(group), m_index(index)
    {}

protected:
    void nextCheckState() override
    {
        // A button that is already checked is not chosen again, so clicking it does not write the
        // field.
        if (!isChecked() && m_group->choose(m_index))
            QRadioButton::nextCheckState();
    }

private:
    DBRadioGroup *m_group;
    int m_index;
};

DBRadioGroup::DBRadioGroup(QWidget *parent) : DBRadioGroup(QString(), parent) {}

DBRadioGroup::DBRadioGroup(const QString &title, QWidget *parent)
    : QGroupBox(title, parent), FieldBinding(this)
{
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    m_layout = new QGridLayout(this);
    dataLink()->onDataChange.add([this] { refresh(); });
}

DBRadioGroup::~DBRadioGroup() = default;

void DBRadioGroup::dataSourceChanged()
{
    refresh();
}

void DBRadioGroup::setItems(const QStringList &items)
{
    m_items = items;
    rebuild();
}

void DBRadioGroup::setValues(const QStringList &values)
{
    m_values = values;
    // The buttons carry only the items' texts, so new values need a new match but no new buttons.
    refresh();
}

void DBRadioGroup::setColumns(int columns)
{
    m_columns = qMax(1, columns);
    rebuild();
}

QRadioButton *DBRadioGroup::button(int index) const
{
    return m_buttons.value(index);
}

void DBRadioGroup::rebuild()
{
    const int keep = m_index;
    for (QRadioButton *b : m_buttons) {
        m_group->removeButton(b);
        delete b;
    }
    m_buttons.clear();
    // Rounds up so that all items fit: 5 items in 2 columns give (5 + 2 - 1) / 2 = 3 rows, items 0
    // to 2 in the first column and 3 and 4 in the second. setColumns() keeps the divisor at 1 or
    // more.
    const int perColumn = (int(m_items.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < m_items.size(); ++i) {
        auto *b = new GroupRadioButton(m_items[i], this, i);
        m_group->addButton(b, i);
        m_layout->addWidget(b, perColumn > 0 ? i % perColumn : 0,
                            perColumn > 0 ? i / perColumn : 0);
        m_buttons << b;
    }
    m_index = -1;
    if (dataLink()->dataSource())
        refresh();
    else
        show(keep);
}

QString DBRadioGroup::valueOf(int index) const
{
    if (index < 0 || index >= m_items.size())
        return {};
    // The values may be fewer than the items; an item past their end stands for its own text. With
    // items "A", "B" and the single value "1", the results are "1" and "B".
    if (index < m_values.size())
        return m_values[index];
    return m_items[index];
}

int DBRadioGroup::itemIndex() const
{
    return m_index;
}

QString DBRadioGroup::value() const
{
    return valueOf(m_index);
}

void DBRadioGroup::show(int index)
{
    // An index outside the buttons means none checked.
    if (index < 0 || index >= m_buttons.size())
        index = -1;
    // An exclusive group keeps one button checked; none is shown by letting go for a moment.
    m_group->setExclusive(false);
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(i == index);
    m_group->setExclusive(true);
    if (index == m_index)
        return;
    m_index = index;
    emit changed();
}

void DBRadioGroup::refresh()
{
    if (!dataLink()->dataSource()) {
        show(m_index);
        return;
    }
    ds::Field *f = field();
    int index = -1;
    // A null field checks nothing, even if some item's value is empty. When several items share a
    // value, the first one is shown.
    if (f && !f->isNull()) {
        const QString v = f->asString();
        for (int i = 0; i < m_items.size() && index < 0; ++i)
            if (valueOf(i) == v)
                index = i;
    }
    show(index);
}

bool DBRadioGroup::choose(int index)
{
    if (m_readOnly)
        return false;
    if (!dataLink()->dataSource()) {
        show(index);
        return true;
    }
    bool allowed = false;
    // Edit mode must be reached before the write; if it is refused, the group goes back to showing
    // the field.
    InputErrors::guard(this, [&] { allowed = field() && dataLink()->edit(); });
    ds::Field *f = field();
    if (!allowed || !f) {
        QApplication::beep();
        refresh();
        return false;
    }
    InputErrors::guard(this, [&] { f->setValue(valueOf(index)); });
    refresh();
    // The answer comes from the field as read back, so a write that failed or was stored as
    // different text does not count as chosen.
    return m_index == index;
}

void DBRadioGroup::setItemIndex(int index)
{
    if (!dataLink()->dataSource()) {
        show(index);
        return;
    }
    if (ds::Field *f = field())
        f->setValue(index >= 0 ? QVariant(valueOf(index)) : QVariant());
    refresh();
}

} // namespace ctl
