// The label printing dialog and the label report over the data module on a real shop
// database, driven offscreen: the print list filled from the day's receipts, repricings and a
// consignor's stock, by hand through the good's state, the count with halves to even, the
// deleting, the grey rows; the labels' texts with their placeholders expanded, the symbology
// chosen by the style, the refused codes listed, the labels laid in columns on A4; and a sheet
// saved as PDF, rendered at 300 dpi and read back by a barcode decoder.

#include "app/AppServices.h"
#include "app/shell/AppMessageBox.h"
#include "data/TDM1.h"
#include "labels/LabelStyle.h"
#include "labels/TFormBarCode.h"
#include "labels/TQRLabelForm.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/DateEdit.h"
#include "platform/controls/NumberEdit.h"
#include "platform/dataset/Field.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PreparedPage.h"
#include "platform/report/PreparedReport.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/db/DbTestEnv.h"
#include "tests/labels/LabelTestShop.h"
#include "ui/GridColor.h"
#include "ui/TDBrBitBtn.h"
#include "ui/TrDBGrid.h"

#include "reports/PreviewReport.h"
#include "reports/TrNewQRPreview.h"
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// One day before the working date, on which the dialog opens, so a test has to move the dialog's
// date here before it fills from repricings.
const QDate kRepricingDay(2024, 3, 14);

// The CODE and AMOUNT of every row of the print list, "code amount" in list order.
QStringList cardRows(TFormBarCode &dlg)
{
    QStringList rows;
    ds::MemTable &cards = dlg.Cards;
    // The walk leaves the table's cursor past the last row. A caller that reads a field afterwards
    // has to position the table again, as the tests do with first().
    for (cards.first(); !cards.eof(); cards.next())
        rows << QStringLiteral("%1 %2").arg(
            cards.fieldByName(QStringLiteral("CODE"))->asString(),
            QString::number(cards.fieldByName(QStringLiteral("AMOUNT"))->asFloat()));
    return rows;
}

// How many labels carry each code.
QMap<QString, int> labelsByCode(const TQRLabelForm &form)
{
    // A code without labels gets no entry at all. Callers read the map with value(), which gives 0
    // for a missing key.
    QMap<QString, int> counts;
    for (const LabelEntry &e : form.labels())
        ++counts[e.code];
    return counts;
}

// The tests expect one drawing per label, its barcode, so this number stands for the labels laid
// on the page.
int drawingCount(const report::PreparedPage &page)
{
    int n = 0;
    for (const report::PageItem &item : page.items())
        if (std::holds_alternative<report::DrawingItem>(item))
            ++n;
    return n;
}

// Rectangles in millimetres, in the order the page holds its items. The column test depends on
// that order to tell that labels run down a column before the next one starts.
QList<QRectF> drawingRects(const report::PreparedPage &page)
{
    QList<QRectF> rects;
    for (const report::PageItem &item : page.items())
        if (const auto *d = std::get_if<report::DrawingItem>(&item))
            rects << d->rect;
    return rects;
}

// The rows of an image that hold anything dark, as runs [first, last] from the top.
QList<QPair<int, int>> darkRowRuns(const QImage &image)
{
    // For example, dark rows 3, 4, 5 and 9 give the runs [3, 5] and [9, 9]. Both ends are
    // inclusive, so the length of a run is last - first + 1.
    QList<QPair<int, int>> runs;
    for (int y = 0; y < image.height(); ++y) {
        bool dark = false;
        // One pixel darker than mid grey settles the row, and the scan of that row stops there.
        for (int x = 0; x < image.width() && !dark; ++x)
            dark = qGray(image.pixel(x, y)) < 128;
        if (!dark)
            continue;
        // A row directly below the last run extends it; after a blank row a new run starts.
        if (!runs.isEmpty() && runs.last().second == y - 1)
            runs.last().second = y;
        else
            runs.append({y, y});
    }
    return runs;
}

} // namespace

// Qt Test calls the private slots as tests, with initTestCase once at the start and init and
// cleanup around every test function and every data row. A slot ending in _data supplies the rows
// of the test with the same name. Each row therefore has its own shop, and a changed style or code
// does not carry over to the next.
class TestLabels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shouldOpenWithStyleDateAndAllConsignors();
    void shouldListReceiptsTwiceWhenFilledTwice();
    void shouldShowEveryColumnOfTheListAtOnce();
    void shouldCountHalvesToEvenAndGreyRowsOfNoLabel_data();
    void shouldCountHalvesToEvenAndGreyRowsOfNoLabel();
    void shouldAddByHandWholePartAndRecountOnFill();
    void shouldFillRepricingsAndStockWithTheGoodsState();
    void shouldDeleteOneAndAll();
    void shouldExpandPlaceholders_data();
    void shouldExpandPlaceholders();
    void shouldPrintEmptyFooterWithBarcodes();
    void shouldChooseSymbologyByBarType_data();
    void shouldChooseSymbologyByBarType();
    void shouldListCodesTheSymbologyCannotCarry();
    void shouldRefuseSymbolsWiderThanTheLabel();
    void shouldLayLabelsInColumnsOnA4_data();
    void shouldLayLabelsInColumnsOnA4();
    void shouldShortenTheBarsSoTheDigitsShow_data();
    void shouldShortenTheBarsSoTheDigitsShow();
    void shouldSaveLabelsAsPdfThatScans();
    void shouldOpenFromTheProgram();

private:
    // Kept out of the slots section, otherwise Qt Test would try to treat it as a test.
    std::unique_ptr<TFormBarCode> makeDialog();

    // Declared before m_shop and so destroyed after it: the environment lasts for the whole run,
    // the shops come and go within it.
    std::unique_ptr<DbTestEnv> m_env;
    std::unique_ptr<LabelTestShop> m_shop;
};

void TestLabels::initTestCase()
{
    // The tests type "1,7" and expect "100,00" and "19,0 мм", all with a decimal comma. The
    // default locale is set before any dialog exists.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    m_env = std::make_unique<DbTestEnv>();
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    SetApplicationTitle(QStringLiteral("Магазин"));
}

void TestLabels::init()
{
    m_shop = std::make_unique<LabelTestShop>(QStringLiteral("labels"));
}

void TestLabels::cleanup()
{
    // The dialog is a local of the test function and is already destroyed here, so it never
    // outlives the data module it was given by reference.
    m_shop.reset();
}

// The dialog works on the data module of the current shop and belongs to the caller. It has no
// parent, so the returned pointer alone keeps it alive.
std::unique_ptr<TFormBarCode> TestLabels::makeDialog()
{
    auto dlg = std::make_unique<TFormBarCode>(nullptr, m_shop->dm());
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    // A window that does not become active gives only a warning here. A test that types into a
    // field may then fail later, and this message points to the cause.
    if (!QTest::qWaitForWindowActive(dlg.get()))
        qWarning("the label dialog did not become active");
    return dlg;
}

void TestLabels::shouldOpenWithStyleDateAndAllConsignors()
{
    auto dlg = makeDialog();
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Печать ярлыков"));
    QCOMPARE(dlg->BitBtn1->text(), QStringLiteral("Печать..."));
    QCOMPARE(dlg->RxDBLookupCombo1->displayText(), QStringLiteral("Стандартный"));
    QCOMPARE(dlg->DateEdit1->date(), LabelTestShop::workDate());
    QCOMPARE(dlg->Client->displayText(), QStringLiteral("(Все)"));
    // The fill from stock works for one consignor, so its button stays disabled while "(Все)" is
    // shown. The test of the stock fill checks that it is enabled once a consignor is chosen.
    QVERIFY(!dlg->rBitBtn4->isEnabled());
    QCOMPARE(dlg->CountCard->text(), QStringLiteral("0"));
    QVERIFY(dlg->Cards.isEmpty());
    // Every good is offered by hand, the first one chosen.
    QCOMPARE(dlg->Good->listCount(), 3);
    QVERIFY(!dlg->Good->keyValue().isNull());
}

void TestLabels::shouldShowEveryColumnOfTheListAtOnce()
{
    m_shop->receive(m_shop->kettle, 3, 100);
    auto dlg = makeDialog();
    // The smallest size the dialog allows is the tightest case for the columns; if they fit here,
    // a wider window has room too.
    dlg->resize(dlg->minimumSize());
    QTest::mouseClick(dlg->rBitBtn1, Qt::LeftButton);
    // Lets the pending resize and layout events run, so the widths measured below are the settled
    // ones.
    QCoreApplication::processEvents();
    // The amount and the price in view beside the code and the name, without scrolling.
    TrDBGrid *grid = dlg->RxDBGrid1;
    const int viewport = grid->viewport()->width();
    QStringList shown;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        shown << grid->model()->headerData(c, Qt::Horizontal).toString();
        // The right edge of a column is its position in the viewport plus its width: a column at
        // 200 that is 80 wide ends at 280 and passes in a viewport of 300. A grid scrolled
        // sideways or a column pushed out of view fails with the numbers in the message.
        QVERIFY2(grid->columnViewportPosition(c) + grid->columnWidth(c) <= viewport,
                 qPrintable(QStringLiteral("%1 ends at %2 of %3")
                                .arg(shown.last())
                                .arg(grid->columnViewportPosition(c) + grid->columnWidth(c))
                                .arg(viewport)));
    }
    // Hidden columns were skipped, so this fixes both which columns are visible and their order in
    // the model.
    QCOMPARE(shown, (QStringList{"Код", "Наименование", "Кол-во", "Цена"}));
}

void TestLabels::shouldListReceiptsTwiceWhenFilledTwice()
{
    m_shop->receive(m_shop->kettle, 3, 100);
    m_shop->receive(m_shop->iron, 2, 250);
    // Received on another day than the dialog's date, so the first two fills must leave it out: 3
    // + 2 = 5 labels, not 6.
    m_shop->receive(m_shop->table, 1, 80, QDate(2024, 3, 1));
    auto dlg = makeDialog();
    QTest::mouseClick(dlg->rBitBtn1, Qt::LeftButton);
    QCOMPARE(cardRows(*dlg), (QStringList{"1-1 3", "1-2 2"}));
    QCOMPARE(dlg->CountCard->text(), QStringLiteral("5"));
    QTest::mouseClick(dlg->rBitBtn1, Qt::LeftButton);
    // A fill appends to the list and does not merge equal goods: the same two rows come again and
    // the count goes from 5 to 10.
    QCOMPARE(cardRows(*dlg), (QStringList{"1-1 3", "1-2 2", "1-1 3", "1-2 2"}));
    QCOMPARE(dlg->CountCard->text(), QStringLiteral("10"));
    // The price is the good's current one.
    dlg->Cards.first();
    QCOMPARE(dlg->Cards.fieldByName(QStringLiteral("PRICE"))->asFloat(), 100.0);
    QCOMPARE(dlg->Cards.fieldByName(QStringLiteral("NAME"))->asString(), QStringLiteral("Чайник"));
    QCOMPARE(dlg->Cards.fieldByName(QStringLiteral("ARTICLE"))->asString(), QStringLiteral("А-7"));
    QCOMPARE(dlg->Cards.fieldByName(QStringLiteral("PRODUCER"))->asInteger(), 1);

    // One consignor only: its goods.
    dlg->DeleteAll();
    dlg->Client->setKeyValue(2);
    // The test calls the change handler itself after setting the key, so the consignor is taken
    // over before the fill.
    dlg->ClientChange();
    // The day the table was received; on the working date consignor 2 has no receipts and the list
    // would stay empty.
    dlg->DateEdit1->setDate(QDate(2024, 3, 1));
    QTest::mouseClick(dlg->rBitBtn1, Qt::LeftButton);
    QCOMPARE(cardRows(*dlg), (QStringList{"2-1 1"}));
}

void TestLabels::shouldCountHalvesToEvenAndGreyRowsOfNoLabel_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("labels");
    // A tie goes to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2, 3.5 gives 4.
    // Rounding ties up would give 1, 2, 3 and 4 instead. These four amounts are exact in binary,
    // so they are true ties; 0.4 and 2.6 are ordinary rounding.
    QTest::newRow("0.4 prints none") << 0.4 << 0;
    QTest::newRow("0.5 to even 0") << 0.5 << 0;
    QTest::newRow("1.5 to even 2") << 1.5 << 2;
    QTest::newRow("2.5 to even 2") << 2.5 << 2;
    QTest::newRow("3.5 to even 4") << 3.5 << 4;
    QTest::newRow("2.6 up") << 2.6 << 3;
}

void TestLabels::shouldCountHalvesToEvenAndGreyRowsOfNoLabel()
{
    QFETCH(double, amount);
    QFETCH(int, labels);
    m_shop->receive(m_shop->kettle, amount, 100);
    m_shop->receive(m_shop->iron, 7, 100); // the current row, drawn selected
    auto dlg = makeDialog();
    QTest::mouseClick(dlg->rBitBtn1, Qt::LeftButton);
    // The iron always adds its 7, so an amount of 2.5 must show 2 + 7 = 9.
    QCOMPARE(dlg->CountCard->text(), QString::number(labels + 7));
    std::unique_ptr<TQRLabelForm> form = dlg->CreateLabelForm();
    QCOMPARE(labelsByCode(*form).value(QStringLiteral("1-1")), labels);
    QCOMPARE(labelsByCode(*form).value(QStringLiteral("1-2")), 7);

    // The row of the kettle (the first) is grey exactly when it prints no label.
    dlg->Cards.last();
    // The iron's row has just been made current, because a selected row is drawn in the
    // selection's colour and the kettle's own background could not be read.
    TrDBGrid *grid = dlg->RxDBGrid1;
    QApplication::processEvents();
    const QImage shot = grid->viewport()->grab().toImage();
    // The column is found by its title, so the test does not depend on the order of the columns.
    int nameColumn = -1;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() ==
            QStringLiteral("Наименование"))
            nameColumn = c;
    QVERIFY(nameColumn >= 0);
    const QRect cell = grid->visualRect(grid->model()->index(0, nameColumn));
    QVERIFY(cell.isValid());
    // Right of the name, where the cell shows its background.
    const QColor background =
        shot.pixelColor(std::min(cell.right(), shot.width() - 1) - 3, cell.center().y());
    // Resolved through the grid's own palette, so it is the same colour the grid would paint with
    // under the current style.
    const QColor face = gridcolor::ColorFromCode(gridcolor::clBtnFace, grid->palette());
    // Compares two truths, so it fails both ways: when a row without labels is not grey, and when
    // a row with labels is.
    QCOMPARE(background == face, labels == 0);
}

void TestLabels::shouldAddByHandWholePartAndRecountOnFill()
{
    m_shop->receive(m_shop->kettle, 5, 100);
    auto dlg = makeDialog();
    dlg->Good->setKeyValue(m_shop->iron);
    dlg->GoodChange();
    // GOODSTATE of the iron: nothing in stock, so nothing to add until a number is typed.
    QCOMPARE(dlg->GoodAmount->value(), 0.0);
    QVERIFY(!dlg->rBitBtn5->isEnabled());
    dlg->Good->setKeyValue(m_shop->kettle);
    dlg->GoodChange();
    // Choosing a good offers its stock as the number to add, here the 5 just received.
    QCOMPARE(dlg->GoodAmount->value(), 5.0);
    QVERIFY(dlg->rBitBtn5->isEnabled());
    // With the whole text selected, the typed number replaces the 5 instead of being added to its
    // digits.
    dlg->GoodAmount->setFocus();
    dlg->GoodAmount->selectAll();
    QTest::keyClicks(dlg->GoodAmount, QStringLiteral("1,7"));
    QVERIFY(dlg->rBitBtn5->isEnabled());
    QTest::mouseClick(dlg->rBitBtn5, Qt::LeftButton);
    QCOMPARE(cardRows(*dlg), (QStringList{"1-1 1.7"}));
    // Adding by hand counts the whole part, 1 for 1.7, although the row keeps the 1.7 itself.
    QCOMPARE(dlg->CountCard->text(), QStringLiteral("1"));
    dlg->Cards.first();
    QCOMPARE(dlg->Cards.fieldByName(QStringLiteral("PRICE"))->asFloat(), 100.0);
    QCOMPARE(dlg->Cards.fieldByName(QStringLiteral("NAME"))->asString(), QStringLiteral("Чайник"));
    // A fill counts every row again, the 1.7 as 2.
    QTest::mouseClick(dlg->rBitBtn1, Qt::LeftButton);
    // The receipt adds 5 to the recounted 2, which makes 7. Keeping the earlier 1 would show 6.
    QCOMPARE(dlg->CountCard->text(), QStringLiteral("7"));
    dlg->GoodAmount->setFocus();
    dlg->GoodAmount->selectAll();
    // A typed zero disables the button just as an empty stock did above.
    QTest::keyClick(dlg->GoodAmount, Qt::Key_0);
    QVERIFY(!dlg->rBitBtn5->isEnabled());
}

void TestLabels::shouldFillRepricingsAndStockWithTheGoodsState()
{
    // All three goods arrive on 1 March and only two of them are repriced on the 14th. The iron,
    // with no new price, must be missing from the repricing fill and present in the stock fill.
    m_shop->receive(m_shop->kettle, 5, 100, QDate(2024, 3, 1));
    m_shop->receive(m_shop->iron, 2, 200, QDate(2024, 3, 1));
    m_shop->receive(m_shop->table, 4, 50, QDate(2024, 3, 1));
    m_shop->shop().addPrice(m_shop->kettle, kRepricingDay, 120);
    m_shop->shop().addPrice(m_shop->table, kRepricingDay, 60);
    auto dlg = makeDialog();
    // The dialog opens on 15 March, when nothing was repriced.
    dlg->DateEdit1->setDate(kRepricingDay);
    QTest::mouseClick(dlg->rBitBtn3, Qt::LeftButton);
    // The amount and the price are the goods' state now.
    QCOMPARE(cardRows(*dlg), (QStringList{"1-1 5", "2-1 4"}));
    dlg->Cards.first();
    // The kettle came in at 100 and was repriced to 120; the label carries the later price.
    QCOMPARE(dlg->Cards.fieldByName(QStringLiteral("PRICE"))->asFloat(), 120.0);
    QCOMPARE(dlg->CountCard->text(), QStringLiteral("9"));

    dlg->DeleteAll();
    dlg->Client->setKeyValue(1);
    dlg->ClientChange();
    QVERIFY(dlg->rBitBtn4->isEnabled());
    QTest::mouseClick(dlg->rBitBtn4, Qt::LeftButton);
    // The date still stands at 14 March, yet goods received on the 1st are listed: the stock fill
    // goes by what the consignor has now, 5 + 2 = 7 labels.
    QCOMPARE(cardRows(*dlg), (QStringList{"1-1 5", "1-2 2"}));
    QCOMPARE(dlg->CountCard->text(), QStringLiteral("7"));
    // The goods offered by hand are the consignor's.
    QCOMPARE(dlg->Good->listCount(), 2);
    // This button clears the consignor, which takes away the stock fill and offers the goods of
    // both consignors again.
    QTest::mouseClick(dlg->rSpeedButton1, Qt::LeftButton);
    QVERIFY(!dlg->rBitBtn4->isEnabled());
    QCOMPARE(dlg->Good->listCount(), 3);
}

void TestLabels::shouldDeleteOneAndAll()
{
    m_shop->receive(m_shop->kettle, 3, 100);
    // An amount that prints no label, so the row is in the list but adds nothing to the count of
    // 3.
    m_shop->receive(m_shop->iron, 0.4, 100);
    auto dlg = makeDialog();
    QTest::mouseClick(dlg->rBitBtn1, Qt::LeftButton);
    QCOMPARE(dlg->CountCard->text(), QStringLiteral("3"));
    // The delete works on the current row, so the cursor is put on the kettle first.
    dlg->Cards.first();
    QCOMPARE(dlg->DBActionButton1->text(), QStringLiteral("&Удалить один"));
    QCOMPARE(dlg->rBitBtn2->text(), QStringLiteral("Удалить &все"));
    // The delete asks first (the standard delete action).
    QStringList asked;
    // The handler has to be in place before the click, because a modal box holds the click until
    // it is answered.
    whenModal<QMessageBox>([&asked](QMessageBox *box) {
        asked << box->text();
        // button() returns null for a button the box does not have, so the handler takes Yes where
        // it exists and OK otherwise.
        box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click()
                                      : box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(dlg->DBActionButton1, Qt::LeftButton);
    QCOMPARE(cardRows(*dlg), (QStringList{"1-2 0.4"}));
    QCOMPARE(dlg->CountCard->text(), QStringLiteral("0"));
    QTest::mouseClick(dlg->rBitBtn1, Qt::LeftButton);
    // The fill adds both receipts to the row that was left: 0.4, 3 and 0.4 round to 0 + 3 + 0 = 3.
    QCOMPARE(dlg->CountCard->text(), QStringLiteral("3"));
    QTest::mouseClick(dlg->rBitBtn2, Qt::LeftButton);
    QVERIFY(dlg->Cards.isEmpty());
    QCOMPARE(dlg->CountCard->text(), QStringLiteral("0"));
}

void TestLabels::shouldExpandPlaceholders_data()
{
    QTest::addColumn<QString>("header");
    // The expected texts stand in list order, which is the order the goods are received in.
    QTest::addColumn<QStringList>("texts"); // kettle, iron
    // A price is written with two decimals, a comma and no thousands separator: 2500.5 becomes
    // 2500,50. The iron has no article, so its placeholder becomes empty and the space after
    // "Арт." stays.
    QTest::newRow("the standard header")
        << QStringLiteral("<Товар>\r\nАрт. <Артикул>\r\nЦена: <Цена> руб.")
        << QStringList{"Чайник\r\nАрт. А-7\r\nЦена: 100,00 руб.",
                       "Утюг\r\nАрт. \r\nЦена: 2500,50 руб."};
    QTest::newRow("producer, empty without one")
        << QStringLiteral("Пр-во: <Пр-ль>") << QStringList{"Пр-во: Заря", "Пр-во: "};
    QTest::newRow("no placeholders, the same text")
        << QStringLiteral("Магазин «Мир»") << QStringList{"Магазин «Мир»", "Магазин «Мир»"};
    // The match depends on case: <товар> stays as it is written, while both <Товар> are replaced,
    // not just the first.
    QTest::newRow("matched exactly, twice")
        << QStringLiteral("<товар> <Товар><Товар>")
        << QStringList{"<товар> ЧайникЧайник", "<товар> УтюгУтюг"};
}

void TestLabels::shouldExpandPlaceholders()
{
    QFETCH(QString, header);
    QFETCH(QStringList, texts);
    m_shop->receive(m_shop->kettle, 1, 100);
    m_shop->receive(m_shop->iron, 1, 2500.5);
    // STRING1 holds the header. The style is changed before the label form is created, since the
    // form takes its style at that point.
    m_shop->setStyle({{QStringLiteral("STRING1"), header}});
    auto dlg = makeDialog();
    QTest::mouseClick(dlg->rBitBtn1, Qt::LeftButton);
    std::unique_ptr<TQRLabelForm> form = dlg->CreateLabelForm();
    QCOMPARE(form->labels().size(), 2);
    QCOMPARE(form->labels().at(0).header, texts.at(0));
    QCOMPARE(form->labels().at(1).header, texts.at(1));
    // The report prints the header of each label.
    std::shared_ptr<report::PreparedReport> prepared = form->prepare();
    QCOMPARE(prepared->pageCount(), 1);
    QStringList printed;
    for (const report::PageItem &item : prepared->page(0)->items())
        if (const auto *t = std::get_if<report::TextItem>(&item))
            printed << t->text;
    // Only the first label's header is looked for on the page. The line breaks of both sides are
    // brought to a plain \n before comparing, because the page may hold a line separator where the
    // header has \r\n.
    QString first = texts.at(0);
    first.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    bool found = false;
    for (QString p : printed) {
        p.replace(QChar::LineSeparator, QLatin1Char('\n'));
        p.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        found = found || p == first;
    }
    // On failure the message shows every text found on the page.
    QVERIFY2(found, qPrintable(printed.join(QStringLiteral(" | "))));
}

void TestLabels::shouldPrintEmptyFooterWithBarcodes()
{
    m_shop->receive(m_shop->kettle, 2, 100);
    m_shop->receive(m_shop->iron, 1, 100);
    m_shop->setStyle({{QStringLiteral("STRING2"), QString()}});
    auto dlg = makeDialog();
    QTest::mouseClick(dlg->rBitBtn1, Qt::LeftButton);
    std::unique_ptr<TQRLabelForm> form = dlg->CreateLabelForm();
    QCOMPARE(form->labels().size(), 3);
    for (const LabelEntry &e : form->labels())
        QVERIFY(e.footer.isEmpty());
    // Labels follow the list, each row repeated by its amount: the kettle's two are at 0 and 1,
    // the iron's one at 2.
    QCOMPARE(form->labels().at(2).code, QStringLiteral("1-2"));
    // An empty footer takes no height at all, which is what gives the barcode the room down to the
    // edge.
    QCOMPARE(form->footerRectMm().height(), 0.0);
    // The barcode takes the rest of the label down to its bottom.
    QCOMPARE(form->barcodeRectMm().bottom(), 30.0);
    std::shared_ptr<report::PreparedReport> prepared = form->prepare();
    QCOMPARE(drawingCount(*prepared->page(0)), 3);
    QVERIFY(form->refusedCodes().isEmpty());
}

void TestLabels::shouldChooseSymbologyByBarType_data()
{
    QTest::addColumn<int>("barType");
    QTest::addColumn<int>("symbology");
    QTest::newRow("Codabar") << 0 << int(barcode::Symbology::Codabar);
    QTest::newRow("EAN-13") << 13 << int(barcode::Symbology::Ean13);
    QTest::newRow("Code 128 C") << 1283 << int(barcode::Symbology::Code128C);
    QTest::newRow("Code 39") << 39 << int(barcode::Symbology::Code39);
    // Any number without a symbology of its own falls back to Code 39. 1284 lies right beside
    // 1283, which has one, so the match is on the exact number and not on a range.
    QTest::newRow("unknown 77 prints Code 39") << 77 << int(barcode::Symbology::Code39);
    QTest::newRow("unknown 1284 prints Code 39") << 1284 << int(barcode::Symbology::Code39);
}

void TestLabels::shouldChooseSymbologyByBarType()
{
    QFETCH(int, barType);
    QFETCH(int, symbology);
    // The database refuses other values; an older one may hold them.
    LabelStyle style = LabelStyle::fromCurrentRow(m_shop->dm().BarStyle, m_shop->dm().TextStyle);
    // Changes only the style in memory, so a value the database would refuse still reaches the
    // form.
    style.barType = barType;
    TQRLabelForm form(style);
    QCOMPARE(int(form.symbology()), symbology);
}

void TestLabels::shouldListCodesTheSymbologyCannotCarry()
{
    // Cyrillic letters have no place in the Code 128 character sets, so this code cannot be
    // encoded as it stands.
    m_shop->setCode(m_shop->iron, QStringLiteral("ЧАЙ-1"));
    m_shop->setStyle({{QStringLiteral("BARTYPE"), 1282}});
    m_shop->receive(m_shop->kettle, 1, 100);
    m_shop->receive(m_shop->iron, 3, 100);
    auto dlg = makeDialog();
    QTest::mouseClick(dlg->rBitBtn1, Qt::LeftButton);
    std::shared_ptr<report::PreparedReport> prepared = dlg->PrepareLabels();
    // The iron has three labels but gives one entry: a refused code is listed once, not once per
    // label.
    QCOMPARE(dlg->LastRefused.size(), 1);
    QCOMPARE(dlg->LastRefused.at(0).code, QStringLiteral("ЧАЙ-1"));
    QVERIFY(!dlg->LastRefused.at(0).reason.isEmpty());
    // The good by its code and its name.
    QVERIFY2(dlg->RefusedText().contains(QStringLiteral("ЧАЙ-1 «Утюг» — ")),
             qPrintable(dlg->RefusedText()));
    // Its labels still print, with the marked code.
    QCOMPARE(drawingCount(*prepared->page(0)), 4);

    // "Печать..." lists it before the labels go on.
    QString warning;
    // The handlers are nested in the order the windows appear. The one for the preview is
    // registered before accept(), because accepting the warning lets the printing go on and open
    // the preview.
    whenModal<QMessageBox>([&warning](QMessageBox *box) {
        warning = box->text();
        whenModal<TrNewQRPreview>([](TrNewQRPreview *preview) { preview->close(); });
        box->accept();
    });
    QTest::mouseClick(dlg->BitBtn1, Qt::LeftButton);
    QVERIFY(warning.contains(QStringLiteral("ЧАЙ-1")));
    // The warning and the preview are both closed by now; the dialog itself stays open for further
    // printing.
    QVERIFY(dlg->isVisible());
}

void TestLabels::shouldRefuseSymbolsWiderThanTheLabel()
{
    // Ten columns: labels 19 mm wide. Code 128 A at 0.2 mm a module: "1-1" takes 17.6 mm with
    // its quiet zones, a thirteen-character code 39.6 mm.
    m_shop->setStyle({{QStringLiteral("NUMCOLS"), 10}, {QStringLiteral("COLSPACE"), 0}});
    // The widths follow from the modules. "1-1" takes 88: two quiet zones of 10, the start, three
    // characters and the check at 11 each, and the stop at 13, so 88 x 0.2 = 17.6 mm. Thirteen
    // characters make 198 modules, or 39.6 mm. The label has (210 - 20) / 10 = 19 mm, so the first
    // fits and the second does not.
    m_shop->setCode(m_shop->iron, QStringLiteral("1234567890-12"));
    m_shop->receive(m_shop->kettle, 1, 100);
    m_shop->receive(m_shop->iron, 2, 100);
    auto dlg = makeDialog();
    QTest::mouseClick(dlg->rBitBtn1, Qt::LeftButton);
    std::shared_ptr<report::PreparedReport> prepared = dlg->PrepareLabels();
    QCOMPARE(dlg->LastRefused.size(), 1);
    QCOMPARE(dlg->LastRefused.at(0).code, QStringLiteral("1234567890-12"));
    QVERIFY2(dlg->LastRefused.at(0).reason.contains(QStringLiteral("19,0 мм")),
             qPrintable(dlg->LastRefused.at(0).reason));
    // The refused labels keep their place on the sheet: one of the kettle and two of the iron.
    QCOMPARE(drawingCount(*prepared->page(0)), 3);

    // Wide enough in three columns.
    m_shop->setStyle({{QStringLiteral("NUMCOLS"), 3}});
    // Three columns without gaps give (210 - 20) / 3 = 63.3 mm, more than the 39.6 mm needed. The
    // same dialog picks up the changed style, and the earlier refusal must not remain in
    // LastRefused.
    dlg->PrepareLabels();
    QVERIFY(dlg->LastRefused.isEmpty());
}

void TestLabels::shouldLayLabelsInColumnsOnA4_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("rowSpace");
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<int>("perColumn");
    QTest::addColumn<int>("perPage");
    // Nine labels of 30 mm take 270 mm of the 297 mm sheet, and a tenth would need 300 mm. Three
    // columns of nine make 27.
    QTest::newRow("3 x 30 mm portrait") << 3 << 30 << 0 << "0" << 9 << 27;
    // With the gap a label takes 35 mm from one top to the next, which leaves seven in a column
    // and 7 x 3 = 21 on the page.
    QTest::newRow("3 x 30 mm with 5 mm gaps") << 3 << 30 << 5 << "0" << 7 << 21;
    // On its side the sheet is 210 mm high: four labels take 160 mm, and a fifth would leave only
    // 10 mm for both margins. Two columns of four make 8.
    QTest::newRow("2 x 40 mm landscape") << 2 << 40 << 0 << "1" << 4 << 8;
    // Zero columns are laid out as one, so the page holds a single column of nine.
    QTest::newRow("no column count prints one") << 0 << 30 << 0 << "0" << 9 << 9;
}

void TestLabels::shouldLayLabelsInColumnsOnA4()
{
    QFETCH(int, columns);
    QFETCH(int, height);
    QFETCH(int, rowSpace);
    QFETCH(QString, orientation);
    QFETCH(int, perColumn);
    QFETCH(int, perPage);
    m_shop->setStyle({{QStringLiteral("NUMCOLS"), columns},
                      {QStringLiteral("HEIGHT"), height},
                      {QStringLiteral("ROWSPACE"), rowSpace},
                      {QStringLiteral("COLSPACE"), 4},
                      {QStringLiteral("ORIENTATION"), orientation}});
    // One label more than a page holds, for example 28 against 27: the first page must be full and
    // the second must have exactly one.
    m_shop->receive(m_shop->kettle, perPage + 1, 100);
    auto dlg = makeDialog();
    QTest::mouseClick(dlg->rBitBtn1, Qt::LeftButton);
    std::unique_ptr<TQRLabelForm> form = dlg->CreateLabelForm();
    std::shared_ptr<report::PreparedReport> prepared = form->prepare();
    QCOMPARE(prepared->pageCount(), 2);
    QCOMPARE(prepared->title(), QStringLiteral("Ярлыки"));
    const QSizeF paper = prepared->pageSettings().paperSizeMm();
    QCOMPARE(paper, orientation == "1" ? QSizeF(297, 210) : QSizeF(210, 297));
    const QList<QRectF> rects = drawingRects(*prepared->page(0));
    QCOMPARE(rects.size(), perPage);
    QCOMPARE(drawingCount(*prepared->page(1)), 1);
    QSet<int> lefts;
    QSet<int> tops;
    for (const QRectF &r : rects) {
        // Positions are rounded to a tenth of a millimetre, so that labels of one column or row
        // count as one place despite small differences in the fractions.
        lefts.insert(qRound(r.left() * 10));
        tops.insert(qRound(r.top() * 10));
    }
    const int usedColumns = std::max(1, columns);
    QCOMPARE(int(lefts.size()), usedColumns);
    QCOMPARE(int(tops.size()), perColumn);
    // Filled column by column, from the top left corner of the printable area.
    const double width = (paper.width() - 20 - (usedColumns - 1) * 4.0) / usedColumns;
    // For three columns this is (210 - 20 - 2 x 4) / 3 = 60.67 mm, and for two columns on the
    // landscape sheet (297 - 20 - 4) / 2 = 136.5 mm.
    QCOMPARE(form->labelWidthMm(), width);
    QVERIFY(qAbs(rects.at(0).left() - 10) < 0.01);
    // The second label has the same left edge and lies one step lower, so the filling goes down
    // the column before it goes across.
    QVERIFY(qAbs(rects.at(1).left() - 10) < 0.01);
    QVERIFY(qAbs(rects.at(1).top() - rects.at(0).top() - (height + rowSpace)) < 0.01);
    // The label at index perColumn is the first of the second column, in the three-column case at
    // 10 + 60.67 + 4 = 74.67 mm. With one column the list ends before that index, so the check is
    // left out.
    if (usedColumns > 1)
        QVERIFY(qAbs(rects.at(perColumn).left() - (10 + width + 4)) < 0.01);
}

void TestLabels::shouldShortenTheBarsSoTheDigitsShow_data()
{
    QTest::addColumn<int>("barHeight");
    QTest::addColumn<bool>("shortened");
    // The standard style: a 30 mm label, three lines above the barcode and one below leave
    // less than 15 mm of bars and the digits.
    QTest::newRow("15 mm bars in the standard style") << 15 << true;
    QTest::newRow("8 mm bars fit as they are") << 8 << false;
}

void TestLabels::shouldShortenTheBarsSoTheDigitsShow()
{
    QFETCH(int, barHeight);
    QFETCH(bool, shortened);
    // SHOWCODE set to "1" puts the digits under the bars, and they take their height from the same
    // area.
    m_shop->setStyle({{QStringLiteral("BARHEIGHT"), barHeight}, {QStringLiteral("SHOWCODE"), "1"}});
    m_shop->receive(m_shop->kettle, 1, 100);
    auto dlg = makeDialog();
    QTest::mouseClick(dlg->rBitBtn1, Qt::LeftButton);
    std::unique_ptr<TQRLabelForm> form = dlg->CreateLabelForm();
    const QRectF area = form->barcodeRectMm();
    // Confirms that each row really is the case it claims: for 15 mm bars the area must be lower
    // than 18 mm, for 8 mm bars at least 11 mm.
    QCOMPARE(area.height() < barHeight + 3, shortened);
    std::shared_ptr<report::PreparedReport> prepared = form->prepare();
    const QList<QRectF> rects = drawingRects(*prepared->page(0));
    QCOMPARE(rects.size(), 1);

    // The sheet at 300 dpi, the barcode area cut out of it.
    constexpr double dotsPerMm = 300 / 25.4;
    // 300 dpi is 11.81 dots per millimetre, so the A4 sheet becomes 2480 x 3508 dots.
    QImage sheet(qRound(210 * dotsPerMm), qRound(297 * dotsPerMm), QImage::Format_RGB32);
    sheet.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    sheet.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    // A new QImage holds undefined pixels; without the fill they could be taken for dark rows.
    sheet.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is read.
        QPainter painter(&sheet);
        report::PageRenderer(*prepared).drawPage(painter, 0, QRectF(sheet.rect()), false);
    }
    const QRectF r = rects.at(0);
    // The page was drawn over the whole sheet from its corner, so millimetres turn into dots by
    // the factor alone, with no offset.
    const QImage cut =
        sheet.copy(QRect(qRound(r.left() * dotsPerMm), qRound(r.top() * dotsPerMm),
                         qRound(r.width() * dotsPerMm), qRound(r.height() * dotsPerMm)));
    // The bars, then the digits under them, both inside the area.
    const QList<QPair<int, int>> runs = darkRowRuns(cut);
    // The bars make the first run, and a blank gap separates them from the digits. Without the
    // digits, or with digits touching the bars, there would be a single run.
    QVERIFY2(runs.size() >= 2, qPrintable(QString::number(runs.size())));
    // Both ends belong to the run, hence the + 1: rows 10 to 99 are 90 dots, or 7.6 mm.
    const double barsMm = (runs.at(0).second - runs.at(0).first + 1) / dotsPerMm;
    // Shortened bars must lose more than half a millimetre but still fill at least half of the
    // area. Bars that fit must keep their height to within 0.1 mm, a little over one dot (0.085
    // mm).
    if (shortened)
        QVERIFY2(barsMm < barHeight - 0.5 && barsMm >= area.height() / 2,
                 qPrintable(QString::number(barsMm)));
    else
        QVERIFY2(qAbs(barsMm - barHeight) <= 0.1, qPrintable(QString::number(barsMm)));
    // At least the last row of the area must be blank. Digits cut off at the edge would leave it
    // dark.
    QVERIFY2(runs.last().second < cut.height() - 1, "the digits run into the area's edge");
    // Measured from the second run to the last, since the digits may fall into more than one run.
    // More than 1.5 mm means at least 18 dots.
    QVERIFY((runs.last().second - runs.at(1).first) / dotsPerMm > 1.5); // digits, not a speck
}

void TestLabels::shouldSaveLabelsAsPdfThatScans()
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    // The scan needs two external programs; where either is missing the test is skipped and not
    // failed.
    if (pdftoppm.isEmpty() || zbarimg.isEmpty())
        QSKIP("pdftoppm and zbarimg are not installed (scripts/setup.sh)");
    m_shop->setCode(m_shop->table, QStringLiteral("4006381333931"));
    m_shop->setStyle({{QStringLiteral("STRING2"), QString()}});
    m_shop->receive(m_shop->kettle, 1, 100);
    m_shop->receive(m_shop->iron, 1, 250);
    m_shop->receive(m_shop->table, 1, 80);
    auto dlg = makeDialog();
    QTest::mouseClick(dlg->rBitBtn1, Qt::LeftButton);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("labels.pdf"));
    // The labels come up in the preview, from where they are saved as a PDF.
    QString title;
    // Registered before the click that opens the preview. The title is captured by reference and
    // read only after that click has returned, when the preview is closed.
    whenModal<TrNewQRPreview>([file, &title](TrNewQRPreview *preview) {
        PreviewReport *shown = preview->currentReport();
        title = shown ? shown->title() : QString();
        preview->saveTo(file, QString());
        preview->close();
    });
    QTest::mouseClick(dlg->BitBtn1, Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Ярлыки"));
    QVERIFY(QFileInfo::exists(file));
    QVERIFY(dlg->isVisible());
    // Printing leaves the list as it was, so the same labels can be printed again.
    QCOMPARE(dlg->Cards.recordCount(), 3);

    QProcess render;
    render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                            QStringLiteral("-png"), file, dir.filePath(QStringLiteral("sheet"))});
    QVERIFY(render.waitForFinished(60000));
    QCOMPARE(render.exitCode(), 0);
    // pdftoppm adds the page number to the given prefix, so the image is found by a pattern. A
    // second match would mean that the three labels had spilled onto another page.
    const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("sheet*.png")});
    QCOMPARE(pages.size(), 1);
    QProcess decode;
    decode.start(zbarimg, {QStringLiteral("-q"), dir.filePath(pages.at(0))});
    QVERIFY(decode.waitForFinished(60000));
    // zbarimg writes one line per symbol, its type and its data joined by a colon; the empty part
    // after the last line break is dropped.
    QStringList codes =
        QString::fromUtf8(decode.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // The order in which the decoder finds the symbols is not the order of the labels, so the
    // lines are sorted before comparing.
    codes.sort();
    // Code 128 A of the standard style: each label read back to its good's code (the
    // decoder names a symbol once per image, so the codes differ).
    QCOMPARE(codes, (QStringList{"CODE-128:1-1", "CODE-128:1-2", "CODE-128:4006381333931"}));
}

void TestLabels::shouldOpenFromTheProgram()
{
    AppServices services;
    QVERIFY(services.hasDialog(ProgramDialog::BarCode));
    QVERIFY(services.isAvailable(ProgramWindow::Labels));
    // The style dialogs open wherever a style is inserted or edited.
    QVERIFY(services.hasRecordDialog(QStringLiteral("BARSTYLE")));
    QVERIFY(services.hasRecordDialog(QStringLiteral("TEXTSTYLE")));
    // Created without a parent, so the unique_ptr is its only owner.
    std::unique_ptr<QDialog> dlg(
        services.createDialog(ProgramDialog::BarCode, nullptr, m_shop->dm()));
    // The cast gives null for any other class, so this proves that the program's entry opens the
    // label dialog and not just some dialog.
    QVERIFY(qobject_cast<TFormBarCode *>(dlg.get()));
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Печать ярлыков"));
}

// Supplies main() with the application object the widgets need. The moc file is included below it
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestLabels)
#include "tst_labels.moc"
