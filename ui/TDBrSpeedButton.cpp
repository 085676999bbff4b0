/*
 * A flat tool button that can also be triggered by a key pressed in another control. It installs
 * itself as that control's event filter, lets the control handle the key first, and then clicks
 * itself if enabled. Setting the kind also chooses the key.
 */
#include "ui/TDBrSpeedButton.h"

#include "ui/TrDBActionDefaults.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaMethod>

TDBrSpeedButton::TDBrSpeedButton(QWidget *parent) : QToolButton(parent)
{
    makeCore(this);
    setAutoRaise(true);
    // Clicking the button leaves the focus in the control beside it.
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(16, 16));
    resize(21, 21);
}

TDBrSpeedButton::~TDBrSpeedButton()
{
    if (m_controlFocused)
        m_controlFocused->removeEventFilter(this);
}

void TDBrSpeedButton::setKindAction(TrDBAction kind)
{
    core()->setKind(kind);
    // Each change of kind overwrites both keys with the kind's default.
    m_controlShortCut = DBActionDefault(kind).key;
    m_menuShortCut = DBActionDefault(kind).key;
}

void TDBrSpeedButton::setControlFocused(QWidget *control)
{
    if (control == m_controlFocused)
        return;
    // The old control is released first, so only one control is watched at a time.
    if (m_controlFocused)
        m_controlFocused->removeEventFilter(this);
    m_controlFocused = control;
    if (m_controlFocused)
        m_controlFocused->installEventFilter(this);
}

void TDBrSpeedButton::connectNotify(const QMetaMethod &signal)
{
    QToolButton::connectNotify(signal);
    if (core() && signal == QMetaMethod::fromSignal(&QAbstractButton::clicked))
        core()->keepClickLast();
}

bool TDBrSpeedButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_controlFocused || event->type() != QEvent::KeyPress || m_inControlKey ||
        m_controlShortCut.isEmpty())
        return QToolButton::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const QKeySequence pressed(key->keyCombination());
    if (pressed != m_controlShortCut)
        return QToolButton::eventFilter(watched, event);
    // The control handles the key first (as if not watched), then the button is clicked.
    QPointer<TDBrSpeedButton> self(this);
    // The event sent below passes through this filter again; the flag lets it reach the control
    // and prevents endless recursion.
    m_inControlKey = true;
    QCoreApplication::sendEvent(watched, event);
    // Handling the key may delete this button, and then no member may be touched.
    if (!self)
        return true;
    m_inControlKey = false;
    if (isEnabled())
        click();
    // The control has already had the key, so it is consumed even when the button is disabled.
    return true;
}
