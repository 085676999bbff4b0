/*
 * Translates between numeric bar type codes, symbologies and their display names. Both functions
 * are plain lookups without state, and neither fails on an unknown value.
 */
#include "platform/barcode/Symbology.h"

namespace barcode {

Symbology symbologyForBarType(int barType)
{
    switch (barType) {
    case 0:
        return Symbology::Codabar;
    case 1:
        return Symbology::UpcA;
    case 5:
        return Symbology::UpcE;
    case 8:
        return Symbology::Ean8;
    case 13:
        return Symbology::Ean13;
    case 25:
        return Symbology::Interleaved2of5;
    case 1281:
        return Symbology::Code128A;
    case 1282:
        return Symbology::Code128B;
    case 1283:
        return Symbology::Code128C;
    // Takes 39 as well as unknown numbers, so a bad style setting still gives a symbology.
    // Symbology::Code128 is not reachable from a bar type.
    default:
        return Symbology::Code39;
    }
}

// The names go into refusal texts as they stand. With no default case, a compiler can warn when a
// new enumerator lacks a name.
QString symbologyName(Symbology symbology)
{
    switch (symbology) {
    case Symbology::Codabar:
        return QStringLiteral("Codabar");
    case Symbology::UpcA:
        return QStringLiteral("UPC-A");
    case Symbology::UpcE:
        return QStringLiteral("UPC-E");
    case Symbology::Ean8:
        return QStringLiteral("EAN-8");
    case Symbology::Ean13:
        return QStringLiteral("EAN-13");
    case Symbology::Interleaved2of5:
        return QStringLiteral("Interleaved 2 of 5");
    case Symbology::Code39:
        return QStringLiteral("Code 39");
    case Symbology::Code128:
        return QStringLiteral("Code 128");
    case Symbology::Code128A:
        return QStringLiteral("Code 128 A");
    case Symbology::Code128B:
        return QStringLiteral("Code 128 B");
    case Symbology::Code128C:
        return QStringLiteral("Code 128 C");
    }
    // Only a value outside the enumerators gets here, and it yields a null string.
    return QString();
}

} // namespace barcode
