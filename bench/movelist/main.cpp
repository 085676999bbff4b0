// mercat-bench-movelist: times the movement journal of one day on the reference database and
// prints the median and the 99th percentile beside the target. It works on a copy of the
// database in a temporary folder, so the reference file is never written. Not part of the
// test run. Exit code 1 when a figure misses its target.

#include "bench/movelist/GridPrintBench.h"
#include "bench/movelist/MoveListBench.h"
#include "platform/resources/ResourceLibrary.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace bench;

namespace {

double percentile(std::vector<double> v, double p)
{
    // Without values there is no rank to take, and -1 stands for no figure.
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t index = std::min(v.size() - 1, size_t(std::ceil(p * v.size())) - 1);
    return v[index];
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt picks its platform plugin when QApplication is constructed, so the variable must be set
    // before that. A value already in the environment is kept, which allows a run with visible
    // windows.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times the movement journal of one day on the reference database."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("database"), QStringLiteral("the .fdb file"));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("runs per benchmark"),
                                  QStringLiteral("N"), QStringLiteral("200"));
    const QCommandLineOption day(QStringLiteral("date"),
                                 QStringLiteral("the last day (yyyy-mm-dd); days are drawn "
                                                "from the year before it"),
                                 QStringLiteral("D"), QStringLiteral("2026-12-20"));
    const QCommandLineOption print(QStringLiteral("print"),
                                   QStringLiteral("only the grid printout of the heaviest day"));
    const QCommandLineOption noCopy(QStringLiteral("no-copy"),
                                    QStringLiteral("open the file itself, not a copy"));
    parser.addOptions({runs, day, print, noCopy});
    parser.process(app);
    // showHelp() prints the help and exits with code 2, so exactly one argument is present from
    // here on.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    const QString source = QFileInfo(parser.positionalArguments().first()).absoluteFilePath();
    if (!QFileInfo::exists(source)) {
        std::fprintf(stderr, "no database %s\n", qPrintable(source));
        return 2;
    }
    // The folder and the copy in it are deleted when this object is destroyed, so it is declared
    // at the level of main() to outlive both benchmarks.
    QTemporaryDir folder;
    QString path = source;
    if (!parser.isSet(noCopy)) {
        path = folder.filePath(QStringLiteral("reference.fdb"));
        if (!QFile::copy(source, path)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
            return 2;
        }
        // The copy takes over the permissions of its source, so a write-protected reference file
        // would give a copy the database engine cannot write to. The owner's rights are therefore
        // set explicitly.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    // The frame's pictures, as the program has them.
    try {
        // A failure here is only reported, and the measurements go on without the pictures.
        resources::LoadResLibrary(resources::ResLibraryName(),
                                  resources::ResourceModule::program());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
    }

    JournalOptions options;
    options.databasePath = path;
    options.lastDay = QDate::fromString(parser.value(day), Qt::ISODate);
    // Text that is not a number converts to 0 and is raised to 1, so at least one measured round
    // takes place.
    options.runs = std::max(1, parser.value(runs).toInt());
    bool missed = false;
    try {
        // The grid printout: first page in view <= 0.3 s, the whole report <= 1.5 x the bare
        // fetch of its rows + 1 s, a prepared page <= 50 KB.
        const GridPrintFigures g = GridPrintBench(path).run();
        // The target scales with the data: a bare fetch of 400 ms allows 1600 ms for the whole
        // report.
        const double wholeTarget = 1.5 * g.bareFetchMs + 1000;
        std::printf("grid printout of the journal of %s: %d rows, %d pages\n",
                    qPrintable(g.day.toString(Qt::ISODate)), g.rows, g.pages);
        std::printf("| figure | ms | target ms |\n|---|---:|---:|\n");
        std::printf("| bare fetch of the rows | %.1f | - |\n", g.bareFetchMs);
        std::printf("| first page in the preview | %.1f | 300 |\n", g.firstPageMs);
        std::printf("| whole report prepared | %.1f | %.0f |\n", g.finishedMs, wholeTarget);
        std::printf("| longest event wait | %.1f | 100 |\n", g.longestWaitMs);
        std::printf("largest prepared page %.1f KB, %d items (target 50 KB)\n\n", g.largestPageKb,
                    g.largestPageItems);
        // The comparisons are strict, so a figure exactly on its target still meets it.
        missed = g.firstPageMs > 300 || g.finishedMs > wholeTarget || g.longestWaitMs > 100 ||
                 g.largestPageKb > 50;
        // The printout is measured in either case; --print only leaves out the journal benchmarks,
        // and the exit code then rests on the printout alone.
        if (parser.isSet(print))
            return missed ? 1 : 0;
        std::printf("| benchmark | target ms | p50 ms | p99 ms | max ms | rows shown |\n");
        std::printf("|---|---:|---:|---:|---:|---:|\n");
        // run() returns the figures by value, so the loop can still use them after the temporary
        // MoveListBench is gone.
        for (const JournalFigure &f : MoveListBench(options).run()) {
            const double p50 = percentile(f.ms, 0.5);
            const double p99 = percentile(f.ms, 0.99);
            const double max = percentile(f.ms, 1.0);
            // The 99th percentile is judged, not the slowest run: with 200 runs the two slowest
            // may exceed the target without counting as a miss. A miss in the printout above is
            // kept.
            missed = missed || p99 > f.targetMs;
            std::printf("| %s | %.0f | %.1f | %.1f | %.1f | %.1f |\n", qPrintable(f.name),
                        f.targetMs, p50, p99, max, f.rowsPerRun);
        }
    } catch (const std::exception &e) {
        // An exception ends with code 2, which keeps a run that broke off apart from one that
        // merely missed a target. Lines printed before it remain in the output.
        std::fprintf(stderr, "bench: %s\n", e.what());
        return 2;
    }
    return missed ? 1 : 0;
}
