#pragma once
// A setting of a database file that only matters while it is loaded in bulk: forced
// (synchronous) page writes. Set through Firebird's services manager on the embedded engine,
// with no attachment open to the file; the generator turns them off for the load and on again
// afterwards, as a new database has them.

#include <QString>

namespace demodata {

class LoadSettings
{
public:
    // Every page write waits for the disk (a new database's default) or not.
    static void setForcedWrites(const QString &databasePath, bool on);
};

} // namespace demodata
