#pragma once
// Starts another program (QProcess underneath) without waiting for it: the argument list is
// passed as it is, the standard input is written and closed, and its end is reported.

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

class TLauncher : public QObject
{
    Q_OBJECT

public:
    enum class LaunchMethod
    {
        CreateProcess, // the program itself with the parameters
        ShellExecute,  // the document opened by the desktop's program for it
    };

    explicit TLauncher(QObject *parent = nullptr);
    // A program still running when its launcher goes is left running: an update tool stopped
    // half way would leave its database between two versions.
    ~TLauncher() override;

    // The program file; without a folder it is looked up in PATH.
    QString ProgramName;
    // Every entry is one argument of the program as it is: nothing is quoted, split or
    // converted, so that a path or an alias with blanks arrives whole.
    QStringList Parameters;
    // Empty: inherited.
    QString WorkDir;
    LaunchMethod Method = LaunchMethod::CreateProcess;
    // "name=value" lines; empty: inherited.
    QStringList Environment;
    // The title the caller shows the program's output under (there is no console window).
    QString ConsoleTitle;
    // Give up waiting for the start after this long (0: wait as long as the system takes).
    int TimeoutWaitInit = 0;
    // Give up waiting for the end after this long (0: wait without limit).
    int TimeoutWaitTerminate = 0;

    // Written to the program's standard input right after it started, then the input is
    // closed. This is how a secret reaches a program: every user of the machine can read a
    // process's arguments and environment. Cleared once written.
    void setStandardInput(const QByteArray &bytes) { m_input = bytes; }

    // Starts the program. A program that cannot start raises ESystemError: "Файл %s не
    // найден.", "Файл %s не является программой.", "Неверный рабочий каталог (%s).", or the
    // system's code and text.
    void Launch();
    // Raises what Launch would raise for a program that cannot start, without starting it;
    // returns the program file that would start.
    QString checkProgram() const;
    bool isRunning() const;
    // What the program wrote to its standard output and error, in the order it came.
    QByteArray output() const { return m_output; }
    int exitCode() const { return m_exitCode; }
    QProcess::ExitStatus exitStatus() const { return m_exitStatus; }

signals:
    // Right before the system starts the program: the last chance to change its settings.
    void BeforeLaunch(QProcess *process);
    // The program has ended.
    void Finished();
    // A time-out elapsed: waitInit for the start, else for the end (the program is then no
    // longer followed).
    void TimeoutElapsed(bool waitInit);

private:
    QString resolvedProgram() const;
    void processFinished(int exitCode, QProcess::ExitStatus status);
    void forgetProcess();

    QProcess *m_process = nullptr;
    QTimer m_terminateTimer;
    QByteArray m_input;
    QByteArray m_output;
    int m_exitCode = 0;
    QProcess::ExitStatus m_exitStatus = QProcess::NormalExit;
};
