#pragma once
// The one error type of the Firebird client layer: a failure of the server or the client
// library carries the whole status vector as a stack of entries; a failure of our own layer
// carries a category and a code instead (and its message as the one entry, number 0).

#include <QList>
#include <QString>
#include <stdexcept>

namespace sql {

// One entry of a status vector: the message of that entry, Firebird's error number (the
// isc_... / gds code, 0 for a plain text entry) and the SQLCODE the number maps to.
struct SqlErrorEntry
{
    QString message;
    qint64 errorNumber = 0;
    int sqlCode = 0;
    QString sqlState; // the five-character SQLSTATE of the number, empty when it has none

    // The entry only tells where the error arose: "At trigger 'T' line: 7, col: 5", "At
    // procedure ...", "At block ...".
    bool isLocation() const;
    // The first entry of an exception raised by our own triggers and procedures ("exception
    // 3", numbered differently in every database); its name and its text follow it.
    bool isUserException() const;
};

enum class SqlErrorCategory
{
    Server,     // the server or client library reported it; entries() holds the stack
    Connection, // our layer: not connected, bad server name, environment
    Statement,  // our layer: not prepared, no such parameter or column, no open cursor
    Conversion, // our layer: a value that does not fit the parameter or column type
    Usage       // our layer: a call out of order (commit without a transaction, ...)
};

// The codes of our own layer's errors (code() of an error whose category is not Server).
enum SqlErrorCode
{
    NotConnected = 1,
    AlreadyConnected,
    LockFolderUnusable,
    NotPrepared,
    NoSuchParameter,
    NoSuchColumn,
    NoCurrentRow,
    UnsupportedType,
    WrongValueType,
    ValueOutOfRange,
    ValueTooLong,
    TransactionNotActive,
    TransactionAlreadyActive,
    ScriptStatementFailed,
    ScriptTerminatorTooLong
};

class SqlError : public std::runtime_error
{
public:
    // A server error from its status vector entries (the first entry is the top one).
    explicit SqlError(QList<SqlErrorEntry> entries);
    // An error of our own layer.
    SqlError(SqlErrorCategory category, int code, const QString &message);
    // The same error with one more entry at the end (used to say where it happened).
    SqlError withEntry(const QString &message) const;

    SqlErrorCategory category() const { return m_category; }
    int code() const { return m_code; }
    const QList<SqlErrorEntry> &entries() const { return m_entries; }
    // All entries' messages, one a line.
    QString message() const;
    // Firebird's error number of the first entry that has one (0 for errors of our layer).
    qint64 errorNumber() const;
    // The SQLCODE of the error: that of its "SQL error code = N" entry when it has one, else
    // of the first entry that has one; 0 for errors of our layer.
    int sqlCode() const;
    // Whether any entry carries the given Firebird error number.
    bool hasErrorNumber(qint64 number) const;
    // update conflicts with concurrent update / lock conflict on no wait transaction
    bool isUpdateConflict() const;
    // The statement was cancelled (Database::cancelOperation).
    bool isCancelled() const;

private:
    SqlError(SqlErrorCategory category, int code, QList<SqlErrorEntry> entries);

    SqlErrorCategory m_category;
    int m_code = 0;
    QList<SqlErrorEntry> m_entries;
};

} // namespace sql
