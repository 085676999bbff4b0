// The repricing dialog over the data module on a real shop database, driven offscreen: the
// worked example and "Выполнить" by the percentage, the question for one consignor or all,
// Cancel to it, the prices written by the server and read back, and a failing repricing that
// is rolled back whole while the dialog stays open.

#include "app/shell/AppMessageBox.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "moving/PriceWindows.h"
#include "moving/TFormRecalcPrice.h"
#include "platform/controls/CalcEdit.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/DateEdit.h"
#include "platform/controls/InputErrors.h"
#include "platform/dataset/Field.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/sql/Database.h"
#include "tests/db/DbTestEnv.h"
#include "tests/fixtures/FormPart.h"
#include "tests/moving/PriceTestShop.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// Tests the repricing dialog against a fresh shop database per test, from the percentage typed in
// to the price rows the server holds afterwards. The dialog is shown without blocking, so a test
// types into it directly; only the message boxes it opens block, and their answers have to be
// armed with whenModal or answerBoxes before BitBtn1 is clicked. Results are checked on two sides,
// by a direct query through repricings and through the datasets of the data module. This date
// differs from the working date of the shop, which keeps new rows apart from the prices already
// there.
const QDate kRepricingDay(2024, 3, 20);

// The repricing rows the server wrote on the repricing day, "good price" in good order.
QStringList repricings(ShopDb &shop)
{
    // Stays empty when the day has no repricing rows, which is what the rollback test expects.
    QStringList rows;
    // FIRSTPRICE '0' leaves out first prices set on the same day. The fixed order by good lets
    // callers compare whole lists.
    for (const QVariantList &r : shop.query(
             QStringLiteral("select GOOD, PRICE from PRICE where SETDATE = ? and FIRSTPRICE = '0' "
                            "order by GOOD"),
             {kRepricingDay}))
        rows << QStringLiteral("%1 %2").arg(r.at(0).toInt()).arg(r.at(1).toDouble());
    return rows;
}

} // namespace

// init and cleanup run around every data row, so no row sees prices written by another.
class TestRecalcPrice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shouldStartForAllConsignorsOnWorkingDayWithExecuteDisabled();
    void shouldShowExampleAndEnableExecuteByPercentage_data();
    void shouldShowExampleAndEnableExecuteByPercentage();
    void shouldRefusePercentageOutOfRangeKeepingInput_data();
    void shouldRefusePercentageOutOfRangeKeepingInput();
    void shouldClearConsignorByButtonAndDelete();
    void shouldAskAndChangeNothingOnCancel_data();
    void shouldAskAndChangeNothingOnCancel();
    void shouldRepriceGoodsInStockOnOk_data();
    void shouldRepriceGoodsInStockOnOk();
    void shouldRollBackFailedRepricingAndStayOpen();

private:
    // The caller owns the dialog. As a local of the test it is gone before cleanup drops the shop
    // whose data module it uses.
    std::unique_ptr<TFormRecalcPrice> makeDialog();
    void setRound(int decimals);
    void typePercent(TFormRecalcPrice *dlg, const QString &text);
    void answerBoxes(QStringList &boxes, QObject *context);

    std::unique_ptr<DbTestEnv> m_env;
    std::unique_ptr<PriceTestShop> m_shop;
    // Collects the messages of refused inputs in place of showing them; emptied in init.
    QStringList m_inputErrors;
};

void TestRecalcPrice::initTestCase()
{
    // Set before any widget exists: the tests type and expect a decimal comma, as in 12,5.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    m_env = std::make_unique<DbTestEnv>();
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    SetApplicationTitle(QStringLiteral("Магазин"));
    // Keeping the message lets a test check that a refused input was reported exactly once, or
    // that nothing was reported.
    ctl::InputErrors::setReporter(
        [this](QWidget *, const QString &message) { m_inputErrors << message; });
}

void TestRecalcPrice::init()
{
    m_inputErrors.clear();
    m_shop = std::make_unique<PriceTestShop>(QStringLiteral("recalc"));
}

void TestRecalcPrice::cleanup()
{
    m_shop.reset();
}

std::unique_ptr<TFormRecalcPrice> TestRecalcPrice::makeDialog()
{
    // The dialog gets the data module of this test's shop, so settings changed through setRound
    // must be made before or be read again by it.
    std::unique_ptr<TFormRecalcPrice> dlg(new TFormRecalcPrice(nullptr, m_shop->dm()));
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    // Only a warning, because QVERIFY returns without a value and cannot be used in a function
    // that returns the dialog.
    if (!QTest::qWaitForWindowActive(dlg.get()))
        qWarning("the repricing dialog did not become active");
    return dlg;
}

void TestRecalcPrice::setRound(int decimals)
{
    // Written straight to the database, so the Config dataset has to be refreshed before the data
    // module sees the new rounding.
    m_shop->shop().exec(QStringLiteral("update CONFIG set ROUND = ?"), {decimals});
    m_shop->dm().Config.refresh();
}

void TestRecalcPrice::typePercent(TFormRecalcPrice *dlg, const QString &text)
{
    FormPart<ctl::CalcEdit>(*dlg, "Percent")->setFocus();
    // With everything selected the keys replace the old percentage. An empty text is entered by
    // deleting the selection, as typing nothing would leave the old number.
    FormPart<ctl::CalcEdit>(*dlg, "Percent")->selectAll();
    if (text.isEmpty())
        QTest::keyClick(FormPart<ctl::CalcEdit>(*dlg, "Percent"), Qt::Key_Delete);
    else
        QTest::keyClicks(FormPart<ctl::CalcEdit>(*dlg, "Percent"), text);
}

void TestRecalcPrice::shouldStartForAllConsignorsOnWorkingDayWithExecuteDisabled()
{
    auto dlg = makeDialog();
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Переоценка товаров"));
    QCOMPARE(FormPart<ctl::DBLookupCombo>(*dlg, "Client")->displayText(), QStringLiteral("(Все)"));
    // "(Все)" is only the text shown for a null key; null is what stands for all consignors.
    QVERIFY(FormPart<ctl::DBLookupCombo>(*dlg, "Client")->keyValue().isNull());
    // Every consignor is offered by number and name.
    QCOMPARE(FormPart<ctl::DBLookupCombo>(*dlg, "Client")->listCount(), 2);
    // The list counts from 0, so 1 is the second consignor.
    QCOMPARE(FormPart<ctl::DBLookupCombo>(*dlg, "Client")->listText(1),
             QStringLiteral("2. Петров"));
    QCOMPARE(FormPart<ctl::CalcEdit>(*dlg, "Percent")->text(), QStringLiteral("0"));
    QCOMPARE(FormPart<ctl::DateEdit>(*dlg, "DateEdit1")->date(), PriceTestShop::workDate());
    QCOMPARE(FormPart<QLabel>(*dlg, "Label4")->text(), QStringLiteral("100"));
    QCOMPARE(FormPart<QLabel>(*dlg, "Label5")->text(), QStringLiteral("100"));
    QCOMPARE(dlg->BitBtn1->text(), QStringLiteral("Выполнить"));
    // At 0 % there is nothing to reprice, so the dialog opens with the button disabled.
    QVERIFY(!dlg->BitBtn1->isEnabled());
}

void TestRecalcPrice::shouldShowExampleAndEnableExecuteByPercentage_data()
{
    QTest::addColumn<int>("round");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("newPrice");
    QTest::addColumn<bool>("enabled");
    // The example always starts from 100: 10 % up gives 110, and the whole-unit rounding changes
    // nothing.
    QTest::newRow("raise by 10") << 0 << "10"
                                 << "110" << true;
    QTest::newRow("lower by 15") << 0 << "-15"
                                 << "85" << true;
    QTest::newRow("no change") << 0 << "0"
                               << "100" << false;
    // An emptied edit counts as 0 %: the price stays at 100 and the button is disabled.
    QTest::newRow("emptied") << 0 << ""
                             << "100" << false;
    QTest::newRow("12,5 to two decimals") << 2 << "12,5"
                                          << "112,5" << true;
    // 100 plus 12,5 % is 112,5. Rounding half to even would give 112, so 113 fixes the direction.
    QTest::newRow("12,5 to whole units, half away from zero") << 0 << "12,5"
                                                              << "113" << true;
    // A negative setting rounds left of the decimal point: -1 takes 112,5 to the nearest ten, 110.
    QTest::newRow("12,5 to tens") << -1 << "12,5"
                                  << "110" << true;
    // The lowest percentage accepted: the price falls to 0 and the button is still enabled. One
    // less, -101, is refused in the test below.
    QTest::newRow("all the way down stays unrounded") << 0 << "-100"
                                                      << "0" << true;
}

void TestRecalcPrice::shouldShowExampleAndEnableExecuteByPercentage()
{
    QFETCH(int, round);
    QFETCH(QString, percent);
    QFETCH(QString, newPrice);
    QFETCH(bool, enabled);
    // Comes before makeDialog, so the dialog opens with the rounding of this row.
    setRound(round);
    auto dlg = makeDialog();
    // Another percentage first, so that the change to this one is seen.
    typePercent(dlg.get(), "7");
    QVERIFY(dlg->BitBtn1->isEnabled());
    typePercent(dlg.get(), percent);
    // While typing, and after the number is taken on leaving the edit.
    QCOMPARE(FormPart<QLabel>(*dlg, "Label5")->text(), newPrice);
    QCOMPARE(dlg->BitBtn1->isEnabled(), enabled);
    // Moving to the date takes the percentage; example and button must not change by that, or
    // typing and taking would compute differently.
    FormPart<ctl::DateEdit>(*dlg, "DateEdit1")->setFocus();
    QCOMPARE(FormPart<QLabel>(*dlg, "Label5")->text(), newPrice);
    QCOMPARE(dlg->BitBtn1->isEnabled(), enabled);
    QCOMPARE(FormPart<QLabel>(*dlg, "Label4")->text(), QStringLiteral("100"));
    // An empty percentage and the limit of -100 are valid input and must not be reported.
    QVERIFY(m_inputErrors.isEmpty());
}

void TestRecalcPrice::shouldRefusePercentageOutOfRangeKeepingInput_data()
{
    QTest::addColumn<QString>("percent");
    // The first whole numbers beyond each end of the accepted range, and a text that is no number
    // at all.
    QTest::newRow("below -100") << "-101";
    QTest::newRow("above 10000") << "10001";
    QTest::newRow("no number") << "ten";
}

void TestRecalcPrice::shouldRefusePercentageOutOfRangeKeepingInput()
{
    QFETCH(QString, percent);
    auto dlg = makeDialog();
    // Gives the dialog an accepted percentage to fall back to, so a refused one can be told from a
    // missing one.
    typePercent(dlg.get(), "10");
    FormPart<ctl::DateEdit>(*dlg, "DateEdit1")->setFocus();
    const int before = m_shop->priceCount();
    typePercent(dlg.get(), percent);
    FormPart<ctl::DateEdit>(*dlg, "DateEdit1")->setFocus();
    // Handles events still queued, so a second report of the same error would be counted too.
    QApplication::processEvents();
    QCOMPARE(m_inputErrors.size(), 1);
    // The refused text stays in the edit for the user to correct.
    QCOMPARE(FormPart<ctl::CalcEdit>(*dlg, "Percent")->text(), percent);
    // The last accepted percentage stands; "Выполнить" takes nothing that was refused.
    QCOMPARE(FormPart<QLabel>(*dlg, "Label5")->text(), QStringLiteral("110"));
    bool asked = false;
    // Nothing should ask here; a box that comes all the same is noted and rejected so that it
    // cannot block the click.
    whenModal<QMessageBox>(
        [&asked](QMessageBox *box) {
            asked = true;
            box->reject();
        },
        dlg.get());
    dlg->BitBtn1->click();
    QApplication::processEvents();
    QVERIFY(!asked);
    // The dialog stays open with the bad input, and no price row was added.
    QVERIFY(dlg->isVisible());
    QCOMPARE(m_shop->priceCount(), before);
}

void TestRecalcPrice::shouldClearConsignorByButtonAndDelete()
{
    auto dlg = makeDialog();
    // Pass 0 uses the button, pass 1 the Delete key. Both must lead to the same null key.
    for (int way = 0; way < 2; ++way) {
        // Chosen anew in each pass, since the first one has cleared it.
        FormPart<ctl::DBLookupCombo>(*dlg, "Client")->setKeyValue(2);
        QCOMPARE(FormPart<ctl::DBLookupCombo>(*dlg, "Client")->displayText(),
                 QStringLiteral("2. Петров"));
        if (way == 0) {
            FormPart<QToolButton>(*dlg, "SBClear")->click();
        } else {
            // The key goes to the combo, which gets the focus first as it would from a user.
            FormPart<ctl::DBLookupCombo>(*dlg, "Client")->setFocus();
            QTest::keyClick(FormPart<ctl::DBLookupCombo>(*dlg, "Client"), Qt::Key_Delete);
        }
        QVERIFY(FormPart<ctl::DBLookupCombo>(*dlg, "Client")->keyValue().isNull());
        QCOMPARE(FormPart<ctl::DBLookupCombo>(*dlg, "Client")->displayText(),
                 QStringLiteral("(Все)"));
    }
}

void TestRecalcPrice::shouldAskAndChangeNothingOnCancel_data()
{
    QTest::addColumn<QVariant>("client");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("question");
    // The text names all consignors when the key is null. The \r characters are the line breaks of
    // the message and part of the comparison.
    QTest::newRow("all consignors")
        << QVariant() << "10"
        << "Будет произведена переоценка цен товаров\rВСЕХ комитентов на 10%.\r\rПродолжить?";
    // With a key the question names number and consignor, and the percentage keeps its sign and
    // decimal comma.
    QTest::newRow("one consignor")
        << QVariant(1) << "-12,5"
        << "Будет произведена переоценка цен товаров\rкомитента 1. Иванов на -12,5%.\r\r"
           "Продолжить?";
}

void TestRecalcPrice::shouldAskAndChangeNothingOnCancel()
{
    QFETCH(QVariant, client);
    QFETCH(QString, percent);
    QFETCH(QString, question);
    auto dlg = makeDialog();
    FormPart<ctl::DBLookupCombo>(*dlg, "Client")->setKeyValue(client);
    typePercent(dlg.get(), percent);
    // Rows and count are both kept: the count shows added rows, the kettle's rows show a changed
    // one.
    const QStringList before = m_shop->priceRows(m_shop->kettle);
    const int count = m_shop->priceCount();
    QString asked;
    QString title;
    whenModal<QMessageBox>(
        [&](QMessageBox *box) {
            asked = box->text();
            title = box->windowTitle();
            box->button(QMessageBox::Cancel)->click();
        },
        dlg.get());
    // click() does not move the focus, so the percentage has not been left yet; the question has
    // to show it nevertheless.
    dlg->BitBtn1->click();
    QCOMPARE(asked, question);
    QCOMPARE(title, QStringLiteral("Магазин"));
    QCOMPARE(dlg->result(), int(QDialog::Rejected));
    // Cancel to the question closes the dialog too. Rejected is also the result of a QDialog that
    // has not finished, so only the visibility proves the closing.
    QVERIFY(!dlg->isVisible());
    QCOMPARE(m_shop->priceCount(), count);
    QCOMPARE(m_shop->priceRows(m_shop->kettle), before);
}

void TestRecalcPrice::shouldRepriceGoodsInStockOnOk_data()
{
    QTest::addColumn<QVariant>("client");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QStringList>("goods"); // kettle, iron, table: the new price, or "-"
    // From 120 the kettle goes to 132, from 200 the iron to 220 and from 50 the table to 55.
    QTest::newRow("all consignors up 10")
        << QVariant() << "10" << QStringList({"132", "220", "55"});
    // 120 less 15 % is 102 and 200 less 15 % is 170. The table belongs to consignor 2 and must get
    // no row, which "-" stands for.
    QTest::newRow("consignor 1 down 15")
        << QVariant(1) << "-15" << QStringList({"102", "170", "-"});
    QTest::newRow("consignor 2 up 10") << QVariant(2) << "10" << QStringList({"-", "-", "55"});
}

void TestRecalcPrice::shouldRepriceGoodsInStockOnOk()
{
    QFETCH(QVariant, client);
    QFETCH(QString, percent);
    QFETCH(QStringList, goods);
    TDM1 &dm = m_shop->dm();
    setRound(0);
    // Puts the goods dataset on the kettle, whose price is read at the end.
    m_shop->makeCurrent(1, 1);
    auto dlg = makeDialog();
    FormPart<ctl::DBLookupCombo>(*dlg, "Client")->setKeyValue(client);
    typePercent(dlg.get(), percent);
    // Leaving the percentage takes it, and selecting the date makes the typed one replace the
    // working date.
    FormPart<ctl::DateEdit>(*dlg, "DateEdit1")->setFocus();
    FormPart<ctl::DateEdit>(*dlg, "DateEdit1")->selectAll();
    QTest::keyClicks(FormPart<ctl::DateEdit>(*dlg, "DateEdit1"),
                     kRepricingDay.toString("dd.MM.yyyy"));
    // The price journal is open with every row read.
    if (!dm.Price.isActive())
        dm.Price.open();
    // Without a filter every price row is loaded before the repricing, so rows found later can
    // only come from a reread.
    dm.Price.setFilter(QString());
    dm.Price.fetchAll();
    QStringList boxes;
    // Must precede the click, which does not return while the question is open.
    answerBoxes(boxes, dlg.get());
    dlg->BitBtn1->click();
    // One box is the question alone; a second one would be an error.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    QStringList expected;
    // Same order as the goods column. The query sorts by good, so the comparison relies on these
    // ids ascending.
    const int ids[] = {m_shop->kettle, m_shop->iron, m_shop->table};
    for (int i = 0; i < 3; ++i)
        if (goods.at(i) != QLatin1String("-"))
            expected << QStringLiteral("%1 %2").arg(ids[i]).arg(goods.at(i));
    QCOMPARE(repricings(m_shop->shop()), expected);
    // ... and shows the new rows without being asked.
    QStringList shown;
    // Reads the journal to its end again, so the loop below meets new rows wherever they stand.
    dm.Price.fetchAll();
    for (dm.Price.first(); !dm.Price.eof(); dm.Price.next())
        if (dm.Price.value(QStringLiteral("SETDATE")).toDate() == kRepricingDay &&
            dm.Price.value(QStringLiteral("FIRSTPRICE")).toString() == QLatin1String("0"))
            shown << QStringLiteral("%1 %2")
                         .arg(dm.Price.value(QStringLiteral("GOOD")).toInt())
                         .arg(dm.Price.value(QStringLiteral("PRICE")).toDouble());
    // The journal has its own order, so both lists are sorted as text before they are compared.
    shown.sort();
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    QCOMPARE(shown, sortedExpected);
    // The repricing has ended its transaction and left none open on the shared data module.
    QVERIFY(!dm.Tarn.inTransaction());
    // The goods were refreshed: the kettle's working-date price is the one of before, and its
    // price on the repricing day is the new one.
    QCOMPARE(dm.Good.fieldByName("Price")->asFloat(), 120.0);
    // The date is changed first, then the procedures are prepared for it, and only then are the
    // goods read again; a refresh before that would still show the price of the old date.
    WorkDate = kRepricingDay;
    dm.PrepareGoodProcedures();
    dm.Good.refresh();
    // When consignor 2 alone is repriced the kettle has no new row, so its 120 still holds on the
    // repricing day.
    QCOMPARE(dm.Good.fieldByName("Price")->asFloat(),
             goods.at(0) == QLatin1String("-") ? 120.0 : goods.at(0).toDouble());
}

void TestRecalcPrice::shouldRollBackFailedRepricingAndStayOpen()
{
    TDM1 &dm = m_shop->dm();
    ShopDb &shop = m_shop->shop();
    // While the sequence stands at 1 the server refuses the second repricing row of a
    // transaction: the first is written by then, and must go with the rest.
    shop.exec(QStringLiteral("create sequence PRICE_REFUSE_ON"));
    shop.exec(QStringLiteral("alter sequence PRICE_REFUSE_ON restart with 1"));
    shop.exec(QStringLiteral("create exception PRICE_REFUSED 'Цена не принята'"));
    // The count lives in the context of the transaction: it is null at first, taken as 0, so row
    // one makes n 1 and passes, and row two makes it 2 and raises the exception. A new transaction
    // counts from the start. gen_id with step 0 reads the sequence without moving it, and first
    // prices are not counted.
    shop.exec(QStringLiteral(
        "create trigger PRICE_REFUSE for PRICE before insert as\n"
        "declare variable n integer;\n"
        "begin\n"
        "  if (new.FIRSTPRICE = '0' and gen_id(PRICE_REFUSE_ON, 0) = 1) then begin\n"
        "    n = coalesce(cast(rdb$get_context('USER_TRANSACTION', 'N') as integer), 0) + 1;\n"
        "    rdb$set_context('USER_TRANSACTION', 'N', n);\n"
        "    if (n = 2) then exception PRICE_REFUSED;\n"
        "  end\n"
        "end"));
    // Taken before the attempt, to show that the row written ahead of the refusal is gone as well.
    const int count = m_shop->priceCount();
    auto dlg = makeDialog();
    typePercent(dlg.get(), "10");
    FormPart<ctl::DateEdit>(*dlg, "DateEdit1")->setFocus();
    FormPart<ctl::DateEdit>(*dlg, "DateEdit1")->selectAll();
    QTest::keyClicks(FormPart<ctl::DateEdit>(*dlg, "DateEdit1"),
                     kRepricingDay.toString("dd.MM.yyyy"));
    QStringList boxes;
    answerBoxes(boxes, dlg.get());
    dlg->BitBtn1->click();
    // Waits with events running, as the error box may come only after the click has returned.
    QTRY_COMPARE(boxes.size(), 2);
    QVERIFY(boxes.at(0).startsWith(QStringLiteral("Будет произведена переоценка")));
    // The server's own text has to reach the user inside the error message.
    QVERIFY(boxes.at(1).contains(QStringLiteral("Цена не принята")));
    QVERIFY(dlg->isVisible());
    // Rejected here is just the result of a dialog still open; the visibility checked above tells
    // it from a cancelled one.
    QCOMPARE(dlg->result(), int(QDialog::Rejected));
    QVERIFY(!dm.Tarn.inTransaction());
    QCOMPARE(m_shop->priceCount(), count);
    QCOMPARE(repricings(shop), QStringList());

    // Once the server takes the rows again the same dialog reprices.
    shop.exec(QStringLiteral("alter sequence PRICE_REFUSE_ON restart with 0"));
    // Emptied so that the next count covers the second attempt alone.
    boxes.clear();
    // Armed anew, because the second attempt asks its question again.
    answerBoxes(boxes, dlg.get());
    dlg->BitBtn1->click();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    // Kettle, iron and table, all goods in stock of both consignors; the trigger is still there
    // but lets the rows through.
    QCOMPARE(repricings(shop).size(), 3);
}

void TestRecalcPrice::answerBoxes(QStringList &boxes, QObject *context)
{
    // OK to the question; any box after it (an error) is closed after its text is kept. The
    // polling ends with the context (the dialog of the test).
    whenModal<QMessageBox>(
        [&boxes, context](QMessageBox *box) {
            boxes << box->text();
            // Armed before OK is pressed, since the error can appear while that click is still
            // being handled.
            whenModal<QMessageBox>(
                [&boxes](QMessageBox *error) {
                    boxes << error->text();
                    error->accept();
                },
                context, 499);
            // A box without an OK button is accepted directly, so it does not stay open and block
            // the test.
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->accept();
        },
        context);
}

QTEST_MAIN(TestRecalcPrice)
#include "tst_recalcprice.moc"
