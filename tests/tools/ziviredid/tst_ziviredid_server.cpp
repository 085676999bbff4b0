// The update tool over a Firebird server (scripts/server.sh start-test), where the password is
// checked: the one on the tool's standard input is the one that logs in, and a wrong one is
// refused without being repeated.

#include "data/sql/SchemaScripts.h"
#include "platform/sql/Database.h"
#include "platform/sql/ScriptRunner.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"
#include "tests/tools/ziviredid/ToolRun.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <signal.h>

namespace {

// QSKIP returns from the function it is written in, so this must be a macro.
#define REQUIRE_SERVER()                                                                           \
    do {                                                                                           \
        if (!m_skipReason.isEmpty())                                                               \
            QSKIP(qPrintable(m_skipReason));                                                       \
    } while (false)

// The same name heads the section of aliases.ini, is passed after -alias and is quoted in the
// refusal message checked below, so all three follow from this constant or must be changed with
// it.
const QString kAlias = QStringLiteral("Сервер");

} // namespace

class TestZiviredidServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void shouldLogInWithThePasswordOfStandardInputOnly_data();
    void shouldLogInWithThePasswordOfStandardInputOnly();

private:
    QString version();

    // Empty means the server answers. When initTestCase() fills it and returns, m_db, m_dir and
    // m_config are still null, so a test has to go through REQUIRE_SERVER() before it touches
    // them.
    QString m_skipReason;
    QString m_user;
    QString m_password;
    // The database lies in m_dir, below the directory named by the server's info file. The alias
    // file and the script lie in m_config, the directory handed to the tool.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_config;
    QString m_script;
    std::unique_ptr<sql::Database> m_db;
};

// Prepares one database, one alias file and one script for all rows. A missing info file or a dead
// server is a reason to skip, while a failure after that point fails the test.
void TestZiviredidServer::initTestCase()
{
    QString infoPath = qEnvironmentVariable("MERCAT_TEST_SERVER_INFO");
    if (infoPath.isEmpty())
        infoPath = QStringLiteral(MERCAT_DEFAULT_TEST_SERVER_INFO);
    QFile file(infoPath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_skipReason = QStringLiteral("no test server: %1 is missing (scripts/server.sh "
                                      "start-test starts one)")
                           .arg(infoPath);
        return;
    }
    QHash<QString, QString> values;
    // The line is cut at its first '=', so "A=b=c" gives the key A with the value "b=c". Lines
    // without '=' or with nothing before it are passed over.
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    const qint64 pid = values.value(QStringLiteral("MERCAT_TEST_SERVER_PID")).toLongLong();
    // Signal 0 is not delivered; kill() only reports whether the process exists and may be
    // signalled. A missing or non-numeric value reads as 0, and since kill() takes 0 and negative
    // numbers for groups of processes, they are ruled out first.
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0) {
        m_skipReason =
            QStringLiteral("no test server: the one %1 names is not running").arg(infoPath);
        return;
    }
    m_user = values.value(QStringLiteral("MERCAT_TEST_SERVER_USER"));
    m_password = values.value(QStringLiteral("MERCAT_TEST_SERVER_PASSWORD"));
    m_dir = std::make_unique<QTemporaryDir>(values.value(QStringLiteral("MERCAT_TEST_SERVER_DIR")) +
                                            QStringLiteral("/tst_ziviredid_XXXXXX"));
    QVERIFY(m_dir->isValid());
    sql::ConnectParams params;
    // Gives host/port:file. The arguments are put in by a single arg() call, so a percent sign in
    // one of them is not taken for a place marker.
    params.serverName = QStringLiteral("%1/%2:%3")
                            .arg(values.value(QStringLiteral("MERCAT_TEST_SERVER_HOST")),
                                 values.value(QStringLiteral("MERCAT_TEST_SERVER_PORT")),
                                 m_dir->filePath(QStringLiteral("shop.fdb")));
    params.user = m_user;
    params.password = m_password;
    sql::ScriptRunner::createDatabase(params, schemaScripts());
    m_db = std::make_unique<sql::Database>();
    m_db->attach(params);

    m_config = std::make_unique<QTemporaryDir>();
    QFile aliases(m_config->filePath(QStringLiteral("aliases.ini")));
    QVERIFY(aliases.open(QIODevice::WriteOnly));
    // The alias carries the user but no password, which leaves standard input as the place the
    // tool is given one.
    aliases.write(QStringLiteral("[%1]\nDRIVER=INTRBASE\nSERVER NAME=%2\nUSER NAME=%3\n")
                      .arg(kAlias, params.serverName, m_user)
                      .toUtf8());
    m_script = m_config->filePath(QStringLiteral("update.rSql"));
    QFile script(m_script);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Setting MEASURE to itself leaves the data as it was, so the trace the test looks for is the
    // version moving from 1.2.2 to 1.2.3.
    script.write("UPGRADE MERCAT FROM 1.2.2 TO 1.2.3;\n"
                 "UPDATE CONFIG SET MEASURE = MEASURE;\n");
}

void TestZiviredidServer::cleanupTestCase()
{
    // After a skip there is no database object, and after a failed attach() there is no connection
    // to drop through.
    if (m_db && m_db->isConnected())
        m_db->drop();
}

// Returns VERSION and COUNTER joined, as in "1.2.3/0", or an empty string if R_VERSION has no row.
// Each call starts its own transaction, so it sees what the tool's process has committed.
QString TestZiviredidServer::version()
{
    sql::Transaction tr(*m_db, sql::TransactionMode::ReadOnly);
    tr.start();
    sql::Statement st(*m_db);
    st.prepare(QStringLiteral("SELECT VERSION || '/' || COUNTER FROM R_VERSION"), &tr);
    st.execute(tr);
    const QString v = st.next() ? st.value(0).toString() : QString();
    st.closeCursor();
    tr.commit();
    return v;
}

void TestZiviredidServer::shouldLogInWithThePasswordOfStandardInputOnly_data()
{
    QTest::addColumn<QString>("input"); // %1 stands for the right password
    QTest::addColumn<int>("exitCode");

    QTest::newRow("the right one") << "%1\n" << 0;
    QTest::newRow("a line ended by CR LF") << "%1\r\n" << 0;
    QTest::newRow("no line break before the end") << "%1" << 0;
    // The right password stands on the second line, so exit code 3 shows that the tool does not go
    // on to try it.
    QTest::newRow("only the first line counts") << "wrong\n%1\n" << 3;
    // The wrong password contains the right one, so the later search of the output for m_password
    // would also find this wrong one repeated.
    QTest::newRow("a wrong one") << "wrong-%1\n" << 3;
    QTest::newRow("none") << "" << 3;
}

void TestZiviredidServer::shouldLogInWithThePasswordOfStandardInputOnly()
{
    REQUIRE_SERVER();
    QFETCH(QString, input);
    QFETCH(int, exitCode);
    // A successful row leaves version 1.2.3 behind. Going back to 1.2.2 gives every row the
    // version the script upgrades from, whatever order the rows run in.
    sql::ScriptRunner::run(*m_db, QStringLiteral("UPDATE R_VERSION SET VERSION = '1.2.2', "
                                                 "COUNTER = 0;"));

    const ToolRun run =
        ToolRun::start({QStringLiteral("r"), m_script, QStringLiteral("-alias"), kAlias},
                       m_config->path(), input.arg(m_password));
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    // A refused login must leave the database untouched, which the unchanged 1.2.2/0 proves beyond
    // the exit code.
    QCOMPARE(version(), exitCode == 0 ? QStringLiteral("1.2.3/0") : QStringLiteral("1.2.2/0"));
    if (exitCode != 0)
        QVERIFY2(run.err.contains(QStringLiteral("Не удалось подключиться к базе данных «Сервер»")),
                 qPrintable(run.err));
    QVERIFY(!run.err.contains(m_password));
    QVERIFY(!run.out.contains(m_password));
}

QTEST_GUILESS_MAIN(TestZiviredidServer)
#include "tst_ziviredid_server.moc"
