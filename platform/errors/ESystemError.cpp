/*
 * Builds an error from a message and a system code, looking up the system's text when none is
 * given.
 */
#include "platform/errors/ESystemError.h"

#include <cerrno>
#include <cstring>

ESystemError::ESystemError(const QString &message, int code, const QString &systemText)
    : std::runtime_error(message.toStdString()), m_message(message), m_code(code),
      m_systemText(systemText.isEmpty() ? QString::fromLocal8Bit(std::strerror(code)) : systemText)
{}

ESystemError ESystemError::fromErrno(const QString &message)
{
    // Copied first, because later library calls may change errno.
    const int code = errno;
    return ESystemError(message, code);
}
