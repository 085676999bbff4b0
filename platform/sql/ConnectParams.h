#pragma once
// What identifies a database and the login to it.

#include <QString>

namespace sql {

struct ConnectParams
{
    // "SERVER NAME": a plain file path opens the file with the embedded engine;
    // "host:path" or "host/port:path" goes through a Firebird server.
    QString serverName;
    QString user;
    QString password; // kept in memory only; never logged or stored
    QString role;
    // The default character set of a database made by create. The connection itself always
    // talks UTF8: every text the layer sends and reads is UTF-8.
    QString charset = QStringLiteral("UTF8");
    int pageSize = 8192; // used when creating a database

    bool isEmbedded() const;
};

} // namespace sql
