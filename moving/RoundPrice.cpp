/*
 * Rounds a price by scaling, truncating and scaling back.
 */
#include "moving/RoundPrice.h"

#include <cmath>

double RoundPrice(double price, int decimals)
{
    const long double x = price;
    const long double p = std::pow(10.0L, static_cast<long double>(decimals));
    const long double s = x > 0 ? 1.0L : (x < 0 ? -1.0L : 0.0L);
    // The excess over a half lifts 1.005, stored slightly low, to 1.01 at two decimals.
    const long double r = std::trunc(x * p + s * 0.500000001L);
    const long double result = r / p;
    if (result == 0.0L)
        return price;
    return static_cast<double>(result);
}
