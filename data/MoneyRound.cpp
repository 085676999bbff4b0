#include "data/MoneyRound.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

double RoundMoney(double value)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    // The shortest decimal text that reads back as the value is the decimal value meant:
    // rounding it, not the binary fraction, gives 1.01 for 1.005.
    char buffer[400];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    if (ec != std::errc())
        return std::round(value * 100) / 100;
    const std::string text(buffer, end);
    const auto dot = text.find('.');
    const std::string whole = dot == std::string::npos ? text : text.substr(0, dot);
    std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    fraction.resize(std::max<size_t>(fraction.size(), 3), '0');
    // Kopecks as an exact decimal: the whole part and two digits, one more when the third is
    // five or more.
    std::string kopecks = whole + fraction.substr(0, 2);
    bool up = fraction[2] >= '5';
    for (auto i = kopecks.rbegin(); up && i != kopecks.rend(); ++i) {
        if (*i == '9') {
            *i = '0';
        } else {
            ++*i;
            up = false;
        }
    }
    if (up)
        kopecks.insert(kopecks.begin(), '1');
    kopecks.insert(kopecks.end() - 2, '.');
    const double rounded = std::strtod(kopecks.c_str(), nullptr);
    return value < 0 ? -rounded : rounded;
}
