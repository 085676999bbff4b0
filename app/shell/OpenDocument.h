#pragma once
// Opens a document, a web page or a mail address with the program the desktop has for it
// (xdg-open, else the toolkit's own launchers), as a process of its own that the program does not wait for. The process starts
// with no signal blocked, whatever the program blocks for itself.

#include <QUrl>

// False when the desktop's opener could not be started.
bool OpenDocument(const QUrl &url);
