#pragma once
// The program's question and message boxes: a standard message box captioned with the
// application title.

#include "platform/resources/ApplicationTitle.h"

#include <QMessageBox>
#include <QString>

// Shows the box modally over the active window and returns the button pressed (Escape and
// the close box give the box's escape button: No, Cancel or the only button).
QMessageBox::StandardButton
AppMessageBox(const QString &text, QMessageBox::Icon icon,
              QMessageBox::StandardButtons buttons = QMessageBox::Ok,
              QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
