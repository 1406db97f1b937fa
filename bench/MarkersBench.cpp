// Measures numbering of list markers: 100,000 markers of three list styles over four levels, numbered
// with multi-level patterns, counted first, recounted in full, recounted for one list from near its end
// (as after a paragraph is added), and given new display strings. Prints the times.

#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.h"

#include <chrono>
#include <cstdio>
#include <vector>

using namespace folian;

namespace {

constexpr int MarkerCount = 100000;
constexpr int ListCount = 3;
constexpr int LevelCount = 4;

template <class F> double Milliseconds(F f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main()
{
    auto style = fw::Make<TQXStyle>(nullptr);
    const TQXListType types[LevelCount] = {qxlstDecimal, qxlstLowerAlpha, qxlstLowerRoman, qxlstDecimalLeadingZero};
    for (int l = 0; l < ListCount; ++l) {
        TQXListInfo* list = style->ListStyles()->Add();
        for (TQXListType type : types) {
            TQXListLevel* level = list->Levels()->Add();
            level->ListType = type;
            level->FormatString = u"%0:s.%1:s.%2:s.%3:s";
        }
    }

    std::uint64_t state = 42;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return std::uint32_t(state >> 33);
    };
    std::vector<fw::Owned<TQXMarkerItemInfo>> markers;
    TQXMarkerList list;
    int level = 0;
    for (int i = 0; i < MarkerCount; ++i) {
        // Levels move by one step at a time, mostly staying where they are.
        const std::uint32_t move = next() % 8;
        if (move == 0 && level > 0)
            --level;
        else if (move == 1 && level < LevelCount - 1)
            ++level;
        markers.push_back(fw::Make<TQXMarkerItemInfo>(nullptr, static_cast<int>(next() % ListCount), level, 0, false));
        list.Add(markers.back().get());
    }

    const double first = Milliseconds([&] { list.RecalcCounters(0, style.get(), true); });
    const double full = Milliseconds([&] { list.RecalcCounters(0, style.get(), true); });
    const double tail = Milliseconds([&] { list.RecalcCounters(MarkerCount - 10, style.get(), false); });
    const double strings = Milliseconds([&] { list.RecalcDisplayStrings(style.get()); });
    std::printf("%d markers: first count %.1f ms, full recount %.1f ms, one list from the end %.1f ms, display strings "
                "%.1f ms\n",
        MarkerCount, first, full, tail, strings);
    list.Clear();
    return 0;
}
