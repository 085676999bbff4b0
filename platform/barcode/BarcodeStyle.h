#pragma once
// How a symbol is drawn: sizes in millimetres, colours, and the digits under the bars.

#include <QColor>
#include <QFont>
#include <Qt>

namespace barcode {

struct BarcodeStyle
{
    // The narrowest bar (the module); a label's 0.1 mm × BARWIDTHCOEF.
    double moduleWidthMm = 0.1;
    double barHeightMm = 20.0;
    QColor barColor = Qt::black;
    // Behind the bars and the quiet zones; Qt::transparent leaves what is below.
    QColor background = Qt::white;
    // The human-readable text under the bars. A refused code shows its text always.
    bool showText = false;
    QFont font;
    QColor textColor = Qt::black;
    // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight, within the width of the bars.
    Qt::Alignment textAlignment = Qt::AlignHCenter;
};

} // namespace barcode
