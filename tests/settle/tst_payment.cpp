// The payout dialog over the data module on a real shop database, driven offscreen: its
// defaults, the three modes with the statement, the question and the payout, the "all" button,
// the statement read back from its prepared pages, and a payout that is all or nothing.

#include "app/shell/AppMessageBox.h"
#include "data/RoundMoney.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/DateEdit.h"
#include "platform/errors/EAnyError.h"
#include "platform/report/PreparedReport.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/sql/Database.h"
#include "platform/sql/Statement.h"
#include "reports/PreviewReport.h"
#include "reports/TrPeriodComboEdit.h"
#include "settle/RecordPayout.h"
#include "settle/TFormPayment.h"
#include "settle/TFormQRPayment.h"
#include "tests/db/DbTestEnv.h"
#include "tests/settle/SettleShop.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// The expected entries of ModalResponder::seen: the kind of the box, then its exact text. A change
// of wording in the program has to be repeated here.
const QString kNothingDue = QStringLiteral("error: Комитенту(ам) нечего выплатить.");
const QString kQuestion =
    QStringLiteral("question: Данные о выплате будут сохранены в базе данных. Продолжить?");

// Uses the default locale set in initTestCase(), so that the expected cells have the same currency
// format as the printed ones.
QString money(double value)
{
    return QLocale().toCurrencyString(value);
}

// The lines of the statement whose first text is one of the given.
QStringList linesStarting(const QStringList &lines, const QString &start)
{
    // The lines keep their printed order, which lets a test check the order of the groups with one
    // list comparison.
    QStringList out;
    for (const QString &l : lines)
        if (l.startsWith(start))
            out << l;
    return out;
}

} // namespace

// The tests press the dialog's button while a ModalResponder deals with the modal windows, then
// read the result from the database through paidSales() or a query. Each test and each data row
// has a shop of its own, so nothing is paid at the start.
class TestPayment : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shouldOpenWithCurrentConsignorAndHalfYearToWorkingDate();
    void shouldAskAndRecordByMode_data();
    void shouldAskAndRecordByMode();
    void shouldPrintOnlyAfterAllButtonUntilModeIsChosenAgain();
    void shouldPrintOneGroupPerConsignorAndOneGrandTotal();
    void shouldPrintLineSumsAndTotalsThatAddUpToWhatIsPaid_data();
    void shouldPrintLineSumsAndTotalsThatAddUpToWhatIsPaid();
    void shouldRecordPayoutAndShowItInMovementsAndConsignorTotals();
    void shouldLeaveNoSalePaidWhenPayoutFailsMidway();
    void shouldRefusePayoutWhenSalesChangedWhileStatementWasShown();
    void shouldRefusePayoutThatAnotherConnectionHoldsWithClearMessage();

private:
    std::unique_ptr<TFormPayment> makeDialog(int client = 1);
    void setPeriod(TFormPayment &dlg, const QDate &from, const QDate &to);

    // Declared before m_shop, so that the shop is destroyed first.
    std::unique_ptr<DbTestEnv> m_env;
    std::unique_ptr<SettleShop> m_shop;
};

void TestPayment::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    m_env = std::make_unique<DbTestEnv>();
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    SetApplicationTitle(QStringLiteral("Магазин"));
}

void TestPayment::init()
{
    // Runs before each data row too; otherwise the sales paid by one row would be missing as due
    // in the next.
    m_shop = std::make_unique<SettleShop>(QStringLiteral("payment"));
}

void TestPayment::cleanup()
{
    m_shop.reset();
}

// The dialog takes its consignor from the data module, so he is made current before it is built.
// It is returned even if its window did not become active; the tests that type into the box are
// the ones that depend on that.
std::unique_ptr<TFormPayment> TestPayment::makeDialog(int client)
{
    m_shop->makeCurrent(client);
    std::unique_ptr<TFormPayment> dlg(new TFormPayment(nullptr, m_shop->dm()));
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    if (!QTest::qWaitForWindowActive(dlg.get()))
        qWarning("the payout dialog did not become active");
    return dlg;
}

// Sets both ends in one step, so the dialog does not pass through a half-changed period.
void TestPayment::setPeriod(TFormPayment &dlg, const QDate &from, const QDate &to)
{
    TrPeriod period;
    period.setStartDate(from);
    period.setEndDate(to);
    dlg.CEPeriod->setPeriod(period);
}

void TestPayment::shouldOpenWithCurrentConsignorAndHalfYearToWorkingDate()
{
    // Consignor 2 and not 1, so that the check cannot pass just because the first one is
    // preselected.
    auto dlg = makeDialog(2);
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Выплата денег"));
    QCOMPARE(dlg->Client->keyValue().toInt(), 2);
    QCOMPARE(dlg->Client->displayText(), QStringLiteral("2. Петров"));
    // Six months back from 31.08.2002 is February, and the period starts on the first day of that
    // month.
    QCOMPARE(dlg->CEPeriod->StartDate(), QDate(2002, 2, 1));
    QCOMPARE(dlg->CEPeriod->EndDate(), QDate(2002, 8, 31));
    QCOMPARE(dlg->CEPeriod->text(), QStringLiteral("с 01.02.2002 по 31.08.2002"));
    QCOMPARE(dlg->DateEdit1->date(), SettleShop::workDate());
    // Index 0 prints and records, 1 only prints and 2 only records; the rows of the mode test use
    // the same numbers.
    QCOMPARE(dlg->ComboBox1->currentIndex(), 0);
    QCOMPARE(dlg->ComboBox1->count(), 3);
    QCOMPARE(dlg->ComboBox1->itemText(2), QStringLiteral("Только сохранить выплату в базе данных"));
    QVERIFY(dlg->ComboBox1->isEnabled());
    QVERIFY(dlg->DateEdit1->isEnabled());
    QCOMPARE(dlg->BitBtn1->text(), QStringLiteral("Выполнить"));
    // The payout date follows the mode.
    dlg->ComboBox1->setCurrentIndex(TFormPayment::PrintOnly);
    // Printing alone stores no payout, so there is no date to enter.
    QVERIFY(!dlg->DateEdit1->isEnabled());
    dlg->ComboBox1->setCurrentIndex(TFormPayment::RecordOnly);
    QVERIFY(dlg->DateEdit1->isEnabled());
}

void TestPayment::shouldAskAndRecordByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("due");
    // The answer given to the question. It has no effect in the rows where no question is asked.
    QTest::addColumn<bool>("yes");
    // The windows in the order they must appear, so both a missing and an additional one fail the
    // row.
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<bool>("recorded");
    const QStringList previewed{QStringLiteral("preview")};
    QTest::newRow("print only: the statement, no question")
        << 1 << true << true << previewed << false;
    QTest::newRow("print only, nothing due")
        << 1 << false << true << QStringList{kNothingDue} << false;
    QTest::newRow("record only: the question without a statement")
        << 2 << true << true << QStringList{kQuestion} << true;
    QTest::newRow("record only, No") << 2 << true << false << QStringList{kQuestion} << false;
    // This mode has no statement that could find the period empty, so the lack of sales comes out
    // only after the Yes.
    QTest::newRow("record only asks also with nothing due, then tells")
        << 2 << false << true << QStringList{kQuestion, kNothingDue} << false;
    // Here the statement comes first, so the lack of sales is told before anything is asked.
    QTest::newRow("both, nothing due: the message, no question")
        << 0 << false << true << QStringList{kNothingDue} << false;
    QTest::newRow("both: the statement, then the question")
        << 0 << true << true << QStringList{QStringLiteral("preview"), kQuestion} << true;
    QTest::newRow("both, No") << 0 << true << false
                              << QStringList{QStringLiteral("preview"), kQuestion} << false;
}

void TestPayment::shouldAskAndRecordByMode()
{
    QFETCH(int, mode);
    QFETCH(bool, due);
    QFETCH(bool, yes);
    QFETCH(QStringList, seen);
    QFETCH(bool, recorded);
    auto dlg = makeDialog(1);
    // The period opened with would include all three sales. The first of them is due for February
    // to April but not up to 31.03, so January to March leaves nothing to pay.
    if (!due)
        setPeriod(*dlg, QDate(2002, 1, 1), QDate(2002, 3, 31));
    dlg->ComboBox1->setCurrentIndex(mode);
    // One day before the default working date, so the stored date shows that the field was used.
    // In print-only mode the field is disabled but can still be set from code.
    dlg->DateEdit1->setDate(QDate(2002, 8, 30));
    // The responder must exist before the click, because the click returns only after its modal
    // windows have been dealt with.
    ModalResponder responder;
    responder.answers = {yes};
    dlg->BitBtn1->click();
    QCOMPARE(responder.seen, seen);
    const QStringList paid = m_shop->paidSales();
    // The three sums are 170 + 510 + 84.99 = 764.99, the whole debt to consignor 1, and each sale
    // carries the date from the dialog.
    if (recorded)
        QCOMPARE(paid, QStringList({QStringLiteral("%1 30.08.2002 170").arg(m_shop->kettleSale),
                                    QStringLiteral("%1 30.08.2002 510").arg(m_shop->ironSale),
                                    QStringLiteral("%1 30.08.2002 84.99").arg(m_shop->cupSale)}));
    else
        QVERIFY2(paid.isEmpty(), qPrintable(paid.join(QLatin1Char(';'))));
    // The dialog stays open for the next payout.
    QVERIFY(dlg->isVisible());
    QVERIFY(!m_shop->dm().Tarn.inTransaction());
}

void TestPayment::shouldPrintOnlyAfterAllButtonUntilModeIsChosenAgain()
{
    auto dlg = makeDialog(1);
    dlg->rSpeedButton1->click();
    // A null key stands for all consignors.
    QVERIFY(dlg->Client->keyValue().isNull());
    QCOMPARE(dlg->Client->displayText(), QStringLiteral("(Все)"));
    QCOMPARE(dlg->ComboBox1->currentIndex(), int(TFormPayment::PrintOnly));
    // With all consignors chosen the mode is locked to print only, so this dialog offers no way to
    // record a payout for everyone at once.
    QVERIFY(!dlg->ComboBox1->isEnabled());
    QVERIFY(!dlg->DateEdit1->isEnabled());

    // Choosing a consignor (typing his number into the box) enables the mode box; the mode
    // stays print only.
    dlg->Client->setFocus();
    QTest::keyClicks(dlg->Client, QStringLiteral("2"));
    QCOMPARE(dlg->Client->keyValue().toInt(), 2);
    QVERIFY(dlg->ComboBox1->isEnabled());
    QCOMPARE(dlg->ComboBox1->currentIndex(), int(TFormPayment::PrintOnly));
    QVERIFY(!dlg->DateEdit1->isEnabled());

    // Del in the box is the "all" button.
    dlg->ComboBox1->setCurrentIndex(TFormPayment::PrintAndRecord);
    dlg->Client->setFocus();
    QTest::keyClick(dlg->Client, Qt::Key_Delete);
    QVERIFY(dlg->Client->keyValue().isNull());
    QVERIFY(!dlg->ComboBox1->isEnabled());
    QCOMPARE(dlg->ComboBox1->currentIndex(), int(TFormPayment::PrintOnly));
}

void TestPayment::shouldPrintOneGroupPerConsignorAndOneGrandTotal()
{
    auto dlg = makeDialog(1);
    dlg->rSpeedButton1->click();
    // No answers are supplied, since print only asks nothing; a question would show up in the list
    // of windows seen.
    ModalResponder responder;
    dlg->BitBtn1->click();
    QCOMPARE(responder.seen, QStringList{QStringLiteral("preview")});
    QCOMPARE(responder.previewTitle, QStringLiteral("Ведомость о подлежащих выплате суммах"));
    const QStringList &lines = responder.previewLines;
    QVERIFY(lines.contains(QStringLiteral("Комиссионный магазин \"Ромашка\"")));
    QVERIFY(lines.contains(QStringLiteral("с 01.02.2002 по 31.08.2002")));
    // The cells of a printed line are joined with " | ". Comparing with a list of one line also
    // checks that the heading is printed once and not again for the second consignor.
    QCOMPARE(linesStarting(lines, QStringLiteral("Номер квитан.(накл.)")),
             QStringList{QStringLiteral("Номер квитан.(накл.) | Наименование товара | Ед. изм. | "
                                        "Цена продажи | Цена комитента | Кол-во | Сумма продажи "
                                        "| Сумма выплаты | Сумма комиссион.")});
    // The consignors with sales due, in the server's order, each with its total.
    QCOMPARE(
        linesStarting(lines, QStringLiteral("Комитент:")),
        QStringList({QStringLiteral("Комитент: | Иванов"), QStringLiteral("Комитент: | Петров")}));
    // For Иванов the sales are 200 + 600 + 99.99 = 899.99 and the commission is 30 + 90 + 15 =
    // 135, which leaves 764.99 to pay out. Петров has 50, of which 10 is commission.
    QCOMPARE(
        linesStarting(lines, QStringLiteral("ИТОГО:")),
        QStringList(
            {QStringLiteral("ИТОГО: | %1 | %2 | %3").arg(money(899.99), money(764.99), money(135)),
             QStringLiteral("ИТОГО: | %1 | %2 | %3").arg(money(50), money(40), money(10))}));
    // The two groups add up to 899.99 + 50 = 949.99, 764.99 + 40 = 804.99 and 135 + 10 = 145.
    QCOMPARE(
        linesStarting(lines, QStringLiteral("ВСЕГО:")),
        QStringList{
            QStringLiteral("ВСЕГО: | %1 | %2 | %3").arg(money(949.99), money(804.99), money(145))});
    // The groups follow one another: Иванов's lines, his total, then Петров.
    const int ivanovTotal = lines.indexOf(linesStarting(lines, QStringLiteral("ИТОГО:")).at(0));
    QVERIFY(ivanovTotal < lines.indexOf(QStringLiteral("Комитент: | Петров")));
    // Printing the statement must not mark any sale as paid.
    QVERIFY(m_shop->paidSales().isEmpty());
}

void TestPayment::shouldPrintLineSumsAndTotalsThatAddUpToWhatIsPaid_data()
{
    QTest::addColumn<int>("client");
    // Templates of the expected lines: %1 is the unit, %2 to %6 are the five amounts in the order
    // of the columns. The first three characters are the key into the figures of the test.
    QTest::addColumn<QStringList>("details");
    QTest::addColumn<QString>("total");
    const QString unit = QStringLiteral("шт.");
    QTest::newRow("2 at 100 with 15 %, 3 at 33,33 rounded per sale")
        << 1
        << QStringList({QStringLiteral("1-1 | Чайник | %1 | %2 | %3 | 2,000 | %4 | %5 | %6"),
                        QStringLiteral("1-2 | Утюг | %1 | %2 | %3 | 3,000 | %4 | %5 | %6"),
                        QStringLiteral("1-3 | Чашка | %1 | %2 | %3 | 3,000 | %4 | %5 | %6")})
        << QStringLiteral("ИТОГО: | %1 | %2 | %3").arg(money(899.99), money(764.99), money(135));
    QTest::newRow("1 at 50 with 20 %")
        << 2 << QStringList{QStringLiteral("2-1 | Стол | %1 | %2 | %3 | 1,000 | %4 | %5 | %6")}
        << QStringLiteral("ИТОГО: | %1 | %2 | %3").arg(money(50), money(40), money(10));
}

void TestPayment::shouldPrintLineSumsAndTotalsThatAddUpToWhatIsPaid()
{
    QFETCH(int, client);
    QFETCH(QStringList, details);
    QFETCH(QString, total);
    // The expected figures of the lines: price, the consignor's price, sale, payout, commission.
    const QHash<QString, QList<double>> figures{
        {QStringLiteral("1-1"), {100, 85, 200, 170, 30}},
        {QStringLiteral("1-2"), {200, 170, 600, 510, 90}},
        {QStringLiteral("1-3"), {33.33, 28.3305, 99.99, 84.99, 15}},
        {QStringLiteral("2-1"), {50, 40, 50, 40, 10}},
    };
    // The name of the unit is read from the shop and not assumed.
    const QString unit = m_shop->shop()
                             .value(QStringLiteral("select NAME from MEASURE where MEAID = ?"),
                                    {m_shop->shop().unit()})
                             .toString();
    QStringList expected;
    for (const QString &d : details) {
        // Each template needs its entry in the table: an unknown key gives an empty list, and the
        // indexing below would run past its end.
        const QList<double> f = figures.value(d.left(3));
        // The consignor's price is rounded for print only: 28.3305 is shown as 28.33, while the
        // payout of 84.99 comes from the unrounded price times the quantity. arg() with several
        // strings replaces them in one pass, so an inserted text is not searched for markers
        // again.
        expected << d.arg(unit, money(f[0]), money(RoundMoney(f[1])), money(f[2]), money(f[3]),
                          money(f[4]));
    }
    auto dlg = makeDialog(client);
    dlg->ComboBox1->setCurrentIndex(TFormPayment::PrintAndRecord);
    ModalResponder responder;
    responder.answers = {true};
    dlg->BitBtn1->click();
    QCOMPARE(responder.seen, QStringList({QStringLiteral("preview"), kQuestion}));
    QStringList lines;
    // The receipt number starts with the consignor's number, so the prefix picks the detail lines
    // out of headings and totals.
    for (const QString &l : responder.previewLines)
        if (l.startsWith(QStringLiteral("%1-").arg(client)))
            lines << l;
    QCOMPARE(lines, expected);
    QCOMPARE(linesStarting(responder.previewLines, QStringLiteral("ИТОГО:")), QStringList{total});
    // The payout column's total is what the payout stored.
    const double stored =
        m_shop->shop()
            .value(QStringLiteral("select sum(PAYSUM) from MOVING where PAYDATE = ?"),
                   {SettleShop::workDate()})
            .toDouble();
    // The parts of the total line are the label, the sales, the payout and the commission, so
    // index 2 is the payout. Both sides are compared as formatted text.
    QCOMPARE(money(stored), total.split(QStringLiteral(" | ")).at(2));
}

void TestPayment::shouldRecordPayoutAndShowItInMovementsAndConsignorTotals()
{
    ModuleTestBed &bed = m_shop->bed();
    bed.clientWindow.open = true;
    TDM1 &dm = m_shop->dm();
    auto dlg = makeDialog(2);
    // The consignor window shows the receipt totals of the consignor chosen.
    bed.clientWindow.totalsShown = true;
    dlg->ComboBox1->setCurrentIndex(TFormPayment::RecordOnly);
    // Read after the dialog has opened, so that a recomputing caused by opening it is not taken
    // for the effect of the payout.
    const int computed = bed.clientWindow.totalsComputed;
    // No answers are given, yet the payout goes through below: the responder takes a question
    // without a prepared answer as Yes.
    ModalResponder responder;
    dlg->BitBtn1->click();
    QCOMPARE(responder.seen, QStringList{kQuestion});
    QCOMPARE(m_shop->paidSales(),
             QStringList{QStringLiteral("%1 31.08.2002 40").arg(m_shop->tableSale)});
    // The movement journal shows the payout without being asked.
    QVERIFY(dm.Moving.locate(QStringLiteral("MOVID"), m_shop->tableSale));
    QCOMPARE(dm.Moving.value(QStringLiteral("PAYDATE")).toDate(), SettleShop::workDate());
    QCOMPARE(dm.Moving.value(QStringLiteral("PAYSUM")).toDouble(), 40.0);
    // The consignor window's totals were recomputed.
    QVERIFY(bed.clientWindow.totalsComputed > computed);
    // A second payout of the same sales finds nothing due.
    responder.seen.clear();
    dlg->BitBtn1->click();
    QCOMPARE(responder.seen, QStringList({kQuestion, kNothingDue}));
    // Still the single sale of the first payout.
    QCOMPARE(m_shop->paidSales().size(), 1);
}

void TestPayment::shouldLeaveNoSalePaidWhenPayoutFailsMidway()
{
    // The second sale of the consignor cannot be marked paid.
    ShopDb &shop = m_shop->shop();
    // The exception has to exist before the trigger that names it can be created.
    shop.exec(QStringLiteral("create exception E_TEST_PAY 'отказ на второй продаже'"));
    // The trigger stops only the update that gives the cup's sale a payout date. The other sales
    // can still be marked, so the payout fails partway and not at the start.
    shop.exec(QStringLiteral("create trigger T_TEST_PAY for MOVING before update as begin "
                             "if (new.MOVID = %1 and new.PAYDATE is not null) then "
                             "exception E_TEST_PAY; end")
                  .arg(m_shop->cupSale));
    TDM1 &dm = m_shop->dm();
    try {
        // Called directly first, to test the transaction apart from the dialog. The period
        // includes all three sales, so the blocked one is reached.
        RecordPayout(dm, 1, QDate(2002, 2, 1), QDate(2002, 8, 31), QDate(2002, 8, 31));
        QFAIL("the payout went through");
    } catch (const std::exception &e) {
        // The server's own text must reach the caller, so a failure for another reason does not
        // pass.
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("отказ на второй продаже")),
                 e.what());
    }
    // The sales marked before the failure must be rolled back as well, and the transaction must
    // not stay open.
    QVERIFY(m_shop->paidSales().isEmpty());
    QVERIFY(!dm.Tarn.inTransaction());
    // Through the dialog: the error is shown, nothing is paid, the dialog stays.
    auto dlg = makeDialog(1);
    dlg->ComboBox1->setCurrentIndex(TFormPayment::RecordOnly);
    ModalResponder responder;
    dlg->BitBtn1->click();
    // The question and then the error. The size is checked first because a failed QCOMPARE leaves
    // the test, so at(1) below cannot go out of range.
    QCOMPARE(responder.seen.size(), 2);
    QVERIFY(responder.seen.at(1).contains(QStringLiteral("отказ на второй продаже")));
    QVERIFY(m_shop->paidSales().isEmpty());
    QVERIFY(dlg->isVisible());
}

void TestPayment::shouldRefusePayoutWhenSalesChangedWhileStatementWasShown()
{
    auto dlg = makeDialog(1);
    ModalResponder responder;
    // While the statement is on the screen, another workstation pays the iron out.
    responder.onPreview = [this](QWidget *) {
        m_shop->shop().exec(
            QStringLiteral("update MOVING set PAYDATE = ?, PAYSUM = 510 where MOVID = ?"),
            {QDate(2002, 8, 20), m_shop->ironSale});
    };
    dlg->BitBtn1->click();
    // The mode is the default one, print and record, so the preview and the question still appear
    // and the refusal comes third, after the Yes.
    QCOMPARE(responder.seen.size(), 3);
    QCOMPARE(responder.seen.mid(0, 2), QStringList({QStringLiteral("preview"), kQuestion}));
    QVERIFY2(
        responder.seen.at(2).contains(QStringLiteral("изменились после составления ведомости")),
        qPrintable(responder.seen.at(2)));
    // Only the other workstation's payout is there.
    QCOMPARE(m_shop->paidSales(),
             QStringList{QStringLiteral("%1 20.08.2002 510").arg(m_shop->ironSale)});
    QVERIFY(!m_shop->dm().Tarn.inTransaction());
}

void TestPayment::shouldRefusePayoutThatAnotherConnectionHoldsWithClearMessage()
{
    // The other connection is paying the same consignor and has not committed yet.
    sql::Database &other = m_shop->shop().db();
    // An explicit transaction keeps the changed rows locked until the commit or rollback below.
    other.beginTransaction();
    sql::Statement pay(other);
    // With null for both middle arguments the procedure pays all three sales of consignor 1, as
    // the last check shows.
    pay.prepare(QStringLiteral("execute procedure PAYMENT(1, null, null, '2002-08-29')"),
                other.explicitTransaction());
    pay.execute(*other.explicitTransaction());
    TDM1 &dm = m_shop->dm();
    // Both connections run in this one thread, so the lock cannot be released while RecordPayout()
    // waits for it. The timeout ends the wait with an error; without it the test could hang.
    dm.Tarn.setLockTimeout(1);
    try {
        RecordPayout(dm, 1, QDate(2002, 2, 1), QDate(2002, 8, 31), QDate(2002, 8, 31));
        // QFAIL leaves the test at once, so the other transaction is ended before it.
        other.rollback();
        QFAIL("the payout went through");
    } catch (const EAnyError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("другое рабочее место")),
                 qPrintable(e.message()));
    }
    // Committed only after the refusal, so the locks were held during the whole attempt.
    other.commit();
    // Each sale is paid once, by the other connection.
    QCOMPARE(m_shop->paidSales(),
             QStringList({QStringLiteral("%1 29.08.2002 170").arg(m_shop->kettleSale),
                          QStringLiteral("%1 29.08.2002 510").arg(m_shop->ironSale),
                          QStringLiteral("%1 29.08.2002 84.99").arg(m_shop->cupSale)}));
    QVERIFY(!dm.Tarn.inTransaction());
}

// The test needs a QApplication for its widgets, which this macro creates before running the
// slots.
QTEST_MAIN(TestPayment)
#include "tst_payment.moc"
