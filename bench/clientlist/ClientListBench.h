#pragma once
// The speed of the consignor window on the reference database: switching to the next consignor
// of about 200 goods until the window shows his goods with the figures of the current one (the
// goods grid's visible rows read, every figure of those rows computed, the window painted),
// and the data module's part of it alone.

#include <QDate>
#include <QList>
#include <QString>
#include <vector>

namespace bench {

struct ClientListOptions
{
    QString databasePath; // a file or a server alias
    QDate workDate;
    int switches = 200;
};

struct Timing
{
    QString name;
    double targetMs = -1;
    std::vector<double> ms;
    std::vector<qint64> roundTrips; // per run, beside ms
    QString note;

    double percentile(double p) const;
    double meanRoundTrips() const;
};

class ClientListBench
{
public:
    explicit ClientListBench(const ClientListOptions &options);

    std::vector<Timing> run();

private:
    struct Consignor
    {
        int previous = 0; // the consignor before it in number order
        int id = 0;
        int goods = 0;
    };

    void findConsignors();

    ClientListOptions m_options;
    QList<Consignor> m_consignors;
};

} // namespace bench
