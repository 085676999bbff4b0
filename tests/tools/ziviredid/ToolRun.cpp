/*
 * Starts the tool with MERCAT_CONFIG_DIR added to the inherited environment, writes and closes its
 * input, then collects both outputs. No start within 10 seconds, or no end within 60, returns
 * empty texts and exitCode -1. A crash keeps its texts but also leaves -1.
 */
#include "tests/tools/ziviredid/ToolRun.h"

#include <QProcess>
#include <QProcessEnvironment>

ToolRun ToolRun::start(const QStringList &args, const QString &configDir, const QString &stdinText)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MERCAT_CONFIG_DIR"), configDir);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(MERCAT_ZIVIREDID_PROGRAM), args);
    ToolRun run;
    if (!process.waitForStarted(10000))
        return run;
    process.write(stdinText.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}
