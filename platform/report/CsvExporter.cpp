/*
 * Turns the cell grid of a report into lines of comma-separated fields and writes them in one go
 * through writeFile.
 */
#include "platform/report/CsvExporter.h"

#include "platform/report/CellGrid.h"
#include "platform/report/PreparedReport.h"

namespace report {

namespace {

QString field(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added: a"b becomes "a""b".
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

void CsvExporter::write(const PreparedReport &report, const QString &path) const
{
    const CellGrid grid(report);
    QString out;
    for (const CellGrid::Row &row : grid.rows()) {
        // Columns without a cell stay empty: cells in columns 0 and 2 of three give a,,c.
        QStringList fields(grid.columnCount());
        for (const CellGrid::Cell &cell : row.cells)
            fields[cell.column] = field(cell.text);
        out += fields.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    writeFile(path, out.toUtf8());
}

} // namespace report
