#include "framework/core/fwRandom.h"

#include <random>

namespace fw {

namespace {

// Each thread draws from a generator of its own, so that hosts on several threads never share one; a seed
// set with RandSeed holds for the thread that set it.
std::mt19937& Generator()
{
    thread_local std::mt19937 generator{std::random_device{}()};
    return generator;
}

} // namespace

std::int32_t Random(std::int32_t range)
{
    if (range <= 0)
        return 0;
    return std::uniform_int_distribution<std::int32_t>(0, range - 1)(Generator());
}

void RandSeed(std::uint32_t seed)
{
    Generator().seed(seed);
}

} // namespace fw
