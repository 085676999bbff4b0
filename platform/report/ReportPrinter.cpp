/*
 * Turns a page range and a copy count into one flat sequence of page numbers, then draws a sheet
 * for each. Setting the paper and margins is a separate step that print does not take itself, so
 * the caller runs it on the same printer first. The callback is asked before each sheet, and a
 * refusal or a failed page change ends the job with the sheets already sent.
 */
#include "platform/report/ReportPrinter.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/PreparedReport.h"

#include <QPainter>
#include <QPrinter>

namespace report {

void ReportPrinter::setUpPrinter(QPrinter &printer, const PreparedReport &report)
{
    QPageLayout layout = report.pageSettings().pageLayout();
    layout.setMargins(QMarginsF(0, 0, 0, 0));
    layout.setMinimumMargins(QMarginsF(0, 0, 0, 0));
    printer.setFullPage(true);
    printer.setPageLayout(layout);
    if (report.pageSettings().paperBin > 0)
        printer.setPaperSource(QPrinter::PaperSource(report.pageSettings().paperBin));
    printer.setDocName(report.title());
}

int ReportPrinter::print(const PreparedReport &report, QPrinter &printer, const PrintRange &range,
                         const Continue &proceed)
{
    const int count = report.pageCount();
    const int first = std::max(1, range.firstPage);
    // A last page of zero or less means through the end. On a 3-page report a range from 5 gives
    // first 5 and last 3, so nothing prints.
    const int last = range.lastPage <= 0 ? count : std::min(count, range.lastPage);
    if (count == 0 || first > last)
        return 0;
    if (printer.docName().isEmpty())
        printer.setDocName(report.title());
    printer.setFullPage(true);
    // The system may make the copies itself; otherwise they are printed here.
    const int copies = std::max(1, range.copies);
    int ownCopies = copies;
    if (printer.supportsMultipleCopies() && printer.outputFormat() == QPrinter::NativeFormat) {
        printer.setCopyCount(copies);
        printer.setCollateCopies(range.collate);
        // Otherwise the copies would multiply: 2 here times 2 by the printer. The returned count
        // then covers one copy.
        ownCopies = 1;
    }

    std::vector<int> sequence;
    // Pages 1 to 2 in two copies go out as 1 2 1 2 when collated, else as 1 1 2 2.
    if (range.collate) {
        for (int c = 0; c < ownCopies; ++c)
            for (int p = first; p <= last; ++p)
                sequence.push_back(p);
    } else {
        for (int p = first; p <= last; ++p)
            for (int c = 0; c < ownCopies; ++c)
                sequence.push_back(p);
    }

    PageRenderer renderer(report);
    QPainter painter;
    int sent = 0;
    for (int pageNumber : sequence) {
        if (proceed && !proceed(pageNumber))
            break;
        // Painting begins only after the callback has agreed, so a refusal before the first sheet
        // starts no job. Beginning opens the first page; newPage is needed only for later ones.
        if (sent == 0) {
            if (!painter.begin(&printer))
                return 0;
        } else if (!printer.newPage()) {
            break;
        }
        const QRectF sheet = printer.pageLayout().fullRectPixels(printer.resolution());
        renderer.drawPage(painter, pageNumber - 1, QRectF(QPointF(0, 0), sheet.size()), false);
        ++sent;
    }
    if (painter.isActive())
        painter.end();
    return sent;
}

} // namespace report
