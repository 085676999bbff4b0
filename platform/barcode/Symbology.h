#pragma once
// The symbologies a label can carry, and the label style's BARTYPE codes that choose them.

#include <QString>

namespace barcode {

enum class Symbology
{
    Codabar,
    UpcA,
    UpcE,
    Ean8,
    Ean13,
    Interleaved2of5,
    Code39,
    // Code 128 with the code sets chosen for the shortest symbol.
    Code128,
    // Code 128 held to one code set from start to stop, no shifts.
    Code128A,
    Code128B,
    Code128C,
};

// BARTYPE 0 Codabar, 1 UPC-A, 5 UPC-E, 8 EAN-8, 13 EAN-13, 25 Interleaved 2 of 5, 39 Code 39,
// 1281/1282/1283 Code 128 A/B/C; any other value Code 39, the label's design default.
Symbology symbologyForBarType(int barType);

// The name a user reads in a list of refused codes ("EAN-13", "Code 128 C").
QString symbologyName(Symbology symbology);

} // namespace barcode
