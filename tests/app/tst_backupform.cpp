// The database menu's "Резервная копия...": disabled without a connection; over the program's
// own embedded database, which stays open, it writes a backup with its progress bar at the
// end and the file named; a file that cannot be
// written is reported and leaves nothing behind.

#include "app/ProgramSession.h"
#include "app/TFormBackup.h"
#include "app/TMainForm.h"
#include "data/TDM1.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/sql/Database.h"
#include "tests/app/AppTestBed.h"
#include "tests/fixtures/FormPart.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class TestBackupForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void shouldBeDisabledWithoutConnection();
    void shouldWriteBackupOfOpenDatabase();
    void shouldReportFileThatCannotBeWritten();

private:
    std::unique_ptr<ProgramSession> connected();
    // Runs the command on the file; what the dialog showed when the backup ended.
    struct Ended
    {
        bool ran = false;
        int progress = -1;
        QString status;
        QString label;
    };
    Ended backUp(TMainForm &form, const QString &file);

    std::unique_ptr<AppTestBed> m_bed;
    QTemporaryDir m_files;
};

void TestBackupForm::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    m_bed = std::make_unique<AppTestBed>(QStringLiteral("backup"));
}

void TestBackupForm::init()
{
    m_bed->reset();
}

std::unique_ptr<ProgramSession> TestBackupForm::connected()
{
    auto session = std::make_unique<ProgramSession>();
    AppTestBed::answerLogin();
    if (!session->start(false))
        return nullptr;
    session->mainForm()->show();
    return session;
}

TestBackupForm::Ended TestBackupForm::backUp(TMainForm &form, const QString &file)
{
    Ended ended;
    whenModal<TFormBackup>([&](TFormBackup *d) {
        ended.ran = true;
        ended.label = d->FileLabel->text();
        d->FileEdit->setText(file);
        d->StartButton->click();
        ended.ran = QTest::qWaitFor([d] { return !d->isRunning(); }, 60000);
        ended.progress = d->Progress->value();
        ended.status = d->StatusLabel->text();
        d->CloseButton->click();
    });
    FormPart<QAction>(form, "Backup1")->trigger();
    return ended;
}

void TestBackupForm::shouldBeDisabledWithoutConnection()
{
    TMainForm form;
    QAction *backup = FormPart<QAction>(form, "Backup1");
    QVERIFY(!backup->isEnabled());
    QCOMPARE(backup->text(), QStringLiteral("&Резервная копия..."));
    QVERIFY(FormPart<QMenu>(form, "DataBase1")->actions().contains(backup));
}

void TestBackupForm::shouldWriteBackupOfOpenDatabase()
{
    auto session = connected();
    QVERIFY(session);
    TDM1 &dm = *session->dataModule();
    const QString file = m_files.filePath(QStringLiteral("shop.fbk"));
    const Ended ended = backUp(*session->mainForm(), file);
    QVERIFY(ended.ran);
    QCOMPARE(ended.label, QStringLiteral("&Файл копии:"));
    QCOMPARE(ended.progress, 100);
    QVERIFY2(ended.status.startsWith(QStringLiteral("Резервная копия записана")),
             qPrintable(ended.status));
    QVERIFY(QFileInfo(file).size() > 0);
    // The program kept its connection and its tables throughout.
    QVERIFY(dm.Tarn.isConnected());
    QVERIFY(dm.Client.isActive());

    // gbak's format (restoring it is the backup service's own test).
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.read(64).size() == 64);
}

void TestBackupForm::shouldReportFileThatCannotBeWritten()
{
    auto session = connected();
    QVERIFY(session);
    const QString file = QStringLiteral("/proc/no-such-folder/shop.fbk");
    const Ended ended = backUp(*session->mainForm(), file);
    QVERIFY(ended.ran);
    QCOMPARE(ended.progress, 0);
    QVERIFY2(ended.status.startsWith(QStringLiteral("Резервная копия не записана.")),
             qPrintable(ended.status));
    QVERIFY(!QFileInfo::exists(file));
    QVERIFY(session->dataModule()->Tarn.isConnected());
}

QTEST_MAIN(TestBackupForm)
#include "tst_backupform.moc"
