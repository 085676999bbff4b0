// The movement selection dialog over the data module on a real shop database, driven
// offscreen: the filter texts of the conditions built exactly (the documented examples among
// them) and the rows they give, a selection that matches nothing (the working day again, the
// warning, the dialog left open), "Отменить", the operation or class exclusion, the pressed
// find button, the consignor, receipt document and good chosen by number or by the goods
// lookup, and the dialog kept with its settings between uses.

#include "app/shell/AppMessageBox.h"
#include "app/shell/TMainFormMDI.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "goods/TFormFindGood.h"
#include "moving/MoveListFilter.h"
#include "moving/MoveListFindButton.h"
#include "moving/MoveListWindow.h"
#include "moving/TFormMoveFind.h"
#include "moving/TFormMoveList.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/NumberEdit.h"
#include "platform/dataset/SetTableFilter.h"
#include "platform/resources/ResourceLibrary.h"
#include "reports/DateToLongStr.h"
#include "reports/TrPeriodComboEdit.h"
#include "tests/db/DbTestEnv.h"
#include "tests/fixtures/FormPart.h"
#include "tests/moving/MoveListTestShop.h"
#include "ui/TrDBActions.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// The same day as MoveListTestShop::workDate(). The expected texts with 20.12.2026 rest on it too,
// so all of them change together.
const QDate kDay(2026, 12, 20);

// What the warning box of an empty selection showed.
struct Shown
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Stays 0 if no box came up, so comparing it with 1 also proves that the warning was shown.
    int count = 0;
};

// Call this before the action that raises the box: a modal box keeps that action from returning
// until it is closed. The handler writes through the reference, so the Shown object must outlive
// the box.
void closeNextMessage(Shown &shown)
{
    whenModal<QMessageBox>([&shown](QMessageBox *box) {
        // The box is read before the click, which closes it.
        shown.title = box->windowTitle();
        shown.text = box->text();
        shown.icon = box->icon();
        ++shown.count;
        box->button(QMessageBox::Ok)->click();
    });
}

// Types a number into an edit of the dialog and leaves it with Tab.
void typeAndLeave(ctl::NumberEdit *edit, const QString &text)
{
    edit->setFocus();
    // With the old number selected, the typed text replaces it and is not added to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // The dialog looks the number up when the edit loses focus, so the labels and dependent edits
    // are filled only after this key.
    QTest::keyClick(edit, Qt::Key_Tab);
}

// Puts the shop's keys into an expected text. The data functions run before init has built a shop,
// so they can write only placeholders: with a coat key of 7, "GOOD = %coat" becomes "GOOD = 7".
// The text is taken by value because replace changes it in place.
QString filled(QString text, const MoveListTestShop &s)
{
    return text.replace(QStringLiteral("%coat"), QString::number(s.coat))
        .replace(QStringLiteral("%hat"), QString::number(s.hat))
        .replace(QStringLiteral("%sale"),
                 QString::number(const_cast<MoveListTestShop &>(s).shop().saleOp()))
        .replace(QStringLiteral("%store"), QString::number(s.store));
}

} // namespace

// Qt Test runs init and cleanup around each data row, so each row works on its own shop and
// journal, and no selection carries over. What initTestCase sets up serves the whole run. The
// _data functions run outside init and cleanup, so they must not touch m_shop or m_journal.
class TestMoveFind : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shouldBuildFilterTextsOfConditionsExactly_data();
    void shouldBuildFilterTextsOfConditionsExactly();
    void shouldSelectRowsByDialogConditions_data();
    void shouldSelectRowsByDialogConditions();
    void shouldFallBackToWorkingDayWhenNothingMatches();
    void shouldRemoveSelectionWithCancelSelection();
    void shouldExcludeOperationAndItsClassesMutually();
    void shouldPressFindButtonWhileSelectionIsActive();
    void shouldChooseConsignorReceiptAndGoodByNumbers_data();
    void shouldChooseConsignorReceiptAndGoodByNumbers();
    void shouldTakeConsignorAndGoodFromGoodsLookup();
    void shouldTakeTypedGoodWhenEnterSelects();
    void shouldKeepDialogAndSettingsBetweenUses();

private:
    TFormMoveFind *openDialog();

    // Declared before the shop, so it is destroyed after it.
    std::unique_ptr<DbTestEnv> m_env;
    std::unique_ptr<MoveListTestShop> m_shop;
    // Not owned here. The journal is deleted when it closes, so the pointer is good only while the
    // window is open.
    TFormMoveList *m_journal = nullptr;
};

void TestMoveFind::initTestCase()
{
    m_env = std::make_unique<DbTestEnv>();
    // A default locale applies to QLocale objects made after it is set, so it comes before any
    // window is built.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    SetApplicationTitle(QStringLiteral("Магазин"));
}

// Starts from the journal of the working day for all goods. Tests rely on this state when they
// expect the selection to fall back to the day's rows.
void TestMoveFind::init()
{
    m_shop = std::make_unique<MoveListTestShop>(QStringLiteral("movefind"));
    ShowMoveList(JournalKind::WorkingDay, false);
    m_journal = MoveListWindow();
    QVERIFY(m_journal);
    // Activation may arrive through the event loop, so the check waits for it and does not demand
    // it at once.
    QTRY_COMPARE(m_shop->frame().activeChild(), m_journal);
}

void TestMoveFind::cleanup()
{
    m_journal = nullptr;
    // Destroying the shop takes the frame and its journal with it, and the check below then
    // expects the find state to be released without any help from the test.
    m_shop.reset();
    QVERIFY(!FindPressed());
}

// Shows the dialog without a modal loop, so a test can work its controls line by line. It finds
// the journal's own dialog by name, so a second call within one test gives the same object with
// the settings it had.
TFormMoveFind *TestMoveFind::openDialog()
{
    TFormMoveFind *dialog = FormPart<TFormMoveFind>(*m_journal, "FormMoveFind");
    dialog->show();
    QApplication::setActiveWindow(dialog);
    // Only a warning, since QVERIFY returns without a value and so does not fit a function that
    // returns a pointer.
    if (!QTest::qWaitForWindowActive(dialog))
        qWarning("the selection dialog did not become active");
    return dialog;
}

// The conditions are words the test looks for, not a format the program reads. The filters also
// fix the order of the parts: good, operation and class come before the period, while department,
// quantity, price and payouts follow it. The tail begins with a space and joins its parts with
// commas.
void TestMoveFind::shouldBuildFilterTextsOfConditionsExactly_data()
{
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("tail");

    // An operation and a class together, which the dialog itself does not allow. The builder still
    // writes both, and the good appears in the filter but not in the title.
    QTest::newRow("the documented example: a good's decreases by one operation in a period")
        << "good 17, operation 3, decreases, 01.12-20.12"
        << "(GOOD=17)AND(OPERATION=3)AND(AMOUNT<0)AND(OPDATE>='01.12.2026')"
           "AND(OPDATE<='20.12.2026')"
        << " Продажа, Убытие, с 01.12.2026 по 20.12.2026";
    QTest::newRow("only the default period of one day")
        << ""
        << "(OPDATE>='20.12.2026')AND(OPDATE<='20.12.2026')"
        << " за 20.12.2026";
    QTest::newRow("quantity 0 to 5")
        << "amount 0..5"
        << "(OPDATE>='20.12.2026')AND(OPDATE<='20.12.2026')AND(AMOUNT>=0)AND(AMOUNT<=5)"
        << " за 20.12.2026";
    // Two zero bounds mean that no quantity was given, so the result is the same as for the
    // default period.
    QTest::newRow("quantity 0 to 0: no condition")
        << "amount 0..0"
        << "(OPDATE>='20.12.2026')AND(OPDATE<='20.12.2026')"
        << " за 20.12.2026";
    // One nonzero bound is enough to write both, so the untouched upper bound appears as
    // AMOUNT<=0.
    QTest::newRow("quantity from -2.5 only: the other bound is 0")
        << "amount -2.5..0"
        << "(OPDATE>='20.12.2026')AND(OPDATE<='20.12.2026')AND(AMOUNT>=-2.5)AND(AMOUNT<=0)"
        << " за 20.12.2026";
    QTest::newRow("price with kopecks, department, receipts, payouts")
        << "receipts, depart 4 Склад, price 4500.5..5000, paid 01.12-20.12"
        << "(AMOUNT>0)AND(OPDATE>='20.12.2026')AND(OPDATE<='20.12.2026')AND(DEPART=4)"
           "AND(PRICE>=4500.5)AND(PRICE<=5000)AND(PAYDATE>='01.12.2026')"
           "AND(PAYDATE<='20.12.2026')"
        << " Поступление, за 20.12.2026, Склад, Выплаты за 01.12.2026 - 20.12.2026";
}

// Sets only the fields whose words occur in the row and leaves the others at their defaults. The
// ids 17, 3 and 4 need not exist in the shop, because only the texts are compared.
void TestMoveFind::shouldBuildFilterTextsOfConditionsExactly()
{
    QFETCH(QString, conditions);
    QFETCH(QString, filter);
    QFETCH(QString, tail);

    MoveFindConditions c;
    // Every row starts from one day, 20.12.2026, so even a row without conditions has a period in
    // its filter.
    c.periodStart = c.periodEnd = kDay;
    c.periodText = QStringLiteral("за 20.12.2026");
    if (conditions.contains(QLatin1String("good 17"))) {
        c.goodCondition = true;
        c.goodId = 17;
    }
    if (conditions.contains(QLatin1String("operation 3"))) {
        c.operationId = 3;
        c.operationName = QStringLiteral("Продажа");
    }
    c.allDecreases = conditions.contains(QLatin1String("decreases"));
    c.allReceipts = conditions.contains(QLatin1String("receipts"));
    // The payout row contains the same range of dates. Without the second test its movement period
    // would also start on 01.12, and the expected OPDATE>='20.12.2026' would not match.
    if (conditions.contains(QLatin1String("01.12-20.12")) &&
        !conditions.contains(QLatin1String("paid"))) {
        c.periodStart = QDate(2026, 12, 1);
        c.periodText = QStringLiteral("с 01.12.2026 по 20.12.2026");
    }
    if (conditions.contains(QLatin1String("depart 4"))) {
        c.departId = 4;
        c.departName = QStringLiteral("Склад");
    }
    // The lower bound keeps its default of 0. The "amount 0..0" row matches neither quantity test
    // and so leaves both bounds alone.
    if (conditions.contains(QLatin1String("amount 0..5")))
        c.amountTo = 5;
    if (conditions.contains(QLatin1String("amount -2.5..0")))
        c.amountFrom = -2.5;
    if (conditions.contains(QLatin1String("price"))) {
        c.priceFrom = 4500.5;
        c.priceTo = 5000;
    }
    if (conditions.contains(QLatin1String("paid"))) {
        c.payStart = QDate(2026, 12, 1);
        c.payEnd = kDay;
        c.payPeriodText = QStringLiteral("01.12.2026 - 20.12.2026");
    }
    const MoveFindFilter built = BuildMoveFindFilter(c);
    QCOMPARE(built.filter, filter);
    QCOMPARE(built.titleTail, tail);
    // The data layer reads every text it builds.
    ds::SetTableFilter(m_shop->dm().Moving, built.filter);
    // Reading the property back shows that the filter was accepted and kept character for
    // character.
    QCOMPARE(m_shop->dm().Moving.filter(), filter);
}

// Each row states one selection three ways: the words that set the controls, the filter they must
// give, and an SQL condition for the same rows. Rows with "december" widen the period to the whole
// month, and the others keep the working day.
void TestMoveFind::shouldSelectRowsByDialogConditions_data()
{
    QTest::addColumn<QString>("setup");
    // %coat, %hat the goods, %sale the sale operation, %store the store room
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("rows"); // the same rows in SQL
    // The two spaces after the dash are intended: the tail brings its own leading space, as in the
    // texts of the builder test.
    QTest::addColumn<QString>("title");

    const QString december = QStringLiteral("(OPDATE>='01.12.2026')AND(OPDATE<='31.12.2026')");
    QTest::newRow("the default period of one day")
        << ""
        << "(OPDATE>='20.12.2026')AND(OPDATE<='20.12.2026')"
        << "OPDATE = '2026-12-20'"
        << "Движение товара -  за 20 декабря 2026 г.";
    // The words give the consignor's number and then the good's, both 1. The good narrows the rows
    // but leaves no trace in the title.
    QTest::newRow("one good in December") << "good 1 1, december"
                                          << "(GOOD=%coat)AND" + december << "GOOD = %coat"
                                          << "Движение товара -  за декабрь 2026 года";
    QTest::newRow("one operation in December")
        << "sale, december"
        << "(OPERATION=%sale)AND" + december << "OPERATION = %sale"
        << "Движение товара -  Продажа, за декабрь 2026 года";
    QTest::newRow("all receipts in December")
        << "receipts, december"
        << "(AMOUNT>0)AND" + december << "AMOUNT > 0"
        << "Движение товара -  Поступление, за декабрь 2026 года";
    QTest::newRow("all decreases of the working day")
        << "decreases"
        << "(AMOUNT<0)AND(OPDATE>='20.12.2026')AND(OPDATE<='20.12.2026')"
        << "AMOUNT < 0 and OPDATE = '2026-12-20'"
        << "Движение товара -  Убытие, за 20 декабря 2026 г.";
    QTest::newRow("one department in December")
        << "store, december" << december + "AND(DEPART=%store)"
        << "DEPART = %store"
        << "Движение товара -  за декабрь 2026 года, Склад";
    // Zero counts as a real bound here because the other one is 5. Sales are stored with a
    // negative quantity, so they fall outside it.
    QTest::newRow("quantity 0 to 5 in December: nothing with a stored negative quantity")
        << "amount 0..5, december" << december + "AND(AMOUNT>=0)AND(AMOUNT<=5)"
        << "AMOUNT between 0 and 5"
        << "Движение товара -  за декабрь 2026 года";
    QTest::newRow("quantity 1 to 5 in December: receipts only")
        << "amount 1..5, december" << december + "AND(AMOUNT>=1)AND(AMOUNT<=5)"
        << "AMOUNT between 1 and 5"
        << "Движение товара -  за декабрь 2026 года";
    // Both bounds are inclusive: the table's discounted sale at 4500.5 and its movements at 5000
    // are taken, while the coat at 1000 and the hat at 200 are not.
    QTest::newRow("price with kopecks in December")
        << "price 4500.5..5000, december" << december + "AND(PRICE>=4500.5)AND(PRICE<=5000)"
        << "PRICE between 4500.5 and 5000"
        << "Движение товара -  за декабрь 2026 года";
    // Matches the coat's sale of 15.12, paid on 20.12. The period has to be widened, since the
    // default single day would drop that sale by its own date.
    QTest::newRow("paid out on the working day, sold in December")
        << "paid, december" << december + "AND(PAYDATE>='20.12.2026')AND(PAYDATE<='20.12.2026')"
        << "PAYDATE = '2026-12-20'"
        << "Движение товара -  за декабрь 2026 года, Выплаты за 20 декабря 2026 г.";
}

// Sets the controls named in the row, presses the find button, and then checks the outcome from
// several sides: the filter text, the rows against a separate SQL query, the title, and the state
// of the dialog and the button.
void TestMoveFind::shouldSelectRowsByDialogConditions()
{
    QFETCH(QString, setup);
    QFETCH(QString, filter);
    QFETCH(QString, rows);
    QFETCH(QString, title);
    MoveListTestShop &s = *m_shop;
    TFormMoveFind *d = openDialog();

    if (setup.contains(QLatin1String("december")))
        FormPart<TrPeriodComboEdit>(*d, "CEPeriod")
            ->setPeriod(TrPeriod(QDate(2026, 12, 1), QDate(2026, 12, 31)));
    // The consignor comes first, because number 1 is the coat for consignor 1 and the table for
    // consignor 2.
    if (setup.contains(QLatin1String("good 1 1"))) {
        typeAndLeave(FormPart<ctl::NumberEdit>(*d, "Client"), QStringLiteral("1"));
        typeAndLeave(FormPart<ctl::NumberEdit>(*d, "Good"), QStringLiteral("1"));
    }
    if (setup.contains(QLatin1String("sale")))
        FormPart<ctl::DBLookupCombo>(*d, "Oper")->setKeyValue(s.shop().saleOp());
    if (setup.contains(QLatin1String("receipts")))
        FormPart<QRadioButton>(*d, "RadioButton2")->click();
    if (setup.contains(QLatin1String("decreases")))
        FormPart<QRadioButton>(*d, "RadioButton1")->click();
    if (setup.contains(QLatin1String("store")))
        FormPart<ctl::DBLookupCombo>(*d, "Depart")->setKeyValue(s.store);
    // The lower edit is left untouched, so it supplies the 0 of the expected filter.
    if (setup.contains(QLatin1String("amount 0..5")))
        FormPart<ctl::NumberEdit>(*d, "CurrencyEdit2")->setValue(5);
    if (setup.contains(QLatin1String("amount 1..5"))) {
        FormPart<ctl::NumberEdit>(*d, "CurrencyEdit1")->setValue(1);
        FormPart<ctl::NumberEdit>(*d, "CurrencyEdit2")->setValue(5);
    }
    if (setup.contains(QLatin1String("price"))) {
        FormPart<ctl::NumberEdit>(*d, "CurrencyEdit3")->setValue(4500.5);
        FormPart<ctl::NumberEdit>(*d, "CurrencyEdit4")->setValue(5000);
    }
    if (setup.contains(QLatin1String("paid")))
        FormPart<TrPeriodComboEdit>(*d, "CEPeriodP")->setPeriod(TrPeriod(kDay, kDay));

    QTest::mouseClick(FormPart<QPushButton>(*d, "BBFind"), Qt::LeftButton);
    QCOMPARE(s.dm().Moving.filter(), filled(filter, s));
    // The date range is joined with a plain "and", so a row whose condition contains "or" would
    // need its own brackets. The shop's movements all lie in December, so the range takes none
    // away.
    QCOMPARE(s.shownMoves(), s.movesWhere(filled(rows, s) + " and OPDATE between '2026-12-01' "
                                                            "and '2026-12-31'"));
    // Two empty lists would also compare equal, so this makes sure that the row selects something.
    QVERIFY(!s.shownMoves().isEmpty());
    QCOMPARE(m_journal->windowTitle(), title);
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Accepted));
    // The dialog is already hidden here, so it is the selection itself that keeps the button
    // pressed.
    QVERIFY(FindPressed());
    QVERIFY(FindToolButton()->isChecked());
}

// The chosen days, 2 to 4 December, lie between the coat's receipt on the 1st and the table's on
// the 5th, so nothing can match.
void TestMoveFind::shouldFallBackToWorkingDayWhenNothingMatches()
{
    MoveListTestShop &s = *m_shop;
    const QString title = m_journal->windowTitle();
    // Taken before the search, as the rows the journal must show again after the failed one.
    const QList<int> day = s.shownMoves();
    TFormMoveFind *d = openDialog();
    FormPart<TrPeriodComboEdit>(*d, "CEPeriod")
        ->setPeriod(TrPeriod(QDate(2026, 12, 2), QDate(2026, 12, 4)));

    Shown shown;
    // Set up before the click, which does not return until the warning is closed.
    closeNextMessage(shown);
    QTest::mouseClick(FormPart<QPushButton>(*d, "BBFind"), Qt::LeftButton);
    QCOMPARE(shown.count, 1);
    QCOMPARE(shown.title, QStringLiteral("Выбор движений товаров"));
    QCOMPARE(shown.text,
             QStringLiteral("Движений товаров, отвечающих заданным условиям, не найдено."));
    QCOMPARE(shown.icon, QMessageBox::Warning);
    // The filter that found nothing has been replaced by the one for the working day, so the
    // journal is not left empty.
    QCOMPARE(s.dm().Moving.filter(), MovingDateFilter);
    QCOMPARE(s.shownMoves(), day);
    QCOMPARE(m_journal->windowTitle(), title);
    // The dialog stays open with what was chosen.
    QVERIFY(d->isVisible());
    QCOMPARE(FormPart<TrPeriodComboEdit>(*d, "CEPeriod")->StartDate(), QDate(2026, 12, 2));
    // No selection is active now. The button stays pressed because the dialog is still open, and
    // the checks below see it released on closing.
    QVERIFY(FindPressed());
    // Closed, nothing is selected.
    QTest::mouseClick(FormPart<QPushButton>(*d, "BitBtn1"), Qt::LeftButton);
    QVERIFY(!d->isVisible());
    QVERIFY(!FindPressed());
}

// Makes a selection that finds rows, then opens the dialog again and removes it with the second
// button. The filter, rows, title and button must all return to the working day's state.
void TestMoveFind::shouldRemoveSelectionWithCancelSelection()
{
    MoveListTestShop &s = *m_shop;
    TFormMoveFind *d = openDialog();
    FormPart<QRadioButton>(*d, "RadioButton2")->click();
    FormPart<TrPeriodComboEdit>(*d, "CEPeriod")
        ->setPeriod(TrPeriod(QDate(2026, 12, 1), QDate(2026, 12, 31)));
    QTest::mouseClick(FormPart<QPushButton>(*d, "BBFind"), Qt::LeftButton);
    // No dates are needed in the condition, because the whole shop lies within the chosen month.
    QCOMPARE(s.shownMoves(), s.movesWhere(QStringLiteral("AMOUNT > 0")));
    QVERIFY(FindPressed());

    d = openDialog();
    QCOMPARE(FormPart<QPushButton>(*d, "BitBtn2")->text(), QStringLiteral("Отменить"));
    QTest::mouseClick(FormPart<QPushButton>(*d, "BitBtn2"), Qt::LeftButton);
    QVERIFY(!d->isVisible());
    QCOMPARE(s.dm().Moving.filter(), MovingDateFilter);
    QCOMPARE(s.shownMoves(), s.movesWhere(QStringLiteral("OPDATE = '2026-12-20'")));
    // Without a selection the title has neither the dash nor a tail.
    QCOMPARE(m_journal->windowTitle(), QStringLiteral("Движение товара"));
    QVERIFY(!FindPressed());
    QVERIFY(!FindToolButton()->isChecked());
}

// Follows the exclusion both ways and then searches, since the controls could look right while a
// cleared choice still reached the filter.
void TestMoveFind::shouldExcludeOperationAndItsClassesMutually()
{
    MoveListTestShop &s = *m_shop;
    TFormMoveFind *d = openDialog();
    QCOMPARE(FormPart<ctl::DBLookupCombo>(*d, "Oper")->displayText(), QStringLiteral("(Все)"));
    QVERIFY(!FormPart<QCheckBox>(*d, "CheckBox2")->isEnabled());
    QVERIFY(!FormPart<QCheckBox>(*d, "CheckBox3")->isEnabled());

    // An operation has to be chosen first, or the clearing checked below would prove nothing.
    FormPart<ctl::DBLookupCombo>(*d, "Oper")->setKeyValue(s.shop().saleOp());
    QCOMPARE(FormPart<ctl::DBLookupCombo>(*d, "Oper")->displayText(), QStringLiteral("Продажа"));
    // Checking a class clears the operation ...
    FormPart<QRadioButton>(*d, "RadioButton1")->click();
    QVERIFY(FormPart<QRadioButton>(*d, "RadioButton1")->isChecked());
    QVERIFY(FormPart<ctl::DBLookupCombo>(*d, "Oper")->keyValue().isNull());
    QCOMPARE(FormPart<ctl::DBLookupCombo>(*d, "Oper")->displayText(), QStringLiteral("(Все)"));
    // The two classes also exclude each other, so choosing the second releases the first.
    FormPart<QRadioButton>(*d, "RadioButton2")->click();
    QVERIFY(FormPart<QRadioButton>(*d, "RadioButton2")->isChecked());
    QVERIFY(!FormPart<QRadioButton>(*d, "RadioButton1")->isChecked());
    // ... choosing an operation unchecks both classes.
    FormPart<ctl::DBLookupCombo>(*d, "Oper")->setKeyValue(s.shop().returnOp());
    QVERIFY(!FormPart<QRadioButton>(*d, "RadioButton1")->isChecked());
    QVERIFY(!FormPart<QRadioButton>(*d, "RadioButton2")->isChecked());
    QCOMPARE(FormPart<ctl::DBLookupCombo>(*d, "Oper")->keyValue().toInt(), s.shop().returnOp());
    // The clear button empties the operation and leaves the classes unchecked.
    FormPart<QToolButton>(*d, "SBClearOper")->click();
    QVERIFY(FormPart<ctl::DBLookupCombo>(*d, "Oper")->keyValue().isNull());
    QVERIFY(!FormPart<QRadioButton>(*d, "RadioButton1")->isChecked());
    QVERIFY(!FormPart<QRadioButton>(*d, "RadioButton2")->isChecked());
    QTest::mouseClick(FormPart<QPushButton>(*d, "BBFind"), Qt::LeftButton);
    // Only the period is left: neither the cleared operation nor the unchecked classes add a part.
    QCOMPARE(s.dm().Moving.filter(),
             QStringLiteral("(OPDATE>='20.12.2026')AND(OPDATE<='20.12.2026')"));
}

// Follows the button through the ways its state can change: dialog opened and closed, selection
// made, action updated, button clicked, another kind of journal shown, journal closed. Each step
// starts from the state the one before it left, so their order matters.
void TestMoveFind::shouldPressFindButtonWhileSelectionIsActive()
{
    MoveListTestShop &s = *m_shop;
    TMainFormMDI &frame = s.frame();
    QToolButton *button = FindToolButton();
    QVERIFY(button);
    QCOMPARE(button->objectName(), QStringLiteral("SBFind"));
    // A tool button takes its state from its default action, which is why updates of this action
    // are tried further down.
    QCOMPARE(button->defaultAction(), frame.AFilter);
    QVERIFY(!button->isChecked());

    // Pressed while the dialog is up; closing it on the working day releases it.
    TFormMoveFind *d = openDialog();
    QVERIFY(button->isChecked());
    QTest::keyClick(d, Qt::Key_Escape);
    QVERIFY(!d->isVisible());
    QVERIFY(!button->isChecked());

    // A selection keeps it pressed, through the frame's redrawing of its actions and a click
    // on the button that opens the dialog and closes it unchanged.
    d = openDialog();
    FormPart<QRadioButton>(*d, "RadioButton1")->click();
    QTest::mouseClick(FormPart<QPushButton>(*d, "BBFind"), Qt::LeftButton);
    QVERIFY(button->isChecked());
    // Switching the action off and on makes the button take over the action's state again, which
    // could release it although the selection is still active.
    frame.AFilter->setEnabled(false);
    frame.AFilter->setEnabled(true);
    frame.updateActions();
    QVERIFY(button->isChecked());
    int opened = 0;
    // The test itself ties the action to SelectMovements and counts the calls. With the dialog as
    // context object, the connection ends when the dialog is destroyed.
    QObject::connect(frame.AFilter, &QAction::triggered, d, [&opened] {
        ++opened;
        SelectMovements();
    });
    // Has to be waiting before the click: SelectMovements shows the dialog modally, so the click
    // returns only after this handler has closed it.
    whenModal<TFormMoveFind>(
        [](TFormMoveFind *dialog) { FormPart<QPushButton>(*dialog, "BitBtn1")->click(); });
    QTest::mouseClick(button, Qt::LeftButton);
    // One click must trigger the action once, even though the click could also toggle the button.
    QCOMPARE(opened, 1);
    QVERIFY(button->isChecked());

    // A journal of one good's sales also counts as a selection once the dialog closes.
    s.makeCurrent(1, 1);
    ShowMoveList(JournalKind::Sales, true);
    d = openDialog();
    d->close();
    QVERIFY(button->isChecked());

    // Closing the journal releases it.
    QPointer<TFormMoveList> journal(m_journal);
    m_journal->close();
    QTRY_VERIFY(journal.isNull());
    QVERIFY(!button->isChecked());
    QVERIFY(!FindPressed());
}

// Columns two and three are what is typed, and the later ones are what the dialog must then show.
// A number that is not found stays in its edit while the texts belonging to it go blank.
void TestMoveFind::shouldChooseConsignorReceiptAndGoodByNumbers_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("invoice"); // empty: left as it comes
    QTest::addColumn<QString>("good");    // empty: left as it comes
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("receiptLabel");
    QTest::addColumn<int>("receipt");
    QTest::addColumn<QDate>("receiptDate"); // null: none shown
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("goodName");
    QTest::addColumn<QString>("measure");

    // Only the consignor is typed. The dialog itself fills in receipt 1 and the first good on it.
    QTest::newRow("a person: the current receipt and good")
        << "1"
        << ""
        << ""
        << " Иванов Иван"
        << "Квитанция:" << 1 << QDate(2026, 12, 1) << 1 << " Пальто"
        << " шт. ";
    QTest::newRow("a firm: an invoice") << "2"
                                        << ""
                                        << ""
                                        << " ООО Ромашка"
                                        << "Накладная:" << 1 << QDate(2026, 12, 5) << 1 << " Стол"
                                        << " шт. ";
    // The receipt is typed before the good, and the hat is good 2 on receipt 2.
    QTest::newRow("another receipt and good typed")
        << "1"
        << "2"
        << "2"
        << " Иванов Иван"
        << "Квитанция:" << 2 << QDate(2026, 12, 10) << 2 << " Шапка"
        << " шт. ";
    // The typed 7 stays, but the date is empty and the good falls to 0. The unit label keeps a
    // single space.
    QTest::newRow("a receipt the consignor does not have")
        << "1"
        << "7"
        << ""
        << " Иванов Иван"
        << "Квитанция:" << 7 << QDate() << 0 << ""
        << " ";
    // A wrong good leaves the receipt as it was: number 1 and its date are still shown.
    QTest::newRow("a good the consignor does not have")
        << "1"
        << ""
        << "9"
        << " Иванов Иван"
        << "Квитанция:" << 1 << QDate(2026, 12, 1) << 9 << ""
        << " ";
    // With no consignor the dialog cannot tell a person's receipt from a firm's invoice, so the
    // label falls back to the bare number sign, and receipt and good are 0.
    QTest::newRow("an unknown consignor") << "5"
                                          << ""
                                          << ""
                                          << ""
                                          << "№" << 0 << QDate() << 0 << ""
                                          << " ";
}

void TestMoveFind::shouldChooseConsignorReceiptAndGoodByNumbers()
{
    QFETCH(QString, client);
    QFETCH(QString, invoice);
    QFETCH(QString, good);
    QFETCH(QString, name);
    QFETCH(QString, receiptLabel);
    QFETCH(int, receipt);
    QFETCH(QDate, receiptDate);
    QFETCH(int, number);
    QFETCH(QString, goodName);
    QFETCH(QString, measure);
    TFormMoveFind *d = openDialog();

    // The edits are left in the order of their dependence: the consignor sets the receipt and the
    // good, and the receipt sets the good. In another order a later step would overwrite what was
    // typed.
    typeAndLeave(FormPart<ctl::NumberEdit>(*d, "Client"), client);
    // An empty column skips the edit, so the value chosen by the step before it is what gets
    // checked.
    if (!invoice.isEmpty())
        typeAndLeave(FormPart<ctl::NumberEdit>(*d, "Invoice"), invoice);
    if (!good.isEmpty())
        typeAndLeave(FormPart<ctl::NumberEdit>(*d, "Good"), good);
    QCOMPARE(FormPart<QLabel>(*d, "StaticText1")->text(), name);
    QCOMPARE(FormPart<QLabel>(*d, "Label2")->text(), receiptLabel);
    QCOMPARE(int(FormPart<ctl::NumberEdit>(*d, "Invoice")->value()), receipt);
    // An invalid date stands for an empty label. A valid one is formatted with DateToLongStr, so
    // the expectation does not depend on how that function words it.
    QCOMPARE(FormPart<QLabel>(*d, "StaticText3")->text(),
             receiptDate.isValid() ? DateToLongStr(receiptDate) : QString());
    QCOMPARE(int(FormPart<ctl::NumberEdit>(*d, "Good")->value()), number);
    QCOMPARE(FormPart<QLabel>(*d, "StaticText4")->text(), goodName);
    QCOMPARE(FormPart<QLabel>(*d, "Measure")->text(), measure);

    // Leaving an edit again with its value changes nothing; 0 is left alone.
    typeAndLeave(FormPart<ctl::NumberEdit>(*d, "Client"), QStringLiteral("0"));
    QCOMPARE(FormPart<QLabel>(*d, "StaticText1")->text(), name);
    QCOMPARE(FormPart<QLabel>(*d, "StaticText4")->text(), goodName);
}

// Stands in for a user of the goods lookup: the handler moves the data module's current records
// and accepts, and the selection dialog must take its numbers from those records.
void TestMoveFind::shouldTakeConsignorAndGoodFromGoodsLookup()
{
    MoveListTestShop &s = *m_shop;
    TDM1 &dm = s.dm();
    TFormMoveFind *d = openDialog();
    bool looked = false;
    whenModal<TFormFindGood>([&](TFormFindGood *lookup) {
        looked = true;
        // Consignor, receipt and good are located from the outside in, since receipt and good
        // numbers repeat between consignors.
        dm.Client.locate(QStringLiteral("ID"), 1);
        dm.Invoice.locate(QStringLiteral("INVNUMBER"), 2);
        dm.Good.locate(QStringLiteral("CLIENTNUMBER"), 2);
        lookup->accept();
    });
    QTest::mouseClick(FormPart<QToolButton>(*d, "SBFindGood"), Qt::LeftButton);
    // Proves that the lookup really opened. Otherwise the checks below could fail without showing
    // why.
    QVERIFY(looked);
    QCOMPARE(int(FormPart<ctl::NumberEdit>(*d, "Client")->value()), 1);
    QCOMPARE(FormPart<QLabel>(*d, "StaticText1")->text(), QStringLiteral(" Иванов Иван"));
    QCOMPARE(int(FormPart<ctl::NumberEdit>(*d, "Invoice")->value()), 2);
    QCOMPARE(FormPart<QLabel>(*d, "StaticText3")->text(), DateToLongStr(QDate(2026, 12, 10)));
    QCOMPARE(int(FormPart<ctl::NumberEdit>(*d, "Good")->value()), 2);
    QCOMPARE(FormPart<QLabel>(*d, "StaticText4")->text(), QStringLiteral(" Шапка"));

    // The hat was received on 10.12 and returned on 20.12, so the default single day would show
    // only the second of its two movements.
    FormPart<TrPeriodComboEdit>(*d, "CEPeriod")
        ->setPeriod(TrPeriod(QDate(2026, 12, 1), QDate(2026, 12, 31)));
    QTest::mouseClick(FormPart<QPushButton>(*d, "BBFind"), Qt::LeftButton);
    QCOMPARE(s.shownMoves(), s.hatMoves);

    // Cancelled, the lookup changes nothing.
    d = openDialog();
    // This time no record is moved and the lookup is refused, so the hat taken earlier must still
    // be shown.
    whenModal<TFormFindGood>([](TFormFindGood *lookup) { lookup->reject(); });
    QTest::mouseClick(FormPart<QToolButton>(*d, "SBFindGood"), Qt::LeftButton);
    QCOMPARE(FormPart<QLabel>(*d, "StaticText4")->text(), QStringLiteral(" Шапка"));
}

// Enter presses the default button while the focus is still in the edit, so the number has to be
// taken over without the edit being left first.
void TestMoveFind::shouldTakeTypedGoodWhenEnterSelects()
{
    MoveListTestShop &s = *m_shop;
    TFormMoveFind *d = openDialog();
    FormPart<TrPeriodComboEdit>(*d, "CEPeriod")
        ->setPeriod(TrPeriod(QDate(2026, 12, 1), QDate(2026, 12, 31)));
    // This also fills in good 1, the coat. Finding the hat's movements afterwards shows that the
    // typed 2 was used and not the number already there.
    typeAndLeave(FormPart<ctl::NumberEdit>(*d, "Client"), QStringLiteral("1"));
    // Enter in the good's edit selects with the good typed, as leaving the edit would.
    FormPart<ctl::NumberEdit>(*d, "Good")->setFocus();
    FormPart<ctl::NumberEdit>(*d, "Good")->selectAll();
    QTest::keyClicks(FormPart<ctl::NumberEdit>(*d, "Good"), QStringLiteral("2"));
    QTest::keyClick(FormPart<ctl::NumberEdit>(*d, "Good"), Qt::Key_Return);
    QVERIFY(!d->isVisible());
    // The label is filled even though the dialog is closed, so the typed number went through the
    // same lookup as when an edit is left.
    QCOMPARE(FormPart<QLabel>(*d, "StaticText4")->text(), QStringLiteral(" Шапка"));
    QCOMPARE(s.shownMoves(), s.hatMoves);
}

// Looks at the dialog before its first use, then opens it twice through SelectMovements. The first
// use makes a selection, and the second must find the same settings and leave the selection alone.
void TestMoveFind::shouldKeepDialogAndSettingsBetweenUses()
{
    MoveListTestShop &s = *m_shop;
    TFormMoveFind *d = FormPart<TFormMoveFind>(*m_journal, "FormMoveFind");
    QCOMPARE(d->windowTitle(), QStringLiteral("Выбор движений товаров"));
    QCOMPARE(FormPart<TrPeriodComboEdit>(*d, "CEPeriod")->Period(), TrPeriod(kDay, kDay));
    // The payout period starts unset, unlike the movement period, so payouts do not limit a first
    // search.
    QVERIFY(!FormPart<TrPeriodComboEdit>(*d, "CEPeriodP")->Period().isSet());
    QVERIFY(FormPart<QPushButton>(*d, "BBFind")->isDefault());

    // "&Выбрать..." opens the journal's own dialog modally, with what was chosen last.
    int shown = 0;
    // Each SelectMovements call needs its own handler prepared beforehand, because the call
    // returns only when the dialog has closed.
    whenModal<TFormMoveFind>([&](TFormMoveFind *dialog) {
        ++shown;
        // The same object as the one found in the journal: the dialog is reused, not built again.
        QCOMPARE(dialog, d);
        FormPart<ctl::DBLookupCombo>(*dialog, "Depart")->setKeyValue(s.store);
        FormPart<TrPeriodComboEdit>(*dialog, "CEPeriod")
            ->setPeriod(TrPeriod(QDate(2026, 12, 1), QDate(2026, 12, 31)));
        QTest::mouseClick(FormPart<QPushButton>(*dialog, "BBFind"), Qt::LeftButton);
    });
    SelectMovements();
    QCOMPARE(shown, 1);
    // The hat is the only good kept in the store room, so choosing that department for December
    // gives exactly its movements.
    QCOMPARE(s.shownMoves(), s.hatMoves);

    whenModal<TFormMoveFind>([&](TFormMoveFind *dialog) {
        ++shown;
        // Checked inside the modal run, before closing, to see what a user would find on opening
        // the dialog again.
        QCOMPARE(FormPart<ctl::DBLookupCombo>(*dialog, "Depart")->keyValue().toInt(), s.store);
        QCOMPARE(FormPart<TrPeriodComboEdit>(*dialog, "CEPeriod")->StartDate(), QDate(2026, 12, 1));
        FormPart<QPushButton>(*dialog, "BitBtn1")->click();
    });
    SelectMovements();
    QCOMPARE(shown, 2);
    // Closed without a change: the selection stays.
    QCOMPARE(s.shownMoves(), s.hatMoves);
    QVERIFY(FindPressed());
}

// Supplies a main function that creates the application object and runs the class. The moc file is
// included after it because a Q_OBJECT class defined in a source file needs its generated code in
// the same place.
QTEST_MAIN(TestMoveFind)
#include "tst_movefind.moc"
