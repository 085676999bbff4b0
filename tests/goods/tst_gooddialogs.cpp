// The consignor, receipt document and goods dialogs over the data module connected to a real
// shop database, driven offscreen: the consignor's layout by kind, the name capitals, the
// document's caption by kind, the good's code that follows its number, the next number,
// prices and sums, the first receipt of an existing good, a new good stored with its receipt
// movement or not at all, and refused input that stays in the dialog.

#include "app/shell/AppMessageBox.h"
#include "app/shell/TErrorHandler.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "goods/TFormClient.h"
#include "goods/TFormGood.h"
#include "goods/TFormInvoice.h"
#include "goods/TrDBEdit.h"
#include "platform/controls/CalcEdit.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/DBSpinEdit.h"
#include "platform/controls/DBText.h"
#include "platform/controls/InputErrors.h"
#include "platform/controls/NumberEdit.h"
#include "platform/dataset/Field.h"
#include "platform/resources/ResourceLibrary.h"
#include "reports/DateToLongStr.h"
#include "tests/app/ProgramRecordDialogs.h"
#include "tests/data/ModuleTestBed.h"
#include "tests/db/DbTestEnv.h"
#include "tests/fixtures/FormPart.h"
#include "ui/TDBrSpeedButton.h"

#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// The module's working date. It differs from the receipt documents' dates, 1 and 2 March, so a
// receipt movement dated by its document instead of by the working date would fail the comparison.
const QDate kWorkDate(2024, 3, 15);

// The text of a sum as the goods dialog shows it: currency, then one blank.
QString sumText(const char *currency)
{
    // The trailing blank is part of the label's text, so the comparison needs it. The sums carry
    // no-break spaces and the rouble sign, which fromUtf8 reads correctly.
    return QString::fromUtf8(currency) + QLatin1Char(' ');
}

// Replaces the whole content of an edit the way a user would: focus, select all, type. The focus
// stays in the edit, so its text has not been taken yet; the caller moves the focus on, and a
// following typeInto on another edit does that too.
void typeInto(QWidget *edit, const QString &text)
{
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        // With everything selected, Delete empties the edit. The loop below would send no key for
        // an empty text and leave the old content in place.
        QTest::keyClick(edit, Qt::Key_Delete);
        return;
    }
    // Key events carrying the characters themselves: the test's key table knows no Cyrillic.
    for (const QChar c : text) {
        // sendEvent delivers at once and does not take ownership, so the events can live on the
        // stack. The edit handles each character before the next one is sent.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

// A new record of the consignors ("client"), receipts ("invoice") or goods ("good") in its
// dialog, shown and active.
std::unique_ptr<TFormDBBlank> newRecordDialog(TDM1 &dm, const QString &dialog)
{
    // The record is put into insert state before its dialog is built on the dataset. Tests that
    // insert a record themselves clear m_bed->dialogs first, so that the dialog they drive is the
    // one made here. A name other than "invoice" or "client" gives the goods dialog.
    std::unique_ptr<TFormDBBlank> dlg;
    if (dialog == QLatin1String("invoice")) {
        dm.Invoice.insert();
        dlg = std::make_unique<TFormInvoice>(nullptr, &dm.Invoice);
    } else if (dialog == QLatin1String("client")) {
        dm.Client.insert();
        dlg = std::make_unique<TFormClient>(nullptr, &dm.Client);
    } else {
        dm.Good.insert();
        dlg = std::make_unique<TFormGood>(nullptr, &dm.Good);
    }
    dlg->show();
    dlg->activateWindow();
    return dlg;
}

} // namespace

// Each test gets a new shop database from init(), and usually fills it with fillShop(), which also
// connects the data module. The test then puts a dataset into insert or edit state, builds a
// dialog on it and types through typeInto(). Results are checked twice where it matters: in the
// database by SQL, and in the datasets the data module shows. Settings in CONFIG are changed
// before fillShop(), so that they are in place when the data module connects.
class TestGoodDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shouldLayOutConsignorDialogByKind_data();
    void shouldLayOutConsignorDialogByKind();
    void shouldTrimAndCapitaliseNames_data();
    void shouldTrimAndCapitaliseNames();
    void shouldCapitalisePersonsNameInConsignorDialog();

    void shouldNameDocumentDialogByConsignorsKind_data();
    void shouldNameDocumentDialogByConsignorsKind();

    void shouldLetCodeFollowNumberUntilTypedByHand();
    void shouldFillNextNumberByMethod_data();
    void shouldFillNextNumberByMethod();
    void shouldComputeConsignorsPriceAndSums_data();
    void shouldComputeConsignorsPriceAndSums();
    void shouldShowFirstReceiptOfExistingGoodAndLeaveIt_data();
    void shouldShowFirstReceiptOfExistingGoodAndLeaveIt();
    void shouldStoreNewGoodWithReceiptMovement_data();
    void shouldStoreNewGoodWithReceiptMovement();
    void shouldBookReceiptToNewGoodWhateverTheGoodsCount_data();
    void shouldBookReceiptToNewGoodWhateverTheGoodsCount();
    void shouldStandOnNewConsignorAmongMany();
    void shouldChainNewGoodsThroughDataModule();
    void shouldStoreNothingWhenReceiptCannotBeStored();
    void shouldRefuseCodeOfAnotherGoodKeepingDialog_data();
    void shouldRefuseCodeOfAnotherGoodKeepingDialog();

    void shouldRefuseBadInputKeepingIt_data();
    void shouldRefuseBadInputKeepingIt();
    void shouldRefusePostWithoutRequiredValueKeepingDialog_data();
    void shouldRefusePostWithoutRequiredValueKeepingDialog();

private:
    // Consignor 15 (a private person) with receipt 1 and goods 1 and 2, consignor 20 (a legal
    // entity) with invoice 1; then the data module connects and stands on consignor 15.
    void fillShop();
    void standOnClient(int id);
    std::unique_ptr<TFormGood> newGoodDialog();
    int countOf(const QString &sql, const QVariantList &params = {});

    // Lives for the whole run. It is declared before m_bed and therefore destroyed after it.
    std::unique_ptr<DbTestEnv> m_env;
    std::unique_ptr<ModuleTestBed> m_bed;
    // Filled by the reporter that initTestCase installs and emptied before each test, so its size
    // is the number of refusals in the current test.
    QStringList m_inputErrors;
    // Row ids set by fillShop: receipt 1 and the vase of consignor 15, and the second department.
    // QtTest runs the tests on one object, so the values are meaningful only in a test that has
    // called fillShop itself.
    int m_invoice15 = 0;
    int m_good15 = 0;
    int m_store = 0;
};

void TestGoodDialogs::initTestCase()
{
    m_env = std::make_unique<DbTestEnv>();
    // The expected sums and the typed numbers are Russian: decimal comma, no-break space between
    // thousands, as in "3 702,00 ₽". Without a fixed default locale they would depend on the
    // machine.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    SetApplicationTitle(QStringLiteral("Магазин"));
    // Refused input is collected here instead of being shown, which lets a test count the refusals
    // and go on without anybody answering a message.
    ctl::InputErrors::setReporter(
        [this](QWidget *, const QString &message) { m_inputErrors << message; });
}

void TestGoodDialogs::init()
{
    m_inputErrors.clear();
    // The database exists from here on, but the data module is not connected yet. That leaves a
    // test room to change CONFIG or add rows first.
    m_bed = std::make_unique<ModuleTestBed>(QStringLiteral("gooddlg"));
}

void TestGoodDialogs::cleanup()
{
    // The dialogs are local to the test functions, so they are already destroyed when the datasets
    // they point to go away here.
    m_bed.reset();
}

// The numbers the tests count on: consignor 15 has goods 1 and 2, so the next good is number 3.
// The vase came in as 5 pieces at 120 with 20 % commission, which leaves the consignor 96. The
// kettle has no movement, so the database starts with a single one. Both consignors have a
// document numbered 1, so the next one is 2 for either.
void TestGoodDialogs::fillShop()
{
    ShopDb &shop = m_bed->shop();
    // A second department besides the main one. It lets the tests tell a department read from a
    // movement or chosen by the user from the default.
    m_store = shop.addDepart(QStringLiteral("Склад"));
    shop.addClient(15, QStringLiteral("Петров Петр"), QStringLiteral("1"));
    m_invoice15 = shop.addInvoice(15, 1, QDate(2024, 3, 1));
    m_good15 = shop.addGood(15, m_invoice15, 1, QStringLiteral("Ваза"), 20);
    shop.addMove(m_good15, shop.receiptOp(), QDate(2024, 3, 1), m_store, 5, 120);
    shop.addGood(15, m_invoice15, 2, QStringLiteral("Чайник"), 10);
    shop.addClient(20, QStringLiteral("ООО Ромашка"), QStringLiteral("0"));
    shop.addInvoice(20, 1, QDate(2024, 3, 2));
    // Connected after the rows are stored, so the datasets show them from the start. A row a test
    // adds later through the shop appears in the data module after a refresh().
    m_bed->connect(kWorkDate);
    standOnClient(15);
}

void TestGoodDialogs::standOnClient(int id)
{
    // QVERIFY returns from this helper only: a consignor that is not found marks the test as
    // failed, while the caller runs on to its next check.
    QVERIFY(m_bed->dm().Client.locate(QStringLiteral("ID"), id));
}

// Like newRecordDialog for goods, but returns the concrete type and waits for the window to become
// active, because the typing that follows depends on keyboard focus. The dataset is in insert
// state before the dialog is built on it.
std::unique_ptr<TFormGood> TestGoodDialogs::newGoodDialog()
{
    m_bed->dm().Good.insert();
    auto dlg = std::make_unique<TFormGood>(nullptr, &m_bed->dm().Good);
    dlg->show();
    dlg->activateWindow();
    // A failed wait is only a warning here: QVERIFY ends with a plain return and cannot be used in
    // a function that returns a value.
    if (!QTest::qWaitForWindowActive(dlg.get()))
        qWarning("the goods dialog did not become active");
    return dlg;
}

int TestGoodDialogs::countOf(const QString &sql, const QVariantList &params)
{
    // Asks the database and not the data module's datasets, so it counts what is really stored. A
    // null result counts as 0.
    return m_bed->shop().value(sql, params).toInt();
}

// ---- the consignor dialog

void TestGoodDialogs::shouldLayOutConsignorDialogByKind_data()
{
    // Each row starts from one kind of consignor and picks the other. The list position and the
    // stored value run opposite ways: position 0 is the private person, stored as "1", and
    // position 1 the legal entity, stored as "0". The document column tells whether the identity
    // document part is expected after the change.
    QTest::addColumn<QString>("startType");
    QTest::addColumn<int>("pick");
    QTest::addColumn<QString>("startLabel");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("document");
    QTest::newRow("private person to legal entity") << "1" << 1 << "&ФИО:"
                                                    << "&Наименование:" << false;
    QTest::newRow("legal entity to private person") << "0" << 0 << "&Наименование:"
                                                    << "&ФИО:" << true;
}

void TestGoodDialogs::shouldLayOutConsignorDialogByKind()
{
    QFETCH(QString, startType);
    QFETCH(int, pick);
    QFETCH(QString, startLabel);
    QFETCH(QString, label);
    QFETCH(bool, document);
    fillShop();
    ds::Dataset *client = &m_bed->dm().Client;
    // fillShop has one consignor of each kind, and the start value selects between them.
    standOnClient(startType == QLatin1String("1") ? 15 : 20);
    client->edit();
    TFormClient dlg(nullptr, client);
    dlg.show();
    dlg.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // Laid out for the stored kind on creation.
    QCOMPARE(FormPart<QLabel>(dlg, "Label3")->text(), startLabel);
    // The document column describes the layout after the change, so at the start each of these
    // must be the other way round.
    QCOMPARE(FormPart<QGroupBox>(dlg, "GroupBox2")->isVisible(), !document);
    QCOMPARE(FormPart<TrDBEdit>(dlg, "DBEdit5")->isVisible(), document);

    // The list needs the focus first: the layout follows when the focus leaves it, and that cannot
    // happen to a control that never had it.
    FormPart<ctl::DBComboBox>(dlg, "DBComboBox1")->setFocus(Qt::TabFocusReason);
    FormPart<ctl::DBComboBox>(dlg, "DBComboBox1")->setItemIndex(pick);
    // The pick reaches the field at once, before the list is left. The labels checked next must
    // still be the old ones.
    QCOMPARE(client->fieldByName(QStringLiteral("TYPE"))->asString(),
             pick == 0 ? QStringLiteral("1") : QStringLiteral("0"));
    // Nothing changes until the list is left.
    QCOMPARE(FormPart<QLabel>(dlg, "Label3")->text(), startLabel);
    // Moving the focus to the name leaves the list, and that is the step that lays the dialog out
    // again.
    FormPart<TrDBEdit>(dlg, "DBEdit1")->setFocus(Qt::TabFocusReason);
    QCOMPARE(FormPart<QLabel>(dlg, "Label3")->text(), label);
    QCOMPARE(FormPart<QGroupBox>(dlg, "GroupBox2")->isVisible(), document);
    QCOMPARE(FormPart<QLabel>(dlg, "Label8")->isVisible(), !document);
    QCOMPARE(FormPart<TrDBEdit>(dlg, "DBEdit5")->isVisible(), !document);
    // The capitals follow the kind too: a person's name gets a capital on each part, a legal
    // entity's name only on its first letter. Text typed after a change of kind is therefore
    // treated by the new rule.
    QCOMPARE(FormPart<TrDBEdit>(dlg, "DBEdit1")->capitalisation(),
             document ? TrDBEdit::ucInitials : TrDBEdit::ucOnlyFirst);
}

void TestGoodDialogs::shouldTrimAndCapitaliseNames_data()
{
    // The rules differ in what they do to the rest of a word. Initials lowers it, so "ПЕТРОВ"
    // becomes "Петров", and starts a new capital after a blank, hyphen, full stop or comma.
    // Only-first leaves it, so "рОга" keeps its capital in the middle. The outer blanks go under
    // each of the three rules.
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    const int initials = TrDBEdit::ucInitials, first = TrDBEdit::ucOnlyFirst,
              none = TrDBEdit::ucNone;
    QTest::newRow("initials, words and hyphen")
        << initials << "иванов иван-петр" << QVariant("Иванов Иван-Петр");
    QTest::newRow("initials, capitals lowered, full stops, blanks trimmed")
        << initials << "  ПЕТРОВ п.с.  " << QVariant("Петров П.С.");
    QTest::newRow("initials, comma") << initials << "сидоров,иван" << QVariant("Сидоров,Иван");
    QTest::newRow("only first, rest left")
        << first << "ооо рОга и копыта" << QVariant("Ооо рОга и копыта");
    QTest::newRow("only first, trimmed") << first << "   ваза  " << QVariant("Ваза");
    QTest::newRow("none, trimmed only") << none << "  15-а  " << QVariant("15-а");
    // An empty QVariant as the expected value means the field must be null, not an empty string.
    QTest::newRow("blanks only make null") << first << "    " << QVariant();
}

void TestGoodDialogs::shouldTrimAndCapitaliseNames()
{
    QFETCH(int, rule);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    fillShop();
    ds::Dataset *client = &m_bed->dm().Client;
    // The record is put into edit state by hand, because the data source below has automatic
    // editing switched off and typing alone would not start an edit.
    client->edit();
    ds::DataSource source;
    source.setAutoEdit(false);
    source.setDataset(client);
    // Declared after the data source, so it is destroyed first and takes its child edit with it.
    // The edit therefore never outlives the source it is bound to, even when a failed check
    // returns early.
    QWidget window;
    auto *edit = new TrDBEdit(&window);
    // Gives the focus somewhere to go, as the edit stores its text only when it is left.
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    edit->setCapitalisation(TrDBEdit::Capitalisation(rule));
    edit->setDataSource(&source);
    edit->setDataField(QStringLiteral("NAME"));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    typeInto(edit, typed);
    other->setFocus(Qt::TabFocusReason); // leaving the edit takes the text
    const ds::Field *name = client->fieldByName(QStringLiteral("NAME"));
    // Null is checked on the field itself, since an empty text would look the same in the edit.
    if (stored.isNull())
        QVERIFY(name->isNull());
    else
        QCOMPARE(name->asString(), stored.toString());
    // The edit must show the stored form, not what was typed. For the null case the expected text
    // is empty, as a null QVariant converts to an empty string.
    QCOMPARE(edit->text(), stored.toString());
    // Drops the edited name, so the dataset is not left in edit state when the module goes away.
    client->cancel();
}

void TestGoodDialogs::shouldCapitalisePersonsNameInConsignorDialog()
{
    fillShop();
    m_bed->dialogs.clear();
    ds::Dataset *client = &m_bed->dm().Client;
    client->insert();
    // A new consignor starts as a private person. That is why the initials rule applies below
    // without the kind being touched.
    QCOMPARE(client->fieldByName(QStringLiteral("TYPE"))->asString(), QStringLiteral("1"));
    TFormClient dlg(nullptr, client);
    dlg.show();
    dlg.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Комитент - Новый"));
    typeInto(FormPart<TrDBEdit>(dlg, "DBEdit1"), QStringLiteral("иванов иван-петр"));
    // Leaving the name capitalises it, so the edit shows the final form before anything is saved.
    FormPart<TrDBEdit>(dlg, "DBEdit2")->setFocus(Qt::TabFocusReason);
    QCOMPARE(FormPart<TrDBEdit>(dlg, "DBEdit1")->text(), QStringLiteral("Иванов Иван-Петр"));
    dlg.BitBtn1->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // The new consignor gets the number after the highest one stored: fillShop has 15 and 20, so
    // this one is 21. The name is read from the database to prove that the corrected form was
    // saved.
    QCOMPARE(m_bed->shop().value(QStringLiteral("select NAME from CLIENT where ID = 21")),
             QVariant(QStringLiteral("Иванов Иван-Петр")));
}

// ---- the receipt document dialog

void TestGoodDialogs::shouldNameDocumentDialogByConsignorsKind_data()
{
    QTest::addColumn<int>("client");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("basis");
    // Three modes for each of the two kinds make six rows. The caption and the basis column depend
    // on the kind alone and must stay the same whatever the mode.
    for (const char *mode : {"new", "edit", "view"}) {
        QTest::addRow("private person, %s", mode) << 15 << mode << "Квитанция" << false;
        QTest::addRow("legal entity, %s", mode) << 20 << mode << "Накладная" << true;
    }
}

void TestGoodDialogs::shouldNameDocumentDialogByConsignorsKind()
{
    QFETCH(int, client);
    QFETCH(QString, mode);
    QFETCH(QString, caption);
    QFETCH(bool, basis);
    fillShop();
    m_bed->dialogs.clear();
    standOnClient(client);
    ds::Dataset *invoice = &m_bed->dm().Invoice;
    // Mode "view" matches neither branch and leaves the dataset browsing, which is how the dialog
    // is opened for reading only.
    if (mode == QLatin1String("new"))
        invoice->insert();
    else if (mode == QLatin1String("edit"))
        invoice->edit();
    TFormInvoice dlg(nullptr, invoice);
    dlg.show();
    QCOMPARE(dlg.windowTitle(), caption);
    // The basis can be typed for a legal entity only. The mode plays no part, so even the viewing
    // dialog has it enabled for consignor 20.
    QCOMPARE(FormPart<TrDBEdit>(dlg, "DBEdit1")->isEnabled(), basis);
    QCOMPARE(FormPart<ctl::DBText>(dlg, "DBText1")->text(),
             client == 15 ? QStringLiteral("15. Петров Петр") : QStringLiteral("20. ООО Ромашка"));
    QCOMPARE(dlg.BitBtn1->text(), mode == QLatin1String("view") ? QStringLiteral("&Закрыть")
                                                                : QStringLiteral("Сохранить"));
    // Documents are numbered per consignor: each of the two already has number 1, so a new one is
    // offered 2 for either.
    if (mode == QLatin1String("new"))
        QCOMPARE(FormPart<ctl::DBSpinEdit>(dlg, "DBSpinEdit1")->text(), QStringLiteral("2"));
}

// ---- the goods dialog

void TestGoodDialogs::shouldLetCodeFollowNumberUntilTypedByHand()
{
    // The code is built as consignor number, delimiter, good number. Both settings are stored
    // before fillShop connects the data module.
    m_bed->shop().exec(QStringLiteral("update CONFIG set USEGOODCODE = '1', CODEDELIM = '-'"));
    fillShop();
    // The kettle is deleted and stored again with a refresh after each step. Goods 1 and 2 are
    // both taken again when the dialog opens, so the number offered is 3 and the code 15-3.
    m_bed->shop().exec(QStringLiteral("delete from GOOD where CLIENTNUMBER = 2"));
    m_bed->dm().Good.refresh();
    m_bed->shop().addGood(15, m_invoice15, 2, QStringLiteral("Чайник"), 10);
    m_bed->dm().Good.refresh();
    m_bed->dialogs.clear();
    auto dlg = newGoodDialog();
    ds::Dataset &good = m_bed->dm().Good;
    const ds::Field *code = good.fieldByName(QStringLiteral("CODE"));
    QCOMPARE(good.fieldByName(QStringLiteral("CLIENTNUMBER"))->asInteger(), 3);
    QCOMPARE(code->asString(), QStringLiteral("15-3"));
    QVERIFY(FormPart<TrDBEdit>(*dlg, "DBEdit3")->isEnabled());

    // A number typed by hand carries the code along, 15-3 to 15-4, once the number edit is left.
    typeInto(FormPart<ctl::DBSpinEdit>(*dlg, "DBSpinEdit1"), QStringLiteral("4"));
    FormPart<TrDBEdit>(*dlg, "DBEdit1")->setFocus(Qt::TabFocusReason);
    QCOMPARE(code->asString(), QStringLiteral("15-4"));
    QCOMPARE(FormPart<TrDBEdit>(*dlg, "DBEdit3")->text(), QStringLiteral("15-4"));

    // From here the code counts as typed by hand. The following typeInto moves the focus to the
    // number, which takes X1 before the number changes to 6.
    typeInto(FormPart<TrDBEdit>(*dlg, "DBEdit3"), QStringLiteral("X1"));
    typeInto(FormPart<ctl::DBSpinEdit>(*dlg, "DBSpinEdit1"), QStringLiteral("6"));
    FormPart<TrDBEdit>(*dlg, "DBEdit1")->setFocus(Qt::TabFocusReason);
    QCOMPARE(good.fieldByName(QStringLiteral("CLIENTNUMBER"))->asInteger(), 6);
    QCOMPARE(code->asString(), QStringLiteral("X1"));
    // The next number leaves a code typed by hand alone too.
    FormPart<TDBrSpeedButton>(*dlg, "NextNumber")->click();
    // The 6 typed above is not stored, so the goods in the database are still 1 and 2 and the next
    // number is 3.
    QCOMPARE(good.fieldByName(QStringLiteral("CLIENTNUMBER"))->asInteger(), 3);
    QCOMPARE(code->asString(), QStringLiteral("X1"));
}

void TestGoodDialogs::shouldFillNextNumberByMethod_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("next");
    // The test stores goods 1, 2 and 4. The lowest free number is then 3, and one above the
    // highest is 5, so the two methods cannot be confused.
    QTest::newRow("lowest free") << "1" << 3;
    QTest::newRow("one above the highest") << "0" << 5;
}

void TestGoodDialogs::shouldFillNextNumberByMethod()
{
    QFETCH(QString, method);
    QFETCH(int, next);
    m_bed->shop().exec(QStringLiteral("update CONFIG set NUMCALCMETHOD = ?, CODEDELIM = '/'"),
                       {method});
    fillShop();
    // Stored after fillShop has connected, so the refresh is needed for the data module to show
    // the good.
    m_bed->shop().addGood(15, m_invoice15, 4, QStringLiteral("Лампа"), 10);
    m_bed->dm().Good.refresh();
    m_bed->dialogs.clear();
    auto dlg = newGoodDialog();
    ds::Dataset &good = m_bed->dm().Good;
    QVERIFY(FormPart<TDBrSpeedButton>(*dlg, "NextNumber")->isEnabled());
    // The 9 makes sure that the button has something to change. It belongs to the good being
    // entered and does not count as taken: the highest-number method must still give 5, not 10.
    typeInto(FormPart<ctl::DBSpinEdit>(*dlg, "DBSpinEdit1"), QStringLiteral("9"));
    FormPart<TrDBEdit>(*dlg, "DBEdit1")->setFocus(Qt::TabFocusReason);
    QCOMPARE(good.fieldByName(QStringLiteral("CODE"))->asString(), QStringLiteral("15/9"));
    FormPart<TDBrSpeedButton>(*dlg, "NextNumber")->click();
    QCOMPARE(good.fieldByName(QStringLiteral("CLIENTNUMBER"))->asInteger(), next);
    QCOMPARE(FormPart<ctl::DBSpinEdit>(*dlg, "DBSpinEdit1")->text(), QString::number(next));
    // The code was never typed by hand here, so it follows the button as well: 15/9 becomes 15/3
    // or 15/5.
    QCOMPARE(good.fieldByName(QStringLiteral("CODE"))->asString(),
             QStringLiteral("15/%1").arg(next));
    // Not while the good is only shown.
    good.cancel();
    // With the insert cancelled, the dataset stands on a stored good in browse state, and a dialog
    // built now only shows it.
    good.first();
    TFormGood view(nullptr, &good);
    QVERIFY(!FormPart<TDBrSpeedButton>(view, "NextNumber")->isEnabled());
}

void TestGoodDialogs::shouldComputeConsignorsPriceAndSums_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("interest");
    QTest::addColumn<QString>("amount");
    // The consignor's price is the price less the commission: 100 at 20 % gives 80, so two pieces
    // make 200 and 160. The last row shows that the price is not rounded while the sums are: 0,33
    // less 10 % is 0,297, and 1,5 kg make 0,495 and 0,4455, shown as 0,50 and 0,45.
    QTest::addColumn<double>("price1");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("sum1");
    QTest::newRow("100 at 20 %, 2 pieces")
        << "100"
        << "20"
        << "2" << 80.0 << sumText("200,00\u00a0₽") << sumText("160,00\u00a0₽");
    QTest::newRow("10 at 15 %, 4 pieces")
        << "10"
        << "15"
        << "4" << 8.5 << sumText("40,00\u00a0₽") << sumText("34,00\u00a0₽");
    QTest::newRow("1234 at 0 %, 3 pieces")
        << "1234"
        << "0"
        << "3" << 1234.0 << sumText("3\u00a0702,00\u00a0₽") << sumText("3\u00a0702,00\u00a0₽");
    QTest::newRow("0,33 at 10 %, 1,5 kg")
        << "0,33"
        << "10"
        << "1,5" << 0.297 << sumText("0,50\u00a0₽") << sumText("0,45\u00a0₽");
}

void TestGoodDialogs::shouldComputeConsignorsPriceAndSums()
{
    QFETCH(QString, price);
    QFETCH(QString, interest);
    QFETCH(QString, amount);
    QFETCH(double, price1);
    QFETCH(QString, sum);
    QFETCH(QString, sum1);
    fillShop();
    m_bed->dialogs.clear();
    auto dlg = newGoodDialog();
    typeInto(FormPart<ctl::CalcEdit>(*dlg, "Price"), price);
    typeInto(FormPart<ctl::DBSpinEdit>(*dlg, "DBSpinEdit2"), interest);
    // Moving to the name takes the commission just typed. The price was taken when the focus went
    // to the commission, so both are known when the result is read.
    FormPart<TrDBEdit>(*dlg, "DBEdit1")->setFocus(Qt::TabFocusReason);
    // QCOMPARE allows for rounding noise in doubles, so 0.297 matches a computed value that
    // differs in its last bits.
    QCOMPARE(FormPart<ctl::CalcEdit>(*dlg, "Price1")->value(), price1);
    QVERIFY(!FormPart<ctl::CalcEdit>(*dlg, "Price1")->isEnabled());
    typeInto(FormPart<ctl::NumberEdit>(*dlg, "DBEdit2"), amount);
    // The quantity has to be left as well before the sums below are worked out from it.
    FormPart<TrDBEdit>(*dlg, "DBEdit1")->setFocus(Qt::TabFocusReason);
    QCOMPARE(FormPart<QLabel>(*dlg, "Sum")->text(), sum);
    QCOMPARE(FormPart<QLabel>(*dlg, "Sum1")->text(), sum1);
}

void TestGoodDialogs::shouldShowFirstReceiptOfExistingGoodAndLeaveIt_data()
{
    QTest::addColumn<bool>("edit");
    QTest::newRow("edit") << true;
    QTest::newRow("view") << false;
}

void TestGoodDialogs::shouldShowFirstReceiptOfExistingGoodAndLeaveIt()
{
    QFETCH(bool, edit);
    fillShop();
    // A later receipt of the same good does not count as its first.
    m_bed->shop().addMove(m_good15, m_bed->shop().receiptOp(), QDate(2024, 3, 10),
                          m_bed->shop().mainDepart(), 7, 130);
    m_bed->dialogs.clear();
    ds::Dataset &good = m_bed->dm().Good;
    // Brings in the movement stored after connecting, so that the received quantity covers both
    // receipts.
    good.refresh();
    QVERIFY(good.locate(QStringLiteral("GOODID"), m_good15));
    // All movements of the good in the order they were stored. The text taken before the dialog is
    // compared with the one after it, so a changed, added or missing movement shows.
    const QString moves =
        QStringLiteral("select OPERATION, OPDATE, DEPART, AMOUNT, PRICE from MOVING where GOOD = "
                       "? order by MOVID");
    const QString before = ShopDb::text(m_bed->shop().query(moves, {m_good15}));
    if (edit)
        good.edit();
    TFormGood dlg(nullptr, &good);
    dlg.show();
    QCOMPARE(dlg.windowTitle(),
             edit ? QStringLiteral("Товар") : QStringLiteral("Товар [Просмотр]"));
    // The department comes from the first receipt, the store. The later receipt went to the main
    // department, so a mix-up would be seen here.
    QCOMPARE(FormPart<ctl::DBLookupCombo>(dlg, "Depart")->keyValue().toInt(), m_store);
    QCOMPARE(FormPart<ctl::DBLookupCombo>(dlg, "Depart")->displayText(), QStringLiteral("Склад"));
    // The quantity is everything received (InAmount), the price the first one.
    QCOMPARE(FormPart<ctl::NumberEdit>(dlg, "DBEdit2")->value(), 12.0);
    // The first price is 120 and not the later 130, and 96 is 120 less 20 %. The sums below use
    // the whole quantity, 5 + 7 = 12: 12 × 120 = 1440 and 12 × 96 = 1152.
    QCOMPARE(FormPart<ctl::CalcEdit>(dlg, "Price")->value(), 120.0);
    QCOMPARE(FormPart<ctl::CalcEdit>(dlg, "Price1")->value(), 96.0);
    QCOMPARE(FormPart<QLabel>(dlg, "Sum")->text(), sumText("1\u00a0440,00\u00a0₽"));
    QCOMPARE(FormPart<QLabel>(dlg, "Sum1")->text(), sumText("1\u00a0152,00\u00a0₽"));
    // The receipt's values are locked for an existing good even while its record is edited, since
    // the dialog only shows them.
    for (QWidget *w : std::initializer_list<QWidget *>{
             FormPart<ctl::DBLookupCombo>(dlg, "Depart"), FormPart<ctl::NumberEdit>(dlg, "DBEdit2"),
             FormPart<ctl::CalcEdit>(dlg, "Price"), FormPart<ctl::CalcEdit>(dlg, "Price1"),
             FormPart<TDBrSpeedButton>(dlg, "AddDepart")})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QCOMPARE(FormPart<QLabel>(dlg, "Label2")->text(), QStringLiteral("Квитанция №"));
    QCOMPARE(FormPart<QLabel>(dlg, "InvNumber")->text(), QStringLiteral("1"));
    QCOMPARE(FormPart<QLabel>(dlg, "InvDate")->text(), DateToLongStr(QDate(2024, 3, 1)));
    if (edit) {
        typeInto(FormPart<TrDBEdit>(dlg, "DBEdit1"), QStringLiteral("ваза синяя"));
        dlg.BitBtn1->click();
    } else {
        dlg.BitBtn1->click();
    }
    // The button accepts in both modes. When viewing it merely closes the dialog, and the name in
    // the database stays "Ваза".
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(
        m_bed->shop().value(QStringLiteral("select NAME from GOOD where GOODID = ?"), {m_good15}),
        QVariant(edit ? QStringLiteral("Ваза синяя") : QStringLiteral("Ваза")));
    // Saving the good's own record must not write to its receipts.
    QCOMPARE(ShopDb::text(m_bed->shop().query(moves, {m_good15})), before);
}

void TestGoodDialogs::shouldStoreNewGoodWithReceiptMovement_data()
{
    QTest::addColumn<bool>("otherDepart");
    QTest::newRow("default department") << false;
    QTest::newRow("department chosen") << true;
}

void TestGoodDialogs::shouldStoreNewGoodWithReceiptMovement()
{
    QFETCH(bool, otherDepart);
    fillShop();
    // The dialog has to book a receipt whatever kind of movement was entered before. The operation
    // is checked against receiptOp() below.
    m_bed->dm().MoveKind = MovementKind::Sale; // the last movement entered was a sale
    m_bed->dialogs.clear();
    const int movesBefore = countOf(QStringLiteral("select count(*) from MOVING"));
    auto dlg = newGoodDialog();
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Товар - Новый"));
    QCOMPARE(FormPart<ctl::DBLookupCombo>(*dlg, "Depart")->keyValue().toInt(),
             m_bed->shop().mainDepart());
    QCOMPARE(FormPart<QLabel>(*dlg, "Label2")->text(), QStringLiteral("Квитанция №"));
    QCOMPARE(FormPart<QLabel>(*dlg, "InvDate")->text(), DateToLongStr(QDate(2024, 3, 1)));
    typeInto(FormPart<TrDBEdit>(*dlg, "DBEdit1"), QStringLiteral("утюг"));
    if (otherDepart) {
        // Looks the department up by key, as its position in the list is not fixed. The -1 for a
        // missing one fails the check that follows.
        const int row = [&] {
            for (int i = 0; i < FormPart<ctl::DBLookupCombo>(*dlg, "Depart")->listCount(); ++i)
                if (FormPart<ctl::DBLookupCombo>(*dlg, "Depart")->listKey(i).toInt() == m_store)
                    return i;
            return -1;
        }();
        QVERIFY(row >= 0);
        // Stands for the user picking the row. The signal is what tells the dialog that the
        // department was chosen, and the later activation must respect that.
        emit FormPart<ctl::DBLookupCombo>(*dlg, "Depart")->activated(row);
        QCOMPARE(FormPart<ctl::DBLookupCombo>(*dlg, "Depart")->keyValue().toInt(), m_store);
    }
    typeInto(FormPart<ctl::NumberEdit>(*dlg, "DBEdit2"), QStringLiteral("2"));
    typeInto(FormPart<ctl::CalcEdit>(*dlg, "Price"), QStringLiteral("50"));
    // Another activation keeps the department the user chose.
    dlg->FormActivate();
    dlg->BitBtn1->click();
    QCOMPARE(dlg->result(), int(QDialog::Accepted));

    const QVariant goodId = m_bed->shop().value(
        QStringLiteral("select GOODID from GOOD where CLIENT = 15 and NAME = 'Утюг'"));
    QVERIFY(!goodId.isNull());
    QCOMPARE(countOf(QStringLiteral("select count(*) from MOVING")), movesBefore + 1);
    const QList<QVariantList> rows = m_bed->shop().query(
        QStringLiteral("select OPERATION, OPDATE, DEPART, AMOUNT, PRICE from MOVING "
                       "where GOOD = ?"),
        {goodId});
    // The movement carries the working date, 15 March, although the receipt document shown in the
    // dialog is dated 1 March.
    QCOMPARE(ShopDb::text(rows),
             ShopDb::text(QVariantList{m_bed->shop().receiptOp(), kWorkDate,
                                       otherDepart ? m_store : m_bed->shop().mainDepart(), 2, 50}));
    // The goods show the new good as the current one.
    ds::Dataset &good = m_bed->dm().Good;
    // The good is saved and browsing again, still on the new record. Its received quantity is
    // already 2, so the movement stored along with it is counted.
    QCOMPARE(good.state(), ds::DatasetState::Browse);
    QCOMPARE(good.fieldByName(QStringLiteral("GOODID"))->asInteger(), goodId.toInt());
    QCOMPARE(good.fieldByName(QStringLiteral("InAmount"))->asFloat(), 2.0);
}

void TestGoodDialogs::shouldBookReceiptToNewGoodWhateverTheGoodsCount_data()
{
    // The goods are read 50 at a time: a new good beyond the rows read must still get its
    // receipt, with the goods standing on it afterwards.
    QTest::addColumn<int>("goods");
    // The new good becomes number 50, 51, 52 or 201, which puts it just inside the first block
    // read, just past it, and several blocks away.
    for (int n : {49, 50, 51, 200})
        QTest::newRow(qPrintable(QString::number(n))) << n;
}

void TestGoodDialogs::shouldBookReceiptToNewGoodWhateverTheGoodsCount()
{
    QFETCH(int, goods);
    // Builds its own shop instead of calling fillShop, because the number of goods has to be
    // exact. Each one has a receipt of 1 at 10, so the new receipt of 3 at 250 is recognisable
    // wherever it lands.
    ShopDb &shop = m_bed->shop();
    shop.addClient(15, QStringLiteral("Петров Петр"), QStringLiteral("1"));
    const int invoice = shop.addInvoice(15, 1, QDate(2024, 3, 1));
    for (int i = 1; i <= goods; ++i) {
        const int id = shop.addGood(15, invoice, i, QStringLiteral("Товар %1").arg(i), 20);
        shop.addMove(id, shop.receiptOp(), QDate(2024, 3, 1), shop.mainDepart(), 1, 10);
    }
    m_bed->connect(kWorkDate);
    standOnClient(15);
    m_bed->dialogs.clear();
    auto dlg = newGoodDialog();
    typeInto(FormPart<TrDBEdit>(*dlg, "DBEdit1"), QStringLiteral("утюг"));
    typeInto(FormPart<ctl::NumberEdit>(*dlg, "DBEdit2"), QStringLiteral("3"));
    typeInto(FormPart<ctl::CalcEdit>(*dlg, "Price"), QStringLiteral("250"));
    dlg->BitBtn1->click();
    QCOMPARE(dlg->result(), int(QDialog::Accepted));

    const QVariant goodId =
        shop.value(QStringLiteral("select GOODID from GOOD where CLIENT = 15 and NAME = 'Утюг'"));
    QVERIFY(!goodId.isNull());
    QCOMPARE(ShopDb::text(shop.query(
                 QStringLiteral("select AMOUNT, PRICE from MOVING where GOOD = ?"), {goodId})),
             ShopDb::text(QVariantList{3, 250}));
    // Every other good still has its one receipt of 1 at 10 and nothing more.
    QCOMPARE(countOf(QStringLiteral("select count(*) from MOVING m join GOOD g on g.GOODID = "
                                    "m.GOOD where g.NAME <> 'Утюг'")),
             goods);
    // No older good may have a movement at another price. Together with the count above this shows
    // that the receipt went to the new good and to no other.
    QCOMPARE(countOf(QStringLiteral("select count(*) from MOVING where PRICE <> 10 and GOOD <> ?"),
                     {goodId}),
             0);
    ds::Dataset &good = m_bed->dm().Good;
    QCOMPARE(good.fieldByName(QStringLiteral("GOODID"))->asInteger(), goodId.toInt());
    QCOMPARE(good.fieldByName(QStringLiteral("NAME"))->asString(), QStringLiteral("Утюг"));
}

void TestGoodDialogs::shouldStandOnNewConsignorAmongMany()
{
    ShopDb &shop = m_bed->shop();
    for (int i = 1; i <= 200; ++i)
        shop.addClient(i, QStringLiteral("Комитент %1").arg(i, 3, 10, QLatin1Char('0')));
    m_bed->connect(kWorkDate);
    // Here the program's own dialogs are wanted, so insert() on a dataset brings them up, unlike
    // in the tests that clear m_bed->dialogs.
    UseProgramRecordDialogs(*m_bed, {"CLIENT", "INVOICE", "GOOD"});
    ds::Dataset &client = m_bed->dm().Client;
    // Starts from the middle of the list, so neither the first record nor the one left behind can
    // pass for the new consignor.
    QVERIFY(client.locate(QStringLiteral("ID"), 100));
    // Through the data module, as the frame's insert command does: the dialog comes up, the
    // new consignor is saved, and the consignors stand on him, not on the first one.
    whenModal<TFormClient>([](TFormClient *dlg) {
        typeInto(FormPart<TrDBEdit>(*dlg, "DBEdit1"), QStringLiteral("Яковлев Яков"));
        dlg->BitBtn1->click();
    });
    // The handler has to be set up before this call, because the call itself opens the dialog and
    // the new record is checked right after it returns.
    client.insert();
    const int id =
        shop.value(QStringLiteral("select ID from CLIENT where NAME = 'Яковлев Яков'")).toInt();
    // One above the highest number: 200 consignors are stored, so the new one is 201.
    QCOMPARE(id, 201);
    QCOMPARE(client.fieldByName(QStringLiteral("ID"))->asInteger(), id);
    QCOMPARE(client.fieldByName(QStringLiteral("NAME"))->asString(),
             QStringLiteral("Яковлев Яков"));
}

void TestGoodDialogs::shouldChainNewGoodsThroughDataModule()
{
    fillShop();
    UseProgramRecordDialogs(*m_bed, {"CLIENT", "INVOICE", "GOOD"});
    QStringList seen;
    // The handlers capture the local list by reference. They run inside the insert() below, while
    // the list still exists.
    whenModal<TFormGood>([this, &seen](TFormGood *dlg) {
        seen << dlg->windowTitle() + QLatin1Char(' ') +
                    FormPart<ctl::DBSpinEdit>(*dlg, "DBSpinEdit1")->text();
        typeInto(FormPart<TrDBEdit>(*dlg, "DBEdit1"), QStringLiteral("Шкаф"));
        typeInto(FormPart<ctl::NumberEdit>(*dlg, "DBEdit2"), QStringLiteral("1"));
        typeInto(FormPart<ctl::CalcEdit>(*dlg, "Price"), QStringLiteral("300"));
        // The next good's dialog comes up at once; it is cancelled.
        whenModal<TFormGood>([&seen](TFormGood *next) {
            seen << next->windowTitle() + QLatin1Char(' ') +
                        FormPart<ctl::DBSpinEdit>(*next, "DBSpinEdit1")->text();
            next->reject();
        });
        // This click saves the good and opens the dialog for the next one, so the inner handler
        // must already be waiting.
        dlg->BitBtn1->click();
    });
    m_bed->dm().Good.insert();
    // The second dialog offers 4, because the good just saved as 3 is counted by then.
    QCOMPARE(seen, QStringList({"Товар - Новый 3", "Товар - Новый 4"}));
    // The two goods of fillShop and the wardrobe. The cancelled fourth leaves no row.
    QCOMPARE(countOf(QStringLiteral("select count(*) from GOOD where CLIENT = 15")), 3);
    QCOMPARE(countOf(QStringLiteral("select count(*) from MOVING m join GOOD g on g.GOODID = "
                                    "m.GOOD where g.NAME = 'Шкаф' and m.PRICE = 300")),
             1);
    QVERIFY(!m_bed->dm().Good.isEditing());
}

void TestGoodDialogs::shouldStoreNothingWhenReceiptCannotBeStored()
{
    // With no receipt operation configured the movement cannot be stored. The good itself is
    // valid, so the test shows that it does not stay behind without its receipt.
    m_bed->shop().exec(QStringLiteral("update CONFIG set QOPINCOME = null"));
    fillShop();
    m_bed->dialogs.clear();
    const int goodsBefore = countOf(QStringLiteral("select count(*) from GOOD"));
    const int movesBefore = countOf(QStringLiteral("select count(*) from MOVING"));
    auto dlg = newGoodDialog();
    typeInto(FormPart<TrDBEdit>(*dlg, "DBEdit1"), QStringLiteral("Комод"));
    typeInto(FormPart<ctl::NumberEdit>(*dlg, "DBEdit2"), QStringLiteral("1"));
    typeInto(FormPart<ctl::CalcEdit>(*dlg, "Price"), QStringLiteral("700"));
    // The handler is called directly below, and the focus is moved first so that the price typed
    // last has been taken.
    FormPart<TrDBEdit>(*dlg, "DBEdit1")->setFocus(Qt::TabFocusReason);
    QString reported;
    try {
        // Called directly and not through click(): the exception then reaches this try block, as
        // Qt does not support exceptions passing through its event handling.
        dlg->BitBtn1Click();
    } catch (const std::exception &e) {
        reported = QString::fromUtf8(e.what());
    }
    QVERIFY2(!reported.isEmpty(), "the failure is reported");
    QCOMPARE(dlg->result(), int(QDialog::Rejected));
    // Unlike refused input, a failed store closes the dialog. The good would have to be entered
    // again.
    QVERIFY(!dlg->isVisible());
    QCOMPARE(countOf(QStringLiteral("select count(*) from GOOD")), goodsBefore);
    QCOMPARE(countOf(QStringLiteral("select count(*) from GOOD where NAME = 'Комод'")), 0);
    QCOMPARE(countOf(QStringLiteral("select count(*) from MOVING")), movesBefore);
    TDM1 &dm = m_bed->dm();
    // Neither a transaction nor a pending record may be left over, or the next change in the data
    // module would start from the failed one.
    QVERIFY(!dm.Tarn.inTransaction());
    QVERIFY(!dm.Good.isEditing());
    QVERIFY(!dm.Moving.isEditing());
    QVERIFY(!dm.Good.locate(QStringLiteral("NAME"), QStringLiteral("Комод")));
    // The two goods of fillShop: the failed one must be gone from the rows shown as well as from
    // the database.
    QCOMPARE(dm.Good.recordCount(), 2);
}

void TestGoodDialogs::shouldRefuseCodeOfAnotherGoodKeepingDialog_data()
{
    QTest::addColumn<QString>("code");
    // Codes must be unique in the whole shop. 15-1 belongs to the vase of the same consignor and
    // 20-1 to the table the test gives consignor 20.
    QTest::newRow("code of the consignor's other good") << "15-1";
    QTest::newRow("code of another consignor's good") << "20-1";
}

void TestGoodDialogs::shouldRefuseCodeOfAnotherGoodKeepingDialog()
{
    QFETCH(QString, code);
    fillShop();
    ShopDb &shop = m_bed->shop();
    // fillShop does not keep the id of consignor 20's document, so it is looked up here. The table
    // becomes that consignor's good 1.
    shop.addGood(20,
                 shop.value(QStringLiteral("select INVID from INVOICE where CLIENT = 20")).toInt(),
                 1, QStringLiteral("Стол"), 15);
    m_bed->dialogs.clear();
    const int goodsBefore = countOf(QStringLiteral("select count(*) from GOOD"));
    const int movesBefore = countOf(QStringLiteral("select count(*) from MOVING"));
    auto dlg = newGoodDialog();
    typeInto(FormPart<TrDBEdit>(*dlg, "DBEdit1"), QStringLiteral("Комод"));
    typeInto(FormPart<TrDBEdit>(*dlg, "DBEdit3"), code);
    typeInto(FormPart<ctl::NumberEdit>(*dlg, "DBEdit2"), QStringLiteral("1"));
    typeInto(FormPart<ctl::CalcEdit>(*dlg, "Price"), QStringLiteral("700"));
    FormPart<TrDBEdit>(*dlg, "DBEdit1")->setFocus(Qt::TabFocusReason);
    QString reported;
    try {
        dlg->BitBtn1Click();
    } catch (const std::exception &e) {
        reported = QString::fromUtf8(e.what());
    }
    // The exception carries the database's own message. A separate handler with the program's
    // translation file turns it into the sentence the user reads, and that sentence is what the
    // test compares.
    TErrorHandler handler;
    handler.setIniFile(QStringLiteral(":/shell/MercErr.ini"));
    handler.reloadTranslation();
    QCOMPARE(
        handler.TranslateDBMessage(reported),
        QStringLiteral("Этот код уже указан у другого товара магазина (возможно, его только что "
                       "ввели на другом рабочем месте). Введите другой код."));
    // The dialog stays with what was typed, and nothing is stored.
    QVERIFY(dlg->isVisible());
    QCOMPARE(FormPart<TrDBEdit>(*dlg, "DBEdit3")->text(), code);
    QCOMPARE(countOf(QStringLiteral("select count(*) from GOOD")), goodsBefore);
    QCOMPARE(countOf(QStringLiteral("select count(*) from MOVING")), movesBefore);
    QVERIFY(!m_bed->dm().Tarn.inTransaction());
    // The refused good is still being inserted. The dialog goes first, and only then is the record
    // cancelled, so that no open dialog reacts to the cancel.
    dlg.reset();
    if (m_bed->dm().Good.isEditing())
        m_bed->dm().Good.cancel();
}

void TestGoodDialogs::shouldRefuseBadInputKeepingIt_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    // The two number rows lie just outside the accepted range: 0 is one below the smallest number
    // and 1000000000 one above the largest. The date rows have the form of a date but name a day
    // or month that does not exist.
    QTest::newRow("document number 0") << "invoice"
                                       << "DBSpinEdit1"
                                       << "0";
    QTest::newRow("document number above 999999999") << "invoice"
                                                     << "DBSpinEdit1"
                                                     << "1000000000";
    QTest::newRow("document date 31.02.2024") << "invoice"
                                              << "DBDateEdit1"
                                              << "31.02.2024";
    QTest::newRow("document issued 45.01.2020") << "client"
                                                << "DBDateEdit1"
                                                << "45.01.2020";
    QTest::newRow("good number 0") << "good"
                                   << "DBSpinEdit1"
                                   << "0";
    QTest::newRow("commission 105 %") << "good"
                                      << "DBSpinEdit2"
                                      << "105";
    QTest::newRow("negative quantity") << "good"
                                       << "DBEdit2"
                                       << "-3";
    QTest::newRow("price that is no number") << "good"
                                             << "Price"
                                             << "12x";
}

void TestGoodDialogs::shouldRefuseBadInputKeepingIt()
{
    QFETCH(QString, dialog);
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    fillShop();
    m_bed->dialogs.clear();
    TDM1 &dm = m_bed->dm();
    std::unique_ptr<TFormDBBlank> dlg = newRecordDialog(dm, dialog);
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    // The edits are of different classes from row to row, so they are found by object name through
    // the base class they share.
    auto *input = dlg->findChild<ctl::InputEdit *>(edit);
    QVERIFY(input);
    typeInto(input, typed);
    // commit() tries to take the text and returns false for a refusal.
    QVERIFY(!input->commit());
    // The report comes later, from the event loop, so the check waits for it. A size other than 1
    // would mean that the refusal was lost or told twice.
    QTRY_COMPARE(m_inputErrors.size(), 1);
    QCOMPARE(input->text(), typed);
    QVERIFY(input->hasFocus());
    QVERIFY(dlg->isVisible());
    // The record is still being entered, so the user can correct the text and go on.
    QVERIFY(dlg->dataset()->isEditing());
}

void TestGoodDialogs::shouldRefusePostWithoutRequiredValueKeepingDialog_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<QString>("message");
    // The message names the field by its label on screen, so each row also checks that the right
    // field is reported. The three goods rows cover the good's own name as well as the quantity
    // and price that go into the receipt movement.
    QTest::newRow("consignor without name") << "client"
                                            << "DBEdit1"
                                            << "Поле 'Наименование / ФИО' должно иметь значение";
    QTest::newRow("document without number") << "invoice"
                                             << "DBSpinEdit1"
                                             << "Поле 'Номер' должно иметь значение";
    QTest::newRow("good without name") << "good"
                                       << "DBEdit1"
                                       << "Поле 'Наименование' должно иметь значение";
    QTest::newRow("good without quantity") << "good"
                                           << "DBEdit2"
                                           << "Поле 'Количество' должно иметь значение";
    QTest::newRow("good without price") << "good"
                                        << "Price"
                                        << "Поле 'Цена' должно иметь значение";
}

void TestGoodDialogs::shouldRefusePostWithoutRequiredValueKeepingDialog()
{
    QFETCH(QString, dialog);
    QFETCH(QString, emptied);
    QFETCH(QString, message);
    fillShop();
    m_bed->dialogs.clear();
    TDM1 &dm = m_bed->dm();
    const int goods = countOf(QStringLiteral("select count(*) from GOOD"));
    const int moves = countOf(QStringLiteral("select count(*) from MOVING"));
    std::unique_ptr<TFormDBBlank> dlg = newRecordDialog(dm, dialog);
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    // Everything else a good needs is given.
    if (auto *good = qobject_cast<TFormGood *>(dlg.get())) {
        // Only the value emptied below is missing then, and the refusal cannot come from another
        // field.
        typeInto(FormPart<TrDBEdit>(*good, "DBEdit1"), QStringLiteral("Стол"));
        typeInto(FormPart<ctl::NumberEdit>(*good, "DBEdit2"), QStringLiteral("1"));
        typeInto(FormPart<ctl::CalcEdit>(*good, "Price"), QStringLiteral("10"));
    }
    auto *input = dlg->findChild<ctl::InputEdit *>(emptied);
    QVERIFY(input);
    // The emptied edit keeps the focus. The save must therefore take its text itself, as nobody
    // has left the edit.
    typeInto(input, QString());
    QString refused;
    try {
        dlg->BitBtn1Click();
    } catch (const std::exception &e) {
        refused = QString::fromUtf8(e.what());
    }
    QCOMPARE(refused, message);
    QVERIFY(dlg->isVisible());
    // Still the same insert, not a saved or cancelled record, so the missing value can be filled
    // in and saved again.
    QCOMPARE(dlg->dataset()->state(), ds::DatasetState::Insert);
    QVERIFY(!dm.Tarn.inTransaction());
    QCOMPARE(countOf(QStringLiteral("select count(*) from GOOD")), goods);
    QCOMPARE(countOf(QStringLiteral("select count(*) from MOVING")), moves);
    // The refusal must not wipe the other edits. The name is compared unless it was the value
    // emptied.
    if (auto *good = qobject_cast<TFormGood *>(dlg.get()); good && emptied != "DBEdit1")
        QCOMPARE(FormPart<TrDBEdit>(*good, "DBEdit1")->text(), QStringLiteral("Стол"));
}

// Generates main() with a QApplication. The moc include after it is needed because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestGoodDialogs)
#include "tst_gooddialogs.moc"
