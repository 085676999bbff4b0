#pragma once
// The bars and spaces of a linear symbol as the encoding library (zint) encodes it; the
// callers check the code first, because the library quietly mends some codes (pads odd digit
// counts, upper-cases letters, replaces a UPC-E number system) instead of refusing them.

#include <QByteArray>
#include <QList>
#include <QString>

namespace barcode {

class ZintEncoder
{
public:
    struct Result
    {
        QList<int> runs;
        // The library's human-readable text (with Code 39's asterisks, EAN/UPC check digits).
        QString text;
        // 0, or the library's error code (5 and above; warnings below 5 are not errors).
        int error = 0;
        QString errorText;
        bool tooLong = false;
    };

    // zintSymbology: a BARCODE_ value of zint.h; option2 its symbology option (0 none).
    static Result encode(int zintSymbology, const QByteArray &data, int option2 = 0);
};

} // namespace barcode
