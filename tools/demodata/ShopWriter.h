#pragma once
// Writes a laid-out shop into a new database made from the program's scripts: one prepared
// statement per table, large transactions, the server's own rules left on (keys, signs of
// quantities, first prices and line numbers come from its triggers).

#include "tools/demodata/ShopPlan.h"

#include <QString>

#include <functional>

namespace sql {
class Database;
}

namespace demodata {

class ShopWriter
{
public:
    // Called after every committed batch and at the end of each table.
    using Progress = std::function<void(const QString &table, qint64 done, qint64 total)>;

    explicit ShopWriter(sql::Database &db);

    void setRowsPerCommit(int rows) { m_rowsPerCommit = rows > 0 ? rows : 1; }
    void setProgress(Progress progress) { m_progress = std::move(progress); }

    void write(const ShopPlan &plan);

    // Recomputes the selectivity of every index of the shop's tables, as a restore from a
    // backup would: indexes made on empty tables otherwise keep the figures of empty tables.
    void updateIndexStatistics();

private:
    sql::Database &m_db;
    int m_rowsPerCommit = 50000;
    Progress m_progress;
};

} // namespace demodata
