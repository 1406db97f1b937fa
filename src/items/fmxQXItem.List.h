#pragma once

// The item list of a document and the process-wide item factory, which makes items by kind.
//
//   fmxQXItem.List.cpp           the list, the factory, registration, duplication
//
// The factory knows the classes of the built-in kinds itself (its class fields, which importers and the
// container read to make items with the classes' own constructors). Further kinds go through its registry:
// each unit that defines one registers it from an explicit start-up function that the runtime calls, and
// unregisters it at shut-down (a unit's own static initialiser would be dropped from a static library).

#include "items/fmxQXItem.h"

#include "framework/core/fwDeferredShifts.h"
#include "framework/core/fwGapVector.h"
#include "framework/core/fwList.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace folian {

class TCustomQXData;

/// The items of a document in document order. The list owns its items; an item moves out of it (to an
/// undo record, another document, the caller) with `Extract`. The text of each entry is kept in the item
/// itself (`ItemText`). Slots may be empty (null) while a deletion runs.
///
/// The slots are a gap buffer: an unused stretch of the storage stands where the last insertion or
/// removal happened, so that a run of insertions or removals at one place (pasting, undoing a deletion)
/// costs the distance the gap moves once, not the length of the tail each time. Indexes are always those
/// of the items in document order; the gap is never seen.
///
/// Renumbering the items' `DrawItemNo` below an edit (`ShiftDrawItemNos`) is deferred in the same way as
/// moving the records: the list keeps the sum of the shifts since its shifted tail began and each item the
/// shift it last took, and an item is brought up to date when the list hands it out. Reading therefore
/// writes: `GetObject`, `operator[]`, `Last` and `begin`, though const, write the numbers they owe into the
/// items they hand out. The list is read and changed only on the thread that owns its document; a worker
/// gets copies (the live-spelling thread gets item texts). Whoever holds an item other than through the
/// list and reads its `DrawItemNo` asks `TCustomQXData::DrawItemNoOf`.
class TQXItemList {
    using TSlots = fw::TGapVector<fw::Owned<TCustomQXItemInfo>>;

public:
    TQXItemList() = default;
    TQXItemList(const TQXItemList&) = delete;
    TQXItemList& operator=(const TQXItemList&) = delete;
    /// Frees every item, from index 0 upward.
    ~TQXItemList() { Clear(); }

    int Count() const { return static_cast<int>(FSlots.size()); }
    bool IsEmpty() const { return Count() == 0; }
    /// Makes room for `capacity` items in all.
    void SetCapacity(int capacity);

    /// Stores `text` in the item and appends it; its index.
    int AddObject(const TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item);
    /// Stores `text` in the item and inserts it before `index` (`Count` appends). EListError outside 0 to
    /// Count.
    void InsertObject(int index, const TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item);
    /// The index of the item, or -1.
    int IndexOfObject(const TCustomQXItemInfo* item) const;
    /// The text of the item at `index`. EListError for a bad index.
    const TQXUnicodeString& GetItem(int index) const { return Slot(index)->ItemText; }
    void SetItem(int index, const TQXUnicodeString& text)
    {
        Slot(index)->ItemText = text;
        Touch();
    }
    /// The item at `index`, with its `DrawItemNo` brought up to date. EListError for a bad index.
    TCustomQXItemInfo* GetObject(int index) const { return Handed(index); }
    TCustomQXItemInfo* operator[](int index) const { return Handed(index); }
    /// Puts `item` in the slot and hands back the item that was there; no text is copied.
    fw::Owned<TCustomQXItemInfo> SetObject(int index, fw::Owned<TCustomQXItemInfo> item);
    /// The last item, or null for an empty list.
    TCustomQXItemInfo* Last() const { return IsEmpty() ? nullptr : GetObject(Count() - 1); }

    /// Removes the slot and hands its item to the caller.
    fw::Owned<TCustomQXItemInfo> Extract(int index);
    /// Removes the empty slots among `count` from `index` on in one pass; how many went.
    int RemoveEmptySlots(int index, int count);
    /// Frees the item at `index` and removes its slot.
    void Delete(int index) { fw::Owned<TCustomQXItemInfo> gone = Extract(index); }
    /// Frees every item, from index 0 upward; the list no longer holds an item when it is freed.
    void Clear();
    void Exchange(int a, int b)
    {
        ApplyDrawItemShifts();
        std::swap(Slot(a), Slot(b));
        Touch();
    }
    /// Moves the item at `from` so that it ends up at index `to`.
    void Move(int from, int to);

    /// Visits the items in document order as plain pointers; `begin` first brings every `DrawItemNo` up to
    /// date.
    class Iterator : public TSlots::const_iterator {
    public:
        using value_type = TCustomQXItemInfo*;
        using reference = TCustomQXItemInfo*;
        explicit Iterator(TSlots::const_iterator slot) : TSlots::const_iterator(slot) { }
        TCustomQXItemInfo* operator*() const { return TSlots::const_iterator::operator*().get(); }
    };
    Iterator begin() const
    {
        ApplyDrawItemShifts();
        return Iterator(FSlots.begin());
    }
    Iterator end() const { return Iterator(FSlots.end()); }

    /// Grows with every change of the slots or of an entry's text, so that a holder of references into the
    /// items can tell whether they still stand. Never repeats within a list's life.
    std::uint64_t Stamp() const { return FStamp; }
    /// Records that the text of an entry changed where it stands (`ItemText` edited in place, not through
    /// `SetItem`); whoever edits an item's text that way calls this.
    void NoteTextChange() { Touch(); }
    /// Grows with every change of any item list made on the calling thread, so that whoever holds references
    /// into many lists (a print run into the cells of tables) can tell at once that none of them changed.
    static std::uint64_t ThreadChanges();

    /// Adds `shift` to the `DrawItemNo` of every item from `index` on that has records (0 and above), each
    /// when it is next handed out. Items inserted later keep the number they are given.
    void ShiftDrawItemNos(int index, int shift);
    /// Writes every deferred shift into its item; const, as `GetObject` is.
    void ApplyDrawItemShifts() const;
    /// The items that may place child controls where formatting puts them (`qxbpImmediateControlOwner`,
    /// `qxbpHasSubQXData`).
    int ControlPlacerCount() const { return FControlPlacerCount; }

private:
    /// Moves the stamp past its own last value and past the thread's count, which it then becomes: it never
    /// repeats, also for a list that moved between threads.
    void Touch();
    /// The storage slot of a valid index; EListError otherwise.
    std::size_t Physical(int index) const
    {
        if (index < 0 || index >= Count())
            fw::detail::RaiseListIndexError(index);
        return static_cast<std::size_t>(index);
    }
    fw::Owned<TCustomQXItemInfo>& Slot(int index) { return FSlots[Physical(index)]; }
    const fw::Owned<TCustomQXItemInfo>& Slot(int index) const { return FSlots[Physical(index)]; }
    /// The item at `index`, with the shifts it owes written into it.
    TCustomQXItemInfo* Handed(int index) const
    {
        TCustomQXItemInfo* item = Slot(index).get();
        if (item && FShifts.Owes(index))
            CatchUp(*item);
        return item;
    }
    void CatchUp(TCustomQXItemInfo& item) const;
    /// Slots were removed before `index` (`count` of them) or, for a negative count, opened there.
    void SlotsMoved(int index, int count);
    /// Counts an item that enters (+1) or leaves (-1) the list.
    void Tally(const TCustomQXItemInfo* item, int sign);

    TSlots FSlots;
    std::uint64_t FStamp = 0;
    /// The shifts of the tail's draw item numbers that its items have not taken; an item's `DrawShiftNo` is
    /// its stamp.
    mutable fw::TDeferredShifts<int> FShifts;
    int FControlPlacerCount = 0;
};

/// One entry of the factory's registry.
struct TFolianItemTypeInfo {
    int StyleNo = 0;
    TCustomQXItemInfoClass ItemClass;
};

/// Maps an item kind to its class. One exists per process (`QXItemFactory`).
class TQXItemFactory {
public:
    /// Fills the class fields with the built-in classes.
    TQXItemFactory();

    TCustomQXItemInfoClass TextItemClass; ///< Kinds 0 and above.
    TCustomQXItemInfoClass GraphicItemClass; ///< Kind -3.
    TCustomQXItemInfoClass HotGraphicItemClass; ///< Kind -10.
    TCustomQXItemInfoClass ControlItemClass; ///< Kind -5.
    TCustomQXItemInfoClass TabItemClass; ///< Kind -12.
    TCustomQXItemInfoClass BulletItemClass; ///< Kind -6.
    TCustomQXItemInfoClass HotspotItemClass; ///< Kind -4.
    TCustomQXItemInfoClass BreakItemClass; ///< Kind -1.
    TCustomQXItemInfoClass MarkerItemClass; ///< Kind -11.
    TCustomQXItemInfoClass TableItemClass; ///< Null until the table unit registers its class.
    int TableStyleNo = 0; ///< The kind number of tables; 0 until registered.

    /// A new item of the kind with `StyleNo` set to it, or null for an unknown kind. Built-in kinds come
    /// first, then the table slot, then the registry in registration order, then the built-in label,
    /// sequence, page-number, page-count and table-of-contents kinds and those of `QXOwnedDocumentItemClass`.
    fw::Owned<TCustomQXItemInfo> CreateItem(int styleNo, TCustomQXData* qxData) const;
    /// Adds a kind to the registry. EFolianError (message 65506) for a kind of -9 or above, or one that
    /// another class holds; registering the same pair again does nothing.
    void RegisterItemClass(int styleNo, TCustomQXItemInfoClass itemClass);
    /// Removes every registry entry of the class, whatever its kind.
    void UnregisterItemClass(TCustomQXItemInfoClass itemClass);
    /// Puts the class in the table slot, replacing any earlier table class.
    void RegisterTableClass(int styleNo, TCustomQXItemInfoClass itemClass);
    /// Clears the table slot when it holds the class (`TableStyleNo` stays).
    void UnregisterTableClass(TCustomQXItemInfoClass itemClass);

    const std::vector<TFolianItemTypeInfo>& ItemClasses() const { return FItemClassesList; }

private:
    std::vector<TFolianItemTypeInfo> FItemClassesList;
};

/// The factory, made on the first call and kept until the program ends.
TQXItemFactory& QXItemFactory();
/// The factory if it exists, else null; never makes it.
TQXItemFactory* QXItemFactoryAsIs();
/// `RegisterItemClass` of the factory (making it when needed).
void RegisterFolianItemClass(int styleNo, TCustomQXItemInfoClass itemClass);
/// `UnregisterItemClass` of the factory; nothing when it was never made.
void UnregisterFolianItemClass(TCustomQXItemInfoClass itemClass);
/// `CreateItem` of the factory.
fw::Owned<TCustomQXItemInfo> CreateFolianItem(int styleNo, TCustomQXData* qxData);
/// The built-in class of a kind whose items own a nested document (footnote, endnote, note reference,
/// sidenote, text box), or null for another kind. Those classes need the item container and stand with
/// it in the document folder, where this is defined; the factory falls back on it as on its other
/// built-in kinds.
TCustomQXItemInfoClass QXOwnedDocumentItemClass(int styleNo);
/// A copy of `source` through its own class, assigned from it, with the tag copied and, when
/// `duplicateCheckpoint`, a copy of its checkpoint (outside any chain). The text is not copied: the caller
/// stores it when it adds the copy to a list.
fw::Owned<TCustomQXItemInfo> QX_DuplicateItem(
    const TCustomQXItemInfo& source, TCustomQXData* qxData, bool duplicateCheckpoint);

} // namespace folian
