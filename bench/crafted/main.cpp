// mercat-bench-crafted: feeds the crafted inputs to the settings import, the error handler's
// translation and the script splitter, and times each. An import must be refused (or taken)
// with the store kept, an error translated and a script split, each within its bound. Not
// part of the test run; exit code 1 when a case misses its bound or ends otherwise than it
// should.

#include "app/shell/TErrorHandler.h"
#include "bench/crafted/CraftedInputs.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryError.h"
#include "platform/registry/RegistryStore.h"
#include "platform/sql/ScriptRunner.h"
#include "platform/sql/SqlError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {

// For translations and script splits, whose outcomes are built with refused set to false, Taken
// means no more than that the call came back.
enum class Expect
{
    Refused,
    Taken
};

// The note is more than text for the table: main searches it for LOST and CHANGED in capitals, and
// either word fails the case whatever the refused flag says.
struct Outcome
{
    bool refused = false;
    QString note;
};

// Linux gives ru_maxrss in kilobytes, as the highest value the process has reached so far. It does
// not fall between cases, so a row shows the peak of the run up to that point; use --only to see
// one case by itself.
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A file that cannot be opened gives an empty array, just like an empty file, so the caller can
// compare two results without asking first whether the file exists.
QByteArray fileBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Imports the data into a store that already holds one setting; the setting and the store's
// file must be there as before whatever the import's fate.
Outcome importInto(const QString &folder, const QByteArray &data)
{
    const QString fileName = folder + QStringLiteral("/registry.reg");
    // The import cases share one file name, so what the case before left there has to go before
    // the store is made on it.
    QFile::remove(fileName);
    registry::RegistryStore store(fileName);
    {
        // The scope ends this Registry before the file's bytes are taken for the comparison and
        // before the import starts.
        registry::Registry reg(store);
        reg.openKey(QStringLiteral("\\Software\\Mercat\\Mercat"), true);
        reg.writeString(QStringLiteral("Database"), QStringLiteral("Mine"));
    }
    // Taken after the setting is written, so that a refused import is compared with a store that
    // already has content.
    const QByteArray before = fileBytes(fileName);
    Outcome outcome;
    try {
        // A RegistryError is what counts as a refusal; any other exception passes through to the
        // caller.
        store.importData(data, QStringLiteral("crafted.reg"));
        outcome.note = QStringLiteral("taken, store %1 KB").arg(fileBytes(fileName).size() / 1024);
    } catch (const registry::RegistryError &e) {
        outcome.refused = true;
        outcome.note = e.message().left(90);
        // The bytes are compared for a refusal alone, since an import that was taken is expected
        // to change the file. The text replaces the refusal's message, so the table shows the
        // graver news.
        if (fileBytes(fileName) != before)
            outcome.note = QStringLiteral("REFUSED BUT THE STORE'S FILE CHANGED");
    }
    // This check runs for both fates, through a new Registry on the same store. Its text is
    // appended, so a changed file and a lost setting can both show in one note.
    registry::Registry reg(store);
    if (!reg.openKey(QStringLiteral("\\Software\\Mercat\\Mercat"), false) ||
        reg.readString(QStringLiteral("Database")) != QLatin1String("Mine"))
        outcome.note += QStringLiteral(" (THE SETTING WAS LOST)");
    return outcome;
}

// Writes the text as the handler's translation file and has it prepare one made-up SQL error. The
// error's message contains "Crafted", the word the generated sections are written for, so the
// crafted constants come into play. Writing the file is part of the measured time.
Outcome translate(const QString &folder, const QString &iniText)
{
    const QString fileName = folder + QStringLiteral("/MercErr.ini");
    QFile file(fileName);
    if (file.open(QIODevice::WriteOnly))
        file.write(iniText.toUtf8());
    // Closing flushes the text to disk before the handler is given the file's name.
    file.close();
    TErrorHandler handler;
    // The program runs on a QCoreApplication, which cannot show windows.
    handler.setShowForm(false);
    handler.setIniFile(fileName);
    handler.PrepareError(std::make_exception_ptr(
        sql::SqlError({sql::SqlErrorEntry{QStringLiteral("Crafted message"), 335544517, 0, {}}})));
    return Outcome{false, QStringLiteral("message of %1 characters").arg(handler.message().size())};
}

// The size shown is that of the first statement, in units of 1024 characters rounded down;
// value(0) gives an empty string when the script yields no statement, so the note then reads 0 KB.
Outcome split(const QString &script)
{
    const QStringList statements = sql::ScriptRunner::splitStatements(script);
    return Outcome{false, QStringLiteral("%1 statement(s), %2 KB")
                              .arg(statements.size())
                              .arg(statements.value(0).size() / 1024)};
}

// The run function both builds the input and feeds it, so targetMs has to cover the generator as
// well as the code under test.
struct Case
{
    QString name;
    Expect expect;
    double targetMs;
    std::function<Outcome()> run;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times the crafted inputs against their bounds."));
    parser.addHelpOption();
    const QCommandLineOption onlyOption(QStringLiteral("only"),
                                        QStringLiteral("Run only the cases whose name has TEXT."),
                                        QStringLiteral("TEXT"));
    const QCommandLineOption scaleOption(
        QStringLiteral("scale"),
        QStringLiteral("Shrink the inputs by F (0 < F <= 1) for a slow build."),
        QStringLiteral("F"), QStringLiteral("1"));
    parser.addOptions({onlyOption, scaleOption});
    parser.process(app);
    const QString only = parser.value(onlyOption);
    // Text that is not a number converts to 0 and is raised to the lower bound: 100000 keys then
    // become 10.
    const double scale = qBound(0.0001, parser.value(scaleOption).toDouble(), 1.0);
    // Rounds down but keeps at least 1: with a scale of 0.5, 16384 gives 8192, while 512 at 0.0001
    // gives 1. Targets and expected fates stay as written whatever the scale.
    const auto scaled = [scale](int n) { return qMax(1, int(n * scale)); };

    // The folder and its files are deleted when this object goes, so it has to outlive the cases.
    QTemporaryDir dir;
    const QString folder = dir.path();
    // The lambdas hold folder and scaled by reference and build their input when called, so a
    // skipped case costs nothing. The two exploding constants of 10^8 and 2^40 words are not
    // scaled. The two chains of 512 keys come to about 2 × 512² × 255 / 2, or 67 million
    // characters of paths. For the huge file, scaled(80) counts megabytes and the shift by 20
    // turns them into bytes, 83886080 at full scale.
    const QList<Case> cases{
        {QStringLiteral("import: 100 000 nested keys"), Expect::Refused, 1000,
         [&] { return importInto(folder, crafted::deepKeys(scaled(100000))); }},
        {QStringLiteral("import: 20 000 nested keys"), Expect::Refused, 1000,
         [&] { return importInto(folder, crafted::deepKeys(scaled(20000))); }},
        {QStringLiteral("import: 512 nested keys"), Expect::Taken, 1000,
         [&] { return importInto(folder, crafted::deepKeys(scaled(512))); }},
        {QStringLiteral("import: 50 000 values in one key"), Expect::Refused, 1000,
         [&] { return importInto(folder, crafted::wideValues(scaled(50000))); }},
        {QStringLiteral("import: 16 384 values in one key"), Expect::Taken, 1000,
         [&] { return importInto(folder, crafted::wideValues(scaled(16384))); }},
        {QStringLiteral("import: 50 000 sub-keys of one key"), Expect::Refused, 1000,
         [&] { return importInto(folder, crafted::wideKeys(scaled(50000))); }},
        {QStringLiteral("import: 16 384 sub-keys of one key"), Expect::Taken, 1000,
         [&] { return importInto(folder, crafted::wideKeys(scaled(16384))); }},
        {QStringLiteral("import: 2 chains of 512 keys of 255 characters"), Expect::Refused, 2000,
         [&] { return importInto(folder, crafted::longPaths(2, scaled(512), 255)); }},
        {QStringLiteral("import: a file of 80 MB"), Expect::Refused, 1000,
         [&] { return importInto(folder, crafted::hugeFile(qint64(scaled(80)) << 20)); }},
        {QStringLiteral("translation: constants of 10^8 words"), Expect::Taken, 100,
         [&] { return translate(folder, crafted::explodingConstants(8, 10)); }},
        {QStringLiteral("translation: constants of 2^40 words"), Expect::Taken, 100,
         [&] { return translate(folder, crafted::explodingConstants(40, 2)); }},
        {QStringLiteral("translation: 2000 tokens of a constant of 10 000 characters"),
         Expect::Taken, 100,
         [&] { return translate(folder, crafted::explodingConstants(1, scaled(2000), 10000)); }},
        {QStringLiteral("translation: a chain of 50 000 constants (a file of 0.9 MB)"),
         Expect::Taken, 250,
         [&] { return translate(folder, crafted::chainedConstants(scaled(50000))); }},
        {QStringLiteral("translation: a chain of 100 000 constants (a file of 1.7 MB)"),
         Expect::Taken, 100,
         [&] { return translate(folder, crafted::chainedConstants(scaled(100000))); }},
        {QStringLiteral("translation: 16 000 \"<\" before one \">\""), Expect::Taken, 100,
         [&] { return translate(folder, crafted::openBrackets(scaled(16000))); }},
        {QStringLiteral("script: one statement with 640 KB of comments"), Expect::Taken, 1000,
         [&] { return split(crafted::commentedStatement(scaled(40960))); }},
        {QStringLiteral("script: one statement with 6.4 MB of comments"), Expect::Taken, 1000,
         [&] { return split(crafted::commentedStatement(scaled(409600))); }},
        {QStringLiteral("script: a word of 640 KB against a terminator of 32 characters"),
         Expect::Taken, 1000, [&] { return split(crafted::nearTerminators(scaled(655360))); }},
    };

    bool allWell = true;
    std::printf("| case | target ms | ms | peak RSS MB | outcome | verdict |\n");
    std::printf("| --- | ---: | ---: | ---: | --- | --- |\n");
    for (const Case &c : cases) {
        // A case left out prints no row and has no say in the exit code.
        if (!only.isEmpty() && !c.name.contains(only))
            continue;
        QElapsedTimer timer;
        timer.start();
        const Outcome outcome = c.run();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        // The fate must match in both directions: a Taken case that is refused fails, and so does
        // a Refused case that is taken. An import refused as it should be still fails if its note
        // tells of a lost setting or a changed file.
        const bool expected = outcome.refused == (c.expect == Expect::Refused) &&
                              !outcome.note.contains(QLatin1String("LOST")) &&
                              !outcome.note.contains(QLatin1String("CHANGED"));
        const bool ok = expected && ms <= c.targetMs;
        allWell = allWell && ok;
        std::printf("| %s | %.0f | %.1f | %.0f | %s%s | %s |\n", qPrintable(c.name), c.targetMs, ms,
                    double(peakKilobytes()) / 1024, outcome.refused ? "refused: " : "",
                    qPrintable(outcome.note), ok ? "ok" : "MISSED");
        // Each row is pushed out at once, so the finished ones remain readable if a later case
        // hangs or ends the process.
        std::fflush(stdout);
    }
    return allWell ? 0 : 1;
}
