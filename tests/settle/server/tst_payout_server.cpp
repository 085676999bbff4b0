// Two workstations recording the payout of the same consignor and period on one Firebird
// server never pay a sale twice: one that pays while the other holds the sales is refused
// with a clear message, one that comes after finds nothing due (or, having shown a statement,
// is refused); a program killed in the middle of a payout leaves no sale paid.

#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "data/sql/SchemaScripts.h"
#include "platform/errors/EAnyError.h"
#include "platform/sql/Database.h"
#include "platform/sql/ScriptRunner.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"
#include "settle/RecordPayout.h"
#include "tests/db/DbTestEnv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QtTest>
#include <memory>
#include <signal.h>
#include <thread>

namespace {

// A macro rather than a function, because QSKIP returns from the function it stands in. It has to
// come first in a test: without a server init() returns early and m_admin stays null.
#define REQUIRE_SERVER()                                                                           \
    do {                                                                                           \
        if (!m_skipReason.isEmpty())                                                               \
            QSKIP(qPrintable(m_skipReason));                                                       \
    } while (false)

// The period takes in the sales that init() makes, from 10.04 to 05.08.2002; its last day also
// serves as the working date.
const QDate kFrom(2002, 2, 1);
const QDate kTo(2002, 8, 31);

// Runs one statement in a transaction of its own and commits it before returning, so the other
// connections can see the result. If the statement throws, the commit is not reached; held() in
// the last test relies on that exception.
QList<QVariantList> run(sql::Database &db, const QString &text, const QVariantList &params = {})
{
    sql::Transaction tr(db);
    tr.start();
    sql::Statement st(db);
    st.prepare(text, &tr);
    for (int i = 0; i < params.size(); ++i)
        st.setParam(i, params.at(i));
    st.execute(tr);
    QList<QVariantList> rows;
    // A select is read to its end, a statement with "returning" gives its single row, and a plain
    // insert or update gives an empty list.
    if (st.isSelect()) {
        while (st.next())
            rows << st.row();
    } else if (st.columnCount() > 0) {
        rows << st.row();
    }
    st.closeCursor();
    tr.commit();
    return rows;
}

// Gives the first column of the first row, or an invalid QVariant when nothing was found.
QVariant scalar(sql::Database &db, const QString &text, const QVariantList &params = {})
{
    const auto rows = run(db, text, params);
    return rows.isEmpty() ? QVariant() : rows.first().value(0);
}

} // namespace

// Qt Test runs init() and cleanup() around each test slot. The helpers stand in the plain private
// section so that they are not taken for tests. m_admin is a connection apart from the
// workstations: it fills the shop and later looks at it from outside.
class TestPayoutServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shouldRefuseSecondPayoutWhileFirstHoldsTheSales();
    void shouldFindNothingDueAfterOtherWorkstationPaid();
    void shouldLeaveNoSalePaidWhenProgramIsKilledMidPayout();

private:
    QStringList paidSales();
    std::unique_ptr<TDM1> workstation();

    std::unique_ptr<DbTestEnv> m_env;
    // Non-empty means that there is no usable server.
    QString m_skipReason;
    QHash<QString, QString> m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
    sql::ConnectParams m_params;
    std::unique_ptr<sql::Database> m_admin;
    std::vector<std::unique_ptr<TDM1>> m_workstations;
    int m_fileNumber = 0;
};

void TestPayoutServer::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    m_env = std::make_unique<DbTestEnv>();
    QString infoPath = qEnvironmentVariable("MERCAT_TEST_SERVER_INFO");
    // The environment variable takes precedence over the path compiled in.
    if (infoPath.isEmpty())
        infoPath = QStringLiteral(MERCAT_DEFAULT_TEST_SERVER_INFO);
    QFile file(infoPath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_skipReason = QStringLiteral("no test server: %1 is missing (scripts/server.sh "
                                      "start-test starts one)")
                           .arg(infoPath);
        return;
    }
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Splitting at the first "=" lets a value contain further ones; blank lines and lines that
        // begin with "=" are passed over.
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            m_server.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    const qint64 pid = m_server.value(QStringLiteral("MERCAT_TEST_SERVER_PID")).toLongLong();
    // Signal 0 delivers nothing and just tells whether the process can be signalled. A missing or
    // malformed number reads as 0 and has to be ruled out first, because kill() takes 0 and
    // negative numbers as process groups.
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0) {
        m_skipReason =
            QStringLiteral("no test server: the one %1 names is not running").arg(infoPath);
        return;
    }
    // The directory lies under the server's own one because it is the server process that opens
    // the database files.
    m_dir =
        std::make_unique<QTemporaryDir>(m_server.value(QStringLiteral("MERCAT_TEST_SERVER_DIR")) +
                                        QStringLiteral("/tst_payout_XXXXXX"));
    QVERIFY(m_dir->isValid());
}

void TestPayoutServer::init()
{
    if (!m_skipReason.isEmpty())
        return;
    // A shop of its own for every test: consignor 1 sold 2 kettles at 100 and 3 irons at 200
    // (15 %), consignor 2 a table at 50 (20 %).
    m_params = sql::ConnectParams();
    // Gives "host/port:path", with the path as the server sees it. The growing number gives each
    // test a new file: shop1.fdb, shop2.fdb and so on.
    m_params.serverName =
        QStringLiteral("%1/%2:%3")
            .arg(m_server.value(QStringLiteral("MERCAT_TEST_SERVER_HOST")),
                 m_server.value(QStringLiteral("MERCAT_TEST_SERVER_PORT")),
                 m_dir->filePath(QStringLiteral("shop%1.fdb").arg(++m_fileNumber)));
    m_params.user = m_server.value(QStringLiteral("MERCAT_TEST_SERVER_USER"));
    m_params.password = m_server.value(QStringLiteral("MERCAT_TEST_SERVER_PASSWORD"));
    sql::ScriptRunner::createDatabase(m_params, schemaScripts());
    m_admin = std::make_unique<sql::Database>();
    m_admin->attach(m_params);
    sql::Database &db = *m_admin;
    // Operation ids are assigned by the schema scripts, so they are looked up by name.
    const auto op = [&db](const char *name) {
        return scalar(db, QStringLiteral("select OPID from OPERATION where NAME = ?"),
                      {QString::fromUtf8(name)});
    };
    const QVariant receipt = op("Поступление");
    const QVariant sale = op("Продажа");
    const QVariant depart = scalar(db, QStringLiteral("select min(DEPID) from DEPART"));
    const QVariant unit = scalar(db, QStringLiteral("select min(MEAID) from MEASURE"));
    const QDate received(2002, 3, 1);
    struct Good
    {
        int client;
        int number;
        const char *name;
        int interest;
        double price;
        double sold;
        QDate day;
    };
    for (const Good &g : {Good{1, 1, "Чайник", 15, 100, 2, QDate(2002, 4, 10)},
                          Good{1, 2, "Утюг", 15, 200, 3, QDate(2002, 8, 5)},
                          Good{2, 1, "Стол", 20, 50, 1, QDate(2002, 6, 20)}}) {
        // The consignor and the invoice are created with a consignor's first good, so number 1 has
        // to come before the others in the list: the kettle creates them for consignor 1, and the
        // irons reuse them.
        if (g.number == 1) {
            run(db, QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (?, ?, '1')"),
                {g.client, QStringLiteral("Комитент %1").arg(g.client)});
            run(db,
                QStringLiteral("insert into INVOICE (INVID, INVNUMBER, INVDATE, CLIENT) "
                               "values (null, 1, ?, ?)"),
                {received, g.client});
        }
        // Finding the invoice by consignor alone works because each has exactly one.
        const QVariant invoice =
            scalar(db, QStringLiteral("select INVID from INVOICE where CLIENT = ?"), {g.client});
        const QVariant good =
            scalar(db,
                   QStringLiteral("insert into GOOD (GOODID, CLIENTNUMBER, CLIENT, INVOICE, NAME, "
                                  "MEASURE, INTEREST, CODE) values (null, ?, ?, ?, ?, ?, ?, ?) "
                                  "returning GOODID"),
                   {g.number, g.client, invoice, QString::fromUtf8(g.name), unit, g.interest,
                    QStringLiteral("%1-%2").arg(g.client).arg(g.number)});
        const QString move =
            QStringLiteral("insert into MOVING (MOVID, OPERATION, OPDATE, GOOD, "
                           "DEPART, AMOUNT, PRICE) values (null, ?, ?, ?, ?, ?, ?)");
        // The sold quantity goes in positive, like the received one, although sales are later
        // picked out by AMOUNT < 0.
        run(db, move, {receipt, received, good, depart, 10, g.price});
        run(db, move, {sale, g.day, good, depart, g.sold, g.price});
    }
}

// Also runs after a skipped test, when m_admin was never made. The workstations are locals of the
// test functions and are gone by now.
void TestPayoutServer::cleanup()
{
    m_workstations.clear();
    if (m_admin && m_admin->isConnected())
        m_admin->detach();
    m_admin.reset();
}

// Each call opens a connection of its own, so two modules in one process look like two
// workstations to the server. WorkDate is shared by them all and is set before the tables are
// opened.
std::unique_ptr<TDM1> TestPayoutServer::workstation()
{
    WorkDate = kTo;
    auto dm = std::make_unique<TDM1>();
    dm->Tarn.attach(m_params);
    dm->TarnAfterConnect(dm->Tarn);
    dm->OpenTables();
    return dm;
}

// Reads through m_admin in a new transaction, so sales that are marked but not committed do not
// appear. The sums are the consignor's shares: 2 * 100 less 15 % is 170, 3 * 200 less 15 % is 510.
QStringList TestPayoutServer::paidSales()
{
    QStringList out;
    for (const QVariantList &r :
         run(*m_admin, QStringLiteral("select G.NAME, M.PAYDATE, M.PAYSUM from MOVING M join GOOD "
                                      "G on G.GOODID = M.GOOD where M.PAYDATE is not null order "
                                      "by M.MOVID")))
        out << QStringLiteral("%1 %2 %3")
                   .arg(r.at(0).toString(), r.at(1).toDate().toString(QStringLiteral("dd.MM")))
                   .arg(r.at(2).toDouble());
    return out;
}

void TestPayoutServer::shouldRefuseSecondPayoutWhileFirstHoldsTheSales()
{
    REQUIRE_SERVER();
    auto first = workstation();
    auto second = workstation();
    // The first workstation is in the middle of its payout: the sales are marked, not yet
    // committed; it commits half a second later.
    first->Tarn.beginTransaction();
    const PayoutFigures held = RecordPayout(*first, 1, kFrom, kTo, QDate(2002, 8, 30));
    QCOMPARE(held.sales, 2);
    // Until the join, the first workstation's connection is left to this thread alone.
    std::thread commitLater([&first] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        first->Tarn.commit();
    });
    // The timeout has to outlast the 500 ms hold, so that the second payout learns how the first
    // ended instead of giving up early.
    second->Tarn.setLockTimeout(20);
    QString refusal;
    QElapsedTimer waited;
    waited.start();
    try {
        RecordPayout(*second, 1, kFrom, kTo, QDate(2002, 8, 31));
    } catch (const EAnyError &e) {
        refusal = e.message();
    }
    // Joined before the checks: a failed check returns from the test, and destroying a thread that
    // is still joinable terminates the program. The thread also uses first, which must still be
    // alive.
    commitLater.join();
    // The second waited for the first and was refused, not paid again.
    QVERIFY2(refusal.startsWith(QStringLiteral("Эти продажи в это же время выплачивает другое "
                                               "рабочее место.")),
             qPrintable(refusal));
    // Shows that the second payout really blocked. The limit is below 500 because the thread
    // starts counting before the stopwatch does.
    QVERIFY(waited.elapsed() >= 400);
    QVERIFY(!second->Tarn.inTransaction());
    // The date tells who paid: the second workstation would have written 31.08.
    QCOMPARE(paidSales(),
             QStringList({QStringLiteral("Чайник 30.08 170"), QStringLiteral("Утюг 30.08 510")}));
}

void TestPayoutServer::shouldFindNothingDueAfterOtherWorkstationPaid()
{
    REQUIRE_SERVER();
    auto first = workstation();
    auto second = workstation();
    // The second has shown its statement: two sales, 680.
    const PayoutFigures listed = StatementFigures(*second, 1, kFrom, kTo);
    QCOMPARE(listed.sales, 2);
    QCOMPARE(listed.sum, 680.0);
    const PayoutFigures paid = RecordPayout(*first, 1, kFrom, kTo, QDate(2002, 8, 30));
    QVERIFY(paid == listed);
    // Its payout after the statement is refused; without a statement it finds nothing due.
    QVERIFY_THROWS_EXCEPTION(EAnyError,
                             RecordPayout(*second, 1, kFrom, kTo, QDate(2002, 8, 31), listed));
    // The same call without the listed figures does not throw; it reports zero sales.
    QCOMPARE(RecordPayout(*second, 1, kFrom, kTo, QDate(2002, 8, 31)).sales, 0);
    QCOMPARE(paidSales(),
             QStringList({QStringLiteral("Чайник 30.08 170"), QStringLiteral("Утюг 30.08 510")}));
}

void TestPayoutServer::shouldLeaveNoSalePaidWhenProgramIsKilledMidPayout()
{
    REQUIRE_SERVER();
    // Another program pays consignor 1 and is killed before it commits. The password goes to
    // it in its environment, never on its command line.
    QProcess isql;
    // Starting from the system environment keeps PATH, which is needed to find isql-fb. ISC_USER
    // and ISC_PASSWORD are the variables the Firebird client reads its login from.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), m_params.user);
    env.insert(QStringLiteral("ISC_PASSWORD"), m_params.password);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    isql.setProcessEnvironment(env);
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), m_params.serverName});
    QVERIFY(isql.waitForStarted());
    // No commit is sent and the input stays open, so isql sits waiting with its transaction
    // active. The date 29.08 is used by no other payout here, so a trace of this one would stand
    // out.
    isql.write("set transaction read write wait isolation level read committed record_version;\n"
               "execute procedure PAYMENT(1, null, null, '2002-08-29');\n");
    // Once it has marked the sales (not committed), a write to one of them conflicts.
    const auto held = [this] {
        // With no lock timeout the probe fails at once instead of waiting for isql. Before isql
        // has marked the sales the update goes through, changes no value and gives false.
        m_admin->setLockTimeout(0);
        try {
            // The marked sales still match "PAYDATE is null", because an uncommitted change is
            // invisible to this connection; the attempt to write them is what raises the conflict.
            run(*m_admin, QStringLiteral("update MOVING set PAYSUM = PAYSUM where PAYDATE is null "
                                         "and AMOUNT < 0"));
            return false;
        } catch (const sql::SqlError &e) {
            return e.isUpdateConflict();
        }
    };
    QTRY_VERIFY_WITH_TIMEOUT(held(), 20000);
    // A killed process can neither commit nor roll back by itself, so the clean-up is left to the
    // server.
    isql.kill();
    QVERIFY(isql.waitForFinished());
    // The server rolls the dead program's work back.
    QTRY_VERIFY_WITH_TIMEOUT(!held(), 20000);
    // Needed besides held(): the locks would be gone after a commit too, and just the missing
    // PAYDATE tells a rollback from that.
    QVERIFY(paidSales().isEmpty());
    auto ws = workstation();
    // Both sales can be paid again in the normal way, so the broken payout left nothing behind
    // that blocks them.
    QCOMPARE(RecordPayout(*ws, 1, kFrom, kTo, QDate(2002, 8, 31)).sales, 2);
    QCOMPARE(paidSales(),
             QStringList({QStringLiteral("Чайник 31.08 170"), QStringLiteral("Утюг 31.08 510")}));
}

QTEST_MAIN(TestPayoutServer)
#include "tst_payout_server.moc"
