/*
 * Answers the requests of the data module and the business windows by opening the matching window,
 * dialog or message box. Record dialogs are found by table name in a fixed map of openers; the
 * main window's dialogs come from createDialog, with hasDialog telling whether a command may offer
 * one. The modal dialogs opened here are built on the heap and handed to ShowModalAndFree.
 * showPayment, showLabels and previewInvoice rely on the global DM1 and do nothing while it is
 * null, whereas the creating methods take the data module as a parameter.
 */
#include "app/AppServices.h"

#include "app/TFormDBInfo.h"
#include "app/dict/DictionaryWindows.h"
#include "app/dict/TFormConfig.h"
#include "app/dict/TFormDepart.h"
#include "app/dict/TFormMeasure.h"
#include "app/dict/TFormOper.h"
#include "app/shell/AppMessageBox.h"
#include "app/shell/ShowModalAndFree.h"
#include "app/shell/TMainFormMDI.h"
#include "data/TDM1.h"
#include "goods/ClientListWindow.h"
#include "goods/FindGood.h"
#include "goods/TFormClient.h"
#include "goods/TFormGood.h"
#include "goods/TFormInvoice.h"
#include "labels/TFormBarCode.h"
#include "labels/TFormBarStyle.h"
#include "labels/TFormTextStyle.h"
#include "moving/MoveListWindow.h"
#include "moving/MovingEntry.h"
#include "moving/PriceWindows.h"
#include "moving/TFormPrice.h"
#include "moving/TFormRecalcPrice.h"
#include "reports/ShowInvoicePrintout.h"
#include "reports/TFormAmountRep.h"
#include "reports/TFormIncomeRep.h"
#include "reports/TFormInvAll.h"
#include "settle/TFormDebts.h"
#include "settle/TFormDelPayment.h"
#include "settle/TFormPayment.h"
#include "settle/TFormProfit.h"

#include <QApplication>
#include <QHash>

namespace {

using Opener = bool (*)(const RecordDialogRequest &request);

// Each dialog class gets its own instance with one common signature, so that its address fits the
// Opener pointer. A class used here needs a constructor taking owner, dataset and gender. Only
// Accepted gives true; any other way of closing the dialog gives false.
template<class Dialog> bool runDialog(const RecordDialogRequest &request)
{
    // Null when no window of the program is active; the dialog then opens without an owner.
    QWidget *owner = QApplication::activeWindow();
    return ShowModalAndFree(new Dialog(owner, request.dataset, request.gender)) ==
           QDialog::Accepted;
}

// Kept apart from the template because this constructor takes a fourth argument, the request's
// tables.
bool runBarStyle(const RecordDialogRequest &request)
{
    QWidget *owner = QApplication::activeWindow();
    return ShowModalAndFree(new TFormBarStyle(owner, request.dataset, request.gender,
                                              request.tables)) == QDialog::Accepted;
}

// The map is built on the first call and shared by later ones. Keys match exactly, case included:
// "CLIENT" is found, "Client" is not. DEPART and PRODUCER open the same TFormDepart, which can
// tell them apart only by the dataset and gender of the request.
const QHash<QString, Opener> &recordDialogs()
{
    static const QHash<QString, Opener> dialogs{
        {QStringLiteral("CLIENT"), &runDialog<TFormClient>},
        {QStringLiteral("INVOICE"), &runDialog<TFormInvoice>},
        {QStringLiteral("GOOD"), &runDialog<TFormGood>},
        {QStringLiteral("PRICE"), &runDialog<TFormPrice>},
        {QStringLiteral("OPERATION"), &runDialog<TFormOper>},
        {QStringLiteral("DEPART"), &runDialog<TFormDepart>},
        {QStringLiteral("PRODUCER"), &runDialog<TFormDepart>},
        {QStringLiteral("MEASURE"), &runDialog<TFormMeasure>},
        {QStringLiteral("CONFIG"), &runDialog<TFormConfig>},
        {QStringLiteral("TEXTSTYLE"), &runDialog<TFormTextStyle>},
        {QStringLiteral("BARSTYLE"), &runBarStyle},
    };
    return dialogs;
}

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
    // Reached only by a value outside the enumerators; without a default label the compiler can
    // warn when a new one is not handled.
    return QMessageBox::NoIcon;
}

// Gives the name isOpen looks for among the child windows, so it has to stay equal to the
// component name of the window itself. Windows without such a name yield an empty string.
QString componentName(ProgramWindow window)
{
    switch (window) {
    case ProgramWindow::ClientList:
        return QStringLiteral("FormClientList");
    case ProgramWindow::MoveList:
        return QStringLiteral("FormMoveList");
    case ProgramWindow::PriceList:
        return QStringLiteral("FormPriceList");
    case ProgramWindow::Payment:
    case ProgramWindow::Labels:
    case ProgramWindow::InvoicePrint:
        break;
    }
    return QString();
}

} // namespace

AppServices::AppServices() = default;
AppServices::~AppServices() = default;

bool AppServices::hasRecordDialog(const QString &table) const
{
    return recordDialogs().contains(table);
}

bool AppServices::openRecordDialog(const RecordDialogRequest &request)
{
    // An unknown table gives a null pointer, and the && then returns false without a call. False
    // therefore means either no dialog or one not accepted; hasRecordDialog tells the two cases
    // apart.
    const Opener open = recordDialogs().value(request.table);
    return open && open(request);
}

bool AppServices::confirm(const QString &text)
{
    // Only an explicit Yes counts as consent; every other result is a refusal.
    return AppMessageBox(text, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::No) == QMessageBox::Yes;
}

void AppServices::message(const QString &text, MessageIcon icon)
{
    AppMessageBox(text, boxIcon(icon), QMessageBox::Ok);
}

bool AppServices::isOpen(ProgramWindow window) const
{
    const QString name = componentName(window);
    // The empty name of Payment, Labels and InvoicePrint ends the test here, so these are reported
    // as not open even while their dialog shows.
    return !name.isEmpty() && IsChildOpen(name);
}

bool AppServices::isAvailable(ProgramWindow window) const
{
    // Payment and Labels ask the virtual hasDialog, so a derived class that drops one of those
    // dialogs makes its window unavailable too.
    switch (window) {
    case ProgramWindow::ClientList:
    case ProgramWindow::MoveList:
    case ProgramWindow::PriceList:
        return true;
    case ProgramWindow::Payment:
        return hasDialog(ProgramDialog::Payment);
    case ProgramWindow::Labels:
        return hasDialog(ProgramDialog::BarCode);
    case ProgramWindow::InvoicePrint:
        return true;
    }
    return false;
}

bool AppServices::showMovingDialog(MovementKind kind, bool viewOnly)
{
    return ShowMovingDialog(kind, viewOnly);
}

void AppServices::showMoveList(JournalKind kind, bool thisGoodOnly)
{
    ShowMoveList(kind, thisGoodOnly);
}

void AppServices::showPriceList(bool thisGoodOnly)
{
    ShowPriceList(thisGoodOnly);
}

void AppServices::showPayment()
{
    // The dialog comes from the virtual createDialog, so an override there also decides what this
    // command shows.
    if (DM1)
        ShowModalAndFree(createDialog(ProgramDialog::Payment, QApplication::activeWindow(), *DM1));
}

void AppServices::showLabels()
{
    if (DM1)
        ShowModalAndFree(createDialog(ProgramDialog::BarCode, QApplication::activeWindow(), *DM1));
}

void AppServices::previewInvoice(const InvoicePrintout &printout)
{
    if (DM1)
        ShowInvoicePrintout(*DM1, printout);
}

TFormMDI *AppServices::createDictionaries(QWidget *owner, TDM1 &dm)
{
    return CreateFormDict(owner, dm);
}

TFormMDI *AppServices::createClientList(QWidget *owner, TDM1 &dm)
{
    return CreateFormClientList(owner, dm);
}

void AppServices::showQuickMove(MovementKind kind)
{
    ShowQuickMove(kind);
}

void AppServices::findGood(QWidget *owner)
{
    RunFindGood(owner, false);
}

void AppServices::selectMovements()
{
    SelectMovements();
}

bool AppServices::hasDialog(ProgramDialog dialog) const
{
    // This list and the switch in createDialog must name the same dialogs: one listed only here
    // would enable a command that gets null, one listed only there would stay disabled.
    return dialog == ProgramDialog::RecalcPrices || dialog == ProgramDialog::BarCode ||
           dialog == ProgramDialog::DBInfo || dialog == ProgramDialog::DelPayment ||
           dialog == ProgramDialog::Payment || dialog == ProgramDialog::Debts ||
           dialog == ProgramDialog::Profit || dialog == ProgramDialog::IncomeReceived ||
           dialog == ProgramDialog::IncomeSold || dialog == ProgramDialog::AmountRep ||
           dialog == ProgramDialog::InvAll;
}

QDialog *AppServices::createDialog(ProgramDialog dialog, QWidget *owner, TDM1 &dm)
{
    switch (dialog) {
    case ProgramDialog::RecalcPrices:
        return new TFormRecalcPrice(owner, dm);
    case ProgramDialog::BarCode:
        return new TFormBarCode(owner, dm);
    case ProgramDialog::DBInfo:
        return new TFormDBInfo(owner, dm);
    case ProgramDialog::IncomeReceived:
    case ProgramDialog::IncomeSold: {
        // Both income reports share one class; the kind is set before the dialog is returned, so
        // the caller can show it at once.
        auto *income = new TFormIncomeRep(owner, dm);
        income->setKind(dialog == ProgramDialog::IncomeReceived ? IncomeKind::Received
                                                                : IncomeKind::Sold);
        return income;
    }
    case ProgramDialog::AmountRep:
        return new TFormAmountRep(owner, dm);
    case ProgramDialog::InvAll:
        return new TFormInvAll(owner, dm);
    case ProgramDialog::DelPayment:
        return new TFormDelPayment(owner, dm);
    case ProgramDialog::Payment:
        return new TFormPayment(owner, dm);
    case ProgramDialog::Debts:
        return new TFormDebts(owner, dm);
    case ProgramDialog::Profit:
        return new TFormProfit(owner, dm);
    }
    return nullptr;
}
