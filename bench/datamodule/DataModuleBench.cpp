/*
 * Times three steps of the data module TDM1 and sets beside each the time isql-fb needs for
 * similar SQL. A run first picks the consignors to work with, then opens the tables, scrolls and
 * enters sales, each step on modules of its own. While a module is open, the step notes which
 * goods it has read and builds the SQL from them; the module is closed before isql-fb opens the
 * same database file. The sales are deleted at the end of their step, those of isql-fb included.
 */
#include "bench/datamodule/DataModuleBench.h"

#include "bench/datamodule/IsqlScript.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "platform/dataset/Field.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace bench {

namespace {

// Starts from nanoseconds, so steps shorter than a millisecond keep their fraction.
double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// A value of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double statusMb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(f.readAll());
    // A line such as "VmRSS:   204800 kB" gives 200. An unreadable file or a key that is not there
    // gives -1, which cannot be mistaken for a real size.
    const QRegularExpression re(QLatin1String(key) + QStringLiteral(":\\s*(\\d+)\\s*kB"));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() / 1024.0 : -1;
}

// Both the data module and the plain connections of this benchmark attach with these parameters;
// serverName carries the path of the database file.
sql::ConnectParams paramsOf(const QString &path)
{
    sql::ConnectParams p;
    p.serverName = path;
    p.user = QStringLiteral("SYSDBA");
    return p;
}

// TarnAfterConnect is called here by hand, between attaching and opening the tables. The openAll
// step times this whole function; the other two call it before their clocks start. Each module
// made here is to be given back through closeModule.
std::unique_ptr<TDM1> connectedModule(const QString &path)
{
    auto dm = std::make_unique<TDM1>();
    dm->Tarn.attach(paramsOf(path));
    dm->TarnAfterConnect(dm->Tarn);
    dm->OpenTables();
    return dm;
}

// Closes in the reverse order of connectedModule and leaves the caller's pointer null. Detaching
// matters beyond tidiness: isql-fb runs as a process of its own and needs the file free.
void closeModule(std::unique_ptr<TDM1> &dm)
{
    dm->CloseTables();
    dm->Tarn.detach();
    dm.reset();
}

// The values of one field in the rows a dataset has read.
QList<int> bufferInts(ds::Dataset &d, const char *field)
{
    // Goes through the rows already in the buffer and does not fetch more, so the list holds the
    // goods the program itself has read, and the SQL built from it asks for the same ones.
    QList<int> out;
    const int index = d.fieldByName(QLatin1String(field))->index();
    for (int i = 0; i < d.bufferCount(); ++i)
        out << d.bufferValue(i, index).toInt();
    return out;
}

// Gives the date with its quotes, such as '2026-12-20', ready to be put into a script's text,
// where there are no parameters to bind.
QString dateLiteral(const QDate &d)
{
    return QLatin1Char('\'') + d.toString(Qt::ISODate) + QLatin1Char('\'');
}

// Shared by the page of one consignor's goods and the page over all goods, so both ask for the
// same columns.
const QString kGoodColumns = QStringLiteral(
    "GOODID, CLIENTNUMBER, CLIENT, NUMININV, INVOICE, NAME, MEASURE, INTEREST, CODE, ARTICLE, "
    "PRODUCER");

// Reads of a table's first page in the program's order.
QString firstPage(const QString &columns, const QString &table, const QString &order,
                  const QString &where = QString())
{
    // For DEPART this gives "select first 50 DEPID, NAME from DEPART order by DEPID"; an empty
    // condition leaves the where clause out. The four texts go in with one call of arg, so a
    // percent sign inside one of them is not taken for a place marker.
    return QStringLiteral("select first 50 %1 from %2%3 order by %4")
        .arg(columns, table, where.isEmpty() ? QString() : QStringLiteral(" where ") + where,
             order);
}

// The lookup of each good a journal page shows, by its key.
QStringList goodLookups(const QList<int> &goods)
{
    // The sort has to come first, because std::unique drops only equal neighbours: goods 7, 3, 7
    // become 3, 7, 7 and then 3, 7, which makes two lookups.
    QStringList out;
    QList<int> distinct = goods;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (int g : distinct)
        out << QStringLiteral("select GOODID, CLIENTNUMBER, NAME from GOOD where GOODID = %1")
                   .arg(g);
    return out;
}

} // namespace

bool Figure::missed() const
{
    // A figure without a target or without samples does not count as missed.
    if (targetMs < 0 || ours.empty())
        return false;
    // Works on a copy, so the samples stay in the order they were taken. With an even number of
    // samples the upper of the two middle ones is used: of four, the third smallest.
    std::vector<double> v = ours;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2] > targetMs;
}

DataModuleBench::DataModuleBench(const BenchOptions &options) : m_options(options) {}

// The order matters. WorkDate is a global of the program and is set before the first module is
// made, and the scroll and the sale need the list findConsignors fills. The peak is read last to
// cover all three steps; it is the peak of this process and leaves out isql-fb.
std::vector<Figure> DataModuleBench::run()
{
    WorkDate = m_options.workDate;
    findConsignors();
    std::vector<Figure> out;
    out.push_back(openAll());
    out.push_back(scrollToConsignor());
    out.push_back(enterSale());
    m_peakMb = statusMb("VmHWM");
    return out;
}

// Uses a connection of its own and detaches it before the first timed step, so none of the timed
// code finds this one still open.
void DataModuleBench::findConsignors()
{
    sql::Database db;
    db.attach(paramsOf(m_options.databasePath));
    sql::Statement st(db);
    // Five consignors with nearest to 200 goods, and the consignor before each.
    st.prepare(QStringLiteral(
        "select first 5 G.CLIENT, count(*), (select max(C.ID) from CLIENT C where C.ID < "
        "G.CLIENT) from GOOD G group by G.CLIENT order by abs(count(*) - 200), G.CLIENT"));
    st.execute(db.readTransaction());
    // The query's columns come as number, count, predecessor, while Consignor starts with the
    // predecessor; hence the order 2, 0, 1. The rows are sorted by distance from 200 goods, so the
    // first entry is the closest match.
    while (st.next())
        m_consignors << Consignor{st.value(2).toInt(), st.value(0).toInt(), st.value(1).toInt()};
    st.closeCursor();
    sql::Statement indexes(db);
    indexes.prepare(QStringLiteral(
        "select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'IX_MOVING_ORDER'"));
    indexes.execute(db.readTransaction());
    // A missing index draws a warning and no more; the run goes on and its figures are those of
    // the database as it is.
    if (indexes.next() && indexes.value(0).toInt() == 0)
        std::fprintf(stderr, "mercat-bench-datamodule: the database was made before the "
                             "indexes of the table orders (data/sql/045_order_indexes.sql); "
                             "make it again for the figures of the program as it is\n");
    indexes.closeCursor();
    db.detach();
    // The later steps call first() on this list and take a remainder by its size, so neither may
    // run with an empty list.
    if (m_consignors.isEmpty())
        throw std::runtime_error("no consignor with goods in the database");
}

// One page query and two procedure calls for each good: 50 goods make 101 statements. The goods
// are passed in by the caller, which takes them from the module's buffer.
QStringList DataModuleBench::goodsPageSql(int client, const QList<int> &goods) const
{
    QStringList out;
    out << firstPage(kGoodColumns, QStringLiteral("GOOD"),
                     QStringLiteral("CLIENT, CLIENTNUMBER, GOODID"),
                     QStringLiteral("CLIENT = %1").arg(client));
    const QString date = dateLiteral(m_options.workDate);
    for (int g : goods) {
        out << QStringLiteral("execute procedure GOODSTATE(%1, %2, null)").arg(g).arg(date);
        out << QStringLiteral("execute procedure GOODHISTORY(%1, %2)").arg(g).arg(date);
    }
    return out;
}

// Every repetition makes a new module, so each sample includes the attach. Closing it lies outside
// the measured time.
Figure DataModuleBench::openAll()
{
    Figure f;
    f.name = QStringLiteral("connect and open every table");
    f.targetMs = 500;
    QStringList script;
    for (int r = 0; r < m_options.repetitions; ++r) {
        QElapsedTimer t;
        t.start();
        std::unique_ptr<TDM1> dm = connectedModule(m_options.databasePath);
        f.ours.push_back(msSince(t));
        // The last repetition serves for the rest while its module is still open: resident memory
        // is read with every table open, and the script is built from the goods in the buffers.
        // The sample has been stored by then, so this work does not lengthen it.
        if (r == m_options.repetitions - 1) {
            m_residentMb = statusMb("VmRSS");
            // The consignor the module stands on after opening; the invoices and the goods page of
            // the script are for this one.
            const int client = dm->Client.value(QStringLiteral("ID")).toInt();
            script << QStringLiteral("select DBCODE, VERSION, COUNTER from R_VERSION");
            script << QStringLiteral("select * from CONFIG order by OWNER");
            script << firstPage(QStringLiteral("OPID, NAME, TYPE, DECREASE"),
                                QStringLiteral("OPERATION"), QStringLiteral("OPID"));
            script << firstPage(QStringLiteral("DEPID, NAME"), QStringLiteral("DEPART"),
                                QStringLiteral("DEPID"));
            script << firstPage(QStringLiteral("MEAID, NAME"), QStringLiteral("MEASURE"),
                                QStringLiteral("MEAID"));
            script << firstPage(QStringLiteral("PRODUCERID, NAME"), QStringLiteral("PRODUCER"),
                                QStringLiteral("NAME, PRODUCERID"));
            for (int i = 0; i < 2; ++i) // the consignors and their clone
                script << firstPage(QStringLiteral("*"), QStringLiteral("CLIENT"),
                                    QStringLiteral("ID"));
            script << firstPage(QStringLiteral("*"), QStringLiteral("INVOICE"),
                                QStringLiteral("CLIENT, INVNUMBER, INVID"),
                                QStringLiteral("CLIENT = %1").arg(client));
            // The goods of every consignor, once for the goods and once for their clone.
            for (int i = 0; i < 2; ++i)
                script << firstPage(kGoodColumns, QStringLiteral("GOOD"),
                                    QStringLiteral("CLIENT, CLIENTNUMBER, GOODID"));
            script << goodsPageSql(client, bufferInts(dm->Good, "GOODID"));
            script << firstPage(QStringLiteral("*"), QStringLiteral("MOVING"),
                                QStringLiteral("OPDATE, MOVID"));
            script << goodLookups(bufferInts(dm->Moving, "GOOD"));
            script << firstPage(QStringLiteral("*"), QStringLiteral("PRICE"),
                                QStringLiteral("GOOD, SETDATE, PRICEID"));
            script << goodLookups(bufferInts(dm->Price, "GOOD"));
            script << firstPage(QStringLiteral("*"), QStringLiteral("TEXTSTYLE"),
                                QStringLiteral("FONTID"));
            script << firstPage(QStringLiteral("*"), QStringLiteral("BARSTYLE"),
                                QStringLiteral("BARID"));
        }
        closeModule(dm);
    }
    f.note = QStringLiteral("the goods clone over every good; isql: the first pages, the "
                            "figures of the first consignor's goods, the journals' good lookups");
    // The same script is run once for each repetition, so five samples of the program stand beside
    // five of isql-fb.
    runIsql(f, QList<QStringList>(m_options.repetitions, script));
    return f;
}

// One module serves all repetitions. Each builds its own script, because the consignor and so the
// goods differ from one to the next.
Figure DataModuleBench::scrollToConsignor()
{
    Figure f;
    f.name = QStringLiteral("scroll to the next consignor, figures of his goods");
    f.targetMs = 50;
    std::unique_ptr<TDM1> dm = connectedModule(m_options.databasePath);
    QList<QStringList> scripts;
    int goodsRead = 0;
    for (int r = 0; r < m_options.repetitions; ++r) {
        // Starts again at the front when there are more repetitions than consignors: with five of
        // them, the sixth repetition takes the first one again.
        const Consignor &c = m_consignors[r % m_consignors.size()];
        // Going to the predecessor is left out of the measured time, so the clock sees one call of
        // next() and what follows from it.
        if (!dm->Client.locate(QStringLiteral("ID"), c.previous))
            throw std::runtime_error("consignor not found");
        QElapsedTimer t;
        t.start();
        dm->Client.next();
        f.ours.push_back(msSince(t));
        // Checked after the clock is read. The goods must belong to the new consignor too, or the
        // sample would be that of a scroll that had not brought them in.
        if (dm->Client.value(QStringLiteral("ID")).toInt() != c.id ||
            dm->Good.value(QStringLiteral("CLIENT")).toInt() != c.id)
            throw std::runtime_error("the scroll did not reach the consignor");
        goodsRead = dm->Good.bufferCount();
        QStringList script;
        script << firstPage(QStringLiteral("*"), QStringLiteral("INVOICE"),
                            QStringLiteral("CLIENT, INVNUMBER, INVID"),
                            QStringLiteral("CLIENT = %1").arg(c.id));
        script << goodsPageSql(c.id, bufferInts(dm->Good, "GOODID"));
        scripts << script;
    }
    // Keeps the larger of this reading and the one openAll took.
    m_residentMb = qMax(m_residentMb, statusMb("VmRSS"));
    closeModule(dm);
    f.note = QStringLiteral("consignors of %1 goods, %2 goods read with figures")
                 .arg(m_consignors.first().goods)
                 .arg(goodsRead);
    runIsql(f, scripts);
    return f;
}

// Sells one unit of the same good in each repetition. The movements stay in the database while the
// step and isql-fb run and are deleted at the end.
Figure DataModuleBench::enterSale()
{
    Figure f;
    f.name = QStringLiteral("insert and post a sale, refresh the goods");
    f.targetMs = 20;
    std::unique_ptr<TDM1> dm = connectedModule(m_options.databasePath);
    const Consignor &c = m_consignors.first();
    if (!dm->Client.locate(QStringLiteral("ID"), c.id))
        throw std::runtime_error("consignor not found");
    // Read before the first insert, so that every movement with a higher number afterwards is one
    // this step has caused.
    const int lastBefore = lastMovement();
    // The server refuses a sale beyond the stock: the consignor's first good with enough of it
    // for every repetition, sold from the department it came into.
    while (!dm->Good.eof() &&
           dm->Good.fieldByName(QStringLiteral("Amount"))->asFloat() < m_options.repetitions)
        dm->Good.next();
    if (dm->Good.eof())
        throw std::runtime_error("the consignor has no good in stock for every sale");
    const QVariant depart = dm->Good.value(QStringLiteral("FirstDepart"));
    QList<QStringList> scripts;
    int goodsRead = 0;
    for (int r = 0; r < m_options.repetitions; ++r) {
        // Good and price are read before the clock starts, and anew each time, since the refresh
        // at the end of a repetition reads the goods again.
        const int good = dm->Good.value(QStringLiteral("GOODID")).toInt();
        const double price = dm->Good.fieldByName(QStringLiteral("Price"))->asFloat();
        QElapsedTimer t;
        t.start();
        // The kind is set before insert() is called. This code fills in no more than department,
        // amount and price; the operation for the script is read back from the posted row.
        dm->MoveKind = MovementKind::Sale;
        dm->Moving.insert();
        dm->Moving.fieldByName(QStringLiteral("DEPART"))->setValue(depart);
        dm->Moving.fieldByName(QStringLiteral("AMOUNT"))->setValue(1);
        dm->Moving.fieldByName(QStringLiteral("PRICE"))->setValue(price);
        dm->Moving.post();
        dm->RefreshAfterGoodChange(QStringLiteral("G"));
        f.ours.push_back(msSince(t));
        goodsRead = dm->Good.bufferCount();
        QStringList script;
        // The price is written with four decimals and a point, 12.5 as 12.5000, so it reaches
        // isql-fb as a plain SQL number whatever the locale.
        script << QStringLiteral("insert into MOVING (OPERATION, OPDATE, GOOD, DEPART, AMOUNT, "
                                 "PRICE) values (%1, %2, %3, %4, 1, %5) returning MOVID")
                      .arg(dm->Moving.value(QStringLiteral("OPERATION")).toInt())
                      .arg(dateLiteral(m_options.workDate))
                      .arg(good)
                      .arg(dm->Moving.value(QStringLiteral("DEPART")).toInt())
                      .arg(price, 0, 'f', 4);
        // Commits the sale before the goods are read, so the script's page queries and procedures
        // come after a finished insert, as in the timed step.
        script << QStringLiteral("commit");
        script << goodsPageSql(c.id, bufferInts(dm->Good, "GOODID"));
        scripts << script;
    }
    closeModule(dm);
    f.note = QStringLiteral("journal unfiltered; %1 goods re-read with figures").arg(goodsRead);
    runIsql(f, scripts);
    // Comes after runIsql because its scripts insert sales as well, and their numbers also lie
    // above lastBefore.
    removeMovementsAfter(lastBefore);
    return f;
}

// An empty table gives 0, and removing all movements above 0 then leaves it empty again.
int DataModuleBench::lastMovement() const
{
    sql::Database db;
    db.attach(paramsOf(m_options.databasePath));
    sql::Statement st(db);
    st.prepare(QStringLiteral("select coalesce(max(MOVID), 0) from MOVING"));
    st.execute(db.readTransaction());
    const int last = st.next() ? st.value(0).toInt() : 0;
    st.closeCursor();
    db.detach();
    return last;
}

// The sales entered by the benchmark go again, so that the reference database stays as made.
void DataModuleBench::removeMovementsAfter(int movement) const
{
    sql::Database db;
    db.attach(paramsOf(m_options.databasePath));
    {
        // The scope ends the statement first and then the transaction, both before the database
        // they refer to is detached.
        sql::Transaction tr(db, sql::TransactionMode::ReadWrite);
        tr.start();
        sql::Statement st(db);
        st.prepare(QStringLiteral("delete from MOVING where MOVID > ?"), &tr);
        st.setParam(0, movement);
        st.execute(tr);
        tr.commit();
    }
    db.detach();
}

// The caller must have closed its module. When isql-fb is switched off or not found, the sample
// lists stay empty and the table shows dashes for them.
void DataModuleBench::runIsql(Figure &figure, const QList<QStringList> &scripts) const
{
    if (!m_options.withIsql || !IsqlScript::available())
        return;
    for (const QStringList &script : scripts) {
        const IsqlFigures r = IsqlScript::run(m_options.databasePath, script);
        // A failure ends the isql-fb runs of this figure but not the benchmark: the reason joins
        // the note, and samples already taken are kept.
        if (!r.ok) {
            figure.note += QStringLiteral("; isql-fb failed: ") + r.error;
            return;
        }
        figure.isqlElapsed.push_back(r.elapsedMs);
        figure.isqlWall.push_back(r.wallMs);
    }
}

} // namespace bench
