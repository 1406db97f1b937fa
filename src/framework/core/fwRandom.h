#pragma once

// The pseudo-random source for values that must merely differ (ids and the like), never for anything
// secret. Each thread has a sequence of its own; tests seed it to repeat a run.

#include <cstdint>

namespace fw {

/// A uniform integer in 0 .. range - 1; 0 for a range of 0 or less.
std::int32_t Random(std::int32_t range);
/// Restarts the calling thread's sequence from `seed`.
void RandSeed(std::uint32_t seed);

} // namespace fw
