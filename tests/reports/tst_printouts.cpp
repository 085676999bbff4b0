// The shop's printouts over a real shop database, read back from the prepared pages' text
// runs: the receipt and the invoice of a receipt document as the consignor window previews
// them, the invoice over all goods, the registers of received and sold goods and the stock
// list from their dialogs, each previewed and taken from the preview window.
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/DateEdit.h"
#include "platform/report/PreparedReport.h"
#include "reports/AmountInWords.h"
#include "reports/DateToLongStr.h"
#include "reports/PreviewReport.h"
#include "reports/ShowInvoicePrintout.h"
#include "reports/TFormAmountRep.h"
#include "reports/TFormIncomeRep.h"
#include "reports/TFormInvAll.h"
#include "reports/TFormQRIncome.h"
#include "reports/TQRInvoice1.h"
#include "reports/TrNewQRPreview.h"
#include "tests/data/ModuleTestBed.h"
#include "tests/db/DbTestEnv.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using namespace report;

namespace {

// The goods moves in fill() lie on both sides of this day: the hat is sold the day before, the
// jacket and a chair on it, the boots the day after. That is what shows which sales a printout
// counts.
const QDate kWorkDate(2002, 8, 15);

// What the preview showed: the title and every page's texts.
struct Previewed
{
    int count = 0; // previews seen
    // Set by a test that expects no preview, to end the polling; otherwise it would go on into the
    // next test and take that one's report.
    bool stop = false;
    QString title;
    QList<QStringList> pages;

    // Joins the pages in order, for checks on texts that may fall on any page.
    QStringList all() const
    {
        QStringList out;
        for (const QStringList &p : pages)
            out << p;
        return out;
    }
};
using PreviewedPtr = std::shared_ptr<Previewed>;

// Each try arms the next, so there is one timer at a time. The first comes as soon as the event
// loop runs, the others 10 ms apart, which makes about 30 seconds for 3000 tries. The lambda holds
// a share of the result, so it remains valid even when the test has already ended. If the tries
// run out nothing is reported here; the test then finds count at 0.
void poll(PreviewedPtr out, int triesLeft)
{
    QTimer::singleShot(triesLeft == 3000 ? 0 : 10, qApp, [out, triesLeft] {
        if (out->stop)
            return;
        TrNewQRPreview *w = TrNewQRPreview::existing();
        // Until the window is visible and its current report finished, the try counts as failed: a
        // report still being made would give incomplete pages.
        PreviewReport *r = w && w->isVisible() ? w->currentReport() : nullptr;
        if (r && r->isFinished()) {
            ++out->count;
            out->title = r->title();
            const auto prepared = r->prepared();
            for (int i = 0; i < prepared->pageCount(); ++i) {
                QStringList texts;
                for (const TextItem *t : prepared->page(i)->textItems())
                    texts << t->resolvedText(prepared->pageCount());
                out->pages << texts;
            }
            // Closed after everything is copied, since the report may not outlive its window.
            // Closing also lets the blocked call in the test return, and as no new try is armed,
            // one call of whenPreviewed takes at most one preview.
            w->close();
            return;
        }
        if (triesLeft > 0)
            poll(out, triesLeft - 1);
    });
}

// Once the preview shows a finished report, takes its pages and closes the window.
PreviewedPtr whenPreviewed()
{
    auto out = std::make_shared<Previewed>();
    // The same 3000 as in poll, which recognizes the first try by it; change both together.
    poll(out, 3000);
    return out;
}

QString money(double v)
{
    // A plain QLocale is the default one, which initTestCase sets to Russian. Expected amounts are
    // formatted this way and not written out, so they carry the same separators and currency sign
    // as that locale gives.
    return QLocale().toCurrencyString(v);
}

// The texts between the first text equal to from and the next one equal to to (or the end).
QStringList between(const QStringList &texts, const QString &from, const QString &to)
{
    // Whole text runs are compared, not parts of them. For A, x, y, B the start is 0 and the end
    // 3, so 3 - 0 - 1 = 2 texts are returned, x and y. Without from the result is empty; without
    // to the length is -1, and mid() takes all the rest.
    const qsizetype start = texts.indexOf(from);
    if (start < 0)
        return {};
    const qsizetype end = texts.indexOf(to, start + 1);
    return texts.mid(start + 1, end < 0 ? -1 : end - start - 1);
}

// The n texts after the first one equal to from.
QStringList after(const QStringList &texts, const QString &from, qsizetype n)
{
    const qsizetype start = texts.indexOf(from);
    // Near the end of the list fewer than n texts may come back; the comparison in the test then
    // fails on the length.
    return start < 0 ? QStringList() : texts.mid(start + 1, n);
}

} // namespace

// The database environment is set up once for all tests, while each test gets its own shop, filled
// with the same goods. A test may therefore change the data, as the stock list test does with
// CONFIG, without affecting the others.
class TestPrintouts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shouldNumberReceiptInTitleAndFromPageTwoInPageHeader();
    void shouldPrintReceiptWithPassportAndConsignorsPrice();
    void shouldPrintInvoiceLinesInStockNumberedWithSumInWords();
    void shouldPrintInvoiceOverAllGoodsFromItsDialog();

    void shouldListSaleInSoldRegister();
    void shouldShowPercentWithoutCommissionTotalsInReceivedRegister();
    void shouldSumEachConsignorsOwnRowsInDepartment();
    void shouldShowOnlyDepartmentsWithoutConsignors();
    void shouldSayThatNothingHappenedOnEmptyDay_data();
    void shouldSayThatNothingHappenedOnEmptyDay();

    void shouldOpenStockListOnDayAfterWorkDateAndAskForWorkDate();
    void shouldFollowGroupingChoiceWithBoxes();
    void shouldGroupStockListByDepartments();
    void shouldGiveInnerFooterPerDepartmentOfConsignor();

private:
    void fill(ShopDb &shop);
    void showReceiptDocument(int client, int number, const QVariant &curDate,
                             const InvoicePrintout &printout);
    PreviewedPtr runIncome(IncomeKind kind, const QDate &day, bool showClients);

    // Declared before the test bed, so that it is destroyed after it.
    std::unique_ptr<DbTestEnv> m_env;
    std::unique_ptr<ModuleTestBed> m_bed;
    int m_shoes = 0;
};

void TestPrintouts::initTestCase()
{
    // Comes first because money() and the printed quantities, such as "2,000" with a comma, depend
    // on the default locale, and the machine's own setting must not decide that.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    m_env = std::make_unique<DbTestEnv>();
}

void TestPrintouts::init()
{
    m_bed = std::make_unique<ModuleTestBed>(QStringLiteral("print"));
    // The shop is filled before connect, so the data module opens on complete data, with kWorkDate
    // as its working date.
    fill(m_bed->shop());
    m_bed->connect(kWorkDate);
}

void TestPrintouts::cleanup()
{
    m_bed.reset();
}

// Consignor 7 (private, with his passport): receipt 15 of 10.08.2002 with the coat (2 at 1000,
// 20 %) and 59 small goods; receipt 16 of 12.08.2002 with the jacket (5 at 150, 2 sold on
// 15.08), the hat (1 at 50, sold on 14.08) and the boots (3 at 100 in "Обувь", 1 sold on
// 16.08). Consignor 8 (legal entity): receipt 1 of 15.08.2002 with the table (1 at 1000, 10 %)
// and the chairs (2 at 100, 1 sold on 15.08).
void TestPrintouts::fill(ShopDb &shop)
{
    // Expected amounts all over this class are worked out from the moves below. Each good has one
    // receipt and at most one sale, so its stock on a day is the received quantity less a sale
    // made by then.
    const int in = shop.receiptOp();
    const int sale = shop.saleOp();
    const int hall = shop.mainDepart();
    m_shoes = shop.addDepart(QStringLiteral("Обувь"));
    // With AMOUNTREPTODAY at 0 the stock list dialog opens on the day after the working date; its
    // test sets the flag to 1 later to see the other case.
    shop.exec(QStringLiteral("update CONFIG set OWNER = ?, AMOUNTREPTODAY = '0'"),
              {QStringLiteral("Комиссионный магазин \"Ромашка\"")});

    shop.addClient(7, QStringLiteral("Петров Петр"));
    shop.exec(QStringLiteral("update CLIENT set ADDRESS = ?, DOCSERIA = ?, DOCNUMBER = ?, "
                             "DOCPLACE = ?, DOCDATE = ? where ID = 7"),
              {QStringLiteral("ул. Садовая, 5"), QStringLiteral("IV-АГ"), 123456,
               QStringLiteral("ОВД Центрального р-на"), QDate(1999, 2, 1)});
    const int receipt15 = shop.addInvoice(7, 15, QDate(2002, 8, 10));
    int g = shop.addGood(7, receipt15, 1, QStringLiteral("Пальто"), 20);
    shop.addMove(g, in, QDate(2002, 8, 10), hall, 2, 1000);
    // 59 goods, one each at 10 with 10 %, so each adds 10 at sale price and 9 for the consignor.
    // They are there to carry receipt 15 over to a second page.
    for (int n = 2; n <= 60; ++n) {
        g = shop.addGood(7, receipt15, n, QStringLiteral("Товар %1").arg(n), 10);
        shop.addMove(g, in, QDate(2002, 8, 10), hall, 1, 10);
    }
    const int receipt16 = shop.addInvoice(7, 16, QDate(2002, 8, 12));
    // Goods are numbered per consignor and not per receipt, so this one continues at 61 after the
    // 60 of receipt 15. The printed code "7-61" joins the consignor and this number.
    g = shop.addGood(7, receipt16, 61, QStringLiteral("Куртка"), 20);
    shop.addMove(g, in, QDate(2002, 8, 12), hall, 5, 150);
    shop.addMove(g, sale, QDate(2002, 8, 15), hall, 2, 150);
    g = shop.addGood(7, receipt16, 62, QStringLiteral("Шапка"), 20);
    shop.addMove(g, in, QDate(2002, 8, 12), hall, 1, 50);
    // The only piece is sold before the working date, so the hat must be missing from invoices and
    // stock lists of that date.
    shop.addMove(g, sale, QDate(2002, 8, 14), hall, 1, 50);
    g = shop.addGood(7, receipt16, 63, QStringLiteral("Сапоги"), 20);
    shop.addMove(g, in, QDate(2002, 8, 12), m_shoes, 3, 100);
    // Sold one day too late to count: on the working date all 3 pairs are still in stock.
    shop.addMove(g, sale, QDate(2002, 8, 16), m_shoes, 1, 100);

    shop.addClient(8, QStringLiteral("ООО Ромашка"), QStringLiteral("0"));
    const int table = shop.addInvoice(8, 1, QDate(2002, 8, 15));
    g = shop.addGood(8, table, 1, QStringLiteral("Стол"), 10);
    shop.addMove(g, in, QDate(2002, 8, 15), hall, 1, 1000);
    g = shop.addGood(8, table, 2, QStringLiteral("Стул"), 10);
    shop.addMove(g, in, QDate(2002, 8, 15), hall, 2, 100);
    shop.addMove(g, sale, QDate(2002, 8, 15), hall, 1, 100);
}

// As the consignor window does it: InvoiceRep open over the document, then the preview.
void TestPrintouts::showReceiptDocument(int client, int number, const QVariant &curDate,
                                        const InvoicePrintout &printout)
{
    // InvoiceRep takes its document from the current Invoice record, so both records have to be
    // found first. A failed check here leaves just this helper, and the calling test then goes on
    // without a preview.
    TDM1 &dm = m_bed->dm();
    QVERIFY(dm.Client.locate(QStringLiteral("ID"), client));
    QVERIFY(dm.Invoice.locate(QStringLiteral("INVNUMBER"), number));
    // Closed before the parameters are set, since they take effect on opening. It stays open for
    // the whole preview and is closed again afterwards, ready for the next document.
    dm.InvoiceRep.close();
    dm.InvoiceRep.setParam(QStringLiteral("Invoice"), dm.Invoice.value(QStringLiteral("INVID")));
    dm.InvoiceRep.setParam(QStringLiteral("CurDate"), curDate);
    dm.InvoiceRep.open();
    ShowInvoicePrintout(dm, printout);
    dm.InvoiceRep.close();
}

// ---- receipt and invoice -----------------------------------------------------------------

void TestPrintouts::shouldNumberReceiptInTitleAndFromPageTwoInPageHeader()
{
    // The watcher is armed first, because the call below comes back only after the preview has
    // been closed, and the watcher is what closes it.
    const PreviewedPtr seen = whenPreviewed();
    showReceiptDocument(7, 15, QVariant(),
                        {true, QString(), QString(), QStringLiteral("Квитанция")});
    QCOMPARE(seen->count, 1);
    QCOMPARE(seen->title, QStringLiteral("Квитанция"));
    QVERIFY(seen->pages.size() >= 2);
    const QString number = QStringLiteral("КВИТАНЦИЯ  №  7-15");
    // Exactly once: the number stands in the title block and not a second time in a page header.
    // From page 2 on the header repeats it together with the page number.
    QCOMPARE(seen->pages[0].count(number), 1);
    QVERIFY(!seen->pages[0].contains(QStringLiteral("Стр. 1")));
    QVERIFY2(seen->pages[1].contains(number), qPrintable(seen->pages[1].join('|')));
    QVERIFY(seen->pages[1].contains(QStringLiteral("Стр. 2")));
    // The title block on the first page only.
    QVERIFY(!seen->pages[1].contains(QStringLiteral("Принято на комиссию")));

    // A one-page receipt has no page header.
    const PreviewedPtr one = whenPreviewed();
    // Receipt 16 has three goods and fits on one page, so no header appears at all.
    showReceiptDocument(7, 16, QVariant(),
                        {true, QString(), QString(), QStringLiteral("Квитанция")});
    QCOMPARE(one->pages.size(), 1);
    QVERIFY(one->pages[0].contains(QStringLiteral("КВИТАНЦИЯ  №  7-16")));
    QVERIFY(!one->pages[0].contains(QStringLiteral("Стр. 1")));
}

void TestPrintouts::shouldPrintReceiptWithPassportAndConsignorsPrice()
{
    const PreviewedPtr seen = whenPreviewed();
    showReceiptDocument(7, 15, QVariant(),
                        {true, QString(), QString(), QStringLiteral("Квитанция")});
    // value(0) gives an empty list when nothing was previewed, so the test fails on a missing text
    // instead of reading past the end.
    const QStringList first = seen->pages.value(0);
    for (const QString &t :
         {QStringLiteral("Комиссионный магазин \"Ромашка\""), QStringLiteral("Принято на комиссию"),
          QStringLiteral("10.08.2002"), QStringLiteral("Петров Петр"),
          QStringLiteral("ул. Садовая, 5"), QStringLiteral("IV-АГ"), QStringLiteral("123456"),
          QStringLiteral("01.02.1999"), QStringLiteral("ОВД Центрального р-на"),
          QStringLiteral("Цена сдатчика"), QStringLiteral("% комис.")})
        QVERIFY2(first.contains(t), qPrintable(t));
    // The coat: 1000 at 20 % gives the consignor 800 a unit, 1600 for two; 2000 at sale price.
    const QStringList coat =
        between(first, QStringLiteral("1. Пальто"), QStringLiteral("2. Товар 2"));
    // The order is that of the columns: quantity, consignor's price, percent, sale price, then the
    // sums at the consignor's and at the sale price.
    QCOMPARE(coat, QStringList({"2", money(800), "20", money(1000), money(1600), money(2000)}));

    // The totals add the printed lines: 1600 + 59 × 9 and 2000 + 59 × 10.
    const QStringList last = seen->pages.last();
    // Taken from the last page, where the totals and the signatures follow the last line of goods.
    // The amounts are 1600 + 531 = 2131 for the consignor and 2000 + 590 = 2590 at sale prices.
    const QStringList totals = between(last, QStringLiteral("ИТОГО"),
                                       QStringLiteral("Приемщик_______________________________"));
    QCOMPARE(totals, QStringList({money(1600 + 59 * 9), money(2000 + 590)}));
    for (const QString &t :
         {QStringLiteral("Переоценка произведена"), QStringLiteral("Акт"), QStringLiteral("Дата"),
          QStringLiteral("№"), QStringLiteral("Стоимость"),
          QStringLiteral("новая продажная (прописью)"),
          QStringLiteral("Кассир_______________________________"),
          QStringLiteral("Товар, сданный на комиссию, обратно получил"),
          QStringLiteral("Деньги за проданный товар получил")})
        QVERIFY2(last.contains(t), qPrintable(t));
    QCOMPARE(last.count(QStringLiteral("Комитент_______________________________")), 3);
}

void TestPrintouts::shouldPrintInvoiceLinesInStockNumberedWithSumInWords()
{
    const PreviewedPtr seen = whenPreviewed();
    // Texts are compared as whole runs, so the two blanks on either side of the date belong to the
    // expected value.
    const QString date = QStringLiteral("  ") + DateToLongStr(kWorkDate) + QStringLiteral("  ");
    // Passing the working date makes this a list of what is in stock that day, where the receipt
    // above lists all that was taken in.
    showReceiptDocument(
        7, 16, QVariant(kWorkDate),
        {false, QStringLiteral("НАКЛАДНАЯ  №  16-0815"), date, QStringLiteral("Накладная")});
    QCOMPARE(seen->count, 1);
    QCOMPARE(seen->title, QStringLiteral("Накладная"));
    QCOMPARE(seen->pages.size(), 1);
    const QStringList texts = seen->pages[0];
    for (const QString &t :
         {QStringLiteral("Типовая форма № 19"), QStringLiteral("Шифр"),
          QStringLiteral("НАКЛАДНАЯ  №  16-0815"), date, QStringLiteral("Отправитель:"),
          QStringLiteral("Петров Петр"), QStringLiteral("Получатель:"),
          QStringLiteral("Комиссионный магазин \"Ромашка\""), QStringLiteral("Сумма прописью:"),
          QStringLiteral("Отпустил_______________________________"),
          QStringLiteral("Получил_______________________________")})
        QVERIFY2(texts.contains(t), qPrintable(t));
    // The hat sold out on 14.08 is left out; the lines are numbered 1 and 2.
    QVERIFY(!texts.contains(QStringLiteral("Шапка")));
    // Each line has its own number, the good's number, name, unit, quantity, price and sum. Of 5
    // jackets 2 were sold on the day itself, leaving 3 × 150 = 450; the 3 pairs of boots give 300,
    // their sale being a day later. Together that is the 750 in the total and in words.
    QCOMPARE(between(texts, QStringLiteral("Сумма"), QStringLiteral("ИТОГО")),
             QStringList({"1", "61", "Куртка", "шт.", "3", money(150), money(450), "2", "63",
                          "Сапоги", "шт.", "3", money(100), money(300)}));
    QCOMPARE(between(texts, QStringLiteral("ИТОГО"), QStringLiteral("Сумма прописью:")),
             QStringList({money(750)}));
    QVERIFY(texts.contains(QStringLiteral("Семьсот пятьдесят рублей 00 копеек")));
}

void TestPrintouts::shouldPrintInvoiceOverAllGoodsFromItsDialog()
{
    TDM1 &dm = m_bed->dm();
    // Located before the dialog is created, as the dialog fills its consignor box from the current
    // record.
    QVERIFY(dm.Client.locate(QStringLiteral("ID"), 8));
    TFormInvAll dialog(nullptr, dm);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Накладная по всем товарам"));
    QCOMPARE(dialog.Client->keyValue().toInt(), 8);
    QCOMPARE(dialog.BitBtn1->text(), QStringLiteral("Печать..."));
    dialog.Number->setText(QStringLiteral("77"));
    const PreviewedPtr seen = whenPreviewed();
    dialog.BitBtn1->click();
    QCOMPARE(seen->count, 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The dialog opens InvoiceRep for the printout and must leave it closed.
    QVERIFY(!dm.InvoiceRep.isActive());
    const QStringList texts = seen->all();
    QVERIFY(texts.contains(QStringLiteral("НАКЛАДНАЯ  №  77")));
    QVERIFY(texts.contains(QStringLiteral("  ") + DateToLongStr(kWorkDate) + QStringLiteral("  ")));
    // The sender is the consignor chosen; the goods are every consignor's, as on the working day.
    QCOMPARE(between(texts, QStringLiteral("Отправитель:"), QStringLiteral("Получатель:")),
             QStringList({"ООО Ромашка"}));
    // The texts in between are joined, so the check accepts an empty run there as well as none at
    // all.
    QVERIFY(between(texts, QStringLiteral("Основание:"), QStringLiteral("Номер"))
                .join(QString())
                .isEmpty());
    QVERIFY(texts.contains(QStringLiteral("Пальто")));
    QVERIFY(texts.contains(QStringLiteral("Стол")));
    QVERIFY(!texts.contains(QStringLiteral("Шапка")));
    // 2000 + 59 × 10 + 450 + 300 (the boots are sold on 16.08) + 1000 + 100.
    const double total = 2000 + 590 + 450 + 300 + 1000 + 100;
    // The total is 4440: two coats, 59 small goods, 3 jackets, 3 pairs of boots, the table and the
    // one chair left.
    QVERIFY(texts.contains(money(total)));
    QVERIFY(texts.contains(AmountInWords(total)));
}

// ---- registers -------------------------------------------------------------------------

PreviewedPtr TestPrintouts::runIncome(IncomeKind kind, const QDate &day, bool showClients)
{
    // The watcher is armed just before the click, since the click comes back only when the preview
    // is closed. A dialog left open is reported through qFail and not QFAIL, because that macro's
    // bare return does not suit a function with a result.
    TFormIncomeRep dialog(nullptr, m_bed->dm());
    dialog.setKind(kind);
    dialog.DateEdit1->setDate(day);
    dialog.ShowClient->setChecked(showClients);
    const PreviewedPtr seen = whenPreviewed();
    dialog.BitBtn1->click();
    // After the preview the dialog closes as confirmed.
    if (seen->count && dialog.result() != int(QDialog::Accepted))
        QTest::qFail("the register's dialog stayed open after its preview", __FILE__, __LINE__);
    return seen;
}

void TestPrintouts::shouldListSaleInSoldRegister()
{
    // On this day consignor 7's jacket and consignor 8's chair were sold; the hat and the boots
    // went a day earlier and a day later and must stay out.
    const PreviewedPtr seen = runIncome(IncomeKind::Sold, kWorkDate, true);
    QCOMPARE(seen->count, 1);
    QCOMPARE(seen->title, QStringLiteral("Реестр проданных товаров"));
    const QStringList texts = seen->all();
    QVERIFY(texts.contains(QStringLiteral("за 15.08.2002")));
    QVERIFY(texts.contains(QStringLiteral("Сумма комиссион.")));
    // 2 at 150 with 20 %: sum 300, commission 60, due 240.
    QCOMPARE(
        between(texts, QStringLiteral("7-61"), QStringLiteral("ИТОГО по комитенту:")),
        QStringList({"Куртка", "шт.", money(150), "2,000", money(300), money(60), money(240)}));
}

void TestPrintouts::shouldShowPercentWithoutCommissionTotalsInReceivedRegister()
{
    // Receipt 16 came in on this day: the jacket and the hat in the hall, the boots in the second
    // department.
    const PreviewedPtr seen = runIncome(IncomeKind::Received, QDate(2002, 8, 12), true);
    QCOMPARE(seen->count, 1);
    QCOMPARE(seen->title, QStringLiteral("Реестр принятых товаров"));
    const QStringList texts = seen->all();
    QVERIFY(texts.contains(QStringLiteral("% комиссион.")));
    QVERIFY(!texts.contains(QStringLiteral("Сумма комиссион.")));
    // 5 at 150 make 750, and after 20 % the consignor is due 600. The percent stands where the
    // sold register has the commission's amount.
    QCOMPARE(between(texts, QStringLiteral("7-61"), QStringLiteral("7-62")),
             QStringList({"Куртка", "шт.", money(150), "5,000", money(750), "20", money(600)}));
    // The hall: 750 + 50, due 600 + 40, and no commission total of 160.
    QCOMPARE(between(texts, QStringLiteral("ИТОГО по отделу:"), QStringLiteral("Отдел:")),
             QStringList({money(800), money(640)}));
    QVERIFY(!texts.contains(money(160)));
    // Adds the boots' 300 and 240 to the hall's 800 and 640.
    QCOMPARE(after(texts, QStringLiteral("ВСЕГО:"), 2), QStringList({money(1100), money(880)}));
}

void TestPrintouts::shouldSumEachConsignorsOwnRowsInDepartment()
{
    const PreviewedPtr seen = runIncome(IncomeKind::Sold, kWorkDate, true);
    const QStringList texts = seen->all();
    // Both goods sold that day come from the hall, so there is one department with two consignors
    // in it.
    QCOMPARE(texts.count(QStringLiteral("Отдел:")), 1);
    QCOMPARE(texts.count(QStringLiteral("ИТОГО по комитенту:")), 2);
    QCOMPARE(between(texts, QStringLiteral("Комитент:"), QStringLiteral("7-61")),
             QStringList({"Петров Петр"}));
    // Each consignor's footer sums his own row; the department's both.
    const qsizetype first = texts.indexOf(QStringLiteral("ИТОГО по комитенту:"));
    QCOMPARE(texts.mid(first + 1, 3), QStringList({money(300), money(60), money(240)}));
    // Searched from behind the first footer, as both carry the same heading. The chair gives 100,
    // with 10 % commission 10 and 90 due.
    const qsizetype second = texts.indexOf(QStringLiteral("ИТОГО по комитенту:"), first + 1);
    QCOMPARE(texts.mid(second + 1, 3), QStringList({money(100), money(10), money(90)}));
    // The sums of both consignors: 300 + 100, 60 + 10 and 240 + 90. With one department the grand
    // total repeats them.
    QCOMPARE(between(texts, QStringLiteral("ИТОГО по отделу:"), QStringLiteral("ВСЕГО:")),
             QStringList({money(400), money(70), money(330)}));
    QCOMPARE(after(texts, QStringLiteral("ВСЕГО:"), 3),
             QStringList({money(400), money(70), money(330)}));
}

void TestPrintouts::shouldShowOnlyDepartmentsWithoutConsignors()
{
    const PreviewedPtr seen = runIncome(IncomeKind::Sold, kWorkDate, false);
    const QStringList texts = seen->all();
    QVERIFY(!texts.contains(QStringLiteral("Комитент:")));
    QVERIFY(!texts.contains(QStringLiteral("ИТОГО по комитенту:")));
    QCOMPARE(texts.count(QStringLiteral("Отдел:")), 1);
    QCOMPARE(between(texts, QStringLiteral("Отдел:"), QStringLiteral("7-61")),
             QStringList({"Торговый зал"}));
    // The two detail lines follow each other, then the department's total.
    QCOMPARE(
        between(texts, QStringLiteral("7-61"), QStringLiteral("ИТОГО по отделу:")),
        QStringList({"Куртка", "шт.", money(150), "2,000", money(300), money(60), money(240), "8-2",
                     "Стул", "шт.", money(100), "1,000", money(100), money(10), money(90)}));
}

// Nothing moved on 13.08. On 14.08 the hat was sold, so the row for receipts also checks that a
// sale does not count as goods received.
void TestPrintouts::shouldSayThatNothingHappenedOnEmptyDay_data()
{
    QTest::addColumn<bool>("received");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("message");
    QTest::newRow("no sales") << false << QDate(2002, 8, 13)
                              << "Не было продаж товаров за 13.08.2002.";
    QTest::newRow("no receipts") << true << QDate(2002, 8, 14)
                                 << "Не было поступлений товаров за 14.08.2002.";
}

void TestPrintouts::shouldSayThatNothingHappenedOnEmptyDay()
{
    QFETCH(bool, received);
    QFETCH(QDate, day);
    QFETCH(QString, message);
    TFormIncomeRep dialog(nullptr, m_bed->dm());
    dialog.setKind(received ? IncomeKind::Received : IncomeKind::Sold);
    dialog.DateEdit1->setDate(day);
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Armed before the click, as the message box blocks it until answered. The preview watcher is
    // armed as well, to prove that no preview follows the message.
    whenModal<QMessageBox>([&](QMessageBox *box) {
        text = box->text();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    const PreviewedPtr seen = whenPreviewed();
    dialog.BitBtn1->click();
    QCOMPARE(text, message);
    QCOMPARE(icon, QMessageBox::Critical);
    // Gives a late preview time to appear: the watcher looks every 10 ms, so it gets several tries
    // before it is stopped.
    QTest::qWait(50);
    seen->stop = true;
    QCOMPARE(seen->count, 0);
    // 0 is the result a QDialog starts with, so the message has not closed the dialog as confirmed
    // and another day can be chosen.
    QCOMPARE(dialog.result(), 0);
    QVERIFY(!TrNewQRPreview::existing());
}

// ---- stock list ------------------------------------------------------------------------

void TestPrintouts::shouldOpenStockListOnDayAfterWorkDateAndAskForWorkDate()
{
    TDM1 &dm = m_bed->dm();
    // The current consignor is what the dialog offers in its box, so it is set before the dialog
    // is made.
    QVERIFY(dm.Client.locate(QStringLiteral("ID"), 7));
    TFormAmountRep dialog(nullptr, dm);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Перечень имеющихся в наличии товаров"));
    // A list for 16.08 shows the stock before that day's trade, which is the same as the stock at
    // the end of the working day.
    QCOMPARE(dialog.DateEdit1->date(), QDate(2002, 8, 16));
    QVERIFY(dialog.Radio1->isChecked());
    QCOMPARE(dialog.Client->keyValue().toInt(), 7);
    const PreviewedPtr seen = whenPreviewed();
    dialog.BitBtn1->click();
    QCOMPARE(seen->count, 1);
    QCOMPARE(seen->title, QStringLiteral("Перечень имеющихся в наличии товаров"));
    const QStringList texts = seen->all();
    QVERIFY(texts.contains(QStringLiteral("на 16.08.2002")));
    // The stock at the end of 15.08: the boots' sale of 16.08 does not count; 3 × 100 / 80.
    QCOMPARE(
        between(texts, QStringLiteral("7-63"), QStringLiteral("ИТОГО по")),
        QStringList({"Сапоги", "шт.", money(100), money(80), "3,000", money(300), money(240)}));
    // The jacket's sale of 15.08 does.
    QCOMPARE(between(texts, QStringLiteral("7-61"), QStringLiteral("ИТОГО по")).value(4),
             QStringLiteral("3,000"));
    // The hat was sold out on 14.08, and goods with nothing left are not listed.
    QVERIFY(!texts.contains(QStringLiteral("7-62")));
    // Only consignor 7; the dialog stays open.
    QVERIFY(!texts.contains(QStringLiteral("8-1")));
    // Unlike the register dialogs, this one is not confirmed by printing, so several lists can be
    // printed one after another.
    QVERIFY(dialog.result() != int(QDialog::Accepted));

    // With the flag on, the dialog opens on the working date.
    m_bed->shop().exec(QStringLiteral("update CONFIG set AMOUNTREPTODAY = '1'"));
    // The update went straight to the database, past the Config dataset, so the record has to be
    // read again before a new dialog can see the flag.
    dm.Config.refresh();
    TFormAmountRep today(nullptr, dm);
    QCOMPARE(today.DateEdit1->date(), kWorkDate);
}

void TestPrintouts::shouldFollowGroupingChoiceWithBoxes()
{
    TFormAmountRep dialog(nullptr, m_bed->dm());
    // Radio1, chosen at the start, groups by consignor and Radio2 by department. Just the box and
    // the clearing button of the chosen grouping can be used.
    QVERIFY(dialog.Client->isEnabled() && dialog.ClientNull->isEnabled());
    QVERIFY(!dialog.Depart->isEnabled() && !dialog.DepartNull->isEnabled());
    dialog.Radio2->setChecked(true);
    QVERIFY(!dialog.Client->isEnabled() && !dialog.ClientNull->isEnabled());
    QVERIFY(dialog.Depart->isEnabled() && dialog.DepartNull->isEnabled());
    // Choosing the grouping offers a department at once. An empty box means all of them, so that
    // has to be asked for with the button or with Del.
    QVERIFY(!dialog.Depart->keyValue().isNull());
    dialog.DepartNull->click();
    QVERIFY(dialog.Depart->keyValue().isNull());
    QCOMPARE(dialog.Depart->displayText(), QStringLiteral("(По всем)"));
    // Del in a box empties it too.
    dialog.Radio1->setChecked(true);
    // The consignor kept its value while the other grouping was chosen; otherwise pressing Del
    // would prove nothing.
    QVERIFY(!dialog.Client->keyValue().isNull());
    QTest::keyClick(dialog.Client, Qt::Key_Delete);
    QVERIFY(dialog.Client->keyValue().isNull());
    QCOMPARE(dialog.Client->displayText(), QStringLiteral("(По всем)"));
}

void TestPrintouts::shouldGroupStockListByDepartments()
{
    TFormAmountRep dialog(nullptr, m_bed->dm());
    dialog.Radio2->setChecked(true);
    // Empties the box so that the list covers both departments.
    dialog.DepartNull->click();
    const PreviewedPtr seen = whenPreviewed();
    dialog.BitBtn1->click();
    const QStringList texts = seen->all();
    // Both departments, each with its consignors' footers and its total.
    QCOMPARE(texts.count(QStringLiteral("Отдел:")), 2);
    QCOMPARE(texts.count(QStringLiteral("ИТОГО:")), 2);
    // Two consignors have goods in the hall and one in the other department, which makes three
    // inner footers.
    QCOMPARE(texts.count(QStringLiteral("комитенту")), 3);
    QVERIFY(texts.contains(QStringLiteral("Обувь")));
    // Cut off before the second department's name, so that between() finds its footer and not one
    // of the hall's, which have the same heading.
    const QStringList shoes = texts.mid(texts.indexOf(QStringLiteral("Обувь")));
    QCOMPARE(between(shoes, QStringLiteral("комитенту"), QStringLiteral("ИТОГО:")),
             QStringList({"Петров Петр", money(300), money(240)}));
    // All: the hall 2000 + 590 + 450 + 1000 + 100 at sale prices, the boots 300.
    const double sale = 2000 + 590 + 450 + 1000 + 100 + 300;
    // The consignors' part of each amount above: 2000 less 20 % is 1600, 590 less 10 % is 531, 450
    // gives 360, 1000 gives 900, 100 gives 90 and 300 gives 240. That is 3721 out of 4440.
    const double client = 1600 + 531 + 360 + 900 + 90 + 240;
    QCOMPARE(after(texts, QStringLiteral("ВСЕГО:"), 2), QStringList({money(sale), money(client)}));
}

void TestPrintouts::shouldGiveInnerFooterPerDepartmentOfConsignor()
{
    TDM1 &dm = m_bed->dm();
    QVERIFY(dm.Client.locate(QStringLiteral("ID"), 7));
    TFormAmountRep dialog(nullptr, dm);
    const PreviewedPtr seen = whenPreviewed();
    dialog.BitBtn1->click();
    const QStringList texts = seen->all();
    // By default the list is grouped by consignor, here number 7 alone, so the levels are the
    // other way round: one consignor with an inner footer for each of his two departments.
    QCOMPARE(texts.count(QStringLiteral("Комитент:")), 1);
    QCOMPARE(texts.count(QStringLiteral("отделу")), 2);
    QCOMPARE(texts.count(QStringLiteral("ИТОГО:")), 1);
    QCOMPARE(between(texts, QStringLiteral("Комитент:"), QStringLiteral("Код товара")).value(0),
             QStringLiteral("Петров Петр"));
    const qsizetype hall = texts.indexOf(QStringLiteral("отделу"));
    // 3040 at sale prices and 2491 for the consignor, from the coat, the small goods and the 3
    // jackets left.
    QCOMPARE(texts.mid(hall + 1, 3),
             QStringList({"Торговый зал", money(2000 + 590 + 450), money(1600 + 531 + 360)}));
    const qsizetype shoes = texts.indexOf(QStringLiteral("отделу"), hall + 1);
    QCOMPARE(texts.mid(shoes + 1, 3), QStringList({"Обувь", money(300), money(240)}));
    // The hall and the boots together: 3040 + 300 and 2491 + 240.
    QCOMPARE(between(texts, QStringLiteral("ИТОГО:"), QStringLiteral("ВСЕГО:")),
             QStringList({money(3340), money(2731)}));
}

// Makes the application object that the dialogs need and then runs the slots. The include below it
// holds the generated code for the class above.
QTEST_MAIN(TestPrintouts)
#include "tst_printouts.moc"
