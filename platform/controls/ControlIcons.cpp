/*
 * Draws two 16 by 16 icons from plain rectangles, in the button text colour the application
 * palette has at the time of the call.
 */
#include "platform/controls/ControlIcons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace ctl {

namespace {

QPixmap canvas()
{
    QPixmap pm(16, 16);
    // A new pixmap's contents are undefined until it is filled.
    pm.fill(Qt::transparent);
    return pm;
}

QColor ink()
{
    return QGuiApplication::palette().color(QPalette::Active, QPalette::ButtonText);
}

} // namespace

QIcon ControlIcons::calendar()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setPen(ink());
    p.drawRect(1, 2, 13, 12);
    // 14 wide, because drawRect's one-pixel outline reaches one pixel past its width of 13.
    p.fillRect(1, 2, 14, 3, ink());
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.fillRect(3 + col * 3, 7 + row * 2, 2, 1, ink());
    // Painting has to end before the pixmap is copied into the icon.
    p.end();
    return QIcon(pm);
}

QIcon ControlIcons::calculator()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setPen(ink());
    p.drawRect(2, 1, 11, 14);
    p.drawRect(4, 3, 7, 3);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.fillRect(4 + col * 3, 8 + row * 2, 2, 1, ink());
    p.end();
    return QIcon(pm);
}

} // namespace ctl
