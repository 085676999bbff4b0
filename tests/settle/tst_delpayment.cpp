// Cancelling a payout over the data module on a real shop database, driven offscreen: the
// consignor's payout dates latest first, another consignor's dates or none, the payout undone
// by the server and no longer offered, and the consignor window's totals recomputed.

#include "data/TDM1.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/resources/ResourceLibrary.h"
#include "settle/RecordPayout.h"
#include "settle/TFormDelPayment.h"
#include "tests/db/DbTestEnv.h"
#include "tests/settle/SettleShop.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

// Every test starts with the two payouts that init() records for consignor 1, so the expected
// dates and paid sales below all build on them.
class TestDelPayment : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shouldOfferPayoutDatesLatestFirst();
    void shouldRefillDatesForAnotherConsignor_data();
    void shouldRefillDatesForAnotherConsignor();
    void shouldCancelChosenPayoutAndNoLongerOfferIt();

private:
    std::unique_ptr<TFormDelPayment> makeDialog(int client);
    QStringList offered(TFormDelPayment &dlg);

    // Shared by all tests of the run, while the shop below is replaced for each of them.
    std::unique_ptr<DbTestEnv> m_env;
    std::unique_ptr<SettleShop> m_shop;
};

void TestDelPayment::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    m_env = std::make_unique<DbTestEnv>();
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
}

void TestDelPayment::init()
{
    m_shop = std::make_unique<SettleShop>(QStringLiteral("delpayment"));
    // Consignor 1 paid on 10.05.2002 (the kettle) and on 15.08.2002 (the cup and the iron).
    TDM1 &dm = m_shop->dm();
    // The two periods do not overlap, so the three sales are split over two payout dates. A test
    // can then cancel one payout and see that the other stays.
    RecordPayout(dm, 1, QDate(2002, 2, 1), QDate(2002, 4, 30), QDate(2002, 5, 10));
    RecordPayout(dm, 1, QDate(2002, 5, 1), QDate(2002, 8, 15), QDate(2002, 8, 15));
}

void TestDelPayment::cleanup()
{
    m_shop.reset();
}

// Makes the consignor current first, because the dialog fills its payout dates for him on opening.
// The returned dialog works on the shop's data module, so it must be destroyed before cleanup()
// resets the shop.
std::unique_ptr<TFormDelPayment> TestDelPayment::makeDialog(int client)
{
    m_shop->makeCurrent(client);
    std::unique_ptr<TFormDelPayment> dlg(new TFormDelPayment(nullptr, m_shop->dm()));
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    if (!QTest::qWaitForWindowActive(dlg.get()))
        qWarning("the dialog did not become active");
    return dlg;
}

// Keeps the order of the box, so a comparison with the result checks the sorting as well as the
// dates.
QStringList TestDelPayment::offered(TFormDelPayment &dlg)
{
    QStringList dates;
    for (int i = 0; i < dlg.PayDate->count(); ++i)
        dates << dlg.PayDate->itemText(i);
    return dates;
}

void TestDelPayment::shouldOfferPayoutDatesLatestFirst()
{
    auto dlg = makeDialog(1);
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Отмена выплаты денег"));
    QCOMPARE(dlg->Client->displayText(), QStringLiteral("1. Иванов"));
    // init() records the older payout first, so this order is not simply the order of entry.
    QCOMPARE(offered(*dlg),
             QStringList({QStringLiteral("15.08.2002"), QStringLiteral("10.05.2002")}));
    QCOMPARE(dlg->PayDate->currentText(), QStringLiteral("15.08.2002"));
    QCOMPARE(dlg->payDate(), QDate(2002, 8, 15));
    QVERIFY(dlg->BitBtn1->isEnabled());
}

void TestDelPayment::shouldRefillDatesForAnotherConsignor_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("dates");
    // An empty list stands for a consignor without payouts, for whom the button must be disabled.
    QTest::newRow("a consignor without payouts") << "2" << QStringList();
    QTest::newRow("paid on one day") << "3" << QStringList{QStringLiteral("25.08.2002")};
}

void TestDelPayment::shouldRefillDatesForAnotherConsignor()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, dates);
    // Сидоров sold his vase and was paid on 25.08.2002.
    ShopDb &shop = m_shop->shop();
    // The query relies on consignor 3 having one good in the shop, the vase.
    const int vase = shop.value(QStringLiteral("select GOODID from GOOD where CLIENT = 3")).toInt();
    // The sale of 20.08 lies within the August period of the payout below, so there is something
    // to pay out.
    shop.addMove(vase, shop.saleOp(), QDate(2002, 8, 20), shop.mainDepart(), 1, 70);
    RecordPayout(m_shop->dm(), 3, QDate(2002, 8, 1), QDate(2002, 8, 31), QDate(2002, 8, 25));
    // The dialog opens with consignor 1 and his two dates, so the typed number has to replace a
    // filled list.
    auto dlg = makeDialog(1);
    dlg->Client->setFocus();
    QTest::keyClicks(dlg->Client, typed);
    QCOMPARE(dlg->Client->keyValue().toInt(), typed.toInt());
    // The consignor table follows the box.
    QCOMPARE(m_shop->dm().Client.value(QStringLiteral("ID")).toInt(), typed.toInt());
    QCOMPARE(offered(*dlg), dates);
    QCOMPARE(dlg->BitBtn1->isEnabled(), !dates.isEmpty());
    // For an empty list value(0) gives an empty string, which is also the current text of an empty
    // box, so one check serves both rows.
    QCOMPARE(dlg->PayDate->currentText(), dates.value(0));
}

void TestDelPayment::shouldCancelChosenPayoutAndNoLongerOfferIt()
{
    ModuleTestBed &bed = m_shop->bed();
    bed.clientWindow.open = true;
    const QStringList before = m_shop->paidSales();
    // init() paid three sales: one on 10.05.2002 and two on 15.08.2002.
    QCOMPARE(before.size(), 3);
    // Declared outside the block below, because it is compared after the dialog has been
    // destroyed.
    int computed = 0;
    TDM1 &dm = m_shop->dm();
    // The iron, paid out on 15.08.2002, shows its payout.
    QVERIFY(dm.Good.locate(QStringLiteral("CLIENTNUMBER"), 2));
    QCOMPARE(dm.Good.value(QStringLiteral("SumPayed")).toDouble(), 510.0);
    {
        auto dlg = makeDialog(1);
        // The totals are switched on and the counter is read only after the dialog has opened, so
        // just the recomputing caused by the cancellation is counted.
        bed.clientWindow.totalsShown = true;
        computed = bed.clientWindow.totalsComputed;
        // No date is picked, so the preselected latest one, 15.08.2002, is cancelled.
        dlg->BitBtn1->click();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QVERIFY(!dlg->isVisible());
    }
    // The kettle's payout of 10.05.2002 stays, the two of 15.08.2002 are undone.
    QCOMPARE(m_shop->paidSales(),
             QStringList{QStringLiteral("%1 10.05.2002 170").arg(m_shop->kettleSale)});
    // The check asks for at least one more computation and does not fix how many there are.
    QVERIFY(bed.clientWindow.totalsComputed > computed);
    QVERIFY(!dm.Tarn.inTransaction());
    // The goods show it at once: the iron is no longer paid out.
    QVERIFY(dm.Good.locate(QStringLiteral("CLIENTNUMBER"), 2));
    QVERIFY(dm.Good.value(QStringLiteral("SumPayed")).toDouble() == 0);
    // A new dialog has to read the dates afresh, and only the older payout is left.
    auto again = makeDialog(1);
    QCOMPARE(offered(*again), QStringList{QStringLiteral("10.05.2002")});
}

QTEST_MAIN(TestDelPayment)
#include "tst_delpayment.moc"
