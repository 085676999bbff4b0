#include "data/ColorValue.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

constexpr qint64 kSystemColor = 0xFF000000LL;

// The desktop's colours in the order of their numbers, as the palette has them.
QColor systemColor(int number)
{
    const QPalette palette = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                 ? QGuiApplication::palette()
                                 : QPalette();
    using R = QPalette::ColorRole;
    auto active = [&](R role) { return palette.color(QPalette::Active, role); };
    auto inactive = [&](R role) { return palette.color(QPalette::Inactive, role); };
    switch (number) {
    case 0: // scroll bar
        return active(R::Mid);
    case 1: // desktop
        return active(R::Dark);
    case 2: // active caption
        return active(R::Highlight);
    case 3: // inactive caption
        return inactive(R::Highlight);
    case 4: // menu
        return active(R::Button);
    case 5: // window
        return active(R::Base);
    case 6: // window frame
        return active(R::Shadow);
    case 7: // menu text
        return active(R::ButtonText);
    case 8: // window text
        return active(R::Text);
    case 9: // caption text
        return active(R::HighlightedText);
    case 10: // active border
    case 11: // inactive border
        return active(R::Mid);
    case 12: // application work space
        return active(R::Dark);
    case 13: // highlight
        return active(R::Highlight);
    case 14: // highlight text
        return active(R::HighlightedText);
    case 15: // button face
        return active(R::Button);
    case 16: // button shadow
        return active(R::Dark);
    case 17: // grey text
        return palette.color(QPalette::Disabled, R::Text);
    case 18: // button text
        return active(R::ButtonText);
    case 19: // inactive caption text
        return inactive(R::HighlightedText);
    case 20: // button highlight
        return active(R::Light);
    case 21: // 3-D dark shadow
        return active(R::Shadow);
    case 22: // 3-D light
        return active(R::Midlight);
    case 23: // tooltip text
        return active(R::ToolTipText);
    case 24: // tooltip background
        return active(R::ToolTipBase);
    default:
        return QColor(Qt::black);
    }
}

} // namespace

QColor ColorFromValue(qint64 value)
{
    const quint32 v = quint32(value);
    if ((v & 0xFF000000u) == quint32(kSystemColor))
        return systemColor(int(v & 0xFFu));
    return QColor(int(v & 0xFFu), int((v >> 8) & 0xFFu), int((v >> 16) & 0xFFu));
}

qint64 ValueFromColor(const QColor &color)
{
    return qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
}
