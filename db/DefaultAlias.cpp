/*
 * Prepares the program's own database: registers the default alias when there is none, and builds
 * its file from the schema scripts when that is missing. The two steps are judged separately, so a
 * file that has disappeared is made again on a later start, with false returned.
 */
#include "db/DefaultAlias.h"

#include "data/sql/SchemaScripts.h"
#include "db/DatabaseAliases.h"
#include "platform/errors/EAnyError.h"
#include "platform/sql/ScriptRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString DefaultDatabasePath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath(QStringLiteral("Mercat/mercat.fdb"));
}

DatabaseAlias DefaultAlias()
{
    DatabaseAlias alias;
    alias.name = QStringLiteral("Mercat");
    alias.driver = QStringLiteral("INTRBASE");
    alias.setParam(QStringLiteral("SERVER NAME"), DefaultDatabasePath());
    alias.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
    return alias;
}

bool EnsureDefaultAlias()
{
    const DatabaseAlias defaults = DefaultAlias();
    const bool registered = DatabaseAliases::all().isEmpty();
    if (registered)
        DatabaseAliases::add(defaults);

    // Read back instead of using defaults, because the name may be registered already with another
    // path or user, and those values count.
    const auto alias = DatabaseAliases::find(defaults.name);
    if (!alias)
        return registered;
    const QString path = DefaultDatabasePath();
    const QString serverName = alias->param(QStringLiteral("SERVER NAME"));
    // cleanPath makes "/a//b.fdb" and "/a/b.fdb" equal. An alias that points anywhere else is left
    // alone, whether its database exists or not.
    if (QDir::cleanPath(serverName) != QDir::cleanPath(path) || QFileInfo::exists(path))
        return registered;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString user = alias->param(QStringLiteral("USER NAME"));
    if (user.isEmpty())
        user = QStringLiteral("SYSDBA");
    // Made under a working name and renamed when whole: a start ended half-way leaves no
    // half-made database under the real name for the next start to open.
    const QString working = path + QStringLiteral(".new");
    QFile::remove(working);
    DatabaseAlias making = *alias;
    // Only this copy points at the working name; the registered alias keeps the real one.
    making.setParam(QStringLiteral("SERVER NAME"), working);
    sql::ScriptRunner::createDatabase(making.connectParams(user, {}), schemaScripts());
    // QFile::rename does not overwrite: a file that has appeared at the real path meanwhile is
    // kept, and the new one is dropped.
    if (!QFile::rename(working, path)) {
        QFile::remove(working);
        throw EAnyError(QStringLiteral("Ошибка при создании базы данных:"), working,
                        QStringLiteral("Не удалось создать базу данных %1.").arg(path));
    }
    return registered;
}
