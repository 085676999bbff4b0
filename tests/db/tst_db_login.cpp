// The login component and its dialog, driven offscreen against real embedded databases: the
// aliases offered, the enabling of OK, the remembered login, the attempts, and a failed login
// that leaves the open connection as it was.

#include "DbTestEnv.h"
#include "db/DBVersion.h"
#include "db/TrDBConnect.h"
#include "fixtures/TempDatabase.h"
#include "platform/errors/AbortError.h"
#include "platform/errors/EAnyError.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStore.h"
#include "platform/sql/Database.h"
#include "platform/sql/ScriptRunner.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/Statement.h"
#include "ui/TrPasswordDlg.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Shared by writeStore, storedValue and the setRegKey calls, so a login saved through the
// component and one planted by a test meet in the same place.
const QString kRegKey = QStringLiteral("\\Software\\MercatTest\\Mercat");

// A file that cannot be opened reads as an empty string, the same as an empty file. The bytes are
// decoded as UTF-8, so non-Latin text can be searched for too.
QString fileText(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList items(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// findText matches the whole text and returns -1 for an alias the dialog does not offer, which
// leaves the box with nothing selected. Changing the index from code still fires the box's change
// signals, so the dialog reacts as it would to a user's choice.
void choose(TrPasswordDlg *dlg, const QString &alias)
{
    dlg->CBAlias->setCurrentIndex(dlg->CBAlias->findText(alias));
}

} // namespace

// Qt Test runs initTestCase once, then init before each test function and again before each row of
// its _data function. The database files are therefore shared by the tests, while aliases,
// reported errors and the working connection start fresh. The logins use several different
// passwords and expect success, so failures are brought about by the file, its contents or the
// driver, not by a wrong password.
class TestDbLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void shouldOfferAliasesOfListedDrivers_data();
    void shouldOfferAliasesOfListedDrivers();
    void shouldWarnWhenNoAliasOfTheDriversIsRegistered();
    void shouldEnableOkByDriverAndFields_data();
    void shouldEnableOkByDriverAndFields();
    void shouldReadRememberedLoginWhenRegKeyIsSet_data();
    void shouldReadRememberedLoginWhenRegKeyIsSet();
    void shouldPreferRememberedUserOverAliasDefault_data();
    void shouldPreferRememberedUserOverAliasDefault();

    void shouldLoginAndRememberAliasAndUser();
    void shouldConnectWhenTheLoginCannotBeRemembered();
    void shouldLeaveOpenConnectionAsItWasWhenLoginFails_data();
    void shouldLeaveOpenConnectionAsItWasWhenLoginFails();
    void shouldCountSilentAbortWithoutDatabase();
    void shouldLogOnAutomatically_data();
    void shouldLogOnAutomatically();

    void shouldConnectThroughTheDialog();
    void shouldCloseDialogWhenAttemptsRunOut_data();
    void shouldCloseDialogWhenAttemptsRunOut();
    void shouldKeepConnectionWhenDialogIsCancelled();
    void shouldForgetDatabaseWhenItIsDestroyed();

private:
    void writeAliases();
    void writeStore(const QString &alias, const QString &user, bool withUser);
    QString storedValue(const QString &name);
    void makeConnect(TrDBConnect &connect);

    std::unique_ptr<DbTestEnv> m_env;
    std::unique_ptr<TempDatabase> m_good;
    std::unique_ptr<TempDatabase> m_other;
    std::unique_ptr<TempDatabase> m_old;
    std::unique_ptr<TempDatabase> m_foreign;
    QString m_barePath;
    QTemporaryDir m_bareDir;
    // The connection the component is told to manage; init replaces it before each test. It is
    // declared after the temporary databases, and members are destroyed in reverse order, so it
    // goes before them.
    std::unique_ptr<sql::Database> m_working;
    // Messages passed to the error reporter that makeConnect installs. Errors thrown straight to
    // the caller of Login do not have to appear here.
    QStringList m_reported;
};

// Prepares one database per outcome: two that pass the version check, one at 1.2.1 where at least
// 1.2.2 is required, and one whose DBCODE is SHOP.
void TestDbLogin::initTestCase()
{
    m_env = std::make_unique<DbTestEnv>();
    m_good = std::make_unique<TempDatabase>(QStringLiteral("good"));
    m_other = std::make_unique<TempDatabase>(QStringLiteral("other"));
    m_old = std::make_unique<TempDatabase>(QStringLiteral("old"));
    m_old->exec(QStringLiteral("update R_VERSION set VERSION = '1.2.1';"));
    m_foreign = std::make_unique<TempDatabase>(QStringLiteral("foreign"));
    m_foreign->exec(QStringLiteral("update R_VERSION set DBCODE = 'SHOP';"));
    // This database is created directly from a script with a single unrelated table. It opens
    // normally but has no R_VERSION, so a login gets as far as the check after connecting and
    // fails there.
    sql::ConnectParams bare;
    bare.serverName = m_bareDir.filePath(QStringLiteral("bare.fdb"));
    bare.user = QStringLiteral("SYSDBA");
    sql::ScriptRunner::createDatabase(bare, {QStringLiteral("create table OTHER (X integer);")});
    m_barePath = bare.serverName;
}

// The aliases are written after the reset so that they are part of the state each test starts
// from. The new Database object is not connected, which lets a test read isConnected() as the
// result of its own login.
void TestDbLogin::init()
{
    m_env->reset();
    writeAliases();
    m_reported.clear();
    m_working = std::make_unique<sql::Database>();
}

// The default users are in lower case on purpose: the dialog is expected to show them as SYSDBA
// and CLERK. Missing points into a folder that is not created here, Paradox uses a driver without
// a server, and the driver name of Ib2 starts with that of the others, which exposes a comparison
// by part of a name.
void TestDbLogin::writeAliases()
{
    m_env->writeUserAliases(
        DbTestEnv::aliasText("Mercat", "INTRBASE", m_good->path(), "sysdba") +
        DbTestEnv::aliasText("Other", "INTRBASE", m_other->path(), "clerk") +
        DbTestEnv::aliasText("Old", "INTRBASE", m_old->path()) +
        DbTestEnv::aliasText("Foreign", "INTRBASE", m_foreign->path()) +
        DbTestEnv::aliasText("Bare", "INTRBASE", m_barePath) +
        DbTestEnv::aliasText("Missing", "INTRBASE", m_bareDir.filePath("none/missing.fdb")) +
        QStringLiteral("[Paradox]\nDRIVER=STANDARD\nPATH=/tmp\n") +
        DbTestEnv::aliasText("Ib2", "INTRBASE2", m_good->path()));
}

void TestDbLogin::writeStore(const QString &alias, const QString &user, bool withUser)
{
    registry::Registry reg;
    reg.openKey(kRegKey, true);
    reg.writeString(QStringLiteral("Database"), alias);
    // Deleting the value is different from writing an empty one: it sets up a key where an alias
    // is remembered but the user value is absent.
    if (withUser)
        reg.writeString(QStringLiteral("User"), user);
    else
        reg.deleteValue(QStringLiteral("User"));
    reg.closeKey();
}

QString TestDbLogin::storedValue(const QString &name)
{
    registry::Registry reg;
    // The marker keeps a key that does not exist apart from a value that is empty, so a failed
    // comparison shows which of the two happened.
    if (!reg.openKey(kRegKey, false))
        return QStringLiteral("<no key>");
    return reg.readString(name);
}

// Gives a component the working database, the real version check and a reporter that collects
// messages. The component refers to m_working and the reporter captures this object, so both must
// outlive its use. Tests that need another hook or database call the setter again afterwards,
// which replaces what was set here.
void TestDbLogin::makeConnect(TrDBConnect &connect)
{
    connect.setDatabase(m_working.get());
    connect.setAfterConnect(CheckDBAfterConnect);
    // The reporter receives an exception_ptr, so the error has to be rethrown to learn its type.
    // The two specific types come before std::exception because handlers are tried in order and a
    // base class placed first would take its derived types.
    connect.setErrorReporter([this](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const EAnyError &err) {
            m_reported << err.message();
        } catch (const sql::SqlError &err) {
            m_reported << err.message();
        } catch (const std::exception &err) {
            m_reported << QString::fromUtf8(err.what());
        }
    });
}

// Expected lists are in alphabetical order, whatever order the aliases were written in. The row
// with INTRBASE2;STANDARDS needs whole names to be compared: a search for INTRBASE or STANDARD
// inside that string would succeed and wrongly offer Mercat or Paradox.
void TestDbLogin::shouldOfferAliasesOfListedDrivers_data()
{
    QTest::addColumn<QString>("drivers");
    QTest::addColumn<QStringList>("offered");

    const QStringList firebird{"Bare", "Foreign", "Mercat", "Missing", "Old", "Other"};
    QTest::newRow("upper case") << "INTRBASE" << firebird;
    QTest::newRow("lower case offers the same") << "intrbase" << firebird;
    QTest::newRow("a listed name longer than a driver's does not offer it")
        << "INTRBASE2;STANDARDS" << QStringList{"Ib2"};
    QTest::newRow("two drivers in mixed case")
        << "IntrBase;standard" << (firebird + QStringList{"Paradox"});
    QTest::newRow("no drivers: every alias, sorted")
        << ""
        << QStringList{"Bare", "Foreign", "Ib2", "Mercat", "Missing", "Old", "Other", "Paradox"};
}

// The dialog is constructed but not run, so these checks see its state before any user action:
// aliases are listed, none is chosen, and OK is therefore disabled.
void TestDbLogin::shouldOfferAliasesOfListedDrivers()
{
    QFETCH(QString, drivers);
    QFETCH(QStringList, offered);

    TrDBConnect connect;
    connect.setCredentialPrompt(TrPasswordDlg::prompt);
    connect.setDrivers(drivers);
    TrPasswordDlg dlg(&connect);
    QCOMPARE(items(dlg.CBAlias), offered);
    QCOMPARE(dlg.CBAlias->currentIndex(), -1);
    QVERIFY(!dlg.OKBtn->isEnabled());
    QVERIFY(dlg.OKBtn->isDefault());
    QVERIFY(!dlg.OpenPanel->isVisible());
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Подключение"));
    QVERIFY(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(dlg.EditPassword->echoMode(), QLineEdit::Password);
}

void TestDbLogin::shouldWarnWhenNoAliasOfTheDriversIsRegistered()
{
    TrDBConnect connect;
    connect.setCredentialPrompt(TrPasswordDlg::prompt);
    makeConnect(connect);
    connect.setDrivers(QStringLiteral("ORACLE"));
    QString warning;
    bool dialogSeen = false;
    // The watcher is set up before Execute because Execute does not return until the modal windows
    // are closed. The one for the dialog is set up inside the box's handler, before accept(), so
    // it is already waiting when the box gives way to the dialog.
    whenModal<QMessageBox>([&](QMessageBox *box) {
        warning = box->text();
        whenModal<TrPasswordDlg>([&](TrPasswordDlg *dlg) {
            // Set before the checks: a failing QCOMPARE returns from the lambda, not from the test
            // function, so the flag records that the handler was reached.
            dialogSeen = true;
            QCOMPARE(dlg->CBAlias->count(), 0);
            QVERIFY(!dlg->OKBtn->isEnabled());
            dlg->CancelBtn->click();
        });
        box->accept();
    });

    QVERIFY(!connect.Execute());
    QVERIFY(dialogSeen);
    QCOMPARE(warning, QStringLiteral("Нет зарегистрированных баз данных.\n"
                                     "Обратитесь к администратору базы данных."));
    QVERIFY(!m_working->isConnected());
}

// For a server alias each row leaves out one of the needed parts, so that part alone keeps OK
// disabled. The Paradox row has neither user nor password and is still enabled, which shows that
// the rule depends on the driver.
void TestDbLogin::shouldEnableOkByDriverAndFields_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("local tables need no login") << "Paradox"
                                                << ""
                                                << "" << true;
    QTest::newRow("server: user and password") << "Other"
                                               << "CLERK"
                                               << "x" << true;
    QTest::newRow("server: no password") << "Other"
                                         << "CLERK"
                                         << "" << false;
    QTest::newRow("server: no user") << "Other"
                                     << ""
                                     << "x" << false;
    QTest::newRow("no alias chosen") << ""
                                     << "CLERK"
                                     << "x" << false;
}

void TestDbLogin::shouldEnableOkByDriverAndFields()
{
    QFETCH(QString, alias);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, enabled);

    TrDBConnect connect;
    connect.setCredentialPrompt(TrPasswordDlg::prompt);
    TrPasswordDlg dlg(&connect);
    dlg.selectAlias(alias);
    // Choosing an alias can fill in its default user, for example CLERK for Other. The field is
    // cleared so that the row's user is the one tested; typing an empty string sends no keys and
    // leaves it empty.
    dlg.EditUser->clear();
    QTest::keyClicks(dlg.EditUser, user);
    QTest::keyClicks(dlg.EditPassword, password);
    QCOMPARE(dlg.OKBtn->isEnabled(), enabled);
}

void TestDbLogin::shouldReadRememberedLoginWhenRegKeyIsSet_data()
{
    QTest::addColumn<int>("store"); // 0 no key, 1 both values, 2 only "Database"
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("user");

    QTest::newRow("no key: the values stay") << 0 << "Before"
                                             << "BEFORE";
    QTest::newRow("both values") << 1 << "Other"
                                 << "IVAN";
    // The absent user replaces BEFORE with an empty string. Keeping the old value would pair the
    // remembered alias with a user that belonged to another login.
    QTest::newRow("a missing value reads as empty") << 2 << "Other"
                                                    << "";
}

void TestDbLogin::shouldReadRememberedLoginWhenRegKeyIsSet()
{
    QFETCH(int, store);
    QFETCH(QString, alias);
    QFETCH(QString, user);

    // For store 0 nothing is written, so the row relies on init having left no key behind.
    if (store > 0)
        writeStore(QStringLiteral("Other"), QStringLiteral("IVAN"), store == 1);
    TrDBConnect connect;
    connect.setCredentialPrompt(TrPasswordDlg::prompt);
    connect.setAlias(QStringLiteral("Before"));
    connect.setUser(QStringLiteral("BEFORE"));
    // Assigning the key is what triggers the read, so the alias and user are set first: Before and
    // BEFORE must survive when there is no key and be replaced when there is one.
    connect.setRegKey(kRegKey);
    QCOMPARE(connect.alias(), alias);
    QCOMPARE(connect.user(), user);

    // Assigning the same key again reads nothing.
    connect.setAlias(QStringLiteral("Changed"));
    connect.setRegKey(kRegKey);
    QCOMPARE(connect.alias(), QStringLiteral("Changed"));
}

// The last two columns are the user field when the dialog opens and after switching to Other. With
// IVAN remembered, both are IVAN. With no user remembered, the default sysdba of Mercat gives
// SYSDBA, and the switch keeps it because the field is not empty. If it is emptied first, the
// default clerk of Other gives CLERK.
void TestDbLogin::shouldPreferRememberedUserOverAliasDefault_data()
{
    QTest::addColumn<QString>("rememberedAlias");
    QTest::addColumn<bool>("withUser");
    QTest::addColumn<bool>("clearUserFirst");
    QTest::addColumn<QString>("userAtOpen");
    QTest::addColumn<QString>("userAfterOther");

    QTest::newRow("remembered user wins over both alias defaults")
        << "Mercat" << true << false << "IVAN"
        << "IVAN";
    QTest::newRow("no remembered user: the alias default in upper case, kept on change")
        << "Mercat" << false << false << "SYSDBA"
        << "SYSDBA";
    QTest::newRow("an emptied user field takes the next alias's default")
        << "Mercat" << false << true << "SYSDBA"
        << "CLERK";
    QTest::newRow("remembered alias no longer registered") << "Gone" << true << false << "IVAN"
                                                           << "IVAN";
}

void TestDbLogin::shouldPreferRememberedUserOverAliasDefault()
{
    QFETCH(QString, rememberedAlias);
    QFETCH(bool, withUser);
    QFETCH(bool, clearUserFirst);
    QFETCH(QString, userAtOpen);
    QFETCH(QString, userAfterOther);

    writeStore(rememberedAlias, QStringLiteral("IVAN"), withUser);
    TrDBConnect connect;
    connect.setCredentialPrompt(TrPasswordDlg::prompt);
    makeConnect(connect);
    connect.setDrivers(QStringLiteral("INTRBASE"));
    connect.setRegKey(kRegKey);

    bool seen = false;
    whenModal<TrPasswordDlg>([&](TrPasswordDlg *dlg) {
        seen = true;
        const bool known = rememberedAlias != QStringLiteral("Gone");
        QCOMPARE(dlg->CBAlias->currentText(), known ? rememberedAlias : QString());
        QCOMPARE(dlg->EditUser->text(), userAtOpen);
        // Focus goes to the first thing still to be supplied: the password when the remembered
        // alias was found, the alias box when it was not. Choosing an alias then moves it on to
        // the password.
        QCOMPARE(dlg->focusWidget(), known ? static_cast<QWidget *>(dlg->EditPassword)
                                           : static_cast<QWidget *>(dlg->CBAlias));
        if (clearUserFirst)
            dlg->EditUser->clear();
        choose(dlg, QStringLiteral("Other"));
        QCOMPARE(dlg->EditUser->text(), userAfterOther);
        QCOMPARE(dlg->focusWidget(), static_cast<QWidget *>(dlg->EditPassword));
        // Alias and user are filled by now, so the empty password is what keeps OK disabled.
        QVERIFY(!dlg->OKBtn->isEnabled());
        dlg->reject();
    });
    QVERIFY(!connect.Execute());
    QVERIFY(seen);
}

void TestDbLogin::shouldLoginAndRememberAliasAndUser()
{
    TrDBConnect connect;
    connect.setCredentialPrompt(TrPasswordDlg::prompt);
    makeConnect(connect);
    QList<sql::Database *> checked;
    // This replaces the hook from makeConnect, so it calls CheckDBAfterConnect itself to keep the
    // version check in force. Storing addresses shows which connections were checked and in what
    // order.
    connect.setAfterConnect([&checked](sql::Database &db) {
        checked << &db;
        CheckDBAfterConnect(db);
    });
    connect.setRegKey(kRegKey);
    const QString secret = QStringLiteral("pw-Секрет-123");

    connect.Login(QStringLiteral("Other"), QStringLiteral("SYSDBA"), secret);

    QVERIFY(m_working->isConnected());
    QCOMPARE(m_working->params().serverName, m_other->path());
    QCOMPARE(m_working->params().user, QStringLiteral("SYSDBA"));
    // One login runs the check twice: first on a separate trial connection, then on the working
    // one. That order lets an unsuitable database be turned down before the working connection is
    // touched.
    QCOMPARE(checked.size(), 2);
    QVERIFY(checked.at(0) != m_working.get()); // the trial connection first
    QCOMPARE(checked.at(1), m_working.get());
    QCOMPARE(connect.alias(), QStringLiteral("Other"));
    QCOMPARE(connect.user(), QStringLiteral("SYSDBA"));
    QCOMPARE(connect.password(), secret);
    QCOMPARE(storedValue(QStringLiteral("Database")), QStringLiteral("Other"));
    QCOMPARE(storedValue(QStringLiteral("User")), QStringLiteral("SYSDBA"));

    // The store can hold changes in memory, so it is flushed before its file is searched for the
    // password. The mixed Latin and Cyrillic text is unlikely to be in either file by chance.
    registry::RegistryStore::user().flush();
    QVERIFY(!fileText(m_env->registryFile()).contains(secret));
    QVERIFY(!fileText(m_env->userAliasesFile()).contains(secret));
    // QObject::property returns an invalid value for an unknown name, so this fails as soon as the
    // password is made a Qt property, where generic code could read it by name.
    QVERIFY(!connect.property("Password").isValid());
}

void TestDbLogin::shouldConnectWhenTheLoginCannotBeRemembered()
{
    // A store whose folder is a plain file cannot be saved.
    const QString blocker = m_env->dataHome() + QStringLiteral("/not-a-folder");
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // The path treats the plain file as a folder, so the store has nowhere to write. This must
    // precede the login, which is when the alias and user are saved.
    registry::RegistryStore::user().open(blocker + QStringLiteral("/registry.reg"));

    TrDBConnect connect;
    connect.setCredentialPrompt(TrPasswordDlg::prompt);
    makeConnect(connect);
    connect.setRegKey(kRegKey);
    // The expected warning has to be announced before it is logged. Qt Test also fails the test if
    // the message does not come, so this line checks that the failed save is reported as a warning
    // while Login still succeeds.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot remember")));
    connect.Login(QStringLiteral("Mercat"), QStringLiteral("SYSDBA"), QStringLiteral("pw"));
    QVERIFY(m_working->isConnected());
    QCOMPARE(connect.alias(), QStringLiteral("Mercat"));
    QCOMPARE(connect.attemptsLeft(), 0);
    // Let the pending change be saved before the store moves on.
    QVERIFY(QFile::remove(blocker));
    // A real folder now takes the place and name of the plain file, so the same path that could
    // not be written a moment ago becomes valid.
    QVERIFY(QDir().mkpath(blocker));
    registry::RegistryStore::user().open(m_env->registryFile());
}

// An empty message means the wording is not compared, though some message is still required. The
// rows fail at different stages: Nowhere has no alias entry, Paradox has a driver that is turned
// down, Missing has no file to open, and Old, Foreign and Bare open but do not pass the check.
void TestDbLogin::shouldLeaveOpenConnectionAsItWasWhenLoginFails_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("message"); // the start of the error's message

    QTest::newRow("database file missing") << "Missing" << QString();
    QTest::newRow("alias not registered")
        << "Nowhere" << QStringLiteral("База данных Nowhere не зарегистрирована.");
    QTest::newRow("too old a version")
        << "Old" << QStringLiteral("Требуется база данных версии 1.2.2 или выше.");
    QTest::newRow("another type of database")
        << "Foreign" << QStringLiteral("Программа не может работать с базами данных типа SHOP.");
    QTest::newRow("no version record table") << "Bare" << QString();
    QTest::newRow("a driver the program cannot open")
        << "Paradox" << QStringLiteral("Драйвер STANDARD не поддерживается.");
}

// Logs in to Mercat, starts reading a query, then makes a second login fail and goes on reading
// the same query. Checking isConnected() alone would also pass if the component had disconnected
// and reconnected; an open cursor would not survive that.
void TestDbLogin::shouldLeaveOpenConnectionAsItWasWhenLoginFails()
{
    QFETCH(QString, alias);
    QFETCH(QString, message);

    TrDBConnect connect;
    connect.setCredentialPrompt(TrPasswordDlg::prompt);
    makeConnect(connect);
    int disconnects = 0;
    // Set before the first login, so the count covers both. It must stay at 0 after the failure,
    // meaning the working connection was not even about to be closed.
    connect.setBeforeDisconnect([&disconnects](sql::Database &) { ++disconnects; });
    connect.setRegKey(kRegKey);
    connect.Login(QStringLiteral("Mercat"), QStringLiteral("SYSDBA"), QStringLiteral("pw"));
    QCOMPARE(disconnects, 0);

    sql::Statement dataset(*m_working);
    dataset.prepare(QStringLiteral("select NAME from OPERATION order by OPID"));
    dataset.execute(m_working->readTransaction());
    // Reads one row and leaves the cursor open. The query has to return at least two rows, with
    // different names in the first two, for the later comparison to work.
    QVERIFY(dataset.next());
    const QString firstRow = dataset.value(0).toString();
    const int attempts = connect.attemptsLeft();

    QString error;
    try {
        connect.Login(alias, QStringLiteral("SYSDBA"), QStringLiteral("pw2"));
        QFAIL("the login should have failed");
    } catch (const EAnyError &e) {
        error = e.message();
    } catch (const sql::SqlError &e) {
        error = e.message();
    }
    QVERIFY(!error.isEmpty());
    if (!message.isEmpty())
        QVERIFY2(error.startsWith(message), qPrintable(error));

    // A failed direct Login takes one attempt off, just as a failed try in the dialog does.
    QCOMPARE(connect.attemptsLeft(), attempts - 1);
    QCOMPARE(disconnects, 0);
    QVERIFY(m_working->isConnected());
    QCOMPARE(m_working->params().serverName, m_good->path());
    QVERIFY(dataset.isCursorOpen());
    QVERIFY(dataset.next());
    // A different name shows that the cursor moved on from its old position rather than starting
    // over at the first row.
    QVERIFY(dataset.value(0).toString() != firstRow);
    dataset.closeCursor();
    QCOMPARE(connect.alias(), QStringLiteral("Mercat"));
    // The failed login used pw2, so finding pw here shows that alias and password are taken over
    // after success, not before trying.
    QCOMPARE(connect.password(), QStringLiteral("pw"));
    QCOMPARE(storedValue(QStringLiteral("Database")), QStringLiteral("Mercat"));
}

// Without a database to connect, Login throws AbortError, which the dialog counts as a failed
// attempt but does not report. With two attempts, the first click leaves 1 and the dialog stays
// open; the second leaves 0 and Execute returns false.
void TestDbLogin::shouldCountSilentAbortWithoutDatabase()
{
    TrDBConnect connect;
    connect.setCredentialPrompt(TrPasswordDlg::prompt);
    makeConnect(connect);
    // Must come after makeConnect, which sets the working database.
    connect.setDatabase(nullptr);
    connect.setMaxAttempts(2);
    bool seen = false;
    whenModal<TrPasswordDlg>([&](TrPasswordDlg *dlg) {
        seen = true;
        choose(dlg, QStringLiteral("Mercat"));
        QTest::keyClicks(dlg->EditPassword, QStringLiteral("pw"));
        dlg->OKBtn->click();
        QVERIFY(dlg->isVisible());
        QCOMPARE(connect.attemptsLeft(), 1);
        dlg->OKBtn->click();
    });
    QVERIFY(!connect.Execute());
    QVERIFY(seen);
    QCOMPARE(connect.attemptsLeft(), 0);
    QCOMPARE(m_reported, QStringList()); // a silent abort shows nothing
    QVERIFY_THROWS_EXCEPTION(AbortError, connect.Login("Mercat", "SYSDBA", "pw"));
}

void TestDbLogin::shouldLogOnAutomatically_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("good alias: connected, no dialog") << "Mercat" << true;
    QTest::newRow("bad alias: the error goes to the caller") << "Old" << false;
}

// With automatic logon, Execute uses the alias, user and password already set. A failure is thrown
// to the caller instead of leading to the dialog, and still costs one attempt.
void TestDbLogin::shouldLogOnAutomatically()
{
    QFETCH(QString, alias);
    QFETCH(bool, succeeds);

    TrDBConnect connect;
    connect.setCredentialPrompt(TrPasswordDlg::prompt);
    makeConnect(connect);
    connect.setAutoLogon(true);
    connect.setAlias(alias);
    connect.setUser(QStringLiteral("SYSDBA"));
    connect.setPassword(QStringLiteral("pw"));
    bool dialogShown = false;
    // No dialog is expected, so the watcher would otherwise stay active into later tests. The
    // object is declared after dialogShown and so is destroyed before it, which keeps the handler
    // from using a variable that no longer exists.
    QObject watch; // the watcher ends with this test function
    whenModal<TrPasswordDlg>(
        [&](TrPasswordDlg *dlg) {
            dialogShown = true;
            // If a dialog does appear, closing it lets Execute return, so the test fails on
            // dialogShown instead of waiting for input.
            dlg->reject();
        },
        &watch);
    if (succeeds) {
        QVERIFY(connect.Execute());
        QVERIFY(m_working->isConnected());
    } else {
        QVERIFY_THROWS_EXCEPTION(EAnyError, connect.Execute());
        QVERIFY(!m_working->isConnected());
        QCOMPARE(connect.attemptsLeft(), connect.maxAttempts() - 1);
    }
    QVERIFY(!dialogShown);
}

void TestDbLogin::shouldConnectThroughTheDialog()
{
    writeStore(QStringLiteral("Mercat"), QString(), false);
    TrDBConnect connect;
    connect.setCredentialPrompt(TrPasswordDlg::prompt);
    makeConnect(connect);
    connect.setDrivers(QStringLiteral("INTRBASE"));
    connect.setRegKey(kRegKey);
    bool panelShownAtClose = false;
    whenModal<TrPasswordDlg>([&](TrPasswordDlg *dlg) {
        QCOMPARE(dlg->CBAlias->currentText(), QStringLiteral("Mercat"));
        dlg->EditUser->clear();
        // The spaces are removed but the case is kept: the component and the store both end up
        // with sysdba, unlike alias defaults, which are shown in upper case.
        QTest::keyClicks(dlg->EditUser, QStringLiteral("  sysdba  "));
        QVERIFY(!dlg->OKBtn->isEnabled()); // a server alias needs a password
        QTest::keyClicks(dlg->EditPassword, QStringLiteral("any"));
        QVERIFY(dlg->OKBtn->isEnabled());
        QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
        // By now the click has run the login and the dialog may be closed, and isVisible() is
        // false for a child of a closed window. isHidden() tells whether the panel itself was
        // hidden, so it still shows that the panel had been turned on.
        panelShownAtClose = !dlg->OpenPanel->isHidden();
    });

    QVERIFY(connect.Execute());
    QVERIFY(panelShownAtClose);
    QVERIFY(m_working->isConnected());
    QCOMPARE(m_working->params().serverName, m_good->path());
    QCOMPARE(connect.user(), QStringLiteral("sysdba"));
    QCOMPARE(storedValue(QStringLiteral("User")), QStringLiteral("sysdba"));
    QCOMPARE(m_reported, QStringList());
}

void TestDbLogin::shouldCloseDialogWhenAttemptsRunOut_data()
{
    QTest::addColumn<int>("maxAttempts");
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("thenGood");
    QTest::addColumn<bool>("connected");

    QTest::newRow("one attempt: the first failure closes the dialog") << 1 << 1 << false << false;
    QTest::newRow("three attempts: the third failure closes it") << 3 << 3 << false << false;
    QTest::newRow("two failures, then a good login") << 3 << 2 << true << true;
}

// Counts how often the dialog is still open after a failure. The failure that uses up the last
// attempt closes it and is not counted: three failures of three give 2, one of one gives 0, and
// two failures before a good login give 2.
void TestDbLogin::shouldCloseDialogWhenAttemptsRunOut()
{
    QFETCH(int, maxAttempts);
    QFETCH(int, failures);
    QFETCH(bool, thenGood);
    QFETCH(bool, connected);

    TrDBConnect connect;
    connect.setCredentialPrompt(TrPasswordDlg::prompt);
    makeConnect(connect);
    connect.setMaxAttempts(maxAttempts);
    int openAfter = 0;
    whenModal<TrPasswordDlg>([&](TrPasswordDlg *dlg) {
        for (int i = 0; i < failures; ++i) {
            choose(dlg, QStringLiteral("Old"));
            dlg->EditPassword->setText(QStringLiteral("secret"));
            QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
            // The click returns after the attempt has been handled, so the dialog's visibility
            // already tells whether attempts remain. Once it has closed, there is nothing left to
            // drive.
            if (!dlg->isVisible())
                return;
            ++openAfter;
            QVERIFY(dlg->OpenPanel->isHidden());
            // The rejected password is selected and has the focus, so the next thing typed
            // replaces it.
            QCOMPARE(dlg->EditPassword->selectedText(), QStringLiteral("secret"));
            QCOMPARE(dlg->focusWidget(), static_cast<QWidget *>(dlg->EditPassword));
        }
        if (thenGood) {
            choose(dlg, QStringLiteral("Mercat"));
            // The password is not entered again; the text left from the last failure is used for
            // Mercat.
            QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
        }
    });

    QCOMPARE(connect.Execute(), connected);
    QCOMPARE(openAfter, thenGood ? failures : failures - 1);
    QCOMPARE(m_reported.size(), failures);
    for (const QString &m : m_reported)
        QCOMPARE(m, QStringLiteral("Требуется база данных версии 1.2.2 или выше."));
    QCOMPARE(m_working->isConnected(), connected);
    // A good login costs no attempt: two failures out of three leave 1 even though the third try
    // succeeded.
    QCOMPARE(connect.attemptsLeft(), maxAttempts - failures);
}

// Other is chosen and a password typed, but Cancel is pressed instead of OK. The component must
// still hold Mercat, so choices in the dialog do not reach it before a login is made.
void TestDbLogin::shouldKeepConnectionWhenDialogIsCancelled()
{
    TrDBConnect connect;
    connect.setCredentialPrompt(TrPasswordDlg::prompt);
    makeConnect(connect);
    connect.Login(QStringLiteral("Mercat"), QStringLiteral("SYSDBA"), QStringLiteral("pw"));
    whenModal<TrPasswordDlg>([&](TrPasswordDlg *dlg) {
        choose(dlg, QStringLiteral("Other"));
        QTest::keyClicks(dlg->EditPassword, QStringLiteral("pw"));
        QTest::mouseClick(dlg->CancelBtn, Qt::LeftButton);
    });
    QVERIFY(!connect.Execute());
    QVERIFY(m_working->isConnected());
    QCOMPARE(m_working->params().serverName, m_good->path());
    QCOMPARE(connect.alias(), QStringLiteral("Mercat"));
}

// The component does not own its database, so it must drop the pointer when the database goes
// first. Both a database leaving its scope and one released by its owner are tried, the second
// also showing that a new database can be assigned after the first was forgotten.
void TestDbLogin::shouldForgetDatabaseWhenItIsDestroyed()
{
    TrDBConnect connect;
    connect.setCredentialPrompt(TrPasswordDlg::prompt);
    {
        sql::Database db;
        connect.setDatabase(&db);
        QCOMPARE(connect.database(), &db);
    }
    QCOMPARE(connect.database(), nullptr);
    connect.setDatabase(m_working.get());
    m_working.reset();
    QCOMPARE(connect.database(), nullptr);
}

// The class with Q_OBJECT is defined in this .cpp file, so its generated .moc has to be included
// here, after the class definition.
QTEST_MAIN(TestDbLogin)
#include "tst_db_login.moc"
