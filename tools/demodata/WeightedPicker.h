#pragma once
// Picks an index at random in proportion to given weights (binary search over the running
// sums), and spreads a number of items over weighted bins.

#include "tools/demodata/Random.h"

#include <vector>

namespace demodata {

class WeightedPicker
{
public:
    WeightedPicker() = default;
    explicit WeightedPicker(const std::vector<double> &weights);

    // An index, weight[i] / total likely; -1 when every weight is zero.
    qsizetype pick(Random &random) const;
    double total() const { return m_sums.empty() ? 0.0 : m_sums.back(); }

    // Adds count items to bins picked by weight (every weight zero: spread evenly).
    static void spread(std::vector<int> &bins, const std::vector<double> &weights, qint64 count,
                       Random &random);

private:
    std::vector<double> m_sums;
};

} // namespace demodata
