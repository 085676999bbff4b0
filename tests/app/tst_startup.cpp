// The program's start-up over a real embedded database: a missing resource library ends the
// program with its message and exit code 1; a cancelled login ends it without a word; a
// connection takes the server's date as the working date, opens every table and enables the
// data commands; a table that fails to open leaves the commands of the later tables off; a
// reconnection keeps the working date.

#include "app/ProgramSession.h"
#include "app/TMainForm.h"
#include "app/WorkDateText.h"
#include "app/shell/AppMessageBox.h"
#include "app/shell/TErrorHandler.h"
#include "app/shell/TLogo.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "db/DBFunctions.h"
#include "platform/registry/AppRegKey.h"
#include "platform/registry/Registry.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/app/AppTestBed.h"
#include "tests/db/DbTestEnv.h"
#include "tests/fixtures/FormPart.h"

#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {

// The sequence is part of the result: openTables reports names in this order, so it has to stay in
// step with kAllTables. The pointers lead into the caller's data module and are good while it
// lives.
QList<ds::Dataset *> tablesInOrder(TDM1 &dm)
{
    return {&dm.Config, &dm.Operation,   &dm.Depart,    &dm.Measure, &dm.Producer,
            &dm.Client, &dm.ClientClone, &dm.Invoice,   &dm.Good,    &dm.GoodClone,
            &dm.Moving, &dm.Price,       &dm.TextStyle, &dm.BarStyle};
}

// Because the names come out in the order of tablesInOrder, comparing the result with a list
// checks which tables are open and, after a failed opening, that the open ones are exactly the
// leading ones.
QStringList openTables(TDM1 &dm)
{
    QStringList names;
    for (ds::Dataset *d : tablesInOrder(dm))
        if (d->isActive())
            names << d->objectName();
    return names;
}

// Builds the list from ten commands in a fixed order, so expected lists must name them in the same
// order. Menus take part through their menuAction(), whose object names are "View1Menu" and
// "Reports1Menu" in the expectations. A command added here also changes the count of 10 that the
// cancelled reconnection expects.
QStringList enabledCommands(TMainForm &form)
{
    QStringList names;
    for (QAction *a :
         {FormPart<QAction>(form, "AClient"), FormPart<QAction>(form, "AMoving"),
          FormPart<QAction>(form, "APrice"), FormPart<QAction>(form, "ASale"),
          FormPart<QAction>(form, "AReturn"), form.ADict, FormPart<QAction>(form, "DelPayment1"),
          FormPart<QAction>(form, "RecalcPrices1"), form.View1->menuAction(),
          FormPart<QMenu>(form, "Reports1")->menuAction()})
        if (a->isEnabled())
            names << a->objectName();
    return names;
}

// The expected value for a complete opening: the same fourteen tables as tablesInOrder, in the
// same sequence. A table added to one list has to be added to the other at the same place.
const QStringList kAllTables = {
    QStringLiteral("Config"),      QStringLiteral("Operation"), QStringLiteral("Depart"),
    QStringLiteral("Measure"),     QStringLiteral("Producer"),  QStringLiteral("Client"),
    QStringLiteral("ClientClone"), QStringLiteral("Invoice"),   QStringLiteral("Good"),
    QStringLiteral("GoodClone"),   QStringLiteral("Moving"),    QStringLiteral("Price"),
    QStringLiteral("TextStyle"),   QStringLiteral("BarStyle")};

} // namespace

// The tests work in two ways. Some build a ProgramSession inside this process, sharing the bed and
// the globals WorkDate and the application title, which init puts back. The others run the built
// program as a child process in a temporary folder and judge it by its exit status, its error
// output, its files or its /proc entries.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void shouldEndWithMessageAndCodeOneWithoutResourceLibrary();
    void shouldEndWithoutMessageWhenLoginIsCancelled();
    void shouldEndInOrderWhenAskedToStop();
    void shouldRunWithoutCoreDumps();
    void shouldConnectWithServerDateAndOpenEveryTable();
    void shouldKeepEarlierTablesAndCommandsWhenATableFailsToOpen();
    void shouldKeepWorkDateWhenReconnecting();
    void shouldChangeNothingWhenReconnectionIsCancelled();
    void shouldOpenPrintoutDialogsFromReportsMenu_data();
    void shouldOpenPrintoutDialogsFromReportsMenu();

private:
    // Built in initTestCase rather than with the test object, because the locale, the title and
    // the resource library have to be in place first.
    std::unique_ptr<AppTestBed> m_bed;
};

void TestStartup::initTestCase()
{
    // Texts formatted through the default locale then come out the same on a machine that is set
    // to another language.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    SetApplicationTitle(QStringLiteral("Комиссионный магазин"));
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    m_bed = std::make_unique<AppTestBed>(QStringLiteral("startup"));
}

void TestStartup::init()
{
    // Qt Test calls this before each test function and each data row, so a test starts from the
    // reset bed whatever the previous one did.
    m_bed->reset();
    // A successful connection appends " - " and the alias to the title; without this the next test
    // would begin with the previous test's title.
    SetApplicationTitle(QStringLiteral("Комиссионный магазин"));
    // An invalid date makes the later checks meaningful: a date left by an earlier test would
    // equal the server's date even if the start set nothing, and the cancelled login expects the
    // date to be still invalid.
    WorkDate = QDate();
}

void TestStartup::shouldEndWithMessageAndCodeOneWithoutResourceLibrary()
{
    // The program alone in a folder, without its resource library beside it.
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("mercat"));
    QVERIFY(QFile::copy(QStringLiteral(MERCAT_PROGRAM), program));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A value inherited from the environment of the test run must not reach the copied program,
    // which is meant to find no library.
    env.remove(QStringLiteral("MERCAT_RESOURCE_DIR"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Settings and data go into the temporary folder, so the user's own are left alone and the
    // last check knows where a default database would have appeared.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder.path());
    process.start(program, {});
    // Gives false after 60 seconds, so a program that stays waiting on its message fails here
    // instead of blocking the test run.
    QVERIFY(process.waitForFinished(60000));
    // Checked before the exit code, which means something only when the process ended by itself
    // and not by a crash.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(QString::fromLocal8Bit(process.readAllStandardError())
                 .contains(QStringLiteral("Не могу загрузить VXRES.DLL.")),
             "the message names the library");
    // It stopped before anything else: no default database was made.
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("data/Mercat/mercat.fdb"))));
}

// On Unix terminate() sends SIGTERM, whose default action kills the process, and QProcess would
// report that as CrashExit. NormalExit with code 0 therefore shows that the program took the
// signal and left through its own ending.
void TestStartup::shouldEndInOrderWhenAskedToStop()
{
    // The program on its own default database, waiting in the login dialog.
    QTemporaryDir folder;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
    // A setting inherited from the test run is dropped, so the child process starts from the fresh
    // folders given above.
    env.remove(QStringLiteral("MERCAT_REGISTRY_FILE"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder.path());
    process.start(QStringLiteral(MERCAT_PROGRAM), {});
    QVERIFY(process.waitForStarted());
    const QString database = folder.filePath(QStringLiteral("data/Mercat/mercat.fdb"));
    // The database file is the outside sign that start-up is well under way. Asking the program to
    // stop before that would test a much earlier moment. The check polls for up to 60 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(database), 60000);
    process.terminate();
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

// Looks at the live process through Linux's /proc: first its core size limit, then the owner of
// its status file. The second check is skipped when the test itself runs as root, since the file
// would then belong to root in either case.
void TestStartup::shouldRunWithoutCoreDumps()
{
    // The program waiting in its login dialog, where the password is typed.
    QTemporaryDir folder;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
    env.remove(QStringLiteral("MERCAT_REGISTRY_FILE"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder.path());
    process.start(QStringLiteral(MERCAT_PROGRAM), {});
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(
        QFile::exists(folder.filePath(QStringLiteral("data/Mercat/mercat.fdb"))), 60000);
    // The process id and its /proc folder exist just while the process runs, so the reading has to
    // come before terminate().
    const QString proc = QStringLiteral("/proc/%1/").arg(process.processId());
    QFile limits(proc + QStringLiteral("limits"));
    QVERIFY(limits.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(limits.readAll());
    // The two zeros are the soft and the hard limit. A row "Max core file size 0 0 bytes" matches,
    // while "0 unlimited bytes" does not: with such a hard limit the process could raise the soft
    // one again.
    static const QRegularExpression core(QStringLiteral("Max core file size\\s+0\\s+0\\s"));
    QVERIFY2(core.match(text).hasMatch(), qPrintable(text));
    // A process that is not dumpable has its /proc files owned by root.
    if (::getuid() != 0)
        QCOMPARE(QFileInfo(proc + QStringLiteral("status")).ownerId(), 0u);
    process.terminate();
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
}

void TestStartup::shouldEndWithoutMessageWhenLoginIsCancelled()
{
    // Declared before the session and so destroyed after it; the watcher is still there while the
    // session is taken down.
    ModalWatcher watcher;
    ProgramSession session;
    // The answer is arranged before start(), because start() does not return until the login has
    // been settled.
    AppTestBed::cancelLogin();
    QVERIFY(!session.start());
    QVERIFY(!session.mainForm());
    QVERIFY(!Logo());
    // The data module exists even after a refused login, so its connection and tables can still be
    // asked, whereas the main form was not made.
    QVERIFY(!session.dataModule()->Tarn.isConnected());
    QVERIFY(openTables(*session.dataModule()).isEmpty());
    QCOMPARE(watcher.seen, QStringList());
    QVERIFY(!WorkDate.isValid());
}

void TestStartup::shouldConnectWithServerDateAndOpenEveryTable()
{
    ModalWatcher watcher;
    ProgramSession session;
    AppTestBed::answerLogin();
    QVERIFY(session.start());
    QCOMPARE(watcher.seen, QStringList());
    TMainForm &form = *session.mainForm();
    TDM1 &dm = *session.dataModule();
    QVERIFY(!Logo());

    // The expected date comes from the same server and not from the local clock, so a difference
    // between the two clocks does not matter.
    QCOMPARE(WorkDate, GetServerDate(m_bed->db().db(), false).date());
    QCOMPARE(form.statusText(1), WorkDateText(WorkDate));
    // The text of the table opening is still in this pane when start() returns.
    QCOMPARE(form.statusText(0), QStringLiteral("Открытие таблиц ..."));
    QCOMPARE(form.windowTitle(), QStringLiteral("Комиссионный магазин - ") + AppTestBed::alias());
    QCOMPARE(ApplicationTitle(), form.windowTitle());
    QCOMPARE(form.ErrorHandler1->userName(), QStringLiteral("SYSDBA (БД)"));

    QCOMPARE(openTables(dm), kAllTables);
    // The goods follow the consignor only after the clone took every good.
    QCOMPARE(dm.Good.masterSource(), &dm.DSClient);
    // The filters of the working day are made; the journals put them on when they open.
    QCOMPARE(MovingDateFilter, QStringLiteral("OPDATE='") + ShortDateText(WorkDate) + "'");
    QCOMPARE(PriceDateFilter, QStringLiteral("SETDATE='") + ShortDateText(WorkDate) + "'");
    QCOMPARE(enabledCommands(form),
             QStringList({"AClient", "AMoving", "APrice", "ASale", "AReturn", "ADict",
                          "DelPayment1", "RecalcPrices1", "View1Menu", "Reports1Menu"}));

    // The login is remembered for the next start.
    registry::Registry reg;
    QVERIFY(reg.openKey(registry::AppSettingsKey(), false));
    QCOMPARE(reg.readString(QStringLiteral("Database")), AppTestBed::alias());
    QCOMPARE(reg.readString(QStringLiteral("User")), QStringLiteral("SYSDBA"));
}

// Client is sixth in the opening order, so its failure leaves the five tables before it open and
// the nine from Client on closed. Of the ten commands, AClient, AMoving, APrice, ASale and AReturn
// stay off, which leaves five. start() still succeeds, because the connection itself was made.
void TestStartup::shouldKeepEarlierTablesAndCommandsWhenATableFailsToOpen()
{
    // A database of its own keeps the damage away from the shared one. It is declared before the
    // session, so it outlives the session connected to it.
    TempDatabase broken(QStringLiteral("broken"));
    // The consignors' table lacks a column the data module shows.
    broken.exec(QStringLiteral("alter table CLIENT drop BANKACCOUNT;"));
    m_bed->env().writeUserAliases(
        DbTestEnv::aliasText(QStringLiteral("BROKEN"), QStringLiteral("INTRBASE"), broken.path()));

    ModalWatcher watcher;
    ProgramSession session;
    AppTestBed::answerLogin(QStringLiteral("BROKEN"));
    QVERIFY(session.start());
    // One message for the whole opening: the tables after the failed one add no errors of their
    // own.
    QCOMPARE(watcher.seen.size(), 1);
    QVERIFY2(watcher.seen.constFirst().startsWith(QStringLiteral("error: ")),
             qPrintable(watcher.seen.constFirst()));
    TMainForm &form = *session.mainForm();
    TDM1 &dm = *session.dataModule();
    QCOMPARE(openTables(dm), QStringList({"Config", "Operation", "Depart", "Measure", "Producer"}));
    // Connected, so the dictionaries and reports are there; the consignors, movements and
    // prices are not.
    QCOMPARE(enabledCommands(form),
             QStringList({"ADict", "DelPayment1", "RecalcPrices1", "View1Menu", "Reports1Menu"}));
    QCOMPARE(form.windowTitle(), QStringLiteral("Комиссионный магазин - BROKEN"));
    QCOMPARE(form.ErrorHandler1->userName(), QStringLiteral("SYSDBA (БД)"));
}

void TestStartup::shouldKeepWorkDateWhenReconnecting()
{
    ModalWatcher watcher;
    ProgramSession session;
    AppTestBed::answerLogin();
    QVERIFY(session.start());
    TMainForm &form = *session.mainForm();
    TDM1 &dm = *session.dataModule();
    // Day and month differ, so the expected '03.02.2021' would also reveal the two being swapped.
    const QDate chosen(2021, 2, 3);
    // The filters were made for the server's date during start(), so finding the chosen date in
    // MovingDateFilter later proves that the reconnection made them again.
    WorkDate = chosen;

    AppTestBed::answerLogin();
    form.Open1->trigger();
    QCOMPARE(watcher.seen, QStringList());
    QCOMPARE(WorkDate, chosen);
    QCOMPARE(openTables(dm), kAllTables);
    // The tables were opened anew for the kept date.
    QCOMPARE(MovingDateFilter, QStringLiteral("OPDATE='03.02.2021'"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Комиссионный магазин - ") + AppTestBed::alias());
    QVERIFY(FormPart<QAction>(form, "AClient")->isEnabled());
}

void TestStartup::shouldChangeNothingWhenReconnectionIsCancelled()
{
    ModalWatcher watcher;
    ProgramSession session;
    AppTestBed::answerLogin();
    QVERIFY(session.start());
    TMainForm &form = *session.mainForm();
    TDM1 &dm = *session.dataModule();
    const QDate workDate = WorkDate;
    dm.Client.last();

    AppTestBed::cancelLogin();
    form.Open1->trigger();
    QCOMPARE(watcher.seen, QStringList());
    QVERIFY(dm.Tarn.isConnected());
    QCOMPARE(openTables(dm), kAllTables);
    QCOMPARE(WorkDate, workDate);
    // Ten is the length of the list in enabledCommands, so none of its commands was switched off.
    QCOMPARE(enabledCommands(form).size(), 10);
}

// Each row gives the object name of a menu command, the class of the dialog it must open and that
// dialog's window title.
void TestStartup::shouldOpenPrintoutDialogsFromReportsMenu_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("caption");
    QTest::newRow("received") << "Income1"
                              << "TFormIncomeRep"
                              << "Реестр принятых товаров";
    // The dialog class is the same as for the received goods, so the caption alone tells these two
    // reports apart.
    QTest::newRow("sold") << "Outcome1"
                          << "TFormIncomeRep"
                          << "Реестр проданных товаров";
    QTest::newRow("stock list") << "Amount1"
                                << "TFormAmountRep"
                                << "Перечень имеющихся в наличии товаров";
    QTest::newRow("invoice over all goods") << "InvAll1"
                                            << "TFormInvAll"
                                            << "Накладная по всем товарам";
}

// The assembled program's Reports commands open the printouts' dialogs.
void TestStartup::shouldOpenPrintoutDialogsFromReportsMenu()
{
    QFETCH(QString, action);
    QFETCH(QString, dialog);
    QFETCH(QString, caption);
    ProgramSession session;
    AppTestBed::answerLogin();
    QVERIFY(session.start());
    TMainForm &form = *session.mainForm();
    QAction *command = form.actionByName(action);
    QVERIFY(command);
    QVERIFY(command->isEnabled());
    QString shownClass;
    QString shownCaption;
    // Arranged before the trigger, which returns after the dialog has closed; the captured locals
    // are therefore still alive when the handler runs. If no dialog appears, both strings stay
    // empty and the comparisons fail.
    whenModal<QDialog>([&](QDialog *d) {
        shownClass = QString::fromLatin1(d->metaObject()->className());
        shownCaption = d->windowTitle();
        // Ends the dialog's modal loop; without it trigger() would not return.
        d->reject();
    });
    command->trigger();
    QCOMPARE(shownClass, dialog);
    QCOMPARE(shownCaption, caption);
}

// The macro creates the QApplication that the windows need before it runs the test object. The moc
// output is included after it because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
