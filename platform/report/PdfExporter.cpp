/*
 * Writes a report to a PDF by running PageRenderer over each page with a QPdfWriter as the device.
 * The sheet layout is set before the painter begins and again before a page whose size differs,
 * because a layout takes effect with the page that is started after it.
 */
#include "platform/report/PdfExporter.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/PreparedReport.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

namespace report {

namespace {

// Qt takes the paper upright with the orientation apart, so a wide sheet is turned first. Margins
// are zero because item positions already count from the sheet's corner.
QPageLayout sheetLayout(const QSizeF &sizeMm)
{
    const bool landscape = sizeMm.width() > sizeMm.height();
    const QSizeF portrait = landscape ? sizeMm.transposed() : sizeMm;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

void PdfExporter::write(const PreparedReport &report, const QString &path) const
{
    {
        // QPdfWriter says nothing when it cannot write: try the file first.
        QFile probe(path);
        // Opening for writing empties a file that exists; the enclosing block closes it again
        // before the writer opens the same path.
        if (!probe.open(QIODevice::WriteOnly))
            cannotWrite(path, probe.errorString());
    }
    QPdfWriter writer(path);
    writer.setTitle(report.title());
    writer.setCreator(QStringLiteral("Mercat"));
    writer.setResolution(1200);
    // A report without pages has no page(0) to measure, so its paper settings give the sheet.
    const QSizeF first =
        report.pageCount() > 0 ? report.page(0)->sizeMm() : report.pageSettings().paperSizeMm();
    writer.setPageLayout(sheetLayout(first));
    QPainter painter;
    if (!painter.begin(&writer))
        cannotWrite(path, QStringLiteral("нет доступа к файлу"));
    painter.setRenderHint(QPainter::Antialiasing);
    PageRenderer renderer(report);
    for (int i = 0; i < report.pageCount(); ++i) {
        const QSizeF size = report.page(i)->sizeMm();
        if (i > 0) {
            if (size != report.page(i - 1)->sizeMm())
                writer.setPageLayout(sheetLayout(size));
            writer.newPage();
        }
        const QRect sheet = writer.pageLayout().fullRectPixels(writer.resolution());
        renderer.drawPage(painter, i, QRectF(QPointF(0, 0), QSizeF(sheet.size())), false);
    }
    painter.end();
}

} // namespace report
