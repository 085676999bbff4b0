/*
 * Keeps the version record read last in file-level variables and compares it with what the program
 * requires. CheckDBAfterConnect runs the sequence: ReadDBVersion fills the variables, then the
 * type and the lowest version are checked against them. The checks take no database, so they judge
 * whatever was read last and ReadDBVersion has to come first. Versions are split into parts and
 * compared pair by pair.
 */
#include "db/DBVersion.h"

#include "platform/errors/EAnyError.h"
#include "platform/sql/Database.h"
#include "platform/sql/Statement.h"

#include <QStringList>

#include <algorithm>

namespace {

QString g_dbCode;
QString g_dbVersion;
int g_dbCounter = 0;

const QString kCheckTitle = QStringLiteral("Ошибка проверки версии БД:");

QStringList versionParts(const QString &version)
{
    QStringList parts;
    for (const QString &part : version.split(QLatin1Char('.'))) {
        // Stray dots and spaces do not shift the parts: " 1..2 " gives "1" and "2".
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    }
    return parts;
}

bool isNumber(const QString &part)
{
    if (part.isEmpty())
        return false;
    // ASCII digits only: QChar::isDigit would also accept digits of other scripts, which
    // comparePart could not order by length and text.
    for (const QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Negative, zero or positive as a is lower than, equal to or higher than b. Numbers compare
// by value (leading zeros and any length); anything else as text without regard to case.
int comparePart(const QString &a, const QString &b)
{
    if (isNumber(a) && isNumber(b)) {
        QString na = a;
        QString nb = b;
        // The last character stays, so "000" becomes "0". Without leading zeros the longer number
        // is the larger, and equal lengths sort as text in numeric order: "9" against "10" gives
        // -1 by length, "02" against "2" gives 0. With no conversion to int, nothing can overflow.
        while (na.size() > 1 && na.startsWith(QLatin1Char('0')))
            na.remove(0, 1);
        while (nb.size() > 1 && nb.startsWith(QLatin1Char('0')))
            nb.remove(0, 1);
        if (na.size() != nb.size())
            return na.size() < nb.size() ? -1 : 1;
        return na.compare(nb);
    }
    return a.compare(b, Qt::CaseInsensitive);
}

// The comparison of the first pair of parts that differ, over the parts both versions have;
// zero when there is none.
int compareCommonParts(const QStringList &a, const QStringList &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int c = comparePart(a.at(i), b.at(i));
        if (c != 0)
            return c;
    }
    return 0;
}

} // namespace

void ReadDBVersion(sql::Database &db)
{
    // Cleared before the query, so that neither an error nor an empty table leaves the values of a
    // previous database behind.
    g_dbCode.clear();
    g_dbVersion.clear();
    g_dbCounter = 0;
    sql::Statement query(db);
    query.prepare(QStringLiteral("SELECT * FROM R_Version"));
    query.execute(db.readTransaction());
    if (query.next()) {
        g_dbCode = query.value(QStringLiteral("DBCODE")).toString();
        g_dbVersion = query.value(QStringLiteral("VERSION")).toString();
        g_dbCounter = query.value(QStringLiteral("COUNTER")).toInt();
    }
    query.closeCursor();
}

QString DBCode()
{
    return g_dbCode;
}

QString DBVersion()
{
    return g_dbVersion;
}

int DBCounter()
{
    return g_dbCounter;
}

bool CheckDBType(const QString &expected, bool raise)
{
    const bool ok = expected.compare(g_dbCode, Qt::CaseInsensitive) == 0;
    if (!ok && raise)
        throw EAnyError(kCheckTitle, QString(),
                        QStringLiteral("Программа не может работать с базами данных типа ") +
                            g_dbCode + QStringLiteral(".\rТребуется БД типа ") + expected +
                            QLatin1Char('.'));
    return ok;
}

bool CheckDBVersion(const QString &minVersion, const QString &maxVersion, bool raise)
{
    const QStringList db = versionParts(g_dbVersion);
    // For a database "1.10" and the minimum "1.2.2" the first pair is equal, then 2 is below 10:
    // the result is negative and the bound holds.
    const bool lowOk = compareCommonParts(versionParts(minVersion), db) <= 0;
    // The upper bound is compared only when the lower one holds, so lowOk alone tells which bound
    // the message names. An empty maximum has no parts, compares as zero and passes.
    const bool highOk = !lowOk || compareCommonParts(versionParts(maxVersion), db) >= 0;
    if ((!lowOk || !highOk) && raise) {
        const QString bound = lowOk ? maxVersion : minVersion;
        const QString side = lowOk ? QStringLiteral("ниже.") : QStringLiteral("выше.");
        throw EAnyError(kCheckTitle, QString(),
                        QStringLiteral("Требуется база данных версии ") + bound +
                            QStringLiteral(" или ") + side);
    }
    return lowOk && highOk;
}

bool SameDBVersion(const QString &a, const QString &b)
{
    const QStringList pa = versionParts(a);
    const QStringList pb = versionParts(b);
    // The sizes must be tested too, since compareCommonParts ignores the surplus parts of the
    // longer version.
    return pa.size() == pb.size() && compareCommonParts(pa, pb) == 0;
}

void CheckDBAfterConnect(sql::Database &db)
{
    try {
        ReadDBVersion(db);
        // The type goes first, so a foreign database is reported as such and not as one with a
        // wrong version.
        CheckDBType(kRequiredDBCode, true);
        CheckDBVersion(kMinDBVersion, QString(), true);
    } catch (...) {
        if (db.isConnected())
            db.detach();
        // The bare throw passes on the original exception with its type.
        throw;
    }
}
