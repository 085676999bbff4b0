#pragma once
// Reads a prepared report's text runs back into rows and columns by their positions, for the
// exporters: runs that start within a millimetre of one another across the report make one
// column, runs of a page whose tops are within a millimetre make one row. Each cell keeps
// the run behind it (its typed value and alignment) and its text with the page count filled.

#include "platform/report/PageItem.h"

#include <QString>
#include <vector>

namespace report {

class PreparedReport;

class CellGrid
{
public:
    struct Cell
    {
        int column = 0;
        QString text;
        const TextItem *item = nullptr; // the first run of the cell
    };
    struct Row
    {
        int page = 0; // from 0
        double topMm = 0;
        std::vector<Cell> cells; // by column, each column at most once
    };

    explicit CellGrid(const PreparedReport &report);

    int columnCount() const { return int(m_lefts.size()); }
    // The left edge of each column (millimetres from the sheet's left edge).
    const std::vector<double> &columnLefts() const { return m_lefts; }
    // The width of a column up to the next one (the last up to the widest run's right edge).
    double columnWidthMm(int column) const;
    const std::vector<Row> &rows() const { return m_rows; }

private:
    int columnOf(double left) const;

    std::vector<double> m_lefts;
    double m_right = 0;
    std::vector<Row> m_rows;
};

} // namespace report
