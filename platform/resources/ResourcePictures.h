#pragma once
// Loading single pictures of the resource modules by name: bitmaps, window icons and the
// splash pictures. Each is found with FindResourceModule; vector pictures are drawn at their
// own size unless a size is asked for.

#include "platform/resources/ResourceKind.h"
#include "platform/resources/ResourceModule.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace resources {

// The picture drawn at `size` (its own size when empty), on a transparent ground. Throws
// ResourceError when no module has it or its file is no readable picture.
QImage LoadResourceImage(const QString &name, ResourceKind kind, const ResourceModule &module = {},
                         const QSize &size = QSize());
QPixmap LoadResourcePixmap(const QString &name, ResourceKind kind,
                           const ResourceModule &module = {}, const QSize &size = QSize());

// A window icon with sizes 16, 24, 32, 48 and 64. Throws as LoadResourceImage.
QIcon LoadResourceIcon(const QString &name, const ResourceModule &module = {});

} // namespace resources
