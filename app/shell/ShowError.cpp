/*
 * Brings a caught exception to the installed TErrorHandler or, without one, to a plain message.
 * HandleException and both reporter functions end in ShowError. It looks the handler up at each
 * call, so a reporter set early still reaches a handler installed later.
 */
#include "app/shell/ShowError.h"
#include "platform/resources/ApplicationTitle.h"

#include "app/shell/TErrorHandler.h"
#include "platform/errors/AbortError.h"
#include "platform/errors/ErrorBoundary.h"

#include <QApplication>
#include <QMessageBox>

void ShowError(std::exception_ptr error)
{
    if (!error)
        return;
    if (TErrorHandler *handler = TErrorHandler::installed()) {
        handler->handleException(error);
        return;
    }
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const AbortError &) {
        return;
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("Неизвестная ошибка");
    }
    // A message box needs a QApplication; without one the text goes to Qt's message log.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QMessageBox::critical(nullptr, ApplicationTitle(), text);
    else
        qCritical("%s", qPrintable(text));
}

void HandleException()
{
    ShowError(std::current_exception());
}

std::function<void(std::exception_ptr)> ApplicationErrorReporter()
{
    return [](std::exception_ptr error) { ShowError(error); };
}

bool InstallShellErrorReporter()
{
    SetErrorBoundaryReporter(&ShowError);
    return true;
}
