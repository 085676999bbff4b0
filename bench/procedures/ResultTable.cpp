/*
 * Turns benchmark results into one printable string. Each result first becomes a row of strings
 * under a fixed heading row, and both output forms are drawn from those same rows, so their
 * figures and rounding agree. A negative figure means there is none and shows as a dash.
 */
#include "bench/procedures/ResultTable.h"

#include <QStringList>

#include <algorithm>

namespace bench {

namespace {

// Decimals shrink as the value grows: 0.1234 gives 0.123, 12.34 gives 12.3, 123.4 gives 123. The
// range is chosen before rounding, so 99.96 prints as 100.0.
QString ms(double value)
{
    if (value < 0)
        return QStringLiteral("-");
    if (value < 1)
        return QString::number(value, 'f', 3);
    if (value < 100)
        return QString::number(value, 'f', 1);
    return QString::number(value, 'f', 0);
}

} // namespace

QString ResultTable::text(const std::vector<BenchResult> &results, bool markdown)
{
    const QStringList head = {QStringLiteral("benchmark"),       QStringLiteral("unit"),
                              QStringLiteral("median ms"),       QStringLiteral("min ms"),
                              QStringLiteral("max ms"),          QStringLiteral("cpu ms"),
                              QStringLiteral("target ms"),       QStringLiteral("isql-fb ms"),
                              QStringLiteral("isql-fb wall ms"), QStringLiteral("rows"),
                              QStringLiteral("verdict")};
    // The heading is row 0, so it counts towards the column widths and the Markdown branch finds
    // it by its index.
    std::vector<QStringList> lines{head};
    for (const BenchResult &r : results) {
        // A negative target means the benchmark has none, and then missed() isn't asked.
        QString verdict = r.targetMs < 0
                              ? QStringLiteral("-")
                              : (r.missed() ? QStringLiteral("MISSED") : QStringLiteral("ok"));
        if (!r.note.isEmpty())
            verdict += QStringLiteral(" (") + r.note + QLatin1Char(')');
        // The cells must keep the order and number of the headings: widths below is sized by the
        // heading row and indexed by the cells of every row.
        lines.push_back(
            {r.name, r.unit, ms(r.ours.median()), ms(r.ours.min()), ms(r.ours.max()),
             ms(r.oursCpu.median()),
             r.targetMs < 0 ? QStringLiteral("-") : QStringLiteral("≤ ") + ms(r.targetMs),
             r.isql.isEmpty() ? QStringLiteral("-") : ms(r.isql.median()), ms(r.isqlWallMs),
             r.rows < 0 ? QStringLiteral("-") : QString::number(r.rows), verdict});
    }
    QString out;
    if (markdown) {
        for (size_t i = 0; i < lines.size(); ++i) {
            out += QStringLiteral("| ") + lines[i].join(QStringLiteral(" | ")) +
                   QStringLiteral(" |\n");
            if (i == 0) {
                QStringList rule;
                // Text columns (the first two and the verdict) go left; "---:" sets the figures
                // right. The plain text below follows the same split.
                for (qsizetype c = 0; c < head.size(); ++c)
                    rule << (c < 2 || c == head.size() - 1 ? QStringLiteral("---")
                                                           : QStringLiteral("---:"));
                out += QStringLiteral("| ") + rule.join(QStringLiteral(" | ")) +
                       QStringLiteral(" |\n");
            }
        }
        return out;
    }
    std::vector<qsizetype> widths(size_t(head.size()), 0);
    for (const QStringList &line : lines)
        for (qsizetype c = 0; c < line.size(); ++c)
            widths[size_t(c)] = std::max(widths[size_t(c)], line[c].size());
    for (const QStringList &line : lines) {
        QStringList cells;
        for (qsizetype c = 0; c < line.size(); ++c) {
            const bool left = c < 2 || c == line.size() - 1;
            cells << (left ? line[c].leftJustified(widths[size_t(c)])
                           : line[c].rightJustified(widths[size_t(c)]));
        }
        // Trimming drops the padding that left justifying puts after a short verdict.
        out += cells.join(QStringLiteral("  ")).trimmed() + QLatin1Char('\n');
    }
    return out;
}

} // namespace bench
