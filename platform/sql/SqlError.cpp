/*
 * Holds an error as an ordered stack of entries and answers questions about it by searching that
 * stack from the top. The constructors all end in the private one, which also joins the messages
 * for what(). The error is not changed afterwards: withEntry() builds a new one.
 */
#include "platform/sql/SqlError.h"

#include <ibase.h>

namespace sql {

namespace {

QString joinMessages(const QList<SqlErrorEntry> &entries)
{
    QStringList lines;
    lines.reserve(entries.size());
    for (const SqlErrorEntry &e : entries)
        lines << e.message;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

bool SqlErrorEntry::isLocation() const
{
    return errorNumber == isc_stack_trace;
}

bool SqlErrorEntry::isUserException() const
{
    return errorNumber == isc_except;
}

SqlError::SqlError(QList<SqlErrorEntry> entries)
    : SqlError(SqlErrorCategory::Server, 0, std::move(entries))
{}

SqlError::SqlError(SqlErrorCategory category, int code, const QString &message)
    : SqlError(category, code, QList<SqlErrorEntry>{SqlErrorEntry{message, 0, 0, {}}})
{}

// The base class is initialised before the members, so the messages are joined while entries is
// still full; the move into m_entries comes last.
SqlError::SqlError(SqlErrorCategory category, int code, QList<SqlErrorEntry> entries)
    : std::runtime_error(joinMessages(entries).toStdString()), m_category(category), m_code(code),
      m_entries(std::move(entries))
{}

SqlError SqlError::withEntry(const QString &message) const
{
    QList<SqlErrorEntry> entries = m_entries;
    // The added entry has number 0 and SQLCODE 0, so errorNumber() and sqlCode() answer as before.
    entries.append(SqlErrorEntry{message, 0, 0, {}});
    return SqlError(m_category, m_code, entries);
}

QString SqlError::message() const
{
    return joinMessages(m_entries);
}

qint64 SqlError::errorNumber() const
{
    for (const SqlErrorEntry &e : m_entries) {
        if (e.errorNumber != 0)
            return e.errorNumber;
    }
    return 0;
}

int SqlError::sqlCode() const
{
    // "SQL error code = N" is the statement's own SQLCODE where the stack has one; the
    // "Dynamic SQL Error" above it maps only to a general code.
    for (const SqlErrorEntry &e : m_entries) {
        // With codes -901 on the top entry and -204 on the isc_sqlerr entry below it, this loop
        // returns -204; the second loop would have returned -901.
        if (e.errorNumber == isc_sqlerr && e.sqlCode != 0)
            return e.sqlCode;
    }
    for (const SqlErrorEntry &e : m_entries) {
        if (e.sqlCode != 0)
            return e.sqlCode;
    }
    return 0;
}

bool SqlError::hasErrorNumber(qint64 number) const
{
    for (const SqlErrorEntry &e : m_entries) {
        if (e.errorNumber == number)
            return true;
    }
    return false;
}

bool SqlError::isUpdateConflict() const
{
    // The conflict may be reported at any depth of the stack, so each number is looked for in all
    // entries.
    return hasErrorNumber(isc_update_conflict) || hasErrorNumber(isc_deadlock) ||
           hasErrorNumber(isc_lock_conflict);
}

bool SqlError::isCancelled() const
{
    return hasErrorNumber(isc_cancelled);
}

} // namespace sql
