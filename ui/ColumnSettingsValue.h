#pragma once
// The text a grid column's settings are stored as: eight parts separated by the character 4 —
// title; alignment (0 left, 1 right, 2 centre); width in pixels; background colour; font
// style (0 normal, 1 bold, 2 italic, 3 bold and italic); font size in points; font colour;
// font name. Colours in their text form ("clWindow", "$00FF8000"). Values written by an older
// version separate the parts by carriage returns instead.

#include "ui/TrDBGridColumn.h"

#include <QString>

constexpr QChar kColumnPartSeparator = QChar(4);

QString EncodeColumnSettings(const TrDBGridColumn &column);

// The column read from a stored value over `base` (the field's default column). A part that
// is missing reads as empty. Defaults of parts that cannot be read: alignment left, width 80,
// background the window colour, font style as in base, size 8, font colour the window-text
// colour, font name as in base.
TrDBGridColumn DecodeColumnSettings(const QString &value, const TrDBGridColumn &base);
