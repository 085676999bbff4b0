/*
 * Runs the external update tool on the database the data module is connected to. start() collects
 * the connection parameters, prepares the launcher and detaches an embedded database before
 * launching; the launcher's Finished signal leads to toolFinished, which attaches again, reports
 * and deletes the object. m_detached records whether there is anything to attach.
 */
#include "app/DBUpdateRun.h"

#include "app/shell/ShowError.h"
#include "data/TDM1.h"
#include "platform/process/TLauncher.h"
#include "platform/sql/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
const QString kTool = QStringLiteral("ziviredid");
}

QString DBUpdateRun::toolProgram()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(kTool);
    const QFileInfo info(beside);
    return info.isFile() && info.isExecutable() ? beside : kTool;
}

DBUpdateRun::DBUpdateRun(TDM1 &dm, const QString &alias, const QString &scriptPath)
    : QObject(&dm), m_dm(dm), m_alias(alias), m_script(scriptPath), m_launcher(new TLauncher(this))
{
    m_launcher->ConsoleTitle = QStringLiteral("Обновление структуры БД");
    connect(m_launcher, &TLauncher::Finished, this, &DBUpdateRun::toolFinished);
}

void DBUpdateRun::start()
{
    m_params = m_dm.Tarn.params();
    m_launcher->ProgramName = toolProgram();
    m_launcher->Parameters = {
        QStringLiteral("r"),     m_script,      QStringLiteral("-alias"), m_alias,
        QStringLiteral("-user"), m_params.user, QStringLiteral("-v")};
    // This and the next step come before the detach, so an exception in either leaves the database
    // attached.
    m_launcher->checkProgram();
    // The password travels on standard input, not among the parameters, where a process listing
    // would show it.
    m_launcher->setStandardInput(m_params.password.toUtf8() + '\n');
    // The embedded engine lets one process at a time have the file.
    if (m_dm.Tarn.isConnected() && m_params.isEmbedded()) {
        m_dm.CloseTables();
        m_dm.Tarn.detach();
        m_detached = true;
    }
    try {
        m_launcher->Launch();
    } catch (...) {
        reattach();
        throw;
    }
}

int DBUpdateRun::exitCode() const
{
    return m_launcher->exitCode();
}

bool DBUpdateRun::succeeded() const
{
    return m_launcher->exitStatus() == QProcess::NormalExit && m_launcher->exitCode() == 0;
}

QString DBUpdateRun::output() const
{
    return QString::fromUtf8(m_launcher->output()).trimmed();
}

void DBUpdateRun::toolFinished()
{
    try {
        reattach();
    } catch (...) {
        // A failed attach is reported here, so that finished() is still emitted and the object
        // still deleted.
        HandleException();
    }
    emit finished();
    // Slots connected directly to finished() can still read exitCode() and output(); the object
    // goes when control returns to the event loop.
    deleteLater();
}

void DBUpdateRun::reattach()
{
    if (!m_detached)
        return;
    // Cleared before attaching, so a failed attempt is not repeated by a later call.
    m_detached = false;
    // The local copy keeps the password for attach while the member is wiped, even if attach
    // throws.
    sql::ConnectParams params = m_params;
    m_params.password.clear();
    m_dm.Tarn.attach(params);
    m_dm.TarnAfterConnect(m_dm.Tarn);
    m_dm.OpenTables();
}
