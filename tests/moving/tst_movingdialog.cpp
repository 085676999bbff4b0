// The movement dialog over the data module on a real shop database, driven offscreen: the
// proposed price of each kind with the shop's discount and rounding, the locked price, the
// quantity of an existing sale, the movement's own consignor and good, the value on entry,
// the available quantity on the movement's day, the payout cancelled, the question before
// discarding, the operations offered.

#include "app/shell/AppMessageBox.h"
#include "app/shell/TrApplication.h"
#include "data/WorkDate.h"
#include "moving/MovingEntry.h"
#include "moving/TFormMoving.h"
#include "platform/controls/DBCalcEdit.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/DBNumberEdit.h"
#include "platform/controls/DBText.h"
#include "platform/controls/InputErrors.h"
#include "platform/controls/NumberEdit.h"
#include "platform/dataset/Field.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/db/DbTestEnv.h"
#include "tests/fixtures/FormPart.h"
#include "tests/moving/MovingTestShop.h"
#include "ui/TDBrBitBtn.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Focus moves only inside the active window.
void activate(QWidget *w)
{
    // QVERIFY returns without a value when it fails, so this helper has to stay void.
    if (!w->window()->isActiveWindow()) {
        QApplication::setActiveWindow(w->window());
        QVERIFY(QTest::qWaitForWindowActive(w->window()));
    }
}

// Moves the focus into a control and out again to the next one, as Tab would.
void enterAndLeave(QWidget *edit, QWidget *next)
{
    // Nothing is typed, so whatever the control does on losing the focus happens with its value
    // unchanged.
    activate(edit);
    edit->setFocus(Qt::TabFocusReason);
    next->setFocus(Qt::TabFocusReason);
}

// The text takes effect when the focus moves on, as it would for a user, so the caller passes a
// control that can take the focus. What the dialog derives from the value can be read right after
// the call.
void typeInto(ctl::InputEdit *edit, const QString &text, QWidget *next)
{
    activate(edit);
    edit->setFocus(Qt::TabFocusReason);
    // Without the selection the typed text would be added to what the field already shows instead
    // of replacing it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    next->setFocus(Qt::TabFocusReason);
}

} // namespace

// A test prepares a shop, registers a handler with whenModal and then makes the call that opens
// the dialog, which blocks until the handler has closed it. Handlers copy what they see into local
// variables and the checks follow afterwards, because a failing QVERIFY inside a lambda would
// leave only the lambda and not the test.
class TestMovingDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void shouldProposePriceByKindDiscountAndRounding_data();
    void shouldProposePriceByKindDiscountAndRounding();
    void shouldLockPriceOnlyWhenOneIsProposed_data();
    void shouldLockPriceOnlyWhenOneIsProposed();
    void shouldOfferOperationsOfKindAndClearFilterOnClose_data();
    void shouldOfferOperationsOfKindAndClearFilterOnClose();

    void shouldEditExistingSaleAsPositiveQuantity();
    void shouldShowExistingMovementsOwnConsignorAndGood_data();
    void shouldShowExistingMovementsOwnConsignorAndGood();
    void shouldNotSelectAgainWhenNumberLeftUnchanged();
    void shouldShowAvailableOnMovementsDayWithoutTouchingGoodsFigures();
    void shouldEmptyBothPayoutFieldsWhenPayoutCancelled();
    void shouldAskBeforeDiscardingEditOfExistingMovement();
    void shouldRefuseMovementWithoutGoodKeepingDialogOpen();
    void shouldRefuseQuantityOfZeroOrBelowKeepingInput_data();
    void shouldRefuseQuantityOfZeroOrBelowKeepingInput();

private:
    // Called by each test itself and not from an init slot, since the discount and rounding have
    // to be known when the shop is built.
    void makeShop(const MovingTestShop::Settings &settings = {});
    int addSaleOnWorkDate(int good, double amount, double price);

    // Destroyed after the shop, as members are destroyed in reverse order of declaration.
    std::unique_ptr<DbTestEnv> m_env;
    std::unique_ptr<MovingTestShop> m_shop;
    QStringList m_inputErrors;
};

void TestMovingDialog::initTestCase()
{
    m_env = std::make_unique<DbTestEnv>();
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    SetApplicationTitle(QStringLiteral("Магазин"));
    ctl::InputErrors::setReporter(
        [this](QWidget *, const QString &message) { m_inputErrors << message; });
}

void TestMovingDialog::cleanup()
{
    // Runs after a failed test too, so the next makeShop does not meet a shop left over from it.
    m_shop.reset();
    m_inputErrors.clear();
}

void TestMovingDialog::makeShop(const MovingTestShop::Settings &settings)
{
    // The new shop is built before the assignment would drop an old one. Two shops of the same
    // name would then overlap, so a test calls this once and cleanup does the dropping.
    m_shop = std::make_unique<MovingTestShop>(QStringLiteral("movingdlg"), settings);
}

// Takes the quantity as a positive number; the stored one is negative, so 3 is read back as -3.
// Returns the MOVID, by which the tests locate the row.
int TestMovingDialog::addSaleOnWorkDate(int good, double amount, double price)
{
    ShopDb &db = m_shop->shop();
    const int id =
        db.addMove(good, db.saleOp(), MovingTestShop::workDate(), m_shop->hall, amount, price);
    // The row was written past the Moving dataset, and locate would not find it without this.
    m_shop->dm().Moving.refresh();
    return id;
}

void TestMovingDialog::shouldProposePriceByKindDiscountAndRounding_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("number");
    QTest::addColumn<QVariant>("discount");
    QTest::addColumn<int>("round");
    QTest::addColumn<double>("price");

    // 333.33 less 10 % is 299.997. Whole roubles, kopecks and tens all round that to 300, so the
    // next two rows expect the same price with a different number of places.
    QTest::newRow("sale, 10 %, whole roubles") << 2 << 1 << QVariant(10) << 0 << 300.0;
    QTest::newRow("sale, 10 %, kopecks") << 2 << 1 << QVariant(10) << 2 << 300.0;
    QTest::newRow("sale, 10 %, tens") << 2 << 1 << QVariant(10) << -1 << 300.0;
    // A negative discount raises the price: 333.33 plus 20 % is 399.996, in whole roubles 400.
    QTest::newRow("sale, mark-up 20 %") << 2 << 1 << QVariant(-20) << 0 << 400.0;
    // In whole roubles a price this small would become 0. Rounding is then not applied, and 0.27
    // is proposed with its kopecks.
    QTest::newRow("sale, rounds to nothing: kept") << 2 << 4 << QVariant(10) << 0 << 0.27;
    QTest::newRow("sale, no discount") << 2 << 1 << QVariant(0) << 0 << 333.33;
    // An invalid QVariant stands for an empty setting and must act like a discount of 0, leaving
    // 333.33 unrounded.
    QTest::newRow("sale, empty discount: none") << 2 << 1 << QVariant() << 0 << 333.33;
    // Receipts and returns take the good's own price. The discount is set to 10 here so that
    // applying it by mistake would show as 300.
    QTest::newRow("receipt ignores the discount") << 1 << 1 << QVariant(10) << 0 << 333.33;
    QTest::newRow("return ignores the discount") << 3 << 1 << QVariant(10) << 0 << 333.33;
    // With kind 0 the operation comes from the shop's configuration. It is a sale, so the discount
    // applies and the price is 300, not 333.33.
    QTest::newRow("any movement: the configured one, a sale")
        << 0 << 1 << QVariant(10) << 0 << 300.0;
}

void TestMovingDialog::shouldProposePriceByKindDiscountAndRounding()
{
    QFETCH(int, kind);
    QFETCH(int, number);
    QFETCH(QVariant, discount);
    QFETCH(int, round);
    QFETCH(double, price);
    // The settings go into the shop when it is built, so they are filled in before makeShop.
    MovingTestShop::Settings settings;
    settings.discount = discount;
    settings.round = round;
    makeShop(settings);
    m_shop->makeCurrent(1, number);

    // No price in the table is negative, so a handler that never ran cannot pass for a proposed
    // price.
    double proposed = -1;
    QString caption;
    whenModal<TFormMoving>([&](TFormMoving *dlg) {
        caption = dlg->windowTitle();
        proposed = dlg->dataset()->fieldByName(QStringLiteral("PRICE"))->asFloat();
        dlg->BitBtn1->click();
    });
    QVERIFY(ShowMovingDialog(MovementKind(kind), false));
    QCOMPARE(caption, QStringLiteral("Движение товара - Новое"));
    // QCOMPARE on doubles forgives only a tiny relative difference: an unrounded 299.997 does not
    // pass for 300.
    QCOMPARE(proposed, price);
    // The data module keeps the kind that was asked for, so it stays 0 for any movement even
    // though the operation chosen is a sale.
    QCOMPARE(int(m_shop->dm().MoveKind), kind);
    // Stored as proposed, with the quantity signed by the server.
    const QList<QVariantList> moves = m_shop->newMoves();
    // Checked before indexing. In each row of newMoves the good is at index 0, the quantity at 4
    // and the price at 5.
    QCOMPARE(moves.size(), 1);
    QCOMPARE(moves[0][5].toDouble(), price);
    // No quantity was typed, so the dialog's own 1 is stored. Only the receipt adds to the stock;
    // kind 0 is a sale here and comes out as -1 with kinds 2 and 3.
    QCOMPARE(moves[0][4].toDouble(), kind == 1 ? 1.0 : -1.0);
}

void TestMovingDialog::shouldLockPriceOnlyWhenOneIsProposed_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("open");
    QTest::newRow("good without a price: typed") << 2 << true;
    QTest::newRow("good with a price: locked") << 1 << false;
}

void TestMovingDialog::shouldLockPriceOnlyWhenOneIsProposed()
{
    QFETCH(int, number);
    QFETCH(bool, open);
    makeShop();
    m_shop->makeCurrent(1, number);
    // Starts as the opposite of what is expected, so the check fails if the handler never ran.
    bool enabled = !open;
    QColor text;
    whenModal<TFormMoving>([&](TFormMoving *dlg) {
        enabled = FormPart<ctl::DBCalcEdit>(*dlg, "DBCalcEdit1")->isEnabled();
        // The colour is read from the palette's disabled group, which can be asked for whether or
        // not the control is disabled, so both data rows check it.
        text = FormPart<ctl::DBCalcEdit>(*dlg, "DBCalcEdit1")
                   ->palette()
                   .color(QPalette::Disabled, QPalette::Text);
        // Only the good without a price needs one typed. For the other the control is locked and
        // the proposed 333.33 must be stored untouched.
        if (open)
            typeInto(FormPart<ctl::DBCalcEdit>(*dlg, "DBCalcEdit1"), QStringLiteral("75"),
                     FormPart<ctl::DBNumberEdit>(*dlg, "DBEdit1"));
        dlg->BitBtn1->click();
    });
    QVERIFY(ShowMovingDialog(MovementKind::Sale, false));
    QCOMPARE(enabled, open);
    QCOMPARE(text, QColor(Qt::gray));
    const QList<QVariantList> moves = m_shop->newMoves();
    QCOMPARE(moves.size(), 1);
    QCOMPARE(moves[0][5].toDouble(), open ? 75.0 : 333.33);
}

void TestMovingDialog::shouldOfferOperationsOfKindAndClearFilterOnClose_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("receipt") << 1 << QStringList{QStringLiteral("Поступление")};
    QTest::newRow("sale") << 2 << QStringList{QStringLiteral("Продажа")};
    QTest::newRow("return") << 3 << QStringList{QStringLiteral("Возврат комитенту")};
    QTest::newRow("any") << 0
                         << QStringList{QStringLiteral("Поступление"), QStringLiteral("Продажа"),
                                        QStringLiteral("Возврат комитенту"),
                                        QStringLiteral("Списание")};
}

void TestMovingDialog::shouldOfferOperationsOfKindAndClearFilterOnClose()
{
    QFETCH(int, kind);
    QFETCH(QStringList, offered);
    makeShop();
    m_shop->makeCurrent(1, 1);
    QStringList seen;
    QString chosen;
    whenModal<TFormMoving>([&](TFormMoving *dlg) {
        // Read while the dialog is open, since the list is narrowed by a filter on the shared
        // Operation table that is gone once the dialog closes.
        for (int i = 0; i < FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupCombo1")->listCount(); ++i)
            seen << FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupCombo1")->listText(i);
        chosen = FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupCombo1")->displayText();
        // The proposed price is a change of the new record.
        whenModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
        // The question comes up inside this call, so its handler had to be registered first; OK
        // lets the new record go.
        dlg->reject();
    });
    QVERIFY(!ShowMovingDialog(MovementKind(kind), false));
    // The order of the list is not what is tested, so both sides are sorted before they are
    // compared.
    seen.sort();
    offered.sort();
    QCOMPARE(seen, offered);
    QVERIFY(offered.contains(chosen));
    // Operation belongs to the data module, so a filter left on it would hide operations from
    // whatever reads the table next.
    QCOMPARE(m_shop->dm().Operation.filter(), QString());
    QCOMPARE(m_shop->newMoveCount(), 0);
    QVERIFY(!m_shop->dm().Moving.isEditing());
}

void TestMovingDialog::shouldEditExistingSaleAsPositiveQuantity()
{
    makeShop();
    const int id = addSaleOnWorkDate(m_shop->coat, 3, 333.33);
    ds::SqlTable &moving = m_shop->dm().Moving;
    QVERIFY(moving.locate(QStringLiteral("MOVID"), id));
    QCOMPARE(moving.fieldByName(QStringLiteral("AMOUNT"))->asFloat(), -3.0);
    QVariant written;
    // Catches the quantity as the dialog hands it over, before the server has put its sign on it.
    const ds::ListenerToken watch = moving.events.beforePost.add(
        [&written](ds::Dataset &d) { written = d.fieldByName(QStringLiteral("AMOUNT"))->value(); });
    QString shown;
    QString caption;
    bool priceOpen = true;
    whenModal<TFormMoving>([&](TFormMoving *dlg) {
        caption = dlg->windowTitle();
        shown = FormPart<ctl::DBNumberEdit>(*dlg, "DBEdit1")->text();
        priceOpen = FormPart<ctl::DBCalcEdit>(*dlg, "DBCalcEdit1")->isEnabled();
        dlg->BitBtn1->click();
    });
    // Starting the edit is what opens the dialog, and the call returns after it has closed.
    moving.edit();
    // The listener holds a reference to a local variable, so it has to go before the test returns.
    moving.events.beforePost.remove(watch);
    QCOMPARE(caption, QStringLiteral("Движение товара"));
    QCOMPARE(shown, QStringLiteral("3"));
    QVERIFY(!priceOpen);
    // The dialog shows and posts 3, while the database holds -3. Posting the dataset's original -3
    // would leave the same stored value, so only this check tells the two apart.
    QCOMPARE(written.toDouble(), 3.0);
    QCOMPARE(m_shop->shop()
                 .value(QStringLiteral("select AMOUNT from MOVING where MOVID = ?"), {id})
                 .toDouble(),
             -3.0);
}

void TestMovingDialog::shouldShowExistingMovementsOwnConsignorAndGood_data()
{
    QTest::addColumn<bool>("view");
    QTest::newRow("edit") << false;
    QTest::newRow("view") << true;
}

void TestMovingDialog::shouldShowExistingMovementsOwnConsignorAndGood()
{
    QFETCH(bool, view);
    makeShop();
    // The movement belongs to the watch, good 1 of consignor 2, while the next line makes good 3
    // of consignor 1 current. A dialog that took its numbers from the current good would show 1
    // and 3 instead of 2 and 1.
    const int id = addSaleOnWorkDate(m_shop->watch, 1, 50);
    m_shop->makeCurrent(1, 3);
    ds::SqlTable &moving = m_shop->dm().Moving;
    QVERIFY(moving.locate(QStringLiteral("MOVID"), id));
    double client = 0;
    double good = 0;
    QString clientName, goodName, quantity, caption, button;
    bool numbersOpen = true;
    bool payoutOpen = true;
    whenModal<TFormMoving>([&](TFormMoving *dlg) {
        client = FormPart<ctl::NumberEdit>(*dlg, "Client")->value();
        good = FormPart<ctl::NumberEdit>(*dlg, "Good")->value();
        clientName = FormPart<QLabel>(*dlg, "StaticText1")->text();
        goodName = FormPart<QLabel>(*dlg, "StaticText4")->text();
        quantity = FormPart<ctl::DBNumberEdit>(*dlg, "DBEdit1")->text();
        caption = dlg->windowTitle();
        button = dlg->BitBtn1->text();
        // One open control out of the three is enough to make this true and fail the test.
        numbersOpen = FormPart<ctl::NumberEdit>(*dlg, "Client")->isEnabled() ||
                      FormPart<ctl::NumberEdit>(*dlg, "Good")->isEnabled() ||
                      FormPart<QPushButton>(*dlg, "FindButton")->isEnabled();
        payoutOpen = FormPart<TDBrBitBtn>(*dlg, "DBNULLButton1")->isEnabled();
        // In view mode the first button reads "&Закрыть" and closes the dialog; in edit mode the
        // second one leaves without saving.
        view ? dlg->BitBtn1->click() : dlg->BitBtn2->click();
    });
    // For viewing, the event is raised by hand while the table is not in edit state. That is the
    // difference from edit() below, and it makes the dialog open for reading only.
    if (view)
        moving.events.afterEdit(moving);
    else {
        // Nothing changed but the quantity's sign: the question comes, OK lets it go.
        whenModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
        moving.edit();
    }
    QCOMPARE(client, 2.0);
    QCOMPARE(good, 1.0);
    // The leading space is part of the label's text, here and in the good's name.
    QCOMPARE(clientName, QStringLiteral(" Петров"));
    QCOMPARE(goodName, QStringLiteral(" Часы"));
    QCOMPARE(quantity, QStringLiteral("1"));
    QVERIFY(!numbersOpen);
    // No payout on it to cancel, and none at all in view mode.
    QVERIFY(!payoutOpen);
    QCOMPARE(caption, view ? QStringLiteral("Движение товара [Просмотр]")
                           : QStringLiteral("Движение товара"));
    QCOMPARE(button, view ? QStringLiteral("&Закрыть") : QStringLiteral("Сохранить"));
    // Both ways out must leave the table browsing: viewing never started an edit, and the
    // discarded edit is cancelled.
    QVERIFY(!moving.isEditing());
}

void TestMovingDialog::shouldNotSelectAgainWhenNumberLeftUnchanged()
{
    makeShop();
    m_shop->makeCurrent(1, 1);
    QString goodAfterUnknown, goodAfterClientLeft, nameAfterClientLeft, nameOfVase;
    QVariant chosenAfterUnknown;
    whenModal<TFormMoving>([&](TFormMoving *dlg) {
        // A number no good has: nothing chosen.
        typeInto(FormPart<ctl::NumberEdit>(*dlg, "Good"), QStringLiteral("99"),
                 FormPart<ctl::DBNumberEdit>(*dlg, "DBEdit1"));
        // The name has to go blank and the chosen good has to be null; keeping the coat would let
        // a sale be stored for a good the user no longer sees.
        goodAfterUnknown = FormPart<QLabel>(*dlg, "StaticText4")->text();
        chosenAfterUnknown = dlg->chosenGood();
        // Leaving the consignor as it was keeps the typed good number.
        enterAndLeave(FormPart<ctl::NumberEdit>(*dlg, "Client"),
                      FormPart<ctl::DBNumberEdit>(*dlg, "DBEdit1"));
        // The 99 is the sign that leaving the consignor chose nothing anew: selecting consignor 1
        // again could have replaced the typed number.
        goodAfterClientLeft = QString::number(FormPart<ctl::NumberEdit>(*dlg, "Good")->value());
        nameAfterClientLeft = FormPart<QLabel>(*dlg, "StaticText4")->text();
        typeInto(FormPart<ctl::NumberEdit>(*dlg, "Good"), QStringLiteral("3"),
                 FormPart<ctl::DBNumberEdit>(*dlg, "DBEdit1"));
        // Good 3 does exist, so typing its number ends the state without a good and the movement
        // can be saved.
        nameOfVase = FormPart<QLabel>(*dlg, "StaticText4")->text();
        // The vase stands in the store room: it is sold from there.
        m_shop->dm().Moving.fieldByName(QStringLiteral("DEPART"))->setValue(m_shop->storeRoom);
        dlg->BitBtn1->click();
    });
    QVERIFY(ShowMovingDialog(MovementKind::Sale, false));
    QCOMPARE(goodAfterUnknown, QString());
    QVERIFY(ds::Field::isNullValue(chosenAfterUnknown));
    QCOMPARE(goodAfterClientLeft, QStringLiteral("99"));
    QCOMPARE(nameAfterClientLeft, QString());
    QCOMPARE(nameOfVase, QStringLiteral(" Ваза"));
    const QList<QVariantList> moves = m_shop->newMoves();
    QCOMPARE(moves.size(), 1);
    // The stored movement has the vase and its price of 100, so neither the coat chosen at first
    // nor its price was kept.
    QCOMPARE(moves[0][0].toInt(), m_shop->vase);
    QCOMPARE(moves[0][5].toDouble(), 100.0);
}

void TestMovingDialog::shouldShowAvailableOnMovementsDayWithoutTouchingGoodsFigures()
{
    makeShop();
    ShopDb &db = m_shop->shop();
    // This sale of 2 falls between the two days looked at. On 5 March 2024 there are still 5
    // coats, on the working day, 15 March, 3 are left.
    db.addMove(m_shop->coat, db.saleOp(), QDate(2024, 3, 10), m_shop->hall, 2, 333.33);
    // Makes the goods' figure include the sale just added, so that the value remembered below is
    // the right one to return to.
    m_shop->dm().Good.refresh();
    m_shop->makeCurrent(1, 1);
    const QVariant figureBefore = m_shop->dm().Good.fieldByName(QStringLiteral("Amount"))->value();
    QString onWorkDate, onEarlierDay, inOtherDepart;
    whenModal<TFormMoving>([&](TFormMoving *dlg) {
        onWorkDate = FormPart<QLabel>(*dlg, "AllAmount")->text();
        // The quantity is worked out again once the date is left: 5 March is before the sale of 2,
        // so 3 becomes 5.
        typeInto(FormPart<ctl::DBDateEdit>(*dlg, "DBDateEdit1"), QStringLiteral("05.03.2024"),
                 FormPart<ctl::DBNumberEdit>(*dlg, "DBEdit1"));
        onEarlierDay = FormPart<QLabel>(*dlg, "AllAmount")->text();
        FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupCombo2")->setFocus();
        const int rows = FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupCombo2")->listCount();
        for (int i = 0; i < rows; ++i) {
            if (FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupCombo2")->listText(i) ==
                QStringLiteral("Склад")) {
                // Setting the key changes what the combo holds; the signal after it tells the
                // dialog, as a user's pick from the list would.
                FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupCombo2")
                    ->setKeyValue(FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupCombo2")->listKey(i));
                emit FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupCombo2")
                    ->keySelected(FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupCombo2")->listKey(i));
            }
        }
        // The coats are in the hall, so the store room has none of them.
        inOtherDepart = FormPart<QLabel>(*dlg, "AllAmount")->text();
        dlg->BitBtn2->click();
    });
    whenModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
    QVERIFY(!ShowMovingDialog(MovementKind::Sale, false));
    QCOMPARE(onWorkDate, QStringLiteral("3 "));
    QCOMPARE(onEarlierDay, QStringLiteral("5 "));
    QCOMPARE(inOtherDepart, QStringLiteral("0 "));
    TDM1 &dm = m_shop->dm();
    // The dialog asked for the stock on 5 March. If that day stayed in this parameter, the refresh
    // below could give the goods the figures of the wrong day, 5 instead of 3.
    QCOMPARE(dm.GoodState.param(QStringLiteral("CURDATE")).toDate(), WorkDate);
    dm.Good.refresh();
    QCOMPARE(dm.Good.fieldByName(QStringLiteral("Amount"))->value(), figureBefore);
    QCOMPARE(figureBefore.toDouble(), 3.0);
}

void TestMovingDialog::shouldEmptyBothPayoutFieldsWhenPayoutCancelled()
{
    makeShop();
    const int id = addSaleOnWorkDate(m_shop->coat, 1, 333.33);
    // The payout is written by SQL, as addMove takes none, and the refresh after it brings it into
    // the dataset the dialog reads.
    m_shop->shop().exec(QStringLiteral("update MOVING set PAYDATE = ?, PAYSUM = ? where MOVID = ?"),
                        {MovingTestShop::workDate(), 266.66, id});
    ds::SqlTable &moving = m_shop->dm().Moving;
    moving.refresh();
    QVERIFY(moving.locate(QStringLiteral("MOVID"), id));
    bool enabled = false;
    QString payDate;
    whenModal<TFormMoving>([&](TFormMoving *dlg) {
        // The button is open here because the movement has a payout; for a movement without one it
        // is closed.
        enabled = FormPart<TDBrBitBtn>(*dlg, "DBNULLButton1")->isEnabled();
        payDate = FormPart<ctl::DBText>(*dlg, "DBText1")->text();
        FormPart<TDBrBitBtn>(*dlg, "DBNULLButton1")->click();
        dlg->BitBtn1->click();
    });
    moving.edit();
    QVERIFY(enabled);
    QCOMPARE(payDate, QStringLiteral("15.03.2024"));
    const QList<QVariantList> rows = m_shop->shop().query(
        QStringLiteral("select PAYDATE, PAYSUM, AMOUNT from MOVING where MOVID = ?"), {id});
    // Both payout fields are emptied by the one click, and the quantity is still -1, so saving has
    // not turned the sale's sign around.
    QCOMPARE(ShopDb::text(rows), QStringLiteral("[null, null, -1]"));
}

void TestMovingDialog::shouldAskBeforeDiscardingEditOfExistingMovement()
{
    makeShop();
    const int id = addSaleOnWorkDate(m_shop->coat, 2, 333.33);
    ds::SqlTable &moving = m_shop->dm().Moving;
    QVERIFY(moving.locate(QStringLiteral("MOVID"), id));
    QStringList questions;
    bool stayedOpen = false;
    // The first question is answered with Cancel and must leave the dialog open, the second with
    // OK and must close it. The second answer is registered only after the first question is over,
    // so that each box gets its own.
    whenModal<TFormMoving>([&](TFormMoving *dlg) {
        whenModal<QMessageBox>([&](QMessageBox *box) {
            questions << box->windowTitle();
            box->button(QMessageBox::Cancel)->click();
        });
        dlg->BitBtn2->click();
        // Read between the two clicks; after the second one the dialog is closed in any case.
        stayedOpen = dlg->isVisible();
        whenModal<QMessageBox>([&](QMessageBox *box) {
            questions << box->windowTitle();
            box->button(QMessageBox::Ok)->click();
        });
        dlg->BitBtn2->click();
    });
    moving.edit();
    QVERIFY(stayedOpen);
    QCOMPARE(questions,
             QStringList({QStringLiteral("Отмена изменений"), QStringLiteral("Отмена изменений")}));
    QVERIFY(!moving.isEditing());
    // Read by SQL, past the dataset: the discarded edit must not have reached the database.
    QCOMPARE(m_shop->shop()
                 .value(QStringLiteral("select AMOUNT from MOVING where MOVID = ?"), {id})
                 .toDouble(),
             -2.0);
}

void TestMovingDialog::shouldRefuseMovementWithoutGoodKeepingDialogOpen()
{
    makeShop();
    m_shop->makeCurrent(1, 1);
    QString error;
    bool stayedOpen = false;
    QString typed;
    whenModal<TFormMoving>([&](TFormMoving *dlg) {
        // No consignor has the number 77, so no good is chosen when the save is tried.
        typeInto(FormPart<ctl::NumberEdit>(*dlg, "Client"), QStringLiteral("77"),
                 FormPart<ctl::DBNumberEdit>(*dlg, "DBEdit1"));
        whenModal<QMessageBox>([&](QMessageBox *box) {
            error = box->text();
            box->buttons().first()->click();
        });
        dlg->BitBtn1->click();
        stayedOpen = dlg->isVisible();
        // The refusal must leave the number as typed, so that the user can correct it instead of
        // starting over.
        typed = FormPart<ctl::NumberEdit>(*dlg, "Client")->text();
        dlg->reject();
    });
    whenModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
    QVERIFY(!ShowMovingDialog(MovementKind::Sale, false));
    QVERIFY(stayedOpen);
    QVERIFY2(!error.isEmpty(), "the refusal is told");
    QCOMPARE(typed, QStringLiteral("77"));
    // A refused movement must not leave a row behind, either from the save or from closing the
    // dialog.
    QCOMPARE(m_shop->newMoveCount(), 0);
}

void TestMovingDialog::shouldRefuseQuantityOfZeroOrBelowKeepingInput_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    // Sales, receipts and returns are all covered because the sign of the stored quantity depends
    // on the operation. A typed -2 must not be taken as a way to reverse it.
    QTest::newRow("sale of -2") << 2 << "-2";
    QTest::newRow("sale of 0") << 2 << "0";
    QTest::newRow("receipt of -2") << 1 << "-2";
    QTest::newRow("return of 0") << 3 << "0";
}

void TestMovingDialog::shouldRefuseQuantityOfZeroOrBelowKeepingInput()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    makeShop();
    m_shop->makeCurrent(1, 1);
    QString error;
    bool stayedOpen = false;
    // Neither 0 nor -2, so the check below cannot hold by accident if the handler never ran.
    double kept = 1;
    whenModal<TFormMoving>([&](TFormMoving *dlg) {
        // The focus goes on to the save button, so the quantity has reached the record before the
        // click.
        typeInto(FormPart<ctl::DBNumberEdit>(*dlg, "DBEdit1"), typed, dlg->BitBtn1);
        whenModal<QMessageBox>([&](QMessageBox *box) {
            error = box->text();
            box->buttons().first()->click();
        });
        dlg->BitBtn1->click();
        stayedOpen = dlg->isVisible();
        // The record still holds the refused value as typed, -2 or 0: it is neither put back to
        // the proposed quantity nor stripped of its sign.
        kept = dlg->dataset()->fieldByName(QStringLiteral("AMOUNT"))->asFloat();
        dlg->reject();
    });
    whenModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
    QVERIFY(!ShowMovingDialog(static_cast<MovementKind>(kind), false));
    QVERIFY(stayedOpen);
    // Looks for the sentence within the message, so other text around it does not matter.
    QVERIFY2(error.contains(QStringLiteral("Количество должно быть больше нуля.")),
             qPrintable(error));
    QCOMPARE(kept, typed.toDouble());
    QCOMPARE(m_shop->newMoveCount(), 0);
}

QTEST_MAIN(TestMovingDialog)
#include "tst_movingdialog.moc"
