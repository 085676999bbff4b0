#include "bench/procedures/ProcedureBench.h"

#include "bench/procedures/IsqlRun.h"
#include "platform/sql/ConnectParams.h"
#include "platform/sql/Database.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"
#include "tools/demodata/Random.h"

#include <QElapsedTimer>

#include <cstdio>
#include <ctime>

namespace bench {

namespace {

void say(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

std::vector<int> keys(sql::Database &db, const QString &query)
{
    std::vector<int> ids;
    sql::Statement st(db);
    st.prepare(query);
    st.execute(db.readTransaction());
    while (st.next())
        ids.push_back(st.value(0).toInt());
    return ids;
}

// count keys drawn from all, in random order, without repeats (all of them when fewer).
std::vector<int> sample(std::vector<int> all, int count, demodata::Random &random)
{
    random.shuffle(all);
    if (int(all.size()) > count)
        all.resize(size_t(count));
    return all;
}

// Processor time of the whole process: our code and the embedded engine's threads.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace

ProcedureBench::ProcedureBench(BenchOptions options) : m_options(std::move(options)) {}

ProcedureBench::~ProcedureBench() = default;

void ProcedureBench::attach()
{
    sql::ConnectParams params;
    params.serverName = m_options.databasePath;
    params.user = QStringLiteral("SYSDBA");
    m_db = std::make_unique<sql::Database>();
    m_db->attach(params);
}

void ProcedureBench::detach()
{
    if (m_db)
        m_db->detach();
    m_db.reset();
}

void ProcedureBench::pickSamples()
{
    demodata::Random random(m_options.seed);
    m_goods = sample(keys(*m_db, QStringLiteral("select GOODID from GOOD order by GOODID")),
                     m_options.goods, random);
    m_consignors = sample(keys(*m_db, QStringLiteral("select ID from CLIENT order by ID")),
                          m_options.consignors, random);
    m_receipts = sample(keys(*m_db, QStringLiteral("select INVID from INVOICE order by INVID")),
                        m_options.receipts, random);
}

std::vector<ProcedureBench::Case> ProcedureBench::cases() const
{
    const QVariant day = m_options.curDate;
    const QVariant none;
    const QVariant halfYearAgo = m_options.curDate.addMonths(-6).addDays(1);
    const QVariant halfYearBack = m_options.curDate.addMonths(-6);
    std::vector<Case> list;

    Case perGood{QStringLiteral("GOODSTATE + GOODHISTORY"),
                 QStringLiteral("per good"),
                 0.2,
                 {QStringLiteral("execute procedure GOODSTATE(?, ?, ?)"),
                  QStringLiteral("execute procedure GOODHISTORY(?, ?)")},
                 {},
                 false};
    Case state{QStringLiteral("GOODSTATE alone"),
               QStringLiteral("per good"),
               -1,
               {perGood.sql[0]},
               {},
               false};
    Case history{QStringLiteral("GOODHISTORY alone"),
                 QStringLiteral("per good"),
                 -1,
                 {perGood.sql[1]},
                 {},
                 false};
    for (int good : m_goods) {
        perGood.units.push_back({{good, day, none}, {good, day}});
        state.units.push_back({{good, day, none}});
        history.units.push_back({{good, day}});
    }
    list.push_back(perGood);
    list.push_back(state);
    list.push_back(history);

    const QString amountReport = QStringLiteral("select * from AMOUNTREPORT(?, ?, ?)");
    list.push_back({QStringLiteral("AmountReport 'C', whole shop"),
                    QStringLiteral("whole"),
                    2000,
                    {amountReport},
                    {{{QStringLiteral("C"), none, day}}},
                    true});
    list.push_back({QStringLiteral("AmountReport 'D', whole shop"),
                    QStringLiteral("whole"),
                    2000,
                    {amountReport},
                    {{{QStringLiteral("D"), none, day}}},
                    true});

    // The stock list of a past day undoes the movements since: the further back, the more.
    list.push_back({QStringLiteral("AmountReport 'C', whole shop, half a year back"),
                    QStringLiteral("whole"),
                    -1,
                    {amountReport},
                    {{{QStringLiteral("C"), none, halfYearBack}}},
                    true});

    const QString debts = QStringLiteral("execute procedure DEBTS(?, ?)");
    list.push_back({QStringLiteral("DEBTS, all consignors"),
                    QStringLiteral("whole"),
                    1000,
                    {debts},
                    {{{none, day}}},
                    false});
    list.push_back({QStringLiteral("DEBTS, all consignors, half a year back"),
                    QStringLiteral("whole"),
                    -1,
                    {debts},
                    {{{none, halfYearBack}}},
                    false});
    Case debtsOne{
        QStringLiteral("DEBTS, one consignor"), QStringLiteral("per call"), -1, {debts}, {}, false};
    for (int client : m_consignors)
        debtsOne.units.push_back({{client, day}});
    list.push_back(debtsOne);

    const QString paymentReport = QStringLiteral("select * from PAYMENTREPORT(?, ?, ?)");
    list.push_back({QStringLiteral("PaymentReport, all consignors, half a year"),
                    QStringLiteral("whole"),
                    1000,
                    {paymentReport},
                    {{{none, halfYearAgo, day}}},
                    true});
    Case paymentOne{QStringLiteral("PaymentReport, one consignor, half a year"),
                    QStringLiteral("per call"),
                    -1,
                    {paymentReport},
                    {},
                    true};
    for (int client : m_consignors)
        paymentOne.units.push_back({{client, halfYearAgo, day}});
    list.push_back(paymentOne);

    Case summary{QStringLiteral("INVSUMMARY"),
                 QStringLiteral("per receipt"),
                 -1,
                 {QStringLiteral("execute procedure INVSUMMARY(?, ?)")},
                 {},
                 false};
    Case lines{QStringLiteral("InvoiceReport of a receipt"),
               QStringLiteral("per receipt"),
               -1,
               {QStringLiteral("select * from INVOICEREPORT(?, ?)")},
               {},
               true};
    Case received{QStringLiteral("InvoiceReport of a receipt, as received"),
                  QStringLiteral("per receipt"),
                  -1,
                  lines.sql,
                  {},
                  true};
    for (int receipt : m_receipts) {
        summary.units.push_back({{receipt, day}});
        lines.units.push_back({{receipt, day}});
        received.units.push_back({{receipt, none}});
    }
    list.push_back(summary);
    list.push_back(lines);
    list.push_back(received);
    return list;
}

BenchResult ProcedureBench::measure(const Case &c)
{
    BenchResult result;
    result.name = c.name;
    result.unit = c.unit;
    result.targetMs = c.targetMs;

    std::vector<std::unique_ptr<sql::Statement>> statements;
    for (const QString &text : c.sql) {
        statements.push_back(std::make_unique<sql::Statement>(*m_db));
        statements.back()->prepare(text);
    }
    for (int r = 0; r < m_options.repetitions; ++r) {
        // As the program reads: a read-only read-committed transaction.
        sql::Transaction tr(*m_db, sql::TransactionMode::ReadOnly);
        tr.start();
        qint64 rows = 0;
        QElapsedTimer timer;
        const double cpuStart = cpuMs();
        timer.start();
        for (const std::vector<QVariantList> &unit : c.units) {
            for (size_t s = 0; s < statements.size(); ++s) {
                sql::Statement &st = *statements[s];
                const QVariantList &params = unit[s];
                for (int p = 0; p < params.size(); ++p)
                    st.setParam(p, params[p]);
                st.execute(tr);
                if (c.fetchAll) {
                    while (st.next()) {
                        (void)st.row();
                        ++rows;
                    }
                } else {
                    (void)st.row();
                }
            }
        }
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        const double cpu = cpuMs() - cpuStart;
        tr.commit();
        result.ours.ms.push_back(ms / double(c.units.size()));
        result.oursCpu.ms.push_back(cpu / double(c.units.size()));
        if (c.fetchAll)
            result.rows = rows;
    }
    return result;
}

QString ProcedureBench::literal(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::QDate:
        return QStringLiteral("date '%1'").arg(value.toDate().toString(Qt::ISODate));
    case QMetaType::QString: {
        QString text = value.toString();
        text.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    default:
        return value.toString();
    }
}

void ProcedureBench::measureIsql(const Case &c, BenchResult &result)
{
    // The same statements with their values written in; every repetition in one run.
    QStringList script;
    for (int r = 0; r < m_options.repetitions; ++r) {
        for (const std::vector<QVariantList> &unit : c.units) {
            for (qsizetype s = 0; s < c.sql.size(); ++s) {
                QString text = c.sql[s];
                for (const QVariant &value : unit[size_t(s)])
                    text.replace(text.indexOf(QLatin1Char('?')), 1, literal(value));
                script << text;
            }
        }
    }
    // What isql-fb costs with no work: start, attach, detach.
    const IsqlResult idle =
        IsqlRun::run(m_options.databasePath, {QStringLiteral("select 1 from RDB$DATABASE")});
    const IsqlResult run = IsqlRun::run(m_options.databasePath, script);
    if (!run.ok || !idle.ok) {
        result.note = QStringLiteral("isql-fb: ") + (run.ok ? idle.error : run.error);
        return;
    }
    const size_t perRepetition = c.units.size() * size_t(c.sql.size());
    for (int r = 0; r < m_options.repetitions; ++r) {
        double sum = 0;
        for (size_t i = 0; i < perRepetition; ++i)
            sum += run.elapsed[size_t(r) * perRepetition + i];
        result.isql.ms.push_back(sum / double(c.units.size()));
    }
    result.isqlWallMs =
        (run.wallMs - idle.wallMs) / double(size_t(m_options.repetitions) * c.units.size());
}

std::vector<BenchResult> ProcedureBench::runAll()
{
    attach();
    pickSamples();
    const std::vector<Case> list = cases();
    std::vector<BenchResult> results;
    for (const Case &c : list) {
        say(QStringLiteral("measuring %1 ...").arg(c.name));
        results.push_back(measure(c));
    }
    detach();
    if (m_options.withIsql) {
        if (!IsqlRun::available()) {
            say(QStringLiteral("%1 not found: no isql-fb figures").arg(IsqlRun::program()));
        } else {
            for (size_t i = 0; i < list.size(); ++i) {
                say(QStringLiteral("isql-fb: %1 ...").arg(list[i].name));
                measureIsql(list[i], results[i]);
            }
        }
    }
    return results;
}

} // namespace bench
