#pragma once
// What the program calls to enter movements: the movement dialog and the series of quick
// sales and returns at the counter.

// Sets the kind of movement (0 any, 1 receipt, 2 sale, 3 return), inserts a new movement
// unless viewOnly (when the journal is browsing) and shows the movement dialog over the
// current one; after OK the goods' figures are refreshed. True when it closed with OK.
bool ShowMovingDialog(int kind, bool viewOnly);

// The series of quick sales (kind 2) or returns (kind 3): one entry after another until the
// user cancels. Returns the dialog's last result (QDialog::Rejected when the series ended by
// cancelling).
int ShowQuickMove(int kind);
