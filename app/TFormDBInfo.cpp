/*
 * Fills a read-only dialog from the login component and the open connection, and runs a structure
 * update without blocking the window. The constructor writes the fields once and leaves the
 * version to RefreshVersion, which also serves the end of an update. DBUpdateClick creates a
 * DBUpdateRun and remembers it in m_run; its finished signal leads to LauncherFinished, which
 * reports a failure and reads the version again.
 */
#include "app/TFormDBInfo.h"

#include "app/DBUpdateRun.h"
#include "app/shell/ShowError.h"
#include "data/SetCaptionSuffix.h"
#include "data/TDM1.h"
#include "db/DBVersion.h"
#include "db/DatabaseAliases.h"
#include "platform/sql/Database.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A read-only line edit, unlike a disabled one, still lets the user select and copy its text.
QLineEdit *readOnlyField(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    return edit;
}

} // namespace

TFormDBInfo::TFormDBInfo(QWidget *owner, TDM1 &dm) : QDialog(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("FormDBInfo"));
    setWindowTitle(QStringLiteral("Свойства базы данных"));

    DBName = readOnlyField(this, "DBName");
    DBType = readOnlyField(this, "DBType");
    DBPath = readOnlyField(this, "DBPath");
    DBVer = readOnlyField(this, "DBVer");
    DBUser = readOnlyField(this, "DBUser");
    DBUpdate = new QToolButton(this);
    DBUpdate->setObjectName(QStringLiteral("DBUpdate"));
    DBUpdate->setText(QStringLiteral("..."));
    DBUpdate->setToolTip(QStringLiteral("Обновить версию базы данных"));
    DBUpdate->setStatusTip(DBUpdate->toolTip());
    // An exception must not leave a slot and pass through Qt's event loop, so it is handled here.
    connect(DBUpdate, &QToolButton::clicked, this, [this] {
        try {
            DBUpdateClick();
        } catch (...) {
            HandleException();
        }
    });

    auto *version = new QHBoxLayout;
    version->addWidget(DBVer, 1);
    version->addWidget(DBUpdate);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Псевдоним:"), DBName);
    form->addRow(QStringLiteral("Тип:"), DBType);
    form->addRow(QStringLiteral("Путь:"), DBPath);
    form->addRow(QStringLiteral("Версия:"), version);
    form->addRow(QStringLiteral("Пользователь:"), DBUser);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(420, sizeHint().height());

    DBName->setText(m_dm.DBConnect.alias());
    const QString driver = DatabaseAliases::driverName(m_dm.DBConnect.alias());
    DBType->setText(driver.isEmpty() ? QStringLiteral("INTRBASE") : driver);
    // Without a connection the path and user fields stay blank and the update button is disabled.
    if (m_dm.Tarn.isConnected()) {
        DBPath->setText(m_dm.Tarn.params().serverName);
        DBUser->setText(m_dm.Tarn.params().user);
    }
    DBUpdate->setEnabled(m_dm.Tarn.isConnected());
    // Comes after DBType is filled, because the database code is appended to that text.
    RefreshVersion();
}

void TFormDBInfo::RefreshVersion()
{
    try {
        ReadDBVersion(m_dm.Tarn);
        // The part after ", " is replaced, so a second reading does not pile up codes behind the
        // type.
        DBType->setText(SetCaptionSuffix(DBType->text(), QStringLiteral(", "), DBCode()));
        QString version = DBVersion();
        // With a counter of 3 the text ends in "[3 команд(ы)]"; with 0 the version stands alone.
        if (DBCounter() > 0)
            version += QStringLiteral(", переход на след. версию [%1 команд(ы)]").arg(DBCounter());
        DBVer->setText(version);
    } catch (const std::exception &) {
        // An unreadable record is what the field says; the window stays open to show it.
        DBVer->setText(QStringLiteral("Неизвестна"));
        return;
    }
    // Closes a shown window after an update; while the window is made this does nothing.
    if (isVisible())
        reject();
}

void TFormDBInfo::DBUpdateClick()
{
    // m_run is a QPointer and turns null when the run is deleted; while a run object lives,
    // another click does nothing.
    if (m_run)
        return;
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setNameFilters(
        {QStringLiteral("rSQL скрипты (*.rSql)"), QStringLiteral("Все файлы (*)")});
    dialog.setDefaultSuffix(QStringLiteral("rsql"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    auto *run = new DBUpdateRun(m_dm, DBName->text(), dialog.selectedFiles().constFirst());
    // Connected before start(), so that even a run that ends at once is noticed.
    connect(run, &DBUpdateRun::finished, this, &TFormDBInfo::LauncherFinished);
    m_run = run;
    try {
        run->start();
    } catch (...) {
        // Once the deferred deletion has happened m_run is null again, and a later click can try
        // anew.
        run->deleteLater();
        throw;
    }
    // Reached only when start() did not throw, so a failed start leaves the button usable.
    DBUpdate->setEnabled(false);
}

void TFormDBInfo::LauncherFinished()
{
    DBUpdate->setEnabled(m_dm.Tarn.isConnected());
    // A failure without output shows no box. The box comes before RefreshVersion, which closes the
    // window when the version can be read.
    if (m_run && !m_run->succeeded() && !m_run->output().isEmpty()) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Обновление структуры БД"),
                        m_run->output(), QMessageBox::Ok, this);
        box.exec();
    }
    RefreshVersion();
}
