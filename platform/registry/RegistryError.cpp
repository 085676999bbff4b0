/*
 * Gives registry errors one common heading and hands EAnyError the details ahead of the message.
 */
#include "platform/registry/RegistryError.h"

namespace registry {

RegistryError::RegistryError(Kind kind, const QString &message, const QString &details)
    : EAnyError(QStringLiteral("Ошибка личных настроек:"), details, message), m_kind(kind)
{}

} // namespace registry
