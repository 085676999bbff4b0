/*
 * Times the move from one consignor to the next, first with the window open and then on the data
 * module alone. A separate connection picks the consignors and is closed before the data module
 * attaches. Each measured step starts from the consignor before the wanted one, so that a single
 * next() makes the switch; the positioning stays outside the timer. Checks after each windowed
 * switch throw if the expected data did not arrive, so a run that showed nothing cannot pass as a
 * fast one.
 */
#include "bench/clientlist/ClientListBench.h"

#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "goods/TFormClientList.h"
#include "platform/controls/DBText.h"
#include "platform/dataset/Field.h"
#include "platform/sql/Statement.h"

#include "tests/fixtures/FormPart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace bench {

namespace {

// Counts in nanoseconds and divides, which keeps fractions of a millisecond: 2,500,000 ns gives
// 2.5.
double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

sql::ConnectParams paramsOf(const QString &path)
{
    sql::ConnectParams p;
    p.serverName = path;
    p.user = QStringLiteral("SYSDBA");
    return p;
}

// What the user waits for after the scroll: the queued work of the window done and the whole
// window painted (the grids ask for their visible rows while they paint).
void settle(QWidget &window)
{
    QCoreApplication::processEvents();
    window.repaint();
}

} // namespace

// Nearest-rank percentile over a sorted copy, so the samples keep their order of measuring. With
// 200 samples, 50 gives the 100th value and 99 the 198th. Rank 0 is raised to 1, so percentile(0)
// is the minimum and percentile(100) the maximum. Without samples the result is -1.
double Timing::percentile(double p) const
{
    if (ms.empty())
        return -1;
    std::vector<double> v = ms;
    std::sort(v.begin(), v.end());
    const size_t rank = size_t(std::ceil(p / 100.0 * double(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

ClientListBench::ClientListBench(const ClientListOptions &options) : m_options(options) {}

void ClientListBench::findConsignors()
{
    sql::Database db;
    db.attach(paramsOf(m_options.databasePath));
    sql::Statement st(db);
    // Five consignors with nearest to 200 goods, and the consignor before each.
    st.prepare(QStringLiteral(
        "select first 5 G.CLIENT, count(*), (select max(C.ID) from CLIENT C where C.ID < "
        "G.CLIENT) from GOOD G group by G.CLIENT order by abs(count(*) - 200), G.CLIENT"));
    st.execute(db.readTransaction());
    // The columns come as id, count, previous, while the struct is filled as previous, id, goods;
    // hence the indexes 2, 0, 1. Ties in the count are ordered by client number, so the same data
    // gives the same choice.
    while (st.next())
        m_consignors << Consignor{st.value(2).toInt(), st.value(0).toInt(), st.value(1).toInt()};
    st.closeCursor();
    db.detach();
    if (m_consignors.isEmpty())
        throw std::runtime_error("no consignor with goods in the database");
}

std::vector<Timing> ClientListBench::run()
{
    // Set before the data module is created and its tables are opened, so that they never work
    // with another date.
    WorkDate = m_options.workDate;
    findConsignors();

    TDM1 dm;
    dm.Tarn.attach(paramsOf(m_options.databasePath));
    dm.TarnAfterConnect(dm.Tarn);
    dm.OpenTables();

    Timing shown;
    shown.name = QStringLiteral("switch to the next consignor: his goods and figures shown");
    shown.targetMs = 50;
    Timing module;
    module.name = QStringLiteral("the same, data module only (no window open)");

    int visibleRows = 0;
    int rowsRead = 0;
    {
        // The window lives in this block only: the second series below must run with no window
        // attached to the data module.
        auto window = std::make_unique<TFormClientList>(nullptr, dm);
        window->resize(1024, 700);
        window->show();
        dm.ClientAfterScroll();
        // Brings the window to a finished state once before the measuring, so that the first
        // sample does not carry the cost of opening it.
        settle(*window);
        const TrDBGrid *goodsGrid = FormPart<TrDBGrid>(*window, "DBGrid3");
        const ctl::DBText *stock = FormPart<ctl::DBText>(*window, "DBTextAmount");
        for (int r = 0; r < m_options.switches; ++r) {
            // Goes round the consignors in turn: with 200 switches and five consignors each is
            // visited 40 times.
            const Consignor &c = m_consignors[r % m_consignors.size()];
            if (!dm.Client.locate(QStringLiteral("ID"), c.previous))
                throw std::runtime_error("consignor not found");
            // Finishes the work caused by locate() before the timer starts; otherwise it would be
            // counted in the switch.
            settle(*window);
            QElapsedTimer t;
            t.start();
            dm.Client.next();
            settle(*window);
            // The sample is taken before the checks below, so their cost stays out of it.
            shown.ms.push_back(msSince(t));
            if (dm.Good.value(QStringLiteral("CLIENT")).toInt() != c.id)
                throw std::runtime_error("the switch did not reach the consignor");
            // The grid's visible rows are read and the current good's figures are shown.
            visibleRows = goodsGrid->viewport()->height() / qMax(1, goodsGrid->defaultRowHeight());
            rowsRead = dm.Good.bufferCount();
            // A consignor may have fewer goods than the grid has rows: with 30 visible rows and 12
            // goods, 12 read rows are enough.
            if (rowsRead < qMin(visibleRows, c.goods))
                throw std::runtime_error("the goods grid did not read its visible rows");
            if (stock->text().isEmpty())
                throw std::runtime_error("the current good shows no stock");
        }
        window->close();
    }

    // The same sequence of switches as above, but only next() is timed, with no events processed
    // and nothing painted.
    for (int r = 0; r < m_options.switches; ++r) {
        const Consignor &c = m_consignors[r % m_consignors.size()];
        if (!dm.Client.locate(QStringLiteral("ID"), c.previous))
            throw std::runtime_error("consignor not found");
        QElapsedTimer t;
        t.start();
        dm.Client.next();
        module.ms.push_back(msSince(t));
    }
    dm.CloseTables();
    dm.Tarn.detach();

    shown.note = QStringLiteral("%1 switches over 5 consignors of %2–%3 goods; %4 grid rows "
                                "visible, %5 goods read with figures")
                     .arg(m_options.switches)
                     .arg(std::min_element(m_consignors.cbegin(), m_consignors.cend(),
                                           [](auto &a, auto &b) { return a.goods < b.goods; })
                              ->goods)
                     .arg(std::max_element(m_consignors.cbegin(), m_consignors.cend(),
                                           [](auto &a, auto &b) { return a.goods < b.goods; })
                              ->goods)
                     .arg(visibleRows)
                     .arg(rowsRead);
    module.note = QStringLiteral("Client.next(): receipts and the first page of goods with "
                                 "their figures");
    return {shown, module};
}

} // namespace bench
