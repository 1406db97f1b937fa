#include "framework/core/fwGapVector.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

std::vector<int> Contents(const fw::TGapVector<int>& v)
{
    std::vector<int> out;
    for (int x : v)
        out.push_back(x);
    EXPECT_EQ(out.size(), v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        EXPECT_EQ(v[i], out[i]) << "index " << i;
    return out;
}

} // namespace

// Random runs of insertions, removals and sweeps at moving places, against a plain vector.
TEST(GapVector, AgreesWithAPlainVector)
{
    std::mt19937 random(7);
    fw::TGapVector<int> v;
    std::vector<int> model;
    int next = 0;
    for (int step = 0; step < 4000; ++step) {
        const std::size_t at = model.empty() ? 0 : random() % (model.size() + 1);
        switch (random() % 6) {
        case 0:
        case 1:
        case 2: {
            // A run at one place, as when entries come back one before the other.
            const int run = 1 + static_cast<int>(random() % 20);
            for (int i = 0; i < run; ++i) {
                v.insert(at, next);
                model.insert(model.begin() + std::ptrdiff_t(at), next++);
            }
            break;
        }
        case 3:
            if (at < model.size()) {
                EXPECT_EQ(v.extract(at), model[at]);
                model.erase(model.begin() + std::ptrdiff_t(at));
            }
            break;
        case 4: {
            const std::size_t last = std::min(model.size(), at + random() % 30);
            auto odd = [](int x) { return x % 2 != 0; };
            const auto kept
                = std::remove_if(model.begin() + std::ptrdiff_t(at), model.begin() + std::ptrdiff_t(last), odd);
            const auto removed = static_cast<std::size_t>(model.begin() + std::ptrdiff_t(last) - kept);
            model.erase(kept, model.begin() + std::ptrdiff_t(last));
            EXPECT_EQ(v.erase_if(at, last, odd), removed);
            break;
        }
        default:
            if (!model.empty()) {
                const int wanted = model[random() % model.size()];
                const std::size_t found = v.find_if([wanted](int x) { return x == wanted; });
                ASSERT_LT(found, v.size());
                EXPECT_EQ(v[found], wanted);
            }
        }
        if (step % 97 == 0) {
            ASSERT_EQ(Contents(v), model) << "step " << step;
        }
    }
    ASSERT_EQ(Contents(v), model);
    const auto run = v.contiguous();
    EXPECT_EQ(std::vector<int>(run.begin(), run.end()), model);
    EXPECT_EQ(v.find_if([](int x) { return x < 0; }), v.size());
}

// Owning entries are released when they leave, and `release` hands the rest out in order with the
// sequence already empty.
TEST(GapVector, OwningEntriesLeaveWithTheirValues)
{
    auto alive = std::make_shared<int>(0);
    fw::TGapVector<std::shared_ptr<int>> v;
    for (int i = 0; i < 5; ++i)
        v.insert(0, std::make_shared<int>(i));
    v.insert(2, alive);
    EXPECT_EQ(alive.use_count(), 2);
    EXPECT_EQ(v.extract(2), alive);
    EXPECT_EQ(alive.use_count(), 1);
    v.insert(1, alive);
    v.erase_if(0, v.size(), [&](const std::shared_ptr<int>& p) { return p == alive; });
    EXPECT_EQ(alive.use_count(), 1);
    // A removed entry that no kept one moves over (the last of the range) leaves as well.
    v.insert(v.size(), alive);
    v.insert(0, alive);
    EXPECT_EQ(v.erase_if(0, v.size(), [&](const std::shared_ptr<int>& p) { return p == alive; }), 2u);
    EXPECT_EQ(alive.use_count(), 1);
    std::vector<std::shared_ptr<int>> out = v.release();
    EXPECT_TRUE(v.empty());
    ASSERT_EQ(out.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(*out[std::size_t(i)], 4 - i);
}
