#pragma once
// The error of the per-user store: reading a value of another type, a value or key that is
// not there, a file that cannot be read, written or parsed, an import outside the user's hive,
// a key, value or file past the store's bounds.

#include "platform/errors/EAnyError.h"

namespace registry {

class RegistryError : public EAnyError
{
public:
    enum Kind
    {
        KeyNotOpen,      // no current key, or it was deleted meanwhile
        KeyNotFound,     // the key named does not exist (export, open without create)
        ValueNotFound,   // reading a value that does not exist
        WrongType,       // reading a value of another type
        FileError,       // the file cannot be read or written
        NotRegFile,      // the file is not a registry file at all
        SyntaxError,     // a registry file with a malformed line
        OutsideUserHive, // a registry file that names keys outside HKEY_CURRENT_USER
        InvalidName,     // a key name with a line break, which no registry file can hold
        TooLarge         // past a bound of RegistryLimits: too deep, too many, too long
    };

    RegistryError(Kind kind, const QString &message, const QString &details = QString());

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

} // namespace registry
