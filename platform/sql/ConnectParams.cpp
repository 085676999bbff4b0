#include "platform/sql/ConnectParams.h"

namespace sql {

bool ConnectParams::isEmbedded() const
{
    const QString name = serverName.trimmed();
    if (name.startsWith(QLatin1Char('[')) || name.contains(QLatin1String("://")))
        return false; // "[::1]/3050:path", "inet://host/path"
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return true;
    const QString prefix = name.left(colon);
    // An absolute or relative path that has a colon further on, or a drive letter.
    if (prefix.isEmpty() || prefix.startsWith(QLatin1Char('/')) ||
        prefix.startsWith(QLatin1Char('.')) || prefix.startsWith(QLatin1Char('\\')))
        return true;
    if (prefix.size() == 1 && prefix.at(0).isLetter())
        return true;
    return false;
}

} // namespace sql
