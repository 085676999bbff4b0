// Clones, queries with parameters and macros, stored procedures and SetTableFilter over a
// real embedded database made from the program's scripts.
#include "platform/dataset/CloneTable.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/MemTable.h"
#include "platform/dataset/SetTableFilter.h"
#include "platform/dataset/SqlQuery.h"
#include "platform/dataset/SqlTable.h"
#include "platform/dataset/StoredProc.h"
#include "platform/sql/Database.h"
#include "tests/fixtures/TempDatabase.h"

#include <QtTest>

using namespace ds;

namespace {

// Two consignors; goods 1..3 of consignor 1 (numbers 1, 2, 4) and 1..2 of consignor 2.
void makeGoods(TempDatabase &tdb)
{
    tdb.exec("insert into CLIENT (ID, NAME, TYPE) values (1, 'Первый', '1');"
             "insert into CLIENT (ID, NAME, TYPE) values (2, 'Второй', '1');"
             "insert into INVOICE (INVID, INVNUMBER, CLIENT) values (1, 1, 1);"
             "insert into INVOICE (INVID, INVNUMBER, CLIENT) values (2, 1, 2);");
    // Each pair is consignor and number, and the keys follow the list order. Good 1 therefore
    // carries number 4 while goods 2 and 3 carry 1 and 2, so sorting by number gives 2, 3, 1 and
    // can be told apart from sorting by key.
    const QList<QPair<int, int>> goods{{1, 4}, {1, 1}, {1, 2}, {2, 1}, {2, 2}};
    int id = 0;
    for (const auto &g : goods) {
        ++id;
        // %3 fills both CLIENT and INVOICE, which works because each consignor's invoice has the
        // same key as the consignor. The measure is looked up because its key is not fixed here;
        // the first good gets the code '1-4'.
        tdb.exec(QStringLiteral("insert into GOOD (GOODID, CLIENTNUMBER, CLIENT, INVOICE, NAME, "
                                "MEASURE, INTEREST, CODE) values (%1, %2, %3, %3, 'Товар %1', "
                                "(select min(MEAID) from MEASURE), 10, '%3-%2');")
                     .arg(id)
                     .arg(g.second)
                     .arg(g.first));
    }
}

// Walks the whole dataset and leaves it at its end, so a caller that needs a current row has to
// move again afterwards.
QList<int> column(Dataset &d, const QString &name)
{
    QList<int> out;
    for (d.first(); !d.eof(); d.next())
        out << d.fieldByName(name)->asInteger();
    return out;
}

} // namespace

// Qt Test runs the slots in the order they are declared, all against the same database. What a
// test commits, such as the new INTEREST values or the row in N, is still there for those after
// it.
class TestSqlQuery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shouldRefuseToCloneClosedTable();
    void shouldCloneOrderAndRowsOfSourceAsTheyWereAtOpen();
    void shouldTakeOverReadOnlyStateOfSource();
    void shouldSubstituteMacrosAndBindParameters();
    void shouldRefuseUnsetMacro();
    void shouldTakeParametersFromDataSource();
    void shouldExecuteStatementsInOwnOrExplicitTransaction();
    void shouldReadSelectableProcedureThroughQuery();
    void shouldExecuteProcedureManyTimesAfterOnePrepare();
    void shouldRunProcedureInsideExplicitTransaction();
    void shouldSetTableFilterOnlyWhenTextDiffers_data();
    void shouldSetTableFilterOnlyWhenTextDiffers();

private:
    // Filled in initTestCase(), before the first test runs. The tables in the tests keep a pointer
    // to its db(), so it must outlive them.
    std::unique_ptr<TempDatabase> m_tdb;
};

void TestSqlQuery::initTestCase()
{
    m_tdb = std::make_unique<TempDatabase>(QStringLiteral("queries"));
    makeGoods(*m_tdb);
    // SET TERM changes the statement terminator, because the procedure bodies contain semicolons
    // of their own. ADDMUL returns one set of outputs and is executed; UPTO suspends once per
    // number, so it can be selected from like a table.
    m_tdb->exec("create table N (A integer not null primary key, B integer);\n"
                "SET TERM ^ ;\n"
                "create procedure ADDMUL (A integer, B integer) returns (S integer, P integer) "
                "as begin S = A + B; P = A * B; end^\n"
                "create procedure PUTN (A integer, B integer) as begin "
                "insert into N values (:A, :B); end^\n"
                "create procedure UPTO (N integer) returns (I integer) as begin I = 1; "
                "while (I <= N) do begin suspend; I = I + 1; end end^\n"
                "SET TERM ; ^\n");
}

void TestSqlQuery::shouldRefuseToCloneClosedTable()
{
    SqlTable good;
    good.setDatabase(&m_tdb->db());
    good.setTableName("GOOD");
    CloneTable clone;
    clone.setSourceTable(&good);
    try {
        clone.open();
        QFAIL("a clone of a closed table opened");
    } catch (const DatabaseError &e) {
        QCOMPARE(
            e.message(),
            QStringLiteral("Для успешного клонирования таблица \"GOOD\" должна быть открыта."));
    }
    // The failed open must leave the clone closed, not half open.
    QVERIFY(!clone.isActive());
}

void TestSqlQuery::shouldCloneOrderAndRowsOfSourceAsTheyWereAtOpen()
{
    SqlTable client;
    client.setDatabase(&m_tdb->db());
    client.setTableName("CLIENT");
    client.open();
    // Locals go in reverse order: the clones first, then the goods, then this source and the table
    // behind it. Nothing outlives what it points to.
    DataSource dsClient(&client);
    SqlTable good;
    good.setDatabase(&m_tdb->db());
    good.setTableName("GOOD");
    good.setIndexFieldNames("CLIENT;CLIENTNUMBER");
    good.open();
    // Cloned before the goods follow the consignor: all goods.
    CloneTable all;
    all.setSourceTable(&good);
    all.addFields({{.name = "GOODID"},
                   {.name = "CLIENTNUMBER"},
                   {.name = "NAME"},
                   {.name = "NumName",
                    .kind = FieldKind::Calculated,
                    .type = FieldType::String,
                    .size = 80}});
    // The handler reads CLIENTNUMBER and NAME through the clone itself, so both have to be among
    // the fields added above.
    all.events.onCalcFields.add([](Dataset &d) {
        d.fieldByName("NumName")->setValue(d.fieldByName("CLIENTNUMBER")->asString() + ". " +
                                           d.fieldByName("NAME")->asString());
    });
    all.open();
    QCOMPARE(all.tableName(), QStringLiteral("GOOD"));
    QCOMPARE(all.indexFieldNames(), QStringLiteral("CLIENT;CLIENTNUMBER"));
    // The order taken from the source is consignor, then number: numbers 1, 2, 4 of consignor 1
    // are goods 2, 3, 1, followed by goods 4 and 5 of consignor 2.
    QCOMPARE(column(all, "GOODID"), (QList<int>{2, 3, 1, 4, 5}));
    QVERIFY(all.locate("GOODID", 1));
    QCOMPARE(all.fieldByName("NumName")->asString(), QStringLiteral("4. Товар 1"));
    // Now the goods follow the consignor; a clone opened now sees that consignor's goods.
    good.setMasterSource(&dsClient);
    // ID is a field of the master. The goods are matched to it through CLIENT, the leading field
    // of their order.
    good.setMasterFields("ID");
    CloneTable calcNum;
    calcNum.setSourceTable(&good);
    calcNum.open();
    QCOMPARE(column(calcNum, "CLIENTNUMBER"), (QList<int>{1, 2, 4}));
    // Moves of its own, and the source's later moves change nothing in it.
    calcNum.last();
    // The clone went to its last row, number 4, while the source still stands on number 1: each
    // has a position of its own.
    QCOMPARE(good.fieldByName("CLIENTNUMBER")->asInteger(), 1);
    client.next();
    QCOMPARE(column(good, "GOODID"), (QList<int>{4, 5}));
    // The source now shows consignor 2, but the clone still holds the goods of consignor 1 it had
    // when it was opened.
    QCOMPARE(column(calcNum, "GOODID"), (QList<int>{2, 3, 1}));
    QCOMPARE(all.recordCount(), 5);
    // Only opening again takes over the source's present restriction, here consignor 2 with goods
    // 4 and 5.
    calcNum.close();
    calcNum.open();
    QCOMPARE(column(calcNum, "GOODID"), (QList<int>{4, 5}));
}

void TestSqlQuery::shouldTakeOverReadOnlyStateOfSource()
{
    SqlTable client;
    client.setDatabase(&m_tdb->db());
    client.setTableName("CLIENT");
    client.setReadOnly(true);
    client.open();
    CloneTable clone;
    clone.setSourceTable(&client);
    clone.open();
    QVERIFY(clone.isReadOnly());
    QVERIFY(!clone.canModify());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, clone.edit());
    // The source cannot be changed, not even cleared, while the clone is open.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, clone.setSourceTable(nullptr));
}

void TestSqlQuery::shouldSubstituteMacrosAndBindParameters()
{
    SqlQuery q;
    q.setDatabase(&m_tdb->db());
    // The first %Client stands inside a string literal and must stay as text; the second is a
    // macro and is replaced before the statement is prepared. :Num is bound as a value.
    q.setSql("select GOODID, NAME, '%Client' as LIT from GOOD where %Client CLIENTNUMBER <= "
             ":Num order by GOODID");
    // The macro brings its own "and", so the condition stays valid SQL when the macro is empty.
    // Here it reads "Client = 1 and CLIENTNUMBER <= 2", which leaves goods 2 and 3 and drops good
    // 1 with number 4.
    q.setMacro("Client", "Client = 1 and");
    q.setParam("Num", 2);
    q.open();
    QCOMPARE(column(q, "GOODID"), (QList<int>{2, 3}));
    QCOMPARE(q.fieldByName("LIT")->asString(), QStringLiteral("%Client"));
    QVERIFY(!q.canModify());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q.edit());
    q.close();
    // An empty macro counts as set, unlike one never given a value. The condition shrinks to
    // CLIENTNUMBER <= 1, which holds for goods 2 and 4, one of each consignor.
    q.setMacro("Client", "");
    q.setParam("Num", 1);
    q.open();
    QCOMPARE(column(q, "GOODID"), (QList<int>{2, 4}));
    // A parameter value is never SQL text.
    q.close();
    // Pasted into the text, this value would select all goods. Bound as a parameter it has to
    // become a number to be compared with CLIENTNUMBER, and that fails.
    q.setParam("Num", "1 or 1=1");
    QVERIFY_THROWS_EXCEPTION(std::exception, q.open());
}

void TestSqlQuery::shouldRefuseUnsetMacro()
{
    SqlQuery q;
    q.setDatabase(&m_tdb->db());
    q.setSql("select * from GOOD where %Cond");
    // %Cond was given no value, so the query is refused with a DatabaseError and stays closed.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q.open());
    QVERIFY(!q.isActive());
}

void TestSqlQuery::shouldTakeParametersFromDataSource()
{
    SqlTable good;
    good.setDatabase(&m_tdb->db());
    good.setTableName("GOOD");
    good.open();
    DataSource dsGood(&good);
    SqlQuery goodClient;
    goodClient.setDatabase(&m_tdb->db());
    goodClient.setSql("SELECT ID, Client.Name, ClientNumber FROM Client, Good "
                      "WHERE GoodID=:GoodID AND Client=ID");
    // :GoodID is not set by hand; it takes its value from the field of that name in the current
    // row of the source's dataset. The goods stand on good 1, which has number 4 and belongs to
    // consignor 1.
    goodClient.setDataSource(&dsGood);
    goodClient.open();
    // The pointer is kept on purpose, to show below that reading again with another parameter does
    // not replace the field objects.
    Field *number = goodClient.fieldByName("CLIENTNUMBER");
    QCOMPARE(number->asInteger(), 4);
    QCOMPARE(goodClient.fieldByName("NAME")->asString(), QStringLiteral("Первый"));
    // The last good is 5, number 2 of consignor 2, so the query has to run again with :GoodID = 5.
    good.last();
    // Read again with the new value; the fields stay the same objects.
    QCOMPARE(goodClient.fieldByName("ID")->asInteger(), 2);
    QCOMPARE(number, goodClient.fieldByName("CLIENTNUMBER"));
    QCOMPARE(number->asInteger(), 2);
}

void TestSqlQuery::shouldExecuteStatementsInOwnOrExplicitTransaction()
{
    SqlQuery q;
    q.setDatabase(&m_tdb->db());
    q.setSql("update GOOD set INTEREST = :I where CLIENT = :C");
    q.setParam("I", 15);
    q.setParam("C", 2);
    // With no transaction open, the statement runs in one of its own and commits it, so the
    // separate read below sees 2 goods at 15 each, 30 in all.
    q.execSQL();
    QCOMPARE(q.rowsAffected(), 2);
    QCOMPARE(m_tdb->scalar("select sum(INTEREST) from GOOD where CLIENT = 2").toInt(), 30);
    // Inside an explicit transaction the statement joins it and commits nothing itself. The
    // rollback takes the 99s back, so the sum stays 30 and not 198. :C keeps its value 2 from the
    // first run.
    m_tdb->db().beginTransaction();
    q.setParam("I", 99);
    q.execSQL();
    m_tdb->db().rollback();
    QCOMPARE(m_tdb->scalar("select sum(INTEREST) from GOOD where CLIENT = 2").toInt(), 30);
}

void TestSqlQuery::shouldReadSelectableProcedureThroughQuery()
{
    SqlQuery q;
    q.setDatabase(&m_tdb->db());
    q.setSql("select * from UPTO(:N)");
    q.setParam("N", 120);
    // A small page makes the difference visible: opening reads 25 of the 120 rows, and last() has
    // to bring in the rest.
    q.setPageSize(25);
    q.open();
    QCOMPARE(q.bufferCount(), 25);
    q.last();
    QCOMPARE(q.fieldByName("I")->asInteger(), 120);
    QCOMPARE(q.recordCount(), 120);
    QVERIFY(q.locate("I", 77));
    QCOMPARE(q.recNo(), 77);
}

void TestSqlQuery::shouldExecuteProcedureManyTimesAfterOnePrepare()
{
    StoredProc p;
    p.setDatabase(&m_tdb->db());
    p.setProcedureName("AddMul");
    p.setParam("A", 3); // before prepare: kept
    p.setReadOnly(true);
    p.prepare();
    // The parameter names and types come from the server when the procedure is prepared; the test
    // declared none of them.
    QCOMPARE(p.inputNames(), (QStringList{"A", "B"}));
    QCOMPARE(p.outputNames(), (QStringList{"S", "P"}));
    QCOMPARE(p.params()[0].type, FieldType::Integer);
    // Only B changes between the runs and A keeps its 3, so the last round, with B = 5, gives S =
    // 8 and P = 15.
    for (int b = 1; b <= 5; ++b) {
        p.setParam("B", b);
        p.execProc();
        QCOMPARE(p.param("S").toInt(), 3 + b);
        QCOMPARE(p.param("P").toInt(), 3 * b);
    }
    // A cleared parameter is sent as null, and in SQL null + 5 is null, so S comes back null and
    // not 5.
    p.clearParam("A");
    p.execProc();
    QVERIFY(Field::isNullValue(p.param("S")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, p.setParam("NOSUCH", 1));
    StoredProc missing;
    missing.setDatabase(&m_tdb->db());
    missing.setProcedureName("NOSUCH");
    QVERIFY_THROWS_EXCEPTION(DatabaseError, missing.prepare());
}

void TestSqlQuery::shouldRunProcedureInsideExplicitTransaction()
{
    StoredProc p;
    p.setDatabase(&m_tdb->db());
    p.setProcedureName("PUTN");
    p.setParam("A", 1);
    p.setParam("B", 10);
    // The procedure is not prepared explicitly here; execProc() is enough. A is the primary key of
    // N, so if the rollback left the row behind, the second run with the same values would fail.
    m_tdb->db().beginTransaction();
    p.execProc();
    m_tdb->db().rollback();
    QCOMPARE(m_tdb->scalar("select count(*) from N").toInt(), 0);
    p.execProc(); // a transaction of its own, committed
    QCOMPARE(m_tdb->scalar("select B from N where A = 1").toInt(), 10);
}

// "before" is the filter text the table already has, "handler" adds a row filter, and "filtered"
// and "rows" are what must hold after the call.
void TestSqlQuery::shouldSetTableFilterOnlyWhenTextDiffers_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("handler");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("filtered");
    QTest::addColumn<int>("rows");
    QTest::newRow("new text") << "" << false << "CLIENT=2" << true << 2;
    QTest::newRow("empty text") << "CLIENT=2" << false << "" << false << 5;
    QTest::newRow("blank text") << "CLIENT=2" << false << "  " << false << 5;
    // The handler refuses good 1, so a blank text leaves filtering on for its sake, and 4 of the 5
    // goods remain.
    QTest::newRow("blank text with handler") << "CLIENT=2" << true << " " << true << 4;
    // Filtering is off before the call, and an equal text does not switch it on: all 5 goods stay
    // visible.
    QTest::newRow("equal text") << "CLIENT=2" << false << "CLIENT=2" << false << 5;
}

void TestSqlQuery::shouldSetTableFilterOnlyWhenTextDiffers()
{
    QFETCH(QString, before);
    QFETCH(bool, handler);
    QFETCH(QString, text);
    QFETCH(bool, filtered);
    QFETCH(int, rows);
    SqlTable good;
    good.setDatabase(&m_tdb->db());
    good.setTableName("GOOD");
    good.open();
    good.setFilter(before); // the text is there, filtering is still off
    if (handler)
        good.setOnFilterRecord(
            [](Dataset &d) { return d.fieldByName("GOODID")->asInteger() != 1; });
    // The counter is attached after opening and setting the first text, so it sees only the
    // scrolls that SetTableFilter causes.
    int reads = 0;
    good.events.afterScroll.add([&](Dataset &) { ++reads; });
    SetTableFilter(good, text);
    // A blank text is stored as it was given, spaces included, although it filters nothing.
    QCOMPARE(good.filter(), text == before ? before : text);
    QCOMPARE(good.isFiltered(), filtered);
    QCOMPARE(good.recordCount(), rows);
    // Changing the text and switching filtering must lead to one new reading at most, not one for
    // each step.
    QVERIFY(reads <= 1);
}

// The test class is declared in this source, so its moc output has to be included at the end.
QTEST_MAIN(TestSqlQuery)
#include "tst_sqlquery.moc"
