// mercat-bench-clientlist: times the consignor window switching consignors on the reference
// database and prints the median and 99th percentile beside the target. Not part of the test
// run. Exit code 1 when the median misses its target. It changes nothing in the database.

#include "bench/BenchDatabase.h"
#include "bench/clientlist/ClientListBench.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceModule.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>

using namespace bench;

namespace {

// Negative stands for "no value", as percentile() returns it without samples, and is printed as a
// dash.
QString ms(double v)
{
    return v < 0 ? QStringLiteral("—") : QString::number(v, 'f', 1);
}

} // namespace

int main(int argc, char *argv[])
{
    // No window appears on the screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen while this object is constructed, so the variable has to be
    // set before it.
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mercat-bench-clientlist"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times the consignor window switching consignors on the reference "
                       "database (made by scripts/bench.sh make-db)."));
    parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("database"),
        QStringLiteral("The reference database file (or a copy), or a server "
                       "alias host/port:path (the password in "
                       "ISC_PASSWORD)."));
    const QCommandLineOption dateOption(QStringLiteral("date"),
                                        QStringLiteral("Working date (default 2026-12-20)."),
                                        QStringLiteral("yyyy-mm-dd"), QStringLiteral("2026-12-20"));
    const QCommandLineOption switchesOption(QStringLiteral("switches"),
                                            QStringLiteral("Consignor switches (default 200)."),
                                            QStringLiteral("n"), QStringLiteral("200"));
    parser.addOptions({dateOption, switchesOption});
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    // Exactly one argument is accepted. An existing file is required only when the argument is not
    // a server alias, since an alias cannot be looked up on the local disk.
    if (args.size() != 1 || (!isServerAlias(args.first()) && !QFileInfo::exists(args.first()))) {
        std::fprintf(stderr, "mercat-bench-clientlist: give the reference database file\n");
        return 2;
    }
    ClientListOptions options;
    options.databasePath = databaseArgument(args.first());
    // Text that is not a date gives an invalid QDate, which the check below turns into exit code
    // 2.
    options.workDate = QDate::fromString(parser.value(dateOption), Qt::ISODate);
    bool ok = false;
    options.switches = parser.value(switchesOption).toInt(&ok);
    // toInt() gives 0 for text that is not a number, and ok tells that apart from a typed 0. Both
    // are refused, as at least one switch is needed to have a sample.
    if (!options.workDate.isValid() || !ok || options.switches < 1) {
        std::fprintf(stderr, "mercat-bench-clientlist: bad option value (see --help)\n");
        return 2;
    }
    // A try of its own: a failure to load the pictures is only printed, and the benchmark goes on.
    // An exception in the second try ends the program instead.
    try {
        // The window's pictures; without the library the buttons are drawn without them.
        resources::LoadResLibrary(resources::ResLibraryName(),
                                  resources::ResourceModule::program());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "mercat-bench-clientlist: %s\n", e.what());
    }
    try {
        ClientListBench benchmark(options);
        const std::vector<Timing> timings = benchmark.run();
        // The results are printed as a Markdown table; these two lines are its heading and column
        // alignment, and must keep the same number of columns as the rows below.
        std::printf(
            "| benchmark | target ms | p50 ms | p99 ms | min | max | round trips | notes |\n"
            "|---|---:|---:|---:|---:|---:|---:|---|\n");
        bool missed = false;
        for (const Timing &t : timings) {
            const double p50 = t.percentile(50);
            // Only the median counts, and only where a target is set; the data module's timing
            // keeps -1 and cannot miss. With a target of 50 ms, a median of exactly 50 passes and
            // 50.1 misses. Once set, the flag stays set for the later rows.
            missed = missed || (t.targetMs >= 0 && p50 > t.targetMs);
            // Minimum and maximum are percentiles 0 and 100. The temporary strings behind
            // qPrintable live until the end of the whole call, so their pointers stay valid while
            // printf reads them.
            std::printf("| %s | %s | %s | %s | %s | %s | %.1f | %s |\n", qPrintable(t.name),
                        t.targetMs < 0 ? "—" : qPrintable(ms(t.targetMs)), qPrintable(ms(p50)),
                        qPrintable(ms(t.percentile(99))), qPrintable(ms(t.percentile(0))),
                        qPrintable(ms(t.percentile(100))), t.meanRoundTrips(), qPrintable(t.note));
        }
        return missed ? 1 : 0;
    } catch (const std::exception &e) {
        // Exit code 2 means that no full result was obtained, which keeps it apart from 1, a
        // finished run that missed its target.
        std::fprintf(stderr, "mercat-bench-clientlist: %s\n", e.what());
        return 2;
    }
}
