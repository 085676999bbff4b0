// mercat-bench-procedures: times the server procedures on the reference database and prints
// the figures beside their targets (bench/README.md). Not part of the test run.

#include "bench/procedures/ProcedureBench.h"
#include "bench/procedures/ResultTable.h"
#include "platform/sql/SqlError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

using namespace bench;

// The exit code is 0 when no figure missed its target, 1 when at least one did, 2 for bad
// arguments and 3 when the run ended in an exception.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mercat-bench-procedures"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times the server procedures on the reference database (made by "
                       "mercat-demodata) and prints the figures beside their targets."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("database"),
                                 QStringLiteral("The reference database file."));
    const QCommandLineOption dateOption(QStringLiteral("date"),
                                        QStringLiteral("Working date (default 2026-12-20)."),
                                        QStringLiteral("yyyy-mm-dd"), QStringLiteral("2026-12-20"));
    const QCommandLineOption repeatOption(QStringLiteral("repeat"),
                                          QStringLiteral("Repetitions (default 5)."),
                                          QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption goodsOption(QStringLiteral("goods"),
                                         QStringLiteral("Random goods (default 2000)."),
                                         QStringLiteral("n"), QStringLiteral("2000"));
    const QCommandLineOption callsOption(
        QStringLiteral("calls"),
        QStringLiteral("Random consignors and receipts for per-call figures (default 500)."),
        QStringLiteral("n"), QStringLiteral("500"));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
                                        QStringLiteral("Seed of the samples (default 1)."),
                                        QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption noIsqlOption(QStringLiteral("no-isql"),
                                          QStringLiteral("Leave out the isql-fb figures."));
    const QCommandLineOption markdownOption(QStringLiteral("markdown"),
                                            QStringLiteral("Print the table as Markdown."));
    parser.addOptions({dateOption, repeatOption, goodsOption, callsOption, seedOption, noIsqlOption,
                       markdownOption});
    // process() ends the program itself on --help or an unknown option, so the code below sees
    // only options declared above.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    // The file has to exist beforehand; a mistyped path stops here with a hint instead of reaching
    // the database engine.
    if (args.size() != 1 || !QFileInfo::exists(args.first())) {
        std::fprintf(stderr, "mercat-bench-procedures: give the reference database file "
                             "(scripts/bench.sh make-db makes it)\n");
        return 2;
    }
    BenchOptions options;
    // The absolute path names the same file even if the current directory changes later.
    options.databasePath = QFileInfo(args.first()).absoluteFilePath();
    // Text that isn't an ISO date gives an invalid QDate, which the check below turns down.
    options.curDate = QDate::fromString(parser.value(dateOption), Qt::ISODate);
    // The conversions return 0 for text that isn't a number. For the seed 0 is also a proper
    // value, so only the flag tells the two apart.
    bool okRepeat = false, okGoods = false, okCalls = false, okSeed = false;
    options.repetitions = parser.value(repeatOption).toInt(&okRepeat);
    options.goods = parser.value(goodsOption).toInt(&okGoods);
    // One option sets both sample sizes, so the check of consignors below covers receipts too.
    options.consignors = options.receipts = parser.value(callsOption).toInt(&okCalls);
    options.seed = parser.value(seedOption).toULongLong(&okSeed);
    options.withIsql = !parser.isSet(noIsqlOption);
    if (!options.curDate.isValid() || !okRepeat || options.repetitions < 1 || !okGoods ||
        options.goods < 1 || !okCalls || options.consignors < 1 || !okSeed) {
        std::fprintf(stderr, "mercat-bench-procedures: bad option value (see --help)\n");
        return 2;
    }

    // Construction and run are both inside the try, so an error in either ends with a message and
    // code 3.
    try {
        ProcedureBench benchmark(options);
        const std::vector<BenchResult> results = benchmark.runAll();
        const QString table = ResultTable::text(results, parser.isSet(markdownOption));
        // Only the table goes to stdout from here, so it can be redirected apart from the messages
        // on stderr. It's passed as an argument of "%s", not as the format, so a percent sign in a
        // note prints as it is. UTF-8 is needed for the "≤" of the targets.
        std::fprintf(stdout, "%s", table.toUtf8().constData());
        // The verdict is taken after printing, so the whole table is seen even when a target is
        // missed.
        bool missed = false;
        for (const BenchResult &r : results)
            missed = missed || r.missed();
        return missed ? 1 : 0;
    } catch (const sql::SqlError &e) {
        std::fprintf(stderr, "mercat-bench-procedures: %s\n",
                     e.message().toLocal8Bit().constData());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "mercat-bench-procedures: %s\n", e.what());
    }
    // Reached only from the handlers above; a finished run has already returned 0 or 1.
    return 3;
}
