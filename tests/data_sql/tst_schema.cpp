// The database definition: what a new shop starts with, the keys the server gives, the sign of
// stored quantities, first prices, line numbers, numbers that must not repeat, cascades,
// refused deletes of dictionary rows in use, the codes and ranges of the columns, and the
// current-stock table the reports of the whole shop read.

#include "tests/data_sql/ShopDb.h"

#include "platform/sql/Database.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

namespace {

// Every fixed date of these tests falls in one month, so a step needs only the day number and two
// dates compare by it: day(2) comes before day(5). The number must be a real day of that month,
// since QDate turns anything else into an invalid date.
QDate day(int d)
{
    return QDate(2024, 5, d);
}

// The database objects a script run leaves, one "kind name" a line, sorted.
QStringList objectsOf(sql::Database &db)
{
    // Each branch puts its kind in front of the name, so a table and an index of the same name
    // stay two different lines. A column's line also carries " not null", so two databases that
    // differ only in that flag give different lists. Constraints named INTEG_ are left out because
    // the engine makes those names up itself. Column types and the bodies of procedures and
    // triggers are not part of the text. A kind of object without a branch here would differ
    // unnoticed.
    const QString text = QStringLiteral(
        "select 'table ' || trim(rdb$relation_name) from rdb$relations where rdb$system_flag = 0 "
        "union all select 'column ' || trim(rdb$relation_name) || '.' || trim(rdb$field_name) "
        "  || iif(rdb$null_flag = 1, ' not null', '') from rdb$relation_fields where "
        "rdb$system_flag = 0 "
        "union all select 'procedure ' || trim(rdb$procedure_name) from rdb$procedures where "
        "rdb$system_flag = 0 "
        "union all select 'function ' || trim(rdb$function_name) from rdb$functions where "
        "rdb$system_flag = 0 "
        "union all select 'trigger ' || trim(rdb$trigger_name) from rdb$triggers where "
        "rdb$system_flag = 0 "
        "union all select 'index ' || trim(rdb$index_name) from rdb$indices where rdb$system_flag "
        "= 0 "
        "union all select 'constraint ' || trim(rdb$constraint_name) from rdb$relation_constraints "
        "  where rdb$constraint_name not starting with 'INTEG_' "
        "union all select 'exception ' || trim(rdb$exception_name) from rdb$exceptions "
        "union all select 'sequence ' || trim(rdb$generator_name) from rdb$generators where "
        "rdb$system_flag = 0 "
        "union all select 'grant ' || trim(rdb$privilege) || ' on ' || trim(rdb$relation_name) "
        "  || ' to ' || trim(rdb$user) from rdb$user_privileges where rdb$user <> 'SYSDBA' "
        "order by 1");
    // A read-only transaction is enough, as only system tables are read. The rows are fetched to
    // the end before the commit, because the statement's cursor lives inside this transaction.
    sql::Transaction tr(db, sql::TransactionMode::ReadOnly);
    tr.start();
    sql::Statement st(db);
    st.prepare(text, &tr);
    st.execute(tr);
    QStringList names;
    while (st.next())
        names << st.value(0).toString();
    tr.commit();
    return names;
}

} // namespace

// Qt Test runs the private slots in the order declared, calling the _data slot of a test before it
// to fill the rows. That order matters for the tests sharing m_shop: the checks of a new shop come
// first, because later tests leave extra units, styles and departments there, and the grant made
// by the last test would show up in the list of objects the first one compares. Tests that need
// exact counts or edit rows freely build a ShopDb of their own, and the last two tests on m_shop
// roll their tried statements back.
class tst_schema : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void shouldMakeSameDatabaseWithIsqlAsWithOwnRunner();
    void shouldCarryVersionRecordOfThisKindOfDatabase();
    void shouldStartShopWithOperationsDepartmentUnitAndStyles_data();
    void shouldStartShopWithOperationsDepartmentUnitAndStyles();
    void shouldRequireExactlyKeysAndRequiredColumns_data();
    void shouldRequireExactlyKeysAndRequiredColumns();

    void shouldGiveKeyToRowInsertedWithoutOne_data();
    void shouldGiveKeyToRowInsertedWithoutOne();
    void shouldStoreQuantityWithSignOfOperation_data();
    void shouldStoreQuantityWithSignOfOperation();
    void shouldResignMovementsWhenOperationTypeChanges();
    void shouldGiveFirstPriceOnFirstReceiptOnly();
    void shouldKeepFirstPriceWithFirstReceipt_data();
    void shouldKeepFirstPriceWithFirstReceipt();
    void shouldNumberGoodsWithinTheirReceipt();

    void shouldRefuseNumberAlreadyTaken_data();
    void shouldRefuseNumberAlreadyTaken();
    void shouldRefuseNumberTakenMeanwhileByAnotherWorkstation();
    void shouldRefuseCodeOfAnotherGood_data();
    void shouldRefuseCodeOfAnotherGood();

    void shouldDeleteDependentRowsWithConsignorReceiptOrGood_data();
    void shouldDeleteDependentRowsWithConsignorReceiptOrGood();
    void shouldCarryNewConsignorNumberIntoReceiptsAndGoods();
    void shouldRefuseDeletingDictionaryRowInUse_data();
    void shouldRefuseDeletingDictionaryRowInUse();
    void shouldDeleteUnusedDictionaryRowAndClearSettingPointingAtIt();

    void shouldKeepCodesAndRanges_data();
    void shouldKeepCodesAndRanges();

    void shouldKeepCurrentStockEqualToSumOfMovements();
    void shouldKeepLatestPriceOfEveryGood();
    void shouldRefuseStockBelowZero_data();
    void shouldRefuseStockBelowZero();
    void shouldLetOneOfTwoWorkstationsSellLastUnit();

    void shouldLetSellerRoleKeepBooksButNotWriteServerKeptTables_data();
    void shouldLetSellerRoleKeepBooksButNotWriteServerKeptTables();

private:
    // A consignor with one receipt and one good received into the main department.
    struct Good
    {
        // The consignor's number as the caller chose it, which is CLIENT.ID itself.
        int client;
        // The key INVID that addInvoice returned, not the receipt's number, which is 1 for each of
        // these receipts. The good below is likewise a GOODID, while its number within the
        // consignor is 1.
        int invoice;
        int good;
    };
    // The consignor must not exist in this shop yet, as the helper adds it. The amount limits what
    // a test can take out afterwards: with the default 5 a sale of 6 would be refused, so tests
    // pass 10 when they need room and 1 when they want the last unit.
    Good addGoodWithReceipt(ShopDb &s, int client, double amount = 5, double price = 100);

    // Shared by the tests that only read, that add rows under fresh numbers, or that roll back.
    // What a test commits here stays for the ones after it, so a new test on this shop must not
    // rely on table counts and must leave consignor 1 and its first good in place.
    std::unique_ptr<ShopDb> m_shop;
    // Made by the first row of their families: the rows change distinct numbers or nothing.
    std::unique_ptr<ShopDb> m_numbers;
    std::unique_ptr<ShopDb> m_inUse;
};

void tst_schema::initTestCase()
{
    // Runs once before the first test. The statements in the _data slots find the good made here
    // as min(GOODID), and its receipt as min(INVID) of consignor 1, so it has to be the first good
    // and the first receipt of the shop.
    m_shop = std::make_unique<ShopDb>(QStringLiteral("schema"));
    // Consignor 1 with a receipt and a good in stock, for the tests that need some rows.
    addGoodWithReceipt(*m_shop, 1);
}

tst_schema::Good tst_schema::addGoodWithReceipt(ShopDb &s, int client, double amount, double price)
{
    // The receipt and the good both get number 1 within the consignor, so the helper works once
    // for each consignor in a shop, and different consignors do not collide. The order follows the
    // references: the consignor, then its receipt, then the good in that receipt, then the
    // movement of that good. The movement is dated day 1, so sales in the tests are dated day 2 or
    // later to find the stock there.
    Good g;
    g.client = client;
    s.addClient(client, QStringLiteral("Комитент %1").arg(client));
    g.invoice = s.addInvoice(client, 1, day(1));
    g.good = s.addGood(client, g.invoice, 1, QStringLiteral("Товар"), 20);
    s.addMove(g.good, s.receiptOp(), day(1), s.mainDepart(), amount, price);
    return g;
}

// --- the database as created -------------------------------------------------------------

void tst_schema::shouldMakeSameDatabaseWithIsqlAsWithOwnRunner()
{
    // Without the tool or the folder of scripts there is nothing to compare, so the test is
    // skipped and not failed. The tool is searched for on the PATH under this one name.
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        QSKIP("isql-fb is not installed");
    const QString sqlDir = qEnvironmentVariable("MERCAT_SQL_DIR");
    if (sqlDir.isEmpty())
        QSKIP("MERCAT_SQL_DIR is not set");
    // The scripts are run in the order of their file names, so a script that builds on another
    // must sort after it.
    const QStringList scripts =
        QDir(sqlDir).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    // A wrong folder gives an empty list; it is reported here, and not later as a long difference
    // between two lists of objects.
    QVERIFY(!scripts.isEmpty());

    // Declared before isqlDb, so on an early return from a failed check the connection is
    // destroyed first and the folder with the database file is removed after it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("isql.fdb"));
    // Both output channels come back as one text, and the callers take any text at all as a
    // failure. The exit code is not looked at.
    auto runIsql = [&](const QStringList &args, const QByteArray &input) {
        QProcess p;
        p.start(isql, args);
        p.write(input);
        // Ends the tool's standard input, so it quits after the text it was given and does not
        // wait for more until the two-minute limit. For the runs with a script file the input is
        // empty from the start.
        p.closeWriteChannel();
        p.waitForFinished(120000);
        return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    };
    // The database is created through standard input because there is no file to connect to yet;
    // the scripts then get the path as an argument. The -q switch keeps the banner out, without
    // which the check for empty output would always fail.
    const QString created =
        runIsql({QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("SYSDBA")},
                "create database '" + path.toUtf8() + "' default character set utf8;\n");
    QVERIFY2(created.trimmed().isEmpty(), qPrintable(created));
    for (const QString &script : scripts) {
        // Each script has its own run of the tool, so nothing set in one session can help the next
        // script. With -bail the run stops at the first error, and the message of the failed check
        // names the script followed by what the tool printed.
        const QString out = runIsql({QStringLiteral("-q"), QStringLiteral("-u"),
                                     QStringLiteral("SYSDBA"), QStringLiteral("-bail"),
                                     QStringLiteral("-i"), QDir(sqlDir).filePath(script), path},
                                    QByteArray());
        QVERIFY2(out.trimmed().isEmpty(), qPrintable(script + QStringLiteral(": ") + out));
    }

    // The user and the other settings are those of the shop made by the project's runner; only the
    // path differs. The two lists therefore differ because of the scripts alone, and not because
    // of the way of connecting.
    sql::ConnectParams params = m_shop->temp().params();
    params.serverName = path;
    sql::Database isqlDb;
    isqlDb.attach(params);
    const QStringList fromIsql = objectsOf(isqlDb);
    // Both lists are sorted by the server, so they can be compared place by place. The shop must
    // still be as its scripts left it: a grant or a table added to m_shop before this point would
    // appear on one side only.
    QCOMPARE(fromIsql, objectsOf(m_shop->db()));
    // The scripts' data went in and was committed.
    sql::Transaction tr(isqlDb, sql::TransactionMode::ReadOnly);
    tr.start();
    sql::Statement st(isqlDb);
    // RDB$DATABASE holds exactly one row, so the three counts arrive together as one row. The same
    // trick is used wherever a test selects plain expressions or several counts.
    st.prepare(
        QStringLiteral("select (select count(*) from OPERATION), (select count(*) from CONFIG), "
                       "(select count(*) from R_VERSION) from RDB$DATABASE"),
        &tr);
    st.execute(tr);
    QVERIFY(st.next());
    // Four operations, one row of settings and one version record. Both sides are turned into text
    // first, so it does not matter which integer type the driver returns for a count.
    QCOMPARE(ShopDb::text(st.row()), ShopDb::text(QVariantList{4, 1, 1}));
    // Only the first row was fetched and the end of the cursor was not reached, so the cursor is
    // closed by hand before the transaction ends.
    st.closeCursor();
    tr.commit();
    isqlDb.detach();
}

void tst_schema::shouldCarryVersionRecordOfThisKindOfDatabase()
{
    const auto rows =
        m_shop->query(QStringLiteral("select DBCODE, VERSION, COUNTER from R_Version"));
    // Exactly one record is required, and the checks after it read rows.first(), which needs the
    // list not to be empty.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().at(0).toString(), QStringLiteral("MERCAT"));
    QCOMPARE(rows.first().at(2).toInt(), 0);
    // At least 1.2.2, part by part.
    const QStringList parts = rows.first().at(1).toString().split(QLatin1Char('.'));
    // The loop stops at the first part that differs, and cmp keeps that difference. Parts are
    // compared as numbers, so 1.10.0 passes because 10 - 2 is 8, where a comparison of texts would
    // put it below. A missing part counts as 0: 1.3 passes on its second part, while 1.2 gives 0,
    // 0 and then 0 - 2 and fails.
    const QList<int> minimum{1, 2, 2};
    int cmp = 0;
    for (int i = 0; i < 3 && cmp == 0; ++i)
        cmp = (i < parts.size() ? parts.at(i).toInt() : 0) - minimum.at(i);
    QVERIFY2(cmp >= 0, qPrintable(rows.first().at(1).toString()));
}

void tst_schema::shouldStartShopWithOperationsDepartmentUnitAndStyles_data()
{
    // Every query must return exactly one row, and the expected list holds its columns in the same
    // order. A null QVariant stands for a column that must be null, such as DECREASE of a receipt
    // or a write-off.
    QTest::addColumn<QString>("query");
    QTest::addColumn<QVariantList>("expected");
    QTest::newRow("receipt operation")
        << QStringLiteral("select TYPE, DECREASE from OPERATION where NAME = 'Поступление'")
        << QVariantList{QStringLiteral("1"), QVariant()};
    QTest::newRow("sale operation")
        << QStringLiteral("select TYPE, DECREASE from OPERATION where NAME = 'Продажа'")
        << QVariantList{QStringLiteral("0"), QStringLiteral("S")};
    QTest::newRow("return operation")
        << QStringLiteral("select TYPE, DECREASE from OPERATION where NAME = 'Возврат комитенту'")
        << QVariantList{QStringLiteral("0"), QStringLiteral("R")};
    QTest::newRow("write-off operation")
        << QStringLiteral("select TYPE, DECREASE from OPERATION where NAME = 'Списание'")
        << QVariantList{QStringLiteral("0"), QVariant()};
    // The settings hold keys, but the check reads what the keyed rows contain, so it does not
    // depend on the numbers the scripts gave. A key pointing nowhere makes its subselect null, and
    // the row no longer matches.
    QTest::newRow("settings point at the receipt, sale and return")
        << QStringLiteral("select (select TYPE from OPERATION where OPID = C.QOPINCOME), "
                          "(select DECREASE from OPERATION where OPID = C.QOPSALE), "
                          "(select DECREASE from OPERATION where OPID = C.QOPRETURN), "
                          "(select count(*) from OPERATION where OPID = C.OPERATION) from CONFIG C")
        << QVariantList{QStringLiteral("1"), QStringLiteral("S"), QStringLiteral("R"), 1};
    QTest::newRow("settings point at the unit and a department")
        << QStringLiteral("select (select NAME from MEASURE where MEAID = C.MEASURE), "
                          "(select count(*) from DEPART where DEPID = C.DEPART) from CONFIG C")
        << QVariantList{QStringLiteral("шт."), 1};
    // With a count of 1 the min() of a column is simply its value in that one row, which lets the
    // count and the values come back together.
    QTest::newRow("settings of a new shop")
        << QStringLiteral(
               "select count(*), min(AMOUNTREPTODAY), min(CODEDELIM), min(INTEREST) from CONFIG")
        << QVariantList{1, QStringLiteral("0"), QStringLiteral("-"), 0};
    // The join has no condition, so it gives the number of label styles times the number of text
    // styles, and 1 means one of each. A difference of 0 means the font key points at that text
    // style. The row holds only in a fresh shop: after the key test has added two of each, the
    // join would give 3 times 3 rows.
    QTest::newRow("a label style in the one text style")
        << QStringLiteral(
               "select count(*), min(B.FONT1 - T.FONTID), min(B.FONT2 - T.FONTID), "
               "min(B.CODEFONT - T.FONTID), min(T.NAMEFONT) from BARSTYLE B, TEXTSTYLE T")
        << QVariantList{1, 0, 0, 0, QStringLiteral("Arial")};
}

void tst_schema::shouldStartShopWithOperationsDepartmentUnitAndStyles()
{
    QFETCH(QString, query);
    QFETCH(QVariantList, expected);
    const auto rows = m_shop->query(query);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(ShopDb::text(rows.first()), ShopDb::text(expected));
}

void tst_schema::shouldRequireExactlyKeysAndRequiredColumns_data()
{
    // The names in each list stand in alphabetical order, since the query sorts them and the lists
    // are compared place by place. A column that becomes required, or stops being so, has to be
    // changed here too. PRICE leaves out its own PRICE column on purpose of the same rule that
    // accepts a "price without value" in the range tests.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("notNull");
    QTest::newRow("CONFIG") << "CONFIG"
                            << QStringList{"AMOUNTREPTODAY", "CODEDELIM", "ROUND", "USEGOODCODE"};
    QTest::newRow("OPERATION") << "OPERATION" << QStringList{"NAME", "OPID", "TYPE"};
    QTest::newRow("DEPART") << "DEPART" << QStringList{"DEPID", "NAME"};
    QTest::newRow("MEASURE") << "MEASURE" << QStringList{"MEAID", "NAME"};
    QTest::newRow("PRODUCER") << "PRODUCER" << QStringList{"NAME", "PRODUCERID"};
    QTest::newRow("CLIENT") << "CLIENT" << QStringList{"ID", "NAME", "TYPE"};
    QTest::newRow("INVOICE") << "INVOICE" << QStringList{"CLIENT", "INVID", "INVNUMBER"};
    QTest::newRow("GOOD") << "GOOD" << QStringList{"CLIENT",   "CLIENTNUMBER", "CODE",    "GOODID",
                                                   "INTEREST", "INVOICE",      "MEASURE", "NAME"};
    QTest::newRow("MOVING") << "MOVING" << QStringList{"AMOUNT", "DEPART",    "GOOD", "MOVID",
                                                       "OPDATE", "OPERATION", "PRICE"};
    QTest::newRow("PRICE") << "PRICE" << QStringList{"FIRSTPRICE", "GOOD", "PRICEID", "SETDATE"};
    QTest::newRow("TEXTSTYLE") << "TEXTSTYLE"
                               << QStringList{"CHARSET",  "COLOR",       "FONTID",      "ISBOLD",
                                              "ISITALIC", "ISSTRIKEOUT", "ISUNDERLINE", "NAME",
                                              "NAMEFONT", "SIZEFONT"};
    QTest::newRow("BARSTYLE") << "BARSTYLE"
                              << QStringList{"BARCOLOR", "BARHEIGHT",    "BARID",
                                             "BARTYPE",  "BARWIDTHCOEF", "BOTTOMMARGIN",
                                             "CODEFONT", "COLSPACE",     "FONT1",
                                             "FONT2",    "HEIGHT",       "LEFTMARGIN",
                                             "NAME",     "NUMCOLS",      "RIGHTMARGIN",
                                             "ROWSPACE", "SHOWCODE",     "TOPMARGIN"};
}

void tst_schema::shouldRequireExactlyKeysAndRequiredColumns()
{
    QFETCH(QString, table);
    QFETCH(QStringList, notNull);
    // Asks the system tables and not an insert, so both directions are caught: a required column
    // that lost its flag and an extra one that would refuse rows the programs store.
    const auto rows = m_shop->query(
        QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields "
                       "where rdb$relation_name = ? and rdb$null_flag = 1 order by 1"),
        {table});
    QStringList names;
    for (const QVariantList &r : rows)
        names << r.first().toString();
    QCOMPARE(names, notNull);
}

// --- keys, signs, first prices, line numbers ---------------------------------------------

void tst_schema::shouldGiveKeyToRowInsertedWithoutOne_data()
{
    // The key column is either given as null or, for PRICE, not named at all, and the server has
    // to fill it in both cases. The test runs each statement twice, so each must be acceptable a
    // second time.
    QTest::addColumn<QString>("insert");
    QTest::newRow("OPERATION") << QStringLiteral(
        "insert into OPERATION (OPID, NAME, TYPE) values (null, 'Уценка', '0') returning OPID");
    QTest::newRow("DEPART") << QStringLiteral(
        "insert into DEPART (DEPID, NAME) values (null, 'Склад') returning DEPID");
    QTest::newRow("MEASURE") << QStringLiteral(
        "insert into MEASURE (MEAID, NAME) values (null, 'кг') returning MEAID");
    QTest::newRow("PRODUCER") << QStringLiteral(
        "insert into PRODUCER (PRODUCERID, NAME) values (null, 'Завод') returning PRODUCERID");
    // A fixed number would be refused as taken on the second run, so the next free one is worked
    // out: with receipt 1 in the shop the two runs store 2 and 3.
    QTest::newRow("INVOICE") << QStringLiteral(
        "insert into INVOICE (INVID, INVNUMBER, CLIENT) values (null, "
        "(select coalesce(max(INVNUMBER), 0) + 1 from INVOICE where CLIENT = 1), 1) returning "
        "INVID");
    // The good's number is worked out in the same way as the receipt's. The code is an empty text,
    // which may repeat among goods, while a real code would be refused on the second run.
    QTest::newRow("GOOD") << QStringLiteral(
        "insert into GOOD (GOODID, CLIENTNUMBER, CLIENT, INVOICE, NAME, MEASURE, INTEREST, CODE) "
        "values (null, (select coalesce(max(CLIENTNUMBER), 0) + 1 from GOOD where CLIENT = 1), 1, "
        "(select min(INVID) from INVOICE where CLIENT = 1), 'Товар', 1, 0, '') returning GOODID");
    QTest::newRow("MOVING") << QStringLiteral(
        "insert into MOVING (MOVID, OPERATION, OPDATE, GOOD, DEPART, AMOUNT, PRICE) "
        "values (null, 1, current_date, (select min(GOODID) from GOOD), 1, 1, 1) returning MOVID");
    QTest::newRow("PRICE") << QStringLiteral(
        "insert into PRICE (GOOD, SETDATE, PRICE, FIRSTPRICE) "
        "values ((select min(GOODID) from GOOD), current_date, 5, '0') returning PRICEID");
    QTest::newRow("TEXTSTYLE") << QStringLiteral(
        "insert into TEXTSTYLE (FONTID, NAME, COLOR, NAMEFONT, CHARSET, SIZEFONT, "
        "ISBOLD, ISITALIC, ISUNDERLINE, ISSTRIKEOUT) "
        "values (null, 'Крупный', 0, 'Arial', 204, 14, '1', '0', '0', '0') returning FONTID");
    QTest::newRow("BARSTYLE") << QStringLiteral(
        "insert into BARSTYLE (BARID, NAME, FONT1, FONT2, LEFTMARGIN, TOPMARGIN, RIGHTMARGIN, "
        "BOTTOMMARGIN, NUMCOLS, HEIGHT, COLSPACE, ROWSPACE, BARTYPE, BARWIDTHCOEF, BARHEIGHT, "
        "BARCOLOR, SHOWCODE, CODEFONT) values (null, 'Мелкий', 1, 1, 5, 5, 5, 5, 4, 20, 1, 1, "
        "13, 1, 10, 0, '0', 1) returning BARID");
}

void tst_schema::shouldGiveKeyToRowInsertedWithoutOne()
{
    QFETCH(QString, insert);
    const QVariant first = m_shop->value(insert);
    // The same statement again, to get a second key from the same source. Keys must rise and not
    // merely differ, because other tests sort by PRICEID to see price rows in the order they were
    // stored.
    const QVariant second = m_shop->value(insert);
    QVERIFY(!first.isNull());
    QVERIFY(!second.isNull());
    QVERIFY2(second.toInt() > first.toInt(),
             qPrintable(first.toString() + QLatin1Char(' ') + second.toString()));
}

void tst_schema::shouldStoreQuantityWithSignOfOperation_data()
{
    // The sign of the stored quantity comes from the operation and never from what was sent: a
    // sale stores -3 whether 3 or -3 came in, and a receipt stores 3 in both cases.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<double>("sent");
    QTest::addColumn<double>("stored");
    QTest::newRow("receipt, positive") << "Поступление" << 3.0 << 3.0;
    QTest::newRow("receipt, negative") << "Поступление" << -3.0 << 3.0;
    QTest::newRow("sale, positive") << "Продажа" << 3.0 << -3.0;
    QTest::newRow("sale, negative") << "Продажа" << -3.0 << -3.0;
    QTest::newRow("return") << "Возврат комитенту" << 1.5 << -1.5;
    QTest::newRow("write-off") << "Списание" << 2.0 << -2.0;
}

void tst_schema::shouldStoreQuantityWithSignOfOperation()
{
    QFETCH(QString, operation);
    QFETCH(double, sent);
    QFETCH(double, stored);
    ShopDb &s = *m_shop;
    // Static, so it keeps counting over the data rows: the first row works with consignor 201, the
    // second with 202. Each row thus has a good and a stock of 10 of its own in the shared shop,
    // and the numbers stay far from consignor 1.
    static int client = 200;
    const Good g = addGoodWithReceipt(s, ++client, 10);
    const int op =
        s.value(QStringLiteral("select OPID from OPERATION where NAME = ?"), {operation}).toInt();
    const QString amountOf = QStringLiteral("select AMOUNT from MOVING where MOVID = ?");

    // The stock of 10 leaves room for the sale of 3 here and for the 4 it becomes below, so only
    // the sign is tested and not the refusal of a stock below zero.
    const int movid = s.addMove(g.good, op, day(2), s.mainDepart(), sent, 100);
    QCOMPARE(s.value(amountOf, {movid}).toDouble(), stored);

    // The dialog writes the quantity back as a positive number when it edits a movement.
    s.exec(QStringLiteral("update MOVING set AMOUNT = ? where MOVID = ?"),
           {std::fabs(sent) + 1, movid});
    // The edit sends the quantity plus one as a positive number, and the stored value must grow
    // away from zero: for a sale -3 becomes -4, for a receipt 3 becomes 4.
    QCOMPARE(s.value(amountOf, {movid}).toDouble(), stored + (stored > 0 ? 1 : -1));

    // Another operation of the other direction turns the sign.
    const int other = stored > 0 ? s.saleOp() : s.receiptOp();
    s.exec(QStringLiteral("update MOVING set OPERATION = ? where MOVID = ?"), {other, movid});
    // Only the operation was changed, so the quantity must keep its size and turn its sign. The
    // sale of 4 becomes a receipt of 4; the return of 1.5, edited to 2.5, ends as plus 2.5.
    QCOMPARE(s.value(amountOf, {movid}).toDouble(), -(stored + (stored > 0 ? 1 : -1)));
}

void tst_schema::shouldResignMovementsWhenOperationTypeChanges()
{
    // A shop of its own, since the test adds an operation and changes its kind, which touches
    // every movement made with it.
    ShopDb s(QStringLiteral("resign"));
    const Good g = addGoodWithReceipt(s, 1, 10);
    const int op =
        s.value(QStringLiteral(
                    "insert into OPERATION (NAME, TYPE) values ('Недостача', '0') returning OPID"))
            .toInt();
    const int movid = s.addMove(g.good, op, day(2), s.mainDepart(), 2, 100);
    QCOMPARE(
        s.value(QStringLiteral("select AMOUNT from MOVING where MOVID = ?"), {movid}).toDouble(),
        -2.0);

    // Changes the dictionary row alone. The movement is not written by the test, so its new sign
    // has to come from the server following the operation.
    s.exec(QStringLiteral("update OPERATION set TYPE = '1' where OPID = ?"), {op});

    QCOMPARE(
        s.value(QStringLiteral("select AMOUNT from MOVING where MOVID = ?"), {movid}).toDouble(),
        2.0);
    // The stock has to follow the sign as well: it was 10 - 2 = 8 before the change and is 10 + 2
    // = 12 after it. A server that turned the movement but not the stock would still give 8.
    QCOMPARE(
        s.value(QStringLiteral("execute procedure GOODSTATE(?, null, null)"), {g.good}).toDouble(),
        12.0);
}

void tst_schema::shouldGiveFirstPriceOnFirstReceiptOnly()
{
    ShopDb s(QStringLiteral("firstprice"));
    s.addClient(1, QStringLiteral("Иванов"));
    const int invoice = s.addInvoice(1, 1, day(1));
    const int good = s.addGood(1, invoice, 1, QStringLiteral("Шуба"), 20);
    // A second good in the same receipt that gets no movement at first, to show that being listed
    // in a receipt gives no first price; only a movement of receipt does.
    const int unreceived = s.addGood(1, invoice, 2, QStringLiteral("Шапка"), 20);
    const QString prices = QStringLiteral(
        "select SETDATE, PRICE, FIRSTPRICE from PRICE where GOOD = ? order by PRICEID");

    s.addMove(good, s.receiptOp(), day(3), s.mainDepart(), 5, 100);
    // The first price row takes both the date and the price of the movement, and carries
    // FIRSTPRICE '1' to tell it from a repricing.
    QCOMPARE(ShopDb::text(s.query(prices, {good})),
             ShopDb::text(QVariantList{day(3), 100.0, QStringLiteral("1")}));

    // A second receipt, a sale and a repricing add no first price.
    s.addMove(good, s.receiptOp(), day(4), s.mainDepart(), 2, 150);
    s.addMove(good, s.saleOp(), day(5), s.mainDepart(), 1, 100);
    s.addPrice(good, day(6), 90);
    // Counts only the flagged rows, so the repricing just stored is allowed to be there but must
    // not carry the flag.
    QCOMPARE(
        s.value(QStringLiteral("select count(*) from PRICE where GOOD = ? and FIRSTPRICE = '1'"),
                {good})
            .toInt(),
        1);

    // A good that has only been repriced gets none; turning a write-off of another good
    // into its receipt gives it one.
    s.addPrice(unreceived, day(6), 30);
    QCOMPARE(
        s.value(QStringLiteral("select count(*) from PRICE where GOOD = ? and FIRSTPRICE = '1'"),
                {unreceived})
            .toInt(),
        0);
    const int off = s.addMove(good, s.writeOffOp(), day(7), s.mainDepart(), 1, 40);
    // One update changes both the kind of movement and the good, so the server has to look at the
    // row as it is afterwards. The movement becomes the first receipt of the other good and gives
    // it a first price from its own date and price, day 7 and 40.
    s.exec(QStringLiteral("update MOVING set OPERATION = ?, GOOD = ? where MOVID = ?"),
           {s.receiptOp(), unreceived, off});
    // Sorting by PRICEID shows the rows in the order they were stored. The repricing of day 6
    // stays as an ordinary row, and the first price is added after it although it bears the later
    // date.
    QCOMPARE(ShopDb::text(s.query(prices, {unreceived})),
             ShopDb::text(QList<QVariantList>{{day(6), 30.0, QStringLiteral("0")},
                                              {day(7), 40.0, QStringLiteral("1")}}));
}

void tst_schema::shouldKeepFirstPriceWithFirstReceipt_data()
{
    // After a receipt of 3 at 0 on the 3rd (and a sale of 1 at 0 on the 5th), the change made
    // and the good's first price row afterwards, "date price".
    QTest::addColumn<QString>("change");
    // The expected text is the day of the month and the price, so "3 0" is the row of the 3rd at
    // price 0. A price of 0 is a price like any other here: it must give a first price row, and
    // not be taken for a missing one.
    QTest::addColumn<QString>("firstPrice");
    QTest::newRow("unchanged") << QString() << QStringLiteral("3 0");
    QTest::newRow("price corrected to 120")
        << QStringLiteral("update MOVING set PRICE = 120 where MOVID = :first")
        << QStringLiteral("3 120");
    QTest::newRow("date corrected") << QStringLiteral("update MOVING set OPDATE = '2024-05-02' "
                                                      "where MOVID = :first")
                                    << QStringLiteral("2 0");
    QTest::newRow("quantity corrected, price stays")
        << QStringLiteral("update MOVING set AMOUNT = 4 where MOVID = :first")
        << QStringLiteral("3 0");
    // Copies the operation, the good and the department from the first receipt, so only the day,
    // the quantity and the price differ. Being dated the 1st, it becomes the first receipt, and
    // the price row must move from "3 0" to "1 90".
    QTest::newRow("earlier receipt entered")
        << QStringLiteral("insert into MOVING (OPERATION, OPDATE, GOOD, DEPART, AMOUNT, PRICE) "
                          "select OPERATION, "
                          "'2024-05-01', GOOD, DEPART, 1, 90 from MOVING where MOVID = :first")
        << QStringLiteral("1 90");
    // The same copy dated the 9th comes after the first receipt, so the first price must stay with
    // the older movement.
    QTest::newRow("later receipt entered")
        << QStringLiteral("insert into MOVING (OPERATION, OPDATE, GOOD, DEPART, AMOUNT, PRICE) "
                          "select OPERATION, "
                          "'2024-05-09', GOOD, DEPART, 1, 90 from MOVING where MOVID = :first")
        << QStringLiteral("3 0");
    QTest::newRow("sale's price changed")
        << QStringLiteral("update MOVING set PRICE = 70 where MOVID = :sale")
        << QStringLiteral("3 0");
}

void tst_schema::shouldKeepFirstPriceWithFirstReceipt()
{
    QFETCH(QString, change);
    QFETCH(QString, firstPrice);
    ShopDb s(QStringLiteral("followprice"));
    s.addClient(1, QStringLiteral("Иванов"));
    const int good = s.addGood(1, s.addInvoice(1, 1, day(1)), 1, QStringLiteral("Шуба"), 20);
    const int first = s.addMove(good, s.receiptOp(), day(3), s.mainDepart(), 3, 0);
    const int sale = s.addMove(good, s.saleOp(), day(5), s.mainDepart(), 1, 0);
    // A later repricing is in place before the change, so that a server that rewrote the newest
    // price row, and not the one of the first receipt, would be noticed.
    s.addPrice(good, day(6), 50);
    // The keys are known only now, so the markers in the text are replaced by them. They are not
    // parameters of the statement; plain replacement is enough because both values are integers.
    // The row "unchanged" has an empty text and runs nothing.
    if (!change.isEmpty())
        s.exec(QString(change)
                   .replace(QStringLiteral(":first"), QString::number(first))
                   .replace(QStringLiteral(":sale"), QString::number(sale)));
    const auto rows = s.query(
        QStringLiteral("select SETDATE, PRICE from PRICE where GOOD = ? and FIRSTPRICE = '1'"),
        {good});
    // Exactly one flagged row after every change: an earlier receipt must take over the first
    // price and not add a second one.
    QCOMPARE(rows.size(), 1);
    // Builds the same "day price" text as the data rows. A whole price prints without decimals, so
    // 120.0 on the 3rd gives "3 120".
    QCOMPARE(QStringLiteral("%1 %2")
                 .arg(rows.at(0).at(0).toDate().day())
                 .arg(rows.at(0).at(1).toDouble()),
             firstPrice);
    // The price sales propose before the repricing is the first receipt's.
    QCOMPARE(s.value(QStringLiteral("select GOODPRICE(?, ?) from RDB$DATABASE"), {good, day(5)})
                 .toDouble(),
             firstPrice.section(QLatin1Char(' '), 1).toDouble());
}

void tst_schema::shouldNumberGoodsWithinTheirReceipt()
{
    // Two numbers are kept apart here: the one counted over all goods of a consignor, which the
    // test passes in, and the line within the receipt, NUMININV, which the server gives. The goods
    // are entered out of the order of receipts so that the two differ.
    ShopDb s(QStringLiteral("numininv"));
    s.addClient(1, QStringLiteral("Иванов"));
    s.addClient(2, QStringLiteral("Петров"));
    const int first = s.addInvoice(1, 1, day(1));
    const int second = s.addInvoice(1, 2, day(2));
    const int other = s.addInvoice(2, 1, day(2));
    const int a = s.addGood(1, first, 1, QStringLiteral("А"), 0);
    const int b = s.addGood(1, first, 2, QStringLiteral("Б"), 0);
    const int c = s.addGood(1, second, 3, QStringLiteral("В"), 0);
    const int d = s.addGood(1, first, 4, QStringLiteral("Г"), 0);
    const int e = s.addGood(2, other, 1, QStringLiteral("Д"), 0);
    const QString line = QStringLiteral("select NUMININV from GOOD where GOODID = ?");
    QCOMPARE(s.value(line, {a}).toInt(), 1);
    QCOMPARE(s.value(line, {b}).toInt(), 2);
    QCOMPARE(s.value(line, {c}).toInt(), 1);
    // The good is the consignor's number 4 but the third line of the first receipt, since number 3
    // went into the second one.
    QCOMPARE(s.value(line, {d}).toInt(), 3);
    QCOMPARE(s.value(line, {e}).toInt(), 1);

    // A good moved to another receipt becomes its last line; other edits keep the number.
    s.exec(QStringLiteral("update GOOD set INVOICE = ? where GOODID = ?"), {second, b});
    QCOMPARE(s.value(line, {b}).toInt(), 2);
    s.exec(QStringLiteral("update GOOD set NAME = 'Е' where GOODID = ?"), {d});
    QCOMPARE(s.value(line, {d}).toInt(), 3);
}

// --- numbers that must not repeat --------------------------------------------------------

void tst_schema::shouldRefuseNumberAlreadyTaken_data()
{
    // The first statement must go through and the second must be refused with the message. The
    // count query is written so that it gives 1 when the refused statement left nothing behind.
    // The rows share one shop, so each uses numbers no other row takes.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("count");
    QTest::newRow("consignor number")
        << QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (31, 'Первый', '1')")
        << QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (31, 'Второй', '0')")
        << QStringLiteral("Комитент с номером 31 уже есть")
        << QStringLiteral("select count(*) from CLIENT where ID = 31");
    // After the refusal both consignors must still be there, 30 and 32, so the count is 2 - 1 = 1.
    // Had the update gone through, or merged the two, it would give another number.
    QTest::newRow("consignor renumbered onto another")
        << QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (32, 'Третий', '1')")
        << QStringLiteral("update CLIENT set ID = 32 where ID = 30")
        << QStringLiteral("Комитент с номером 32 уже есть")
        << QStringLiteral("select count(*) - 1 from CLIENT where ID in (30, 32)");
    // Consignor 30 has receipt 1 from the start and gets receipt 7 once, so 2 - 1 = 1 is expected.
    QTest::newRow("receipt number of a consignor")
        << QStringLiteral("insert into INVOICE (INVNUMBER, CLIENT) values (7, 30)")
        << QStringLiteral("insert into INVOICE (INVNUMBER, CLIENT) values (7, 30)")
        << QStringLiteral("У комитента 30 уже есть квитанция (накладная) с номером 7")
        << QStringLiteral(
               "select count(*) - 1 from INVOICE where CLIENT = 30 and INVNUMBER in (1, 7)");
    // The first good goes into the oldest receipt and the second into the newest, to show that a
    // number is taken for the whole consignor and not within one receipt. Both also have the same
    // code, so the test expects the message about the number and not the one about the code.
    QTest::newRow("good number of a consignor")
        << QStringLiteral(
               "insert into GOOD (CLIENTNUMBER, CLIENT, INVOICE, NAME, MEASURE, INTEREST, CODE) "
               "select 9, 30, min(INVID), 'Ваза', 1, 0, '30-9' from INVOICE where CLIENT = 30")
        << QStringLiteral(
               "insert into GOOD (CLIENTNUMBER, CLIENT, INVOICE, NAME, MEASURE, INTEREST, CODE) "
               "select 9, 30, max(INVID), 'Чаша', 1, 0, '30-9' from INVOICE where CLIENT = 30")
        << QStringLiteral("У комитента 30 уже есть товар с номером 9")
        << QStringLiteral("select count(*) from GOOD where CLIENT = 30 and CLIENTNUMBER = 9");
    // Good 1 was made with the shop. Number 10 is taken first, then good 1 is to be renumbered to
    // it, so the check must work on updates as well as inserts.
    QTest::newRow("good renumbered onto another")
        << QStringLiteral(
               "insert into GOOD (CLIENTNUMBER, CLIENT, INVOICE, NAME, MEASURE, INTEREST, CODE) "
               "select 10, 30, min(INVID), 'Блюдо', 1, 0, '30-10' from INVOICE where CLIENT = 30")
        << QStringLiteral(
               "update GOOD set CLIENTNUMBER = 10 where CLIENT = 30 and CLIENTNUMBER = 1")
        << QStringLiteral("У комитента 30 уже есть товар с номером 10")
        << QStringLiteral("select count(*) from GOOD where CLIENT = 30 and CLIENTNUMBER = 10");
}

void tst_schema::shouldRefuseNumberAlreadyTaken()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, message);
    QFETCH(QString, count);
    // Built by whichever data row runs first and kept for the others, which spares making a
    // database for each row.
    if (!m_numbers) {
        m_numbers = std::make_unique<ShopDb>(QStringLiteral("unique"));
        addGoodWithReceipt(*m_numbers, 30);
        // The same numbers of another consignor are no conflict.
        addGoodWithReceipt(*m_numbers, 29);
        // Consignor 29 gets receipt 7 and good 9, the very numbers the rows use for consignor 30.
        // If numbers were unique over the whole shop, the first statement of those rows would
        // already fail.
        m_numbers->exec(QStringLiteral("insert into INVOICE (INVNUMBER, CLIENT) values (7, 29)"));
        m_numbers->exec(
            QStringLiteral("insert into GOOD (CLIENTNUMBER, CLIENT, INVOICE, NAME, MEASURE, "
                           "INTEREST, CODE) select 9, 29, min(INVID), 'Ваза', 1, 0, '29-9' "
                           "from INVOICE where CLIENT = 29"));
    }
    ShopDb &s = *m_numbers;

    s.exec(first);
    // refusal() gives back the server's message, or an empty text when the statement went through,
    // which then fails the check on the message.
    const QString refused = s.refusal(second);

    QVERIFY2(refused.contains(message), qPrintable(refused));
    QCOMPARE(s.value(count).toInt(), 1);
}

void tst_schema::shouldRefuseNumberTakenMeanwhileByAnotherWorkstation()
{
    ShopDb s(QStringLiteral("twoplaces"));
    sql::Database other;
    other.attach(s.temp().params());
    // The first transaction is held open by this same thread, so a second connection waiting
    // without a limit would never be let go. The limit turns the wait into an error the test can
    // look at.
    other.setLockTimeout(1);
    const QString insert = QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (5, ?, '1')");

    // The first workstation has posted but not yet committed.
    sql::Transaction first(s.db(), sql::TransactionMode::ReadWrite);
    first.start();
    sql::Statement one(s.db());
    one.prepare(insert, &first);
    one.setParam(0, QStringLiteral("Первое место"));
    // The row is now stored but not committed, so the other connection cannot see it, though the
    // server must still keep the number from being taken twice.
    one.execute(first);

    // Starts a new transaction on each call, which is what lets the second call see the row
    // committed between the two. It returns an empty text when the consignor was stored, otherwise
    // the message.
    auto postFromOther = [&]() -> QString {
        sql::Transaction tr(other, sql::TransactionMode::ReadWrite);
        tr.start();
        sql::Statement two(other);
        two.prepare(insert, &tr);
        two.setParam(0, QStringLiteral("Второе место"));
        try {
            two.execute(tr);
            tr.commit();
        } catch (const sql::SqlError &e) {
            return e.message();
        }
        return QString();
    };
    // Only the fact of a refusal is checked. The number is held by a row not yet committed, so the
    // server's own message about a number that exists is not expected here, just that the insert
    // does not go through.
    QVERIFY(!postFromOther().isEmpty());

    first.commit();
    const QString refused = postFromOther();
    // Now the row is committed and visible, so the refusal must be the one meant for the user,
    // with the number in it.
    QVERIFY2(refused.contains(QStringLiteral("Комитент с номером 5 уже есть")),
             qPrintable(refused));
    // One row with the first workstation's name shows that neither attempt of the second one
    // stored or changed anything.
    QCOMPARE(ShopDb::text(s.query(QStringLiteral("select NAME from CLIENT where ID = 5"))),
             QStringLiteral("[Первое место]"));
    // The second connection lets go of the database before the shop, which owns it, is destroyed
    // at the end of the test.
    other.detach();
}

void tst_schema::shouldRefuseCodeOfAnotherGood_data()
{
    // The code of consignor 1's good 1, then the code given to another good (of consignor 2,
    // or consignor 1's good 2) and whether the server refuses it.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("client");
    QTest::addColumn<bool>("refused");
    QTest::newRow("same code, another consignor") << "4600001"
                                                  << "4600001" << 2 << true;
    QTest::newRow("same code, same consignor") << "4600001"
                                               << "4600001" << 1 << true;
    // Blanks around a code do not make it another code, so " 4600001 " is refused beside
    // "4600001".
    QTest::newRow("same code with blanks around") << "4600001"
                                                  << " 4600001 " << 2 << true;
    QTest::newRow("another code") << "4600001"
                                  << "4600002" << 2 << false;
    // The case of letters does count: "AB-1" and "ab-1" are two codes and may both be used.
    QTest::newRow("letters of another case") << "AB-1"
                                             << "ab-1" << 2 << false;
    // An empty code means no code and may repeat. A code of blanks counts the same, so " " and "
    // " in the next row do not collide either.
    QTest::newRow("two goods without a code") << ""
                                              << "" << 2 << false;
    QTest::newRow("two goods with blank codes") << " "
                                                << "  " << 2 << false;
}

void tst_schema::shouldRefuseCodeOfAnotherGood()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, client);
    QFETCH(bool, refused);
    ShopDb s(QStringLiteral("codes"));
    s.addClient(1, QStringLiteral("Иванов"));
    s.addClient(2, QStringLiteral("Петров"));
    const int one = s.addGood(1, s.addInvoice(1, 1, day(1)), 1, QStringLiteral("Чайник"), 20);
    // Number 2 for both the receipt and the good, because consignor 1 already has number 1 of
    // each. When the row asks for the same consignor, only the code can be the reason for a
    // refusal.
    const int other =
        s.addGood(client, s.addInvoice(client, 2, day(1)), 2, QStringLiteral("Утюг"), 20);
    s.exec(QStringLiteral("update GOOD set CODE = ? where GOODID = ?"), {first, one});
    // Given when a new good is stored (taken away again), and when a good is changed.
    const QString insert = s.refusal(
        QStringLiteral("insert into GOOD (CLIENTNUMBER, CLIENT, INVOICE, NAME, MEASURE, INTEREST, "
                       "CODE) select 3, CLIENT, INVOICE, 'Стол', MEASURE, 0, ? from GOOD where "
                       "GOODID = ?"),
        {second, other});
    // When the insert was accepted, the new good now holds the second code, and the update below
    // would be refused because of it. Deleting it keeps the two attempts apart; after a refused
    // insert there is nothing to delete.
    s.exec(QStringLiteral("delete from GOOD where CLIENTNUMBER = 3"));
    const QString update =
        s.refusal(QStringLiteral("update GOOD set CODE = ? where GOODID = ?"), {second, other});
    // Both ways of giving a code must end alike. When a refusal is expected, it must name the
    // constraint, so an error for another reason, such as a number already taken, does not pass.
    for (const QString &error : {insert, update}) {
        QCOMPARE(!error.isEmpty(), refused);
        if (refused)
            QVERIFY2(error.contains(QStringLiteral("UNQ_GOOD_CODE")), qPrintable(error));
    }
}

// --- cascades and refused deletes --------------------------------------------------------

void tst_schema::shouldDeleteDependentRowsWithConsignorReceiptOrGood_data()
{
    QTest::addColumn<QString>("remove");
    // Rows left of consignor 1's receipts, goods, movements, prices and stock, and of the
    // untouched consignor 2's.
    QTest::addColumn<QVariantList>("leftOfFirst");
    QTest::newRow("consignor") << QStringLiteral("delete from CLIENT where ID = 1")
                               << QVariantList{0, 0, 0, 0, 0};
    // Receipt 1 holds goods 1 and 2, so good 3 is all that is left: its receipt, the good, its two
    // movements, one price and one stock row.
    QTest::newRow("receipt") << QStringLiteral(
                                    "delete from INVOICE where CLIENT = 1 and INVNUMBER = 1")
                             << QVariantList{1, 1, 2, 1, 1};
    // Good 1 takes with it its receipt and sale movements and both its prices. Left are 2
    // receipts, 2 goods, 1 + 2 = 3 movements, 2 first prices and 2 stock rows.
    QTest::newRow("good") << QStringLiteral(
                                 "delete from GOOD where CLIENT = 1 and CLIENTNUMBER = 1")
                          << QVariantList{2, 2, 3, 2, 2};
}

void tst_schema::shouldDeleteDependentRowsWithConsignorReceiptOrGood()
{
    QFETCH(QString, remove);
    QFETCH(QVariantList, leftOfFirst);
    ShopDb s(QStringLiteral("cascade"));
    // Two consignors with the same contents, so the second serves as the control: a delete that
    // reached too far would change its counts.
    for (int client : {1, 2}) {
        s.addClient(client, QStringLiteral("Комитент"));
        const int first = s.addInvoice(client, 1, day(1));
        const int second = s.addInvoice(client, 2, day(2));
        const int a = s.addGood(client, first, 1, QStringLiteral("А"), 10);
        const int b = s.addGood(client, first, 2, QStringLiteral("Б"), 10);
        const int c = s.addGood(client, second, 3, QStringLiteral("В"), 10);
        for (int g : {a, b, c})
            s.addMove(g, s.receiptOp(), day(2), s.mainDepart(), 3, 10);
        s.addMove(a, s.saleOp(), day(3), s.mainDepart(), 1, 10);
        s.addMove(c, s.saleOp(), day(3), s.mainDepart(), 1, 10);
        s.addPrice(a, day(4), 12);
    }
    // Movements, prices and stock have no consignor of their own and are counted through their
    // good. The consignor's number is therefore passed once for each of the five counts.
    const QString counts = QStringLiteral(
        "select (select count(*) from INVOICE where CLIENT = ?), "
        "(select count(*) from GOOD where CLIENT = ?), "
        "(select count(*) from MOVING M join GOOD G on G.GOODID = M.GOOD where G.CLIENT = ?), "
        "(select count(*) from PRICE P join GOOD G on G.GOODID = P.GOOD where G.CLIENT = ?), "
        "(select count(*) from STOCK S join GOOD G on G.GOODID = S.GOOD where G.CLIENT = ?) "
        "from RDB$DATABASE");
    // For each consignor 2 receipts and 3 goods; 3 receipt movements and 2 sales make 5; 3 first
    // prices and 1 repricing make 4; and there is one stock row for each good, as all are in one
    // department.
    const QString untouched = ShopDb::text(QVariantList{2, 3, 5, 4, 3});
    QCOMPARE(ShopDb::text(s.query(counts, {1, 1, 1, 1, 1})), untouched);

    s.exec(remove);

    QCOMPARE(ShopDb::text(s.query(counts, {1, 1, 1, 1, 1})), ShopDb::text(leftOfFirst));
    QCOMPARE(ShopDb::text(s.query(counts, {2, 2, 2, 2, 2})), untouched);
    // The counts above join the goods, so a stock row whose good is gone would drop out of them
    // unseen. It is looked for directly here.
    QCOMPARE(s.value(QStringLiteral(
                         "select count(*) from STOCK where GOOD not in (select GOODID from GOOD)"))
                 .toInt(),
             0);
}

void tst_schema::shouldCarryNewConsignorNumberIntoReceiptsAndGoods()
{
    ShopDb s(QStringLiteral("renumber"));
    // The keys in g stay valid after the change, since only the consignor's number is altered and
    // the receipt and the good keep their INVID and GOODID.
    const Good g = addGoodWithReceipt(s, 3);
    s.exec(QStringLiteral("update CLIENT set ID = 4 where ID = 3"));
    QCOMPARE(
        s.value(QStringLiteral("select CLIENT from INVOICE where INVID = ?"), {g.invoice}).toInt(),
        4);
    QCOMPARE(s.value(QStringLiteral("select CLIENT from GOOD where GOODID = ?"), {g.good}).toInt(),
             4);
    // Asking by the new number must work too. The good was only received and never sold, so the
    // sum is 0.
    QCOMPARE(s.value(QStringLiteral("execute procedure DEBTS(4, null)")).toDouble(), 0.0);
}

void tst_schema::shouldRefuseDeletingDictionaryRowInUse_data()
{
    // The message must be the server's own text with the name of the row in it, not the bare error
    // of a foreign key. The count of 1 afterwards shows that the row is still there.
    QTest::addColumn<QString>("remove");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("count");
    QTest::newRow("unit of goods")
        << QStringLiteral("delete from MEASURE where NAME = 'шт.'")
        << QStringLiteral("Единицу измерения \"шт.\" нельзя удалить: она указана у товаров.")
        << QStringLiteral("select count(*) from MEASURE where NAME = 'шт.'");
    QTest::newRow("operation of movements")
        << QStringLiteral("delete from OPERATION where NAME = 'Продажа'")
        << QStringLiteral("Операцию \"Продажа\" нельзя удалить: по ней есть движения товаров.")
        << QStringLiteral("select count(*) from OPERATION where NAME = 'Продажа'");
    QTest::newRow("department of movements")
        << QStringLiteral("delete from DEPART where NAME = 'Торговый зал'")
        << QStringLiteral("Отдел \"Торговый зал\" нельзя удалить: по нему есть движения товаров.")
        << QStringLiteral("select count(*) from DEPART where NAME = 'Торговый зал'");
    QTest::newRow("producer of goods")
        << QStringLiteral("delete from PRODUCER where NAME = 'Фабрика'")
        << QStringLiteral("Производителя \"Фабрика\" нельзя удалить: он указан у товаров.")
        << QStringLiteral("select count(*) from PRODUCER where NAME = 'Фабрика'");
    QTest::newRow("text style of a label style")
        << QStringLiteral("delete from TEXTSTYLE where NAME = 'Обычный'")
        << QStringLiteral(
               "Стиль текста \"Обычный\" нельзя удалить: он используется в стилях ярлыков.")
        << QStringLiteral("select count(*) from TEXTSTYLE where NAME = 'Обычный'");
    // This style is used only as CODEFONT, so the row checks that this reference is guarded as
    // well as the two other fonts. Just the beginning of the message is compared.
    QTest::newRow("text style only in the digits")
        << QStringLiteral("delete from TEXTSTYLE where NAME = 'Цифры'")
        << QStringLiteral("Стиль текста \"Цифры\" нельзя удалить")
        << QStringLiteral("select count(*) from TEXTSTYLE where NAME = 'Цифры'");
}

void tst_schema::shouldRefuseDeletingDictionaryRowInUse()
{
    QFETCH(QString, remove);
    QFETCH(QString, message);
    QFETCH(QString, count);
    // One shop serves all the rows: every delete is refused, so each row finds it unchanged. It
    // has to contain a use of every dictionary row the data name.
    if (!m_inUse) {
        m_inUse = std::make_unique<ShopDb>(QStringLiteral("inuse"));
        ShopDb &s = *m_inUse;
        const Good g = addGoodWithReceipt(s, 1);
        // The sale operation must have a movement, or its delete would be allowed. The receipt
        // made above already ties up the department and the unit.
        s.addMove(g.good, s.saleOp(), day(2), s.mainDepart(), 1, 100);
        const int producer =
            s.value(QStringLiteral(
                        "insert into PRODUCER (NAME) values ('Фабрика') returning PRODUCERID"))
                .toInt();
        s.exec(QStringLiteral("update GOOD set PRODUCER = ? where GOODID = ?"), {producer, g.good});
        const int digits =
            s.value(QStringLiteral(
                        "insert into TEXTSTYLE (NAME, COLOR, NAMEFONT, CHARSET, SIZEFONT, ISBOLD, "
                        "ISITALIC, ISUNDERLINE, ISSTRIKEOUT) values ('Цифры', 0, 'Arial', 204, "
                        "6, '0', '0', '0', '0') returning FONTID"))
                .toInt();
        // Moves only the digits of the label style to the new text style. The other two fonts stay
        // with "Обычный", so each of the two styles has a use of its own and both deletes must be
        // refused.
        s.exec(QStringLiteral("update BARSTYLE set CODEFONT = ?"), {digits});
    }
    ShopDb &s = *m_inUse;

    const QString refused = s.refusal(remove);

    QVERIFY2(refused.contains(message), qPrintable(refused));
    QCOMPARE(s.value(count).toInt(), 1);
}

void tst_schema::shouldDeleteUnusedDictionaryRowAndClearSettingPointingAtIt()
{
    ShopDb s(QStringLiteral("unused"));
    // A new shop: nothing uses the unit, the department or the operations yet.
    QCOMPARE(s.refusal(QStringLiteral("delete from MEASURE")), QString());
    // An empty refusal means the delete went through. These are the same kinds of rows that the
    // test before finds refused once goods and movements use them.
    QCOMPARE(s.refusal(QStringLiteral("delete from DEPART")), QString());
    QCOMPARE(s.refusal(QStringLiteral("delete from OPERATION where NAME = 'Продажа'")), QString());
    // The settings do not hold a row back; the references to it are emptied instead. Deleting the
    // sale clears both OPERATION and QOPSALE, while QOPINCOME still points at the receipt, so only
    // settings naming a deleted row may change.
    QCOMPARE(
        ShopDb::text(s.query(
            QStringLiteral("select MEASURE, DEPART, OPERATION, QOPSALE, QOPINCOME from CONFIG"))),
        ShopDb::text(QVariantList{QVariant(), QVariant(), QVariant(), QVariant(), s.receiptOp()}));
}

// --- codes and ranges --------------------------------------------------------------------

void tst_schema::shouldKeepCodesAndRanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("accepted");
    // Takes the statement as plain bytes in UTF-8, since several of them name operations in
    // Russian. The last argument tells whether the server must accept the change.
    auto row = [](const char *name, const char *sql, bool ok) {
        QTest::newRow(name) << QString::fromUtf8(sql) << ok;
    };
    // Most limits are tested in pairs, the last value allowed and the first one beyond it: -10000
    // passes and -10001 does not, 100 passes and 101 does not. A limit moved by one in the scripts
    // fails one row of the pair.
    row("discount at its lowest", "update CONFIG set DISCOUNT = -10000", true);
    row("discount below", "update CONFIG set DISCOUNT = -10001", false);
    row("discount at its highest", "update CONFIG set DISCOUNT = 100", true);
    row("discount above", "update CONFIG set DISCOUNT = 101", false);
    row("rounding to tens of thousands of millions", "update CONFIG set ROUND = -10", true);
    row("rounding below", "update CONFIG set ROUND = -11", false);
    row("rounding to ten decimals", "update CONFIG set ROUND = 10", true);
    row("rounding above", "update CONFIG set ROUND = 11", false);
    row("default commission 100", "update CONFIG set INTEREST = 100", true);
    row("default commission above", "update CONFIG set INTEREST = 101", false);
    row("default commission negative", "update CONFIG set INTEREST = -1", false);
    row("stock list flag", "update CONFIG set AMOUNTREPTODAY = '1'", true);
    row("stock list flag unknown", "update CONFIG set AMOUNTREPTODAY = 'Y'", false);
    row("goods codes flag unknown", "update CONFIG set USEGOODCODE = '2'", false);
    row("numbering empty", "update CONFIG set NUMCALCMETHOD = null", true);
    row("numbering unknown", "update CONFIG set NUMCALCMETHOD = '2'", false);
    row("code separator slash", "update CONFIG set CODEDELIM = '/'", true);
    row("good commission 0", "update GOOD set INTEREST = 0", true);
    row("good commission above", "update GOOD set INTEREST = 101", false);
    // Confined to one good, because setting the same number on all goods of a consignor would be
    // refused as a repeated number, whatever the range says.
    row("good number 0",
        "update GOOD set CLIENTNUMBER = 0 where GOODID = (select min(GOODID) from GOOD)", false);
    row("receipt number 0", "update INVOICE set INVNUMBER = 0", false);
    row("receipt number 999999999",
        "update INVOICE set INVNUMBER = 999999999 where INVID = (select min(INVID) from INVOICE)",
        true);
    row("legal entity", "update CLIENT set TYPE = '0'", true);
    row("person kind unknown", "update CLIENT set TYPE = '2'", false);
    row("operation kind unknown", "update OPERATION set TYPE = 'X' where NAME = 'Списание'", false);
    // A receipt adds to the stock, so it may not carry a code meant for operations that take goods
    // out. The same column accepts 'R' on the write-off further down, as that operation does take
    // out.
    row("receipt with a sale code",
        "update OPERATION set DECREASE = 'S' where NAME = 'Поступление'", false);
    row("removal class unknown", "update OPERATION set DECREASE = 'Q' where NAME = 'Списание'",
        false);
    row("write-off becomes a return", "update OPERATION set DECREASE = 'R' where NAME = 'Списание'",
        true);
    row("price kind unknown", "update PRICE set FIRSTPRICE = '2'", false);
    row("bold unknown", "update TEXTSTYLE set ISBOLD = 'Y'", false);
    row("strike-out on", "update TEXTSTYLE set ISSTRIKEOUT = '1'", true);
    row("right alignment", "update TEXTSTYLE set ALIGNMENT = '2'", true);
    row("alignment unknown", "update TEXTSTYLE set ALIGNMENT = '3'", false);
    row("landscape", "update BARSTYLE set ORIENTATION = '1'", true);
    row("orientation unknown", "update BARSTYLE set ORIENTATION = '2'", false);
    row("digits flag unknown", "update BARSTYLE set SHOWCODE = 'x'", false);
    row("margins at their widest",
        "update BARSTYLE set LEFTMARGIN = 290, TOPMARGIN = 290, RIGHTMARGIN = 290, BOTTOMMARGIN = "
        "290",
        true);
    row("left margin too wide", "update BARSTYLE set LEFTMARGIN = 291", false);
    row("bottom margin negative", "update BARSTYLE set BOTTOMMARGIN = -1", false);
    // No columns at all is a value the table accepts; the range is 0 to 10, and 11 is the first
    // one refused.
    row("no columns", "update BARSTYLE set NUMCOLS = 0", true);
    row("ten columns", "update BARSTYLE set NUMCOLS = 10", true);
    row("eleven columns", "update BARSTYLE set NUMCOLS = 11", false);
    row("label height at its highest", "update BARSTYLE set HEIGHT = 290", true);
    row("label height above", "update BARSTYLE set HEIGHT = 291", false);
    row("column gap above", "update BARSTYLE set COLSPACE = 291", false);
    row("row gap negative", "update BARSTYLE set ROWSPACE = -1", false);
    row("bar height above", "update BARSTYLE set BARHEIGHT = 291", false);
    row("bar width factor 10", "update BARSTYLE set BARWIDTHCOEF = 10", true);
    row("bar width factor above", "update BARSTYLE set BARWIDTHCOEF = 11", false);
    row("Code 128 C", "update BARSTYLE set BARTYPE = 1283", true);
    row("Codabar", "update BARSTYLE set BARTYPE = 0", true);
    row("symbology unknown", "update BARSTYLE set BARTYPE = 1284", false);
    // Copies no existing movement: min() without grouping gives one row, so exactly one insert is
    // tried, with the department as the only column at fault.
    row("movement without department",
        "insert into MOVING (OPERATION, OPDATE, GOOD, DEPART, AMOUNT, PRICE) select 1, "
        "current_date, min(GOODID), null, 1, 1 from GOOD",
        false);
    row("movement without price",
        "insert into MOVING (OPERATION, OPDATE, GOOD, DEPART, AMOUNT, PRICE) select 1, "
        "current_date, min(GOODID), 1, 1, null from GOOD",
        false);
    // The price may be null here, in line with the list of required columns above, while a
    // movement must have one.
    row("price without value",
        "insert into PRICE (GOOD, SETDATE, PRICE, FIRSTPRICE) select min(GOODID), current_date, "
        "null, '0' from GOOD",
        true);
    // A null code is refused although an empty one is allowed, so a good without a code has to be
    // stored with an empty text.
    row("good without code",
        "insert into GOOD (CLIENTNUMBER, CLIENT, INVOICE, NAME, MEASURE, INTEREST, CODE) select "
        "99, 1, min(INVID), 'Я', 1, 0, null from INVOICE",
        false);
}

void tst_schema::shouldKeepCodesAndRanges()
{
    QFETCH(QString, change);
    QFETCH(bool, accepted);
    ShopDb &s = *m_shop;
    // Every change is tried and rolled back, so that the rows stay as they were.
    sql::Transaction tr(s.db(), sql::TransactionMode::ReadWrite);
    tr.start();
    sql::Statement st(s.db());
    QString error;
    // Any error of the server counts as a refusal, whether it comes while preparing or while
    // executing, and its text is shown if the row expected success.
    try {
        st.prepare(change, &tr);
        st.execute(tr);
    } catch (const sql::SqlError &e) {
        error = e.message();
    }
    // Reached after a refusal as well, since the error was caught. Without it an accepted change,
    // such as all goods at commission 0, would stay for the rows that follow.
    tr.rollback();
    QVERIFY2(error.isEmpty() == accepted,
             qPrintable(error.isEmpty() ? QStringLiteral("accepted") : error));
}

// --- current stock -----------------------------------------------------------------------

void tst_schema::shouldKeepCurrentStockEqualToSumOfMovements()
{
    ShopDb s(QStringLiteral("stock"));
    const int store = s.addDepart(QStringLiteral("Склад"));
    s.addClient(1, QStringLiteral("Иванов"));
    const int invoice = s.addInvoice(1, 1, day(1));
    QList<int> goods;
    for (int n = 1; n <= 4; ++n)
        goods << s.addGood(1, invoice, n, QStringLiteral("Товар %1").arg(n), 10);
    // Five movements for each good, so the keys of good k, counted from 0, stand at 5k to 5k + 4:
    // receipt into the main department, receipt into the store, sale from the main one, sale from
    // the store, write-off from the store. The edits below pick their movements by this order.
    QList<int> moves;
    for (int g : goods) {
        moves << s.addMove(g, s.receiptOp(), day(1), s.mainDepart(), 5, 10);
        moves << s.addMove(g, s.receiptOp(), day(2), store, 0.3, 10);
        moves << s.addMove(g, s.saleOp(), day(3), s.mainDepart(), 2, 10);
        moves << s.addMove(g, s.saleOp(), day(4), store, 0.1, 10);
        moves << s.addMove(g, s.writeOffOp(), day(4), store, 0.2, 10);
    }
    // Edits of every kind: quantity, department, operation, good, payout only, deletes.
    s.exec(QStringLiteral("update MOVING set AMOUNT = 2.5 where MOVID = ?"), {moves.at(2)});
    // Movement 8 is the second good's sale of 0.1 from the store. In the main department it leaves
    // 5 - 2 - 0.1 = 2.9, and the store gets its 0.1 back.
    s.exec(QStringLiteral("update MOVING set DEPART = ? where MOVID = ?"),
           {s.mainDepart(), moves.at(8)});
    // Movement 12 is the third good's sale. Sale and return both take out, so the stock must not
    // change, and a server that subtracts the quantity again without giving it back first would be
    // caught.
    s.exec(QStringLiteral("update MOVING set OPERATION = ? where MOVID = ?"),
           {s.returnOp(), moves.at(12)});
    // Movement 13 turns from taking out 0.1 to bringing it in, so the store must gain 0.2: from 0
    // to 0.3 - 0.2 + 0.1 = 0.2.
    s.exec(QStringLiteral("update MOVING set OPERATION = ? where MOVID = ?"),
           {s.receiptOp(), moves.at(13)});
    // Movement 17 is the fourth good's sale of 2. It goes over to the first good, which then has 5
    // - 2.5 - 2 = 0.5 left. This must come before the fourth good is deleted, or the movement
    // would go with it.
    s.exec(QStringLiteral("update MOVING set GOOD = ? where MOVID = ?"),
           {goods.at(0), moves.at(17)});
    // Only the payout columns change, so the stock has to stay as it is.
    s.exec(QStringLiteral("update MOVING set PAYDATE = ?, PAYSUM = 1 where MOVID = ?"),
           {day(9), moves.at(3)});
    s.exec(QStringLiteral("delete from MOVING where MOVID = ?"), {moves.at(9)});
    // The movements and stock rows of the fourth good must disappear together, while the sale
    // handed to the first good stays in its sum.
    s.exec(QStringLiteral("delete from GOOD where GOODID = ?"), {goods.at(3)});

    const auto stock =
        s.query(QStringLiteral("select GOOD, DEPART, AMOUNT from STOCK order by GOOD, DEPART"));
    // The table keeps no row for a stock that is used up, so sums below 1e-9 are left out on this
    // side too. Both queries use the same order, which allows the comparison row by row.
    const auto sums =
        s.query(QStringLiteral("select GOOD, DEPART, sum(AMOUNT) from MOVING group by GOOD, DEPART "
                               "having abs(sum(AMOUNT)) >= 1e-9 order by GOOD, DEPART"));
    QCOMPARE(stock.size(), sums.size());
    for (int i = 0; i < stock.size(); ++i) {
        QCOMPARE(stock.at(i).at(0), sums.at(i).at(0));
        QCOMPARE(stock.at(i).at(1), sums.at(i).at(1));
        // The table is kept by adding and subtracting step by step, while sum() adds the movements
        // afresh. With fractions such as 0.1 the two can differ in the last digits, hence a
        // tolerance and not an exact comparison.
        QVERIFY(std::fabs(stock.at(i).at(2).toDouble() - sums.at(i).at(2).toDouble()) < 1e-9);
    }
    // The first good is sold out in the store down to the dust of 0.3 - 0.1 - 0.2: no row there.
    QCOMPARE(s.value(QStringLiteral("select count(*) from STOCK where GOOD = ? and DEPART = ?"),
                     {goods.at(0), store})
                 .toInt(),
             0);
}

// LASTPRICE against the price history after every kind of change: a receipt giving the first
// price, repricings on a later day and the same day, a first price moved by its receipt, a
// repricing moved to another good or day, deleted, and a good's last price row gone.
void tst_schema::shouldKeepLatestPriceOfEveryGood()
{
    ShopDb s(QStringLiteral("lastprice"));
    s.addClient(1, QStringLiteral("Иванов"));
    const int invoice = s.addInvoice(1, 1, day(1));
    QList<int> goods;
    for (int n = 1; n <= 3; ++n)
        goods << s.addGood(1, invoice, n, QStringLiteral("Товар %1").arg(n), 10);
    // The third good gets no movement, so it starts without any price and shows the case where
    // LASTPRICE must have no row.
    const int firstIn = s.addMove(goods.at(0), s.receiptOp(), day(2), s.mainDepart(), 5, 100);
    s.addMove(goods.at(1), s.receiptOp(), day(1), s.mainDepart(), 5, 40);
    // Run after every change, for all goods at once, so a change that spoils the row of another
    // good is found too. The step's name goes into the message. A failed check returns from this
    // lambda only: the test is marked as failed, but the steps after it still run.
    const auto agrees = [&](const char *step) {
        // The left join keeps goods that have no LASTPRICE row. The columns are the good, the kept
        // date and price, the latest date in the price history, the price the function gives
        // without a date, and the number of price rows.
        const auto kept = s.query(QStringLiteral(
            "select G.GOODID, L.SETDATE, L.PRICE, (select max(P.SETDATE) from PRICE P "
            "where P.GOOD = G.GOODID), GOODPRICE(G.GOODID, null), (select count(*) from PRICE P "
            "where P.GOOD = G.GOODID) from GOOD G left join LASTPRICE L on L.GOOD = G.GOODID"));
        for (const QVariantList &r : kept) {
            const QString where =
                QStringLiteral("%1, good %2").arg(QLatin1String(step)).arg(r.at(0).toInt());
            // A good with prices must have a row and one without must not; a null date means the
            // row is missing.
            QVERIFY2(r.at(5).toInt() > 0 ? !r.at(1).isNull() : r.at(1).isNull(), qPrintable(where));
            if (r.at(5).toInt() == 0)
                continue;
            QVERIFY2(r.at(1).toDate() == r.at(3).toDate(), qPrintable(where));
            // Compared with GOODPRICE and not with a price picked here, so when two repricings
            // fall on one day the table must choose the same one the function does.
            QVERIFY2(r.at(2).toDouble() == r.at(4).toDouble(), qPrintable(where));
        }
        QCOMPARE(s.value(QStringLiteral("select count(*) from LASTPRICE where GOOD not in "
                                        "(select GOOD from PRICE)"))
                     .toInt(),
                 0);
    };
    agrees("first prices");
    // The key is kept because this repricing is moved to another good later.
    const int later = s.addPrice(goods.at(0), day(5), 120);
    agrees("a later repricing");
    s.addPrice(goods.at(0), day(5), 130);
    agrees("a second repricing of the day");
    s.addPrice(goods.at(1), day(1), 35);
    agrees("a repricing on the day of the first price");
    // The receipt goes from day 2 to day 1 and from 100 to 90, taking the first price with it. The
    // repricings of day 5 are still the latest, so the kept price must not change.
    s.exec(QStringLiteral("update MOVING set OPDATE = ?, PRICE = 90 where MOVID = ?"),
           {day(1), firstIn});
    agrees("the first price moved by its receipt");
    // One update touches two goods: the first loses the 120 and keeps the 130 of the same day, and
    // the third, which had no price at all, now needs a row of its own.
    s.exec(QStringLiteral("update PRICE set GOOD = ?, SETDATE = ? where PRICEID = ?"),
           {goods.at(2), day(7), later});
    agrees("a repricing moved to another good");
    s.exec(QStringLiteral("update PRICE set SETDATE = ? where GOOD = ? and FIRSTPRICE = '0'"),
           {day(9), goods.at(0)});
    agrees("a repricing moved to a later day");
    // With its repricings gone, the first good must fall back to what is left in the history, the
    // first price of 90, and not lose its row.
    s.exec(QStringLiteral("delete from PRICE where GOOD = ? and FIRSTPRICE = '0'"), {goods.at(0)});
    agrees("the repricings deleted");
    // Here nothing is left to fall back to, so the row itself must go.
    s.exec(QStringLiteral("delete from PRICE where GOOD = ?"), {goods.at(2)});
    agrees("a good's only price row deleted");
    QCOMPARE(s.value(QStringLiteral("select count(*) from LASTPRICE where GOOD = ?"), {goods.at(2)})
                 .toInt(),
             0);
    QCOMPARE(s.value(QStringLiteral("select PRICE from LASTPRICE where GOOD = ?"), {goods.at(0)})
                 .toDouble(),
             90.0);
}

void tst_schema::shouldRefuseStockBelowZero_data()
{
    // Steps on one good, each "kind day quantity" (kinds in, sale, return, off; "store:" in
    // front for the second department) or an edit of the n-th movement: "amount n q",
    // "date n day", "delete n". Every step but the last goes through; the last is refused
    // with the words given (or goes through when none) and the main department then holds
    // `stock`.
    QTest::addColumn<QStringList>("steps");
    // Two messages are told apart. A movement that takes out too much is answered with what there
    // is and what was asked for; a change to a receipt that leaves a later day short is answered
    // with that day and the stock it would have.
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<double>("stock");
    QTest::newRow("sale of one beyond the stock")
        << QStringList{"in 1 3", "sale 2 3", "sale 3 1"}
        << QStringLiteral("Имеется 0 шт., нельзя списать 1.") << 0.0;
    QTest::newRow("sale of 10 of 3") << QStringList{"in 1 3", "sale 2 10"}
                                     << QStringLiteral("Имеется 3 шт., нельзя списать 10.") << 3.0;
    QTest::newRow("return of 4 of 3") << QStringList{"in 1 3", "return 2 4"}
                                      << QStringLiteral("Имеется 3 шт., нельзя списать 4.") << 3.0;
    // Quantities need not be whole, and the message writes 3.5 with a comma.
    QTest::newRow("write-off of 3.5 of 3")
        << QStringList{"in 1 3", "off 2 3.5"}
        << QStringLiteral("Имеется 3 шт., нельзя списать 3,5.") << 3.0;
    // 3 - 1 - 2 = 0, so the stock may be used up exactly; only going below zero is refused.
    QTest::newRow("sale of all of it")
        << QStringList{"in 1 3", "sale 2 1", "sale 2 2"} << QString() << 0.0;
    // What counts is the stock on the day of the sale: on day 2 nothing had come in yet, though 3
    // are there by day 5. The stock stays at 3.
    QTest::newRow("sale before its receipt")
        << QStringList{"in 5 3", "sale 2 1"} << QStringLiteral("Имеется 0 шт., нельзя списать 1.")
        << 3.0;
    QTest::newRow("sale from the department without it")
        << QStringList{"in 1 3", "store:sale 2 1"}
        << QStringLiteral("Имеется 0 шт., нельзя списать 1.") << 3.0;
    // With the receipt lowered to 1, the sale of 2 on day 5 would leave 1 - 2 = -1. The message
    // names the day of the sale and not that of the receipt being changed. The stock stays at 3 -
    // 2 = 1.
    QTest::newRow("back-dated receipt lowered below a later sale")
        << QStringList{"in 1 3", "sale 5 2", "amount 1 1"}
        << QStringLiteral("Остаток товара на 05.05.2024 стал бы -1 шт.") << 1.0;
    QTest::newRow("receipt raised")
        << QStringList{"in 1 3", "sale 5 2", "amount 1 4"} << QString() << 2.0;
    // Without the first receipt, 1 - 3 = -2 would be left on day 5. The refused delete leaves 3 +
    // 1 - 3 = 1.
    QTest::newRow("receipt deleted under a later sale")
        << QStringList{"in 1 3", "in 2 1", "sale 5 3", "delete 1"}
        << QStringLiteral("Остаток товара на 05.05.2024 стал бы -2 шт.") << 1.0;
    QTest::newRow("receipt moved after its sale")
        << QStringList{"in 1 3", "sale 5 2", "date 1 6"}
        << QStringLiteral("Остаток товара на 05.05.2024 стал бы -2 шт.") << 1.0;
    // The sale being changed does not count against itself: of the 3 received, all 3 are free for
    // it, so the message says 3 and not the 1 left beside it.
    QTest::newRow("sale raised beyond the stock")
        << QStringList{"in 1 3", "sale 5 2", "amount 2 4"}
        << QStringLiteral("Имеется 3 шт., нельзя списать 4.") << 1.0;
    // Moved to day 2, the sale comes before the receipt of day 3, so nothing is there for it.
    // Today's stock would not change at all, which is why a check of the current stock alone would
    // let this through.
    QTest::newRow("sale moved before its receipt")
        << QStringList{"in 3 3", "sale 5 2", "date 2 2"}
        << QStringLiteral("Имеется 0 шт., нельзя списать 2.") << 1.0;
    QTest::newRow("sale deleted") << QStringList{"in 1 3", "sale 5 2", "delete 2"} << QString()
                                  << 3.0;
}

void tst_schema::shouldRefuseStockBelowZero()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, refusal);
    QFETCH(double, stock);
    ShopDb s(QStringLiteral("belowzero"));
    const int store = s.addDepart(QStringLiteral("Склад"));
    s.addClient(1, QStringLiteral("Иванов"));
    const int good = s.addGood(1, s.addInvoice(1, 1, day(1)), 1, QStringLiteral("Товар"), 20);
    QList<int> moves;
    QString last;
    for (const QString &step : steps) {
        const QStringList w = step.split(QLatin1Char(' '));
        // Steps count movements from 1 and the list from 0, so "amount 2 4" edits moves.at(1).
        // Only steps that add a movement lengthen the list, so the edits do not shift the numbers.
        const auto move = [&](int n) { return moves.at(n - 1); };
        if (w.at(0) == QLatin1String("amount")) {
            last = s.refusal(QStringLiteral("update MOVING set AMOUNT = ? where MOVID = ?"),
                             {w.at(2).toDouble(), move(w.at(1).toInt())});
        } else if (w.at(0) == QLatin1String("date")) {
            last = s.refusal(QStringLiteral("update MOVING set OPDATE = ? where MOVID = ?"),
                             {day(w.at(2).toInt()), move(w.at(1).toInt())});
        } else if (w.at(0) == QLatin1String("delete")) {
            last = s.refusal(QStringLiteral("delete from MOVING where MOVID = ?"),
                             {move(w.at(1).toInt())});
        } else {
            QString kind = w.at(0);
            const bool inStore = kind.startsWith(QLatin1String("store:"));
            kind.remove(QStringLiteral("store:"));
            // Any other word ends as a write-off, which the data spell "off".
            const int op = kind == QLatin1String("in")       ? s.receiptOp()
                           : kind == QLatin1String("sale")   ? s.saleOp()
                           : kind == QLatin1String("return") ? s.returnOp()
                                                             : s.writeOffOp();
            // addMove throws on a refusal where refusal() returns a text. The catch brings both to
            // the same form, an empty text for success, so the checks below need not know which
            // kind of step it was.
            try {
                last.clear();
                moves << s.addMove(good, op, day(w.at(1).toInt()), inStore ? store : s.mainDepart(),
                                   w.at(2).toDouble(), 100);
            } catch (const sql::SqlError &e) {
                last = e.message();
            }
        }
        // The last step is known by its address, because its text may occur twice in the list. The
        // loop therefore has to take the steps by reference; a copy would never have the address
        // of the last one.
        if (&step != &steps.last())
            QVERIFY2(last.isEmpty(), qPrintable(step + QStringLiteral(": ") + last));
    }
    if (refusal.isEmpty())
        QVERIFY2(last.isEmpty(), qPrintable(last));
    else
        QVERIFY2(last.contains(refusal), qPrintable(last));
    // A stock of zero has no row in the table, so the sum is null and is turned into 0.
    QCOMPARE(s.value(QStringLiteral("select coalesce(sum(AMOUNT), 0) from STOCK where GOOD = ? "
                                    "and DEPART = ?"),
                     {good, s.mainDepart()})
                 .toDouble(),
             stock);
    // Looks at both departments, so a row below zero in the store is found as well.
    QCOMPARE(s.value(QStringLiteral("select count(*) from STOCK where AMOUNT < 0")).toInt(), 0);
}

void tst_schema::shouldLetOneOfTwoWorkstationsSellLastUnit()
{
    ShopDb s(QStringLiteral("lastunit"));
    // Exactly one unit in stock, so two sales cannot both be right.
    const Good g = addGoodWithReceipt(s, 1, 1);
    sql::Database other;
    other.attach(s.temp().params());
    // As with the consignor numbers, both connections are driven by one thread, so the second must
    // give up waiting by itself.
    other.setLockTimeout(1);
    const QString sale = QStringLiteral("insert into MOVING (MOVID, OPERATION, OPDATE, GOOD, "
                                        "DEPART, AMOUNT, PRICE) values (null, ?, ?, ?, ?, 1, 100)");

    // The first workstation has sold the unit but not yet committed.
    sql::Transaction first(s.db(), sql::TransactionMode::ReadWrite);
    first.start();
    sql::Statement one(s.db());
    one.prepare(sale, &first);
    one.setParam(0, s.saleOp());
    one.setParam(1, day(2));
    one.setParam(2, g.good);
    one.setParam(3, s.mainDepart());
    one.execute(first);

    // Returns an empty text if the sale was committed, otherwise the message. Each call opens its
    // own transaction, so the second one sees what the first workstation has committed meanwhile.
    auto sellFromOther = [&]() -> QString {
        sql::Transaction tr(other, sql::TransactionMode::ReadWrite);
        tr.start();
        sql::Statement two(other);
        two.prepare(sale, &tr);
        two.setParam(0, s.saleOp());
        two.setParam(1, day(2));
        two.setParam(2, g.good);
        two.setParam(3, s.mainDepart());
        try {
            two.execute(tr);
            tr.commit();
        } catch (const sql::SqlError &e) {
            return e.message();
        }
        return QString();
    };
    // The first sale is not committed and might still be taken back, so the server cannot yet say
    // that the stock is 0. It is enough that the second sale fails; the wording is checked after
    // the commit.
    QVERIFY(!sellFromOther().isEmpty());

    first.commit();
    const QString refused = sellFromOther();
    QVERIFY2(refused.contains(QStringLiteral("Имеется 0 шт., нельзя списать 1.")),
             qPrintable(refused));
    // Sales are stored with a minus sign, so one row below zero means that just one of the three
    // attempts was kept.
    QCOMPARE(s.value(QStringLiteral("select count(*) from MOVING where GOOD = ? and AMOUNT < 0"),
                     {g.good})
                 .toInt(),
             1);
    // The last unit is gone, and the stock row with it.
    QCOMPARE(s.value(QStringLiteral("select count(*) from STOCK where GOOD = ?"), {g.good}).toInt(),
             0);
    other.detach();
}

// --- the role of the shop's staff -------------------------------------------------------

void tst_schema::shouldLetSellerRoleKeepBooksButNotWriteServerKeptTables_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("allowed");
    const QString seller = QStringLiteral("SELLER");
    // The role is a column of its own, so the same user can also be tried without one.
    auto row = [&](const char *name, const QString &role, const char *sql, bool ok) {
        QTest::newRow(name) << role << QString::fromUtf8(sql) << ok;
    };
    row("new consignor", seller,
        "insert into CLIENT (ID, NAME, TYPE) select max(ID) + 1, 'Петров', '1' from CLIENT", true);
    row("new receipt", seller,
        "insert into INVOICE (INVNUMBER, CLIENT) select max(INVNUMBER) + 1, 1 from INVOICE where "
        "CLIENT = 1",
        true);
    row("new good", seller,
        "insert into GOOD (CLIENTNUMBER, CLIENT, INVOICE, NAME, MEASURE, INTEREST, CODE) "
        "select max(CLIENTNUMBER) + 1, 1, min(INVOICE), 'Шапка', 1, 10, 'Ш' from GOOD where CLIENT "
        "= 1",
        true);
    row("sale", seller,
        "insert into MOVING (OPERATION, OPDATE, GOOD, DEPART, AMOUNT, PRICE) "
        "select 2, current_date, min(GOODID), 1, 1, 100 from GOOD",
        true);
    row("repricing", seller,
        "insert into PRICE (GOOD, SETDATE, PRICE, FIRSTPRICE) select min(GOODID), current_date, "
        "90, '0' from GOOD",
        true);
    row("settings", seller, "update CONFIG set OWNER = 'Комиссионный магазин'", true);
    row("label style", seller, "update BARSTYLE set NUMCOLS = 4", true);
    // Refused because consignor 1 exists and not for lack of rights: the checks of the tables must
    // hold for the staff as they do for the owner.
    row("refused number", seller, "insert into CLIENT (ID, NAME, TYPE) values (1, 'Дубль', '1')",
        false);
    row("stock of a good", seller, "execute procedure GOODSTATE(1, null, null)", true);
    row("stock list", seller, "select * from AmountReport('C', null, null)", true);
    row("statement of sums due", seller, "select * from PaymentReport(null, null, null)", true);
    row("payout", seller, "execute procedure PAYMENT(1, null, null, current_date)", true);
    row("repricing of all", seller, "execute procedure RECALCPRICES(null, 5, current_date)", true);
    row("version record", seller, "select * from R_Version", true);
    // Allowed and then rolled back, so consignor 1 is still there for the rows after it.
    row("deleting a consignor", seller, "delete from CLIENT where ID = 1", true);
    row("changing the version", seller, "update R_Version set COUNTER = 1", false);
    // The sale above has to bring the stock up to date through the server, yet the same user may
    // not write the table or call its procedure directly. Otherwise STOCK could drift away from
    // the sum of the movements.
    row("writing the stock", seller, "delete from STOCK", false);
    row("the stock's own procedure", seller, "execute procedure STOCK_ADD(1, 1, 5)", false);
    row("changing the structure", seller, "create table X (A integer)", false);
    // The rights belong to the role and not to the user, so a connection that does not name the
    // role may not even read.
    row("no role", QString(), "select count(*) from CLIENT", false);
}

void tst_schema::shouldLetSellerRoleKeepBooksButNotWriteServerKeptTables()
{
    QFETCH(QString, role);
    QFETCH(QString, statement);
    QFETCH(bool, allowed);
    ShopDb &s = *m_shop;
    // Done for every data row, since a single row can also be run alone. It must come before the
    // connection is made, because the role is asked for while attaching.
    s.exec(QStringLiteral("grant SELLER to ANNA"));
    // The embedded engine takes the user name as given and checks its privileges.
    sql::ConnectParams params = s.temp().params();
    params.user = QStringLiteral("ANNA");
    params.role = role;
    sql::Database anna;
    // Outside the try block, so a failure to connect is not mistaken for the refusal some rows
    // expect.
    anna.attach(params);
    sql::Transaction tr(anna, sql::TransactionMode::ReadWrite);
    tr.start();
    QString error;
    try {
        sql::Statement st(anna);
        st.prepare(statement, &tr);
        st.execute(tr);
        // A selectable procedure does its work while its rows are fetched, so an error inside it,
        // such as a missing right, may come only then. The rows themselves are not looked at.
        if (st.isSelect())
            while (st.next()) {
            }
    } catch (const sql::SqlError &e) {
        error = e.message();
    }
    // Nothing the user did is kept, whether it was allowed or not, so deletes and payouts do not
    // disturb the other rows.
    tr.rollback();
    anna.detach();
    QVERIFY2(error.isEmpty() == allowed,
             qPrintable(error.isEmpty() ? QStringLiteral("allowed") : error));
}

// The main function without a window system, so the tests also run on a machine with no display.
QTEST_GUILESS_MAIN(tst_schema)
#include "tst_schema.moc"
