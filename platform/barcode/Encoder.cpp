/*
 * Checks a code against the rules of its symbology, completes it where a check digit or start and
 * stop are due, and has it drawn. Encoder::encode wraps code and symbology in an Encoding and
 * picks one helper per family. The helper returns the first refusal it meets or passes the
 * completed text to viaZint, which compares the library's text with the expected one where one is
 * given. Code 128 A, B and C go to Code128Encoder instead. Results and refusals both keep the code
 * as it was given, not the completed form.
 */
#include "platform/barcode/Encoder.h"

#include "platform/barcode/CheckDigits.h"
#include "platform/barcode/Code128Encoder.h"
#include "platform/barcode/ZintEncoder.h"

#include <optional>
#include <zint.h>

namespace barcode {

namespace {

// The light margins of the standards, in modules.
struct QuietZones
{
    int left;
    int right;
};

// The margins add to the symbol's own width: EAN-13 has 95 modules, so it needs 95 + 11 + 7 = 113
// in all.
constexpr QuietZones Ean13Quiet{11, 7};
constexpr QuietZones Ean8Quiet{7, 7};
constexpr QuietZones UpcAQuiet{9, 9};
constexpr QuietZones UpcEQuiet{9, 7};
constexpr QuietZones TenModules{10, 10};

// zint draws the wide elements of Code 39 and Codabar two modules wide, the least ratio the
// standards allow, and they ask for more (2.2 and 2.25) below half a millimetre; at a label's
// 0.2 mm on a 300 dpi printer 2:1 blurs into 1:1 as bars fall on whole dots. 3:1 is within
// every standard and reads reliably.
QList<int> widenedToThreeToOne(QList<int> runs)
{
    // Works on a copy and touches only the twos: 1, 2, 1, 1, 2 becomes 1, 3, 1, 1, 3. It suits
    // two-width symbologies only; in EAN or Code 128 a 2 is a width of its own, and changing it
    // would spoil the character.
    for (int &w : runs) {
        if (w == 2)
            w = 3;
    }
    return runs;
}

// Narrower than QChar::isDigit, which also accepts digits of other scripts; the arithmetic with
// u'0' relies on ASCII.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Carries the symbology and the given code through the helpers, so that each outcome is reported
// against the same input. Its checks return an empty optional when the code passes and a finished
// refusal when it does not.
class Encoding
{
public:
    Encoding(Symbology symbology, const QString &code) : m_symbology(symbology), m_code(code) {}

    EncodedSymbol refuse(RefusalKind kind, const QString &reason) const
    {
        return EncodedSymbol::refused(m_symbology, m_code, Refusal(kind, reason));
    }

    EncodedSymbol notCarried(QChar c) const
    {
        return refuse(RefusalKind::CharacterNotCarried,
                      QStringLiteral("Символ «%1» не кодируется в %2").arg(c, name()));
    }

    // The first character that is not a digit, as a refusal, or nothing.
    std::optional<EncodedSymbol> requireDigits() const
    {
        // An empty code would pass this loop; Encoder::encode has already refused it.
        for (QChar c : m_code) {
            if (!isAsciiDigit(c))
                return refuse(
                    RefusalKind::NotDigits,
                    QStringLiteral("В коде %1 допустимы только цифры, а не «%2»").arg(name(), c));
        }
        return std::nullopt;
    }

    // Puts the digits with their check digit into full when the code has one of the two
    // lengths; otherwise gives the refusal.
    std::optional<EncodedSymbol> withCheckDigit(int dataLength, QString *full) const
    {
        if (auto refusal = requireDigits())
            return *refusal;
        // Without its check digit the code is completed: for EAN-13, "123456789012" gets an 8 and
        // becomes "1234567890128".
        if (m_code.size() == dataLength) {
            *full = m_code + QChar(u'0' + CheckDigits::mod10(m_code));
            return std::nullopt;
        }
        // With a check digit, the digit is recomputed from the data before it and must agree:
        // "1234567890125" is refused, as 8 is expected.
        if (m_code.size() == dataLength + 1) {
            const QStringView data = QStringView(m_code).first(dataLength);
            const int expected = CheckDigits::mod10(data);
            if (m_code.back().unicode() - u'0' != expected)
                return refuse(RefusalKind::WrongCheckDigit,
                              QStringLiteral("Неверная контрольная цифра кода %1: %2 вместо %3")
                                  .arg(name(), m_code.back(), QString::number(expected)));
            *full = m_code;
            return std::nullopt;
        }
        return refuse(RefusalKind::WrongLength,
                      QStringLiteral("Код %1 должен содержать %2 или %3 цифр, а в коде %4")
                          .arg(name(), QString::number(dataLength), QString::number(dataLength + 1),
                               QString::number(m_code.size())));
    }

    // Encodes with zint; the library's text must be what the standard gives (expectedText),
    // or the symbol is refused rather than printed with a code other than the good's.
    EncodedSymbol viaZint(int zintSymbology, const QString &data, const QString &expectedText,
                          const QString &humanText, QuietZones quiet, bool threeToOne = false) const
    {
        // toLatin1 cannot represent characters beyond Latin-1, so the helpers let only ASCII
        // through before calling this.
        const ZintEncoder::Result r = ZintEncoder::encode(zintSymbology, data.toLatin1());
        // Tested before the general error, because an over-long code sets both fields and would
        // otherwise lose its own refusal kind.
        if (r.tooLong)
            return refuse(RefusalKind::TooLong,
                          QStringLiteral("Код слишком длинный для %1").arg(name()));
        if (r.error != 0)
            return refuse(RefusalKind::EncoderFailure, r.errorText);
        // A null expectedText turns the comparison off. An empty but non-null one would still be
        // compared.
        if (!expectedText.isNull() && r.text != expectedText)
            return refuse(RefusalKind::EncoderFailure,
                          QStringLiteral("Кодировщик изменил код %1 на %2").arg(m_code, r.text));
        return EncodedSymbol::encoded(m_symbology, m_code,
                                      threeToOne ? widenedToThreeToOne(r.runs) : r.runs, humanText,
                                      quiet.left, quiet.right);
    }

    QString name() const { return symbologyName(m_symbology); }
    const QString &code() const { return m_code; }

private:
    Symbology m_symbology;
    QString m_code;
};

// Serves EAN-13, EAN-8 and UPC-A, which differ here only in length, library symbology and margins.
// The _CHK symbologies take the number with its check digit, so full serves as data, expected text
// and printed text alike.
EncodedSymbol encodeEan(const Encoding &e, int dataLength, int zintSymbology, QuietZones quiet)
{
    QString full;
    if (auto refusal = e.withCheckDigit(dataLength, &full))
        return *refusal;
    return e.viaZint(zintSymbology, full, full, full, quiet);
}

// Brings six, seven or eight digits to one form, number system first, before testing anything by
// position. The checks then go from length to number system to zero suppression, and last to the
// check digit.
EncodedSymbol encodeUpcE(const Encoding &e)
{
    if (auto refusal = e.requireDigits())
        return *refusal;
    QString code = e.code();
    // Six digits imply number system 0: "123456" becomes "0123456".
    if (code.size() == 6)
        code.prepend(QLatin1Char('0'));
    if (code.size() != 7 && code.size() != 8)
        return e.refuse(RefusalKind::WrongLength,
                        QStringLiteral("Код UPC-E должен содержать от 6 до 8 цифр, а в коде %1")
                            .arg(code.size()));
    if (code[0] != QLatin1Char('0') && code[0] != QLatin1Char('1'))
        return e.refuse(RefusalKind::WrongNumberSystem,
                        QStringLiteral("Код UPC-E начинается с 0 или 1, а не с %1").arg(code[0]));
    // The last digit says how many zeros were suppressed; the digit before them must not be a
    // zero as well, or the number has a shorter form of its own.
    const QChar last = code[6];
    // code[0] is the number system, so code[1] to code[6] are the six digits. "120453" stands for
    // 12000 00045, which the form ending in 0, "120450", already covers, so it is refused. The
    // comparisons hold only because requireDigits ran first.
    const bool suppressedElsewhere = (last == QLatin1Char('3') && code[3] <= QLatin1Char('2')) ||
                                     (last == QLatin1Char('4') && code[4] == QLatin1Char('0')) ||
                                     (last >= QLatin1Char('5') && code[5] == QLatin1Char('0'));
    if (suppressedElsewhere)
        return e.refuse(RefusalKind::NotZeroSuppressed,
                        QStringLiteral("Цифры %1 не образуют кода UPC-E: нули этого номера "
                                       "сокращаются иначе")
                            .arg(code.first(7)));
    // The check digit belongs to the expanded UPC-A number, not to the short form: "0123456"
    // expands to 01234500006, whose check digit is 5, giving "01234565".
    const int expected = CheckDigits::mod10(CheckDigits::upcEToUpcA(QStringView(code).first(7)));
    if (code.size() == 8 && code.back().unicode() - u'0' != expected)
        return e.refuse(RefusalKind::WrongCheckDigit,
                        QStringLiteral("Неверная контрольная цифра кода UPC-E: %1 вместо %2")
                            .arg(code.back(), QString::number(expected)));
    const QString full = code.first(7) + QChar(u'0' + expected);
    return e.viaZint(BARCODE_UPCE_CHK, full, full, full, UpcEQuiet);
}

// The symbology interleaves digits in pairs, so the final count must be even. A check digit adds
// one, which reverses the parity asked of the code.
EncodedSymbol encodeItf(const Encoding &e, bool withCheckDigit)
{
    if (auto refusal = e.requireDigits())
        return *refusal;
    const qsizetype n = e.code().size();
    // With the check digit "123" becomes "1236"; four digits would grow to five and leave one
    // unpaired.
    if (withCheckDigit && n % 2 == 0)
        return e.refuse(RefusalKind::OddDigitCount,
                        QStringLiteral("Interleaved 2 of 5 с контрольной цифрой кодирует "
                                       "нечётное число цифр, а в коде %1")
                            .arg(n));
    // The library would pad an odd count rather than refuse it, and the symbol would carry another
    // number.
    if (!withCheckDigit && n % 2 != 0)
        return e.refuse(
            RefusalKind::OddDigitCount,
            QStringLiteral("Interleaved 2 of 5 кодирует цифры парами, а в коде %1 цифр").arg(n));
    QString full = e.code();
    if (withCheckDigit)
        full += QChar(u'0' + CheckDigits::mod10(full));
    return e.viaZint(BARCODE_C25INTER, full, full, full, TenModules);
}

EncodedSymbol encodeCode39(const Encoding &e, bool withCheckCharacter)
{
    const QString set = CheckDigits::code39Characters();
    // Characters are checked before the check character is worked out, as the modulo 43 sum needs
    // a value for each of them.
    for (QChar c : e.code()) {
        if (!set.contains(c))
            return e.notCarried(c);
    }
    QString full = e.code();
    if (withCheckCharacter)
        full += CheckDigits::code39Mod43(full);
    // The library's text has the asterisks and the printed text does not: "CODE39" with its check
    // character is expected as "*CODE39W*" and printed as "CODE39W".
    return e.viaZint(BARCODE_CODE39, full, QLatin1Char('*') + full + QLatin1Char('*'), full,
                     TenModules, true);
}

// Capitals only; a lower-case a-d counts as an ordinary character and is refused as not carried.
bool isCodabarStartStop(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('D');
}

EncodedSymbol encodeCodabar(const Encoding &e)
{
    const QString code = e.code();
    // front() needs a non-empty code, which Encoder::encode guarantees.
    const bool starts = isCodabarStartStop(code.front());
    // The size test stops a lone "A" from counting as both start and stop. "AB" has both but no
    // data, so the length test below refuses it.
    const bool ends = code.size() > 1 && isCodabarStartStop(code.back());
    if (starts != ends || (starts && code.size() < 3))
        return e.refuse(RefusalKind::WrongStartStop,
                        QStringLiteral("В коде Codabar нужны оба знака A–D, стартовый и "
                                       "стоповый, или ни одного"));
    const QString data = starts ? code.sliced(1, code.size() - 2) : code;
    static const QString dataSet = QStringLiteral("0123456789-$:/.+");
    for (QChar c : data) {
        if (isCodabarStartStop(c))
            return e.refuse(RefusalKind::WrongStartStop,
                            QStringLiteral("Знаки A–D в коде Codabar стоят только в начале и "
                                           "в конце"));
        if (!dataSet.contains(c))
            return e.notCarried(c);
    }
    // "123" is encoded as "A123B" but printed as "123", while a code with its own pair, such as
    // "C123D", is encoded and printed unchanged.
    const QString full = starts ? code : QLatin1Char('A') + code + QLatin1Char('B');
    return e.viaZint(BARCODE_CODABAR, full, full, code, TenModules, true);
}

EncodedSymbol encodeCode128(const Encoding &e)
{
    for (QChar c : e.code()) {
        if (c.unicode() > 127)
            return e.notCarried(c);
    }
    // The null expected text skips the comparison in viaZint, so here the library's text is not
    // checked against the code.
    return e.viaZint(BARCODE_CODE128, e.code(), QString(), e.code(), TenModules);
}

} // namespace

EncodedSymbol Encoder::encode(Symbology symbology, const QString &code,
                              const EncodeOptions &options)
{
    const Encoding e(symbology, code);
    // Comes first because the helpers count on at least one character; encodeCodabar reads the
    // first one at once.
    if (code.isEmpty())
        return e.refuse(RefusalKind::Empty, QStringLiteral("Пустой код"));
    switch (symbology) {
    case Symbology::Ean13:
        // The lengths passed here leave out the check digit: 12, 7 and 11.
        return encodeEan(e, 12, BARCODE_EANX_CHK, Ean13Quiet);
    case Symbology::Ean8:
        return encodeEan(e, 7, BARCODE_EANX_CHK, Ean8Quiet);
    case Symbology::UpcA:
        return encodeEan(e, 11, BARCODE_UPCA_CHK, UpcAQuiet);
    case Symbology::UpcE:
        return encodeUpcE(e);
    case Symbology::Interleaved2of5:
        return encodeItf(e, options.itfCheckDigit);
    case Symbology::Code39:
        return encodeCode39(e, options.code39CheckCharacter);
    case Symbology::Codabar:
        return encodeCodabar(e);
    case Symbology::Code128:
        return encodeCode128(e);
    case Symbology::Code128A:
    case Symbology::Code128B:
    case Symbology::Code128C:
        return Code128Encoder::encode(symbology, code);
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return e.refuse(RefusalKind::EncoderFailure, QStringLiteral("Неизвестная символика"));
}

} // namespace barcode
