#pragma once
// The application hint: the text the main window shows in the first panel of its status bar
// ("Открытие таблиц ...", the hint of the command under the mouse), set from anywhere.

#include <QString>
#include <functional>

// Sets the application hint and, when the main window's hint handler is installed, calls it
// (the handler copies the text into the status bar and repaints it at once).
void ShowHintText(const QString &text);
// The application hint as last set.
QString ApplicationHint();

using HintHandler = std::function<void(const QString &hint)>;
// Installs the handler (none: no handler); the main window installs its own at creation and
// takes it away when it is destroyed.
void SetHintHandler(HintHandler handler);
bool HasHintHandler();
