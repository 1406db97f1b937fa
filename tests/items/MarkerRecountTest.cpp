// A recount that starts from the state the last recount left must number as a recount of a list that has
// never been counted; the document's marker entries follow their items in one sweep per deletion.

#include "items/fmxQXMarker.h"

#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace folian {
namespace {

class Lcg {
public:
    explicit Lcg(std::uint64_t seed) : FState(seed) { }
    int Below(int n)
    {
        FState = FState * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((FState >> 33) % static_cast<std::uint64_t>(n));
    }

private:
    std::uint64_t FState;
};

/// The same markers twice: once in a list that keeps its state between recounts, once rebuilt before each
/// recount so that it counts from nothing kept.
class MirroredMarkers {
public:
    MirroredMarkers()
    {
        AddList({qxlstDecimal, qxlstLowerAlpha, qxlstLowerRoman}, {qxloLevelReset});
        AddList({qxlstUpperAlpha, qxlstDecimal, qxlstDecimalLeadingZero}, {qxloLegalStyleNumbering});
    }

    void Insert(int index, int listNo, int level, int startFrom, bool reset)
    {
        for (auto* side : {&FKept, &FFresh}) {
            auto marker = fw::Make<TQXMarkerItemInfo>(nullptr, listNo, level, startFrom, reset);
            side->Markers.insert(side->Markers.begin() + index, marker.get());
            side->Owned.push_back(std::move(marker));
        }
        const TQXMarkerItemInfo* afterMe = index > 0 ? FKept.Markers[static_cast<std::size_t>(index - 1)] : nullptr;
        FKept.List.InsertAfter(FKept.Markers[static_cast<std::size_t>(index)], afterMe);
    }
    void Delete(int index)
    {
        FKept.List.Delete(index);
        for (auto* side : {&FKept, &FFresh})
            side->Markers.erase(side->Markers.begin() + index);
    }
    void SetLevel(int index, int listNo, int level)
    {
        for (auto* side : {&FKept, &FFresh}) {
            side->Markers[static_cast<std::size_t>(index)]->ListNo = listNo;
            side->Markers[static_cast<std::size_t>(index)]->Level = level;
        }
    }
    void Recount(int startFrom, bool forAllLists)
    {
        FKept.List.RecalcCounters(startFrom, Style.get(), forAllLists);
        FFresh.List.Clear();
        for (auto* marker : FFresh.Markers)
            FFresh.List.Add(marker);
        FFresh.List.RecalcCounters(startFrom, Style.get(), forAllLists);
    }
    int Count() const { return FKept.List.Count(); }

    /// The first marker whose number or text differs, or -1.
    int FirstDifference() const
    {
        for (int i = 0; i < Count(); ++i) {
            const auto* kept = FKept.List[i];
            const auto* fresh = FFresh.Markers[static_cast<std::size_t>(i)];
            if (kept != FKept.Markers[static_cast<std::size_t>(i)] || kept->Counter != fresh->Counter
                || kept->DisplayString != fresh->DisplayString)
                return i;
        }
        return -1;
    }

    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);

private:
    struct Side {
        TQXMarkerList List;
        std::vector<TQXMarkerItemInfo*> Markers;
        std::vector<fw::Owned<TQXMarkerItemInfo>> Owned;
    };

    void AddList(std::initializer_list<TQXListType> types, TQXListLevelOptions options)
    {
        TQXListInfo* list = Style->ListStyles()->Add();
        for (TQXListType type : types) {
            TQXListLevel* level = list->Levels()->Add();
            level->ListType = type;
            level->Options = options;
            level->StartFrom = 1;
            level->FormatString = u"%0:s.%1:s.%2:s";
        }
    }

    Side FKept;
    Side FFresh;
};

TEST(MarkerRecount, KeptStateNumbersAsACountFromNothing)
{
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        MirroredMarkers markers;
        Lcg random(seed);
        for (int step = 0; step < 600; ++step) {
            const int count = markers.Count();
            // Appending is the common case; the others break what the list kept.
            const int what = count == 0 ? 0 : random.Below(11);
            const int listNo = random.Below(5) == 0 ? -1 : random.Below(2);
            const int level = random.Below(4);
            const bool forAll = random.Below(2) == 0;
            int from = count;
            if (what < 5)
                markers.Insert(count, listNo, level, 5, random.Below(8) == 0);
            else if (what < 7) {
                from = random.Below(count + 1);
                markers.Insert(from, listNo, level, 0, false);
            } else if (what == 7) {
                from = random.Below(count);
                markers.Delete(from);
            } else if (what == 8) {
                from = random.Below(count);
                markers.SetLevel(from, listNo, level);
            } else if (what == 9)
                from = random.Below(count);
            else {
                // Entries that change before the end without a recount there are still seen as they stand.
                markers.Insert(random.Below(count + 1), listNo, level, 0, false);
                from = markers.Count();
                markers.Insert(from, listNo, 3 - level, 0, false);
            }
            markers.Recount(from, forAll);
            ASSERT_EQ(markers.FirstDifference(), -1) << "seed " << seed << ", step " << step;
        }
    }
}

} // namespace
} // namespace folian
