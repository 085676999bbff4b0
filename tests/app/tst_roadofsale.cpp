// The road of one sale through the real program, offscreen: a consignor, his receipt and a
// good entered through their dialogs in the consignor window, then F7, the good's code and
// Enter at the quick entry, Esc; the database holds the sale with its negative quantity, the
// consignor window shows the good's new stock and sales, the journal of the working day lists
// the sale.

#include "app/ProgramSession.h"
#include "app/TMainForm.h"
#include "app/shell/AppMessageBox.h"
#include "app/shell/TFormDBBlank.h"
#include "app/shell/TFormMDI.h"
#include "app/shell/TrApplication.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "goods/TFormClient.h"
#include "goods/TFormClientList.h"
#include "goods/TFormGood.h"
#include "goods/TFormInvoice.h"
#include "goods/TrDBEdit.h"
#include "moving/TFormQuickMove.h"
#include "platform/controls/CalcEdit.h"
#include "platform/controls/DBText.h"
#include "platform/controls/NumberEdit.h"
#include "platform/dataset/Field.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/app/AppTestBed.h"
#include "tests/fixtures/FormPart.h"
#include "ui/TrDBActions.h"
#include "ui/TrDBGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

class TestRoadOfSale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shouldSellAGoodEnteredThroughTheWindows();

private:
    std::unique_ptr<AppTestBed> m_bed;
};

void TestRoadOfSale::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    m_bed = std::make_unique<AppTestBed>(QStringLiteral("roadofsale"));
    SetApplicationTitle(QStringLiteral("Комиссионный магазин"));
}

namespace {

// Types a text key by key as a keyboard does, Cyrillic letters included.
void typeText(QWidget *editor, const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(editor, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Types into an editor of a dialog over what it holds and leaves it with Tab.
void typeInto(QWidget *editor, const QString &text)
{
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    typeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Tab);
}

// Puts the focus into a grid of the consignor window, which points the frame's record
// commands at the grid's table.
void focusGrid(QWidget *main, QWidget *grid)
{
    QApplication::setActiveWindow(main);
    grid->setFocus();
    QApplication::processEvents();
    QVERIFY(grid->hasFocus());
}

// OK of a record dialog (its Ctrl+Enter is a window shortcut, which needs a window system
// that activates the dialog).
void save(TFormDBBlank *dialog)
{
    dialog->BitBtn1->click();
}

} // namespace

void TestRoadOfSale::shouldSellAGoodEnteredThroughTheWindows()
{
    auto session = std::make_unique<ProgramSession>();
    AppTestBed::answerLogin();
    QVERIFY(session->start(false));
    TMainForm *main = session->mainForm();
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    TDM1 *dm = session->dataModule();
    QVERIFY(dm && dm->Tarn.isConnected());
    // Error windows and message boxes are closed and remembered; the record dialogs are the
    // test's.
    ModalWatcher errors;
    errors.closeDialogs = false;

    // The consignor window.
    FormPart<QAction>(*main, "AClient")->trigger();
    auto *clients = main->findChild<TFormClientList *>();
    QVERIFY(clients);

    // A new consignor: Insert in the consignors grid opens his dialog.
    QString clientCaption;
    whenModal<TFormClient>([&](TFormClient *dlg) {
        clientCaption = dlg->windowTitle();
        typeInto(FormPart<TrDBEdit>(*dlg, "DBEdit1"), QStringLiteral("петров пётр"));
        save(dlg);
    });
    focusGrid(main, clients->DBGrid1);
    main->AInsert->trigger();
    QCOMPARE(errors.seen, QStringList());
    QCOMPARE(clientCaption, QStringLiteral("Комитент - Новый"));
    QCOMPARE(dm->Client.fieldByName(QStringLiteral("NAME"))->asString(),
             QStringLiteral("Петров Пётр"));
    const int clientId = dm->Client.fieldByName(QStringLiteral("ID"))->asInteger();

    // His receipt.
    whenModal<TFormInvoice>([&](TFormInvoice *dlg) { save(dlg); });
    focusGrid(main, FormPart<TrDBGrid>(*clients, "DBGrid2"));
    main->AInsert->trigger();
    QCOMPARE(errors.seen, QStringList());
    QVERIFY(!dm->Invoice.isEmpty());

    // A good: 3 pieces at 150; the next new good's dialog that follows is cancelled.
    int goodDialogs = 0;
    whenModal<TFormGood>([&](TFormGood *dlg) {
        ++goodDialogs;
        typeInto(FormPart<TrDBEdit>(*dlg, "DBEdit1"), QStringLiteral("ваза"));
        typeInto(FormPart<ctl::NumberEdit>(*dlg, "DBEdit2"), QStringLiteral("3"));
        typeInto(FormPart<ctl::CalcEdit>(*dlg, "Price"), QStringLiteral("150"));
        whenModal<TFormGood>([&](TFormGood *next) {
            ++goodDialogs;
            QTest::keyClick(next->focusWidget() ? next->focusWidget() : next, Qt::Key_Escape);
        });
        save(dlg);
    });
    focusGrid(main, FormPart<TrDBGrid>(*clients, "DBGrid3"));
    main->AInsert->trigger();
    QCOMPARE(errors.seen, QStringList());
    QCOMPARE(goodDialogs, 2);
    QVERIFY(dm->Good.locate(QStringLiteral("NAME"), QStringLiteral("Ваза")));
    const QString code = dm->Good.fieldByName(QStringLiteral("CODE"))->asString();
    QCOMPARE(code, QStringLiteral("%1-1").arg(clientId));
    QCOMPARE(dm->Good.fieldByName(QStringLiteral("Amount"))->asFloat(), 3.0);

    // F7, the code, Enter: the sale is stored and the next entry opens; Esc ends the series.
    int entries = 0;
    whenModal<TFormQuickMove>([&](TFormQuickMove *dlg) {
        entries = dlg->entries();
        // The code edit opens with the current good's code selected: the scan replaces it.
        QCOMPARE(dlg->focusWidget(), FormPart<QLineEdit>(*dlg, "Code"));
        FormPart<QLineEdit>(*dlg, "Code")->selectAll();
        typeText(FormPart<QLineEdit>(*dlg, "Code"), code);
        QTest::keyClick(FormPart<QLineEdit>(*dlg, "Code"), Qt::Key_Return);
        entries = dlg->entries();
        QTest::keyClick(FormPart<QLineEdit>(*dlg, "Code"), Qt::Key_Escape);
    });
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    QTest::keyClick(main, Qt::Key_F7);
    QCOMPARE(errors.seen, QStringList());
    QCOMPARE(entries, 2);

    QCOMPARE(m_bed->db()
                 .scalar(QStringLiteral(
                             "select count(*) from MOVING m join OPERATION o on o.OPID = "
                             "m.OPERATION where o.DECREASE = 'S' and m.AMOUNT = -1 and m.PRICE = "
                             "150 and m.OPDATE = '%1'")
                             .arg(WorkDate.toString(Qt::ISODate)))
                 .toInt(),
             1);

    // The consignor window shows the good's new figures.
    QVERIFY(dm->Good.locate(QStringLiteral("NAME"), QStringLiteral("Ваза")));
    QCOMPARE(FormPart<ctl::DBText>(*clients, "DBTextAmount")->text().trimmed(),
             QStringLiteral("2"));
    QCOMPARE(FormPart<ctl::DBText>(*clients, "DBTextAmountSaled")->text().trimmed(),
             QStringLiteral("1"));

    // The journal of the working day lists the receipt and the sale.
    FormPart<QAction>(*main, "AMoving")->trigger();
    QMdiSubWindow *journal = main->findChild<QMdiArea *>()->activeSubWindow();
    QVERIFY(journal);
    QCOMPARE(journal->objectName(), QStringLiteral("FormMoveList"));
    QList<double> amounts;
    for (dm->Moving.first(); !dm->Moving.eof(); dm->Moving.next())
        amounts << dm->Moving.fieldByName(QStringLiteral("AMOUNT"))->asFloat();
    std::sort(amounts.begin(), amounts.end());
    QCOMPARE(amounts, QList<double>({-1.0, 3.0}));
}

QTEST_MAIN(TestRoadOfSale)
#include "tst_roadofsale.moc"
