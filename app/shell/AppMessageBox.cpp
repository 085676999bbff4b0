/*
 * Builds a message box on the stack, runs it modally and returns the button that closed it.
 */
#include "app/shell/AppMessageBox.h"

#include <QApplication>

QMessageBox::StandardButton AppMessageBox(const QString &text, QMessageBox::Icon icon,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, ApplicationTitle(), text, buttons, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("AppMessageBox"));
    // With NoButton the choice of the default button is left to Qt.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}
