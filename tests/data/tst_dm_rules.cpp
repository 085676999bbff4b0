// The data rules of new records, record dialogs and deletes: numbers, defaults in every table,
// the refusals without consignor or receipt, the department and operation of a new movement,
// the dialogs with their caption word and the chains of goods and prices, the movement
// dialog, the delete questions, and what the consignor window is told.
#include "tests/data/ModuleTestBed.h"

#include "data/WorkDate.h"
#include "platform/dataset/Field.h"
#include "platform/errors/AbortError.h"

#include <QTest>

class tst_dm_rules : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs slots by name: the one ending in _data fills a table, and the slot of the same
    // name without the suffix runs once per row. Renaming one of a pair without the other cuts the
    // rows off from the test.
    void shouldNumberNewConsignorOneAboveHighest_data();
    void shouldNumberNewConsignorOneAboveHighest();
    void shouldFillFirstReceiptOfConsignor_data();
    void shouldFillFirstReceiptOfConsignor();
    void shouldNumberNewGoodsByConfiguredMethod_data();
    void shouldNumberNewGoodsByConfiguredMethod();
    void shouldBuildGoodCodeWithConfiguredSeparator_data();
    void shouldBuildGoodCodeWithConfiguredSeparator();
    void shouldFillNewGoodFromReceiptConfigurationAndProducer();
    void shouldRefuseNewRecordWithoutMasterRecord_data();
    void shouldRefuseNewRecordWithoutMasterRecord();
    void shouldProposeDepartmentOfNewMovement_data();
    void shouldProposeDepartmentOfNewMovement();
    void shouldChooseOperationOfNewMovementByKind_data();
    void shouldChooseOperationOfNewMovementByKind();
    void shouldFillDefaultsOfNewRecords_data();
    void shouldFillDefaultsOfNewRecords();
    void shouldOpenRecordDialogAfterInsertAndEdit_data();
    void shouldOpenRecordDialogAfterInsertAndEdit();
    void shouldOpenNothingForTableWithoutDialog();
    void shouldDiscardRecordWhenItsDialogFails();
    void shouldEnterChainOfNewGoodsUntilCancelled();
    void shouldEnterChainOfNewPricesAndRefreshGoods();
    void shouldOpenMovementDialogOnEditAndView();
    void shouldAskBeforeDeleteWithNoAsAnswerKeepingRow_data();
    void shouldAskBeforeDeleteWithNoAsAnswerKeepingRow();
    void shouldFollowConsignorInOpenConsignorWindow_data();
    void shouldFollowConsignorInOpenConsignorWindow();
    void shouldClearTotalsWhenCurrentReceiptChanges();
};

namespace {

// The name goes through QLatin1String, so these helpers suit the ASCII names of tables' fields
// only. The text form is used where the expected value is itself text, such as a good's code or a
// lookup name.
QString fieldText(ds::Dataset &d, const char *name)
{
    return d.fieldByName(QLatin1String(name))->asString();
}

QVariant fieldValue(ds::Dataset &d, const char *name)
{
    return d.fieldByName(QLatin1String(name))->value();
}

// The number of stand-in dialogs shown for a table.
int dialogsShown(const QStringList &log, const QString &table)
{
    int n = 0;
    // The space after the table name keeps a table from matching a longer name that begins with
    // it. Lines such as "moving dialog 0 edit" do not count either, because they do not begin with
    // "dialog ".
    for (const QString &line : log)
        n += line.startsWith(QStringLiteral("dialog ") + table + u' ') ? 1 : 0;
    return n;
}

} // namespace

// The new number is the highest existing ID plus one, and 1 when there is none. For 1, 3, 10 that
// gives 11, not the unused 2.
void tst_dm_rules::shouldNumberNewConsignorOneAboveHighest_data()
{
    QTest::addColumn<QList<int>>("existing");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty database") << QList<int>{} << 1;
    QTest::newRow("one consignor") << QList<int>{5} << 6;
    QTest::newRow("gaps are not filled") << QList<int>{1, 3, 10} << 11;
}

void tst_dm_rules::shouldNumberNewConsignorOneAboveHighest()
{
    QFETCH(QList<int>, existing);
    QFETCH(int, expected);
    ModuleTestBed bed;
    for (int id : existing)
        bed.shop().addClient(id, QStringLiteral("Комитент %1").arg(id));
    bed.registerDialogs();
    // The action is keyed by the database table name, CLIENT, while the dataset component is
    // called Client. Both names appear in the log line.
    bed.dialogActions.insert("CLIENT",
                             ModuleTestBed::post({{"NAME", QStringLiteral("Новиков Н.Н.")}}));
    bed.connect();
    TDM1 &dm = bed.dm();
    dm.Client.insert();
    // QStringList::value returns an empty string when the log is empty, so a dialog that was never
    // called fails the comparison instead of reading out of range.
    QCOMPARE(bed.log.value(0), QStringLiteral("dialog CLIENT Client Новый insert"));
    // insert() returns only after the dialog has ended, and the posted record leaves the table
    // browsing.
    QCOMPARE(dm.Client.state(), ds::DatasetState::Browse);
    QCOMPARE(fieldValue(dm.Client, "ID").toInt(), expected);
    QCOMPARE(ShopDb::text(bed.shop().query(
                 QStringLiteral("select ID, TYPE from CLIENT where NAME = 'Новиков Н.Н.'"))),
             QStringLiteral("[%1, 1]").arg(expected));
}

// The PURPOSE set in CONFIG goes only to receipts of a consignor of TYPE 0. For TYPE 1 the field
// stays null, which the empty variant stands for.
void tst_dm_rules::shouldFillFirstReceiptOfConsignor_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("purpose");
    QTest::newRow("private person") << "1" << QVariant();
    QTest::newRow("legal entity") << "0" << QVariant(QStringLiteral("Договор комиссии № 5"));
}

// Checks number, date and purpose of a consignor's first receipt, then that the second one
// continues the count.
void tst_dm_rules::shouldFillFirstReceiptOfConsignor()
{
    QFETCH(QString, type);
    QFETCH(QVariant, purpose);
    ModuleTestBed bed;
    ShopDb &shop = bed.shop();
    shop.exec(QStringLiteral("update CONFIG set PURPOSE = 'Договор комиссии № 5'"));
    shop.addClient(1, QStringLiteral("Первый"));
    shop.addClient(2, QStringLiteral("Второй"), type);
    // Receipts of another consignor do not count.
    shop.addInvoice(1, 7, QDate(2024, 1, 10));
    bed.registerDialogs();
    bed.dialogActions.insert("INVOICE", ModuleTestBed::post());
    bed.connect(QDate(2024, 3, 15));
    TDM1 &dm = bed.dm();
    // Receipts follow the current consignor, so moving to consignor 2 must leave the list empty
    // although consignor 1 has receipt 7. A count over all consignors would give 8 instead of 1.
    QVERIFY(dm.Client.locate(QStringLiteral("ID"), 2));
    QVERIFY(dm.Invoice.isEmpty());
    dm.Invoice.insert();
    QCOMPARE(bed.log.value(0), QStringLiteral("dialog INVOICE Invoice Новая insert"));
    // The date must be the one handed to connect, 15 March 2024, and not the computer's own date.
    // The text form of a query shows a null as the word null.
    QCOMPARE(ShopDb::text(bed.shop().query(QStringLiteral(
                 "select INVNUMBER, INVDATE, PURPOSE from INVOICE where CLIENT = 2"))),
             QStringLiteral("[1, 2024-03-15, %1]")
                 .arg(purpose.isNull() ? QStringLiteral("null") : purpose.toString()));
    // The next one counts on.
    dm.Invoice.insert();
    QCOMPARE(ShopDb::text(bed.shop().query(
                 QStringLiteral("select INVNUMBER from INVOICE where CLIENT = 2 order by 1"))),
             QStringLiteral("[1] [2]"));
}

// Method 0 takes the highest number plus one, method 1 the lowest unused number starting from 1.
// After 1, 2, 4 the first gives 5 and the second 3; for 2, 3 the free number is 1, before the
// first one taken. A null method in CONFIG acts like method 1.
void tst_dm_rules::shouldNumberNewGoodsByConfiguredMethod_data()
{
    QTest::addColumn<QVariant>("method");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<int>("expected");
    const QVariant last = QStringLiteral("0"), free = QStringLiteral("1");
    QTest::newRow("last after 1 2 4") << last << QList<int>{1, 2, 4} << 5;
    QTest::newRow("last of none") << last << QList<int>{} << 1;
    QTest::newRow("free after 1 2 4") << free << QList<int>{1, 2, 4} << 3;
    QTest::newRow("free after 1 2 3") << free << QList<int>{1, 2, 3} << 4;
    QTest::newRow("free of none") << free << QList<int>{} << 1;
    QTest::newRow("free before 2 3") << free << QList<int>{2, 3} << 1;
    QTest::newRow("no method is free") << QVariant() << QList<int>{1, 2, 4} << 3;
}

// Checks the calculation twice: called directly through CalcClientNumber, and as the default that
// an inserted good receives.
void tst_dm_rules::shouldNumberNewGoodsByConfiguredMethod()
{
    QFETCH(QVariant, method);
    QFETCH(QList<int>, numbers);
    QFETCH(int, expected);
    ModuleTestBed bed;
    ShopDb &shop = bed.shop();
    shop.exec(QStringLiteral("update CONFIG set NUMCALCMETHOD = ?"), {method});
    // The consignors around have numbers that must not matter.
    for (int id : {1, 2, 3}) {
        shop.addClient(id, QStringLiteral("Комитент %1").arg(id));
        const int inv = shop.addInvoice(id, 1, QDate(2024, 3, 1));
        // Only consignor 2 gets the numbers of the test row. If the neighbours' 3, 5, 6, 100
        // leaked in, the last number after 1, 2, 4 would come out as 101 instead of 5, and the
        // free one as 7 instead of 3.
        const QList<int> goods = id == 2 ? numbers : QList<int>{3, 5, 6, 100};
        for (int n : goods)
            shop.addGood(id, inv, n, QStringLiteral("Товар %1").arg(n), 10);
    }
    bed.connect();
    TDM1 &dm = bed.dm();
    QVERIFY(dm.Client.locate(QStringLiteral("ID"), 2));
    QCOMPARE(dm.CalcClientNumber(), expected);
    // The calculation must leave its query closed.
    QVERIFY(!dm.TCalcNum.isActive());
    // No dialogs are registered here, so the good stays in insert state and its defaults can be
    // read; cancel then drops it.
    dm.Good.insert();
    QCOMPARE(fieldValue(dm.Good, "CLIENTNUMBER").toInt(), expected);
    QCOMPARE(fieldValue(dm.Good, "CLIENT").toInt(), 2);
    dm.Good.cancel();
}

// The code is the consignor's ID, the separator from CONFIG and the good's new number. Consignor 7
// with last number 11 gives 12 for the new good, hence 7/12.
void tst_dm_rules::shouldBuildGoodCodeWithConfiguredSeparator_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("client");
    QTest::addColumn<int>("lastNumber");
    QTest::addColumn<QString>("code");
    QTest::newRow("slash") << "/" << 7 << 11 << "7/12";
    QTest::newRow("default dash") << "-" << 12 << 4 << "12-5";
}

// The numbering method is fixed at 0 here, because with the free method the single good number 11
// would be followed by 1 and not by 12.
void tst_dm_rules::shouldBuildGoodCodeWithConfiguredSeparator()
{
    QFETCH(QString, separator);
    QFETCH(int, client);
    QFETCH(int, lastNumber);
    QFETCH(QString, code);
    ModuleTestBed bed;
    ShopDb &shop = bed.shop();
    shop.exec(QStringLiteral("update CONFIG set CODEDELIM = ?, NUMCALCMETHOD = '0'"), {separator});
    shop.addClient(client, QStringLiteral("Комитент"));
    const int inv = shop.addInvoice(client, 1, QDate(2024, 3, 1));
    shop.addGood(client, inv, lastNumber, QStringLiteral("Товар"), 10);
    bed.connect();
    TDM1 &dm = bed.dm();
    dm.Good.insert();
    QCOMPARE(fieldText(dm.Good, "CODE"), code);
}

// Collects the defaults a new good takes from elsewhere: the current receipt, the unit and
// interest in CONFIG, and the current row of the producer list.
void tst_dm_rules::shouldFillNewGoodFromReceiptConfigurationAndProducer()
{
    ModuleTestBed bed;
    ShopDb &shop = bed.shop();
    const int unit =
        shop.value(QStringLiteral("insert into MEASURE (MEAID, NAME) values (null, 'кг') "
                                  "returning MEAID"))
            .toInt();
    shop.exec(QStringLiteral("update CONFIG set MEASURE = ?, INTEREST = 30"), {unit});
    // This producer is inserted before the other one, so the first by insertion and the first by
    // name are different rows.
    shop.exec(QStringLiteral("insert into PRODUCER (PRODUCERID, NAME) values (null, 'Бета')"));
    const int alpha =
        shop.value(QStringLiteral("insert into PRODUCER (PRODUCERID, NAME) values (null, "
                                  "'Альфа') returning PRODUCERID"))
            .toInt();
    shop.addClient(1, QStringLiteral("Комитент"));
    shop.addInvoice(1, 1, QDate(2024, 3, 1));
    const int second = shop.addInvoice(1, 2, QDate(2024, 3, 2));
    bed.connect();
    TDM1 &dm = bed.dm();
    // The producers are in name order: the first row is "Альфа".
    QCOMPARE(fieldValue(dm.Producer, "PRODUCERID").toInt(), alpha);
    // The second receipt is made current so that INVOICE has to follow the cursor; a rule that
    // took the consignor's first receipt would fail here.
    QVERIFY(dm.Invoice.locate(QStringLiteral("INVNUMBER"), 2));
    dm.Good.insert();
    QCOMPARE(fieldValue(dm.Good, "INVOICE").toInt(), second);
    QCOMPARE(fieldValue(dm.Good, "MEASURE").toInt(), unit);
    QCOMPARE(fieldValue(dm.Good, "INTEREST").toInt(), 30);
    QCOMPARE(fieldValue(dm.Good, "PRODUCER").toInt(), alpha);
    // The lookup field must already show the unit's name while the record is still unsaved, since
    // a dialog on a new good would display it.
    QCOMPARE(fieldText(dm.Good, "MeasureLookup"), QStringLiteral("кг"));
    dm.Good.cancel();
    // Filling the defaults must not write anything by itself: after the cancel the table holds no
    // goods.
    QCOMPARE(shop.value(QStringLiteral("select count(*) from GOOD")).toInt(), 0);
}

// A good asks for a receipt in both of its rows, so even with no consignor at all the message
// names the receipt and not the consignor.
void tst_dm_rules::shouldRefuseNewRecordWithoutMasterRecord_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("withConsignor");
    QTest::addColumn<QString>("message");
    QTest::newRow("receipt without consignor")
        << "Invoice" << false << "Cначала необходимо ввести хотя бы одного комитента.";
    QTest::newRow("good without consignor")
        << "Good" << false << "Cначала необходимо ввести хотя бы одну квитанцию (накладную).";
    QTest::newRow("good without receipt")
        << "Good" << true << "Cначала необходимо ввести хотя бы одну квитанцию (накладную).";
}

// The refusal has two parts that must stay together: one error message for the user, and
// AbortError to stop the insert that is under way.
void tst_dm_rules::shouldRefuseNewRecordWithoutMasterRecord()
{
    QFETCH(QString, table);
    QFETCH(bool, withConsignor);
    QFETCH(QString, message);
    ModuleTestBed bed;
    if (withConsignor)
        bed.shop().addClient(1, QStringLiteral("Комитент"));
    bed.registerDialogs();
    bed.connect();
    ds::Dataset *dataset = bed.dataset(table);
    QVERIFY_THROWS_EXCEPTION(AbortError, dataset->insert());
    // The dialogs are registered, and the log may hold nothing but the message, so the refusal has
    // to come before the record's dialog opens.
    QCOMPARE(
        bed.log,
        QStringList{QStringLiteral("message %1: %2").arg(int(MessageIcon::Error)).arg(message)});
    // The aborted insert must leave no half-made record behind: the table is browsing again and
    // still empty.
    QCOMPARE(dataset->state(), ds::DatasetState::Browse);
    QVERIFY(dataset->isEmpty());
}

// The current movement's department is proposed only while the movement journal is open. With the
// journal closed the configured department is used, even when the current row lies in the second
// one.
void tst_dm_rules::shouldProposeDepartmentOfNewMovement_data()
{
    QTest::addColumn<bool>("journalOpen");
    QTest::addColumn<bool>("onSecondDepartment");
    QTest::addColumn<bool>("expectSecond");
    QTest::newRow("journal closed") << false << true << false;
    QTest::newRow("journal open on a row of another department") << true << true << true;
    QTest::newRow("journal open on a row of the default department") << true << false << false;
}

// Seeds one movement in the department the row asks for, inserts another and compares the
// department proposed for it.
void tst_dm_rules::shouldProposeDepartmentOfNewMovement()
{
    QFETCH(bool, journalOpen);
    QFETCH(bool, onSecondDepartment);
    QFETCH(bool, expectSecond);
    ModuleTestBed bed;
    ShopDb &shop = bed.shop();
    const int second = shop.addDepart(QStringLiteral("Склад"));
    shop.addClient(1, QStringLiteral("Комитент"));
    const int inv = shop.addInvoice(1, 1, QDate(2024, 3, 1));
    const int good = shop.addGood(1, inv, 1, QStringLiteral("Товар"), 10);
    shop.addMove(good, shop.receiptOp(), QDate(2024, 3, 1),
                 onSecondDepartment ? second : shop.mainDepart(), 2, 10);
    bed.connect();
    // The journal counts as open through this switch of the test bed, which the module consults
    // when the insert runs.
    bed.moveListOpen = journalOpen;
    TDM1 &dm = bed.dm();
    dm.Moving.insert();
    QCOMPARE(fieldValue(dm.Moving, "DEPART").toInt(), expectSecond ? second : shop.mainDepart());
    // MovingDefaultDepart holds the proposal taken from the journal, and is null when the journal
    // is closed and there was nothing to take.
    QCOMPARE(dm.MovingDefaultDepart.isNull(), !journalOpen);
    dm.Moving.cancel();
    // With the journal empty, the configured department.
    if (journalOpen) {
        // The only movement is dated 1 March 2024, so this date filters it out. An open journal
        // without a current row has no department to offer, and the configured one must step in.
        dm.Moving.setFilter(QStringLiteral("OPDATE='01.01.2000'"));
        QVERIFY(dm.Moving.isEmpty());
        dm.Moving.insert();
        QCOMPARE(fieldValue(dm.Moving, "DEPART").toInt(), shop.mainDepart());
        dm.Moving.cancel();
    }
}

// Kind 0 takes the operation configured in CONFIG, the other kinds name their own. The test
// configures the write-off, so for kinds 1 to 3 a fall back to the general setting would show as a
// wrong name.
void tst_dm_rules::shouldChooseOperationOfNewMovementByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("operation");
    QTest::newRow("general") << 0 << "Списание";
    QTest::newRow("receipt") << 1 << "Поступление";
    QTest::newRow("sale") << 2 << "Продажа";
    QTest::newRow("return") << 3 << "Возврат комитенту";
    QTest::newRow("write-off") << 4 << "Списание";
}

// Checks the operation picked for each kind together with the other starting values: the current
// good, the working date, amount 1, price 0 and the configured department.
void tst_dm_rules::shouldChooseOperationOfNewMovementByKind()
{
    QFETCH(int, kind);
    QFETCH(QString, operation);
    ModuleTestBed bed;
    ShopDb &shop = bed.shop();
    // A general default that differs from every kind's own.
    shop.exec(QStringLiteral("update CONFIG set OPERATION = ?"), {shop.writeOffOp()});
    shop.addClient(1, QStringLiteral("Комитент"));
    const int inv = shop.addInvoice(1, 1, QDate(2024, 3, 1));
    shop.addGood(1, inv, 1, QStringLiteral("Первый"), 10);
    const int good = shop.addGood(1, inv, 2, QStringLiteral("Второй"), 10);
    bed.registerDialogs();
    bed.connect(QDate(2024, 3, 20));
    TDM1 &dm = bed.dm();
    // The second good is made current, so that a movement bound to the first row of the list would
    // be noticed.
    QVERIFY(dm.Good.locate(QStringLiteral("CLIENTNUMBER"), 2));
    // The kind has to be set before the insert, because the operation is chosen while the new
    // record is being filled.
    dm.MoveKind = MovementKind(kind);
    dm.Moving.insert();
    QCOMPARE(fieldText(dm.Moving, "OperLookup"), operation);
    QCOMPARE(fieldValue(dm.Moving, "GOOD").toInt(), good);
    QCOMPARE(fieldValue(dm.Moving, "OPDATE").toDate(), QDate(2024, 3, 20));
    QCOMPARE(fieldValue(dm.Moving, "AMOUNT").toDouble(), 1.0);
    QCOMPARE(fieldValue(dm.Moving, "PRICE").toDouble(), 0.0);
    QCOMPARE(fieldValue(dm.Moving, "DEPART").toInt(), shop.mainDepart());
    // New movements are entered through the movement dialog, not a record dialog.
    QVERIFY(bed.log.isEmpty());
    QCOMPARE(dm.Moving.state(), ds::DatasetState::Insert);
}

// Expected values keep the kind each field holds: flags and types are strings such as "0", sizes
// and colours are numbers. The values are compared as variants and not converted first, so the two
// are not written interchangeably here.
void tst_dm_rules::shouldFillDefaultsOfNewRecords_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariantMap>("expected");
    QTest::newRow("settings") << "Config"
                              << QVariantMap{{"INTEREST", 0},
                                             {"AMOUNTREPTODAY", "0"},
                                             {"CODEDELIM", "-"},
                                             {"USEGOODCODE", "0"},
                                             {"ROUND", 0}};
    QTest::newRow("operation") << "Operation" << QVariantMap{{"TYPE", "1"}};
    // SETDATE expects the date that the test passes to connect, so the two have to be changed
    // together.
    QTest::newRow("price") << "Price"
                           << QVariantMap{{"SETDATE", QDate(2024, 3, 15)},
                                          {"PRICE", 0.0},
                                          {"FIRSTPRICE", "0"}};
    QTest::newRow("text style") << "TextStyle"
                                << QVariantMap{{"COLOR", 0},         {"NAMEFONT", "Arial"},
                                               {"CHARSET", 204},     {"SIZEFONT", 8},
                                               {"ISBOLD", "0"},      {"ISITALIC", "0"},
                                               {"ISUNDERLINE", "0"}, {"ISSTRIKEOUT", "0"},
                                               {"ALIGNMENT", "1"}};
    QTest::newRow("label style") << "BarStyle"
                                 << QVariantMap{{"ORIENTATION", "0"},
                                                {"STRING1",
                                                 "<Товар>\r\nАрт. <Артикул>\r\nЦена: <Цена> руб."},
                                                {"STRING2", "Пр-во: <Пр-ль>"},
                                                {"LEFTMARGIN", 10},
                                                {"TOPMARGIN", 10},
                                                {"RIGHTMARGIN", 10},
                                                {"BOTTOMMARGIN", 10},
                                                {"NUMCOLS", 3},
                                                {"HEIGHT", 30},
                                                {"COLSPACE", 0},
                                                {"ROWSPACE", 0},
                                                {"BARTYPE", 1281},
                                                {"BARWIDTHCOEF", 2},
                                                {"BARHEIGHT", 15},
                                                {"BARCOLOR", 0},
                                                {"SHOWCODE", "1"}};
}

// Inserts into one table per row, compares the listed defaults and then posts, which shows that
// the defaults do not stand in the way of saving. Defaults that depend on seeded keys are checked
// apart from the table, since those keys are known only at run time.
void tst_dm_rules::shouldFillDefaultsOfNewRecords()
{
    QFETCH(QString, table);
    QFETCH(QVariantMap, expected);
    ModuleTestBed bed;
    ShopDb &shop = bed.shop();
    shop.addClient(1, QStringLiteral("Комитент"));
    const int inv = shop.addInvoice(1, 1, QDate(2024, 3, 1));
    const int good = shop.addGood(1, inv, 1, QStringLiteral("Товар"), 10);
    // A second text style, made current before a label style is created.
    const int font =
        shop.value(QStringLiteral("insert into TEXTSTYLE (FONTID, NAME, COLOR, NAMEFONT, "
                                  "CHARSET, SIZEFONT, ISBOLD, ISITALIC, ISUNDERLINE, "
                                  "ISSTRIKEOUT, ALIGNMENT) values (null, 'Крупный', 0, "
                                  "'Arial', 204, 14, '1', '0', '0', '0', '1') returning FONTID"))
            .toInt();
    bed.connect(QDate(2024, 3, 15));
    TDM1 &dm = bed.dm();
    // Moving to the added style makes it differ from the first row, so the fonts of a label style
    // must come from the current text style.
    QVERIFY(dm.TextStyle.locate(QStringLiteral("FONTID"), font));
    ds::Dataset *dataset = bed.dataset(table);
    dataset->insert();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(dataset->fieldByName(it.key())->value(), it.value());
    // A new price belongs to the current good, the only one seeded.
    if (table == "Price")
        QCOMPARE(fieldValue(*dataset, "GOOD").toInt(), good);
    // All three font references of a label style start at the same current text style.
    if (table == "BarStyle")
        for (const char *f : {"FONT1", "FONT2", "CODEFONT"})
            QCOMPARE(fieldValue(*dataset, f).toInt(), font);
    // Filled with the defaults and the rest a test gives, every new record is accepted.
    for (ds::Field *f : dataset->fields())
        if (f->isData() && f->isRequired() && f->isNull())
            f->setValue(f->type() == ds::FieldType::String ? QVariant(QStringLiteral("1"))
                                                           : QVariant(1));
    dataset->post();
    QCOMPARE(dataset->state(), ds::DatasetState::Browse);
}

// The caption word agrees in grammatical gender with the record's Russian noun, so it differs from
// table to table and cannot be one fixed word. The last column is the tail of the log line, and
// only the label style has one: its dialog also receives the text styles.
void tst_dm_rules::shouldOpenRecordDialogAfterInsertAndEdit_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("gender");
    QTest::addColumn<QString>("extra");
    QTest::newRow("consignor") << "CLIENT"
                               << "Client"
                               << "Новый"
                               << "";
    QTest::newRow("receipt") << "INVOICE"
                             << "Invoice"
                             << "Новая"
                             << "";
    QTest::newRow("good") << "GOOD"
                          << "Good"
                          << "Новый"
                          << "";
    QTest::newRow("price") << "PRICE"
                           << "Price"
                           << "Новая"
                           << "";
    QTest::newRow("operation") << "OPERATION"
                               << "Operation"
                               << "Новая"
                               << "";
    QTest::newRow("department") << "DEPART"
                                << "Depart"
                                << "Новый"
                                << "";
    QTest::newRow("producer") << "PRODUCER"
                              << "Producer"
                              << "Новый"
                              << "";
    QTest::newRow("unit") << "MEASURE"
                          << "Measure"
                          << "Новая"
                          << "";
    QTest::newRow("settings") << "CONFIG"
                              << "Config"
                              << "Новая"
                              << "";
    QTest::newRow("text style") << "TEXTSTYLE"
                                << "TextStyle"
                                << "Новый"
                                << "";
    QTest::newRow("label style") << "BARSTYLE"
                                 << "BarStyle"
                                 << "Новый"
                                 << " with TextStyle";
}

// One rule serves three uses, and the log tells them apart by the table's state at the time of the
// call: insert, edit or browse.
void tst_dm_rules::shouldOpenRecordDialogAfterInsertAndEdit()
{
    QFETCH(QString, table);
    QFETCH(QString, component);
    QFETCH(QString, gender);
    QFETCH(QString, extra);
    ModuleTestBed bed;
    ShopDb &shop = bed.shop();
    shop.addClient(1, QStringLiteral("Комитент"));
    const int inv = shop.addInvoice(1, 1, QDate(2024, 3, 1));
    const int good = shop.addGood(1, inv, 1, QStringLiteral("Товар"), 10);
    // The edit step needs an existing row in each table tried, so a price and a producer are added
    // here besides the consignor, receipt and good.
    shop.addPrice(good, QDate(2024, 3, 1), 10);
    shop.exec(QStringLiteral("insert into PRODUCER (PRODUCERID, NAME) values (null, 'Альфа')"));
    bed.registerDialogs();
    bed.connect();
    ds::Dataset *dataset = bed.dataset(component);
    QVERIFY(!dataset->isEmpty());
    dataset->insert();
    QCOMPARE(bed.log,
             QStringList{
                 QStringLiteral("dialog %1 %2 %3 insert%4").arg(table, component, gender, extra)});
    // The stand-in cancelled: the new record is gone, as after a cancelled dialog.
    QCOMPARE(dataset->state(), ds::DatasetState::Browse);
    bed.log.clear();
    dataset->edit();
    QCOMPARE(
        bed.log,
        QStringList{QStringLiteral("dialog %1 %2 %3 edit%4").arg(table, component, gender, extra)});
    QCOMPARE(dataset->state(), ds::DatasetState::Browse);
    // The view action runs the same rule on the browsing table.
    bed.log.clear();
    // The handler is called directly, without edit(), so the table is never put into edit state
    // and the dialog is asked for in browse state.
    dataset->events.afterEdit(*dataset);
    QCOMPARE(bed.log,
             QStringList{
                 QStringLiteral("dialog %1 %2 %3 browse%4").arg(table, component, gender, extra)});
}

// With no dialog registered for the table, insert() returns with the record open and its number
// already filled in. The caller can then set fields and post as on any dataset.
void tst_dm_rules::shouldOpenNothingForTableWithoutDialog()
{
    ModuleTestBed bed;
    bed.connect();
    TDM1 &dm = bed.dm();
    dm.Client.insert();
    QCOMPARE(dm.Client.state(), ds::DatasetState::Insert);
    QCOMPARE(fieldValue(dm.Client, "ID").toInt(), 1);
    dm.Client.fieldByName(QStringLiteral("NAME"))->setValue(QStringLiteral("Без диалога"));
    dm.Client.post();
    QCOMPARE(bed.shop().value(QStringLiteral("select NAME from CLIENT where ID = 1")).toString(),
             QStringLiteral("Без диалога"));
}

// An exception from the dialog must reach the caller of insert(), but the new record has to be
// cancelled on the way. Otherwise the table would stay in insert state with a record nobody is
// editing.
void tst_dm_rules::shouldDiscardRecordWhenItsDialogFails()
{
    ModuleTestBed bed;
    bed.registerDialogs();
    // The return type is written out because the body only throws; without it the lambda would be
    // deduced as returning void and would not fit an action that reports a bool.
    bed.dialogActions.insert("CLIENT", [](ds::Dataset &, const RecordDialogRequest &) -> bool {
        throw std::runtime_error("the dialog could not be made");
    });
    bed.connect();
    TDM1 &dm = bed.dm();
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, dm.Client.insert());
    QCOMPARE(dm.Client.state(), ds::DatasetState::Browse);
    QVERIFY(dm.Client.isEmpty());
}

// After a new good is saved the module starts the next one, and the chain ends when a dialog is
// cancelled. Three saves and one cancel therefore mean four dialogs from a single insert().
void tst_dm_rules::shouldEnterChainOfNewGoodsUntilCancelled()
{
    ModuleTestBed bed;
    ShopDb &shop = bed.shop();
    shop.addClient(1, QStringLiteral("Комитент"));
    shop.addInvoice(1, 1, QDate(2024, 3, 1));
    bed.registerDialogs();
    int entered = 0;
    QStringList numbersSeen;
    bed.dialogActions.insert("GOOD", [&](ds::Dataset &d, const RecordDialogRequest &) {
        numbersSeen << fieldText(d, "CLIENTNUMBER") + u'/' + fieldText(d, "CODE");
        // This is the only way out of the chain: the fourth dialog cancels and reports false. An
        // action that always posted would keep the chain running without end.
        if (entered == 3) {
            d.cancel();
            return false;
        }
        ++entered;
        d.fieldByName(QStringLiteral("NAME"))->setValue(QStringLiteral("Товар %1").arg(entered));
        d.post();
        return true;
    });
    // Totals are recomputed for an open window that already shows them, so both switches are set
    // before the goods are entered.
    bed.clientWindow.open = true;
    bed.clientWindow.totalsShown = true;
    bed.connect();
    TDM1 &dm = bed.dm();
    dm.Good.insert();
    // Each entry is the good's number, a slash and its code, read when the dialog opens. The
    // fourth dialog already shows 4 and 1-4, so numbers are worked out anew after each save; the
    // cancelled one is never stored.
    QCOMPARE(numbersSeen, (QStringList{"1/1-1", "2/1-2", "3/1-3", "4/1-4"}));
    QCOMPARE(dialogsShown(bed.log, "GOOD"), 4);
    QCOMPARE(dm.Good.state(), ds::DatasetState::Browse);
    QCOMPARE(ShopDb::text(shop.query(
                 QStringLiteral("select CLIENTNUMBER, NAME from GOOD order by CLIENTNUMBER"))),
             QStringLiteral("[1, Товар 1] [2, Товар 2] [3, Товар 3]"));
    QCOMPARE(dm.Good.recordCount(), 3);
    // Each saved good recomputed the totals on display.
    QCOMPARE(bed.clientWindow.totalsComputed, 3);

    // Changing a good opens its dialog once: no chain.
    bed.log.clear();
    // The counter must go back to 0, or the action would cancel at once. The edit has to end in a
    // post to show that saving a changed good, unlike a new one, does not start another.
    entered = 0;
    numbersSeen.clear();
    dm.Good.edit();
    QCOMPARE(dialogsShown(bed.log, "GOOD"), 1);
}

// New prices chain like new goods, and in addition each save must refresh the goods list, whose
// Price field shows the price now in force.
void tst_dm_rules::shouldEnterChainOfNewPricesAndRefreshGoods()
{
    ModuleTestBed bed;
    ShopDb &shop = bed.shop();
    shop.addClient(1, QStringLiteral("Комитент"));
    const int inv = shop.addInvoice(1, 1, QDate(2024, 3, 1));
    const int good = shop.addGood(1, inv, 1, QStringLiteral("Товар"), 10);
    shop.addMove(good, shop.receiptOp(), QDate(2024, 3, 1), shop.mainDepart(), 1, 100);
    bed.registerDialogs();
    QList<double> prices{80, 60};
    QList<double> shownPrice;
    bed.dialogActions.insert("PRICE", [&](ds::Dataset &d, const RecordDialogRequest &) {
        // The module is fetched when the dialog runs, because the action is set up before connect
        // and the local dm does not exist yet. The price is noted before anything is entered, so
        // each entry shows the effect of the save before it.
        shownPrice << bed.dm().Good.fieldByName(QStringLiteral("Price"))->asFloat();
        if (prices.isEmpty()) {
            d.cancel();
            return false;
        }
        d.fieldByName(QStringLiteral("PRICE"))->setValue(prices.takeFirst());
        d.post();
        return true;
    });
    bed.connect(QDate(2024, 3, 10));
    TDM1 &dm = bed.dm();
    QCOMPARE(dm.Good.fieldByName(QStringLiteral("Price"))->asFloat(), 100.0);
    // The dialogs see 100 from the receipt movement, then 80, then 60, and the third finds no
    // price left and cancels. Both new prices start with the working date as SETDATE, so of two
    // prices on one day the one saved last is in force.
    dm.Price.insert();
    // Each saved price refreshed the goods before the next price was entered.
    QCOMPARE(shownPrice, (QList<double>{100, 80, 60}));
    QCOMPARE(dm.Price.state(), ds::DatasetState::Browse);
    // Only the two entered prices carry FIRSTPRICE 0; the price of 100 that came with the receipt
    // is not among them.
    QCOMPARE(
        shop.value(QStringLiteral("select count(*) from PRICE where FIRSTPRICE = '0'")).toInt(), 2);
}

// Movements use a dialog of their own, and the same handler opens it for changing or for viewing,
// depending on whether the record is being edited.
void tst_dm_rules::shouldOpenMovementDialogOnEditAndView()
{
    ModuleTestBed bed;
    ShopDb &shop = bed.shop();
    shop.addClient(1, QStringLiteral("Комитент"));
    const int inv = shop.addInvoice(1, 1, QDate(2024, 3, 1));
    const int good = shop.addGood(1, inv, 1, QStringLiteral("Товар"), 10);
    shop.addMove(good, shop.receiptOp(), QDate(2024, 3, 1), shop.mainDepart(), 1, 100);
    bed.registerDialogs();
    bed.connect();
    TDM1 &dm = bed.dm();
    dm.Moving.edit();
    QCOMPARE(bed.log, QStringList{QStringLiteral("moving dialog 0 edit")});
    dm.Moving.cancel();
    bed.log.clear();
    dm.Moving.events.afterEdit(dm.Moving);
    QCOMPARE(bed.log, QStringList{QStringLiteral("moving dialog 0 view")});
}

// The questions are compared character for character, line breaks included. The receipt's question
// breaks with \r\n and the other two with \r alone, so the texts must not be brought to one form
// on one side only.
void tst_dm_rules::shouldAskBeforeDeleteWithNoAsAnswerKeepingRow_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("yes");
    const QString client =
        QStringLiteral("При удалении комитента будут удалены ВСЕ его товары и движения по ним!!!\r"
                       "Удалить комитента?");
    const QString invoice =
        QStringLiteral("При удалении накладной (квитанции) будут удалены ВСЕ товары из нее!!!\r\n"
                       "Удалить накладную (квитанцию)?");
    const QString good = QStringLiteral(
        "При удалении товара будут удалены ВСЕ его движения и остатки!!!\rУдалить товар?");
    QTest::newRow("consignor, no") << "Client" << client << false;
    QTest::newRow("consignor, yes") << "Client" << client << true;
    QTest::newRow("receipt, no") << "Invoice" << invoice << false;
    QTest::newRow("receipt, yes") << "Invoice" << invoice << true;
    QTest::newRow("good, no") << "Good" << good << false;
    QTest::newRow("good, yes") << "Good" << good << true;
}

// Deletes a consignor, a receipt or a good and follows the effect down to the movements and
// prices, which hang on the good in all three cases.
void tst_dm_rules::shouldAskBeforeDeleteWithNoAsAnswerKeepingRow()
{
    QFETCH(QString, component);
    QFETCH(QString, question);
    QFETCH(bool, yes);
    ModuleTestBed bed;
    ShopDb &shop = bed.shop();
    shop.addClient(1, QStringLiteral("Комитент"));
    const int inv = shop.addInvoice(1, 1, QDate(2024, 3, 1));
    const int good = shop.addGood(1, inv, 1, QStringLiteral("Товар"), 10);
    shop.addMove(good, shop.receiptOp(), QDate(2024, 3, 1), shop.mainDepart(), 1, 100);
    bed.connect();
    TDM1 &dm = bed.dm();
    QCOMPARE(dm.Moving.recordCount(), 1);
    // One price exists although the test adds none itself, so there is a price row whose removal
    // can be checked as well.
    QCOMPARE(dm.Price.recordCount(), 1);
    ds::Dataset *dataset = bed.dataset(component);
    // One answer is queued for the one question expected; the log comparison below confirms that a
    // single question was asked.
    bed.answers = {yes};
    if (yes) {
        dataset->deleteRecord();
    } else {
        // A "no" ends the delete with AbortError, so the caller can tell a refused delete from one
        // that was carried out.
        QVERIFY_THROWS_EXCEPTION(AbortError, dataset->deleteRecord());
    }
    QCOMPARE(bed.log, QStringList{QStringLiteral("confirm: ") + question});
    QCOMPARE(dataset->isEmpty(), yes);
    QCOMPARE(shop.value(QStringLiteral("select count(*) from GOOD")).toInt(), yes ? 0 : 1);
    // The server removed the good's movements and prices; the journals show it.
    QCOMPARE(dm.Moving.recordCount(), yes ? 0 : 1);
    // The record count and the empty flag are both checked, since the journals have to be
    // refreshed after the server's own deletes and must not keep a stale row.
    QCOMPARE(dm.Price.recordCount(), yes ? 0 : 1);
    QCOMPARE(dm.Moving.isEmpty(), yes);
    QCOMPARE(dm.Price.isEmpty(), yes);
}

// TYPE decides the heading and whether receipts can be printed: 1 gives "Квитанции" with printing,
// 0 gives "Накладные" without. In the last row the window is closed, so the expected values are
// those it starts with.
void tst_dm_rules::shouldFollowConsignorInOpenConsignorWindow_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("printVisible");
    QTest::newRow("private person") << true << "1"
                                    << "Комитенты - Сидоров"
                                    << "Квитанции" << true;
    QTest::newRow("legal entity") << true << "0"
                                  << "Комитенты - Сидоров"
                                  << "Накладные" << false;
    QTest::newRow("window closed") << false << "0"
                                   << "Комитенты"
                                   << "" << true;
}

// Moves from the first consignor to the second and compares what the window was told, then goes
// back and runs the scroll handler once more by hand.
void tst_dm_rules::shouldFollowConsignorInOpenConsignorWindow()
{
    QFETCH(bool, open);
    QFETCH(QString, type);
    QFETCH(QString, caption);
    QFETCH(QString, heading);
    QFETCH(bool, printVisible);
    ModuleTestBed bed;
    bed.shop().addClient(1, QStringLiteral("Иванов"));
    bed.shop().addClient(2, QStringLiteral("Сидоров"), type);
    bed.connect();
    TDM1 &dm = bed.dm();
    // The window is opened only after connect, so the texts checked next come from the move to the
    // second consignor.
    bed.clientWindow.open = open;
    dm.Client.next();
    QCOMPARE(bed.clientWindow.caption, caption);
    QCOMPARE(bed.clientWindow.receiptsHeading, heading);
    QCOMPARE(bed.clientWindow.receiptPrintVisible, printVisible);
    if (!open)
        return;
    // Run by the program once right after it opens the window.
    bed.clientWindow.caption = QStringLiteral("Комитенты");
    // Going back undoes the state left by a consignor of TYPE 0: the heading changes again and
    // printing returns.
    dm.Client.prior();
    // The handler runs again for the same consignor, and the caption must still hold the name
    // once. It is built anew on each call, not appended to the previous caption.
    dm.ClientAfterScroll();
    QCOMPARE(bed.clientWindow.caption, QStringLiteral("Комитенты - Иванов"));
    QCOMPARE(bed.clientWindow.receiptsHeading, QStringLiteral("Квитанции"));
    QVERIFY(bed.clientWindow.receiptPrintVisible);
}

// Totals belong to one receipt, so moving to another must clear them, but only in an open
// consignor window.
void tst_dm_rules::shouldClearTotalsWhenCurrentReceiptChanges()
{
    ModuleTestBed bed;
    ShopDb &shop = bed.shop();
    shop.addClient(1, QStringLiteral("Комитент"));
    shop.addInvoice(1, 1, QDate(2024, 3, 1));
    shop.addInvoice(1, 2, QDate(2024, 3, 2));
    bed.connect();
    TDM1 &dm = bed.dm();
    bed.clientWindow.totalsShown = true;
    dm.Invoice.next();
    // The window is closed: nothing to clear.
    QCOMPARE(bed.clientWindow.totalsCleared, 0);
    QVERIFY(bed.clientWindow.totalsShown);
    bed.clientWindow.open = true;
    dm.Invoice.prior();
    // The test asks for at least one clear and not an exact number, because what matters is that
    // the totals are gone, not how often the handler ran.
    QVERIFY(bed.clientWindow.totalsCleared > 0);
    QVERIFY(!bed.clientWindow.totalsShown);
}

QTEST_GUILESS_MAIN(tst_dm_rules)
#include "tst_dm_rules.moc"
