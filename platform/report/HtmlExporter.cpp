/*
 * Writes the cell grid of a report as a single HTML document with its styles inside. The rows come
 * in page order, so one pass opens and closes the tables as the page number changes, and the whole
 * text is saved at the end.
 */
#include "platform/report/HtmlExporter.h"

#include "platform/report/CellGrid.h"
#include "platform/report/PreparedReport.h"

namespace report {

namespace {

QString align(const TextItem &t)
{
    // Other alignments get no attribute and fall to the left, the default of a table cell.
    if (t.alignment & Qt::AlignRight)
        return QStringLiteral(" style=\"text-align:right\"");
    if (t.alignment & Qt::AlignHCenter)
        return QStringLiteral(" style=\"text-align:center\"");
    return {};
}

QString escaped(const QString &text)
{
    // Escaping comes first, or the tags added for line breaks would be escaped too.
    QString e = text.toHtmlEscaped();
    e.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return e;
}

} // namespace

void HtmlExporter::write(const PreparedReport &report, const QString &path) const
{
    const CellGrid grid(report);
    QString out =
        QStringLiteral(
            "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>%1</title>\n<style>\n"
            "body { font-family: \"Liberation Sans\", Arial, sans-serif; font-size: 10pt; }\n"
            "table.page { border-collapse: collapse; margin-bottom: 2em; "
            "page-break-after: always; }\n"
            "td { padding: 1px 4px; vertical-align: top; }\n"
            "</style>\n</head>\n<body>\n")
            .arg(escaped(report.title()));
    int page = -1;
    for (const CellGrid::Row &row : grid.rows()) {
        // A page without rows gets no table, and the ids keep the page numbers: rows on pages 0
        // and 2 give page1 and page3.
        if (row.page != page) {
            if (page >= 0)
                out += QLatin1String("</table>\n");
            page = row.page;
            out += QStringLiteral("<table class=\"page\" id=\"page%1\">\n").arg(page + 1);
        }
        out += QLatin1String("<tr>");
        int column = 0;
        for (const CellGrid::Cell &cell : row.cells) {
            // Empty cells fill the gap up to the cell's column, which keeps later cells under
            // their own edges.
            for (; column < cell.column; ++column)
                out += QLatin1String("<td></td>");
            // A single arg call fills both places, so a "%1" inside the cell's text stays as it
            // is.
            out += QStringLiteral("<td%1>%2</td>").arg(align(*cell.item), escaped(cell.text));
            ++column;
        }
        for (; column < grid.columnCount(); ++column)
            out += QLatin1String("<td></td>");
        out += QLatin1String("</tr>\n");
    }
    if (page >= 0)
        out += QLatin1String("</table>\n");
    out += QLatin1String("</body>\n</html>\n");
    writeFile(path, out.toUtf8());
}

} // namespace report
