#pragma once
// The alias the program registers for itself when none is registered: "Mercat", the embedded
// database file under the XDG data folder, created from the program's scripts when missing.

#include "db/DatabaseAlias.h"

#include <QString>

// ~/.local/share/Mercat/mercat.fdb (the XDG data folder + "/Mercat/mercat.fdb").
QString DefaultDatabasePath();
// "Mercat", driver INTRBASE, SERVER NAME the default database file, USER NAME SYSDBA.
DatabaseAlias DefaultAlias();

// Run at start-up before the login: with no alias registered, registers DefaultAlias() in the
// user's aliases file; then, when the alias of that name points at the default database file
// and the file does not exist, creates the database there. Raises what creating raises
// (the half-made file is removed). True when it registered the alias just now.
bool EnsureDefaultAlias();
