// The goods' stock and history figures from the server procedures on the working date, nulls
// kept null, the refreshes after movements, prices and payouts, a new working date, and the
// computed columns of a receipt's printed lines.
#include "tests/data/ModuleTestBed.h"

#include "data/WorkDate.h"
#include "platform/dataset/Field.h"

#include <QTest>

class tst_dm_figures : public QObject
{
    Q_OBJECT
private slots:
    void shouldComputeFiguresOfShownGoods_data();
    void shouldComputeFiguresOfShownGoods();
    void shouldKeepNullFiguresNull();
    void shouldRefreshGoodsAfterDeletingPriceOrMovement_data();
    void shouldRefreshGoodsAfterDeletingPriceOrMovement();
    void shouldRefreshGoodsAndTotalsByKindOfChange_data();
    void shouldRefreshGoodsAndTotalsByKindOfChange();
    void shouldComputeFiguresOnNewWorkingDate();
    void shouldComputeFiguresOfPostedSale();
    void shouldComputeReceiptLinesForPrinting();
};

namespace {

QVariant figure(TDM1 &dm, const char *name)
{
    return dm.Good.fieldByName(QLatin1String(name))->value();
}

// One consignor, good 1 of interest 20: 10 received at 100 on 01.03; 5 sold on 05.03 (2 of
// them paid out on 10.03 for 160), 1 returned on 06.03, a repricing to 90 on 08.03.
struct OneGood
{
    int good = 0;
    // Key of the unpaid sale of 3, not of the paid sale of 2.
    int sale = 0;
    int repricing = 0;
};

// Leaves 10 - 3 - 2 - 1 = 4 in stock. The tests' expected numbers are worked out from these rows,
// so a change here changes them as well.
OneGood fillOneGood(ShopDb &shop)
{
    OneGood g;
    shop.addClient(1, QStringLiteral("Комитент"));
    const int inv = shop.addInvoice(1, 1, QDate(2024, 3, 1));
    g.good = shop.addGood(1, inv, 1, QStringLiteral("Шуба"), 20);
    shop.addMove(g.good, shop.receiptOp(), QDate(2024, 3, 1), shop.mainDepart(), 10, 100);
    g.sale = shop.addMove(g.good, shop.saleOp(), QDate(2024, 3, 5), shop.mainDepart(), 3, 100);
    // A second sale on the same day, kept apart so that it alone can be marked as paid.
    const int paid =
        shop.addMove(g.good, shop.saleOp(), QDate(2024, 3, 5), shop.mainDepart(), 2, 100);
    // Writes the payout straight into the sale's row: 2 × 100 less 20 % gives 160.
    shop.exec(QStringLiteral("update MOVING set PAYDATE = '2024-03-10', PAYSUM = 160 where "
                             "MOVID = ?"),
              {paid});
    shop.addMove(g.good, shop.returnOp(), QDate(2024, 3, 6), shop.mainDepart(), 1, 100);
    // Dated after the movements, so they keep the price of 100, and only working dates from 8
    // March on see 90.
    g.repricing = shop.addPrice(g.good, QDate(2024, 3, 8), 90);
    return g;
}

} // namespace

void tst_dm_figures::shouldComputeFiguresOfShownGoods_data()
{
    QTest::addColumn<QDate>("workDate");
    QTest::addColumn<QVariantMap>("expected");
    // The consignor's share is 80 %: 800 of the 1000 received, and 240 for the 3 unpaid pieces
    // sold at 100. The stock is valued at the new price, 4 × 90 = 360.
    QTest::newRow("after everything")
        << QDate(2024, 3, 15)
        << QVariantMap{{"NumName", "1. Шуба"},  {"InAmount", 10.0},
                       {"FirstPrice", 100.0},   {"InSum", 1000.0},
                       {"SumNeedPay", 800.0},   {"AmountSaled", 5.0},
                       {"SumSaled", 500.0},     {"SumPayed", 160.0},
                       {"AmountMayPayed", 3.0}, {"SumMayPayed", 240.0},
                       {"AmountReturned", 1.0}, {"SumReturned", 100.0},
                       {"Amount", 4.0},         {"Price", 90.0},
                       {"Sum", 360.0},          {"FirstDate", QDate(2024, 3, 1)}};
    // Before the payout every sale may be paid out: 500 less 20 % commission.
    QTest::newRow("before the payout")
        << QDate(2024, 3, 7)
        << QVariantMap{{"SumNeedPay", 800.0},  {"SumPayed", QVariant()}, {"AmountMayPayed", 5.0},
                       {"SumMayPayed", 400.0}, {"Amount", 4.0},          {"Price", 100.0},
                       {"Sum", 400.0}};
    // On 2 March only the receipt counts. Sales and returns are null rather than 0, and the whole
    // stock of 10 is valued at 100.
    QTest::newRow("before any sale") << QDate(2024, 3, 2)
                                     << QVariantMap{{"InSum", 1000.0},
                                                    {"SumNeedPay", 800.0},
                                                    {"AmountSaled", QVariant()},
                                                    {"SumMayPayed", QVariant()},
                                                    {"AmountReturned", QVariant()},
                                                    {"Amount", 10.0},
                                                    {"Sum", 1000.0}};
}

void tst_dm_figures::shouldComputeFiguresOfShownGoods()
{
    QFETCH(QDate, workDate);
    QFETCH(QVariantMap, expected);
    ModuleTestBed bed;
    const OneGood g = fillOneGood(bed.shop());
    // The working date goes in with the connection, so the first calculation already uses it and
    // no refresh is needed.
    bed.connect(workDate);
    TDM1 &dm = bed.dm();
    QCOMPARE(figure(dm, "GOODID").toInt(), g.good);
    // Compared with the shop's own department id, which isn't known when the data rows are
    // written.
    QCOMPARE(figure(dm, "FirstDepart").toInt(), bed.shop().mainDepart());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant have = dm.Good.fieldByName(it.key())->value();
        // Nullness is compared first, with the figure's name as the message. An invalid QVariant
        // in the expected map stands for null, and the values are compared only when there is one.
        QVERIFY2(have.isNull() == it.value().isNull(), qPrintable(it.key()));
        if (!have.isNull())
            QCOMPARE(have, it.value());
    }
}

// Uses a good that never moved. The history figures must stay null and show as blank text, while
// the stock figures come back as 0.
void tst_dm_figures::shouldKeepNullFiguresNull()
{
    ModuleTestBed bed;
    ShopDb &shop = bed.shop();
    shop.addClient(1, QStringLiteral("Комитент"));
    const int inv = shop.addInvoice(1, 1, QDate(2024, 3, 1));
    shop.addGood(1, inv, 1, QStringLiteral("Без движений"), 20);
    bed.connect();
    TDM1 &dm = bed.dm();
    for (const char *name : {"InAmount", "FirstDate", "FirstDepart", "FirstPrice", "InSum",
                             "SumNeedPay", "AmountSaled", "SumSaled", "SumPayed", "AmountMayPayed",
                             "SumMayPayed", "AmountReturned", "SumReturned"}) {
        QVERIFY2(figure(dm, name).isNull(), name);
        QCOMPARE(dm.Good.fieldByName(QLatin1String(name))->displayText(), QString());
    }
    // The stock procedure gives no stock and no price for a good that never came in.
    QCOMPARE(figure(dm, "Amount").toDouble(), 0.0);
    QCOMPARE(figure(dm, "Sum").toDouble(), 0.0);

    // A new good not stored yet has no figures either.
    dm.Good.insert();
    // The record has been inserted but not posted, so the server has nothing to compute from, and
    // even the stock is null instead of 0.
    QVERIFY(figure(dm, "InSum").isNull());
    QVERIFY(figure(dm, "Amount").isNull());
    dm.Good.cancel();
}

// Deleting the sale of 3 puts its pieces back, 4 + 3 = 7. Deleting the repricing brings the first
// price of 100 back into force.
void tst_dm_figures::shouldRefreshGoodsAfterDeletingPriceOrMovement_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<double>("before");
    QTest::addColumn<double>("after");
    QTest::newRow("movement") << "Moving"
                              << "Amount" << 4.0 << 7.0;
    QTest::newRow("price") << "Price"
                           << "Price" << 90.0 << 100.0;
}

// The test never asks for a refresh: deleting the record has to bring the good's figures and the
// window's totals up to date by itself.
void tst_dm_figures::shouldRefreshGoodsAfterDeletingPriceOrMovement()
{
    QFETCH(QString, component);
    QFETCH(QString, figure);
    QFETCH(double, before);
    QFETCH(double, after);
    ModuleTestBed bed;
    const OneGood g = fillOneGood(bed.shop());
    bed.connect();
    TDM1 &dm = bed.dm();
    // Both flags are needed, as the totals are recomputed only for an open window that shows them.
    bed.clientWindow.open = true;
    bed.clientWindow.totalsShown = true;
    QCOMPARE(dm.Good.fieldByName(figure)->asFloat(), before);
    ds::Dataset *dataset = bed.dataset(component);
    // The sale is found by its key and the repricing by its type "0", so the first price stays in
    // place.
    QVERIFY(component == "Moving" ? dataset->locate(QStringLiteral("MOVID"), g.sale)
                                  : dataset->locate(QStringLiteral("FIRSTPRICE"), "0"));
    dataset->deleteRecord();
    QCOMPARE(dm.Good.fieldByName(figure)->asFloat(), after);
    // Exactly one recalculation is expected for one deletion.
    QCOMPARE(bed.clientWindow.totalsComputed, 1);
}

// Only the kind "G" makes the goods compute again. The totals depend on the window alone: they are
// recomputed once if it is open and shows them, whatever the kind.
void tst_dm_figures::shouldRefreshGoodsAndTotalsByKindOfChange_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("windowOpen");
    QTest::addColumn<bool>("totalsShown");
    QTest::addColumn<bool>("goodsRefreshed");
    QTest::addColumn<int>("totalsComputed");
    QTest::newRow("goods, totals shown") << "G" << true << true << true << 1;
    QTest::newRow("goods, totals not shown") << "G" << true << false << true << 0;
    QTest::newRow("goods, window closed") << "G" << false << true << true << 0;
    QTest::newRow("cancelled payout") << "H" << true << true << false << 1;
    QTest::newRow("goods dialog") << "" << true << true << false << 1;
}

void tst_dm_figures::shouldRefreshGoodsAndTotalsByKindOfChange()
{
    QFETCH(QString, what);
    QFETCH(bool, windowOpen);
    QFETCH(bool, totalsShown);
    QFETCH(bool, goodsRefreshed);
    QFETCH(int, totalsComputed);
    ModuleTestBed bed;
    const OneGood g = fillOneGood(bed.shop());
    bed.connect();
    TDM1 &dm = bed.dm();
    bed.clientWindow.open = windowOpen;
    bed.clientWindow.totalsShown = totalsShown;
    QCOMPARE(figure(dm, "SumPayed").toDouble(), 160.0);
    // Another workstation cancels the payout.
    bed.shop().exec(QStringLiteral("execute procedure DELETEPAYMENT(1, '2024-03-10')"));
    dm.RefreshAfterGoodChange(what);
    // The only payout is gone, so refreshed goods show null. Goods that weren't refreshed keep the
    // old figure, which is not null.
    QCOMPARE(figure(dm, "SumPayed").isNull(), goodsRefreshed);
    QCOMPARE(bed.clientWindow.totalsComputed, totalsComputed);
    Q_UNUSED(g);
}

void tst_dm_figures::shouldComputeFiguresOnNewWorkingDate()
{
    ModuleTestBed bed;
    fillOneGood(bed.shop());
    // Starts a month before the receipt, when the good has no history and a stock of 0.
    bed.connect(QDate(2024, 2, 1));
    TDM1 &dm = bed.dm();
    QVERIFY(figure(dm, "InSum").isNull());
    QCOMPARE(figure(dm, "Amount").toDouble(), 0.0);
    WorkDate = QDate(2024, 3, 15);
    // The order matters: the date is set first, then the procedures are prepared for it, and only
    // then does the refresh compute the goods again. Setting WorkDate alone recalculates nothing.
    dm.PrepareGoodProcedures();
    dm.Good.refresh();
    QCOMPARE(figure(dm, "InSum").toDouble(), 1000.0);
    QCOMPARE(figure(dm, "Amount").toDouble(), 4.0);
    QCOMPARE(figure(dm, "Price").toDouble(), 90.0);
}

void tst_dm_figures::shouldComputeFiguresOfPostedSale()
{
    ModuleTestBed bed;
    const OneGood g = fillOneGood(bed.shop());
    bed.connect(QDate(2024, 3, 15));
    TDM1 &dm = bed.dm();
    QCOMPARE(figure(dm, "Amount").toDouble(), 4.0);
    // Chosen before the insert, because the new movement takes its kind from it. The test itself
    // fills in only the quantity and the price.
    dm.MoveKind = MovementKind::Sale;
    dm.Moving.insert();
    // The insert has filled in the current good by itself.
    QCOMPARE(dm.Moving.fieldByName(QStringLiteral("GOOD"))->asInteger(), g.good);
    dm.Moving.fieldByName(QStringLiteral("AMOUNT"))->setValue(3);
    dm.Moving.fieldByName(QStringLiteral("PRICE"))->setValue(90);
    dm.Moving.post();
    // Written positive, stored negative by the server.
    QCOMPARE(dm.Moving.fieldByName(QStringLiteral("AMOUNT"))->asFloat(), -3.0);
    QCOMPARE(dm.Moving.fieldByName(QStringLiteral("AbsAmount"))->asFloat(), 3.0);
    // The stock falls from 4 to 1 and the quantity sold rises from 5 to 8.
    dm.RefreshAfterGoodChange(QStringLiteral("G"));
    QCOMPARE(figure(dm, "Amount").toDouble(), 1.0);
    QCOMPARE(figure(dm, "AmountSaled").toDouble(), 8.0);
    // 240 before plus 3 × 90 less 20 %.
    QCOMPARE(figure(dm, "SumMayPayed").toDouble(), 456.0);
}

// Opens the query behind a printed receipt for the current receipt. Its one good gives one line,
// with 10 × 100 = 1000 and, less 20 %, 800 for the consignor; the later sales and the repricing
// don't enter.
void tst_dm_figures::shouldComputeReceiptLinesForPrinting()
{
    ModuleTestBed bed;
    const OneGood g = fillOneGood(bed.shop());
    bed.connect();
    TDM1 &dm = bed.dm();
    // Both parameters are set before the query opens; the date is passed as null.
    dm.InvoiceRep.setParam(QStringLiteral("Invoice"), dm.Invoice.value(QStringLiteral("INVID")));
    dm.InvoiceRep.setParam(QStringLiteral("CurDate"), QVariant());
    dm.InvoiceRep.open();
    QCOMPARE(dm.InvoiceRep.recordCount(), 1);
    QCOMPARE(dm.InvoiceRep.fieldByName(QStringLiteral("NumName"))->asString(),
             QStringLiteral("1. Шуба"));
    QCOMPARE(dm.InvoiceRep.fieldByName(QStringLiteral("Sum_"))->asFloat(), 1000.0);
    QCOMPARE(dm.InvoiceRep.fieldByName(QStringLiteral("NeedPay"))->asFloat(), 800.0);
    dm.InvoiceRep.close();
    Q_UNUSED(g);
}

QTEST_GUILESS_MAIN(tst_dm_figures)
#include "tst_dm_figures.moc"
