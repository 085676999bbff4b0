// The Firebird client layer over a Firebird server (scripts/server.sh start-test): attach by
// host/port:path, the server's refusal of a wrong login, text through the wire, cancelling;
// and the embedded engine's lock folder, checked here before this process opens any file.

#include "platform/sql/ConnectParams.h"
#include "platform/sql/Database.h"
#include "platform/sql/ScriptRunner.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <ibase.h>
#include <signal.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace sql;

namespace {

// Restores an environment variable when the test ends.
class EnvGuard
{
public:
    // The old value is read when the guard is made, so create the guard before changing the
    // variable. The name is kept as a bare pointer and must outlive the guard, as a string literal
    // does.
    explicit EnvGuard(const char *name)
        : m_name(name), m_was(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name))
    {}
    ~EnvGuard()
    {
        if (m_was)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    // qgetenv gives an empty array both for an unset variable and for an empty one; this flag
    // tells them apart, so that the destructor unsets only what was unset.
    bool m_was;
    QByteArray m_value;
};

} // namespace

// QSKIP leaves only the function it is written in: a macro, so that it ends the test itself.
#define REQUIRE_SERVER()                                                                           \
    do {                                                                                           \
        if (!m_skipReason.isEmpty())                                                               \
            QSKIP(qPrintable(m_skipReason));                                                       \
    } while (false)

// Qt Test calls initTestCase first wherever it is declared, then the other slots in order. The
// lock folder cases come before every case that creates a database, and they run without a server
// because they do not use REQUIRE_SERVER.
class TestSqlServer : public QObject
{
    Q_OBJECT

private slots:
    void shouldPointFirebirdLockAtPrivateFolder_data();
    void shouldPointFirebirdLockAtPrivateFolder();
    void shouldRefuseLockFolderOthersCanReach();

    void initTestCase();
    void shouldCreateAndAttachThroughServer_data();
    void shouldCreateAndAttachThroughServer();
    void shouldRefuseWrongLogin_data();
    void shouldRefuseWrongLogin();
    void shouldCarryTextThroughServer();
    void shouldCancelQueryOnServer();

private:
    ConnectParams serverParams(const QString &fileName) const;

    // Empty when a server was found. Otherwise it holds the reason that REQUIRE_SERVER reports,
    // and the members below keep their initial values.
    QString m_skipReason;
    QString m_host;
    int m_port = 0;
    QString m_user;
    QString m_password;
    QString m_databases;
    // A pointer, because the parent folder is known only after initTestCase has read the server's
    // details; it stays null when there is no server.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSqlServer::shouldPointFirebirdLockAtPrivateFolder_data()
{
    QTest::addColumn<bool>("lockSet");
    QTest::addColumn<bool>("runtimeDir");
    QTest::newRow("runtime folder") << false << true;
    QTest::newRow("no runtime folder") << false << false;
    QTest::newRow("already set") << true << true;
}

void TestSqlServer::shouldPointFirebirdLockAtPrivateFolder()
{
    QFETCH(bool, lockSet);
    QFETCH(bool, runtimeDir);
    // Both guards stand before the first check, since a failed check returns from the function and
    // the environment must still be put back for the next row.
    EnvGuard lock("FIREBIRD_LOCK");
    EnvGuard runtime("XDG_RUNTIME_DIR");
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    if (lockSet)
        qputenv("FIREBIRD_LOCK", "/somewhere/chosen");
    else
        qunsetenv("FIREBIRD_LOCK");
    if (runtimeDir)
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(tmp.path()));
    else
        qunsetenv("XDG_RUNTIME_DIR");

    // Reads the two variables set above and leaves its choice in FIREBIRD_LOCK, the result
    // examined from here on.
    Database::prepareEnvironment();

    const QString folder = qEnvironmentVariable("FIREBIRD_LOCK");
    // A folder chosen by the user is left as it is. The path here need not exist, so the checks of
    // the folder itself are skipped.
    if (lockSet) {
        QCOMPARE(folder, QStringLiteral("/somewhere/chosen"));
        return;
    }
    // Without a runtime folder the name carries the user id, so that users sharing /tmp get
    // separate folders: user 1000 gets /tmp/mercat-firebird-1000.
    const QString expected = runtimeDir ? tmp.path() + QStringLiteral("/mercat-firebird")
                                        : QStringLiteral("/tmp/mercat-firebird-%1").arg(::getuid());
    QCOMPARE(folder, expected);
    struct stat info;
    // lstat does not follow symbolic links, so a link to a directory would fail the S_ISDIR check
    // below.
    QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    QVERIFY(S_ISDIR(info.st_mode));
    QCOMPARE(info.st_uid, ::getuid());
    // The mask drops the file type bits from st_mode; what is left must be full access for the
    // owner and none for others.
    QCOMPARE(int(info.st_mode & 0777), 0700);
}

void TestSqlServer::shouldRefuseLockFolderOthersCanReach()
{
    EnvGuard lock("FIREBIRD_LOCK");
    EnvGuard runtime("XDG_RUNTIME_DIR");
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    qunsetenv("FIREBIRD_LOCK");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(tmp.path()));
    const QByteArray folder = QFile::encodeName(tmp.path() + QStringLiteral("/mercat-firebird"));
    QCOMPARE(::mkdir(folder.constData(), 0777), 0);
    // mkdir cuts its mode by the umask, for instance 0777 to 0755 with a umask of 022. chmod is
    // not subject to it and makes the folder writable by everybody, as the case needs.
    QCOMPARE(::chmod(folder.constData(), 0777), 0);
    try {
        Database::prepareEnvironment();
        QFAIL("a folder everybody may write was taken for the locks");
    } catch (const SqlError &e) {
        QCOMPARE(e.category(), SqlErrorCategory::Connection);
        QCOMPARE(e.code(), int(LockFolderUnusable));
    }
    // After the refusal the variable must still be unset, so that the rejected folder is not
    // picked up later.
    QVERIFY(!qEnvironmentVariableIsSet("FIREBIRD_LOCK"));
}

// Looks for the test server through the file that describes it. When there is none it stores a
// reason and returns instead of calling QSKIP, because a skip in initTestCase would skip the lock
// folder cases too.
void TestSqlServer::initTestCase()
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
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        // Splits at the first equals sign, so a value may contain more of them: "K=a=b" gives K
        // the value "a=b". Lines with no sign, or with nothing before it, are ignored.
        if (eq > 0)
            values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    const qint64 pid = values.value(QStringLiteral("MERCAT_TEST_SERVER_PID")).toLongLong();
    // Signal 0 sends nothing and only asks whether the process can be signalled. A missing or
    // unreadable number converts to 0, which kill would take as the caller's own process group, so
    // it is ruled out first.
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0) {
        m_skipReason =
            QStringLiteral("no test server: the one %1 names is not running").arg(infoPath);
        return;
    }
    m_host = values.value(QStringLiteral("MERCAT_TEST_SERVER_HOST"));
    m_port = values.value(QStringLiteral("MERCAT_TEST_SERVER_PORT")).toInt();
    m_user = values.value(QStringLiteral("MERCAT_TEST_SERVER_USER"));
    m_password = values.value(QStringLiteral("MERCAT_TEST_SERVER_PASSWORD"));
    m_databases = values.value(QStringLiteral("MERCAT_TEST_SERVER_DIR"));
    // The server makes the files: a folder of this test inside the one the server was given.
    m_dir = std::make_unique<QTemporaryDir>(m_databases + QStringLiteral("/tst_sql_XXXXXX"));
    QVERIFY2(m_dir->isValid(), qPrintable(m_databases));
}

// Needs m_dir, so call it only after REQUIRE_SERVER. With host h, port 3050 and folder /d, the
// file a.fdb becomes h/3050:/d/a.fdb.
ConnectParams TestSqlServer::serverParams(const QString &fileName) const
{
    ConnectParams p;
    p.serverName =
        QStringLiteral("%1/%2:%3").arg(m_host).arg(m_port).arg(m_dir->filePath(fileName));
    p.user = m_user;
    p.password = m_password;
    return p;
}

void TestSqlServer::shouldCreateAndAttachThroughServer_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("address") << "127.0.0.1";
    QTest::newRow("name") << "localhost";
}

void TestSqlServer::shouldCreateAndAttachThroughServer()
{
    REQUIRE_SERVER();
    QFETCH(QString, host);
    ConnectParams p = serverParams(QStringLiteral("attach-%1.fdb").arg(host));
    // Works because serverParams puts m_host at the very start: exactly that many characters are
    // swapped for the host of the row, while port and path stay.
    p.serverName.replace(0, m_host.size(), host);
    QVERIFY(!p.isEmbedded());
    ScriptRunner::createDatabase(p, {QStringLiteral("create table R (ID integer);"
                                                    "insert into R values (5);")});
    Database db;
    db.attach(p);
    Statement st(db);
    // Asks the server about this very connection: the monitoring row shows how it came in. A
    // protocol starting with TCP proves that the embedded engine did not open the file.
    st.prepare(QStringLiteral("select trim(MON$REMOTE_PROTOCOL), CURRENT_USER, (select ID from "
                              "R) from MON$ATTACHMENTS where MON$ATTACHMENT_ID = "
                              "CURRENT_CONNECTION"));
    st.execute(db.readTransaction());
    QVERIFY(st.next());
    QVERIFY2(st.value(0).toString().startsWith(QStringLiteral("TCP")),
             qPrintable(st.value(0).toString()));
    QCOMPARE(st.value(1).toString(), m_user);
    QCOMPARE(st.value(2).toInt(), 5);
    // The cursor is closed before the database it reads from is dropped.
    st.closeCursor();
    db.drop();
    QVERIFY(!db.isConnected());
}

// An empty user means that the correct user name is kept and only the password is wrong.
void TestSqlServer::shouldRefuseWrongLogin_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrong password") << ""
                                    << "Wrong-Password-42";
    QTest::newRow("unknown user") << "NOBODY_HERE"
                                  << "Wrong-Password-42";
    QTest::newRow("no password") << ""
                                 << "";
}

void TestSqlServer::shouldRefuseWrongLogin()
{
    REQUIRE_SERVER();
    QFETCH(QString, user);
    QFETCH(QString, password);
    const ConnectParams good = serverParams(QStringLiteral("login.fdb"));
    // The first row creates the database with no scripts, and later rows reuse it. The test looks
    // for the file directly, so it has to see the same file system as the server.
    if (!QFile::exists(m_dir->filePath(QStringLiteral("login.fdb"))))
        ScriptRunner::createDatabase(good, {});
    ConnectParams p = good;
    if (!user.isEmpty())
        p.user = user;
    p.password = password;
    Database db;
    try {
        db.attach(p);
        QFAIL("the server let a wrong login in");
    } catch (const SqlError &e) {
        QCOMPARE(e.category(), SqlErrorCategory::Server);
        QVERIFY2(e.hasErrorNumber(isc_login), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("user name and password are not defined")),
                 qPrintable(e.message()));
        QVERIFY(e.sqlCode() != 0);
        // Every string contains the empty one, so for the row without a password these checks
        // would fail on any message.
        if (!password.isEmpty()) {
            QVERIFY(!e.message().contains(password));
            QVERIFY(!QString::fromUtf8(e.what()).contains(password));
        }
        QVERIFY(!e.message().contains(m_password));
    }
    QVERIFY(!db.isConnected());
}

void TestSqlServer::shouldCarryTextThroughServer()
{
    REQUIRE_SERVER();
    const ConnectParams p = serverParams(QStringLiteral("text.fdb"));
    ScriptRunner::createDatabase(
        p, {QStringLiteral("create table TX (ID integer, NAME varchar(30), NOTE blob sub_type "
                           "text, CODE char(5));")});
    Database db;
    db.attach(p);
    const QString name = QStringLiteral("Щука «Ёж» №5");
    // Eleven characters repeated 5000 times make 55,000 characters, or 105,000 bytes in UTF-8.
    // That is more than the 65,535 bytes one blob segment can hold, so the text has to travel in
    // several pieces.
    const QString note = QStringLiteral("Примечание\n").repeated(5000);
    {
        // The statement is declared after the transaction and so is destroyed before it. The
        // commit has to come before the select below, which reads in another transaction.
        Transaction tr(db);
        tr.start();
        Statement ins(db);
        ins.prepare(QStringLiteral("insert into TX values (:Id, :Name, :Note, :Code)"), &tr);
        ins.setParam(QStringLiteral("Id"), 1);
        ins.setParam(QStringLiteral("Name"), name);
        ins.setParam(QStringLiteral("Note"), note);
        ins.setParam(QStringLiteral("Code"), QStringLiteral("Я"));
        ins.execute(tr);
        tr.commit();
    }
    Statement sel(db);
    sel.prepare(QStringLiteral("select NAME, NOTE, CODE, char_length(NAME) from TX"));
    sel.execute(db.readTransaction());
    QVERIFY(sel.next());
    QCOMPARE(sel.value(0).toString(), name);
    QCOMPARE(sel.value(1).toString(), note);
    // CODE is char(5), which the server pads with blanks; the value is expected back without them.
    QCOMPARE(sel.value(2).toString(), QStringLiteral("Я"));
    // Both sides count 12 characters, whereas the name takes 22 bytes in UTF-8. A text stored byte
    // by byte as characters would give a different length.
    QCOMPARE(sel.value(3).toLongLong(), name.size());
}

void TestSqlServer::shouldCancelQueryOnServer()
{
    REQUIRE_SERVER();
    const ConnectParams p = serverParams(QStringLiteral("cancel.fdb"));
    ScriptRunner::createDatabase(p, {});
    Database db;
    db.attach(p);
    Statement st(db);
    // Joining a table with itself four times gives the fourth power of its row count, 1.6 billion
    // combinations for 200 rows, so the query is still running when the cancel arrives.
    st.prepare(QStringLiteral("select count(*) from RDB$TYPES a, RDB$TYPES b, RDB$TYPES c, "
                              "RDB$TYPES d"));
    std::atomic<bool> done{false};
    std::thread canceller([&] {
        // Cancels again every 100 ms, since a request sent before the server has started on the
        // query may have nothing to stop. The flag is read again after the sleep, as the query may
        // have ended meanwhile.
        while (!done.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!done.load())
                st.cancel();
        }
    });
    bool cancelled = false;
    QString message;
    try {
        st.execute(db.readTransaction());
        st.next();
    } catch (const SqlError &e) {
        cancelled = e.isCancelled();
        message = e.message();
    }
    // The flag must be set before join, or the loop would never end. The check comes last because
    // a failing QVERIFY2 returns, and destroying a thread that was not joined terminates the
    // program.
    done = true;
    canceller.join();
    QVERIFY2(cancelled, qPrintable(message));
}

QTEST_MAIN(TestSqlServer)
#include "tst_sql_server.moc"
