#pragma once
// Why a code cannot be carried by the chosen symbology: a kind to act on and the reason in
// words, for the list of goods whose labels would otherwise print a wrong symbol.

#include <QString>

namespace barcode {

enum class RefusalKind
{
    None,
    Empty,
    // A symbology of digits only (EAN, UPC, Interleaved 2 of 5, Code 128 C) got another sign.
    NotDigits,
    // EAN-8, EAN-13, UPC-A or UPC-E with a digit count that is neither with nor without the
    // check digit.
    WrongLength,
    // The code carries its check digit and that digit is not the one the standard gives.
    WrongCheckDigit,
    // Interleaved 2 of 5 and Code 128 C pair the digits.
    OddDigitCount,
    // A character outside the symbology's set (Cyrillic in Code 39 or Code 128, a lower-case
    // letter in Code 39 or Code 128 A, ...).
    CharacterNotCarried,
    // UPC-E knows the number systems 0 and 1 only.
    WrongNumberSystem,
    // Six UPC-E digits whose zeros the standard suppresses another way (a UPC-A number with
    // another UPC-E form, or none).
    NotZeroSuppressed,
    // Codabar: a start character A-D without its stop, or one inside the data.
    WrongStartStop,
    TooLong,
    // The symbol with its quiet zones is wider than the space it is to print in (a label).
    TooWide,
    // The encoding library failed where our checks saw no fault.
    EncoderFailure,
};

class Refusal
{
public:
    Refusal() = default;
    Refusal(RefusalKind kind, const QString &reason) : m_kind(kind), m_reason(reason) {}

    bool isRefused() const { return m_kind != RefusalKind::None; }
    RefusalKind kind() const { return m_kind; }
    QString reason() const { return m_reason; }

private:
    RefusalKind m_kind = RefusalKind::None;
    QString m_reason;
};

} // namespace barcode
