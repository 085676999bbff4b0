/*
 * Finds a picture's file through the module list and turns it into an image, a pixmap or an icon.
 * The file's suffix decides how: an SVG is drawn at the size wanted, anything else is read as
 * pixels and scaled. Both helpers report failure as a null image, which the loaders turn into a
 * ResourceError.
 */
#include "platform/resources/ResourcePictures.h"

#include "platform/resources/ResourceError.h"
#include "platform/resources/ResourceModules.h"

#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace resources {

namespace {

QImage drawSvg(const QString &fileName, const QSize &size)
{
    QSvgRenderer svg(fileName);
    if (!svg.isValid())
        return QImage();
    // An empty size asks for the picture's own; if that is empty too, there is nothing to draw on.
    const QSize target = size.isEmpty() ? svg.defaultSize() : size;
    if (target.isEmpty())
        return QImage();
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The picture is stretched to fill the target, so its proportions change when the target's
    // differ, as they do for pixels below.
    svg.render(&painter, QRectF(QPointF(), target));
    return image;
}

QImage readPixels(const QString &fileName, const QSize &size)
{
    QImageReader reader(fileName);
    // Reads one picture only, so an animated GIF gives its first frame.
    QImage image = reader.read();
    if (image.isNull() || size.isEmpty() || image.size() == size)
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QImage LoadResourceImage(const QString &name, ResourceKind kind, const ResourceModule &module,
                         const QSize &size)
{
    const QString fileName = FindResourceFile(module, name, kind);
    const QImage image = fileName.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)
                             ? drawSvg(fileName, size)
                             : readPixels(fileName, size);
    if (image.isNull())
        throw ResourceError(QStringLiteral("Ресурс %1 не найден").arg(name));
    return image;
}

QPixmap LoadResourcePixmap(const QString &name, ResourceKind kind, const ResourceModule &module,
                           const QSize &size)
{
    return QPixmap::fromImage(LoadResourceImage(name, kind, module, size));
}

QIcon LoadResourceIcon(const QString &name, const ResourceModule &module)
{
    // The file is looked up once and then rendered for each side, so all sizes come from the same
    // module.
    const QString fileName = FindResourceFile(module, name, ResourceKind::Icon);
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64}) {
        const QSize size(side, side);
        const QImage image = fileName.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)
                                 ? drawSvg(fileName, size)
                                 : readPixels(fileName, size);
        // One size that fails rejects the whole icon, so no caller gets one with sizes left out.
        if (image.isNull())
            throw ResourceError(QStringLiteral("Ресурс %1 не найден").arg(name));
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace resources
