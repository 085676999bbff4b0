#pragma once
// What the program calls to enter movements: the movement dialog and the series of quick
// sales and returns at the counter.

#include "data/MovementKind.h"

// Sets the kind of movement, inserts a new movement
// unless viewOnly (when the journal is browsing) and shows the movement dialog over the
// current one; after OK the goods' figures are refreshed. True when it closed with OK.
bool ShowMovingDialog(MovementKind kind, bool viewOnly);

// The series of quick sales or returns: one entry after another until the
// user cancels. Returns the dialog's last result (QDialog::Rejected when the series ended by
// cancelling).
int ShowQuickMove(MovementKind kind);
