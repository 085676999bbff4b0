#pragma once
// The pictures of the record operations: the glyphs of the data picture strip "RTB_DB" (by a
// kind's picture index) and the button pictures of the resource modules (by name), each with
// a standard icon of the style in its place when the resource is not there.

#include "platform/resources/ResourceKind.h"
#include "ui/TrDBAction.h"

#include <QIcon>
#include <QString>

// Glyph `index` of the strip "RTB_DB"; the kind's standard icon when the strip is missing;
// a null icon for -1.
QIcon DBActionStripIcon(int imageIndex);

// The picture of that name and kind from the resource modules; when no module has it, the
// strip glyph of the kind whose button picture has that name, else a null icon.
QIcon DBButtonGlyph(const QString &name, resources::ResourceKind kind);
