#pragma once
// Runs an isql-style script through our own client: statements end with the current
// terminator, SET TERM changes it, comments are skipped, every statement is committed
// (DDL must be, before later statements can use what it created).

#include <QString>
#include <QStringList>

namespace sql {

class Database;
struct ConnectParams;

class ScriptRunner
{
public:
    // Splits a script into its statements (SET TERM and comments handled, terminators
    // removed); CREATE DATABASE and SET statements of isql itself (SET SQL DIALECT, SET
    // NAMES, SET TERM, SET AUTODDL, COMMIT) are left out. Linear in the script's length;
    // a SET TERM of more than 32 characters raises SqlError (ScriptTerminatorTooLong).
    static QStringList splitStatements(const QString &script);

    // Runs every statement of the script, each in its own committed transaction. A failure
    // raises SqlError with the statement's first line added as the last entry.
    static void run(Database &db, const QString &script);

    // Creates the database of params and runs the scripts on it in order; on failure the
    // half-made file is removed (embedded) and the error raised.
    static void createDatabase(const ConnectParams &params, const QStringList &scripts);
};

} // namespace sql
