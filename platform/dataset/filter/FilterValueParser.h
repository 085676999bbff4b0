#pragma once
// Reads the values of a filter text: numbers with either decimal separator, dates in the
// Russian short form or ISO form, times, logical words.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace ds {

class FilterValueParser
{
public:
    // Digits with an optional sign and no fraction or exponent.
    static bool isWholeNumberText(const QString &text);
    // A whole number that fits 64 bits.
    static std::optional<qint64> parseInteger(const QString &text);
    // Any number: 17, -3, 1.5, 1,5, 1,5E-5, 2e10 (blanks around are allowed).
    static std::optional<double> parseNumber(const QString &text);
    // dd.mm.yyyy (one-digit day and month allowed) or yyyy-mm-dd.
    static std::optional<QDate> parseDate(const QString &text);
    // A date, optionally followed by a blank or T and hh:mm, hh:mm:ss or hh:mm:ss.zzz; given
    // as UTC so that no local clock change can make it invalid (only its day and time count).
    static std::optional<QDateTime> parseDateTime(const QString &text);
    static std::optional<QTime> parseTime(const QString &text);
    // TRUE, FALSE, T, F, 1, 0 in any letter case.
    static std::optional<bool> parseBoolean(const QString &text);
};

} // namespace ds
