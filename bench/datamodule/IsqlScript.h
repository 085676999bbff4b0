#pragma once
// Runs SQL statements through isql-fb on an embedded database file with SET STATS ON: the sum
// of the "Elapsed time" isql reports for its statements, and the wall time of the whole run
// (process start, attach and all). The embedded engine opens a file for one process only: the
// caller detaches first.

#include <QString>
#include <QStringList>

namespace bench {

struct IsqlFigures
{
    bool ok = false;
    QString error;
    double elapsedMs = 0; // sum over the statements
    double wallMs = 0;
};

class IsqlScript
{
public:
    static bool available();
    static IsqlFigures run(const QString &databasePath, const QStringList &statements);
};

} // namespace bench
