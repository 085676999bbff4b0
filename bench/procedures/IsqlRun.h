#pragma once
// Runs a script through isql-fb on an embedded database file with SET STATS ON and reads the
// "Elapsed time" isql reports for every statement; the wall time of the whole run beside it.
// The embedded engine opens a file for one process only: the caller detaches first.

#include <QString>
#include <QStringList>

#include <vector>

namespace bench {

struct IsqlResult
{
    bool ok = false;
    QString error;               // why it failed, when it did
    std::vector<double> elapsed; // milliseconds, one per statement, in order
    double wallMs = 0;           // the whole run, process start to end
};

class IsqlRun
{
public:
    static QString program(); // isql-fb, or $MERCAT_ISQL
    static bool available();

    // statements: complete SQL statements without terminators; each gets its own stats.
    static IsqlResult run(const QString &databasePath, const QStringList &statements);
};

} // namespace bench
