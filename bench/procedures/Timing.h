#pragma once
// The times of several repetitions of one measurement, in milliseconds, and their median.

#include <vector>

namespace bench {

struct Timing
{
    std::vector<double> ms;

    bool isEmpty() const { return ms.empty(); }
    double median() const;
    double min() const;
    double max() const;
};

} // namespace bench
