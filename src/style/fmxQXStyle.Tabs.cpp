#include "style/fmxQXStyle.h"

#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "style/fmxQXMapWht.h"

#include <algorithm>
#include <vector>

namespace folian {

namespace {

/// Runs `change` inside an update of `tabs`. Ending the update reports the change and may raise, so it
/// runs in a catch rather than a destructor.
template <class F> void InUpdate(TQXTabInfos& tabs, F&& change)
{
    tabs.BeginUpdate();
    try {
        change();
    } catch (...) {
        tabs.EndUpdate();
        throw;
    }
    tabs.EndUpdate();
}

} // namespace

// --- TQXTabInfo

void TQXTabInfo::Publish(fw::Properties<TQXTabInfo>& table)
{
    table.Add("Align", &TQXTabInfo::Align).Default(qxtaLeft);
    table.Add("Position", &TQXTabInfo::Position, &TQXTabInfo::SetPosition).Type("TQXStyleLength");
    table.Add("Leader", &TQXTabInfo::Leader);
}

void TQXTabInfo::SetPosition(TQXStyleLength value)
{
    FPosition = value;
    if (auto* tabs = dynamic_cast<TQXTabInfos*>(Collection()))
        tabs->PlaceTab(*this);
}

void TQXTabInfo::Assign(const fw::TPersistent* source)
{
    if (source && source->InheritsFrom(TQXTabInfo::StaticClass())) {
        const auto& tab = static_cast<const TQXTabInfo&>(*source);
        SetPosition(tab.Position());
        Align = tab.Align;
        Leader = tab.Leader;
        return;
    }
    TCollectionItem::Assign(source);
}

bool TQXTabInfo::IsEqual(const TQXTabInfo& value) const
{
    return FPosition == value.FPosition && Align == value.Align && Leader == value.Leader;
}

int TQXTabInfo::SimilarityValue(const TQXTabInfo& value, int wht) const
{
    int score = QX_CompareInts(value.FPosition, FPosition, 200 / std::max(wht, 1));
    if (value.Align == Align)
        score += 100;
    if (value.Leader == Leader)
        score += 50;
    return score;
}

fw::UnicodeString TQXTabInfo::DisplayName() const
{
    static constexpr const char16_t* Words[] = {u"left", u"right", u"center", u"decimal"};
    fw::UnicodeString name = std::size_t(Align) < std::size(Words) ? Words[Align] : u"?";
    name += u" at ";
    name += fw::IntToStr(FPosition);
    if (!Leader.empty()) {
        name += u" (";
        for (int i = 0; i < 6; ++i)
            name += Leader;
        name += u")";
    }
    return name;
}

// --- TQXTabInfos

void TQXTabInfos::SetItem(int index, const TQXTabInfo& value)
{
    Items(index)->Assign(&value);
}

TQXTabInfo* TQXTabInfos::Add()
{
    return static_cast<TQXTabInfo*>(TCollection::Add());
}

void TQXTabInfos::FillThenSort(const std::function<void()>& fill)
{
    // The stable sort puts a stop after those of equal position, as placing it would have.
    InUpdate(*this, [&] {
        {
            FPlacingDeferred = true;
            fw::ScopeGuard resume([this] { FPlacingDeferred = false; });
            fill();
        }
        SortTabs();
    });
}

void TQXTabInfos::Assign(const fw::TPersistent* source)
{
    FillThenSort([&] { TCollection::Assign(source); });
}

void TQXTabInfos::PlaceTab(TQXTabInfo& tab)
{
    if (FPlacingDeferred)
        return;
    // Invariant: the stops stand in ascending order of position. Setting one position can break it only
    // around that stop, so that stop alone moves, to the place after the stops of equal position. Only
    // a list that something else left out of order is sorted whole.
    const int count = Count();
    const int index = tab.Index();
    const TQXStyleLength position = tab.Position();
    bool othersSorted = true;
    int target = 0;
    const TQXTabInfo* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i == index)
            continue;
        const TQXTabInfo* other = Items(i);
        if (previous && other->Position() < previous->Position())
            othersSorted = false;
        if (other->Position() <= position)
            ++target;
        previous = other;
    }
    // With the others in order, a stop between neighbours in order leaves the whole list in order.
    if (othersSorted && (index == 0 || Items(index - 1)->Position() <= position)
        && (index == count - 1 || Items(index + 1)->Position() >= position))
        return;
    InUpdate(*this, [&] {
        if (othersSorted)
            tab.SetIndex(target);
        else
            SortTabs();
    });
}

void TQXTabInfos::SortTabs()
{
    std::vector<TQXTabInfo*> sorted;
    sorted.reserve(std::size_t(Count()));
    for (int i = 0; i < Count(); ++i)
        sorted.push_back(Items(i));
    // Compared, not subtracted: positions from files may lie far apart.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const TQXTabInfo* a, const TQXTabInfo* b) { return a->Position() < b->Position(); });
    InUpdate(*this, [&] {
        // A stop already in its place is left alone: finding an item's index walks the list.
        for (int i = 0; i < int(sorted.size()); ++i)
            if (Items(i) != sorted[std::size_t(i)])
                sorted[std::size_t(i)]->SetIndex(i);
    });
}

bool TQXTabInfos::IsEqual(const TQXTabInfos& value) const
{
    if (Count() != value.Count())
        return false;
    for (int i = 0; i < Count(); ++i)
        if (!Items(i)->IsEqual(*value.Items(i)))
            return false;
    return true;
}

int TQXTabInfos::Find(TQXStyleLength position) const
{
    if (Count() == 0)
        return -1;
    int lo = 0;
    int hi = Count() - 1;
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        if (Items(mid)->Position() < position)
            lo = mid;
        else
            hi = mid;
    }
    if (Items(lo)->Position() == position)
        return lo;
    if (Items(hi)->Position() == position)
        return hi;
    return -1;
}

void TQXTabInfos::Intersect(const TQXTabInfos& value)
{
    for (int i = Count() - 1; i >= 0; --i) {
        int found = value.Find(Items(i)->Position());
        if (found < 0 || !Items(i)->IsEqual(*value.Items(found)))
            Delete(i);
    }
}

void TQXTabInfos::AddFrom(const TQXTabInfos& source)
{
    for (int i = 0; i < source.Count(); ++i) {
        const TQXTabInfo& tab = *source.Items(i);
        int found = Find(tab.Position());
        if (found >= 0)
            Items(found)->Assign(&tab);
        else
            Add()->Assign(&tab);
    }
}

void TQXTabInfos::DeleteList(const TQXIntegerList& positions)
{
    for (int position : positions) {
        int found = Find(position);
        if (found >= 0)
            Delete(found);
    }
}

int TQXTabInfos::SimilarityValue(const TQXTabInfos& value, int wht) const
{
    int pairs = std::min(Count(), value.Count());
    std::int64_t score = 0;
    for (int i = 0; i < pairs; ++i)
        score += Items(i)->SimilarityValue(*value.Items(i), wht);
    score += 800 * std::int64_t(pairs) - 400 * std::int64_t(Count()) - 400 * std::int64_t(value.Count());
    return int(std::clamp<std::int64_t>(score, INT32_MIN, INT32_MAX));
}

void TQXTabInfos::ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits)
{
    InUpdate(*this, [&] {
        for (int i = 0; i < Count(); ++i) {
            TQXTabInfo& tab = *Items(i);
            tab.FPosition = style.GetAsDifferentUnitsEx(tab.FPosition, oldUnits, newUnits);
        }
        SortTabs();
    });
}

} // namespace folian
