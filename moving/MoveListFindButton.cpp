#include "moving/MoveListFindButton.h"

#include "app/shell/TMainFormMDI.h"
#include "ui/TrDBActions.h"

#include <QPointer>
#include <QToolBar>
#include <QToolButton>

namespace {

bool findPressed = false;

void applyState(QToolButton *button)
{
    if (!button)
        return;
    // A tool button takes its checkable and checked state from its action on every change
    // of the action; the pressed look is laid over it again.
    button->setCheckable(findPressed);
    button->setChecked(findPressed);
}

} // namespace

QToolButton *FindToolButton()
{
    static QPointer<TMainFormMDI> hookedFrame;
    TMainFormMDI *frame = TMainFormMDI::mainFrame();
    if (!frame || !frame->DataToolBar || !frame->AFilter)
        return nullptr;
    auto *button = qobject_cast<QToolButton *>(frame->DataToolBar->widgetForAction(frame->AFilter));
    if (!button)
        return nullptr;
    if (hookedFrame != frame) {
        hookedFrame = frame;
        button->setObjectName(QStringLiteral("SBFind"));
        QPointer<QToolButton> target(button);
        QObject::connect(frame->AFilter, &QAction::changed, button,
                         [target] { applyState(target); });
        // A click on a checkable button would flip it before the command runs.
        QObject::connect(button, &QToolButton::toggled, button, [target](bool on) {
            if (on != findPressed)
                applyState(target);
        });
    }
    return button;
}

void SetFindPressed(bool pressed)
{
    findPressed = pressed;
    applyState(FindToolButton());
}

bool FindPressed()
{
    return findPressed;
}
