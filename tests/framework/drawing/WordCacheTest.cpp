#include "framework/drawing/fwWordCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using fw::drawing::TWordCache;
using fw::drawing::TWordShape;
using fw::drawing::TWordShapeRef;

namespace {

std::string KeyOf(std::size_t n)
{
    return "w" + std::to_string(n);
}

TWordShapeRef Unit(const std::string& key)
{
    TWordShapeRef shape = TWordShape::Make(key, int(key.size()), 1, false, true);
    shape->Edges()[shape->Length] = int(key.size());
    return shape;
}

void Keep(TWordCache& cache, TWordShapeRef unit)
{
    const std::uint64_t hash = TWordCache::Hash(unit->Key());
    cache.Insert(hash, std::move(unit));
}

/// Looks the key up from a buffer that may be read past its end, as the cache reads keys.
TWordShape* Find(TWordCache& cache, const std::string& key)
{
    std::string buffer = key + std::string(8, '\0');
    const std::string_view view(buffer.data(), key.size());
    return cache.Find(view, TWordCache::Hash(view));
}

} // namespace

TEST(WordCache, KeepsUnitsAcrossGrowthAndGenerations)
{
    constexpr std::size_t generation = TWordCache::GenerationSize;
    TWordCache cache;
    TWordShapeRef held = Unit(KeyOf(0));
    Keep(cache, held);
    for (std::size_t n = 1; n < generation; ++n)
        Keep(cache, Unit(KeyOf(n)));
    // Every unit is found under its own key after the table has grown many times.
    for (std::size_t n = 0; n < generation; n += 997) {
        TWordShape* found = Find(cache, KeyOf(n));
        ASSERT_NE(found, nullptr) << n;
        EXPECT_EQ(found->Key(), KeyOf(n));
    }
    EXPECT_EQ(Find(cache, "absent"), nullptr);
    EXPECT_EQ(cache.Count(), generation);

    // The full generation turns old; a unit found there moves along into the young one.
    Keep(cache, Unit(KeyOf(generation)));
    EXPECT_EQ(Find(cache, KeyOf(1)), Find(cache, KeyOf(1)));
    EXPECT_EQ(cache.Count(), generation + 2);

    // When the young generation fills up again, the old one is dropped, all but what moved along.
    for (std::size_t n = generation + 1; n < 2 * generation; ++n)
        Keep(cache, Unit(KeyOf(n)));
    EXPECT_NE(Find(cache, KeyOf(1)), nullptr);
    EXPECT_EQ(Find(cache, KeyOf(2)), nullptr);
    EXPECT_EQ(Find(cache, KeyOf(0)), nullptr);

    // A unit held outside outlives the cache's hold on it.
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(held->Key(), KeyOf(0));
    EXPECT_EQ(held->Width(), 2);
}
