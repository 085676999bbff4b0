// SQL tables over a real embedded database: paged reading, seeking (last, locate, refresh),
// order with nulls, inserts taking the server's key, updates and deletes of rows changed by
// another connection, master/detail, lookups, filters in SQL and on rows, ranges.
#include "DatasetRecorder.h"

#include "platform/dataset/CloneTable.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/DatasetModel.h"
#include "platform/dataset/MemTable.h"
#include "platform/dataset/SqlTable.h"
#include "platform/dataset/StoredProc.h"
#include "platform/sql/Database.h"
#include "platform/sql/RoundTrips.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"
#include "tests/fixtures/TempDatabase.h"

#include <QtTest>

using namespace ds;

namespace {

// T: ID key, GRP (null every tenth row), NAME, PRICE, DT; rows 1..count.
void makeNumbers(TempDatabase &tdb, int count)
{
    tdb.exec(QStringLiteral(
        "create table T (ID integer not null primary key, GRP integer, NAME varchar(40), "
        "PRICE double precision, DT date);"));
    // Row 8, for example, gets GRP 1, PRICE 12 and DT 9 December 2026; row 10 gets a null GRP. The
    // names are not padded, so as text 'Name 10' sorts before 'Name 2'. Many expected values in
    // the tests follow from these formulas.
    tdb.exec(QStringLiteral("SET TERM ^ ;\n"
                            "execute block as declare i integer = 1; begin "
                            "while (i <= %1) do begin "
                            "insert into T values (:i, iif(mod(:i, 10) = 0, null, mod(:i, 7)), "
                            "'Name ' || :i, :i * 1.5, dateadd(mod(:i, 30) day to date "
                            "'2026-12-01')); i = i + 1; end end^\nSET TERM ; ^\n")
                 .arg(count));
}

// The order is set before opening, so the first page is already read in it; an empty order leaves
// the table in key order. The table keeps a pointer to the database, so callers declare the
// database first.
std::unique_ptr<SqlTable> openTable(sql::Database &db, const QString &name,
                                    const QString &order = {})
{
    auto t = std::make_unique<SqlTable>();
    t->setObjectName(name);
    t->setDatabase(&db);
    t->setTableName(name);
    t->setIndexFieldNames(order);
    t->open();
    return t;
}

int idOf(Dataset &d)
{
    return d.fieldByName(QStringLiteral("ID"))->asInteger();
}

// Leaves the dataset at its end.
QList<int> allIds(Dataset &d)
{
    QList<int> out;
    for (d.first(); !d.eof(); d.next())
        out << idOf(d);
    return out;
}

// bof() turns true only when prior() finds no row to move to, so the first row is still recorded
// before the loop ends. On an empty dataset it is true at once and the list stays empty.
QList<int> allIdsBackward(Dataset &d)
{
    QList<int> out;
    for (d.last(); !d.bof(); d.prior())
        out.prepend(idOf(d));
    return out;
}

} // namespace

// Tests that change rows make a database of their own, so their order does not matter. Those that
// only read share m_numbers, which saves filling a table again for each data row.
class TestSqlTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shouldOpenLargeTableAfterReadingOnePage();
    void shouldReachLastAndLocatedRowsWithoutReadingEverything();
    void shouldWalkOrderWithNullsForwardAndBackward_data();
    void shouldWalkOrderWithNullsForwardAndBackward();
    void shouldKeepCurrentRecordOnRefresh();
    void shouldKeepCurrentRecordWhenOrderChanges();
    void shouldFindBookmarkedRecordAfterRereading();
    void shouldTakeServerKeyOnInsertAndPlaceRowInOrder();
    void shouldStandOnRowPostedInOpenTransaction_data();
    void shouldStandOnRowPostedInOpenTransaction();
    void shouldWriteChangedColumnsAndTakeStoredValues();
    void shouldRefuseUpdateOfRowChangedByAnotherUser_data();
    void shouldRefuseUpdateOfRowChangedByAnotherUser();
    void shouldRefuseDeleteOfRowDeletedByAnotherUser();
    void shouldUpdateTableWithoutKeyByAllColumns();
    void shouldReportConcurrentUpdateClearly();
    void shouldFollowMasterTable();
    void shouldLookUpThroughTablesCachedAndNotCached();
    void shouldSearchEachLookupKeyOnceUntilItsTableChanges_data();
    void shouldSearchEachLookupKeyOnceUntilItsTableChanges();
    void shouldFilterInSqlAndOnRowsAlike_data();
    void shouldFilterInSqlAndOnRowsAlike();
    void shouldFilterOnCalculatedFieldAfterSql();
    void shouldRestrictToRange();
    void shouldLocateThroughServerWithOptions_data();
    void shouldLocateThroughServerWithOptions();
    void shouldCountRecordsAtServer();
    void shouldComputeFieldsThroughProcedureForEveryRowRead();
    void shouldComputeDeferredFieldsOfRowsLookedAtOnly();
    void shouldScrollOnceAfterOpeningNonEmptyTable();
    void shouldRefuseUnknownTable();

private:
    // Numbers 1..1000 in T, read only, for the data-driven cases.
    std::unique_ptr<TempDatabase> m_numbers;
};

void TestSqlTable::initTestCase()
{
    m_numbers = std::make_unique<TempDatabase>(QStringLiteral("numbers"));
    makeNumbers(*m_numbers, 1000);
    // U: a unique code that orders the rows against their keys.
    m_numbers->exec("create table U (ID integer not null primary key, "
                    "CODE varchar(10) not null unique);\n"
                    "insert into U select ID, lpad(1000 - ID, 4, '0') from T;");
}

void TestSqlTable::shouldOpenLargeTableAfterReadingOnePage()
{
    TempDatabase tdb(QStringLiteral("paged"));
    makeNumbers(tdb, 10000);
    auto t = openTable(tdb.db(), "T");
    // One page in the buffer after opening, although the table has 10000 rows.
    QCOMPARE(t->bufferCount(), t->pageSize());
    QVERIFY(t->hasMoreAfter());
    QCOMPARE(idOf(*t), 1);
    QCOMPARE(t->fetchMore(100), 100);
    QCOMPARE(t->bufferCount(), t->pageSize() + 100);
    // From row 1 this leads to row pageSize + 121, which is 20 rows past those already in the
    // buffer, so the move itself has to read on.
    t->moveBy(t->pageSize() + 120);
    QCOMPARE(idOf(*t), t->pageSize() + 121);
    QVERIFY(t->bufferCount() < 400);
    // The rows were read without a gap from the first one, so the record number is known.
    QCOMPARE(t->recNo(), t->pageSize() + 121);
}

void TestSqlTable::shouldReachLastAndLocatedRowsWithoutReadingEverything()
{
    TempDatabase tdb(QStringLiteral("seek"));
    makeNumbers(tdb, 10000);
    auto t = openTable(tdb.db(), "T");
    // The last page is read from the end of the order. The rows before it were not counted, so the
    // record number is unknown and reported as -1.
    t->last();
    QCOMPARE(idOf(*t), 10000);
    QVERIFY(t->eof());
    QVERIFY(t->bufferCount() <= t->pageSize());
    QCOMPARE(t->recNo(), -1);
    t->prior();
    QCOMPARE(idOf(*t), 9999);
    // Locating a row far from the buffer reads the surroundings of that row only, hence at most
    // two pages.
    QVERIFY(t->locate("ID", 5000));
    QVERIFY(t->bufferCount() <= 2 * t->pageSize());
    QCOMPARE(t->fieldByName("NAME")->asString(), QStringLiteral("Name 5000"));
    t->prior();
    QCOMPARE(idOf(*t), 4999);
    // The row before the located one was read backward; going two rows forward from 4999 crosses
    // the seam between the rows read in the two directions.
    t->moveBy(2);
    QCOMPARE(idOf(*t), 5001);
    // Moving back over the page read backward reads the rows before it.
    t->moveBy(-t->pageSize() * 3);
    QCOMPARE(idOf(*t), 5001 - t->pageSize() * 3);
    t->first();
    QCOMPARE(idOf(*t), 1);
    QVERIFY(t->bof());
    // A search that finds nothing leaves the current row where it was.
    QVERIFY(!t->locate("ID", 20000));
    QCOMPARE(idOf(*t), 1);
}

// "order" is what the table is given and "sqlOrder" what the server must sort by to give the same
// sequence. Where the order may hold equal values, the table has to add the key to settle ties, so
// ID is appended there.
void TestSqlTable::shouldWalkOrderWithNullsForwardAndBackward_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("sqlOrder");
    QTest::newRow("key") << "T"
                         << ""
                         << "ID";
    QTest::newRow("nullable group") << "T"
                                    << "GRP"
                                    << "GRP, ID";
    QTest::newRow("group and day") << "T"
                                   << "GRP;DT"
                                   << "GRP, DT, ID";
    QTest::newRow("name") << "T"
                          << "NAME"
                          << "NAME, ID";
    QTest::newRow("unique code without the key") << "U"
                                                 << "CODE"
                                                 << "CODE";
}

void TestSqlTable::shouldWalkOrderWithNullsForwardAndBackward()
{
    QFETCH(QString, table);
    QFETCH(QString, order);
    QFETCH(QString, sqlOrder);
    TempDatabase &tdb = *m_numbers;
    QList<int> expected;
    // The server supplies the expected sequence, so the test needs no assumption of its own about
    // where nulls sort.
    for (const QVariantList &r : tdb.rows("select ID from " + table + " order by " + sqlOrder))
        expected << r[0].toInt();
    auto t = openTable(tdb.db(), table, order);
    // With 7 rows a page, page borders fall inside the long runs of rows that share a GRP or have
    // none, which is where continuing from the last row read could skip or repeat rows.
    t->setPageSize(7);
    QCOMPARE(allIds(*t), expected);
    QCOMPARE(allIdsBackward(*t), expected);
    // Seek into the middle and walk both ways from there.
    const int middle = expected[expected.size() / 2];
    QVERIFY(t->locate("ID", middle));
    QList<int> around;
    while (!t->bof()) {
        around.prepend(idOf(*t));
        t->prior();
    }
    // The row itself counts in both halves: this one ends with it, and the walk forward below
    // begins with it.
    QCOMPARE(around, expected.mid(0, expected.size() / 2 + 1));
    // Forward from the located row, and both ways after a refresh there: the rows sharing
    // the leading values and those of the next values follow without a gap or a repeat.
    // Opened again, the table holds only its first page: the rows are read from the key.
    t->close();
    t->open();
    QVERIFY(t->locate("ID", middle));
    QList<int> after;
    while (!t->eof()) {
        after << idOf(*t);
        t->next();
    }
    QCOMPARE(after, expected.mid(expected.size() / 2));
    QVERIFY(t->locate("ID", middle));
    t->refresh();
    QCOMPARE(idOf(*t), middle);
    QList<int> refreshed;
    while (!t->eof()) {
        refreshed << idOf(*t);
        t->next();
    }
    QCOMPARE(refreshed, expected.mid(expected.size() / 2));
    // The walk forward filled the buffer, so the table is opened afresh; the rows before the
    // located one then have to be read backward after the refresh.
    t->close();
    t->open();
    QVERIFY(t->locate("ID", middle));
    t->refresh();
    refreshed.clear();
    while (!t->bof()) {
        refreshed.prepend(idOf(*t));
        t->prior();
    }
    QCOMPARE(refreshed, expected.mid(0, expected.size() / 2 + 1));
}

void TestSqlTable::shouldKeepCurrentRecordOnRefresh()
{
    TempDatabase tdb(QStringLiteral("refresh"));
    makeNumbers(tdb, 3000);
    auto t = openTable(tdb.db(), "T");
    QVERIFY(t->locate("ID", 2000));
    // The change goes past the open table, which can learn of it only by reading again.
    tdb.exec("update T set NAME = 'Changed' where ID = 2000;");
    QStringList log;
    recordEvents(*t, log);
    t->refresh();
    // The recorder is attached after locate(), so the log holds the refresh alone: the record is
    // kept without any scroll event.
    QCOMPARE(log, (QStringList{"beforeRefresh", "afterRefresh"}));
    QCOMPARE(idOf(*t), 2000);
    QCOMPARE(t->fieldByName("NAME")->asString(), QStringLiteral("Changed"));
    // Gone: the next one takes its place.
    tdb.exec("delete from T where ID = 2000;");
    t->refresh();
    QCOMPARE(idOf(*t), 2001);
    // Near the start the rows from the first one stay in the buffer.
    t->first();
    t->moveBy(10);
    t->refresh();
    QCOMPARE(idOf(*t), 11);
    QCOMPARE(t->recNo(), 11);
}

void TestSqlTable::shouldKeepCurrentRecordWhenOrderChanges()
{
    TempDatabase tdb(QStringLiteral("order"));
    makeNumbers(tdb, 500);
    auto t = openTable(tdb.db(), "T");
    QVERIFY(t->locate("ID", 123));
    // Changing the order of an open table reads it again but stays on the same record. By name,
    // "Name 124" follows "Name 123", since with 500 rows there is no "Name 1230" between them.
    t->setIndexFieldNames("NAME");
    QCOMPARE(idOf(*t), 123);
    t->next();
    QCOMPARE(t->fieldByName("NAME")->asString(), QStringLiteral("Name 124"));
    // A refused order must leave the previous one in force.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, t->setIndexFieldNames("NOSUCH"));
    QCOMPARE(t->indexFieldNames(), QStringLiteral("NAME"));
}

void TestSqlTable::shouldFindBookmarkedRecordAfterRereading()
{
    TempDatabase tdb(QStringLiteral("bookmark"));
    makeNumbers(tdb, 2000);
    auto t = openTable(tdb.db(), "T", "NAME");
    QVERIFY(t->locate("ID", 1700));
    const Bookmark b = t->bookmark();
    t->first();
    // Both bookmarks are taken before the refresh. They have to find their rows and compare by the
    // order in the buffer read afterwards, so they cannot depend on buffer positions.
    const Bookmark first = t->bookmark();
    t->refresh();
    QVERIFY(t->compareBookmarks(first, b) < 0);
    QVERIFY(t->bookmarkValid(b));
    QVERIFY(t->gotoBookmark(b));
    QCOMPARE(idOf(*t), 1700);
    t->next();
    QCOMPARE(t->fieldByName("NAME")->asString(), QStringLiteral("Name 1701"));
    // The table stands on row 1701 when the marked row disappears. The bookmark then becomes
    // invalid, and going to it returns false without moving.
    tdb.exec("delete from T where ID = 1700;");
    t->refresh();
    QVERIFY(!t->bookmarkValid(b));
    QVERIFY(!t->gotoBookmark(b));
    QCOMPARE(idOf(*t), 1701);
}

void TestSqlTable::shouldTakeServerKeyOnInsertAndPlaceRowInOrder()
{
    TempDatabase tdb(QStringLiteral("insert"));
    auto m = openTable(tdb.db(), "MEASURE");
    const int before = m->recordCount();
    m->insert();
    m->fieldByName("NAME")->setValue(QStringLiteral("ящ"));
    // The key stays null while the row is being entered; only the post brings it from the server.
    QVERIFY(m->fieldByName("MEAID")->isNull());
    m->post();
    QVERIFY(!m->fieldByName("MEAID")->isNull());
    const int key = m->fieldByName("MEAID")->asInteger();
    QCOMPARE(
        tdb.scalar(QStringLiteral("select NAME from MEASURE where MEAID = %1").arg(key)).toString(),
        QStringLiteral("ящ"));
    QCOMPARE(m->recordCount(), before + 1);
    // The table is in key order and the server gives growing keys, so the new row is the last one.
    m->last();
    QCOMPARE(m->fieldByName("MEAID")->asInteger(), key);
    // A second new one, inserted at the first row, still ends up in key order.
    m->first();
    // The position where insert() was called does not decide where the row ends up: after the post
    // nothing follows it, although it was begun at the first row.
    m->insert();
    m->fieldByName("NAME")->setValue(QStringLiteral("уп"));
    m->post();
    QVERIFY(m->fieldByName("MEAID")->asInteger() > key);
    m->next();
    QVERIFY(m->eof());
}

void TestSqlTable::shouldStandOnRowPostedInOpenTransaction_data()
{
    // Where the new row falls among the rows read (a page is 50): inside them, just past the
    // last one read, and far beyond them in a table of many pages.
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("newId");
    QTest::newRow("inside the rows read") << 49 << 50;
    QTest::newRow("just past a full page") << 50 << 51;
    QTest::newRow("after the last of many pages") << 200 << 201;
    QTest::newRow("between rows of a later page") << 200 << 0; // 0: id 1000, key after 200
}

void TestSqlTable::shouldStandOnRowPostedInOpenTransaction()
{
    QFETCH(int, rows);
    QFETCH(int, newId);
    TempDatabase tdb(QStringLiteral("posted"));
    makeNumbers(tdb, rows);
    // Names sort as text: "Name 50" comes right after "Name 5" and before "Name 6", and "Name
    // 1000" between "Name 100" and "Name 101".
    auto t = openTable(tdb.db(), QStringLiteral("T"), QStringLiteral("NAME"));
    t->first();
    const int id = newId ? newId : 1000;
    // The read transaction cannot see a row of a transaction still open: the dataset still
    // stands on the row it posted, with the values the post wrote.
    tdb.db().beginTransaction();
    t->insert();
    t->fieldByName(QStringLiteral("ID"))->setValue(id);
    t->fieldByName(QStringLiteral("NAME"))->setValue(QStringLiteral("Name %1").arg(id));
    t->post();
    QCOMPARE(idOf(*t), id);
    QCOMPARE(t->postedValue(QStringLiteral("ID")).toInt(), id);
    QCOMPARE(t->fieldByName(QStringLiteral("NAME"))->asString(), QStringLiteral("Name %1").arg(id));
    // From here on the row is visible to the read transaction, so the refresh gets it from the
    // server instead of from what was posted.
    tdb.db().commit();
    t->refresh();
    QCOMPARE(idOf(*t), id);
    // Neighbours in the order are there on both sides.
    QList<int> ids = allIds(*t);
    // The exact count shows that the posted row appears once, not both as the row kept from the
    // post and as the one read.
    QCOMPARE(ids.size(), rows + 1);
    QVERIFY(ids.contains(id));
}

void TestSqlTable::shouldWriteChangedColumnsAndTakeStoredValues()
{
    TempDatabase tdb(QStringLiteral("update"));
    tdb.exec("create table S (ID integer not null primary key, A integer, B varchar(10));\n"
             "SET TERM ^ ;\n"
             "create trigger S_UPPER for S before update as begin new.B = upper(new.B); end^\n"
             "SET TERM ; ^\n");
    tdb.exec("insert into S values (1, 10, 'x');");
    auto s = openTable(tdb.db(), "S");
    s->edit();
    s->fieldByName("B")->setValue("abc");
    s->post();
    QCOMPARE(s->fieldByName("B")->asString(), QStringLiteral("ABC"));
    QCOMPARE(tdb.scalar("select B from S where ID = 1").toString(), QStringLiteral("ABC"));
    // An unchanged record sends nothing and stays as it is.
    s->edit();
    s->post();
    QCOMPARE(s->state(), DatasetState::Browse);
    // A new row leaves out what has no value: the server's default applies.
    tdb.exec("create table D (ID integer not null primary key, C integer default 5, E integer);");
    auto d = openTable(tdb.db(), "D");
    d->insert();
    // Only ID is given a value. Sending C as an explicit null would suppress its default, so the
    // insert must not mention it.
    d->fieldByName("ID")->setValue(1);
    d->post();
    QCOMPARE(d->fieldByName("C")->asInteger(), 5);
    QVERIFY(d->fieldByName("E")->isNull());
}

// "otherChange" is what the other connection sets; an empty one stands for deleting the row. The
// test itself always changes A from 10 to 20. With WhereKeyAndChanged, a foreign change of B
// therefore does no harm, while WhereAll compares B too and refuses.
void TestSqlTable::shouldRefuseUpdateOfRowChangedByAnotherUser_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("otherChange");
    QTest::addColumn<bool>("conflict");
    QTest::newRow("same column") << int(UpdateMode::WhereKeyAndChanged) << "A = 11" << true;
    QTest::newRow("other column, key and changed")
        << int(UpdateMode::WhereKeyAndChanged) << "B = 'y'" << false;
    QTest::newRow("other column, all columns") << int(UpdateMode::WhereAll) << "B = 'y'" << true;
    QTest::newRow("deleted") << int(UpdateMode::WhereKeyAndChanged) << "" << true;
}

void TestSqlTable::shouldRefuseUpdateOfRowChangedByAnotherUser()
{
    QFETCH(int, mode);
    QFETCH(QString, otherChange);
    QFETCH(bool, conflict);
    TempDatabase tdb(QStringLiteral("conflict"));
    tdb.exec("create table S (ID integer not null primary key, A integer, B varchar(10));"
             "insert into S values (1, 10, 'x');");
    auto s = openTable(tdb.db(), "S");
    s->setUpdateMode(UpdateMode(mode));
    // Another connection to the same file changes the row after we read it.
    sql::Database other;
    other.attach(tdb.params());
    {
        sql::Transaction tr(other);
        tr.start();
        sql::Statement st(other);
        st.prepare(otherChange.isEmpty() ? "delete from S where ID = 1"
                                         : "update S set " + otherChange + " where ID = 1");
        st.execute(tr);
        tr.commit();
    }
    s->edit();
    s->fieldByName("A")->setValue(20);
    if (conflict) {
        try {
            s->post();
            QFAIL("the post overwrote a row changed by another user");
        } catch (const DatabaseError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("другим пользователем")),
                     qPrintable(e.message()));
        }
        // A refused post keeps the edit open with the value typed, so the user loses nothing and
        // can cancel or try again.
        QCOMPARE(s->state(), DatasetState::Edit);
        QCOMPARE(s->fieldByName("A")->asInteger(), 20);
        s->cancel();
    } else {
        s->post();
        // '20y' holds both changes: the update wrote only A and left the B of the other connection
        // alone.
        QCOMPARE(tdb.scalar("select A || B from S where ID = 1").toString(), QStringLiteral("20y"));
    }
    other.detach();
}

void TestSqlTable::shouldRefuseDeleteOfRowDeletedByAnotherUser()
{
    TempDatabase tdb(QStringLiteral("delete"));
    makeNumbers(tdb, 10);
    auto t = openTable(tdb.db(), "T");
    QVERIFY(t->locate("ID", 5));
    tdb.exec("delete from T where ID = 5;");
    QVERIFY_THROWS_EXCEPTION(DatabaseError, t->deleteRecord());
    // The refused delete does not move the table; row 5 stays current until the next move.
    QCOMPARE(idOf(*t), 5);
    t->next();
    // This one deletes row 6, and the following row, 7, becomes current. With row 5 deleted from
    // outside, 8 of the 10 rows remain.
    t->deleteRecord();
    QCOMPARE(idOf(*t), 7);
    QCOMPARE(tdb.scalar("select count(*) from T").toInt(), 8);
}

void TestSqlTable::shouldUpdateTableWithoutKeyByAllColumns()
{
    TempDatabase tdb(QStringLiteral("nokey"));
    auto config = openTable(tdb.db(), "CONFIG", "OWNER");
    QCOMPARE(config->recordCount(), 1);
    // The row is found again by the old values of its columns. After a successful post these must
    // be the new values, or the next update would find nothing.
    config->edit();
    config->fieldByName("DISCOUNT")->setValue(7);
    config->post();
    QCOMPARE(tdb.scalar("select DISCOUNT from CONFIG").toInt(), 7);
    config->refresh();
    QCOMPARE(config->fieldByName("DISCOUNT")->asInteger(), 7);
    // Any column changed by somebody else makes the row another one.
    tdb.exec("update CONFIG set PURPOSE = 'Иное';");
    config->edit();
    config->fieldByName("DISCOUNT")->setValue(8);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, config->post());
    QCOMPARE(config->state(), DatasetState::Edit);
    config->cancel();
    // The refresh reads the foreign PURPOSE, so the old values match the stored row again and the
    // same change now goes through.
    config->refresh();
    config->edit();
    config->fieldByName("DISCOUNT")->setValue(8);
    config->post();
    QCOMPARE(tdb.scalar("select DISCOUNT || PURPOSE from CONFIG").toString(),
             QStringLiteral("8Иное"));
}

void TestSqlTable::shouldReportConcurrentUpdateClearly()
{
    TempDatabase tdb(QStringLiteral("locked"));
    tdb.exec("create table S (ID integer not null primary key, A integer);"
             "insert into S values (1, 10);");
    // Limits how long the post below waits for the row that the other connection holds locked.
    tdb.db().setLockTimeout(1);
    auto s = openTable(tdb.db(), "S");
    sql::Database other;
    // A second connection is needed, since a statement on the table's own connection would not
    // stand for another user.
    other.attach(tdb.params());
    sql::Transaction tr(other);
    tr.start();
    sql::Statement st(other);
    st.prepare("update S set A = 11 where ID = 1");
    st.execute(tr); // not committed: the row is locked
    s->edit();
    s->fieldByName("A")->setValue(12);
    try {
        s->post();
        QFAIL("a post over a locked row succeeded");
    } catch (const DatabaseError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("другой пользователь")),
                 qPrintable(e.message()));
        // The message is worded for the user; the details have to carry something more about the
        // cause.
        QVERIFY(!e.details().isEmpty());
    }
    QCOMPARE(s->state(), DatasetState::Edit);
    // After the rollback A is still 10, the value the table has read. The same edit can be posted
    // again without typing the value anew.
    tr.rollback();
    s->post();
    QCOMPARE(tdb.scalar("select A from S").toInt(), 12);
    other.detach();
}

void TestSqlTable::shouldFollowMasterTable()
{
    TempDatabase tdb(QStringLiteral("master"));
    tdb.exec("insert into CLIENT (ID, NAME, TYPE) values (1, 'Первый', '1');"
             "insert into CLIENT (ID, NAME, TYPE) values (2, 'Второй', '0');"
             "insert into INVOICE (INVNUMBER, CLIENT) values (1, 1);"
             "insert into INVOICE (INVNUMBER, CLIENT) values (2, 1);"
             "insert into INVOICE (INVNUMBER, CLIENT) values (1, 2);");
    auto client = openTable(tdb.db(), "CLIENT", "ID");
    DataSource dsClient(client.get());
    auto invoice = openTable(tdb.db(), "INVOICE", "CLIENT;INVNUMBER");
    QCOMPARE(invoice->recordCount(), 3);
    // From here on the receipts show only the current consignor: two for consignor 1, then one for
    // consignor 2 after the master moves.
    invoice->setMasterSource(&dsClient);
    invoice->setMasterFields("ID");
    QCOMPARE(invoice->recordCount(), 2);
    client->next();
    QCOMPARE(invoice->recordCount(), 1);
    QCOMPARE(invoice->fieldByName("CLIENT")->asInteger(), 2);
    // A new detail row takes the master's key into its CLIENT field by itself, so it belongs to
    // the consignor shown.
    invoice->append();
    QCOMPARE(invoice->fieldByName("CLIENT")->asInteger(), 2);
    invoice->fieldByName("INVNUMBER")->setValue(2);
    invoice->post();
    QCOMPARE(invoice->recordCount(), 2);
    QCOMPARE(tdb.scalar("select count(*) from INVOICE where CLIENT = 2").toInt(), 2);
    client->insert(); // no key yet: no receipts
    QVERIFY(invoice->isEmpty());
    // Cancelling brings the master back to consignor 2, and the receipts have to return with it,
    // including the one just posted.
    client->cancel();
    QCOMPARE(invoice->recordCount(), 2);
}

void TestSqlTable::shouldLookUpThroughTablesCachedAndNotCached()
{
    TempDatabase tdb(QStringLiteral("lookup"));
    makeNumbers(tdb, 20);
    tdb.exec("create table G (GID integer not null primary key, NAME varchar(20));"
             "insert into G values (1, 'один'); insert into G values (2, 'два');");
    // Opened before the table that looks into it and destroyed after it, since the lookup fields
    // hold a plain pointer to it.
    auto g = openTable(tdb.db(), "G");
    auto t = std::make_unique<SqlTable>();
    t->setDatabase(&tdb.db());
    t->setTableName("T");
    // Both fields take GRP of this table, search it as GID in G and return NAME. They differ only
    // in the last flag, which asks for the values to be cached, so each step below can compare the
    // two ways.
    t->addFields({{.name = "ID"},
                  {.name = "GRP"},
                  {.name = "Cached",
                   .kind = FieldKind::Lookup,
                   .type = FieldType::String,
                   .lookup = {g.get(), "GRP", "GID", "NAME", true}},
                  {.name = "Direct",
                   .kind = FieldKind::Lookup,
                   .type = FieldType::String,
                   .lookup = {g.get(), "GRP", "GID", "NAME", false}}});
    t->open();
    QVERIFY(t->locate("ID", 1)); // GRP 1
    QCOMPARE(t->fieldByName("Cached")->asString(), QStringLiteral("один"));
    QCOMPARE(t->fieldByName("Direct")->asString(), QStringLiteral("один"));
    QVERIFY(t->locate("ID", 3)); // GRP 3: no such G
    QVERIFY(t->fieldByName("Cached")->isNull());
    // The name is changed through the lookup table itself. After the refresh neither field may go
    // on showing the old name, the cached one included.
    g->locate("GID", 1);
    g->edit();
    g->fieldByName("NAME")->setValue("первый");
    g->post();
    t->refresh();
    QVERIFY(t->locate("ID", 8)); // GRP 1
    QCOMPARE(t->fieldByName("Cached")->asString(), QStringLiteral("первый"));
    QCOMPARE(t->fieldByName("Direct")->asString(), QStringLiteral("первый"));
    // The lookup table's filter hides nothing from lookups.
    g->setFilter("GID=2");
    g->setFiltered(true);
    t->refresh();
    QCOMPARE(t->fieldByName("Direct")->asString(), QStringLiteral("первый"));
    QCOMPARE(t->fieldByName("Cached")->asString(), QStringLiteral("первый"));
}

void TestSqlTable::shouldSearchEachLookupKeyOnceUntilItsTableChanges_data()
{
    QTest::addColumn<bool>("throughClone");
    QTest::newRow("the table itself") << false;
    QTest::newRow("a clone of it") << true;
}

void TestSqlTable::shouldSearchEachLookupKeyOnceUntilItsTableChanges()
{
    QFETCH(bool, throughClone);
    TempDatabase tdb(QStringLiteral("lookuponce"));
    makeNumbers(tdb, 70); // GRP 0..6, null every tenth row
    // One row per group that occurs in T, seven in all, named 'группа 0' to 'группа 6'.
    tdb.exec("create table G (GID integer not null primary key, NAME varchar(20));"
             "insert into G select distinct GRP, 'группа ' || GRP from T where GRP is not null;");
    auto g = openTable(tdb.db(), "G");
    CloneTable clone;
    clone.setDatabase(&tdb.db());
    clone.setSourceTable(g.get());
    // The clone is opened only when the lookup goes through it, so the other case works with the
    // table alone.
    if (throughClone)
        clone.open();
    SqlTable t;
    t.setDatabase(&tdb.db());
    t.setTableName("T");
    t.setIndexFieldNames("ID");
    t.addFields({{.name = "ID"},
                 {.name = "GRP"},
                 {.name = "Direct",
                  .kind = FieldKind::Lookup,
                  .type = FieldType::String,
                  .lookup = {throughClone ? static_cast<Dataset *>(&clone) : g.get(), "GRP", "GID",
                             "NAME", false}}});
    t.open();
    // The counter keeps running, so the test takes its value before the walk and uses the
    // difference. Opening the table is left out that way.
    const auto executes = [] {
        return sql::RoundTrips::counts()[size_t(sql::RoundTripKind::Execute)];
    };
    const qint64 before = executes();
    QStringList names;
    for (t.first(); !t.eof(); t.next())
        names << t.fieldByName("Direct")->asString();
    QCOMPARE(names.size(), 70);
    QCOMPARE(names.at(7), QStringLiteral("группа 1")); // ID 8
    QVERIFY(names.at(9).isEmpty());                    // ID 10: no group
    // Seven groups searched once each, beside the pages of T itself.
    QVERIFY2(executes() - before <= 7 + 3, qPrintable(QString::number(executes() - before)));

    // The edit is made in the table itself in both cases. When the lookup goes through the clone,
    // the clone's remembered results have to give way too.
    g->locate("GID", 1);
    g->edit();
    g->fieldByName("NAME")->setValue("первая");
    g->post();
    t.refresh();
    QVERIFY(t.locate("ID", 8));
    QCOMPARE(t.fieldByName("Direct")->asString(), QStringLiteral("первая"));
    QVERIFY(t.locate("ID", 15)); // GRP 1 too
    QCOMPARE(t.fieldByName("Direct")->asString(), QStringLiteral("первая"));
}

// The filters cover what SQL and the row evaluator could treat differently: nulls in a comparison
// and under NOT, a leading AND, dates written day first, and a filter that leaves no row.
// DT='05.12.2026', for example, holds for IDs 4, 34, 64 and so on.
void TestSqlTable::shouldFilterInSqlAndOnRowsAlike_data()
{
    QTest::addColumn<QString>("filter");
    QTest::newRow("date day") << "DT='05.12.2026'";
    QTest::newRow("and") << "(GRP=3)AND(PRICE>=30)";
    QTest::newRow("or") << "((GRP=1)OR(GRP=2))AND(ID<40)";
    QTest::newRow("null group is false") << "GRP<2";
    QTest::newRow("not null group") << "NOT(GRP=0)";
    QTest::newRow("text") << "NAME='Name 7'";
    QTest::newRow("leading and") << "AND(ID<=3)";
    QTest::newRow("field to field") << "(GRP=GRP)";
    QTest::newRow("range of dates") << "(DT>='03.12.2026')AND(DT<='04.12.2026')";
    QTest::newRow("nothing") << "PRICE<0";
}

void TestSqlTable::shouldFilterInSqlAndOnRowsAlike()
{
    QFETCH(QString, filter);
    TempDatabase &tdb = *m_numbers;
    auto t = openTable(tdb.db(), "T");
    MemTable m;
    // The memory table copies the fields in the order of the table, which is also the column order
    // of the select below; the rows are loaded by position.
    for (Field *f : t->fields())
        m.addField({.name = f->name(), .type = f->type(), .size = f->size()});
    m.open();
    m.loadRows(tdb.rows("select ID, GRP, NAME, PRICE, DT from T"));
    m.setIndexFieldNames("ID");
    t->setFilter(filter);
    t->setFiltered(true);
    m.setFilter(filter);
    m.setFiltered(true);
    const QList<int> inSql = allIds(*t);
    // The same text is evaluated by the server for one dataset and row by row for the other, so
    // each checks the other. Both are in ID order, which lets the lists be compared directly.
    QCOMPARE(inSql, allIds(m));
    QCOMPARE(allIdsBackward(*t), inSql);
    QCOMPARE(t->recordCount(), inSql.size());
}

void TestSqlTable::shouldFilterOnCalculatedFieldAfterSql()
{
    TempDatabase tdb(QStringLiteral("calcfilter"));
    makeNumbers(tdb, 100);
    auto t = std::make_unique<SqlTable>();
    t->setDatabase(&tdb.db());
    t->setTableName("T");
    t->addFields({{.name = "ID"},
                  {.name = "GRP"},
                  {.name = "Twice", .kind = FieldKind::Calculated, .type = FieldType::Integer}});
    t->events.onCalcFields.add(
        [](Dataset &d) { d.fieldByName("Twice")->setValue(d.fieldByName("ID")->asInteger() * 2); });
    // The server knows nothing of Twice, so that part can be decided only after the row is read
    // and computed. Of the rows with GRP 1, those up to ID 29 pass, because 29 * 2 = 58 and 36 * 2
    // = 72.
    t->setFilter("(GRP=1)AND(Twice<60)");
    t->setFiltered(true);
    t->open();
    QCOMPARE(allIds(*t), (QList<int>{1, 8, 15, 22, 29}));
    // locate() respects the filter: row 36 exists in the table but counts as not found, and the
    // table stays on 22.
    QVERIFY(t->locate("ID", 22));
    QVERIFY(!t->locate("ID", 36)); // GRP 1 but Twice 72
    QCOMPARE(idOf(*t), 22);
    // The handler works together with the filter text, not instead of it: IDs 1 and 8 drop out of
    // the five rows above.
    t->setOnFilterRecord([](Dataset &d) { return d.fieldByName("ID")->asInteger() > 10; });
    QCOMPARE(allIds(*t), (QList<int>{15, 22, 29}));
}

void TestSqlTable::shouldRestrictToRange()
{
    TempDatabase tdb(QStringLiteral("range"));
    makeNumbers(tdb, 100);
    auto t = openTable(tdb.db(), "T", "GRP;ID");
    t->setRange({2}, {2});
    // Fifteen IDs up to 100 leave a remainder of 2 when divided by 7, but 30 and 100 are multiples
    // of ten and have no group, which leaves 13.
    QCOMPARE(allIds(*t).size(), 13);
    // The bounds are compared as pairs in the order of the index. The range starts in group 2 at
    // ID 50 and ends in group 3 at ID 10: IDs 51, 58 and so on to 93, then 3. Limiting each field
    // by itself would ask for IDs from 50 to 10 and find none.
    t->setRange({2, 50}, {3, 10});
    QList<int> expected;
    for (const QVariantList &r : tdb.rows("select ID from T where (GRP = 2 and ID >= 50) or "
                                          "(GRP = 3 and ID <= 10) order by GRP, ID"))
        expected << r[0].toInt();
    QCOMPARE(allIds(*t), expected);
    QCOMPARE(allIdsBackward(*t), expected);
    t->cancelRange();
    QCOMPARE(t->recordCount(), 100);
}

// An expected value of -1 means that nothing is found. Where several rows match, the first in key
// order is wanted: "Name 9" as a beginning gives ID 9 and not 90, and a null group gives ID 10.
// Group 3 and 12 December first meet at ID 101.
void TestSqlTable::shouldLocateThroughServerWithOptions_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<bool>("caseInsensitive");
    QTest::addColumn<bool>("partial");
    QTest::addColumn<int>("expected");
    QTest::newRow("key") << "ID" << QVariantList{777} << false << false << 777;
    QTest::newRow("text") << "NAME" << QVariantList{"Name 900"} << false << false << 900;
    QTest::newRow("case differs") << "NAME" << QVariantList{"name 900"} << false << false << -1;
    QTest::newRow("case-insensitive") << "NAME" << QVariantList{"name 900"} << true << false << 900;
    QTest::newRow("partial: first in order")
        << "NAME" << QVariantList{"Name 9"} << false << true << 9;
    QTest::newRow("two fields") << "GRP;DT" << QVariantList{3, QDate(2026, 12, 12)} << false
                                << false << 101;
    QTest::newRow("null value") << "GRP" << QVariantList{QVariant()} << false << false << 10;
}

void TestSqlTable::shouldLocateThroughServerWithOptions()
{
    QFETCH(QString, fields);
    QFETCH(QVariantList, values);
    QFETCH(bool, caseInsensitive);
    QFETCH(bool, partial);
    QFETCH(int, expected);
    TempDatabase &tdb = *m_numbers;
    auto t = openTable(tdb.db(), "T");
    const bool found = t->locate(fields, values, {caseInsensitive, partial});
    QCOMPARE(found, expected >= 0);
    // After a failed search the table still stands on its first row, ID 1.
    QCOMPARE(idOf(*t), expected >= 0 ? expected : 1);
}

void TestSqlTable::shouldCountRecordsAtServer()
{
    TempDatabase tdb(QStringLiteral("count"));
    makeNumbers(tdb, 1234);
    auto t = openTable(tdb.db(), "T");
    // The count includes rows not yet read, so it has to come from the server; the buffer stays
    // smaller than the table.
    QCOMPARE(t->recordCount(), 1234);
    QVERIFY(t->bufferCount() < 1234);
    t->setFilter("GRP=0");
    t->setFiltered(true);
    QCOMPARE(t->recordCount(), tdb.scalar("select count(*) from T where GRP = 0").toInt());
}

void TestSqlTable::shouldComputeDeferredFieldsOfRowsLookedAtOnly()
{
    TempDatabase tdb(QStringLiteral("calcdefer"));
    makeNumbers(tdb, 300);
    // The division serves only to make the procedure fail for G = 0. For any other key the result
    // is the key times 100.
    tdb.exec("SET TERM ^ ;\n"
             "create procedure STATE (G integer) returns (R integer) as begin "
             "R = 100 / G; R = G * 100; end^\n"
             "SET TERM ; ^\n");
    // Declared before the table, because the table's handler uses it and the counter by reference.
    // It is prepared once and executed for each row computed.
    StoredProc state;
    state.setDatabase(&tdb.db());
    state.setProcedureName("STATE");
    state.setReadOnly(true);
    state.prepare();
    int calls = 0;
    SqlTable t;
    t.setDatabase(&tdb.db());
    t.setTableName("T");
    t.addFields({{.name = "ID"},
                 {.name = "NAME"},
                 {.name = "Figure", .kind = FieldKind::Calculated, .type = FieldType::Integer}});
    t.events.onCalcFields.add([&](Dataset &d) {
        ++calls;
        state.setParam("G", d.fieldByName("ID")->value());
        state.execProc();
        d.fieldByName("Figure")->setValue(state.param("R"));
    });
    t.setDeferCalcFields(true);
    t.open();
    QCOMPARE(calls, 0);
    QCOMPARE(t.fieldByName("ID")->asInteger(), 1);
    QCOMPARE(calls, 0); // data fields need no computing
    QCOMPARE(t.fieldByName("Figure")->asInteger(), 100);
    // The second reading must come from the remembered value, so the count stays at 1.
    QCOMPARE(t.fieldByName("Figure")->asInteger(), 100);
    QCOMPARE(calls, 1);
    // Rows read without moving onto them, as a grid reads them, and by moving.
    const int figure = t.fieldByName("Figure")->index();
    // Buffer rows count from 0 and the keys from 1, so buffer row 4 is ID 5 with the figure 500.
    QCOMPARE(t.bufferValue(4, figure).toInt(), 500);
    QCOMPARE(t.rowText(t.bufferRow(6), *t.fieldByName("Figure"), true), QStringLiteral("700"));
    QCOMPARE(t.rowValue(t.bufferRow(7), *t.fieldByName("Figure")).toInt(), 800);
    t.moveBy(2);
    QCOMPARE(t.fieldByName("Figure")->asInteger(), 300);
    // One call for ID 1, three for the rows read from the buffer and one for ID 3 after the move:
    // 5 in all. ID 2 was passed over without being computed.
    QCOMPARE(calls, 5);
    QCOMPARE(t.lookup("ID", {10}, "Figure").toInt(), 1000);
    // Searching by a computed field has to compute the rows it examines, although computing is
    // deferred.
    QVERIFY(t.locate("Figure", 1200));
    QCOMPARE(t.fieldByName("ID")->asInteger(), 12);
    // An edited row keeps its figures; a posted one gets them anew; a refresh defers again.
    QVERIFY(t.locate("ID", 250));
    t.edit();
    QCOMPARE(t.fieldByName("Figure")->asInteger(), 25000);
    t.fieldByName("NAME")->setValue("Changed");
    t.post();
    QCOMPARE(t.fieldByName("Figure")->asInteger(), 25000);
    calls = 0;
    t.refresh();
    QCOMPARE(calls, 0);
    QCOMPARE(t.fieldByName("Figure")->asInteger(), 25000);
    QCOMPARE(calls, 1);
    // A filter looks at every row as it is read.
    t.setFilter("Figure > 29000");
    calls = 0;
    t.setFiltered(true);
    // Deferring cannot help here, as each row must have its figure before the filter can decide.
    // Row 290 gives exactly 29000 and fails the condition, so the first row shown is 291.
    QVERIFY(calls >= 290);
    QCOMPARE(t.fieldByName("ID")->asInteger(), 291);
    t.setFiltered(false);
    // A failing procedure fails the reading of the figure.
    tdb.exec("insert into T (ID, NAME) values (0, 'zero');");
    // Reading and moving succeed with the zero row in place, because its figure is not computed
    // until it is asked for.
    t.refresh();
    t.first();
    QCOMPARE(t.fieldByName("ID")->asInteger(), 0);
    QVERIFY_THROWS_EXCEPTION(std::exception, t.fieldByName("Figure")->value());
    // A view reading that figure while it paints gets an empty cell, not the exception (the
    // model raises it again after the painting; gone with the model here).
    {
        DataSource source(&t);
        DatasetModel model;
        model.setDataSource(&source);
        // Row 0 is the one with ID 0, and column 2 is Figure, the third field added.
        const QModelIndex cell = model.index(0, 2);
        QCOMPARE(model.data(cell, Qt::DisplayRole).toString(), QString());
        QCOMPARE(model.data(cell, ds::DatasetModel::FieldValueRole), QVariant());
        QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("0"));
    }
    // Runs whatever the model left in the event queue, after the model itself is gone, to show
    // that nothing is raised then.
    QCoreApplication::processEvents();
}

void TestSqlTable::shouldComputeFieldsThroughProcedureForEveryRowRead()
{
    TempDatabase tdb(QStringLiteral("calcproc"));
    makeNumbers(tdb, 300);
    tdb.exec("SET TERM ^ ;\n"
             "create procedure STATE (G integer, D date) returns (R integer) as begin "
             "R = 100 / G; R = G * 100 + extract(day from D); end^\n"
             "SET TERM ; ^\n");
    StoredProc state;
    state.setDatabase(&tdb.db());
    state.setProcedureName("STATE");
    state.setReadOnly(true);
    // The date is set once and stays for all rows; the handler changes only G.
    state.setParam("D", QDate(2026, 12, 20));
    state.prepare();
    int calls = 0;
    SqlTable t;
    t.setDatabase(&tdb.db());
    t.setTableName("T");
    t.addFields({{.name = "ID"},
                 {.name = "NAME"},
                 {.name = "Figure", .kind = FieldKind::Calculated, .type = FieldType::Integer}});
    t.events.onCalcFields.add([&](Dataset &d) {
        ++calls;
        state.setParam("G", d.fieldByName("ID")->value());
        state.execProc();
        d.fieldByName("Figure")->setValue(state.param("R"));
    });
    t.open();
    // ID 1 on the 20th gives 1 * 100 + 20 = 120.
    QCOMPARE(t.fieldByName("Figure")->asInteger(), 120);
    QCOMPARE(calls, t.pageSize()); // one call per row read, not per row of the table
    QVERIFY(t.locate("ID", 250));
    QCOMPARE(t.fieldByName("Figure")->asInteger(), 25020);
    // A new working date: prepared once more, the figures follow at the refresh.
    state.setParam("D", QDate(2026, 12, 21));
    t.refresh();
    QCOMPARE(t.fieldByName("Figure")->asInteger(), 25021);
    // A failing procedure fails the read.
    tdb.exec("insert into T (ID, NAME) values (0, 'zero');");
    // Without deferring, the figures are computed as the rows are read, so moving to the first row
    // already fails: the page that begins with ID 0 cannot be computed.
    QVERIFY_THROWS_EXCEPTION(std::exception, t.first());
}

void TestSqlTable::shouldScrollOnceAfterOpeningNonEmptyTable()
{
    TempDatabase &tdb = *m_numbers;
    SqlTable t;
    t.setDatabase(&tdb.db());
    t.setTableName("T");
    QStringList log;
    // Attached before opening, so the log shows the whole opening with its single afterScroll.
    recordEvents(t, log);
    t.open();
    QCOMPARE(log, (QStringList{"beforeOpen", "afterOpen", "afterScroll"}));
    log.clear();
    t.setFilter("ID<0");
    // Switching the filter on leaves no rows and logs one pair of scroll events. Opening the empty
    // table afterwards must log no afterScroll, since there is no row to arrive at.
    t.setFiltered(true);
    t.close();
    t.open();
    QCOMPARE(log, (QStringList{"beforeScroll", "afterScroll", "beforeClose", "afterClose",
                               "beforeOpen", "afterOpen"}));
}

void TestSqlTable::shouldRefuseUnknownTable()
{
    TempDatabase tdb(QStringLiteral("unknown"));
    SqlTable t;
    t.setDatabase(&tdb.db());
    t.setTableName("NOSUCH");
    QVERIFY_THROWS_EXCEPTION(DatabaseError, t.open());
    QVERIFY(!t.isActive());
    // The name contains a double quote and a further statement. It has to be taken as the name of
    // a table that does not exist, so opening is refused and CLIENT is still listed in the
    // server's system table.
    t.setTableName("CLIENT\"; drop table CLIENT; --");
    QVERIFY_THROWS_EXCEPTION(DatabaseError, t.open());
    QVERIFY(tdb.scalar("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'CLIENT'")
                .toInt() == 1);
}

QTEST_MAIN(TestSqlTable)
#include "tst_sqltable.moc"
