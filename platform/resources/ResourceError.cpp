/*
 * Stores the message as UTF-8 for what() and unchanged for message().
 */
#include "platform/resources/ResourceError.h"

namespace resources {

ResourceError::ResourceError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{}

} // namespace resources
