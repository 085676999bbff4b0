// The goods lookup over the data module connected to a real shop database, driven offscreen:
// a typed consignor shows with the document label of his kind and his current document, typed
// documents and goods are found within the consignor, a good picked from the list is current
// after "Найти", a required good is asked for, Cancel brings back the records current before,
// and leaving an edit with its number unchanged searches nothing.

#include "app/shell/AppMessageBox.h"
#include "data/TDM1.h"
#include "goods/FindGood.h"
#include "goods/TFormFindGood.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/NumberEdit.h"
#include "platform/dataset/Field.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/data/ModuleTestBed.h"
#include "tests/db/DbTestEnv.h"
#include "tests/fixtures/FormPart.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Replaces whatever the edit holds: Ctrl+A selects the old number and the typed text overwrites
// it. Typing alone does not start the lookup. The search comes when focus leaves the edit, or on
// Enter, so a caller has to move on to another control before checking what was found.
void typeNumber(QWidget *edit, const QString &text)
{
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// Scans the list from the top and returns the first row with this key, or -1 if the list does not
// offer it. Callers check for -1 before using the row.
int rowOfKey(const ctl::DBLookupCombo *combo, const QVariant &key)
{
    for (int i = 0; i < combo->listCount(); ++i)
        if (combo->listKey(i) == key)
            return i;
    return -1;
}

} // namespace

// Qt Test runs init() and cleanup() around every test function and around each of its data rows,
// so no test sees records moved by another one. Only m_env lives through the whole run.
class TestFindGood : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shouldOpenOnCurrentRecords();
    void shouldShowTypedConsignorAndProposeDocument_data();
    void shouldShowTypedConsignorAndProposeDocument();
    void shouldFindTypedDocumentAndGoodOfConsignor();
    void shouldReturnOkWithPickedGoodCurrent();
    void shouldTakeTypedNumberOnEnter();
    void shouldAskForGoodOnlyWhenRequired_data();
    void shouldAskForGoodOnlyWhenRequired();
    void shouldRestoreRecordsOnCancel();
    void shouldNotSearchAgainWhenLeavingUnchanged_data();
    void shouldNotSearchAgainWhenLeavingUnchanged();

private:
    // Valid only between init() and cleanup(), as the bed that owns the module is gone outside
    // them.
    TDM1 &dm() { return m_bed->dm(); }
    std::unique_ptr<TFormFindGood> openDialog();
    int current(ds::Dataset &dataset, const char *field);

    // Declared before m_bed and therefore destroyed after it, so the environment outlasts the
    // module that works in it.
    std::unique_ptr<DbTestEnv> m_env;
    std::unique_ptr<ModuleTestBed> m_bed;
    // Receipt documents and goods by consignor and number.
    QHash<QString, int> m_invoices;
    // The key is "consignor/number", such as "15/2", and the value is the database id that came
    // back when the row was added. The number alone would not do, since each consignor counts from
    // 1.
    QHash<QString, int> m_goods;
};

void TestFindGood::initTestCase()
{
    m_env = std::make_unique<DbTestEnv>();
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    // The message box test compares the box title with this text, so the two have to stay the
    // same.
    SetApplicationTitle(QStringLiteral("Магазин"));
}

// Rows are written first, then the module connects, then the starting records are chosen. A failed
// locate here ends the setup, and the test function is not run.
void TestFindGood::init()
{
    m_bed = std::make_unique<ModuleTestBed>(QStringLiteral("findgood"));
    ShopDb &shop = m_bed->shop();
    m_invoices.clear();
    m_goods.clear();
    // Consignor 12, a legal entity: invoices 1 and 2, goods 1 to 3. Consignor 15, a private
    // person: receipts 1 and 2, goods 1 and 2. Consignor 30: nothing handed in yet.
    shop.addClient(12, QStringLiteral("ООО Ромашка"), QStringLiteral("0"));
    // The last argument is the kind that decides the document label: "0" for consignor 12 leads to
    // "&Накладная:", "1" for 15 and 30 to "К&витанция:".
    shop.addClient(15, QStringLiteral("Петров Петр"), QStringLiteral("1"));
    shop.addClient(30, QStringLiteral("Сидоров Иван"), QStringLiteral("1"));
    // Both consignors have documents 1 and 2 and goods 1 and 2, so a search by number that ignored
    // the consignor could land on the wrong record and be noticed.
    m_invoices["12/1"] = shop.addInvoice(12, 1, QDate(2024, 2, 1));
    m_invoices["12/2"] = shop.addInvoice(12, 2, QDate(2024, 2, 10));
    m_invoices["15/1"] = shop.addInvoice(15, 1, QDate(2024, 3, 1));
    m_invoices["15/2"] = shop.addInvoice(15, 2, QDate(2024, 3, 5));
    m_goods["12/1"] = shop.addGood(12, m_invoices["12/1"], 1, QStringLiteral("Стул"), 10);
    m_goods["12/2"] = shop.addGood(12, m_invoices["12/1"], 2, QStringLiteral("Стол"), 10);
    m_goods["12/3"] = shop.addGood(12, m_invoices["12/2"], 3, QStringLiteral("Шкаф"), 10);
    m_goods["15/1"] = shop.addGood(15, m_invoices["15/1"], 1, QStringLiteral("Ваза"), 20);
    m_goods["15/2"] = shop.addGood(15, m_invoices["15/2"], 2, QStringLiteral("Чайник"), 20);
    m_bed->connect();
    // Current before the lookup opens: consignor 15, his receipt 2, his good 2.
    QVERIFY(dm().Client.locate(QStringLiteral("ID"), 15));
    // Number 2 is chosen for both the document and the good, so a dialog that fell back to number
    // 1 instead of taking the current records would fail the opening test.
    QVERIFY(dm().Invoice.locate(QStringLiteral("INVID"), m_invoices["15/2"]));
    QVERIFY(dm().Good.locate(QStringLiteral("GOODID"), m_goods["15/2"]));
}

// Dialogs are locals of the test functions and are already destroyed here, so none of them
// outlives the module.
void TestFindGood::cleanup()
{
    m_bed.reset();
}

// Shows the dialog without a modal loop, so the test can go on driving it; the caller owns it. The
// wait matters because the searches hang on focus changes, which need an active window. A timeout
// only warns, since QVERIFY returns without a value and cannot be used in a function that returns
// a pointer.
std::unique_ptr<TFormFindGood> TestFindGood::openDialog()
{
    auto dlg = std::make_unique<TFormFindGood>();
    dlg->show();
    dlg->activateWindow();
    if (!QTest::qWaitForWindowActive(dlg.get()))
        qWarning("the lookup did not become active");
    return dlg;
}

int TestFindGood::current(ds::Dataset &dataset, const char *field)
{
    return dataset.fieldByName(QLatin1String(field))->asInteger();
}

void TestFindGood::shouldOpenOnCurrentRecords()
{
    auto dlg = openDialog();
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Поиск товара"));
    QCOMPARE(FormPart<QPushButton>(*dlg, "BitBtn1")->text(), QStringLiteral("Найти"));
    // NumberEdit gives a double, and QCOMPARE wants both sides of the same type, hence 15.0 and
    // not 15.
    QCOMPARE(FormPart<ctl::NumberEdit>(*dlg, "Edit1")->value(), 15.0);
    QCOMPARE(FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupComboBox1")->keyValue().toInt(), 15);
    QCOMPARE(FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupComboBox1")->displayText(),
             QStringLiteral("Петров Петр"));
    QCOMPARE(FormPart<QLabel>(*dlg, "Label2")->text(), QStringLiteral("К&витанция:"));
    QCOMPARE(FormPart<ctl::NumberEdit>(*dlg, "Edit2")->value(), 2.0);
    QCOMPARE(FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupComboBox2")->keyValue().toInt(),
             m_invoices["15/2"]);
    QCOMPARE(FormPart<ctl::NumberEdit>(*dlg, "Edit3")->value(), 2.0);
    QCOMPARE(FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupComboBox3")->keyValue().toInt(),
             m_goods["15/2"]);
    // The list text is built from the number and the name: good 2, "Чайник", reads "2. Чайник".
    QCOMPARE(FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupComboBox3")->displayText(),
             QStringLiteral("2. Чайник"));
    QCOMPARE(FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupComboBox3")->maxVisibleItems(), 15);
}

// Qt Test calls this before init(), when the id maps are not filled for the row yet. The rows
// therefore carry map keys such as "12/1", and the test turns them into ids later.
void TestFindGood::shouldShowTypedConsignorAndProposeDocument_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("client"); // shown in the list and current; 0 none
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("document"); // the document edit
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<int>("goodNumber");
    QTest::addColumn<QString>("good");
    // Typing 12 proposes his document 1 and good 1, although document 2 has the later date.
    QTest::newRow("legal entity") << "12" << 12 << "&Накладная:" << 1 << "12/1" << 1 << "12/1";
    QTest::newRow("private person with nothing handed in")
        << "30" << 30 << "К&витанция:" << 0 << "" << 0 << "";
    QTest::newRow("no such consignor") << "99" << 0 << "К&витанция:" << 0 << "" << 0 << "";
}

void TestFindGood::shouldShowTypedConsignorAndProposeDocument()
{
    QFETCH(QString, typed);
    QFETCH(int, client);
    QFETCH(QString, label);
    QFETCH(int, document);
    QFETCH(QString, invoice);
    QFETCH(int, goodNumber);
    QFETCH(QString, good);
    auto dlg = openDialog();
    typeNumber(FormPart<ctl::NumberEdit>(*dlg, "Edit1"), typed);
    // Leaving Edit1 is what starts the search for the typed consignor; the checks below would
    // otherwise see the records of consignor 15.
    FormPart<ctl::NumberEdit>(*dlg, "Edit2")->setFocus(Qt::TabFocusReason);
    QCOMPARE(FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupComboBox1")->keyValue().toInt(), client);
    QCOMPARE(FormPart<QLabel>(*dlg, "Label2")->text(), label);
    QCOMPARE(FormPart<ctl::NumberEdit>(*dlg, "Edit2")->value(), double(document));
    // An empty name is not in the map, so value() gives 0, and a null key also converts to 0. That
    // is how the rows with no document or good match.
    QCOMPARE(FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupComboBox2")->keyValue().toInt(),
             m_invoices.value(invoice));
    QCOMPARE(FormPart<ctl::NumberEdit>(*dlg, "Edit3")->value(), double(goodNumber));
    QCOMPARE(FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupComboBox3")->keyValue().toInt(),
             m_goods.value(good));
    // For number 99 there is no consignor to compare with, so the current record is left
    // unchecked.
    if (client)
        QCOMPARE(current(dm().Client, "ID"), client);
    // Only the document the list shows is offered with the consignor's other ones.
    if (client == 12)
        QCOMPARE(FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupComboBox2")->listCount(), 2);
}

void TestFindGood::shouldFindTypedDocumentAndGoodOfConsignor()
{
    auto dlg = openDialog();
    // The order matters: each call takes the focus from the edit before it and so runs that edit's
    // search. Document 2 is then looked for within consignor 12, and good 3 after that.
    typeNumber(FormPart<ctl::NumberEdit>(*dlg, "Edit1"), QStringLiteral("12"));
    typeNumber(FormPart<ctl::NumberEdit>(*dlg, "Edit2"), QStringLiteral("2"));
    typeNumber(FormPart<ctl::NumberEdit>(*dlg, "Edit3"), QStringLiteral("3"));
    QCOMPARE(FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupComboBox2")->keyValue().toInt(),
             m_invoices["12/2"]);
    QCOMPARE(current(dm().Invoice, "INVID"), m_invoices["12/2"]);
    // Good 3 has only been typed so far; moving to the list makes the dialog look for it.
    FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupComboBox3")->setFocus(Qt::TabFocusReason);
    QCOMPARE(FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupComboBox3")->keyValue().toInt(),
             m_goods["12/3"]);
    QCOMPARE(current(dm().Good, "GOODID"), m_goods["12/3"]);

    // Numbers that match nothing empty the list; they are no errors.
    typeNumber(FormPart<ctl::NumberEdit>(*dlg, "Edit3"), QStringLiteral("9"));
    FormPart<ctl::NumberEdit>(*dlg, "Edit2")->setFocus(Qt::TabFocusReason);
    QVERIFY(FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupComboBox3")->keyValue().isNull());
    // A document that is not found clears the level below as well: the good edit goes from 9 to 0
    // and its list has no key.
    typeNumber(FormPart<ctl::NumberEdit>(*dlg, "Edit2"), QStringLiteral("7"));
    FormPart<ctl::NumberEdit>(*dlg, "Edit1")->setFocus(Qt::TabFocusReason);
    QVERIFY(FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupComboBox2")->keyValue().isNull());
    QCOMPARE(FormPart<ctl::NumberEdit>(*dlg, "Edit3")->value(), 0.0);
    QVERIFY(FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupComboBox3")->keyValue().isNull());
}

// The handler is registered first because RunFindGood does not return until the dialog is closed.
// A failed check inside the handler leaves only the handler, so picked, set after those checks,
// tells the test that they passed.
void TestFindGood::shouldReturnOkWithPickedGoodCurrent()
{
    bool picked = false;
    whenModal<TFormFindGood>([&](TFormFindGood *dlg) {
        const int row =
            rowOfKey(FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupComboBox3"), m_goods["15/1"]);
        QVERIFY(row >= 0);
        // Emitting the signal stands for the user picking the row. Good 1 belongs to receipt 1
        // while receipt 2 is current, so the list has to offer goods beyond the current document.
        emit FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupComboBox3")->activated(row);
        QCOMPARE(FormPart<ctl::NumberEdit>(*dlg, "Edit3")->value(), 1.0);
        picked = true;
        FormPart<QPushButton>(*dlg, "BitBtn1")->click();
    });
    QVERIFY(RunFindGood(nullptr));
    QVERIFY(picked);
    QCOMPARE(current(dm().Client, "ID"), 15);
    QCOMPARE(current(dm().Good, "GOODID"), m_goods["15/1"]);
}

// The dialog opens with good 2 in Edit3. The typed 1 never loses focus, so the result is right
// only if pressing the button also searches for a number still being edited.
void TestFindGood::shouldTakeTypedNumberOnEnter()
{
    whenModal<TFormFindGood>([&](TFormFindGood *dlg) {
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg));
        typeNumber(FormPart<ctl::NumberEdit>(*dlg, "Edit3"), QStringLiteral("1"));
        // Enter presses "Найти" without leaving the edit: the typed good counts.
        QTest::keyClick(FormPart<ctl::NumberEdit>(*dlg, "Edit3"), Qt::Key_Return);
    });
    QVERIFY(RunFindGood(nullptr));
    QCOMPARE(current(dm().Good, "GOODID"), m_goods["15/1"]);
}

void TestFindGood::shouldAskForGoodOnlyWhenRequired_data()
{
    QTest::addColumn<bool>("required");
    QTest::newRow("find button: good required") << true;
    QTest::newRow("select command: navigating only") << false;
}

// Consignor 30 has no goods, so the button is pressed with an empty good list. When a good is
// required, the message appears, the dialog stays open and is then cancelled, giving false and
// consignor 15 again. Otherwise it closes at once with true and consignor 30.
void TestFindGood::shouldAskForGoodOnlyWhenRequired()
{
    QFETCH(bool, required);
    QString asked;
    bool stayedOpen = false;
    whenModal<TFormFindGood>([&](TFormFindGood *dlg) {
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg));
        typeNumber(FormPart<ctl::NumberEdit>(*dlg, "Edit1"), QStringLiteral("30"));
        FormPart<ctl::NumberEdit>(*dlg, "Edit2")->setFocus(Qt::TabFocusReason);
        QVERIFY(FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupComboBox3")->keyValue().isNull());
        if (required) {
            // Has to be set up before the click, because the message box opens and is answered
            // while click() is still running.
            whenModal<QMessageBox>([&](QMessageBox *box) {
                // Title, text and icon go into one string, so a single comparison covers all
                // three; it stays empty if no box appeared.
                asked = box->windowTitle() + QLatin1Char('|') + box->text() + QLatin1Char('|') +
                        QString::number(box->icon());
                box->button(QMessageBox::Ok)->click();
            });
        }
        FormPart<QPushButton>(*dlg, "BitBtn1")->click();
        stayedOpen = dlg->isVisible();
        // RunFindGood would keep waiting if the dialog were left open, so the test cancels it.
        if (stayedOpen)
            FormPart<QPushButton>(*dlg, "BitBtn2")->click();
    });
    const bool ok = RunFindGood(nullptr, required);
    QCOMPARE(ok, !required);
    QCOMPARE(stayedOpen, required);
    QCOMPARE(
        asked,
        required
            ? QStringLiteral("Магазин|Необходимо выбрать товар.|%1").arg(int(QMessageBox::Critical))
            : QString());
    // Navigating only leaves the chosen consignor current.
    QCOMPARE(current(dm().Client, "ID"), required ? 15 : 30);
}

// The records move twice, to consignor 12 and then to 30. Cancel has to return to those current at
// opening, not to those before the last change.
void TestFindGood::shouldRestoreRecordsOnCancel()
{
    auto dlg = openDialog();
    typeNumber(FormPart<ctl::NumberEdit>(*dlg, "Edit1"), QStringLiteral("12"));
    typeNumber(FormPart<ctl::NumberEdit>(*dlg, "Edit2"), QStringLiteral("2"));
    typeNumber(FormPart<ctl::NumberEdit>(*dlg, "Edit3"), QStringLiteral("3"));
    FormPart<ctl::DBLookupCombo>(*dlg, "DBLookupComboBox3")->setFocus(Qt::TabFocusReason);
    // Proves that the good really moved; otherwise the checks after Cancel would pass with nothing
    // to restore.
    QCOMPARE(current(dm().Good, "GOODID"), m_goods["12/3"]);
    typeNumber(FormPart<ctl::NumberEdit>(*dlg, "Edit1"), QStringLiteral("30"));
    FormPart<ctl::NumberEdit>(*dlg, "Edit2")->setFocus(Qt::TabFocusReason);
    QCOMPARE(current(dm().Client, "ID"), 30);
    FormPart<QPushButton>(*dlg, "BitBtn2")->click();
    QCOMPARE(dlg->result(), int(QDialog::Rejected));
    QCOMPARE(current(dm().Client, "ID"), 15);
    QCOMPARE(current(dm().Invoice, "INVID"), m_invoices["15/2"]);
    QCOMPARE(current(dm().Good, "GOODID"), m_goods["15/2"]);
}

void TestFindGood::shouldNotSearchAgainWhenLeavingUnchanged_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("consignor") << 1;
    QTest::newRow("document") << 2;
    QTest::newRow("good") << 3;
}

// One body serves three levels: 1 consignor, 2 document, 3 good. Each picks its own edit, dataset
// and key field. The casts give the branches of the conditional one common type.
void TestFindGood::shouldNotSearchAgainWhenLeavingUnchanged()
{
    QFETCH(int, level);
    auto dlg = openDialog();
    ctl::NumberEdit *edit = level == 1   ? FormPart<ctl::NumberEdit>(*dlg, "Edit1")
                            : level == 2 ? FormPart<ctl::NumberEdit>(*dlg, "Edit2")
                                         : FormPart<ctl::NumberEdit>(*dlg, "Edit3");
    ds::Dataset &data = level == 1   ? static_cast<ds::Dataset &>(dm().Client)
                        : level == 2 ? static_cast<ds::Dataset &>(dm().Invoice)
                                     : static_cast<ds::Dataset &>(dm().Good);
    const char *key = level == 1 ? "ID" : level == 2 ? "INVID" : "GOODID";
    edit->setFocus(Qt::TabFocusReason);
    // Another record becomes current behind the dialog's back.
    level == 1 ? data.last() : data.first();
    const int moved = current(data, key);
    // Takes the focus only, without a click, so the edit is left with the number it had. A search
    // here would go back to that number, 15 or 2, and the comparison with moved would fail.
    FormPart<QPushButton>(*dlg, "BitBtn3")->setFocus(Qt::TabFocusReason);
    QCOMPARE(current(data, key), moved);
    // A changed number searches again.
    edit->setFocus(Qt::TabFocusReason);
    // For documents and goods, first() above may already have reached number 1, the one typed
    // next. Moving away first means only a real search can bring it back.
    data.last();
    // The typed number has to differ from the one shown: 12 against 15 for the consignor, 1
    // against 2 for the other two levels.
    typeNumber(edit, level == 1 ? QStringLiteral("12") : QStringLiteral("1"));
    FormPart<QPushButton>(*dlg, "BitBtn3")->setFocus(Qt::TabFocusReason);
    const int expected = level == 1 ? 12 : level == 2 ? m_invoices["15/1"] : m_goods["15/1"];
    QCOMPARE(current(data, key), expected);
}

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code is included below,
// after the definition it needs.
QTEST_MAIN(TestFindGood)
#include "tst_findgood.moc"
