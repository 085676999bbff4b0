/*
 * Computes check values as weighted or plain sums and expands UPC-E numbers; the functions keep no
 * state and leave checking the input to the caller.
 */
#include "platform/barcode/CheckDigits.h"

namespace barcode {

int CheckDigits::mod10(QStringView digits)
{
    int sum = 0;
    int weight = 3;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += (digits[i].unicode() - '0') * weight;
        weight = weight == 3 ? 1 : 3;
    }
    // For 123 the sum is 3*3 + 2*1 + 1*3 = 14, which gives 6; the outer modulo turns 10 into 0.
    return (10 - sum % 10) % 10;
}

QString CheckDigits::upcEToUpcA(QStringView e)
{
    // e: number system, then the six data digits d1..d6; the last one says where the
    // suppressed zeros of the manufacturer and item numbers were.
    const QString ns = e.sliced(0, 1).toString();
    const QString d = e.sliced(1, 6).toString();
    const QChar last = d[5];
    // Number system 0 with 123453 ends in 3 and gives 0, 123, 00000, 45, that is 01230000045.
    switch (last.unicode()) {
    case '0':
    case '1':
    case '2':
        return ns + d.first(2) + last + QStringLiteral("0000") + d.sliced(2, 3);
    case '3':
        return ns + d.first(3) + QStringLiteral("00000") + d.sliced(3, 2);
    case '4':
        return ns + d.first(4) + QStringLiteral("00000") + d.sliced(4, 1);
    default:
        return ns + d.first(5) + QStringLiteral("0000") + last;
    }
}

QString CheckDigits::code39Characters()
{
    return QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
}

QChar CheckDigits::code39Mod43(QStringView data)
{
    const QString set = code39Characters();
    int sum = 0;
    for (QChar c : data)
        sum += int(set.indexOf(c));
    return set[sum % 43];
}

int CheckDigits::code128Mod103(int startValue, const QList<int> &values)
{
    // Start value 104 with values 33 and 34 gives 104 + 33 + 68 = 205, so the result is 102.
    int sum = startValue;
    for (qsizetype i = 0; i < values.size(); ++i)
        sum += values[i] * int(i + 1);
    return sum % 103;
}

} // namespace barcode
