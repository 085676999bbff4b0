/*
 * Opens the price journal on the Price table, filtered either to the current good or by date. The
 * filter is set before the window is looked up, and ShowRows then tells a new or reopened journal
 * which of the two views it has.
 */
#include "moving/PriceWindows.h"

#include "app/shell/TMainFormMDI.h"
#include "data/Fields.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "moving/TFormPriceList.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/SetTableFilter.h"

void ShowPriceList(bool thisGoodOnly)
{
    TDM1 *dm = DM1;
    if (!dm)
        return;
    if (thisGoodOnly)
        ds::SetTableFilter(dm->Price, QStringLiteral("GOOD=") +
                                          dm->Good.fieldByName(fields::Good::GOODID)->asString());
    else
        ds::SetTableFilter(dm->Price, PriceDateFilter);

    // Without a main frame the filter is still set, but no journal opens.
    TMainFormMDI *frame = TMainFormMDI::mainFrame();
    TFormPriceList *journal = nullptr;
    if (frame) {
        journal = qobject_cast<TFormPriceList *>(
            frame->FindChild(QLatin1String(TFormPriceList::ComponentName)));
        if (journal) {
            frame->ShowChild(journal);
        } else {
            journal = new TFormPriceList(frame, *dm);
            frame->AddChild(journal);
        }
    }
    if (journal)
        journal->ShowRows(thisGoodOnly);
}
