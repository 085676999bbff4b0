/*
 * Maps each kind of picture to its folder and to the suffixes tried for it, in order of
 * preference.
 */
#include "platform/resources/ResourceKind.h"

namespace resources {

QString ResourceKindFolder(ResourceKind kind)
{
    switch (kind) {
    case ResourceKind::Strip:
        return QStringLiteral("strips");
    case ResourceKind::Icon:
        return QStringLiteral("icons");
    case ResourceKind::Bitmap:
        return QStringLiteral("bitmaps");
    case ResourceKind::Gif:
        return QStringLiteral("gifs");
    }
    // Reached only by a value outside the enumeration.
    return QString();
}

QStringList ResourceKindSuffixes(ResourceKind kind)
{
    switch (kind) {
    // The GIF comes first here, so an animated file wins over a still picture of the same name.
    case ResourceKind::Gif:
        return {QStringLiteral(".gif"), QStringLiteral(".svg"), QStringLiteral(".png")};
    case ResourceKind::Icon:
        return {QStringLiteral(".svg"), QStringLiteral(".png"), QStringLiteral(".ico")};
    case ResourceKind::Strip:
    case ResourceKind::Bitmap:
        // Strips and bitmaps share the list after the switch.
        break;
    }
    return {QStringLiteral(".svg"), QStringLiteral(".png"), QStringLiteral(".bmp")};
}

} // namespace resources
