/*
 * Draws each page into an SVG file of its own through the same renderer the printer uses. The
 * pages are written in order, each to a path derived from its index, so a failure partway leaves
 * the earlier files in place.
 */
#include "platform/report/SvgExporter.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/PreparedReport.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgGenerator>

namespace report {

QString SvgExporter::pagePath(const QString &path, int index, int count)
{
    if (index == 0 || count <= 1)
        return path;
    // For page index 1, report.svg is cut to "report" and becomes report-2.svg; a name without an
    // extension just gains "-2".
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return QStringLiteral("%1-%2%3").arg(base).arg(index + 1).arg(
        suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

void SvgExporter::writePage(const PreparedReport &report, int index, const QString &path)
{
    {
        // Opening the file first yields the system's error text for the message. The inner block
        // closes it again before the generator opens the same path.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            cannotWrite(path, probe.errorString());
    }
    constexpr int kDpi = 96;
    PageRenderer renderer(report);
    const QSize size = renderer.pixelSize(index, 100, kDpi);
    QSvgGenerator generator;
    generator.setFileName(path);
    generator.setTitle(report.title());
    generator.setResolution(kDpi);
    generator.setSize(size);
    // With the view box equal to the size, one drawing unit is one pixel at kDpi.
    generator.setViewBox(QRect(QPoint(0, 0), size));
    QPainter painter;
    if (!painter.begin(&generator))
        cannotWrite(path, QStringLiteral("нет доступа к файлу"));
    renderer.drawPage(painter, index, QRectF(QPointF(0, 0), QSizeF(size)), true);
    painter.end();
}

void SvgExporter::write(const PreparedReport &report, const QString &path) const
{
    for (int i = 0; i < report.pageCount(); ++i)
        writePage(report, i, pagePath(path, i, report.pageCount()));
}

} // namespace report
