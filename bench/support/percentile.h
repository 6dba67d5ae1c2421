#pragma once
// Nearest-rank percentiles of the latency benchmarks.
#include <algorithm>
#include <vector>

namespace bench_support {

// The value at rank q (0 to 1) of the values; 0 when there are none.
inline double Percentile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size())));
    return values[index];
}

} // namespace bench_support
