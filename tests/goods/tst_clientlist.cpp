// The consignor window over the data module connected to a real shop database, inside a main
// frame, driven offscreen: following the consignor, the greyed goods, the current good's
// figures, the receipt totals and when they are emptied or computed again, the invoice and
// receipt printing up to the preview, the consignors' order by a clicked title, the frame's
// commands following the focused grid, and what each button reaches.

#include "app/shell/AppMessageBox.h"
#include "app/shell/TErrorHandler.h"
#include "app/shell/TMainFormMDI.h"
#include "data/WorkDate.h"
#include "goods/ClientListWindow.h"
#include "goods/TFormClientList.h"
#include "platform/controls/DBText.h"
#include "platform/dataset/Field.h"
#include "platform/errors/EAnyError.h"
#include "platform/resources/ResourceLibrary.h"
#include "reports/DateToLongStr.h"
#include "tests/data/ModuleTestBed.h"
#include "tests/db/DbTestEnv.h"
#include "tests/fixtures/FormPart.h"
#include "tests/goods/ClientListShop.h"
#include "ui/TDBrBitBtn.h"
#include "ui/TrDBActions.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// What the preview was handed, and the query as it stood then.
struct Preview
{
    // Grows with each preview call. The single values below are overwritten by the next call,
    // while lines are appended.
    int count = 0;
    bool receipt = false;
    QString number;
    QString date;
    QString title;
    // Taken during the preview, because the query is closed again by the time the click returns to
    // the test.
    bool queryOpen = false;
    QStringList lines; // "NAME AMOUNT" of every line of InvoiceRep
};

} // namespace

// Each data row gets its own database, data module and main frame, built in init and dropped in
// cleanup. A test opens the window with openWindow, moves the data module's datasets or clicks a
// button, and checks what the window, the frame or the recorded calls show. Dialogs and previews
// are replaced by hooks on m_bed, so a click ends in a record that can be compared.
class TestClientList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shouldFollowConsignorKindAndName_data();
    void shouldFollowConsignorKindAndName();
    void shouldGreyGoodsWithNothingLeft_data();
    void shouldGreyGoodsWithNothingLeft();
    void shouldShowCurrentGoodsFiguresUnderTheirLabels_data();
    void shouldShowCurrentGoodsFiguresUnderTheirLabels();
    void shouldHeadGoodsWithWorkingDate();

    void shouldComputeTotalsOfCurrentReceipt_data();
    void shouldComputeTotalsOfCurrentReceipt();
    void shouldEmptyTotalsWhenAnotherReceiptBecomesCurrent();
    void shouldRecomputeShownTotalsAfterSale();
    void shouldLeaveTotalsEmptyAfterSaleWhenNotShown();

    void shouldPrintInvoiceByAnswer_data();
    void shouldPrintInvoiceByAnswer();
    void shouldPrintReceiptAsDrawnUp();
    void shouldCloseInvoiceQueryWhenPreviewFails();

    void shouldOrderConsignorsByClickedTitle_data();
    void shouldOrderConsignorsByClickedTitle();
    void shouldPointFrameCommandsAtFocusedGrid_data();
    void shouldPointFrameCommandsAtFocusedGrid();
    void shouldPointSelectAtConsignorsWhileActive();

    void shouldRunEachButtonsEffect_data();
    void shouldRunEachButtonsEffect();
    void shouldAppendPriceOfCurrentGood();

private:
    TFormClientList *openWindow();
    void goToClient(int id);
    void goToGood(const QString &name);
    // Installs the preview hook for the prints that follow. The returned value is a copy made
    // before any print, so tests read m_preview.
    Preview expectPreview(bool failWith = false);

    std::unique_ptr<DbTestEnv> m_env;
    // Owns the data module that the window and the frame work on. It is declared before m_frame,
    // so it is also destroyed after it.
    std::unique_ptr<ModuleTestBed> m_bed;
    std::unique_ptr<TMainFormMDI> m_frame;
    ClientListShop m_shop;
    // A QPointer turns null when the window is deleted, so cleanup can tell a window that is gone
    // from one still to be closed.
    QPointer<TFormClientList> m_window;
    Preview m_preview;
};

// Runs once; the resource library is loaded here, before the first frame or window is created.
void TestClientList::initTestCase()
{
    m_env = std::make_unique<DbTestEnv>();
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    SetApplicationTitle(QStringLiteral("Магазин"));
}

// The order matters: the shop is filled before the data module connects, and the frame comes last,
// when the data module is ready for the windows opened in it.
void TestClientList::init()
{
    // Fresh objects, so that no good ids, preview counts or printed lines carry over from the
    // previous row.
    m_shop = ClientListShop();
    m_preview = Preview();
    m_bed = std::make_unique<ModuleTestBed>(QStringLiteral("clientlist"));
    m_shop.fill(m_bed->shop());
    m_bed->registerDialogs();
    m_bed->connect(ClientListShop::workDate());

    // Stands in for the movement dialog: it notes the kind and the view-only flag as numbers, so a
    // new receipt gives "moving 1 0", and returns false.
    m_bed->moving = [this](MovementKind kind, bool viewOnly) {
        m_bed->windowCalls << QStringLiteral("moving %1 %2").arg(int(kind)).arg(viewOnly);
        return false;
    };

    m_frame = std::make_unique<TMainFormMDI>();
    // No error form may open during the run; a test reads the error text from the handler's
    // message() instead.
    m_frame->ErrorHandler1->setShowForm(false);
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
}

// Takes things down in the reverse order of use: the window first, then the frame, then the data
// module that both refer to.
void TestClientList::cleanup()
{
    if (m_window)
        m_window->close();
    // Lets events left over from closing run while the frame and the data module still exist.
    QApplication::processEvents();
    m_frame.reset();
    m_bed.reset();
}

// Creates the window the way the program does and puts it into the frame. It returns null if the
// factory gave another kind of window, so callers check the result before using it.
TFormClientList *TestClientList::openWindow()
{
    TFormMDI *window = CreateFormClientList(m_frame.get(), m_bed->dm());
    m_window = qobject_cast<TFormClientList *>(window);
    if (!m_window)
        return nullptr;
    m_frame->AddChild(window);
    // What the program does right after it opens the window.
    m_bed->dm().ClientAfterScroll();
    return m_window;
}

// Makes the consignor current in the data module, from where the window has to follow. A failed
// QVERIFY returns from this helper only: the test is marked as failed, but its next lines still
// run.
void TestClientList::goToClient(int id)
{
    QVERIFY(m_bed->dm().Client.locate(QStringLiteral("ID"), id));
}

void TestClientList::goToGood(const QString &name)
{
    // Searches the current consignor's goods of both receipts: "Шарф" of receipt 8 is found
    // although receipt 7 is the current one when the window opens.
    QVERIFY(m_bed->dm().Good.locate(QStringLiteral("NAME"), name));
}

// ---- following the consignor ---------------------------------------------------------------

void TestClientList::shouldFollowConsignorKindAndName_data()
{
    QTest::addColumn<int>("client");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("receiptButton");
    QTest::newRow("private person") << 1 << "Комитенты - Иванов Иван"
                                    << "Квитанции" << true;
    QTest::newRow("legal entity") << 2 << "Комитенты - ООО Ромашка"
                                  << "Накладные" << false;
    QTest::newRow("private person after a legal entity") << 3 << "Комитенты - Алексеев Петр"
                                                         << "Квитанции" << true;
}

// Checks the parts of the window that depend on the consignor: the caption with the name, the
// heading over the receipts, and the receipt button, which is there for private persons only.
void TestClientList::shouldFollowConsignorKindAndName()
{
    QFETCH(int, client);
    QFETCH(QString, caption);
    QFETCH(QString, heading);
    QFETCH(bool, receiptButton);
    TFormClientList *w = openWindow();
    QVERIFY(w);
    QCOMPARE(w->objectName(), QStringLiteral("FormClientList"));
    // The first consignor when the window opens.
    QCOMPARE(w->windowTitle(), QStringLiteral("Комитенты - Иванов Иван"));
    QCOMPARE(FormPart<QLabel>(*w, "Panel9")->text(), QStringLiteral("Квитанции"));
    // Through the legal entity and back, so that every change is seen.
    goToClient(2);
    // In the legal entity row this finds the record that is already current; the other two rows
    // really change from a legal entity to a private person.
    goToClient(client);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(FormPart<QLabel>(*w, "Panel9")->text(), heading);
    QCOMPARE(FormPart<QLabel>(*w, "Panel9")->font().bold(), true);
    // isHidden tells whether the button itself was hidden. The isVisibleTo check below also fails
    // if a parent between the button and the window is hidden.
    QCOMPARE(!FormPart<TDBrBitBtn>(*w, "DBrBitBtn3")->isHidden(), receiptButton);
    // The invoice button stays for both kinds of consignor.
    QVERIFY(!FormPart<TDBrBitBtn>(*w, "DBrBitBtn2")->isHidden());
    QCOMPARE(FormPart<TDBrBitBtn>(*w, "DBrBitBtn3")->isVisibleTo(w), receiptButton);
}

// ---- the goods grid and the state panel ----------------------------------------------------

void TestClientList::shouldGreyGoodsWithNothingLeft_data()
{
    QTest::addColumn<QString>("good");
    QTest::addColumn<bool>("greyed");
    // Greyed means that nothing is left: the coat has 3 - 1 = 2 and stays normal, the cap and the
    // mittens have 1 - 1 = 0.
    QTest::newRow("two left") << "Пальто" << false;
    QTest::newRow("sold out") << "Шапка" << true;
    QTest::newRow("three left, other receipt") << "Шарф" << false;
    // A good without movements has no figures at all, and that must count as nothing left too.
    QTest::newRow("no movements, no figures") << "Перчатки" << true;
    QTest::newRow("returned to the consignor") << "Варежки" << true;
}

// Calls the grid's colouring hook directly with a hand-made canvas for each column, so the result
// does not depend on what was painted on the screen.
void TestClientList::shouldGreyGoodsWithNothingLeft()
{
    QFETCH(QString, good);
    QFETCH(bool, greyed);
    TFormClientList *w = openWindow();
    QVERIFY(w);
    ds::Dataset &goods = m_bed->dm().Good;
    goToGood(good);
    const TrDBGrid::ApplyCellAttribute &hook =
        FormPart<TrDBGrid>(*w, "DBGrid3")->onApplyCellAttribute();
    QVERIFY(hook);
    // The two colours must differ, or the comparison at the end would pass whatever the hook did.
    const QColor base = FormPart<TrDBGrid>(*w, "DBGrid3")->palette().color(QPalette::Base);
    const QColor face = FormPart<TrDBGrid>(*w, "DBGrid3")->palette().color(QPalette::Button);
    QVERIFY(base != face);
    // Every column of the row is drawn alike.
    for (int c = 0; c < FormPart<TrDBGrid>(*w, "DBGrid3")->columnCount(); ++c) {
        TrCellCanvas canvas;
        // Starts from the normal colour, so a hook that leaves the canvas alone yields a row that
        // is not greyed.
        canvas.background = base;
        canvas.dataset = &goods;
        canvas.rowIndex = goods.currentIndex();
        canvas.row = goods.bufferRow(goods.currentIndex());
        hook(FormPart<TrDBGrid>(*w, "DBGrid3"), FormPart<TrDBGrid>(*w, "DBGrid3")->columnField(c),
             canvas, {});
        QCOMPARE(canvas.background, greyed ? face : base);
    }
}

void TestClientList::shouldShowCurrentGoodsFiguresUnderTheirLabels_data()
{
    QTest::addColumn<QString>("good");
    QTest::addColumn<QString>("inAmount");
    QTest::addColumn<QString>("saled");
    QTest::addColumn<QString>("returned");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("firstDate");
    // A kind of movement that never happened shows as an empty text and not as "0"; the coat was
    // never returned, so that figure is blank.
    QTest::newRow("coat") << "Пальто"
                          << "3"
                          << "1"
                          << ""
                          << "2"
                          << "20.12.2024";
    // The rest, unlike the other figures, does show a zero: 1 in and 1 returned leave "0".
    QTest::newRow("mittens") << "Варежки"
                             << "1"
                             << ""
                             << "1"
                             << "0"
                             << "27.12.2024";
    // Without movements the incoming figures and the first date are blank as well, yet the rest
    // still reads "0".
    QTest::newRow("gloves, no movements") << "Перчатки"
                                          << ""
                                          << ""
                                          << ""
                                          << "0"
                                          << "";
}

// Checks the fixed captions and the presence of the data texts first, then the values for one
// good.
void TestClientList::shouldShowCurrentGoodsFiguresUnderTheirLabels()
{
    QFETCH(QString, good);
    QFETCH(QString, inAmount);
    QFETCH(QString, saled);
    QFETCH(QString, returned);
    QFETCH(QString, left);
    QFETCH(QString, firstDate);
    TFormClientList *w = openWindow();
    QVERIFY(w);
    QCOMPARE(FormPart<QGroupBox>(*w, "GroupIncome")->title(), QStringLiteral(" Поступило:"));
    QCOMPARE(FormPart<QGroupBox>(*w, "GroupSale")->title(), QStringLiteral(" Продано:"));
    QCOMPARE(FormPart<QGroupBox>(*w, "GroupReturn")->title(), QStringLiteral(" Возвращено:"));
    QCOMPARE(FormPart<QGroupBox>(*w, "GroupRest")->title(), QStringLiteral(" Осталось:"));
    // Data texts are left out of the list, so a field's value cannot be mistaken for a fixed
    // label.
    QStringList labels;
    for (QLabel *l : w->findChildren<QLabel *>())
        if (!qobject_cast<ctl::DBText *>(l))
            labels << l->text();
    // The label is passed as the failure message, so the report names the one that is missing.
    for (const char *label : {"( Первое поступление:", "по цене", ")", "на сумму",
                              "Нужно выплатить", "Выплачено", "Можно выплатить", "за"})
        QVERIFY2(labels.contains(QString::fromUtf8(label)), label);
    for (const char *field :
         {"FirstDate", "FirstPrice", "InAmount", "InSum", "SumNeedPay", "AmountSaled", "SumSaled",
          "SumPayed", "SumMayPayed", "AmountMayPayed", "MeasureLookup", "AmountReturned",
          "SumReturned", "Amount", "Sum", "Price"})
        QVERIFY2(w->findChild<ctl::DBText *>(QStringLiteral("DBText") + QLatin1String(field)),
                 field);

    // Another good first, so that the texts have to follow the current one.
    goToGood(good == QLatin1String("Пальто") ? QStringLiteral("Шарф") : QStringLiteral("Пальто"));
    // The step before chose a different good, the scarf for the coat and the coat for the others,
    // so values left from the opening cannot pass.
    goToGood(good);
    QCOMPARE(FormPart<ctl::DBText>(*w, "DBTextInAmount")->text(), inAmount);
    QCOMPARE(FormPart<ctl::DBText>(*w, "DBTextAmountSaled")->text(), saled);
    QCOMPARE(FormPart<ctl::DBText>(*w, "DBTextAmountReturned")->text(), returned);
    QCOMPARE(FormPart<ctl::DBText>(*w, "DBTextAmount")->text(), left);
    QCOMPARE(FormPart<ctl::DBText>(*w, "DBTextFirstDate")->text(), firstDate);
    // Compared with the field's own display text because the unit comes from the database; the
    // next check keeps two empty texts from counting as a match.
    QCOMPARE(FormPart<ctl::DBText>(*w, "DBTextMeasureLookup")->text(),
             m_bed->dm().Good.fieldByName(QStringLiteral("MeasureLookup"))->displayText());
    QVERIFY(!FormPart<ctl::DBText>(*w, "DBTextMeasureLookup")->text().isEmpty());
}

void TestClientList::shouldHeadGoodsWithWorkingDate()
{
    TFormClientList *w = openWindow();
    QVERIFY(w);
    // The text at opening begins with a space; the one set by WorkDateChanged does not.
    QCOMPARE(FormPart<QLabel>(*w, "Panel4")->text(), QStringLiteral(" Товары на 03.01.2025"));
    // WorkDateChanged takes no date, so the global has to hold the new one before the call.
    WorkDate = QDate(2025, 1, 10);
    w->WorkDateChanged();
    QCOMPARE(FormPart<QLabel>(*w, "Panel4")->text(), QStringLiteral("Товары на 10.01.2025"));
    // The main window sets the heading through its text property.
    QObject *heading = w->findChild<QObject *>(QStringLiteral("Panel4"));
    QVERIFY(heading);
    // setProperty returns true only for a property the class declares. For an unknown name Qt
    // would add a dynamic property and return false, and the heading would not change.
    QVERIFY(heading->setProperty("text", QStringLiteral("Товары на 11.01.2025")));
    QCOMPARE(FormPart<QLabel>(*w, "Panel4")->text(), QStringLiteral("Товары на 11.01.2025"));
}

// ---- receipt totals ------------------------------------------------------------------------

void TestClientList::shouldComputeTotalsOfCurrentReceipt_data()
{
    QTest::addColumn<int>("client");
    QTest::addColumn<int>("receipt");
    QTest::addColumn<double>("sum");
    QTest::addColumn<double>("pay");
    // Coat 2 left at 100 less 20 %, cap none left.
    QTest::newRow("receipt 7 on the working date") << 1 << 7 << 200.0 << 160.0;
    // Scarf 3 at 30 less 20 %; gloves and mittens nothing.
    QTest::newRow("receipt 8") << 1 << 8 << 90.0 << 72.0;
    // One table at 1000 less 15 % gives 850 to pay.
    QTest::newRow("invoice of a legal entity") << 2 << 1 << 1000.0 << 850.0;
    // No receipt at all: nothing to pay.
    QTest::newRow("consignor without receipts") << 3 << 0 << 0.0 << 0.0;
}

// Selects a consignor and receipt, makes sure the totals are still empty, then presses the button
// and compares both sums.
void TestClientList::shouldComputeTotalsOfCurrentReceipt()
{
    QFETCH(int, client);
    QFETCH(int, receipt);
    QFETCH(double, sum);
    QFETCH(double, pay);
    TFormClientList *w = openWindow();
    QVERIFY(w);
    QCOMPARE(FormPart<TDBrBitBtn>(*w, "BitBtn6")->toolTip(),
             QStringLiteral("Расчет итогов по накладной (квитанции)"));
    QCOMPARE(FormPart<QLabel>(*w, "Label1")->text(), QStringLiteral("Общая стоимость:"));
    QCOMPARE(FormPart<QLabel>(*w, "Label2")->text(), QStringLiteral("К выплате:"));
    goToClient(client);
    // Receipt 0 marks the consignor without receipts, where there is nothing to find; the button
    // must still be enabled and give zero sums.
    if (receipt)
        QVERIFY(m_bed->dm().Invoice.locate(QStringLiteral("INVNUMBER"), receipt));
    QVERIFY(!w->totalsShown());
    QVERIFY(FormPart<QLabel>(*w, "StaticText1")->text().isEmpty());
    QVERIFY(FormPart<TDBrBitBtn>(*w, "BitBtn6")->isEnabled());
    FormPart<TDBrBitBtn>(*w, "BitBtn6")->click();
    QVERIFY(w->totalsShown());
    // Formatted through QLocale, so the expected text follows the machine's currency format. The
    // trailing space is part of the label's text.
    QCOMPARE(FormPart<QLabel>(*w, "StaticText1")->text(),
             QLocale().toCurrencyString(sum) + QLatin1Char(' '));
    QCOMPARE(FormPart<QLabel>(*w, "StaticText2")->text(),
             QLocale().toCurrencyString(pay) + QLatin1Char(' '));
    QVERIFY(FormPart<QLabel>(*w, "StaticText1")->alignment() & Qt::AlignRight);
    QVERIFY(FormPart<QLabel>(*w, "StaticText2")->alignment() & Qt::AlignRight);
}

// Totals hold for the receipt they were computed for. Moving to another receipt, or to another
// consignor, must empty both texts and reset totalsShown until the button is pressed again.
void TestClientList::shouldEmptyTotalsWhenAnotherReceiptBecomesCurrent()
{
    TFormClientList *w = openWindow();
    QVERIFY(w);
    FormPart<TDBrBitBtn>(*w, "BitBtn6")->click();
    QVERIFY(w->totalsShown());
    QVERIFY(!FormPart<QLabel>(*w, "StaticText1")->text().isEmpty());
    // The first consignor opens on receipt 7, so one step reaches receipt 8; the next line
    // confirms it, as the test means little if the receipt did not change.
    m_bed->dm().Invoice.next();
    QCOMPARE(m_bed->dm().Invoice.value(QStringLiteral("INVNUMBER")).toInt(), 8);
    QVERIFY(!w->totalsShown());
    QVERIFY(FormPart<QLabel>(*w, "StaticText1")->text().isEmpty());
    QVERIFY(FormPart<QLabel>(*w, "StaticText2")->text().isEmpty());
    // Another consignor's receipts as well.
    FormPart<TDBrBitBtn>(*w, "BitBtn6")->click();
    QVERIFY(w->totalsShown());
    goToClient(2);
    QVERIFY(!w->totalsShown());
    QVERIFY(FormPart<QLabel>(*w, "StaticText1")->text().isEmpty());
}

// Follows the totals through a sale: two coats at 100 give 200, one sold leaves 100, and less 20 %
// that is 80 to pay.
void TestClientList::shouldRecomputeShownTotalsAfterSale()
{
    TFormClientList *w = openWindow();
    QVERIFY(w);
    TDM1 &dm = m_bed->dm();
    FormPart<TDBrBitBtn>(*w, "BitBtn6")->click();
    QCOMPARE(FormPart<QLabel>(*w, "StaticText1")->text(),
             QLocale().toCurrencyString(200.0) + QLatin1Char(' '));
    // A sale of one coat on the working date, as the movement dialog records it.
    goToGood(QStringLiteral("Пальто"));
    // Set before the insert, so that the new record starts as a sale. The test fills in neither
    // the good nor the amount: the coat has to be the current good, and the figures afterwards
    // show that one piece of it was recorded.
    dm.MoveKind = MovementKind::Sale;
    dm.Moving.insert();
    dm.Moving.fieldByName(QStringLiteral("OPERATION"))->setValue(m_bed->shop().saleOp());
    dm.Moving.fieldByName(QStringLiteral("DEPART"))->setValue(m_bed->shop().mainDepart());
    dm.Moving.fieldByName(QStringLiteral("PRICE"))->setValue(100.0);
    dm.Moving.post();
    dm.RefreshAfterGoodChange(QStringLiteral("G"));
    // The totals were shown before the refresh, so they must come back with new sums and not be
    // emptied.
    QVERIFY(w->totalsShown());
    QCOMPARE(FormPart<QLabel>(*w, "StaticText1")->text(),
             QLocale().toCurrencyString(100.0) + QLatin1Char(' '));
    QCOMPARE(FormPart<QLabel>(*w, "StaticText2")->text(),
             QLocale().toCurrencyString(80.0) + QLatin1Char(' '));
    // The goods were read again: the coat has one left.
    goToGood(QStringLiteral("Пальто"));
    // The coat is looked up again first, because reading the goods anew need not leave the same
    // row current.
    QCOMPARE(FormPart<ctl::DBText>(*w, "DBTextAmount")->text(), QStringLiteral("1"));
}

// The counterpart of the test above: a refresh recomputes totals that are shown, but must not
// bring up totals nobody asked for.
void TestClientList::shouldLeaveTotalsEmptyAfterSaleWhenNotShown()
{
    TFormClientList *w = openWindow();
    QVERIFY(w);
    m_bed->dm().RefreshAfterGoodChange(QStringLiteral("G"));
    QVERIFY(!w->totalsShown());
    QVERIFY(FormPart<QLabel>(*w, "StaticText1")->text().isEmpty());
}

// ---- printing ------------------------------------------------------------------------------

Preview TestClientList::expectPreview(bool failWith)
{
    // Runs later, when a print button is clicked, so failWith is captured by value. It records the
    // printout's texts and reads the report lines while the query is still open.
    m_bed->previewInvoice = [this, failWith](const InvoicePrintout &printout) {
        const bool receipt = printout.receipt;
        const QString &number = printout.numberText;
        const QString &date = printout.dateText;
        const QString &title = printout.reportTitle;
        ds::SqlQuery &q = m_bed->dm().InvoiceRep;
        ++m_preview.count;
        m_preview.receipt = receipt;
        m_preview.number = number;
        m_preview.date = date;
        m_preview.title = title;
        m_preview.queryOpen = q.isActive();
        // A closed query adds no lines; the test then sees queryOpen false and an empty list.
        if (q.isActive())
            for (q.first(); !q.eof(); q.next())
                m_preview.lines << q.fieldByName(QStringLiteral("NAME"))->asString() +
                                       QLatin1Char(' ') +
                                       q.fieldByName(QStringLiteral("AMOUNT"))->asString();
        // Thrown after everything is recorded, so a failing preview is counted as well.
        if (failWith)
            throw EAnyError(QStringLiteral("Ошибка печати"), QString(),
                            QStringLiteral("Принтер не отвечает"));
    };
    return m_preview;
}

void TestClientList::shouldPrintInvoiceByAnswer_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("previews");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("lines");
    // Amounts are what is left on the working date: coat 3 - 1 = 2, and cap 1 - 1 = 0, which is
    // still listed. The number gains a suffix that matches the month and day of 3 January:
    // "7-0103".
    QTest::newRow("Yes: goods on the working date")
        << int(QMessageBox::Yes) << 1 << "НАКЛАДНАЯ  №  7-0103" << QDate(2025, 1, 3)
        << QStringList{"Пальто 2", "Шапка 0"};
    // The original invoice keeps its plain number and the receipt's own date, and shows the
    // amounts brought in, 3 and 1, whatever was sold since.
    QTest::newRow("No: as drawn up") << int(QMessageBox::No) << 1 << "НАКЛАДНАЯ  №  7"
                                     << QDate(2024, 12, 20) << QStringList{"Пальто 3", "Шапка 1"};
    // Only the preview count matters here; the test returns before it would compare the empty
    // columns.
    QTest::newRow("Cancel: nothing")
        << int(QMessageBox::Cancel) << 0 << QString() << QDate() << QStringList();
}

// Clicks the invoice button, answers its question and compares what reached the preview.
void TestClientList::shouldPrintInvoiceByAnswer()
{
    QFETCH(int, answer);
    QFETCH(int, previews);
    QFETCH(QString, number);
    QFETCH(QDate, date);
    QFETCH(QStringList, lines);
    TFormClientList *w = openWindow();
    QVERIFY(w);
    QCOMPARE(FormPart<TDBrBitBtn>(*w, "DBrBitBtn2")->toolTip(),
             QStringLiteral("Напечатать накладную"));
    expectPreview();
    QString title;
    QString text;
    // Must be set up before the click, since click() returns only after the message box has been
    // answered. The texts are copied out because the box may be gone by the time they are
    // compared.
    whenModal<QMessageBox>([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        QCOMPARE(box->icon(), QMessageBox::Question);
        QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box->button(QMessageBox::StandardButton(answer))->click();
    });
    FormPart<TDBrBitBtn>(*w, "DBrBitBtn2")->click();
    QCOMPARE(title, QStringLiteral("Печать накладной"));
    QCOMPARE(text, QStringLiteral("Для печати накладной с товаром на текущую дату выберите "
                                  "ДА.\r\nДля печати первоначальной накладной выберите НЕТ."));
    QCOMPARE(m_preview.count, previews);
    // The query has to be closed after each of the three answers, the cancelled one included.
    QVERIFY(!m_bed->dm().InvoiceRep.isActive());
    if (!previews)
        return;
    QCOMPARE(m_preview.receipt, false);
    QCOMPARE(m_preview.title, QStringLiteral("Накладная"));
    QCOMPARE(m_preview.number, number);
    QCOMPARE(m_preview.date, QStringLiteral("  ") + DateToLongStr(date) + QStringLiteral("  "));
    QVERIFY(m_preview.queryOpen);
    QCOMPARE(m_preview.lines, lines);
}

// The receipt goes straight to the preview, so no message box is prepared here. The lines give the
// amounts first brought in; the gloves have none, so their line ends after the space.
void TestClientList::shouldPrintReceiptAsDrawnUp()
{
    TFormClientList *w = openWindow();
    QVERIFY(w);
    QCOMPARE(FormPart<TDBrBitBtn>(*w, "DBrBitBtn3")->toolTip(),
             QStringLiteral("Напечатать квитанцию"));
    expectPreview();
    m_bed->dm().Invoice.next(); // receipt 8
    FormPart<TDBrBitBtn>(*w, "DBrBitBtn3")->click();
    QCOMPARE(m_preview.count, 1);
    QCOMPARE(m_preview.receipt, true);
    QCOMPARE(m_preview.title, QStringLiteral("Квитанция"));
    QVERIFY(m_preview.queryOpen);
    // The first receipt of every good: the mittens' return and the gloves' lack of movements
    // do not matter.
    QCOMPARE(m_preview.lines, QStringList({"Шарф 3", "Перчатки ", "Варежки 1"}));
    QVERIFY(!m_bed->dm().InvoiceRep.isActive());
}

// An error in the preview must not leave the report query open, and its text must reach the
// frame's error handler. Both print buttons are tried.
void TestClientList::shouldCloseInvoiceQueryWhenPreviewFails()
{
    TFormClientList *w = openWindow();
    QVERIFY(w);
    expectPreview(true);
    // "No" is enough: the error has to come out of the preview, and Cancel would never get there.
    whenModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::No)->click(); });
    FormPart<TDBrBitBtn>(*w, "DBrBitBtn2")->click();
    QCOMPARE(m_preview.count, 1);
    QVERIFY(!m_bed->dm().InvoiceRep.isActive());
    // This is the last text given to the exception, not its first one.
    QCOMPARE(m_frame->ErrorHandler1->message(), QStringLiteral("Принтер не отвечает"));
    // The receipt likewise.
    m_frame->ErrorHandler1->setMessage(QString());
    // The handler's message was emptied just before, so the check below cannot pass on the text
    // left by the invoice.
    FormPart<TDBrBitBtn>(*w, "DBrBitBtn3")->click();
    // The count runs on from the invoice, so 2 means that the receipt reached the preview once.
    QCOMPARE(m_preview.count, 2);
    QVERIFY(!m_bed->dm().InvoiceRep.isActive());
    QCOMPARE(m_frame->ErrorHandler1->message(), QStringLiteral("Принтер не отвечает"));
}

// ---- consignors' order, focus and activation -----------------------------------------------

void TestClientList::shouldOrderConsignorsByClickedTitle_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<int>>("ids");
    // Alphabetical order of the names: Алексеев (3), Иванов (1), ООО (2), Сидоров (4).
    QTest::newRow("by name") << QStringList{"NAME"} << QList<int>{3, 1, 2, 4};
    // The second click replaces the order and does not refine it, so the ids come out as 1 to 4.
    QTest::newRow("by name, then by number") << QStringList{"NAME", "ID"} << QList<int>{1, 2, 3, 4};
}

// Clicks the titles with the mouse, then reads the order from the dataset and compares it with the
// expected ids.
void TestClientList::shouldOrderConsignorsByClickedTitle()
{
    QFETCH(QStringList, clicks);
    QFETCH(QList<int>, ids);
    TFormClientList *w = openWindow();
    QVERIFY(w);
    TrDBGrid *grid = w->DBGrid1;
    QCOMPARE(grid->dataset(), &m_bed->dm().Client);
    QCOMPARE(grid->columnField(grid->columnOfField(QStringLiteral("NAME")))->displayLabel(),
             QStringLiteral("Наименование / ФИО"));
    QCOMPARE(grid->columnField(grid->columnOfField(QStringLiteral("ID")))->displayLabel(),
             QStringLiteral("Номер"));
    QHeaderView *header = grid->horizontalHeader();
    for (const QString &field : clicks) {
        // Goes from field to grid column to header section; a negative result means that the
        // column has no section to click.
        const int section = grid->modelColumnOf(grid->columnOfField(field));
        QVERIFY(section >= 0);
        // Aims at the middle of the title, away from the edges where a press would resize the
        // column: a section at 100 that is 60 wide is clicked at 130. The event goes to the
        // viewport, which receives the mouse events of a header.
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                   header->height() / 2));
        // Checked after each click: the order names the clicked field alone.
        QCOMPARE(m_bed->dm().Client.indexFieldNames(), field);
    }
    QList<int> seen;
    ds::Dataset &clients = m_bed->dm().Client;
    for (clients.first(); !clients.eof(); clients.next())
        seen << clients.value(QStringLiteral("ID")).toInt();
    QCOMPARE(seen, ids);
    // Sorting must not lose or repeat rows in the grid.
    QCOMPARE(grid->model()->rowCount(), ids.size());
}

void TestClientList::shouldPointFrameCommandsAtFocusedGrid_data()
{
    QTest::addColumn<int>("grid");
    QTest::newRow("consignors") << 1;
    QTest::newRow("receipts") << 2;
    QTest::newRow("goods") << 3;
}

// Moves the focus between the three grids and checks that the frame's insert, edit and delete
// commands, and the grid used for reports, follow it.
void TestClientList::shouldPointFrameCommandsAtFocusedGrid()
{
    QFETCH(int, grid);
    TFormClientList *w = openWindow();
    QVERIFY(w);
    // Activation arrives through events, so the check is repeated for a while before it fails.
    QTRY_COMPARE(m_frame->activeChild(), w);
    TDM1 &dm = m_bed->dm();
    // Parallel to the datasets array below: the same index must give a grid and the dataset it
    // shows.
    TrDBGrid *grids[] = {w->DBGrid1, FormPart<TrDBGrid>(*w, "DBGrid2"),
                         FormPart<TrDBGrid>(*w, "DBGrid3")};
    const ds::Dataset *datasets[] = {&dm.Client, &dm.Invoice, &dm.Good};
    QCOMPARE(FormPart<TrDBGrid>(*w, "DBGrid2")->regKey(), w->DBGrid1->regKey());
    QCOMPARE(FormPart<TrDBGrid>(*w, "DBGrid3")->regKey(), w->DBGrid1->regKey());
    // A widget gets the keyboard focus only in the active window.
    QApplication::setActiveWindow(m_frame.get());
    // Another grid first, so that the focus has to move the commands.
    TrDBGrid *before = grids[grid == 3 ? 0 : 2];
    // The column counts from 1 and the arrays from 0. With 2, the focus starts on the goods and
    // then moves to the receipts; with 3, it starts on the consignors.
    TrDBGrid *target = grids[grid - 1];
    before->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(m_frame->ActiveGrid(), before);
    target->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(m_frame->ActiveGrid(), target);
    // Checked before the lines below follow the pointer to its dataset.
    QVERIFY(m_frame->AInsert->dataSource());
    QCOMPARE(m_frame->AInsert->dataSource()->dataset(), datasets[grid - 1]);
    QCOMPARE(m_frame->AEdit->dataSource()->dataset(), datasets[grid - 1]);
    QCOMPARE(m_frame->ADelete->dataSource()->dataset(), datasets[grid - 1]);
    QCOMPARE(w->reportGrid(), target);
    // Brings the actions' enabled state up to date now, without waiting for the next idle update.
    m_frame->updateActions();
    QVERIFY(m_frame->AEdit->isEnabled());
    // A double-click in the grid edits its dataset's record: the data module opens its dialog.
    target->dblClick();
    // The table name that the opened dialog leaves in the log, one for each grid.
    const QString table = grid == 1 ? "CLIENT" : grid == 2 ? "INVOICE" : "GOOD";
    QVERIFY2(m_bed->log.join('\n').contains(QStringLiteral("dialog ") + table),
             qPrintable(m_bed->log.join('\n')));
    // The dialog must have ended the edit, so the record is not left open.
    QVERIFY(!datasets[grid - 1]->isEditing());
}

// While the window is active the filter command works on the consignors, through the window's own
// data source. Closing it has to clear both bindings, or the frame would keep pointers into a
// window that is gone.
void TestClientList::shouldPointSelectAtConsignorsWhileActive()
{
    TFormClientList *w = openWindow();
    QVERIFY(w);
    QTRY_COMPARE(m_frame->activeChild(), w);
    QCOMPARE(m_frame->AFilter->dataSource(), &w->DataSource);
    QCOMPARE(w->DataSource.dataset(), &m_bed->dm().Client);
    QVERIFY(m_frame->boundDataSource());
    w->close();
    QApplication::processEvents();
    QCOMPARE(m_frame->AFilter->dataSource(), nullptr);
    QCOMPARE(m_frame->boundDataSource(), nullptr);
    // Closed, the window gets no notifications any more.
    QVERIFY(!TFormClientList::instance());
    // Moves the data module with no window listening; a notification still sent to the closed
    // window would show up here.
    goToClient(2);
}

// ---- the buttons ---------------------------------------------------------------------------

void TestClientList::shouldRunEachButtonsEffect_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("effect");
    // The effect is the exact text a hook records: "moving" with the kind and a 0 because the
    // dialog may change data, "list" with the same kind and a 1 for the journals. An empty caption
    // marks a button that shows only a picture.
    QTest::newRow("receipt") << "AddIncome"
                             << ""
                             << "Оформить поступление..."
                             << "moving 1 0";
    QTest::newRow("sale") << "AddSale"
                          << ""
                          << "Оформить продажу..."
                          << "moving 2 0";
    QTest::newRow("return") << "AddReturn"
                            << ""
                            << "Оформить возврат..."
                            << "moving 3 0";
    QTest::newRow("receipts journal") << "IncomeView"
                                      << "По&ступления"
                                      << ""
                                      << "list 1 1";
    QTest::newRow("sales journal") << "SaleView"
                                   << "&Продажи"
                                   << ""
                                   << "list 2 1";
    QTest::newRow("returns journal") << "ReturnView"
                                     << "&Возвраты"
                                     << ""
                                     << "list 3 1";
    // The journal of payouts is a list of kind 5, while the button that pays money out opens a
    // window of its own and records just "payment".
    QTest::newRow("payouts journal") << "PayView"
                                     << "Вып&латы"
                                     << ""
                                     << "list 5 1";
    QTest::newRow("all movements") << "MovingView"
                                   << "&Движение"
                                   << "Все движение товара"
                                   << "list 6 1";
    QTest::newRow("price journal") << "NewPriceView"
                                   << "&Цены"
                                   << ""
                                   << "prices 1";
    QTest::newRow("payout") << "AddPayment"
                            << ""
                            << "Выплатить деньги за проданный товар..."
                            << "payment";
    QTest::newRow("labels") << "DBrBitBtn4"
                            << ""
                            << "Напечатать ярлыки..."
                            << "labels";
}

// Finds the button by name, checks its texts and data source, and clicks it once.
void TestClientList::shouldRunEachButtonsEffect()
{
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QString, effect);
    TFormClientList *w = openWindow();
    QVERIFY(w);
    auto *b = w->findChild<TDBrBitBtn *>(button);
    QVERIFY(b);
    QCOMPARE(b->text(), caption);
    QCOMPARE(b->toolTip(), hint);
    // These buttons act on the current good, so they hang on the goods' data source and are
    // enabled while a good is there.
    QCOMPARE(b->dataSource(), &m_bed->dm().DSGood);
    QVERIFY(b->isEnabled());
    // Without a caption the picture is the only thing that tells the user what the button does.
    if (caption.isEmpty())
        QVERIFY(!b->icon().isNull());
    b->click();
    // Compares the whole list, so a second or a different call fails the test too.
    QCOMPARE(m_bed->windowCalls, QStringList{effect});
}

// The button has to start a new price record for the current good and leave nothing open once the
// dialog is cancelled.
void TestClientList::shouldAppendPriceOfCurrentGood()
{
    TFormClientList *w = openWindow();
    QVERIFY(w);
    QCOMPARE(FormPart<TDBrBitBtn>(*w, "AddNewPrice")->toolTip(),
             QStringLiteral("Оформить переоценку..."));
    goToGood(QStringLiteral("Шарф"));
    // Filled by the dialog hook and checked after the click, because the hook returns a bool and
    // QCOMPARE's bare return would not compile in it.
    QVariant good;
    QString state;
    // Takes the place of the price dialog and looks at the record as the dialog would receive it.
    m_bed->dialogActions.insert(
        QStringLiteral("PRICE"), [&](ds::Dataset &d, const RecordDialogRequest &) {
            good = d.value(QStringLiteral("GOOD"));
            state = d.state() == ds::DatasetState::Insert ? QStringLiteral("insert")
                                                          : QStringLiteral("other");
            // Ends the insert as a user who cancels would, so no price is written; the last check
            // relies on it.
            d.cancel();
            return false;
        });
    FormPart<TDBrBitBtn>(*w, "AddNewPrice")->click();
    QCOMPARE(state, QStringLiteral("insert"));
    // The id comes from the filled shop, so this shows that the record was tied to the scarf and
    // not to the good that was current at opening.
    QCOMPARE(good.toInt(), m_shop.goods.value(QStringLiteral("Шарф")));
    QVERIFY(!m_bed->dm().Price.isEditing());
}

QTEST_MAIN(TestClientList)
#include "tst_clientlist.moc"
