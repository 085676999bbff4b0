/*
 * Lets the user choose a file and runs the backup service in a worker thread, so the window stays
 * responsive. StartButtonClick checks the file, locks the controls and starts the thread; each
 * line of the service is queued to lineArrived, and the end to backupEnded, which unlocks the
 * controls. A non-null m_thread means a backup is running and is touched only by the dialog's own
 * methods. The way back to the worker is m_stop, an atomic flag shared by both sides and read
 * after each line.
 */
#include "app/TFormBackup.h"

#include "app/shell/AppMessageBox.h"
#include "platform/sql/BackupService.h"
#include "platform/sql/SqlError.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

// The table count is raised to at least 1 because lineArrived divides by it.
TFormBackup::TFormBackup(QWidget *parent, const sql::ConnectParams &params, int tableCount)
    : QDialog(parent), m_params(params), m_tableCount(qMax(1, tableCount)),
      m_stop(std::make_shared<std::atomic<bool>>(false))
{
    setObjectName(QStringLiteral("FormBackup"));
    setWindowTitle(QStringLiteral("Резервная копия базы данных"));
    const bool local = params.isEmbedded();
    FileLabel = new QLabel(
        local ? QStringLiteral("&Файл копии:") : QStringLiteral("&Файл копии на сервере:"), this);
    FileEdit = new QLineEdit(proposedFile(params), this);
    FileEdit->setObjectName(QStringLiteral("FileEdit"));
    FileEdit->setMinimumWidth(420);
    FileLabel->setBuddy(FileEdit);
    BrowseButton = new QPushButton(QStringLiteral("&Обзор..."), this);
    BrowseButton->setObjectName(QStringLiteral("BrowseButton"));
    // The file dialog browses this machine, which is no help for a path on the server.
    BrowseButton->setVisible(local);
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setRange(0, 100);
    Progress->setValue(0);
    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setWordWrap(true);
    StartButton = new QPushButton(QStringLiteral("&Начать"), this);
    StartButton->setObjectName(QStringLiteral("StartButton"));
    StartButton->setDefault(true);
    CloseButton = new QPushButton(QStringLiteral("&Закрыть"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(StartButton, QDialogButtonBox::ActionRole);
    buttons->addButton(CloseButton, QDialogButtonBox::RejectRole);

    auto *grid = new QGridLayout(this);
    grid->addWidget(FileLabel, 0, 0);
    grid->addWidget(FileEdit, 0, 1);
    grid->addWidget(BrowseButton, 0, 2);
    grid->addWidget(Progress, 1, 0, 1, 3);
    grid->addWidget(StatusLabel, 2, 0, 1, 3);
    grid->addWidget(buttons, 3, 0, 1, 3);

    connect(BrowseButton, &QPushButton::clicked, this, [this] { BrowseButtonClick(); });
    connect(StartButton, &QPushButton::clicked, this, [this] { StartButtonClick(); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
}

TFormBackup::~TFormBackup()
{
    // The worker uses the dialog, so the destructor asks it to stop and blocks until it has ended.
    // The wait lasts until the service delivers its next line or finishes.
    if (m_thread) {
        m_stop->store(true);
        m_thread->wait();
    }
}

// Builds folder, base name and day into one path. completeBaseName drops only the last suffix: a
// database /data/shop.v2.fdb gives /data/shop.v2- followed by the day and .fbk. The day is written
// year first, so copies of one database sort by age.
QString TFormBackup::proposedFile(const sql::ConnectParams &params)
{
    const sql::BackupService service(params);
    const QFileInfo database(service.databasePath());
    const QString name = database.completeBaseName().isEmpty() ? QStringLiteral("mercat")
                                                               : database.completeBaseName();
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QString folder = database.path();
    if (!params.isEmbedded()) {
        // Debian's server keeps its backups there, a folder its own user may write.
        folder = QStringLiteral("/var/lib/firebird/3.0/backup");
    } else if (folder.isEmpty() || folder == QLatin1String(".")) {
        // QFileInfo gives "." as the path of a bare file name; the home folder is used instead of
        // whatever the current directory happens to be.
        folder = QDir::homePath();
    }
    return folder + QLatin1Char('/') + name + QLatin1Char('-') + day + QStringLiteral(".fbk");
}

bool TFormBackup::isRunning() const
{
    return m_thread != nullptr;
}

void TFormBackup::BrowseButtonClick()
{
    const QString file =
        QFileDialog::getSaveFileName(this, QStringLiteral("Файл резервной копии"), FileEdit->text(),
                                     QStringLiteral("Резервные копии (*.fbk);;Все файлы (*)"));
    if (!file.isEmpty())
        FileEdit->setText(file);
}

void TFormBackup::StartButtonClick()
{
    if (m_thread)
        return;
    const QString file = FileEdit->text().trimmed();
    if (file.isEmpty()) {
        StatusLabel->setText(QStringLiteral("Укажите файл копии."));
        FileEdit->setFocus();
        return;
    }
    // These checks apply only to an embedded database, because a server's file lies on another
    // machine's disk and cannot be examined from here.
    if (m_params.isEmbedded()) {
        // Both sides are made absolute, so a relative spelling of the database's path is
        // recognised as well. The test has to precede the removal below, which would otherwise
        // delete the database file.
        if (QFileInfo(file).absoluteFilePath() ==
            QFileInfo(sql::BackupService(m_params).databasePath()).absoluteFilePath()) {
            StatusLabel->setText(QStringLiteral("Копию нельзя записать в файл самой базы данных."));
            return;
        }
        if (QFileInfo::exists(file) &&
            AppMessageBox(QStringLiteral("Файл %1 уже есть. Заменить его?")
                              .arg(QDir::toNativeSeparators(file)),
                          QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                          QMessageBox::No) != QMessageBox::Yes)
            return;
        // Reached only when the file does not exist or the user agreed to replace it; removing a
        // missing file merely returns false.
        QFile::remove(file);
        QDir().mkpath(QFileInfo(file).path());
    }
    m_tablesDone = 0;
    Progress->setValue(0);
    StatusLabel->setText(QStringLiteral("Идет резервное копирование..."));
    StartButton->setEnabled(false);
    FileEdit->setEnabled(false);
    BrowseButton->setEnabled(false);
    CloseButton->setText(QStringLiteral("&Прервать"));
    // Lowered again before each run, since an earlier interrupted one leaves it set and the new
    // backup would stop at its first line.
    m_stop->store(false);

    // The service runs in a thread of its own; its lines and its end come back here queued.
    const sql::ConnectParams params = m_params;
    // The worker gets copies of the parameters, the file name and this pointer, so it reads no
    // member of the dialog from its thread.
    const std::shared_ptr<std::atomic<bool>> stop = m_stop;
    QPointer<TFormBackup> self(this);
    m_thread = QThread::create([params, file, stop, self] {
        // Stays empty on success, which is how backupEnded recognises it. Exceptions are turned
        // into text here because one leaving the thread's function would end the program.
        QString error;
        try {
            sql::BackupService(params).backup(file, [stop, self](const QString &line) {
                if (self)
                    QMetaObject::invokeMethod(self.data(), [self, line] {
                        if (self)
                            self->lineArrived(line);
                    });
                // False tells the service to stop, so an interruption takes effect only when a
                // line arrives.
                return !stop->load();
            });
        } catch (const sql::BackupStopped &) {
            error = QStringLiteral("Копирование прервано.");
        } catch (const sql::SqlError &e) {
            error = e.message();
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        if (self)
            QMetaObject::invokeMethod(self.data(), [self, error] {
                if (self)
                    self->backupEnded(error);
            });
    });
    m_thread->start();
}

void TFormBackup::lineArrived(const QString &line)
{
    // gbak writes each table's data in turn: the share of tables written so far.
    if (line.contains(QLatin1String("writing data for table"))) {
        ++m_tablesDone;
        // Runs from 5 to 95 in whole numbers. With 4 tables the first line gives 5 + 90 / 4 = 27,
        // the second 50, the fourth 95; extra tables stay at 95. The last step to 100 belongs to
        // backupEnded, once success is known.
        Progress->setValue(qMin(95, 5 + 90 * m_tablesDone / m_tableCount));
    }
}

void TFormBackup::backupEnded(const QString &error)
{
    if (m_thread) {
        // This call was queued from inside the worker, which may still be returning from its
        // function; deleting a QThread that is still running is fatal.
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    StartButton->setEnabled(true);
    FileEdit->setEnabled(true);
    BrowseButton->setEnabled(true);
    CloseButton->setText(QStringLiteral("&Закрыть"));
    const bool ok = error.isEmpty();
    if (ok) {
        Progress->setValue(100);
        // The field was disabled during the run, so it still holds the name the backup was started
        // with.
        StatusLabel->setText(QStringLiteral("Резервная копия записана: %1")
                                 .arg(QDir::toNativeSeparators(FileEdit->text().trimmed())));
    } else {
        Progress->setValue(0);
        StatusLabel->setText(QStringLiteral("Резервная копия не записана.\n") + error);
        // A partial copy on this machine is deleted so it cannot be mistaken for a whole one; a
        // server's file is out of reach.
        if (m_params.isEmbedded())
            QFile::remove(FileEdit->text().trimmed());
    }
    emit finished(ok);
}

// The Close button, Escape and the window frame all arrive here, so none of them can close the
// dialog while the worker is running.
void TFormBackup::reject()
{
    if (m_thread) {
        // The service stops at its next line; the dialog closes once it has ended.
        m_stop->store(true);
        return;
    }
    QDialog::reject();
}
