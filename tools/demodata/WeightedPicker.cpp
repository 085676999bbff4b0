/*
 * Turns weights into running sums once, so that each pick costs one random number and a binary
 * search; spreading builds such a picker and counts its picks into the caller's bins.
 */
#include "tools/demodata/WeightedPicker.h"

#include <algorithm>

namespace demodata {

WeightedPicker::WeightedPicker(const std::vector<double> &weights)
{
    m_sums.reserve(weights.size());
    double sum = 0;
    for (double w : weights) {
        // A negative weight counts as zero, keeping the sums in rising order for the search.
        // Weights 2, 0, 3 give 2, 2, 5, and x = 2 picks index 2.
        sum += w > 0 ? w : 0;
        m_sums.push_back(sum);
    }
}

qsizetype WeightedPicker::pick(Random &random) const
{
    if (m_sums.empty() || m_sums.back() <= 0)
        return -1;
    const double x = random.uniform() * m_sums.back();
    // The first running sum above x: a bin of weight zero never is.
    const auto it = std::upper_bound(m_sums.begin(), m_sums.end(), x);
    qsizetype index = it - m_sums.begin();
    if (index >= qsizetype(m_sums.size()))
        index = qsizetype(m_sums.size()) - 1;
    return index;
}

// Adds to the counts already in bins, which must be at least as long as weights.
void WeightedPicker::spread(std::vector<int> &bins, const std::vector<double> &weights,
                            qint64 count, Random &random)
{
    if (bins.empty() || count <= 0)
        return;
    const WeightedPicker picker(weights);
    for (qint64 i = 0; i < count; ++i) {
        qsizetype index = picker.pick(random);
        // With no weight to go by, items take the bins in turn: 5 items over 3 bins add 2, 2 and
        // 1.
        if (index < 0)
            index = qsizetype(i % qint64(bins.size()));
        ++bins[size_t(index)];
    }
}

} // namespace demodata
