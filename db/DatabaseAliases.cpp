/*
 * Answers questions about aliases by reading the user's file and the system-wide ones anew on
 * every lookup, so there is no cache to refresh after add. all merges the files, and names, find,
 * driverName and params are built on it. The order of reading settles precedence: an alias already
 * in the list hides later ones of the same name.
 */
#include "db/DatabaseAliases.h"

#include "db/AliasesFile.h"

#include <QDir>
#include <QStandardPaths>

namespace {

const QString kFolder = QStringLiteral("Mercat");
const QString kFileName = QStringLiteral("aliases.ini");

bool containsName(const QList<DatabaseAlias> &aliases, const QString &name)
{
    for (const DatabaseAlias &a : aliases) {
        if (a.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QString DatabaseAliases::userFileName()
{
    const QString dir = qEnvironmentVariable("MERCAT_CONFIG_DIR");
    // This folder holds the file directly, without the subfolder used below.
    if (!dir.isEmpty())
        return QDir(dir).filePath(kFileName);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(kFolder + QLatin1Char('/') + kFileName);
}

QStringList DatabaseAliases::systemFileNames()
{
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    const QString writable =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The standard locations include the writable folder. Left in, the user's own file would count
    // as a system-wide one, and would still be read when MERCAT_CONFIG_DIR replaces it.
    dirs.removeAll(writable);
    QStringList files;
    for (const QString &dir : dirs)
        files << QDir(dir).filePath(kFolder + QLatin1Char('/') + kFileName);
    return files;
}

QList<DatabaseAlias> DatabaseAliases::all()
{
    QList<DatabaseAlias> aliases = AliasesFile::read(userFileName());
    for (const QString &file : systemFileNames()) {
        for (const DatabaseAlias &a : AliasesFile::read(file)) {
            // A hidden alias is skipped whole, its parameters are not merged: with "Main" in the
            // user's file, a system-wide "MAIN" adds nothing, not even a parameter that "Main"
            // lacks.
            if (!containsName(aliases, a.name))
                aliases.append(a);
        }
    }
    return aliases;
}

QStringList DatabaseAliases::names()
{
    QStringList list;
    for (const DatabaseAlias &a : all())
        list << a.name;
    return list;
}

std::optional<DatabaseAlias> DatabaseAliases::find(const QString &name)
{
    for (const DatabaseAlias &a : all()) {
        if (a.name.compare(name, Qt::CaseInsensitive) == 0)
            return a;
    }
    return std::nullopt;
}

QString DatabaseAliases::driverName(const QString &name)
{
    const auto alias = find(name);
    return alias ? alias->driver : QString();
}

QStringList DatabaseAliases::params(const QString &name)
{
    const auto alias = find(name);
    // An unknown alias and one without parameters both give an empty list.
    return alias ? alias->paramLines() : QStringList();
}

void DatabaseAliases::add(const DatabaseAlias &alias)
{
    AliasesFile::append(userFileName(), alias);
}
