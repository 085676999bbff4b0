// The debts and commission calculators over the data module on a real shop database, driven
// offscreen: the debts of one consignor and of all on a date, checked against the movements,
// after a payout and after its cancellation; the commission of a period; the results cleared
// by what changes them.

#include "data/TDM1.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/DateEdit.h"
#include "platform/resources/ResourceLibrary.h"
#include "reports/TrPeriodComboEdit.h"
#include "settle/RecordPayout.h"
#include "settle/TFormDebts.h"
#include "settle/TFormProfit.h"
#include "tests/db/DbTestEnv.h"
#include "tests/settle/SettleShop.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// Formats through the default locale that initTestCase() sets, so the expected text has the same
// form as the labels. Zero gives a text too, so a computed 0.0 differs from a cleared label.
QString money(double value)
{
    return QLocale().toCurrencyString(value);
}

// Opens the dialog on dm and waits until its window is active, because some tests type into it. If
// activation fails there is only a warning and the caller still gets the dialog. The caller owns
// it, and as a local of the test it is gone before cleanup() resets the shop.
template<class Dialog> std::unique_ptr<Dialog> shown(TDM1 &dm)
{
    std::unique_ptr<Dialog> dlg(new Dialog(nullptr, dm));
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    if (!QTest::qWaitForWindowActive(dlg.get()))
        qWarning("the dialog did not become active");
    return dlg;
}

} // namespace

class TestDebtsProfit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shouldOpenDebtsForCurrentConsignorOnWorkingDate();
    void shouldComputeDebtsAsTheMovementsGiveThem_data();
    void shouldComputeDebtsAsTheMovementsGiveThem();
    void shouldClearDebtsWhenDateOrConsignorChanges();
    void shouldOpenCommissionForMonthToWorkingDate();
    void shouldComputeCommissionOfPeriod_data();
    void shouldComputeCommissionOfPeriod();
    void shouldClearCommissionWhenConsignorChangesButNotPeriod();

private:
    // Made once for the whole run and declared before m_shop, so it is also destroyed after it.
    std::unique_ptr<DbTestEnv> m_env;
    std::unique_ptr<SettleShop> m_shop;
};

void TestDebtsProfit::initTestCase()
{
    // The amounts are compared as formatted text, so the locale must be fixed here and not taken
    // from the machine.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    m_env = std::make_unique<DbTestEnv>();
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
}

void TestDebtsProfit::init()
{
    // QtTest calls init() before each data row as well, so a payout recorded by one row is not
    // there for the next.
    m_shop = std::make_unique<SettleShop>(QStringLiteral("debts"));
}

void TestDebtsProfit::cleanup()
{
    m_shop.reset();
}

void TestDebtsProfit::shouldOpenDebtsForCurrentConsignorOnWorkingDate()
{
    // The consignor is made current before the dialog is built, because the dialog opens with him.
    m_shop->makeCurrent(2);
    auto dlg = shown<TFormDebts>(m_shop->dm());
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Задолженность"));
    QCOMPARE(dlg->BitBtn1->text(), QStringLiteral("&Рассчитать"));
    QCOMPARE(dlg->Client->displayText(), QStringLiteral("2. Петров"));
    QCOMPARE(dlg->DateEdit1->date(), SettleShop::workDate());
    QVERIFY(dlg->StaticText1->text().isEmpty());
    QVERIFY(dlg->StaticText1->alignment() & Qt::AlignRight);
    dlg->ClientNull->click();
    QCOMPARE(dlg->Client->displayText(), QStringLiteral("(Всем)"));
}

void TestDebtsProfit::shouldComputeDebtsAsTheMovementsGiveThem_data()
{
    QTest::addColumn<int>("client"); // 0: all
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("stage"); // before, paid, cancelled
    QTest::addColumn<double>("owed");
    const QDate end(2002, 8, 31);
    const QDate before(2002, 8, 30);
    // Consignor 1 has three sales: 170 + 84.99 + 510 = 764.99.
    QTest::newRow("one consignor, nothing paid") << 1 << end << "before" << 764.99;
    // Consignor 2 adds his single sale: 764.99 + 40 = 804.99.
    QTest::newRow("all, nothing paid") << 0 << end << "before" << 804.99;
    // By 30.06 only the first of the three sales, the one of 170, has been made.
    QTest::newRow("before the later sales") << 1 << QDate(2002, 6, 30) << "before" << 170.0;
    QTest::newRow("a consignor with nothing sold") << 3 << end << "before" << 0.0;
    QTest::newRow("one consignor, paid on 31.08") << 1 << end << "paid" << 0.0;
    QTest::newRow("all, one paid on 31.08") << 0 << end << "paid" << 40.0;
    // A payout counts from its own date on, so the one of 31.08 leaves the debt of 30.08 as it
    // was.
    QTest::newRow("the day before the payout") << 1 << before << "paid" << 764.99;
    QTest::newRow("after the payout was cancelled") << 1 << end << "cancelled" << 764.99;
}

void TestDebtsProfit::shouldComputeDebtsAsTheMovementsGiveThem()
{
    QFETCH(int, client);
    QFETCH(QDate, day);
    QFETCH(QString, stage);
    QFETCH(double, owed);
    TDM1 &dm = m_shop->dm();
    // The cancelled stage needs the payout as well, since there must be one to undo. The period
    // takes in all three sales of consignor 1.
    if (stage != QLatin1String("before"))
        RecordPayout(dm, 1, QDate(2002, 2, 1), QDate(2002, 8, 31), QDate(2002, 8, 31));
    if (stage == QLatin1String("cancelled"))
        m_shop->shop().exec(QStringLiteral("execute procedure DELETEPAYMENT(1, '2002-08-31')"));
    // The expected figure is checked against the movements first, so a wrong row is told apart
    // from a wrong dialog. QCOMPARE allows doubles a relative difference, which means that the 0.0
    // rows need exactly zero.
    QCOMPARE(m_shop->owedFromMovements(client, day), owed);
    // The value 0 is no consignor's number, so the dialog opens with consignor 1 and the button
    // then switches it to all.
    m_shop->makeCurrent(client == 0 ? 1 : client);
    auto dlg = shown<TFormDebts>(dm);
    if (client == 0)
        dlg->ClientNull->click();
    // The date has to be set before the click, because changing it clears the result.
    dlg->DateEdit1->setDate(day);
    dlg->BitBtn1->click();
    QCOMPARE(dlg->StaticText1->text(), money(owed));
    QVERIFY(dlg->isVisible());
}

void TestDebtsProfit::shouldClearDebtsWhenDateOrConsignorChanges()
{
    m_shop->makeCurrent(1);
    auto dlg = shown<TFormDebts>(m_shop->dm());
    dlg->BitBtn1->click();
    QCOMPARE(dlg->StaticText1->text(), money(764.99));
    dlg->DateEdit1->setDate(QDate(2002, 8, 1));
    QVERIFY(dlg->StaticText1->text().isEmpty());
    dlg->BitBtn1->click();
    // On 01.08 the sale of 510 has not been made yet: 764.99 - 510 = 254.99.
    QCOMPARE(dlg->StaticText1->text(), money(254.99));
    dlg->ClientNull->click();
    QVERIFY(dlg->StaticText1->text().isEmpty());
    dlg->BitBtn1->click();
    // The date stays at 01.08, so all consignors together give 254.99 + 40 = 294.99.
    QCOMPARE(dlg->StaticText1->text(), money(294.99));
    dlg->Client->setFocus();
    // Typing a number into the box chooses that consignor, which must clear the sum as the button
    // does.
    QTest::keyClicks(dlg->Client, QStringLiteral("2"));
    QVERIFY(dlg->StaticText1->text().isEmpty());
}

void TestDebtsProfit::shouldOpenCommissionForMonthToWorkingDate()
{
    m_shop->makeCurrent(1);
    auto dlg = shown<TFormProfit>(m_shop->dm());
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Комиссионные"));
    QCOMPARE(dlg->Client->displayText(), QStringLiteral("1. Иванов"));
    QCOMPARE(dlg->CEPeriod->StartDate(), QDate(2002, 8, 1));
    QCOMPARE(dlg->CEPeriod->EndDate(), SettleShop::workDate());
    // Only the two ends of the text are checked; the month name between them is left open.
    QVERIFY(dlg->CEPeriod->text().startsWith(QStringLiteral("за ")));
    QVERIFY(dlg->CEPeriod->text().endsWith(QStringLiteral(" 2002 года")));
    dlg->ClientNull->click();
    QCOMPARE(dlg->Client->displayText(), QStringLiteral("(Все)"));
    QVERIFY(dlg->StaticText1->text().isEmpty());
}

void TestDebtsProfit::shouldComputeCommissionOfPeriod_data()
{
    QTest::addColumn<int>("client"); // 0: all
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<double>("profit");
    // 3 x 200 = 600, and 15 % of it is 90.
    QTest::newRow("3 at 200 with 15 %") << 1 << QDate(2002, 8, 1) << QDate(2002, 8, 31) << 90.0;
    QTest::newRow("no sales in the period") << 1 << QDate(2002, 1, 1) << QDate(2002, 1, 31) << 0.0;
    // 99,99 sold, 84,99 paid out: the commission the statement prints.
    QTest::newRow("rounded per sale as the statement prints it")
        << 1 << QDate(2002, 7, 1) << QDate(2002, 7, 31) << 15.0;
    // The sales from June to August give 90 + 15 + 10 = 115. The commission of 30 on consignor 1's
    // first sale falls before June and is left out.
    QTest::newRow("all consignors' goods") << 0 << QDate(2002, 6, 1) << QDate(2002, 8, 31) << 115.0;
    QTest::newRow("a consignor with nothing sold")
        << 3 << QDate(2002, 1, 1) << QDate(2002, 12, 31) << 0.0;
}

void TestDebtsProfit::shouldComputeCommissionOfPeriod()
{
    QFETCH(int, client);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(double, profit);
    m_shop->makeCurrent(client == 0 ? 1 : client);
    auto dlg = shown<TFormProfit>(m_shop->dm());
    if (client == 0)
        dlg->ClientNull->click();
    TrPeriod period;
    period.setStartDate(from);
    period.setEndDate(to);
    dlg->CEPeriod->setPeriod(period);
    dlg->BitBtn1->click();
    QCOMPARE(dlg->StaticText1->text(), money(profit));
    // The query must be closed again once the sum is on the label.
    QVERIFY(!dlg->Query1.isActive());
    QVERIFY(dlg->isVisible());
}

void TestDebtsProfit::shouldClearCommissionWhenConsignorChangesButNotPeriod()
{
    m_shop->makeCurrent(1);
    auto dlg = shown<TFormProfit>(m_shop->dm());
    dlg->BitBtn1->click();
    // No period is set here: the one the dialog opens with, August up to the working date, already
    // gives 90.
    QCOMPARE(dlg->StaticText1->text(), money(90));
    TrPeriod period;
    period.setStartDate(QDate(2002, 1, 1));
    period.setEndDate(QDate(2002, 1, 31));
    dlg->CEPeriod->setPeriod(period);
    // January has no sales and would give 0.0, so the old 90 shows that a new period alone neither
    // clears nor recomputes the sum.
    QCOMPARE(dlg->StaticText1->text(), money(90));
    dlg->ClientNull->click();
    QVERIFY(dlg->StaticText1->text().isEmpty());
}

// QTEST_MAIN supplies the application object that the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestDebtsProfit)
#include "tst_debtsprofit.moc"
