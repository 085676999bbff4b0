// The movement journal over the data module on a real shop database, driven offscreen: the
// filter, rows and title of every kind for all goods and for one good, the sale class made of
// several operations or of none, one journal window at most, the consignor line following the
// current movement, the frame's commands pointed at the movements while the journal is active,
// and the journal of the working day following a change of the working date.

#include "app/shell/AppMessageBox.h"
#include "app/shell/TMainFormMDI.h"
#include "data/SetCaptionSuffix.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "moving/MoveListFilter.h"
#include "moving/MoveListFindButton.h"
#include "moving/MoveListWindow.h"
#include "moving/MovingEntry.h"
#include "moving/TFormMoveFind.h"
#include "moving/TFormMoveList.h"
#include "moving/TFormMoving.h"
#include "platform/controls/DBText.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/SetTableFilter.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/db/DbTestEnv.h"
#include "tests/fixtures/FormPart.h"
#include "tests/moving/MoveListTestShop.h"
#include "ui/TrDBActions.h"

#include <QLabel>
#include <QMdiArea>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// The column titles the journal's grid shows.
QStringList titles(const TFormMDI *window)
{
    // Read from the model, not from the grid widget, so the order is the model's column order and
    // first() on the result is the title of column 0.
    QStringList names;
    const QAbstractItemModel *model = window->GridModel;
    for (int c = 0; c < model->columnCount(); ++c)
        names << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return names;
}

} // namespace

// Each test gets a fresh shop from init and opens the journal through openJournal, which goes
// through the same ShowMoveList call the tests also use directly. The data module's Moving table
// is shared between the journal and the checks, so its filter, current row and rows can be read
// from the shop while the window shows them.
class TestMoveList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shouldSetFilterRowsAndTitleOfEachKind_data();
    void shouldSetFilterRowsAndTitleOfEachKind();
    void shouldShowGoodsOfEveryMovementWhenNoSaleOperationExists();
    void shouldKeepOneJournalWindowAndBringItBack();
    void shouldShowConsignorOfCurrentMovement();
    void shouldShowConsignorOfCurrentMovementAfterMovementDialog_data();
    void shouldShowConsignorOfCurrentMovementAfterMovementDialog();
    void shouldPointFrameCommandsAtMovementsWhileActive();
    void shouldFollowWorkingDateOnlyWhenShowingWorkingDay_data();
    void shouldFollowWorkingDateOnlyWhenShowingWorkingDay();

private:
    TFormMoveList *openJournal(int kind, bool thisGoodOnly);
    // What the working-date dialog does to the movement journal when the date changes.
    void changeWorkDate(const QDate &day);

    // Declared before the shop so that it is destroyed after it: members go in reverse order, and
    // a shop still alive at the end must not outlast the environment.
    std::unique_ptr<DbTestEnv> m_env;
    std::unique_ptr<MoveListTestShop> m_shop;
};

void TestMoveList::initTestCase()
{
    m_env = std::make_unique<DbTestEnv>();
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    SetApplicationTitle(QStringLiteral("Магазин"));
}

void TestMoveList::init()
{
    // One shop per test function and per data row, so an SQL change such as emptying DECREASE in
    // one test cannot alter the rows another test expects.
    m_shop = std::make_unique<MoveListTestShop>(QStringLiteral("movelist"));
}

void TestMoveList::cleanup()
{
    m_shop.reset();
    // Asked after the shop is gone, because this state is held outside the shop and a pressed find
    // left behind would carry over into the next test.
    QVERIFY(!FindPressed());
}

// Takes the kind as a plain int so that data tables can also pass a number such as 4. The window
// is looked up after the call, and the result is null when there is none, so callers check it
// before use.
TFormMoveList *TestMoveList::openJournal(int kind, bool thisGoodOnly)
{
    // After this call the loop waits for activation in up to 100 steps of 10 ms, about a second.
    // Running out of steps is not reported here: the journal is returned anyway, and a test that
    // depends on activation finds out through its own checks.
    ShowMoveList(JournalKind(kind), thisGoodOnly);
    TFormMoveList *journal = MoveListWindow();
    // The frame makes it the active child when the event loop runs.
    for (int i = 0; journal && i < 100 && m_shop->frame().activeChild() != journal; ++i)
        QTest::qWait(10);
    return journal;
}

void TestMoveList::changeWorkDate(const QDate &day)
{
    TDM1 &dm = m_shop->dm();
    // The date has to change before BuildDateFilters runs, since the filter text it leaves in
    // MovingDateFilter carries the working date.
    WorkDate = day;
    // Must be read before the filters are rebuilt. With the date going from the 20th to the 15th,
    // Moving still holds OPDATE='20.12.2026'; compared with the rebuilt text it would no longer
    // match, and a journal of the working day would be taken for one of another kind.
    const bool showedDay = dm.Moving.filter() == MovingDateFilter;
    BuildDateFilters();
    QMdiSubWindow *journal = FindChildWindow(QStringLiteral("FormMoveList"));
    // A journal showing anything but the working day keeps its filter and title. For the working
    // day the part after " - " is exchanged: "Движение товара - за 20.12.2026" becomes "Движение
    // товара - за 15.12.2026".
    if (journal && showedDay) {
        ds::SetTableFilter(dm.Moving, MovingDateFilter);
        journal->setWindowTitle(SetCaptionSuffix(journal->windowTitle(), QStringLiteral(" - "),
                                                 QStringLiteral("за ") + ShortDateText(day)));
    }
}

// Each row states the expectation twice, as the dataset's filter text and as an SQL condition, so
// a filter that reads as expected but selects the wrong movements still fails.
void TestMoveList::shouldSetFilterRowsAndTitleOfEachKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("thisGoodOnly");
    // %1 the good's GOODID, %2 the sale operation, %3 the discounted sale, %4 the return
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("title");
    // The same rows in SQL; ? is the good.
    QTest::addColumn<QString>("rows");

    QTest::newRow("0: the working day") << 0 << false << "OPDATE='20.12.2026'"
                                        << "Движение товара - за 20.12.2026"
                                        << "OPDATE = '2026-12-20'";
    // Kind 4 has no result of its own and must give the same filter, title and rows as kind 0.
    QTest::newRow("any other kind: the working day") << 4 << false << "OPDATE='20.12.2026'"
                                                     << "Движение товара - за 20.12.2026"
                                                     << "OPDATE = '2026-12-20'";
    QTest::newRow("1: receipts of the good") << 1 << true << "(AMOUNT>0)AND(GOOD=%1)"
                                             << "Поступление товара - 1. Пальто"
                                             << "AMOUNT > 0 and GOOD = ?";
    // Two operations carry DECREASE 'S' here, the plain sale and the discounted one, and both must
    // be in the class. The outer brackets around the OR make the good's condition apply to the two
    // of them alike.
    QTest::newRow("2: sales of the good by both sale operations")
        << 2 << true << "((OPERATION=%2)OR(OPERATION=%3))AND(GOOD=%1)"
        << "Продажа товара - 1. Пальто"
        << "OPERATION in (select OPID from OPERATION where DECREASE = 'S') and GOOD = ?";
    // The test binds the coat to the question mark, so "? is not null" holds for each row and the
    // condition comes down to the operation class alone.
    QTest::newRow("2: sales of every good") << 2 << false << "((OPERATION=%2)OR(OPERATION=%3))"
                                            << "Продажа товара"
                                            << "OPERATION in (select OPID from OPERATION where "
                                               "DECREASE = 'S') and ? is not null";
    // The class has a single operation here but keeps the form used for several, hence the doubled
    // brackets around one comparison.
    QTest::newRow("3: returns of the good") << 3 << true << "((OPERATION=%4))AND(GOOD=%1)"
                                            << "Возврат товара - 1. Пальто"
                                            << "OPERATION in (select OPID from OPERATION where "
                                               "DECREASE = 'R') and GOOD = ?";
    QTest::newRow("5: payouts of the good") << 5 << true << "(PAYSUM>0)AND(GOOD=%1)"
                                            << "Выплаты за проданный товар - 1. Пальто"
                                            << "PAYSUM > 0 and GOOD = ?";
    // GOOD=GOOD does not narrow the rows by kind; it fills the place of the kind's condition, so
    // the good's condition is joined with AND as for the other kinds.
    QTest::newRow("6: every movement of the good") << 6 << true << "(GOOD=GOOD)AND(GOOD=%1)"
                                                   << "Движение товара - 1. Пальто"
                                                   << "GOOD = ?";
    QTest::newRow("6: every movement") << 6 << false << "(GOOD=GOOD)"
                                       << "Движение товара"
                                       << "? is not null";
}

void TestMoveList::shouldSetFilterRowsAndTitleOfEachKind()
{
    QFETCH(int, kind);
    QFETCH(bool, thisGoodOnly);
    QFETCH(QString, filter);
    QFETCH(QString, title);
    QFETCH(QString, rows);
    MoveListTestShop &s = *m_shop;
    // The journal takes its good from the current one, so this comes before opening. Consignor 1,
    // good 1 is the coat, which gives the "1. Пальто" in the titles.
    s.makeCurrent(1, 1);
    // Replaced by name instead of with arg(), which fills the lowest-numbered marker present. In
    // the filter for sales of every good, which has just %2 and %3, the first arg() would put the
    // coat's id in the place of the sale operation.
    QString expected = filter;
    expected.replace(QStringLiteral("%1"), QString::number(s.coat))
        .replace(QStringLiteral("%2"), QString::number(s.shop().saleOp()))
        .replace(QStringLiteral("%3"), QString::number(s.discountSale))
        .replace(QStringLiteral("%4"), QString::number(s.shop().returnOp()));

    TFormMoveList *journal = openJournal(kind, thisGoodOnly);
    QVERIFY(journal);
    QCOMPARE(s.dm().Moving.filter(), expected);
    QCOMPARE(journal->windowTitle(), title);
    // The left side comes through the filtered dataset, the right side straight from SQL with the
    // expected condition.
    QCOMPARE(s.shownMoves(),
             s.movesWhere(rows, rows.contains('?') ? QVariantList{s.coat} : QVariantList{}));
    // Two empty lists would compare equal above, so a data row that matches no movement must fail
    // here.
    QVERIFY(!s.shownMoves().isEmpty());
    // The good's column only when the journal shows more than one good.
    QCOMPARE(titles(journal).contains(QStringLiteral("Товар")), !thisGoodOnly);
    QCOMPARE(titles(journal).first(), QStringLiteral("Операция"));
}

void TestMoveList::shouldShowGoodsOfEveryMovementWhenNoSaleOperationExists()
{
    MoveListTestShop &s = *m_shop;
    s.shop().exec(QStringLiteral("update OPERATION set DECREASE = null where DECREASE = 'S'"));
    // The update went to the database past the Operation dataset, which would otherwise still
    // offer the old sale operations when the journal builds its condition.
    s.dm().Operation.refresh();
    s.makeCurrent(2, 1);

    // No sale class: the good's condition stands alone.
    TFormMoveList *journal = openJournal(2, true);
    QVERIFY(journal);
    QCOMPARE(s.dm().Moving.filter(), QStringLiteral("(GOOD=%1)").arg(s.table));
    // All the table's movements are expected, not just its sales: with no sale operation to name,
    // nothing but the good narrows the rows, though the title still speaks of sales.
    QCOMPARE(s.shownMoves(), s.tableMoves);
    QCOMPARE(journal->windowTitle(), QStringLiteral("Продажа товара - 1. Стол"));

    // For every good: no filter, every row.
    ShowMoveList(JournalKind::Sales, false);
    QCOMPARE(s.dm().Moving.filter(), QString());
    QCOMPARE(s.shownMoves(), s.movesWhere(QStringLiteral("1 = 1")));
    QCOMPARE(journal->windowTitle(), QStringLiteral("Продажа товара"));
}

void TestMoveList::shouldKeepOneJournalWindowAndBringItBack()
{
    MoveListTestShop &s = *m_shop;
    s.makeCurrent(1, 2);
    TFormMoveList *journal = openJournal(0, false);
    QVERIFY(journal);
    // Kept to compare pointers later: the same find part must still be there after the journal has
    // switched its kind.
    TFormMoveFind *dialog = FormPart<TFormMoveFind>(*journal, "FormMoveFind");
    journal->showMinimized();
    QVERIFY(journal->isMinimized());

    // From the consignor window: the same window, restored, with the good's sales.
    ShowMoveList(JournalKind::Returns, true);
    // Pointer equality shows that the window was reused; the title and rows below show that it was
    // also switched to the new kind and good.
    QCOMPARE(MoveListWindow(), journal);
    QCOMPARE(FormPart<TFormMoveFind>(*journal, "FormMoveFind"), dialog);
    QCOMPARE(s.frame().MdiArea->subWindowList().size(), 1);
    QVERIFY(!journal->isMinimized());
    QCOMPARE(journal->windowTitle(), QStringLiteral("Возврат товара - 2. Шапка"));
    // The hat is good 2 of consignor 1, and the movement at index 1 is its only return, the same
    // row that appears in the working day.
    QCOMPARE(s.shownMoves(), QList<int>{s.hatMoves.at(1)});
    QVERIFY(!titles(journal).contains(QStringLiteral("Товар")));

    // Back to the working day from the main window: the good's column is back.
    ShowMoveList(JournalKind::WorkingDay, false);
    QCOMPARE(s.frame().MdiArea->subWindowList().size(), 1);
    QCOMPARE(journal->windowTitle(), QStringLiteral("Движение товара - за 20.12.2026"));
    QVERIFY(titles(journal).contains(QStringLiteral("Товар")));

    // Closed, the next call makes a new one.
    journal->close();
    // The window disappears once the event loop has run, so the check is repeated until it does.
    // From here on the old journal pointer must not be used.
    QTRY_VERIFY(!MoveListWindow());
    TFormMoveList *again = openJournal(0, false);
    QVERIFY(again);
    QCOMPARE(s.frame().MdiArea->subWindowList().size(), 1);
}

void TestMoveList::shouldShowConsignorOfCurrentMovement()
{
    MoveListTestShop &s = *m_shop;
    TDM1 &dm = s.dm();
    TFormMoveList *journal = openJournal(0, false);
    QVERIFY(journal);
    QCOMPARE(FormPart<QLabel>(*journal, "Label1")->text(), QStringLiteral("Комитент:"));
    // GoodClient is tied to the movements' data source, which is how the consignor line changes
    // when the current movement does.
    QCOMPARE(dm.GoodClient.dataSource(), &dm.DSMoving);
    QVERIFY(dm.GoodClient.isActive());

    // The working day: the coat's sale, the hat's return, the table's sale, in MOVID order.
    const QList<int> day = s.shownMoves();
    // The order is checked first because the owners below are matched to the rows by index.
    QCOMPARE(day, (QList<int>{s.coatMoves.at(3), s.hatMoves.at(1), s.tableMoves.at(2)}));
    const QStringList owners = {"1 Иванов Иван", "1 Иванов Иван", "2 ООО Ромашка"};
    for (int i = 0; i < day.size(); ++i) {
        // Moves the current row from code, without touching the grid. The two texts are then
        // joined, "1" and "Иванов Иван" giving "1 Иванов Иван".
        QVERIFY(dm.Moving.locate(QStringLiteral("MOVID"), day.at(i)));
        QCOMPARE(FormPart<ctl::DBText>(*journal, "DBText1")->text().trimmed() + ' ' +
                     FormPart<ctl::DBText>(*journal, "DBText2")->text().trimmed(),
                 owners.at(i));
    }
    // The user moving down the grid moves the line too.
    dm.Moving.first();
    journal->DBGrid1->setFocus();
    // The loop above ended on the table's sale, which is also the last row. Only the step back to
    // the first row makes this key press a real move; without it the checks below would hold even
    // if the key did nothing.
    QTest::keyClick(journal->DBGrid1, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(dm.Moving.value(QStringLiteral("MOVID")).toInt(), s.tableMoves.at(2));
    QCOMPARE(FormPart<ctl::DBText>(*journal, "DBText2")->text().trimmed(),
             QStringLiteral("ООО Ромашка"));

    // Closing the journal closes and unlinks the query.
    QPointer<TFormMoveList> gone(journal);
    // The QPointer turns null when the window is destroyed, so the wait below is for its
    // destruction and not just for its hiding. The query is looked at after that.
    journal->close();
    QTRY_VERIFY(gone.isNull());
    QVERIFY(!dm.GoodClient.isActive());
    QCOMPARE(dm.GoodClient.dataSource(), nullptr);
}

void TestMoveList::shouldShowConsignorOfCurrentMovementAfterMovementDialog_data()
{
    // The row of the working day shown in the movement dialog.
    QTest::addColumn<int>("opened");
    QTest::newRow("the coat's sale") << 0;
    QTest::newRow("the hat's return") << 1;
    QTest::newRow("the table's sale") << 2;
}

void TestMoveList::shouldShowConsignorOfCurrentMovementAfterMovementDialog()
{
    QFETCH(int, opened);
    MoveListTestShop &s = *m_shop;
    TDM1 &dm = s.dm();
    TFormMoveList *journal = openJournal(0, false);
    QVERIFY(journal);
    const QList<int> day = s.shownMoves();
    // The loop below indexes the owners by row, so the number of rows is settled first.
    QCOMPARE(day.size(), 3);
    const QStringList owners = {"1 Иванов Иван", "1 Иванов Иван", "2 ООО Ромашка"};
    QVERIFY(dm.Moving.locate(QStringLiteral("MOVID"), day.at(opened)));
    bool shown = false;
    // Registered before the call that opens the dialog, because that call does not return until
    // the dialog is closed; the handler runs meanwhile and closes it.
    whenModal<TFormMoving>([&shown](TFormMoving *dlg) {
        shown = true;
        dlg->reject();
    });
    ShowMovingDialog(MovementKind::General, true);
    // Without this the test would pass even if no dialog had opened and nothing had been put at
    // risk.
    QVERIFY(shown);
    // Lets events queued by the closing dialog run before the consignor line is read.
    QApplication::processEvents();
    // The line under the journal still follows the journal's current row.
    for (int i = 0; i < day.size(); ++i) {
        QVERIFY(dm.Moving.locate(QStringLiteral("MOVID"), day.at(i)));
        QCOMPARE(FormPart<ctl::DBText>(*journal, "DBText1")->text().trimmed() + ' ' +
                     FormPart<ctl::DBText>(*journal, "DBText2")->text().trimmed(),
                 owners.at(i));
    }
    journal->close();
}

void TestMoveList::shouldPointFrameCommandsAtMovementsWhileActive()
{
    MoveListTestShop &s = *m_shop;
    TDM1 &dm = s.dm();
    TMainFormMDI &frame = s.frame();
    TFormMoveList *journal = openJournal(0, false);
    QVERIFY(journal);
    for (TrDBActions *a : {frame.AFirst, frame.ALast, frame.ARefresh, frame.AInsert, frame.AEdit,
                           frame.ADelete, frame.AView, frame.AFilter})
        QCOMPARE(a->dataSource(), &dm.DSMoving);
    QCOMPARE(frame.ActiveGrid(), journal->DBGrid1);
    // Brings the actions' enabled state up to date now, so the next check does not depend on when
    // the frame would do it.
    frame.updateActions();
    QVERIFY(frame.AFilter->isEnabled());

    // Another child window takes them; "&Выбрать..." points at nothing.
    auto *other = new TFormMDI(&frame);
    other->setObjectName(QStringLiteral("FormOther"));
    frame.AddChild(other);
    // Activation arrives through the event loop, so the commands are looked at only after the
    // frame reports the other window as active. A plain TFormMDI brings no data source, which
    // leaves them pointing at null.
    QTRY_COMPARE(frame.activeChild(), other);
    QCOMPARE(frame.AFilter->dataSource(), nullptr);
    QCOMPARE(frame.AInsert->dataSource(), nullptr);

    // Back to the journal.
    frame.ShowChild(journal);
    QTRY_COMPARE(frame.activeChild(), journal);
    QCOMPARE(frame.AFilter->dataSource(), &dm.DSMoving);
}

void TestMoveList::shouldFollowWorkingDateOnlyWhenShowingWorkingDay_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("thisGoodOnly");
    QTest::addColumn<bool>("follows");

    QTest::newRow("the working day") << 0 << false << true;
    QTest::newRow("the sales of a good") << 2 << true << false;
    QTest::newRow("every movement") << 6 << false << false;
}

void TestMoveList::shouldFollowWorkingDateOnlyWhenShowingWorkingDay()
{
    QFETCH(int, kind);
    QFETCH(bool, thisGoodOnly);
    QFETCH(bool, follows);
    MoveListTestShop &s = *m_shop;
    TDM1 &dm = s.dm();
    // Needed by the row for the sales of a good; the other two kinds do not depend on the current
    // good.
    s.makeCurrent(1, 1);
    TFormMoveList *journal = openJournal(kind, thisGoodOnly);
    QVERIFY(journal);
    // Taken before the date changes, as the yardstick for the kinds that must stay as they are.
    const QString filter = dm.Moving.filter();
    const QString title = journal->windowTitle();
    const QList<int> rows = s.shownMoves();

    changeWorkDate(QDate(2026, 12, 15));
    if (follows) {
        QCOMPARE(dm.Moving.filter(), QStringLiteral("OPDATE='15.12.2026'"));
        QCOMPARE(journal->windowTitle(), QStringLiteral("Движение товара - за 15.12.2026"));
        // On 15.12.2026 the shop has one movement, the coat's at index 1, so a journal that kept
        // the old day's three rows would show here.
        QCOMPARE(s.shownMoves(), QList<int>{s.coatMoves.at(1)});
    } else {
        QCOMPARE(dm.Moving.filter(), filter);
        QCOMPARE(journal->windowTitle(), title);
        QCOMPARE(s.shownMoves(), rows);
    }
    // The journal opened afresh shows the new working day.
    ShowMoveList(JournalKind::WorkingDay, false);
    // Holds for each data row, also where the open journal had kept its filter: asking for the
    // working day builds on the new date, and the window reused is the same one.
    QCOMPARE(journal->windowTitle(), QStringLiteral("Движение товара - за 15.12.2026"));
    QCOMPARE(s.shownMoves(), QList<int>{s.coatMoves.at(1)});
}

// The class has Q_OBJECT and is defined in this .cpp, so its moc code is included below, after the
// definition.
QTEST_MAIN(TestMoveList)
#include "tst_movelist.moc"
