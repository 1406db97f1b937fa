#pragma once

// Timing for the benches: the fastest of a few runs, which is the least disturbed by other work.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace folian::bench {

/// The fastest of five runs of `f`, in milliseconds.
template <class F> double FastestMs(F f)
{
    double best = 1e300;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        best = std::min(
            best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

/// The figures of a run of key presses, in milliseconds: the first key, the median, the 99th percentile and
/// the slowest of the others.
struct KeyFigures {
    double First = 0;
    double Median = 0;
    double P99 = 0;
    double Slowest = 0;
};

/// The figures of `times`, one entry a key in the order typed.
inline KeyFigures FiguresOf(std::vector<double> times)
{
    KeyFigures figures;
    if (times.empty())
        return figures;
    figures.First = times.front();
    times.erase(times.begin());
    if (times.empty())
        return figures;
    std::sort(times.begin(), times.end());
    const auto at
        = [&](double q) { return times[std::min(times.size() - 1, static_cast<std::size_t>(q * times.size()))]; };
    figures.Median = at(0.5);
    figures.P99 = at(0.99);
    figures.Slowest = times.back();
    return figures;
}

} // namespace folian::bench
