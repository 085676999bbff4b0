#pragma once
// The speed of the movement journal on the reference database: the journal of one day opened
// from the main window (the day's filter set on the movements, the window made, the first
// page of its grid read with the lookups of every row), and the open journal moved to another
// day, as the working-date change does.

#include <QDate>
#include <QString>
#include <vector>

namespace bench {

struct JournalOptions
{
    QString databasePath; // a file or a server alias
    QDate lastDay;        // the days are drawn from the year before it
    int runs = 200;       // per benchmark
    int rows = 40;        // rows of the first page read from the grid
    quint64 seed = 1;
};

struct JournalFigure
{
    QString name;
    double targetMs = -1;
    std::vector<double> ms;
    double rowsPerRun = 0;       // rows the grid showed, on average
    double roundTripsPerRun = 0; // calls to the server, on average
};

class MoveListBench
{
public:
    explicit MoveListBench(const JournalOptions &options) : m_options(options) {}

    // Runs both benchmarks inside one connected data module and main frame.
    std::vector<JournalFigure> run();

private:
    JournalOptions m_options;
};

} // namespace bench
