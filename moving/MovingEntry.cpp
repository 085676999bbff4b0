/*
 * Starts the two modal dialogs for entering movements over the shared data module. Both functions
 * store the kind, prepare a row in the Moving table, create the dialog on that table and limit the
 * Operation table to the kind before the dialog runs.
 */
#include "moving/MovingEntry.h"

#include "app/shell/ShowModalAndFree.h"
#include "data/TDM1.h"
#include "moving/TFormMoving.h"
#include "moving/TFormQuickMove.h"
#include "platform/dataset/SetTableFilter.h"

#include <QApplication>
#include <QDialog>

namespace {

// The filter of the operations offered for a kind; empty for any movement.
QString operationFilter(MovementKind kind)
{
    // General and WriteOff set no restriction and get the empty filter.
    switch (kind) {
    case MovementKind::Receipt:
        return QStringLiteral("TYPE='1'");
    case MovementKind::Sale:
        return QStringLiteral("DECREASE='S'");
    case MovementKind::Return:
        return QStringLiteral("DECREASE='R'");
    case MovementKind::General:
    case MovementKind::WriteOff:
        break;
    }
    return QString();
}

} // namespace

bool ShowMovingDialog(MovementKind kind, bool viewOnly)
{
    if (!DM1)
        return false;
    DM1->MoveKind = kind;
    ds::SqlTable &moving = DM1->Moving;
    // A table already inserting or editing keeps its pending row; only a browsing one starts a new
    // row.
    if (!viewOnly && moving.state() == ds::DatasetState::Browse)
        moving.insert();
    auto *dialog = new TFormMoving(QApplication::activeWindow(), &moving, Gender::Neuter);
    // Viewing leaves the operations' filter as it was.
    if (!viewOnly)
        ds::SetTableFilter(DM1->Operation, operationFilter(kind));
    const bool ok = ShowModalAndFree(dialog) == QDialog::Accepted;
    if (ok)
        DM1->RefreshAfterGoodChange(QStringLiteral("G"));
    return ok;
}

int ShowQuickMove(MovementKind kind)
{
    if (!DM1)
        return QDialog::Rejected;
    DM1->MoveKind = kind;
    ds::SqlTable &moving = DM1->Moving;
    moving.insert();
    auto *dialog = new TFormQuickMove(QApplication::activeWindow(), kind, &moving);
    // Return keeps its own operations; every other kind is offered those of a sale.
    ds::SetTableFilter(DM1->Operation,
                       operationFilter(kind == MovementKind::Return ? kind : MovementKind::Sale));
    // Each saved entry refreshes the goods and opens the next one in the same window.
    return ShowModalAndFree(dialog);
}
