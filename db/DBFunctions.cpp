#include "db/DBFunctions.h"

#include "platform/sql/Database.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"

#include <pwd.h>
#include <unistd.h>

namespace {

QString operatingSystemUser()
{
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    return name;
}

void rollbackQuietly(sql::Database &db)
{
    if (!db.inTransaction())
        return;
    try {
        db.rollback();
    } catch (...) {
        // The call's own error is the one to report.
    }
}

} // namespace

QDateTime GetServerDate(sql::Database &db, bool withTime)
{
    // 'NOW' in single quotes: in double quotes Firebird would read it as a column name.
    sql::Statement query(db);
    query.prepare(QStringLiteral("select cast('NOW' as timestamp) from rdb$database"));
    query.execute(db.readTransaction());
    QDateTime now;
    if (query.next())
        now = query.value(0).toDateTime();
    query.closeCursor();
    if (!withTime && now.isValid())
        now = QDateTime(now.date(), QTime(0, 0), now.timeSpec());
    return now;
}

QString GetDBUserName(const sql::Database *db)
{
    if (db && db->isConnected())
        return db->params().user + QStringLiteral(" (БД)");
    return operatingSystemUser() + QStringLiteral(" (ОС)");
}

void ExecProcInTransaction(sql::Statement &proc, sql::Database &db)
{
    ExecProcInTransaction([&proc](sql::Transaction &tr) { proc.execute(tr); }, db);
}

void ExecProcInTransaction(const std::function<void(sql::Transaction &)> &call, sql::Database &db)
{
    if (db.inTransaction()) {
        call(*db.explicitTransaction());
        return;
    }
    // No second try here: the caller decides what a conflict means (a payout that another
    // workstation is making is refused, not made again with what is left).
    db.beginTransaction();
    try {
        call(*db.explicitTransaction());
        db.commit();
    } catch (...) {
        rollbackQuietly(db);
        throw;
    }
}
