// The column setup over a memory table and a table of a real database: the registry key of a
// grid, the values stored on OK exactly as written, loading them back (also values of older
// versions and hand-made ones), the dialog's moves and property editors, cancel and restore,
// and the fields that are never offered.
#include "UiTestData.h"

#include "platform/dataset/DataSource.h"
#include "platform/registry/AppRegKey.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStore.h"
#include "ui/ColumnSettingsValue.h"
#include "ui/TrDBGrid.h"
#include "ui/TrDualListFldDlg.h"
#include "ui/TrFieldListBox.h"
#include "ui/TrSetupFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

using namespace uitest;

namespace {

// Joins the parts of a stored column value. It may also occur inside the last part, the font name,
// where it no longer separates anything.
const QChar S(4);

// Parent of the settings keys used by BoundGrid. init() deletes it with all below it, so a test
// must not expect settings left by an earlier one.
QString gridsKey()
{
    return registry::AppSettingsKey() + QStringLiteral("\\Grids");
}

// Object name of the grid, a semicolon, then object name of the dataset. It has to agree with the
// name set in BoundGrid and with the name "Items" of the test datasets, or the tests would read
// and write a key the grid never looks at.
QString itemsKey()
{
    return gridsKey() + QStringLiteral("\\DBGrid1;Items");
}

// The database pointer is dereferenced for "sql" alone. Any other source name gives the memory
// table.
std::unique_ptr<ds::Dataset> makeItems(const QString &source, TempDatabase *tdb)
{
    if (source == "sql")
        return makeSqlItems(*tdb);
    return makeMemItems();
}

// Names come in stored order, which the callers compare as well. A key that does not exist gives
// an empty list, the same as a key without values.
QStringList valueNames(const QString &key)
{
    registry::Registry reg;
    if (!reg.openKey(key, false))
        return {};
    return reg.valueNames();
}

// A missing key gives an empty string, so a comparison with real text fails instead of stopping
// the test.
QString stored(const QString &key, const QString &name)
{
    registry::Registry reg;
    if (!reg.openKey(key, false))
        return {};
    return reg.readString(name);
}

// Prepares settings by hand, without the dialog. The order of the list matters, because the grid
// takes its column order from the order of the values.
void writeValues(const QString &key, const QList<QPair<QString, QString>> &values)
{
    registry::Registry reg;
    reg.openKey(key, true);
    // Clears what the key held before, so that it ends up with exactly the given values and no
    // older name keeps its earlier place in the order.
    reg.deleteAllValues();
    for (const auto &[name, text] : values)
        reg.writeString(name, text);
    reg.closeKey();
}

// Runs the column setup with `drive` acting on the dialog once it shows.
TrSetupFields::Outcome runSetup(TrDBGrid &grid, std::function<void(TrDualListFldDlg &)> drive)
{
    // editSetup() does not return while the modal dialog is open. The timer is therefore queued
    // first and fires from the dialog's own event loop, where the dialog is the active modal
    // widget.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<TrDualListFldDlg *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        seen = true;
        drive(*dlg);
        // A failed QVERIFY or QCOMPARE inside drive leaves just the lambda, with the dialog still
        // open. Rejecting it here lets editSetup() return instead of hanging the test. A drive
        // that clicks no closing button thus ends as a cancel.
        if (dlg->isVisible())
            dlg->reject();
    });
    const TrSetupFields::Outcome outcome = grid.setupFields()->editSetup();
    if (!seen)
        qWarning("the column setup dialog did not show");
    return outcome;
}

// Gives the first row with exactly this text, or -1 when there is none.
int rowOf(const QListWidget *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text)
            return i;
    return -1;
}

// Each text must be in the list: for an unknown one rowOf() gives -1, and QListWidget has no item
// there to select.
void selectOnly(QListWidget *list, const QStringList &texts)
{
    // The dialog selects a row by itself when it opens, and that row would otherwise be moved
    // along with the wanted ones.
    list->clearSelection();
    for (const QString &t : texts)
        list->item(rowOf(list, t))->setSelected(true);
}

QStringList entries(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QStringList titles(const TrDBGrid &grid)
{
    QStringList out;
    for (const TrDBGridColumn &c : grid.columns())
        out << c.title;
    return out;
}

// A shown grid that is ready to load its setup. Tests declare the dataset, then the data source,
// then this struct, so the grid is destroyed before the objects it points to.
struct BoundGrid
{
    BoundGrid(ds::DataSource *src, const QString &regKey = gridsKey())
    {
        // Name and registry key are set before the data source, since both are parts of the
        // settings key. Tests expect stored columns right after construction, without calling
        // loadSetup().
        grid.setObjectName(QStringLiteral("DBGrid1"));
        grid.setRegKey(regKey);
        grid.resize(600, 300);
        grid.setDataSource(src);
        grid.show();
    }
    TrDBGrid grid;
};

} // namespace

// QtTest runs initTestCase() once, then init() before each test function and again before each of
// its data rows. A slot ending in _data supplies the rows for the slot of the same name without
// that ending.
class TestSetupFields : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void shouldComposeSettingsKey_data();
    void shouldComposeSettingsKey();
    void shouldStoreExactValuesOnOk_data();
    void shouldStoreExactValuesOnOk();
    void shouldRestoreStoredLayoutInNewGrid_data();
    void shouldRestoreStoredLayoutInNewGrid();
    void shouldReadStoredColumnValues_data();
    void shouldReadStoredColumnValues();
    void shouldKeepStoredOrderAndDropMissingFields();
    void shouldApplySettingsAgainWhenDatasetOpens();
    void shouldNeverOfferExcludedTagFields_data();
    void shouldNeverOfferExcludedTagFields();
    void shouldMoveSelectedEntriesBetweenLists();
    void shouldEditSelectedColumnProperties();
    void shouldPutColumnsBackOnCancelButKeepRowHighlight();
    void shouldRestoreDefaultsOnlyForAppliedSettings();
    void shouldStoreNothingWithoutRegKey();

private:
    // Null until initTestCase() runs, then shared by the tests. Its rows are reset in init() and
    // the table itself is created once.
    std::unique_ptr<TempDatabase> m_db;
};

void TestSetupFields::initTestCase()
{
    m_db = std::make_unique<TempDatabase>(QStringLiteral("setup"));
    createItemTable(*m_db);
}

// Without this the "sql" row of a test would find the settings that the "mem" row has just stored
// under the same key, and its check for no stored settings would fail.
void TestSetupFields::init()
{
    resetItems(*m_db);
    registry::Registry reg;
    reg.deleteKey(gridsKey());
}

// The rows cover the joining rule: a backslash goes between key and name unless the key already
// ends in a backslash or a colon. Without a dataset the semicolon part is left out, and an empty
// key gives an empty result whatever the names are.
void TestSetupFields::shouldComposeSettingsKey_data()
{
    QTest::addColumn<QString>("regKey");
    QTest::addColumn<bool>("bound");
    QTest::addColumn<QString>("expected");
    QTest::newRow("key and dataset") << "\\Software\\Mercat\\Mercat\\Grids" << true
                                     << "\\Software\\Mercat\\Mercat\\Grids\\DBGrid1;Items";
    QTest::newRow("key ending in a backslash")
        << "\\Software\\X\\" << true << "\\Software\\X\\DBGrid1;Items";
    QTest::newRow("key ending in a colon") << "C:" << true << "C:DBGrid1;Items";
    QTest::newRow("no dataset") << "\\Software\\X" << false << "\\Software\\X\\DBGrid1";
    QTest::newRow("no key") << "" << true << "";
}

void TestSetupFields::shouldComposeSettingsKey()
{
    QFETCH(QString, regKey);
    QFETCH(bool, bound);
    QFETCH(QString, expected);
    auto d = makeMemItems();
    ds::DataSource src(d.get());
    // A plain grid instead of BoundGrid, because one row needs a grid that never gets a data
    // source.
    TrDBGrid grid;
    grid.setObjectName(QStringLiteral("DBGrid1"));
    grid.setRegKey(regKey);
    if (bound)
        grid.setDataSource(&src);
    QCOMPARE(grid.setupFields()->settingsKey(), expected);
    QVERIFY(!grid.setupFields()->hasStoredSettings());
}

void TestSetupFields::shouldStoreExactValuesOnOk_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("memory table") << "mem";
    QTest::newRow("sql table") << "sql";
}

// Sets two columns in code, adds a third in the dialog, and compares the stored text part by part.
// Both sources must give the same result.
void TestSetupFields::shouldStoreExactValuesOnOk()
{
    QFETCH(QString, source);
    auto d = makeItems(source, m_db.get());
    ds::DataSource src(d.get());
    BoundGrid g(&src);
    TrSetupFields *setup = g.grid.setupFields();
    QCOMPARE(setup->settingsKey(), itemsKey());
    QVERIFY(!setup->hasStoredSettings());
    QVERIFY(!g.grid.columnsCustomized()); // no key: the default columns
    QCOMPARE(g.grid.columnCount(), 5);

    // Two columns with looks of their own, then the dialog: one more column, fixed and
    // whole-row highlight.
    TrDBGridColumn name = g.grid.defaultColumn(d->fieldByName("NAME"));
    name.title = QStringLiteral("Фамилия");
    name.alignment = Qt::AlignHCenter;
    name.width = 120;
    // Colours hold red in the lowest byte and blue in the third, so 0x00FFFF is red plus green and
    // is stored as clYellow, while 0x0000FF below is clRed.
    name.color = 0x00FFFF;
    name.font = QFont(QStringLiteral("Liberation Sans"), 10);
    name.font.setBold(true);
    name.font.setItalic(true);
    name.fontColor = 0x0000FF;
    TrDBGridColumn id = g.grid.defaultColumn(d->fieldByName("ID"));
    id.width = 40;
    id.font = QFont(QStringLiteral("DejaVu Sans"), 9);
    id.font.setBold(true);
    id.font.setUnderline(true); // stored as bold
    // NAME is put before ID on purpose: the list in the dialog and the stored values must follow
    // this order and not that of the dataset.
    g.grid.setColumns({name, id});
    g.grid.setDefaultRowHeight(21);

    const auto outcome = runSetup(g.grid, [&](TrDualListFldDlg &dlg) {
        QCOMPARE(entries(dlg.DstList), QStringList({"Фамилия", "Номер"}));
        QCOMPARE(entries(dlg.SrcList), QStringList({"Готово", "Заметка", "Картинка"}));
        // No settings are in effect yet, so there are no defaults to go back to.
        QVERIFY(!dlg.DefaultBtn->isEnabled());
        selectOnly(dlg.SrcList, {"Готово"});
        dlg.IncludeBtn->click();
        dlg.FixedSpin->setValue(1);
        dlg.RowSelect->setChecked(true);
        dlg.OKBtn->click();
    });
    QCOMPARE(outcome, TrSetupFields::Saved);
    QVERIFY(setup->hasStoredSettings());
    QVERIFY(setup->customInEffect());

    // The three settings of the whole grid come first, then one value per column from left to
    // right. DONE is last because included fields are appended.
    QCOMPARE(valueNames(itemsKey()),
             QStringList({"FixedCols", "DefaultRowHeight", "RowSelect", "NAME", "ID", "DONE"}));
    QCOMPARE(stored(itemsKey(), "FixedCols"), QStringLiteral("1"));
    QCOMPARE(stored(itemsKey(), "DefaultRowHeight"), QStringLiteral("21"));
    QCOMPARE(stored(itemsKey(), "RowSelect"), QStringLiteral("1"));
    // The parts are title, alignment, width, colour, font style, point size, font colour and font
    // name. Alignment is 0 for left, 1 for right and 2 for centre. The style adds 1 for bold and 2
    // for italic, so bold italic is 3.
    QCOMPARE(stored(itemsKey(), "NAME"),
             QStringList({"Фамилия", "2", "120", "clYellow", "3", "10", "clRed", "Liberation Sans"})
                 .join(S));
    QCOMPARE(stored(itemsKey(), "ID"),
             QStringList({"Номер", "1", "40", "clWindow", "1", "9", "clWindowText", "DejaVu Sans"})
                 .join(S));
    // DONE kept its default look, whose width and font depend on the machine, so the expected text
    // is built from the column itself. QFontInfo supplies the real point size, as
    // QFont::pointSize() is -1 for a font set in pixels.
    const TrDBGridColumn done = g.grid.column(2);
    QCOMPARE(stored(itemsKey(), "DONE"),
             QStringList({"Готово", "0", QString::number(done.width), "clWindow",
                          QString::number(int(done.font.bold())),
                          QString::number(QFontInfo(done.font).pointSize()), "clWindowText",
                          done.font.family()})
                 .join(S));
    QCOMPARE(g.grid.fixedCols(), 1);
    QVERIFY(g.grid.rowSelect());
}

void TestSetupFields::shouldRestoreStoredLayoutInNewGrid_data()
{
    shouldStoreExactValuesOnOk_data();
}

void TestSetupFields::shouldRestoreStoredLayoutInNewGrid()
{
    QFETCH(QString, source);
    auto d = makeItems(source, m_db.get());
    ds::DataSource src(d.get());
    // Outlives the block below. The first grid is gone when the second is made, so the layout can
    // reach the second one through the registry alone.
    QList<TrDBGridColumn> saved;
    {
        BoundGrid g(&src);
        TrDBGridColumn note = g.grid.defaultColumn(d->fieldByName("NOTE"));
        note.title = QStringLiteral("Примечание");
        note.alignment = Qt::AlignRight;
        note.width = 77;
        note.color = gridcolor::clBtnFace;
        note.font = QFont(QStringLiteral("DejaVu Serif"), 11);
        note.font.setItalic(true);
        note.fontColor = 0x808080;
        g.grid.setColumns({note, g.grid.defaultColumn(d->fieldByName("NAME"))});
        g.grid.setDefaultRowHeight(24);
        // Nothing is changed in the dialog: OK writes the columns set in code as well.
        runSetup(g.grid, [](TrDualListFldDlg &dlg) { dlg.OKBtn->click(); });
        saved = g.grid.columns();
    }
    // Written to the user's file as they are, the separator characters too.
    registry::RegistryStore file(registry::RegistryStore::defaultFileName());
    // Reads through the store opened on the file, while valueNames() and stored() use the default
    // registry. The comparisons below show that both hold the same names and text.
    registry::Registry fromFile(file);
    QVERIFY(fromFile.openKey(itemsKey(), false));
    QCOMPARE(fromFile.valueNames(), valueNames(itemsKey()));
    QCOMPARE(fromFile.readString("NOTE"), stored(itemsKey(), "NOTE"));
    QVERIFY(fromFile.readString("NOTE").contains(S));

    BoundGrid again(&src);
    TrSetupFields *setup = again.grid.setupFields();
    QVERIFY(setup->hasStoredSettings());
    QVERIFY(setup->customInEffect());
    QVERIFY(again.grid.columnsCustomized());
    QCOMPARE(again.grid.columnCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const TrDBGridColumn a = again.grid.column(i), b = saved[i];
        QCOMPARE(a.fieldName, b.fieldName);
        QCOMPARE(a.title, b.title);
        QCOMPARE(a.alignment, b.alignment);
        QCOMPARE(a.width, b.width);
        QCOMPARE(a.color, b.color);
        QCOMPARE(a.fontColor, b.fontColor);
        QCOMPARE(a.font.family(), b.font.family());
        // Compared through QFontInfo because the NAME column has the default font, which need not
        // have been set in points.
        QCOMPARE(QFontInfo(a.font).pointSize(), QFontInfo(b.font).pointSize());
        QCOMPARE(a.font.bold(), b.font.bold());
        QCOMPARE(a.font.italic(), b.font.italic());
    }
    QCOMPARE(again.grid.defaultRowHeight(), 24);
    // The row height, the header text and the section size are read from the view and its model,
    // which shows that the setup reached the display and not just the list of columns.
    QCOMPARE(again.grid.rowHeight(0), 24);
    QCOMPARE(again.grid.model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Примечание"));
    QCOMPARE(again.grid.horizontalHeader()->sectionSize(0), 77);
}

// The plain numbers for colours are wrapped in qint64 because QtTest requires a value of exactly
// the type its column was declared with.
void TestSetupFields::shouldReadStoredColumnValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("color");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("points");
    QTest::addColumn<qint64>("fontColor");
    QTest::addColumn<QString>("family");
    const QString R = QStringLiteral("\r");
    // A colour may be a hexadecimal number after a dollar sign: $0080FF00 reads as 0x80FF00. Style
    // 2 is italic without bold. clNavy is 0x800000, with blue in the high byte.
    QTest::newRow("all eight parts")
        << QStringList({"Имя", "1", "90", "$0080FF00", "2", "12", "clNavy", "DejaVu Serif"}).join(S)
        << "Имя" << int(Qt::AlignRight) << 90 << qint64(0x80FF00) << false << true << 12
        << qint64(0x800000) << "DejaVu Serif";
    // The same eight parts, separated by carriage returns. Style 1 is bold without italic.
    QTest::newRow("older version with carriage returns")
        << QStringList({"Имя", "2", "60", "clAqua", "1", "9", "clWhite", "DejaVu Sans"}).join(R)
        << "Имя" << int(Qt::AlignHCenter) << 60 << qint64(0xFFFF00) << true << false << 9
        << qint64(0xFFFFFF) << "DejaVu Sans";
    // Missing parts become left alignment, width 80, window colours, a plain style and 8 points.
    // The empty family in this table stands for the font family of the grid.
    QTest::newRow("title only: defaults for the rest")
        << "Имя"
        << "Имя" << int(Qt::AlignLeft) << 80 << gridcolor::clWindow << false << false << 8
        << gridcolor::clWindowText << "";
    // Each bad part falls back on its own. Style 7 is refused as a whole: taking its two low bits
    // would have given bold italic, but the expected font is plain.
    QTest::newRow("unreadable numbers")
        << QStringList({"Имя", "x", "y", "clWindow", "7", "z", "clWindowText", ""}).join(S) << "Имя"
        << int(Qt::AlignLeft) << 80 << gridcolor::clWindow << false << false << 8
        << gridcolor::clWindowText << "";
    // Eight parts need seven separators, so an eighth one belongs to the font name. The family
    // comes back as "Liberation", the separator and "Sans" in one piece.
    QTest::newRow("font name keeps the rest")
        << QStringList({"Имя", "0", "50", "clSilver", "3", "10", "clBlack", "Liberation"}).join(S) +
               S + "Sans"
        << "Имя" << int(Qt::AlignLeft) << 50 << qint64(0xC0C0C0) << true << true << 10 << qint64(0)
        << QStringLiteral("Liberation") + S + "Sans";
}

void TestSetupFields::shouldReadStoredColumnValues()
{
    QFETCH(QString, value);
    QFETCH(QString, title);
    QFETCH(int, alignment);
    QFETCH(int, width);
    QFETCH(qint64, color);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(int, points);
    QFETCH(qint64, fontColor);
    QFETCH(QString, family);
    // Written before the grid exists, since the setup is read when the grid gets its dataset.
    writeValues(itemsKey(), {{"NAME", value}});
    auto d = makeMemItems();
    ds::DataSource src(d.get());
    BoundGrid g(&src);
    // A field without a stored value is not shown, so the single value for NAME leaves one column
    // out of five.
    QCOMPARE(g.grid.columnCount(), 1);
    const TrDBGridColumn c = g.grid.column(0);
    QCOMPARE(c.fieldName, QStringLiteral("NAME"));
    QCOMPARE(c.title, title);
    QCOMPARE(int(c.alignment), alignment);
    QCOMPARE(c.width, width);
    QCOMPARE(c.color, color);
    QCOMPARE(c.font.bold(), bold);
    QCOMPARE(c.font.italic(), italic);
    QCOMPARE(c.font.pointSize(), points);
    QCOMPARE(c.fontColor, fontColor);
    // An empty expected family means the name was missing or empty in the value.
    QCOMPARE(c.font.family(), family.isEmpty() ? g.grid.font().family() : family);
    // No "DefaultRowHeight", no "RowSelect", no "FixedCols": 17, no highlight, nothing fixed.
    QCOMPARE(g.grid.defaultRowHeight(), 17);
    QVERIFY(!g.grid.rowSelect());
    QCOMPARE(g.grid.fixedCols(), 0);
}

// The settings of the whole grid are scattered among the columns here, because they are found by
// name wherever they stand. The other values give the columns in their stored order, and GONE is
// skipped as the dataset has no such field.
void TestSetupFields::shouldKeepStoredOrderAndDropMissingFields()
{
    writeValues(itemsKey(), {{"RowSelect", "1"},
                             {"DONE", "Готово"},
                             {"GONE", "Нет такого поля"},
                             {"ID", "Номер"},
                             {"FixedCols", "1"},
                             {"DefaultRowHeight", "abc"}});
    auto d = makeSqlItems(*m_db);
    ds::DataSource src(d.get());
    BoundGrid g(&src);
    QStringList fields;
    for (const TrDBGridColumn &c : g.grid.columns())
        fields << c.fieldName;
    QCOMPARE(fields, QStringList({"DONE", "ID"}));
    QVERIFY(g.grid.rowSelect());
    QCOMPARE(g.grid.fixedCols(), 1);
    QCOMPARE(g.grid.defaultRowHeight(), 17); // unreadable
    // The model must agree with the column list after the unknown field is dropped.
    QCOMPARE(g.grid.model()->columnCount(), 2);
}

// The settings change while the dataset is closed, so what the grid shows afterwards comes from
// the opening. Both directions are tried: settings that appear and settings that vanish.
void TestSetupFields::shouldApplySettingsAgainWhenDatasetOpens()
{
    auto d = makeSqlItems(*m_db);
    ds::DataSource src(d.get());
    BoundGrid g(&src);
    QCOMPARE(g.grid.columnCount(), 5);
    d->close();
    writeValues(itemsKey(), {{"NAME", "Имя"}});
    d->open();
    QVERIFY(g.grid.setupFields()->customInEffect());
    QCOMPARE(titles(g.grid), QStringList({"Имя"}));
    // Settings gone: the next opening shows the default columns again.
    d->close();
    // Removes the key of this one grid, the same state as if it had never been set up.
    registry::Registry().deleteKey(itemsKey());
    d->open();
    QVERIFY(!g.grid.setupFields()->customInEffect());
    QVERIFY(!g.grid.columnsCustomized());
    QCOMPARE(g.grid.columnCount(), 5);
}

void TestSetupFields::shouldNeverOfferExcludedTagFields_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("memory table, tag 1") << "mem";
    QTest::newRow("sql table, tag 1 and the key column it adds") << "sql";
}

void TestSetupFields::shouldNeverOfferExcludedTagFields()
{
    QFETCH(QString, source);
    std::unique_ptr<ds::Dataset> d;
    if (source == "sql") {
        // No definition of the key: the table adds it as a hidden field of tag 1.
        auto t = std::make_unique<ds::SqlTable>();
        t->setObjectName(QStringLiteral("Items"));
        t->setDatabase(&m_db->db());
        t->setTableName(QStringLiteral("UI_ITEM"));
        t->addFields({{.name = "NAME", .label = "Имя"},
                      {.name = "NOTE", .label = "Заметка", .tag = 1},
                      {.name = "DONE", .label = "Готово", .visible = false}});
        t->open();
        // Makes sure the table really added the key field. Otherwise its absence from the offered
        // list would prove nothing.
        QVERIFY(t->findField("ID"));
        d = std::move(t);
    } else {
        d = makeMemItems();
        d->fieldByName("NOTE")->setTag(1);
        // A field that is not visible is no default column, so DONE begins in the list of hidden
        // fields, as it does in the SQL variant.
        d->fieldByName("DONE")->setVisible(false);
    }
    ds::DataSource src(d.get());
    BoundGrid g(&src);
    runSetup(g.grid, [&](TrDualListFldDlg &dlg) {
        const QStringList offered = entries(dlg.SrcList);
        QVERIFY(!offered.contains("Заметка"));
        QVERIFY(offered.contains("Готово")); // hidden, but offered
        if (source == "sql") {
            QVERIFY(!offered.contains("ID"));
            // NAME and NOTE are visible and therefore already shown, and ID has the excluded tag,
            // which leaves DONE alone.
            QCOMPARE(offered, QStringList({"Готово"}));
        }
        // A visible field of tag 1 may be a default column, but once hidden it stays out.
        dlg.ExAllBtn->click();
        QVERIFY(!entries(dlg.SrcList).contains("Заметка"));
        // NOTE was shown at first, but hiding it took it out of reach, so including everything
        // that is offered does not bring it back.
        dlg.IncAllBtn->click();
        QVERIFY(!titles(g.grid).contains("Заметка"));
        QVERIFY(titles(g.grid).contains("Готово"));
    });
    // Another tag can be excluded instead.
    g.grid.setupFields()->setExcludeTag(7);
    // The first run ended without OK, so the default columns are back and NAME is shown again.
    // There is a single excluded tag: with 7 in its place, the tag 1 of NOTE no longer matters.
    d->fieldByName("NAME")->setTag(7);
    runSetup(g.grid, [&](TrDualListFldDlg &dlg) {
        dlg.ExAllBtn->click();
        QVERIFY(!entries(dlg.SrcList).contains("Имя"));
        QVERIFY(entries(dlg.SrcList).contains("Заметка"));
    });
}

// Starts with ID as the one column and follows both lists, the grid and the limits of the fixed
// column setting through a chain of moves. Each step relies on the state left by the one before.
void TestSetupFields::shouldMoveSelectedEntriesBetweenLists()
{
    auto d = makeMemItems();
    ds::DataSource src(d.get());
    BoundGrid g(&src);
    g.grid.setColumns({g.grid.defaultColumn(d->fieldByName("ID"))});
    runSetup(g.grid, [&](TrDualListFldDlg &dlg) {
        QCOMPARE(dlg.DstList->currentRow(), 0); // the first column selected on activation
        QVERIFY(!dlg.FixedSpin->isEnabled());   // one column: nothing to fix
        // Several arrive in reverse order, at the end.
        selectOnly(dlg.SrcList, {"Готово", "Имя"});
        // The hidden list has "Готово" above "Имя", yet "Имя" arrives first.
        dlg.IncludeBtn->click();
        QCOMPARE(entries(dlg.DstList), QStringList({"Номер", "Имя", "Готово"}));
        QCOMPARE(titles(g.grid), QStringList({"Номер", "Имя", "Готово"}));
        QCOMPARE(entries(dlg.SrcList), QStringList({"Заметка", "Картинка"}));
        QCOMPARE(dlg.SrcList->currentRow(), 0);
        QVERIFY(dlg.FixedSpin->isEnabled());
        // At least one column has to stay unfixed, so three columns allow two, and one column
        // allows none.
        QCOMPARE(dlg.FixedSpin->maximum(), 2);
        // Up and down, and their ends.
        dlg.DstList->setCurrentRow(2);
        QVERIFY(!dlg.DownBtn->isEnabled());
        dlg.UpBtn->click();
        QCOMPARE(titles(g.grid), QStringList({"Номер", "Готово", "Имя"}));
        // The moved column stays the current one, so a second click carries it on from row 1 to
        // row 0.
        dlg.UpBtn->click();
        QCOMPARE(titles(g.grid), QStringList({"Готово", "Номер", "Имя"}));
        QVERIFY(!dlg.UpBtn->isEnabled());
        dlg.DownBtn->click();
        QCOMPARE(entries(dlg.DstList), QStringList({"Номер", "Готово", "Имя"}));
        // Hiding gives the fields back to the sorted list.
        selectOnly(dlg.DstList, {"Номер", "Имя"});
        dlg.ExcludeBtn->click();
        QCOMPARE(entries(dlg.DstList), QStringList({"Готово"}));
        QCOMPARE(entries(dlg.SrcList), QStringList({"Заметка", "Имя", "Картинка", "Номер"}));
        QCOMPARE(titles(g.grid), QStringList({"Готово"}));
        QCOMPARE(dlg.FixedSpin->maximum(), 0);
        // All of them, and none.
        dlg.IncAllBtn->click();
        // Unlike a selection, the whole list is appended in its own order, with no reversal.
        QCOMPARE(entries(dlg.DstList),
                 QStringList({"Готово", "Заметка", "Имя", "Картинка", "Номер"}));
        QVERIFY(!dlg.IncludeBtn->isEnabled());
        dlg.FixedSpin->setValue(2);
        QCOMPARE(g.grid.fixedCols(), 2);
        dlg.ExAllBtn->click();
        QVERIFY(entries(dlg.DstList).isEmpty());
        QCOMPARE(g.grid.model()->columnCount(), 0);
        // The value 2 set above cannot hold without columns, so it drops to 0 along with the
        // limit.
        QCOMPARE(dlg.FixedSpin->value(), 0);
        QVERIFY(!dlg.FixedSpin->isEnabled());
        QVERIFY(!dlg.ExcludeBtn->isEnabled());
        dlg.CancelBtn->click();
    });
    // Cancel: the columns as they were.
    QCOMPARE(titles(g.grid), QStringList({"Номер"}));
    QCOMPARE(g.grid.fixedCols(), 0);
}

void TestSetupFields::shouldEditSelectedColumnProperties()
{
    auto d = makeMemItems();
    ds::DataSource src(d.get());
    BoundGrid g(&src);
    runSetup(g.grid, [&](TrDualListFldDlg &dlg) {
        dlg.DstList->setCurrentRow(1); // "Имя"
        QCOMPARE(dlg.DisplayName->text(), QStringLiteral("Имя"));
        // The dialog shows widths in characters, counted in the width of the letter "a" in the
        // column's font, while the column keeps pixels.
        const int a = QFontMetrics(g.grid.column(1).font).horizontalAdvance('a');
        // The rounded count times a need not give back the same pixels. Had filling the editors
        // changed the column, the comparison below with the default column could show it.
        QCOMPARE(dlg.ColWidth->value(), qRound(double(g.grid.column(1).width) / a));
        // Loading wrote nothing back.
        QCOMPARE(g.grid.column(1), g.grid.defaultColumn(d->fieldByName("NAME")));

        // Puts the cursor at the end with nothing selected, so that the typed text is appended
        // instead of replacing the title.
        dlg.DisplayName->end(false);
        QTest::keyClicks(dlg.DisplayName, QStringLiteral(" 2"));
        QCOMPARE(g.grid.column(1).title, QStringLiteral("Имя 2"));
        QCOMPARE(dlg.DstList->item(1)->text(), QStringLiteral("Имя 2"));

        dlg.AlignBox->setCurrentIndex(1);
        // QComboBox sends activated() for a choice by the user and not for setCurrentIndex(), so
        // the signal is sent by hand here and for the colour below.
        emit dlg.AlignBox->activated(1);
        QCOMPARE(g.grid.column(1).alignment, Qt::Alignment(Qt::AlignRight));

        const int yellow = dlg.ColorBox->findText(QStringLiteral("Желтый"));
        dlg.ColorBox->setCurrentIndex(yellow);
        emit dlg.ColorBox->activated(yellow);
        QCOMPARE(g.grid.column(1).color, qint64(0x00FFFF));

        dlg.ColWidth->setValue(30);
        QCOMPARE(g.grid.column(1).width, 30 * a);
        QCOMPARE(g.grid.horizontalHeader()->sectionSize(1), 30 * a);
        // One character more is within one character of the width: nothing changes.
        dlg.ColWidth->setValue(31);
        QCOMPARE(g.grid.column(1).width, 30 * a);
        // The difference is measured from the column and not from the previous spin value. The
        // column is still 30 characters wide, so 32 is two characters away and takes effect,
        // although the spin box moved by one.
        dlg.ColWidth->setValue(32);
        QCOMPARE(g.grid.column(1).width, 32 * a);

        // The font from the font dialog, at once; cancelling that dialog changes nothing.
        QTimer::singleShot(0, [] {
            // The click on FontBtn blocks until the font dialog closes, so this callback is queued
            // before it. By then the font dialog, not the column setup, is the active modal
            // widget.
            auto *fd = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
            QVERIFY(fd);
            QFont f(QStringLiteral("DejaVu Serif"), 14);
            f.setBold(true);
            fd->setCurrentFont(f);
            fd->accept();
        });
        dlg.FontBtn->click();
        QCOMPARE(g.grid.column(1).font.family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(g.grid.column(1).font.pointSize(), 14);
        QVERIFY(g.grid.column(1).font.bold());
        // The sample panel in the dialog has to follow the font given to the column.
        QCOMPARE(dlg.FontPanel->font().family(), QStringLiteral("DejaVu Serif"));
        QTimer::singleShot(0, [] {
            if (auto *fd = qobject_cast<QFontDialog *>(QApplication::activeModalWidget()))
                fd->reject();
        });
        dlg.FontBtn->click();
        QCOMPARE(g.grid.column(1).font.pointSize(), 14);

        // Entering the list of hidden fields disables the editors.
        dlg.DstList->setCurrentRow(0);
        QCOMPARE(dlg.DisplayName->text(), QStringLiteral("Номер"));
        // The signals of the two lists are sent directly, so the check does not depend on where
        // focus or mouse really are.
        emit dlg.SrcList->entered();
        QVERIFY(!dlg.Props->isEnabled());
        emit dlg.DstList->entered();
        QVERIFY(dlg.Props->isEnabled());
        dlg.OKBtn->click();
    });
    // Compares the first four parts: title, alignment, width and colour. The width is read back
    // from the grid because it depends on the font metrics.
    QCOMPARE(stored(itemsKey(), "NAME").split(S).mid(0, 4),
             QStringList({"Имя 2", "1", QString::number(g.grid.column(1).width), "clYellow"}));
}

// Column changes are undone by a cancel, while the row highlight goes to the grid at once and is
// not taken back.
void TestSetupFields::shouldPutColumnsBackOnCancelButKeepRowHighlight()
{
    auto d = makeSqlItems(*m_db);
    ds::DataSource src(d.get());
    BoundGrid g(&src);
    const QList<TrDBGridColumn> before = g.grid.columns();
    QVERIFY(!g.grid.rowSelect());
    const auto outcome = runSetup(g.grid, [&](TrDualListFldDlg &dlg) {
        dlg.ExAllBtn->click();
        dlg.RowSelect->setChecked(true);
        QVERIFY(g.grid.rowSelect()); // at once
        dlg.CancelBtn->click();
    });
    QCOMPARE(outcome, TrSetupFields::Cancelled);
    // Equal columns are not enough: the grid must also count as not customized, as it did before
    // the dialog.
    QVERIFY(!g.grid.columnsCustomized());
    QCOMPARE(g.grid.columns(), before);
    QVERIFY(g.grid.rowSelect()); // stays until the settings are loaded again
    QVERIFY(!g.grid.setupFields()->hasStoredSettings());
    QVERIFY(valueNames(itemsKey()).isEmpty());
    g.grid.setupFields()->loadSetup(); // nothing stored: nothing changes
    QVERIFY(g.grid.rowSelect());
}

// The first run stores a setup of three columns, the second one removes it through the default
// button.
void TestSetupFields::shouldRestoreDefaultsOnlyForAppliedSettings()
{
    auto d = makeMemItems();
    ds::DataSource src(d.get());
    BoundGrid g(&src);
    runSetup(g.grid, [&](TrDualListFldDlg &dlg) {
        QVERIFY(!dlg.DefaultBtn->isEnabled());
        selectOnly(dlg.DstList, {"Картинка", "Заметка"});
        dlg.ExcludeBtn->click();
        dlg.OKBtn->click();
    });
    // Changed after the setup was stored, so that the return to 17 below is a real reset and not a
    // height that was there all along.
    g.grid.setDefaultRowHeight(30);
    QCOMPARE(g.grid.columnCount(), 3);
    const auto outcome = runSetup(g.grid, [&](TrDualListFldDlg &dlg) {
        QVERIFY(dlg.DefaultBtn->isEnabled());
        dlg.DefaultBtn->click();
    });
    QCOMPARE(outcome, TrSetupFields::DefaultsRestored);
    QVERIFY(!g.grid.setupFields()->customInEffect());
    QVERIFY(!g.grid.columnsCustomized());
    QCOMPARE(g.grid.columnCount(), 5);
    QCOMPARE(g.grid.defaultRowHeight(), 17);
    // The stored values are gone too, so a new grid would start with the default columns.
    QVERIFY(valueNames(itemsKey()).isEmpty());
}

// Everything is hidden before OK, so the five columns found afterwards show that the changes were
// undone and not just left unsaved.
void TestSetupFields::shouldStoreNothingWithoutRegKey()
{
    auto d = makeMemItems();
    ds::DataSource src(d.get());
    BoundGrid g(&src, QString());
    QVERIFY(g.grid.setupFields()->settingsKey().isEmpty());
    const auto outcome = runSetup(g.grid, [&](TrDualListFldDlg &dlg) {
        dlg.ExAllBtn->click();
        dlg.OKBtn->click();
    });
    QCOMPARE(outcome, TrSetupFields::Cancelled); // OK without a key is a cancel
    QCOMPARE(g.grid.columnCount(), 5);
    // init() removed this key, so finding it here would mean that something had been written.
    QVERIFY(!registry::Registry().keyExists(gridsKey()));
    // A closed dataset has no setup at all.
    d->close();
    // Called directly because runSetup() expects a dialog, and none opens for a closed dataset.
    QCOMPARE(g.grid.setupFields()->editSetup(), TrSetupFields::Cancelled);
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestSetupFields)
#include "tst_setupfields.moc"
