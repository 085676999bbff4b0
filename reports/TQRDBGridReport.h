#pragma once
// The printout of what a data grid shows: a report built at run time whose columns are the
// grid's (title, width, alignment, fonts) cut where they would pass the right margin, whose
// rows are the display texts of the grid's data set, read from its row buffer while the
// report is prepared (TQRDBGridReportRows: the window's cursor never moves), ruled by one of four
// kinds of grid lines, with optional lines of text or expressions in the title, page header, page
// footer and summary. Every data window owns one bound to the grid that last had the focus; the
// main window's print command previews it.

#include "platform/report/FontSpec.h"
#include "platform/report/PageSettings.h"
#include "platform/report/ReportForm.h"
#include "reports/TrGridLines.h"
#include "reports/TrQRBand.h"
#include "ui/TrDBGrid.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class PreviewReport;

class TQRDBGridReport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *DBGrid READ dbGridObject WRITE setDBGridObject)
    Q_PROPERTY(QString ReportTitle READ reportTitle WRITE setReportTitle)
    Q_PROPERTY(double PageMarginsMm READ pageMarginsMm WRITE setPageMarginsMm)

public:
    explicit TQRDBGridReport(QObject *parent = nullptr);
    ~TQRDBGridReport() override;

    TrDBGrid *dbGrid() const { return m_grid.data(); }
    void setDBGrid(TrDBGrid *grid) { m_grid = grid; }
    QString reportTitle() const { return m_title; }
    void setReportTitle(const QString &title) { m_title = title; }
    // The same margin on every side (the left one when they differ).
    double pageMarginsMm() const { return Page.marginsMm.left(); }
    void setPageMarginsMm(double mm) { Page.marginsMm = {mm, mm, mm, mm}; }

    report::PageSettings Page;
    TrGridLines PrintGridLines = TrGridLines::glBoth;
    bool UseGridSettings = true;
    bool AutoStretch = false;
    // Only the rows selected in the grid (rows of the grid's model in the data set's order).
    bool SelectedRecordsOnly = false;
    TrQRBand Title, PageHeader, ColumnHeader, Detail, PageFooter, Summary;
    // Raised after the report has been built, before it is prepared.
    std::function<void(report::ReportForm &form)> BeforePrint;

    const report::FontSpec &font() const { return m_font; }
    // The default font of the bands that follow the report's font.
    void setFont(const report::FontSpec &font);

    // The report of the grid as it is now: its form and its rows, read as the report is
    // prepared; none when there is no grid, data source or data set.
    std::unique_ptr<PreviewReport> build();
    // Builds the report and shows it in the preview, modally.
    void Preview();

    // Millimetres of a length in screen pixels of the grid (its vertical resolution).
    double pixelsToMm(double pixels) const;

private:
    QObject *dbGridObject() const;
    void setDBGridObject(QObject *grid);
    report::ReportBand textBlock(const TrQRBand &band, report::BandKind kind,
                                 const QString &firstLine = QString()) const;
    double fontHeightMm(const report::FontSpec &font) const;

    QPointer<TrDBGrid> m_grid;
    QString m_title;
    report::FontSpec m_font = report::FontSpec::sans(10);
};
