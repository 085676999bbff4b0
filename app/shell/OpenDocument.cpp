/*
 * Starts xdg-open detached, with its standard streams on the null device, and turns to Qt's
 * desktop services if that start fails.
 */
#include "app/shell/OpenDocument.h"

#include <QDesktopServices>
#include <QProcess>

#include <csignal>

bool OpenDocument(const QUrl &url)
{
    QProcess process;
    process.setProgram(QStringLiteral("xdg-open"));
    process.setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString()});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Runs in the child between fork and exec. A signal mask survives exec, so it is emptied here.
    process.setChildProcessModifier([] {
        sigset_t none;
        sigemptyset(&none);
        pthread_sigmask(SIG_SETMASK, &none, nullptr);
    });
    if (process.startDetached())
        return true;
    // Without xdg-open, the toolkit knows the launchers of some desktops of its own.
    return QDesktopServices::openUrl(url);
}
