/*
 * Places grid cells on a character raster, using the position of each cell's item on the page
 * rather than its column number. A line grows from left to right, padded with spaces up to each
 * cell. Text is never cut: a long cell pushes the following ones to the right.
 */
#include "platform/report/TextExporter.h"

#include "platform/report/CellGrid.h"
#include "platform/report/PreparedReport.h"

#include <cmath>

namespace report {

namespace {
constexpr double kCharMm = 2.0; // one character of the text file per two millimetres
}

void TextExporter::write(const PreparedReport &report, const QString &path) const
{
    const CellGrid grid(report);
    const double origin = grid.columnCount() > 0 ? grid.columnLefts().front() : 0;
    QString out;
    int page = 0;
    for (const CellGrid::Row &row : grid.rows()) {
        if (row.page != page) {
            out += QLatin1Char('\f');
            page = row.page;
        }
        QString line;
        for (const CellGrid::Cell &cell : row.cells) {
            const QString text = QString(cell.text).replace(QLatin1Char('\n'), QLatin1Char(' '));
            const TextItem &t = *cell.item;
            // With the origin at 10 mm, a right edge at 60 mm is character 25, so a right-aligned
            // text of 6 characters starts at 19.
            int at = int(std::lround((t.rect.left() - origin) / kCharMm));
            if (t.alignment & Qt::AlignRight)
                at = int(std::lround((t.rect.right() - origin) / kCharMm)) - int(text.size());
            else if (t.alignment & Qt::AlignHCenter)
                at = int(std::lround((t.rect.center().x() - origin) / kCharMm)) -
                     int(text.size()) / 2;
            // Keeps at least one space between neighbours and stops the first cell from starting
            // below zero.
            const int minimum = line.isEmpty() ? 0 : int(line.size()) + 1;
            at = std::max(at, minimum);
            line += QString(at - int(line.size()), QLatin1Char(' '));
            line += text;
        }
        out += line + QLatin1Char('\n');
    }
    writeFile(path, out.toUtf8());
}

} // namespace report
