// The grid printout over a grid on a memory table, read back from the prepared pages: the
// columns cut at the right margin, the four kinds of grid lines, the title on the first page
// and in every page header, and the window's cursor left where it was; the rows read from the
// window's data set as the report is prepared, also from a table of a real database wherever
// the window stands.
#include "platform/dataset/DataSource.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/MemTable.h"
#include "platform/dataset/SqlTable.h"
#include "platform/report/PreparedReport.h"
#include "reports/PreviewReport.h"
#include "reports/TQRDBGridReport.h"
#include "reports/TQRDBGridReportRows.h"
#include "tests/fixtures/TempDatabase.h"
#include "ui/TrDBGrid.h"

#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace report;

namespace {

// Prints a TrDBGrid through TQRDBGridReport and judges the result by the texts and rules found on
// the prepared pages. GridBed chains a memory table, a data source, a grid and a report, and
// prepares the report in one blocking call; pageTexts and linesOf then take the pages apart. The
// tests about reading rows during preparation build their own chain over a PagedTable or an
// SqlTable, start the report and wait in the event loop until it is finished. Page indexes start
// at 0, while the texts of the rows count from 1.
struct GridBed
{
    // The order of the members matters: they are destroyed from the last to the first, so the
    // report goes before the grid it points to, the grid before the source and the source before
    // the table.
    ds::MemTable table;
    ds::DataSource source;
    TrDBGrid grid;
    TQRDBGridReport report;

    // The number of widths sets the number of grid columns. The table has four fields, so at most
    // four widths make sense; with the default three, F3 stays in the table without a column.
    explicit GridBed(int rows, const QList<int> &widths = {200, 200, 150})
    {
        QList<ds::FieldDef> defs;
        for (int c = 0; c < 4; ++c)
            defs.append(
                {.name = QStringLiteral("F%1").arg(c), .type = ds::FieldType::String, .size = 30});
        table.addFields(defs);
        table.open();
        QList<QVariantList> data;
        // A cell's text tells its place: the letter is the field and the number the row, so "b3"
        // is F1 of the third row. The tests search the pages for these texts.
        for (int r = 1; r <= rows; ++r)
            data.append({QStringLiteral("a%1").arg(r), QStringLiteral("b%1").arg(r),
                         QStringLiteral("c%1").arg(r), QStringLiteral("d%1").arg(r)});
        table.loadRows(data);
        source.setDataset(&table);
        grid.setDataSource(&source);
        QList<TrDBGridColumn> columns;
        for (int c = 0; c < widths.size(); ++c) {
            TrDBGridColumn col;
            col.fieldName = QStringLiteral("F%1").arg(c);
            col.title = QStringLiteral("Колонка %1").arg(c + 1);
            col.width = widths[c];
            columns.append(col);
        }
        grid.setColumns(columns);
        report.setDBGrid(&grid);
        // Equal margins of 10 mm make the printable area start at 10 mm, which the test of the
        // right edge counts from.
        report.Page.marginsMm = {10, 10, 10, 10};
    }

    // Returns null when build gives no report. Otherwise the pages are complete on return, with no
    // event loop needed.
    std::shared_ptr<PreparedReport> prepare()
    {
        built = report.build();
        if (!built)
            return nullptr;
        built->prepareNow();
        return built->prepared();
    }
    // Keeps the report alive after prepare returns. Declared last, it is destroyed first, while
    // the grid and table it reads still exist.
    std::unique_ptr<PreviewReport> built;
};

// Gives the texts in the order of the items on the page, and a test relies on the first one being
// the page header. The number of pages is passed along for texts that depend on it, so the report
// has to be fully prepared.
QStringList pageTexts(const PreparedReport &report, int page)
{
    QStringList out;
    for (const TextItem *t : report.page(page)->textItems())
        out << t->resolvedText(report.pageCount());
    return out;
}

// Counts sides of cells, not drawn lines: one long rule under three cells adds three to
// horizontal.
struct LineCount
{
    int vertical = 0;
    int horizontal = 0;
};

// The ruled sides of the grid's cells (the column captions and the cells of the rows),
// however the rules are laid down: one line a side or one line along many sides. A side shared
// by two cells counts once.
LineCount linesOf(const PreparedPage &page)
{
    // A drawn line or one edge of a framed rectangle, brought to the same form so that the search
    // below need not tell them apart.
    struct Rule
    {
        QPointF from, to;
    };
    QList<Rule> rules;
    for (const PageItem &item : page.items()) {
        if (const auto *line = std::get_if<LineItem>(&item)) {
            rules.append({line->line.p1(), line->line.p2()});
        } else if (const auto *rect = std::get_if<RectItem>(&item)) {
            // A rectangle without a valid pen is a fill at most and rules nothing.
            if (rect->pen.isValid()) {
                const QRectF r = rect->rect;
                rules.append({r.topLeft(), r.topRight()});
                rules.append({r.bottomLeft(), r.bottomRight()});
                rules.append({r.topLeft(), r.bottomLeft()});
                rules.append({r.topRight(), r.bottomRight()});
            }
        }
    }
    // Positions are sums of converted widths, so equal edges may differ in the last digits.
    auto near = [](double a, double b) { return std::abs(a - b) < 1e-6; };
    // Expects a to be the left or upper end and b the other; the rule itself may run either way.
    // One rule has to span the whole side: a side from x 10 to 30 is covered by a rule from 10 to
    // 60 at the same height, but not by two rules that meet at 20.
    auto covered = [&](QPointF a, QPointF b) {
        const bool across = near(a.y(), b.y());
        for (const Rule &r : rules) {
            if (across && near(r.from.y(), a.y()) && near(r.to.y(), a.y()) &&
                std::min(r.from.x(), r.to.x()) <= a.x() + 1e-6 &&
                std::max(r.from.x(), r.to.x()) >= b.x() - 1e-6)
                return true;
            if (!across && near(r.from.x(), a.x()) && near(r.to.x(), a.x()) &&
                std::min(r.from.y(), r.to.y()) <= a.y() + 1e-6 &&
                std::max(r.from.y(), r.to.y()) >= b.y() - 1e-6)
                return true;
        }
        return false;
    };
    // Lets through the captions and the cells a1, b1 and so on. Titles and page headers have
    // rectangles too and would otherwise be counted as cells.
    const QRegularExpression cellText(QStringLiteral("^(Колонка \\d|[a-d]\\d+)$"));
    QSet<QString> vertical, horizontal;
    // Rounding to three decimals gives the shared side of two neighbours the same key, so the set
    // holds it once.
    auto key = [](QPointF a, QPointF b) {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(a.x(), 0, 'f', 3)
            .arg(a.y(), 0, 'f', 3)
            .arg(b.x(), 0, 'f', 3)
            .arg(b.y(), 0, 'f', 3);
    };
    // The rectangle of a text item is taken as the cell, and its four sides are looked up among
    // the rules. The pairs run left to right and top to bottom, as covered expects.
    for (const TextItem *t : page.textItems()) {
        if (!cellText.match(t->text).hasMatch())
            continue;
        const QRectF r = t->rect;
        for (const auto &[a, b] :
             {std::pair{r.topLeft(), r.topRight()}, std::pair{r.bottomLeft(), r.bottomRight()}})
            if (covered(a, b))
                horizontal.insert(key(a, b));
        for (const auto &[a, b] :
             {std::pair{r.topLeft(), r.bottomLeft()}, std::pair{r.topRight(), r.bottomRight()}})
            if (covered(a, b))
                vertical.insert(key(a, b));
    }
    return {int(vertical.size()), int(horizontal.size())};
}

// A data set that reads its rows a few at a time, as a table of the database does, and counts
// how many it has read.
class PagedTable : public ds::Dataset
{
public:
    // Fills the texts up front; they count as read when readRows hands them out. The page size of
    // 10 keeps each read small against the 100 or 400 rows the tests use.
    explicit PagedTable(int rows)
    {
        addField({.name = QStringLiteral("F0"), .type = ds::FieldType::String, .size = 30});
        for (int r = 1; r <= rows; ++r)
            m_texts << QStringLiteral("a%1").arg(r);
        setPageSize(10);
    }
    // Runs on over the whole life of the table: neither startReading nor a refresh sets it back,
    // so a test has to compare it with an earlier value.
    int read = 0;

protected:
    void openSource() override {}
    void closeSource() override {}
    // The anchor is ignored and reading starts again at the first row.
    void startReading(Anchor, const QVariantList &) override { m_pos = 0; }
    // Appends up to count rows and returns whether more remain. With 400 rows and m_pos at 390, a
    // request for 10 delivers the last ten and returns false at once, without a further empty
    // read. Backward there is nothing to give, since reading starts at the first row.
    bool readRows(bool forward, int count, QList<ds::RowPtr> &out) override
    {
        if (!forward)
            return false;
        for (int i = 0; i < count && m_pos < m_texts.size(); ++i, ++m_pos, ++read) {
            ds::RowPtr row = newRow();
            row->values[0] = m_texts[m_pos];
            out << row;
        }
        return m_pos < m_texts.size();
    }
    void writeRow(const ds::RowPtr &, const ds::Row *, bool) override {}
    void eraseRow(const ds::RowPtr &) override {}

private:
    QStringList m_texts;
    int m_pos = 0;
};

} // namespace

// Each test builds its own table, grid and report, so the order in which they run does not matter.
class TestGridReport : public QObject
{
    Q_OBJECT

private slots:
    void shouldLeaveOutColumnsFromTheOneCrossingTheRightEdge_data();
    void shouldLeaveOutColumnsFromTheOneCrossingTheRightEdge();
    void shouldRuleTheKindOfGridLinesAsked_data();
    void shouldRuleTheKindOfGridLinesAsked();
    void shouldHeadEveryPageWithTheWindowsTitle();
    void shouldLeaveTheGridOnItsRecord();
    void shouldPrintOnlySelectedRowsWhenAsked();
    void shouldPostTheRecordBeingEditedFirst();
    void shouldBuildNothingWithoutAGrid();
    void shouldReadTheRowsAsTheReportIsPrepared();
    void shouldRefuseToGoOnWhenTheWindowsRowsAreReadAgain();
    void shouldPrintATableOfTheDatabaseFromItsFirstRow_data();
    void shouldPrintATableOfTheDatabaseFromItsFirstRow();
};

void TestGridReport::shouldLeaveOutColumnsFromTheOneCrossingTheRightEdge_data()
{
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("printed");
    // 190 mm between the margins; at the grid's resolution widths are converted to mm.
    QTest::newRow("all fit") << QList<int>{100, 100, 100} << 3;
    // The fourth column is 10 pixels wide and would fit in the space left by the third. It is left
    // out all the same: the first column that crosses the edge ends the row, so no gap appears in
    // the middle of the grid.
    QTest::newRow("third crosses, fourth would fit") << QList<int>{300, 300, 200, 10} << 2;
    // Even with no column to print the report is built and has its one page.
    QTest::newRow("first too wide") << QList<int>{900, 10} << 0;
}

// Checks that the captions of the printed columns are there and the others missing, then that no
// cell sticks out to the right of them.
void TestGridReport::shouldLeaveOutColumnsFromTheOneCrossingTheRightEdge()
{
    QFETCH(QList<int>, widths);
    QFETCH(int, printed);
    GridBed bed(3, widths);
    const auto report = bed.prepare();
    QVERIFY(report);
    QCOMPARE(report->pageCount(), 1);
    const QStringList texts = pageTexts(*report, 0);
    // Starts at the left margin and adds the widths of the printed columns in mm. The limit of 200
    // further down is this margin plus the 190 mm between the margins.
    double right = 10;
    for (int c = 0; c < widths.size(); ++c) {
        const QString title = QStringLiteral("Колонка %1").arg(c + 1);
        QCOMPARE(texts.contains(title), c < printed);
        if (c < printed)
            right += bed.report.pixelsToMm(widths[c]);
    }
    QVERIFY(right <= 200.0 + 1e-6);
    // No cell reaches beyond the last printed column.
    for (const TextItem *t : report->page(0)->textItems())
        if (!t->text.contains(QLatin1Char(':')))
            QVERIFY2(t->rect.right() <= right + 1e-6, qPrintable(t->text));
}

void TestGridReport::shouldRuleTheKindOfGridLinesAsked_data()
{
    QTest::addColumn<TrGridLines>("kind");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("horizontal");
    QTest::newRow("none") << TrGridLines::glNone << false << false;
    QTest::newRow("vertical") << TrGridLines::glVertical << true << false;
    QTest::newRow("horizontal") << TrGridLines::glHorizontal << false << true;
    QTest::newRow("both") << TrGridLines::glBoth << true << true;
}

// Sets the kind of lines before the report is built and counts the ruled sides on the first page,
// which holds all four rows.
void TestGridReport::shouldRuleTheKindOfGridLinesAsked()
{
    QFETCH(TrGridLines, kind);
    QFETCH(bool, vertical);
    QFETCH(bool, horizontal);
    const int rows = 4;
    GridBed bed(rows);
    bed.report.PrintGridLines = kind;
    const auto report = bed.prepare();
    const LineCount n = linesOf(*report->page(0));
    // Three columns: between them and at both outer edges, for the header and every row.
    const int cellsAcross = 3 + 1;
    // For four rows and the header that is 4 * 5 = 20 sides.
    QCOMPARE(n.vertical, vertical ? cellsAcross * (rows + 1) : 0);
    // Above and below the header, below every row.
    QCOMPARE(n.horizontal, horizontal ? 3 * 2 + 3 * rows : 0);
}

void TestGridReport::shouldHeadEveryPageWithTheWindowsTitle()
{
    // Enough rows for a second page, without which the checks on later pages would prove nothing.
    GridBed bed(150);
    bed.report.setProperty("ReportTitle", QStringLiteral("Комитенты"));
    bed.report.PageHeader.Value = {QStringLiteral("REPORTTITLE")};
    // Makes the page header evaluate REPORTTITLE as an expression. The pages must then show the
    // title set above and not the word itself.
    bed.report.PageHeader.ValueAsExpr = true;
    const auto report = bed.prepare();
    QVERIFY(report->pageCount() >= 2);
    QCOMPARE(report->title(), QStringLiteral("Комитенты"));
    const QStringList first = pageTexts(*report, 0);
    QCOMPARE(first.count(QStringLiteral("Комитенты")), 2); // page header and title
    // The page header comes before the title among the items of the page.
    QCOMPARE(first.first(), QStringLiteral("Комитенты"));
    for (int p = 1; p < report->pageCount(); ++p)
        QCOMPARE(pageTexts(*report, p).count(QStringLiteral("Комитенты")), 1);
    // The columns' captions on every page.
    QVERIFY(pageTexts(*report, 1).contains(QStringLiteral("Колонка 1")));
}

// Printing goes through all the rows of the table the window shows, yet the window must stand on
// the same record afterwards.
void TestGridReport::shouldLeaveTheGridOnItsRecord()
{
    GridBed bed(40);
    bed.table.first();
    // 16 steps from the first row lead to the 17th, "a17". A record in the middle shows a cursor
    // left at either end.
    for (int i = 0; i < 16; ++i)
        bed.table.next();
    const QString before = bed.table.fieldByName(QStringLiteral("F0"))->asString();
    const auto report = bed.prepare();
    QCOMPARE(bed.table.fieldByName(QStringLiteral("F0"))->asString(), before);
    QCOMPARE(before, QStringLiteral("a17"));
    // Every row printed, from the first.
    QVERIFY(pageTexts(*report, 0).contains(QStringLiteral("a1")));
    QVERIFY(pageTexts(*report, report->pageCount() - 1).contains(QStringLiteral("a40")));
    // The grid follows the record again.
    QCOMPARE(bed.grid.currentIndex().row(), bed.table.recNo() - 1);
}

void TestGridReport::shouldPrintOnlySelectedRowsWhenAsked()
{
    GridBed bed(6);
    bed.grid.setSelectionMode(QAbstractItemView::MultiSelection);
    // Rows 1 and 4 of the model are the second and fifth records, "a2" and "a5".
    for (int row : {1, 4})
        bed.grid.selectionModel()->select(bed.grid.model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    bed.report.SelectedRecordsOnly = true;
    const auto report = bed.prepare();
    const QStringList texts = pageTexts(*report, 0);
    QVERIFY2(texts.contains(QStringLiteral("a2")), qPrintable(texts.join('|')));
    QVERIFY(texts.contains(QStringLiteral("a5")));
    // a3 and a4 lie between the selected rows, so printing the span from the first to the last
    // selected row would fail here as well.
    for (const char *other : {"a1", "a3", "a4", "a6"})
        QVERIFY2(!texts.contains(QString::fromUtf8(other)), other);
}

// Leaves an edit open on the second row. Preparing the report has to post it, so that the new text
// is printed, the table is back in browse state and the cursor has not moved.
void TestGridReport::shouldPostTheRecordBeingEditedFirst()
{
    GridBed bed(5);
    bed.table.first();
    bed.table.next();
    bed.table.edit();
    bed.table.fieldByName(QStringLiteral("F0"))->setValue(QStringLiteral("edited"));
    const auto report = bed.prepare();
    QCOMPARE(bed.table.state(), ds::DatasetState::Browse);
    const QStringList texts = pageTexts(*report, 0);
    QVERIFY2(texts.contains(QStringLiteral("edited")), qPrintable(texts.join('|')));
    QVERIFY(!texts.contains(QStringLiteral("a2")));
    QCOMPARE(bed.table.fieldByName(QStringLiteral("F0"))->asString(), QStringLiteral("edited"));
}

// Two cases give no report: no grid at all, and a grid that has no data source.
void TestGridReport::shouldBuildNothingWithoutAGrid()
{
    TQRDBGridReport report;
    QVERIFY(!report.build());
    TrDBGrid grid;
    report.setDBGrid(&grid);
    QVERIFY(!report.build());
}

// Follows the reading of 400 rows in pages of 10: none during build, and still not all when page 1
// is announced. The window must keep its record although the report reads the same table to its
// end.
void TestGridReport::shouldReadTheRowsAsTheReportIsPrepared()
{
    const int rows = 400;
    PagedTable table(rows);
    table.open();
    // Two steps put the window on the third record, which is checked after printing.
    table.next();
    table.next();
    ds::DataSource source;
    source.setDataset(&table);
    TrDBGrid grid;
    grid.setDataSource(&source);
    TrDBGridColumn column;
    column.fieldName = QStringLiteral("F0");
    column.title = QStringLiteral("Колонка 1");
    column.width = 200;
    grid.setColumns({column});
    TQRDBGridReport gridReport;
    gridReport.setDBGrid(&grid);
    // Opening the table and moving in it has already read some rows, so the count is compared with
    // this value and not with zero.
    const int readBefore = table.read;

    std::unique_ptr<PreviewReport> report = gridReport.build();
    QVERIFY(report);
    // Nothing is read before the preparation asks for it.
    QCOMPARE(table.read, readBefore);
    bool firstPageEarly = false;
    // Connected before start, or the early signal could be missed. The flag stays false if the
    // whole table was read before page 1 came.
    connect(report.get(), &PreviewReport::pageAvailable, this, [&](int page) {
        if (page == 1)
            firstPageEarly = table.read < rows;
    });
    report->start();
    // start returns before the report is done; this macro keeps the event loop running until it
    // is, for 20 seconds at most.
    QTRY_VERIFY_WITH_TIMEOUT(report->isFinished(), 20000);
    QVERIFY(firstPageEarly);

    // Every row once, in order, and the window still on its third record.
    QStringList printed;
    const auto prepared = report->prepared();
    // The captions begin with a Cyrillic letter, so the test for a Latin "a" picks out the cells
    // of the rows.
    for (int p = 0; p < prepared->pageCount(); ++p)
        for (const QString &t : pageTexts(*prepared, p))
            if (t.startsWith(QLatin1Char('a')))
                printed << t;
    // Checked before the loop, which takes printed[r] for each row and must not run past the end
    // of the list.
    QCOMPARE(printed.size(), rows);
    for (int r = 0; r < rows; ++r)
        QCOMPARE(printed[r], QStringLiteral("a%1").arg(r + 1));
    QCOMPARE(table.recNo(), 3);
    QCOMPARE(table.fieldByName(QStringLiteral("F0"))->asString(), QStringLiteral("a3"));
    QCOMPARE(grid.currentIndex().row(), 2);

    // Made again, it prints the same rows.
    report->remake();
    QTRY_VERIFY_WITH_TIMEOUT(report->isFinished(), 20000);
    QCOMPARE(report->pageCount(), prepared->pageCount());
}

// Uses the row source of the report directly, without a grid or pages, and reads the table again
// while the rows are half way through.
void TestGridReport::shouldRefuseToGoOnWhenTheWindowsRowsAreReadAgain()
{
    PagedTable table(100);
    table.open();
    // The source names its fields by their position in the list, so F0 of the table is C0 here.
    TQRDBGridReportRows rows(&table, {table.fieldByName(QStringLiteral("F0"))});
    rows.open();
    QCOMPARE(rows.fieldByName(QStringLiteral("C0"))->asString(), QStringLiteral("a1"));
    // The rows read so far stay as they were read; what comes after them would be rows of
    // another reading: the report stops instead of mixing them.
    table.refresh();
    // The loop is needed: the rows already fetched can still be walked, and the error comes when
    // the next ones are asked for. Reaching the end without an exception fails the test.
    QVERIFY_THROWS_EXCEPTION(ds::DatabaseError, {
        while (!rows.eof())
            rows.next();
    });
}

void TestGridReport::shouldPrintATableOfTheDatabaseFromItsFirstRow_data()
{
    QTest::addColumn<int>("standsOn");
    // The window on its first row, on a row found by its key (its buffer holds the rows
    // around it only), and on its last row (its buffer read backward from the end).
    QTest::newRow("first") << 1;
    QTest::newRow("located") << 600;
    QTest::newRow("last") << 1000;
}

// The window holds just part of the 1000 rows in its buffer, yet the print must run from n1 to
// n1000 wherever the window stands, and leave it there.
void TestGridReport::shouldPrintATableOfTheDatabaseFromItsFirstRow()
{
    QFETCH(int, standsOn);
    const int rows = 1000;
    TempDatabase tdb(QStringLiteral("gridprint"));
    tdb.exec(QStringLiteral("create table T (ID integer not null primary key, NAME varchar(40));"));
    // The block contains semicolons of its own, so SET TERM makes ^ the end of a statement
    // meanwhile and puts the semicolon back afterwards. %1 becomes the number of rows.
    tdb.exec(QStringLiteral("SET TERM ^ ;\n"
                            "execute block as declare i integer = 1; begin "
                            "while (i <= %1) do begin insert into T values (:i, 'n' || :i); "
                            "i = i + 1; end end^\nSET TERM ; ^\n")
                 .arg(rows));
    ds::SqlTable table;
    table.setObjectName(QStringLiteral("T"));
    table.setDatabase(&tdb.db());
    table.setTableName(QStringLiteral("T"));
    // Small against the 1000 rows, so that the buffer around row 600 reaches neither end of the
    // table.
    table.setPageSize(20);
    table.open();
    // For 1 nothing is done: the table stands on its first row after opening.
    if (standsOn == rows)
        table.last();
    else if (standsOn > 1)
        QVERIFY(table.locate(QStringLiteral("ID"), standsOn));
    ds::DataSource source;
    source.setDataset(&table);
    TrDBGrid grid;
    grid.setDataSource(&source);
    TrDBGridColumn column;
    column.fieldName = QStringLiteral("NAME");
    column.title = QStringLiteral("Колонка 1");
    column.width = 200;
    grid.setColumns({column});
    TQRDBGridReport gridReport;
    gridReport.setDBGrid(&grid);

    std::unique_ptr<PreviewReport> report = gridReport.build();
    QVERIFY(report);
    report->start();
    QTRY_VERIFY_WITH_TIMEOUT(report->isFinished(), 30000);

    QStringList printed;
    const auto prepared = report->prepared();
    // The names begin with a Latin "n" and the caption does not, so just the cells of the rows are
    // collected.
    for (int p = 0; p < prepared->pageCount(); ++p)
        for (const QString &t : pageTexts(*prepared, p))
            if (t.startsWith(QLatin1Char('n')))
                printed << t;
    QCOMPARE(printed.size(), rows);
    for (int r = 0; r < rows; ++r)
        QCOMPARE(printed[r], QStringLiteral("n%1").arg(r + 1));
    // The key shows that the window is on the same record, whatever its buffer holds now.
    QCOMPARE(table.fieldByName(QStringLiteral("ID"))->asInteger(), standsOn);
}

// The class with Q_OBJECT is defined in this source file, so the moc output is included below it.
QTEST_MAIN(TestGridReport)
#include "tst_gridreport.moc"
