/*
 * Rounds the sum, turns it into a whole number of kopecks and works in integers from there on. The
 * roubles are split from the trillions down into groups of three digits, each worded by one helper
 * together with its scale word; the last group takes no scale word. One plural rule picks the form
 * of the scale, rouble and kopeck words alike. Each word brings its own trailing space, so the
 * pieces are simply joined.
 */
#include "reports/AmountInWords.h"

#include "data/RoundMoney.h"

#include <QStringList>
#include <array>
#include <cmath>

namespace {

// The values are column numbers in kOneToFour, so the two orders must agree.
enum Gender
{
    Neuter = 0,
    Masculine = 1,
    Feminine = 2
};

// The gender is that of the scale noun and governs the numeral before it ("одна тысяча", "один
// миллион"); forms follow PluralForm's 1, 2, 3.
struct Scale
{
    Gender gender;
    std::array<const char *, 3> forms;
};

const std::array<const char *, 9> kHundreds{"сто",       "двести",    "триста",
                                            "четыреста", "пятьсот",   "шестьсот",
                                            "семьсот",   "восемьсот", "девятьсот"};
// Indexed by the tens digit less 2, as 10 to 19 have words of their own.
const std::array<const char *, 8> kTens{"двадцать",   "тридцать",  "сорок",       "пятьдесят",
                                        "шестьдесят", "семьдесят", "восемьдесят", "девяносто"};
// 1 to 4 by gender: neuter, masculine, feminine.
const std::array<std::array<const char *, 3>, 4> kOneToFour{{{"одно", "один", "одна"},
                                                             {"два", "два", "две"},
                                                             {"три", "три", "три"},
                                                             {"четыре", "четыре", "четыре"}}};
const std::array<const char *, 15> kFiveToNineteen{
    "пять",       "шесть",       "семь",       "восемь",       "девять",
    "десять",     "одиннадцать", "двенадцать", "тринадцать",   "четырнадцать",
    "пятнадцать", "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"};
// The scales from the highest: trillions, billions, millions, thousands.
const std::array<Scale, 4> kScales{{
    {Masculine, {"триллион", "триллиона", "триллионов"}},
    {Masculine, {"миллиард", "миллиарда", "миллиардов"}},
    {Masculine, {"миллион", "миллиона", "миллионов"}},
    {Feminine, {"тысяча", "тысячи", "тысяч"}},
}};
const std::array<const char *, 3> kRoubles{"рубль", "рубля", "рублей"};
const std::array<const char *, 3> kKopecks{"копейка", "копейки", "копеек"};

QString word(const char *text)
{
    return QString::fromUtf8(text) + QLatin1Char(' ');
}

// The words of a group of three digits (1 to 999) followed by its scale word, if any.
QString groupWords(int g, Gender gender, const Scale *scale)
{
    QString out;
    if (g / 100 > 0)
        out += word(kHundreds[size_t(g / 100 - 1)]);
    int rest = g % 100;
    if (rest > 19) {
        out += word(kTens[size_t(rest / 10 - 2)]);
        rest %= 10;
    }
    if (rest >= 1 && rest <= 4)
        out += word(kOneToFour[size_t(rest - 1)][size_t(gender)]);
    else if (rest >= 5)
        out += word(kFiveToNineteen[size_t(rest - 5)]);
    // Dropping the tens does not change the form, because 11 to 14 are never split: 234 leaves 4
    // and gives "тысячи", 112 leaves 12 and gives "тысяч", 100 leaves 0 and gives "тысяч".
    if (scale)
        out += word(scale->forms[size_t(PluralForm(rest) - 1)]);
    return out;
}

} // namespace

// The sign is ignored. 21 gives 1, 22 gives 2, while 11, 12, 25 and 0 give 3.
int PluralForm(qint64 n)
{
    n = n < 0 ? -n : n;
    const qint64 last = n % 10;
    const qint64 lastTwo = n % 100;
    if (last == 1 && lastTwo != 11)
        return 1;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return 2;
    return 3;
}

QString AmountInWords(double value)
{
    const double rounded = RoundMoney(value);
    // The sign is taken after rounding, so a sum that rounds to zero gets no minus.
    const bool negative = rounded < 0;
    // Whole kopecks: the rounded value is exact to the kopeck, so this is too.
    const qint64 allKopecks = qint64(std::llround(std::fabs(rounded) * 100.0));
    const qint64 roubles = allKopecks / 100;
    const int kopecks = int(allKopecks % 100);

    QString words;
    const qint64 trillion = 1000000000000LL;
    qint64 rest = roubles;
    qint64 divisor = trillion;
    // For 1234567 the first two groups are 0 and add nothing, the millions give 1, the thousands
    // 234, and 567 is left for after the loop.
    for (const Scale &scale : kScales) {
        qint64 g = rest / divisor;
        rest %= divisor;
        if (divisor == trillion && g > 999) {
            // Beyond the trillions' three digits: the leading part in digits.
            words += QString::number(g / 1000) + QLatin1Char(' ');
            g %= 1000;
            // With 2000 trillions the group is now 0 and would be skipped below, so the scale word
            // is added here: "2 триллионов".
            if (g == 0)
                words += word(scale.forms[2]);
        }
        if (g > 0)
            words += groupWords(int(g), scale.gender, &scale);
        divisor /= 1000;
    }
    // Masculine, to agree with "рубль".
    if (rest > 0)
        words += groupWords(int(rest), Masculine, nullptr);

    if (roubles == 0)
        words = QStringLiteral("НОЛЬ ");
    else
        words[0] = words[0].toUpper();
    // The capital moves to the minus word, so the first letter goes back to lower case; -0.50
    // gives "Минус ноль рублей 50 копеек".
    if (negative)
        words = QStringLiteral("Минус ") +
                (roubles == 0 ? QStringLiteral("ноль ") : words.left(1).toLower() + words.mid(1));

    return words + word(kRoubles[size_t(PluralForm(roubles) - 1)]) +
           QStringLiteral("%1").arg(kopecks, 2, 10, QLatin1Char('0')) + QLatin1Char(' ') +
           QString::fromUtf8(kKopecks[size_t(PluralForm(kopecks) - 1)]);
}
