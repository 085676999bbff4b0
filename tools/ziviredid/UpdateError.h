#pragma once
// Why the update tool stopped short of the script's version: the kind decides the tool's exit
// code, the message (Russian, for the person who started the update) is printed as it is.

#include <QString>
#include <stdexcept>

enum class UpdateFailure
{
    Usage = 1,        // the command line is wrong (or carries a password)
    Script = 2,       // the script cannot be read or is not an update script
    Connection = 3,   // the alias is unknown or the database refused the login
    Refused = 4,      // the script is for another type or version; nothing was changed
    Command = 5,      // a command failed; the commands before it stay applied and counted
    VersionRecord = 6 // R_VERSION cannot be read or written, or changed under the tool
};

class UpdateError : public std::runtime_error
{
public:
    UpdateError(UpdateFailure kind, const QString &message);

    UpdateFailure kind() const { return m_kind; }
    QString message() const { return m_message; }
    // The tool's exit code for this failure.
    int exitCode() const { return static_cast<int>(m_kind); }

private:
    UpdateFailure m_kind;
    QString m_message;
};
