/*
 * Keeps an ordered, owning vector of items, each with a back pointer and an id. Adding ends in
 * `InsertItem` and taking out ends in `Extract`, and these two set and reset the back pointer and
 * the id together. Both call `Notify` for the one item and then `Changed`, which reaches `Update`
 * only while no update is open. Bulk work such as `Clear` and `Assign` runs inside an update, so
 * it is reported as one change.
 */
#include "framework/streaming/fwCollection.h"

#include "framework/core/fwList.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <string>

namespace fw {

// --- TCollectionItem -----------------------------------------------------------------------------------

TCollectionItem::TCollectionItem(TCollection*) { }

// The class is checked before `Extract`, so an item that does not fit stays where it was. The
// extracted reference owns the item until the target's `AddItem` takes it and gives it a new id
// from that collection.
void TCollectionItem::SetCollection(TCollection* value)
{
    if (value == FCollection)
        return;
    if (!FCollection)
        throw EListError("The item belongs to no collection");
    if (!value)
        throw EListError("An item cannot leave its collection without a new owner; use Extract");
    if (!InheritsFrom(value->ItemClass().Info()))
        RaiseInvalidCast(ClassName(), value->ItemClass().Name());
    value->AddItem(FCollection->Extract(this));
}

int TCollectionItem::Index() const
{
    return FCollection ? FCollection->IndexOfItem(this) : -1;
}

void TCollectionItem::SetIndex(int value)
{
    if (!FCollection)
        throw EListError("The item belongs to no collection");
    auto& items = FCollection->FItems;
    int current = Index();
    if (value < 0 || value >= static_cast<int>(items.size()))
        detail::RaiseListIndexError(value);
    if (value == current)
        return;
    // One rotation shifts the items in between by one place. With A B C D, moving 0 to 2 gives B C
    // A D, and moving 3 to 1 gives A D B C. No item leaves the list, so ids stay and `Notify` is
    // not called.
    auto from = items.begin() + current;
    auto to = items.begin() + value;
    if (value < current)
        std::rotate(to, from, from + 1);
    else
        std::rotate(from, from + 1, to + 1);
    // The items in between changed position too, so the whole collection is reported.
    Changed(true);
}

UnicodeString TCollectionItem::DisplayName() const
{
    return Utf8ToUnicode(ClassName());
}

TPersistent* TCollectionItem::GetOwner() const
{
    return FCollection;
}

void TCollectionItem::Changed(bool allItems)
{
    if (FCollection)
        FCollection->Changed(allItems ? nullptr : this);
}

// --- TCollection ---------------------------------------------------------------------------------------

TCollection::TCollection(ClassRef<TCollectionItem> itemClass, TPersistent* owner)
    : FItemClass(itemClass ? itemClass : ClassOf<TCollectionItem>()), FOwner(owner)
{
}

TCollection::~TCollection() = default;

void TCollection::Dispose()
{
    // A count that starts at 1 does not fall back to zero when the update inside `Clear` ends, so
    // `Update` is not called during disposal. `Notify` still runs for each item.
    FUpdateCount = 1;
    Clear();
    TPersistent::Dispose();
}

TCollectionItem* TCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        detail::RaiseListIndexError(index);
    return FItems[static_cast<std::size_t>(index)].get();
}

TCollectionItem* TCollection::Add()
{
    return Add(FItemClass);
}

TCollectionItem* TCollection::Add(ClassRef<TCollectionItem> itemClass)
{
    return AddItem(itemClass.Create(this));
}

TCollectionItem* TCollection::Insert(int index)
{
    if (index < 0 || index > Count())
        detail::RaiseListIndexError(index);
    return InsertItem(index, FItemClass.Create(this));
}

TCollectionItem* TCollection::AddItem(Owned<TCollectionItem> item)
{
    return InsertItem(Count(), std::move(item));
}

// The index must already lie in 0 to `Count()`; `Insert` checks it and `AddItem` passes the end.
// All three refusals come before the first change to the item or the list.
TCollectionItem* TCollection::InsertItem(int index, Owned<TCollectionItem> item)
{
    if (!item)
        throw EListError("Cannot add a nil item to a collection");
    if (item->FCollection)
        throw EListError("The item belongs to another collection");
    if (!item->InheritsFrom(FItemClass.Info()))
        RaiseInvalidCast(item->ClassName(), FItemClass.Name());
    TCollectionItem* added = item.get();
    // The owner and the id are set before the handlers run, so `Notify` sees a complete item. The
    // counter only goes up, which keeps the ids of removed items from coming back.
    added->FCollection = this;
    added->FID = FNextID++;
    FItems.insert(FItems.begin() + index, std::move(item));
    Notify(added, cnAdded);
    Changed();
    return added;
}

Owned<TCollectionItem> TCollection::Extract(TCollectionItem* item)
{
    int index = IndexOfItem(item);
    if (index < 0)
        throw EListError("The item is not in this collection");
    // Sent while the item is still in the list, so a handler can read its index and id.
    Notify(item, cnExtracting);
    // A handler may have moved items; look again.
    index = IndexOfItem(item);
    if (index < 0)
        throw EListError("The item is not in this collection");
    // Ownership moves out first, so erasing the emptied slot does not free the item.
    Owned<TCollectionItem> taken = std::move(FItems[static_cast<std::size_t>(index)]);
    FItems.erase(FItems.begin() + index);
    taken->FCollection = nullptr;
    taken->FID = -1;
    Changed();
    return taken;
}

// A handler hears `cnDeleting` and then `cnExtracting` for the same item. The item is freed when
// `doomed` goes out of scope, after `Extract` has reported the change.
void TCollection::Delete(int index)
{
    TCollectionItem* item = Items(index);
    Notify(item, cnDeleting);
    Owned<TCollectionItem> doomed = Extract(item);
}

void TCollection::Clear()
{
    if (FItems.empty())
        return;
    InUpdate(*this, [&] {
        while (!FItems.empty())
            Delete(Count() - 1);
    });
}

TCollectionItem* TCollection::FindItemID(int id) const
{
    for (const auto& item : FItems)
        if (item->FID == id)
            return item.get();
    return nullptr;
}

void TCollection::BeginUpdate()
{
    ++FUpdateCount;
}

void TCollection::EndUpdate()
{
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount == 0)
        Changed();
}

// A null source, or one that is not a collection, is left to the base. Ids are not copied: `Clear`
// leaves the counter alone, so a collection that has given out 0 to 2 numbers the copies from 3.
void TCollection::Assign(const TPersistent* source)
{
    auto* other = dynamic_cast<const TCollection*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // Clearing would empty the source as well.
    if (other == this)
        return;
    InUpdate(*this, [&] {
        Clear();
        for (const auto& from : other->FItems) {
            // A source item whose class does not derive from this collection's item class is made
            // as the plain item class instead, since `InsertItem` would refuse its own class.
            ClassRef<TCollectionItem> cls = from->InheritsFrom(FItemClass.Info())
                ? ClassRef<TCollectionItem>::Cast(from->ClassType())
                : FItemClass;
            Add(cls)->Assign(from.get());
        }
    });
}

void TCollection::Update(TCollectionItem*) { }

void TCollection::Notify(TCollectionItem*, TCollectionNotification) { }

void TCollection::Changed(TCollectionItem* item)
{
    if (FUpdateCount == 0)
        Update(item);
}

int TCollection::IndexOfItem(const TCollectionItem* item) const
{
    // From the back: clearing takes items from the end, which then costs one step each.
    for (std::size_t i = FItems.size(); i-- > 0;)
        if (FItems[i].get() == item)
            return static_cast<int>(i);
    return -1;
}

} // namespace fw
