/*
 * Times a set of dataset operations on a live database and sets them beside the same work sent as
 * plain SQL through isql-fb. runAll attaches, draws the samples into shared state, then runs the
 * measuring methods in turn; they return a Figure holding timings and, except for the name
 * searches, the matching SQL script. The read-only figures run before the ones that post sales,
 * because those sales change the journal on the working date. After that the attachment is closed,
 * the scripts are replayed by measureIsql, and the added journal rows are deleted by key, also
 * when a step throws once writing may have begun.
 */
#include "bench/dataset/DatasetBench.h"

#include "bench/dataset/Stopwatch.h"
#include "bench/procedures/IsqlRun.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/SqlTable.h"
#include "platform/sql/ConnectParams.h"
#include "platform/sql/Database.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace bench {

namespace {

// Rows the program's grids show at once.
constexpr int kScreenRows = 40;

// Progress goes to stderr, apart from the figures, which runAll hands back as its return value.
// The flush makes a message visible before the long measurement it announces.
void say(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Quotes a date day first with leading zeros, so 5 March 2024 becomes '05.03.2024'. The day must
// be valid: QDate gives an empty text for an invalid one, which would leave just the two quotes.
QString dateLiteral(const QDate &day)
{
    return QStringLiteral("'%1'").arg(day.toString(QStringLiteral("dd.MM.yyyy")));
}

// Makes an SQL string literal by doubling each inner quote before adding the outer ones: O'Neil
// becomes 'O''Neil'. The text is taken by value because it is edited in place.
QString textLiteral(QString text)
{
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// Every value of the current record, as a report walking the rows reads them.
void readRecord(const ds::Dataset &d)
{
    // The values are thrown away; only the cost of producing them matters to the timing around
    // this call.
    for (int i = 0; i < d.fieldCount(); ++i)
        (void)d.field(i)->value();
}

// The texts of the first screen of a grid: every field of the first rows.
void readScreen(const ds::Dataset &d, int firstRow, int rows)
{
    const QList<ds::Field *> fields = d.fields();
    // The second bound lets a short result pass: with 12 buffered rows and 40 asked for, the loop
    // ends after 12. Callers that need a full or non-empty screen test bufferCount themselves.
    for (int r = firstRow; r < firstRow + rows && r < d.bufferCount(); ++r) {
        // Rows are taken from the buffer by index, so this loop calls nothing that moves the
        // table's current record.
        const ds::RowPtr row = d.bufferRow(r);
        for (const ds::Field *f : fields)
            (void)d.rowText(row, *f, true);
    }
}

// Stops the benchmark by exception when a result is not what the measurement assumes, so that a
// fast but wrong answer never becomes a figure. The exception passes through runAll, which takes
// the posted sales out again before rethrowing.
void check(bool condition, const char *what)
{
    if (!condition)
        throw std::runtime_error(what);
}

// One repetition's figures, per unit.
void record(BenchResult &result, const Stopwatch &watch, int units)
{
    // Call this straight after the timed work, since the watch is still running. The elapsed time
    // is divided by the units done: 1000 ms for 200 locates is stored as 5 ms. Wall and CPU times
    // are pushed together, so equal indexes mean the same repetition.
    result.ours.ms.push_back(watch.wallMs() / double(units));
    result.oursCpu.ms.push_back(watch.cpuMs() / double(units));
}

} // namespace

DatasetBench::DatasetBench(DatasetBenchOptions options) : m_options(std::move(options)) {}

// Defined here and not in the header because the header only forward-declares sql::Database, and
// unique_ptr needs the complete type to destroy it.
DatasetBench::~DatasetBench() = default;

// Creates a new Database object on every call; a failed attach leaves by exception or not as
// Database decides, with m_db already set. Both runAll and the final removal of the sales call it.
void DatasetBench::attach()
{
    sql::ConnectParams params;
    params.serverName = m_options.databasePath;
    params.user = QStringLiteral("SYSDBA");
    m_db = std::make_unique<sql::Database>();
    m_db->attach(params);
}

// May be called repeatedly: with no database object it does nothing. The catch block in runAll
// relies on this, as the failure may come before or after the regular detach.
void DatasetBench::detach()
{
    if (m_db && m_db->isConnected())
        m_db->detach();
    m_db.reset();
}

// Returns a table that is set up but still closed, so the caller decides whether opening falls
// inside the timed stretch. The table is given a plain pointer to the database owned by m_db, so
// it must be gone before detach; the measuring methods keep their tables local for that.
std::unique_ptr<ds::SqlTable> DatasetBench::table(const QString &name, const QString &order,
                                                  const QString &filter) const
{
    auto t = std::make_unique<ds::SqlTable>();
    t->setObjectName(name);
    t->setDatabase(m_db.get());
    t->setTableName(name);
    t->setIndexFieldNames(order);
    // Filtering is switched on only for a non-empty filter. The journal tables start with one, so
    // later setFilter calls on them take effect without another setFiltered.
    if (!filter.isEmpty()) {
        t->setFilter(filter);
        t->setFiltered(true);
    }
    return t;
}

// For 5 March 2024 this gives OPDATE='05.03.2024', the form the table's filter takes.
QString DatasetBench::dayFilter(const QDate &day)
{
    return QStringLiteral("OPDATE=") + dateLiteral(day);
}

// A new table object on the journal, filtered on the day, opened and read to its last row
// (reopen: the same object closed and opened again, its metadata and statements kept).
DatasetBench::Figure DatasetBench::openDay(const QString &name, const QDate &day, int rows,
                                           bool reopen, double targetMs, double isqlFactor)
{
    Figure f;
    f.result.name = name;
    f.result.unit = QStringLiteral("whole day");
    f.result.targetMs = targetMs;
    f.isqlFactor = isqlFactor;
    f.result.note =
        QStringLiteral("%1, %2 rows").arg(day.toString(QStringLiteral("dd.MM.yyyy"))).arg(rows);
    std::unique_ptr<ds::SqlTable> kept;
    // One untimed open and close beforehand, so that the first repetition already starts from a
    // table that has been open once, like those after it.
    if (reopen) {
        kept = table(QStringLiteral("MOVING"), QStringLiteral("OPDATE;MOVID"), dayFilter(day));
        kept->open();
        kept->close();
    }
    double firstPage = 0;
    for (int r = 0; r < m_options.repetitions; ++r) {
        std::unique_ptr<ds::SqlTable> fresh;
        if (!reopen)
            fresh = table(QStringLiteral("MOVING"), QStringLiteral("OPDATE;MOVID"), dayFilter(day));
        // The object is made before the watch starts, so its construction is not counted in either
        // mode.
        ds::SqlTable &t = reopen ? *kept : *fresh;
        Stopwatch watch;
        watch.start();
        t.open();
        // Reading the watch does not stop it: this takes the time of the open alone, and the total
        // recorded below still includes it.
        firstPage += watch.wallMs();
        qint64 read = 0;
        while (!t.eof()) {
            readRecord(t);
            ++read;
            t.next();
        }
        record(f.result, watch, 1);
        // The expected count comes from the samples. For the working date this holds only while no
        // sale has been posted, as posted sales carry that very date; runAll therefore measures
        // the day before it inserts.
        check(read == rows, "the day's rows were not all read");
        f.result.rows = read;
        t.close();
        // One statement per repetition with no row limit, to match a table read to its end.
        f.isqlScript << QStringLiteral(
                            "select * from MOVING where OPDATE = %1 order by OPDATE, MOVID")
                            .arg(dateLiteral(day));
    }
    f.result.note += QStringLiteral("; open with the first page %1 ms (mean)")
                         .arg(firstPage / m_options.repetitions, 0, 'f', 1);
    return f;
}

// A new table object on all goods in consignor order, opened, the first screen's texts made.
DatasetBench::Figure DatasetBench::openGoods()
{
    Figure f;
    f.result.name = QStringLiteral("open GOOD (CLIENT;CLIENTNUMBER), first screen");
    f.result.unit = QStringLiteral("whole");
    f.result.targetMs = 50;
    for (int r = 0; r < m_options.repetitions; ++r) {
        auto t = table(QStringLiteral("GOOD"), QStringLiteral("CLIENT;CLIENTNUMBER"), {});
        Stopwatch watch;
        watch.start();
        t->open();
        readScreen(*t, 0, kScreenRows);
        record(f.result, watch, 1);
        // Checked after the time is recorded. With fewer than 40 buffered rows readScreen would
        // have done less work than the figure claims.
        check(t->bufferCount() >= kScreenRows, "the first screen of goods is not full");
        f.result.rows = t->bufferCount();
        t->close();
        // Limited to the table's page size, so isql-fb reads a page and not the whole goods table.
        f.isqlScript << QStringLiteral("select * from GOOD order by CLIENT, CLIENTNUMBER rows %1")
                            .arg(t->pageSize());
    }
    f.result.note = QStringLiteral("%1 rows read, %2 shown").arg(f.result.rows).arg(kScreenRows);
    return f;
}

// Locates random codes in the goods table open on all goods; withScreen: and reads the rows
// a grid shows around the found one (a quarter of a screen before it, the rest after).
DatasetBench::Figure DatasetBench::locateByCode(bool withScreen)
{
    Figure f;
    f.result.name = withScreen ? QStringLiteral("Locate GOOD by CODE, then the screen around it")
                               : QStringLiteral("Locate GOOD by CODE");
    f.result.unit = QStringLiteral("per locate");
    f.result.targetMs = withScreen ? -1 : 5;
    // Reading around a row costs far more than the locate: fewer of them.
    const int locates = withScreen ? std::max(1, m_options.locates / 10) : m_options.locates;
    f.isqlUnits = locates;
    auto t = table(QStringLiteral("GOOD"), QStringLiteral("CLIENT;CLIENTNUMBER"), {});
    t->open();
    // With 40 rows, 10 go before the found one and 29 after it: 10 + 1 + 29 fills the screen
    // exactly.
    const int before = kScreenRows / 4, after = kScreenRows - before - 1;
    qsizetype next = 0;
    double slowest = 0; // a single locate
    for (int r = 0; r < m_options.repetitions; ++r) {
        // Every repetition starts from the first good, before the watch runs, so the end position
        // of the previous one does not carry over.
        t->first();
        Stopwatch watch;
        watch.start();
        QStringList found;
        for (int i = 0; i < locates; ++i) {
            // The window of codes moves on by one repetition's worth each time, so repetitions use
            // fresh codes as long as the samples last; the modulo wraps round if fewer were drawn.
            const QString &code = m_samples.codes[(next + i) % m_samples.codes.size()];
            const double since = watch.wallMs();
            check(t->locate(QStringLiteral("CODE"), code), "a code was not found");
            // Covers the locate alone. The screen reading below is left out here, though it does
            // count in the recorded average.
            slowest = std::max(slowest, watch.wallMs() - since);
            if (withScreen) {
                t->fetchMore(after);
                t->fetchMoreBefore(before);
                readScreen(*t, 0, kScreenRows);
            }
            // Code, consignor and number are kept in one string, joined by line feeds, and split
            // again after the timing. This relies on none of the three containing a line feed.
            found << code + u'\n' + t->value(QStringLiteral("CLIENT")).toString() + u'\n' +
                         t->value(QStringLiteral("CLIENTNUMBER")).toString();
        }
        record(f.result, watch, locates);
        // Checking the results and building the script happen after the time is recorded. Each
        // code is located a second time here and the row's own CODE compared with it.
        for (const QString &entry : found) {
            const QStringList parts = entry.split(u'\n');
            check(t->locate(QStringLiteral("CODE"), parts[0]) &&
                      t->value(QStringLiteral("CODE")).toString() == parts[0],
                  "locate found another good");
            f.isqlScript << QStringLiteral("select * from GOOD where CODE = %1 order by CLIENT, "
                                           "CLIENTNUMBER rows 1")
                                .arg(textLiteral(parts[0]));
            if (withScreen) {
                const QString c = parts[1], n = parts[2];
                // Continues in index order after the found row: a later CLIENT, or the same CLIENT
                // with a higher CLIENTNUMBER. The leading CLIENT >= %1 repeats a bound the rest
                // implies. For client 7, number 30 it takes 7/31 and 8/1 but not 7/30. The values
                // go in unquoted, so they must read as SQL numbers.
                f.isqlScript << QStringLiteral("select * from GOOD where CLIENT >= %1 and (CLIENT "
                                               "> %1 or (CLIENT = %1 and CLIENTNUMBER > %2)) "
                                               "order by CLIENT, CLIENTNUMBER rows %3")
                                    .arg(c, n)
                                    .arg(after);
                // The mirror image for the rows before: comparisons and both sort directions are
                // reversed, so the row limit keeps the nearest 10 rows and not the first 10 of the
                // table. With the screen, each locate thus stands for three statements.
                f.isqlScript << QStringLiteral("select * from GOOD where CLIENT <= %1 and (CLIENT "
                                               "< %1 or (CLIENT = %1 and CLIENTNUMBER < %2)) "
                                               "order by CLIENT desc, CLIENTNUMBER desc rows %3")
                                    .arg(c, n)
                                    .arg(before);
            }
        }
        // Moved on only after the repetition is complete.
        next += locates;
    }
    f.result.note = QStringLiteral("%1 random codes a repetition, the slowest locate %2 ms")
                        .arg(locates)
                        .arg(slowest, 0, 'f', 1);
    if (withScreen)
        f.result.note +=
            QStringLiteral(", %1 rows after and %2 before each").arg(after).arg(before);
    t->close();
    return f;
}

// A piece of a word of the name, as a user types it into the find dialog: four letters from
// the middle of the name's longest word, in lower case.
QString pieceOfName(const QString &name)
{
    QString longest;
    // The strict comparison keeps the first of several equally long words.
    for (const QString &word : name.split(u' ', Qt::SkipEmptyParts))
        if (word.size() > longest.size())
            longest = word;
    // A word of four letters or fewer is returned whole, so the result can be shorter than four
    // and is empty for an empty name. The caller has to reject pieces that are too short.
    if (longest.size() <= 4)
        return longest.toLower();
    // Half of the surplus is skipped at the front, rounded down: "Wooden" has two letters too
    // many, so one is skipped and the piece is "oode".
    return longest.mid((longest.size() - 4) / 2, 4).toLower();
}

// The find dialog's search in the goods open on all goods in consignor order: a piece of a
// good's name anywhere in NAME, any letter case. kind 0: the first match from the first good;
// 1: "На&йти далее" from the match after that; 2: a piece no name has (the whole table gone
// through in the server).
DatasetBench::Figure DatasetBench::findByName(int kind)
{
    Figure f;
    f.result.name = kind == 0   ? QStringLiteral("Find in GOOD by a piece of NAME, first match")
                    : kind == 1 ? QStringLiteral("the same, find next")
                                : QStringLiteral("the same, a piece no name has");
    f.result.unit = QStringLiteral("per search");
    f.result.targetMs = kind == 2 ? -1 : 1000;
    auto t = table(QStringLiteral("GOOD"), QStringLiteral("CLIENT;CLIENTNUMBER"), {});
    t->open();
    // The pieces, from the names of goods drawn at random.
    const int searches = kind == 2 ? 1 : std::max(1, std::min(20, m_options.locates / 10));
    QStringList pieces;
    // Goes through the sampled codes until enough pieces are found or the codes run out. Unknown
    // codes and names giving fewer than three letters are passed over, so there may be fewer
    // pieces than asked for.
    for (int i = 0; pieces.size() < searches && i < m_samples.codes.size(); ++i) {
        if (!t->locate(QStringLiteral("CODE"), m_samples.codes[i]))
            continue;
        const QString piece = pieceOfName(t->value(QStringLiteral("NAME")).toString());
        if (piece.size() >= 3)
            pieces << piece;
    }
    if (kind == 2)
        pieces = QStringList{QStringLiteral("щъыэж")};
    // The averages below divide by the number of pieces, and the note quotes the first one.
    check(!pieces.isEmpty(), "no names to search for");
    ds::LocateOptions options;
    options.caseInsensitive = true;
    options.substring = true;
    double slowest = 0;
    for (int r = 0; r < m_options.repetitions; ++r) {
        Stopwatch watch;
        double timed = 0;
        double timedCpu = 0;
        for (const QString &piece : pieces) {
            // Each search starts from the first good. For find next, the first match is then
            // located before the watch starts, so only the step onward is timed.
            t->first();
            if (kind == 1)
                check(t->locate(QStringLiteral("NAME"), piece, options), "a piece was not found");
            // The watch is restarted for each piece and the times are added up by hand, which
            // keeps the positioning and the checks out of the figure. That is why record is not
            // used here.
            watch.start();
            const bool found = kind == 1
                                   ? t->locateFrom(QStringLiteral("NAME"), {piece}, options, true)
                                   : t->locate(QStringLiteral("NAME"), piece, options);
            // The found row with the screen a grid shows around it.
            if (found)
                readScreen(*t, 0, std::min<int>(kScreenRows, int(t->bufferCount())));
            const double ms = watch.wallMs();
            timed += ms;
            timedCpu += watch.cpuMs();
            slowest = std::max(slowest, ms);
            // The first search must succeed, because its piece was cut from an existing name, and
            // the piece no name has must fail. Find next may end either way: the piece can occur
            // in a single good.
            check(kind == 2 ? !found : kind == 0 ? found : true, "the search went wrong");
            // The piece is already in lower case, so lowering the name gives the same case-blind
            // comparison the search was asked for.
            if (found)
                check(t->value(QStringLiteral("NAME")).toString().toLower().contains(piece),
                      "a good without the piece was found");
        }
        // An average over the pieces, one entry per repetition. This figure adds no SQL to its
        // script, so measureIsql passes over it.
        f.result.ours.ms.push_back(timed / double(pieces.size()));
        f.result.oursCpu.ms.push_back(timedCpu / double(pieces.size()));
    }
    f.result.note = QStringLiteral("%1 pieces of names (\"%2\" ...), the slowest search %3 ms")
                        .arg(pieces.size())
                        .arg(pieces.constFirst())
                        .arg(slowest, 0, 'f', 1);
    t->close();
    return f;
}

// The journal open on the busy day; its filter set to one random day after another.
DatasetBench::Figure DatasetBench::switchDays()
{
    Figure f;
    f.result.name = QStringLiteral("MOVING filter: one day to another, first screen");
    f.result.unit = QStringLiteral("per change");
    f.result.targetMs = 100;
    f.isqlUnits = m_options.switches;
    auto t = table(QStringLiteral("MOVING"), QStringLiteral("OPDATE;MOVID"),
                   dayFilter(m_samples.busyDay));
    t->open();
    qsizetype next = 0;
    for (int r = 0; r < m_options.repetitions; ++r) {
        Stopwatch watch;
        watch.start();
        for (int i = 0; i < m_options.switches; ++i) {
            const QDate &day = m_samples.days[(next + i) % m_samples.days.size()];
            // The table stays open throughout: setting the filter is the whole change, and the
            // rows are read from the buffer right after it.
            t->setFilter(dayFilter(day));
            readScreen(*t, 0, kScreenRows);
        }
        record(f.result, watch, m_options.switches);
        // Uses the same day indexes as the timed loop, so isql-fb gets the same days in the same
        // order. It has to run before next is moved on.
        for (int i = 0; i < m_options.switches; ++i)
            f.isqlScript << QStringLiteral("select * from MOVING where OPDATE = %1 order by "
                                           "OPDATE, MOVID rows %2")
                                .arg(
                                    dateLiteral(m_samples.days[(next + i) % m_samples.days.size()]))
                                .arg(t->pageSize());
        next += m_options.switches;
    }
    check(t->bufferCount() > 0, "a day of the last year has no movements");
    t->close();
    f.result.note = QStringLiteral("random days of the last year, from the busy day on");
    return f;
}

// The journal open on the busy day; its filter set to one good's movements, and back.
DatasetBench::Figure DatasetBench::switchToGood()
{
    Figure f;
    f.result.name = QStringLiteral("MOVING filter: a day to (GOOD=<id>), first screen");
    f.result.unit = QStringLiteral("per change");
    f.result.targetMs = 100;
    f.isqlUnits = m_options.switches;
    const QString busy = dayFilter(m_samples.busyDay);
    auto t = table(QStringLiteral("MOVING"), QStringLiteral("OPDATE;MOVID"), busy);
    t->open();
    qsizetype next = 0;
    for (int r = 0; r < m_options.repetitions; ++r) {
        double wall = 0, cpu = 0;
        for (int i = 0; i < m_options.switches; ++i) {
            // Back to the busy day outside the timed stretch, so that every measured change goes
            // from a day to a good and never from one good to another.
            t->setFilter(busy);
            const int good = m_samples.goods[(next + i) % m_samples.goods.size()];
            Stopwatch watch;
            watch.start();
            t->setFilter(QStringLiteral("(GOOD=%1)").arg(good));
            readScreen(*t, 0, kScreenRows);
            wall += watch.wallMs();
            cpu += watch.cpuMs();
            check(t->bufferCount() > 0, "a good has no movements");
        }
        // Wall and CPU times were summed over the single changes, since one watch over the whole
        // loop would also count the way back to the day.
        f.result.ours.ms.push_back(wall / m_options.switches);
        f.result.oursCpu.ms.push_back(cpu / m_options.switches);
        for (int i = 0; i < m_options.switches; ++i)
            f.isqlScript << QStringLiteral("select * from MOVING where GOOD = %1 order by OPDATE, "
                                           "MOVID rows %2")
                                .arg(m_samples.goods[(next + i) % m_samples.goods.size()])
                                .arg(t->pageSize());
        next += m_options.switches;
    }
    t->close();
    f.result.note = QStringLiteral("random goods");
    return f;
}

// Hands out each drawn sale once, across all three insert figures, and throws when they run out.
// The reference points into m_samples, so it holds as long as the sales there are left alone.
const Sale &DatasetBench::nextSale()
{
    check(m_nextSale < m_samples.sales.size(), "too few goods in stock for the sales");
    return m_samples.sales[m_nextSale++];
}

// Needs an open journal. MOVID is never set here; that it has a value after the post shows that
// the new row's key came back to the table.
void DatasetBench::postSale(ds::SqlTable &journal, const Sale &sale) const
{
    journal.insert();
    journal.fieldByName(QStringLiteral("OPERATION"))->setValue(m_samples.saleOperation);
    journal.fieldByName(QStringLiteral("OPDATE"))->setValue(m_samples.workDate);
    journal.fieldByName(QStringLiteral("GOOD"))->setValue(sale.good);
    journal.fieldByName(QStringLiteral("DEPART"))->setValue(sale.depart);
    journal.fieldByName(QStringLiteral("AMOUNT"))->setValue(1);
    journal.fieldByName(QStringLiteral("PRICE"))->setValue(sale.price);
    journal.post();
    check(!journal.fieldByName(QStringLiteral("MOVID"))->isNull(), "a sale got no key");
}

// The statements isql-fb sends for one sale: the insert as the table sends it, and commit.
QStringList DatasetBench::saleSql(const Sale &sale) const
{
    // Two entries per sale, so the time of the commit counts on the isql-fb side as well. The
    // price is written with 17 significant digits, enough to bring a double back unchanged.
    return {QStringLiteral("insert into MOVING (OPERATION, OPDATE, GOOD, DEPART, AMOUNT, PRICE) "
                           "values (%1, %2, %3, %4, 1, %5) returning MOVID, OPERATION, OPDATE, "
                           "GOOD, DEPART, AMOUNT, PRICE, PAYDATE, PAYSUM")
                .arg(m_samples.saleOperation)
                .arg(dateLiteral(m_samples.workDate))
                .arg(sale.good)
                .arg(sale.depart)
                .arg(QString::number(sale.price, 'g', 17)),
            QStringLiteral("commit")};
}

// Sales of goods in stock posted one after another into the journal open on the working date,
// each in its own committed transaction as the table writes it.
DatasetBench::Figure DatasetBench::insertSales()
{
    Figure f;
    f.result.name = QStringLiteral("insert and post a sale into MOVING");
    f.result.unit = QStringLiteral("per row");
    f.result.targetMs = 5;
    f.isqlUnits = m_options.inserts;
    auto t = table(QStringLiteral("MOVING"), QStringLiteral("OPDATE;MOVID"),
                   dayFilter(m_samples.workDate));
    t->open();
    // The first post into the table reads the rows from the posted one on; the next ones
    // stand after it with nothing unread after them (the first-sale figure times that).
    postSale(*t, nextSale());
    for (int r = 0; r < m_options.repetitions; ++r) {
        // The sales are taken from the samples before the watch starts, so the timed loop does
        // nothing but post.
        std::vector<Sale> sales;
        for (int i = 0; i < m_options.inserts; ++i)
            sales.push_back(nextSale());
        Stopwatch watch;
        watch.start();
        for (const Sale &s : sales)
            postSale(*t, s);
        record(f.result, watch, m_options.inserts);
        for (const Sale &s : sales)
            f.isqlScript << saleSql(s);
    }
    t->close();
    f.result.note = QStringLiteral("journal on %1 (%2 rows); removed at the end")
                        .arg(m_samples.workDate.toString(QStringLiteral("dd.MM.yyyy")))
                        .arg(m_samples.workDateRows);
    return f;
}

// One sale posted into the journal just opened on the working date: the posted row lies
// beyond the first page, so the table reads the rows from it on again.
DatasetBench::Figure DatasetBench::insertFirstSale()
{
    Figure f;
    f.result.name = QStringLiteral("the same, the first sale after opening the journal");
    f.result.unit = QStringLiteral("per row");
    for (int r = 0; r < m_options.repetitions; ++r) {
        // A new table for every repetition, because the case measured exists just once per
        // opening.
        auto t = table(QStringLiteral("MOVING"), QStringLiteral("OPDATE;MOVID"),
                       dayFilter(m_samples.workDate));
        t->open();
        const Sale &s = nextSale();
        Stopwatch watch;
        watch.start();
        postSale(*t, s);
        record(f.result, watch, 1);
        const QString day = dateLiteral(m_samples.workDate);
        // Read while the table is still open and standing on the posted row; the key goes into the
        // SQL that reads on from that row.
        const int key = t->value(QStringLiteral("MOVID")).toInt();
        t->close();
        f.isqlScript << saleSql(s);
        // QString::arg replaces all places of the lowest marker at once, so the day fills every %1
        // and the key then takes %2. With saleSql's two statements this makes three per
        // repetition.
        f.isqlScript << QStringLiteral("select * from MOVING where OPDATE = %1 and (OPDATE >= %1 "
                                       "and (OPDATE > %1 or (OPDATE = %1 and MOVID >= %2))) "
                                       "order by OPDATE, MOVID")
                            .arg(day)
                            .arg(key);
    }
    f.result.note = QStringLiteral("isql: the insert, commit and the read from the posted row");
    return f;
}

// The same insert and commit through a statement prepared once, without the dataset: what
// the table adds to the write.
DatasetBench::Figure DatasetBench::insertPrepared()
{
    Figure f;
    f.result.name = QStringLiteral("the same INSERT ... RETURNING and commit, prepared statement");
    f.result.unit = QStringLiteral("per row");
    f.isqlUnits = m_options.inserts;
    // Prepared once outside the timing and executed in a new transaction for each sale.
    sql::Statement st(*m_db);
    st.prepare(QStringLiteral("insert into MOVING (OPERATION, OPDATE, GOOD, DEPART, AMOUNT, PRICE) "
                              "values (?, ?, ?, ?, ?, ?) returning MOVID, OPERATION, OPDATE, GOOD, "
                              "DEPART, AMOUNT, PRICE, PAYDATE, PAYSUM"));
    for (int r = 0; r < m_options.repetitions; ++r) {
        std::vector<Sale> sales;
        for (int i = 0; i < m_options.inserts; ++i)
            sales.push_back(nextSale());
        Stopwatch watch;
        watch.start();
        for (const Sale &s : sales) {
            // Starting and committing the transaction lies inside the timed loop, as the figure
            // stands for a complete write and not just the insert.
            sql::Transaction tr(*m_db, sql::TransactionMode::ReadWrite);
            tr.start();
            // The order must follow the question marks in the statement, since the parameters are
            // set by position from 0.
            const QVariantList values{
                m_samples.saleOperation, m_samples.workDate, s.good, s.depart, 1.0, s.price};
            for (int i = 0; i < values.size(); ++i)
                st.setParam(i, values[i]);
            st.execute(tr);
            (void)st.row();
            tr.commit();
        }
        record(f.result, watch, m_options.inserts);
        for (const Sale &s : sales)
            f.isqlScript << saleSql(s);
    }
    return f;
}

// The sales the benchmark and isql-fb entered go again (the stock follows by the triggers).
void DatasetBench::removeInsertedMovements()
{
    // A connection of its own, because the earlier one has been closed by the time this runs.
    attach();
    sql::Transaction tr(*m_db, sql::TransactionMode::ReadWrite);
    tr.start();
    sql::Statement st(*m_db);
    st.prepare(QStringLiteral("delete from MOVING where MOVID > ?"), &tr);
    // Deletes whatever has a key above the last one noted with the samples. That covers the sales
    // posted here and those isql-fb entered from the scripts, without keeping a list of keys.
    st.setParam(0, m_samples.lastMovement);
    st.execute(tr);
    const qint64 removed = st.rowsAffected();
    tr.commit();
    detach();
    say(QStringLiteral("removed the %1 sales entered").arg(removed));
}

void DatasetBench::measureIsql(Figure &figure, double idleWallMs) const
{
    // Figures without a script keep their own timings and get nothing to compare with.
    if (figure.isqlScript.isEmpty())
        return;
    const IsqlResult run = IsqlRun::run(m_options.databasePath, figure.isqlScript);
    // A failed run is told in the note and does not end the benchmark; the figure keeps its own
    // timings and its original target.
    if (!run.ok) {
        figure.result.note += QStringLiteral("; isql-fb: ") + run.error;
        return;
    }
    // Holds only if every repetition added the same number of statements, in order. The locate
    // with the screen gives 5 × 20 × 3 = 300 statements, so 60 per repetition, and dividing their
    // sum by 20 units gives the time of three statements per locate.
    const int perRepetition = int(figure.isqlScript.size()) / m_options.repetitions;
    const int perUnitFactor = figure.isqlUnits;
    for (int r = 0; r < m_options.repetitions; ++r) {
        double sum = 0;
        for (int i = 0; i < perRepetition; ++i)
            sum += run.elapsed[size_t(r * perRepetition + i)];
        figure.result.isql.ms.push_back(sum / perUnitFactor);
    }
    // The time of a nearly empty run is subtracted first, which takes out the cost of starting the
    // program and connecting.
    figure.result.isqlWallMs =
        (run.wallMs - idleWallMs) / double(m_options.repetitions * figure.isqlUnits);
    // The stricter target wins. With 100 ms and a factor of 1.5, an isql-fb median of 40 ms lowers
    // the target to 60 ms, while a median of 80 ms gives 120 and leaves it at 100. The note is
    // written first because it quotes the original target.
    if (figure.isqlFactor > 0) {
        const double byIsql = figure.isqlFactor * figure.result.isql.median();
        figure.result.note += QStringLiteral("; target ≤ %1 ms and ≤ %2 × isql-fb = %3 ms")
                                  .arg(figure.result.targetMs)
                                  .arg(figure.isqlFactor)
                                  .arg(byIsql, 0, 'f', 1);
        figure.result.targetMs = std::min(figure.result.targetMs, byIsql);
    }
}

std::vector<BenchResult> DatasetBench::runAll()
{
    attach();
    say(QStringLiteral("drawing the samples ..."));
    const int draws = m_options.repetitions;
    // Enough is asked for that repetitions need not share samples. With the defaults the sales
    // come to (2 × 20 + 2) × 5 + 1 = 211. The insert figures use 1 + 100 + 5 + 100 = 206 of them,
    // so a new insert figure needs a larger number here.
    m_samples = DatasetSamples::draw(*m_db, m_options.busyDay, m_options.switches * draws,
                                     m_options.switches * draws, m_options.locates * draws,
                                     (2 * m_options.inserts + 2) * draws + 1, m_options.seed);
    check(!m_samples.codes.isEmpty() && !m_samples.goods.empty() && !m_samples.sales.empty(),
          "the database has no goods in stock");
    std::vector<Figure> figures;
    auto run = [&](const QString &what, const std::function<Figure()> &measure) {
        say(QStringLiteral("measuring %1 ...").arg(what));
        figures.push_back(measure());
    };
    // Tells the catch block whether there may be sales to remove.
    bool written = false;
    try {
        run(QStringLiteral("the busy day"), [&] {
            return openDay(QStringLiteral("open MOVING on a busy day, read the day"),
                           m_samples.busyDay, m_samples.busyDayRows, false, 100, 1.5);
        });
        run(QStringLiteral("the busy day, reopened"), [&] {
            return openDay(QStringLiteral("the same, table object opened before"),
                           m_samples.busyDay, m_samples.busyDayRows, true, -1, -1);
        });
        run(QStringLiteral("the working date"), [&] {
            return openDay(QStringLiteral("open MOVING on the working date, read the day"),
                           m_samples.workDate, m_samples.workDateRows, false, -1, -1);
        });
        run(QStringLiteral("the goods' first screen"), [&] { return openGoods(); });
        run(QStringLiteral("locate"), [&] { return locateByCode(false); });
        run(QStringLiteral("locate with the screen"), [&] { return locateByCode(true); });
        run(QStringLiteral("find by a piece of the name"), [&] { return findByName(0); });
        run(QStringLiteral("find next by a piece of the name"), [&] { return findByName(1); });
        run(QStringLiteral("find a piece no name has"), [&] { return findByName(2); });
        run(QStringLiteral("day to day"), [&] { return switchDays(); });
        run(QStringLiteral("day to good"), [&] { return switchToGood(); });
        // Set before the first insert and not after it, so that a failure halfway through the
        // sales still leads to their removal.
        written = true;
        run(QStringLiteral("sales"), [&] { return insertSales(); });
        run(QStringLiteral("the first sale"), [&] { return insertFirstSale(); });
        run(QStringLiteral("sales through a statement"), [&] { return insertPrepared(); });
        // Has to come before the first isql-fb run, including the idle one, since the database
        // file is free for another process only once this attachment is closed.
        detach();
        if (m_options.withIsql) {
            if (!IsqlRun::available()) {
                say(QStringLiteral("%1 not found: no isql-fb figures").arg(IsqlRun::program()));
            } else {
                // A query with almost no work, timed to learn what starting and connecting cost.
                // If it fails, 0 is subtracted and the overall isql-fb times include that cost.
                const IsqlResult idle = IsqlRun::run(
                    m_options.databasePath, {QStringLiteral("select 1 from RDB$DATABASE")});
                for (Figure &f : figures) {
                    say(QStringLiteral("isql-fb: %1 ...").arg(f.result.name));
                    measureIsql(f, idle.ok ? idle.wallMs : 0);
                }
            }
        }
    } catch (...) {
        // Without written sales the exception goes straight on. Otherwise the rows are removed
        // first, and the caller gets the original exception unless the removal itself throws.
        if (written) {
            detach();
            removeInsertedMovements();
        }
        throw;
    }
    // Must follow the isql-fb runs, because replaying the insert scripts adds sales of its own.
    removeInsertedMovements();
    std::vector<BenchResult> results;
    for (const Figure &f : figures)
        results.push_back(f.result);
    return results;
}

} // namespace bench
