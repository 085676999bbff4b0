/*
 * Finds and changes an alias's parameters by scanning its ordered list, and picks from them what a
 * connection needs.
 */
#include "db/DatabaseAlias.h"

QString DatabaseAlias::param(const QString &paramName) const
{
    for (const auto &p : params) {
        if (p.first.compare(paramName, Qt::CaseInsensitive) == 0)
            return p.second;
    }
    return {};
}

// Tells a parameter with an empty value from an absent one, which param cannot.
bool DatabaseAlias::hasParam(const QString &paramName) const
{
    for (const auto &p : params) {
        if (p.first.compare(paramName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void DatabaseAlias::setParam(const QString &paramName, const QString &value)
{
    for (auto &p : params) {
        if (p.first.compare(paramName, Qt::CaseInsensitive) == 0) {
            // Only the value changes: setting "role name" over "ROLE NAME" keeps the place and the
            // old spelling.
            p.second = value;
            return;
        }
    }
    params.append({paramName, value});
}

QStringList DatabaseAlias::paramLines() const
{
    QStringList lines;
    for (const auto &p : params)
        lines << p.first + QLatin1Char('=') + p.second;
    return lines;
}

sql::ConnectParams DatabaseAlias::connectParams(const QString &user, const QString &password) const
{
    sql::ConnectParams cp;
    cp.serverName = param(QStringLiteral("SERVER NAME"));
    cp.role = param(QStringLiteral("ROLE NAME"));
    // The login comes from the caller; the alias's own "USER NAME" is not consulted.
    cp.user = user;
    cp.password = password;
    return cp;
}
