// mercat-bench-quickmove: times the quick sale at the counter on a copy of the reference
// database, from Enter in the code edit to the next entry open with the goods' figures
// refreshed, for goods in stock drawn at random. Not part of the test run. Exit code 1 when a
// figure misses its target.

#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "moving/TFormQuickMove.h"
#include "platform/dataset/SetTableFilter.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/sql/ConnectParams.h"
#include "platform/sql/Database.h"

#include "tests/fixtures/FormPart.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The file path alone goes into serverName, with no host before it, and only the user is set
// beside it.
sql::ConnectParams paramsOf(const QString &path)
{
    sql::ConnectParams p;
    p.serverName = path;
    p.user = QStringLiteral("SYSDBA");
    return p;
}

// Codes of goods with at least `units` in stock, in random order.
QStringList codesInStock(TDM1 &dm, int count, int units)
{
    // The amount is summed over all the stock rows of a code, so rows of 1 and 2 pass for units =
    // 3. The sort by rand() comes before FIRST cuts the list, which makes it a random sample and
    // not the first codes shuffled. The list is shorter than count when too few goods qualify.
    ds::SqlQuery q;
    q.setDatabase(&dm.Tarn);
    q.setSql(QStringLiteral("select first %1 G.CODE from STOCK S join GOOD G on G.GOODID = S.GOOD "
                            "group by G.CODE having sum(S.AMOUNT) >= :Units order by rand()")
                 .arg(count));
    q.setParam(QStringLiteral("Units"), units);
    q.open();
    QStringList codes;
    for (q.first(); !q.eof(); q.next())
        codes << q.fieldByName(QStringLiteral("CODE"))->asString();
    q.close();
    return codes;
}

// sendEvent calls the widget directly and returns once its handlers have run, so a clock read
// after press() includes their work. A line edit inserts the text of the event, so typed
// characters need it as well as the key.
void press(QWidget *target, int key, const QString &text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

// Nearest rank without interpolation: for 300 values p = 0.99 gives 0.99 * 299 + 0.5 = 296.51, so
// index 296 of the sorted copy. v must not be empty, as size() - 1 would wrap round; main checks
// that before calling.
double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to be set before QApplication is built, since the constructor loads the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mercat-bench-quickmove"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times the quick sale entry on a copy of the reference database (the file itself is "
        "never written)."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("database"),
                                 QStringLiteral("The reference database file."));
    const QCommandLineOption salesOption(QStringLiteral("sales"),
                                         QStringLiteral("Sales timed (default 300)."),
                                         QStringLiteral("n"), QStringLiteral("300"));
    const QCommandLineOption dateOption(QStringLiteral("date"),
                                        QStringLiteral("Working date (default 2026-12-20)."),
                                        QStringLiteral("yyyy-mm-dd"), QStringLiteral("2026-12-20"));
    parser.addOptions({salesOption, dateOption});
    parser.process(app);
    // showHelp() doesn't return; it prints the help and exits with the code given.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QString source = parser.positionalArguments().first();
    const int sales = parser.value(salesOption).toInt();

    // Declared outside the try, so it outlives the data module and removes the copy only after the
    // module is gone.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("reference.fdb"));
    std::printf("copying %s ...\n", qPrintable(source));
    // Copying a large database can take a while; the flush shows the message before it starts.
    std::fflush(stdout);
    if (!QFile::copy(source, copy)) {
        std::fprintf(stderr, "cannot copy %s to %s\n", qPrintable(source), qPrintable(copy));
        return 2;
    }
    // QFile::copy carries the permissions over, so a read-only source would leave a copy that
    // can't be written to, and the sales need to write.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

    int result = 0;
    try {
        // The dialog's button pictures.
        resources::LoadResLibrary(resources::ResLibraryName(),
                                  resources::ResourceModule::program());
        WorkDate = QDate::fromString(parser.value(dateOption), Qt::ISODate);
        TDM1 dm;
        dm.Tarn.attach(paramsOf(copy));
        // Called by hand after attach() and before the tables are opened; the end of the run goes
        // the other way, tables first and then the connection.
        dm.TarnAfterConnect(dm.Tarn);
        dm.OpenTables();
        // Codes are scanned, and sales take the shop's discount.
        dm.Config.edit();
        dm.Config.fieldByName(QStringLiteral("USEGOODCODE"))->setValue(QStringLiteral("1"));
        dm.Config.fieldByName(QStringLiteral("DISCOUNT"))->setValue(10);
        dm.Config.post();

        // The first ten sales are made like the rest but their times are dropped, so costs met
        // only at the start stay out of the figures. They are drawn on top of the sales asked for:
        // 300 timed sales need 310 codes.
        const int warmUp = 10;
        const QStringList codes = codesInStock(dm, sales + warmUp, 1);
        std::printf("%lld goods in stock drawn\n", qlonglong(codes.size()));

        dm.MoveKind = MovementKind::Sale;
        // The dialog is handed dm.Moving with a new record already begun.
        dm.Moving.insert();
        auto dialog = std::make_unique<TFormQuickMove>(nullptr, MovementKind::Sale, &dm.Moving);
        ds::SetTableFilter(dm.Operation, QStringLiteral("DECREASE='S'"));
        dialog->show();
        // Lets the events of showing the dialog run before the first sale is timed.
        QApplication::processEvents();
        // The series keeps its one dialog, and so its code edit, from one sale to the next.
        QLineEdit *code = FormPart<QLineEdit>(*dialog, "Code");

        std::vector<double> times;
        int failed = 0;
        for (int i = 0; i < codes.size(); ++i) {
            // The growth of this counter by exactly one is how the loop knows that Enter saved a
            // sale.
            const int before = dialog->saved();
            // Selecting everything makes the first typed character replace whatever the edit still
            // holds.
            code->selectAll();
            for (const QChar c : codes[i])
                press(code, c.unicode(), QString(c));
            // The clock starts after the code is typed, so only the handling of Enter is measured.
            QElapsedTimer t;
            t.start();
            press(code, Qt::Key_Return);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            // An unsaved sale gives no time but is counted, warm-up included.
            if (dialog->saved() != before + 1) {
                ++failed;
                continue;
            }
            if (i >= warmUp)
                times.push_back(ms);
        }
        // The dialog works on dm.Moving, so it's destroyed before the tables close; the code
        // pointer dies with it.
        dialog->reject();
        dialog.reset();
        dm.CloseTables();
        dm.Tarn.detach();

        // percentile() needs at least one value.
        if (times.empty()) {
            std::fprintf(stderr, "no sale was saved\n");
            return 1;
        }
        const double p50 = percentile(times, 0.5);
        const double p99 = percentile(times, 0.99);
        const double worst = percentile(times, 1.0);
        std::printf("quick sale, Enter to next entry: %zu sales, %d not saved\n", times.size(),
                    failed);
        std::printf("| figure | ms | target ms | verdict |\n| --- | ---: | ---: | --- |\n");
        std::printf("| p50 | %.1f | 30 | %s |\n", p50, p50 <= 30 ? "ok" : "MISSED");
        std::printf("| p99 | %.1f | 100 | %s |\n", p99, p99 <= 100 ? "ok" : "MISSED");
        std::printf("| slowest | %.1f | - | - |\n", worst);
        // A single unsaved sale fails the run even when both percentiles are within target. The
        // limits repeat those printed in the table above, so change them together.
        if (p50 > 30 || p99 > 100 || failed > 0)
            result = 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        return 2;
    }
    return result;
}
