// The program's entry point: the application object, the resource library, one program
// session and its message loop.

#include "app/CoreDumps.h"
#include "app/ProgramSession.h"
#include "app/TMainForm.h"
#include "app/TerminationWatcher.h"
#include "app/shell/AppMessageBox.h"
#include "app/shell/ShowError.h"
#include "app/shell/TrApplication.h"
#include "data/WorkDate.h"
#include "db/LoginValues.h"
#include "platform/controls/DateEdit.h"
#include "platform/help/Help.h"
#include "platform/registry/AppRegKey.h"
#include "platform/resources/ResourceError.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/VersionInfo.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <cstdio>
#include <cstring>

namespace {

// A failure before any window: on the standard error output, and in a message box when the
// program runs on a screen a user sees.
void showStartFailure(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        QMessageBox::critical(nullptr, ApplicationTitle(), text);
}

} // namespace

int main(int argc, char *argv[])
{
    // The one command-line request: the version, with no window and no database.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        const resources::VersionInfo &version = resources::VersionInfo::program();
        std::printf("%s %s\n", version.productName().toUtf8().constData(),
                    version.fileVersion().toUtf8().constData());
        return 0;
    }
    // First of all: the password typed at the login must not end up in a core file.
    if (!CoreDumps::disable())
        std::fprintf(stderr, "Core dumps could not be turned off.\n");
    // Before any thread starts: a request to stop is read by the user-interface thread alone.
    TerminationWatcher::blockSignals();
    TrApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mercat"));
    QApplication::setOrganizationName(QStringLiteral("Mercat"));
    SetApplicationTitle(QStringLiteral("Комиссионный магазин"));
    help::SetApplicationHelpFile(QStringLiteral("Mercat.hlp"));
    // Every text of the program is Russian; so are its dates and numbers.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Qt's own texts too: the buttons of message boxes ("Да", "Нет"), the file dialogs.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/mercat.svg")));
    // A date edit left empty opens its calendar on the working date.
    ctl::DateEdit::setDefaultDateSource(
        [] { return WorkDate.isValid() ? WorkDate : QDate::currentDate(); });
    TerminationWatcher termination;

    resources::ResourceModule library;
    try {
        library = resources::LoadResLibrary(resources::ResLibraryName(),
                                            resources::ResourceModule::program());
    } catch (const resources::ResourceError &e) {
        showStartFailure(e.message());
        return 1;
    }
    if (library.isNull())
        return 1;

    // The alias "Mercat" and its embedded database when nothing is registered yet.
    try {
        EnsureDefaultLogin(registry::AppSettingsKey());
    } catch (...) {
        HandleException();
    }

    int result = 0;
    {
        ProgramSession session;
        const bool connected = session.start();
        if (connected && !termination.terminated()) {
            session.mainForm()->show();
            result = app.exec();
        }
    }
    resources::FreeResLibrary(library);
    return result;
}
