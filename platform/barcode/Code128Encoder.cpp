/*
 * Builds Code 128 symbols from a fixed table of element widths, holding one code set from start to
 * stop. Each character, or each digit pair in set C, first becomes a symbol value. Those values
 * then pass through the width table between the start and the check value and stop. A character or
 * length the set cannot carry ends the work early with a refusal, so no partial run list gets out.
 */
#include "platform/barcode/Code128Encoder.h"

#include "platform/barcode/CheckDigits.h"

#include <array>

namespace barcode {

namespace {

// Bar, space, bar, space, bar, space widths of the values 0-105, then the stop with its
// final bar.
constexpr std::array<const char *, 107> Patterns = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122",  "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122",  "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123",  "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",  "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311",  "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411",  "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412",  "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",  "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211",  "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113",  "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

QString setName(Symbology s)
{
    return symbologyName(s);
}

Refusal notCarried(Symbology s, QChar c)
{
    return Refusal(RefusalKind::CharacterNotCarried,
                   QStringLiteral("Символ «%1» не кодируется в %2").arg(c, setName(s)));
}

} // namespace

// A value of 0-105 gives six widths that add up to 11 modules, a bar first and a space last, so
// symbols can be joined end to end. The stop has a seventh width, 13 modules in all, which closes
// the symbol on a bar.
QList<int> Code128Encoder::symbolRuns(int value)
{
    QList<int> runs;
    // An out-of-range value yields an empty list rather than reading past the table.
    if (value < 0 || value > Stop)
        return runs;
    for (const char *p = Patterns[value]; *p; ++p)
        runs.append(*p - '0');
    return runs;
}

EncodedSymbol Code128Encoder::encode(Symbology symbology, const QString &code)
{
    if (code.isEmpty())
        return EncodedSymbol::refused(symbology, code,
                                      Refusal(RefusalKind::Empty, QStringLiteral("Пустой код")));
    QList<int> values;
    int start = 0;
    switch (symbology) {
    case Symbology::Code128A:
        start = StartA;
        for (QChar c : code) {
            const char16_t u = c.unicode();
            // One bound is enough, as char16_t has no negative values.
            if (u >= 96)
                return EncodedSymbol::refused(symbology, code, notCarried(symbology, c));
            // Set A puts the printable characters first and the controls after them: 'A' (65)
            // becomes 33, a tab (9) becomes 73.
            values.append(u >= 32 ? u - 32 : u + 64);
        }
        break;
    case Symbology::Code128B:
        start = StartB;
        for (QChar c : code) {
            const char16_t u = c.unicode();
            if (u < 32 || u > 127)
                return EncodedSymbol::refused(symbology, code, notCarried(symbology, c));
            // Set B runs straight on from the space: 'a' (97) becomes 65.
            values.append(u - 32);
        }
        break;
    case Symbology::Code128C:
        start = StartC;
        for (QChar c : code) {
            // The range test admits ASCII digits only; other Unicode digits would break the
            // subtraction of '0' below.
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return EncodedSymbol::refused(
                    symbology, code,
                    Refusal(RefusalKind::NotDigits,
                            QStringLiteral("В коде Code 128 C допустимы только цифры, а не «%1»")
                                .arg(c)));
        }
        // Must come before the pairing loop, which reads code[i + 1] and would run past the end of
        // an odd code.
        if (code.size() % 2 != 0)
            return EncodedSymbol::refused(
                symbology, code,
                Refusal(RefusalKind::OddDigitCount,
                        QStringLiteral("Code 128 C кодирует цифры парами, а в коде %1 цифр")
                            .arg(code.size())));
        // Two digits share one symbol value: "1234" gives 12 and 34.
        for (qsizetype i = 0; i < code.size(); i += 2)
            values.append((code[i].unicode() - '0') * 10 + (code[i + 1].unicode() - '0'));
        break;
    // Plain Code128 lands here too, since it names no single set.
    default:
        return EncodedSymbol::refused(
            symbology, code,
            Refusal(RefusalKind::EncoderFailure,
                    QStringLiteral("%1 не является набором Code 128").arg(setName(symbology))));
    }

    // For "1234" in set C this makes start, two values, check and stop: 4 * 11 + 13 = 57 modules.
    QList<int> runs = symbolRuns(start);
    for (int v : values)
        runs += symbolRuns(v);
    runs += symbolRuns(CheckDigits::code128Mod103(start, values));
    runs += symbolRuns(Stop);
    return EncodedSymbol::encoded(symbology, code, runs, code, 10, 10);
}

} // namespace barcode
