// The data grid over a memory table and a table of a real database: default columns, the
// current record both ways, no editing by typing, the cell drawing of check boxes and the
// owner's cell attributes, the viewer on double-click, row and title heights, automatic
// widths, title clicks and fixed columns. The grid is shown offscreen and painted for real.
#include "UiTestData.h"

#include "platform/dataset/DataSource.h"
#include "platform/dataset/DatasetModel.h"
#include "ui/TrDBGrid.h"
#include "ui/TrDBGridCtlsForm.h"
#include "ui/TrDBGridDelegate.h"
#include "ui/TrDBGridFixedView.h"
#include "ui/TrDBGridModel.h"

#include <QBuffer>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTimer>
#include <QtTest>

using namespace uitest;

namespace {

// The text "sql" opens the table in the temporary database, so tdb must not be null for it; any
// other text gives the memory table and leaves tdb alone. The caller owns the dataset. Tests
// declare it before the data source and the grid, so it is destroyed last, after both of its
// users.
std::unique_ptr<ds::Dataset> makeItems(const QString &source, TempDatabase *tdb)
{
    if (source == "sql")
        return makeSqlItems(*tdb);
    return makeMemItems();
}

// Declares only the column. It has to run before sources(), because Qt Test needs the columns to
// exist before a row is added.
void addSources()
{
    QTest::addColumn<QString>("source");
}

// A grid in a visible window, so that cell rectangles are laid out and clicks and grabs hit real
// cells. It does not own the data source, which must outlive it.
struct ShownGrid
{
    explicit ShownGrid(ds::DataSource *src)
    {
        grid.setObjectName(QStringLiteral("DBGrid1"));
        grid.resize(640, 300);
        // Set before show(), so the first layout already has the columns and rows.
        grid.setDataSource(src);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
    }
    // The point is in viewport coordinates, so clicks at it go to grid.viewport() and not to the
    // grid. The column is a column of the model.
    QPoint cellCenter(int row, int column) const
    {
        return grid.visualRect(grid.model()->index(row, column)).center();
    }
    // Renders one cell as it would be painted now. Converting to RGB32 leaves out alpha, so the
    // result can be compared pixel by pixel with an image painted by hand in the same format.
    QImage cellImage(int row, int column)
    {
        const QRect r = grid.visualRect(grid.model()->index(row, column));
        return grid.viewport()->grab(r).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Goes from the field name to its position in the grid's column list, and from there to the
    // model column that cellCenter() and cellImage() take.
    int column(const QString &field) const { return grid.modelColumnOf(grid.columnOfField(field)); }
    TrDBGrid grid;
};

// Runs `check` on the next modal dialog once it is shown.
template<typename F> void onNextModal(F check)
{
    // A zero timer fires in the next event loop to run, which is the dialog's own loop. So this
    // must be called before the action that opens the dialog. The check is copied, but what it
    // captures by reference must still exist when the timer fires. It gets null if no dialog is
    // active, and it has to close the dialog, or the action that opened it does not return.
    QTimer::singleShot(0, [check] {
        QWidget *w = QApplication::activeModalWidget();
        check(w);
    });
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. The tests share one temporary database, and init() resets its items
// before each run, so they do not depend on each other's order.
class TestDBGrid : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void shouldShowVisibleFieldsAsDefaultColumns_data()
    {
        addSources();
        sources();
    }
    void shouldShowVisibleFieldsAsDefaultColumns();
    void shouldFollowTheDatasetAndMoveIt_data()
    {
        addSources();
        sources();
    }
    void shouldFollowTheDatasetAndMoveIt();
    void shouldReadLargeTableInPagesBothWays();
    void shouldNeverEditByTyping_data();
    void shouldNeverEditByTyping();
    void shouldDrawBooleanFieldAsCheckBox_data()
    {
        addSources();
        sources();
    }
    void shouldDrawBooleanFieldAsCheckBox();
    void shouldIgnoreDisplayOptionsWhilePlatformDraws();
    void shouldColourCellsByOwnersHandlerFromRowValues_data()
    {
        addSources();
        sources();
    }
    void shouldColourCellsByOwnersHandlerFromRowValues();
    void shouldViewMemoOnDoubleClick_data();
    void shouldViewMemoOnDoubleClick();
    void shouldViewPictureOnDoubleClick();
    void shouldRunOnlyOwnDoubleClickHandler();
    void shouldShowCurrentRowStrongOnlyInFocusedGrid();
    void shouldDeleteByCtrlDelete_data();
    void shouldDeleteByCtrlDelete();
    void shouldCancelUntouchedNewRecordWhenLeavingGrid_data();
    void shouldCancelUntouchedNewRecordWhenLeavingGrid();
    void shouldInvertCheckBoxOnDoubleClick();
    void shouldTakeRowHeightFromFont_data();
    void shouldTakeRowHeightFromFont();
    void shouldGiveDraggedRowHeightToEveryRow();
    void shouldWrapLongTitlesOverSeveralLines();
    void shouldSizeColumnsFromTheirText();
    void shouldFillWidthWithColumns();
    void shouldSignalTitleClickWithItsField();
    void shouldKeepFixedColumnsWhenScrollingSideways();
    void shouldShowOwnColumnsWithTheirLooks();

private:
    // An ordinary private method rather than a slot, so the test runner does not take it for a
    // test. The values go to makeItems(), and the row names appear in the test output.
    void sources()
    {
        QTest::newRow("memory table") << "mem";
        QTest::newRow("sql table") << "sql";
    }
    // Made once in initTestCase() and kept until the test object is destroyed.
    std::unique_ptr<TempDatabase> m_db;
};

void TestDBGrid::initTestCase()
{
    m_db = std::make_unique<TempDatabase>(QStringLiteral("grid"));
    createItemTable(*m_db);
}

// Runs before every test function and again before every data row. The tests that post, delete or
// insert in UI_ITEM count on this to find the three starting records.
void TestDBGrid::init()
{
    resetItems(*m_db);
}

void TestDBGrid::shouldShowVisibleFieldsAsDefaultColumns()
{
    QFETCH(QString, source);
    auto d = makeItems(source, m_db.get());
    // Hidden before the grid is attached, so the default columns are built from the other four of
    // the five fields.
    d->fieldByName("PICTURE")->setVisible(false);
    ds::DataSource src(d.get());
    ShownGrid g(&src);
    QVERIFY(!g.grid.columnsCustomized());
    QCOMPARE(g.grid.columnCount(), 4);
    const QStringList titles = {"Номер", "Имя", "Заметка", "Готово"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(g.grid.column(i).title, titles[i]);
        QCOMPARE(g.grid.model()->headerData(i, Qt::Horizontal).toString(), titles[i]);
        // The width in the column's description must also be the real width of the header section.
        QCOMPARE(g.grid.horizontalHeader()->sectionSize(i), g.grid.column(i).width);
    }
    QCOMPARE(g.grid.model()->rowCount(), 3);
    // Rows and kNames both count from zero while ID counts from one: row 1 holds kNames[1] and ID
    // 2.
    QCOMPARE(g.grid.model()->index(1, 1).data().toString(), kNames[1]);
    // The number column is right-aligned like its field.
    QCOMPARE(g.grid.column(0).alignment, Qt::Alignment(Qt::AlignRight));
}

void TestDBGrid::shouldFollowTheDatasetAndMoveIt()
{
    QFETCH(QString, source);
    auto d = makeItems(source, m_db.get());
    ds::DataSource src(d.get());
    ShownGrid g(&src);
    QCOMPARE(g.grid.currentIndex().row(), 0);
    // The dataset moves: the grid follows.
    d->next();
    QCOMPARE(g.grid.currentIndex().row(), 1);
    d->last();
    QCOMPARE(g.grid.currentIndex().row(), 2);
    // The user moves: the dataset follows, by click, by key and to the ends.
    QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, g.cellCenter(0, 1));
    QCOMPARE(d->fieldByName("ID")->asInteger(), 1);
    QCOMPARE(g.grid.currentIndex().column(), 1);
    // Keys are sent to the grid itself, while clicks go to its viewport, which is where an item
    // view receives mouse events.
    QTest::keyClick(&g.grid, Qt::Key_Down);
    QCOMPARE(d->fieldByName("ID")->asInteger(), 2);
    QCOMPARE(g.grid.currentIndex().column(), 1); // the column stays
    QTest::keyClick(&g.grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(d->fieldByName("ID")->asInteger(), 3);
    QCOMPARE(g.grid.currentIndex().row(), 2);
    QTest::keyClick(&g.grid, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(d->fieldByName("ID")->asInteger(), 1);
    // A new record shows as the current row, and goes with cancel.
    d->next();
    // The new record goes in before the current one. With row 1 current, it takes row 1 and the
    // old record moves to row 2, so the current row number does not change while the count goes
    // from 3 to 4.
    d->insert();
    QCOMPARE(g.grid.model()->rowCount(), 4);
    QCOMPARE(g.grid.currentIndex().row(), 1);
    d->cancel();
    QCOMPARE(g.grid.model()->rowCount(), 3);
    // Compared with the dataset's own position, so this checks that both sides agree after the
    // cancel and does not prescribe which record becomes current.
    QCOMPARE(g.grid.currentIndex().row(), d->currentIndex());
    // With the whole row highlighted, the selection is the current record's row.
    g.grid.setRowSelect(true);
    d->last();
    const QModelIndexList selected = g.grid.selectionModel()->selectedIndexes();
    // One selected index for each column, all of them in row 2: the whole row is selected and no
    // other row with it.
    QCOMPARE(selected.size(), g.grid.model()->columnCount());
    for (const QModelIndex &i : selected)
        QCOMPARE(i.row(), 2);
}

void TestDBGrid::shouldReadLargeTableInPagesBothWays()
{
    // The counter starts at 4 because IDs 1 to 3 are already there, which makes 1000 records in
    // all. The terminator is changed to ^ for the block, since its body contains semicolons that
    // would otherwise end the statement early.
    m_db->exec(QStringLiteral(
        "SET TERM ^ ;\n"
        "EXECUTE BLOCK AS DECLARE I INTEGER = 4; BEGIN WHILE (I <= 1000) DO BEGIN "
        "INSERT INTO UI_ITEM (ID, NAME) VALUES (:I, 'Товар ' || :I); I = I + 1; END END^\n"
        "SET TERM ; ^\n"));
    auto t = makeSqlItems(*m_db);
    // The dataset is closed and opened again after the page size is set, so that reading starts
    // afresh in pages of 50.
    t->setPageSize(50);
    t->close();
    t->open();
    ds::DataSource src(t.get());
    ShownGrid g(&src);
    QVERIFY(g.grid.model()->rowCount() < 1000); // not read whole
    // To the end and back to the start, by the grid's keys and its scroll bar.
    g.grid.setFocus();
    QTest::keyClick(&g.grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(t->fieldByName("ID")->asInteger(), 1000);
    QCOMPARE(g.grid.currentIndex().row(), g.grid.model()->rowCount() - 1);
    // Jumping to the end has not read everything before it: earlier records are still waiting to
    // be fetched.
    QVERIFY(g.grid.datasetModel()->canFetchMoreBefore());
    // A scroll bar reports only changes of its value, so each pass moves it to 1 and then back to
    // 0 to arrive at the top again. A thousand records in pages of 50 make 20 pages, well within
    // the 100 passes. If fetching stalls, the loop ends and the check after it fails instead of
    // the test hanging.
    for (int guard = 0; guard < 100 && g.grid.datasetModel()->canFetchMoreBefore(); ++guard) {
        g.grid.verticalScrollBar()->setValue(1);
        g.grid.verticalScrollBar()->setValue(0);
    }
    QVERIFY(!g.grid.datasetModel()->canFetchMoreBefore());
    QCOMPARE(g.grid.model()->index(0, 0).data().toString(), QStringLiteral("1"));
    // The current record stayed, and the grid still shows it as current.
    QCOMPARE(t->fieldByName("ID")->asInteger(), 1000);
    // Pages put in front shift the row numbers, so the current row is recognised by its ID text
    // and not by a fixed number.
    QCOMPARE(g.grid.model()->index(g.grid.currentIndex().row(), 0).data().toString(),
             QStringLiteral("1000"));
    QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, g.cellCenter(0, 1));
    QCOMPARE(t->fieldByName("ID")->asInteger(), 1);
}

void TestDBGrid::shouldNeverEditByTyping_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("keys");
    // Five ways of trying to edit for each of the two sources make ten rows.
    for (const char *source : {"mem", "sql"}) {
        QTest::addRow("%s, letters", source) << QString(source) << "letters";
        QTest::addRow("%s, F2", source) << QString(source) << "F2";
        QTest::addRow("%s, Enter", source) << QString(source) << "Enter";
        QTest::addRow("%s, space", source) << QString(source) << "space";
        QTest::addRow("%s, double-click on text", source) << QString(source) << "double-click";
    }
}

// Editing could show in three ways, and each is checked: the dataset leaving Browse, an editor
// widget appearing in the viewport, and a changed record or value. The last branch of the chain
// handles "double-click", aimed at the NAME column, which holds plain text.
void TestDBGrid::shouldNeverEditByTyping()
{
    QFETCH(QString, source);
    QFETCH(QString, keys);
    auto d = makeItems(source, m_db.get());
    ds::DataSource src(d.get());
    ShownGrid g(&src);
    g.grid.setFocus();
    QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, g.cellCenter(1, 1));
    QCOMPARE(d->fieldByName("ID")->asInteger(), 2);
    if (keys == "letters")
        QTest::keyClicks(&g.grid, QStringLiteral("vera"));
    else if (keys == "F2")
        QTest::keyClick(&g.grid, Qt::Key_F2);
    else if (keys == "Enter")
        QTest::keyClick(&g.grid, Qt::Key_Return);
    else if (keys == "space")
        QTest::keyClick(&g.grid, Qt::Key_Space);
    else
        QTest::mouseDClick(g.grid.viewport(), Qt::LeftButton, {}, g.cellCenter(1, 1));
    QCOMPARE(d->state(), ds::DatasetState::Browse);
    // No editor opened in the cell.
    for (QWidget *w : g.grid.viewport()->findChildren<QWidget *>())
        QVERIFY(!w->isVisible());
    // Typing does not search either: the record stays.
    QCOMPARE(d->fieldByName("ID")->asInteger(), 2);
    QCOMPARE(d->fieldByName("NAME")->asString(), kNames[1]);
}

void TestDBGrid::shouldDrawBooleanFieldAsCheckBox()
{
    QFETCH(QString, source);
    auto d = makeItems(source, m_db.get());
    ds::DataSource src(d.get());
    ShownGrid g(&src);
    d->last(); // rows 0 and 1 are neither current nor selected
    const int done = g.column("DONE");
    // Taken while the platform still draws the cell, to show later that the check box really
    // replaced the text.
    const QImage asText = g.cellImage(0, done);

    // Default drawing must go off first, because the grid ignores setDisplayBoolean() while it is
    // on.
    g.grid.setDefaultDrawing(false);
    g.grid.setDisplayBoolean(true);
    QVERIFY(g.grid.displayBoolean());
    QApplication::processEvents();
    const QImage ticked = g.cellImage(0, done);   // true
    const QImage unticked = g.cellImage(1, done); // false

    // What a check box of the style looks like, centred on the cell's ground.
    auto expected = [&](bool on) {
        const QRect cell = g.grid.visualRect(g.grid.model()->index(0, done));
        // The same size and format as the grabbed cell, with its origin at (0, 0), so the two
        // images can be compared whole.
        QImage image(cell.size(), QImage::Format_RGB32);
        image.fill(g.grid.palette().color(QPalette::Base));
        QPainter p(&image);
        QStyleOptionButton box;
        // The delegate's own function places the box. It is given the cell moved to the origin,
        // because that is where the image starts.
        box.rect = TrDBGridDelegate::checkBoxRect(QRect(QPoint(0, 0), cell.size()), &g.grid);
        box.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
        box.palette = g.grid.palette();
        g.grid.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &p, &g.grid);
        p.end();
        return image;
    };
    QCOMPARE(ticked, expected(true));
    QCOMPARE(unticked, expected(false));
    // The two states must also differ from each other, or the comparisons above could not tell
    // true from false.
    QVERIFY(ticked != unticked);
    QVERIFY(ticked != asText);
}

// Each display option is accepted only while default drawing is off; with it on, the setters leave
// the option false without any error. The grid needs neither data nor a window for this.
void TestDBGrid::shouldIgnoreDisplayOptionsWhilePlatformDraws()
{
    TrDBGrid grid;
    QVERIFY(grid.defaultDrawing());
    grid.setDisplayMemo(true);
    grid.setDisplayBoolean(true);
    grid.setDisplayImages(true);
    QVERIFY(!grid.displayMemo());
    QVERIFY(!grid.displayBoolean());
    QVERIFY(!grid.displayImages());
    grid.setDefaultDrawing(false);
    grid.setDisplayMemo(true);
    QVERIFY(grid.displayMemo());
    grid.setDefaultDrawing(true); // switches them off again
    QVERIFY(!grid.displayMemo());
}

void TestDBGrid::shouldColourCellsByOwnersHandlerFromRowValues()
{
    QFETCH(QString, source);
    auto d = makeItems(source, m_db.get());
    ds::DataSource src(d.get());
    ShownGrid g(&src);
    d->last();
    // Grey the rows whose DONE is not true, as the goods grid greys goods with nothing left.
    const QColor grey = g.grid.palette().color(QPalette::Button);
    int calls = 0;
    bool sawSelected = false;
    // The handler is called while cells are painted. It decides by DONE whichever field is being
    // drawn, since the canvas gives any value of the row by field name, and the background it sets
    // on the canvas is used for that cell. A null DONE converts to false and would be greyed as
    // well.
    g.grid.setOnApplyCellAttribute(
        [&](TrDBGrid *sender, ds::Field *field, TrCellCanvas &canvas, TrGridDrawState state) {
            QCOMPARE(sender, &g.grid);
            QVERIFY(field);
            ++calls;
            sawSelected = sawSelected || state.testFlag(TrGridDrawFlag::Selected);
            if (!canvas.value("DONE").toBool())
                canvas.background = grey;
        });
    // repaint() paints before it returns, so the counters are already filled on the next line;
    // update() would only schedule the painting.
    g.grid.viewport()->repaint();
    QVERIFY(calls > 0);
    QVERIFY(!sawSelected); // selected cells are not handed to the handler
    const int name = g.column("NAME");
    // Row 0 (DONE true) keeps the window colour; row 1 (false) is grey, in every column.
    const QImage first = g.cellImage(0, name);
    const QImage second = g.cellImage(1, name);
    // The probe is near the top right corner, clear of the left-aligned name. For ID, whose text
    // is right-aligned, the top left corner is used instead.
    QCOMPARE(QColor(first.pixel(first.width() - 2, 1)), g.grid.palette().color(QPalette::Base));
    QCOMPARE(QColor(second.pixel(second.width() - 2, 1)), grey);
    const QImage id = g.cellImage(1, g.column("ID"));
    QCOMPARE(QColor(id.pixel(1, 1)), grey);
}

void TestDBGrid::shouldViewMemoOnDoubleClick_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("readOnly");
    for (const char *source : {"mem", "sql"}) {
        QTest::addRow("%s, editable grid", source) << QString(source) << false;
        QTest::addRow("%s, read-only grid", source) << QString(source) << true;
    }
}

// The viewer is modal, so the whole lambda runs inside the double-click call below. An editable
// grid puts the dataset into Edit before the viewer appears; a read-only grid shows the same text
// and leaves the dataset in Browse.
void TestDBGrid::shouldViewMemoOnDoubleClick()
{
    QFETCH(QString, source);
    QFETCH(bool, readOnly);
    auto d = makeItems(source, m_db.get());
    ds::DataSource src(d.get());
    ShownGrid g(&src);
    g.grid.setReadOnly(readOnly);
    // Shows that the lambda ran: if no viewer opened, none of its checks would have been made.
    bool seen = false;
    onNextModal([&](QWidget *w) {
        auto *viewer = qobject_cast<TrDBGridCtlsForm *>(w);
        QVERIFY(viewer);
        seen = true;
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Просмотр memo-поля"));
        QVERIFY(viewer->Memo1);
        QCOMPARE(viewer->Memo1->toPlainText(), QStringLiteral("первая\nзаметка"));
        QCOMPARE(d->state(), readOnly ? ds::DatasetState::Browse : ds::DatasetState::Edit);
        QCOMPARE(viewer->Memo1->isReadOnly(), readOnly);
        // setPlainText() also works on a read-only editor, which stops only the user. So the
        // read-only rows really press OK with a different text, and the field must still keep the
        // old one.
        viewer->Memo1->setPlainText(QStringLiteral("новая заметка"));
        QTest::mouseClick(viewer->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QTest::mouseDClick(g.grid.viewport(), Qt::LeftButton, {}, g.cellCenter(0, g.column("NOTE")));
    QVERIFY(seen);
    // OK writes the text only into a record being edited, and posts nothing.
    QCOMPARE(d->state(), readOnly ? ds::DatasetState::Browse : ds::DatasetState::Edit);
    QCOMPARE(d->fieldByName("NOTE")->asString(),
             readOnly ? QStringLiteral("первая\nзаметка") : QStringLiteral("новая заметка"));
    // The stored value is read with a query of its own: until post(), the new text is in the
    // dataset only.
    if (source == "sql")
        QCOMPARE(m_db->scalar("SELECT NOTE FROM UI_ITEM WHERE ID = 1").toString(),
                 QStringLiteral("первая\nзаметка"));
    if (!readOnly) {
        d->post();
        if (source == "sql")
            QCOMPARE(m_db->scalar("SELECT NOTE FROM UI_ITEM WHERE ID = 1").toString(),
                     QStringLiteral("новая заметка"));
    }
}

void TestDBGrid::shouldViewPictureOnDoubleClick()
{
    auto d = makeMemItems();
    ds::DataSource src(d.get());
    // PNG is lossless, so the viewer must give back exactly the same size and the same red.
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    d->edit();
    d->fieldByName("PICTURE")->setValue(png);
    d->post();
    // The second record gets bytes that cannot be decoded as an image. Both records are posted
    // before the grid is shown.
    d->next();
    d->edit();
    d->fieldByName("PICTURE")->setValue(QByteArray("no picture at all"));
    d->post();
    ShownGrid g(&src);
    const int column = g.column("PICTURE");
    // A picture: shown, and cleared by "Очистить" and OK.
    bool seen = false;
    onNextModal([&](QWidget *w) {
        auto *viewer = qobject_cast<TrDBGridCtlsForm *>(w);
        QVERIFY(viewer);
        seen = true;
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Просмотр изображения"));
        QCOMPARE(viewer->image().size(), QSize(8, 6));
        QCOMPARE(viewer->image().pixelColor(0, 0), QColor(Qt::red));
        QVERIFY(viewer->ClearBtn->isEnabled());
        // Clearing empties the viewer's picture at once; the field itself is checked after the
        // dialog has been accepted.
        viewer->ClearBtn->click();
        QVERIFY(viewer->image().isNull());
        viewer->accept();
    });
    // The preparation left the current record on row 1, so the double-click has to move to row 0
    // before it opens the viewer.
    QTest::mouseDClick(g.grid.viewport(), Qt::LeftButton, {}, g.cellCenter(0, column));
    QVERIFY(seen);
    QCOMPARE(d->state(), ds::DatasetState::Edit);
    QVERIFY(d->fieldByName("PICTURE")->isNull());
    // The cleared picture was never posted, so cancelling the edit brings it back.
    d->cancel();
    QVERIFY(!d->fieldByName("PICTURE")->isNull());
    // Bytes that are no picture: the viewer closes as cancelled and changes nothing.
    QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, g.cellCenter(1, column));
    // No handler is queued for this one: a viewer that stayed open would block the test here.
    QTest::mouseDClick(g.grid.viewport(), Qt::LeftButton, {}, g.cellCenter(1, column));
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(d->fieldByName("PICTURE")->value().toByteArray(), QByteArray("no picture at all"));
    d->cancel();
}

void TestDBGrid::shouldDeleteByCtrlDelete_data()
{
    // The last column is the number of records left out of three. With no question asked, "yes"
    // has no effect.
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("records");
    QTest::newRow("question, yes") << true << true << 2;
    QTest::newRow("question, no") << true << false << 3;
    QTest::newRow("no question") << false << false << 2;
}

void TestDBGrid::shouldDeleteByCtrlDelete()
{
    QFETCH(bool, confirm);
    QFETCH(bool, yes);
    QFETCH(int, records);
    auto d = makeSqlItems(*m_db);
    ds::DataSource src(d.get());
    ShownGrid g(&src);
    g.grid.setConfirmDelete(confirm);
    d->next();
    // Filled from inside the dialog, so a question that never came up is caught by the text
    // comparison.
    QString question;
    if (confirm)
        onNextModal([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            question = box->text();
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
    QTest::keyClick(&g.grid, Qt::Key_Delete, Qt::ControlModifier);
    if (confirm)
        QCOMPARE(question, QStringLiteral("Удалить запись?"));
    // The count is checked in the database as well as in the grid, so hiding the row would not be
    // enough.
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM UI_ITEM").toInt(), records);
    QCOMPARE(g.grid.model()->rowCount(), records);
    // A read-only grid deletes nothing.
    g.grid.setReadOnly(true);
    // With the question off, only the read-only setting can prevent the deletion, and no dialog
    // can block the key press.
    g.grid.setConfirmDelete(false);
    QTest::keyClick(&g.grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM UI_ITEM").toInt(), records);
}

void TestDBGrid::shouldCancelUntouchedNewRecordWhenLeavingGrid_data()
{
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("cancelOnExit");
    QTest::addColumn<bool>("cancelled");
    // The expected outcome: a new record is dropped only when the option is on and nothing has
    // been entered.
    QTest::newRow("untouched") << false << true << true;
    QTest::newRow("something entered") << true << true << false;
    QTest::newRow("option off") << false << false << false;
}

void TestDBGrid::shouldCancelUntouchedNewRecordWhenLeavingGrid()
{
    QFETCH(bool, typed);
    QFETCH(bool, cancelOnExit);
    QFETCH(bool, cancelled);
    auto d = makeMemItems();
    ds::DataSource src(d.get());
    // Owns both widgets as their parent. It is declared after the dataset and the data source, so
    // the grid is destroyed before them.
    QWidget window;
    auto *grid = new TrDBGrid(&window);
    auto *edit = new QLineEdit(&window);
    grid->setGeometry(0, 0, 400, 200);
    edit->setGeometry(0, 210, 100, 20);
    grid->setDataSource(&src);
    grid->setCancelOnExit(cancelOnExit);
    window.show();
    window.activateWindow();
    // Keyboard focus exists only in an active window, and without it the grid would neither get
    // the focus nor lose it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    grid->setFocus();
    QVERIFY(grid->hasFocus());
    d->insert();
    // The value is set through the field, because the grid does not edit by typing.
    if (typed)
        d->fieldByName("NAME")->setValue(QStringLiteral("Глеб"));
    // Moving the focus to the other widget is what leaves the grid. A cancelled record takes the
    // count back from 4 to 3.
    edit->setFocus();
    QCOMPARE(d->state() == ds::DatasetState::Insert, !cancelled);
    QCOMPARE(grid->model()->rowCount(), cancelled ? 3 : 4);
    if (d->isEditing())
        d->cancel();
}

// Both grids use one data source and so share the current record. Only the focus tells them apart,
// and swapping it must swap the strong colour too.
void TestDBGrid::shouldShowCurrentRowStrongOnlyInFocusedGrid()
{
    auto d = makeMemItems();
    ds::DataSource src(d.get());
    QWidget window;
    auto *grid = new TrDBGrid(&window);
    auto *other = new TrDBGrid(&window);
    grid->setGeometry(0, 0, 400, 150);
    other->setGeometry(0, 160, 400, 150);
    for (TrDBGrid *g : {grid, other}) {
        g->setRowSelect(true);
        g->setDataSource(&src);
    }
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    d->next();
    const auto currentRowColour = [](TrDBGrid *g) {
        const QModelIndex cell = g->model()->index(g->currentIndex().row(), 1);
        const QRect r = g->visualRect(cell);
        QApplication::processEvents();
        // Sampled three pixels from the right edge at half height, past the left-aligned name, so
        // the pixel shows the background and not a letter.
        return g->viewport()->grab(r).toImage().pixelColor(r.width() - 3, r.height() / 2);
    };
    grid->setFocus();
    QVERIFY(grid->hasFocus());
    const QColor strong = grid->palette().color(QPalette::Active, QPalette::Highlight);
    QCOMPARE(currentRowColour(grid), strong);
    QVERIFY(currentRowColour(other) != strong);
    other->setFocus();
    QCOMPARE(currentRowColour(other), strong);
    QVERIFY(currentRowColour(grid) != strong);
}

// NOTE is used because a double-click there would otherwise open the memo viewer; the owner's
// handler has to replace that action and not run beside it.
void TestDBGrid::shouldRunOnlyOwnDoubleClickHandler()
{
    auto d = makeMemItems();
    ds::DataSource src(d.get());
    ShownGrid g(&src);
    int handled = 0;
    g.grid.setOnDblClick([&](TrDBGrid *sender) {
        QCOMPARE(sender, &g.grid);
        ++handled;
    });
    QVERIFY(g.grid.hasDblClickHandler());
    // No viewer opens (it would block this test), no editing starts.
    QTest::mouseDClick(g.grid.viewport(), Qt::LeftButton, {}, g.cellCenter(0, g.column("NOTE")));
    QCOMPARE(handled, 1);
    QCOMPARE(d->state(), ds::DatasetState::Browse);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestDBGrid::shouldInvertCheckBoxOnDoubleClick()
{
    auto d = makeSqlItems(*m_db);
    ds::DataSource src(d.get());
    ShownGrid g(&src);
    g.grid.setDefaultDrawing(false);
    g.grid.setDisplayBoolean(true);
    // Row 1 is the record with ID 2, whose DONE starts as false. The same point serves all the
    // clicks in this test.
    const QPoint cell = g.cellCenter(1, g.column("DONE"));
    QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(d->fieldByName("ID")->asInteger(), 2);
    QTest::mouseDClick(g.grid.viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(d->state(), ds::DatasetState::Edit);
    QCOMPARE(d->fieldByName("DONE")->asBoolean(), true);
    // The double-click changes the value only in the dataset; the database has it after this post.
    d->post();
    QCOMPARE(m_db->scalar("SELECT DONE FROM UI_ITEM WHERE ID = 2").toBool(), true);
    // A read-only grid leaves it as it is.
    g.grid.setReadOnly(true);
    // Another inversion would turn true back into false, so the value staying true shows that
    // nothing happened.
    QTest::mouseDClick(g.grid.viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(d->state(), ds::DatasetState::Browse);
    QCOMPARE(d->fieldByName("DONE")->asBoolean(), true);
}

void TestDBGrid::shouldTakeRowHeightFromFont_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("small font keeps 17") << 10;
    QTest::newRow("large font") << 17;
    QTest::newRow("larger font") << 24;
}

void TestDBGrid::shouldTakeRowHeightFromFont()
{
    QFETCH(int, pixelSize);
    auto d = makeMemItems();
    ds::DataSource src(d.get());
    TrDBGrid grid;
    grid.setDataSource(&src);
    // Set before the font, so it is the font change that has to raise the height when 17 is too
    // small.
    grid.setDefaultRowHeight(17);
    QFont font = grid.font();
    font.setPixelSize(pixelSize);
    grid.setFont(font);
    const int line = QFontMetrics(font).height();
    // The larger of the font's line height and 17: a line of 12 pixels keeps 17, a line of 28
    // gives 28.
    const int expected = line > 17 ? line : 17;
    QCOMPARE(grid.defaultRowHeight(), expected);
    for (int r = 0; r < 3; ++r)
        QCOMPARE(grid.rowHeight(r), expected);
    // Zero or less keeps the height.
    grid.setDefaultRowHeight(0);
    QCOMPARE(grid.defaultRowHeight(), expected);
}

void TestDBGrid::shouldGiveDraggedRowHeightToEveryRow()
{
    auto d = makeMemItems();
    ds::DataSource src(d.get());
    ShownGrid g(&src);
    g.grid.setDefaultRowHeight(17);
    // The user drags the second row to 25 pixels.
    g.grid.verticalHeader()->resizeSection(1, 25);
    // Resizing one section of the row header changes the default height, and with it the height of
    // all the rows.
    QCOMPARE(g.grid.defaultRowHeight(), 25);
    for (int r = 0; r < 3; ++r)
        QCOMPARE(g.grid.rowHeight(r), 25);
    // New rows get it as well.
    d->append();
    // The appended record is the fourth row, number 3 counting from zero.
    QCOMPARE(g.grid.rowHeight(3), 25);
    d->cancel();
    // Without row sizing the user cannot drag.
    g.grid.setRowSizingAllowed(false);
    // Fixed mode stops only the user's dragging; a fixed section can still be resized from code.
    QCOMPARE(g.grid.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
}

void TestDBGrid::shouldWrapLongTitlesOverSeveralLines()
{
    auto d = makeMemItems();
    d->fieldByName("NAME")->setDisplayLabel(
        QStringLiteral("Наименование товара или фамилия и имя комитента"));
    ds::DataSource src(d.get());
    ShownGrid g(&src);
    const QFontMetrics fm(g.grid.titleFont());
    // A single-line title takes the font's line height plus 4 pixels, but at least 17: a line of
    // 12 would make 16 and so gives 17, a line of 16 gives 20.
    QCOMPARE(g.grid.titleHeight(), qMax(17, fm.height() + 4));
    // This is a copy of the column's description, so each change has to be handed back with
    // setColumn().
    TrDBGridColumn name = g.grid.column(1);
    name.width = 90;
    g.grid.setColumn(1, name);
    g.grid.setMultiLineTitles(true);
    // Text is wrapped to one pixel less than the column, 89 for a width of 90. The height of 10000
    // is only room enough never to limit the result.
    const QRect wrapped = fm.boundingRect(QRect(0, 0, 89, 10000), Qt::TextWordWrap, name.title);
    QVERIFY(wrapped.height() > fm.height());
    QCOMPARE(g.grid.titleHeight(), wrapped.height() + 3);
    QCOMPARE(g.grid.horizontalHeader()->height(), g.grid.titleHeight());
    // Wider column, fewer lines.
    name.width = 600;
    g.grid.setColumn(1, name);
    // With multi-line titles on, 3 pixels are added instead of 4, even when every title fits on
    // one line.
    QCOMPARE(g.grid.titleHeight(), qMax(17, fm.height() + 3));
    g.grid.setMultiLineTitles(false);
    QCOMPARE(g.grid.titleHeight(), qMax(17, fm.height() + 4));
}

void TestDBGrid::shouldSizeColumnsFromTheirText()
{
    auto d = makeMemItems();
    ds::DataSource src(d.get());
    ShownGrid g(&src);
    // Moves off the first record, so that a sizing pass that left the dataset somewhere else would
    // be noticed below.
    d->next();
    // Kept from before any sizing, to be compared with the restored columns at the end.
    const QList<TrDBGridColumn> defaults = g.grid.columns();
    g.grid.setGridAutoSize(true);
    const QFontMetrics fm(g.grid.font());
    int widest = 0;
    for (const QString &n : kNames)
        widest = qMax(widest, fm.horizontalAdvance(n));
    // The widest name plus 1 pixel for the grid line and 5 spare: a name of 60 pixels gives a
    // column of 66.
    QCOMPARE(g.grid.column(1).width, widest + 1 + 5);
    QCOMPARE(g.grid.horizontalHeader()->sectionSize(1), widest + 1 + 5);
    // Nothing but nulls: five pixels more than the grid line.
    QCOMPARE(g.grid.column(g.grid.columnOfField("PICTURE")).width, 1 + 5);
    QCOMPARE(d->fieldByName("ID")->asInteger(), 2); // the current record stays
    // Filling the width switches sizing off; switching that off gives the defaults back.
    g.grid.setGridAutoWidth(true);
    // The two modes exclude each other: turning on the filling of the width turns sizing by text
    // off.
    QVERIFY(!g.grid.gridAutoSize());
    g.grid.setGridAutoWidth(false);
    g.grid.setGridAutoSize(true);
    g.grid.setGridAutoSize(false);
    QCOMPARE(g.grid.columns(), defaults);
}

void TestDBGrid::shouldFillWidthWithColumns()
{
    auto d = makeMemItems();
    ds::DataSource src(d.get());
    ShownGrid g(&src);
    g.grid.setGridAutoWidth(true);
    auto total = [&] {
        int sum = 0;
        for (int c = 0; c < g.grid.model()->columnCount(); ++c)
            sum += g.grid.horizontalHeader()->sectionSize(c);
        return sum;
    };
    // The sum must match exactly, so the pixels left over by the division have to be given out
    // too. For example, 603 pixels over five columns are 120 each with 3 left.
    QCOMPARE(total(), g.grid.viewport()->width());
    const int share = g.grid.horizontalHeader()->sectionSize(0);
    QCOMPARE(g.grid.horizontalHeader()->sectionSize(1), share);
    // Re-applied on every resize.
    g.grid.resize(820, 300);
    // Lets the pending resize and layout events run before the widths are added up again.
    QApplication::processEvents();
    QCOMPARE(total(), g.grid.viewport()->width());
}

void TestDBGrid::shouldSignalTitleClickWithItsField()
{
    auto d = makeSqlItems(*m_db);
    ds::DataSource src(d.get());
    ShownGrid g(&src);
    // The owner orders by the clicked column, as the consignor window does.
    connect(&g.grid, &TrDBGrid::titleClick, this, [&](int column, ds::Field *field) {
        QVERIFY(field);
        // Orders the dataset by the field that came with the signal; the marker goes to the column
        // number that came with it.
        d->setIndexFieldNames(field->name());
        g.grid.setSortMarker(column, Qt::AscendingOrder);
    });
    QSignalSpy spy(&g.grid, &TrDBGrid::titleClick);
    // Changed directly in the database, so the dataset needs the refresh below to see it. The new
    // name sorts after the others, which moves the first record to the last row once the order is
    // by name.
    m_db->exec(QStringLiteral("UPDATE UI_ITEM SET NAME = 'Яна' WHERE ID = 1;"));
    d->refresh();
    const QHeaderView *h = g.grid.horizontalHeader();
    // The click goes to the header's viewport, five pixels inside section 1, off the border where
    // a press would grab the resize handle.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(1) + 5, h->height() / 2));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QCOMPARE(g.grid.sortMarkerColumn(), 1);
    QCOMPARE(g.grid.model()->index(0, 1).data().toString(), kNames[1]);
    QCOMPARE(g.grid.model()->index(2, 1).data().toString(), QStringLiteral("Яна"));
    QCOMPARE(d->state(), ds::DatasetState::Browse);
}

void TestDBGrid::shouldKeepFixedColumnsWhenScrollingSideways()
{
    auto d = makeMemItems();
    ds::DataSource src(d.get());
    ShownGrid g(&src);
    // A window of 200 pixels with a column of 400 leaves something to scroll sideways.
    g.grid.resize(200, 200);
    TrDBGridColumn note = g.grid.column(2);
    note.width = 400;
    g.grid.setColumn(2, note);
    g.grid.setFixedCols(1);
    QApplication::processEvents();
    auto *fixed = g.grid.findChild<TrDBGridFixedView *>();
    QVERIFY(fixed && fixed->isVisible());
    QCOMPARE(fixed->width(), g.grid.columnWidth(0));
    // The fixed view lies exactly over the left edge of the scrolling area, after the row header
    // and the frame. It must still be there once the grid has been scrolled.
    QCOMPARE(fixed->geometry().left(), g.grid.verticalHeader()->width() + g.grid.frameWidth());
    g.grid.horizontalScrollBar()->setValue(g.grid.horizontalScrollBar()->maximum());
    QApplication::processEvents();
    QVERIFY(g.grid.columnViewportPosition(0) < 0); // the grid's own first column scrolled away
    QCOMPARE(fixed->geometry().left(), g.grid.verticalHeader()->width() + g.grid.frameWidth());
    QCOMPARE(fixed->columnViewportPosition(0), 0); // the fixed one stays in sight
    // Clicking a fixed cell moves the dataset too (one selection).
    QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {},
                      fixed->visualRect(fixed->model()->index(2, 0)).center());
    // Row 2 of the fixed view is the same record as row 2 of the grid, the one with ID 3.
    QCOMPARE(d->fieldByName("ID")->asInteger(), 3);
    g.grid.setFixedCols(0);
    // Without fixed columns the extra view is hidden and not destroyed, so the pointer found
    // earlier is still valid here.
    QVERIFY(!fixed->isVisible());
}

void TestDBGrid::shouldShowOwnColumnsWithTheirLooks()
{
    auto d = makeMemItems();
    ds::DataSource src(d.get());
    ShownGrid g(&src);
    // Starts from the description the grid would make for the field, so only the properties
    // changed below differ from the default.
    TrDBGridColumn name = g.grid.defaultColumn(d->fieldByName("NAME"));
    name.title = QStringLiteral("Фамилия");
    name.alignment = Qt::AlignHCenter;
    // The lowest byte is red and the highest is blue, the reverse of Qt's usual order: 0x00FFFF is
    // red 255, green 255, blue 0.
    name.color = 0x00FFFF; // yellow
    name.width = 150;
    TrDBGridColumn id = g.grid.defaultColumn(d->fieldByName("ID"));
    // The columns appear in the order of the list: NAME becomes column 0 and ID column 1, although
    // ID comes first by default.
    g.grid.setColumns({name, id});
    QVERIFY(g.grid.columnsCustomized());
    QCOMPARE(g.grid.model()->columnCount(), 2);
    QCOMPARE(g.grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Фамилия"));
    QCOMPARE(g.grid.model()->index(1, 0).data().toString(), kNames[1]);
    QCOMPARE(g.grid.model()->index(1, 1).data().toString(), QStringLiteral("2"));
    QCOMPARE(g.grid.horizontalHeader()->sectionSize(0), 150);
    // The mask leaves only the horizontal part, since the role's value may hold vertical flags as
    // well.
    QCOMPARE(g.grid.model()->index(0, 0).data(Qt::TextAlignmentRole).toInt() &
                 Qt::AlignHorizontal_Mask,
             int(Qt::AlignHCenter));
    // Makes row 2 current, so row 0 is painted in the column's own colour and not in the
    // selection's.
    d->last();
    QApplication::processEvents();
    const QImage cell = g.cellImage(0, 0);
    QCOMPARE(QColor(cell.pixel(1, 1)), QColor(Qt::yellow));
    // A hidden field can have a column of its own.
    TrDBGridColumn picture = g.grid.defaultColumn(d->fieldByName("PICTURE"));
    d->fieldByName("PICTURE")->setVisible(false);
    g.grid.addColumn(picture);
    QCOMPARE(g.grid.model()->columnCount(), 3);
    // Clearing gives the default columns of the visible fields back.
    g.grid.clearColumns();
    QVERIFY(!g.grid.columnsCustomized());
    // Four and not five: PICTURE is still hidden, and the column it had of its own went with the
    // others.
    QCOMPARE(g.grid.model()->columnCount(), 4);
    QCOMPARE(g.grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Имя"));
}

// Supplies main() with a QApplication, which widgets need, and runs the tests. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDBGrid)
#include "tst_dbgrid.moc"
