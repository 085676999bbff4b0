/*
 * Joins the given statements into one script, feeds it to an isql process through its standard
 * input and reads the timings back out of the printed text. Errors are found in that same text or,
 * failing that, by the exit code.
 */
#include "bench/datamodule/IsqlScript.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace bench {

namespace {

QString program()
{
    const QString configured = qEnvironmentVariable("MERCAT_ISQL");
    return configured.isEmpty() ? QStringLiteral("isql-fb") : configured;
}

} // namespace

bool IsqlScript::available()
{
    return !QStandardPaths::findExecutable(program()).isEmpty();
}

IsqlFigures IsqlScript::run(const QString &databasePath, const QStringList &statements)
{
    IsqlFigures out;
    QString script = QStringLiteral("SET HEADING OFF;\nSET STATS ON;\n");
    for (const QString &s : statements)
        script += s + QStringLiteral(";\n");
    script += QStringLiteral("EXIT;\n");
    QProcess process;
    // Errors and statistics arrive in one stream, so a single search of the text finds both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program(), {QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("SYSDBA"),
                              QStringLiteral("-ch"), QStringLiteral("UTF8"), databasePath});
    if (!process.waitForStarted(10000)) {
        out.error = QStringLiteral("cannot start ") + program();
        return out;
    }
    process.write(script.toUtf8());
    process.closeWriteChannel();
    QByteArray output;
    // Waits in steps of 50 ms, gathering output as it comes, and sets no limit on the script's
    // length.
    while (!process.waitForFinished(50))
        output += process.readAll();
    output += process.readAll();
    out.wallMs = double(timer.nsecsElapsed()) / 1e6;
    const QString text = QString::fromUtf8(output);
    static const QRegularExpression elapsed(
        QStringLiteral("Elapsed time\\s*=\\s*([0-9.]+)\\s*sec"));
    // Seconds become milliseconds before they are added: 0.012 and 0.003 sec make 15.
    for (auto it = elapsed.globalMatch(text); it.hasNext();)
        out.elapsedMs += it.next().captured(1).toDouble() * 1000.0;
    // Looked for first, as its text says more than an exit code.
    if (text.contains(QStringLiteral("Statement failed"))) {
        const qsizetype at = text.indexOf(QStringLiteral("Statement failed"));
        out.error = text.mid(at, 300).simplified();
    } else if (process.exitCode() != 0) {
        out.error = text.right(300).simplified();
    } else {
        out.ok = true;
    }
    return out;
}

} // namespace bench
