// Two workstations selling the same good at the same moment over the test server: every sale
// is stored while there is stock, the stock comes out exact, a sale beyond the stock is
// refused with what there is, and a consignor number taken by both stays refused for one.

#include "data/sql/SchemaScripts.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/SqlTable.h"
#include "platform/sql/Database.h"
#include "platform/sql/ScriptRunner.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"
#include "platform/sql/WriteTransaction.h"
#include "tests/fixtures/TestServer.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <thread>

using namespace sql;

namespace {

// Runs one statement in a transaction of its own and gives back the first column of its first row,
// or an invalid QVariant when there is no row or no column. Parameters are bound by position,
// starting at 0. When a call throws, the commit is not reached and the exception goes on to the
// caller.
QVariant run(Database &db, const QString &text, const QVariantList &params = {})
{
    Transaction tr(db);
    tr.start();
    Statement st(db);
    st.prepare(text, &tr);
    for (int i = 0; i < params.size(); ++i)
        st.setParam(i, params.at(i));
    st.execute(tr);
    QVariant value;
    // An insert with a returning clause has its single row at hand as soon as it is executed, so
    // only a select has to be moved to its first row. A select that finds nothing leaves value
    // invalid, which toInt() then turns into 0.
    if (st.columnCount() > 0 && (!st.isSelect() || st.next()))
        value = st.value(0);
    st.closeCursor();
    tr.commit();
    return value;
}

// What one workstation's series of writes came to.
struct Outcome
{
    // Counts the posts that returned without an exception. Each thread writes to its own Outcome
    // and the test reads both after the joins, so a plain int is enough.
    int stored = 0;
    // Holds one text per refused post, or a text starting with "workstation failed" when the
    // exception came from outside the post.
    QStringList refusals;
};

// Tries the detailed exception types first and falls back to what(). A SqlError gives its message
// followed by the error numbers, so entries numbered 5 and 7 add " [5] [7]"; a ds::DatabaseError
// gives its message and then its details on a new line. The tests search inside the text, so the
// additions do not disturb them.
QString errorText(const std::exception &e)
{
    if (const auto *s = dynamic_cast<const SqlError *>(&e)) {
        QString text = s->message();
        for (const SqlErrorEntry &entry : s->entries())
            text += QStringLiteral(" [%1]").arg(entry.errorNumber);
        return text;
    }
    if (const auto *d = dynamic_cast<const ds::DatabaseError *>(&e))
        return d->message() + QLatin1Char('\n') + d->details();
    return QString::fromUtf8(e.what());
}

} // namespace

// QSKIP returns from the function it is written in, so this has to be a macro: in a helper
// function it would leave only the helper and the test would run on without a server. The do/while
// makes it a single statement.
#define REQUIRE_SERVER()                                                                           \
    do {                                                                                           \
        if (!m_server.available())                                                                 \
            QSKIP(qPrintable(m_server.skipReason()));                                              \
    } while (false)

// Qt Test runs initTestCase first and then the slots in the order declared here. They share one
// database, so each test takes numbers of its own: goods 11, 12 and 13, consignors 77 and 78. A
// new test needs numbers that are still free.
class TestConcurrentSales : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shouldStoreEverySaleOfTwoWorkstations_data();
    void shouldStoreEverySaleOfTwoWorkstations();
    void shouldRefuseNumberTakenAtSameMoment();
    void shouldAddToStockRowMadeAtSameMoment();
    void shouldRaiseLockHeldPastTimeout();

private:
    ConnectParams params() const { return m_server.params(QStringLiteral("shop.fdb")); }
    int addGood(Database &db, int number, double received);

    // QStringLiteral accepts only a literal, so the build must define the macro as a quoted
    // string.
    TestServer m_server{QStringLiteral(MERCAT_DEFAULT_TEST_SERVER_INFO),
                        QStringLiteral("tst_concurrentsales")};
    // These three ids are read once in initTestCase. Without a server they stay 0, and the tests
    // skip before using them.
    int m_invoice = 0;
    int m_saleOp = 0;
    int m_depart = 0;
};

void TestConcurrentSales::initTestCase()
{
    // Without a server there is nothing to set up; each test then skips itself with the server's
    // reason.
    if (!m_server.available())
        return;
    ScriptRunner::createDatabase(params(), schemaScripts());
    Database db;
    db.attach(params());
    run(db, QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (1, 'Комитент', '1')"));
    m_invoice = run(db, QStringLiteral("insert into INVOICE (INVNUMBER, INVDATE, CLIENT) values "
                                       "(1, current_date, 1) returning INVID"))
                    .toInt();
    // Nothing in this test inserts operations, so the row must come from the schema scripts. A
    // name that is not found would give 0 here.
    m_saleOp = run(db, QStringLiteral("select OPID from OPERATION where NAME = 'Продажа'")).toInt();
    m_depart = run(db, QStringLiteral("select min(DEPID) from DEPART")).toInt();
}

// Creates a good of consignor 1 and receives the given amount of it at price 100, in two separate
// transactions, and returns its GOODID. The number goes into CLIENTNUMBER and also into CODE, so
// 11 gives the code "1-11".
int TestConcurrentSales::addGood(Database &db, int number, double received)
{
    const int good =
        run(db,
            QStringLiteral("insert into GOOD (CLIENTNUMBER, CLIENT, INVOICE, NAME, MEASURE, "
                           "INTEREST, CODE) values (?, 1, ?, 'Ваза', (select MEAID from MEASURE "
                           "where NAME = 'шт.'), 20, ?) returning GOODID"),
            {number, m_invoice, QStringLiteral("1-%1").arg(number)})
            .toInt();
    // Only the movement is inserted. The tests later read STOCK, which is never written directly
    // here, so the database itself has to keep it in step with MOVING.
    run(db,
        QStringLiteral("insert into MOVING (OPERATION, OPDATE, GOOD, DEPART, AMOUNT, PRICE) "
                       "values ((select OPID from OPERATION where NAME = 'Поступление'), "
                       "current_date, ?, ?, ?, 100)"),
        {good, m_depart, received});
    return good;
}

// With 1000 received and 2 x 500 sales, everything is stored and nothing is refused. With 700
// received, 700 sales are stored and the other 300 are refused. The two rows use different good
// numbers because both goods stay in the shared database.
void TestConcurrentSales::shouldStoreEverySaleOfTwoWorkstations_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<double>("received");
    QTest::addColumn<int>("salesEach");
    QTest::newRow("stock for every sale") << 11 << 1000.0 << 500;
    QTest::newRow("stock for some") << 12 << 700.0 << 500;
}

void TestConcurrentSales::shouldStoreEverySaleOfTwoWorkstations()
{
    REQUIRE_SERVER();
    QFETCH(int, number);
    QFETCH(double, received);
    QFETCH(int, salesEach);
    // Declared outside the block so that it outlives the setup connection, which ends before the
    // workstations start.
    int good = 0;
    {
        Database db;
        db.attach(params());
        good = addGood(db, number, received);
    }

    // Each workstation posts its sales one by one through the data module's write path, a
    // table of MOVING, as the quick sale does.
    Outcome outcome[2];
    // A starting gate: each thread adds itself once its table is open and then spins until the
    // count is 2. Without it the first thread could finish much of its series while the second was
    // still attaching, and the sales would hardly meet.
    std::atomic<int> ready{0};
    // Runs on two threads at once. Each has its own connection and table and writes to its own
    // Outcome; the values shared by reference are only read, apart from the atomic counter.
    // Exceptions are caught inside, because one that left a thread's function would end the whole
    // program.
    const auto workstation = [&](Outcome &out) {
        try {
            Database db;
            db.attach(params());
            ds::SqlTable moving;
            moving.setDatabase(&db);
            moving.setTableName(QStringLiteral("MOVING"));
            moving.open();
            ++ready;
            while (ready.load() < 2)
                std::this_thread::yield();
            for (int i = 0; i < salesEach; ++i) {
                moving.append();
                moving.fieldByName(QStringLiteral("OPERATION"))->setValue(m_saleOp);
                moving.fieldByName(QStringLiteral("OPDATE"))->setValue(QDate::currentDate());
                moving.fieldByName(QStringLiteral("GOOD"))->setValue(good);
                moving.fieldByName(QStringLiteral("DEPART"))->setValue(m_depart);
                moving.fieldByName(QStringLiteral("AMOUNT"))->setValue(1);
                moving.fieldByName(QStringLiteral("PRICE"))->setValue(100);
                // The inner try belongs to a single sale, so a refusal is noted and the series
                // goes on. The outer one catches what would end the series.
                try {
                    moving.post();
                    ++out.stored;
                } catch (const std::exception &e) {
                    out.refusals << errorText(e);
                    // Drops the refused record so that the next append starts a new one.
                    moving.cancel();
                }
            }
        } catch (const std::exception &e) {
            // The prefix keeps a broken connection from passing as a refusal for lack of stock.
            out.refusals << QStringLiteral("workstation failed: ") + errorText(e);
        }
    };
    // std::thread copies its arguments; std::ref makes the lambda count in the test's own Outcome.
    std::thread first(workstation, std::ref(outcome[0]));
    std::thread second(workstation, std::ref(outcome[1]));
    // Both joins come before the first QCOMPARE, which returns from the test when it fails:
    // destroying a thread that is still joinable would terminate the program.
    first.join();
    second.join();

    // min(2 x 500, 1000) is 1000 and min(2 x 500, 700) is 700.
    const int expectedStored = qMin(2 * salesEach, int(received));
    QCOMPARE(outcome[0].stored + outcome[1].stored, expectedStored);
    QStringList refusals = outcome[0].refusals + outcome[1].refusals;
    QCOMPARE(refusals.size(), 2 * salesEach - expectedStored);
    // Each sale takes 1 from a whole number, so a sale can be short only when the stock is exactly
    // 0. A lock conflict or a deadlock that reached the caller would have another text and fail
    // here.
    for (const QString &r : refusals)
        QVERIFY2(r.contains(QStringLiteral("Имеется 0 шт., нельзя списать 1.")), qPrintable(r));

    Database db;
    db.attach(params());
    QCOMPARE(run(db, QStringLiteral("select count(*) from MOVING where GOOD = ? and OPERATION = ?"),
                 {good, m_saleOp})
                 .toInt(),
             expectedStored);
    const double left = received - expectedStored;
    // The sales were entered with an amount of 1, yet the sum must be what was received less what
    // was sold. That holds only if a stored sale counts as -1: 700 received and 700 sold give 0.
    QCOMPARE(run(db, QStringLiteral("select coalesce(sum(AMOUNT), 0) from MOVING where GOOD = ?"),
                 {good})
                 .toDouble(),
             left);
    // A good that is sold out has no STOCK row, and a sum over no rows is null, hence the
    // coalesce.
    QCOMPARE(
        run(db, QStringLiteral("select coalesce(sum(AMOUNT), 0) from STOCK where GOOD = ?"), {good})
            .toDouble(),
        left);
}

void TestConcurrentSales::shouldRefuseNumberTakenAtSameMoment()
{
    REQUIRE_SERVER();
    // Both workstations enter consignor 77: the one that commits second is told the number is
    // taken, however often its write is tried.
    Database a;
    a.attach(params());
    Database b;
    b.attach(params());
    Transaction held(a);
    held.start();
    Statement insertA(a);
    insertA.prepare(QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (77, 'Первый', "
                                   "'1')"),
                    &held);
    insertA.execute(held);
    QString refusal;
    // The second insert needs a thread of its own: it can wait for the first transaction to end,
    // and that transaction is committed from this thread.
    std::thread other([&] {
        try {
            WriteTransaction::run(b, [&](Transaction &tr) {
                Statement insertB(b);
                insertB.prepare(QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (77, "
                                               "'Второй', '1')"),
                                &tr);
                insertB.execute(tr);
            });
        } catch (const SqlError &e) {
            refusal = e.message();
        }
    });
    // Gives the other thread time to reach its insert while the first row is still uncommitted. If
    // it comes later, it meets the committed row and has to be refused all the same.
    QTest::qWait(300);
    held.commit();
    // The refusal is written by the other thread without a lock, so it may be read only after the
    // join.
    other.join();
    // Either the shop's own message or the engine's key violation is accepted. If the insert went
    // through, refusal is empty and the check fails.
    QVERIFY2(refusal.contains(QStringLiteral("Комитент с номером 77 уже есть")) ||
                 refusal.contains(QStringLiteral("violation of PRIMARY or UNIQUE KEY")),
             qPrintable(refusal));
    QCOMPARE(run(a, QStringLiteral("select NAME from CLIENT where ID = 77")).toString(),
             QStringLiteral("Первый"));
}

void TestConcurrentSales::shouldAddToStockRowMadeAtSameMoment()
{
    REQUIRE_SERVER();
    // A good sold out has no stock row; two workstations take it back in at once, and the
    // second adds to the row the first made instead of being refused for its key.
    Database a;
    a.attach(params());
    // Receives 1, which the sale below takes out again, so the good is left with no stock row.
    const int good = addGood(a, 13, 1);
    // Each arg() call fills the lowest marker left, so the order has to be good, department,
    // amount.
    const QString receipt = QStringLiteral(
        "insert into MOVING (OPERATION, OPDATE, GOOD, DEPART, AMOUNT, PRICE) values ((select "
        "OPID from OPERATION where NAME = 'Поступление'), current_date, %1, %2, %3, 100)");
    run(a,
        QStringLiteral("insert into MOVING (OPERATION, OPDATE, GOOD, DEPART, AMOUNT, PRICE) "
                       "values (?, current_date, ?, ?, 1, 100)"),
        {m_saleOp, good, m_depart});
    // Checks the starting point: with a row already there, both receipts would merely update it
    // and the test would prove nothing.
    QCOMPARE(run(a, QStringLiteral("select count(*) from STOCK where GOOD = ?"), {good}).toInt(),
             0);
    Transaction held(a);
    held.start();
    Statement insertA(a);
    insertA.prepare(receipt.arg(good).arg(m_depart).arg(2), &held);
    insertA.execute(held);
    Database b;
    b.attach(params());
    QString error;
    std::thread other([&] {
        try {
            // WriteTransaction::run may call this function more than once, so it prepares a new
            // statement on the transaction it is handed.
            WriteTransaction::run(b, [&](Transaction &tr) {
                Statement insertB(b);
                insertB.prepare(receipt.arg(good).arg(m_depart).arg(3), &tr);
                insertB.execute(tr);
            });
        } catch (const SqlError &e) {
            error = e.message();
        }
    });
    QTest::qWait(300);
    held.commit();
    other.join();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // 2 from the first workstation and 3 from the second. A result of 2 or 3 would mean that one
    // receipt was lost.
    QCOMPARE(run(a, QStringLiteral("select AMOUNT from STOCK where GOOD = ?"), {good}).toDouble(),
             5.0);
}

void TestConcurrentSales::shouldRaiseLockHeldPastTimeout()
{
    REQUIRE_SERVER();
    // A row kept changed by a transaction that stays open is no conflict to try again: after
    // the lock timeout the write fails, with the server's conflict.
    Database a;
    a.attach(params());
    // Committed before the lock is taken, so that the second connection can see the row it tries
    // to change.
    run(a, QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (78, 'Держит', '1')"));
    Transaction held(a);
    held.start();
    Statement updateA(a);
    updateA.prepare(QStringLiteral("update CLIENT set NAME = 'Правит' where ID = 78"), &held);
    updateA.execute(held);

    Database b;
    b.attach(params());
    // The timeout is in seconds. It ends the wait of the second connection, so this test needs no
    // second thread even though the lock is held on this one.
    b.setLockTimeout(1);
    int attempts = 0;
    QElapsedTimer clock;
    clock.start();
    QString error;
    try {
        WriteTransaction::run(b, [&](Transaction &tr) {
            // Counted before the statement runs, so failed attempts are included.
            ++attempts;
            Statement updateB(b);
            updateB.prepare(QStringLiteral("update CLIENT set NAME = 'Тоже' where ID = 78"), &tr);
            updateB.execute(tr);
        });
    } catch (const SqlError &e) {
        error = e.message();
        for (const SqlErrorEntry &entry : e.entries())
            error += QStringLiteral(" [%1]").arg(entry.errorNumber);
    }
    QVERIFY2(!error.isEmpty(), "the write went through a row another transaction holds");
    // The server counts the wait in whole seconds: a first wait may end early and look like a
    // conflict; the next one runs out whole.
    QVERIFY2(attempts <= 2, qPrintable(QStringLiteral("%1 attempts: %2").arg(attempts).arg(error)));
    // At most two waits of about one second fit well within this limit; a write that kept trying
    // or waited without a timeout would not.
    QVERIFY(clock.elapsed() < 5000);
    // Released only after the checks, because the lock must last through all attempts.
    held.rollback();
}

QTEST_GUILESS_MAIN(TestConcurrentSales)
#include "tst_concurrentsales.moc"
