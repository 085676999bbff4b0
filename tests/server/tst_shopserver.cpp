// The shop's server as scripts/server.sh sets it up, over the test server: the shop database
// made from data/sql through the server once, a staff login with the role SELLER that sells
// but cannot change the version record or the stock, and the logins the server refuses (a
// wrong password, a connection without wire encryption).

#include "platform/sql/Database.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"
#include "tests/fixtures/TestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <firebird/Interface.h>
#include <ibase.h>

using namespace sql;

namespace {

// The script is given the name in lower case. Firebird folds unquoted names to upper case, and
// this is the form used to log in.
const QString kClerk = QStringLiteral("CLERK");
const QString kClerkPassword = QStringLiteral("Clerk-pass-1");

struct ScriptRun
{
    // Stays -1 when the script was killed or crashed, so such a run never looks like a success.
    int exitCode = -1;
    QString output; // standard output and error together
};

// Runs one statement in a committed transaction of its own; the first column of its row.
QVariant run(Database &db, const QString &text, const QVariantList &params = {})
{
    Transaction tr(db);
    tr.start();
    Statement st(db);
    st.prepare(text, &tr);
    for (int i = 0; i < params.size(); ++i)
        st.setParam(i, params.at(i));
    st.execute(tr);
    QVariant value;
    // Only a select has to be moved to its first row; an insert with a returning clause has it
    // ready after execute.
    if (st.columnCount() > 0 && (!st.isSelect() || st.next()))
        value = st.value(0);
    st.closeCursor();
    tr.commit();
    return value;
}

// Attaches with Firebird's own API, the client's configuration given in the DPB: the error
// text, empty when the server let the login in.
QString rawAttach(const QString &serverName, const QString &user, const QString &password,
                  const QString &clientConfig)
{
    using namespace Firebird;
    IMaster *master = fb_get_master_interface();
    // Turns an error status into an FbException, so the calls in the try block need no checks of
    // their own.
    ThrowStatusWrapper status(master->getStatus());
    // Starts as null so that the cleanup can tell whether the builder was made before something
    // threw.
    IXpbBuilder *dpb = nullptr;
    IProvider *provider = master->getDispatcher();
    QString error;
    try {
        dpb = master->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, user.toUtf8().constData());
        dpb->insertString(&status, isc_dpb_password, password.toUtf8().constData());
        // Passes settings for this one connection, so each row can choose its own WireCrypt
        // without touching the client's configuration file.
        dpb->insertString(&status, isc_dpb_config, clientConfig.toUtf8().constData());
        IAttachment *att =
            provider->attachDatabase(&status, serverName.toUtf8().constData(),
                                     dpb->getBufferLength(&status), dpb->getBuffer(&status));
        // A login that was let in is closed again at once; error stays empty, which is the sign of
        // success.
        att->detach(&status);
    } catch (const FbException &e) {
        char text[1024];
        master->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
        error = QString::fromUtf8(text);
        // The status vector starts with an argument type, and the main error code follows at index
        // 1. The tag put in front lets the test check that code and not depend on the wording of
        // the message.
        if (e.getStatus()->getErrors()[1] == isc_wirecrypt_incompatible)
            error.prepend(QStringLiteral("[wirecrypt] "));
        if (e.getStatus()->getErrors()[1] == isc_login)
            error.prepend(QStringLiteral("[login] "));
    }
    // The cleanup stands after the catch, so it runs for an accepted login and for a refused one.
    // The builder and the status are disposed of, while the provider is counted by reference and
    // released.
    if (dpb)
        dpb->dispose();
    provider->release();
    status.dispose();
    return error;
}

} // namespace

// QSKIP leaves only the function it is written in: a macro, so that it ends the test itself.
#define REQUIRE_SERVER()                                                                           \
    do {                                                                                           \
        if (!m_server.available())                                                                 \
            QSKIP(qPrintable(m_server.skipReason()));                                              \
    } while (false)

// The tests share the one shop database made in initTestCase and run in the order declared. The
// restore test comes last because it replaces that database.
class TestShopServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shouldCreateShopDatabaseOnce();
    void shouldLetStaffSellButNotChangeVersionOrStock_data();
    void shouldLetStaffSellButNotChangeVersionOrStock();
    void shouldRefuseStaffNameThatIsNoName_data();
    void shouldRefuseStaffNameThatIsNoName();
    void shouldRefuseWrongPasswordAndPlainText_data();
    void shouldRefuseWrongPasswordAndPlainText();
    void shouldPutCheckedRestoreInPlace();

private:
    ScriptRun script(const QStringList &args, const QByteArray &input = {}) const;
    QString shopName() const;

    TestServer m_server{QStringLiteral(MERCAT_DEFAULT_TEST_SERVER_INFO),
                        QStringLiteral("tst_shopserver")};
    // Kept because the database can be created only once: the test that checks the messages runs
    // after the setup has already made it.
    ScriptRun m_firstCreate;
    int m_good = 0;
};

// Runs the server script through bash with the given arguments and sends input to its standard
// input. The server and the database are named by environment variables. A script that does not
// finish gives exit code -1 and a note in place of its output.
ScriptRun TestShopServer::script(const QStringList &args, const QByteArray &input) const
{
    QProcess p;
    // Starts from the test's own environment so that PATH and the rest remain, and adds only the
    // four variables below.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MERCAT_SERVER"), m_server.address());
    env.insert(QStringLiteral("MERCAT_SERVER_DATABASE"), m_server.path(QStringLiteral("shop.fdb")));
    // ISC_USER and ISC_PASSWORD are the default login of Firebird's client tools, so the owner's
    // password does not appear on a command line.
    env.insert(QStringLiteral("ISC_USER"), m_server.user());
    env.insert(QStringLiteral("ISC_PASSWORD"), m_server.password());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), QStringList{QStringLiteral(MERCAT_SERVER_SCRIPT)} + args);
    p.write(input);
    // Once the input is written, the script sees the end of it; a script that reads on would
    // otherwise wait until the timeout.
    p.closeWriteChannel();
    ScriptRun r;
    // Four minutes, in milliseconds. The second wait lets the killed process end before the
    // QProcess object is destroyed.
    if (!p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished();
        r.output = QStringLiteral("(did not finish)");
        return r;
    }
    // The exit code means something only after a normal exit, so a crash is reported as -1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromUtf8(p.readAll());
    return r;
}

// Joins the server's address and the file's path as "address:path", the form in which the client
// library takes a remote database.
QString TestShopServer::shopName() const
{
    return m_server.address() + QLatin1Char(':') + m_server.path(QStringLiteral("shop.fdb"));
}

void TestShopServer::initTestCase()
{
    if (!m_server.available())
        return;
    m_firstCreate = script({QStringLiteral("create-database")});
    QVERIFY2(m_firstCreate.exitCode == 0, qPrintable(m_firstCreate.output));
    // The password goes in through standard input, ended by a newline, and the check below makes
    // sure the script does not print it back.
    const ScriptRun user = script({QStringLiteral("add-user"), QStringLiteral("clerk")},
                                  kClerkPassword.toUtf8() + '\n');
    QVERIFY2(user.exitCode == 0, qPrintable(user.output));
    QVERIFY(!user.output.contains(kClerkPassword));

    // A consignor's good with 5 in stock, received by the owner.
    Database db;
    db.attach(m_server.params(QStringLiteral("shop.fdb")));
    run(db, QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (1, 'Комитент', '1')"));
    const int invoice = run(db, QStringLiteral("insert into INVOICE (INVNUMBER, INVDATE, CLIENT) "
                                               "values (1, current_date, 1) returning INVID"))
                            .toInt();
    m_good = run(db,
                 QStringLiteral("insert into GOOD (CLIENTNUMBER, CLIENT, INVOICE, NAME, MEASURE, "
                                "INTEREST, CODE) values (1, 1, ?, 'Ваза', (select min(MEAID) from "
                                "MEASURE), 20, '1-1') returning GOODID"),
                 {invoice})
                 .toInt();
    // This movement gives the stock of 5 on which the sales below depend: a sale of 1 fits and a
    // sale of 50 does not.
    run(db,
        QStringLiteral("insert into MOVING (OPERATION, OPDATE, GOOD, DEPART, AMOUNT, PRICE) "
                       "values ((select OPID from OPERATION where NAME = 'Поступление'), "
                       "current_date, ?, (select min(DEPID) from DEPART), 5, 100)"),
        {m_good});
}

void TestShopServer::shouldCreateShopDatabaseOnce()
{
    REQUIRE_SERVER();
    QVERIFY2(m_firstCreate.output.contains(QStringLiteral("shop database created")),
             qPrintable(m_firstCreate.output));
    // A second run must succeed and leave the database alone, so exit code 0 is not enough: the
    // output has to say that the database was there already.
    const ScriptRun again = script({QStringLiteral("create-database")});
    QVERIFY2(again.exitCode == 0, qPrintable(again.output));
    QVERIFY2(again.output.contains(QStringLiteral("there already (VERSION=")),
             qPrintable(again.output));

    // The scripts ran whole: the last one's grants and the initial data are there, and the
    // server's messages kept their Russian.
    Database db;
    db.attach(m_server.params(QStringLiteral("shop.fdb")));
    // Exactly 1, so a second run that filled in the initial data again would show as well.
    QCOMPARE(
        run(db, QStringLiteral("select count(*) from OPERATION where NAME = 'Продажа'")).toInt(),
        1);
    QCOMPARE(run(db, QStringLiteral("select count(*) from RDB$ROLES where RDB$ROLE_NAME = "
                                    "'SELLER'"))
                 .toInt(),
             1);
    // The server fills in @1 and @2 when it raises the exception, so the stored text still has the
    // markers.
    QCOMPARE(run(db, QStringLiteral("select trim(RDB$MESSAGE) from RDB$EXCEPTIONS where "
                                    "RDB$EXCEPTION_NAME = 'E_STOCK_SHORT'"))
                 .toString(),
             QStringLiteral("Имеется @1, нельзя списать @2."));
}

// Each statement has exactly one parameter, because the test binds the good's id to whichever one
// it runs.
void TestShopServer::shouldLetStaffSellButNotChangeVersionOrStock_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("refusal"); // empty: allowed
    QTest::newRow("sale") << QStringLiteral("insert into MOVING (OPERATION, OPDATE, GOOD, DEPART, "
                                            "AMOUNT, PRICE) values ((select "
                                            "OPID from OPERATION where NAME = 'Продажа'), "
                                            "current_date, ?, (select min(DEPID) from "
                                            "DEPART), 1, 100)")
                          << QString();
    // Only the end of the message is compared. The amount in stock that comes before it depends on
    // whether the sale above has already run: 5 or 4.
    QTest::newRow("sale beyond the stock")
        << QStringLiteral("insert into MOVING (OPERATION, OPDATE, GOOD, DEPART, AMOUNT, PRICE) "
                          "values ((select OPID from OPERATION where NAME = 'Продажа'), "
                          "current_date, ?, (select min(DEPID) from DEPART), 50, 100)")
        << QStringLiteral("нельзя списать 50.");
    // 0 * ? = 0 holds for any id. It uses up the parameter and still selects the version row, so
    // only the missing permission can stop the update.
    QTest::newRow("version") << QStringLiteral("update R_VERSION set VERSION = '9.9.9' where "
                                               "0 * ? = 0")
                             << QStringLiteral(
                                    "no permission for UPDATE access to TABLE R_VERSION");
    QTest::newRow("stock") << QStringLiteral("update STOCK set AMOUNT = 1000 where GOOD = ?")
                           << QStringLiteral("no permission for UPDATE access to TABLE STOCK");
}

void TestShopServer::shouldLetStaffSellButNotChangeVersionOrStock()
{
    REQUIRE_SERVER();
    QFETCH(QString, statement);
    QFETCH(QString, refusal);
    // Takes the owner's connection parameters and replaces the login with the clerk's.
    ConnectParams p = m_server.params(QStringLiteral("shop.fdb"));
    p.user = kClerk;
    p.password = kClerkPassword;
    // The role has to be named when attaching, since its rights apply only while it is the current
    // role.
    p.role = QStringLiteral("SELLER");
    Database db;
    db.attach(p);
    // Makes sure the role is in force. Without it the refusals below could come simply from a
    // login that has no rights at all.
    QCOMPARE(run(db, QStringLiteral("select trim(CURRENT_ROLE) from RDB$DATABASE")).toString(),
             QStringLiteral("SELLER"));
    // Read anew for each row, because the stock changes between them: the first sale takes it from
    // 5 to 4, and the later rows start from 4.
    const double before =
        run(db, QStringLiteral("select coalesce(sum(AMOUNT), 0) from STOCK where GOOD = ?"),
            {m_good})
            .toDouble();
    QString error;
    try {
        run(db, statement, {m_good});
    } catch (const SqlError &e) {
        // An allowed statement leaves error empty. A refused one is kept as text, so that the
        // stock can still be read before anything is judged.
        error = e.message();
    }
    const double after =
        run(db, QStringLiteral("select coalesce(sum(AMOUNT), 0) from STOCK where GOOD = ?"),
            {m_good})
            .toDouble();
    if (refusal.isEmpty()) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(after, before - 1);
    } else {
        QVERIFY2(error.contains(refusal), qPrintable(error));
        // A refusal must also leave no trace: the message alone would not show that the stock
        // stayed as it was.
        QCOMPARE(after, before);
    }
    // Checked after each row, including the ones that do not touch the version record.
    QCOMPARE(run(db, QStringLiteral("select VERSION from R_VERSION")).toString().trimmed(),
             QStringLiteral("1.2.2"));
}

void TestShopServer::shouldRefuseStaffNameThatIsNoName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("says");
    // The name contains a statement that would drop GOOD if it were pasted into SQL as it stands.
    // The test therefore looks for that table afterwards.
    QTest::newRow("quote") << "dora'; drop table GOOD; --"
                           << "Long-enough-1"
                           << "a user name is a letter";
    QTest::newRow("empty") << ""
                           << "Long-enough-1"
                           << "a user name is a letter";
    // A well-formed name with a long enough password, so only the rule about staff logins can
    // refuse it.
    QTest::newRow("administrator") << "sysdba"
                                   << "Long-enough-1"
                                   << "not a staff login";
    // The name is fine and the password has 5 characters, so the length rule alone is tested.
    QTest::newRow("short password") << "dora"
                                    << "short"
                                    << "at least 8 characters";
}

void TestShopServer::shouldRefuseStaffNameThatIsNoName()
{
    REQUIRE_SERVER();
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, says);
    // QProcess hands the name over as a single argument with no shell in between, so its quotes
    // and semicolons reach the script unchanged.
    const ScriptRun r = script({QStringLiteral("add-user"), name}, password.toUtf8() + '\n');
    // Both the exit code and the reason are checked; a script that failed for something else would
    // pass on the code alone.
    QVERIFY2(r.exitCode != 0, qPrintable(r.output));
    QVERIFY2(r.output.contains(says), qPrintable(r.output));
    Database db;
    db.attach(m_server.params(QStringLiteral("shop.fdb")));
    // The name is looked up in upper case, the form in which the server would have stored it. It
    // covers the rows that try "dora".
    QCOMPARE(run(db, QStringLiteral("select count(*) from SEC$USERS where SEC$USER_NAME = 'DORA'"))
                 .toInt(),
             0);
    // The table is looked up in the system tables, so it is found even if it has no rows.
    QCOMPARE(run(db, QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME "
                                    "= 'GOOD'"))
                 .toInt(),
             1);
}

void TestShopServer::shouldRefuseWrongPasswordAndPlainText_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("clientConfig");
    QTest::addColumn<QString>("refusal"); // empty: let in
    // The two accepted rows show that this login works. The refused rows below each change one
    // thing, the password or the encryption, so the refusal has a single cause.
    QTest::newRow("encrypted") << kClerkPassword << "WireCrypt = Enabled"
                               << "";
    QTest::newRow("encryption required by the client too")
        << kClerkPassword << "WireCrypt = Required"
        << "";
    QTest::newRow("wrong password") << "Clerk-pass-2"
                                    << "WireCrypt = Enabled"
                                    << "[login]";
    QTest::newRow("plain text") << kClerkPassword << "WireCrypt = Disabled"
                                << "[wirecrypt]";
}

void TestShopServer::shouldRefuseWrongPasswordAndPlainText()
{
    REQUIRE_SERVER();
    QFETCH(QString, password);
    QFETCH(QString, clientConfig);
    QFETCH(QString, refusal);
    // Goes through the plain client API, where the encryption setting can be given for each
    // attempt.
    const QString error = rawAttach(shopName(), kClerk, password, clientConfig);
    if (refusal.isEmpty())
        QVERIFY2(error.isEmpty(), qPrintable(error));
    else
        QVERIFY2(error.startsWith(refusal), qPrintable(error));
    // Holds for refused logins too, where the error text could end up in a log.
    QVERIFY(!error.contains(password));
}

void TestShopServer::shouldPutCheckedRestoreInPlace()
{
    REQUIRE_SERVER();
    const QString backupFile = m_server.path(QStringLiteral("nightly.fbk"));
    const ScriptRun backup = script({QStringLiteral("backup"), backupFile});
    QVERIFY2(backup.exitCode == 0, qPrintable(backup.output));
    {
        Database db;
        db.attach(m_server.params(QStringLiteral("shop.fdb")));
        run(db, QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (99, 'После копии', "
                               "'1')"));
    }
    // Without --replace the copy is only made and checked.
    const ScriptRun check = script({QStringLiteral("restore"), backupFile});
    QVERIFY2(check.exitCode == 0, qPrintable(check.output));
    QVERIFY2(check.output.contains(QStringLiteral("the shop database is unchanged")),
             qPrintable(check.output));
    // A file that is no backup replaces nothing.
    QFile junk(m_server.path(QStringLiteral("junk.fbk")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("no backup at all");
    junk.close();
    // The --replace flag is given here, so the old database survives because the file failed the
    // check and not because replacing was never asked for.
    const ScriptRun bad =
        script({QStringLiteral("restore"), junk.fileName(), QStringLiteral("--replace")});
    QVERIFY(bad.exitCode != 0);
    QVERIFY2(bad.output.contains(QStringLiteral("nothing was replaced")), qPrintable(bad.output));

    const ScriptRun replace =
        script({QStringLiteral("restore"), backupFile, QStringLiteral("--replace")});
    QVERIFY2(replace.exitCode == 0, qPrintable(replace.output));
    // A new connection, opened after the replacement, so it sees the restored file.
    Database db;
    db.attach(m_server.params(QStringLiteral("shop.fdb")));
    // 99 came after the backup and must be gone; 1 came before it and must still be there.
    QCOMPARE(run(db, QStringLiteral("select count(*) from CLIENT where ID = 99")).toInt(), 0);
    QCOMPARE(run(db, QStringLiteral("select count(*) from CLIENT where ID = 1")).toInt(), 1);
    // The replaced database is kept next to the new one under another name. Exactly one such file
    // shows that the check and the failed restore set nothing aside. The directory is listed
    // directly, so the server's files must be visible to the test process.
    const QStringList kept = QDir(QFileInfo(m_server.path(QStringLiteral("shop.fdb"))).path())
                                 .entryList({QStringLiteral("shop-before-restore-*.fdb")});
    QCOMPARE(kept.size(), 1);
}

QTEST_GUILESS_MAIN(TestShopServer)
#include "tst_shopserver.moc"
