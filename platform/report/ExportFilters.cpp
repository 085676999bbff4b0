/*
 * Holds one shared instance of each exporter and finds one by extension. A file name is reduced to
 * its suffix and then goes through the same search as a bare extension.
 */
#include "platform/report/ExportFilters.h"

#include "platform/report/CsvExporter.h"
#include "platform/report/HtmlExporter.h"
#include "platform/report/PdfExporter.h"
#include "platform/report/RtfExporter.h"
#include "platform/report/SvgExporter.h"
#include "platform/report/TextExporter.h"
#include "platform/report/XlsxExporter.h"

#include <QFileInfo>

namespace report {

QList<const Exporter *> ExportFilters::all()
{
    // Static, so the pointers handed out stay valid after the call; callers must not delete them.
    static const TextExporter text;
    static const CsvExporter csv;
    static const HtmlExporter html;
    static const XlsxExporter xlsx;
    static const RtfExporter rtf;
    static const PdfExporter pdf;
    static const SvgExporter svg;
    return {&text, &csv, &html, &xlsx, &rtf, &pdf, &svg};
}

const Exporter *ExportFilters::forExtension(const QString &extension)
{
    // Accepts " .Pdf" as well as "PDF": blanks and one leading dot go, and case is ignored below.
    QString ext = extension.trimmed();
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    if (ext.compare(QLatin1String("htm"), Qt::CaseInsensitive) == 0)
        ext = QStringLiteral("HTML");
    for (const Exporter *e : all())
        if (e->extension().compare(ext, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

const Exporter *ExportFilters::forFileName(const QString &fileName)
{
    // Only the part after the last dot counts: "a.b.csv" gives "csv".
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.isEmpty() ? nullptr : forExtension(suffix);
}

} // namespace report
