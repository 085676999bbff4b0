/*
 * The list takes drags from its partner and turns a drop into a signal without touching its
 * entries. The receiver of the signal can then move what selectedRows of the partner names, and
 * focus coming into the list is signalled too.
 */
#include "ui/TrFieldListBox.h"

#include <QDropEvent>

TrFieldListBox::TrFieldListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

QList<int> TrFieldListBox::selectedRows() const
{
    QList<int> rows;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            rows << i;
    return rows;
}

void TrFieldListBox::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag from another application has a null source, which would equal an unset partner
    // without the first test.
    if (m_partner && event->source() == m_partner)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TrFieldListBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_partner && event->source() == m_partner)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TrFieldListBox::dropEvent(QDropEvent *event)
{
    if (!m_partner || event->source() != m_partner) {
        event->ignore();
        return;
    }
    // The dialog moves the entries itself; the list must not copy them.
    event->setDropAction(Qt::IgnoreAction);
    // If the drag ended as a move, the source view would itself delete its selected rows.
    event->accept();
    emit droppedFromPartner();
}

void TrFieldListBox::focusInEvent(QFocusEvent *event)
{
    QListWidget::focusInEvent(event);
    emit entered();
}
