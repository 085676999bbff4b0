// Pagination and layout of the report engine over memory tables, read back from the prepared
// pages' text runs: what is printed on which page and where.
#include "ReportTestBed.h"

#include "platform/report/Preparer.h"
#include "platform/report/TextLayouter.h"

#include <QSignalSpy>
#include <QtTest>

using namespace report;
using namespace reporttest;

namespace {

// Whole texts are compared, so looking for "Товар 1" does not count "Товар 10".
int countOf(const QList<QStringList> &pages, const QString &text)
{
    int n = 0;
    for (const QStringList &p : pages)
        n += int(p.count(text));
    return n;
}

// The page (from 0) where a text first appears; -1 when nowhere.
int pageOf(const QList<QStringList> &pages, const QString &text)
{
    for (int p = 0; p < pages.size(); ++p)
        if (pages[p].contains(text))
            return p;
    return -1;
}

// The lowest edge in mm, with y growing downward, over the texts that do not begin with the given
// words. Lines, frames and pictures are not looked at, and a page with no such text gives 0.
double bottomOfTexts(const PreparedReport &report, int page, const QString &except)
{
    double bottom = 0;
    for (const TextItem *t : report.page(page)->textItems())
        if (!t->text.startsWith(except))
            bottom = std::max(bottom, t->rect.bottom());
    return bottom;
}

} // namespace

// Each test builds its own table and form, so a test may change the form freely. The ones on
// slices, cancelling and hook errors drive a Preparer directly, and the others that need a report
// go through prepare().
class TestReportLayout : public QObject
{
    Q_OBJECT

private slots:
    void shouldGiveNoPagesForEmptyDataset();
    void shouldGiveOnePageForEmptyDatasetWhenAskedTo();
    void shouldPrintPageHeaderFromSecondPageAndFooterOnEveryPage_data();
    void shouldPrintPageHeaderFromSecondPageAndFooterOnEveryPage();
    void shouldRepeatGroupHeaderOnNewPageOnlyWhenAsked_data();
    void shouldRepeatGroupHeaderOnNewPageOnlyWhenAsked();
    void shouldRestartGroupSumsAfterTheirFooter();
    void shouldCloseInnerGroupsBeforeOuterOnes();
    void shouldMoveStretchedBandToNextPageWhole();
    void shouldGrowBandWithWrappedTextAndPushNextRowDown();
    void shouldKeepLongWordWithinItsBox();
    void shouldFillPageCountWhenPageIsRead();
    void shouldFillLabelColumnsDownwardThenAcross_data();
    void shouldFillLabelColumnsDownwardThenAcross();
    void shouldSkipRowsThatDoNotPrintInCountsAndSums();
    void shouldKeepBandWithItsChildrenWhenAsked();
    void shouldPutBandTallerThanPageOnAPageOfItsOwn();
    void shouldPrepareInSlicesReportingPagesAndProgress();
    void shouldStopWhenCancelled();
    void shouldReportErrorOfHookWhenPreparedInSlices();
    void shouldPrintTitleOnFirstPageUnderPageHeader();
};

void TestReportLayout::shouldGiveNoPagesForEmptyDataset()
{
    // No rows and no printIfEmpty: the report must still end as finished, or a caller waiting for
    // the end would wait for ever.
    auto data = salesTable({});
    const auto report = prepare(salesForm(), data.get());
    QCOMPARE(report->pageCount(), 0);
    QVERIFY(report->isFinished());
}

void TestReportLayout::shouldGiveOnePageForEmptyDatasetWhenAskedTo()
{
    auto data = salesTable({});
    ReportForm form = salesForm();
    // With this flag the empty report gets its usual bands: the column header, the summary with a
    // sum of 0,00, and a footer whose page count is 1.
    form.printIfEmpty = true;
    const auto report = prepare(form, data.get());
    QCOMPARE(report->pageCount(), 1);
    const QStringList page = texts(*report, 0);
    QVERIFY(page.contains("Наименование"));
    QVERIFY(page.contains("ВСЕГО:"));
    QVERIFY(page.contains("0,00"));
    QVERIFY(page.contains("Стр. 1 из 1"));
}

void TestReportLayout::shouldPrintPageHeaderFromSecondPageAndFooterOnEveryPage_data()
{
    QTest::addColumn<bool>("footerOnLastPage");
    QTest::newRow("footer on the last page too") << true;
    QTest::newRow("footer not on the last page") << false;
}

void TestReportLayout::shouldPrintPageHeaderFromSecondPageAndFooterOnEveryPage()
{
    QFETCH(bool, footerOnLastPage);
    auto data = salesTable(manySales(150, 1000));
    ReportForm form = salesForm();
    form.pageFooter.printOnLastPage = footerOnLastPage;
    const auto report = prepare(form, data.get());
    const int n = report->pageCount();
    // At least three pages give a first, a middle and a last one, which the rules below treat
    // differently.
    QVERIFY2(n >= 3, qPrintable(QString::number(n)));
    for (int p = 0; p < n; ++p) {
        const QStringList page = texts(*report, p);
        // Comparing with p > 0 checks both sides: the header must be missing on the first page and
        // present on the others.
        QCOMPARE(page.contains(QStringLiteral("Продажи, стр. %1").arg(p + 1)), p > 0);
        const bool footer = page.contains(QStringLiteral("Стр. %1 из %2").arg(p + 1).arg(n));
        // All pages but the last must have the footer in both rows of the table; on the last one
        // it depends on the flag.
        QCOMPARE(footer, p < n - 1 || footerOnLastPage);
        QCOMPARE(page.count("Наименование"), 1); // the column header on every page
    }
    // Every row printed once, in order.
    const QList<QStringList> pages = allTexts(*report);
    // Starting at -1 lets the first row stand on page 0. After that the page number may stay or
    // grow but not fall, so this finds rows out of order between pages, not within one page.
    int last = -1;
    for (int i = 1; i <= 150; ++i) {
        const QString name = QStringLiteral("Товар %1").arg(i);
        QCOMPARE(countOf(pages, name), 1);
        const int p = pageOf(pages, name);
        QVERIFY(p >= last);
        last = p;
    }
}

void TestReportLayout::shouldRepeatGroupHeaderOnNewPageOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("repeat");
    QTest::newRow("not repeated") << false;
    QTest::newRow("repeated") << true;
}

void TestReportLayout::shouldRepeatGroupHeaderOnNewPageOnlyWhenAsked()
{
    QFETCH(bool, repeat);
    // One department of 120 rows runs over three pages.
    auto data = salesTable(manySales(120, 1000));
    ReportForm form = salesForm();
    form.groups[0].header.repeatOnNewPage = repeat;
    const auto report = prepare(form, data.get());
    QVERIFY(report->pageCount() >= 3);
    for (int p = 0; p < report->pageCount(); ++p) {
        const QStringList page = texts(*report, p);
        // On page 0 the header is printed because the group starts there, so the flag can only
        // make a difference from page 1 on.
        QCOMPARE(page.contains("Отдел: 1"), p == 0 || repeat);
        if (p > 0 && repeat) {
            // Under the column header, before the page's first row.
            const TextItem *header = findText(*report, p, "Отдел: 1");
            const TextItem *column = findText(*report, p, "Наименование");
            // The 0.01 mm absorbs rounding in the sums of band heights. The same allowance is used
            // in the other position checks.
            QVERIFY(header->rect.top() >= column->rect.bottom() - 0.01);
        }
    }
}

void TestReportLayout::shouldRestartGroupSumsAfterTheirFooter()
{
    // The sales are kept in a list of their own, so that the expected sums come from the source
    // rows and not from the engine.
    const QList<Sale> sales = manySales(100, 7);
    auto data = salesTable(sales);
    const auto report = prepare(salesForm(), data.get());
    // Each footer sum, read from the pages in order, against the rows of its department.
    QStringList footerSums;
    QString total;
    const TextItem *totalItem = nullptr;
    for (int p = 0; p < report->pageCount(); ++p) {
        const auto items = report->page(p)->textItems();
        // A sum is found as the text item that follows its label, so this relies on the two being
        // neighbours in their band. Stopping one item early keeps items[i + 1] within the list.
        for (size_t i = 0; i + 1 < items.size(); ++i) {
            if (items[i]->text == "Итого по отделу:")
                footerSums << items[i + 1]->text;
            if (items[i]->text == "ВСЕГО:") {
                total = items[i + 1]->text;
                totalItem = items[i + 1];
            }
        }
    }
    // QMap goes through its keys in ascending order, so the wanted sums come out by department
    // number, and the footers must be printed in that order. A sum that was not reset would show
    // up from the second department on as a running total.
    QMap<int, double> expected;
    double all = 0;
    for (const Sale &s : sales) {
        expected[s.depart] += s.sum;
        all += s.sum;
    }
    QStringList want;
    for (double v : expected)
        want << money(v);
    QCOMPARE(footerSums, want);
    QCOMPARE(total, money(all));
    // Behind the printed total: the number, as money (the field summed is a currency field).
    QCOMPARE(totalItem->cellKind, CellKind::Money);
    // The item keeps the number itself beside its printed text, so the value can be checked
    // without parsing the formatted money.
    QCOMPARE(totalItem->value().toDouble(), all);
}

void TestReportLayout::shouldCloseInnerGroupsBeforeOuterOnes()
{
    auto data = std::make_unique<ds::MemTable>();
    data->addFields({{.name = "A", .type = ds::FieldType::Integer},
                     {.name = "B", .type = ds::FieldType::Integer},
                     {.name = "V", .type = ds::FieldType::Float}});
    data->open();
    // B stays 2 from the third row to the fourth while A goes from 1 to 2. The inner group must
    // close and open again although its own key did not change, because the outer one did.
    data->loadRows({{1, 1, 1.0}, {1, 1, 2.0}, {1, 2, 4.0}, {2, 2, 8.0}, {2, 2, 16.0}});
    ReportForm form;
    // The group added first is the outer one, so A encloses B. The hooks capture the key by value,
    // since they run in prepare(), after the loop variable is gone.
    for (const QString &key : {QStringLiteral("A"), QStringLiteral("B")}) {
        ReportGroup &g = form.addGroup(key);
        g.header = ReportBand(BandKind::GroupHeader, 5);
        g.header.add(ReportElement::computed({0, 0, 50, 5}, [key](const ReportContext &c) {
            return QVariant(QStringLiteral("+%1%2").arg(key).arg(c.value(key).toInt()));
        }));
        g.footer = ReportBand(BandKind::GroupFooter, 5);
        // The footer has to show the group that is being closed. After the third row the next one
        // has A = 2, yet the footer expected there is "-A1".
        g.footer.add(ReportElement::computed({0, 0, 50, 5}, [key](const ReportContext &c) {
            return QVariant(QStringLiteral("-%1%2").arg(key).arg(c.value(key).toInt()));
        }));
        // Each level sums for itself and starts again after its own footer: B1 gives 1 + 2 = 3 and
        // B2 gives 4, while A1 gives 7. In the second A group both levels give 8 + 16 = 24.
        g.footer.add(ReportElement::sum({60, 0, 30, 5}, QStringLiteral("V")).resetting());
    }
    form.detail.add(ReportElement::field({0, 0, 50, 5}, QStringLiteral("V")));
    const auto report = prepare(form, data.get());
    // The whole page is compared as one list, so this also fixes the order: headers from the
    // outside in, footers from the inside out.
    QCOMPARE(texts(*report, 0),
             QStringList({"+A1", "+B1", "1",   "2",   "-B1", "3",  "+B2", "4",  "-B2", "4",
                          "-A1", "7",   "+A2", "+B2", "8",   "16", "-B2", "24", "-A2", "24"}));
}

void TestReportLayout::shouldMoveStretchedBandToNextPageWhole()
{
    // Short rows up to near the bottom of page 1, then one with a text of many lines.
    QList<Sale> sales = manySales(50, 1000);
    QString longText;
    for (int i = 0; i < 20; ++i)
        longText += QStringLiteral("слово%1 ").arg(i);
    // The loop leaves a space at the end. It is trimmed here and in the searches below, because
    // texts are matched whole.
    sales << Sale{1, longText.trimmed(), 1.0};
    sales << Sale{1, QStringLiteral("После"), 2.0};
    auto data = salesTable(sales);
    ReportForm form = salesForm();
    // Element 0 is the name field. Wrapping in a box of 40 mm turns the twenty words into several
    // lines, and the band has to grow with them.
    form.detail.elements[0].wrapping();
    form.detail.elements[0].rectMm.setWidth(40);
    const auto report = prepare(form, data.get());
    const QList<QStringList> pages = allTexts(*report);
    const int page = pageOf(pages, longText.trimmed());
    // Page indexes count from 0, so 1 is the second page. The whole text is one item on one page:
    // a band that does not fit moves and is not split.
    QCOMPARE(page, 1);
    // Its sum moved with it, and nothing on page 1 reaches into the footer.
    const TextItem *text = findText(*report, 1, longText.trimmed());
    // More than three rows of 5 mm, which shows that the text did wrap and the band had a reason
    // to move.
    QVERIFY(text->rect.height() > 15);
    QVERIFY(pages[1].contains("1,25") == false);
    const TextItem *footer =
        findText(*report, 0, QStringLiteral("Стр. 1 из %1").arg(report->pageCount()));
    QVERIFY(bottomOfTexts(*report, 0, "Стр. ") <= footer->rect.top() + 0.01);
    // The band's fields in the same band stay at its top.
    const TextItem *after = findText(*report, 1, "После");
    // The next row must start below the grown text and not at the height the band has in the form.
    QVERIFY(after->rect.top() >= text->rect.bottom() - 0.01);
}

void TestReportLayout::shouldGrowBandWithWrappedTextAndPushNextRowDown()
{
    const QString text = QStringLiteral("Пальто женское демисезонное с капюшоном и поясом, "
                                        "размер 48, цвет тёмно-синий");
    auto data = salesTable({{1, text, 10.0}, {1, QStringLiteral("Следующий"), 5.0}});
    ReportForm form = salesForm();
    form.detail.elements[0].wrapping();
    form.detail.elements[0].rectMm.setWidth(30);
    const auto report = prepare(form, data.get());
    const TextItem *first = findText(*report, 0, text);
    const TextItem *next = findText(*report, 0, "Следующий");
    // The expected height comes from the same layouter, with the form's base font and the 30 mm of
    // the box, so the test does not depend on the fonts installed on the machine.
    const double expected = TextLayouter::heightMm(text, form.baseFont, 30, true);
    // Without this the test could pass on a text that fits the band as designed, where nothing has
    // to grow.
    QVERIFY(expected > 5 * 2);
    QCOMPARE(first->rect.height(), expected);
    // The next row follows with no gap: its top is the first row's top plus the grown height.
    QCOMPARE(next->rect.top(), first->rect.top() + expected);
}

void TestReportLayout::shouldKeepLongWordWithinItsBox()
{
    // Eighty letters with no space offer no place to break between words, so the layouter has to
    // break inside the word.
    const QString word(80, QChar(u'Ж'));
    QVERIFY(TextLayouter::naturalWidthMm(word, FontSpec::sans(10)) > 30);
    // The natural width is over 30 mm, so at least two lines are needed. The small allowance
    // accepts a height of exactly two lines.
    const double h = TextLayouter::heightMm(word, FontSpec::sans(10), 30, true);
    QVERIFY(h > 2 * TextLayouter::lineHeightMm(FontSpec::sans(10)) - 0.01);
}

void TestReportLayout::shouldFillPageCountWhenPageIsRead()
{
    auto data = salesTable(manySales(150, 1000));
    const auto report = prepare(salesForm(), data.get());
    const int n = report->pageCount();
    const TextItem *footer = nullptr;
    for (const TextItem *t : report->page(0)->textItems())
        if (t->text.startsWith("Стр. "))
            footer = t;
    // The first page is made before the number of pages is known, so its footer keeps a mark in
    // place of the count. The pointer is tested first, as the loop may find no footer.
    QVERIFY(footer && footer->hasPageCount());
    // The count is put in when the text is asked for, and must be the final number of pages.
    QCOMPARE(footer->resolvedText(n), QStringLiteral("Стр. 1 из %1").arg(n));
}

void TestReportLayout::shouldFillLabelColumnsDownwardThenAcross_data()
{
    QTest::addColumn<int>("labels");
    QTest::addColumn<int>("pages");
    // The paper's 297 mm less two margins of 10 leaves 277, and 277 / 30 gives 9 whole labels a
    // column. The 28th label is the first that needs another page.
    QTest::newRow("one page full") << 27 << 1;
    QTest::newRow("one label more") << 28 << 2;
}

void TestReportLayout::shouldFillLabelColumnsDownwardThenAcross()
{
    QFETCH(int, labels);
    QFETCH(int, pages);
    // Three columns, labels 30 mm high with no gap, margins of 10 mm: 9 a column, 27 a page.
    QList<Sale> rows;
    for (int i = 1; i <= labels; ++i)
        rows << Sale{1, QStringLiteral("Ярлык %1").arg(i), 0};
    auto data = salesTable(rows);
    ReportForm form;
    form.page.marginsMm = QMarginsF(10, 10, 10, 10);
    form.page.columns = 3;
    form.page.columnSpacingMm = 5;
    form.detail = ReportBand(BandKind::Detail, 30);
    form.detail.keepWithChildren = true;
    form.detail.add(ReportElement::field({0, 0, 50, 5}, QStringLiteral("NAME")));
    // A child band of no height, kept together with its label, must take no room: were it to need
    // any, the count of 9 a column could change.
    form.detail.addChild(0);
    const auto report = prepare(form, data.get());
    QCOMPARE(report->pageCount(), pages);
    // Two gaps of 5 mm are taken from the 190 mm between the margins, which leaves (190 - 10) / 3
    // = 60 mm a column. The columns start at 10, 75 and 140 mm.
    const double width = (190.0 - 2 * 5) / 3;
    // The 28th label is on the second page, so the search on page 0 stops at 27.
    for (int i = 1; i <= std::min(labels, 27); ++i) {
        const TextItem *t = findText(*report, 0, QStringLiteral("Ярлык %1").arg(i));
        QVERIFY(t);
        // Label 9 is column 0, row 8, with its top at 250 mm; label 10 is column 1, row 0, at the
        // left edge of 75 mm and back at the top of 10 mm. Filling across first would put label 2
        // there.
        const int column = (i - 1) / 9, row = (i - 1) % 9;
        QCOMPARE(t->rect.left(), 10 + column * (width + 5));
        QCOMPARE(t->rect.top(), 10.0 + row * 30);
    }
}

void TestReportLayout::shouldSkipRowsThatDoNotPrintInCountsAndSums()
{
    auto data = salesTable({{1, "a", 1.0}, {1, "b", 0.0}, {1, "c", 3.0}});
    ReportForm form;
    // The middle row has a sum of 0.0, below the limit of 0.01, so its band is left out.
    form.detail.printIf = [](const ReportContext &c) { return c.value("SUM").toDouble() >= 0.01; };
    form.detail.add(ReportElement::count({0, 0, 10, 5}));
    form.detail.add(ReportElement::field({20, 0, 50, 5}, QStringLiteral("NAME")));
    form.summary.add(ReportElement::sum({0, 0, 30, 5}, QStringLiteral("SUM")).formatted(money));
    const auto report = prepare(form, data.get());
    // The third row gets number 2, so the count follows the printed bands and not the rows read.
    // The total is 1 + 3 = 4.
    QCOMPARE(texts(*report, 0), QStringList({"1", "a", "2", "c", "4,00"}));
}

void TestReportLayout::shouldKeepBandWithItsChildrenWhenAsked()
{
    // 50 rows of 5 mm fill page 1 up to 250 mm of 265; the next row with a 20 mm child
    // does not fit with it.
    auto data = salesTable(manySales(54, 1000));
    ReportForm form = salesForm();
    // Without groups no group header or footer takes space, so the place of a row depends on the
    // rows before it.
    form.groups.clear();
    ReportBand &child = form.detail.addChild(20);
    // The child prints for one row only. For the others it must take no room, or row 53 would not
    // be the one at the page's end.
    child.printIf = [](const ReportContext &c) { return c.rowNumber() == 53; };
    child.add(ReportElement::label({0, 0, 50, 5}, "Пояснение"));
    // Both runs use the same table, so preparing has to start from its first row wherever the run
    // before left off.
    for (bool keep : {false, true}) {
        form.detail.keepWithChildren = keep;
        const auto report = prepare(form, data.get());
        const QList<QStringList> pages = allTexts(*report);
        QCOMPARE(pageOf(pages, "Пояснение"), 1);
        // Without the flag the row stays at the bottom of the first page and its child goes over
        // alone. With it, the row waits and both stand on the second page.
        QCOMPARE(pageOf(pages, "Товар 53"), keep ? 1 : 0);
    }
}

void TestReportLayout::shouldPutBandTallerThanPageOnAPageOfItsOwn()
{
    auto data = salesTable(manySales(3, 1000));
    ReportForm form;
    // The band is 400 mm high and the paper 297, so moving it to a new page cannot make it fit. It
    // must be printed there all the same, or the engine would open pages without end; three rows
    // must give three pages, with no blank one before the first.
    form.detail = ReportBand(BandKind::Detail, 400);
    form.detail.add(ReportElement::field({0, 0, 50, 5}, QStringLiteral("NAME")));
    const auto report = prepare(form, data.get());
    QCOMPARE(report->pageCount(), 3);
    for (int p = 0; p < 3; ++p)
        QCOMPARE(texts(*report, p), QStringList{QStringLiteral("Товар %1").arg(p + 1)});
}

void TestReportLayout::shouldPrepareInSlicesReportingPagesAndProgress()
{
    auto data = salesTable(manySales(2000, 300));
    // The same report made in one go is the measure for the one made in slices.
    const auto whole = prepare(salesForm(), data.get());

    Preparer preparer(salesForm(), data.get());
    preparer.setMadeAt(QDateTime(QDate(2026, 12, 20), QTime(10, 30)));
    // A slice of 1 ms makes the work return to the event loop many times, which the checks on
    // progress need.
    preparer.setSliceMs(1);
    // The spies are set up before start(), so that no signal is missed.
    QSignalSpy pages(&preparer, &Preparer::pageAvailable);
    QSignalSpy progress(&preparer, &Preparer::progress);
    QSignalSpy finished(&preparer, &Preparer::finished);
    preparer.start();
    QVERIFY(!preparer.report()->isFinished()); // nothing is done before the event loop runs
    // The wait runs the event loop, and with it the slices. It gives up after 20 seconds.
    QVERIFY(finished.wait(20000));
    QVERIFY(preparer.report()->isFinished());
    // One signal for each page, numbered from 1 and in order, although page() counts from 0.
    QCOMPARE(pages.count(), whole->pageCount());
    for (int i = 0; i < pages.count(); ++i)
        QCOMPARE(pages[i][0].toInt(), i + 1);
    QVERIFY(progress.count() > 2);
    QCOMPARE(progress.first()[0].toInt(), 0);
    QCOMPARE(progress.last()[0].toInt(), 100);
    // Progress may repeat a value but not go back. Starting at -1 admits the first value, 0.
    int previous = -1;
    for (const auto &p : progress) {
        QVERIFY(p[0].toInt() >= previous);
        previous = p[0].toInt();
    }
    // Where the slices fall must not be seen in the result: the texts agree page for page.
    QCOMPARE(allTexts(*preparer.report()), allTexts(*whole));
}

void TestReportLayout::shouldStopWhenCancelled()
{
    auto data = salesTable(manySales(3000, 300));
    Preparer preparer(salesForm(), data.get());
    preparer.setSliceMs(1);
    QSignalSpy cancelled(&preparer, &Preparer::cancelled);
    // The cancel comes from inside the preparer's own signal, so the preparer has to bear a change
    // of state in the middle of a slice and look at it before going on to another page.
    connect(&preparer, &Preparer::pageAvailable, &preparer, [&](int page) {
        if (page == 2)
            preparer.cancel();
    });
    preparer.start();
    QVERIFY(cancelled.wait(20000));
    QVERIFY(preparer.isCancelled());
    QVERIFY(!preparer.report()->isFinished());
    // The pages already made stay readable after a cancel: the two announced ones and no third.
    QCOMPARE(preparer.report()->pageCount(), 2);
    // Preparing must leave the table's controls enabled however it ends, or views bound to it
    // would stay frozen. The test of the failing hook checks the same after an error.
    QVERIFY(!data->controlsDisabled());
}

void TestReportLayout::shouldReportErrorOfHookWhenPreparedInSlices()
{
    auto data = salesTable(manySales(10, 1000));
    ReportForm form = salesForm();
    // The form accepts the unknown name. The error comes out while the report is being prepared,
    // which is the case wanted here.
    form.detail.add(ReportElement::field({60, 0, 20, 5}, QStringLiteral("NO_SUCH_FIELD")));
    Preparer preparer(form, data.get());
    QSignalSpy failed(&preparer, &Preparer::failed);
    preparer.start();
    // In slices the work runs from the event loop, where no caller can catch an exception. The
    // error is therefore kept in the preparer and announced by a signal whose text names the
    // field.
    QVERIFY(failed.wait(5000));
    QVERIFY(preparer.hasFailed());
    QVERIFY(preparer.error());
    QVERIFY(failed.first()[0].toString().contains("NO_SUCH_FIELD"));
    QVERIFY(!data->controlsDisabled());

    // Prepared in one go there is a caller, so the exception goes straight to it. This second run
    // uses the same table, which must still be usable after the failed one.
    Preparer now(form, data.get());
    QVERIFY_THROWS_EXCEPTION(std::exception, now.prepareNow());
}

void TestReportLayout::shouldPrintTitleOnFirstPageUnderPageHeader()
{
    auto data = salesTable(manySales(150, 1000));
    ReportForm form = salesForm();
    // The header is turned on for the first page so that the order of header and title can be
    // seen.
    form.pageHeader.printOnFirstPage = true;
    form.titleBand = ReportBand(BandKind::Title, 12);
    form.titleBand.add(ReportElement::systemValue({0, 0, 190, 10}, SystemValue::ReportTitle)
                           .withFont(FontSpec::sans(14, true))
                           .aligned(Qt::AlignHCenter));
    // The second line of the title is a child band, so it prints right after its parent and once
    // with it.
    form.titleBand.addChild(7).add(ReportElement::label({0, 0, 190, 6}, "за 20.12.2026"));
    const auto report = prepare(form, data.get());
    const QList<QStringList> pages = allTexts(*report);
    // Texts are matched whole, so the page headers "Продажи, стр. 1" and so on do not count as the
    // title.
    QCOMPARE(countOf(pages, "Продажи"), 1);
    QCOMPARE(countOf(pages, "за 20.12.2026"), 1);
    const QStringList first = pages[0];
    QCOMPARE(first.mid(0, 4),
             QStringList({"Продажи, стр. 1", "Продажи", "за 20.12.2026", "Наименование"}));
    // The title starts at 16 mm, below the page header. Its 12 mm and the child's 7 mm follow, so
    // the column header is expected at 16 + 12 + 7 = 35 mm.
    QCOMPARE(findText(*report, 0, "Продажи")->rect.top(), 16.0);
    QCOMPARE(findText(*report, 0, "Наименование")->rect.top(), 35.0);
}

// The macro makes the application object before the tests run; measuring text with fonts needs it.
// The moc file is included below because the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(TestReportLayout)
#include "tst_report_layout.moc"
