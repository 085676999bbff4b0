// The price journal and the price dialog over the data module on a real shop database,
// driven offscreen: the rows of the working day or of one good, the titles, the kind of a
// price, the consignor line, the dialog's choice of consignor and good, its stock and old
// price on the chosen date, saving, refusing a row without a good, cancelling.

#include "app/shell/AppMessageBox.h"
#include "app/shell/TMainFormMDI.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "moving/PriceWindows.h"
#include "moving/TFormPrice.h"
#include "moving/TFormPriceList.h"
#include "platform/controls/DBCalcEdit.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBText.h"
#include "platform/controls/InputErrors.h"
#include "platform/controls/NumberEdit.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/Field.h"
#include "platform/errors/EAnyError.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/db/DbTestEnv.h"
#include "tests/fixtures/FormPart.h"
#include "tests/moving/PriceTestShop.h"
#include "ui/TDBrBitBtn.h"
#include "ui/TrDBActions.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// The labels separate the amount from the rouble sign with a no-break space. A plain space looks
// the same in a failure message but compares unequal, so it is spelt as an escape.
const QString kNbsp = QStringLiteral("\u00A0");

// Builds the exact label text for an amount already formatted by the caller: "120,00" gives
// "120,00", a no-break space, the rouble sign and an ordinary trailing space. The comparisons are
// exact, so the trailing space counts.
QString money(const QString &number)
{
    return number + kNbsp + QStringLiteral("₽ ");
}

// The column titles the journal's grid shows.
QStringList titles(const TFormMDI *window)
{
    // The names are in model order, so a title's position in this list is also its column number;
    // column() depends on that.
    QStringList names;
    const QAbstractItemModel *model = window->GridModel;
    for (int c = 0; c < model->columnCount(); ++c)
        names << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return names;
}

// The grid's cells of one column, top to bottom.
QStringList column(const TFormMDI *window, const QString &title)
{
    // Looks the column up by its title, so the tests don't depend on column order. An unknown
    // title gives an empty list, which then fails the caller's comparison instead of reading the
    // model at column -1. The cells are display text, so dates and numbers come back as the user
    // sees them.
    const QAbstractItemModel *model = window->GridModel;
    const int c = titles(window).indexOf(title);
    QStringList cells;
    if (c < 0)
        return cells;
    for (int r = 0; r < model->rowCount(); ++r)
        cells << model->index(r, c).data(Qt::DisplayRole).toString();
    return cells;
}

// The dialog of the widget becomes the active window, so that focus moves as the user's do.
void activate(QWidget *widget)
{
    // Accepts any widget inside the dialog and works on its top-level window. QVERIFY here returns
    // only from this helper: the test is marked as failed, but the calling code runs on.
    QWidget *window = widget->window();
    if (!window->isActiveWindow())
        QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Types into an edit as the user does.
void typeInto(QLineEdit *edit, const QString &text)
{
    // Selecting everything first makes the keys replace the old text rather than add to it. The
    // focus stays in the edit afterwards; a caller that needs the edit to be left must move the
    // focus itself.
    activate(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Types into a number edit as the user does and leaves it for the next control.
void typeNumber(ctl::NumberEdit *edit, const QString &text, QWidget *next)
{
    // Leaving the edit is part of the job: the callers read the consignor, good and price labels
    // straight after this call, and the dialog looks the number up when the focus goes to the next
    // control. That control must therefore be able to take the focus.
    activate(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    next->setFocus();
}

} // namespace

// One environment serves the whole run, while each test and each data row gets a new shop. The
// dialog is driven in two ways. Either a whenModal handler is set up first and insert() or the
// edit action then blocks until that handler closes the dialog; or the bed's dialogs are cleared,
// insert() returns with the row still being inserted, and the test builds its own TFormPrice over
// the dataset. The second way lets a test look at the dialog and the dataset between steps and
// catch exceptions.
class TestPriceList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The journal.
    void shouldShowRowsOfWorkingDayOrOfOneGood_data();
    void shouldShowRowsOfWorkingDayOrOfOneGood();
    void shouldReuseTheOneJournalWindow();
    void shouldShowPriceKindInColumnAndDialogCaption_data();
    void shouldShowPriceKindInColumnAndDialogCaption();
    void shouldLinkConsignorLineOnActivationAndUnlinkOnClose();
    void shouldShowNewWorkingDayWhenOpenedAgainAfterDateChange();

    // The price dialog.
    void shouldOpenNewPriceOnCurrentGoodWithStockAndOldPrice();
    void shouldChooseGoodByTypedNumbers_data();
    void shouldChooseGoodByTypedNumbers();
    void shouldShowStockAndOldPriceOfLeftDate();
    void shouldKeepRowsOwnGoodWhenEditing();
    void shouldSaveNewPriceAndOpenNextOne();
    void shouldRefusePostWithoutGoodAndKeepDialog();
    void shouldCancelWithoutQuestion();
    void shouldRefuseNegativePriceAndAskBeforeZero_data();
    void shouldRefuseNegativePriceAndAskBeforeZero();

private:
    // Declared before the shop, so it is destroyed after it: members go in reverse order.
    std::unique_ptr<DbTestEnv> m_env;
    // Null outside a test: init() fills it and cleanup() empties it. QtTest calls the _data
    // functions before init(), so they can't use it.
    std::unique_ptr<PriceTestShop> m_shop;
};

void TestPriceList::initTestCase()
{
    // The expected texts use Russian formats, such as the decimal comma in "120,00".
    // QLocale::setDefault affects only QLocale objects made later, so it comes before anything
    // else is set up.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    m_env = std::make_unique<DbTestEnv>();
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    SetApplicationTitle(QStringLiteral("Магазин"));
    // Replaces the reporter of input errors with one that does nothing, so a bad entry puts up no
    // message that would need an answer.
    ctl::InputErrors::setReporter([](QWidget *, const QString &) {});
}

void TestPriceList::init()
{
    // Runs before each data row as well as each plain test, so prices stored by one row don't
    // shift the counts and lists that the next one expects.
    m_shop = std::make_unique<PriceTestShop>(QStringLiteral("prices"));
}

void TestPriceList::cleanup()
{
    // By now the test function has returned and its local frame and dialogs are gone, so the shop
    // and its data module outlive the windows that use them.
    m_shop.reset();
}

// ---- the journal

void TestPriceList::shouldShowRowsOfWorkingDayOrOfOneGood_data()
{
    // The filter of the one-good row holds %1 because the kettle's id is known only once a shop
    // exists, and there is none while this function runs. The test fills it in.
    QTest::addColumn<bool>("thisGoodOnly");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<bool>("goodColumn");
    QTest::newRow("working day from the main window")
        << false << "Изменения цен товаров - за 15.03.2024"
        << "SETDATE='15.03.2024'" << QStringList({"15.03.2024", "15.03.2024"})
        << QStringList({"Переоценка", "Первая цена"}) << true;
    QTest::newRow("one good from the consignor window")
        << true << "Изменения цен товаров - 1. Чайник"
        << "GOOD=%1" << QStringList({"01.03.2024", "10.03.2024", "15.03.2024"})
        << QStringList({"Первая цена", "Переоценка", "Переоценка"}) << false;
}

void TestPriceList::shouldShowRowsOfWorkingDayOrOfOneGood()
{
    QFETCH(bool, thisGoodOnly);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    QFETCH(QStringList, dates);
    QFETCH(QStringList, kinds);
    QFETCH(bool, goodColumn);
    TMainFormMDI frame;
    frame.show();
    // Makes good 1 of consignor 1, the kettle, the current one. The one-good journal takes its
    // title and filter from it; the working-day journal shows the iron as well.
    m_shop->makeCurrent(1, 1);
    ShowPriceList(thisGoodOnly);
    auto *journal = qobject_cast<TFormPriceList *>(frame.FindChild("FormPriceList"));
    QVERIFY(journal);
    // Waits for the activation, which may need a turn of the event loop after the window is
    // created.
    QTRY_COMPARE(frame.activeChild(), journal);
    QCOMPARE(journal->windowTitle(), title);
    QCOMPARE(m_shop->dm().Price.filter(),
             filter.contains("%1") ? filter.arg(m_shop->kettle) : filter);
    // With one good, its name stands in the window title and the column is dropped; with the whole
    // day, the column is needed to tell the rows apart.
    QCOMPARE(titles(journal).contains("Товар"), goodColumn);
    QVERIFY(titles(journal).contains("Дата"));
    QVERIFY(titles(journal).contains("Цена"));
    QCOMPARE(column(journal, "Дата"), dates);
    QCOMPARE(column(journal, "Тип"), kinds);
    if (goodColumn)
        QCOMPARE(column(journal, "Товар"), QStringList({"1. Чайник", "2. Утюг"}));
}

void TestPriceList::shouldReuseTheOneJournalWindow()
{
    TMainFormMDI frame;
    frame.show();
    m_shop->makeCurrent(1, 1);
    // Starts with the one-good view so that the second call has to change everything: title,
    // columns and filter. Opening the same view twice would not show that a reused window is set
    // up again.
    ShowPriceList(true);
    QMdiSubWindow *first = frame.FindChild("FormPriceList");
    QVERIFY(first);
    first->showMinimized();
    // The command of the main window brings the same window back with the working day.
    ShowPriceList(false);
    QCOMPARE(frame.children().size(), 1);
    // Compares pointers: a new window under the same name would pass the lookup but fail here. The
    // count above also rules out a second window beside the first.
    QCOMPARE(frame.FindChild("FormPriceList"), first);
    QVERIFY(!first->isMinimized());
    QCOMPARE(first->windowTitle(), QStringLiteral("Изменения цен товаров - за 15.03.2024"));
    QVERIFY(titles(qobject_cast<TFormMDI *>(first)).contains("Товар"));
    QCOMPARE(m_shop->dm().Price.filter(), PriceDateFilter);
}

void TestPriceList::shouldShowPriceKindInColumnAndDialogCaption_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("kind");
    QTest::newRow("first price \"1\"") << "01.03.2024"
                                       << "Первая цена";
    // The quoted digit in the row names is the stored kind: "1" for a first price, "0" for a
    // repricing. PriceTestShop's price rows end with the same digit.
    QTest::newRow("repricing \"0\"") << "10.03.2024"
                                     << "Переоценка";
}

void TestPriceList::shouldShowPriceKindInColumnAndDialogCaption()
{
    QFETCH(QString, day);
    QFETCH(QString, kind);
    TMainFormMDI frame;
    frame.show();
    m_shop->makeCurrent(1, 1);
    ShowPriceList(true);
    auto *journal = qobject_cast<TFormPriceList *>(frame.FindChild("FormPriceList"));
    QTRY_COMPARE(frame.activeChild(), journal);
    ds::Dataset &prices = m_shop->dm().Price;
    // The journal holds only the kettle's rows here, each on its own date, so the date alone picks
    // the row that the edit action will open.
    QVERIFY(prices.locate("SETDATE", QDate::fromString(day, "dd.MM.yyyy")));
    // The grid row is found by its displayed date, not by the dataset's position, so the kind is
    // read from the row the user would see.
    const int row = column(journal, "Дата").indexOf(day);
    QCOMPARE(column(journal, "Тип").value(row), kind);
    QStringList captions;
    // Must be set up before the action is triggered, since the trigger returns only after the
    // dialog has closed. Captions go into a list so that the final comparison also fails if the
    // dialog opened twice or not at all.
    whenModal<TFormPrice>([&captions](TFormPrice *dlg) {
        captions << dlg->windowTitle();
        dlg->reject();
    });
    // Brings the actions' enabled state up to date with the current row before it is checked and
    // used.
    frame.updateActions();
    QVERIFY(frame.AEdit->isEnabled());
    frame.AEdit->trigger();
    QCOMPARE(captions, QStringList({kind}));
    QCOMPARE(prices.state(), ds::DatasetState::Browse);
}

void TestPriceList::shouldLinkConsignorLineOnActivationAndUnlinkOnClose()
{
    TDM1 &dm = m_shop->dm();
    TMainFormMDI frame;
    frame.show();
    ShowPriceList(false);
    auto *journal = qobject_cast<TFormPriceList *>(frame.FindChild("FormPriceList"));
    QTRY_COMPARE(frame.activeChild(), journal);
    // While the journal is active, the consignor query takes its good from the price rows, and the
    // frame's insert action works on the same source.
    QCOMPARE(dm.GoodClient.dataSource(), &dm.DSPrice);
    QVERIFY(dm.GoodClient.isActive());
    QCOMPARE(frame.AInsert->dataSource(), &dm.DSPrice);
    QCOMPARE(FormPart<QLabel>(*journal, "Label1")->text(), QStringLiteral("Комитент:"));
    // The consignor line follows the current row.
    QVERIFY(dm.Price.locate("GOOD", m_shop->iron));
    QCOMPARE(FormPart<ctl::DBText>(*journal, "DBText1")->text().trimmed(), QStringLiteral("1"));
    QCOMPARE(FormPart<ctl::DBText>(*journal, "DBText2")->text(), QStringLiteral("Иванов"));

    // The movement journal may have linked the query to its own rows in between.
    dm.GoodClient.close();
    // Imitates the other journal by hand, leaving the query closed and tied to the wrong rows. The
    // activation handler is then called directly, and it has to both relink the query and open it
    // again.
    dm.GoodClient.setDataSource(&dm.DSMoving);
    journal->FormActivate();
    QCOMPARE(dm.GoodClient.dataSource(), &dm.DSPrice);
    QVERIFY(dm.GoodClient.isActive());

    journal->close();
    // The window may be removed only when the event loop runs, so the test waits for it to go, and
    // then for the query to close, before looking at the links.
    QTRY_VERIFY(!frame.FindChild("FormPriceList"));
    QTRY_VERIFY(!dm.GoodClient.isActive());
    QCOMPARE(dm.GoodClient.dataSource(), nullptr);
    frame.updateActions();
    QCOMPARE(frame.AInsert->dataSource(), nullptr);
    QVERIFY(!frame.AInsert->isEnabled());
}

void TestPriceList::shouldShowNewWorkingDayWhenOpenedAgainAfterDateChange()
{
    TMainFormMDI frame;
    frame.show();
    ShowPriceList(false);
    QMdiSubWindow *journal = frame.FindChild("FormPriceList");
    // The shop starts on 15.03.2024, which has two price rows: the kettle's repricing and the
    // iron's first price.
    QCOMPARE(column(qobject_cast<TFormMDI *>(journal), "Дата").size(), 2);
    // The date filters are texts built from WorkDate, so changing the date alone would leave the
    // old day in them; BuildDateFilters() has to follow before the journal is opened again.
    WorkDate = QDate(2024, 3, 10);
    BuildDateFilters();
    ShowPriceList(false);
    QCOMPARE(frame.FindChild("FormPriceList"), journal);
    QCOMPARE(journal->windowTitle(), QStringLiteral("Изменения цен товаров - за 10.03.2024"));
    // Of the shop's prices only the kettle's repricing falls on 10.03.2024, so two rows become
    // one. The same window must show it, which means the rows were read again and not just the
    // title changed.
    QCOMPARE(column(qobject_cast<TFormMDI *>(journal), "Дата"), QStringList({"10.03.2024"}));
    QCOMPARE(column(qobject_cast<TFormMDI *>(journal), "Цена").size(), 1);
}

// ---- the price dialog

void TestPriceList::shouldOpenNewPriceOnCurrentGoodWithStockAndOldPrice()
{
    TDM1 &dm = m_shop->dm();
    m_shop->makeCurrent(1, 1);
    // The dialog and the cancelled row are gone once insert() returns, so the handler copies what
    // it sees into this struct and the checks come afterwards.
    struct
    {
        QString caption, client, clientName, good, goodName, amount, oldPrice, button;
        bool clientEnabled = false, goodEnabled = false, findEnabled = false;
        QVariant goodField;
    } seen;
    whenModal<TFormPrice>([&seen](TFormPrice *dlg) {
        seen.caption = dlg->windowTitle();
        seen.client = QString::number(FormPart<ctl::NumberEdit>(*dlg, "Client")->value());
        seen.clientName = FormPart<QLabel>(*dlg, "StaticText1")->text();
        seen.good = QString::number(FormPart<ctl::NumberEdit>(*dlg, "Good")->value());
        seen.goodName = FormPart<QLabel>(*dlg, "StaticText4")->text();
        seen.amount = FormPart<QLabel>(*dlg, "StaticText6")->text();
        seen.oldPrice = FormPart<QLabel>(*dlg, "StaticText5")->text();
        seen.button = dlg->BitBtn1->text();
        seen.clientEnabled = FormPart<ctl::NumberEdit>(*dlg, "Client")->isEnabled();
        seen.goodEnabled = FormPart<ctl::NumberEdit>(*dlg, "Good")->isEnabled();
        seen.findEnabled = FormPart<QToolButton>(*dlg, "SBFind")->isEnabled();
        // Read before the reject: the GOOD value belongs to the row being inserted, which
        // cancelling throws away.
        seen.goodField = dlg->dataset()->fieldByName("GOOD")->value();
        dlg->reject();
    });
    // Blocks until the handler has rejected the dialog.
    dm.Price.insert();
    QCOMPARE(seen.caption, QStringLiteral("Переоценка"));
    QCOMPARE(seen.client, QStringLiteral("1"));
    QCOMPARE(seen.clientName, QStringLiteral(" Иванов"));
    QCOMPARE(seen.good, QStringLiteral("1"));
    QCOMPARE(seen.goodName, QStringLiteral(" Чайник"));
    QCOMPARE(seen.goodField.toInt(), m_shop->kettle);
    QCOMPARE(seen.amount, QStringLiteral("5 ") + m_shop->unitName + QStringLiteral(" "));
    QCOMPARE(seen.oldPrice, money("120,00"));
    QCOMPARE(seen.button, QStringLiteral("Сохранить"));
    QVERIFY(seen.clientEnabled && seen.goodEnabled && seen.findEnabled);
    QVERIFY(!dm.Price.isEditing());
}

void TestPriceList::shouldChooseGoodByTypedNumbers_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("good"); // empty: the good edit is not typed into
    QTest::addColumn<QString>("clientName");
    QTest::addColumn<QString>("goodNumber");
    QTest::addColumn<QString>("goodName");
    QTest::addColumn<QString>("goodOf"); // which good GOOD holds: kettle, iron, table, none
    QTest::addColumn<QString>("oldPrice");
    // Typing only the consignor must bring up that consignor's first good: 2 gives good 1, the
    // table, at 50,00, although the kettle was current before.
    QTest::newRow("another consignor takes his first good") << "2"
                                                            << ""
                                                            << " Петров"
                                                            << "1"
                                                            << " Стол"
                                                            << "table" << money("50,00");
    QTest::newRow("the consignor's second good") << "1"
                                                 << "2"
                                                 << " Иванов"
                                                 << "2"
                                                 << " Утюг"
                                                 << "iron" << money("200,00");
    // An unknown good keeps the typed 9 in the edit but clears the name, the GOOD field and the
    // old price, which shows as a single space. An unknown consignor also resets the good number
    // to 0.
    QTest::newRow("no such good") << "1"
                                  << "9"
                                  << " Иванов"
                                  << "9"
                                  << ""
                                  << "none"
                                  << " ";
    QTest::newRow("no such consignor") << "99"
                                       << ""
                                       << ""
                                       << "0"
                                       << ""
                                       << "none"
                                       << " ";
}

void TestPriceList::shouldChooseGoodByTypedNumbers()
{
    QFETCH(QString, client);
    QFETCH(QString, good);
    QFETCH(QString, clientName);
    QFETCH(QString, goodNumber);
    QFETCH(QString, goodName);
    QFETCH(QString, goodOf);
    QFETCH(QString, oldPrice);
    // The data rows name the goods because their ids exist only after init(). "none" maps to an
    // invalid QVariant, whose isNull() is true, so it stands for an empty GOOD field.
    const QHash<QString, QVariant> goods = {{"kettle", m_shop->kettle},
                                            {"iron", m_shop->iron},
                                            {"table", m_shop->table},
                                            {"none", QVariant()}};
    TDM1 &dm = m_shop->dm();
    m_shop->makeCurrent(1, 1);
    // With the bed's dialogs cleared, insert() below opens no modal dialog and leaves the row in
    // insert state for the dialog built here.
    m_shop->bed().dialogs.clear();
    dm.Price.insert();
    TFormPrice dlg(nullptr, &dm.Price);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QTRY_VERIFY(dlg.isActiveWindow());
    typeNumber(FormPart<ctl::NumberEdit>(dlg, "Client"), client,
               FormPart<ctl::NumberEdit>(dlg, "Good"));
    if (!good.isEmpty())
        typeNumber(FormPart<ctl::NumberEdit>(dlg, "Good"), good,
                   FormPart<ctl::DBDateEdit>(dlg, "DBDateEdit1"));
    QCOMPARE(FormPart<QLabel>(dlg, "StaticText1")->text(), clientName);
    QCOMPARE(QString::number(FormPart<ctl::NumberEdit>(dlg, "Good")->value()), goodNumber);
    QCOMPARE(FormPart<QLabel>(dlg, "StaticText4")->text(), goodName);
    const QVariant expected = goods.value(goodOf);
    const QVariant written = dm.Price.fieldByName("GOOD")->value();
    // Null is compared first, because toInt() turns a null into 0 and would hide the difference
    // between no good and a wrong one.
    QCOMPARE(written.isNull(), expected.isNull());
    if (!expected.isNull())
        QCOMPARE(written.toInt(), expected.toInt());
    QCOMPARE(FormPart<QLabel>(dlg, "StaticText5")->text(), oldPrice);
}

void TestPriceList::shouldShowStockAndOldPriceOfLeftDate()
{
    TDM1 &dm = m_shop->dm();
    m_shop->makeCurrent(1, 1);
    m_shop->bed().dialogs.clear();
    dm.Price.insert();
    TFormPrice dlg(nullptr, &dm.Price);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QTRY_VERIFY(dlg.isActiveWindow());
    QCOMPARE(FormPart<QLabel>(dlg, "StaticText5")->text(), money("120,00"));
    // The day before the first repricing: the first price; the data module's working-date
    // figures of the good stay as they were.
    FormPart<ctl::DBDateEdit>(dlg, "DBDateEdit1")->setFocus();
    FormPart<ctl::DBDateEdit>(dlg, "DBDateEdit1")->selectAll();
    QTest::keyClicks(FormPart<ctl::DBDateEdit>(dlg, "DBDateEdit1"), "05.03.2024");
    // Moving on to the price edit makes the dialog take the typed date and work out the figures
    // again.
    FormPart<ctl::DBCalcEdit>(dlg, "DBCalcEdit1")->setFocus();
    QCOMPARE(dm.Price.fieldByName("SETDATE")->value().toDate(), QDate(2024, 3, 5));
    // 05.03 lies between the first price of 01.03 (100) and the repricing of 10.03 (110), so 100
    // applies. The stock is still 5, as the receipt came before that day.
    QCOMPARE(FormPart<QLabel>(dlg, "StaticText5")->text(), money("100,00"));
    QCOMPARE(FormPart<QLabel>(dlg, "StaticText6")->text(),
             QStringLiteral("5 ") + m_shop->unitName + " ");
    QCOMPARE(dm.Good.fieldByName("Price")->asFloat(), 120.0);
    // Before the receipt the good had no stock.
    FormPart<ctl::DBDateEdit>(dlg, "DBDateEdit1")->setFocus();
    FormPart<ctl::DBDateEdit>(dlg, "DBDateEdit1")->selectAll();
    // Earlier than any of the kettle's prices and its receipt, so the stock drops from 5 to 0.
    QTest::keyClicks(FormPart<ctl::DBDateEdit>(dlg, "DBDateEdit1"), "20.02.2024");
    FormPart<ctl::DBCalcEdit>(dlg, "DBCalcEdit1")->setFocus();
    QCOMPARE(FormPart<QLabel>(dlg, "StaticText6")->text(),
             QStringLiteral("0 ") + m_shop->unitName + " ");
}

void TestPriceList::shouldKeepRowsOwnGoodWhenEditing()
{
    TDM1 &dm = m_shop->dm();
    TMainFormMDI frame;
    frame.show();
    // A new price started for another consignor's good and abandoned.
    m_shop->makeCurrent(1, 1);
    whenModal<TFormPrice>([](TFormPrice *dlg) {
        typeNumber(FormPart<ctl::NumberEdit>(*dlg, "Client"), "2",
                   FormPart<ctl::NumberEdit>(*dlg, "Good"));
        typeNumber(FormPart<ctl::NumberEdit>(*dlg, "Good"), "1",
                   FormPart<ctl::DBDateEdit>(*dlg, "DBDateEdit1"));
        dlg->reject();
    });
    dm.Price.insert();
    // The abandoned dialog has left the data module on consignor 2. The edit below therefore
    // starts from the wrong consignor and good, and must find both from the price row itself.
    QCOMPARE(dm.Client.fieldByName("ID")->asInteger(), 2);

    ShowPriceList(false);
    auto *journal = qobject_cast<TFormPriceList *>(frame.FindChild("FormPriceList"));
    QTRY_COMPARE(frame.activeChild(), journal);
    QVERIFY(dm.Price.locate("GOOD", m_shop->kettle));
    struct
    {
        QString client, clientName, good, goodName, oldPrice;
        // Holds whether any of the three controls that choose a good is enabled. It starts as true
        // so that the check fails if the handler never runs.
        bool clientEnabled = true;
    } seen;
    whenModal<TFormPrice>([&seen](TFormPrice *dlg) {
        seen.client = QString::number(FormPart<ctl::NumberEdit>(*dlg, "Client")->value());
        seen.clientName = FormPart<QLabel>(*dlg, "StaticText1")->text();
        seen.good = QString::number(FormPart<ctl::NumberEdit>(*dlg, "Good")->value());
        seen.goodName = FormPart<QLabel>(*dlg, "StaticText4")->text();
        seen.oldPrice = FormPart<QLabel>(*dlg, "StaticText5")->text();
        seen.clientEnabled = FormPart<ctl::NumberEdit>(*dlg, "Client")->isEnabled() ||
                             FormPart<ctl::NumberEdit>(*dlg, "Good")->isEnabled() ||
                             FormPart<QToolButton>(*dlg, "SBFind")->isEnabled();
        // The price edit still has the focus when the button is clicked, so saving has to take in
        // text that the user has not yet left.
        typeInto(FormPart<ctl::DBCalcEdit>(*dlg, "DBCalcEdit1"), "125");
        dlg->BitBtn1->click();
    });
    frame.updateActions();
    frame.AEdit->trigger();
    QCOMPARE(seen.client, QStringLiteral("1"));
    QCOMPARE(seen.clientName, QStringLiteral(" Иванов"));
    QCOMPARE(seen.good, QStringLiteral("1"));
    QCOMPARE(seen.goodName, QStringLiteral(" Чайник"));
    QCOMPARE(seen.oldPrice, money("120,00"));
    QVERIFY(!seen.clientEnabled);
    // Each entry is day, price and kind. Only the 15.03 price changes, from 120 to 125; its kind
    // stays 0 and no row is added.
    QCOMPARE(m_shop->priceRows(m_shop->kettle),
             QStringList({"01.03 100 1", "10.03 110 0", "15.03 125 0"}));
    // The table was the good of the abandoned dialog, so this shows that the edit did not reach
    // it.
    QCOMPARE(m_shop->priceRows(m_shop->table), QStringList({"01.03 50 1"}));
}

void TestPriceList::shouldSaveNewPriceAndOpenNextOne()
{
    TDM1 &dm = m_shop->dm();
    m_shop->makeCurrent(1, 2);
    QStringList captions;
    int dialogs = 0;
    // A named std::function, because the handler has to set itself up again for the next dialog.
    // It is captured by reference and so must live until insert() returns.
    std::function<void(TFormPrice *)> act = [&](TFormPrice *dlg) {
        ++dialogs;
        captions << dlg->windowTitle();
        // The second dialog is rejected; saving again would open yet another one.
        if (dialogs > 1) {
            dlg->reject();
            return;
        }
        typeInto(FormPart<ctl::DBCalcEdit>(*dlg, "DBCalcEdit1"), "250");
        // Has to come before the click, since the next dialog may already be open and waiting when
        // the click returns.
        whenModal<TFormPrice>(act);
        dlg->BitBtn1->click();
    };
    whenModal<TFormPrice>(act);
    dm.Price.insert();
    QCOMPARE(dialogs, 2);
    QCOMPARE(captions, QStringList({"Переоценка", "Переоценка"}));
    // Both prices fall on the same day: the first one keeps kind 1 and the new one is stored as a
    // repricing with kind 0, without replacing it.
    QCOMPARE(m_shop->priceRows(m_shop->iron), QStringList({"15.03 200 1", "15.03 250 0"}));
    // The goods were refreshed: the iron's price on the working date is the new one.
    QVERIFY(dm.Good.locate("GOODID", m_shop->iron));
    QCOMPARE(dm.Good.fieldByName("Price")->asFloat(), 250.0);
    QVERIFY(!dm.Price.isEditing());
}

void TestPriceList::shouldRefusePostWithoutGoodAndKeepDialog()
{
    TDM1 &dm = m_shop->dm();
    m_shop->makeCurrent(1, 1);
    m_shop->bed().dialogs.clear();
    const int before = m_shop->priceCount();
    dm.Price.insert();
    // Held by pointer so that the test can destroy the dialog before its end and look at the
    // dataset afterwards.
    auto dlg = std::make_unique<TFormPrice>(nullptr, &dm.Price);
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    QTRY_VERIFY(dlg->isActiveWindow());
    // No consignor has number 99, so the dialog clears GOOD; the row is otherwise filled in and
    // lacks only the good.
    typeNumber(FormPart<ctl::NumberEdit>(*dlg, "Client"), "99",
               FormPart<ctl::DBCalcEdit>(*dlg, "DBCalcEdit1"));
    QTest::keyClicks(FormPart<ctl::DBCalcEdit>(*dlg, "DBCalcEdit1"), "300");
    FormPart<ctl::DBDateEdit>(*dlg, "DBDateEdit1")->setFocus();
    QVERIFY(dm.Price.fieldByName("GOOD")->isNull());
    QString message;
    try {
        // Calls the handler directly instead of clicking, so the exception comes straight to this
        // catch and does not have to pass through Qt's signal delivery. If nothing is thrown, the
        // message stays empty and the comparison below fails.
        dlg->BitBtn1Click();
    } catch (const ds::DatabaseError &e) {
        message = e.message();
    }
    QCOMPARE(message, QStringLiteral("Поле 'GOOD' должно иметь значение"));
    QVERIFY(dlg->isVisible());
    QCOMPARE(dm.Price.state(), ds::DatasetState::Insert);
    QCOMPARE(dm.Price.fieldByName("PRICE")->asFloat(), 300.0);
    QCOMPARE(QString::number(FormPart<ctl::NumberEdit>(*dlg, "Client")->value()),
             QStringLiteral("99"));
    // Destroying the dialog ends the insertion, so the refused row is dropped and the price count
    // is unchanged.
    dlg.reset();
    QVERIFY(!dm.Price.isEditing());
    QCOMPARE(m_shop->priceCount(), before);
}

void TestPriceList::shouldCancelWithoutQuestion()
{
    TDM1 &dm = m_shop->dm();
    m_shop->makeCurrent(1, 1);
    const int before = m_shop->priceCount();
    bool asked = false;
    bool closed = false;
    whenModal<TFormPrice>([&](TFormPrice *dlg) {
        typeInto(FormPart<ctl::DBCalcEdit>(*dlg, "DBCalcEdit1"), "999");
        // Leaving the edit writes 999 into the row. Without a modified row, the absence of a
        // question would prove nothing.
        FormPart<ctl::NumberEdit>(*dlg, "Client")->setFocus();
        QVERIFY(dm.Price.isModified());
        // A question would come up here; it is answered so that the test cannot hang.
        whenModal<QMessageBox>(
            [&asked](QMessageBox *box) {
                asked = true;
                box->accept();
            },
            dlg);
        dlg->BitBtn2->click();
        // Read inside the handler, right after the click, so it shows that the cancel button
        // itself closed the dialog.
        closed = !dlg->isVisible();
    });
    dm.Price.insert();
    QVERIFY(closed);
    QVERIFY(!asked);
    QVERIFY(!dm.Price.isEditing());
    QCOMPARE(m_shop->priceCount(), before);
}

void TestPriceList::shouldRefuseNegativePriceAndAskBeforeZero_data()
{
    // The price typed (none: the proposed one left as it is), the answer to a question about
    // it (NoButton: none expected), the refusal, and whether the price is stored.
    QTest::addColumn<QString>("typed");
    // Kept as an int in the table and turned back into a button by the test.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("stored");
    QTest::newRow("-100 refused") << "-100" << int(QMessageBox::NoButton)
                                  << "Цена не может быть меньше нуля." << false;
    QTest::newRow("0 confirmed") << "0" << int(QMessageBox::Ok) << QString() << true;
    QTest::newRow("0 not confirmed") << "0" << int(QMessageBox::Cancel) << QString() << false;
    // The null QString is what marks this row as untouched; the test checks isNull(), and an empty
    // but non-null string would be typed into the edit instead.
    QTest::newRow("untouched, not confirmed")
        << QString() << int(QMessageBox::Cancel) << QString() << false;
    QTest::newRow("125 without a question")
        << "125" << int(QMessageBox::NoButton) << QString() << true;
}

void TestPriceList::shouldRefuseNegativePriceAndAskBeforeZero()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, refusal);
    QFETCH(bool, stored);
    TDM1 &dm = m_shop->dm();
    m_shop->makeCurrent(1, 1);
    m_shop->bed().dialogs.clear();
    const int before = m_shop->priceCount();
    dm.Price.insert();
    auto dlg = std::make_unique<TFormPrice>(nullptr, &dm.Price);
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    QTRY_VERIFY(dlg->isActiveWindow());
    // In the untouched case the zero is put straight into the field and the edit gets no keys, so
    // the question has to depend on the row's value and not on typing.
    if (!typed.isNull())
        typeInto(FormPart<ctl::DBCalcEdit>(*dlg, "DBCalcEdit1"), typed);
    else
        dm.Price.fieldByName("PRICE")->setValue(0.0);
    int asked = 0;
    // Set up in every case, even when no question is expected: an unexpected one is then counted
    // and answered with Cancel, so the test fails on the count instead of hanging.
    whenModal<QMessageBox>(
        [&asked, answer](QMessageBox *box) {
            ++asked;
            box->button(answer == int(QMessageBox::NoButton) ? QMessageBox::Cancel
                                                             : QMessageBox::StandardButton(answer))
                ->click();
        },
        dlg.get());
    QString message;
    try {
        // Called directly so that the refusal of -100 can be caught here. A confirmed or cancelled
        // zero throws nothing, and the message stays empty as the data rows expect.
        dlg->BitBtn1Click();
    } catch (const EAnyError &e) {
        message = e.message();
    }
    QCOMPARE(message, refusal);
    QCOMPARE(asked, answer == int(QMessageBox::NoButton) ? 0 : 1);
    // A stored price adds exactly one row: 0 after Ok, or 125 with no question. In the other cases
    // the count stays the same.
    QCOMPARE(m_shop->priceCount(), before + (stored ? 1 : 0));
    if (!stored) {
        // What was typed stays for correction.
        QVERIFY(dlg->isVisible());
        QCOMPARE(dm.Price.state(), ds::DatasetState::Insert);
        if (!typed.isNull())
            QCOMPARE(dm.Price.fieldByName("PRICE")->asFloat(), typed.toDouble());
    }
    dlg.reset();
    // Leaves no half-entered row behind when the shop is taken down in cleanup().
    if (dm.Price.isEditing())
        dm.Price.cancel();
}

// Supplies main() with the application object that the windows need. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestPriceList)
#include "tst_pricelist.moc"
