#pragma once
// The speed of the data module on the reference database: connecting and opening every table
// in the program's order, scrolling to the next consignor with about 200 goods (the goods on
// screen with all their figures), entering a sale and refreshing the goods; the resident memory
// with every table open. Beside each, the SQL the step essentially sends, run by isql-fb.

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace bench {

struct Figure
{
    QString name;
    double targetMs = -1;
    std::vector<double> ours;
    std::vector<double> isqlElapsed; // isql's own statement times, summed per run
    std::vector<double> isqlWall;    // isql's whole run
    QString note;

    bool missed() const;
};

struct BenchOptions
{
    QString databasePath;
    QDate workDate;
    int repetitions = 5;
    bool withIsql = true;
};

class DataModuleBench
{
public:
    explicit DataModuleBench(const BenchOptions &options);

    std::vector<Figure> run();
    // Resident memory with every table open, and the peak of the whole run, in megabytes.
    double residentMb() const { return m_residentMb; }
    double peakMb() const { return m_peakMb; }

private:
    struct Consignor
    {
        int previous = 0; // the consignor before it in number order
        int id = 0;
        int goods = 0;
    };

    void findConsignors();
    Figure openAll();
    Figure scrollToConsignor();
    Figure enterSale();
    int lastMovement() const;
    void removeMovementsAfter(int movement) const;
    void runIsql(Figure &figure, const QList<QStringList> &scripts) const;

    // The SQL of reading one consignor's goods page with the figures of every good on it.
    QStringList goodsPageSql(int client, const QList<int> &goods) const;

    BenchOptions m_options;
    QList<Consignor> m_consignors;
    double m_residentMb = 0;
    double m_peakMb = 0;
};

} // namespace bench
