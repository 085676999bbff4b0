/*
 * Builds both key paths from one root, so they change together.
 */
#include "platform/registry/AppRegKey.h"

namespace registry {

QString AppRegKey()
{
    return QStringLiteral("\\Software\\Mercat");
}

QString AppSettingsKey()
{
    return AppRegKey() + QStringLiteral("\\Mercat");
}

} // namespace registry
