// The aliases file and the registered aliases, the default alias with its database, the
// version check after a connection, and the small server functions, on real databases.

#include "DbTestEnv.h"
#include "db/AliasesFile.h"
#include "db/DBFunctions.h"
#include "db/DBVersion.h"
#include "db/DatabaseAliases.h"
#include "db/DefaultAlias.h"
#include "db/LoginValues.h"
#include "fixtures/TempDatabase.h"
#include "platform/errors/EAnyError.h"
#include "platform/sql/Database.h"
#include "platform/sql/ScriptRunner.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/Statement.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <memory>
#include <optional>

// One environment and one database serve the whole run. init() empties the folders and the store
// before each data row, but rows in the shared database stay, so a test that depends on R_VERSION
// or T_PROC first sets their content itself. The tests of the default database work on the one
// made under the data folder instead.
class TestDb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void shouldReadAliasesInFileOrder_data();
    void shouldReadAliasesInFileOrder();
    void shouldPreferUserAliasOverSystemWideOne();
    void shouldAppendAliasKeepingTheFileText();

    void shouldRememberDefaultLoginOnFirstStartOnly_data();
    void shouldRememberDefaultLoginOnFirstStartOnly();
    void shouldEnsureDefaultAlias_data();
    void shouldEnsureDefaultAlias();
    void shouldReplaceHalfMadeDefaultDatabaseOfEndedStart();
    void shouldNotRecreateAnExistingDefaultDatabase();

    void shouldCheckVersionRecordAfterConnect_data();
    void shouldCheckVersionRecordAfterConnect();
    void shouldCheckVersionBounds_data();
    void shouldCheckVersionBounds();
    void shouldRefuseDatabaseWithoutVersionTable();

    void shouldGiveServerDate_data();
    void shouldGiveServerDate();
    void shouldLabelUserByConnection_data();
    void shouldLabelUserByConnection();
    void shouldRunProcedureInTransactionOfItsOwnUnlessOneIsOpen_data();
    void shouldRunProcedureInTransactionOfItsOwnUnlessOneIsOpen();

private:
    void setVersionRecord(const QString &code, const QString &version, int counter, bool row);
    int countRows(const QString &table);

    std::unique_ptr<DbTestEnv> m_env;
    std::unique_ptr<TempDatabase> m_db;
};

// Runs once, before the first init(). The environment comes first so that its variables are set
// before the database is made.
void TestDb::initTestCase()
{
    m_env = std::make_unique<DbTestEnv>();
    m_db = std::make_unique<TempDatabase>(QStringLiteral("dbtest"));
    sql::ScriptRunner::run(m_db->db(),
                           QStringLiteral("create table T_PROC (ID integer not null primary key);\n"
                                          "set term ^ ;\n"
                                          "create procedure ADD_T_PROC (ID integer) as begin\n"
                                          "  insert into T_PROC (ID) values (:ID);\n"
                                          "end^\n"
                                          "set term ; ^\n"));
}

// Qt Test calls this before every data row, not just once for each test function.
void TestDb::init()
{
    m_env->reset();
    // A refused version check closes the shared connection, and a failed comparison returns from
    // the test before it is opened again. Connecting here keeps one failure from spreading to the
    // tests after it.
    if (!m_db->db().isConnected())
        m_db->db().attach(m_db->params());
}

// Makes R_VERSION hold exactly one record, or none when row is false, in which case the other
// arguments are ignored. The texts go between SQL quotes as they are, so they must not contain a
// single quote.
void TestDb::setVersionRecord(const QString &code, const QString &version, int counter, bool row)
{
    QString script = QStringLiteral("delete from R_VERSION;\n");
    if (row)
        script += QStringLiteral("insert into R_VERSION (DBCODE, VERSION, COUNTER) values "
                                 "('%1', '%2', %3);\n")
                      .arg(code, version)
                      .arg(counter);
    m_db->exec(script);
}

// Counts over a connection of its own, so it sees committed rows only; that is how a test tells a
// committed transaction from one still open. Gives -1 if the query returns no row.
int TestDb::countRows(const QString &table)
{
    sql::Database probe;
    probe.attach(m_db->params());
    sql::Statement st(probe);
    st.prepare(QStringLiteral("select count(*) from ") + table);
    st.execute(probe.readTransaction());
    const int n = st.next() ? st.value(0).toInt() : -1;
    // The cursor is closed while its connection is still open; the statement object itself
    // outlives the detach.
    st.closeCursor();
    probe.detach();
    return n;
}

void TestDb::shouldReadAliasesInFileOrder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("drivers");
    // This column and the next describe the first alias in names, so each row needs at least one
    // alias. The expected parameters leave out DRIVER, which is reported as the alias's driver
    // instead.
    QTest::addColumn<QString>("firstServerName");
    QTest::addColumn<QStringList>("firstParams");

    QTest::newRow("file order, not sorted")
        << QStringLiteral("[Zeta]\nDRIVER=INTRBASE\nSERVER NAME=/z.fdb\n"
                          "[alpha]\nDRIVER=STANDARD\nPATH=/tables\n")
        << QStringList{"Zeta", "alpha"} << QStringList{"INTRBASE", "STANDARD"}
        << QStringLiteral("/z.fdb") << QStringList{"SERVER NAME=/z.fdb"};
    // Blanks around section names, keys and values are trimmed. The /lost.fdb entry stands before
    // any section and belongs to no alias, and a line without an equals sign is dropped.
    QTest::newRow("comments, blanks and entries before a section skipped")
        << QStringLiteral(
               "; aliases\nSERVER NAME=/lost.fdb\n\n# more\n  [ Shop ]  \n"
               "  DRIVER = INTRBASE \n; SERVER NAME=/no.fdb\nSERVER NAME = host:/db.fdb \n"
               "no equals sign\n")
        << QStringList{"Shop"} << QStringList{"INTRBASE"} << QStringLiteral("host:/db.fdb")
        << QStringList{"SERVER NAME=host:/db.fdb"};
    // The second SERVER NAME replaces the value in place: /a.fdb becomes /b.fdb while the key
    // keeps its first spelling and position. ROLE NAME is new and goes to the end, and the alias
    // keeps the name Shop and its place before Other.
    QTest::newRow("names without regard to case, a repeated section adds to the first")
        << QStringLiteral("[Shop]\ndriver=INTRBASE\nserver name=/a.fdb\nUSER NAME=ivan\n"
                          "[Other]\nDRIVER=INTRBASE\n"
                          "[SHOP]\nSERVER NAME=/b.fdb\nROLE NAME=CLERK\n")
        << QStringList{"Shop", "Other"} << QStringList{"INTRBASE", "INTRBASE"}
        << QStringLiteral("/b.fdb")
        << QStringList{"server name=/b.fdb", "USER NAME=ivan", "ROLE NAME=CLERK"};
    // LANGDRIVER must stay a parameter: only the whole key DRIVER names the driver, not a key that
    // merely ends in it.
    QTest::newRow("a password in the file is never taken")
        << QStringLiteral("[Shop]\nDRIVER=INTRBASE\nPASSWORD=secret\nSERVER NAME=/a.fdb\n"
                          "LANGDRIVER=ancyrr\n")
        << QStringList{"Shop"} << QStringList{"INTRBASE"} << QStringLiteral("/a.fdb")
        << QStringList{"SERVER NAME=/a.fdb", "LANGDRIVER=ancyrr"};
    // The line is split at its first equals sign, so the value is /a=b.fdb. A carriage return left
    // on the line would show up in the name, driver or value compared.
    QTest::newRow("a value may hold '=', Windows line ends")
        << QStringLiteral("[Shop]\r\nDRIVER=INTRBASE\r\nSERVER NAME=/a=b.fdb\r\n")
        << QStringList{"Shop"} << QStringList{"INTRBASE"} << QStringLiteral("/a=b.fdb")
        << QStringList{"SERVER NAME=/a=b.fdb"};
    // DRIVER=X must vanish rather than pass to the next section. Shop then has a driver but no
    // parameters, so its server name is empty.
    QTest::newRow("a section without a name is skipped with its entries")
        << QStringLiteral("[]\nDRIVER=X\n[Shop]\nDRIVER=INTRBASE\n") << QStringList{"Shop"}
        << QStringList{"INTRBASE"} << QString() << QStringList{};
}

void TestDb::shouldReadAliasesInFileOrder()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(QStringList, drivers);
    QFETCH(QString, firstServerName);
    QFETCH(QStringList, firstParams);

    m_env->writeUserAliases(text);
    const QList<DatabaseAlias> aliases = DatabaseAliases::all();
    QStringList gotNames;
    QStringList gotDrivers;
    for (const DatabaseAlias &a : aliases) {
        gotNames << a.name;
        gotDrivers << a.driver;
    }
    QCOMPARE(gotNames, names);
    QCOMPARE(DatabaseAliases::names(), names);
    QCOMPARE(gotDrivers, drivers);
    QCOMPARE(aliases.first().param(QStringLiteral("SERVER NAME")), firstServerName);
    // The lookups use the name in lower and then in upper case, so they pass only if an alias is
    // found without regard to case.
    QCOMPARE(DatabaseAliases::params(names.first().toLower()), firstParams);
    QCOMPARE(DatabaseAliases::driverName(names.first().toUpper()), drivers.first());
}

void TestDb::shouldPreferUserAliasOverSystemWideOne()
{
    m_env->writeSystemAliases(DbTestEnv::aliasText("Shared", "INTRBASE", "srv:/shared.fdb") +
                              DbTestEnv::aliasText("Shop", "INTRBASE", "srv:/system.fdb"));
    m_env->writeUserAliases(DbTestEnv::aliasText("SHOP", "INTRBASE", "/home/shop.fdb") +
                            DbTestEnv::aliasText("Mine", "INTRBASE", "/home/mine.fdb"));

    // The user's aliases come first in their own order, then the system-wide ones whose names are
    // not taken. SHOP hides the system's Shop although the case differs, so the name appears once,
    // in the user's spelling.
    QCOMPARE(DatabaseAliases::names(), (QStringList{"SHOP", "Mine", "Shared"}));
    QCOMPARE(DatabaseAliases::find(QStringLiteral("shop"))->param(QStringLiteral("SERVER NAME")),
             QStringLiteral("/home/shop.fdb"));
    QCOMPARE(DatabaseAliases::find(QStringLiteral("Shared"))->param(QStringLiteral("SERVER NAME")),
             QStringLiteral("srv:/shared.fdb"));
    QVERIFY(!DatabaseAliases::find(QStringLiteral("Nobody")));
    QCOMPARE(DatabaseAliases::driverName(QStringLiteral("Nobody")), QString());
}

void TestDb::shouldAppendAliasKeepingTheFileText()
{
    // The text ends without a line end on purpose. Appending must add one first, or the new
    // section header would run on from /old.fdb and be read as part of that value.
    const QString before = QStringLiteral("; the shop's aliases\n[Old]\nDRIVER=INTRBASE\n"
                                          "SERVER NAME=/old.fdb");
    m_env->writeUserAliases(before);
    DatabaseAlias alias;
    alias.name = QStringLiteral("Новая");
    alias.driver = QStringLiteral("INTRBASE");
    alias.setParam(QStringLiteral("SERVER NAME"), QStringLiteral("host/3051:/data/новая.fdb"));
    alias.setParam(QStringLiteral("USER NAME"), QStringLiteral("CLERK"));
    // The password is set on the alias in memory but must not reach the file, which is checked
    // below both in the raw text and in the parameters read back.
    alias.setParam(QStringLiteral("PASSWORD"), QStringLiteral("secret"));
    DatabaseAliases::add(alias);

    QFile f(m_env->userAliasesFile());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY2(text.startsWith(before + QLatin1Char('\n')), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("secret")));
    QCOMPARE(DatabaseAliases::names(), (QStringList{"Old", "Новая"}));
    // Looking up the lower-case name shows that ignoring case works for Cyrillic letters too, and
    // that the name survives being written and read back.
    const auto back = DatabaseAliases::find(QStringLiteral("новая"));
    QVERIFY(back);
    QCOMPARE(back->paramLines(),
             (QStringList{"SERVER NAME=host/3051:/data/новая.fdb", "USER NAME=CLERK"}));
}

void TestDb::shouldRememberDefaultLoginOnFirstStartOnly_data()
{
    QTest::addColumn<bool>("aliasesBefore");
    QTest::addColumn<bool>("loginBefore");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("user");
    QTest::newRow("first start: the default alias and its user") << false << false << "Mercat"
                                                                 << "SYSDBA";
    QTest::newRow("aliases of the user's: nothing remembered") << true << false << ""
                                                               << "";
    QTest::newRow("a login remembered already: kept") << false << true << "Другая"
                                                      << "ANNA";
}

void TestDb::shouldRememberDefaultLoginOnFirstStartOnly()
{
    QFETCH(bool, aliasesBefore);
    QFETCH(bool, loginBefore);
    QFETCH(QString, alias);
    QFETCH(QString, user);
    const QString key = QStringLiteral("Software\\MercatTest\\Mercat");
    // The alias names a database that does not exist: having an alias at all is enough to stop a
    // default login from being remembered.
    if (aliasesBefore)
        m_env->writeUserAliases(DbTestEnv::aliasText("Магазин", "INTRBASE", "/nowhere/shop.fdb"));
    if (loginBefore)
        WriteLoginValues(key, QStringLiteral("Другая"), QStringLiteral("ANNA"));

    EnsureDefaultLogin(key);

    QString remembered;
    QString rememberedUser;
    // Just the row with the user's own aliases leaves nothing to read. Both strings then stay
    // empty, which matches the empty alias and user of that row.
    QCOMPARE(ReadLoginValues(key, remembered, rememberedUser), aliasesBefore ? false : true);
    QCOMPARE(remembered, alias);
    QCOMPARE(rememberedUser, user);
}

void TestDb::shouldEnsureDefaultAlias_data()
{
    QTest::addColumn<QString>("userText");
    QTest::addColumn<QString>("systemText");
    QTest::addColumn<bool>("databaseWanted");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("fresh config: registered and created")
        << QString() << QString() << true << QStringList{"Mercat"};
    QTest::newRow("a file with comments only counts as none")
        << QStringLiteral("; nothing yet\n") << QString() << true << QStringList{"Mercat"};
    QTest::newRow("a system-wide alias: nothing registered, nothing created")
        << QString() << DbTestEnv::aliasText("Shop", "INTRBASE", "srv:/shop.fdb") << false
        << QStringList{"Shop"};
    QTest::newRow("a user's alias elsewhere: nothing registered, nothing created")
        << DbTestEnv::aliasText("Shop", "INTRBASE", "/elsewhere/shop.fdb") << QString() << false
        << QStringList{"Shop"};
    // The marker is replaced in the test body by an alias text with the default database path.
    // init() has emptied the data folder, so the alias is there and its database is not.
    QTest::newRow("registered default whose file went missing: created again")
        << QStringLiteral("@DEFAULT@") << QString() << true << QStringList{"Mercat"};
}

void TestDb::shouldEnsureDefaultAlias()
{
    QFETCH(QString, userText);
    QFETCH(QString, systemText);
    QFETCH(bool, databaseWanted);
    QFETCH(QStringList, names);

    const QString path = m_env->dataHome() + QStringLiteral("/Mercat/mercat.fdb");
    // The path is checked before anything is created, since the existence check further down
    // relies on it.
    QCOMPARE(DefaultDatabasePath(), path);
    if (userText == QStringLiteral("@DEFAULT@"))
        userText = DbTestEnv::aliasText("Mercat", "INTRBASE", path);
    if (!userText.isEmpty())
        m_env->writeUserAliases(userText);
    if (!systemText.isEmpty())
        m_env->writeSystemAliases(systemText);

    EnsureDefaultAlias();

    QCOMPARE(DatabaseAliases::names(), names);
    // Both outcomes count: a row that wants no database also fails if a stray one was created
    // under the data folder.
    QCOMPARE(QFileInfo::exists(path), databaseWanted);
    // Without a wanted database no Mercat alias was registered either, so there is nothing left to
    // connect to.
    if (!databaseWanted)
        return;
    const auto alias = DatabaseAliases::find(QStringLiteral("Mercat"));
    QVERIFY(alias);
    QCOMPARE(alias->driver, QStringLiteral("INTRBASE"));
    QCOMPARE(alias->param(QStringLiteral("SERVER NAME")), path);
    QCOMPARE(alias->param(QStringLiteral("USER NAME")), QStringLiteral("SYSDBA"));

    sql::Database db;
    db.attach(alias->connectParams(QStringLiteral("SYSDBA"), QStringLiteral("any")));
    CheckDBAfterConnect(db);
    QVERIFY(db.isConnected());
    // DBCode() and DBVersion() take no database; they give what the check just above read, so they
    // must be called after it.
    QCOMPARE(DBCode(), kRequiredDBCode);
    QCOMPARE(DBVersion(), QStringLiteral("1.2.2"));
    db.detach();
}

void TestDb::shouldReplaceHalfMadeDefaultDatabaseOfEndedStart()
{
    // A first start ended while it made the database leaves the file under its working name
    // only, never a half-made database under the real one that every later start would open.
    const QString path = DefaultDatabasePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The working name is the real path with .new added, here mercat.fdb.new. Its folder must be
    // made by hand because init() left the data folder empty.
    QFile leftover(path + QStringLiteral(".new"));
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    // These 8192 bytes are no database, so the connection and version check below can succeed only
    // on a file made anew.
    leftover.write(QByteArray(8192, 'x'));
    leftover.close();

    EnsureDefaultAlias();

    QVERIFY(QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".new")));
    const auto alias = DatabaseAliases::find(QStringLiteral("Mercat"));
    QVERIFY(alias);
    sql::Database db;
    db.attach(alias->connectParams(QStringLiteral("SYSDBA"), QString()));
    CheckDBAfterConnect(db);
    QCOMPARE(DBVersion(), QStringLiteral("1.2.2"));
    db.detach();
}

void TestDb::shouldNotRecreateAnExistingDefaultDatabase()
{
    EnsureDefaultAlias();
    const auto alias = DatabaseAliases::find(QStringLiteral("Mercat"));
    QVERIFY(alias);
    {
        // The block ends this connection before the second call, so that call meets a closed
        // database, as a later start would.
        sql::Database db;
        db.attach(alias->connectParams(QStringLiteral("SYSDBA"), QString()));
        // This row is the marker: a database made again from the script would not contain it, so
        // finding exactly one such row afterwards proves the file was kept.
        sql::ScriptRunner::run(db, QStringLiteral("insert into DEPART (DEPID, NAME) "
                                                  "values (NULL, 'Склад');"));
        db.detach();
    }

    EnsureDefaultAlias();

    QCOMPARE(DatabaseAliases::names(), QStringList{"Mercat"});
    sql::Database db;
    db.attach(alias->connectParams(QStringLiteral("SYSDBA"), QString()));
    sql::Statement st(db);
    st.prepare(QStringLiteral("select count(*) from DEPART where NAME = 'Склад'"));
    st.execute(db.readTransaction());
    QVERIFY(st.next());
    QCOMPARE(st.value(0).toInt(), 1);
    st.closeCursor();
    db.detach();
}

void TestDb::shouldCheckVersionRecordAfterConnect_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("row");
    QTest::addColumn<QString>("message"); // empty: accepted

    const QString older = QStringLiteral("Требуется база данных версии 1.2.2 или выше.");
    QTest::newRow("1.2.2 accepted") << "MERCAT"
                                    << "1.2.2" << true << QString();
    QTest::newRow("1.3 accepted") << "MERCAT"
                                  << "1.3" << true << QString();
    QTest::newRow("2.0.0 accepted") << "MERCAT"
                                    << "2.0.0" << true << QString();
    // The first two parts equal those of the required 1.2.2, and the third decides: 1 is below 2.
    QTest::newRow("1.2.1 refused") << "MERCAT"
                                   << "1.2.1" << true << older;
    QTest::newRow("1.1.9 refused") << "MERCAT"
                                   << "1.1.9" << true << older;
    // The first differing part decides: 0 is below 1, and the larger 9 after it no longer matters.
    QTest::newRow("0.9 refused") << "MERCAT"
                                 << "0.9" << true << older;
    // 1 equals 1 and 2 equals 2, then the shorter version has no more parts, so the last 2 of
    // 1.2.2 is not compared. An empty version has no parts at all and passes the same way.
    QTest::newRow("1.2 accepted: only the common parts count") << "MERCAT"
                                                               << "1.2" << true << QString();
    QTest::newRow("empty version accepted") << "MERCAT"
                                            << "" << true << QString();
    // The third parts are 10 and 2. As numbers 10 is higher; compared as text, "10" would sort
    // before "2" and the version would be refused.
    QTest::newRow("1.2.10 accepted: parts compare as numbers") << "MERCAT"
                                                               << "1.2.10" << true << QString();
    QTest::newRow("1.10 accepted: parts compare as numbers") << "MERCAT"
                                                             << "1.10" << true << QString();
    QTest::newRow("1.02.2 equals 1.2.2") << "MERCAT"
                                         << "1.02.2" << true << QString();
    // Dropping the empty part leaves 1 and 3, and 3 is above the 2 of 1.2.2. The version thus
    // counts as 1.3.
    QTest::newRow("empty parts skipped: 1..3") << "MERCAT"
                                               << "1..3" << true << QString();
    QTest::newRow("type in lower case accepted") << "mercat"
                                                 << "1.2.2" << true << QString();
    // Version 9.9 would pass, so the refusal can come from the type alone.
    QTest::newRow("another type refused")
        << "SHOP"
        << "9.9" << true
        << QStringLiteral("Программа не может работать с базами данных типа SHOP.\r"
                          "Требуется БД типа MERCAT.");
    // The empty version would be accepted too, so here again it is the type, empty because there
    // is no record, that causes the refusal and leaves a gap in the message.
    QTest::newRow("no version row refused as a type without name")
        << ""
        << "" << false
        << QStringLiteral("Программа не может работать с базами данных типа .\r"
                          "Требуется БД типа MERCAT.");
}

void TestDb::shouldCheckVersionRecordAfterConnect()
{
    QFETCH(QString, code);
    QFETCH(QString, version);
    QFETCH(bool, row);
    QFETCH(QString, message);

    setVersionRecord(code, version, 3, row);
    sql::Database &db = m_db->db();
    // The exception is copied out of the handler so that the checks after it run alike for
    // accepted and refused records.
    std::optional<EAnyError> refused;
    try {
        CheckDBAfterConnect(db);
    } catch (const EAnyError &e) {
        refused = e;
    }

    // The values read stay available after a refusal as well. Without a record the code and
    // version are empty and the counter is 0.
    QCOMPARE(DBCode(), code);
    QCOMPARE(DBVersion(), version);
    QCOMPARE(DBCounter(), row ? 3 : 0);
    if (message.isEmpty()) {
        QVERIFY2(!refused, refused ? qPrintable(refused->message()) : "");
        QVERIFY(db.isConnected());
    } else {
        QVERIFY(refused);
        QCOMPARE(refused->title(), QStringLiteral("Ошибка проверки версии БД:"));
        QCOMPARE(refused->message(), message);
        // A refusal closes the connection it was given. That is the shared one here, so it is
        // opened again before the record is put back.
        QVERIFY(!db.isConnected());
        db.attach(m_db->params());
    }
    setVersionRecord(QStringLiteral("MERCAT"), QStringLiteral("1.2.2"), 0, true);
}

void TestDb::shouldCheckVersionBounds_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("minVersion");
    QTest::addColumn<QString>("maxVersion");
    QTest::addColumn<QString>("message"); // empty: within the bounds

    QTest::newRow("within both") << "1.5"
                                 << "1.2"
                                 << "2.0" << QString();
    QTest::newRow("equal to both") << "1.5.3"
                                   << "1.5.3"
                                   << "1.5.3" << QString();
    QTest::newRow("above the maximum")
        << "2.1"
        << "1.0"
        << "2.0" << QStringLiteral("Требуется база данных версии 2.0 или ниже.");
    // 0.5 breaks the minimum only, so the message must name 1.0 and "or higher", not the maximum
    // that is also given.
    QTest::newRow("below the minimum reports the minimum even with a maximum")
        << "0.5"
        << "1.0"
        << "2.0" << QStringLiteral("Требуется база данных версии 1.0 или выше.");
    QTest::newRow("no maximum: no upper limit") << "99.1"
                                                << "1.0" << QString() << QString();
    QTest::newRow("text parts without regard to case") << "1.2.b"
                                                       << "1.2.A" << QString() << QString();
    // This row shows that case is ignored: as letters a comes before B, so the version is too low,
    // whereas by character code the lower-case a would come after the capital B and pass.
    QTest::newRow("text part below the minimum")
        << "1.2.a"
        << "1.2.B" << QString() << QStringLiteral("Требуется база данных версии 1.2.B или выше.");
    // An empty bound sets no limit, so with both empty even 0.1 is accepted.
    QTest::newRow("empty minimum always holds") << "0.1" << QString() << QString() << QString();
}

void TestDb::shouldCheckVersionBounds()
{
    QFETCH(QString, version);
    QFETCH(QString, minVersion);
    QFETCH(QString, maxVersion);
    QFETCH(QString, message);

    setVersionRecord(QStringLiteral("MERCAT"), version, 0, true);
    // Only reads the record and judges nothing, which leaves the bounds to the calls below; they
    // work on the values read here and take no database.
    ReadDBVersion(m_db->db());
    QCOMPARE(CheckDBVersion(minVersion, maxVersion, false), message.isEmpty());
    try {
        // With the last argument true a violation is thrown instead of returned as false. A
        // missing exception is caught by the empty-message check after this call, an unexpected
        // one by the message comparison in the handler.
        QCOMPARE(CheckDBVersion(minVersion, maxVersion, true), true);
        QVERIFY(message.isEmpty());
    } catch (const EAnyError &e) {
        QCOMPARE(e.message(), message);
        QCOMPARE(e.title(), QStringLiteral("Ошибка проверки версии БД:"));
    }
    // The type is compared without regard to case but in full: MERCAT is not enough for MERCAT2.
    // The false argument asks for the result without an exception.
    QCOMPARE(CheckDBType(QStringLiteral("Mercat"), false), true);
    QCOMPARE(CheckDBType(QStringLiteral("MERCAT2"), false), false);
    setVersionRecord(QStringLiteral("MERCAT"), QStringLiteral("1.2.2"), 0, true);
}

void TestDb::shouldRefuseDatabaseWithoutVersionTable()
{
    QTemporaryDir dir;
    sql::ConnectParams params;
    params.serverName = dir.filePath(QStringLiteral("bare.fdb"));
    params.user = QStringLiteral("SYSDBA");
    // A database with one unrelated table, so that reading the version record fails in SQL rather
    // than finding an empty table.
    sql::ScriptRunner::createDatabase(params, {QStringLiteral("create table OTHER (X integer);")});
    sql::Database db;
    db.attach(params);

    QVERIFY_THROWS_EXCEPTION(sql::SqlError, CheckDBAfterConnect(db));
    QVERIFY(!db.isConnected());
    // The code read by an earlier test must not linger: after a failed read it is empty, not the
    // MERCAT of the previous database.
    QCOMPARE(DBCode(), QString());
}

void TestDb::shouldGiveServerDate_data()
{
    QTest::addColumn<bool>("withTime");
    QTest::newRow("date only") << false;
    QTest::newRow("with the time of day") << true;
}

void TestDb::shouldGiveServerDate()
{
    QFETCH(bool, withTime);

    // The second of slack on each side allows for a server time of coarser precision than Qt's.
    // The server is expected to use the same clock and time zone as the test.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QDateTime server = GetServerDate(m_db->db(), withTime);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    QVERIFY(server.isValid());
    // The date is checked against a range, so a run that passes midnight between the calls still
    // succeeds.
    QVERIFY(server.date() >= before.date() && server.date() <= after.date());
    if (withTime) {
        QVERIFY2(server >= before && server <= after, qPrintable(server.toString(Qt::ISODate)));
    } else {
        QCOMPARE(server.time(), QTime(0, 0));
    }
}

void TestDb::shouldLabelUserByConnection_data()
{
    QTest::addColumn<int>("state"); // 0 no database, 1 connected, 2 not connected
    QTest::addColumn<QString>("suffix");
    QTest::newRow("no database: the system user") << 0 << QStringLiteral(" (ОС)");
    QTest::newRow("connected: the login user") << 1 << QStringLiteral(" (БД)");
    QTest::newRow("not connected: the system user") << 2 << QStringLiteral(" (ОС)");
}

void TestDb::shouldLabelUserByConnection()
{
    QFETCH(int, state);
    QFETCH(QString, suffix);

    // Never attached, so it stands for a database object that exists but has no connection, as
    // distinct from a null pointer.
    sql::Database closed;
    const sql::Database *db = state == 0 ? nullptr : state == 1 ? &m_db->db() : &closed;
    const QString label = GetDBUserName(db);
    QVERIFY2(label.endsWith(suffix), qPrintable(label));
    const QString name = label.chopped(suffix.size());
    QVERIFY(!name.isEmpty());
    if (state == 1)
        QCOMPARE(name, QStringLiteral("SYSDBA"));
    else
        QCOMPARE(label, GetDBUserName(nullptr));
}

void TestDb::shouldRunProcedureInTransactionOfItsOwnUnlessOneIsOpen_data()
{
    QTest::addColumn<bool>("outerOpen");
    QTest::addColumn<bool>("fails");
    QTest::newRow("own transaction, committed") << false << false;
    QTest::newRow("own transaction, rolled back on failure") << false << true;
    QTest::newRow("joins the open transaction and leaves it open") << true << false;
    QTest::newRow("failure inside the open transaction leaves it open") << true << true;
}

void TestDb::shouldRunProcedureInTransactionOfItsOwnUnlessOneIsOpen()
{
    QFETCH(bool, outerOpen);
    QFETCH(bool, fails);

    sql::Database &db = m_db->db();
    // Each row starts from the single committed ID 1, whatever earlier rows left in the shared
    // table.
    m_db->exec(QStringLiteral("delete from T_PROC;\ninsert into T_PROC (ID) values (1);"));
    sql::Statement proc(db);
    proc.prepare(QStringLiteral("execute procedure ADD_T_PROC(:ID)"));
    proc.setParam(QStringLiteral("ID"), fails ? 1 : 2); // 1 is taken: a key violation

    if (outerOpen) {
        db.beginTransaction();
        sql::Statement earlier(db);
        earlier.prepare(QStringLiteral("insert into T_PROC (ID) values (3)"));
        // Puts ID 3 into the open transaction without committing it, to show later that the
        // procedure neither committed nor rolled back this work.
        earlier.execute(*db.explicitTransaction());
    }
    bool raised = false;
    try {
        ExecProcInTransaction(proc, db);
    } catch (const sql::SqlError &) {
        raised = true;
    }
    QCOMPARE(raised, fails);
    // A transaction the procedure call opened itself must be over by now, while one opened by the
    // caller must still be open, even after a failure.
    QCOMPARE(db.inTransaction(), outerOpen);

    if (!outerOpen) {
        // After a rollback only ID 1 is left; after a commit IDs 1 and 2 are visible to the other
        // connection.
        QCOMPARE(countRows(QStringLiteral("T_PROC")), fails ? 1 : 2);
        return;
    }
    // Nothing was committed here; the outer transaction still holds its earlier row and,
    // after a success, the procedure's row.
    QCOMPARE(countRows(QStringLiteral("T_PROC")), 1);
    db.commit();
    // The caller's commit makes its ID 3 visible in both cases: IDs 1 and 3 after a failed call,
    // or 1, 2 and 3 after a successful one. The failure thus undid the procedure's own work alone.
    QCOMPARE(countRows(QStringLiteral("T_PROC")), fails ? 2 : 3);
}

QTEST_MAIN(TestDb)
#include "tst_db.moc"
