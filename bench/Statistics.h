#pragma once

// Summaries the benchmarks print.
#include <algorithm>
#include <vector>

namespace bench {

// The middle of the values (the upper middle of an even count); 0 for none.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace bench
