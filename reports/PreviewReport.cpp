/*
 * Keeps one report's pages together with whatever produces them. A live report owns a preparer
 * whose signals are passed on and whose output is shared as m_prepared while it grows; a report
 * given as pages has no preparer. Remaking swaps in a new preparer, and loading pages ends the
 * live state for good.
 */
#include "reports/PreviewReport.h"

#include "platform/report/PreparedReport.h"
#include "platform/report/Preparer.h"

#include "app/shell/ShowError.h"

PreviewReport::PreviewReport(const report::ReportForm &form, ds::Dataset *dataset, QObject *parent)
    : QObject(parent), m_form(form), m_dataset(dataset), m_live(true)
{
    makePreparer();
}

PreviewReport::PreviewReport(std::shared_ptr<report::PreparedReport> prepared, QObject *parent)
    : QObject(parent), m_prepared(std::move(prepared))
{
    // prepared() thus gives an object even when the caller passed null.
    if (!m_prepared)
        m_prepared = std::make_shared<report::PreparedReport>();
}

PreviewReport::~PreviewReport()
{
    if (m_preparer && m_preparer->isRunning())
        m_preparer->cancel();
}

void PreviewReport::makePreparer()
{
    // Assigning destroys the previous preparer along with its connections. Holders of the old
    // prepared report keep it alive through their shared pointer.
    m_preparer = std::make_unique<report::Preparer>(*m_form, m_dataset.data());
    m_prepared = m_preparer->report();
    connect(m_preparer.get(), &report::Preparer::progress, this, &PreviewReport::progress);
    connect(m_preparer.get(), &report::Preparer::pageAvailable, this,
            &PreviewReport::pageAvailable);
    // A sliced preparation has no caller to throw to: its error goes to the error handler.
    connect(m_preparer.get(), &report::Preparer::failed, this, [this] {
        if (m_preparer && m_preparer->error())
            ShowError(m_preparer->error());
    });
}

QString PreviewReport::title() const
{
    if (m_prepared && !m_prepared->title().isEmpty())
        return m_prepared->title();
    return m_form ? m_form->title : QString();
}

int PreviewReport::pageCount() const
{
    return m_prepared ? m_prepared->pageCount() : 0;
}

bool PreviewReport::isFinished() const
{
    return m_prepared && m_prepared->isFinished();
}

int PreviewReport::progressPercent() const
{
    // After replacePages() the old preparer may still exist, so m_live is tested as well and
    // loaded pages count as 100.
    if (m_preparer && m_live)
        return m_preparer->progressPercent();
    return 100;
}

void PreviewReport::start()
{
    // A preparer that finished, failed or was cancelled is not started again; remake() builds a
    // new one for that.
    if (m_live && m_preparer && !m_preparer->isRunning() && !m_preparer->isFinished() &&
        !m_preparer->isCancelled() && !m_preparer->hasFailed())
        m_preparer->start();
}

void PreviewReport::prepareNow()
{
    if (m_live && m_preparer && !m_preparer->isFinished())
        m_preparer->prepareNow();
}

void PreviewReport::cancel()
{
    if (m_preparer && m_preparer->isRunning())
        m_preparer->cancel();
}

void PreviewReport::remake()
{
    if (!m_live || !m_form)
        return;
    cancel();
    makePreparer();
    // Listeners are told before preparation starts, so they can fetch the new prepared() ahead of
    // its first pageAvailable().
    emit remade();
    m_preparer->start();
}

void PreviewReport::replacePages(std::shared_ptr<report::PreparedReport> loaded)
{
    cancel();
    m_live = false;
    m_prepared = std::move(loaded);
    // The stored range counted the pages of the replaced report. The printer name and orientation
    // stay.
    hasStoredRange = false;
    printRange = {};
    emit remade();
}

void PreviewReport::endPreview()
{
    // The signal comes last: nothing here touches the object once its owner has been told.
    cancel();
    emit previewEnded();
}
