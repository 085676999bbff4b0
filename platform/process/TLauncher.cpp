/*
 * Runs one followed program at a time on top of QProcess. Launch checks the settings, starts the
 * process and returns once the start is settled; output then gathers in m_output as it arrives,
 * and processFinished records the result. m_process is null when nothing is followed.
 * forgetProcess drops a process without stopping it, which the destructor, a new Launch and the
 * end time-out all rely on.
 */
#include "platform/process/TLauncher.h"

#include "platform/errors/ESystemError.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <cerrno>

TLauncher::TLauncher(QObject *parent) : QObject(parent)
{
    m_terminateTimer.setSingleShot(true);
    // The process is forgotten before the signal, so a handler sees isRunning() as false and may
    // call Launch again.
    connect(&m_terminateTimer, &QTimer::timeout, this, [this] {
        forgetProcess();
        emit TimeoutElapsed(false);
    });
}

TLauncher::~TLauncher()
{
    forgetProcess();
}

bool TLauncher::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

// A name with a slash is taken as a path and not searched for. A bare name is tried in WorkDir
// first, then in PATH: "tool" with WorkDir "/srv/app" gives "/srv/app/tool" if that file exists.
// An empty result means not found.
QString TLauncher::resolvedProgram() const
{
    if (ProgramName.contains(QLatin1Char('/')))
        return QFileInfo::exists(ProgramName) ? ProgramName : QString();
    if (!WorkDir.isEmpty()) {
        const QString local = QDir(WorkDir).filePath(ProgramName);
        if (QFileInfo(local).isFile())
            return local;
    }
    return QStandardPaths::findExecutable(ProgramName);
}

QString TLauncher::checkProgram() const
{
    const QString upper = ProgramName.toUpper();
    if (!WorkDir.isEmpty() && !QFileInfo(WorkDir).isDir())
        throw ESystemError(QStringLiteral("Неверный рабочий каталог (%1).").arg(WorkDir.toUpper()),
                           ENOTDIR);
    // Here ProgramName is a document, so it only has to exist. The program that starts is
    // xdg-open, and Launch passes it the document as the first argument.
    if (Method == LaunchMethod::ShellExecute) {
        if (!QFileInfo::exists(ProgramName))
            throw ESystemError(QStringLiteral("Файл %1 не найден.").arg(upper), ENOENT);
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (opener.isEmpty())
            throw ESystemError(QStringLiteral("Файл %1 не найден.").arg(QStringLiteral("XDG-OPEN")),
                               ENOENT);
        return opener;
    }
    const QString program = resolvedProgram();
    if (program.isEmpty())
        throw ESystemError(QStringLiteral("Файл %1 не найден.").arg(upper), ENOENT);
    // A file that was found but can't be run gets ENOEXEC, to tell it from a missing one with
    // ENOENT.
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable())
        throw ESystemError(QStringLiteral("Файл %1 не является программой.").arg(upper), ENOEXEC);
    return program;
}

void TLauncher::Launch()
{
    if (isRunning())
        forgetProcess();
    const QString upper = ProgramName.toUpper();
    // Checked before the results are reset, so a refused launch leaves the output and exit code of
    // the last run readable.
    const QString program = checkProgram();
    const QStringList arguments =
        Method == LaunchMethod::ShellExecute ? QStringList{ProgramName} + Parameters : Parameters;

    m_output.clear();
    m_exitCode = 0;
    m_exitStatus = QProcess::NormalExit;
    auto *process = new QProcess(this);
    process->setProcessChannelMode(QProcess::MergedChannels);
    if (!WorkDir.isEmpty())
        process->setWorkingDirectory(WorkDir);
    // The lines replace the inherited environment and don't add to it.
    if (!Environment.isEmpty()) {
        QProcessEnvironment env;
        for (const QString &line : Environment) {
            // Splits at the first "=", so "A=b=c" gives the name "A" and the value "b=c". A line
            // without "=" or without a name is skipped.
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0)
                env.insert(line.left(eq), line.mid(eq + 1));
        }
        process->setProcessEnvironment(env);
    }
    process->setProgram(program);
    process->setArguments(arguments);
    connect(process, &QProcess::readyRead, this,
            [this, process] { m_output += process->readAll(); });
    connect(process, &QProcess::finished, this, &TLauncher::processFinished);
    emit BeforeLaunch(process);
    // Must be set before start(), since processFinished ignores a signal that arrives while this
    // is null.
    m_process = process;
    process->start();
    // QProcess takes -1 as no limit, while 0 would not wait at all.
    const int wait = TimeoutWaitInit > 0 ? TimeoutWaitInit : -1;
    if (!process->waitForStarted(wait)) {
        const bool timedOut = process->error() == QProcess::Timedout;
        const QString text = process->errorString();
        if (timedOut) {
            emit TimeoutElapsed(true);
            return;
        }
        m_process = nullptr;
        // Deletion waits for the event loop, so error() can still be read for the exception below.
        process->deleteLater();
        m_input.clear();
        if (process->error() == QProcess::FailedToStart && !QFileInfo(program).isExecutable())
            throw ESystemError(QStringLiteral("Файл %1 не является программой.").arg(upper),
                               ENOEXEC);
        throw ESystemError(
            QStringLiteral("Ошибка Win32.  Код: %1.\n%2").arg(int(process->error())).arg(text),
            int(process->error()), text);
    }
    if (!m_input.isEmpty())
        process->write(m_input);
    m_input.fill('\0');
    m_input.clear();
    // The channel closes after the pending bytes are written; a program that reads its input to
    // the end would otherwise wait forever.
    process->closeWriteChannel();
    if (TimeoutWaitTerminate > 0)
        m_terminateTimer.start(TimeoutWaitTerminate);
}

void TLauncher::processFinished(int exitCode, QProcess::ExitStatus status)
{
    if (!m_process)
        return;
    // Takes the bytes not yet collected by readyRead, before the process goes.
    m_output += m_process->readAll();
    m_exitCode = exitCode;
    m_exitStatus = status;
    m_terminateTimer.stop();
    m_process->deleteLater();
    // Cleared before Finished, so that a handler can launch the next program at once.
    m_process = nullptr;
    emit Finished();
}

void TLauncher::forgetProcess()
{
    m_terminateTimer.stop();
    if (!m_process)
        return;
    QProcess *process = m_process;
    m_process = nullptr;
    // Late output or the end of a dropped process must not reach the results of the next run.
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        // Let it run to its end on its own; QProcess would kill it when destroyed.
        process->setParent(nullptr);
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
    } else {
        process->deleteLater();
    }
}
