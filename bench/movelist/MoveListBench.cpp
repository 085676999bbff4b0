/*
 * Times two steps in each round: opening the journal on a random day, then switching that same
 * window to another random day. One connection, data module and main frame serve all rounds, while
 * the journal window is closed and its deletion awaited at the end of a round, so the next one
 * starts with a new window. The day travels through the shared WorkDate and the filters built
 * after it.
 */
#include "bench/movelist/MoveListBench.h"

#include "bench/BenchDatabase.h"

#include "app/shell/TMainFormMDI.h"
#include "data/SetCaptionSuffix.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "moving/MoveListWindow.h"
#include "moving/TFormMoveList.h"
#include "platform/dataset/SetTableFilter.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <memory>
#include <random>

namespace bench {

namespace {

// Reads what the grid shows of its first rows: every cell's text (lookups included).
int readFirstPage(TFormMoveList *journal, int rows)
{
    // Pending events run first, so work the window has queued falls inside the caller's timing.
    QCoreApplication::processEvents();
    QAbstractItemModel *model = journal->GridModel;
    // A day with 12 movements gives 12 even when 40 rows are asked for, and the returned count
    // feeds the average of rows shown.
    const int count = std::min(rows, model->rowCount());
    for (int r = 0; r < count; ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            (void)model->data(model->index(r, c), Qt::DisplayRole);
    return count;
}

// The working-date dialog's step for the open journal.
void moveJournalTo(TDM1 &dm, TFormMoveList *journal, const QDate &day)
{
    // The order matters: the date is set first, the filters are rebuilt after it, and only then is
    // the new filter put on the movements.
    WorkDate = day;
    BuildDateFilters();
    ds::SetTableFilter(dm.Moving, MovingDateFilter);
    journal->setWindowTitle(SetCaptionSuffix(journal->windowTitle(), QStringLiteral(" - "),
                                             QStringLiteral("за ") + ShortDateText(day)));
}

} // namespace

std::vector<JournalFigure> MoveListBench::run()
{
    WorkDate = m_options.lastDay;
    auto dm = std::make_unique<TDM1>();
    dm->Tarn.attach(benchParams(m_options.databasePath));
    dm->TarnAfterConnect(dm->Tarn);
    dm->OpenTables();

    auto frame = std::make_unique<TMainFormMDI>();
    frame->resize(1000, 700);
    frame->show();

    std::mt19937_64 random(m_options.seed);
    // Both ends are included: 0 gives the last day itself and 364 the oldest, 365 days in all.
    std::uniform_int_distribution<int> dayBack(0, 364);
    // Each call takes the next number of the one generator, twice a round and in the warm-up round
    // too, so adding or removing a call shifts all later days.
    const auto someDay = [&] { return m_options.lastDay.addDays(-dayBack(random)); };

    JournalFigure open{
        QStringLiteral("open the journal of a day (new window, first page)"), 100, {}, 0};
    JournalFigure move{
        QStringLiteral("move the open journal to another day (first page)"), 100, {}, 0};
    qint64 openRows = 0;
    qint64 moveRows = 0;
    qint64 openTrips = 0;
    qint64 moveTrips = 0;
    // One unmeasured round first: the statements are prepared and the caches warm, as after
    // the first use in the program.
    for (int i = -1; i < m_options.runs; ++i) {
        // Choosing the day and building its filters happens before the timer starts here, whereas
        // for the move both are part of the measured time.
        WorkDate = someDay();
        BuildDateFilters();
        RoundTripMeter trips;
        QElapsedTimer t;
        t.start();
        ShowMoveList(JournalKind::WorkingDay, false);
        TFormMoveList *journal = MoveListWindow();
        const int shown = readFirstPage(journal, m_options.rows);
        const double openMs = t.nsecsElapsed() / 1e6;
        const qint64 openedTrips = trips.total();

        // A new meter starts the count again, so the calls made while opening are not charged to
        // the move.
        trips = RoundTripMeter();
        t.restart();
        moveJournalTo(*dm, journal, someDay());
        const int moved = readFirstPage(journal, m_options.rows);
        const double moveMs = t.nsecsElapsed() / 1e6;
        const qint64 movedTrips = trips.total();

        QPointer<TFormMoveList> closing(journal);
        journal->close();
        // A closed child window is deleted later; that is done now.
        while (closing)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The warm-up round runs in full, closing included, and only its figures are dropped: 200
        // runs make 201 rounds and 200 entries.
        if (i < 0)
            continue;
        open.ms.push_back(openMs);
        move.ms.push_back(moveMs);
        openRows += shown;
        moveRows += moved;
        openTrips += openedTrips;
        moveTrips += movedTrips;
    }
    // The check avoids dividing by zero. Two runs showing 40 and 20 rows average 30.
    if (m_options.runs > 0) {
        open.rowsPerRun = double(openRows) / m_options.runs;
        move.rowsPerRun = double(moveRows) / m_options.runs;
        open.roundTripsPerRun = double(openTrips) / m_options.runs;
        move.roundTripsPerRun = double(moveTrips) / m_options.runs;
    }
    // The frame goes before the tables are closed and the connection detached, so no window
    // outlives the data it shows.
    frame.reset();
    dm->CloseTables();
    dm->Tarn.detach();
    return {open, move};
}

} // namespace bench
