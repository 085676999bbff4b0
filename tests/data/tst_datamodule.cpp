// The data module as a whole: what the order of opening leaves open and linked, the clones,
// the required fields with their labels, the display texts, the goods code column, the check
// after connecting, and the small shared routines (text styles, caption tails, date filters).
#include "tests/data/ModuleTestBed.h"

#include "data/ApplyTextStyle.h"
#include "data/Fields.h"
#include "data/SetCaptionSuffix.h"
#include "data/WorkDate.h"
#include "db/DatabaseAliases.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/MemTable.h"
#include "platform/sql/SqlError.h"

#include <QTest>

// Checks the module through its public datasets against a real database. A test normally builds
// its own bed, writes rows straight into the shop database, then connects, because the tables read
// what is there when they open. After that it moves, edits or posts records and compares what the
// linked datasets, the clones and the server hold. Slots ending in _data supply the rows for the
// slot of the same name, which runs once for each row with a new bed. WorkDate and the two date
// filters are globals that outlive a test, so a test that depends on them sets them first.
class tst_datamodule : public QObject
{
    Q_OBJECT
private slots:
    void shouldOpenEveryTableAndLinkGoodsToConsignorAfterCloning();
    void shouldLookUpGoodsOfAnyConsignorInMovementsAndPrices();
    void shouldKeepEarlierTablesOpenWhenLaterOneFails();
    void shouldShowGoodsCodeColumnByConfiguration_data();
    void shouldShowGoodsCodeColumnByConfiguration();
    void shouldRefusePostWithoutRequiredField_data();
    void shouldRefusePostWithoutRequiredField();
    void shouldShowDisplayTexts_data();
    void shouldShowDisplayTexts();
    void shouldCheckDatabaseAfterEveryLogin_data();
    void shouldCheckDatabaseAfterEveryLogin();
    void shouldApplyTextStyle_data();
    void shouldApplyTextStyle();
    void shouldSetCaptionSuffix_data();
    void shouldSetCaptionSuffix();
    void shouldBuildDateFiltersOfWorkingDay();
    void shouldNameEveryFieldOfItsDatasetByItsConstant_data();
    void shouldNameEveryFieldOfItsDatasetByItsConstant();
};

namespace {

// Two consignors with two goods each, the first good of the second consignor moved and priced.
void fillTwoConsignors(ShopDb &shop)
{
    // Called before connect(), so these rows are already there when the tables open and the clones
    // are taken.
    shop.addClient(1, QStringLiteral("Иванов"));
    shop.addClient(2, QStringLiteral("Петров"));
    // The receipts' ids are needed by the goods below, since a good is stored with both its
    // consignor and its receipt.
    const int inv1 = shop.addInvoice(1, 1, QDate(2024, 3, 1));
    const int inv2 = shop.addInvoice(2, 1, QDate(2024, 3, 2));
    shop.addGood(1, inv1, 1, QStringLiteral("Шуба"), 20);
    shop.addGood(1, inv1, 2, QStringLiteral("Шапка"), 20);
    // Only this id is kept, because the movement below needs it. The codes run 1 to 4 across both
    // consignors, so "3. Пальто" in a lookup can mean no other good.
    const int coat = shop.addGood(2, inv2, 3, QStringLiteral("Пальто"), 25);
    shop.addGood(2, inv2, 4, QStringLiteral("Шарф"), 25);
    shop.addMove(coat, shop.receiptOp(), QDate(2024, 3, 2), shop.mainDepart(), 1, 500);
}

} // namespace

// Follows one module through opening, moving to another consignor, closing and reopening. The
// counts tell linked and unlinked datasets apart: of four goods, Good shows the two of the current
// consignor, while GoodClone holds all four.
void tst_datamodule::shouldOpenEveryTableAndLinkGoodsToConsignorAfterCloning()
{
    ModuleTestBed bed;
    fillTwoConsignors(bed.shop());
    bed.connect();
    TDM1 &dm = bed.dm();
    // The element type is spelt out so that each member's address converts to a plain ds::Dataset
    // pointer. The object name is the failure message, which tells which table stayed closed.
    for (ds::Dataset *d : std::initializer_list<ds::Dataset *>{
             &dm.Config, &dm.Operation, &dm.Depart, &dm.Measure, &dm.Producer, &dm.Client,
             &dm.ClientClone, &dm.Invoice, &dm.Good, &dm.GoodClone, &dm.Moving, &dm.Price,
             &dm.TextStyle, &dm.BarStyle})
        QVERIFY2(d->isActive(), qPrintable(d->objectName()));
    QVERIFY(!dm.TCalcNum.isActive());
    // The two goods procedures are checked for being prepared, not for being open: preparation is
    // the state in which opening the tables leaves them.
    QVERIFY(dm.GoodState.isPrepared());
    QVERIFY(dm.GoodHistory.isPrepared());
    QCOMPARE(dm.Config.tableName(), QStringLiteral("CONFIG"));

    // The goods follow the consignor; the clone taken before the link holds every good.
    QCOMPARE(dm.Good.masterSource(), &dm.DSClient);
    // Consignor 1 is current after opening, so two of the four goods are shown.
    QCOMPARE(dm.Good.recordCount(), 2);
    QCOMPARE(dm.GoodClone.recordCount(), 4);
    QCOMPARE(dm.ClientClone.recordCount(), 2);
    // Moving the master is all the test does. Good has to follow by itself to consignor 2, whose
    // first good is the one with code 3.
    QVERIFY(dm.Client.locate(QStringLiteral("ID"), 2));
    QCOMPARE(dm.Good.value(QStringLiteral("NAME")).toString(), QStringLiteral("Пальто"));
    QCOMPARE(dm.Good.recordCount(), 2);
    QCOMPARE(dm.GoodClone.recordCount(), 4);
    // The receipts are linked to the consignor as well, so the current one now belongs to
    // consignor 2.
    QCOMPARE(dm.Invoice.value(QStringLiteral("CLIENT")).toInt(), 2);

    // A new connection opens everything again in the same order.
    dm.CloseTables();
    // Closing must also undo the master link. If it stayed, a clone taken at the next opening
    // could start from goods already narrowed to one consignor, and the count of four below would
    // fail.
    QVERIFY(!dm.Good.isActive());
    QVERIFY(!dm.Good.masterSource());
    dm.OpenTables();
    QCOMPARE(dm.GoodClone.recordCount(), 4);
    QCOMPARE(dm.Good.recordCount(), 2);
}

// The moved and priced good belongs to consignor 2 while consignor 1 is current. Good therefore
// doesn't contain it, and the lookup texts can only come out right if they are resolved from a
// dataset that isn't linked to the consignor.
void tst_datamodule::shouldLookUpGoodsOfAnyConsignorInMovementsAndPrices()
{
    ModuleTestBed bed;
    fillTwoConsignors(bed.shop());
    bed.connect();
    TDM1 &dm = bed.dm();
    // Makes sure of the situation the test depends on: if consignor 2 were current, a lookup
    // through the linked Good would pass too.
    QCOMPARE(dm.Client.value(QStringLiteral("ID")).toInt(), 1);
    QCOMPARE(dm.Moving.recordCount(), 1);
    // A lookup field's display text is the code and name of the good found, here code 3 and
    // "Пальто".
    QCOMPARE(dm.Moving.fieldByName(QStringLiteral("GoodLookup"))->displayText(),
             QStringLiteral("3. Пальто"));
    QCOMPARE(dm.Moving.fieldByName(QStringLiteral("OperLookup"))->displayText(),
             QStringLiteral("Поступление"));
    QCOMPARE(dm.Moving.fieldByName(QStringLiteral("DepartLookup"))->displayText(),
             QStringLiteral("Торговый зал"));
    // The first price written by the server for the receipt.
    QCOMPARE(dm.Price.recordCount(), 1);
    QCOMPARE(dm.Price.fieldByName(QStringLiteral("GoodLookup"))->displayText(),
             QStringLiteral("3. Пальто"));
    // The configuration stores keys for its defaults. These two lookups turn them into the names
    // of a unit and of an operation.
    QCOMPARE(dm.Config.fieldByName(QStringLiteral("MeasureLookup"))->displayText(),
             QStringLiteral("шт."));
    QCOMPARE(dm.Config.fieldByName(QStringLiteral("QOSLookup"))->displayText(),
             QStringLiteral("Продажа"));
}

// Breaks one table near the end of the opening order and checks that the exception neither closes
// what was opened before it nor undoes the links between those tables.
void tst_datamodule::shouldKeepEarlierTablesOpenWhenLaterOneFails()
{
    ModuleTestBed bed;
    fillTwoConsignors(bed.shop());
    bed.shop().exec(
        QStringLiteral("alter table TEXTSTYLE drop constraint CHK_TEXTSTYLE_ALIGNMENT"));
    // The check constraint had to go first, as the server refuses to drop a column that a
    // constraint still uses. Without the column, the module's TextStyle can't be opened.
    bed.shop().exec(QStringLiteral("alter table TEXTSTYLE drop ALIGNMENT"));
    // The exception leaves connect(), but the bed and its module live on, so the state can be
    // examined afterwards.
    QVERIFY_THROWS_EXCEPTION(ds::DatabaseError, bed.connect());
    TDM1 &dm = bed.dm();
    for (ds::Dataset *d : std::initializer_list<ds::Dataset *>{
             &dm.Config, &dm.Operation, &dm.Depart, &dm.Measure, &dm.Producer, &dm.Client,
             &dm.ClientClone, &dm.Invoice, &dm.Good, &dm.GoodClone, &dm.Moving, &dm.Price})
        QVERIFY2(d->isActive(), qPrintable(d->objectName()));
    QVERIFY(!dm.TextStyle.isActive());
    // BarStyle itself is intact. It is closed because the opening stops at the failed TextStyle,
    // which comes before it.
    QVERIFY(!dm.BarStyle.isActive());
    // What is open works: the goods follow the consignor.
    QCOMPARE(dm.Good.recordCount(), 2);
    // Moves the master to show that the link was made before the failure: the current good must
    // now belong to consignor 2.
    QVERIFY(dm.Client.locate(QStringLiteral("ID"), 2));
    QCOMPARE(dm.Good.value(QStringLiteral("CLIENT")).toInt(), 2);
}

// The setting is stored as the text "1" or "0", and the column is visible for "1".
void tst_datamodule::shouldShowGoodsCodeColumnByConfiguration_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("visible");
    QTest::newRow("codes used") << "1" << true;
    QTest::newRow("codes not used") << "0" << false;
}

// Checks both ways the setting reaches the column: read from the database on opening, and changed
// through the Config dataset. Each row starts from one value and switches to the other, so showing
// and hiding are both covered.
void tst_datamodule::shouldShowGoodsCodeColumnByConfiguration()
{
    QFETCH(QString, stored);
    QFETCH(bool, visible);
    ModuleTestBed bed;
    // Written before connect(), so that the module meets the value when it opens its tables.
    bed.shop().exec(QStringLiteral("update CONFIG set USEGOODCODE = ?"), {stored});
    bed.connect();
    TDM1 &dm = bed.dm();
    // The same field object is asked again after the post, which works because Good stays open
    // throughout.
    ds::Field *code = dm.Good.fieldByName(QStringLiteral("CODE"));
    QCOMPARE(code->isVisible(), visible);

    // Saving the configuration with the other value shows or hides the column at once.
    dm.Config.edit();
    dm.Config.fieldByName(QStringLiteral("USEGOODCODE"))
        ->setValue(visible ? QStringLiteral("0") : QStringLiteral("1"));
    // Changing the field in edit state must not touch the column yet, as the edit could still be
    // cancelled. Only post() switches it.
    QCOMPARE(code->isVisible(), visible);
    dm.Config.post();
    QCOMPARE(code->isVisible(), !visible);
    // Asks the server directly, so the check doesn't depend on what the dataset keeps in memory.
    QCOMPARE(bed.shop().value(QStringLiteral("select USEGOODCODE from CONFIG")).toString(),
             visible ? QStringLiteral("0") : QStringLiteral("1"));
}

// The first column is the component name given to bed.dataset(), the second the field left out,
// and the third the label the error message must show to the user.
void tst_datamodule::shouldRefusePostWithoutRequiredField_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");
    QTest::newRow("consignor name") << "Client"
                                    << "NAME"
                                    << "Наименование / ФИО";
    QTest::newRow("receipt number") << "Invoice"
                                    << "INVNUMBER"
                                    << "Номер";
    QTest::newRow("good code") << "Good"
                               << "CODE"
                               << "Код";
    QTest::newRow("good interest") << "Good"
                                   << "INTEREST"
                                   << "%";
    QTest::newRow("movement price") << "Moving"
                                    << "PRICE"
                                    << "Цена";
    QTest::newRow("movement date") << "Moving"
                                   << "OPDATE"
                                   << "Дата";
    QTest::newRow("price type") << "Price"
                                << "FIRSTPRICE"
                                << "Тип";
    QTest::newRow("font face") << "TextStyle"
                               << "NAMEFONT"
                               << "Фонт";
    QTest::newRow("label height") << "BarStyle"
                                  << "HEIGHT"
                                  << "Высота ярлыка";
    QTest::newRow("operation name") << "Operation"
                                    << "NAME"
                                    << "Наименование";
    QTest::newRow("unit name") << "Measure"
                               << "NAME"
                               << "Обозначение";
    // Here the expected label equals the field name, so the message names the field itself.
    QTest::newRow("separator") << "Config"
                               << "CODEDELIM"
                               << "CODEDELIM";
}

// Inserts a record in which just one required field is missing, so the refusal can be blamed on
// that field alone. The message, the state after the refusal and the record count after cancelling
// are then checked.
void tst_datamodule::shouldRefusePostWithoutRequiredField()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QString, label);
    ModuleTestBed bed;
    fillTwoConsignors(bed.shop());
    bed.connect();
    ds::Dataset *dataset = bed.dataset(table);
    QVERIFY(dataset);
    const int before = dataset->recordCount();
    dataset->insert();
    // Fills the other required fields that are still empty. Calculated and lookup fields are
    // passed over by isData(), and values already set by the insert are kept by isNull(). Text
    // fields get "1" and the others the number 1, which is enough to get past the check for
    // missing values.
    for (ds::Field *f : dataset->fields())
        if (f->isData() && f->isRequired() && f->isNull() && f->name() != field)
            f->setValue(f->type() == ds::FieldType::String ? QVariant(QStringLiteral("1"))
                                                           : QVariant(1));
    // The loop left this field alone, but the insert itself may have given it a default, so it is
    // emptied explicitly.
    dataset->fieldByName(field)->clear();
    try {
        dataset->post();
        // Reached only when post() didn't throw; the failure is recorded and the test function
        // returns.
        QFAIL("posted without the required field");
    } catch (const ds::DatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("Поле '%1' должно иметь значение").arg(label));
    }
    // A refused post keeps the record in insert state, so the user's input isn't lost and can be
    // completed. Cancelling must then leave no trace of it.
    QCOMPARE(dataset->state(), ds::DatasetState::Insert);
    dataset->cancel();
    QCOMPARE(dataset->recordCount(), before);
}

// The display text is what a grid shows and the edit text what an editor starts from. They differ
// for the price type, where "1" and "0" are stored and words are shown; elsewhere both are the
// same.
void tst_datamodule::shouldShowDisplayTexts_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("edit");
    QTest::newRow("first price") << "Price"
                                 << "FIRSTPRICE"
                                 << "Первая цена"
                                 << "1";
    QTest::newRow("repricing") << "Price"
                               << "FIRSTPRICE"
                               << "Переоценка"
                               << "0";
    QTest::newRow("sold quantity") << "Moving"
                                   << "AbsAmount"
                                   << "3"
                                   << "3";
    QTest::newRow("consignor") << "Client"
                               << "NumName"
                               << "7. Сидоров"
                               << "7. Сидоров";
    QTest::newRow("good of clone") << "GoodClone"
                                   << "NumName"
                                   << "12. Пальто"
                                   << "12. Пальто";
    QTest::newRow("good") << "Good"
                          << "NumName"
                          << "12. Пальто"
                          << "12. Пальто";
}

// Builds one consignor with one good, so Client, Good and GoodClone hold a single record that is
// current without searching. Moving and Price hold two, and the wanted one has to be located.
void tst_datamodule::shouldShowDisplayTexts()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QString, display);
    QFETCH(QString, edit);
    ModuleTestBed bed;
    ShopDb &shop = bed.shop();
    shop.addClient(7, QStringLiteral("Сидоров"));
    const int inv = shop.addInvoice(7, 1, QDate(2024, 3, 1));
    const int good = shop.addGood(7, inv, 12, QStringLiteral("Пальто"), 20);
    shop.addMove(good, shop.receiptOp(), QDate(2024, 3, 1), shop.mainDepart(), 5, 100);
    shop.addMove(good, shop.saleOp(), QDate(2024, 3, 2), shop.mainDepart(), 3, 100);
    // Adds the repricing, type "0". The first price, type "1", comes from the receipt above, so
    // both price rows of the data have a record to find.
    shop.addPrice(good, QDate(2024, 3, 3), 90);
    bed.connect();
    ds::Dataset *dataset = bed.dataset(table);
    QVERIFY(dataset);
    // The row whose edit text is wanted (the sale, the price of that type).
    if (table == "Price")
        QVERIFY(dataset->locate(QStringLiteral("FIRSTPRICE"), edit));
    // The receipt is dated 1 March and the sale 2 March, so the date is enough to find the sale.
    if (table == "Moving")
        QVERIFY(dataset->locate(QStringLiteral("OPDATE"), QDate(2024, 3, 2)));
    // The sale was entered as 3 and is stored as -3. This confirms that AbsAmount, expected to
    // show "3", really drops a sign.
    if (table == "Moving")
        QCOMPARE(dataset->value(QStringLiteral("AMOUNT")).toDouble(), -3.0);
    const ds::Field *f = dataset->fieldByName(field);
    QCOMPARE(f->displayText(), display);
    QCOMPARE(f->editText(), edit);
}

// Each statement changes the version record before the login. With 1.3 accepted and 1.2.1 refused,
// the check is a lower limit and not a test for equality; the code of the database kind is
// compared without regard to case.
void tst_datamodule::shouldCheckDatabaseAfterEveryLogin_data()
{
    QTest::addColumn<QString>("update");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("this version") << "" << true;
    QTest::newRow("newer version") << "update R_VERSION set VERSION = '1.3'" << true;
    QTest::newRow("code in lower case") << "update R_VERSION set DBCODE = 'mercat'" << true;
    QTest::newRow("older version") << "update R_VERSION set VERSION = '1.2.1'" << false;
    QTest::newRow("other kind") << "update R_VERSION set DBCODE = 'OTHER'" << false;
}

// Logs in through DBConnect with an alias, where other tests use the bed's connect(), because the
// check under test belongs to the login. An accepted database is logged into twice, a refused one
// must leave the connection closed.
void tst_datamodule::shouldCheckDatabaseAfterEveryLogin()
{
    QFETCH(QString, update);
    QFETCH(bool, accepted);
    ModuleTestBed bed;
    if (!update.isEmpty())
        bed.shop().exec(update);
    DatabaseAlias alias;
    alias.name = QStringLiteral("Mercat");
    alias.driver = QStringLiteral("INTRBASE");
    alias.setParam(QStringLiteral("SERVER NAME"), bed.shop().temp().path());
    // The alias points to the directory of this bed's own database, so each row checks the
    // database it has just changed.
    alias.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
    // Login is given only the alias name, so the alias has to be registered before it.
    DatabaseAliases::add(alias);
    TDM1 &dm = bed.dm();
    if (accepted) {
        dm.DBConnect.Login(QStringLiteral("Mercat"), QStringLiteral("SYSDBA"), QStringLiteral("x"));
        QVERIFY(dm.Tarn.isConnected());
        // The login doesn't set the working date. It has to be there before OpenTables(), since
        // the goods' figures are computed for it.
        WorkDate = QDate(2024, 3, 15);
        dm.OpenTables();
        QVERIFY(dm.BarStyle.isActive());
        // Logging in again closes every table before the connection goes.
        dm.DBConnect.Login(QStringLiteral("Mercat"), QStringLiteral("SYSDBA"), QStringLiteral("x"));
        QVERIFY(dm.Tarn.isConnected());
        // The second login restores the connection but not the tables. The caller has to open them
        // again, as the next step does.
        QVERIFY(!dm.Config.isActive());
        QVERIFY(!dm.Good.isActive());
        dm.OpenTables();
        QVERIFY(dm.Good.isActive());
    } else {
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 dm.DBConnect.Login(QStringLiteral("Mercat"),
                                                    QStringLiteral("SYSDBA"), QStringLiteral("x")));
        // A refused database must not stay connected, or tables could be opened on it later.
        QVERIFY(!dm.Tarn.isConnected());
    }
}

// The flags hold one character per style in the order given above, so "0100" means italic only.
// The first three colours each fill a single byte, which makes a mix-up of red and blue visible:
// 0x0000FF must become pure red and 0xFF0000 pure blue.
void tst_datamodule::shouldApplyTextStyle_data()
{
    QTest::addColumn<QString>("alignment");
    QTest::addColumn<QString>("flags"); // bold, italic, underline, strike-out
    QTest::addColumn<int>("color");
    QTest::addColumn<int>("expectedAlignment");
    QTest::newRow("left, bold") << "0"
                                << "1000" << 0x0000FF << int(Qt::AlignLeft);
    QTest::newRow("centre, italic") << "1"
                                    << "0100" << 0x00FF00 << int(Qt::AlignHCenter);
    QTest::newRow("right, underline") << "2"
                                      << "0010" << 0xFF0000 << int(Qt::AlignRight);
    // Digits other than 0 and 2 give centred text; 7 stands for those the program doesn't define.
    QTest::newRow("other digit centres") << "7"
                                         << "0001" << 0 << int(Qt::AlignHCenter);
    QTest::newRow("none centres") << ""
                                  << "1111" << 0x808080 << int(Qt::AlignHCenter);
}

// Works on a record in memory with the columns of a text style, so neither a bed nor a database is
// needed.
void tst_datamodule::shouldApplyTextStyle()
{
    QFETCH(QString, alignment);
    QFETCH(QString, flags);
    QFETCH(int, color);
    QFETCH(int, expectedAlignment);
    ds::MemTable style;
    style.addFields({{.name = "COLOR", .type = ds::FieldType::Integer},
                     {.name = "NAMEFONT", .type = ds::FieldType::String, .size = 80},
                     {.name = "CHARSET", .type = ds::FieldType::SmallInt},
                     {.name = "SIZEFONT", .type = ds::FieldType::SmallInt},
                     {.name = "ISBOLD", .type = ds::FieldType::String, .size = 1},
                     {.name = "ISITALIC", .type = ds::FieldType::String, .size = 1},
                     {.name = "ISUNDERLINE", .type = ds::FieldType::String, .size = 1},
                     {.name = "ISSTRIKEOUT", .type = ds::FieldType::String, .size = 1},
                     {.name = "ALIGNMENT", .type = ds::FieldType::String, .size = 1}});
    style.open();
    style.append();
    style.fieldByName("COLOR")->setValue(color);
    style.fieldByName("NAMEFONT")->setValue(QStringLiteral("Liberation Serif"));
    style.fieldByName("CHARSET")->setValue(204);
    style.fieldByName("SIZEFONT")->setValue(14);
    // The order of these names must match the order of the characters in flags, as both are
    // indexed by i.
    const char *names[] = {"ISBOLD", "ISITALIC", "ISUNDERLINE", "ISSTRIKEOUT"};
    for (int i = 0; i < 4; ++i)
        style.fieldByName(QLatin1String(names[i]))->setValue(QString(flags[i]));
    style.fieldByName("ALIGNMENT")->setValue(alignment);
    style.post();

    // Family, size and weight all differ from the stored style, so an attribute that
    // ApplyTextStyle() left untouched would show in the checks below.
    QFont font(QStringLiteral("DejaVu Sans"), 9);
    font.setBold(true); // the style starts from no style at all
    QColor c;
    // The font and the colour are changed in place through the arguments, while the alignment
    // comes back as the result.
    const Qt::Alignment result = ApplyTextStyle(font, c, style);
    QCOMPARE(int(result), expectedAlignment);
    QCOMPARE(font.family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(font.pointSize(), 14);
    QCOMPARE(font.bold(), flags[0] == '1');
    QCOMPARE(font.italic(), flags[1] == '1');
    QCOMPARE(font.underline(), flags[2] == '1');
    QCOMPARE(font.strikeOut(), flags[3] == '1');
    // Stored as 00BBGGRR.
    QCOMPARE(c, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
}

void tst_datamodule::shouldSetCaptionSuffix_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first tail") << "Комитенты"
                                << "Иванов"
                                << "Комитенты - Иванов";
    QTest::newRow("tail replaced") << "Комитенты - Иванов"
                                   << "Петров"
                                   << "Комитенты - Петров";
    QTest::newRow("tail removed") << "Комитенты - Иванов"
                                  << ""
                                  << "Комитенты";
    // The caption is cut at the first separator, leaving "Товар", and the new tail is added to
    // that. Cutting at the last one would give "Товар - Новый - Новый".
    QTest::newRow("only the first separator counts") << "Товар - Новый - старый"
                                                     << "Новый"
                                                     << "Товар - Новый";
}

void tst_datamodule::shouldSetCaptionSuffix()
{
    QFETCH(QString, caption);
    QFETCH(QString, suffix);
    QFETCH(QString, expected);
    QCOMPARE(SetCaptionSuffix(caption, QStringLiteral(" - "), suffix), expected);
}

// The filters are texts built from WorkDate at the moment of the call, so the date has to be set
// first, and a later change needs another call. Day and month are padded to two digits: 5 March
// gives 05.03.2024.
void tst_datamodule::shouldBuildDateFiltersOfWorkingDay()
{
    WorkDate = QDate(2024, 3, 5);
    BuildDateFilters();
    QCOMPARE(MovingDateFilter, QStringLiteral("OPDATE='05.03.2024'"));
    QCOMPARE(PriceDateFilter, QStringLiteral("SETDATE='05.03.2024'"));

    // The journals can apply them: the movement journal of that day shows that day only.
    ModuleTestBed bed;
    ShopDb &shop = bed.shop();
    shop.addClient(1, QStringLiteral("Иванов"));
    const int inv = shop.addInvoice(1, 1, QDate(2024, 3, 1));
    const int good = shop.addGood(1, inv, 1, QStringLiteral("Шуба"), 20);
    shop.addMove(good, shop.receiptOp(), QDate(2024, 3, 1), shop.mainDepart(), 5, 100);
    shop.addMove(good, shop.saleOp(), QDate(2024, 3, 5), shop.mainDepart(), 1, 100);
    bed.connect(QDate(2024, 3, 5));
    TDM1 &dm = bed.dm();
    // Without a filter, the receipt of 1 March and the sale of 5 March are both listed; the filter
    // then takes effect on the open table at once.
    QCOMPARE(dm.Moving.recordCount(), 2);
    dm.Moving.setFilter(MovingDateFilter);
    QCOMPARE(dm.Moving.recordCount(), 1);
    QCOMPARE(dm.Moving.value(QStringLiteral("OPDATE")).toDate(), QDate(2024, 3, 5));
    dm.Price.setFilter(PriceDateFilter);
    // The good's only price came with the receipt of 1 March, so nothing is left for the 5th. The
    // call also shows that the price table accepts the filter text.
    QCOMPARE(dm.Price.recordCount(), 0);
}

// Supplies a main() that runs the slots without a GUI application. The moc file has to be included
// below because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_datamodule)
#include "tst_datamodule.moc"

void tst_datamodule::shouldNameEveryFieldOfItsDatasetByItsConstant_data()
{
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QStringList>("names");
    // Generic, because the constant lists of the namespaces may differ in type, for instance in
    // length. The names are turned into QString to fit the QStringList column.
    const auto names = [](const auto &constants) {
        QStringList list;
        for (QLatin1StringView name : constants)
            list << name;
        return list;
    };
    // fields::X::all holds every constant of the namespace, made from the same list.
#define MERCAT_TEST_DATASET(member, list)                                                          \
    QTest::newRow(#member) << QStringLiteral(#member) << names(fields::member::all);
    // Expands the macro once for each dataset in the list, giving a row named after the member. A
    // member Good, for example, yields the row "Good" with the names in fields::Good::all, so a
    // dataset added to the list is tested without a change here.
    MERCAT_FIELD_DATASETS(MERCAT_TEST_DATASET)
#undef MERCAT_TEST_DATASET
}

// Every constant of data/Fields.h is a field of its dataset, spelt as the field table spells it,
// in the table's order (a table may add its key column of its own, which no code names).
void tst_datamodule::shouldNameEveryFieldOfItsDatasetByItsConstant()
{
    QFETCH(QString, dataset);
    QFETCH(QStringList, names);
    ModuleTestBed bed;
    bed.connect();
    const ds::Dataset *d = bed.dataset(dataset);
    QVERIFY(d);
    QStringList defined;
    for (const ds::Field *field : d->fields())
        defined << field->name();
    // The search for each name starts where the previous one was found. Extra fields in between
    // are skipped, but a name out of order is missed: with ID, NAME, CODE defined and CODE, NAME
    // expected, CODE is found at 2 and NAME, sought from 2 on, gives -1.
    qsizetype at = 0;
    for (const QString &name : names) {
        // First makes sure that the dataset finds the field at all, so a missing field is reported
        // differently from one spelt or placed otherwise. indexOf() compares case-sensitively.
        QVERIFY2(d->findField(name), qPrintable(name));
        at = defined.indexOf(name, at);
        QVERIFY2(at >= 0, qPrintable(name + QStringLiteral(": not spelt or placed as defined")));
    }
}
