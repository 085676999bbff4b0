#pragma once
// The kinds of pictures a resource module holds. Each kind lives in a folder of its own under
// the module's root, so a strip and an icon may carry the same name.

#include <QString>
#include <QStringList>

namespace resources {

enum class ResourceKind
{
    Strip,  // a toolbar picture strip: a row of equal square glyphs
    Icon,   // a window icon
    Bitmap, // a single picture (button glyphs, emblems)
    Gif     // a picture that may be animated (the splash backgrounds)
};

// The folder of the kind under a module's root: "strips", "icons", "bitmaps", "gifs".
QString ResourceKindFolder(ResourceKind kind);

// The file suffixes tried for the kind, in order (".svg" first: our pictures are drawn as
// vector pictures; ".png", ".gif" and ".bmp" serve pictures supplied as pixels).
QStringList ResourceKindSuffixes(ResourceKind kind);

} // namespace resources
