// The marker list: order, counters and display strings, the recount lock, and the stream of its records.
//
// Recounting walks the list once, front to back, keeping for every list style the state that the backward
// searches of the numbering rules would find:
//   - the markers that are not followed by one of a level lower or equal, as a stack of strictly rising
//     levels. Below the top entries deeper than a marker lies the nearest earlier marker of its level or a
//     lower one; below an entry of its own level lies its parent, below that the parent's parent, and so on;
//   - the last marker of each level, and the deepest level seen.

#include "items/fmxQXMarker.h"

#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwException.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwList.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <map>
#include <span>
#include <unordered_map>

namespace folian {

namespace {

constexpr int LevelCount = QXMaxMarkerLevel + 1;
constexpr int BulletArgumentCount = 20;
/// The widest field a marker pattern may ask for; a wider one makes the pattern a bad one.
constexpr int MaxFieldWidth = 255;
constexpr int RecordSize = 17;

int Saturated(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool IsNumbered(TQXListType type)
{
    switch (type) {
    case qxlstDecimal:
    case qxlstDecimalLeadingZero:
    case qxlstLowerAlpha:
    case qxlstUpperAlpha:
    case qxlstLowerRoman:
    case qxlstUpperRoman:
    case qxlstLowerGreek:
        return true;
    default:
        return false;
    }
}

bool IsLettered(TQXListType type)
{
    return type == qxlstLowerAlpha || type == qxlstUpperAlpha || type == qxlstLowerRoman || type == qxlstUpperRoman
        || type == qxlstLowerGreek;
}

TQXUnicodeString Decimal(long long value)
{
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return TQXUnicodeString(digits, end);
}

/// The text of one level's number.
TQXUnicodeString NumberText(int value, TQXListType type)
{
    switch (type) {
    case qxlstDecimal:
    case qxlstImageListCounter:
        return Decimal(value);
    case qxlstDecimalLeadingZero: {
        long long magnitude = std::llabs(static_cast<long long>(value));
        TQXUnicodeString text = Decimal(magnitude);
        if (text.size() == 1)
            text.insert(text.begin(), u'0');
        if (value < 0)
            text.insert(text.begin(), u'-');
        return text;
    }
    case qxlstUpperAlpha:
        return QX_IntToAlpha(value);
    case qxlstLowerAlpha:
        return fw::LowerCase(QX_IntToAlpha(value));
    case qxlstUpperRoman:
        return QX_IntToRoman(value);
    case qxlstLowerRoman:
        return fw::LowerCase(QX_IntToRoman(value));
    case qxlstLowerGreek:
        return QX_IntToLowerGreek(value);
    default:
        return {};
    }
}

/// False when a field of the pattern asks for a width or precision beyond `MaxFieldWidth`.
bool HasSaneFieldWidths(fw::UnicodeView pattern)
{
    auto number = [&](std::size_t& pos) {
        long long n = 0;
        while (pos < pattern.size() && pattern[pos] >= u'0' && pattern[pos] <= u'9' && n <= MaxFieldWidth)
            n = n * 10 + (pattern[pos++] - u'0');
        return n;
    };
    for (std::size_t pos = 0; pos < pattern.size(); ++pos) {
        if (pattern[pos] != u'%')
            continue;
        ++pos;
        if (pos < pattern.size() && pattern[pos] == u'%')
            continue;
        std::size_t start = pos;
        long long n = number(pos);
        if (pos < pattern.size() && pattern[pos] == u':') {
            ++pos;
            n = 0;
        } else if (pos != start && n > MaxFieldWidth)
            return false;
        if (pos < pattern.size() && pattern[pos] == u'-')
            ++pos;
        if (number(pos) > MaxFieldWidth || n > MaxFieldWidth)
            return false;
        if (pos < pattern.size() && pattern[pos] == u'.') {
            ++pos;
            if (number(pos) > MaxFieldWidth)
                return false;
        }
        --pos;
    }
    return true;
}

/// The pattern with string arguments; none when it cannot be formatted.
std::optional<TQXUnicodeString> FormatWith(fw::UnicodeView pattern, std::span<const fw::detail::FormatArg> args)
{
    if (!HasSaneFieldWidths(pattern))
        return std::nullopt;
    try {
        return fw::detail::FormatW(pattern, args);
    } catch (const fw::Exception&) {
        return std::nullopt;
    }
}

/// The texts of levels 0 … 255 while one display string is assembled; only the entries a marker touched
/// are reset afterwards.
class TLevelTexts {
public:
    TLevelTexts() : FArgs(LevelCount, fw::detail::FormatArg(fw::UnicodeView())) { }

    void Set(int level, TQXUnicodeString text)
    {
        if (level < 0 || level >= LevelCount)
            return;
        FTexts[static_cast<std::size_t>(level)] = std::move(text);
        FArgs[static_cast<std::size_t>(level)] = fw::detail::FormatArg(fw::UnicodeView(FTexts[level]));
        FTouched.push_back(level);
    }
    std::optional<TQXUnicodeString> Format(fw::UnicodeView pattern) const { return FormatWith(pattern, FArgs); }
    void Reset()
    {
        for (int level : FTouched) {
            FTexts[static_cast<std::size_t>(level)].clear();
            FArgs[static_cast<std::size_t>(level)] = fw::detail::FormatArg(fw::UnicodeView());
        }
        FTouched.clear();
    }

private:
    std::array<TQXUnicodeString, LevelCount> FTexts;
    std::vector<fw::detail::FormatArg> FArgs;
    std::vector<int> FTouched;
};

/// The multi-level display string of `marker`, whose level record is `own`. `nextAncestor` answers the
/// marker's parent, then the parent's parent and so on, and null when there is no further one.
template <class NextAncestor>
TQXUnicodeString NumberedDisplayString(const TQXMarkerItemInfo& marker, const TQXListLevel& own, const TQXStyle* style,
    TLevelTexts& texts, NextAncestor nextAncestor)
{
    texts.Reset();
    bool legal = own.Options.Has(qxloLegalStyleNumbering);
    const TQXMarkerItemInfo* current = &marker;
    const TQXListLevel* record = &own;
    int l = marker.Level;
    while (true) {
        if (!record)
            return u"?";
        TQXListType type = record->ListType;
        if (l < marker.Level && legal && IsLettered(type))
            type = qxlstDecimal;
        // The deepest level that can be shown stands for every deeper one, and shows the marker's own number.
        int shown = std::min(l, QXMaxMarkerLevel);
        if (current == &marker || l < QXMaxMarkerLevel)
            texts.Set(shown, NumberText(current->Counter, type));
        if (l == 0)
            break;
        const TQXMarkerItemInfo* parent = nextAncestor();
        int p = parent ? parent->Level : -1;
        // Levels without a marker of their own above this one show their start value. A parent from a file
        // may stand at any negative level; there are no levels below 0 to fill.
        for (int m = std::min(l, QXMaxMarkerLevel + 1) - 1; m > std::max(p, -1); --m) {
            if (m == shown)
                continue;
            const TQXListLevel* between = marker.GetLevelInfoEx(style, m);
            texts.Set(m, between ? NumberText(between->StartFrom, between->ListType) : TQXUnicodeString());
        }
        if (p < 0)
            break;
        l = p;
        current = parent;
        record = parent->GetLevelInfo(style);
    }
    TQXUnicodeString result = texts.Format(own.FormatString).value_or(u"?");
    texts.Reset();
    return result;
}

/// The display string of `marker` by the type of its level, in a buffer of its own length: formatting
/// leaves room for longer text, and a long list keeps one string for each marker ("12." then fits in the
/// string itself).
template <class NextAncestor>
TQXUnicodeString DisplayStringOf(
    const TQXMarkerItemInfo& marker, const TQXStyle* style, TLevelTexts& texts, NextAncestor nextAncestor)
{
    const TQXListLevel* level = marker.GetLevelInfo(style);
    if (!level)
        return {};
    TQXUnicodeString text;
    if (level->ListType == qxlstBullet)
        text = QXBulletText(level->FormatString);
    else if (IsNumbered(level->ListType))
        text = NumberedDisplayString(marker, *level, style, texts, nextAncestor);
    text.shrink_to_fit();
    return text;
}

void PutInt32(unsigned char*& p, std::int32_t value)
{
    auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        *p++ = static_cast<unsigned char>(bits >> (8 * i));
}

std::int32_t GetInt32(const unsigned char*& p)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(*p++) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

} // namespace

TQXUnicodeString QXBulletText(const TQXUnicodeString& formatString)
{
    static const std::vector<fw::detail::FormatArg> empty(
        BulletArgumentCount, fw::detail::FormatArg(fw::UnicodeView()));
    return FormatWith(formatString, empty).value_or(formatString);
}

// --- The display string of one marker

void TQXMarkerItemInfo::CalcDisplayString(const TQXStyle* style, const TQXMarkerList& list, int index)
{
    TLevelTexts texts;
    const TQXMarkerList* currentList = &list;
    int currentIndex = index;
    const TQXMarkerItemInfo* current = this;
    DisplayString = DisplayStringOf(*this, style, texts, [&]() -> const TQXMarkerItemInfo* {
        const TQXMarkerList* parentList = nullptr;
        int parentIndex = -1;
        if (!currentList->FindParentMarker(currentIndex, current, parentList, parentIndex))
            return nullptr;
        currentList = parentList;
        currentIndex = parentIndex;
        current = parentList->Items(parentIndex);
        return current;
    });
}

namespace {

/// What the markers of one list style before a point of the list give to those after it.
struct TListState {
    std::vector<int> Stack; ///< Indexes of markers of strictly rising levels.
    std::unordered_map<int, int> LastOfLevel; ///< Level to the index of its last marker.
    int DeepestLevel = INT_MIN;
};

} // namespace

/// The state of every list style after the entries before `At`, as the last recount left it.
struct TQXMarkerList::TKeptState {
    std::unordered_map<int, TListState> Lists;
    int At = 0;
};

// --- The list

TQXMarkerList::TQXMarkerList() = default;
TQXMarkerList::~TQXMarkerList() = default;

int TQXMarkerList::Add(TQXMarkerItemInfo* marker)
{
    InsertRef(Count(), marker);
    return Count() - 1;
}

void TQXMarkerList::Insert(int index, TQXMarkerItemInfo* marker)
{
    if (index < 0 || index > Count())
        fw::detail::RaiseListIndexError(index);
    ChangedAt(index);
    InsertRef(index, marker);
}

void TQXMarkerList::Delete(int index)
{
    TQXMarkerItemInfo* marker = Items(index);
    ChangedAt(index);
    DeleteRef(index);
    std::erase_if(FOwned, [&](const fw::Owned<TQXMarkerItemInfo>& owned) { return owned.get() == marker; });
}

int TQXMarkerList::Remove(const TQXMarkerItemInfo* marker)
{
    int index = marker ? marker->GetIndexInList(this) : -1;
    if (index >= 0)
        Delete(index);
    return index;
}

int TQXMarkerList::RemoveAll(const std::unordered_set<const TQXMarkerItemInfo*>& markers)
{
    const int index = DeleteRefs(markers);
    if (index < 0)
        return -1;
    ChangedAt(index);
    std::erase_if(FOwned, [&](const fw::Owned<TQXMarkerItemInfo>& owned) { return markers.contains(owned.get()); });
    return index;
}

void TQXMarkerList::Clear()
{
    FKept.reset();
    ClearRefs();
    ReleaseOwned();
}

void TQXMarkerList::ReleaseOwned()
{
    std::vector<fw::Owned<TQXMarkerItemInfo>> owned = std::move(FOwned);
    FOwned.clear();
}

int TQXMarkerList::InsertAfter(TQXMarkerItemInfo* marker, const TQXMarkerItemInfo* afterMe)
{
    int index = afterMe ? afterMe->GetIndexInList(this) + 1 : 0;
    ChangedAt(index);
    InsertRef(index, marker);
    marker->FCachedIndexInList = index;
    return index;
}

bool TQXMarkerList::FindParentMarker(
    int index, const TQXMarkerItemInfo* marker, const TQXMarkerList*& parentList, int& parentIndex) const
{
    parentList = nullptr;
    parentIndex = -1;
    if (!marker)
        marker = Items(index);
    // The earlier lists are searched one after the other; a chain that comes back to a list already
    // searched has nothing new to offer.
    std::vector<const TQXMarkerList*> searched;
    for (const TQXMarkerList* list = this; list; list = list->PrevMarkerList.Get()) {
        if (std::find(searched.begin(), searched.end(), list) != searched.end())
            break;
        searched.push_back(list);
        int from = list == this ? std::min(index, Count()) : list->Count();
        for (int i = from - 1; i >= 0; --i) {
            const TQXMarkerItemInfo* candidate = list->FItems[static_cast<std::size_t>(i)];
            if (candidate->ListNo == marker->ListNo && candidate->Level < marker->Level) {
                parentList = list;
                parentIndex = i;
                return true;
            }
        }
    }
    return false;
}

// --- Counting

void TQXMarkerList::ChangedAt(int index)
{
    if (FKept && index < FKept->At)
        FKept.reset();
}

/// The state of one pass over the list.
struct TQXMarkerList::TCounting {
    const TQXMarkerList& List;
    const TQXStyle* Style;
    std::unordered_map<int, TListState> Lists;
    /// Ancestors found in the earlier lists, by list style and the level they are looked for from.
    std::map<std::pair<int, int>, std::vector<const TQXMarkerItemInfo*>> EarlierAncestors;
    TLevelTexts Texts;

    int LevelAt(int index) const { return List.FItems[static_cast<std::size_t>(index)]->Level; }

    const std::vector<const TQXMarkerItemInfo*>& AncestorsInEarlierLists(const TQXMarkerItemInfo& from)
    {
        auto [it, added] = EarlierAncestors.try_emplace({from.ListNo, from.Level});
        if (added && List.PrevMarkerList) {
            const TQXMarkerList* list = List.PrevMarkerList.Get();
            int index = list->Count();
            const TQXMarkerItemInfo* current = &from;
            const TQXMarkerList* parentList = nullptr;
            int parentIndex = -1;
            while (current->Level > 0 && list->FindParentMarker(index, current, parentList, parentIndex)) {
                current = parentList->Items(parentIndex);
                it->second.push_back(current);
                list = parentList;
                index = parentIndex;
            }
        }
        return it->second;
    }

    int CounterOf(const TQXMarkerItemInfo& marker, const TListState& state, int notDeeper) const
    {
        if (marker.Reset)
            return marker.StartFrom;
        const TQXListLevel* level = marker.GetLevelInfo(Style);
        if (!level)
            return 0;
        long long start = level->StartFrom;
        if (level->Options.Has(qxloLevelReset)) {
            if (notDeeper >= 0) {
                const TQXMarkerItemInfo* found = List.FItems[static_cast<std::size_t>(notDeeper)];
                return found->Level == marker.Level ? Saturated(found->Counter + 1LL) : Saturated(start);
            }
        } else if (auto it = state.LastOfLevel.find(marker.Level); it != state.LastOfLevel.end())
            return Saturated(List.FItems[static_cast<std::size_t>(it->second)]->Counter + 1LL);
        // Deeper markers before the first of a level imply a first item of it.
        return Saturated(start + (state.DeepestLevel > marker.Level ? 1 : 0));
    }

    /// Takes marker `index` into the state; recounts it first when `recount`, and recomputes its display
    /// string when `display`.
    void Visit(int index, bool recount, bool display)
    {
        TQXMarkerItemInfo& marker = *List.FItems[static_cast<std::size_t>(index)];
        marker.FCachedIndexInList = index;
        TListState& state = Lists[marker.ListNo];
        while (!state.Stack.empty() && LevelAt(state.Stack.back()) > marker.Level)
            state.Stack.pop_back();
        if (recount)
            marker.Counter = CounterOf(marker, state, state.Stack.empty() ? -1 : state.Stack.back());
        if (!state.Stack.empty() && LevelAt(state.Stack.back()) == marker.Level)
            state.Stack.pop_back();
        if (display) {
            std::size_t next = state.Stack.size();
            const std::vector<const TQXMarkerItemInfo*>* earlier = nullptr;
            std::size_t nextEarlier = 0;
            const TQXMarkerItemInfo* last = &marker;
            marker.DisplayString = DisplayStringOf(marker, Style, Texts, [&]() -> const TQXMarkerItemInfo* {
                if (next > 0)
                    return last = List.FItems[static_cast<std::size_t>(state.Stack[--next])];
                if (!earlier)
                    earlier = &AncestorsInEarlierLists(*last);
                return nextEarlier < earlier->size() ? (*earlier)[nextEarlier++] : nullptr;
            });
        }
        state.Stack.push_back(index);
        state.LastOfLevel[marker.Level] = index;
        state.DeepestLevel = std::max(state.DeepestLevel, marker.Level);
    }
};

void TQXMarkerList::RecalcCounters(int startFrom, const TQXStyle* style, bool forAllLists)
{
    if (startFrom < 0 || startFrom >= Count())
        return;
    if (FLockCount > 0) {
        FNeedRecalc = true;
        return;
    }
    // A marker without a list has nothing to recount with; when every list is recounted, the others still are.
    if (!forAllLists && FItems[static_cast<std::size_t>(startFrom)]->ListNo < 0) {
        // The marker may have just left its list: what was kept from it no longer holds.
        ChangedAt(startFrom);
        return;
    }
    Recount(startFrom, style, forAllLists);
}

void TQXMarkerList::Recount(int startFrom, const TQXStyle* style, bool forAllLists)
{
    TCounting counting{*this, style, {}, {}, {}};
    int from = 0;
    if (FKept && FKept->At <= startFrom) {
        counting.Lists = std::move(FKept->Lists);
        from = FKept->At;
    }
    FKept.reset();
    int listNo = FItems[static_cast<std::size_t>(startFrom)]->ListNo;
    for (int i = from; i < Count(); ++i) {
        // Markers of other lists are not changed; they are only taken into their own list's state, which
        // is kept for the next recount.
        bool recount = i >= startFrom && (forAllLists || FItems[static_cast<std::size_t>(i)]->ListNo == listNo);
        counting.Visit(i, recount, recount);
    }
    FKept = std::make_unique<TKeptState>(TKeptState{std::move(counting.Lists), Count()});
}

void TQXMarkerList::RecalcDisplayStrings(const TQXStyle* style)
{
    TCounting counting{*this, style, {}, {}, {}};
    for (int i = 0; i < Count(); ++i)
        counting.Visit(i, false, true);
}

void TQXMarkerList::LockRecalc()
{
    if (FLockCount == 0)
        FNeedRecalc = false;
    ++FLockCount;
}

void TQXMarkerList::UnlockRecalc(const TQXStyle* style)
{
    if (FLockCount == 0)
        return;
    if (--FLockCount == 0 && FNeedRecalc) {
        FNeedRecalc = false;
        if (Count() > 0)
            Recount(0, style, true);
    }
}

// --- The stream of records

void TQXMarkerList::SaveToStream(fw::TStream& stream, int count, bool includeSize) const
{
    count = std::clamp(count, 0, Count());
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count) * RecordSize + 12);
    unsigned char* p = bytes.data();
    if (includeSize)
        PutInt32(p, RecordSize * count + 8);
    PutInt32(p, 0);
    PutInt32(p, count);
    for (int i = 0; i < count; ++i) {
        const TQXMarkerItemInfo& marker = *FItems[static_cast<std::size_t>(i)];
        PutInt32(p, marker.ListNo);
        PutInt32(p, marker.Level);
        *p++ = marker.Reset ? 1 : 0;
        PutInt32(p, marker.StartFrom);
        PutInt32(p, marker.Counter);
    }
    stream.WriteBuffer(bytes.data(), p - bytes.data());
}

void TQXMarkerList::SaveTextToStream(fw::TStream& stream, int count) const
{
    fw::TMemoryStream records;
    SaveToStream(records, count, false);
    QXFWriteLine(stream, QXFStream2TextString(records));
}

bool TQXMarkerList::LoadFromStream(fw::TStream& stream, TCustomQXData* qxData, bool includeSize)
{
    Clear();
    unsigned char head[12];
    int headSize = includeSize ? 12 : 8;
    if (stream.Read(head, headSize) != headSize)
        return false;
    const unsigned char* p = head + (includeSize ? 4 : 0);
    GetInt32(p); // reserved
    std::int32_t count = GetInt32(p);
    // The count is held against the bytes that remain before anything is made.
    if (count < 0 || static_cast<std::int64_t>(count) * RecordSize > stream.Size() - stream.Position())
        return false;
    std::vector<unsigned char> records(static_cast<std::size_t>(count) * RecordSize);
    if (stream.Read(records.data(), static_cast<std::int64_t>(records.size()))
        != static_cast<std::int64_t>(records.size()))
        return false;
    p = records.data();
    FItems.reserve(static_cast<std::size_t>(count));
    FOwned.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        int listNo = GetInt32(p);
        int level = GetInt32(p);
        bool reset = *p++ != 0;
        int startFrom = GetInt32(p);
        int counter = GetInt32(p);
        auto marker = fw::Make<TQXMarkerItemInfo>(qxData, listNo, level, startFrom, reset);
        marker->Counter = counter;
        marker->FCachedIndexInList = Count();
        InsertRef(Count(), marker.get());
        FOwned.push_back(std::move(marker));
    }
    return true;
}

bool TQXMarkerList::LoadText(fw::ByteView text, TCustomQXData* qxData)
{
    fw::TMemoryStream stream;
    if (!QXFTextString2Stream(text, stream)) {
        Clear();
        return false;
    }
    stream.SetPosition(0);
    return LoadFromStream(stream, qxData, false);
}

bool TQXMarkerList::LoadBinary(fw::ByteView bytes, TCustomQXData* qxData)
{
    fw::TMemoryStream stream;
    stream.WriteBytes(bytes);
    stream.SetPosition(0);
    return LoadFromStream(stream, qxData, false);
}

} // namespace folian
