// The settlement windows as the assembled program opens them: the main window's commands and
// the consignor window's payout button reach them through the program's services, each the
// window it names, none of them disabled for want of a window.

#include "app/AppServices.h"
#include "app/ProgramDialog.h"
#include "data/TDM1.h"
#include "platform/resources/ResourceLibrary.h"
#include "settle/TFormDebts.h"
#include "settle/TFormDelPayment.h"
#include "settle/TFormPayment.h"
#include "settle/TFormProfit.h"
#include "tests/db/DbTestEnv.h"
#include "tests/settle/SettleShop.h"

#include <QtTest>
#include <memory>

// These tests need no main window or login: they ask AppServices directly and hand the dialogs the
// data module of a SettleShop made once in initTestCase().
class TestSettleWiring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shouldOpenEachSettlementDialogFromTheProgram_data();
    void shouldOpenEachSettlementDialogFromTheProgram();
    void shouldOfferThePayoutToTheConsignorWindow();

private:
    // Declared before m_shop so that it is destroyed after it: members go in reverse order, and
    // the environment outlives the shop opened within it.
    std::unique_ptr<DbTestEnv> m_env;
    std::unique_ptr<SettleShop> m_shop;
};

void TestSettleWiring::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    m_env = std::make_unique<DbTestEnv>();
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    m_shop = std::make_unique<SettleShop>(QStringLiteral("wiring"));
}

void TestSettleWiring::shouldOpenEachSettlementDialogFromTheProgram_data()
{
    QTest::addColumn<int>("dialog");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("title");
    // The enum value travels as an int because the column is declared as int; the test casts it
    // back to ProgramDialog.
    QTest::newRow("payout") << int(ProgramDialog::Payment) << "TFormPayment"
                            << "Выплата денег";
    QTest::newRow("cancelling a payout") << int(ProgramDialog::DelPayment) << "TFormDelPayment"
                                         << "Отмена выплаты денег";
    QTest::newRow("debts") << int(ProgramDialog::Debts) << "TFormDebts"
                           << "Задолженность";
    QTest::newRow("commission") << int(ProgramDialog::Profit) << "TFormProfit"
                                << "Комиссионные";
}

void TestSettleWiring::shouldOpenEachSettlementDialogFromTheProgram()
{
    QFETCH(int, dialog);
    QFETCH(QString, className);
    QFETCH(QString, title);
    AppServices services;
    const auto which = ProgramDialog(dialog);
    QVERIFY(services.hasDialog(which));
    // The dialog is created without a parent, so the unique_ptr is its sole owner and deletes it
    // at the end of the row. It is not shown.
    std::unique_ptr<QDialog> dlg(services.createDialog(which, nullptr, m_shop->dm()));
    QVERIFY(dlg);
    // The meta-object gives the class of the object actually built, though it is held as a plain
    // QDialog. A window registered under the wrong dialog value fails here even if the titles
    // happened to agree.
    QCOMPARE(QString::fromLatin1(dlg->metaObject()->className()), className);
    QCOMPARE(dlg->windowTitle(), title);
}

// The payout is asked for here as a ProgramWindow, a different enum from the ProgramDialog used
// above. The test checks availability alone and opens no window.
void TestSettleWiring::shouldOfferThePayoutToTheConsignorWindow()
{
    AppServices services;
    QVERIFY(services.isAvailable(ProgramWindow::Payment));
}

QTEST_MAIN(TestSettleWiring)
#include "tst_settlewiring.moc"
