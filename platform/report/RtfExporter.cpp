/*
 * Rebuilds the report as one RTF table row per grid row. The grid supplies the rows and column
 * widths; the column edges are computed once and repeated in each row definition, since RTF keeps
 * them per row. The whole document is gathered in memory and written in one go at the end.
 */
#include "platform/report/RtfExporter.h"

#include "platform/report/CellGrid.h"
#include "platform/report/PreparedReport.h"

#include <cmath>

namespace report {

namespace {

// RTF measures in twips, 1440 to the inch: a sheet 210 mm wide becomes 11906.
constexpr double kTwipsPerMm = 1440.0 / 25.4;

// Escapes the characters RTF reserves and turns newlines into line breaks within the cell; other
// control characters are dropped.
QByteArray rtfText(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u >= 0x20) {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

} // namespace

void RtfExporter::write(const PreparedReport &report, const QString &path) const
{
    const CellGrid grid(report);
    QByteArray out =
        "{\\rtf1\\ansi\\deff0\\uc1{\\fonttbl{\\f0\\fswiss Liberation Sans;}}\n"
        "\\paperw" +
        QByteArray::number(qRound(report.pageSettings().paperSizeMm().width() * kTwipsPerMm)) +
        "\\paperh" +
        QByteArray::number(qRound(report.pageSettings().paperSizeMm().height() * kTwipsPerMm)) +
        "\\fs20\n";
    // Right edges, not widths. The running sum is kept in millimetres and rounded per edge, so
    // rounding errors do not add up across columns.
    std::vector<int> rights;
    double x = 0;
    for (int c = 0; c < grid.columnCount(); ++c) {
        x += grid.columnWidthMm(c);
        rights.push_back(int(std::lround(x * kTwipsPerMm)));
    }
    int page = 0;
    for (const CellGrid::Row &row : grid.rows()) {
        if (row.page != page) {
            out += "\\pard\\page\\par\n";
            page = row.page;
        }
        out += "\\trowd\\trgaph60";
        for (int r : rights)
            out += "\\cellx" + QByteArray::number(r);
        out += '\n';
        int column = 0;
        for (const CellGrid::Cell &cell : row.cells) {
            // Each \cellx needs its own \cell, so skipped columns get empty cells here and the
            // rest of the row is filled below. This relies on the cells coming in ascending column
            // order.
            for (; column < cell.column; ++column)
                out += "\\pard\\intbl\\cell ";
            const Qt::Alignment a = cell.item->alignment;
            out += "\\pard\\intbl";
            out += (a & Qt::AlignRight) ? "\\qr " : (a & Qt::AlignHCenter) ? "\\qc " : "\\ql ";
            out += rtfText(cell.text) + "\\cell ";
            ++column;
        }
        for (; column < grid.columnCount(); ++column)
            out += "\\pard\\intbl\\cell ";
        out += "\\row\n";
    }
    out += "}\n";
    writeFile(path, out);
}

} // namespace report
