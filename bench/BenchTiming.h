#pragma once

// Timing for the benches: the fastest of a few runs, which is the least disturbed by other work.

#include <algorithm>
#include <chrono>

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

} // namespace folian::bench
