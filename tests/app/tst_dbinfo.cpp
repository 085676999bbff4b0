// The database properties window over a real embedded database: what it shows, "Неизвестна"
// for an unreadable version record, the update tool started on a script with the password on
// its standard input and the version read again when it ends, an interrupted update's counter,
// and the message for a tool that is not there.

#include "app/ProgramSession.h"
#include "app/TFormDBInfo.h"
#include "app/TMainForm.h"
#include "data/TDM1.h"
#include "db/DBVersion.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/sql/Database.h"
#include "tests/app/AppTestBed.h"
#include "tests/fixtures/FormPart.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Arms the answer and returns at once, so it has to be called before the click that opens the
// dialog. The handler runs later, inside the dialog's own event loop, which is why the name is
// captured by copy.
void answerFileDialog(const QString &fileName)
{
    whenModal<QFileDialog>([fileName](QFileDialog *d) {
        d->selectFile(fileName);
        // selectFile() does not have to leave exactly this name selected. The name is then typed
        // into the line edit that Qt's own widget dialog calls fileNameEdit; a dialog without such
        // a child is simply accepted.
        if (d->selectedFiles().isEmpty() || d->selectedFiles().constFirst() != fileName) {
            if (auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                edit->setText(fileName);
        }
        // QFileDialog declares accept() protected and QDialog declares it public. Calling through
        // the base compiles, and virtual dispatch still runs the file dialog's version.
        static_cast<QDialog *>(d)->accept();
    });
}

// PATH for the time of a test.
class PathScope
{
public:
    // The old value is read in the initialiser, before the body overwrites it.
    explicit PathScope(const QString &path) : m_old(qgetenv("PATH"))
    {
        // The whole PATH is replaced, not extended, so a program looked up by name is found in
        // this one directory or not at all.
        qputenv("PATH", path.toLocal8Bit());
    }
    // Restoring in the destructor also covers a failed QVERIFY, which returns from the test in the
    // middle.
    ~PathScope() { qputenv("PATH", m_old); }

private:
    QByteArray m_old;
};

} // namespace

// One bed serves all the tests and is reset before each. Tests that run the tool keep an order:
// write the script while the fixture is attached, release the fixture, click, wait for the end,
// then attach it again before asking the database anything.
class TestDBInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void shouldShowTheConnectedDatabase();
    void shouldShowUnknownVersionWhenTheRecordCannotBeRead();
    void shouldOpenFromTheDatabaseMenu();
    void shouldReadTheVersionAgainWhenTheToolEnds();
    void shouldShowTheCounterOfAnInterruptedUpdate();
    void shouldAttachAgainWhenTheWindowClosedWhileTheToolRan();
    void shouldReportAMissingTool();

private:
    std::unique_ptr<ProgramSession> connected();
    // A script from the database's version to the next one with the given commands.
    QString writeScript(const QString &name, const QString &toVersion, const QString &commands);
    QString currentVersion();
    // The fixture's own attachment lets go of the file while the tool has it.
    void releaseFixture() { m_bed->db().db().detach(); }
    // Needed after releaseFixture() before currentVersion() or any other query through the bed.
    void holdFixture() { m_bed->db().db().attach(m_bed->db().params()); }

    std::unique_ptr<AppTestBed> m_bed;
    // Holds the scripts, and also serves as a PATH directory with no tool in it.
    QTemporaryDir m_files;
};

void TestDBInfo::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    m_bed = std::make_unique<AppTestBed>(QStringLiteral("dbinfo"));
}

void TestDBInfo::init()
{
    m_bed->reset();
}

// Gives null when the session does not start, so each caller checks the result before using it.
// The login's answer is armed before start(), which does not return while the login waits.
std::unique_ptr<ProgramSession> TestDBInfo::connected()
{
    auto session = std::make_unique<ProgramSession>();
    AppTestBed::answerLogin();
    if (!session->start(false))
        return nullptr;
    session->mainForm()->show();
    return session;
}

QString TestDBInfo::currentVersion()
{
    // Trimmed so that padding in the column does not get into comparisons or into the script's
    // header.
    return m_bed->db().scalar(QStringLiteral("select VERSION from R_VERSION")).toString().trimmed();
}

// Takes the FROM version from the database at the moment of the call, so the fixture must still be
// attached. An empty result means that the file could not be opened. For a database at 1.0 and a
// target of 1.0.1 the header reads UPGRADE MERCAT FROM 1.0 TO 1.0.1;
QString TestDBInfo::writeScript(const QString &name, const QString &toVersion,
                                const QString &commands)
{
    const QString path = m_files.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    // The three-argument arg() substitutes in one pass, so a percent sign with a digit inside the
    // commands is left alone. The file is flushed and closed when the local QFile goes out of
    // scope.
    file.write(QStringLiteral("UPGRADE MERCAT FROM %1 TO %2;\n%3\n")
                   .arg(currentVersion(), toVersion, commands)
                   .toUtf8());
    return path;
}

void TestDBInfo::shouldShowTheConnectedDatabase()
{
    auto session = connected();
    QVERIFY(session);
    // The window is never shown here: its fields are expected to be filled by construction alone.
    TFormDBInfo form(nullptr, *session->dataModule());
    QCOMPARE(form.windowTitle(), QStringLiteral("Свойства базы данных"));
    QCOMPARE(FormPart<QLineEdit>(form, "DBName")->text(), AppTestBed::alias());
    QCOMPARE(FormPart<QLineEdit>(form, "DBType")->text(), QStringLiteral("INTRBASE, MERCAT"));
    QCOMPARE(FormPart<QLineEdit>(form, "DBPath")->text(), m_bed->db().path());
    QCOMPARE(FormPart<QLineEdit>(form, "DBUser")->text(), QStringLiteral("SYSDBA"));
    QCOMPARE(FormPart<QLineEdit>(form, "DBVer")->text(), currentVersion());
    QCOMPARE(FormPart<QToolButton>(form, "DBUpdate")->toolTip(),
             QStringLiteral("Обновить версию базы данных"));
    QVERIFY(FormPart<QToolButton>(form, "DBUpdate")->isEnabled());
}

void TestDBInfo::shouldShowUnknownVersionWhenTheRecordCannotBeRead()
{
    auto session = connected();
    QVERIFY(session);
    TDM1 &dm = *session->dataModule();
    dm.CloseTables();
    // Without an attachment the version query has nothing to run on, which is how the record
    // becomes unreadable. The tables that use the attachment are closed first.
    dm.Tarn.detach();
    TFormDBInfo form(nullptr, dm);
    QCOMPARE(FormPart<QLineEdit>(form, "DBVer")->text(), QStringLiteral("Неизвестна"));
    QCOMPARE(FormPart<QLineEdit>(form, "DBName")->text(), AppTestBed::alias());
    QVERIFY(!FormPart<QToolButton>(form, "DBUpdate")->isEnabled());
}

void TestDBInfo::shouldOpenFromTheDatabaseMenu()
{
    auto session = connected();
    QVERIFY(session);
    QString title;
    QString version;
    // The locals can be captured by reference because the modal window runs inside trigger(),
    // while they are still alive.
    whenModal<TFormDBInfo>([&](TFormDBInfo *d) {
        title = d->windowTitle();
        version = FormPart<QLineEdit>(*d, "DBVer")->text();
        d->reject();
    });
    TMainForm &form = *session->mainForm();
    // Triggering a disabled action does nothing, so this check tells a disabled command from one
    // that opens no window.
    QVERIFY(form.DBProp1->isEnabled());
    form.DBProp1->trigger();
    QCOMPARE(title, QStringLiteral("Свойства базы данных"));
    QCOMPARE(version, currentVersion());
}

void TestDBInfo::shouldReadTheVersionAgainWhenTheToolEnds()
{
    auto session = connected();
    QVERIFY(session);
    TDM1 &dm = *session->dataModule();
    const QString from = currentVersion();
    const QString to = from + QStringLiteral(".1");
    // Two commands, so that both the new table and its single row can be checked after the update.
    const QString script = writeScript(QStringLiteral("up.rSql"), to,
                                       QStringLiteral("CREATE TABLE T_SHELF (ID INTEGER);\n"
                                                      "INSERT INTO T_SHELF (ID) VALUES (1);"));
    QVERIFY(!script.isEmpty());
    const PathScope path(QFileInfo(QStringLiteral(MERCAT_ZIVIREDID)).absolutePath());
    ModalWatcher watcher;
    // The watcher only records here; closing dialogs would take the file dialog away from the
    // answer armed below.
    watcher.closeDialogs = false;
    releaseFixture();
    TFormDBInfo form(nullptr, dm);
    form.show();
    answerFileDialog(script);
    FormPart<QToolButton>(form, "DBUpdate")->click();
    // The embedded file is the tool's while it runs.
    QVERIFY(!dm.Tarn.isConnected() || !FormPart<QToolButton>(form, "DBUpdate")->isEnabled());
    // The window closes itself when the tool ends. It is hidden, not destroyed, so its result and
    // version field can still be read.
    QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 30000);
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QCOMPARE(FormPart<QLineEdit>(form, "DBVer")->text(), to);
    QVERIFY(watcher.seen.isEmpty());
    // Attached again with the tables open.
    QVERIFY(dm.Tarn.isConnected());
    QVERIFY(dm.Good.isActive());
    QVERIFY(dm.Client.isActive());
    holdFixture();
    QCOMPARE(currentVersion(), to);
    QCOMPARE(m_bed->db().scalar(QStringLiteral("select count(*) from T_SHELF")).toInt(), 1);
}

void TestDBInfo::shouldShowTheCounterOfAnInterruptedUpdate()
{
    auto session = connected();
    QVERIFY(session);
    TDM1 &dm = *session->dataModule();
    const QString from = currentVersion();
    // The first command succeeds and the second fails on a table that does not exist. The counter
    // therefore stops at 1, the message names command 2 of 2, and the version stays at the old
    // one.
    const QString script = writeScript(QStringLiteral("broken.rSql"), from + QStringLiteral(".7"),
                                       QStringLiteral("CREATE TABLE T_BIN (ID INTEGER);\n"
                                                      "INSERT INTO T_MISSING (ID) VALUES (1);"));
    QVERIFY(!script.isEmpty());
    const PathScope path(QFileInfo(QStringLiteral(MERCAT_ZIVIREDID)).absolutePath());
    ModalWatcher watcher;
    watcher.closeDialogs = false;
    releaseFixture();
    TFormDBInfo form(nullptr, dm);
    form.show();
    answerFileDialog(script);
    FormPart<QToolButton>(form, "DBUpdate")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 30000);
    QCOMPARE(FormPart<QLineEdit>(form, "DBVer")->text(),
             from + QStringLiteral(", переход на след. версию [1 команд(ы)]"));
    // The tool's own words are shown.
    QCOMPARE(watcher.seen.size(), 1);
    QVERIFY2(watcher.seen.constFirst().contains(QStringLiteral("Команда 2 из 2 не выполнена")),
             qPrintable(watcher.seen.constFirst()));
    QVERIFY(dm.Tarn.isConnected());
    holdFixture();
    // The database is shared with the other tests, so the interrupted state is cleared once the
    // fixture is attached again.
    m_bed->db().exec(QStringLiteral("update R_VERSION set COUNTER = 0;"));
}

void TestDBInfo::shouldAttachAgainWhenTheWindowClosedWhileTheToolRan()
{
    auto session = connected();
    QVERIFY(session);
    TDM1 &dm = *session->dataModule();
    const QString to = currentVersion() + QStringLiteral(".5");
    const QString script = writeScript(QStringLiteral("closed.rSql"), to,
                                       QStringLiteral("CREATE TABLE T_CLOSED (ID INTEGER);"));
    QVERIFY(!script.isEmpty());
    const PathScope path(QFileInfo(QStringLiteral(MERCAT_ZIVIREDID)).absolutePath());
    ModalWatcher watcher;
    watcher.closeDialogs = false;
    releaseFixture();
    {
        // The inner scope destroys the window straight after reject(), so attaching again cannot
        // depend on the window being there.
        TFormDBInfo form(nullptr, dm);
        form.show();
        answerFileDialog(script);
        FormPart<QToolButton>(form, "DBUpdate")->click();
        form.reject();
    }
    // The tool finishes its work and the program has its database back.
    QTRY_VERIFY_WITH_TIMEOUT(dm.Tarn.isConnected() && dm.Good.isActive(), 30000);
    QVERIFY(watcher.seen.isEmpty());
    holdFixture();
    QCOMPARE(currentVersion(), to);
}

void TestDBInfo::shouldReportAMissingTool()
{
    auto session = connected();
    QVERIFY(session);
    TDM1 &dm = *session->dataModule();
    // The target version and the command are arbitrary, since no tool is there to read them.
    const QString script =
        writeScript(QStringLiteral("none.rSql"), QStringLiteral("9.9"), QStringLiteral("COMMIT;"));
    QVERIFY(!script.isEmpty());
    const PathScope path(m_files.path());
    ModalWatcher watcher;
    watcher.closeDialogs = false;
    // The fixture stays attached, because no tool will need the file; currentVersion() below works
    // without holdFixture().
    TFormDBInfo form(nullptr, dm);
    form.show();
    answerFileDialog(script);
    FormPart<QToolButton>(form, "DBUpdate")->click();
    // Compared right after the click with no waiting: the failed start is reported before click()
    // returns, and exactly once.
    QCOMPARE(watcher.seen,
             QStringList{QStringLiteral("error: Системная ошибка: | Файл ZIVIREDID не найден.")});
    // Nothing else changes: the window, the connection and the tables are as they were.
    QVERIFY(form.isVisible());
    QVERIFY(FormPart<QToolButton>(form, "DBUpdate")->isEnabled());
    QCOMPARE(FormPart<QLineEdit>(form, "DBVer")->text(), currentVersion());
    QVERIFY(dm.Tarn.isConnected());
    QVERIFY(dm.Good.isActive());
}

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestDBInfo)
#include "tst_dbinfo.moc"
