#pragma once
// What the dataset benchmarks work on, drawn from the reference database before anything is
// timed: the busiest ordinary day of the journal and the working date, random days of the last
// year, random goods and their codes, and goods in stock to sell with the price of the day.

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace sql {
class Database;
} // namespace sql

namespace bench {

struct Sale
{
    int good = 0;
    int depart = 0;
    double price = 0;
};

struct DatasetSamples
{
    QDate workDate; // the last day of the journal, the shop's working date
    int workDateRows = 0;
    QDate busyDay; // the day with most movements before the working date (or as given)
    int busyDayRows = 0;
    std::vector<QDate> days; // random days of the year before the working date
    std::vector<int> goods;  // random GOODIDs
    QStringList codes;       // random existing CODEs
    std::vector<Sale> sales; // distinct goods with at least two in stock in a department
    int saleOperation = 0;   // OPID of the sale
    int lastMovement = 0;    // MOVID before the benchmark writes

    // busyDay: invalid to find the busiest day. Counts are per kind of sample.
    static DatasetSamples draw(sql::Database &db, QDate busyDay, int days, int goods, int codes,
                               int sales, quint64 seed);
    static int movementsOn(sql::Database &db, const QDate &day);
    static int lastMovementOf(sql::Database &db);
};

} // namespace bench
