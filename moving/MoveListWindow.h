#pragma once
// What the program calls to reach the movement journal: opening it with a kind (for all goods
// or the data module's current good only) and the selection command "&Выбрать..." while the
// journal is active. The journal follows a change of the working date by itself when it shows
// the working day (the working-date dialog moves the filter and the caption's date).

class TFormMoveList;

// Kinds: 0 the working day, 1 receipts, 2 sales, 3 returns, 5 payouts, 6 every movement.
// Sets the kind's filter on the Moving table (narrowed to the current good when
// thisGoodOnly), opens the journal or brings it to the front, and sets its title.
void ShowMoveList(int kind, bool thisGoodOnly);

// Opens the journal's selection dialog modally; nothing while the journal is not open.
void SelectMovements();

// The open journal window; none when it is closed.
TFormMoveList *MoveListWindow();
