// mercat-bench-datamodule: times the data module on the reference database and prints the
// figures beside their targets and beside isql-fb running the same SQL. Not part of the test
// run. Exit code 1 when a figure misses its target.

#include "bench/datamodule/DataModuleBench.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>

using namespace bench;

namespace {

// The value -1 stands for no samples, which ms() prints as a dash.
struct Stats
{
    double median = -1, min = -1, max = -1;
};

// Takes its own copy because it sorts. Of five samples the median is the third, of four also the
// third, the same choice Figure::missed makes, so the printed median is the one judged.
Stats statsOf(std::vector<double> v)
{
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

// Any negative time counts as absent, which also covers a figure without a target. Others get one
// decimal: 12.34 is shown as 12.3.
QString ms(double v)
{
    return v < 0 ? QStringLiteral("—") : QString::number(v, 'f', 1);
}

} // namespace

// Exit code 2 means that the benchmark could not be run to its end, for wrong arguments or an
// exception, as against 1 for a target missed.
int main(int argc, char *argv[])
{
    // The text styles need a GUI application; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform while this object is constructed, so the variable above has to be set
    // earlier.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mercat-bench-datamodule"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times the data module on the reference database (made by "
                       "scripts/bench.sh make-db). It enters a few sales and removes them "
                       "again at the end."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("database"),
                                 QStringLiteral("The reference database file."));
    const QCommandLineOption dateOption(QStringLiteral("date"),
                                        QStringLiteral("Working date (default 2026-12-20)."),
                                        QStringLiteral("yyyy-mm-dd"), QStringLiteral("2026-12-20"));
    const QCommandLineOption repeatOption(QStringLiteral("repeat"),
                                          QStringLiteral("Repetitions (default 5)."),
                                          QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption noIsqlOption(QStringLiteral("no-isql"),
                                          QStringLiteral("Leave out the isql-fb figures."));
    parser.addOptions({dateOption, repeatOption, noIsqlOption});
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1 || !QFileInfo::exists(args.first())) {
        std::fprintf(stderr, "mercat-bench-datamodule: give the reference database file\n");
        return 2;
    }
    BenchOptions options;
    options.databasePath = QFileInfo(args.first()).absoluteFilePath();
    // Text that is no ISO date gives an invalid QDate, which is turned away below together with a
    // bad repeat count.
    options.workDate = QDate::fromString(parser.value(dateOption), Qt::ISODate);
    bool ok = false;
    // Unreadable text gives 0 and clears ok. At least one repetition is needed, as the last one is
    // where openAll reads the memory and builds its script.
    options.repetitions = parser.value(repeatOption).toInt(&ok);
    options.withIsql = !parser.isSet(noIsqlOption);
    if (!options.workDate.isValid() || !ok || options.repetitions < 1) {
        std::fprintf(stderr, "mercat-bench-datamodule: bad option value (see --help)\n");
        return 2;
    }
    // The constructor just stores the options; the work, and whatever it throws, comes from run().
    // Nothing is printed to the table until every figure is there.
    try {
        DataModuleBench benchmark(options);
        const std::vector<Figure> figures = benchmark.run();
        std::printf("| benchmark | target ms | ms median | min | max | isql-fb ms | "
                    "isql-fb wall ms | notes |\n|---|---:|---:|---:|---:|---:|---:|---|\n");
        bool missed = false;
        for (const Figure &f : figures) {
            // The three columns of the program come from these samples; those of isql-fb show the
            // medians alone and do not affect the exit code.
            const Stats ours = statsOf(f.ours);
            std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", qPrintable(f.name),
                        qPrintable(ms(f.targetMs)), qPrintable(ms(ours.median)),
                        qPrintable(ms(ours.min)), qPrintable(ms(ours.max)),
                        qPrintable(ms(statsOf(f.isqlElapsed).median)),
                        qPrintable(ms(statsOf(f.isqlWall).median)), qPrintable(f.note));
            // One miss is enough, but the loop goes on so that every figure is printed.
            missed = missed || f.missed();
        }
        std::printf("| resident memory, every table open | 250 MB | %.0f MB | | | | | peak of "
                    "the run %.0f MB |\n",
                    benchmark.residentMb(), benchmark.peakMb());
        // The 250 MB limit is set against resident memory; the peak is printed for information and
        // is not judged.
        missed = missed || benchmark.residentMb() > 250;
        return missed ? 1 : 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "mercat-bench-datamodule: %s\n", e.what());
        return 2;
    }
}
