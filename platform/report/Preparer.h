#pragma once
// Prepares a report: walks a dataset forward once from its first row and lays the form's
// bands onto pages (group headers and footers when the keys change, detail rows, running
// sums, summary, page headers and footers). It runs on the user-interface thread in slices of
// a few milliseconds started from the event loop, so a preview can show the first pages and
// stay usable while the rest is made; prepareNow() does it all at once. Give it a dataset of
// its own (a clone or a query of the report), never the cursor a window shows: it moves it,
// with its controls disabled while it runs.
//
//   auto *p = new Preparer(form, query, this);
//   connect(p, &Preparer::pageAvailable, preview, &Preview::pageReady);
//   connect(p, &Preparer::finished, ...);   p->start();
//   ... p->report()  // the pages made so far

#include "platform/report/ReportForm.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <exception>
#include <memory>

namespace ds {
class Dataset;
}

namespace report {

class BandRenderer;
class PageComposer;
class PreparedReport;

class Preparer : public QObject
{
    Q_OBJECT
public:
    // The form is copied: changing it afterwards does not change this preparation. dataset may
    // be null (a report of no rows); it is opened when closed.
    Preparer(const ReportForm &form, ds::Dataset *dataset, QObject *parent = nullptr);
    ~Preparer() override;

    // The report being made; pages appear in it as they are closed.
    std::shared_ptr<PreparedReport> report() const { return m_report; }
    const ReportForm &form() const { return m_form; }

    // The moment printed by the date and time system values (now when not set).
    void setMadeAt(const QDateTime &when) { m_madeAt = when; }
    // The number of rows expected, for the progress (when not set: the rows the dataset has
    // read so far and one page more).
    void setExpectedRows(int rows) { m_expectedRows = rows; }
    // How long a slice runs before it gives the event loop back (default 8 ms).
    void setSliceMs(int ms) { m_sliceMs = std::max(1, ms); }

    // Starts preparing in slices from the event loop.
    void start();
    // Prepares everything now; errors of the dataset or the hooks are thrown.
    void prepareNow();
    // Stops at the end of the current step; the pages made so far stay, the report is not
    // finished. Emits cancelled().
    void cancel();

    bool isRunning() const { return m_state == State::Running; }
    bool isFinished() const { return m_state == State::Finished; }
    bool isCancelled() const { return m_state == State::Cancelled; }
    bool hasFailed() const { return m_state == State::Failed; }
    // The error that stopped a sliced preparation (null when none); rethrow it to report it.
    std::exception_ptr error() const { return m_error; }
    int progressPercent() const { return m_progress; }
    int rowsDone() const { return m_rowsDone; }

signals:
    void progress(int percent);         // 0 at the start, 100 when finished
    void pageAvailable(int pageNumber); // from 1
    void finished();
    void cancelled();
    void failed(const QString &message);

private:
    enum class State
    {
        Idle,
        Running,
        Finished,
        Cancelled,
        Failed
    };
    enum class Step
    {
        Begin,
        Rows,
        End,
        Done
    };
    struct Sum
    {
        double total = 0;
        qint64 count = 0;
        bool any = false;
    };

    void runSlice();
    void begin();
    bool step(); // false when everything is done
    void processRow();
    void end();
    void stopWalking();
    void placeBand(const ReportBand &band);
    void accumulate();
    void resetSums(const ReportBand &band);
    QVariant sumValue(const ReportElement &element) const;
    QVariantList keyOf(int level, const ds::RowPtr &row) const;
    ds::RowPtr peekNext() const;
    ReportContext context(int pageNumber, const ds::RowPtr &row = {}) const;
    void collectSums(const ReportBand &band);
    void reportProgress(bool force = false);
    bool bandPrints(const ReportBand &band) const;

    ReportForm m_form;
    QPointer<ds::Dataset> m_dataset;
    std::shared_ptr<PreparedReport> m_report;
    std::unique_ptr<BandRenderer> m_renderer;
    std::unique_ptr<PageComposer> m_composer;
    QDateTime m_madeAt;
    int m_expectedRows = -1;
    int m_sliceMs = 8;
    State m_state = State::Idle;
    Step m_step = Step::Begin;
    std::exception_ptr m_error;
    int m_progress = -1;
    int m_rowsDone = 0;
    int m_detailsPrinted = 0;
    bool m_controlsDisabled = false;
    bool m_cancelRequested = false;
    bool m_sliceScheduled = false;
    QHash<const ReportElement *, Sum> m_sums;
    std::vector<QVariantList> m_keys; // per group level, of the group being printed
    std::vector<bool> m_groupOpen;    // per group level: header printed, footer not yet
};

} // namespace report
