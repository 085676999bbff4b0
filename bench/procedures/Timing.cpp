/*
 * Gives the median, smallest and largest of the stored times, each 0 when there are none; the
 * median sorts a copy, so the repetitions keep their order.
 */
#include "bench/procedures/Timing.h"

#include <algorithm>

namespace bench {

double Timing::median() const
{
    if (ms.empty())
        return 0;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    // Times 4, 1, 3, 2 give (2 + 3) / 2 = 2.5.
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

double Timing::min() const
{
    return ms.empty() ? 0 : *std::min_element(ms.begin(), ms.end());
}

double Timing::max() const
{
    return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
}

} // namespace bench
