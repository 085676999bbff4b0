// ziviredid: applies an update script (*.rSql) to the database of an alias and raises its
// version (docs/ziviredid.md). The password comes on standard input, never on the command
// line.

#include "db/DatabaseAliases.h"
#include "platform/sql/Database.h"
#include "platform/sql/SqlError.h"
#include "tools/ziviredid/PasswordInput.h"
#include "tools/ziviredid/ToolArguments.h"
#include "tools/ziviredid/UpdateError.h"
#include "tools/ziviredid/UpdateRunner.h"
#include "tools/ziviredid/UpdateScript.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Whatever ended the run that is none of the failures the tool names.
const int kOtherFailure = 7;

// Flushing after each line makes a command's announcement visible while the command is still
// running, even when the output goes to a pipe or a file.
void printLine(std::FILE *to, const QString &text)
{
    std::fputs(text.toUtf8().constData(), to);
    std::fputc('\n', to);
    std::fflush(to);
}

// Does the whole job and returns 0 for help, for an update carried out and for a database already
// up to date; every failure leaves as an exception for main() to turn into an exit code. The
// command line, script, alias and user are all settled before the password is asked for, so a
// mistake in them is reported without a prompt or a connection.
int run(const QStringList &argv)
{
    const ToolArguments args = ToolArguments::parse(argv);
    if (args.help) {
        printLine(stdout, ToolArguments::usage());
        return 0;
    }
    const UpdateScript script = UpdateScript::read(args.scriptPath);

    const auto alias = DatabaseAliases::find(args.alias);
    if (!alias)
        throw UpdateError(UpdateFailure::Connection,
                          QStringLiteral("Псевдоним «") + args.alias +
                              QStringLiteral("» не найден в списке баз данных (") +
                              DatabaseAliases::userFileName() + QStringLiteral(")."));
    // A -user given on the command line wins over the alias's own USER NAME. An empty -user value
    // counts as not given.
    const QString user =
        args.user.isEmpty() ? alias->param(QStringLiteral("USER NAME")) : args.user;
    if (user.isEmpty())
        throw UpdateError(UpdateFailure::Usage,
                          QStringLiteral("Не указан пользователь БД: нет ни -user, ни USER NAME "
                                         "у псевдонима «") +
                              alias->name + QStringLiteral("»."));
    const QString password = PasswordInput::readLine();

    sql::Database db;
    // Only the attach is wrapped, so an SQL error here is a Connection failure with exit code 4
    // minus one, that is 3, while one that escapes later reaches main() as another failure.
    try {
        db.attach(alias->connectParams(user, password));
    } catch (const sql::SqlError &e) {
        throw UpdateError(UpdateFailure::Connection,
                          QStringLiteral("Не удалось подключиться к базе данных «") + alias->name +
                              QStringLiteral("»:\n") + e.message().trimmed());
    }

    if (args.verbose)
        printLine(stdout, QStringLiteral("Скрипт %1: обновление БД типа %2 с версии %3 до версии "
                                         "%4, команд: %5.")
                              .arg(args.scriptPath, script.dbCode(), script.fromVersion(),
                                   script.toVersion())
                              .arg(script.commands().size()));
    // The runner keeps references to db and script, which both live until this function returns.
    UpdateRunner runner(db, script);
    // Without -v no handlers are set, and the runner skips its notifications.
    if (args.verbose) {
        runner.onSkip([](int first, int last) {
            printLine(stdout,
                      first == last
                          ? QStringLiteral("Команда %1 уже выполнена, пропускается.").arg(first)
                          : QStringLiteral("Команды %1–%2 уже выполнены, пропускаются.")
                                .arg(first)
                                .arg(last));
        });
        runner.onCommand([](int number, int total, const QString &command) {
            printLine(stdout, QStringLiteral("Команда %1 из %2: %3")
                                  .arg(number)
                                  .arg(total)
                                  .arg(UpdateScript::firstLine(command)));
        });
    }
    const UpdateOutcome outcome = runner.run();
    db.detach();

    // Nothing was run in this case, so the summary below, which speaks of an update from one
    // version to another, would be misleading.
    if (outcome.alreadyDone) {
        printLine(stdout, QStringLiteral("База данных «%1» уже имеет версию %2: обновлять нечего.")
                              .arg(alias->name, outcome.versionBefore));
        return 0;
    }
    // The count covers this run only. After resuming a script of 5 commands at counter 2, the line
    // reports 3 carried out and the part added below reports 2 skipped.
    QString summary = QStringLiteral("База данных «%1» обновлена с версии %2 до версии %3 "
                                     "(выполнено команд: %4")
                          .arg(alias->name, outcome.versionBefore, script.toVersion())
                          .arg(outcome.applied);
    if (outcome.skipped > 0)
        summary += QStringLiteral(", пропущено выполненных ранее: %1").arg(outcome.skipped);
    printLine(stdout, summary + QStringLiteral(")."));
    return 0;
}

} // namespace

// Maps the outcome of run() to the process exit code: 0 for success, 1 to 6 from the UpdateError
// kind, and 7 for anything else derived from std::exception or raised by the database layer.
// Errors go to standard error, which leaves standard output to the progress and the summary.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    try {
        // The first argument is the program name, which ToolArguments::parse() doesn't expect.
        return run(app.arguments().mid(1));
    } catch (const UpdateError &e) {
        printLine(stderr, e.message());
        return e.exitCode();
    } catch (const sql::SqlError &e) {
        printLine(stderr, QStringLiteral("Ошибка базы данных:\n") + e.message().trimmed());
        return kOtherFailure;
    } catch (const std::exception &e) {
        printLine(stderr, QStringLiteral("Ошибка: ") + QString::fromUtf8(e.what()));
        return kOtherFailure;
    }
}
