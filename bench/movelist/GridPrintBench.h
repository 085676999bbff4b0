#pragma once
// The grid printout of the movement journal of the heaviest day of the reference database: the
// journal opened on that day, its grid previewed through the frame's print command path, timed
// to the first page in view and to the whole report, beside the bare fetch of the same rows.

#include <QDate>
#include <QString>

namespace bench {

struct GridPrintFigures
{
    QDate day;
    int rows = 0;
    int pages = 0;
    double bareFetchMs = -1;  // the day's movements read whole by one statement
    double firstPageMs = -1;  // from the print command to page 1 drawn in the preview
    double finishedMs = -1;   // to the last page prepared
    double longestWaitMs = 0; // the longest wait between two turns of the event loop
    double largestPageKb = 0;
    int largestPageItems = 0; // the display items of that page
};

class GridPrintBench
{
public:
    explicit GridPrintBench(const QString &databasePath) : m_path(databasePath) {}

    GridPrintFigures run();

private:
    QString m_path;
};

} // namespace bench
