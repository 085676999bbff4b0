#pragma once
// An operating-system failure (a file that cannot be opened, a process that cannot start):
// the message for the user, the system's error number and the system's text for it.

#include <QString>
#include <stdexcept>

class ESystemError : public std::runtime_error
{
public:
    // systemText empty: the C library's text for the code (strerror).
    ESystemError(const QString &message, int code, const QString &systemText = QString());
    // The same with errno as it is now.
    static ESystemError fromErrno(const QString &message);

    QString message() const { return m_message; }
    int code() const { return m_code; }
    QString systemText() const { return m_systemText; }

private:
    QString m_message;
    int m_code = 0;
    QString m_systemText;
};
