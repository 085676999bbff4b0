#pragma once
// The program's help commands: contents, keyword index and help by context number, shown in
// one help window for the whole program; the help file and context number of a window or
// control, for the Help buttons and F1.
//
// Help files are named as the program names them ("Mercat.hlp", "DERIVO.HLP",
// "VXCommon.hlp"); HelpBook says where their pages are.

#include <QString>

class QWidget;

namespace help {

class HelpViewer;

// The help window is one for the whole program. Opened while a modal dialog runs, it
// becomes a window of that dialog (so that the dialog does not block it) and closes with it.

// The contents of the help file. Throws HelpError when the program has no such help file.
void ShowHelpContents(const QString &helpFile);
// Its keyword index with the keyword in the search box (see HelpViewer::showIndex). Throws
// HelpError as ShowHelpContents.
bool ShowHelpIndex(const QString &helpFile, const QString &keyword = QString());
// The page of the context number; the contents with a note when the file has no such
// context (then false). Throws HelpError as ShowHelpContents.
bool ShowHelpContext(const QString &helpFile, int context);

// The help window, or none before the first help command.
HelpViewer *Viewer();
// Closes and destroys the help window.
void CloseHelp();

// The help file of the application ("Mercat.hlp" once the program has set it).
void SetApplicationHelpFile(const QString &helpFile);
QString ApplicationHelpFile();

// The help context number of a window or control (0: none).
void SetHelpContext(QWidget *widget, int context);
// The context of the widget, else of the nearest parent that has one; 0 when none has.
int HelpContextOf(const QWidget *widget);
// The help file of a window (a dialog of the component library names its own).
void SetHelpFile(QWidget *widget, const QString &helpFile);
// The file of the widget or its nearest parent that names one, else the application's.
QString HelpFileOf(const QWidget *widget);
// Help for the widget: its context in its help file, or that file's contents when it has
// no context. Throws HelpError as ShowHelpContents.
void ShowHelpFor(const QWidget *widget);

} // namespace help
