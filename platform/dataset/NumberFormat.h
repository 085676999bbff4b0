#pragma once
// Number display formats of the classic picture syntax used by field and control formats:
// "0" a digit always shown, "#" a digit shown when significant, "." the decimal point,
// "," thousands grouping, text in quotes and other characters copied, up to three sections
// "positive;negative;zero" (the negative section shows the absolute value).
//   ",0.## ;-,0.## "  1234.5 -> "1 234,5 "      "#"  0 -> ""      "0.00"  2 -> "2,00"

#include <QLocale>
#include <QString>

namespace ds {

class NumberFormat
{
public:
    static QString format(double value, const QString &picture, const QLocale &locale = QLocale());
};

} // namespace ds
