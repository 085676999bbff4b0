#pragma once
// Prints the benchmark figures beside their targets, as aligned text or as a Markdown table.

#include "bench/procedures/BenchResult.h"

#include <QString>

#include <vector>

namespace bench {

class ResultTable
{
public:
    static QString text(const std::vector<BenchResult> &results, bool markdown);
};

} // namespace bench
