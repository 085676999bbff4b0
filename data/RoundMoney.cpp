#include "data/RoundMoney.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

double RoundMoney(double value)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    // A value that already stands for whole kopecks (most of them: prices, sums already
    // rounded) is that many kopecks: its 15 digits lie within a thousandth of a kopeck of
    // them, far from any half, so the digits below would give the same.
    if (std::fabs(value) < 1e9) {
        const double scaled = value * 100;
        const double whole = std::nearbyint(scaled);
        if (std::fabs(scaled - whole) < 1e-6)
            return whole == 0 ? 0.0 : whole / 100.0;
    }
    // The 15 significant digits a double holds for sure, as digits and a decimal exponent.
    char text[40];
    std::snprintf(text, sizeof text, "%.14e", std::fabs(value));
    std::int64_t digits = 0;
    const char *p = text;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits = digits * 10 + (*p - '0');
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // digits × 10^(exponent − 14) in kopecks is digits × 10^(exponent − 12).
    const int drop = 12 - exponent;
    if (drop <= 0)
        return value; // no fraction of a kopeck among the significant digits
    if (drop > 18)
        return 0.0;
    std::int64_t scale = 1;
    for (int i = 0; i < drop; ++i)
        scale *= 10;
    std::int64_t kopecks = digits / scale;
    if (2 * (digits % scale) >= scale)
        ++kopecks;
    const double result = static_cast<double>(kopecks) / 100.0;
    return value < 0 && kopecks != 0 ? -result : result;
}
