/*
 * Stores the message twice: as UTF-8 for what(), as QString for message().
 */
#include "platform/errors/EAnyError.h"

EAnyError::EAnyError(const QString &title, const QString &details, const QString &message)
    : std::runtime_error(message.toStdString()), m_title(title), m_details(details),
      m_message(message)
{
}
