// The quick sale and return entry over the data module on a real shop database, driven
// offscreen: scanned codes sold at the discounted price in the good's receipt department, the
// next entry at once (also for codes typed at full speed one after another), an unknown code,
// the code edit without codes, returns never discounted, a changed quantity, a cancelled
// first entry.

#include "app/shell/AppMessageBox.h"
#include "moving/MovingBeep.h"
#include "moving/MovingEntry.h"
#include "moving/MovingPrice.h"
#include "moving/TFormQuickMove.h"
#include "platform/controls/DBNumberEdit.h"
#include "platform/controls/InputErrors.h"
#include "platform/controls/NumberEdit.h"
#include "platform/dataset/Field.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/db/DbTestEnv.h"
#include "tests/fixtures/FormPart.h"
#include "tests/moving/MovingTestShop.h"
#include "ui/TDBrBitBtn.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Drives the modal sale and return dialog through its own widgets and then reads the moves stored
// in a test shop database. A test builds its shop with makeShop, hands whenModal a handler, and
// only then calls ShowQuickMove, because that call returns after the handler has closed the dialog
// with BitBtn2. What the dialog shows is copied into locals inside the handler and compared once
// the call is back. The shop is dropped after each test, while the database environment, the input
// error reporter and the beep handler are set once and shared by the whole run.
void activate(QWidget *w)
{
    // Focus moves take effect in an active window, so an inactive one is activated and waited for.
    // A failing QVERIFY leaves only this helper: the failure is recorded and the caller goes on.
    if (!w->window()->isActiveWindow()) {
        QApplication::setActiveWindow(w->window());
        QVERIFY(QTest::qWaitForWindowActive(w->window()));
    }
}

// A code and Enter as a scanner sends them: key after key, nothing in between.
void scan(TFormQuickMove *dlg, const QString &code)
{
    // The edit is looked up again for Enter, so no pointer to it is held while the typed keys are
    // being handled.
    QTest::keyClicks(FormPart<QLineEdit>(*dlg, "Code"), code);
    QTest::keyClick(FormPart<QLineEdit>(*dlg, "Code"), Qt::Key_Return);
}

} // namespace

// The slots ending in _data feed the test of the same name, which Qt Test runs once per row, with
// cleanup after each row.
class TestQuickMove : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void shouldSaveScannedGoodAndOpenNextEntry_data();
    void shouldSaveScannedGoodAndOpenNextEntry();
    void shouldTakeCodesScannedAtFullSpeedOneAfterAnother();
    void shouldBeepAndEmptyEntryForUnknownCode();
    void shouldDisableCodeEditWithoutGoodCodes();
    void shouldRecordTypedQuantityAndStartNextAtOne();
    void shouldRecordNothingWhenFirstEntryCancelled_data();
    void shouldRecordNothingWhenFirstEntryCancelled();

private:
    // The defaults give the usual shop: 10 % discount and good codes in use. Tests pass other
    // values only where the discount or the codes matter.
    void makeShop(const QVariant &discount = 10, const QString &useGoodCode = QStringLiteral("1"));

    // Declared before the shop, so on destruction it goes after the shop that was built while it
    // stood.
    std::unique_ptr<DbTestEnv> m_env;
    std::unique_ptr<MovingTestShop> m_shop;
    // Raised by the handler set in initTestCase and zeroed in cleanup, so a test sees its own
    // beeps only.
    int m_beeps = 0;
};

void TestQuickMove::initTestCase()
{
    m_env = std::make_unique<DbTestEnv>();
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    SetApplicationTitle(QStringLiteral("Магазин"));
    // Input errors are dropped here; no test in this class looks at them.
    ctl::InputErrors::setReporter([](QWidget *, const QString &) {});
    // The handler captures this and stays set for the whole run, counting calls instead of
    // sounding them.
    SetMovingBeepHandler([this] { ++m_beeps; });
}

void TestQuickMove::cleanup()
{
    m_shop.reset();
    m_beeps = 0;
}

void TestQuickMove::makeShop(const QVariant &discount, const QString &useGoodCode)
{
    MovingTestShop::Settings settings;
    settings.discount = discount;
    // Prices are rounded to whole units: 333.33 less 10 % is 299.997, which is expected as 300.
    settings.round = 0;
    settings.useGoodCode = useGoodCode;
    m_shop = std::make_unique<MovingTestShop>(QStringLiteral("quickmove"), settings);
    // Makes good 1 of consignor 2, the watch, the current good. The first entry of the dialog
    // starts from it, so a test that scans another code also proves that the entry moved away from
    // the watch.
    m_shop->makeCurrent(2, 1);
}

void TestQuickMove::shouldSaveScannedGoodAndOpenNextEntry_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("good");
    QTest::addColumn<double>("price");
    QTest::addColumn<bool>("inStoreRoom");
    QTest::addColumn<QString>("caption");

    const QString sale = QStringLiteral("Продажа товара - Новая");
    const QString back = QStringLiteral("Возврат товара - Новый");
    // The coat costs 333.33, so the discounted and rounded sale price is 300. Kind 2 is the sale
    // and kind 3 the return, cast to MovementKind by the test.
    QTest::newRow("sale, 10 % off") << 2 << "1-1"
                                    << "coat" << 300.0 << false << sale;
    QTest::newRow("sale in the receipt department") << 2 << "1-3"
                                                    << "vase" << 90.0 << true << sale;
    // The same coat under the same 10 % setting keeps 333.33: a return takes neither the discount
    // nor the rounding to whole units.
    QTest::newRow("return, never discounted") << 3 << "1-1"
                                              << "coat" << 333.33 << false << back;
}

void TestQuickMove::shouldSaveScannedGoodAndOpenNextEntry()
{
    QFETCH(int, kind);
    QFETCH(QString, code);
    QFETCH(QString, good);
    QFETCH(double, price);
    QFETCH(bool, inStoreRoom);
    QFETCH(QString, caption);
    makeShop();
    QStringList captions;
    int entries = 0;
    QVariant nextGood, nextPrice;
    QString nextCode;
    whenModal<TFormQuickMove>([&](TFormQuickMove *dlg) {
        // The title is taken before and after the scan, because the next entry has to carry the
        // same caption as the first.
        captions << dlg->windowTitle();
        activate(FormPart<QLineEdit>(*dlg, "Code"));
        scan(dlg, code);
        captions << dlg->windowTitle();
        entries = dlg->entries();
        nextCode = FormPart<QLineEdit>(*dlg, "Code")->text();
        // The next entry stands on the consignor's good just sold.
        nextGood = dlg->dataset()->fieldByName(QStringLiteral("GOOD"))->value();
        // Cancels the second entry, which the scan opened; the first one is stored by then and
        // stays.
        dlg->BitBtn2->click();
    });
    // Rejected even though a good was sold, since the result comes from the entry that was
    // cancelled last.
    QCOMPARE(ShowQuickMove(MovementKind(kind)), int(QDialog::Rejected));
    // One entry recorded by the scan and the next one standing open.
    QCOMPARE(entries, 2);
    QCOMPARE(captions, QStringList({caption, caption}));
    const int goodId = good == QLatin1String("coat") ? m_shop->coat : m_shop->vase;
    QCOMPARE(nextCode, code);
    QCOMPARE(nextGood.toInt(), goodId);
    // As the checks below read it, a row holds good, operation, date, department, amount and
    // price, in that order.
    const QList<QVariantList> moves = m_shop->newMoves();
    QCOMPARE(moves.size(), 1);
    ShopDb &db = m_shop->shop();
    QCOMPARE(moves[0][0].toInt(), goodId);
    QCOMPARE(moves[0][1].toInt(), kind == 2 ? db.saleOp() : db.returnOp());
    QCOMPARE(moves[0][2].toDate(), MovingTestShop::workDate());
    QCOMPARE(moves[0][3].toInt(), inStoreRoom ? m_shop->storeRoom : m_shop->hall);
    // The amount is stored as -1 for the return as well; the operation is what tells the two kinds
    // apart.
    QCOMPARE(moves[0][4].toDouble(), -1.0);
    QCOMPARE(moves[0][5].toDouble(), price);
    QCOMPARE(int(m_shop->dm().MoveKind), kind);
    // The dialog must leave the shared data module as others expect it: no filter on the
    // operations and no move still being edited.
    QCOMPARE(m_shop->dm().Operation.filter(), QString());
    QVERIFY(!m_shop->dm().Moving.isEditing());
}

void TestQuickMove::shouldTakeCodesScannedAtFullSpeedOneAfterAnother()
{
    makeShop();
    int entries = 0;
    QStringList stockShown;
    whenModal<TFormQuickMove>([&](TFormQuickMove *dlg) {
        // Connected when the first entry already stands, so four entries give only three texts.
        connect(dlg, &TFormQuickMove::entryStarted, dlg,
                [&stockShown, dlg] { stockShown << FormPart<QLabel>(*dlg, "AllAmount")->text(); });
        activate(FormPart<QLineEdit>(*dlg, "Code"));
        // Keys of three scans with no event handled in between.
        scan(dlg, QStringLiteral("1-1"));
        scan(dlg, QStringLiteral("2-1"));
        scan(dlg, QStringLiteral("1-1"));
        entries = dlg->entries();
        dlg->BitBtn2->click();
    });
    ShowQuickMove(MovementKind::Sale);
    // Three recorded scans plus the open entry that BitBtn2 then cancels.
    QCOMPARE(entries, 4);
    // Each next entry shows the figures refreshed after the sale before it.
    QCOMPARE(stockShown,
             QStringList({QStringLiteral("4 "), QStringLiteral("1 "), QStringLiteral("3 ")}));
    const QList<QVariantList> moves = m_shop->newMoves();
    QCOMPARE(moves.size(), 3);
    QCOMPARE(moves[0][0].toInt(), m_shop->coat);
    QCOMPARE(moves[1][0].toInt(), m_shop->watch);
    // The watch at 50 less 10 %. The middle scan has its own good and price, so keys running over
    // into a neighbouring entry would show here.
    QCOMPARE(moves[1][5].toDouble(), 45.0);
    QCOMPARE(moves[2][0].toInt(), m_shop->coat);
}

void TestQuickMove::shouldBeepAndEmptyEntryForUnknownCode()
{
    makeShop();
    int entries = 0;
    QString code, client, clientName, stock;
    QVariant good, price, depart;
    whenModal<TFormQuickMove>([&](TFormQuickMove *dlg) {
        activate(FormPart<QLineEdit>(*dlg, "Code"));
        scan(dlg, QStringLiteral("9-99"));
        // Still the first entry: an unknown code neither records anything nor starts another one.
        entries = dlg->entries();
        code = FormPart<QLineEdit>(*dlg, "Code")->text();
        client = FormPart<ctl::NumberEdit>(*dlg, "Client")->text();
        clientName = FormPart<QLabel>(*dlg, "StaticText1")->text();
        stock = FormPart<QLabel>(*dlg, "AllAmount")->text();
        ds::Dataset *d = dlg->dataset();
        good = d->fieldByName(QStringLiteral("GOOD"))->value();
        price = d->fieldByName(QStringLiteral("PRICE"))->value();
        depart = d->fieldByName(QStringLiteral("DEPART"))->value();
        dlg->BitBtn2->click();
    });
    ShowQuickMove(MovementKind::Sale);
    QCOMPARE(m_beeps, 1);
    QCOMPARE(entries, 1);
    QCOMPARE(code, QString());
    QCOMPARE(client, QString());
    QCOMPARE(clientName, QString());
    QCOMPARE(stock, QString());
    // The entry began on the current watch, so null fields prove that the failed lookup cleared
    // them and did not leave the old good ready to be sold.
    QVERIFY(ds::Field::isNullValue(good));
    QVERIFY(ds::Field::isNullValue(price));
    QVERIFY(ds::Field::isNullValue(depart));
    QCOMPARE(m_shop->newMoveCount(), 0);
}

void TestQuickMove::shouldDisableCodeEditWithoutGoodCodes()
{
    makeShop(10, QStringLiteral("0"));
    // Starts as true, the opposite of what is expected, so the check fails if the handler never
    // ran.
    bool codeEnabled = true;
    int entries = 0;
    whenModal<TFormQuickMove>([&](TFormQuickMove *dlg) {
        codeEnabled = FormPart<QLineEdit>(*dlg, "Code")->isEnabled();
        // By number instead: consignor 1, good 3.
        activate(FormPart<ctl::NumberEdit>(*dlg, "Client"));
        // The number is selected first, so the typed digit replaces what the current good had put
        // there.
        FormPart<ctl::NumberEdit>(*dlg, "Client")->setFocus(Qt::TabFocusReason);
        FormPart<ctl::NumberEdit>(*dlg, "Client")->selectAll();
        QTest::keyClicks(FormPart<ctl::NumberEdit>(*dlg, "Client"), QStringLiteral("1"));
        FormPart<ctl::NumberEdit>(*dlg, "Good")->setFocus(Qt::TabFocusReason);
        FormPart<ctl::NumberEdit>(*dlg, "Good")->selectAll();
        QTest::keyClicks(FormPart<ctl::NumberEdit>(*dlg, "Good"), QStringLiteral("3"));
        // Moves the focus off the good number before the button is used, because click() called
        // from code does not move it and the edit would not be left.
        FormPart<ctl::DBNumberEdit>(*dlg, "DBEdit1")->setFocus(Qt::TabFocusReason);
        dlg->BitBtn1->click();
        entries = dlg->entries();
        dlg->BitBtn2->click();
    });
    ShowQuickMove(MovementKind::Sale);
    QVERIFY(!codeEnabled);
    QCOMPARE(entries, 2);
    const QList<QVariantList> moves = m_shop->newMoves();
    QCOMPARE(moves.size(), 1);
    QCOMPARE(moves[0][0].toInt(), m_shop->vase);
    // The vase goes to the store room, its receipt department, when entered by number just as when
    // scanned.
    QCOMPARE(moves[0][3].toInt(), m_shop->storeRoom);
    QCOMPARE(moves[0][5].toDouble(), 90.0);
}

void TestQuickMove::shouldRecordTypedQuantityAndStartNextAtOne()
{
    // No discount, so the sum is plainly 2 times 50.
    makeShop(0);
    double nextAmount = 0;
    QString sum;
    whenModal<TFormQuickMove>([&](TFormQuickMove *dlg) {
        activate(FormPart<ctl::DBNumberEdit>(*dlg, "DBEdit1"));
        FormPart<ctl::DBNumberEdit>(*dlg, "DBEdit1")->setFocus(Qt::TabFocusReason);
        FormPart<ctl::DBNumberEdit>(*dlg, "DBEdit1")->selectAll();
        QTest::keyClicks(FormPart<ctl::DBNumberEdit>(*dlg, "DBEdit1"), QStringLiteral("2"));
        // Leaving the amount edit comes before reading the sum, so the sum is checked for a
        // finished input.
        FormPart<QLineEdit>(*dlg, "Code")->setFocus(Qt::TabFocusReason);
        sum = FormPart<QLabel>(*dlg, "Sum")->text();
        dlg->BitBtn1->click();
        nextAmount = dlg->dataset()->fieldByName(QStringLiteral("AMOUNT"))->asFloat();
        dlg->BitBtn2->click();
    });
    ShowQuickMove(MovementKind::Sale);
    // The first entry stands on the current good: consignor 2's watch at 50.
    QCOMPARE(sum, MovingSumText(2, 50));
    // The typed 2 belongs to the recorded entry alone; the next one starts at 1 again.
    QCOMPARE(nextAmount, 1.0);
    const QList<QVariantList> moves = m_shop->newMoves();
    QCOMPARE(moves.size(), 1);
    QCOMPARE(moves[0][0].toInt(), m_shop->watch);
    // The sold quantity is stored with a minus sign.
    QCOMPARE(moves[0][4].toDouble(), -2.0);
}

void TestQuickMove::shouldRecordNothingWhenFirstEntryCancelled_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("sale") << 2;
    QTest::newRow("return") << 3;
}

void TestQuickMove::shouldRecordNothingWhenFirstEntryCancelled()
{
    QFETCH(int, kind);
    makeShop();
    bool asked = false;
    whenModal<TFormQuickMove>([&](TFormQuickMove *dlg) {
        // A change, and still no question.
        dlg->dataset()->fieldByName(QStringLiteral("AMOUNT"))->setValue(5);
        // Armed before the click so that an unexpected question is noted and closed; left open it
        // would block the run.
        whenModal<QMessageBox>([&asked](QMessageBox *box) {
            asked = true;
            box->close();
        });
        dlg->BitBtn2->click();
    });
    // Sale and return alike end as Rejected, with no row stored and the data module out of
    // editing.
    QCOMPARE(ShowQuickMove(MovementKind(kind)), int(QDialog::Rejected));
    QVERIFY(!asked);
    QCOMPARE(m_shop->newMoveCount(), 0);
    QVERIFY(!m_shop->dm().Moving.isEditing());
    QCOMPARE(m_shop->dm().Operation.filter(), QString());
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(TestQuickMove)
#include "tst_quickmove.moc"
