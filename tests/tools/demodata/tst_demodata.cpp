// The generator run as a program at scale 0.001 (20 consignors, 2 000 movements): the shop it
// writes keeps every consistency rule, has the sizes and the mix of a shop, and is the same
// for the same seed.

#include "platform/sql/ConnectParams.h"
#include "platform/sql/Database.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"
#include "tools/demodata/ConsistencyChecks.h"
#include "tools/demodata/ShopPlanner.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace demodata;

namespace {

// The seed and scale given to the program must match those in options(). Tests plan the same shop
// again in this process and compare it with the file, so a change to kScale has to be repeated in
// options().
const quint64 kSeed = 7;
const char *const kScale = "0.001";

PlanOptions options(quint64 seed = kSeed)
{
    PlanOptions o;
    o.seed = seed;
    o.scale = 0.001;
    return o;
}

} // namespace

// One database is generated in initTestCase() and all later tests read it over the same open
// connection. They do not modify it, so their order does not matter. Expected values come either
// from fixed counts for this scale or from a ShopPlan computed again with the same seed.
class TestDemodata : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void shouldKeepEveryConsistencyRule_data();
    void shouldKeepEveryConsistencyRule();
    void shouldWriteTheScaledNumberOfRows_data();
    void shouldWriteTheScaledNumberOfRows();
    void shouldLeaveTheFileAsANewDatabaseWithFreshStatistics_data();
    void shouldLeaveTheFileAsANewDatabaseWithFreshStatistics();
    void shouldMixSalesReturnsWriteOffsAndReceiptsOverDepartments();
    void shouldPayOutMostSalesOlderThanAMonth();
    void shouldWriteExactlyWhatTheSeedPlans();
    void shouldMakeAnotherShopFromAnotherSeed();
    void shouldRefuseBadArgumentsAndAnExistingFile_data();
    void shouldRefuseBadArgumentsAndAnExistingFile();

private:
    int runGenerator(const QStringList &args, QString *errors = nullptr);
    QVariant scalar(const QString &query);

    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<sql::Database> m_db;
};

// Returns the program's exit code, or -1 if it crashed, could not be started or ran longer than 90
// seconds. In the cases where the wait fails, errors is left as the caller passed it.
int TestDemodata::runGenerator(const QStringList &args, QString *errors)
{
    QProcess process;
    process.start(QStringLiteral(MERCAT_DEMODATA_PROGRAM), args);
    if (!process.waitForFinished(90000)) {
        // The second wait lets the killed process end before the QProcess object is destroyed.
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (errors)
        *errors = QString::fromLocal8Bit(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Gives the first column of the first row, or an invalid QVariant when there is no row, which
// toLongLong() turns into 0. Each call runs in a read-only transaction of its own, and the cursor
// is closed before that transaction is committed.
QVariant TestDemodata::scalar(const QString &query)
{
    sql::Transaction tr(*m_db, sql::TransactionMode::ReadOnly);
    tr.start();
    sql::Statement st(*m_db);
    st.prepare(query, &tr);
    st.execute(tr);
    QVariant v;
    if (st.next())
        v = st.value(0);
    st.closeCursor();
    tr.commit();
    return v;
}

void TestDemodata::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("shop.fdb"));
    QString errors;
    // A failed check here makes Qt Test skip the test functions, so none of them runs against a
    // missing database. The connection is opened after the generator has exited.
    const int code = runGenerator({m_path, QStringLiteral("--seed"), QString::number(kSeed),
                                   QStringLiteral("--scale"), QString::fromLatin1(kScale)},
                                  &errors);
    QVERIFY2(code == 0, qPrintable(errors));
    QVERIFY2(errors.contains(QStringLiteral("MOVING+PRICE")), qPrintable(errors)); // progress
    sql::ConnectParams params;
    params.serverName = m_path;
    params.user = QStringLiteral("SYSDBA");
    m_db = std::make_unique<sql::Database>();
    m_db->attach(params);
}

void TestDemodata::cleanupTestCase()
{
    // m_db is still null if initTestCase() stopped before creating it, so the pointer is tested
    // first.
    if (m_db && m_db->isConnected())
        m_db->detach();
}

void TestDemodata::shouldKeepEveryConsistencyRule_data()
{
    QTest::addColumn<int>("index");
    const std::vector<ConsistencyCheck> &checks = ConsistencyChecks::all();
    // Each rule becomes a row of its own, so a failure names the broken rule. The row carries the
    // index, a plain int, and the test fetches the rule from the same list.
    for (size_t i = 0; i < checks.size(); ++i)
        QTest::newRow(qPrintable(checks[i].name)) << int(i);
}

void TestDemodata::shouldKeepEveryConsistencyRule()
{
    QFETCH(int, index);
    // The plan is computed again from the same seed to learn the period it covers. The last
    // argument is the payout cutoff: the final day minus unpaidDays.
    const ShopPlan plan = ShopPlanner::plan(options());
    const ConsistencyCheck &check = ConsistencyChecks::all()[size_t(index)];
    QCOMPARE(ConsistencyChecks::violations(*m_db, check, plan.firstDay, plan.lastDay,
                                           plan.lastDay.addDays(-plan.unpaidDays)),
             qint64(0));
}

void TestDemodata::shouldWriteTheScaledNumberOfRows_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<qint64>("expected");
    // The expected counts fit together: 20 consignors of whom 4 are firms, and 600 price rows made
    // of 400 first prices and 200 later ones. A change to the scale needs new numbers here and in
    // the tests below that use 2000 and 400.
    QTest::newRow("consignors") << "select count(*) from CLIENT" << qint64(20);
    QTest::newRow("a fifth of them firms")
        << "select count(*) from CLIENT where TYPE = '0'" << qint64(4);
    QTest::newRow("receipts") << "select count(*) from INVOICE" << qint64(60);
    QTest::newRow("goods") << "select count(*) from GOOD" << qint64(400);
    QTest::newRow("movements") << "select count(*) from MOVING" << qint64(2000);
    QTest::newRow("price rows") << "select count(*) from PRICE" << qint64(600);
    QTest::newRow("first prices, one per good")
        << "select count(*) from PRICE where FIRSTPRICE = '1'" << qint64(400);
    QTest::newRow("goods from receipts") << "select count(*) from MOVING M join OPERATION O on "
                                            "O.OPID = M.OPERATION where O.TYPE = '1'"
                                         << qint64(-1); // at least one per good: checked below
}

void TestDemodata::shouldWriteTheScaledNumberOfRows()
{
    QFETCH(QString, query);
    QFETCH(qint64, expected);
    const qint64 actual = scalar(query).toLongLong();
    // A negative expected value marks a lower bound instead of an exact count: each of the 400
    // goods needs at least one receipt movement, and further receipts may come on top.
    if (expected < 0)
        QVERIFY(actual >= 400);
    else
        QCOMPARE(actual, expected);
}

void TestDemodata::shouldLeaveTheFileAsANewDatabaseWithFreshStatistics_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<qint64>("expected");
    // The load runs with forced writes off; the file must get them back.
    QTest::newRow("forced writes on") << "select MON$FORCED_WRITES from MON$DATABASE" << qint64(1);
    // A statistics value of null and one of 0 both count as not computed, hence the coalesce. The
    // expected 0 is the number of such indexes on the five tables.
    QTest::newRow("indexes of the filled tables know their selectivity")
        << "select count(*) from RDB$INDICES where RDB$RELATION_NAME in ('CLIENT', 'INVOICE', "
           "'GOOD', 'MOVING', 'PRICE') and coalesce(RDB$STATISTICS, 0) = 0"
        << qint64(0);
    QTest::newRow("the shop's name")
        << "select count(*) from CONFIG where OWNER is not null" << qint64(1);
}

void TestDemodata::shouldLeaveTheFileAsANewDatabaseWithFreshStatistics()
{
    QFETCH(QString, query);
    QFETCH(qint64, expected);
    QCOMPARE(scalar(query).toLongLong(), expected);
}

void TestDemodata::shouldMixSalesReturnsWriteOffsAndReceiptsOverDepartments()
{
    // Each good enters the shop by one receipt movement, so 2000 - 400 = 1600 movements remain to
    // be divided among the four kinds below.
    const qint64 later = 2000 - 400; // movements after the goods' first receipts
    const qint64 sales = scalar(QStringLiteral("select count(*) from MOVING M join OPERATION O "
                                               "on O.OPID = M.OPERATION where O.DECREASE = 'S'"))
                             .toLongLong();
    const qint64 returns = scalar(QStringLiteral("select count(*) from MOVING M join OPERATION O "
                                                 "on O.OPID = M.OPERATION where O.DECREASE = 'R'"))
                               .toLongLong();
    const qint64 writeOffs =
        scalar(QStringLiteral("select count(*) from MOVING M join OPERATION O on O.OPID = "
                              "M.OPERATION where O.TYPE = '0' and O.DECREASE is null"))
            .toLongLong();
    // The 400 first receipts are taken off here as well, so that this count covers the same
    // movements as later.
    const qint64 receipts = scalar(QStringLiteral("select count(*) from MOVING M join OPERATION "
                                                  "O on O.OPID = M.OPERATION where O.TYPE = '1'"))
                                .toLongLong() -
                            400;
    // The four counts must add up to 1600. An operation that fitted none of the four conditions
    // would leave the sum short, and one that fitted two would be counted twice.
    QCOMPARE(sales + returns + writeOffs + receipts, later);
    // More than 800 of the 1600 must be sales.
    QVERIFY2(sales > later / 2, qPrintable(QString::number(sales)));
    QVERIFY(returns > 0);
    QVERIFY(writeOffs > 0);
    QVERIFY(receipts > 0);
    QVERIFY(sales > returns + writeOffs + receipts);
    QCOMPARE(scalar(QStringLiteral("select count(distinct DEPART) from MOVING")).toInt(), 3);
    // Some goods are still in stock at the end, most are not.
    const qint64 inStock = scalar(QStringLiteral("select count(*) from (select GOOD from MOVING "
                                                 "group by GOOD having sum(AMOUNT) > 0)"))
                               .toLongLong();
    // Stock is the sum of a good's signed amounts, in which outgoing movements are negative. Fewer
    // than 200 goods in stock means fewer than half of the 400.
    QVERIFY2(inStock > 0 && inStock < 200, qPrintable(QString::number(inStock)));
}

void TestDemodata::shouldPayOutMostSalesOlderThanAMonth()
{
    const ShopPlan plan = ShopPlanner::plan(options());
    // The shared tail of both queries ends inside its where clause, so the second query can append
    // one more condition. The cutoff day itself is included.
    const QString older = QStringLiteral("from MOVING M join OPERATION O on O.OPID = M.OPERATION "
                                         "where O.DECREASE = 'S' and M.OPDATE <= '%1'")
                              .arg(plan.lastDay.addDays(-plan.unpaidDays).toString(Qt::ISODate));
    const qint64 all = scalar(QStringLiteral("select count(*) ") + older).toLongLong();
    const qint64 paid = scalar(QStringLiteral("select count(*) ") + older +
                               QStringLiteral(" and M.PAYDATE is not null"))
                            .toLongLong();
    QVERIFY(all > 0);
    // At least 80 percent must be paid, in integer arithmetic: for 101 sales the bound is 808 / 10
    // = 80.
    QVERIFY2(paid >= all * 8 / 10, qPrintable(QStringLiteral("%1 of %2").arg(paid).arg(all)));
    // Some debt must remain, unless there are fewer than 50 such sales, where a full payout could
    // happen by chance.
    QVERIFY(paid < all || all < 50); // a consignor who never came leaves debts
}

void TestDemodata::shouldWriteExactlyWhatTheSeedPlans()
{
    const ShopPlan plan = ShopPlanner::plan(options());
    // Planning twice with equal options must give equal digests. The comparisons below rest on
    // this, because they use a plan made in this process to judge a file written by another one.
    QCOMPARE(plan.digest(), ShopPlanner::plan(options()).digest());
    double paySum = 0;
    double moved = 0;
    qint64 paid = 0;
    for (const PlanEvent &e : plan.events) {
        // Price changes are events of the plan but not rows of MOVING, so they are left out of the
        // totals.
        if (e.kind == EventKind::Reprice)
            continue;
        moved += e.amount;
        // A payDay of zero stands for a movement that has not been paid.
        if (e.payDay) {
            paySum += e.paySum;
            ++paid;
        }
    }
    QCOMPARE(scalar(QStringLiteral("select count(*) from MOVING where PAYDATE is not null"))
                 .toLongLong(),
             paid);
    // The sum of many fractional payments depends on the order of addition, so it is compared with
    // a relative tolerance of one millionth. The strict comparison also fails if the plan pays out
    // nothing.
    QVERIFY(std::abs(scalar(QStringLiteral("select sum(PAYSUM) from MOVING")).toDouble() - paySum) <
            1e-6 * paySum);
    // The plan keeps amounts without a sign while MOVING stores outgoing ones as negative, hence
    // the abs().
    QCOMPARE(scalar(QStringLiteral("select sum(abs(AMOUNT)) from MOVING")).toDouble(), moved);
    QCOMPARE(scalar(QStringLiteral("select NAME from CLIENT where ID = 1")).toString(),
             plan.clients.front().name);
    qint32 lastMove = 0;
    // Finds the latest movement day. Price changes leave the value as it was, since one of them
    // could fall after the last movement. Days are Julian day numbers, which fromJulianDay()
    // converts for the comparison.
    for (const PlanEvent &e : plan.events)
        lastMove = e.kind == EventKind::Reprice ? lastMove : std::max(lastMove, e.day);
    QCOMPARE(scalar(QStringLiteral("select max(OPDATE) from MOVING")).toDate(),
             QDate::fromJulianDay(lastMove));
}

void TestDemodata::shouldMakeAnotherShopFromAnotherSeed()
{
    const ShopPlan a = ShopPlanner::plan(options(kSeed));
    const ShopPlan b = ShopPlanner::plan(options(kSeed + 1));
    // The seed changes the content of the shop but not its size: the digests differ, while the
    // numbers of goods and movements follow from the scale, which is the same in both plans.
    QVERIFY(a.digest() != b.digest());
    QCOMPARE(a.goods.size(), b.goods.size());
    QCOMPARE(a.movementCount(), b.movementCount());
}

void TestDemodata::shouldRefuseBadArgumentsAndAnExistingFile_data()
{
    QTest::addColumn<QString>("file"); // "" none, "shop.fdb" the generated one
    QTest::addColumn<QStringList>("extra");
    // Each row has one reason to be refused. This one names the file made in initTestCase(), and
    // the other named rows use a file that does not exist, so a refusal that leaves a new file
    // behind is noticed.
    QTest::newRow("an existing file without --force") << "shop.fdb" << QStringList();
    QTest::newRow("a scale of zero")
        << "refused.fdb" << QStringList{QStringLiteral("--scale"), QStringLiteral("0")};
    QTest::newRow("a seed that is no number")
        << "refused.fdb" << QStringList{QStringLiteral("--seed"), QStringLiteral("x")};
    QTest::newRow("a batch of no rows")
        << "refused.fdb" << QStringList{QStringLiteral("--rows-per-commit"), QStringLiteral("0")};
    QTest::newRow("no output file")
        << "" << QStringList{QStringLiteral("--seed"), QStringLiteral("3")};
}

void TestDemodata::shouldRefuseBadArgumentsAndAnExistingFile()
{
    QFETCH(QString, file);
    QFETCH(QStringList, extra);
    const QString path = file.isEmpty() ? QString() : m_dir.filePath(file);
    // Presence and size are noted before the run. For a missing file the size is taken as 0, which
    // is also what QFileInfo reports for it afterwards, so the same two comparisons serve both
    // cases.
    const bool existed = !path.isEmpty() && QFileInfo::exists(path);
    const qint64 size = existed ? QFileInfo(path).size() : 0;
    // With an empty file name the path argument is left out altogether instead of being passed as
    // an empty string. All rows expect exit code 2.
    QCOMPARE(runGenerator(path.isEmpty() ? extra : QStringList{path} + extra), 2);
    if (!path.isEmpty()) {
        QCOMPARE(QFileInfo::exists(path), existed);
        QCOMPARE(QFileInfo(path).size(), size);
    }
    // The generated shop must still hold its 2000 movements after each refused run, including the
    // one aimed at its own file.
    QCOMPARE(scalar(QStringLiteral("select count(*) from MOVING")).toLongLong(), qint64(2000));
}

QTEST_MAIN(TestDemodata)
#include "tst_demodata.moc"
