/*
 * Stores the alias and user of the last login under a registry key, and on a first start fills
 * them from the default alias.
 */
#include "db/LoginValues.h"

#include "db/DefaultAlias.h"

#include "platform/registry/Registry.h"

namespace {

const QString kDatabaseValue = QStringLiteral("Database");
const QString kUserValue = QStringLiteral("User");

// A string value of the current key; anything else reads as empty.
QString stringValue(const registry::Registry &reg, const QString &name)
{
    const auto v = reg.value(name);
    return v && v->isString() ? v->text() : QString();
}

} // namespace

bool ReadLoginValues(const QString &regKey, QString &alias, QString &user)
{
    registry::Registry reg;
    // Opened without creating the key, because its mere existence is what tells EnsureDefaultLogin
    // that a login is remembered.
    if (!reg.openKey(regKey, false))
        return false;
    alias = stringValue(reg, kDatabaseValue);
    user = stringValue(reg, kUserValue);
    return true;
}

void WriteLoginValues(const QString &regKey, const QString &alias, const QString &user)
{
    registry::Registry reg;
    reg.openKey(regKey, true);
    reg.writeString(kDatabaseValue, alias);
    reg.writeString(kUserValue, user);
    reg.closeKey();
}

void EnsureDefaultLogin(const QString &regKey)
{
    const bool registered = EnsureDefaultAlias();
    QString alias;
    QString user;
    // The default alias is ensured in either case. An existing key ends the work even when its
    // values are empty, so a login stored earlier is not overwritten by the default one.
    if (!registered || ReadLoginValues(regKey, alias, user))
        return;
    const DatabaseAlias defaults = DefaultAlias();
    WriteLoginValues(regKey, defaults.name, defaults.param(QStringLiteral("USER NAME")));
}
