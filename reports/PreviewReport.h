#pragma once
// One report as the preview window holds it: a live report (a report form over a dataset,
// prepared in slices and able to be made again) or a report loaded from a file, with the
// print settings chosen for it. Its owner keeps it and is told when its preview has ended.

#include "platform/dataset/Dataset.h"
#include "platform/report/PrintRange.h"
#include "platform/report/ReportForm.h"

#include <QObject>
#include <QPageLayout>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

namespace report {
class PreparedReport;
class Preparer;
} // namespace report

class PreviewReport : public QObject
{
    Q_OBJECT
public:
    // A live report; preparation starts with start() (the preview starts it when added).
    // dataset is the report's own cursor (a clone, a query or a copy), never a window's.
    PreviewReport(const report::ReportForm &form, ds::Dataset *dataset, QObject *parent = nullptr);
    // A prepared report (made already, or loaded from a file).
    explicit PreviewReport(std::shared_ptr<report::PreparedReport> prepared,
                           QObject *parent = nullptr);
    ~PreviewReport() override;

    QString title() const;
    std::shared_ptr<report::PreparedReport> prepared() const { return m_prepared; }
    int pageCount() const;
    bool isFinished() const;
    // Made from a report form and data (it can be made again and set up); false once loaded.
    bool isLive() const { return m_live; }
    bool hasForm() const { return m_form.has_value(); }
    report::ReportForm *form() { return m_form ? &*m_form : nullptr; }
    int progressPercent() const;

    // Starts preparing in slices (nothing for a prepared report or one being prepared).
    void start();
    // Prepares all at once (tests and callers that print without a preview).
    void prepareNow();
    void cancel();
    // Makes the report again from its form and data (a live report only).
    void remake();
    // Takes the pages of a loaded report in place of its own; the report is no longer live.
    void replacePages(std::shared_ptr<report::PreparedReport> loaded);

    // What the print dialog chose last; a range whose lastPage is 0 is all pages.
    report::PrintRange printRange;
    bool hasStoredRange = false;
    QString printerName;
    std::optional<QPageLayout::Orientation> printOrientation;

    // Called by the preview when it lets the report go.
    void endPreview();

signals:
    void progress(int percent);
    void pageAvailable(int pageNumber);
    void remade();
    void previewEnded();

private:
    void makePreparer();

    std::optional<report::ReportForm> m_form;
    QPointer<ds::Dataset> m_dataset;
    std::shared_ptr<report::PreparedReport> m_prepared;
    std::unique_ptr<report::Preparer> m_preparer;
    bool m_live = false;
};
