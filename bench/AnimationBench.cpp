// Measures the animator list at its limit: 100,000 animators added, ticked, and freed one by one in an
// order unrelated to the list's (each freed animator leaves the list by its slot), then freed all at once.
// Prints the times.

#include "viewer/fmxQXAnimator.h"

#include "BenchDocument.h"

#include <cstdio>
#include <vector>

using namespace folian;

namespace {

constexpr int AnimatorCount = 100000;

class BenchAnimator : public TQXAnimator {
    FW_CLASS(BenchAnimator, TQXAnimator)

public:
    using TQXAnimator::TQXAnimator;
    int GetFrameCount() override { return 4; }
    void Reset() override
    {
        Interval = 100;
        FrameIndex = 0;
    }
    void ChangeFrame() override
    {
        Interval = 100;
        FrameIndex = CalcNextFrameIndex();
    }
    void Draw(float, float, TQXFMXCanvas&, bool, bool) override { }
    void DrawForExport(TQXFMXCanvas&) override { }
};

std::vector<fw::Owned<TQXAnimator>> MakeAnimators(TQXAnimatorList& list)
{
    std::vector<fw::Owned<TQXAnimator>> animators;
    animators.reserve(AnimatorCount);
    for (int i = 0; i < AnimatorCount; ++i) {
        animators.push_back(fw::Make<BenchAnimator>(nullptr, nullptr));
        TQXAnimator* animator = animators.back().get();
        list.Add(animator);
    }
    return animators;
}

} // namespace

int main()
{
    TQXAnimatorList list;
    std::vector<fw::Owned<TQXAnimator>> animators;
    const double add = bench::Milliseconds([&] { animators = MakeAnimators(list); });
    const double tick = bench::Milliseconds([&] { list.TimerEvent(); });
    // Every seventh, then the rest: neither the list's order nor its reverse.
    const double freeEach = bench::Milliseconds([&] {
        for (int step : {7, 1})
            for (int i = 0; i < AnimatorCount; i += step)
                animators[static_cast<std::size_t>(i)].reset();
    });
    animators = MakeAnimators(list);
    const double freeAll = bench::Milliseconds([&] {
        list.Clear();
        animators.clear();
    });
    std::printf("%d animators: add %.1f ms, one tick %.1f ms, freed one by one %.1f ms, all at once %.1f ms\n",
        AnimatorCount, add, tick, freeEach, freeAll);
    return list.IsEmpty() ? 0 : 1;
}
