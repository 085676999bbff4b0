#pragma once
// The database a benchmark works on: a file, opened by the embedded engine, or a server alias
// "host/port:path" (or "host:path") reached through that server. The login is SYSDBA or
// $ISC_USER; a server's password comes from $ISC_PASSWORD, never from the command line.

#include "platform/sql/ConnectParams.h"
#include "platform/sql/RoundTrips.h"

#include <QFileInfo>
#include <QString>

namespace bench {

// Whether the argument names a database on a server rather than a file.
inline bool isServerAlias(const QString &database)
{
    sql::ConnectParams p;
    p.serverName = database;
    return !p.isEmbedded();
}

// A file becomes an absolute path; an alias is kept as it stands.
inline QString databaseArgument(const QString &database)
{
    return isServerAlias(database) ? database : QFileInfo(database).absoluteFilePath();
}

inline sql::ConnectParams benchParams(const QString &database)
{
    sql::ConnectParams p;
    p.serverName = database;
    const QString user = qEnvironmentVariable("ISC_USER");
    p.user = user.isEmpty() ? QStringLiteral("SYSDBA") : user;
    if (isServerAlias(database))
        p.password = qEnvironmentVariable("ISC_PASSWORD");
    return p;
}

// The round trips to the server of the code between its making and total().
class RoundTripMeter
{
public:
    RoundTripMeter() : m_start(sql::RoundTrips::total()) {}
    qint64 total() const { return sql::RoundTrips::total() - m_start; }

private:
    qint64 m_start;
};

} // namespace bench
