#include "goods/ClientListWindow.h"

#include "data/TDM1.h"
#include "goods/TFormClientList.h"

TFormMDI *CreateFormClientList(QWidget *owner)
{
    if (!DM1)
        return nullptr;
    return new TFormClientList(owner, *DM1);
}

void RegisterClientListHooks(TDM1 &dm)
{
    ClientWindowHooks &w = dm.hooks().clientWindow;
    w.isOpen = [] { return TFormClientList::instance() != nullptr; };
    w.caption = [] {
        TFormClientList *window = TFormClientList::instance();
        return window ? window->windowTitle() : QString();
    };
    w.setCaption = [](const QString &caption) {
        if (TFormClientList *window = TFormClientList::instance())
            window->setWindowTitle(caption);
    };
    w.setReceiptsHeading = [](const QString &text) {
        if (TFormClientList *window = TFormClientList::instance())
            window->SetReceiptsHeading(text);
    };
    w.setReceiptPrintVisible = [](bool visible) {
        if (TFormClientList *window = TFormClientList::instance())
            window->SetReceiptPrintVisible(visible);
    };
    w.clearTotals = [] {
        if (TFormClientList *window = TFormClientList::instance())
            window->ClearTotals();
    };
    w.totalsShown = [] {
        TFormClientList *window = TFormClientList::instance();
        return window && window->TotalsShown;
    };
    w.recomputeTotals = [] {
        if (TFormClientList *window = TFormClientList::instance())
            window->BitBtn6Click();
    };
}
