/*
 * Keeps the message twice: as UTF-8 for what() and as a QString.
 */
#include "platform/dataset/DatabaseError.h"

namespace ds {

DatabaseError::DatabaseError(const QString &message, const QString &details)
    : std::runtime_error(message.toStdString()), m_message(message), m_details(details)
{}

} // namespace ds
