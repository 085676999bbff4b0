/*
 * Keeps a fixed list in step with a field: refresh() finds the item for the field's value, and
 * choose() writes the value of the item the user picked and refreshes again. Both end in show(),
 * the one place that emits changed(), with m_shown holding the index last told. Without a data
 * source the index itself is the state.
 */
#include "platform/controls/DBComboBox.h"

#include "platform/controls/FieldDataLink.h"
#include "platform/controls/InputErrors.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"

#include <QApplication>
#include <QKeyEvent>

namespace ctl {

DBComboBox::DBComboBox(QWidget *parent) : QComboBox(parent), FieldBinding(this)
{
    setFocusPolicy(Qt::StrongFocus);
    setMaxVisibleItems(8);
    dataLink()->onDataChange.add([this] { refresh(); });
    connect(this, qOverload<int>(&QComboBox::activated), this, &DBComboBox::choose);
}

DBComboBox::~DBComboBox() = default;

void DBComboBox::dataSourceChanged()
{
    refresh();
}

void DBComboBox::setItems(const QStringList &items)
{
    m_items = items;
    // clear() drops the index and addItems() on an empty box selects the first item, so the index
    // is remembered from before. A remembered index past the end of a shorter list becomes -1 in
    // show().
    const int keep = currentIndex();
    {
        const QSignalBlocker blocker(this);
        clear();
        addItems(items);
    }
    if (dataLink()->dataSource())
        refresh();
    else
        show(keep);
}

void DBComboBox::setValues(const QStringList &values)
{
    m_values = values;
    refresh();
}

// Items beyond the end of m_values stand for their own text: with three items and the values "1"
// and "2", index 2 gives the third item's text.
QString DBComboBox::valueOf(int index) const
{
    if (index < 0 || index >= m_items.size())
        return {};
    return index < m_values.size() ? m_values[index] : m_items[index];
}

QString DBComboBox::value() const
{
    return valueOf(currentIndex());
}

bool DBComboBox::inputAllowed() const
{
    if (m_readOnly || !isEnabled())
        return false;
    return !dataLink()->dataSource() || dataLink()->canEdit();
}

void DBComboBox::show(int index)
{
    if (index < -1 || index >= count())
        index = -1;
    {
        const QSignalBlocker blocker(this);
        setCurrentIndex(index);
    }
    // m_shown starts at -2, which no index here equals, so the first call emits changed() even for
    // -1.
    if (index == m_shown)
        return;
    m_shown = index;
    emit changed();
}

void DBComboBox::refresh()
{
    if (!dataLink()->dataSource()) {
        show(currentIndex());
        return;
    }
    ds::Field *f = field();
    int index = -1;
    if (f && !f->isNull()) {
        const QString v = f->asString();
        // The first item wins when two have the same value.
        for (int i = 0; i < m_items.size() && index < 0; ++i)
            if (valueOf(i) == v)
                index = i;
    }
    show(index);
}

// QComboBox has already moved its index when activated arrives, so a refusal has to put the old
// item back.
void DBComboBox::choose(int index)
{
    if (!dataLink()->dataSource()) {
        if (m_readOnly)
            show(m_shown);
        else
            show(index);
        return;
    }
    bool allowed = false;
    InputErrors::guard(this, [&] { allowed = inputAllowed() && dataLink()->edit(); });
    ds::Field *f = field();
    if (!allowed || !f) {
        QApplication::beep();
        refresh();
        return;
    }
    InputErrors::guard(this, [&] { f->setValue(valueOf(index)); });
    refresh();
}

void DBComboBox::setItemIndex(int index)
{
    if (!dataLink()->dataSource()) {
        show(index);
        return;
    }
    // Does not start editing itself; a negative index writes null.
    if (ds::Field *f = field())
        f->setValue(index >= 0 ? QVariant(valueOf(index)) : QVariant());
    refresh();
}

void DBComboBox::showPopup()
{
    if (!inputAllowed()) {
        QApplication::beep();
        return;
    }
    QComboBox::showPopup();
}

void DBComboBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
    case Qt::Key_F1:
        // The dialog's keys, and Delete for a clear button watching the list.
        event->ignore();
        return;
    default:
        break;
    }
    if (!inputAllowed()) {
        // Keys that could change the choice or open the list are swallowed with a beep; the rest
        // go on to the parent.
        const int key = event->key();
        const QString text = event->text();
        const bool printable = !text.isEmpty() && text[0].isPrint();
        if (printable || key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
            key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End ||
            key == Qt::Key_F4) {
            QApplication::beep();
            event->accept();
            return;
        }
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DBComboBox::mousePressEvent(QMouseEvent *event)
{
    if (!inputAllowed()) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QComboBox::mousePressEvent(event);
}

void DBComboBox::wheelEvent(QWheelEvent *event)
{
    // Without focus the wheel is left to the parent, so scrolling a form with the pointer over the
    // list does not change its value.
    if (!inputAllowed() || !hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

} // namespace ctl
