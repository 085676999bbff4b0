#pragma once
// The timed calls of the server procedures on the reference database, each through one
// statement prepared once and executed as the program executes it, several repetitions; and
// the same SQL sent by isql-fb for comparison (our attachment is closed meanwhile, as the
// embedded engine lets one process at a time open the file).

#include "bench/procedures/BenchResult.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <vector>

namespace sql {
class Database;
class Transaction;
} // namespace sql

namespace bench {

struct BenchOptions
{
    QString databasePath;
    QDate curDate = QDate(2026, 12, 20); // the working date of the calls
    int repetitions = 5;
    int goods = 2000;     // random goods for the per-good figures
    int consignors = 500; // random consignors for DEBTS of one consignor
    int receipts = 500;   // random receipts for INVSUMMARY and InvoiceReport
    quint64 seed = 1;
    bool withIsql = true;
};

class ProcedureBench
{
public:
    explicit ProcedureBench(BenchOptions options);
    ~ProcedureBench();

    // Every benchmark in turn; progress on stderr.
    std::vector<BenchResult> runAll();

private:
    // One benchmark: the statements of one unit (a good, a call, the whole shop), the
    // parameters of every unit of a repetition, and whether the statements' rows are read.
    struct Case
    {
        QString name;
        QString unit;
        double targetMs;
        QStringList sql;                              // with ? parameters
        std::vector<std::vector<QVariantList>> units; // units[u][statement]
        bool fetchAll;                                // selectable procedures
    };

    void attach();
    void detach();
    void pickSamples();
    std::vector<Case> cases() const;
    BenchResult measure(const Case &c);
    void measureIsql(const Case &c, BenchResult &result);
    static QString literal(const QVariant &value);

    BenchOptions m_options;
    std::unique_ptr<sql::Database> m_db;
    std::vector<int> m_goods;
    std::vector<int> m_consignors;
    std::vector<int> m_receipts;
};

} // namespace bench
