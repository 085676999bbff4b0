#pragma once
// Settings of a database file that only matter while it is loaded in bulk: forced (synchronous)
// page writes and the page cache kept in its header. Set through Firebird's services manager
// on the embedded engine, with no attachment open to the file; the generator turns them to
// the fast side for the load and back to a new database's own values afterwards.

#include <QString>

namespace demodata {

class LoadSettings
{
public:
    // Every page write waits for the disk (a new database's default) or not.
    static void setForcedWrites(const QString &databasePath, bool on);
    // Pages of cache the engine takes for the database; 0: the server's default.
    static void setCachePages(const QString &databasePath, int pages);
};

} // namespace demodata
