#include "foundation/fmxQXClasses.h"

#include "framework/core/fwStrUtils.h"

namespace folian {

namespace {

/// Writes the stream form of a list of 4-byte values: the count, then the values.
template <class T> void SaveValues(fw::TStream& stream, const fw::TList<T>& items)
{
    static_assert(sizeof(T) == 4);
    stream.WriteInt32(items.Count());
    for (T value : items)
        stream.WriteValue(value);
}

/// Replaces the items by those of the stream form. The count is held against the bytes that remain
/// before anything is allocated.
template <class T> void LoadValues(fw::TStream& stream, fw::TList<T>& items)
{
    static_assert(sizeof(T) == 4);
    items.Clear();
    std::int32_t count = stream.ReadInt32();
    if (count < 0 || std::int64_t(count) * 4 > stream.Size() - stream.Position())
        throw fw::EReadError("Stream read error: invalid list count");
    items.SetCapacity(count);
    for (int i = 0; i < count; ++i)
        items.Add(stream.ReadValue<T>());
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
    SaveValues(stream, FItems);
}

void TQXIntegerList::LoadFromStream(fw::TStream& stream)
{
    Invalidate();
    LoadValues(stream, FItems);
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
    SaveValues(stream, FItems);
}

void TQXFMXCoordList::LoadFromStream(fw::TStream& stream)
{
    LoadValues(stream, FItems);
}

// TQXStringList

namespace {

/// Tells where the entries of a declaration list end. Quotes and brackets stay open from one entry to
/// the next, as an unterminated one swallows the separators after it.
class EntryScanner {
public:
    EntryScanner(const TQXAnsiCharSet& separators, const TQXAnsiCharSet& openingBrackets)
        : FStops(separators), FOpening(openingBrackets)
    {
        FStops.set('"').set('\'');
    }

    /// True when `c` belongs to the current entry (and follows the quote or bracket it opens or closes);
    /// false when it ends the entry: a separator outside quotes and brackets, or the character 0.
    bool Continues(char16_t c)
    {
        if (c == 0)
            return false;
        if (FQuote != 0) {
            if (c != FQuote)
                return true;
        } else if (FLevel >= 0) {
            if (!InSet(FOpening, c) && c != u'"' && c != u'\'' && c != FClosing[FLevel])
                return true;
        } else if (!InSet(FStops, c) && !InSet(FOpening, c)) {
            return true;
        }
        if (c == u'"' || c == u'\'') {
            if (c == FQuote)
                FQuote = 0;
            else if (FQuote == 0)
                FQuote = c;
            return true;
        }
        if (InSet(FOpening, c) && FLevel < MaxLevel) {
            // An opening character without a partner is plain text.
            if (char16_t close = ClosingBracket(c))
                FClosing[++FLevel] = close;
            return true;
        }
        if (FLevel >= 0 && c == FClosing[FLevel]) {
            --FLevel;
            return true;
        }
        return false;
    }

    /// No quote or bracket is open.
    bool Closed() const { return FQuote == 0 && FLevel < 0; }

private:
    static constexpr int MaxLevel = 100;

    static bool InSet(const TQXAnsiCharSet& set, char16_t c) { return c < 128 && set.test(c); }

    static char16_t ClosingBracket(char16_t c)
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

    TQXAnsiCharSet FStops;
    TQXAnsiCharSet FOpening;
    char16_t FQuote = 0;
    int FLevel = -1; ///< The top of FClosing; -1 when no bracket is open.
    char16_t FClosing[MaxLevel + 1] = {};
};

} // namespace

bool TQXStringList::ExtractFrom(const TQXAnsiCharSet& separators, const TQXAnsiCharSet& whiteSpace,
    fw::UnicodeView content, const TQXAnsiCharSet& openingBrackets)
{
    if (content.empty())
        return true;
    auto blanks = whiteSpace;
    blanks.set('\r').set('\n');
    EntryScanner scanner(separators, openingBrackets);
    // The text ends as if a character 0 followed it.
    auto at = [content](std::size_t i) -> char16_t { return i < content.size() ? content[i] : 0; };

    BeginUpdate();
    try {
        for (std::size_t pos = 0;; ++pos) {
            while (pos < content.size() && content[pos] < 128 && blanks.test(content[pos]))
                ++pos;
            std::size_t start = pos;
            while (scanner.Continues(at(pos)))
                ++pos;
            if (pos > start)
                Add(content.substr(start, pos - start));
            if (at(pos) == 0)
                break;
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    return scanner.Closed();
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
