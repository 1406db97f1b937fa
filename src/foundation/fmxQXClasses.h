#pragma once

// The basic containers of the suite: owning lists, integer, colour and coordinate lists, string lists with
// splitting, the memory stream that every unit hands around, an integer rectangle that streams, the
// builder that streams collections of mixed item classes, and the suite's component writer. Lists are
// 0-based and raise fw::EListError for a bad index. Nothing here locks: callers that share a list lock
// around it.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwList.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwStream.h"
#include "framework/core/fwStringList.h"
#include "framework/drawing/fwGeometry.h"
#include "framework/streaming/fwCollection.h"
#include "framework/streaming/fwFiler.h"
#include "framework/streaming/fwPersistent.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace folian {

// Owning lists

/// A list that owns its objects (entries may be null): clearing or destroying it frees them from index 0
/// upward, and `Delete` frees the object it removes.
template <class T = fw::TObject> class TQXList : public fw::TObjectList<T> {
public:
    /// Removes the slot and hands its object to the caller.
    fw::Owned<T> DeleteAsPointer(int index) { return this->Extract(index); }

    /// Binary search of a list that the caller keeps sorted: `compare(item, findThis)` is negative when the
    /// item sorts before `findThis`, 0 for a match and positive after it. The index of a match, or -1.
    template <class U, class Compare> int Find(const U& findThis, Compare compare) const
    {
        int low = 0;
        int high = this->Count() - 1;
        while (low <= high) {
            int middle = low + (high - low) / 2;
            int order = compare(static_cast<const T*>((*this)[middle]), findThis);
            if (order == 0)
                return middle;
            if (order < 0)
                low = middle + 1;
            else
                high = middle - 1;
        }
        return -1;
    }

    /// Sorts the entries by object address, ascending.
    void SortPointers()
    {
        this->Sort([](const T* a, const T* b) { return std::less<const T*>()(a, b); });
    }
};

/// An entry of a list's index: the object and its position when the index was built.
struct TQXListIndexerItem {
    const void* Obj = nullptr;
    int Index = -1;
};

/// Positions of a list's objects, sorted by object address for binary search.
class TQXListIndexer {
public:
    void Clear() { FItems.clear(); }
    void SetCapacity(int capacity) { FItems.reserve(capacity > 0 ? std::size_t(capacity) : 0); }
    void Add(const void* obj, int index) { FItems.push_back({obj, index}); }
    /// Sorts the entries by address, ascending.
    void Sort();
    /// The stored position of `item`, or -1 when the index does not hold it.
    int GetItemIndex(const void* item) const;
    int Count() const { return static_cast<int>(FItems.size()); }

private:
    std::vector<TQXListIndexerItem> FItems;
};

/// An owning list with an index of its objects by address. The index is a snapshot: rebuild it with
/// `CreateIndexer` after the list changes.
template <class T = fw::TObject> class TQXIndexedList : public TQXList<T> {
public:
    void CreateIndexer()
    {
        FIndexer.Clear();
        FIndexer.SetCapacity(this->Count());
        for (int i = 0; i < this->Count(); ++i)
            FIndexer.Add((*this)[i], i);
        FIndexer.Sort();
    }
    /// The position of `item` when the index was built, or -1.
    int Find(const T* item) const { return FIndexer.GetItemIndex(item); }

private:
    TQXListIndexer FIndexer;
};

// Integer, colour and coordinate lists

/// A list of 32-bit integers; it also serves as a map from old to new indexes.
class TQXIntegerList {
public:
    TQXIntegerList() = default;
    /// `count` copies of `value`; a count of 0 or less gives an empty list.
    TQXIntegerList(int count, std::int32_t value) { InitWith(value, count); }
    TQXIntegerList(const TQXIntegerList& source) { Assign(source); }
    TQXIntegerList& operator=(const TQXIntegerList& source)
    {
        Assign(source);
        return *this;
    }

    int Count() const { return FItems.Count(); }
    int Capacity() const { return FItems.Capacity(); }
    void SetCapacity(int capacity) { FItems.SetCapacity(capacity); }
    void Clear();

    std::int32_t operator[](int index) const { return FItems[index]; }
    std::int32_t Get(int index) const { return FItems[index]; }
    void Put(int index, std::int32_t value);
    int Add(std::int32_t value);
    void Insert(int index, std::int32_t value);
    void Delete(int index);
    /// Removes the last value; fw::EListError on an empty list.
    void DeleteLast() { Delete(Count() - 1); }
    /// The first index of `value`, or -1.
    int IndexOf(std::int32_t value) const { return FItems.IndexOf(value); }
    /// The index of `value`, appending it when it is not there yet.
    int AddUnique(std::int32_t value);

    void Assign(const TQXIntegerList& source);
    /// Replaces the values by `count` copies of `value`.
    void InitWith(std::int32_t value, int count);
    /// Sets every existing value to `value`.
    void Fill(std::int32_t value);
    /// Ascending numeric order.
    void Sort();
    /// True when every value equals `value`, and for an empty list.
    bool AreAllEqualTo(std::int32_t value) const;
    /// True when the value at each index is that index, and for an empty list.
    bool IsIdentityMap() const;
    /// Sets map[Items[i]] to i for each i; `map` must have a slot for every value (else fw::EListError).
    void FillReverseMap(TQXIntegerList& map) const;

    /// The count (Int32) and then the values (Int32 each), little-endian.
    void SaveToStream(fw::TStream& stream) const;
    /// Replaces the values by those of the stream form. fw::EReadError, with the list left empty, for a
    /// negative count or one beyond the bytes that remain.
    void LoadFromStream(fw::TStream& stream);

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }
    friend bool operator==(const TQXIntegerList& a, const TQXIntegerList& b) { return a.FItems == b.FItems; }

private:
    void Invalidate() { FIndexValid = false; }

    fw::TList<std::int32_t> FItems;
    // First index of each value, for AddUnique; rebuilt after a change that it does not follow.
    mutable std::unordered_map<std::int32_t, int> FIndex;
    mutable bool FIndexValid = false;
};

/// A list of 32-bit ARGB colours.
class TQXColorList : public TQXIntegerList {
public:
    using TQXIntegerList::TQXIntegerList;

    fw::TAlphaColor GetColor(int index) const { return static_cast<fw::TAlphaColor>(Get(index)); }
    void SetColor(int index, fw::TAlphaColor color) { Put(index, static_cast<std::int32_t>(color)); }
    fw::TAlphaColor Colors(int index) const { return GetColor(index); }
    /// Appends the colour, also 0.
    int AddColor(fw::TAlphaColor color) { return Add(static_cast<std::int32_t>(color)); }
    /// The index of the colour, appending it when it is new; colour 0 (unset) is never added and gives -1.
    int AddUnique(fw::TAlphaColor color)
    {
        return color == 0 ? -1 : TQXIntegerList::AddUnique(static_cast<std::int32_t>(color));
    }
};

/// A list of coordinates.
class TQXFMXCoordList {
public:
    TQXFMXCoordList() = default;
    /// `count` copies of `value`.
    TQXFMXCoordList(int count, TQXCoord value);

    int Count() const { return FItems.Count(); }
    void Clear() { FItems.Clear(); }
    TQXCoord operator[](int index) const { return FItems[index]; }
    TQXCoord Get(int index) const { return FItems[index]; }
    void Put(int index, TQXCoord value) { FItems[index] = value; }
    int Add(TQXCoord value) { return FItems.Add(value); }
    void Delete(int index) { FItems.Delete(index); }
    /// Sets every existing value to `value`.
    void Fill(TQXCoord value);

    /// The count (Int32) and then the values (IEEE single each), little-endian.
    void SaveToStream(fw::TStream& stream) const;
    /// As `TQXIntegerList::LoadFromStream`.
    void LoadFromStream(fw::TStream& stream);

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    fw::TList<TQXCoord> FItems;
};

// String lists

/// The framework's string list under the names that the suite's readers use, with splitting of
/// declaration lists.
class TQXStringList : public fw::TStringList {
    FW_CLASS(TQXStringList, fw::TStringList)

public:
    int AddUnicodeString(fw::UnicodeView s) { return Add(s); }
    int AddUnicodeStringWithInt(fw::UnicodeView s, std::int64_t value) { return AddWithInt(s, value); }
    /// The object is not owned unless the list owns its objects.
    int AddUnicodeStringWithObject(fw::UnicodeView s, fw::TObject* obj) { return AddObject(s, obj); }
    std::int64_t GetIntObject(int index) const { return IntData(index); }
    void SetIntObject(int index, std::int64_t value) { SetIntData(index, value); }
    TQXUnicodeString GetUnicodeString(int index) const { return Get(index); }
    void SetUnicodeString(int index, fw::UnicodeView value) { Put(index, value); }
    /// The sorted-list search: true and the index when found, else false and the insertion index.
    bool FindUnicodeString(fw::UnicodeView s, int& index) const { return Find(s, index); }
    int IndexOfUnicodeString(fw::UnicodeView s) const { return IndexOf(s); }
    TQXUnicodeString GetUnicodeValue(fw::UnicodeView key) const { return Values(key); }
    TQXUnicodeString GetUnicodeName(int index) const { return Names(index); }
    TQXUnicodeString GetUnicodeValueFromIndex(int index) const { return ValueFromIndex(index); }
    int IndexOfUnicodeName(fw::UnicodeView name) const { return IndexOfName(name); }

    /// Splits `content` into entries and adds them. Entries are separated by a character of `separators`
    /// (a blank, a comma) and may begin after characters of `whiteSpace`, which always holds CR and LF;
    /// inside quotes (double or single) and inside brackets opened by a character of `openingBrackets`
    /// ("(" "<" "[" "{", which close by their partners) separators are part of the entry. Entries are kept
    /// as they stand, quotes, brackets and trailing blanks included. Only characters below 128 can be set
    /// members. True when no quote or bracket is left open at the end; the entries found are added either way.
    bool ExtractFrom(const TQXAnsiCharSet& separators, const TQXAnsiCharSet& whiteSpace, fw::UnicodeView content,
        const TQXAnsiCharSet& openingBrackets);
    /// Trims blanks and control characters from both ends of every entry.
    void TrimAllItems();
};

// Memory streams

/// A memory stream that owns its block. A seek past the end followed by a write, and a growing `SetSize`,
/// leave the added bytes zero; `SetSize` to a smaller size trims the block to exactly that size.
class TQXMemoryStream : public fw::TMemoryStream {
public:
    using fw::TMemoryStream::TMemoryStream;
};

// Persistent helpers

/// A rectangle of integer sides.
struct TQXIntRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    friend bool operator==(const TQXIntRect&, const TQXIntRect&) = default;
};

/// An integer rectangle that streams, the view box of SVG paths and report shapes. Changing a side raises
/// `OnChange` unless an update is open; the bulk setters and `Assign` raise nothing.
class TQXIntegerRect : public fw::TPersistent {
    FW_CLASS(TQXIntegerRect, fw::TPersistent)

public:
    TQXIntegerRect() = default;

    fw::TNotifyEvent OnChange;

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Right() const { return FRight; }
    int Bottom() const { return FBottom; }
    void SetLeft(int value) { SetSide(FLeft, value); }
    void SetTop(int value) { SetSide(FTop, value); }
    void SetRight(int value) { SetSide(FRight, value); }
    void SetBottom(int value) { SetSide(FBottom, value); }

    void SetValues(int left, int top, int right, int bottom);
    void SetRect(const TQXIntRect& rect) { SetValues(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    /// All four sides the same.
    void SetAll(int value) { SetValues(value, value, value, value); }
    TQXIntRect GetRect() const { return {FLeft, FTop, FRight, FBottom}; }

    /// Holds back `OnChange`; `EndUpdate` raises nothing either.
    void BeginUpdate() { ++FLockCount; }
    void EndUpdate() { --FLockCount; }

    /// Copies the sides of another integer rectangle without raising `OnChange`.
    void Assign(const fw::TPersistent* source) override;
    static void Publish(fw::Properties<TQXIntegerRect>& table);

protected:
    void Changed();

private:
    void SetSide(int& side, int value);

    int FRight = 1000;
    int FBottom = 1000;
    int FTop = 0;
    int FLeft = 0;
    int FLockCount = 0;
};

class TQXCollectionBuilder;

/// An entry of a collection builder: the class name of an item, then the item itself. Set while a stream
/// is read, the class name makes a new item of that class, which must derive from the item class of the
/// builder's target collection.
class TQXCollectionBuilderItem : public fw::TCollectionItem {
    FW_CLASS(TQXCollectionBuilderItem, fw::TCollectionItem)

public:
    using fw::TCollectionItem::TCollectionItem;

    const TQXUnicodeString& ItemClassName() const { return FItemClassName; }
    /// Frees the current item and makes a new one of the named class; EFolianError for a class that is
    /// not registered or not of the target collection's item class, and the entry is then without item.
    void SetItemClassName(const TQXUnicodeString& name);
    fw::TCollectionItem* Item() const { return FItem.Get(); }
    /// Copies `value` into the entry's item.
    void SetItem(fw::TCollectionItem* value);

    static void Publish(fw::Properties<TQXCollectionBuilderItem>& table);

private:
    friend class TQXCollectionBuilder;
    TQXCollectionBuilder* Builder() const;

    TQXUnicodeString FItemClassName;
    fw::Weak<fw::TCollectionItem> FItem;
    // The entry owns an item that it made from a stream; one of an existing collection is only lent to it.
    fw::Owned<fw::TCollectionItem> FOwnedItem;
};

/// Streams a collection whose items are of several classes: each entry carries its item's class name
/// before the item's properties. Writing wraps the target's items; reading fills the entries and then
/// `BuildCollection` moves their items into the target.
class TQXCollectionBuilder : public fw::TCollection {
    FW_CLASS(TQXCollectionBuilder, fw::TCollection)

public:
    /// One entry per item of `collection`, in order, each lent that item and named after its class.
    /// `owner` is what streaming sees as the builder's owner.
    TQXCollectionBuilder(fw::TPersistent* owner, fw::TCollection& collection);

    fw::TCollection& Target() const { return *FCollection; }
    /// Empties the target, then moves every entry's item into it in entry order; items keep their
    /// properties. Entries without an item are skipped.
    void BuildCollection();

private:
    fw::TCollection* FCollection;
};

/// The suite's component writer; it can leave out child components.
class TQXWriter : public fw::TWriter {
public:
    using fw::TWriter::IgnoreChildren;
    using fw::TWriter::SetIgnoreChildren;
    using fw::TWriter::TWriter;
};

/// A set of 8-bit characters from a list of them.
TQXAnsiCharSet QXAnsiCharSet(fw::ByteView chars);

} // namespace folian
