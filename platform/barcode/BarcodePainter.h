#pragma once
// Draws an encoded symbol with QPainter at its size in millimetres on whatever device the
// painter paints (screen, image, printer, PDF). A refused code is drawn as its text in a
// crossed frame with "!" so that a label never shows a wrong or empty symbol unnoticed.

#include "platform/barcode/BarcodeStyle.h"
#include "platform/barcode/EncodedSymbol.h"

#include <QRectF>
#include <QSizeF>

class QPainter;
class QPaintDevice;

namespace barcode {

class BarcodePainter
{
public:
    // Millimetres are turned into device dots through the device's resolution; the painter's
    // own transformation (a page offset, a preview zoom) applies on top.
    //
    // The symbol with its quiet zones is centred across areaMm, its bars start at the top of
    // areaMm, the text follows under the bars. Modules are never narrowed to fit: a symbol
    // wider than the area overflows it (symbolSizeMm tells beforehand). A refused code fills
    // the width of areaMm and the bar height with its mark.
    static void paint(QPainter &painter, const QRectF &areaMm, const EncodedSymbol &symbol,
                      const BarcodeStyle &style);

    // The width (quiet zones included) and height (bars and text) the symbol takes.
    static QSizeF symbolSizeMm(const EncodedSymbol &symbol, const BarcodeStyle &style,
                               const QPaintDevice &device);
    // The text of a refused code in its mark.
    static QString markText(const EncodedSymbol &symbol);
    // The gap between the bars and the text under them.
    static constexpr double TextGapMm = 0.5;
};

} // namespace barcode
