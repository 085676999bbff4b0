// The settlement dialogs in the assembled program: the main window's commands open them on a
// connected database, and a payout recorded through the main window's command is stored.

#include "app/ProgramSession.h"
#include "app/TMainForm.h"
#include "data/WorkDate.h"
#include "platform/resources/ApplicationTitle.h"
#include "platform/resources/ResourceLibrary.h"
#include "settle/TFormPayment.h"
#include "tests/app/AppTestBed.h"
#include "tests/fixtures/FormPart.h"
#include "tests/settle/SettleShop.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

// Both tests share one bed, made and filled once in initTestCase(). Each test resets it, clears
// WorkDate and starts a ProgramSession of its own, which ends with the test function.
class TestSettleMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shouldOpenTheDialogsFromTheMainWindowsCommands_data();
    void shouldOpenTheDialogsFromTheMainWindowsCommands();
    void shouldRecordPayoutThroughTheMainWindowsCommand();

private:
    std::unique_ptr<AppTestBed> m_bed;
};

namespace {

// A shop of the program's own test alias: consignor 1 sold a kettle ten days ago.
void fillShop(AppTestBed &bed)
{
    // The inserts run in order of dependence: consignor, receipt, good, then its movements. INVID,
    // GOODID and MOVID go in as null, so later statements look keys up with min(), which is
    // unambiguous while the shop holds one receipt and one good. Two kettles come in at 100 and
    // one is sold at 100 with INTEREST 15, which leaves one sale to pay out.
    bed.db().exec(QStringLiteral(
        "insert into CLIENT (ID, NAME, TYPE) values (1, 'Иванов', '1');"
        "insert into INVOICE (INVID, INVNUMBER, INVDATE, CLIENT) values (null, 1, "
        "current_date - 30, 1);"
        "insert into GOOD (GOODID, CLIENTNUMBER, CLIENT, INVOICE, NAME, MEASURE, INTEREST, CODE) "
        "select null, 1, 1, min(INVID), 'Чайник', (select min(MEAID) from MEASURE), 15, '1-1' "
        "from INVOICE;"
        "insert into MOVING (MOVID, OPERATION, OPDATE, GOOD, DEPART, AMOUNT, PRICE) select null, "
        "(select OPID from OPERATION where NAME = 'Поступление'), current_date - 30, min(GOODID), "
        "(select min(DEPID) from DEPART), 2, 100 from GOOD;"
        "insert into MOVING (MOVID, OPERATION, OPDATE, GOOD, DEPART, AMOUNT, PRICE) select null, "
        "(select OPID from OPERATION where NAME = 'Продажа'), current_date - 10, min(GOODID), "
        "(select min(DEPID) from DEPART), 1, 100 from GOOD;"));
}

std::unique_ptr<ProgramSession> connectedProgram()
{
    // The login answer is arranged before start(), because nothing here could supply it once
    // start() is running. A failed start gives a null pointer, which the callers check before they
    // touch mainForm().
    auto session = std::make_unique<ProgramSession>();
    AppTestBed::answerLogin();
    if (!session->start(false))
        return nullptr;
    session->mainForm()->show();
    return session;
}

} // namespace

void TestSettleMainWindow::shouldOpenTheDialogsFromTheMainWindowsCommands_data()
{
    // The command column holds the object name that findChild() looks up, and the row name is just
    // a label for the test report. The title is what tells one dialog from another.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    QTest::newRow("Отчеты / Ведомость") << "Payment1"
                                        << "Выплата денег";
    QTest::newRow("Правка / Отменить выплату") << "DelPayment1"
                                               << "Отмена выплаты денег";
    QTest::newRow("Отчеты / Комитентская задолженность") << "Debts1"
                                                         << "Задолженность";
    QTest::newRow("Отчеты / Суммы комиссионных") << "Profit1"
                                                 << "Комиссионные";
}

void TestSettleMainWindow::shouldOpenTheDialogsFromTheMainWindowsCommands()
{
    QFETCH(QString, command);
    QFETCH(QString, title);
    m_bed->reset();
    // WorkDate is shared by the whole process, so it is cleared before the session starts and no
    // date set by an earlier test carries over.
    WorkDate = QDate();
    auto session = connectedProgram();
    QVERIFY(session);
    TMainForm &form = *session->mainForm();
    form.updateActions();
    auto *action = form.findChild<QAction *>(command);
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    QString shown;
    // The handler has to be in place before trigger(), which does not return while the modal
    // dialog is up. If no dialog opens, shown stays empty and the title comparison fails.
    whenModal<QDialog>([&shown](QDialog *dlg) {
        shown = dlg->windowTitle();
        dlg->reject();
    });
    action->trigger();
    QCOMPARE(shown, title);
}

void TestSettleMainWindow::shouldRecordPayoutThroughTheMainWindowsCommand()
{
    m_bed->reset();
    WorkDate = QDate();
    auto session = connectedProgram();
    QVERIFY(session);
    TMainForm &form = *session->mainForm();
    form.updateActions();
    QStringList seen;
    // The handler drives the dialog from inside the trigger() call below. By the time trigger()
    // returns the dialog has been rejected and seen is filled, so capturing the local by reference
    // holds.
    whenModal<TFormPayment>([&seen](TFormPayment *dlg) {
        dlg->ComboBox1->setCurrentIndex(TFormPayment::RecordOnly);
        // The responder must exist before the click, since the click raises the confirmation
        // question and waits for its answer. The text it met is copied out before the responder
        // goes out of scope.
        ModalResponder responder;
        dlg->BitBtn1->click();
        seen = responder.seen;
        dlg->reject();
    });
    FormPart<QAction>(form, "Payment1")->trigger();
    QCOMPARE(seen, QStringList{QStringLiteral(
                       "question: Данные о выплате будут сохранены в базе данных. Продолжить?")});
    // Paid on the working date, the server's date, 85 for the kettle.
    const QList<QVariantList> paid = m_bed->db().rows(QStringLiteral(
        "select PAYSUM, PAYDATE - current_date from MOVING where PAYDATE is not null"));
    // One row shows that the sale was paid and the receipt movement was not. The sum is the price
    // of 100 less 15 percent, that is 85, and a day difference of 0 means PAYDATE equals the
    // server's current_date.
    QCOMPARE(paid.size(), 1);
    QCOMPARE(paid.at(0).at(0).toDouble(), 85.0);
    QCOMPARE(paid.at(0).at(1).toInt(), 0);
}

void TestSettleMainWindow::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    SetApplicationTitle(QStringLiteral("Комиссионный магазин"));
    // The bed is created before fillShop() writes through its connection, and the shop is filled
    // once for all the tests.
    m_bed = std::make_unique<AppTestBed>(QStringLiteral("settlemain"));
    fillShop(*m_bed);
}

QTEST_MAIN(TestSettleMainWindow)
#include "tst_settlemainwindow.moc"
