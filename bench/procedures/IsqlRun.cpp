#include "bench/procedures/IsqlRun.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace bench {

QString IsqlRun::program()
{
    const QString configured = qEnvironmentVariable("MERCAT_ISQL");
    return configured.isEmpty() ? QStringLiteral("isql-fb") : configured;
}

bool IsqlRun::available()
{
    return !QStandardPaths::findExecutable(program()).isEmpty();
}

IsqlResult IsqlRun::run(const QString &databasePath, const QStringList &statements)
{
    IsqlResult result;
    QString script = QStringLiteral("SET HEADING OFF;\nSET STATS ON;\n");
    for (const QString &statement : statements)
        script += statement + QStringLiteral(";\n");
    script += QStringLiteral("EXIT;\n");

    QProcess process;
    // Rows go nowhere: only the figures are read, from the merged output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program(), {QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("SYSDBA"),
                              QStringLiteral("-ch"), QStringLiteral("UTF8"), databasePath});
    if (!process.waitForStarted(10000)) {
        result.error = QStringLiteral("cannot start %1").arg(program());
        return result;
    }
    process.write(script.toUtf8());
    process.closeWriteChannel();
    // The output may be large (every row is printed): read it as it comes.
    QByteArray output;
    while (!process.waitForFinished(100))
        output += process.readAll();
    output += process.readAll();
    result.wallMs = double(timer.nsecsElapsed()) / 1e6;

    const QString text = QString::fromUtf8(output);
    static const QRegularExpression elapsed(
        QStringLiteral("Elapsed time\\s*=\\s*([0-9.]+)\\s*sec"));
    auto it = elapsed.globalMatch(text);
    while (it.hasNext())
        result.elapsed.push_back(it.next().captured(1).toDouble() * 1000.0);
    static const QRegularExpression failure(
        QStringLiteral("Statement failed[^\\n]*\\n[^\\n]*\\n[^\\n]*"));
    const QRegularExpressionMatch failed = failure.match(text);
    if (failed.hasMatch()) {
        result.error = failed.captured(0).simplified();
    } else if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        result.error = text.right(400).simplified();
    } else if (result.elapsed.size() != size_t(statements.size())) {
        result.error = QStringLiteral("isql reported %1 timings for %2 statements")
                           .arg(result.elapsed.size())
                           .arg(statements.size());
    } else {
        result.ok = true;
    }
    return result;
}

} // namespace bench
