// The server procedures over one shop's month: consignor 1 hands in two receipts (goods A and B,
// then C), good A comes in twice into two departments, sales on two days, a return, a
// write-off, a repricing and a payout; consignor 2 has one good sold and not paid out.
//
//   A (No 1, 20 %): 01.03 in 10 @100 hall, 02.03 in 5 @120 store, 10.03 sale 3 @100 hall,
//                   12.03 repriced to 110, 13.03 write-off 1 hall, 15.03 sale 2 @110 store
//   B (No 2, 10 %): 01.03 in 4 @50 store, 10.03 sale 1 @50 store, 12.03 return 1 store
//   C (No 3, 25 %): 05.03 in 2 @1000 hall, 15.03 sale 1 @1000 hall
//   D (consignor 2, No 1, 0 %): 03.03 in 1 @500 hall, 10.03 sale 1 @500 hall
//   Payout of consignor 1 on 11.03 for the sales of 01.03..10.03.

#include "tests/data_sql/ShopDb.h"

#include "data/RoundMoney.h"

#include "platform/sql/SqlError.h"

#include <QHash>
#include <QTest>
#include <cmath>
#include <memory>

namespace {

// The whole scenario lies in one month, so march(31) serves as a date after everything that
// happens in it.
QDate march(int day)
{
    return QDate(2024, 3, day);
}

// Earlier than the first receipt of 1 March, so questions about this day must find a shop without
// movements.
const QDate kBefore(2024, 2, 28);

// A symbolic key ("@A", "@hall") stands for an id known only once the scenario is built.
QVariant key(const char *name)
{
    // The result holds a QString, which is the type resolve() looks for before it replaces the key
    // with an id.
    return QVariant(QString::fromLatin1("@") + QLatin1String(name));
}

} // namespace

// Checks each procedure against figures worked out by hand from the scenario. Qt Test runs the
// private slots in the order declared and calls a slot once per row of its _data partner. Tests
// that just read share m_shop; those that pay out, cancel or reprice build the scenario again in a
// local ShopDb, so that the shared figures stay as expected.
class tst_procedures : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test, so both shared databases exist by then.
    void initTestCase();

    void shouldGiveStockAndPriceOfGoodOnDate_data();
    void shouldGiveStockAndPriceOfGoodOnDate();
    void shouldGiveHistoryTotalsOfGoodOnDate_data();
    void shouldGiveHistoryTotalsOfGoodOnDate();
    void shouldListReceiptLines_data();
    void shouldListReceiptLines();
    void shouldTotalReceipt_data();
    void shouldTotalReceipt();
    void shouldSumDebtsToConsignors_data();
    void shouldSumDebtsToConsignors();
    void shouldListSalesDueForPayout_data();
    void shouldListSalesDueForPayout();
    void shouldListGoodsInStock_data();
    void shouldListGoodsInStock();

    void shouldPayOutExactlyWhatStatementLists();
    void shouldPayEachSaleToTheKopeck_data();
    void shouldPayEachSaleToTheKopeck();
    void shouldCancelOnlyPayoutOfThatConsignorAndDay();
    void shouldRecordNothingForPayoutWithoutDate();
    void shouldPayAndCancelAllConsignorsWhenNoneIsGiven();
    void shouldRepriceGoodsInStockOnly_data();
    void shouldRepriceGoodsInStockOnly();
    void shouldRoundPricesHalfAwayFromZero_data();
    void shouldRoundPricesHalfAwayFromZero();
    void shouldDeleteOnlyGoodsThatAreDoneWith_data();
    void shouldDeleteOnlyGoodsThatAreDoneWith();
    void shouldDeleteNothingWithoutConsignor();
    void shouldPreferRepricingAndLaterRowOnSameDay();
    void shouldTreatRoundingDustAsZeroStock();
    void shouldAnswerAsSelectableAndExecutedProcedure();

private:
    // The scenario of the header, built in a database of its own.
    using Ids = QHash<QString, int>;
    // Static, with shop and ids passed in, because several tests build a second scenario whose ids
    // belong to that database alone.
    static void buildScenario(ShopDb &shop, Ids &ids);
    static QVariant resolve(const QVariant &v, const Ids &ids);
    static void compareRow(const QVariantList &actual, const QVariantList &expected,
                           const Ids &ids);
    static void compareRows(const QList<QVariantList> &actual, const QVariantList &expected,
                            const Ids &ids);
    // Short form for tests on m_shop; a test with its own database has to pass its own ids
    // instead.
    QVariant resolve(const QVariant &v) const { return resolve(v, m_ids); }

    // The scenario, read by the tests that change nothing.
    std::unique_ptr<ShopDb> m_shop;
    // Filled by buildScenario() for m_shop, so these ids say nothing about rows in other
    // databases.
    Ids m_ids;
    // Where tests put consignors of their own.
    std::unique_ptr<ShopDb> m_scratch;
};

// Builds from the outside in: departments and consignors, their receipts, the goods on them, then
// the movements. Movements and the repricing are entered in date order, with the payout last, so
// that it finds the sales it has to pay.
void tst_procedures::buildScenario(ShopDb &s, Ids &ids)
{
    // The hall is the department with the lowest id in the initial data; the store is added, which
    // gives good A stock in two places.
    const int hall = s.mainDepart();
    const int store = s.addDepart(QStringLiteral("Склад"));
    ids[QStringLiteral("hall")] = hall;
    ids[QStringLiteral("store")] = store;

    s.addClient(1, QStringLiteral("Иванов Иван"));
    s.addClient(2, QStringLiteral("Петров Петр"));
    ids[QStringLiteral("inv1")] = s.addInvoice(1, 1, march(1));
    ids[QStringLiteral("inv2")] = s.addInvoice(1, 2, march(5));
    ids[QStringLiteral("inv3")] = s.addInvoice(2, 1, march(3));

    // The last argument is the commission in percent. The four rates 20, 10, 25 and 0 differ, so a
    // sum worked out with the wrong good's rate would not match.
    const int a = s.addGood(1, ids[QStringLiteral("inv1")], 1, QStringLiteral("Шуба"), 20);
    const int b = s.addGood(1, ids[QStringLiteral("inv1")], 2, QStringLiteral("Шапка"), 10);
    const int c = s.addGood(1, ids[QStringLiteral("inv2")], 3, QStringLiteral("Сервиз"), 25);
    const int d = s.addGood(2, ids[QStringLiteral("inv3")], 1, QStringLiteral("Ваза"), 0);
    ids[QStringLiteral("A")] = a;
    ids[QStringLiteral("B")] = b;
    ids[QStringLiteral("C")] = c;
    ids[QStringLiteral("D")] = d;

    s.addMove(a, s.receiptOp(), march(1), hall, 10, 100);
    // A second receipt at another price tells two figures apart: the price of A stays 100, while
    // the value received is 10 x 100 + 5 x 120 = 1600.
    s.addMove(a, s.receiptOp(), march(2), store, 5, 120);
    s.addMove(b, s.receiptOp(), march(1), store, 4, 50);
    s.addMove(d, s.receiptOp(), march(3), hall, 1, 500);
    s.addMove(c, s.receiptOp(), march(5), hall, 2, 1000);
    s.addMove(a, s.saleOp(), march(10), hall, 3, 100);
    s.addMove(b, s.saleOp(), march(10), store, 1, 50);
    s.addMove(d, s.saleOp(), march(10), hall, 1, 500);
    // Entered between the two sales of A, so one is at 100 and the other at 110, and date-bound
    // questions get different prices before and after this day.
    s.addPrice(a, march(12), 110);
    s.addMove(b, s.returnOp(), march(12), store, 1, 50);
    s.addMove(a, s.writeOffOp(), march(13), hall, 1, 100);
    s.addMove(a, s.saleOp(), march(15), store, 2, 110);
    s.addMove(c, s.saleOp(), march(15), hall, 1, 1000);
    // Pays consignor 1 for sales up to 10 March and dates the payout 11 March: A gives 3 x 100
    // less 20 % = 240, B gives 50 less 10 % = 45, together 285. The sales of 15 March lie outside
    // the period and stay due.
    s.exec(QStringLiteral("execute procedure PAYMENT(?, ?, ?, ?)"),
           {1, march(1), march(10), march(11)});
}

void tst_procedures::initTestCase()
{
    m_shop = std::make_unique<ShopDb>(QStringLiteral("scenario"));
    // Has to run before any test resolves a key, since an empty m_ids would make resolve() abort
    // the program.
    buildScenario(*m_shop, m_ids);
    m_scratch = std::make_unique<ShopDb>(QStringLiteral("scratch"));
}

// Swaps a symbolic key for its id and passes every other value through, nulls and plain numbers
// included. A text that starts with "@" is taken for a key, so such a text can't be used as an
// expected value.
QVariant tst_procedures::resolve(const QVariant &v, const Ids &ids)
{
    if (v.typeId() == QMetaType::QString && v.toString().startsWith(QLatin1Char('@'))) {
        const QString name = v.toString().mid(1);
        // A misspelt key ends the whole run here; value() alone would turn it into id 0, which
        // could pass for an unknown good.
        if (!ids.contains(name))
            qFatal("unknown key %s", qPrintable(name));
        return ids.value(name);
    }
    return v;
}

void tst_procedures::compareRow(const QVariantList &actual, const QVariantList &expected,
                                const Ids &ids)
{
    // Stops on a different column count, which also keeps actual.at(i) below within range.
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QVariant want = resolve(expected.at(i), ids);
        const QVariant got = actual.at(i);
        // Built before the checks and kept in a variable, because QVERIFY2 takes a plain pointer
        // into it.
        const QByteArray where = QByteArray("column ") + QByteArray::number(i) + ": got " +
                                 got.toString().toUtf8() + ", expected " + want.toString().toUtf8();
        QVERIFY2(got.isNull() == want.isNull(), where.constData());
        if (want.isNull())
            continue;
        // The tolerance absorbs binary noise in sums and products such as 110 less 20 %, yet is
        // far below a kopeck.
        if (want.typeId() == QMetaType::Double) {
            QVERIFY2(std::fabs(got.toDouble() - want.toDouble()) < 1e-6, where.constData());
        } else if (want.typeId() == QMetaType::QDate) {
            QCOMPARE(got.toDate(), want.toDate());
        } else if (want.typeId() == QMetaType::QString) {
            QCOMPARE(got.toString(), want.toString());
        } else {
            // Whole numbers and ids are compared as 64-bit values, whatever integer width the
            // server's column has.
            QVERIFY2(got.toLongLong() == want.toLongLong(), where.constData());
        }
    }
}

// Compares rows by position, so the order in which a procedure lists its rows is part of what is
// tested. Each element of expected is itself a list holding one row.
void tst_procedures::compareRows(const QList<QVariantList> &actual, const QVariantList &expected,
                                 const Ids &ids)
{
    // Returns on a different row count, so the loop can index actual by the rows of expected.
    QCOMPARE(actual.size(), expected.size());
    for (int r = 0; r < expected.size(); ++r) {
        compareRow(actual.at(r), expected.at(r).toList(), ids);
        // compareRow() can't end this function by failing, so the loop asks for the failure and
        // stops at the first bad row, naming it.
        if (QTest::currentTestFailed()) {
            qWarning("in row %d", r);
            return;
        }
    }
}

// --- GOODSTATE ---------------------------------------------------------------------------

void tst_procedures::shouldGiveStockAndPriceOfGoodOnDate_data()
{
    // Every column is a QVariant rather than a plain number or date, so that a row can pass or
    // expect null in any place.
    QTest::addColumn<QVariant>("good");
    QTest::addColumn<QVariant>("date");
    QTest::addColumn<QVariant>("depart");
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<QVariant>("price");
    const QVariant none;
    // A known good without movements so far gives zero stock and zero price, where an unknown good
    // gives nulls.
    QTest::newRow("before any movement")
        << key("A") << QVariant(kBefore) << none << QVariant(0.0) << QVariant(0.0);
    QTest::newRow("on the day of receipt")
        << key("A") << QVariant(march(1)) << none << QVariant(10.0) << QVariant(100.0);
    // Stock grows to 10 + 5 = 15, but the price stays 100: the 120 of the second receipt does not
    // replace the first price.
    QTest::newRow("second receipt in")
        << key("A") << QVariant(march(2)) << none << QVariant(15.0) << QVariant(100.0);
    // The date includes its own day: 15 - 3 sold on 10 March = 12.
    QTest::newRow("sale day counts")
        << key("A") << QVariant(march(10)) << none << QVariant(12.0) << QVariant(100.0);
    // The new price also holds from its own day, while the stock stays at 12.
    QTest::newRow("repricing day")
        << key("A") << QVariant(march(12)) << none << QVariant(12.0) << QVariant(110.0);
    // One piece written off in the hall: 12 - 1 = 11.
    QTest::newRow("after write-off")
        << key("A") << QVariant(march(13)) << none << QVariant(11.0) << QVariant(110.0);
    // Two sold from the store: 11 - 2 = 9.
    QTest::newRow("after second sale")
        << key("A") << QVariant(march(15)) << none << QVariant(9.0) << QVariant(110.0);
    QTest::newRow("no date limit") << key("A") << none << none << QVariant(9.0) << QVariant(110.0);
    // The hall alone has 10 received - 3 sold - 1 written off = 6.
    QTest::newRow("one department: hall")
        << key("A") << QVariant(march(15)) << key("hall") << QVariant(6.0) << QVariant(110.0);
    // The store alone has 5 received - 2 sold = 3, which with the 6 of the hall makes the 9 of the
    // whole shop.
    QTest::newRow("one department: store")
        << key("A") << QVariant(march(15)) << key("store") << QVariant(3.0) << QVariant(110.0);
    // C was received in the hall, so the store has none of it, yet the price is given, as it
    // belongs to the good and not to a department.
    QTest::newRow("department without its movements")
        << key("C") << QVariant(march(15)) << key("store") << QVariant(0.0) << QVariant(1000.0);
    // 4 received - 1 sold - 1 returned to the consignor = 2.
    QTest::newRow("return takes out")
        << key("B") << QVariant(march(12)) << none << QVariant(2.0) << QVariant(50.0);
    // Stock falls to 1 - 1 = 0 and the last price remains.
    QTest::newRow("sold out") << key("D") << QVariant(march(10)) << none << QVariant(0.0)
                              << QVariant(500.0);
    // C arrives on 5 March, so on the 4th its price of 1000 must not show yet.
    QTest::newRow("first price of later receipt")
        << key("C") << QVariant(march(4)) << none << QVariant(0.0) << QVariant(0.0);
    // Still one row, but with nulls in it, so a caller can tell a missing good from one that is
    // sold out.
    QTest::newRow("unknown good") << QVariant(999999) << QVariant(march(15)) << none << none
                                  << none;
    QTest::newRow("null good") << none << QVariant(march(15)) << none << none << none;
}

void tst_procedures::shouldGiveStockAndPriceOfGoodOnDate()
{
    QFETCH(QVariant, good);
    QFETCH(QVariant, date);
    QFETCH(QVariant, depart);
    QFETCH(QVariant, amount);
    QFETCH(QVariant, price);
    // The date is passed as it is, because no row uses a key for it; good and depart may be keys.
    // A null depart means the whole shop.
    const auto rows = m_shop->query(QStringLiteral("execute procedure GOODSTATE(?, ?, ?)"),
                                    {resolve(good), date, resolve(depart)});
    // Checked before first() is used, and part of the contract: one row comes back even for a null
    // or unknown good.
    QCOMPARE(rows.size(), 1);
    compareRow(rows.first(), {amount, price}, m_ids);
}

// --- GOODHISTORY -------------------------------------------------------------------------

void tst_procedures::shouldGiveHistoryTotalsOfGoodOnDate_data()
{
    QTest::addColumn<QVariant>("good");
    QTest::addColumn<QVariant>("date");
    // FIRSTDATE, INAMOUNT, FIRSTPRICE, INSUM, FIRSTDEPART, AMOUNTSALED, SUMSALED, SUMPAYED,
    // AMOUNTMAYPAYED, OPSUMNOTPAYED, AMOUNTRETURNED, SUMRETURNED
    QTest::addColumn<QVariantList>("expected");
    // Stands for null, which is what a total is when nothing of its kind has happened, not 0.
    const QVariant n;
    const QVariant first(march(1));
    QTest::newRow("nothing yet") << key("A") << QVariant(kBefore)
                                 << QVariantList{n, n, n, n, n, n, n, n, n, n, n, n};
    // Just the receipt in the hall counts: 10 x 100 = 1000. The store's receipt is a day later.
    QTest::newRow("first receipt only")
        << key("A") << QVariant(march(1))
        << QVariantList{first, 10.0, 100.0, 1000.0, key("hall"), n, n, n, n, n, n, n};
    // On 10 March the payout of the 11th is still ahead, so all 3 pieces sold count as unpaid.
    // Their 300 is the sale value before commission; the value received is 1000 + 600 = 1600.
    QTest::newRow("sold, paid out the day after")
        << key("A") << QVariant(march(10))
        << QVariantList{first, 15.0, 100.0, 1600.0, key("hall"), 3.0, 300.0, n, 3.0, 300.0, n, n};
    // A day later the same sale is paid: 300 less 20 % = 240, and both unpaid columns turn null.
    QTest::newRow("paid out on the day")
        << key("A") << QVariant(march(11))
        << QVariantList{first, 15.0, 100.0, 1600.0, key("hall"), 3.0, 300.0, 240.0, n, n, n, n};
    // Sold is 3 + 2 = 5 pieces for 300 + 2 x 110 = 520, of which 2 pieces for 220 are unpaid. The
    // write-off of 13 March shows in neither the sold nor the returned columns.
    QTest::newRow("second sale not paid out")
        << key("A") << QVariant(march(15))
        << QVariantList{first, 15.0,  100.0, 1600.0, key("hall"), 5.0,
                        520.0, 240.0, 2.0,   220.0,  n,           n};
    // Equals the row before, since A has no movement after 15 March.
    QTest::newRow("no date limit")
        << key("A") << QVariant() << QVariantList{first, 15.0,  100.0, 1600.0, key("hall"), 5.0,
                                                  520.0, 240.0, 2.0,   220.0,  n,           n};
    // B sold one for 50 and was paid 50 less 10 % = 45. The returned piece has its own columns and
    // does not lower the 4 received.
    QTest::newRow("sale paid and a return")
        << key("B") << QVariant(march(12))
        << QVariantList{first, 4.0, 50.0, 200.0, key("store"), 1.0, 50.0, 45.0, n, n, 1.0, 50.0};
    // With 0 % commission the consignor is owed the full 500, and even at the month's end nothing
    // has been paid.
    QTest::newRow("consignor without commission")
        << key("D") << QVariant(march(31))
        << QVariantList{
               QVariant(march(3)), 1.0, 500.0, 500.0, key("hall"), 1.0, 500.0, n, 1.0, 500.0, n, n};
    QTest::newRow("unknown good") << QVariant(999999) << QVariant(march(15))
                                  << QVariantList{n, n, n, n, n, n, n, n, n, n, n, n};
    QTest::newRow("null good") << QVariant() << QVariant(march(15))
                               << QVariantList{n, n, n, n, n, n, n, n, n, n, n, n};
}

void tst_procedures::shouldGiveHistoryTotalsOfGoodOnDate()
{
    QFETCH(QVariant, good);
    QFETCH(QVariant, date);
    QFETCH(QVariantList, expected);
    const auto rows =
        m_shop->query(QStringLiteral("execute procedure GOODHISTORY(?, ?)"), {resolve(good), date});
    // A good without history still gives a row, filled with nulls.
    QCOMPARE(rows.size(), 1);
    compareRow(rows.first(), expected, m_ids);
}

// --- InvoiceReport and INVSUMMARY --------------------------------------------------------

void tst_procedures::shouldListReceiptLines_data()
{
    QTest::addColumn<QVariant>("invoice");
    QTest::addColumn<QVariant>("date");
    QTest::addColumn<QVariantList>(
        "expected"); // CLIENTNUMBER, NAME, MEASURE, INTEREST, AMOUNT, PRICE
    const QString unit = QStringLiteral("шт.");
    const QString a = QStringLiteral("Шуба");
    const QString b = QStringLiteral("Шапка");
    const QString c = QStringLiteral("Сервиз");
    const QString d = QStringLiteral("Ваза");
    // Without a date the amounts are those of the receipt itself: A shows 10 at 100, without the 5
    // pieces that came a day later.
    QTest::newRow("as received") << key("inv1") << QVariant()
                                 << QVariantList{QVariantList{1, a, unit, 20, 10.0, 100.0},
                                                 QVariantList{2, b, unit, 10, 4.0, 50.0}};
    // With a date the lines show stock and price of that day instead: A has 9 left at 110, B has 2
    // left at 50.
    QTest::newRow("on a date") << key("inv1") << QVariant(march(15))
                               << QVariantList{QVariantList{1, a, unit, 20, 9.0, 110.0},
                                               QVariantList{2, b, unit, 10, 2.0, 50.0}};
    QTest::newRow("second receipt")
        << key("inv2") << QVariant() << QVariantList{QVariantList{3, c, unit, 25, 2.0, 1000.0}};
    // A null receipt lists every good, by consignor and then by number, so number 1 of consignor 2
    // follows number 3 of consignor 1. D stays in the list although its stock is 0.
    QTest::newRow("all goods by consignor and number")
        << QVariant() << QVariant(march(15))
        << QVariantList{
               QVariantList{1, a, unit, 20, 9.0, 110.0}, QVariantList{2, b, unit, 10, 2.0, 50.0},
               QVariantList{3, c, unit, 25, 1.0, 1000.0}, QVariantList{1, d, unit, 0, 0.0, 500.0}};
    QTest::newRow("unknown receipt") << QVariant(999999) << QVariant() << QVariantList{};
}

void tst_procedures::shouldListReceiptLines()
{
    QFETCH(QVariant, invoice);
    QFETCH(QVariant, date);
    QFETCH(QVariantList, expected);
    // "select *" together with the size check in compareRow() fixes the number and order of the
    // result columns as well as their values.
    compareRows(m_shop->query(QStringLiteral("select * from InvoiceReport(?, ?)"),
                              {resolve(invoice), date}),
                expected, m_ids);
}

void tst_procedures::shouldTotalReceipt_data()
{
    QTest::addColumn<QVariant>("invoice");
    QTest::addColumn<QVariant>("date");
    QTest::addColumn<QVariant>("sum");
    QTest::addColumn<QVariant>("paySum");
    // Sum: 10 x 100 + 4 x 50 = 1200. The consignor's part takes each good's own commission off:
    // 1000 less 20 % is 800, 200 less 10 % is 180, together 980.
    QTest::newRow("as received") << key("inv1") << QVariant() << QVariant(1200.0)
                                 << QVariant(980.0);
    // From the stock and prices of 15 March: 9 x 110 + 2 x 50 = 1090, and 990 less 20 % plus 100
    // less 10 % = 792 + 90 = 882.
    QTest::newRow("on a date") << key("inv1") << QVariant(march(15)) << QVariant(1090.0)
                               << QVariant(882.0);
    // The receipt exists but C comes in a day later, so the sums are zero; without a known receipt
    // they are null.
    QTest::newRow("before the goods came")
        << key("inv2") << QVariant(march(4)) << QVariant(0.0) << QVariant(0.0);
    QTest::newRow("no receipt") << QVariant() << QVariant(march(15)) << QVariant() << QVariant();
    QTest::newRow("unknown receipt")
        << QVariant(999999) << QVariant(march(15)) << QVariant() << QVariant();
}

void tst_procedures::shouldTotalReceipt()
{
    QFETCH(QVariant, invoice);
    QFETCH(QVariant, date);
    QFETCH(QVariant, sum);
    QFETCH(QVariant, paySum);
    const auto rows = m_shop->query(QStringLiteral("execute procedure INVSUMMARY(?, ?)"),
                                    {resolve(invoice), date});
    // One row is expected in all cases, also for a null or unknown receipt.
    QCOMPARE(rows.size(), 1);
    compareRow(rows.first(), {sum, paySum}, m_ids);
}

// --- DEBTS -------------------------------------------------------------------------------

void tst_procedures::shouldSumDebtsToConsignors_data()
{
    QTest::addColumn<QVariant>("client");
    QTest::addColumn<QVariant>("date");
    QTest::addColumn<QVariant>("debts");
    // A known consignor without sales is owed 0; an unknown one gives null in the last row.
    QTest::newRow("nothing sold yet") << QVariant(1) << QVariant(kBefore) << QVariant(0.0);
    // 240 for A + 45 for B = 285. The payout is dated the 11th, so on the 10th it does not count
    // yet.
    QTest::newRow("sales of the day, payout still ahead")
        << QVariant(1) << QVariant(march(10)) << QVariant(285.0);
    QTest::newRow("all paid out") << QVariant(1) << QVariant(march(11)) << QVariant(0.0);
    // The sales of 15 March less commission: 2 x 110 less 20 % = 176 and 1000 less 25 % = 750,
    // together 926.
    QTest::newRow("new sales") << QVariant(1) << QVariant(march(15)) << QVariant(926.0);
    QTest::newRow("no date limit") << QVariant(1) << QVariant() << QVariant(926.0);
    // D was sold for 500 at 0 % and has not been paid out.
    QTest::newRow("other consignor") << QVariant(2) << QVariant(march(15)) << QVariant(500.0);
    // A null consignor adds everyone up: 926 + 500 = 1426.
    QTest::newRow("all consignors") << QVariant() << QVariant(march(15)) << QVariant(1426.0);
    // 285 + 500 = 785, since the payout of 11 March is still ahead.
    QTest::newRow("all consignors before payout")
        << QVariant() << QVariant(march(10)) << QVariant(785.0);
    // The payout clears the 285 of consignor 1 on its own day and leaves the 500 of consignor 2.
    QTest::newRow("all consignors on the payout day")
        << QVariant() << QVariant(march(11)) << QVariant(500.0);
    QTest::newRow("all consignors, no limit") << QVariant() << QVariant() << QVariant(1426.0);
    QTest::newRow("unknown consignor") << QVariant(99) << QVariant(march(15)) << QVariant();
}

void tst_procedures::shouldSumDebtsToConsignors()
{
    QFETCH(QVariant, client);
    QFETCH(QVariant, date);
    QFETCH(QVariant, debts);
    const auto rows =
        m_shop->query(QStringLiteral("execute procedure DEBTS(?, ?)"), {client, date});
    QCOMPARE(rows.size(), 1);
    compareRow(rows.first(), {debts}, m_ids);
}

// --- PaymentReport -----------------------------------------------------------------------

void tst_procedures::shouldListSalesDueForPayout_data()
{
    QTest::addColumn<QVariant>("client");
    QTest::addColumn<QVariant>("date1");
    QTest::addColumn<QVariant>("date2");
    // ID, CLIENTNUMBER, GOODNAME, MEASURE, AMOUNT, PRICE, CLIENTPRICE, PAYSUM
    QTest::addColumn<QVariantList>("expected");
    const QString unit = QStringLiteral("шт.");
    // CLIENTPRICE is the price less commission, 110 less 20 % = 88, and PAYSUM is 2 x 88 = 176.
    // AMOUNT is positive here, though sales are stored with a negative amount.
    const QVariantList saleA{1, 1, QStringLiteral("Шуба"), unit, 2.0, 110.0, 88.0, 176.0};
    // 1000 less 25 % = 750 for the one piece.
    const QVariantList saleC{1, 3, QStringLiteral("Сервиз"), unit, 1.0, 1000.0, 750.0, 750.0};
    const QVariantList saleD{2, 1, QStringLiteral("Ваза"), unit, 1.0, 500.0, 500.0, 500.0};
    // The sales of A and B on 10 March lie in the period too, but are left out because they have
    // been paid.
    QTest::newRow("the month") << QVariant(1) << QVariant(march(1)) << QVariant(march(31))
                               << QVariantList{saleA, saleC};
    // Up to 14 March there are just the sales of the 10th, all paid, so nothing is listed.
    QTest::newRow("paid-out period")
        << QVariant(1) << QVariant(march(1)) << QVariant(march(14)) << QVariantList{};
    // The last day belongs to the period: the sales of 15 March are listed when it ends on the
    // 15th.
    QTest::newRow("period ends on the sale day")
        << QVariant(1) << QVariant(march(11)) << QVariant(march(15)) << QVariantList{saleA, saleC};
    QTest::newRow("no date limits")
        << QVariant(1) << QVariant() << QVariant() << QVariantList{saleA, saleC};
    // With no consignor given the lines of all of them come, lower consignor number first.
    QTest::newRow("all consignors") << QVariant() << QVariant(march(1)) << QVariant(march(31))
                                    << QVariantList{saleA, saleC, saleD};
    QTest::newRow("unknown consignor")
        << QVariant(99) << QVariant(march(1)) << QVariant(march(31)) << QVariantList{};
}

void tst_procedures::shouldListSalesDueForPayout()
{
    QFETCH(QVariant, client);
    QFETCH(QVariant, date1);
    QFETCH(QVariant, date2);
    QFETCH(QVariantList, expected);
    compareRows(m_shop->query(QStringLiteral("select * from PaymentReport(?, ?, ?)"),
                              {client, date1, date2}),
                expected, m_ids);
}

// --- AmountReport ------------------------------------------------------------------------

void tst_procedures::shouldListGoodsInStock_data()
{
    QTest::addColumn<QVariant>("type");
    QTest::addColumn<QVariant>("keyValue");
    QTest::addColumn<QVariant>("date");
    // KEY1, KEY2, ID, CLIENTNUMBER, GOODNAME, MEASURE, AMOUNT, PRICE, CLIENTPRICE
    QTest::addColumn<QVariantList>("expected");
    const QString unit = QStringLiteral("шт.");
    const QString a = QStringLiteral("Шуба");
    const QString b = QStringLiteral("Шапка");
    const QString c = QStringLiteral("Сервиз");
    const QString d = QStringLiteral("Ваза");
    // The kind of grouping: "C" puts the consignor in KEY1 and the department in KEY2, "D" the
    // other way round. keyValue then limits KEY1.
    const QString C = QStringLiteral("C");
    const QString D = QStringLiteral("D");
    // One line for each good and department with stock left: A appears twice, 6 in the hall and 3
    // in the store. D is sold out, so consignor 2 has no line. The client price is 110 less 20 % =
    // 88.
    QTest::newRow("by consignor, all")
        << QVariant(C) << QVariant() << QVariant(march(15))
        << QVariantList{QVariantList{1, key("hall"), 1, 1, a, unit, 6.0, 110.0, 88.0},
                        QVariantList{1, key("hall"), 1, 3, c, unit, 1.0, 1000.0, 750.0},
                        QVariantList{1, key("store"), 1, 1, a, unit, 3.0, 110.0, 88.0},
                        QVariantList{1, key("store"), 1, 2, b, unit, 2.0, 50.0, 45.0}};
    // On 10 March the hall has 10 - 3 = 7 of A, and the repricing is still ahead. The store's 5
    // pieces also show 100, not the 120 they came in at.
    QTest::newRow("by consignor, one")
        << QVariant(C) << QVariant(1) << QVariant(march(10))
        << QVariantList{QVariantList{1, key("hall"), 1, 1, a, unit, 7.0, 100.0, 80.0},
                        QVariantList{1, key("hall"), 1, 3, c, unit, 2.0, 1000.0, 750.0},
                        QVariantList{1, key("store"), 1, 1, a, unit, 5.0, 100.0, 80.0},
                        QVariantList{1, key("store"), 1, 2, b, unit, 3.0, 50.0, 45.0}};
    // D is not sold yet on 3 March and appears, while C has not come in and doesn't.
    QTest::newRow("by consignor, before his sale")
        << QVariant(C) << QVariant() << QVariant(march(3))
        << QVariantList{QVariantList{1, key("hall"), 1, 1, a, unit, 10.0, 100.0, 80.0},
                        QVariantList{1, key("store"), 1, 1, a, unit, 5.0, 100.0, 80.0},
                        QVariantList{1, key("store"), 1, 2, b, unit, 4.0, 50.0, 45.0},
                        QVariantList{2, key("hall"), 2, 1, d, unit, 1.0, 500.0, 500.0}};
    // The same four stocks as for the consignors on that day, with the two keys swapped and sorted
    // by department first.
    QTest::newRow("by department, all")
        << QVariant(D) << QVariant() << QVariant(march(15))
        << QVariantList{QVariantList{key("hall"), 1, 1, 1, a, unit, 6.0, 110.0, 88.0},
                        QVariantList{key("hall"), 1, 1, 3, c, unit, 1.0, 1000.0, 750.0},
                        QVariantList{key("store"), 1, 1, 1, a, unit, 3.0, 110.0, 88.0},
                        QVariantList{key("store"), 1, 1, 2, b, unit, 2.0, 50.0, 45.0}};
    // Here keyValue is a department id, hence the key. The null date sets no limit and gives the
    // stock after the last movement.
    QTest::newRow("by department, one")
        << QVariant(D) << key("store") << QVariant()
        << QVariantList{QVariantList{key("store"), 1, 1, 1, a, unit, 3.0, 110.0, 88.0},
                        QVariantList{key("store"), 1, 1, 2, b, unit, 2.0, 50.0, 45.0}};
    QTest::newRow("before anything")
        << QVariant(C) << QVariant() << QVariant(kBefore) << QVariantList{};
    QTest::newRow("unknown consignor")
        << QVariant(C) << QVariant(99) << QVariant(march(15)) << QVariantList{};
    // An unknown or null kind gives an empty list and not an error.
    QTest::newRow("unknown kind") << QVariant(QStringLiteral("X")) << QVariant()
                                  << QVariant(march(15)) << QVariantList{};
    QTest::newRow("no kind") << QVariant() << QVariant() << QVariant(march(15)) << QVariantList{};
}

void tst_procedures::shouldListGoodsInStock()
{
    QFETCH(QVariant, type);
    QFETCH(QVariant, keyValue);
    QFETCH(QVariant, date);
    QFETCH(QVariantList, expected);
    // resolve() is needed for keyValue alone, which is a consignor number in some rows and a
    // department key in others.
    compareRows(m_shop->query(QStringLiteral("select * from AmountReport(?, ?, ?)"),
                              {type, resolve(keyValue), date}),
                expected, m_ids);
}

// --- PAYMENT and DELETEPAYMENT -----------------------------------------------------------

void tst_procedures::shouldPayOutExactlyWhatStatementLists()
{
    // Works on a scenario of its own, because the payout would change the debts that other tests
    // read from m_shop.
    ShopDb shop(QStringLiteral("pay"));
    Ids ids;
    buildScenario(shop, ids);
    double statement = 0;
    // The expected sum is taken from the statement before the payout, since paid sales drop out of
    // it. Amount times client price gives 2 x 88 + 1 x 750 = 926.
    const auto rows =
        shop.query(QStringLiteral("select AMOUNT, CLIENTPRICE from PaymentReport(?, ?, ?)"),
                   {1, march(11), march(20)});
    QCOMPARE(rows.size(), 2);
    for (const QVariantList &r : rows)
        statement += r.at(0).toDouble() * r.at(1).toDouble();

    // Uses the same consignor and period as the statement above, otherwise the two sums would have
    // no reason to agree.
    shop.exec(QStringLiteral("execute procedure PAYMENT(?, ?, ?, ?)"),
              {1, march(11), march(20), march(20)});

    // Selecting by date is enough: 20 March has no other payout in this database, whoever the
    // consignor.
    const QVariant paid =
        shop.value(QStringLiteral("select sum(PAYSUM) from MOVING where PAYDATE = ?"), {march(20)});
    QCOMPARE(paid.toDouble(), statement);
    QCOMPARE(paid.toDouble(), 176.0 + 750.0);
    // The earlier payout stays as it was, the other consignor's sale is still due.
    QCOMPARE(
        shop.value(QStringLiteral("select sum(PAYSUM) from MOVING where PAYDATE = ?"), {march(11)})
            .toDouble(),
        285.0);
    // Sales are stored with a negative amount, so this finds the one sale of D and passes over its
    // receipt, which has no payout date either.
    QCOMPARE(shop.value(QStringLiteral("select count(*) from MOVING where GOOD = ? and PAYDATE is "
                                       "null and AMOUNT < 0"),
                        {ids[QStringLiteral("D")]})
                 .toInt(),
             1);
    // Without date limits, so that no sale of consignor 1 from any day may be left due.
    QVERIFY(shop.query(QStringLiteral("select * from PaymentReport(?, ?, ?)"),
                       {1, QVariant(), QVariant()})
                .isEmpty());
    // An expected 0.0 leaves no tolerance in QCOMPARE, because its margin is relative to the
    // smaller value: the debt must be exactly zero.
    QCOMPARE(shop.value(QStringLiteral("execute procedure DEBTS(?, ?)"), {1, march(20)}).toDouble(),
             0.0);
}

void tst_procedures::shouldPayEachSaleToTheKopeck_data()
{
    // Sales of one good each: quantity, price, commission %, what the sale pays out.
    QTest::addColumn<QList<double>>("amounts");
    QTest::addColumn<double>("price");
    QTest::addColumn<int>("interest");
    QTest::addColumn<QList<double>>("paysums");
    // 333.33 less 15 % = 283.3305, which rounds down to 283.33.
    QTest::newRow("1 x 333.33 at 15 %")
        << QList<double>{1} << 333.33 << 15 << QList<double>{283.33};
    // 1.5 x 0.33 = 0.495, half a kopeck, and has to go up to 0.50 even if its binary form lies
    // slightly lower.
    QTest::newRow("1.5 x 0.33, a half kopeck kept below it")
        << QList<double>{1.5} << 0.33 << 0 << QList<double>{0.50};
    // The nearest double to 1.005 is a little below it, so plain rounding of the binary value
    // would give 1.00 instead of 1.01.
    QTest::newRow("1 x 1.005") << QList<double>{1} << 1.005 << 0 << QList<double>{1.01};
    // 0.30 less 15 % = 0.255, again a half that goes up.
    QTest::newRow("3 x 0.10 at 15 %, half up")
        << QList<double>{3} << 0.10 << 15 << QList<double>{0.26};
    // 49.99 less 15 % = 42.4915, so each sale pays 42.49 and the three together 127.47.
    QTest::newRow("three sales of 49.99 at 15 %, each rounded")
        << QList<double>{1, 1, 1} << 49.99 << 15 << QList<double>{42.49, 42.49, 42.49};
    // 6.93 less 33 % = 4.6431, rounded to 4.64. Rounding the client price first, 0.6633 to 0.66,
    // would give 4.62.
    QTest::newRow("7 x 0.99 at 33 %") << QList<double>{7} << 0.99 << 33 << QList<double>{4.64};
    // 2 x 1234567.895 = 2469135.79 exactly, though the price itself has half a kopeck: it must not
    // be rounded before it is multiplied.
    QTest::newRow("a large sum") << QList<double>{2} << 1234567.895 << 0
                                 << QList<double>{2469135.79};
}

void tst_procedures::shouldPayEachSaleToTheKopeck()
{
    QFETCH(QList<double>, amounts);
    QFETCH(double, price);
    QFETCH(int, interest);
    QFETCH(QList<double>, paysums);
    ShopDb s(QStringLiteral("kopeck"));
    s.addClient(1, QStringLiteral("Иванов"));
    const int good =
        s.addGood(1, s.addInvoice(1, 1, march(1)), 1, QStringLiteral("Товар"), interest);
    // The receipt brings in exactly what the sales take out, for instance 3 pieces for three sales
    // of 1.
    double received = 0;
    for (double a : amounts)
        received += a;
    s.addMove(good, s.receiptOp(), march(1), s.mainDepart(), received, price);
    for (double a : amounts)
        s.addMove(good, s.saleOp(), march(2), s.mainDepart(), a, price);

    // The statement's lines, what is owed, and what the payout stores agree to the kopeck.
    const auto lines = s.query(
        QStringLiteral("select AMOUNT, CLIENTPRICE, PAYSUM from PAYMENTREPORT(1, null, null)"));
    // The number of lines must match the number of sales: sales of the same good on the same day
    // are not merged.
    QCOMPARE(lines.size(), paysums.size());
    double statement = 0;
    for (int i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines.at(i).at(2).toDouble(), paysums.at(i));
        // The program's own RoundMoney() on amount times client price must reach the same kopecks
        // as the server did in PAYSUM.
        QCOMPARE(RoundMoney(lines.at(i).at(0).toDouble() * lines.at(i).at(1).toDouble()),
                 paysums.at(i));
        statement += lines.at(i).at(2).toDouble();
    }
    // The debt has to be the sum of the rounded lines, or it could differ from the statement by a
    // kopeck.
    QCOMPARE(s.value(QStringLiteral("execute procedure DEBTS(1, null)")).toDouble(), statement);
    // The null limits take in all sales; the payout is dated the day after them.
    s.exec(QStringLiteral("execute procedure PAYMENT(1, null, null, ?)"), {march(3)});
    // The negative amount picks the sales and leaves out the receipt. Ordering by MOVID gives the
    // order of entry, which is the order of paysums.
    const auto paid = s.query(
        QStringLiteral("select PAYSUM from MOVING where GOOD = ? and AMOUNT < 0 order by MOVID"),
        {good});
    QCOMPARE(paid.size(), paysums.size());
    double stored = 0;
    for (int i = 0; i < paid.size(); ++i) {
        // Stored as the kopecks themselves, not a neighbour of them.
        QCOMPARE(paid.at(i).at(0).toDouble() * 100, std::round(paysums.at(i) * 100));
        stored += paid.at(i).at(0).toDouble();
    }
    QCOMPARE(stored, statement);
    // The history of the good adds up the stored payouts and must come to the same total.
    QCOMPARE(
        s.value(QStringLiteral("select SUMPAYED from GOODHISTORY(?, null)"), {good}).toDouble(),
        statement);
}

// Puts two consignors' payouts on one day and two payouts of one consignor on different days, so
// that a cancellation going by day alone or by consignor alone would be noticed.
void tst_procedures::shouldCancelOnlyPayoutOfThatConsignorAndDay()
{
    ShopDb shop(QStringLiteral("cancel"));
    Ids ids;
    buildScenario(shop, ids);
    shop.exec(QStringLiteral("execute procedure PAYMENT(?, ?, ?, ?)"),
              {1, march(11), march(20), march(20)});
    // The period starts on 1 March because the sale of D dates from the 10th and was left out of
    // the scenario's payout.
    shop.exec(QStringLiteral("execute procedure PAYMENT(?, ?, ?, ?)"),
              {2, march(1), march(20), march(20)});

    shop.exec(QStringLiteral("execute procedure DELETEPAYMENT(?, ?)"), {1, march(20)});

    // The consignor is recorded with the good and not with the movement, hence the join.
    const QString sql =
        QStringLiteral("select count(*) from MOVING M join GOOD G on G.GOODID = M.GOOD "
                       "where G.CLIENT = ? and M.PAYDATE = ?");
    // The payout of the 20th is gone for consignor 1, his two payments of the 11th (A and B) stay,
    // and so does the one of consignor 2.
    QCOMPARE(shop.value(sql, {1, march(20)}).toInt(), 0);
    QCOMPARE(shop.value(sql, {1, march(11)}).toInt(), 2);
    QCOMPARE(shop.value(sql, {2, march(20)}).toInt(), 1);
    // A cancellation must clear the sum together with the date; a sum left without a date would
    // belong to no payout.
    QCOMPARE(
        shop.value(QStringLiteral(
                       "select count(*) from MOVING where PAYDATE is null and PAYSUM is not null"))
            .toInt(),
        0);
    // The debt is back at 176 + 750 = 926, as before the payout.
    QCOMPARE(shop.value(QStringLiteral("execute procedure DEBTS(?, ?)"), {1, march(20)}).toDouble(),
             926.0);
    // Both cancelled sales are listed as due again, while the two paid on 11 March stay out.
    QCOMPARE(
        shop.query(QStringLiteral("select * from PaymentReport(?, ?, ?)"), {1, march(1), march(31)})
            .size(),
        2);

    // A day without payouts and a null day change nothing.
    shop.exec(QStringLiteral("execute procedure DELETEPAYMENT(?, ?)"), {1, march(21)});
    // The null day is not read as "all days": the payments of 11 March are still both there
    // afterwards.
    shop.exec(QStringLiteral("execute procedure DELETEPAYMENT(?, ?)"), {1, QVariant()});
    QCOMPARE(shop.value(sql, {1, march(11)}).toInt(), 2);
}

void tst_procedures::shouldRecordNothingForPayoutWithoutDate()
{
    ShopDb shop(QStringLiteral("nodate"));
    Ids ids;
    buildScenario(shop, ids);
    // The period covers two unpaid sales of consignor 1, so with a payout date this call would
    // have recorded something.
    shop.exec(QStringLiteral("execute procedure PAYMENT(?, ?, ?, ?)"),
              {1, march(1), march(31), QVariant()});
    // Here the date is given but the consignor does not exist, and the call must pass without an
    // error.
    shop.exec(QStringLiteral("execute procedure PAYMENT(?, ?, ?, ?)"),
              {99, march(1), march(31), march(20)});
    // The 2 are the payments for A and B made while the scenario was built; recording the two due
    // sales as well would make 4.
    QCOMPARE(
        shop.value(QStringLiteral("select count(*) from MOVING where PAYSUM is not null")).toInt(),
        2);
}

// A null consignor means all of them, both for a payout and for its cancellation.
void tst_procedures::shouldPayAndCancelAllConsignorsWhenNoneIsGiven()
{
    ShopDb shop(QStringLiteral("payall"));
    Ids ids;
    buildScenario(shop, ids);
    const QString paidOn =
        QStringLiteral("select count(*), sum(PAYSUM) from MOVING where PAYDATE = ?");

    shop.exec(QStringLiteral("execute procedure PAYMENT(?, ?, ?, ?)"),
              {QVariant(), march(1), march(31), march(31)});

    // Compared as text, since the server's integer type for count(*) need not be int: both sides
    // read "[3, 1426]". The three sales are A and C of 15 March and D of the 10th.
    QCOMPARE(ShopDb::text(shop.query(paidOn, {march(31)})),
             ShopDb::text(QVariantList{3, 176.0 + 750.0 + 500.0}));
    QVERIFY(shop.query(QStringLiteral("select * from PaymentReport(null, null, null)")).isEmpty());
    QCOMPARE(shop.value(QStringLiteral("execute procedure DEBTS(null, ?)"), {march(31)}).toDouble(),
             0.0);

    // Covers all consignors but still just the one day, which the last check confirms.
    shop.exec(QStringLiteral("execute procedure DELETEPAYMENT(?, ?)"), {QVariant(), march(31)});

    // With no row left, count gives 0 and sum gives SQL null, so the text is "[0, null]".
    QCOMPARE(ShopDb::text(shop.query(paidOn, {march(31)})),
             ShopDb::text(QVariantList{0, QVariant()}));
    // The earlier payout of 240 + 45 = 285 is untouched.
    QCOMPARE(ShopDb::text(shop.query(paidOn, {march(11)})), ShopDb::text(QVariantList{2, 285.0}));
}

// --- RECALCPRICES ------------------------------------------------------------------------

void tst_procedures::shouldRepriceGoodsInStockOnly_data()
{
    QTest::addColumn<QVariant>("client");
    QTest::addColumn<double>("percent");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QVariantList>("expected"); // good, new price, in the order of GOODID
    // The percentage applies to the current price, so A goes from 110 to 121 and not from its
    // first price of 100.
    QTest::newRow("one consignor, up 10 %")
        << QVariant(1) << 10.0 << march(16) << 2
        << QVariantList{QVariantList{key("A"), 121.0}, QVariantList{key("B"), 55.0},
                        QVariantList{key("C"), 1100.0}};
    // A negative percentage lowers prices: 110 less 15 % = 93.5. D is sold out by 16 March and
    // gets no new price.
    QTest::newRow("all consignors, sold-out good left alone")
        << QVariant() << -15.0 << march(16) << 2
        << QVariantList{QVariantList{key("A"), 93.5}, QVariantList{key("B"), 42.5},
                        QVariantList{key("C"), 850.0}};
    // On 5 March D is still in stock and A still costs 100. Rounded to whole, 133.333 gives 133,
    // 66.6665 gives 67, 1333.33 gives 1333 and 666.665 gives 667.
    QTest::newRow("all consignors while all in stock, rounded to whole")
        << QVariant() << 33.333 << march(5) << 0
        << QVariantList{QVariantList{key("A"), 133.0}, QVariantList{key("B"), 67.0},
                        QVariantList{key("C"), 1333.0}, QVariantList{key("D"), 667.0}};
    // 500 + 7 % = 535, and the half goes up to 540; -1 decimals means rounding to tens.
    QTest::newRow("rounded to tens")
        << QVariant(2) << 7.0 << march(4) << -1 << QVariantList{QVariantList{key("D"), 540.0}};
    QTest::newRow("consignor with nothing in stock")
        << QVariant(2) << 10.0 << march(16) << 2 << QVariantList{};
    QTest::newRow("unknown consignor") << QVariant(99) << 10.0 << march(16) << 2 << QVariantList{};
}

void tst_procedures::shouldRepriceGoodsInStockOnly()
{
    QFETCH(QVariant, client);
    QFETCH(double, percent);
    QFETCH(QDate, date);
    QFETCH(int, decimals);
    QFETCH(QVariantList, expected);
    ShopDb shop(QStringLiteral("reprice"));
    Ids ids;
    buildScenario(shop, ids);
    // The procedure has no parameter for rounding and takes the decimals from CONFIG, so this has
    // to be set before the call.
    shop.exec(QStringLiteral("update CONFIG set ROUND = ?"), {decimals});

    shop.exec(QStringLiteral("execute procedure RECALCPRICES(?, ?, ?)"), {client, percent, date});

    // Prices set by a receipt are kept out by FIRSTPRICE = '0'; this matters for 5 March, when C
    // also came in. GOODID follows the order of creation, A to D, which the expected rows rely on.
    compareRows(shop.query(QStringLiteral("select GOOD, PRICE from PRICE where FIRSTPRICE = '0' "
                                          "and SETDATE = ? order by GOOD"),
                           {date}),
                expected, ids);
    // The repricing is what the goods cost from then on.
    for (const QVariant &row : expected) {
        const QVariantList r = row.toList();
        // Asked for the day of the repricing itself. A stays at its new price there even though
        // the scenario reprices it on another day.
        const auto state = shop.query(QStringLiteral("execute procedure GOODSTATE(?, ?, null)"),
                                      {resolve(r.at(0), ids), date});
        QCOMPARE(state.first().at(1).toDouble(), r.at(1).toDouble());
    }
}

void tst_procedures::shouldRoundPricesHalfAwayFromZero_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("rounded");
    // 333.33 x 0.9 = 299.997, which comes to 300 whether rounded to cents, whole units or tens.
    QTest::newRow("discounted to whole") << 333.33 * 0.9 << 0 << 300.0;
    QTest::newRow("discounted to cents") << 333.33 * 0.9 << 2 << 300.0;
    QTest::newRow("discounted to tens") << 333.33 * 0.9 << -1 << 300.0;
    // A price must not vanish by rounding: 0.27 would become 0, so it is returned unrounded. The
    // same holds for 4 rounded to tens.
    QTest::newRow("would become zero") << 0.27 << 0 << 0.27;
    QTest::newRow("tens would become zero") << 4.0 << -1 << 4.0;
    // Halves move away from zero on both sides, 2.5 to 3 and -2.5 to -3; rounding to even would
    // give 2 and -2.
    QTest::newRow("half up") << 2.5 << 0 << 3.0;
    QTest::newRow("negative half away") << -2.5 << 0 << -3.0;
    // As a double 1.005 lies just under the half, and the result must still be 1.01.
    QTest::newRow("binary half of a cent") << 1.005 << 2 << 1.01;
    QTest::newRow("below half") << 12.4999 << 0 << 12.0;
    // With -1 decimals the unit is ten: 15 is one and a half tens and goes up to 20.
    QTest::newRow("half of tens") << 15.0 << -1 << 20.0;
    // 1249 is 12.49 hundreds and goes down to 12.
    QTest::newRow("hundreds") << 1249.0 << -2 << 1200.0;
    // Zero is a proper result here and not a case of a price lost by rounding.
    QTest::newRow("zero stays") << 0.0 << 2 << 0.0;
    QTest::newRow("mark-up") << 100.0 * 1.2 << 0 << 120.0;
}

void tst_procedures::shouldRoundPricesHalfAwayFromZero()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, rounded);
    // RDB$DATABASE is the system table with a single row, used to evaluate an expression once.
    const QVariant got = m_shop->value(QStringLiteral("select ROUNDPRICE(?, ?) from RDB$DATABASE"),
                                       {value, decimals});
    QVERIFY2(std::fabs(got.toDouble() - rounded) < 1e-9, qPrintable(got.toString()));
}

// --- NULLGOODDELETE ----------------------------------------------------------------------

void tst_procedures::shouldDeleteOnlyGoodsThatAreDoneWith_data()
{
    // The good's life as movements "kind day amount [paid-day]" (kinds: in, sale, ret, off),
    // the day of the deletion and whether the good is gone afterwards.
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<int>("delDay");
    QTest::addColumn<bool>("deleted");
    // Reads: 2 received on 1 March, 2 sold on the 5th, that sale paid on the 8th.
    QTest::newRow("sold out and paid out") << QStringList{"in 1 2", "sale 5 2 8"} << 10 << true;
    QTest::newRow("returned to the consignor") << QStringList{"in 1 2", "ret 5 2"} << 10 << true;
    QTest::newRow("written off") << QStringList{"in 1 2", "off 5 2"} << 10 << true;
    // No movement at all also counts as finished, so the good goes.
    QTest::newRow("never had a movement") << QStringList{} << 10 << true;
    // One of the two pieces is left, and the paid sale does not change that.
    QTest::newRow("still in stock") << QStringList{"in 1 2", "sale 5 1 8"} << 10 << false;
    QTest::newRow("sold out, sale not paid out")
        << QStringList{"in 1 2", "sale 5 2"} << 10 << false;
    // Paid on 12 March, but on the day of the deletion, the 10th, the money was still owed.
    QTest::newRow("sold out, paid out after the day")
        << QStringList{"in 1 2", "sale 5 2 12"} << 10 << false;
    // Every sale has to be paid; the second one here keeps the good.
    QTest::newRow("sold out, one of two sales unpaid")
        << QStringList{"in 1 2", "sale 3 1 4", "sale 5 1"} << 10 << false;
    // Stock is zero on the 10th because the good comes in on the 12th. Later movements must keep
    // it, in contrast to a good without any.
    QTest::newRow("received after the day") << QStringList{"in 12 2"} << 10 << false;
    // Stock is judged on the day given, when both pieces were still there.
    QTest::newRow("in stock on the day, sold out later")
        << QStringList{"in 1 2", "sale 12 2 14"} << 10 << false;
    // Both the sale and its payment on the day of deletion count as done.
    QTest::newRow("sold out on the day itself")
        << QStringList{"in 1 2", "sale 10 2 10"} << 10 << true;
}

void tst_procedures::shouldDeleteOnlyGoodsThatAreDoneWith()
{
    QFETCH(QStringList, moves);
    QFETCH(int, delDay);
    QFETCH(bool, deleted);
    ShopDb &s = *m_scratch;
    // A consignor of his own for every row.
    static int client = 100;
    // The counter is static so that it goes on from row to row, starting at 101. The other tests
    // on m_scratch use 90 and 91, which keeps the numbers apart.
    ++client;
    s.addClient(client, QStringLiteral("Комитент %1").arg(client));
    const int invoice = s.addInvoice(client, 1, march(1));
    const int good = s.addGood(client, invoice, 1, QStringLiteral("Товар"), 20);
    // A second good of the same consignor with one piece in stock; it must survive in every row,
    // also when the first one is deleted.
    const int keep = s.addGood(client, invoice, 2, QStringLiteral("Остаток"), 20);
    s.addMove(keep, s.receiptOp(), march(1), s.mainDepart(), 1, 10);
    for (const QString &m : moves) {
        const QStringList p = m.split(QLatin1Char(' '));
        const QString kind = p.at(0);
        // Any kind other than in, sale and ret is taken as a write-off, so a typing error in a row
        // would not be reported.
        const int op = kind == QLatin1String("in")     ? s.receiptOp()
                       : kind == QLatin1String("sale") ? s.saleOp()
                       : kind == QLatin1String("ret")  ? s.returnOp()
                                                       : s.writeOffOp();
        const int movid =
            s.addMove(good, op, march(p.at(1).toInt()), s.mainDepart(), p.at(2).toDouble(), 100);
        // The optional fourth part marks just this movement as paid, straight in the table, so
        // that one of two sales can be left unpaid.
        if (p.size() > 3)
            s.exec(QStringLiteral("update MOVING set PAYDATE = ?, PAYSUM = 80 where MOVID = ?"),
                   {march(p.at(3).toInt()), movid});
    }

    s.exec(QStringLiteral("execute procedure NULLGOODDELETE(?, ?)"), {client, march(delDay)});

    const QString exists = QStringLiteral("select count(*) from GOOD where GOODID = ?");
    // The good must be gone exactly when the row says so, which makes an unexpected deletion fail
    // as well as a missing one.
    QCOMPARE(s.value(exists, {good}).toInt() == 0, deleted);
    QCOMPARE(s.value(exists, {keep}).toInt(), 1);
    // The movements and prices of a deleted good must go with it.
    if (deleted) {
        QCOMPARE(
            s.value(QStringLiteral("select count(*) from MOVING where GOOD = ?"), {good}).toInt(),
            0);
        QCOMPARE(
            s.value(QStringLiteral("select count(*) from PRICE where GOOD = ?"), {good}).toInt(),
            0);
    }
}

void tst_procedures::shouldDeleteNothingWithoutConsignor()
{
    ShopDb shop(QStringLiteral("nullclient"));
    Ids ids;
    buildScenario(shop, ids);
    const QVariant before = shop.value(QStringLiteral("select count(*) from GOOD"));
    // A null consignor deletes nothing here, while for PAYMENT and DELETEPAYMENT it means all
    // consignors.
    shop.exec(QStringLiteral("execute procedure NULLGOODDELETE(?, ?)"), {QVariant(), march(31)});
    // An unknown consignor passes without an error and without effect.
    shop.exec(QStringLiteral("execute procedure NULLGOODDELETE(?, ?)"), {99, march(31)});
    QCOMPARE(shop.value(QStringLiteral("select count(*) from GOOD")), before);
    // Consignor 2's only good is sold out but its sale is still owed: it stays too.
    shop.exec(QStringLiteral("execute procedure NULLGOODDELETE(?, ?)"), {2, march(31)});
    QCOMPARE(shop.value(QStringLiteral("select count(*) from GOOD")), before);
}

// --- corner cases of the figures ---------------------------------------------------------

void tst_procedures::shouldPreferRepricingAndLaterRowOnSameDay()
{
    ShopDb &s = *m_scratch;
    s.addClient(90, QStringLiteral("Сидоров"));
    const int invoice = s.addInvoice(90, 1, march(1));
    const int good = s.addGood(90, invoice, 1, QStringLiteral("Пальто"), 20);
    // Repricing entered first on the day of the receipt, the first price written after it.
    s.addPrice(good, march(1), 90);
    // The receipt brings its own price of 100 for the same day, written later than the 90.
    s.addMove(good, s.receiptOp(), march(1), s.mainDepart(), 1, 100);
    const QString state = QStringLiteral("execute procedure GOODSTATE(?, ?, null)");
    // The repricing wins over the first price of the same day, although it was entered earlier.
    QCOMPARE(s.query(state, {good, march(1)}).first().at(1).toDouble(), 90.0);
    // Between two repricings of one day the order of entry decides, so 70 replaces 80.
    s.addPrice(good, march(2), 80);
    s.addPrice(good, march(2), 70);
    QCOMPARE(s.query(state, {good, march(2)}).first().at(1).toDouble(), 70.0);
    // Without a date the latest price is taken by the same rule.
    QCOMPARE(s.query(state, {good, QVariant()}).first().at(1).toDouble(), 70.0);
}

void tst_procedures::shouldTreatRoundingDustAsZeroStock()
{
    ShopDb &s = *m_scratch;
    s.addClient(91, QStringLiteral("Кузнецов"));
    const int invoice = s.addInvoice(91, 1, march(1));
    const int good = s.addGood(91, invoice, 1, QStringLiteral("Ткань, м"), 20);
    // In binary 0.3 - 0.1 - 0.2 comes to about -2.8e-17 and not 0, so these amounts leave a trace
    // after the good is sold out.
    s.addMove(good, s.receiptOp(), march(1), s.mainDepart(), 0.3, 100);
    s.addMove(good, s.saleOp(), march(2), s.mainDepart(), 0.1, 100);
    s.addMove(good, s.saleOp(), march(2), s.mainDepart(), 0.2, 100);
    // QCOMPARE with 0.0 accepts no remainder at all, so the procedure itself has to turn the trace
    // into zero.
    QCOMPARE(s.query(QStringLiteral("execute procedure GOODSTATE(?, ?, null)"), {good, march(3)})
                 .first()
                 .at(0)
                 .toDouble(),
             0.0);
    // A remainder taken for stock would show up as a line with an amount of practically nothing.
    QVERIFY(
        s.query(QStringLiteral("select * from AmountReport('C', ?, ?)"), {91, march(3)}).isEmpty());
    // Other tests leave goods in this database, so no fixed count is expected, just the same
    // number of lines under both groupings.
    QVERIFY(
        s.query(QStringLiteral("select * from AmountReport('D', null, ?)"), {march(3)}).size() ==
        s.query(QStringLiteral("select * from AmountReport('C', null, ?)"), {march(3)}).size());
}

// Both ways of calling go through query() by different branches: "execute procedure" hands over
// one row without a cursor, "select" is read row by row.
void tst_procedures::shouldAnswerAsSelectableAndExecutedProcedure()
{
    const int a = m_ids[QStringLiteral("A")];
    const auto executed =
        m_shop->query(QStringLiteral("execute procedure GOODSTATE(?, ?, null)"), {a, march(15)});
    const auto selected = m_shop->query(
        QStringLiteral("select AMOUNT, PRICE from GOODSTATE(?, ?, null)"), {a, march(15)});
    // Compares the whole lists, so both calls must give the same number of rows and equal values.
    QCOMPARE(selected, executed);
    // The result column has the same name as the procedure; 926 is the debt of 15 March, 176 +
    // 750.
    QCOMPARE(m_shop->query(QStringLiteral("select DEBTS from DEBTS(1, ?)"), {march(15)})
                 .first()
                 .first()
                 .toDouble(),
             926.0);
    // The null date asks for the sums as received: 10 x 100 + 4 x 50 = 1200.
    QCOMPARE(m_shop
                 ->query(QStringLiteral("select INVSUM from INVSUMMARY(?, null)"),
                         {m_ids[QStringLiteral("inv1")]})
                 .first()
                 .first()
                 .toDouble(),
             1200.0);
}

// Gives the program a main() without a GUI, which these database tests don't need. The moc file is
// included after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_procedures)
#include "tst_procedures.moc"
