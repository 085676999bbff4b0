/*
 * Brings a database from one version to the next so that an interrupted run can be continued.
 * run() reads the R_VERSION record, compares it with the script and refuses a mismatch before
 * writing anything. It then passes each command not yet counted to countAndRun(), which commits
 * the command and its count together, and finishes with raiseVersion(). The type, version and
 * counter held in the members tie these steps together: each update of R_VERSION names them in its
 * WHERE clause, so a record altered by someone else matches no row and stops the run.
 */
#include "tools/ziviredid/UpdateRunner.h"

#include "db/DBVersion.h"
#include "platform/sql/Database.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"
#include "tools/ziviredid/UpdateError.h"

namespace {

QString serverMessage(const sql::SqlError &e)
{
    return e.message().trimmed();
}

// The counted commands, as a reader of the messages says it.
QString counterText(int counter)
{
    return QStringLiteral("выполнено команд перехода на следующую версию: %1").arg(counter);
}

// What the person who started the update does next, after command index + 1 failed.
QString resumeAdvice(int index)
{
    // The index is zero-based, so it is also the number of commands already committed. With index
    // 4 the text says that commands 1–4 are done and command 5 must be corrected. The earlier
    // commands must stay as they are because the next run skips by count alone and does not
    // compare their text.
    const QString done =
        index == 0 ? QStringLiteral("Ни одна команда скрипта не выполнена. ")
        : index == 1
            ? QStringLiteral("Команда 1 выполнена и учтена в R_VERSION.COUNTER. ")
            : QStringLiteral("Команды 1–%1 выполнены и учтены в R_VERSION.COUNTER. ").arg(index);
    return done + QStringLiteral("Исправьте команду %1, не меняя команд перед ней, и запустите "
                                 "обновление снова: выполненные команды повторены не будут.")
                      .arg(index + 1);
}

} // namespace

// Both arguments are kept by reference, so the database and the script must outlive the runner.
UpdateRunner::UpdateRunner(sql::Database &db, const UpdateScript &script)
    : m_db(db), m_script(script)
{}

void UpdateRunner::onSkip(std::function<void(int, int)> handler)
{
    m_onSkip = std::move(handler);
}

void UpdateRunner::onCommand(std::function<void(int, int, const QString &)> handler)
{
    m_onCommand = std::move(handler);
}

UpdateOutcome UpdateRunner::run()
{
    try {
        ReadDBVersion(m_db);
    } catch (const sql::SqlError &e) {
        throw UpdateError(UpdateFailure::VersionRecord,
                          QStringLiteral("Не удалось прочитать версию базы данных (R_VERSION):\n") +
                              serverMessage(e));
    }
    // These values come from the read just above, so the order matters. The members are the
    // expected state for the guarded updates, and only m_counter moves during the run.
    m_dbCode = DBCode();
    m_version = DBVersion();
    m_counter = DBCounter();
    if (m_dbCode.isEmpty())
        throw UpdateError(UpdateFailure::VersionRecord,
                          QStringLiteral("В таблице R_VERSION нет записи о типе и версии базы "
                                         "данных."));

    const int total = int(m_script.commands().size());
    UpdateOutcome outcome;
    outcome.versionBefore = m_version;

    if (!CheckDBType(m_script.dbCode(), false))
        throw UpdateError(UpdateFailure::Refused,
                          QStringLiteral("Скрипт предназначен для базы данных типа ") +
                              m_script.dbCode() + QStringLiteral(", а эта база данных имеет тип ") +
                              m_dbCode + QStringLiteral(". База данных не изменена."));
    // The counter must be zero as well: a database at the target version with commands counted has
    // begun another update, and it falls through to the refusal below.
    if (SameDBVersion(m_version, m_script.toVersion()) && m_counter == 0) {
        outcome.alreadyDone = true;
        return outcome;
    }
    if (!SameDBVersion(m_version, m_script.fromVersion()))
        throw UpdateError(
            UpdateFailure::Refused,
            QStringLiteral("Скрипт обновляет базу данных версии ") + m_script.fromVersion() +
                QStringLiteral(" до версии ") + m_script.toVersion() +
                QStringLiteral(", а база данных имеет версию ") + m_version +
                (m_counter > 0 ? QStringLiteral(" (") + counterText(m_counter) + QLatin1Char(')')
                               : QString()) +
                QStringLiteral(". Нужен скрипт обновления с версии ") + m_version +
                QStringLiteral(". База данных не изменена."));
    // A counter equal to total is accepted. It means every command was committed but the version
    // was not raised, so the loop below does nothing and only raiseVersion() runs. A counter above
    // total cannot belong to this script.
    if (m_counter < 0 || m_counter > total)
        throw UpdateError(UpdateFailure::Refused,
                          QStringLiteral("База данных версии ") + m_version +
                              QStringLiteral(" отмечена как ") + counterText(m_counter) +
                              QStringLiteral(", а в скрипте обновления до версии ") +
                              m_script.toVersion() +
                              QStringLiteral(" команд %1: это не тот скрипт, с которым "
                                             "обновление начиналось. База данных не "
                                             "изменена.")
                                  .arg(total));

    outcome.skipped = m_counter;
    if (m_counter > 0 && m_onSkip)
        m_onSkip(1, m_counter);
    // The counter is the index of the first command still to run. With 5 commands and a counter of
    // 2, the skip handler gets (1, 2), commands 3, 4 and 5 run, applied ends at 3 and m_counter at
    // 5. Inside the loop m_counter equals i before each call, which the guard in countAndRun()
    // depends on.
    for (int i = m_counter; i < total; ++i) {
        // The handler is told before the command runs, so the last command announced is the one
        // that failed if the run stops here.
        if (m_onCommand)
            m_onCommand(i + 1, total, m_script.commands().at(i));
        countAndRun(i);
        ++outcome.applied;
    }
    raiseVersion();
    return outcome;
}

// Counts and runs one command in a single transaction, so neither is committed without the other.
// The two try blocks separate the causes: an SQL error while counting is a VersionRecord failure
// and the command has not been started, while an error from the command or the commit is a Command
// failure.
void UpdateRunner::countAndRun(int index)
{
    const int total = int(m_script.commands().size());
    const QString &command = m_script.commands().at(index);
    sql::Transaction tr(m_db, sql::TransactionMode::ReadWrite);
    try {
        tr.start();
        // The count goes first: it locks the row, so that a second run of the same update
        // waits or fails here instead of running the command once more beside this one.
        sql::Statement count(m_db);
        count.prepare(QStringLiteral("UPDATE R_VERSION SET COUNTER = COUNTER + 1 WHERE DBCODE = "
                                     ":DBCode AND VERSION = :Version AND COUNTER = :Counter"),
                      &tr);
        count.setParam(QStringLiteral("DBCode"), m_dbCode);
        count.setParam(QStringLiteral("Version"), m_version);
        count.setParam(QStringLiteral("Counter"), m_counter);
        count.execute(tr);
        // No row matches when the type, version or counter has changed since it was read, so the
        // command is not run on top of someone else's progress.
        if (count.rowsAffected() != 1)
            throw UpdateError(UpdateFailure::VersionRecord,
                              QStringLiteral("Запись R_VERSION изменилась во время обновления "
                                             "(не идёт ли то же обновление ещё раз?). Команда %1 "
                                             "не выполнена.")
                                  .arg(index + 1));
    } catch (const sql::SqlError &e) {
        throw UpdateError(UpdateFailure::VersionRecord,
                          QStringLiteral("Не удалось отметить команду %1 в R_VERSION.COUNTER; "
                                         "команда не выполнена:\n")
                                  .arg(index + 1) +
                              serverMessage(e));
    }
    try {
        sql::Statement st(m_db);
        st.prepare(command, &tr);
        st.execute(tr);
        st.closeCursor();
        // DDL is done at commit: its failure is the command's failure too.
        tr.commit();
    } catch (const sql::SqlError &e) {
        // The rollback takes the count back along with the command, so the next run starts again
        // at this same command. It is asked for only while the transaction is still active.
        if (tr.isActive())
            tr.rollback();
        // Only the first line of the command is quoted, to keep a long statement from burying the
        // server's message and the advice.
        throw UpdateError(UpdateFailure::Command,
                          QStringLiteral("Команда %1 из %2 не выполнена: %3\n")
                                  .arg(index + 1)
                                  .arg(total)
                                  .arg(UpdateScript::firstLine(command)) +
                              serverMessage(e) + QLatin1Char('\n') + resumeAdvice(index));
    }
    // Reached only after the commit, so the member never runs ahead of the COUNTER stored in the
    // database.
    ++m_counter;
}

// Writes the new version and sets COUNTER back to zero in one statement, so the following script
// starts from its first command. If this step fails, the counter stays at the full number of
// commands and a repeated run comes straight back here.
void UpdateRunner::raiseVersion()
{
    try {
        sql::Transaction tr(m_db, sql::TransactionMode::ReadWrite);
        tr.start();
        sql::Statement raise(m_db);
        raise.prepare(QStringLiteral("UPDATE R_VERSION SET VERSION = :NewVersion, COUNTER = 0 "
                                     "WHERE DBCODE = :DBCode AND VERSION = :Version AND COUNTER "
                                     "= :Counter"),
                      &tr);
        raise.setParam(QStringLiteral("NewVersion"), m_script.toVersion());
        raise.setParam(QStringLiteral("DBCode"), m_dbCode);
        // This is the version the run started from, since the record still holds it until this
        // update. After 5 commands the guard expects the old version with COUNTER = 5.
        raise.setParam(QStringLiteral("Version"), m_version);
        raise.setParam(QStringLiteral("Counter"), m_counter);
        raise.execute(tr);
        if (raise.rowsAffected() != 1)
            throw UpdateError(UpdateFailure::VersionRecord,
                              QStringLiteral("Запись R_VERSION изменилась во время обновления: "
                                             "версия не повышена."));
        tr.commit();
    } catch (const sql::SqlError &e) {
        throw UpdateError(UpdateFailure::VersionRecord,
                          QStringLiteral("Все команды выполнены, но версию в R_VERSION повысить "
                                         "не удалось:\n") +
                              serverMessage(e));
    }
}
