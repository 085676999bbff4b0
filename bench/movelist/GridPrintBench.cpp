/*
 * Measures one print preview of the journal's heaviest day: run() finds the day, times a plain
 * fetch of its rows as a yardstick, then opens the tables, the frame and the journal, builds the
 * grid's report and turns the event loop until the report is finished. The day reaches the journal
 * through the shared WorkDate and the filters built after it, so both are set before the tables
 * open. Callbacks write the page and waiting times into the result while the loop runs. The
 * connection is detached last, after the windows and tables are closed.
 */
#include "bench/movelist/GridPrintBench.h"

#include "app/shell/TMainFormMDI.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "moving/MoveListWindow.h"
#include "moving/TFormMoveList.h"
#include "platform/report/PreparedPage.h"
#include "platform/report/PreparedReport.h"
#include "platform/sql/Statement.h"
#include "reports/GridPrinting.h"
#include "reports/PreviewReport.h"
#include "reports/TQRDBGridReport.h"
#include "reports/TrNewQRPreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace bench {

GridPrintFigures GridPrintBench::run()
{
    GridPrintFigures f;
    auto dm = std::make_unique<TDM1>();
    sql::ConnectParams params;
    params.serverName = m_path;
    params.user = QStringLiteral("SYSDBA");
    dm->Tarn.attach(params);
    dm->TarnAfterConnect(dm->Tarn);

    {
        sql::Statement heaviest(dm->Tarn);
        heaviest.prepare(QStringLiteral("SELECT FIRST 1 OPDATE, COUNT(*) FROM MOVING "
                                        "GROUP BY OPDATE ORDER BY 2 DESC"));
        heaviest.execute(dm->Tarn.readTransaction());
        if (heaviest.next()) {
            f.day = heaviest.value(0).toDate();
            f.rows = heaviest.value(1).toInt();
        }
    }
    {
        QElapsedTimer t;
        t.start();
        sql::Statement bare(dm->Tarn);
        bare.prepare(QStringLiteral("SELECT * FROM MOVING WHERE OPDATE = ?"));
        bare.setParam(0, f.day);
        bare.execute(dm->Tarn.readTransaction());
        QList<QList<QVariant>> rows;
        // The rows are read in blocks of 500 and dropped at once, so the figure covers preparing,
        // executing and reading without the cost of keeping the whole day in memory.
        while (bare.fetch(500, rows) > 0)
            rows.clear();
        f.bareFetchMs = t.nsecsElapsed() / 1e6;
    }

    WorkDate = f.day;
    BuildDateFilters();
    dm->OpenTables();
    auto frame = std::make_unique<TMainFormMDI>();
    InstallGridPrinting(frame.get());
    frame->resize(1000, 700);
    frame->show();
    ShowMoveList(JournalKind::WorkingDay, false);
    TFormMoveList *journal = MoveListWindow();
    QCoreApplication::processEvents();
    auto *gridReport = qobject_cast<TQRDBGridReport *>(journal->QRDBGridReport1);
    if (!gridReport)
        throw std::runtime_error("the journal has no grid report");

    // The clock starts before build(), so making the report counts towards the first page and the
    // finished time.
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer gap;
    gap.start();
    QTimer beat;
    // A timer with interval 0 fires whenever the event loop gets a turn, so the time between two
    // ticks shows how long the loop was held up: ticks at 0, 4 and 90 ms give a longest wait of
    // 86. Since gap is already running, the first tick also includes build() and the opening of
    // the preview.
    beat.setInterval(0);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        f.longestWaitMs = std::max(f.longestWaitMs, gap.nsecsElapsed() / 1e6);
        gap.restart();
    });
    std::unique_ptr<PreviewReport> report = gridReport->build();
    QObject::connect(report.get(), &PreviewReport::pageAvailable, [&](int page) {
        // A negative value means not yet measured, so a repeated signal for page 1 does not
        // overwrite the time. repaint() draws immediately, which puts the painting inside the
        // figure.
        if (page == 1 && f.firstPageMs < 0) {
            if (TrNewQRPreview *w = TrNewQRPreview::existing())
                w->repaint();
            f.firstPageMs = clock.nsecsElapsed() / 1e6;
        }
    });
    beat.start();
    TrNewQRPreview::previewModeless(report.get());
    while (!report->isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    f.finishedMs = clock.nsecsElapsed() / 1e6;
    beat.stop();
    f.pages = report->pageCount();
    if (const auto prepared = report->prepared())
        for (const auto &page : prepared->pages())
            if (page->memoryBytes() / 1024.0 > f.largestPageKb) {
                // The item count is taken from the page that uses the most memory, which need not
                // be the page with the most items.
                f.largestPageKb = page->memoryBytes() / 1024.0;
                f.largestPageItems = int(page->items().size());
            }
    if (TrNewQRPreview *w = TrNewQRPreview::existing())
        w->close();
    // The preview was given a plain pointer to the report, so it is closed before the report is
    // destroyed.
    report.reset();
    QPointer<TFormMoveList> closing(journal);
    journal->close();
    while (closing)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frame.reset();
    dm->CloseTables();
    dm->Tarn.detach();
    return f;
}

} // namespace bench
