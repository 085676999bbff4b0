/*
 * Holds a strip either as an SVG renderer or as pixels and cuts square glyphs out of it. The
 * constructor sets the size only when the file was read, and an empty size is what makes a strip
 * null, so the other methods need no separate error state. Pixmaps and icons all come from
 * glyphImage, which does the drawing for both forms.
 */
#include "platform/resources/PictureStrip.h"

#include "platform/resources/ResourceError.h"
#include "platform/resources/ResourceModules.h"

#include <QPainter>
#include <QSvgRenderer>

namespace resources {

namespace {

const int IconSizes[] = {16, 20, 24, 32, 48};

bool isSvg(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

} // namespace

PictureStrip::PictureStrip(const QString &fileName) : m_fileName(fileName)
{
    if (isSvg(fileName)) {
        auto svg = std::make_shared<QSvgRenderer>(fileName);
        if (svg->isValid()) {
            m_svg = svg;
            const QRectF box = svg->viewBoxF();
            // The view box is preferred because its proportions give the glyph count; the default
            // size serves when there is none.
            m_size = box.isEmpty() ? svg->defaultSize() : box.size().toSize();
        }
        return;
    }
    QImage image(fileName);
    if (!image.isNull()) {
        m_image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        m_size = m_image.size();
    }
}

PictureStrip PictureStrip::load(const QString &name, const ResourceModule &module)
{
    PictureStrip strip(FindResourceFile(module, name, ResourceKind::Strip));
    // A missing file has already thrown in FindResourceFile; this catches one that was found but
    // could not be read.
    if (strip.isNull())
        throw ResourceError(QStringLiteral("Ресурс %1 не найден").arg(name));
    return strip;
}

int PictureStrip::count() const
{
    if (isNull())
        return 0;
    // A 64 by 16 strip gives 4 glyphs and a 70 by 16 one also 4, while a picture narrower than it
    // is high still counts as one.
    return qMax(1, m_size.width() / qMax(1, m_size.height()));
}

QImage PictureStrip::glyphImage(int index, int size, qreal devicePixelRatio) const
{
    if (index < 0 || index >= count() || size <= 0)
        return QImage();
    // Size 16 at a ratio of 1.5 gives 24 real pixels.
    const int pixels = qMax(1, qRound(size * devicePixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const int side = m_size.height();
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_svg) {
            // Draw the whole strip scaled so that glyph `index` falls on the image.
            const QRectF box =
                m_svg->viewBoxF().isEmpty() ? QRectF(QPointF(), m_size) : m_svg->viewBoxF();
            // For a 96 by 16 strip, index 2 and 32 pixels, the scale is 2 and the strip is drawn
            // 192 wide from x = -64, so glyph 2 covers 0 to 32 and the rest falls outside the
            // image.
            const qreal scale = qreal(pixels) / side;
            const QRectF target(-index * side * scale, 0, box.width() * scale,
                                box.height() * scale);
            m_svg->render(&painter, target);
        } else {
            painter.drawImage(QRect(0, 0, pixels, pixels), m_image,
                              QRect(index * side, 0, side, side));
        }
    }
    // Set only after painting: a ratio set earlier would make the painter scale its coordinates,
    // which are already in real pixels.
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

QPixmap PictureStrip::glyph(int index, int size, qreal devicePixelRatio) const
{
    return QPixmap::fromImage(glyphImage(index, size, devicePixelRatio));
}

QIcon PictureStrip::icon(int index) const
{
    QIcon result;
    if (index < 0 || index >= count())
        return result;
    for (int size : IconSizes)
        result.addPixmap(glyph(index, size));
    return result;
}

QList<QIcon> PictureStrip::icons() const
{
    QList<QIcon> result;
    for (int i = 0; i < count(); ++i)
        result << icon(i);
    return result;
}

} // namespace resources
