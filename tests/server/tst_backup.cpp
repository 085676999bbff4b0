// Backup and restore through the services API: a backup of a shop database restored into a
// new file gives the same rows, for a file this process holds open with its own engine and
// for a database on the test server; a restore never overwrites a file that is there.

#include "data/sql/SchemaScripts.h"
#include "platform/sql/BackupService.h"
#include "platform/sql/Database.h"
#include "platform/sql/ScriptRunner.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"
#include "tests/fixtures/TempDatabase.h"
#include "tests/fixtures/TestServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace sql;

namespace {

// Runs one statement in a transaction of its own and returns the first column of its first row, or
// an invalid QVariant when there is none. An SqlError thrown on the way skips the commit and
// reaches the caller, which the refusal check in shouldRestoreSameRows relies on.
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
    // A select has to be moved onto its first row before a value can be read. An "insert ...
    // returning" has columns but is no select, so its value is read right after execute.
    if (st.columnCount() > 0 && (!st.isSelect() || st.next()))
        value = st.value(0);
    st.closeCursor();
    tr.commit();
    return value;
}

// Every row of the shop's tables as text, table by table in key order.
QStringList contents(Database &db)
{
    QStringList out;
    // STOCK is ordered by GOOD alone, which gives a fixed order as long as a good lies in one
    // department, as fillShop leaves it. Joining with a null gives null in SQL, so such a row
    // would appear as an empty string.
    for (const QString &query :
         {QStringLiteral("select ID || '|' || NAME from CLIENT order by ID"),
          QStringLiteral("select GOODID || '|' || NAME || '|' || CODE from GOOD order by GOODID"),
          QStringLiteral("select MOVID || '|' || GOOD || '|' || AMOUNT || '|' || PRICE from "
                         "MOVING order by MOVID"),
          QStringLiteral("select GOOD || '|' || DEPART || '|' || AMOUNT from STOCK order by GOOD"),
          QStringLiteral("select PRICEID || '|' || GOOD || '|' || PRICE from PRICE order by "
                         "PRICEID"),
          QStringLiteral("select DBCODE || '|' || VERSION from R_VERSION")}) {
        Statement st(db);
        st.prepare(query);
        st.execute(db.readTransaction());
        while (st.next())
            out << st.value(0).toString();
        st.closeCursor();
        // Closes the table even when it gave no rows, so equal lists also mean that the rows
        // belong to the same tables.
        out << QStringLiteral("--");
    }
    return out;
}

// Inserts in order of dependence: the goods need the INVID returned for the invoice, and each
// movement needs the GOODID returned for its good. Operations, departments and measures are only
// looked up, so the schema scripts have to supply them.
void fillShop(Database &db)
{
    for (int id : {1, 2})
        run(db, QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (?, ?, '1')"),
            {id, QStringLiteral("Комитент «%1»").arg(id)});
    const int invoice = run(db, QStringLiteral("insert into INVOICE (INVNUMBER, INVDATE, CLIENT) "
                                               "values (1, current_date, 2) returning INVID"))
                            .toInt();
    // Good n gets the code 2-n and a receipt of n * 2 pieces: 2, 4 and 6. The refusal expected in
    // shouldRestoreSameRows counts on the 2 pieces of the first good.
    for (int n = 1; n <= 3; ++n) {
        const int good =
            run(db,
                QStringLiteral("insert into GOOD (CLIENTNUMBER, CLIENT, INVOICE, NAME, MEASURE, "
                               "INTEREST, CODE) values (?, 2, ?, ?, (select min(MEAID) from "
                               "MEASURE), 20, ?) returning GOODID"),
                {n, invoice, QStringLiteral("Товар №%1").arg(n), QStringLiteral("2-%1").arg(n)})
                .toInt();
        run(db,
            QStringLiteral("insert into MOVING (OPERATION, OPDATE, GOOD, DEPART, AMOUNT, PRICE) "
                           "values ((select OPID from OPERATION where NAME = 'Поступление'), "
                           "current_date, ?, (select min(DEPID) from DEPART), ?, 150.5)"),
            {good, n * 2});
    }
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    void shouldRestoreSameRows_data();
    void shouldRestoreSameRows();
    void shouldNotRestoreOverExistingFile();

private:
    TestServer m_server{QStringLiteral(MERCAT_DEFAULT_TEST_SERVER_INFO),
                        QStringLiteral("tst_backup")};
};

void TestBackup::shouldRestoreSameRows_data()
{
    QTest::addColumn<bool>("onServer");
    QTest::newRow("embedded file held open") << false;
    QTest::newRow("server") << true;
}

void TestBackup::shouldRestoreSameRows()
{
    QFETCH(bool, onServer);
    // Tested before anything is created; the skip ends this data row only, and the embedded one
    // still runs.
    if (onServer && !m_server.available())
        QSKIP(qPrintable(m_server.skipReason()));
    QTemporaryDir files;
    QVERIFY(files.isValid());
    // Declared outside the branch and before db, so the temporary database outlives the connection
    // to it. It stays null in the server row.
    std::unique_ptr<TempDatabase> local;
    ConnectParams params;
    QString folder;
    if (onServer) {
        params = m_server.params(QStringLiteral("shop.fdb"));
        ScriptRunner::createDatabase(params, schemaScripts());
        // The backup goes beside the server's database, in a folder that this process must see
        // too, since QFile::exists looks for the file there.
        folder = QFileInfo(m_server.path(QStringLiteral("shop.fdb"))).path();
    } else {
        local = std::make_unique<TempDatabase>(QStringLiteral("shop"));
        params = local->params();
        folder = files.path();
    }
    Database db;
    db.attach(params);
    fillShop(db);
    const QStringList before = contents(db);

    // The database stays attached throughout, as the program holds it.
    const QString backupFile = folder + QStringLiteral("/shop.fbk");
    QStringList lines;
    BackupService service(params);
    service.backup(backupFile, [&lines](const QString &line) {
        lines << line;
        return true;
    });
    QVERIFY(QFile::exists(backupFile));
    QVERIFY2(
        lines.join(QLatin1Char('\n')).contains(QStringLiteral("writing data for table MOVING")),
        qPrintable(lines.join(QLatin1Char('\n'))));

    const QString restored = folder + QStringLiteral("/restored.fdb");
    service.restore(backupFile, restored);
    ConnectParams copy = params;
    // Only the location differs from the source's parameters: address, colon and path for the
    // server, the bare path for the embedded engine.
    copy.serverName = onServer ? m_server.address() + QLatin1Char(':') + restored : restored;
    Database check;
    check.attach(copy);
    QCOMPARE(contents(check), before);
    // The restored database keeps its rules.
    QString refusal;
    // The lowest GOODID is the good with 2 pieces, so selling 100 must be refused by rules
    // restored along with the rows. If the insert went through, refusal would stay empty and the
    // check below would fail.
    try {
        run(check, QStringLiteral("insert into MOVING (OPERATION, OPDATE, GOOD, DEPART, AMOUNT, "
                                  "PRICE) values ((select OPID from OPERATION where NAME = "
                                  "'Продажа'), current_date, (select min(GOODID) from GOOD), "
                                  "(select min(DEPID) from DEPART), 100, 1)"));
    } catch (const SqlError &e) {
        refusal = e.message();
    }
    QVERIFY2(refusal.contains(QStringLiteral("Имеется 2 шт., нельзя списать 100.")),
             qPrintable(refusal));
    check.drop();
}

void TestBackup::shouldNotRestoreOverExistingFile()
{
    TempDatabase local(QStringLiteral("shop"));
    QTemporaryDir files;
    QVERIFY(files.isValid());
    const QString backupFile = files.filePath(QStringLiteral("shop.fbk"));
    BackupService service(local.params());
    service.backup(backupFile);
    TempDatabase other(QStringLiteral("other"));
    // A marker row that the backed-up database does not have, so a replaced file would show.
    run(other.db(), QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (5, 'Свой', '1')"));
    try {
        service.restore(backupFile, other.path());
        QFAIL("a restore replaced a database that was there");
    } catch (const SqlError &e) {
        QVERIFY(!e.message().isEmpty());
    }
    // The exception alone does not prove the file was left as it was; reading the marker back
    // through the connection still open does.
    QCOMPARE(run(other.db(), QStringLiteral("select NAME from CLIENT where ID = 5")).toString(),
             QStringLiteral("Свой"));
}

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
