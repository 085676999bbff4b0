/*
 * Stacks two arrow buttons in a narrow widget and turns their clicks into the step signals. The
 * widget changes no number itself; the receiver of the signals does the stepping, and placeIn has
 * to be called again when the parent's size changes.
 */
#include "platform/controls/SpinButtons.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace ctl {

namespace {

QToolButton *arrowButton(Qt::ArrowType arrow, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setArrowType(arrow);
    // A held button emits clicked repeatedly, and each one is a step.
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    b->setIconSize(QSize(7, 7));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return b;
}

} // namespace

SpinButtons::SpinButtons(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Otherwise the text cursor of a surrounding edit would be inherited.
    setCursor(Qt::ArrowCursor);
    m_up = arrowButton(Qt::UpArrow, this);
    m_up->setObjectName(QStringLiteral("SpinUp"));
    m_down = arrowButton(Qt::DownArrow, this);
    m_down->setObjectName(QStringLiteral("SpinDown"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, &SpinButtons::stepUp);
    connect(m_down, &QToolButton::clicked, this, &SpinButtons::stepDown);
}

void SpinButtons::placeIn(const QRect &parentRect, int frameWidth)
{
    const int h = parentRect.height() - 2 * frameWidth;
    const int w = qMax(12, h * 2 / 3);
    // The 1 makes up for QRect::right() being the last pixel inside. A 100 by 24 rectangle with
    // frame 2 gives h 20, w 13 and x 85.
    setGeometry(parentRect.right() - frameWidth - w + 1, parentRect.top() + frameWidth, w, h);
}

} // namespace ctl
