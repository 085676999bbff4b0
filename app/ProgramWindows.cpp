#include "app/ProgramWindows.h"

#include "app/dict/DictionaryWindows.h"
#include "app/shell/AppMessageBox.h"
#include "app/shell/TMainFormMDI.h"
#include "data/TDM1.h"

ProgramWindows &Windows()
{
    static ProgramWindows windows;
    return windows;
}

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void RegisterProgramWindows(TDM1 &dm)
{
    DataModuleHooks &hooks = dm.hooks();
    hooks.confirm = [](const QString &text) {
        return AppMessageBox(text, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) == QMessageBox::Yes;
    };
    hooks.message = [](const QString &text, MessageIcon icon) {
        AppMessageBox(text, boxIcon(icon), QMessageBox::Ok);
    };
    hooks.showMovingDialog = [](int kind, bool viewOnly) {
        const auto &open = Windows().showMovingDialog;
        return open ? open(kind, viewOnly) : false;
    };
    hooks.moveListOpen = [] { return IsChildOpen(QStringLiteral("FormMoveList")); };

    // The dictionaries and the configuration.
    Windows().dict = CreateFormDict;
    RegisterDictionaryDialogs(dm);

    // The business parts register their windows and record dialogs here as they come.
}
