// Live refresh between workstations over the test server: the events the database posts
// reach another attachment once their transaction commits, the data module of a second
// workstation reads its open tables again keeping the current row, a record in edit is left
// alone until posted, and the embedded engine does not listen at all.

#include "data/LiveRefresh.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "data/sql/SchemaScripts.h"
#include "platform/dataset/Field.h"
#include "platform/sql/Database.h"
#include "platform/sql/EventListener.h"
#include "platform/sql/ScriptRunner.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"
#include "tests/fixtures/TempDatabase.h"
#include "tests/fixtures/TestServer.h"

#include <QDate>
#include <QSignalSpy>
#include <QTest>

using namespace sql;

namespace {

// Runs one statement and commits it before returning. The commit matters here: the server delivers
// events only when their transaction commits, so a call on a second connection is what a listening
// workstation hears about.
QVariant run(Database &db, const QString &text, const QVariantList &params = {})
{
    Transaction tr(db);
    tr.start();
    Statement st(db);
    st.prepare(text, &tr);
    for (int i = 0; i < params.size(); ++i)
        st.setParam(i, params.at(i));
    st.execute(tr);
    QVariant value;
    // A select has to be moved to its first row; an insert with a returning clause has its row
    // ready after execute.
    if (st.columnCount() > 0 && (!st.isSelect() || st.next()))
        value = st.value(0);
    st.closeCursor();
    tr.commit();
    return value;
}

// Walks the table's own cursor and then goes back to the ID it started from. Without the return,
// polling with this function would itself move the current row that the refresh test checks
// afterwards.
QStringList clientNames(ds::Dataset &clients)
{
    QStringList names;
    const QVariant at = clients.fieldByName(QStringLiteral("ID"))->value();
    for (clients.first(); !clients.eof(); clients.next())
        names << clients.fieldByName(QStringLiteral("NAME"))->asString();
    clients.locate(QStringLiteral("ID"), at);
    return names;
}

} // namespace

// A macro because QSKIP returns only from the function it is written in.
#define REQUIRE_SERVER()                                                                           \
    do {                                                                                           \
        if (!m_server.available())                                                                 \
            QSKIP(qPrintable(m_server.skipReason()));                                              \
    } while (false)

// The tests share one database and run in the order declared, so rows added by one are still there
// for the next. Consignor 2 owns the good, consignor 3 is the one edited, and 10 and 11 are added
// along the way.
class TestLiveRefresh : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shouldHearEventsAfterCommitOnly();
    void shouldRefreshOpenTablesKeepingCurrentRow();
    void shouldLeaveRecordInEditUntilPosted();
    void shouldNotListenOnEmbeddedFile();

private:
    ConnectParams params() const { return m_server.params(QStringLiteral("shop.fdb")); }
    void openWorkstation(TDM1 &dm);

    TestServer m_server{QStringLiteral(MERCAT_DEFAULT_TEST_SERVER_INFO),
                        QStringLiteral("tst_liverefresh")};
    // Filled by initTestCase; they stay 0 without a server, and then the tests that use them skip.
    int m_good = 0;
    int m_saleOp = 0;
    int m_depart = 0;
};

void TestLiveRefresh::initTestCase()
{
    if (!m_server.available())
        return;
    ScriptRunner::createDatabase(params(), schemaScripts());
    Database db;
    db.attach(params());
    for (int id : {1, 2, 3})
        run(db, QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (?, ?, '1')"),
            {id, QStringLiteral("Комитент %1").arg(id)});
    const int invoice = run(db, QStringLiteral("insert into INVOICE (INVNUMBER, INVDATE, CLIENT) "
                                               "values (1, current_date, 2) returning INVID"))
                            .toInt();
    m_good = run(db,
                 QStringLiteral("insert into GOOD (CLIENTNUMBER, CLIENT, INVOICE, NAME, MEASURE, "
                                "INTEREST, CODE) values (1, 2, ?, 'Ваза', (select min(MEAID) from "
                                "MEASURE), 20, '2-1') returning GOODID"),
                 {invoice})
                 .toInt();
    m_depart = run(db, QStringLiteral("select min(DEPID) from DEPART")).toInt();
    m_saleOp = run(db, QStringLiteral("select OPID from OPERATION where NAME = 'Продажа'")).toInt();
    // Receives 10, which covers the sale of 2 made later.
    run(db,
        QStringLiteral("insert into MOVING (OPERATION, OPDATE, GOOD, DEPART, AMOUNT, PRICE) "
                       "values ((select OPID from OPERATION where NAME = 'Поступление'), "
                       "current_date, ?, ?, 10, 100)"),
        {m_good, m_depart});
}

// Brings up a data module in a fixed order: the global WorkDate first, then the connection, then
// TarnAfterConnect called by hand, and the tables last.
void TestLiveRefresh::openWorkstation(TDM1 &dm)
{
    WorkDate = QDate::currentDate();
    dm.Tarn.attach(params());
    dm.TarnAfterConnect(dm.Tarn);
    dm.OpenTables();
}

void TestLiveRefresh::shouldHearEventsAfterCommitOnly()
{
    REQUIRE_SERVER();
    Database listening;
    listening.attach(params());
    // Listens for two names while the test changes only CLIENT, so that the signal can be checked
    // for naming only what was posted.
    EventListener listener(listening, {QStringLiteral("CLIENT"), QStringLiteral("PRICE")});
    QSignalSpy spy(&listener, &EventListener::posted);
    listener.start();
    QVERIFY(listener.isListening());

    Database other;
    other.attach(params());
    Transaction tr(other);
    tr.start();
    Statement st(other);
    // Setting NAME to itself leaves the data as it was but still counts as an update of two rows.
    // Both belong to one commit, so a single signal is expected.
    st.prepare(QStringLiteral("update CLIENT set NAME = NAME where ID in (1, 3)"), &tr);
    st.execute(tr);
    // qWait keeps the event loop running, so a signal that came too early would be delivered and
    // counted.
    QTest::qWait(500);
    QCOMPARE(spy.count(), 0); // nothing before the commit
    tr.commit();
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 5000);
    QCOMPARE(spy.at(0).at(0).toStringList(), QStringList{QStringLiteral("CLIENT")});

    // Detaching ends the listening without a call from the server into freed memory.
    listening.detach();
    QVERIFY(!listener.isListening());
    // The second connection is still attached and commits another change; the count must stay at
    // 1.
    run(other, QStringLiteral("update CLIENT set NAME = NAME where ID = 1"));
    QTest::qWait(300);
    QCOMPARE(spy.count(), 1);
}

void TestLiveRefresh::shouldRefreshOpenTablesKeepingCurrentRow()
{
    REQUIRE_SERVER();
    TDM1 dm;
    openWorkstation(dm);
    QVERIFY(dm.Live().isListening());
    // Both spies are set up before the other workstation writes, so no signal is missed.
    QSignalSpy totals(&dm, &TDM1::totalsToRecompute);
    QSignalSpy refreshed(&dm.Live(), &LiveRefresh::refreshed);
    QVERIFY(dm.Client.locate(QStringLiteral("ID"), 2));
    QVERIFY(dm.Good.locate(QStringLiteral("GOODID"), m_good));
    // The figure is compared by its difference, so the test does not depend on earlier sales of
    // the good.
    const double soldBefore = dm.Good.fieldByName(QStringLiteral("AmountSaled"))->asFloat();

    // The other workstation takes in a consignor and sells the good.
    Database other;
    other.attach(params());
    // The two inserts are committed separately, so they may arrive as one refresh or as several.
    // That is why only a lower limit is checked at the end.
    run(other, QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (10, 'Новый', '1')"));
    run(other,
        QStringLiteral("insert into MOVING (OPERATION, OPDATE, GOOD, DEPART, AMOUNT, PRICE) "
                       "values (?, current_date, ?, ?, 2, 100)"),
        {m_saleOp, m_good, m_depart});

    QTRY_VERIFY_WITH_TIMEOUT(clientNames(dm.Client).contains(QStringLiteral("Новый")), 1000);
    QTRY_COMPARE_WITH_TIMEOUT(dm.Good.fieldByName(QStringLiteral("AmountSaled"))->asFloat(),
                              soldBefore + 2, 1000);
    // The new consignor is in the table by now, so it has been read again. clientNames goes back
    // to whatever row was current, so a position lost in the refresh would still show here.
    QCOMPARE(dm.Client.fieldByName(QStringLiteral("ID"))->asInteger(), 2);
    QCOMPARE(dm.Good.fieldByName(QStringLiteral("GOODID"))->asInteger(), m_good);
    QTRY_VERIFY(totals.count() > 0);
    QVERIFY(refreshed.count() >= 1);
}

void TestLiveRefresh::shouldLeaveRecordInEditUntilPosted()
{
    REQUIRE_SERVER();
    TDM1 dm;
    openWorkstation(dm);
    QVERIFY(dm.Client.locate(QStringLiteral("ID"), 3));
    dm.Client.edit();
    dm.Client.fieldByName(QStringLiteral("NAME"))->setValue(QStringLiteral("Правка"));
    QSignalSpy refreshed(&dm.Live(), &LiveRefresh::refreshed);

    Database other;
    other.attach(params());
    run(other, QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (11, 'Пока в правке', "
                              "'1')"));
    // As long as the previous test allows a refresh to arrive, so a count of 0 means it was held
    // back and not merely late.
    QTest::qWait(1000);
    QCOMPARE(refreshed.count(), 0);
    QCOMPARE(dm.Client.state(), ds::DatasetState::Edit);
    QCOMPARE(dm.Client.fieldByName(QStringLiteral("NAME"))->asString(), QStringLiteral("Правка"));
    QCOMPARE(dm.Client.fieldByName(QStringLiteral("ID"))->asInteger(), 3);

    // Posting ends the edit, and the refresh that was held back can run. The new row must now
    // appear without any further change from the other connection.
    dm.Client.post();
    QTRY_COMPARE_WITH_TIMEOUT(refreshed.count(), 1, 1000);
    QVERIFY(clientNames(dm.Client).contains(QStringLiteral("Пока в правке")));
    QCOMPARE(dm.Client.fieldByName(QStringLiteral("ID"))->asInteger(), 3);
    // Read through the other connection, this shows that the edited name reached the database and
    // was not replaced by the refresh.
    QCOMPARE(run(other, QStringLiteral("select NAME from CLIENT where ID = 3")).toString(),
             QStringLiteral("Правка"));
}

// Uses a temporary file and no server, so it also runs where the other tests skip.
void TestLiveRefresh::shouldNotListenOnEmbeddedFile()
{
    TempDatabase file(QStringLiteral("embedded"));
    // Closes the fixture's own connection before the data module attaches to the same file.
    file.db().detach();
    TDM1 dm;
    WorkDate = QDate::currentDate();
    dm.Tarn.attach(file.params());
    dm.TarnAfterConnect(dm.Tarn);
    dm.OpenTables();
    // Shows that the module really started; otherwise the absence of a listener would mean
    // nothing.
    QVERIFY(dm.Client.isActive());
    QVERIFY(!dm.Live().isListening());
}

QTEST_GUILESS_MAIN(TestLiveRefresh)
#include "tst_liverefresh.moc"
