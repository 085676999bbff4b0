/*
 * Sets two hooks: a factory shared by the data windows, which builds a report on a window's grid,
 * and a frame handler that previews such a report.
 */
#include "reports/GridPrinting.h"

#include "app/shell/TFormMDI.h"
#include "app/shell/TMainFormMDI.h"
#include "reports/TQRDBGridReport.h"

void InstallGridPrinting(TMainFormMDI *frame)
{
    TFormMDI::setGridReportFactory([](TFormMDI *window) -> QObject * {
        auto *report = new TQRDBGridReport(window);
        report->setDBGrid(window->DBGrid1);
        report->PageHeader.Value = {QStringLiteral("REPORTTITLE")};
        report->PageHeader.ValueAsExpr = true;
        return report;
    });
    if (frame)
        frame->printGridHandler = [](QObject *report) {
            // A null or a report of another type is passed over.
            if (auto *grid = qobject_cast<TQRDBGridReport *>(report))
                grid->Preview();
        };
}
