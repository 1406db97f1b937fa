// The item list, the item factory with its registry, and duplication of items.

#include "items/fmxQXItem.List.h"

#include "document/fmxCQXData.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXStr.h"
#include "items/fmxQXFieldItems.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXItem.Text.h"
#include "items/fmxQXMarker.h"
#include "items/fmxQXTOCItem.h"

#include <algorithm>

namespace folian {

// --- The list

namespace {
// Keeps a document's items in order, makes new items by kind number and copies existing ones. An
// insertion or extraction adjusts the count of control placers, tells the deferred shifts how the
// slots moved and raises the stamp past both the list's own value and this per-thread counter. An
// item's draw number is settled when the list hands the item out, so one that leaves is brought up
// to date first. New items come from a single factory made on demand, which tries its class
// fields, the table slot, the registry and the built-in fallbacks in turn.
thread_local std::uint64_t tChanges = 0;
} // namespace

std::uint64_t TQXItemList::ThreadChanges()
{
    return tChanges;
}

void TQXItemList::Touch()
{
    // Taking the larger value keeps both counters rising: with FStamp 5 and a thread count of 9
    // both become 10, with FStamp 12 and a thread count of 9 both become 13.
    FStamp = std::max(FStamp, tChanges) + 1;
    tChanges = FStamp;
}

void TQXItemList::SetCapacity(int capacity)
{
    if (capacity > 0)
        FSlots.reserve(static_cast<std::size_t>(capacity));
}

int TQXItemList::AddObject(const TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item)
{
    const int index = Count();
    InsertObject(index, text, std::move(item));
    return index;
}

void TQXItemList::InsertObject(int index, const TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item)
{
    if (index < 0 || index > Count())
        fw::detail::RaiseListIndexError(index);
    // A null item opens an empty slot, and its text is dropped.
    if (item) {
        item->ItemText = text;
        // Marks the item as having taken the shifts made so far, so that it is not charged for
        // edits older than itself.
        item->DrawShiftNo = FShifts.Latest();
    }
    Tally(item.get(), 1);
    FSlots.insert(static_cast<std::size_t>(index), std::move(item));
    SlotsMoved(index, -1);
    Touch();
}

int TQXItemList::IndexOfObject(const TCustomQXItemInfo* item) const
{
    const std::size_t index
        = FSlots.find_if([item](const fw::Owned<TCustomQXItemInfo>& slot) { return slot.get() == item; });
    return index < FSlots.size() ? static_cast<int>(index) : -1;
}

fw::Owned<TCustomQXItemInfo> TQXItemList::SetObject(int index, fw::Owned<TCustomQXItemInfo> item)
{
    // The slot never holds a freed item, and the caller decides the old one's fate.
    Touch();
    // A bad index raises here, before the count or the slot changes. Handed also settles the old
    // item's owed shift, so the caller receives it with its current number.
    Tally(Handed(index), -1);
    Tally(item.get(), 1);
    if (item)
        item->DrawShiftNo = FShifts.Latest();
    return std::exchange(Slot(index), std::move(item));
}

fw::Owned<TCustomQXItemInfo> TQXItemList::Extract(int index)
{
    const std::size_t slot = Physical(index);
    Touch();
    // The item settles its owed shift while it still has an index; outside the list nothing here
    // would do it.
    Tally(Handed(index), -1);
    fw::Owned<TCustomQXItemInfo> item = FSlots.extract(slot);
    SlotsMoved(index, 1);
    return item;
}

int TQXItemList::RemoveEmptySlots(int index, int count)
{
    if (count <= 0)
        return 0;
    // Checks both ends of the range before any slot goes.
    Physical(index + count - 1);
    const std::size_t first = Physical(index);
    Touch();
    // The empty slots may lie scattered, while SlotsMoved gets just a place and a number. That is
    // enough for a range wholly before the shifted tail; one that reaches into the tail has the
    // shifts written out first. With a tail from 10, slots 4 to 6 need nothing, but slots 8 to 11
    // do.
    if (index + count > FShifts.From())
        ApplyDrawItemShifts();
    const auto removed = static_cast<int>(FSlots.erase_if(first, first + static_cast<std::size_t>(count),
        [](const fw::Owned<TCustomQXItemInfo>& item) { return !item; }));
    SlotsMoved(index, removed);
    return removed;
}

void TQXItemList::Clear()
{
    Touch();
    FShifts.Clear();
    FControlPlacerCount = 0;
    // The slots are taken out first, so code run by an item's destruction finds an empty list. The
    // loop then fixes the order of freeing, which the vector's own destructor does not promise.
    std::vector<fw::Owned<TCustomQXItemInfo>> gone = FSlots.release();
    for (auto& item : gone)
        item.reset();
}

void TQXItemList::Move(int from, int to)
{
    // Both indexes are checked while the item is still in its slot, so a bad one raises with the
    // list unchanged.
    Physical(from);
    Physical(to);
    if (from == to)
        return;
    // With no shift outstanding there is no tail to adjust, which is why the insertion below does
    // without SlotsMoved.
    ApplyDrawItemShifts();
    fw::Owned<TCustomQXItemInfo> item = Extract(from);
    Tally(item.get(), 1);
    // The target counts in the finished list: moving 1 to 3 in A B C D leaves A C D after the
    // extraction, and inserting at 3 gives A C D B.
    FSlots.insert(static_cast<std::size_t>(to), std::move(item));
}

void TQXItemList::Tally(const TCustomQXItemInfo* item, int sign)
{
    // An item with both properties counts once. The total holds only while an item answers the
    // same on leaving as on entering.
    if (item && (item->GetBoolValue(qxbpImmediateControlOwner) || item->GetBoolValue(qxbpHasSubQXData)))
        FControlPlacerCount += sign;
}

void TQXItemList::CatchUp(TCustomQXItemInfo& item) const
{
    const int owed = FShifts.Take(item.DrawShiftNo);
    // A negative number marks an item without records and stays as it is: with 2 owed, 7 becomes 9
    // but -1 remains -1.
    if (item.DrawItemNo >= 0)
        item.DrawItemNo += owed;
}

void TQXItemList::ShiftDrawItemNos(int index, int shift)
{
    const int count = Count();
    index = std::max(index, 0);
    if (shift == 0 || index >= count)
        return;
    // Called for its effect alone, which is to settle what the item owes.
    const auto take = [this](int i) { Handed(i); };
    // The items that join the tail hold their numbers.
    const auto stamp = [this](int i, std::uint32_t latest) {
        // Goes through Slot because Handed could change the number this item is to keep.
        if (auto* item = Slot(i).get())
            item->DrawShiftNo = latest;
    };
    if (FShifts.Shift(index, count, shift, take, stamp))
        ApplyDrawItemShifts();
}

void TQXItemList::ApplyDrawItemShifts() const
{
    if (!FShifts.Any())
        return;
    // Slots before the tail owe nothing. The sums are cleared after the walk, since Handed reads
    // them.
    for (int i = std::max(FShifts.From(), 0); i < Count(); ++i)
        Handed(i);
    FShifts.Clear();
}

void TQXItemList::SlotsMoved(int index, int count)
{
    // Count() is read here, so callers change FSlots first.
    FShifts.SlotsRemoved(index, count, Count());
}

// --- The factory

TQXItemFactory::TQXItemFactory()
    : TextItemClass(fw::ClassOf<TQXTextItemInfo>())
    , GraphicItemClass(fw::ClassOf<TQXGraphicItemInfo>())
    , HotGraphicItemClass(fw::ClassOf<TQXHotGraphicItemInfo>())
    , ControlItemClass(fw::ClassOf<TQXControlItemInfo>())
    , TabItemClass(fw::ClassOf<TQXTabItemInfo>())
    , BulletItemClass(fw::ClassOf<TQXBulletItemInfo>())
    , HotspotItemClass(fw::ClassOf<TQXHotspotItemInfo>())
    , BreakItemClass(fw::ClassOf<TQXBreakItemInfo>())
    , MarkerItemClass(fw::ClassOf<TQXMarkerItemInfo>())
{
}

namespace {

/// The built-in field-like kinds, which have no class field: a class registered for one of them is used
/// in its place.
TCustomQXItemInfoClass BuiltInFieldClass(int styleNo)
{
    switch (styleNo) {
    case qxikLabel:
        return fw::ClassOf<TQXLabelItemInfo>();
    case qxikSequence:
        return fw::ClassOf<TQXSeqItemInfo>();
    case qxikPageNumber:
        return fw::ClassOf<TQXPageNumberItemInfo>();
    case qxikPageCount:
        return fw::ClassOf<TQXPageCountItemInfo>();
    case qxikTableOfContents:
        return fw::ClassOf<TQXTOCItemInfo>();
    default:
        return QXOwnedDocumentItemClass(styleNo);
    }
}

} // namespace

fw::Owned<TCustomQXItemInfo> TQXItemFactory::CreateItem(int styleNo, TCustomQXData* qxData) const
{
    // Each later source is asked only while no class is found, so a class field set to null lets
    // its kind fall through to the next source.
    TCustomQXItemInfoClass itemClass;
    if (styleNo >= 0)
        itemClass = TextItemClass;
    else
        switch (styleNo) {
        case qxikTab:
            itemClass = TabItemClass;
            break;
        case qxikListMarker:
            itemClass = MarkerItemClass;
            break;
        case qxikHotPicture:
            itemClass = HotGraphicItemClass;
            break;
        case qxikBullet:
            itemClass = BulletItemClass;
            break;
        case qxikControl:
            itemClass = ControlItemClass;
            break;
        case qxikHotspot:
            itemClass = HotspotItemClass;
            break;
        case qxikPicture:
            itemClass = GraphicItemClass;
            break;
        case qxikBreak:
            itemClass = BreakItemClass;
            break;
        default:
            break;
        }
    // TableStyleNo outlives an unregistered table class, so the class is tested too.
    if (!itemClass && styleNo == TableStyleNo && TableItemClass)
        itemClass = TableItemClass;
    if (!itemClass) {
        auto entry = std::find_if(FItemClassesList.begin(), FItemClassesList.end(),
            [styleNo](const TFolianItemTypeInfo& info) { return info.StyleNo == styleNo; });
        if (entry != FItemClassesList.end())
            itemClass = entry->ItemClass;
    }
    if (!itemClass)
        itemClass = BuiltInFieldClass(styleNo);
    if (!itemClass)
        return nullptr;
    fw::Owned<TCustomQXItemInfo> item = itemClass.Create(qxData);
    // One class can serve many kinds: text styles 0 and 5 share TextItemClass, and this gives each
    // item its number.
    item->StyleNo = styleNo;
    return item;
}

void TQXItemFactory::RegisterItemClass(int styleNo, TCustomQXItemInfoClass itemClass)
{
    if (styleNo > QXHighestRegisteredItemKind)
        throw EFolianError(errQXItemReg2);
    // Keeps one entry per kind, so CreateItem can stop at the first match.
    for (const TFolianItemTypeInfo& info : FItemClassesList)
        if (info.StyleNo == styleNo) {
            if (info.ItemClass == itemClass)
                return;
            throw EFolianError(errQXItemReg2);
        }
    FItemClassesList.push_back({styleNo, itemClass});
}

void TQXItemFactory::UnregisterItemClass(TCustomQXItemInfoClass itemClass)
{
    std::erase_if(FItemClassesList, [&](const TFolianItemTypeInfo& info) { return info.ItemClass == itemClass; });
}

void TQXItemFactory::RegisterTableClass(int styleNo, TCustomQXItemInfoClass itemClass)
{
    TableStyleNo = styleNo;
    TableItemClass = itemClass;
}

void TQXItemFactory::UnregisterTableClass(TCustomQXItemInfoClass itemClass)
{
    // A later table class may hold the slot by now and must then stay.
    if (TableItemClass == itemClass)
        TableItemClass = nullptr;
}

// --- The single factory

namespace {

/// Holds the factory for the life of the program and reads null once it is gone, so that a unit that
/// unregisters late at shut-down finds no factory rather than a destroyed one.
struct FactoryHolder {
    TQXItemFactory* Factory = nullptr;
    ~FactoryHolder()
    {
        delete Factory;
        Factory = nullptr;
    }
};

FactoryHolder TheFactory;

} // namespace

TQXItemFactory& QXItemFactory()
{
    if (!TheFactory.Factory)
        TheFactory.Factory = new TQXItemFactory;
    return *TheFactory.Factory;
}

TQXItemFactory* QXItemFactoryAsIs()
{
    return TheFactory.Factory;
}

void RegisterFolianItemClass(int styleNo, TCustomQXItemInfoClass itemClass)
{
    QXItemFactory().RegisterItemClass(styleNo, itemClass);
}

void UnregisterFolianItemClass(TCustomQXItemInfoClass itemClass)
{
    if (TQXItemFactory* factory = QXItemFactoryAsIs())
        factory->UnregisterItemClass(itemClass);
}

fw::Owned<TCustomQXItemInfo> CreateFolianItem(int styleNo, TCustomQXData* qxData)
{
    return QXItemFactory().CreateItem(styleNo, qxData);
}

fw::Owned<TCustomQXItemInfo> QX_DuplicateItem(
    const TCustomQXItemInfo& source, TCustomQXData* qxData, bool duplicateCheckpoint)
{
    bool tagsArePChars = qxData && qxData->GetOptions().Has(qxoTagsArePChars);
    fw::Owned<TCustomQXItemInfo> copy = fw::ClassRef<TCustomQXItemInfo>::Cast(source.ClassType()).Create(qxData);
    // A constructor cannot know which style number the source has, so it is carried over here.
    copy->StyleNo = source.StyleNo;
    copy->Assign(&source);
    if (duplicateCheckpoint && source.Checkpoint)
        copy->Checkpoint = source.Checkpoint->CreateCopy(tagsArePChars).release();
    // Set after Assign, so this tag is the one that remains.
    copy->Tag = QX_CopyTag(source.Tag, tagsArePChars);
    return copy;
}

} // namespace folian
