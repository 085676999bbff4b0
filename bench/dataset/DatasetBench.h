#pragma once
// The speed of the dataset layer on the reference database, each figure beside the same SQL
// sent by isql-fb in the same run: opening the journal on one day and reading the day, opening
// the goods and their first screen, locating a good by its code, changing the journal's filter,
// inserting and posting sales (removed again at the end). Our attachment is closed while isql-fb
// runs: the embedded engine lets one process at a time open the file.

#include "bench/dataset/DatasetSamples.h"
#include "bench/procedures/BenchResult.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace sql {
class Database;
} // namespace sql

namespace ds {
class SqlTable;
} // namespace ds

namespace bench {

struct DatasetBenchOptions
{
    QString databasePath;
    QDate busyDay; // invalid: the busiest day before the working date
    int repetitions = 5;
    int locates = 200; // locates per repetition
    int switches = 10; // filter changes of each kind per repetition
    int inserts = 20;  // sales posted per repetition
    quint64 seed = 1;
    bool withIsql = true;
};

class DatasetBench
{
public:
    explicit DatasetBench(DatasetBenchOptions options);
    ~DatasetBench();

    // Every figure in turn, progress on stderr; the database is as before when it returns.
    std::vector<BenchResult> runAll();

private:
    struct Figure
    {
        BenchResult result;
        QStringList isqlScript; // every repetition in order, isqlUnits units each
        int isqlUnits = 1;      // units per repetition
        double isqlFactor = -1; // when positive the target is also this many times isql-fb's
    };

    void attach();
    void detach();
    std::unique_ptr<ds::SqlTable> table(const QString &name, const QString &order,
                                        const QString &filter) const;
    static QString dayFilter(const QDate &day);

    Figure openDay(const QString &name, const QDate &day, int rows, bool reopen, double targetMs,
                   double isqlFactor);
    Figure openGoods();
    Figure locateByCode(bool withScreen);
    Figure findByName(int kind);
    Figure switchDays();
    Figure switchToGood();
    const Sale &nextSale();
    void postSale(ds::SqlTable &journal, const Sale &sale) const;
    QStringList saleSql(const Sale &sale) const;
    Figure insertSales();
    Figure insertFirstSale();
    Figure insertPrepared();
    void removeInsertedMovements();
    void measureIsql(Figure &figure, double idleWallMs) const;

    DatasetBenchOptions m_options;
    std::unique_ptr<sql::Database> m_db;
    DatasetSamples m_samples;
    size_t m_nextSale = 0; // every sale sells another good
};

} // namespace bench
