// The login component over a Firebird server (scripts/server.sh start-test), the one place
// where a password is checked: a wrong password or user fails the login, counts as a failed
// attempt, keeps the open connection and never shows up in an error text or a file.

#include "DbTestEnv.h"
#include "data/sql/SchemaScripts.h"
#include "db/DBFunctions.h"
#include "db/DBVersion.h"
#include "db/TrDBConnect.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStore.h"
#include "platform/sql/Database.h"
#include "platform/sql/ScriptRunner.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/Statement.h"
#include "ui/TrPasswordDlg.h"

#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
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

// Handed to the component in the wrong-login test alone; the dialog test sets no registry key.
const QString kRegKey = QStringLiteral("\\Software\\MercatTest\\Mercat");

// A file that cannot be opened reads as empty text, so a registry or alias file that does not
// exist counts as one without a password in it.
QString fileText(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestDbServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void shouldRefuseWrongLoginAndKeepOpenConnection_data();
    void shouldRefuseWrongLoginAndKeepOpenConnection();
    void shouldKeepDialogOpenAfterWrongPassword();
    void shouldGiveServerDateOverServer();

private:
    std::unique_ptr<DbTestEnv> m_env;
    // Empty while the server can be used. initTestCase fills it once and REQUIRE_SERVER turns it
    // into a skip in each test.
    QString m_skipReason;
    QString m_user;
    QString m_password;
    QString m_serverName;
    // Declared before m_working, so on destruction the connection goes first and the directory
    // with shop.fdb after it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<sql::Database> m_working;
    QStringList m_reported;
};

// Runs once before the tests: finds the running server through its info file and builds one shop
// database that the tests share. An early return leaves m_skipReason set, so a machine without a
// server skips the tests and does not fail them.
void TestDbServer::initTestCase()
{
    m_env = std::make_unique<DbTestEnv>();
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
    // Splits at the first '=', so "A=b=c" gives the key "A" and the value "b=c". Lines without '='
    // or with nothing before it are dropped.
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    // A missing or unreadable number converts to 0. That has to be refused before kill, because
    // pid 0 means the caller's own process group and the check would succeed.
    const qint64 pid = values.value(QStringLiteral("MERCAT_TEST_SERVER_PID")).toLongLong();
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0) {
        m_skipReason =
            QStringLiteral("no test server: the one %1 names is not running").arg(infoPath);
        return;
    }
    m_user = values.value(QStringLiteral("MERCAT_TEST_SERVER_USER"));
    m_password = values.value(QStringLiteral("MERCAT_TEST_SERVER_PASSWORD"));
    // Created inside the server's own directory; the XXXXXX becomes a random suffix, so runs do
    // not share a database file.
    m_dir = std::make_unique<QTemporaryDir>(values.value(QStringLiteral("MERCAT_TEST_SERVER_DIR")) +
                                            QStringLiteral("/tst_db_XXXXXX"));
    QVERIFY(m_dir->isValid());
    m_serverName = QStringLiteral("%1/%2:%3")
                       .arg(values.value(QStringLiteral("MERCAT_TEST_SERVER_HOST")),
                            values.value(QStringLiteral("MERCAT_TEST_SERVER_PORT")),
                            m_dir->filePath(QStringLiteral("shop.fdb")));
    sql::ConnectParams params;
    params.serverName = m_serverName;
    params.user = m_user;
    params.password = m_password;
    sql::ScriptRunner::createDatabase(params, schemaScripts());
}

// Runs before each data row. Without a server it returns early and m_working stays null, which is
// why a test must call REQUIRE_SERVER before it touches the connection.
void TestDbServer::init()
{
    if (!m_skipReason.isEmpty())
        return;
    m_env->reset();
    m_env->writeUserAliases(DbTestEnv::aliasText("Server", "INTRBASE", m_serverName, m_user));
    // Replacing the object drops the previous row's connection, so each row starts disconnected.
    m_working = std::make_unique<sql::Database>();
    m_reported.clear();
}

void TestDbServer::shouldRefuseWrongLoginAndKeepOpenConnection_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    // The empty user stands for the server's real user, which the test fills in from m_user. The
    // password mixes Latin and Cyrillic letters, so the leak checks cover text outside ASCII too.
    QTest::newRow("wrong password") << ""
                                    << "Wrong-Пароль-42";
    QTest::newRow("unknown user") << "NOBODY_HERE"
                                  << "Wrong-Пароль-42";
}

// Logs in correctly, then tries a bad login on the same component and checks that the first
// session is untouched: connection, open cursor, stored user and password.
void TestDbServer::shouldRefuseWrongLoginAndKeepOpenConnection()
{
    REQUIRE_SERVER();
    QFETCH(QString, user);
    QFETCH(QString, password);
    if (user.isEmpty())
        user = m_user;

    TrDBConnect connect;
    connect.setCredentialPrompt(TrPasswordDlg::prompt);
    connect.setDatabase(m_working.get());
    connect.setAfterConnect(CheckDBAfterConnect);
    connect.setRegKey(kRegKey);
    connect.Login(QStringLiteral("Server"), m_user, m_password);
    QVERIFY(m_working->isConnected());
    // One row is fetched and the cursor stays open across the failed login. The second next() can
    // succeed only if the connection and its read transaction survive, so OPERATION needs at least
    // two rows.
    sql::Statement dataset(*m_working);
    dataset.prepare(QStringLiteral("select NAME from OPERATION order by OPID"));
    dataset.execute(m_working->readTransaction());
    QVERIFY(dataset.next());
    // Read after the good login, so the later check measures just the one failure.
    const int attempts = connect.attemptsLeft();

    try {
        connect.Login(QStringLiteral("Server"), user, password);
        QFAIL("the server let a wrong login in");
    } catch (const sql::SqlError &e) {
        QCOMPARE(e.category(), sql::SqlErrorCategory::Server);
        QVERIFY(!e.message().contains(password));
        QVERIFY(!QString::fromUtf8(e.what()).contains(password));
    }
    QCOMPARE(connect.attemptsLeft(), attempts - 1);
    QVERIFY(m_working->isConnected());
    QCOMPARE(m_working->params().user, m_user);
    QVERIFY(dataset.next());
    dataset.closeCursor();
    // In the "wrong password" row both logins use the same user, so there the password is what
    // tells the kept login from the refused one.
    QCOMPARE(connect.user(), m_user);
    QCOMPARE(connect.password(), m_password);
    QCOMPARE(GetDBUserName(m_working.get()), m_user + QStringLiteral(" (БД)"));

    // Pending registry values have to reach the file before its text is searched.
    registry::RegistryStore::user().flush();
    for (const QString &f : {m_env->registryFile(), m_env->userAliasesFile()}) {
        const QString text = fileText(f);
        QVERIFY(!text.contains(password));
        QVERIFY(!text.contains(m_password));
    }
}

void TestDbServer::shouldKeepDialogOpenAfterWrongPassword()
{
    REQUIRE_SERVER();
    TrDBConnect connect;
    connect.setCredentialPrompt(TrPasswordDlg::prompt);
    connect.setDatabase(m_working.get());
    connect.setAfterConnect(CheckDBAfterConnect);
    connect.setDrivers(QStringLiteral("INTRBASE"));
    // The reporter gets an exception_ptr, whose text can be read only by throwing it again;
    // m_reported keeps the texts for the checks after the dialog has closed.
    connect.setErrorReporter([this](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const sql::SqlError &err) {
            m_reported << err.message();
        } catch (const std::exception &err) {
            m_reported << QString::fromUtf8(err.what());
        }
    });
    const QString wrong = QStringLiteral("Wrong-Password-42");
    // Kept outside the lambda because a failed QVERIFY in there leaves the lambda and not the
    // test; the check after Execute also shows that the lambda ran this far.
    bool stayedOpen = false;
    // Registered before Execute, which does not return until the dialog is finished.
    whenModal<TrPasswordDlg>([&](TrPasswordDlg *dlg) {
        dlg->selectAlias(QStringLiteral("Server"));
        QCOMPARE(dlg->EditUser->text(), m_user.toUpper());
        dlg->EditPassword->setText(wrong);
        QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
        stayedOpen = dlg->isVisible();
        QVERIFY(stayedOpen);
        QCOMPARE(dlg->EditPassword->selectedText(), wrong);
        // One failure leaves 2, so a new component starts with 3 attempts.
        QCOMPARE(connect.attemptsLeft(), 2);
        dlg->EditPassword->setText(m_password);
        QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
    });

    QVERIFY(connect.Execute());
    QVERIFY(stayedOpen);
    QVERIFY(m_working->isConnected());
    QCOMPARE(m_reported.size(), 1);
    QVERIFY(!m_reported.first().contains(wrong));
}

void TestDbServer::shouldGiveServerDateOverServer()
{
    REQUIRE_SERVER();
    sql::ConnectParams params;
    params.serverName = m_serverName;
    params.user = m_user;
    params.password = m_password;
    m_working->attach(params);
    // Taken before the query, while the upper bound is read after it, so a run across midnight
    // still passes: before is the 31st, the server answers the 1st, and the current date is by
    // then the 1st.
    const QDate before = QDate::currentDate();
    const QDateTime date = GetServerDate(*m_working, false);
    QVERIFY(date.date() >= before && date.date() <= QDate::currentDate());
    QCOMPARE(date.time(), QTime(0, 0));
}

QTEST_MAIN(TestDbServer)
#include "tst_db_server.moc"
