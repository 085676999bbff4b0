/*
 * Connects the program's parts at run time by storing functions in three places: the shared
 * Windows() record, the hooks of the data module and the links of the goods windows.
 * RegisterProgramWindows fills them in one pass. Some entries call the part directly, others look
 * into Windows() at the moment of the call and so follow whatever opener is stored there by then.
 */
#include "app/ProgramWindows.h"

#include "app/dict/DictionaryWindows.h"
#include "app/shell/AppMessageBox.h"
#include "app/shell/ShowModalAndFree.h"
#include "app/shell/TMainFormMDI.h"
#include "data/TDM1.h"
#include "goods/ClientListWindow.h"
#include "goods/FindGood.h"
#include "goods/GoodsDialogs.h"
#include "goods/GoodsLinks.h"
#include "moving/MoveListWindow.h"
#include "moving/MovingEntry.h"
#include "moving/PriceWindows.h"

#include <QApplication>

// The single record is created on first use and handed out by reference, so an assignment through
// it is seen by every later caller.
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
    // A reference, so the assignments below change the data module's own hooks.
    DataModuleHooks &hooks = dm.hooks();
    hooks.confirm = [](const QString &text) {
        return AppMessageBox(text, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) == QMessageBox::Yes;
    };
    hooks.message = [](const QString &text, MessageIcon icon) {
        AppMessageBox(text, boxIcon(icon), QMessageBox::Ok);
    };
    hooks.showMovingDialog = [](int kind, bool viewOnly) {
        // Looked up on each call, not captured, so the opener may be stored or replaced after this
        // hook is set. An empty one gives false, the same answer as a dialog that was not
        // accepted.
        const auto &open = Windows().showMovingDialog;
        return open ? open(kind, viewOnly) : false;
    };
    hooks.moveListOpen = [] { return IsChildOpen(QStringLiteral("FormMoveList")); };

    // The dictionaries and the configuration.
    Windows().dict = CreateFormDict;
    RegisterDictionaryDialogs(dm);

    // Consignors and goods.
    Windows().clientList = CreateFormClientList;
    RegisterClientListHooks(dm);
    RegisterGoodsDialogs(dm);
    Windows().findGood = [] { RunFindGood(QApplication::activeWindow(), false); };

    // Movements and prices.
    Windows().showMovingDialog = ShowMovingDialog;
    Windows().showQuickMove = [](int kind) { ShowQuickMove(kind); };
    Windows().showMoveList = ShowMoveList;
    Windows().selectMovements = SelectMovements;
    Windows().showPriceList = ShowPriceList;
    Windows().recalcPrices = CreateFormRecalcPrice;
    RegisterPriceDialog(dm);

    // What the goods windows reach in the other parts, through the main window's commands
    // where one exists so that they act exactly as the menu does.
    GoodsLinks &links = Links();
    // These three bypass Windows(), so replacing an opener there does not affect the goods
    // windows.
    links.showMovingDialog = ShowMovingDialog;
    links.showMoveList = ShowMoveList;
    links.showPriceList = ShowPriceList;
    // Windows().payment is not filled in this function, nor is barCode below; until something
    // stores an opener there, the command does nothing. Calling an empty std::function would
    // throw, hence the test.
    links.payment = [] {
        if (const auto &open = Windows().payment)
            ShowModalAndFree(open(QApplication::activeWindow()));
    };
    links.printLabels = [] {
        if (const auto &open = Windows().barCode)
            ShowModalAndFree(open(QApplication::activeWindow()));
    };
}
