/*
 * Opens the movement journal on a filtered Moving table and starts its selection dialog.
 * ShowMoveList sets the filter first, then finds or creates the single journal window, and last
 * writes the title, which depends on the filter now on the table. The window is looked up by its
 * object name each time, so no pointer to it is kept here.
 */
#include "moving/MoveListWindow.h"

#include "app/shell/TMainFormMDI.h"
#include "data/Fields.h"
#include "data/SetCaptionSuffix.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "moving/MoveListFilter.h"
#include "moving/TFormMoveFind.h"
#include "moving/TFormMoveList.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/SetTableFilter.h"

#include <QMdiArea>

namespace {

const QString kWindowName = QStringLiteral("FormMoveList");

} // namespace

TFormMoveList *MoveListWindow()
{
    // The cast gives null both when no such window is open and when the one found has another
    // type.
    return qobject_cast<TFormMoveList *>(FindChildWindow(kWindowName));
}

void ShowMoveList(JournalKind kind, bool thisGoodOnly)
{
    TDM1 *dm = DM1;
    if (!dm)
        return;
    // 1-3. The filter of the kind, narrowed to the current good.
    QString filter = MoveListKindFilter(kind, dm->Operation);
    if (thisGoodOnly)
        filter = MoveListGoodFilter(filter, dm->Good.value(fields::Good::GOODID));
    ds::SetTableFilter(dm->Moving, filter);

    // 4. One journal at most.
    TFormMoveList *journal = MoveListWindow();
    if (journal) {
        ShowChild(journal);
    } else {
        TMainFormMDI *frame = TMainFormMDI::mainFrame();
        journal = new TFormMoveList(frame, *dm);
        if (frame) {
            frame->AddChild(journal);
        } else {
            // Without a main frame the journal is shown as a window of its own.
            journal->show();
        }
    }

    // 5-7. The title of the kind and its tail; the good's column only for all goods.
    QString title = MoveListKindTitle(kind);
    if (ds::Field *good = dm->Moving.findField(fields::Moving::GoodLookup))
        good->setVisible(!thisGoodOnly);
    // The good's name takes precedence over the date. The date is added by the table's actual
    // filter, not by the kind.
    if (thisGoodOnly)
        title = SetCaptionSuffix(title, QStringLiteral(" - "),
                                 dm->Good.value(fields::Good::NumName).toString());
    else if (dm->Moving.filter() == MovingDateFilter)
        title = SetCaptionSuffix(title, QStringLiteral(" - "),
                                 QStringLiteral("за ") + ShortDateText(WorkDate));
    journal->setWindowTitle(title);
}

void SelectMovements()
{
    TFormMoveList *journal = MoveListWindow();
    if (!journal || !journal->moveFind())
        return;
    journal->moveFind()->exec();
}
