/*
 * Gathers the non-blank text runs of the whole report, derives the column edges from their left
 * sides, then splits each page into rows of cells. The edges are finished before the first row is
 * built, because columnOf looks them up. Cells point at the report's own runs, so those must
 * outlive any use of a cell's item.
 */
#include "platform/report/CellGrid.h"

#include "platform/report/PreparedReport.h"

#include <algorithm>

namespace report {

namespace {
constexpr double kTolerance = 1.0; // millimetres
}

CellGrid::CellGrid(const PreparedReport &report)
{
    struct Run
    {
        int page;
        const TextItem *item;
    };
    std::vector<Run> runs;
    std::vector<double> lefts;
    for (int p = 0; p < report.pageCount(); ++p)
        for (const TextItem *t : report.page(p)->textItems()) {
            if (t->text.trimmed().isEmpty())
                continue;
            runs.push_back({p, t});
            lefts.push_back(t->rect.left());
            m_right = std::max(m_right, t->rect.right());
        }
    // A new edge is measured from the last edge, not from the previous run: lefts 10, 10.8 and
    // 11.5 give edges 10 and 11.5.
    std::sort(lefts.begin(), lefts.end());
    for (double x : lefts)
        if (m_lefts.empty() || x - m_lefts.back() > kTolerance)
            m_lefts.push_back(x);

    const int pageCount = report.pageCount();
    size_t i = 0;
    while (i < runs.size()) {
        const int page = runs[i].page;
        size_t end = i;
        // Runs were gathered page by page, so those of one page stand together.
        while (end < runs.size() && runs[end].page == page)
            ++end;
        std::vector<Run> onPage(runs.begin() + long(i), runs.begin() + long(end));
        std::stable_sort(onPage.begin(), onPage.end(), [](const Run &a, const Run &b) {
            return a.item->rect.top() < b.item->rect.top();
        });
        size_t k = 0;
        while (k < onPage.size()) {
            Row row;
            row.page = page;
            row.topMm = onPage[k].item->rect.top();
            std::vector<const TextItem *> members;
            // The row's topmost run sets the limit: tops 20, 20.9 and 21.5 make two rows, the
            // second starting at 21.5.
            while (k < onPage.size() && onPage[k].item->rect.top() - row.topMm <= kTolerance)
                members.push_back(onPage[k++].item);
            std::stable_sort(members.begin(), members.end(),
                             [](const TextItem *a, const TextItem *b) {
                                 return a->rect.left() < b->rect.left();
                             });
            for (const TextItem *t : members) {
                const int column = columnOf(t->rect.left());
                const QString text = t->resolvedText(pageCount);
                // Members go from left to right, so a repeated column can only be the last cell's;
                // its text grows and its first run stays.
                if (!row.cells.empty() && row.cells.back().column == column) {
                    row.cells.back().text += QLatin1Char(' ') + text;
                } else {
                    row.cells.push_back({column, text, t});
                }
            }
            m_rows.push_back(std::move(row));
        }
        i = end;
    }
}

int CellGrid::columnOf(double left) const
{
    int column = 0;
    // The last edge within reach wins; column 0 is the fallback.
    for (int c = 0; c < int(m_lefts.size()); ++c)
        if (m_lefts[size_t(c)] <= left + kTolerance)
            column = c;
    return column;
}

double CellGrid::columnWidthMm(int column) const
{
    if (column < 0 || column >= columnCount())
        return 0;
    const double right = column + 1 < columnCount() ? m_lefts[size_t(column) + 1] : m_right;
    return std::max(1.0, right - m_lefts[size_t(column)]);
}

} // namespace report
