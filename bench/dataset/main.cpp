// mercat-bench-dataset: times the dataset layer (tables, filters, locate, posting) on the
// reference database and prints the figures beside their targets and beside isql-fb running
// the same SQL (bench/README.md). Not part of the test run. Exit code 1 when a figure misses
// its target. It enters sales and removes them again: run it on a copy of the database.

#include "bench/dataset/DatasetBench.h"
#include "bench/procedures/ResultTable.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/sql/SqlError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

using namespace bench;

namespace {

// Reads an option as a whole number above zero. The flag is only ever lowered, so one variable can
// gather several calls and a later good value does not hide an earlier bad one. The number is
// returned even when it is refused ("abc" gives 0, "-3" gives -3), so the caller must look at ok
// before using it.
int positive(const QCommandLineParser &parser, const QCommandLineOption &option, bool &ok)
{
    bool good = false;
    const int n = parser.value(option).toInt(&good);
    ok = ok && good && n > 0;
    return n;
}

} // namespace

// Turns the command line into options, runs the benchmark once and prints its table. Besides the 1
// for a missed target, the exit code is 0 when all targets are met, 2 when the arguments are
// refused before anything runs, and 3 when an exception stops the benchmark.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mercat-bench-dataset"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times the dataset layer on the reference database (made by "
                       "scripts/bench.sh make-db) and prints the figures beside their targets. "
                       "It enters sales and removes them at the end: give it a copy."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("database"),
                                 QStringLiteral("The reference database file (a copy)."));
    const QCommandLineOption dayOption(
        QStringLiteral("day"),
        QStringLiteral("The busy day (default: the day with most movements before the last)."),
        QStringLiteral("yyyy-mm-dd"));
    // The defaults of the numeric options are given as text, so an omitted option passes through
    // the same parsing and checks as one that was typed.
    const QCommandLineOption repeatOption(QStringLiteral("repeat"),
                                          QStringLiteral("Repetitions (default 5)."),
                                          QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption locatesOption(QStringLiteral("locates"),
                                           QStringLiteral("Locates a repetition (default 200)."),
                                           QStringLiteral("n"), QStringLiteral("200"));
    const QCommandLineOption switchesOption(
        QStringLiteral("switches"),
        QStringLiteral("Filter changes of each kind a repetition (default 10)."),
        QStringLiteral("n"), QStringLiteral("10"));
    const QCommandLineOption insertsOption(QStringLiteral("inserts"),
                                           QStringLiteral("Sales a repetition (default 20)."),
                                           QStringLiteral("n"), QStringLiteral("20"));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
                                        QStringLiteral("Seed of the samples (default 1)."),
                                        QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption noIsqlOption(QStringLiteral("no-isql"),
                                          QStringLiteral("Leave out the isql-fb figures."));
    const QCommandLineOption markdownOption(QStringLiteral("markdown"),
                                            QStringLiteral("Print the table as Markdown."));
    parser.addOptions({dayOption, repeatOption, locatesOption, switchesOption, insertsOption,
                       seedOption, noIsqlOption, markdownOption});
    // process() ends the program itself for --help and for unknown options, so the code below
    // deals only with options declared above.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    // Exactly one path is accepted, and it must exist before any option value is looked at.
    if (args.size() != 1 || !QFileInfo::exists(args.first())) {
        std::fprintf(stderr, "mercat-bench-dataset: give a copy of the reference database file "
                             "(scripts/bench.sh make-db makes it)\n");
        return 2;
    }
    DatasetBenchOptions options;
    // A relative path is resolved against the current directory here, so later code does not
    // depend on that directory.
    options.databasePath = QFileInfo(args.first()).absoluteFilePath();
    bool ok = true;
    // Without --day the date in the options stays at its default. An impossible date such as
    // 2026-02-30 gives an invalid QDate and is refused below together with the bad numbers.
    if (parser.isSet(dayOption)) {
        options.busyDay = QDate::fromString(parser.value(dayOption), Qt::ISODate);
        ok = options.busyDay.isValid();
    }
    options.repetitions = positive(parser, repeatOption, ok);
    options.locates = positive(parser, locatesOption, ok);
    options.switches = positive(parser, switchesOption, ok);
    options.inserts = positive(parser, insertsOption, ok);
    // The seed has its own flag and does not go through positive(), because 0 is a valid seed.
    bool okSeed = false;
    options.seed = parser.value(seedOption).toULongLong(&okSeed);
    options.withIsql = !parser.isSet(noIsqlOption);
    if (!ok || !okSeed) {
        std::fprintf(stderr, "mercat-bench-dataset: bad option value (see --help)\n");
        return 2;
    }

    try {
        // The constructor stands inside the try block as well, so an exception thrown while the
        // benchmark is being set up is reported like one from the run.
        DatasetBench benchmark(options);
        const std::vector<BenchResult> results = benchmark.runAll();
        const QString table = ResultTable::text(results, parser.isSet(markdownOption));
        // The table is printed before the figures are judged, so a run that misses a target still
        // shows all its figures. Passing it through "%s" keeps a percent sign in the table from
        // being read as a format.
        std::fprintf(stdout, "%s", table.toUtf8().constData());
        bool missed = false;
        for (const BenchResult &r : results)
            missed = missed || r.missed();
        return missed ? 1 : 0;
    } catch (const ds::DatabaseError &e) {
        // The two database error types are caught ahead of std::exception because their text is a
        // QString from message(), which is converted to the local encoding for the terminal.
        std::fprintf(stderr, "mercat-bench-dataset: %s\n", e.message().toLocal8Bit().constData());
    } catch (const sql::SqlError &e) {
        std::fprintf(stderr, "mercat-bench-dataset: %s\n", e.message().toLocal8Bit().constData());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "mercat-bench-dataset: %s\n", e.what());
    }
    // Reached only after one of the handlers above has printed its message.
    return 3;
}
