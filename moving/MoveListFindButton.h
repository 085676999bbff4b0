#pragma once
// The main window's find tool button SBFind (the tool button of "&Выбрать..."), shown pressed
// while a selection made in the movement selection dialog is active. The pressed state is
// kept here and put back whenever the frame redraws the button from its action.

class QToolButton;

// The frame's tool button of AFilter, named "SBFind"; none without a main frame.
QToolButton *FindToolButton();
void SetFindPressed(bool pressed);
bool FindPressed();
