/*
 * Places a popup window against its anchor widget and closes it on certain keys. The anchor is
 * also the Qt parent, and closing deletes the frame, so a pointer kept to it must notice the
 * deletion.
 */
#include "platform/controls/PopupFrame.h"

#include <QKeyEvent>
#include <QScreen>

namespace ctl {

PopupFrame::PopupFrame(QWidget *anchor) : QFrame(anchor, Qt::Popup), m_anchor(anchor)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
}

void PopupFrame::popup(QWidget *focusWidget)
{
    adjustSize();
    const QSize size = sizeHint().expandedTo(minimumSizeHint());
    QPoint pos = m_anchor->mapToGlobal(QPoint(0, m_anchor->height()));
    if (QScreen *screen = m_anchor->screen()) {
        const QRect avail = screen->availableGeometry();
        // With a screen bottom at 1079, an anchor from 975 to 1000 and a height of 200, the popup
        // moves up to 775.
        if (pos.y() + size.height() > avail.bottom())
            pos.setY(m_anchor->mapToGlobal(QPoint(0, 0)).y() - size.height());
        if (pos.x() + size.width() > avail.right())
            pos.setX(avail.right() - size.width());
        // Left and top are clamped last, so they win when the popup is larger than the screen.
        pos.setX(qMax(pos.x(), avail.left()));
        pos.setY(qMax(pos.y(), avail.top()));
    }
    resize(size);
    move(pos);
    show();
    if (focusWidget)
        focusWidget->setFocus(Qt::PopupFocusReason);
}

void PopupFrame::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape ||
        (event->key() == Qt::Key_Up && (event->modifiers() & Qt::AltModifier)) ||
        event->key() == Qt::Key_F4) {
        close();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace ctl
