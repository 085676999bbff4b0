#pragma once
// The check digits and characters of the symbologies, as their standards give them.

#include <QList>
#include <QString>
#include <QStringView>

namespace barcode {

class CheckDigits
{
public:
    // EAN, UPC and Interleaved 2 of 5: weights 3 and 1 from the rightmost digit, the digit
    // that makes the sum a multiple of 10. digits holds only '0'-'9'.
    static int mod10(QStringView digits);
    // The UPC-A digits (11, without check) that a UPC-E number system digit and six data
    // digits stand for; the UPC-E check digit is that number's mod10.
    static QString upcEToUpcA(QStringView numberSystemAndSix);
    // Code 39's optional check character: the sum of the character values modulo 43. Every
    // character of data must belong to Code 39's 43 characters.
    static QChar code39Mod43(QStringView data);
    // Code 39's 43 characters in the order of their values.
    static QString code39Characters();
    // Code 128: the start value plus each value times its position (from 1), modulo 103.
    static int code128Mod103(int startValue, const QList<int> &values);
};

} // namespace barcode
