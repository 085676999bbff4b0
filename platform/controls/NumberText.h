#pragma once
// Numbers as the number edits read and write them: a typed number (the locale's decimal
// separator or a point, group separators and blanks ignored, an optional sign), the plain edit
// text (1234,5) and the display text by a format picture (",0.###;-,0.###" gives 1 234,5;
// see ds::NumberFormat), with the reasons a typed number is refused.

#include <QLocale>
#include <QString>
#include <optional>

namespace ctl {

class NumberText
{
public:
    // The number a text stands for; nullopt when it is none (an empty text too).
    static std::optional<double> parse(const QString &text, const QLocale &locale = QLocale());
    // Rounded to decimals places (halves away from zero).
    static double round(double value, int decimals);
    // Plain text for editing: at most decimals places, no trailing zeros, no grouping.
    static QString editText(double value, int decimals, const QLocale &locale = QLocale());
    // Text for showing: by the picture, or the edit text when there is none.
    static QString displayText(double value, const QString &picture, int decimals,
                               const QLocale &locale = QLocale());

    // Why a typed text is refused, empty when it is acceptable (empty text included): no
    // number, a fraction where whole numbers are asked for (decimals 0), out of the range
    // (checked only when maximum > minimum).
    static QString check(const QString &text, int decimals, double minimum, double maximum,
                         const QLocale &locale = QLocale());
};

} // namespace ctl
