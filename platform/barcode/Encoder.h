#pragma once
// Turns a good's code into the symbol of the chosen symbology, or refuses it with the reason
// when the symbology cannot carry it, so that no label prints a wrong or empty symbol.

#include "platform/barcode/EncodedSymbol.h"

namespace barcode {

struct EncodeOptions
{
    // Code 39's modulo 43 check character is optional and off unless asked for.
    bool code39CheckCharacter = false;
    // Interleaved 2 of 5 has no check digit unless asked for; with it the code needs an odd
    // number of digits, so that data and check digit pair up.
    bool itfCheckDigit = false;
};

class Encoder
{
public:
    // EAN-13, EAN-8, UPC-A: the digits without (12, 7, 11) or with (13, 8, 12) the check
    // digit, which must then be right. UPC-E: six digits (number system 0), the number system
    // 0 or 1 and six digits, or those and the check digit. Codabar: the data alone (the start
    // A and stop B are added) or with start and stop characters A-D of its own.
    static EncodedSymbol encode(Symbology symbology, const QString &code,
                                const EncodeOptions &options = {});
};

} // namespace barcode
