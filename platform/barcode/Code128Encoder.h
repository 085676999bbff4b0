#pragma once
// Code 128 held to one code set (A, B or C) from start to stop without shifts or code set
// changes, which the encoding library cannot do: it picks the code sets itself.

#include "platform/barcode/EncodedSymbol.h"

namespace barcode {

class Code128Encoder
{
public:
    // symbology: Code128A, Code128B or Code128C. Set A carries ASCII 0-95 (controls, digits,
    // capitals, punctuation), set B ASCII 32-127, set C an even number of digits.
    static EncodedSymbol encode(Symbology symbology, const QString &code);
    // The widths of the bars and spaces of one symbol value 0-105, or of the stop (106).
    static QList<int> symbolRuns(int value);

    static constexpr int StartA = 103;
    static constexpr int StartB = 104;
    static constexpr int StartC = 105;
    static constexpr int Stop = 106;
};

} // namespace barcode
