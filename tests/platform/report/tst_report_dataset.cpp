// The report's walk of real data: a query of a temporary Firebird database made from the
// program's scripts, printed in groups, against the server's own rows; a clone walked while
// the table a window shows stays where it was and hears nothing.
#include "ReportTestBed.h"

#include "platform/dataset/CloneTable.h"
#include "platform/dataset/DataLink.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/SqlQuery.h"
#include "platform/dataset/SqlTable.h"
#include "platform/report/Preparer.h"
#include "tests/fixtures/TempDatabase.h"

#include <QSignalSpy>
#include <QtTest>

using namespace report;
using namespace reporttest;

namespace {

// The order keeps the goods of one client together, as the grouping needs. expectedTexts reads the
// columns by index, so CLIENT must stay first, NAME third and INTEREST fourth.
const char *const kGoodsSql = "select CLIENT, CLIENTNUMBER, NAME, INTEREST from GOOD "
                              "order by CLIENT, CLIENTNUMBER";

// Three consignors with 40, 1 and 25 goods.
void fillShop(TempDatabase &tdb)
{
    const QList<QPair<int, int>> clients{{1, 40}, {2, 1}, {3, 25}};
    // Runs on across the clients, so GOODID goes from 1 to 66 while CLIENTNUMBER starts again at 1
    // for each client.
    int id = 0;
    for (const auto &[client, count] : clients) {
        // The invoice takes the client's number as its own key, which lets the goods below use one
        // value for both CLIENT and INVOICE.
        tdb.exec(
            QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (%1, 'Комитент %1', "
                           "'1');"
                           "insert into INVOICE (INVID, INVNUMBER, CLIENT) values (%1, 1, %1);")
                .arg(client));
        for (int n = 1; n <= count; ++n) {
            ++id;
            // INTEREST runs from 10 to 29 and wraps: n = 19 gives 29, n = 20 gives 10.
            // Neighbouring rows therefore differ, and a skipped or repeated row would change the
            // printed list.
            tdb.exec(QStringLiteral("insert into GOOD (GOODID, CLIENTNUMBER, CLIENT, INVOICE, "
                                    "NAME, MEASURE, INTEREST, CODE) values (%1, %2, %3, %3, "
                                    "'Товар %3-%2', (select min(MEAID) from MEASURE), %4, "
                                    "'%3-%2');")
                         .arg(id)
                         .arg(n)
                         .arg(client)
                         .arg(10 + n % 20));
        }
    }
}

// Only group and detail bands get elements, so the texts of all pages can be joined and compared
// with expectedTexts without page headers or footers between them. The order of the elements here
// must match the order in which expectedTexts appends.
ReportForm goodsByClient()
{
    ReportForm form;
    form.title = QStringLiteral("Товары комитентов");
    ReportGroup &g = form.addGroup(QStringLiteral("CLIENT"));
    g.header = ReportBand(BandKind::GroupHeader, 6);
    g.header.add(ReportElement::computed({0, 0, 100, 5}, [](const ReportContext &c) {
        return QVariant(QStringLiteral("Комитент: %1").arg(c.value("CLIENT").toInt()));
    }));
    g.footer = ReportBand(BandKind::GroupFooter, 6);
    g.footer.add(ReportElement::label({0, 0, 40, 5}, "Итого:"));
    g.footer.add(ReportElement::count({50, 0, 20, 5}).resetting());
    g.footer.add(ReportElement::sum({80, 0, 20, 5}, "INTEREST").resetting());
    form.detail.add(ReportElement::field({0, 0, 100, 5}, "NAME"));
    form.detail.add(ReportElement::field({110, 0, 20, 5}, "INTEREST"));
    return form;
}

// What the report must print, made from the server's rows.
QStringList expectedTexts(const QList<QVariantList> &rows)
{
    QStringList out;
    // -1 means that no client has been met yet, so real client numbers must not be negative.
    int client = -1, count = 0, sum = 0;
    // Closes a group and clears its totals, as the resetting() elements of the form do.
    auto footer = [&] {
        out << "Итого:" << QString::number(count) << QString::number(sum);
        count = sum = 0;
    };
    for (const QVariantList &r : rows) {
        if (r[0].toInt() != client) {
            // The footer of the previous client comes before the new header; the first row has no
            // group to close.
            if (client >= 0)
                footer();
            client = r[0].toInt();
            out << QStringLiteral("Комитент: %1").arg(client);
        }
        out << r[2].toString() << r[3].toString();
        ++count;
        sum += r[3].toInt();
    }
    // No change of client follows the last group, so it is closed here. Without rows the list
    // stays empty.
    if (client >= 0)
        footer();
    return out;
}

// Counts three kinds of notification in one number, so a single comparison with zero covers them
// together.
class CountingLink : public ds::DataLink
{
public:
    int heard = 0;
    void dataSetScrolled(int) override { ++heard; }
    void dataSetChanged() override { ++heard; }
    void recordChanged(ds::Field *) override { ++heard; }
};

} // namespace

class TestReportDataset : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shouldPrintEveryRowOfQueryOnceInGroups();
    void shouldPrintNoPagesForQueryWithoutRows();
    void shouldWalkCloneAndLeaveTheWindowsTableAlone();

private:
    std::unique_ptr<TempDatabase> m_db;
};

void TestReportDataset::initTestCase()
{
    // Qt Test calls this once before the tests, which share the database and only read from it.
    m_db = std::make_unique<TempDatabase>(QStringLiteral("report"));
    fillShop(*m_db);
}

void TestReportDataset::shouldPrintEveryRowOfQueryOnceInGroups()
{
    ds::SqlQuery query;
    query.setDatabase(&m_db->db());
    query.setSql(QString::fromLatin1(kGoodsSql));
    // 66 rows make ten fetches, the last of 3 rows, and the 40 goods of the first client do not
    // end on a fetch boundary.
    query.setPageSize(7); // the walk reads ahead across several pages of rows
    query.open();
    Preparer preparer(goodsByClient(), &query);
    QSignalSpy finished(&preparer, &Preparer::finished);
    preparer.start();
    // wait() runs the event loop and counts only signals that arrive during the call, so the work
    // must not end inside start().
    QVERIFY(finished.wait(20000));
    QStringList printed;
    for (const QStringList &page : allTexts(*preparer.report()))
        printed += page;
    QCOMPARE(printed, expectedTexts(m_db->rows(QString::fromLatin1(kGoodsSql))));
    // At least one page break must fall within the data, or the joining of pages would prove
    // nothing.
    QVERIFY(preparer.report()->pageCount() >= 2);
}

void TestReportDataset::shouldPrintNoPagesForQueryWithoutRows()
{
    ds::SqlQuery query;
    query.setDatabase(&m_db->db());
    query.setSql("select CLIENT, CLIENTNUMBER, NAME, INTEREST from GOOD where CLIENT = :C");
    // fillShop makes clients 1 to 3 only, so no row matches.
    query.setParam("C", 999);
    query.open();
    QCOMPARE(prepare(goodsByClient(), &query)->pageCount(), 0);
}

void TestReportDataset::shouldWalkCloneAndLeaveTheWindowsTableAlone()
{
    ds::SqlTable table;
    table.setDatabase(&m_db->db());
    table.setTableName("GOOD");
    // The same order as in kGoodsSql, because the rows printed from the clone are compared with
    // that query.
    table.setIndexFieldNames("CLIENT;CLIENTNUMBER");
    table.open();
    // Away from the first row, so that a walk which moved the table or sent it back to the start
    // would change GOODID.
    table.moveBy(5);
    const QVariant before = table.value("GOODID");
    ds::DataSource source;
    source.setDataset(&table);
    CountingLink link;
    // Attached after the move, so the count covers only what happens from here on.
    link.setDataSource(&source);

    ds::CloneTable clone;
    clone.setSourceTable(&table);
    clone.open();
    const auto report = prepare(goodsByClient(), &clone);
    QStringList printed;
    for (const QStringList &page : allTexts(*report))
        printed += page;
    QCOMPARE(printed, expectedTexts(m_db->rows(QString::fromLatin1(kGoodsSql))));
    QCOMPARE(table.value("GOODID"), before);
    QCOMPARE(link.heard, 0);
}

QTEST_MAIN(TestReportDataset)
#include "tst_report_dataset.moc"
