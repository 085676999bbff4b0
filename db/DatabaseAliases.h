#pragma once
// The registered database aliases: the user's aliases file in the XDG config folder
// (~/.config/Mercat/aliases.ini, or MERCAT_CONFIG_DIR/aliases.ini) and the system-wide ones
// beside it in the XDG config dirs (/etc/xdg/Mercat/aliases.ini); a user's alias wins over a
// system-wide one of the same name.

#include "db/DatabaseAlias.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class DatabaseAliases
{
public:
    // The file that add() writes to.
    static QString userFileName();
    // The system-wide files, the most important first.
    static QStringList systemFileNames();

    // Every registered alias: the user's in file order, then the system-wide ones whose
    // names the user's file does not have.
    static QList<DatabaseAlias> all();
    static QStringList names();
    // The alias of that name (compared without regard to case).
    static std::optional<DatabaseAlias> find(const QString &name);
    // The driver of an alias, empty when there is no such alias.
    static QString driverName(const QString &name);
    // The parameters of an alias as "NAME=value" lines.
    static QStringList params(const QString &name);

    // Registers an alias in the user's file.
    static void add(const DatabaseAlias &alias);
};
