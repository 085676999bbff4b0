/*
 * Walks a dataset row by row and hands a PageComposer the bands to print, keeping group keys and
 * running sums on the way. step() does one unit of work, moving through Begin, Rows, End and Done;
 * start() runs it in timed slices from the event loop and prepareNow() in one go, both on the same
 * state. While placing a band the composer may call back for the context, the headers to repeat
 * and sums to reset, so these must be up to date before place(). The dataset's controls stay
 * disabled from begin() until stopWalking().
 */
#include "platform/report/Preparer.h"

#include "platform/dataset/Dataset.h"
#include "platform/errors/EAnyError.h"
#include "platform/report/BandRenderer.h"
#include "platform/report/PageComposer.h"
#include "platform/report/PreparedReport.h"

#include <QTimer>

namespace report {

Preparer::Preparer(const ReportForm &form, ds::Dataset *dataset, QObject *parent)
    : QObject(parent), m_form(form), m_dataset(dataset),
      m_report(std::make_shared<PreparedReport>())
{
    m_report->setTitle(m_form.title);
    m_report->setPageSettings(m_form.page);
    m_renderer = std::make_unique<BandRenderer>(
        *m_report, m_form.baseFont, [this](const ReportElement &e) { return sumValue(e); });
    PageComposer::Hooks hooks;
    hooks.context = [this](int page) { return context(page); };
    // Outermost group first. A group is marked open only after its header is placed, so a page
    // opened by that header does not print it a second time.
    hooks.repeatedHeaders = [this] {
        std::vector<const ReportBand *> out;
        for (int i = 0; i < m_form.groups.size(); ++i)
            if (m_groupOpen[size_t(i)] && m_form.groups[i].header.enabled &&
                m_form.groups[i].header.repeatOnNewPage)
                out.push_back(&m_form.groups[i].header);
        return out;
    };
    hooks.pageClosed = [this](int page) { emit pageAvailable(page); };
    hooks.bandPlaced = [this](const ReportBand &band) { resetSums(band); };
    m_composer = std::make_unique<PageComposer>(m_form, *m_report, *m_renderer, hooks);
    m_groupOpen.assign(size_t(m_form.groups.size()), false);
    m_keys.resize(size_t(m_form.groups.size()));

    // Sums are keyed by the address of their element in the form copy held here, so its bands must
    // not be moved or replaced after this.
    for (ReportBand *band : {&m_form.titleBand, &m_form.pageHeader, &m_form.columnHeader,
                             &m_form.detail, &m_form.summary, &m_form.pageFooter})
        collectSums(*band);
    for (ReportGroup &g : m_form.groups) {
        collectSums(g.header);
        collectSums(g.footer);
    }
}

Preparer::~Preparer()
{
    // A report dropped between two slices would otherwise leave the dataset's controls disabled.
    stopWalking();
}

void Preparer::collectSums(const ReportBand &band)
{
    for (const ReportElement &e : band.elements)
        if (e.kind == ElementKind::RunningSum)
            m_sums.insert(&e, Sum{});
    for (const ReportBand &child : band.children)
        collectSums(child);
}

ReportContext Preparer::context(int pageNumber, const ds::RowPtr &row) const
{
    // Without an explicit row the context gets a dataset only while it is open and not past its
    // end. A given row brings the dataset along in any case, which lets keyOf() look at a row that
    // is not the current one.
    const ds::Dataset *data =
        m_dataset && m_dataset->isActive() && !m_dataset->eof() ? m_dataset.data() : nullptr;
    if (row && m_dataset)
        data = m_dataset.data();
    return ReportContext(data, row, pageNumber, m_detailsPrinted, m_madeAt, m_form.title);
}

QVariant Preparer::sumValue(const ReportElement &element) const
{
    const Sum s = m_sums.value(&element);
    if (element.aggregate == Aggregate::Count)
        return s.count;
    return s.total;
}

void Preparer::accumulate()
{
    const ReportContext ctx = context(m_composer->pageNumber());
    for (auto it = m_sums.begin(); it != m_sums.end(); ++it) {
        const ReportElement &e = *it.key();
        Sum &s = it.value();
        // Each accumulated row counts, even one whose value is null; only the total leaves nulls
        // out.
        ++s.count;
        if (e.aggregate == Aggregate::Count)
            continue;
        const QVariant v = e.valueHook ? e.valueHook(ctx) : ctx.value(e.fieldName);
        if (v.isValid() && !v.isNull()) {
            s.total += v.toDouble();
            s.any = true;
        }
    }
}

void Preparer::resetSums(const ReportBand &band)
{
    // Runs after the band is on the page, so the band still shows the full sum and the next row
    // starts again from zero.
    for (const ReportElement &e : band.elements)
        if (e.kind == ElementKind::RunningSum && e.resetAfterPrint)
            m_sums[&e] = Sum{};
}

bool Preparer::bandPrints(const ReportBand &band) const
{
    if (!band.enabled)
        return false;
    // The page number is 0 until the first page opens; a condition such as "first page only" must
    // already see 1 for the bands that open it.
    return !band.printIf || band.printIf(context(std::max(1, m_composer->pageNumber())));
}

void Preparer::placeBand(const ReportBand &band)
{
    if (bandPrints(band))
        m_composer->place(band);
}

QVariantList Preparer::keyOf(int level, const ds::RowPtr &row) const
{
    const ReportGroup &g = m_form.groups[level];
    const ReportContext ctx = context(m_composer->pageNumber(), row);
    // A key function takes precedence over field names. With names, "Region; City" gives a key of
    // two values; with neither, the key is empty and equal for every row, so the group closes only
    // at the end.
    if (g.key)
        return {g.key(ctx)};
    QVariantList key;
    for (const QString &name : g.keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        key << ctx.value(name.trimmed());
    return key;
}

ds::RowPtr Preparer::peekNext() const
{
    ds::Dataset *d = m_dataset.data();
    const int next = d->currentIndex() + 1;
    // Fetches when the current row is the last one buffered: at index 99 of 100 rows, next is 100.
    // The cursor stays put, because the footers still have to print from the current row.
    if (next >= d->bufferCount() && d->hasMoreAfter())
        d->fetchMore(d->pageSize());
    return next < d->bufferCount() ? d->bufferRow(next) : nullptr;
}

void Preparer::begin()
{
    if (!m_madeAt.isValid())
        m_madeAt = QDateTime::currentDateTime();
    bool empty = true;
    if (m_dataset) {
        if (!m_dataset->isActive())
            m_dataset->open();
        // Paired with enableControls() in stopWalking(); the flag ensures that it is undone once,
        // whichever way the run ends.
        m_dataset->disableControls();
        m_controlsDisabled = true;
        m_dataset->first();
        empty = m_dataset->eof();
    }
    if (empty) {
        // With no rows, no group or detail band is placed. Unless a page is opened here, end()
        // finds none and the report finishes with no pages.
        if (m_form.printIfEmpty)
            m_composer->ensurePage();
        m_step = Step::End;
        return;
    }
    for (int level = 0; level < m_form.groups.size(); ++level) {
        // The key is taken before the header is placed, outermost level first, from the first row.
        m_keys[size_t(level)] = keyOf(level, {});
        placeBand(m_form.groups[level].header);
        m_groupOpen[size_t(level)] = true;
    }
    m_step = Step::Rows;
}

void Preparer::processRow()
{
    // Without a detail band the rows still count and add to the sums.
    const ReportBand &detail = m_form.detail;
    // A row refused by the condition is neither numbered nor summed, but it still takes part in
    // grouping and progress.
    if (!detail.printIf || detail.printIf(context(std::max(1, m_composer->pageNumber())))) {
        ++m_detailsPrinted;
        // Summed before placing, so a running sum in the detail includes its own row: values 10,
        // 20 and 5 print 10, 30 and 35.
        accumulate();
        if (detail.enabled)
            m_composer->place(detail);
    }
    ++m_rowsDone;

    const ds::RowPtr next = peekNext();
    const int levels = int(m_form.groups.size());
    int changed = levels; // the outermost level whose key changes; levels: none
    if (!next) {
        // After the last row every level closes.
        changed = 0;
    } else {
        // The outermost change decides: with three levels and a change at level 1, footers 2 and 1
        // print, then headers 1 and 2, even if the key of level 2 is the same.
        for (int level = 0; level < levels; ++level)
            if (keyOf(level, next) != m_keys[size_t(level)]) {
                changed = level;
                break;
            }
    }
    // Innermost first, with the dataset still on the group's last row. The group stays open while
    // its footer is placed, so a footer that moves to a new page gets the repeated headers above
    // it.
    for (int level = levels - 1; level >= changed; --level) {
        placeBand(m_form.groups[level].footer);
        m_groupOpen[size_t(level)] = false;
    }
    if (!next) {
        m_step = Step::End;
        return;
    }
    // The cursor moves between footers and headers, so that headers and new keys are read from the
    // new group's first row.
    m_dataset->next();
    for (int level = changed; level < levels; ++level) {
        m_keys[size_t(level)] = keyOf(level, {});
        placeBand(m_form.groups[level].header);
        m_groupOpen[size_t(level)] = true;
    }
}

void Preparer::end()
{
    // Placing the summary would itself open a page, so it is left out when nothing has been
    // printed.
    if (m_composer->hasOpenPage())
        placeBand(m_form.summary);
    m_composer->finish();
    stopWalking();
    m_report->setFinished(true);
    m_step = Step::Done;
}

bool Preparer::step()
{
    switch (m_step) {
    case Step::Begin:
        begin();
        return true;
    case Step::Rows:
        processRow();
        return true;
    case Step::End:
        end();
        return false;
    case Step::Done:
        return false;
    }
    return false;
}

void Preparer::stopWalking()
{
    if (m_controlsDisabled && m_dataset)
        m_dataset->enableControls();
    m_controlsDisabled = false;
}

void Preparer::reportProgress(bool force)
{
    int percent = 100;
    if (m_step != Step::Done) {
        // A negative count means unknown: the rows buffered are taken, plus one fetch if more
        // follow. With 50 rows done, 100 buffered and a page size of 100 that is 50 × 100 / 200 =
        // 25 %.
        int expected = m_expectedRows;
        if (expected < 0 && m_dataset && m_dataset->isActive())
            expected =
                m_dataset->bufferCount() + (m_dataset->hasMoreAfter() ? m_dataset->pageSize() : 0);
        // Stops at 99 until the last step is done, as the row count may be an estimate and the
        // summary is still to come. The 64-bit product does not overflow on long reports.
        percent = expected > 0 ? std::min(99, int(qint64(m_rowsDone) * 100 / expected)) : 0;
    }
    if (force || percent != m_progress) {
        m_progress = percent;
        emit progress(percent);
    }
}

void Preparer::start()
{
    if (m_state != State::Idle)
        return;
    m_state = State::Running;
    reportProgress(true);
    m_sliceScheduled = true;
    // The first slice waits for the event loop, so start() returns before any band is placed.
    QTimer::singleShot(0, this, &Preparer::runSlice);
}

void Preparer::runSlice()
{
    m_sliceScheduled = false;
    // prepareNow() may have completed the work while this slice was waiting.
    if (m_state != State::Running)
        return;
    QElapsedTimer clock;
    clock.start();
    try {
        bool more = true;
        // Time is checked between steps, so one slow row can overrun the slice.
        while (more && !m_cancelRequested && clock.elapsed() < m_sliceMs)
            more = step();
        // A cancel that arrives during the very last step still ends the run as cancelled, not
        // finished.
        if (m_cancelRequested) {
            stopWalking();
            m_state = State::Cancelled;
            emit cancelled();
            return;
        }
        reportProgress();
        if (!more) {
            m_state = State::Finished;
            emit finished();
            return;
        }
    } catch (const EAnyError &e) {
        // Exceptions must not leave a slot called by Qt's event loop, so the error is kept here
        // and announced by a signal. The state is set first, so that a receiver reads the final
        // one.
        m_error = std::current_exception();
        stopWalking();
        m_state = State::Failed;
        emit failed(e.message());
        return;
    } catch (const std::exception &e) {
        m_error = std::current_exception();
        stopWalking();
        m_state = State::Failed;
        emit failed(QString::fromUtf8(e.what()));
        return;
    }
    m_sliceScheduled = true;
    QTimer::singleShot(0, this, &Preparer::runSlice);
}

void Preparer::prepareNow()
{
    if (m_state == State::Finished)
        return;
    m_state = State::Running;
    reportProgress(true);
    try {
        // Carries on from the current step, so a run begun with start() is completed here and not
        // repeated.
        while (!m_cancelRequested && step())
            ;
    } catch (...) {
        // The dataset's controls come back before the error goes on to the caller.
        stopWalking();
        m_state = State::Failed;
        throw;
    }
    if (m_cancelRequested) {
        stopWalking();
        m_state = State::Cancelled;
        emit cancelled();
        return;
    }
    reportProgress();
    m_state = State::Finished;
    emit finished();
}

void Preparer::cancel()
{
    if (m_state != State::Running)
        return;
    // The running slice (or the next one) stops after its current step.
    m_cancelRequested = true;
}

} // namespace report
