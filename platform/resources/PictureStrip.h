#pragma once
// A toolbar picture strip: a row of equal square glyphs in one picture, as wide as the glyph
// count times its height. Glyph i is the square at i times the height from the left; it can
// be taken at any size (vector strips are drawn anew at that size) or as an icon.

#include "platform/resources/ResourceModule.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <memory>

class QSvgRenderer;

namespace resources {

class PictureStrip
{
public:
    PictureStrip() = default;
    // Reads the strip from a file (SVG, PNG, BMP); null when the file cannot be read.
    explicit PictureStrip(const QString &fileName);

    // The strip of that name, found with FindResourceModule (throws ResourceError when no
    // module has it, and when the file found cannot be read as a picture).
    static PictureStrip load(const QString &name, const ResourceModule &module = {});

    bool isNull() const { return m_size.isEmpty(); }
    QString fileName() const { return m_fileName; }
    // The strip's own size and its number of glyphs (width / height, at least 1).
    QSize size() const { return m_size; }
    int count() const;
    QSize glyphSize() const { return QSize(m_size.height(), m_size.height()); }

    // Glyph `index` drawn as a square of `size` pixels (times the device pixel ratio) on a
    // transparent ground; a null image for an index outside the strip.
    QImage glyphImage(int index, int size, qreal devicePixelRatio = 1.0) const;
    QPixmap glyph(int index, int size, qreal devicePixelRatio = 1.0) const;
    // The glyph as an icon with sizes 16, 20, 24, 32 and 48; a null icon outside the strip.
    QIcon icon(int index) const;
    // Every glyph as an icon, in strip order.
    QList<QIcon> icons() const;

private:
    QString m_fileName;
    QSize m_size;
    std::shared_ptr<QSvgRenderer> m_svg; // a vector strip
    QImage m_image;                      // a strip of pixels
};

} // namespace resources
