#pragma once
// Measures and draws the texts of a report at one fixed logical resolution, so that where a
// line breaks and how high a wrapped text grows never depends on the screen or the printer:
// the preparer measures with it and the renderer draws with the same layout at any scale.

#include "platform/report/FontSpec.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace report {

class TextLayouter
{
public:
    // Dots per inch of the logical layout device.
    static constexpr double kDpi = 1200.0;

    // The height the text takes in a box widthMm wide (wrapped at words, or anywhere in a word
    // longer than the box, when wrap is set; one line per line break otherwise).
    static double heightMm(const QString &text, const FontSpec &font, double widthMm, bool wrap);
    // The width of the widest line without wrapping.
    static double naturalWidthMm(const QString &text, const FontSpec &font);
    // The height of one line of the font.
    static double lineHeightMm(const FontSpec &font);
    // Whether the text, with no line break in it, stays on one line in a box widthMm wide
    // (a quick test that can say no to a text that would just fit).
    static bool fitsOneLine(const QString &text, const FontSpec &font, double widthMm);
    // Draws the text into rectMm (the painter's units are millimetres), aligned, clipped to the
    // rectangle when it does not fit.
    static void draw(QPainter &painter, const QString &text, const FontSpec &font,
                     const QRectF &rectMm, Qt::Alignment alignment, bool wrap,
                     const QColor &colour);

    // The font resolved for the logical device.
    static QFont layoutFont(const FontSpec &font);
};

} // namespace report
