#pragma once
// A text style (a row of TEXTSTYLE) turned into a font, its colour and the alignment of the
// text, for the label previews and the label printing.

#include <QColor>
#include <QFont>
#include <Qt>

namespace ds {
class Dataset;
}

// Sets the font from the current row of the text style dataset: face NAMEFONT, size SIZEFONT
// points, no style and then bold, italic, underline and strike-out for each of ISBOLD,
// ISITALIC, ISUNDERLINE, ISSTRIKEOUT that is "1"; the colour from COLOR (Qt keeps a font's
// colour apart from the font). The character set CHARSET has no counterpart in Qt's Unicode
// fonts. Returns left alignment for ALIGNMENT "0", right for "2", centred for any other value.
Qt::Alignment ApplyTextStyle(QFont &font, QColor &color, ds::Dataset &textStyle);
