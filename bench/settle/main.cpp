// mercat-bench-settle: times the settlement with consignors on (a copy of) the reference
// database, as the payout dialog and the calculators run them: the statement of all
// consignors for half a year (first page and whole report) beside the bare PaymentReport
// fetch, recording the payout of one consignor, and the debts of all consignors. The payouts
// it records are cancelled again at the end. Not part of the test run; exit code 1 when a
// figure misses its target.

#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "platform/report/PreparedReport.h"
#include "platform/sql/Database.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"
#include "reports/PreviewReport.h"
#include "reports/TrPeriod.h"
#include "settle/RecordPayout.h"
#include "settle/TFormQRPayment.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

struct Stats
{
    double median = 0, min = 0, max = 0;
};

// v must not be empty: main runs at least one repetition and checks the payouts before calling.
// For an even number of values the median is the upper middle one, so of 10, 20, 30, 40 it's 30.
Stats statsOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

// Attaches, calls the after-connect step by hand and then opens the tables, in that order. The
// caller closes the tables and detaches when done.
std::unique_ptr<TDM1> connectedModule(const QString &path)
{
    sql::ConnectParams p;
    p.serverName = path;
    p.user = QStringLiteral("SYSDBA");
    auto dm = std::make_unique<TDM1>();
    dm->Tarn.attach(p);
    dm->TarnAfterConnect(dm->Tarn);
    dm->OpenTables();
    return dm;
}

// Every row of the bare procedure, read and decoded: what the statement cannot be faster than.
double bareFetch(TDM1 &dm, const QDate &from, const QDate &to, int &rows)
{
    // Preparing the statement is part of the time, as it is made anew on every call.
    QElapsedTimer t;
    t.start();
    sql::Statement st(dm.Tarn);
    sql::Transaction &tr = dm.Tarn.readTransaction();
    st.prepare(QStringLiteral("SELECT * FROM PaymentReport(?, ?, ?)"), &tr);
    // A null consignor asks for all of them.
    st.setParam(0, QVariant());
    st.setParam(1, from);
    st.setParam(2, to);
    st.execute(tr);
    rows = 0;
    // Calling row() for each record makes the figure cover decoding and not just stepping the
    // cursor.
    while (st.next()) {
        const QVariantList row = st.row();
        rows += row.isEmpty() ? 0 : 1;
    }
    st.closeCursor();
    return t.nsecsElapsed() / 1e6;
}

// The statement's own query walked from the first row to the last, no report: what the data
// set adds to the bare fetch.
double queryWalk(TDM1 &dm, const QDate &from, const QDate &to)
{
    // Covers building the form object and opening its query as well as the walk.
    QElapsedTimer t;
    t.start();
    TFormQRPayment rep(dm);
    rep.Open(QVariant(), from, to);
    int n = 0;
    // Reading a field of every record makes the walk touch the data and not only move along it.
    for (rep.PaymentRep.first(); !rep.PaymentRep.eof(); rep.PaymentRep.next())
        n += rep.PaymentRep.value(QStringLiteral("ClientName")).isNull() ? 0 : 1;
    rep.PaymentRep.close();
    return t.nsecsElapsed() / 1e6;
}

// Both times are in milliseconds from the same start, so whole includes firstPage.
struct StatementRun
{
    double firstPage = 0;
    double whole = 0;
    int pages = 0;
};

// The statement as the dialog makes it: opened, prepared in slices from the event loop.
StatementRun statement(TDM1 &dm, const QDate &from, const QDate &to, const QString &periodText)
{
    StatementRun run;
    QElapsedTimer t;
    t.start();
    // rep owns the data set the report reads, so it's declared before the report and destroyed
    // after it.
    TFormQRPayment rep(dm);
    rep.Open(QVariant(), from, to);
    rep.LOwner = QStringLiteral("Комиссионный магазин");
    rep.LPeriod = periodText;
    const std::unique_ptr<PreviewReport> report = rep.makeReport(&rep.PaymentRep);
    // The loop is also the context object of both connections. They end with it, before the report
    // is destroyed.
    QEventLoop loop;
    // Zero means the first page hasn't been timed yet, so a repeated signal for page 1 doesn't
    // overwrite it.
    QObject::connect(report.get(), &PreviewReport::pageAvailable, &loop, [&](int page) {
        if (page == 1 && run.firstPage == 0)
            run.firstPage = t.nsecsElapsed() / 1e6;
    });
    QObject::connect(report.get(), &PreviewReport::progress, &loop, [&](int percent) {
        if (percent >= 100 || report->isFinished())
            loop.quit();
    });
    report->start();
    // The loop can quit at 100 percent while the report isn't finished yet, so the flag is asked
    // again and the loop entered anew. A report already finished after start() skips it.
    while (!report->isFinished())
        loop.exec();
    run.whole = t.nsecsElapsed() / 1e6;
    run.pages = report->pageCount();
    rep.PaymentRep.close();
    return run;
}

// A target of 0 means none and prints as a dash. Targets are rounded to whole milliseconds here,
// while the verdict compares the exact value.
void printRow(const char *name, double target, const Stats &s, const QString &notes)
{
    std::printf("| %s | %s | %.1f | %.1f | %.1f | %s |\n", name,
                target > 0 ? qPrintable(QString::number(target, 'f', 0)) : "—", s.median, s.min,
                s.max, qPrintable(notes));
}

} // namespace

int main(int argc, char *argv[])
{
    // Must come before QApplication, which picks its platform plugin when built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times the payout statement, recording a payout and the debts on a copy of the "
        "reference database (made by scripts/bench.sh make-db). The payouts it records are "
        "cancelled at the end."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("database"),
                                 QStringLiteral("A copy of the reference database file."));
    const QCommandLineOption dateOption(QStringLiteral("date"),
                                        QStringLiteral("Working date (default 2026-12-20)."),
                                        QStringLiteral("yyyy-mm-dd"), QStringLiteral("2026-12-20"));
    const QCommandLineOption repeatOption(QStringLiteral("repeat"),
                                          QStringLiteral("Repetitions (default 5)."),
                                          QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption payoutsOption(QStringLiteral("payouts"),
                                           QStringLiteral("Consignors paid out (default 50)."),
                                           QStringLiteral("n"), QStringLiteral("50"));
    parser.addOptions({dateOption, repeatOption, payoutsOption});
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1 || !QFileInfo::exists(args.first())) {
        std::fprintf(stderr, "mercat-bench-settle: give a copy of the reference database\n");
        return 2;
    }
    WorkDate = QDate::fromString(parser.value(dateOption), Qt::ISODate);
    // Zero, negative or unreadable numbers become 1, so each series below has at least one value
    // for statsOf().
    const int repeat = std::max(1, parser.value(repeatOption).toInt());
    const int payouts = std::max(1, parser.value(payoutsOption).toInt());
    // Checked before the database is attached, so a bad date ends the program without opening it.
    if (!WorkDate.isValid()) {
        std::fprintf(stderr, "mercat-bench-settle: bad date\n");
        return 2;
    }
    bool missed = false;
    try {
        auto dm = connectedModule(QFileInfo(args.first()).absoluteFilePath());
        // The payout dialog's period: from the first of the month six months back.
        TrPeriod period;
        // SetPeriod counts back from the working date, and the next call then moves the end to
        // that date. For 2026-12-20 the period runs from 2026-06-01 to 2026-12-20. The dates and
        // the text are read only after both calls.
        period.SetPeriod(PeriodKind::Month, -6, WorkDate);
        period.setEndDate(WorkDate);
        const QDate from = period.StartDate();
        const QDate to = period.EndDate();
        const QString periodText = period.PeriodText(true);

        std::vector<double> bare, walk, first, whole, debts;
        int rows = 0;
        int pages = 0;
        // Every pass takes all the measurements in turn, so a slow spell of the machine touches
        // them alike and not just one. That matters because the target of the whole statement is
        // derived from the bare fetch.
        for (int i = 0; i < repeat; ++i) {
            bare.push_back(bareFetch(*dm, from, to, rows));
            walk.push_back(queryWalk(*dm, from, to));
            const StatementRun run = statement(*dm, from, to, periodText);
            first.push_back(run.firstPage);
            whole.push_back(run.whole);
            pages = run.pages;
            ds::StoredProc &proc = dm->Debts;
            // Prepared on the first pass only and outside the clock, so the figure is the call
            // alone.
            if (!proc.isPrepared())
                proc.prepare();
            QElapsedTimer t;
            t.start();
            proc.setParam(QStringLiteral("CLIENT"), QVariant());
            proc.setParam(QStringLiteral("CURDATE"), WorkDate);
            proc.execProc();
            (void)proc.param(QStringLiteral("DEBTS"));
            debts.push_back(t.nsecsElapsed() / 1e6);
        }

        // The consignors with sales due in the period, each paid out on a day after the
        // working date and the payout cancelled at the end.
        QList<QVariant> clients;
        {
            // The block ends the statement before the payouts start. EXISTS keeps consignors for
            // whom the procedure gives at least one row, so there may be fewer than asked for, or
            // none. The number goes into the text, the dates are bound in the order of the
            // question marks.
            sql::Statement st(dm->Tarn);
            sql::Transaction &tr = dm->Tarn.readTransaction();
            st.prepare(QStringLiteral("SELECT FIRST %1 ID FROM CLIENT C WHERE EXISTS (SELECT 1 "
                                      "FROM PaymentReport(C.ID, ?, ?)) ORDER BY ID")
                           .arg(payouts),
                       &tr);
            st.setParam(0, from);
            st.setParam(1, to);
            st.execute(tr);
            while (st.next())
                clients << st.row().value(0);
            st.closeCursor();
        }
        // The cancelling below names a payout by consignor and day, so a day after the working
        // date keeps these apart from payouts made up to that date.
        const QDate payDay = WorkDate.addDays(1);
        std::vector<double> pay;
        int paidSales = 0;
        for (const QVariant &client : clients) {
            QElapsedTimer t;
            t.start();
            // The figures listed are handed to RecordPayout with the same consignor and period;
            // reading them counts towards the payout's time.
            const PayoutFigures listed = StatementFigures(*dm, client, from, to);
            const PayoutFigures paid = RecordPayout(*dm, client, from, to, payDay, listed);
            pay.push_back(t.nsecsElapsed() / 1e6);
            paidSales += paid.sales;
        }
        // Runs after all payouts are timed, so cancelling adds nothing to their figures.
        for (const QVariant &client : clients) {
            ds::StoredProc &del = dm->DeletePayment;
            if (!del.isPrepared())
                del.prepare();
            del.setParam(QStringLiteral("CLIENT"), client);
            del.setParam(QStringLiteral("PAYDATE"), payDay);
            del.execProc();
        }

        const Stats bareS = statsOf(bare), firstS = statsOf(first), wholeS = statsOf(whole),
                    debtsS = statsOf(debts);
        // The limit moves with the speed of the machine: a bare fetch of 800 ms allows 1.5 * 800 +
        // 1000 = 2200 ms.
        const double wholeTarget = 1.5 * bareS.median + 1000;
        std::printf("Period %s, %d rows, %d pages; working date %s.\n\n", qPrintable(periodText),
                    rows, pages, qPrintable(WorkDate.toString(QStringLiteral("dd.MM.yyyy"))));
        std::printf("| benchmark | target ms | ms median | min | max | notes |\n"
                    "|---|---:|---:|---:|---:|---|\n");
        printRow("PaymentReport bare fetch, all consignors", 0, bareS,
                 QStringLiteral("%1 rows read and decoded").arg(rows));
        printRow("the statement's query walked, no report", 0, statsOf(walk),
                 QStringLiteral("its data set with the consignor's name"));
        printRow("statement, first page", 1000, firstS, QStringLiteral("opened, page 1 laid out"));
        printRow("statement, whole report", wholeTarget, wholeS,
                 QStringLiteral("target 1.5 × bare + 1 s; %1 pages").arg(pages));
        // With no consignor to pay there are no times, so the row is left out and the check below
        // passes over it.
        if (!pay.empty())
            printRow("payout of one consignor", 100, statsOf(pay),
                     QStringLiteral("statement figures + PAYMENT + commit; %1 consignors, %2 "
                                    "sales")
                         .arg(clients.size())
                         .arg(paidSales));
        printRow("DEBTS, all consignors", 1000, debtsS, QString());
        // These limits repeat the targets passed to printRow above and must change with them. The
        // bare fetch and the walk have none, so they can't fail the run.
        missed = firstS.median > 1000 || wholeS.median > wholeTarget || debtsS.median > 1000 ||
                 (!pay.empty() && statsOf(pay).median > 100);
        dm->CloseTables();
        dm->Tarn.detach();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "mercat-bench-settle: %s\n", e.what());
        return 2;
    }
    // Code 2 is kept for bad arguments and exceptions, so 1 always means a missed target.
    return missed ? 1 : 0;
}
