#pragma once
// Small database functions the windows and the data module share: the server's current
// date, the user label for the error log, and a server procedure run in a transaction of its
// own unless the database already has one open.

#include <QDateTime>
#include <QString>
#include <functional>

namespace sql {
class Database;
class Statement;
class Transaction;
} // namespace sql

// The server's current date and time (a Firebird connection always asks its server);
// without the time the result is the date at 00:00:00. Raises what the query raises.
QDateTime GetServerDate(sql::Database &db, bool withTime);

// "<login user> (БД)" for a connected database, else "<operating-system user> (ОС)".
QString GetDBUserName(const sql::Database *db);

// Runs proc (a prepared EXECUTE PROCEDURE or other statement) inside the database's explicit
// transaction. With none open, one is started, committed after the call and rolled back
// when the call fails (the error is raised again); with one already open the call joins it
// and neither commits nor rolls back. Its output row stays readable from proc afterwards.
void ExecProcInTransaction(sql::Statement &proc, sql::Database &db);
// The same for any call that runs in the given transaction (a dataset's stored procedure).
void ExecProcInTransaction(const std::function<void(sql::Transaction &)> &call, sql::Database &db);
