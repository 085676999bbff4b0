// The grid model over memory and SQL tables, checked by Qt's model tester through edits,
// filters, order changes, paged reading and seeks.
#include "platform/dataset/DataSource.h"
#include "platform/dataset/DatasetModel.h"
#include "platform/dataset/MemTable.h"
#include "platform/dataset/SqlTable.h"
#include "tests/fixtures/TempDatabase.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace ds;

namespace {

// Builds an open table with three rows over two goods. GOOD is hidden, so model column 0 is
// SETDATE, 1 is PRICE and 2 is FIRSTPRICE. The caller owns the table and hands a raw pointer to
// DataSource, so the table is declared first in each test and destroyed last.
std::unique_ptr<MemTable> makePrices()
{
    auto t = std::make_unique<MemTable>();
    t->addFields({
        {.name = "GOOD", .type = FieldType::Integer, .visible = false},
        {.name = "SETDATE", .type = FieldType::Date, .label = "Дата", .width = 12},
        {.name = "PRICE",
         .type = FieldType::Float,
         .label = "Цена",
         .width = 15,
         .displayFormat = "0.00"},
        {.name = "FIRSTPRICE",
         .type = FieldType::String,
         .size = 1,
         .label = "Тип",
         .width = 20,
         .alignment = Qt::AlignHCenter,
         .getText =
             [](const Field &f, bool display) {
                 // The raw value must come back here so that EditRole yields "0" while DisplayRole
                 // yields the label. For display, any value other than "1", an empty one included,
                 // takes the second label.
                 if (!display)
                     return f.asString();
                 return f.asString() == "1" ? QStringLiteral("Первая цена")
                                            : QStringLiteral("Переоценка");
             }},
    });
    // Opening comes before loading, since a table that is closed and reopened starts with no rows.
    t->open();
    t->loadRows({{1, QDate(2026, 12, 1), 100.0, "1"},
                 {1, QDate(2026, 12, 5), 90.0, "0"},
                 {2, QDate(2026, 12, 2), 5.5, "1"}});
    return t;
}

QString cell(const QAbstractItemModel &m, int row, int column, int role = Qt::DisplayRole)
{
    return m.data(m.index(row, column), role).toString();
}

} // namespace

// Qt Test runs each private slot as a separate test, and each one builds its own tables and model,
// so no state passes between them.
class TestModel : public QObject
{
    Q_OBJECT

private slots:
    void shouldShowVisibleFieldsWithLabelsAndDisplayText();
    void shouldStayConsistentThroughEdits();
    void shouldFollowAndMoveCurrentRecord();
    void shouldFetchPagesAsViewScrolls();
    void shouldFollowMasterScroll();
};

void TestModel::shouldShowVisibleFieldsWithLabelsAndDisplayText()
{
    auto t = makePrices();
    DataSource src(t.get());
    DatasetModel model;
    // Attached while the model is still empty, so the change caused by setDataSource is checked
    // too. In QtTest mode a broken model rule fails the running test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setDataSource(&src);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Дата"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Тип"));
    QCOMPARE(model.headerData(2, Qt::Horizontal, DatasetModel::DisplayWidthRole).toInt(), 20);
    QCOMPARE(cell(model, 0, 0), QStringLiteral("01.12.2026"));
    // The separator follows the default locale, so 100.0 under "0.00" may read 100.00 or 100,00.
    QCOMPARE(cell(model, 0, 1), QStringLiteral("100") + QLocale().decimalPoint() + "00");
    // Each row's own display text, not the current record's.
    QCOMPARE(cell(model, 0, 2), QStringLiteral("Первая цена"));
    QCOMPARE(cell(model, 1, 2), QStringLiteral("Переоценка"));
    QCOMPARE(cell(model, 1, 2, Qt::EditRole), QStringLiteral("0"));
    // The mask drops the vertical alignment bits, leaving only the horizontal part to compare.
    QCOMPARE(model.data(model.index(0, 1), Qt::TextAlignmentRole).toInt() &
                 Qt::AlignHorizontal_Mask,
             int(Qt::AlignRight));
    QCOMPARE(model.data(model.index(0, 2), Qt::TextAlignmentRole).toInt() &
                 Qt::AlignHorizontal_Mask,
             int(Qt::AlignHCenter));
    QCOMPARE(model.data(model.index(2, 1), DatasetModel::FieldValueRole).toDouble(), 5.5);
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    // Showing a hidden field adds its column.
    t->fieldByName("GOOD")->setVisible(true);
    // GOOD is the first field defined, so it appears as column 0 and shifts the others right by
    // one.
    QCOMPARE(model.columnCount(), 4);
    QCOMPARE(model.headerData(0, Qt::Horizontal, DatasetModel::FieldNameRole).toString(),
             QStringLiteral("GOOD"));
}

void TestModel::shouldStayConsistentThroughEdits()
{
    auto t = makePrices();
    DataSource src(t.get());
    DatasetModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setDataSource(&src);
    // Sorting by date puts the rows at 1, 2 and 5 December, so row 1 now holds the third row
    // loaded.
    t->setIndexFieldNames("SETDATE");
    QCOMPARE(cell(model, 1, 0), QStringLiteral("02.12.2026"));
    t->next();
    // The new record takes the current position, row 1, and stays there while being edited even
    // though its date would sort elsewhere.
    t->insert();
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.currentRow(), 1);
    t->fieldByName("SETDATE")->setValue(QDate(2026, 12, 31));
    QCOMPARE(cell(model, 1, 0), QStringLiteral("31.12.2026")); // the edited values show
    // Posting moves the record to its sorted place: 31 December follows 1, 2 and 5 December, so
    // the current row goes from 1 to 3.
    t->post();
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.currentRow(), 3);
    QCOMPARE(cell(model, 3, 0), QStringLiteral("31.12.2026"));
    t->insert();
    t->cancel();
    QCOMPARE(model.rowCount(), 4);
    t->edit();
    t->fieldByName("PRICE")->setValue(1.0);
    QCOMPARE(cell(model, 3, 1), QStringLiteral("1") + QLocale().decimalPoint() + "00");
    t->cancel();
    // PRICE was never set on the posted record, so cancelling restores a null, which shows as
    // empty text rather than 0.00.
    QCOMPARE(cell(model, 3, 1), QString());
    t->first();
    t->deleteRecord();
    QCOMPARE(model.rowCount(), 3);
    // After the 1 December row is deleted, the prices left are 5.5, 90 and null; only 90 passes
    // the filter.
    t->setFilter("PRICE>50");
    t->setFiltered(true);
    QCOMPARE(model.rowCount(), 1);
    t->setFiltered(false);
    t->refresh();
    QCOMPARE(model.rowCount(), 3);
    t->close();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
    // Reopening brings back the three visible columns but not the rows, which have to be loaded
    // again.
    t->open();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 3);
    t->loadRows({{3, QDate(2027, 1, 1), 1.0, "1"}});
    QCOMPARE(model.rowCount(), 1);
    // Disabling the source empties the model although the table itself is still open with one row.
    src.setEnabled(false);
    QCOMPARE(model.columnCount(), 0);
    QCOMPARE(model.rowCount(), 0);
}

void TestModel::shouldFollowAndMoveCurrentRecord()
{
    auto t = makePrices();
    DataSource src(t.get());
    DatasetModel model;
    model.setDataSource(&src);
    // Created after setDataSource, so the count covers only the moves made below.
    QSignalSpy moved(&model, &DatasetModel::currentRowChanged);
    QVERIFY(model.setCurrentRow(2));
    QCOMPARE(t->fieldByName("PRICE")->asFloat(), 5.5);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.last().at(0).toInt(), 2);
    t->first();
    QCOMPARE(moved.last().at(0).toInt(), 0);
    // Valid rows are 0 to 2; a row outside that range is refused with false.
    QVERIFY(!model.setCurrentRow(7));
}

void TestModel::shouldFetchPagesAsViewScrolls()
{
    TempDatabase tdb(QStringLiteral("model"));
    // The terminator is switched to ^ so that the semicolons inside the block don't end the
    // statement early.
    tdb.exec(QStringLiteral("create table T (ID integer not null primary key, NAME varchar(20));\n"
                            "SET TERM ^ ;\n"
                            "execute block as declare i integer = 1; begin while (i <= 10000) "
                            "do begin insert into T values (:i, 'N' || :i); i = i + 1; end end^\n"
                            "SET TERM ; ^\n"));
    SqlTable t;
    t.setDatabase(&tdb.db());
    t.setTableName("T");
    t.open();
    DataSource src(&t);
    DatasetModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setDataSource(&src);
    // Only the first page is loaded, so rowCount reports the rows fetched so far and not the 10000
    // in the table.
    QCOMPARE(model.rowCount(), t.pageSize());
    QVERIFY(model.canFetchMore({}));
    model.fetchMore({});
    QCOMPARE(model.rowCount(), t.pageSize() + 100);
    // IDs start at 1 and rows at 0, so row 120 holds ID 121.
    QCOMPARE(cell(model, 120, 0), QStringLiteral("121"));
    // Jumping to the end replaces the loaded rows instead of adding to them: the count falls from
    // a page plus 100 to at most one page.
    t.last();
    QVERIFY(model.rowCount() <= t.pageSize());
    QCOMPARE(model.currentRow(), model.rowCount() - 1);
    QCOMPARE(cell(model, model.currentRow(), 0), QStringLiteral("10000"));
    QVERIFY(!model.canFetchMore({}));
    QVERIFY(model.canFetchMoreBefore());
    const int before = model.rowCount();
    // Earlier rows are added in front, so the current row number must grow with them for the
    // current record to remain 10000.
    model.fetchMoreBefore();
    QCOMPARE(model.rowCount(), before + 100);
    QCOMPARE(cell(model, model.currentRow(), 0), QStringLiteral("10000"));
    // The row number depends on which rows are loaded after the seek, so the check goes through
    // currentRow() and not a fixed index.
    QVERIFY(t.locate("ID", 5000));
    QCOMPARE(cell(model, model.currentRow(), 1), QStringLiteral("N5000"));
    // The record after the deleted one becomes current, here 5001.
    t.deleteRecord();
    QCOMPARE(cell(model, model.currentRow(), 0), QStringLiteral("5001"));
}

void TestModel::shouldFollowMasterScroll()
{
    MemTable master;
    master.addField({.name = "ID", .type = FieldType::Integer});
    master.open();
    master.loadRows({{1}, {2}, {3}});
    DataSource dsMaster(&master);
    MemTable detail;
    detail.addFields(
        {{.name = "M", .type = FieldType::Integer}, {.name = "N", .type = FieldType::Integer}});
    // The master's ID is matched against M, the leading index field, and N orders the rows within
    // each master record.
    detail.setIndexFieldNames("M;N");
    detail.open();
    detail.loadRows({{1, 1}, {1, 2}, {2, 1}, {1, 3}});
    detail.setMasterSource(&dsMaster);
    detail.setMasterFields("ID");
    DataSource dsDetail(&detail);
    DatasetModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setDataSource(&dsDetail);
    // Master 1 matches three detail rows, master 2 one and master 3 none; the model must follow
    // each move without a new setDataSource call.
    QCOMPARE(model.rowCount(), 3);
    master.next();
    QCOMPARE(model.rowCount(), 1);
    master.next();
    QCOMPARE(model.rowCount(), 0);
    master.first();
    QCOMPARE(model.rowCount(), 3);
    // N is 3 in the last row although that record was loaded after the one for master 2, because
    // the index sets the order.
    QCOMPARE(cell(model, 2, 1), QStringLiteral("3"));
}

// The generated moc code is included after this because the Q_OBJECT class is defined in a source
// file, not a header.
QTEST_MAIN(TestModel)
#include "tst_model.moc"
