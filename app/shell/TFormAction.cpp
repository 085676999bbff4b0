/*
 * Builds a dialog with an empty group box above a row of run, cancel and help buttons, to be
 * filled by a derived class. Derived constructors add their controls to GroupLayout after this
 * constructor has run. The run button reaches the virtual BitBtn1Click, which here just accepts,
 * while F1 and the help button both end in help::ShowHelpFor.
 */
#include "app/shell/TFormAction.h"
#include "app/shell/Guarded.h"

#include "app/shell/ShowError.h"
#include "platform/help/Help.h"
#include "ui/TrBackground.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TFormAction::TFormAction(QWidget *owner, const QString &caption) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormAction"));
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    help::SetHelpContext(this, HelpContext);
    // Reopens where and as large as it was left.
    TrBackground::placementKeeper(this);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupLayout = new QVBoxLayout(GroupBox1);

    BitBtn1 = new QPushButton(QStringLiteral("Выполнить"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Enter in a field presses this button. The other two have autoDefault off, so they do not
    // take over that role when they get the focus.
    BitBtn1->setDefault(true);
    help::SetHelpContext(BitBtn1, 20301);
    BitBtn2 = new QPushButton(QStringLiteral("Отмена"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    help::SetHelpContext(BitBtn2, 20302);
    BitBtn3 = new QPushButton(QStringLiteral("&Справка"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setAutoDefault(false);
    // The call is made at click time through the virtual method, so an override in a derived
    // dialog runs without connecting anything again.
    connect(BitBtn1, &QPushButton::clicked, this, GuardedSlot([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, GuardedSlot([this] { help::ShowHelpFor(this); }));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    auto *all = new QVBoxLayout(this);
    // The stretch of 1 gives spare height to the group box, and the button row keeps its own.
    all->addWidget(GroupBox1, 1);
    all->addLayout(buttons);
}

void TFormAction::BitBtn1Click()
{
    accept();
}

void TFormAction::keyPressEvent(QKeyEvent *event)
{
    // F1 asks for help on the focused control, or on the dialog when nothing has the focus. With
    // Shift or another modifier the key goes on to QDialog.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        help::ShowHelpFor(focusWidget() ? focusWidget() : this);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFormAction::event(QEvent *event)
{
    // The pop-up help of the dialog's own context is not asked for.
    if (event->type() == QEvent::WhatsThis || event->type() == QEvent::QueryWhatsThis) {
        // Returning true ends the event here. A control whose context differs from HelpContext
        // still gets the usual handling.
        QWidget *w = focusWidget() ? focusWidget() : this;
        if (help::HelpContextOf(w) == HelpContext)
            return true;
    }
    return QDialog::event(event);
}
