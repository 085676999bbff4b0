#pragma once
// What the program calls to reach the movement journal: opening it with a kind (for all goods
// or the data module's current good only) and the selection command "&Выбрать..." while the
// journal is active. The journal follows a change of the working date by itself when it shows
// the working day (the working-date dialog moves the filter and the caption's date).

#include "data/JournalKind.h"

class TFormMoveList;

// Sets the kind's filter on the Moving table (narrowed to the current good when
// thisGoodOnly), opens the journal or brings it to the front, and sets its title.
void ShowMoveList(JournalKind kind, bool thisGoodOnly);

// Opens the journal's selection dialog modally; nothing while the journal is not open.
void SelectMovements();

// The open journal window; none when it is closed.
TFormMoveList *MoveListWindow();
