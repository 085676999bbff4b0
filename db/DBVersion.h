#pragma once
// The version record R_Version of a database (its type code, structure version and update
// counter) and the check that refuses a database of another type or too old a version.

#include <QString>

namespace sql {
class Database;
}

// What every connection of this program requires.
inline const QString kRequiredDBCode = QStringLiteral("MERCAT");
inline const QString kMinDBVersion = QStringLiteral("1.2.2");

// Reads the first row of R_Version into the values below (a missing row gives empty texts
// and 0). Errors of the query, such as a database without the table, are raised.
void ReadDBVersion(sql::Database &db);
// The values of the last ReadDBVersion.
QString DBCode();
QString DBVersion();
int DBCounter();

// Whether DBCode() equals the expected code, compared without regard to case; when not and
// raise is asked, raises EAnyError naming both types.
bool CheckDBType(const QString &expected, bool raise);

// Whether DBVersion() lies within the bounds (an empty maximum has no upper limit); when not
// and raise is asked, raises EAnyError naming the failed bound. Versions are compared part by
// part (parts split at ".", empty ones skipped) over the parts both have: numbers as numbers,
// other parts as text without regard to case; the first differing pair decides, and when all
// compared pairs are equal the bound holds.
bool CheckDBVersion(const QString &minVersion, const QString &maxVersion, bool raise);

// Whether two versions name the same one: as many parts, each pair equal as CheckDBVersion
// compares them ("1.02.2" is "1.2.2"; "1.2" is not "1.2.0").
bool SameDBVersion(const QString &a, const QString &b);

// The check after every connection: reads R_Version, requires the type kRequiredDBCode and at
// least kMinDBVersion; on any failure detaches the database and raises the error again.
void CheckDBAfterConnect(sql::Database &db);
