#pragma once
// The remembered login of a user: the values "Database" (the alias) and "User" under a key of
// the per-user store. The password is never among them.

#include <QString>

// Whether the key exists; when it does, alias and user become its "Database" and "User"
// values (empty for a value that is absent). Without the key both are left alone.
bool ReadLoginValues(const QString &regKey, QString &alias, QString &user);
// Writes both values under the key, creating it when needed.
void WriteLoginValues(const QString &regKey, const QString &alias, const QString &user);

// EnsureDefaultAlias, and on the first start (the alias registered just now, no login
// remembered under the key) the default alias and its user remembered as the last login, so
// that the login dialog offers them and only the password is left to type.
void EnsureDefaultLogin(const QString &regKey);
