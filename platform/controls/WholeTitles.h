#pragma once
// Keeps the captions of the program's dialogs and message boxes whole: a box is made at least
// as wide as its title bar needs for the caption (a message box is otherwise only as wide as
// its text and its title is cut), never wider than the screen.

class QWidget;

namespace ctl {

// The width a window's title bar needs for its caption, its icon and its buttons.
int TitleWidth(const QWidget *window);
// From now on every dialog and message box of the application is shown at least that wide.
void KeepDialogTitlesWhole();

} // namespace ctl
