#include "foundation/fmxQXClasses.h"

#include "framework/core/fwStrUtils.h"

namespace folian {

namespace {

/// Reads the count of a list's stream form and holds it against the bytes that remain.
int ReadListCount(fw::TStream& stream, int itemSize)
{
    std::int32_t count = stream.ReadInt32();
    if (count < 0 || std::int64_t(count) * itemSize > stream.Size() - stream.Position())
        throw fw::EReadError("Stream read error: invalid list count");
    return count;
}

} // namespace

// TQXListIndexer

void TQXListIndexer::Sort()
{
    std::stable_sort(FItems.begin(), FItems.end(), [](const TQXListIndexerItem& a, const TQXListIndexerItem& b) {
        return std::less<const void*>()(a.Obj, b.Obj);
    });
}

int TQXListIndexer::GetItemIndex(const void* item) const
{
    auto it = std::lower_bound(FItems.begin(), FItems.end(), item,
        [](const TQXListIndexerItem& entry, const void* obj) { return std::less<const void*>()(entry.Obj, obj); });
    return it != FItems.end() && it->Obj == item ? it->Index : -1;
}

// TQXIntegerList

void TQXIntegerList::Clear()
{
    FItems.Clear();
    Invalidate();
}

void TQXIntegerList::Put(int index, std::int32_t value)
{
    FItems[index] = value;
    Invalidate();
}

int TQXIntegerList::Add(std::int32_t value)
{
    int index = FItems.Add(value);
    if (FIndexValid)
        FIndex.emplace(value, index);
    return index;
}

void TQXIntegerList::Insert(int index, std::int32_t value)
{
    FItems.Insert(index, value);
    Invalidate();
}

void TQXIntegerList::Delete(int index)
{
    FItems.Delete(index);
    Invalidate();
}

int TQXIntegerList::AddUnique(std::int32_t value)
{
    if (!FIndexValid) {
        FIndex.clear();
        for (int i = 0; i < Count(); ++i)
            FIndex.emplace(FItems[i], i);
        FIndexValid = true;
    }
    auto it = FIndex.find(value);
    return it != FIndex.end() ? it->second : Add(value);
}

void TQXIntegerList::Assign(const TQXIntegerList& source)
{
    if (&source == this)
        return;
    FItems = source.FItems;
    Invalidate();
}

void TQXIntegerList::InitWith(std::int32_t value, int count)
{
    FItems.Clear();
    FItems.SetCapacity(count);
    for (int i = 0; i < count; ++i)
        FItems.Add(value);
    Invalidate();
}

void TQXIntegerList::Fill(std::int32_t value)
{
    for (auto& item : FItems)
        item = value;
    Invalidate();
}

void TQXIntegerList::Sort()
{
    FItems.Sort();
    Invalidate();
}

bool TQXIntegerList::AreAllEqualTo(std::int32_t value) const
{
    return std::all_of(FItems.begin(), FItems.end(), [value](std::int32_t item) { return item == value; });
}

bool TQXIntegerList::IsIdentityMap() const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[i] != i)
            return false;
    return true;
}

void TQXIntegerList::FillReverseMap(TQXIntegerList& map) const
{
    for (int i = 0; i < Count(); ++i)
        map.Put(FItems[i], i);
}

void TQXIntegerList::SaveToStream(fw::TStream& stream) const
{
    stream.WriteInt32(Count());
    for (std::int32_t value : FItems)
        stream.WriteInt32(value);
}

void TQXIntegerList::LoadFromStream(fw::TStream& stream)
{
    Clear();
    int count = ReadListCount(stream, 4);
    FItems.SetCapacity(count);
    for (int i = 0; i < count; ++i)
        FItems.Add(stream.ReadInt32());
}

// TQXFMXCoordList

TQXFMXCoordList::TQXFMXCoordList(int count, TQXCoord value)
{
    FItems.SetCapacity(count);
    for (int i = 0; i < count; ++i)
        FItems.Add(value);
}

void TQXFMXCoordList::Fill(TQXCoord value)
{
    for (auto& item : FItems)
        item = value;
}

void TQXFMXCoordList::SaveToStream(fw::TStream& stream) const
{
    stream.WriteInt32(Count());
    for (TQXCoord value : FItems)
        stream.WriteValue(value);
}

void TQXFMXCoordList::LoadFromStream(fw::TStream& stream)
{
    Clear();
    int count = ReadListCount(stream, 4);
    FItems.SetCapacity(count);
    for (int i = 0; i < count; ++i)
        FItems.Add(stream.ReadValue<TQXCoord>());
}

// TQXStringList

namespace {

bool InSet(const TQXAnsiCharSet& set, char16_t c)
{
    return c < 128 && set.test(c);
}

char16_t ClosingBracket(char16_t c)
{
    switch (c) {
    case u'(':
        return u')';
    case u'<':
        return u'>';
    case u'[':
        return u']';
    case u'{':
        return u'}';
    default:
        return 0;
    }
}

} // namespace

bool TQXStringList::ExtractFrom(const TQXAnsiCharSet& separators, const TQXAnsiCharSet& whiteSpace,
    fw::UnicodeView content, const TQXAnsiCharSet& openingBrackets)
{
    if (content.empty())
        return true;
    auto blanks = whiteSpace;
    blanks.set('\r').set('\n');
    auto stops = separators;
    stops.set(0).set('"').set('\'');

    constexpr int MaxLevel = 100;
    char16_t closing[MaxLevel + 1] = {};
    int level = -1;
    char16_t quote = 0;
    const std::size_t n = content.size();
    auto at = [&](std::size_t i) -> char16_t { return i < n ? content[i] : 0; };

    BeginUpdate();
    try {
        std::size_t pos = 0;
        for (;;) {
            while (InSet(blanks, at(pos)))
                ++pos;
            std::size_t start = pos;
            char16_t c = 0;
            for (;; ++pos) {
                c = at(pos);
                if (quote != 0) {
                    if (c != 0 && c != quote)
                        continue;
                } else if (level >= 0) {
                    if (!InSet(openingBrackets, c) && c != 0 && c != u'"' && c != u'\'' && c != closing[level])
                        continue;
                } else if (!InSet(stops, c) && !InSet(openingBrackets, c)) {
                    continue;
                }
                if (c == u'"' || c == u'\'') {
                    if (c == quote)
                        quote = 0;
                    else if (quote == 0)
                        quote = c;
                    continue;
                }
                if (quote == 0 && InSet(openingBrackets, c) && level < MaxLevel) {
                    if (char16_t close = ClosingBracket(c))
                        closing[++level] = close;
                    continue;
                }
                if (level >= 0 && c == closing[level]) {
                    --level;
                    continue;
                }
                break;
            }
            if (pos > start)
                Add(content.substr(start, pos - start));
            if (c == 0)
                break;
            ++pos;
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    return quote == 0 && level < 0;
}

void TQXStringList::TrimAllItems()
{
    for (int i = 0; i < Count(); ++i) {
        auto trimmed = fw::Trim(Get(i));
        if (trimmed.size() != Get(i).size())
            Put(i, trimmed);
    }
}

TQXAnsiCharSet QXAnsiCharSet(fw::ByteView chars)
{
    TQXAnsiCharSet set;
    for (char c : chars)
        set.set(static_cast<unsigned char>(c));
    return set;
}

} // namespace folian
