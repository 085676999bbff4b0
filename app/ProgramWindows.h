#pragma once
// The one place where the windows and dialogs of the program's business parts meet the main
// window and the data module: the openers each part registers (RegisterProgramWindows). A
// command whose opener is not registered does nothing.

#include <QString>
#include <functional>

class QDialog;
class QWidget;
class TDM1;
class TFormMDI;

struct ProgramWindows
{
    using ChildFactory = std::function<TFormMDI *(QWidget *owner)>;
    using DialogFactory = std::function<QDialog *(QWidget *owner)>;

    // Child windows opened by the window-opening rule, by their component name.
    ChildFactory clientList; // "FormClientList", icon "MANS"
    ChildFactory dict;       // "FormDict", icon "R_DICT"

    // Entry points of the movement windows (kinds: 0 general, 1 receipt, 2 sale, 3 return).
    std::function<void(int kind, bool thisGoodOnly)> showMoveList;
    std::function<void(bool thisGoodOnly)> showPriceList;
    std::function<void(int kind)> showQuickMove;
    std::function<bool(int kind, bool viewOnly)> showMovingDialog;
    // "&Выбрать..." in the consignor window (the goods lookup that only navigates) and in the
    // movement journal (its selection dialog).
    std::function<void()> findGood;
    std::function<void()> selectMovements;

    // Modal dialogs shown with ShowModalAndFree.
    DialogFactory delPayment;                                          // TFormDelPayment
    DialogFactory recalcPrices;                                        // TFormRecalcPrice
    DialogFactory payment;                                             // TFormPayment
    DialogFactory debts;                                               // TFormDebts
    DialogFactory profit;                                              // TFormProfit
    std::function<QDialog *(QWidget *owner, bool received)> incomeRep; // TFormIncomeRep
    DialogFactory amountRep;                                           // TFormAmountRep
    DialogFactory invAll;                                              // TFormInvAll
    DialogFactory barCode;                                             // TFormBarCode
    DialogFactory dbInfo;                                              // TFormDBInfo
};

ProgramWindows &Windows();

// Fills Windows() with the openers of every part that has its windows, and registers the
// record dialogs and window hooks with the data module. Run once at start-up, after the
// data module is created and before it connects.
void RegisterProgramWindows(TDM1 &dm);
