#pragma once
// Backs a database up into a file of gbak's format and restores such a file into a new
// database, through Firebird's services API: the server's service manager for a database on
// a server (the files are then named as the server's machine sees them), this program's own
// engine for an embedded file, which the program may hold open meanwhile. The service's
// output comes line by line to the caller, who may stop the work.

#include "platform/sql/ConnectParams.h"

#include <QString>
#include <functional>
#include <stdexcept>

namespace sql {

// Raised when the line handler stopped the service.
class BackupStopped : public std::runtime_error
{
public:
    BackupStopped();
};

class BackupService
{
public:
    // One line of the service's output; false stops the service.
    using LineHandler = std::function<bool(const QString &line)>;

    // The login of the database to back up, or of the server a file is restored on.
    explicit BackupService(const ConnectParams &params);

    // Writes a backup of the database of the params into backupFile. Raises SqlError when the
    // service refuses or fails (the partial file is the caller's to remove).
    void backup(const QString &backupFile, const LineHandler &onLine = {});
    // Restores backupFile into the new database file newDatabase (a path the server can
    // create; an existing file is never replaced). Raises SqlError on failure.
    void restore(const QString &backupFile, const QString &newDatabase,
                 const LineHandler &onLine = {});

    // "host/port:service_mgr" for a database on a server, "service_mgr" for a file.
    QString serviceName() const;
    // The database's path as the service sees it: the server name without its host.
    QString databasePath() const;

private:
    void run(const QByteArray &startBlock, const LineHandler &onLine);

    ConnectParams m_params;
};

} // namespace sql
