/*
 * Hands what() the message as UTF-8 and keeps the QString.
 */
#include "tools/ziviredid/UpdateError.h"

UpdateError::UpdateError(UpdateFailure kind, const QString &message)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message)
{}
