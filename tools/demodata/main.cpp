// mercat-demodata: makes the reference database of the benchmarks, ten years of a consignment
// shop, deterministic from a seed.
//
//   mercat-demodata bench/data/reference.fdb --seed 1 --scale 1

#include "data/sql/SchemaScripts.h"
#include "platform/sql/ConnectParams.h"
#include "platform/sql/Database.h"
#include "platform/sql/ScriptRunner.h"
#include "platform/sql/SqlError.h"
#include "tools/demodata/ConsistencyChecks.h"
#include "tools/demodata/LoadSettings.h"
#include "tools/demodata/ShopPlanner.h"
#include "tools/demodata/ShopWriter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

using namespace demodata;

namespace {

// Messages go to standard error in the local encoding and are flushed at once, so progress shows
// while a long step is still running.
void say(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Time since the timer was last started, to a tenth: 1250 ms prints as about 1.3 s or 1.2 s,
// depending on rounding.
QString seconds(const QElapsedTimer &timer)
{
    return QString::number(double(timer.elapsed()) / 1000.0, 'f', 1) + QStringLiteral(" s");
}

} // namespace

// Plans the shop in memory, creates the database, loads it, then optionally refreshes statistics
// and checks the result. The exit code is 0 on success, 1 when a step fails, 2 for arguments
// refused here and 3 when the shop was written but a check found violations.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mercat-demodata"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Makes the reference database of the benchmarks: ten years of a consignment shop "
        "(20 000 consignors, 60 000 receipts, 400 000 goods, 2 000 000 movements, 600 000 "
        "prices at scale 1), the same for the same seed."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("output"),
                                 QStringLiteral("The database file to make."));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
                                        QStringLiteral("Seed of the random choices (default 1)."),
                                        QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption scaleOption(
        QStringLiteral("scale"),
        QStringLiteral("Fraction of the reference sizes, e.g. 0.01 (default 1)."),
        QStringLiteral("fraction"), QStringLiteral("1"));
    // The default is given as text here and passed on every run, so it takes the place of the
    // writer's own initial value.
    const QCommandLineOption batchOption(
        QStringLiteral("rows-per-commit"),
        QStringLiteral("Rows written per transaction (default 50000)."), QStringLiteral("n"),
        QStringLiteral("50000"));
    const QCommandLineOption forceOption(QStringLiteral("force"),
                                         QStringLiteral("Replace the output file if it exists."));
    const QCommandLineOption noStatsOption(
        QStringLiteral("no-statistics"),
        QStringLiteral("Leave the index statistics as the empty tables had them."));
    const QCommandLineOption checkOption(
        QStringLiteral("check"),
        QStringLiteral("Check the written shop against its consistency rules."));
    const QCommandLineOption syncOption(
        QStringLiteral("sync-load"),
        QStringLiteral("Keep forced writes on while loading (slower; they are on afterwards "
                       "either way)."));
    parser.addOptions({seedOption, scaleOption, batchOption, forceOption, noStatsOption,
                       checkOption, syncOption});
    // Ends the program by itself for --help or an unknown option, so the code below sees only
    // options that were declared.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.size() != 1) {
        say(QStringLiteral("mercat-demodata: give one output file (see --help)"));
        return 2;
    }
    bool ok = false;
    PlanOptions options;
    // The conversion result must be looked at: a failed one returns 0, which would otherwise pass
    // as a seed.
    options.seed = parser.value(seedOption).toULongLong(&ok);
    if (!ok) {
        say(QStringLiteral("mercat-demodata: --seed takes a whole number"));
        return 2;
    }
    options.scale = parser.value(scaleOption).toDouble(&ok);
    // Zero and negative scales are refused, as is anything above 10; 10 itself is accepted.
    if (!ok || options.scale <= 0 || options.scale > 10) {
        say(QStringLiteral("mercat-demodata: --scale takes a fraction above 0 (at most 10)"));
        return 2;
    }
    const int rowsPerCommit = parser.value(batchOption).toInt(&ok);
    if (!ok || rowsPerCommit <= 0) {
        say(QStringLiteral("mercat-demodata: --rows-per-commit takes a positive number"));
        return 2;
    }

    const bool syncLoad = parser.isSet(syncOption);

    // The output is dealt with only after all arguments have passed, so a mistyped option does not
    // cost an existing file. With --force the old file is removed before planning begins, and it
    // stays gone if a later step fails.
    const QFileInfo output(args.first());
    if (output.exists()) {
        if (!parser.isSet(forceOption)) {
            say(QStringLiteral("mercat-demodata: %1 exists (--force replaces it)")
                    .arg(output.filePath()));
            return 2;
        }
        if (!QFile::remove(output.absoluteFilePath())) {
            say(QStringLiteral("mercat-demodata: cannot remove %1").arg(output.filePath()));
            return 1;
        }
    }

    QElapsedTimer total;
    total.start();
    try {
        QElapsedTimer timer;
        timer.start();
        // Planning needs no database. Only seed and scale come from the command line; the last
        // day, the number of years and the unpaid days keep the defaults of PlanOptions.
        const ShopPlan plan = ShopPlanner::plan(options);
        // Each arg() fills the lowest-numbered placeholder left, so the order of the calls must
        // follow %1 to %8; the last call fills three at once.
        say(QStringLiteral("planned %1 consignors, %2 receipts, %3 goods, %4 movements, %5 "
                           "repricings (%6 .. %7) in %8")
                .arg(plan.clients.size())
                .arg(plan.invoices.size())
                .arg(plan.goods.size())
                .arg(plan.movementCount())
                .arg(plan.repricingCount())
                .arg(plan.firstDay.toString(Qt::ISODate), plan.lastDay.toString(Qt::ISODate),
                     seconds(timer)));

        timer.restart();
        sql::ConnectParams params;
        // The path is made absolute once and used from here on for creating, attaching, the write
        // settings and the final size.
        params.serverName = output.absoluteFilePath();
        params.user = QStringLiteral("SYSDBA");
        sql::ScriptRunner::createDatabase(params, schemaScripts());
        // A bulk load need not wait for the disk at every page; the file gets the settings
        // of a new database back once it is written.
        if (!syncLoad)
            LoadSettings::setForcedWrites(params.serverName, false);
        // Attached only after the file has been created and its write mode chosen; the mode is set
        // back after the detach further down.
        sql::Database db;
        db.attach(params);
        say(QStringLiteral("created %1 in %2").arg(params.serverName, seconds(timer)));

        timer.restart();
        ShopWriter writer(db);
        writer.setRowsPerCommit(rowsPerCommit);
        // The callback holds the timer by reference, so its times count from the restart just
        // above, and the timer must outlive the writing.
        writer.setProgress([&](const QString &table, qint64 done, qint64 count) {
            say(QStringLiteral("  %1 %2/%3, %4 into writing")
                    .arg(table)
                    .arg(done)
                    .arg(count)
                    .arg(seconds(timer)));
        });
        writer.write(plan);
        say(QStringLiteral("wrote the shop in %1").arg(seconds(timer)));

        // Has to come after write(), since the figures are computed from the rows present at that
        // moment.
        if (!parser.isSet(noStatsOption)) {
            timer.restart();
            writer.updateIndexStatistics();
            say(QStringLiteral("index statistics in %1").arg(seconds(timer)));
        }

        // Detaches before forced writes are turned on again, so the setting changes with the
        // load's connection closed. With --sync-load they were not turned off and there is nothing
        // to restore.
        db.detach();
        if (!syncLoad)
            LoadSettings::setForcedWrites(params.serverName, true);

        int broken = 0;
        if (parser.isSet(checkOption)) {
            // The checks read the finished file over a new connection, after the load's own has
            // been closed.
            db.attach(params);
            // The last day up to which the checks are told sales are paid out: a shop ending on 20
            // December 2026 with 30 unpaid days gives 20 November 2026.
            const QDate paidUpTo = plan.lastDay.addDays(-plan.unpaidDays);
            for (const ConsistencyCheck &check : ConsistencyChecks::all()) {
                timer.restart();
                const qint64 n =
                    ConsistencyChecks::violations(db, check, plan.firstDay, plan.lastDay, paidUpTo);
                say(QStringLiteral("  check: %1: %2 (%3)")
                        .arg(check.name,
                             n == 0 ? QStringLiteral("ok")
                                    : QStringLiteral("%1 rows break it").arg(n),
                             seconds(timer)));
                // Counts broken rules, not rows: a check with 500 offending rows adds 1. The loop
                // goes on after a failure, so one run reports on all the checks.
                broken += n != 0;
            }
            db.detach();
        }
        // A new QFileInfo is made because the one above may hold what it learned before the file
        // was created. The size is divided by 1048576 and shown without decimals.
        say(QStringLiteral("done in %1, %2 MB")
                .arg(seconds(total))
                .arg(double(QFileInfo(params.serverName).size()) / 1048576.0, 0, 'f', 0));
        return broken ? 3 : 0;
    } catch (const sql::SqlError &e) {
        // Prints the database error's own message; like the handler below, it then falls through
        // to exit code 1.
        say(QStringLiteral("mercat-demodata: %1").arg(e.message()));
    } catch (const std::exception &e) {
        say(QStringLiteral("mercat-demodata: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    return 1;
}
