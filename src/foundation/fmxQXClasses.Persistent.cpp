/*
 * Reports changes to an integer rectangle and rebuilds a collection through a list of entries that
 * each name an item's class. A builder starts with one entry per target item, lent rather than
 * owned. Setting a class name swaps the lent item for a new one owned by the entry, setting the
 * item copies values into it, and BuildCollection finally moves the items into the target.
 */
#include "foundation/fmxQXClasses.h"

#include "foundation/fmxQXStr.h"
#include "framework/core/fwStrUtils.h"
#include "framework/streaming/fwProperties.h"

namespace folian {

// TQXIntegerRect

void TQXIntegerRect::SetSide(int& side, int value)
{
    if (side == value)
        return;
    side = value;
    Changed();
}

void TQXIntegerRect::Changed()
{
    // A change made while the lock count is nonzero raises nothing and is not noted here for
    // later.
    if (FLockCount == 0 && OnChange)
        OnChange(this);
}

void TQXIntegerRect::SetValues(int left, int top, int right, int bottom)
{
    // Changed is not called here, so a caller that wants OnChange must raise it after all four
    // sides are stored.
    FLeft = left;
    FTop = top;
    FRight = right;
    FBottom = bottom;
}

void TQXIntegerRect::Assign(const fw::TPersistent* source)
{
    if (source && source->InheritsFrom(TQXIntegerRect::StaticClass())) {
        SetRect(static_cast<const TQXIntegerRect*>(source)->GetRect());
        return;
    }
    fw::TPersistent::Assign(source);
}

void TQXIntegerRect::Publish(fw::Properties<TQXIntegerRect>& table)
{
    table.Add("Left", &TQXIntegerRect::Left, &TQXIntegerRect::SetLeft).Default(0);
    table.Add("Right", &TQXIntegerRect::Right, &TQXIntegerRect::SetRight).Default(1000);
    table.Add("Top", &TQXIntegerRect::Top, &TQXIntegerRect::SetTop).Default(0);
    table.Add("Bottom", &TQXIntegerRect::Bottom, &TQXIntegerRect::SetBottom).Default(1000);
}

// TQXCollectionBuilderItem

TQXCollectionBuilder* TQXCollectionBuilderItem::Builder() const
{
    auto* collection = Collection();
    return collection && collection->InheritsFrom(TQXCollectionBuilder::StaticClass())
        ? static_cast<TQXCollectionBuilder*>(collection)
        : nullptr;
}

void TQXCollectionBuilderItem::SetItemClassName(const TQXUnicodeString& name)
{
    // A lent item is only let go here: it stays in the target until BuildCollection clears it.
    FOwnedItem.reset();
    FItem = nullptr;
    FItemClassName = name;
    // Only classes of the target's items may be made: a stream must not make any class it names.
    auto* builder = Builder();
    auto* base = builder ? builder->Target().ItemClass().Info() : fw::TCollectionItem::StaticClass();
    auto* info = fw::FindClass(fw::UnicodeToUtf8(name), base);
    if (!info)
        throw EFolianError(fw::Format(errUnknownCollectionItemClass, name));
    // Made without a collection, the item belongs to this entry until BuildCollection hands it
    // over.
    FOwnedItem = fw::ClassRef<fw::TCollectionItem>::Cast(info).Create(nullptr);
    FItem = FOwnedItem.get();
}

void TQXCollectionBuilderItem::SetItem(fw::TCollectionItem* value)
{
    if (FItem && value != FItem.Get())
        FItem->Assign(value);
}

void TQXCollectionBuilderItem::Publish(fw::Properties<TQXCollectionBuilderItem>& table)
{
    // The name must be set before the item, as SetItem ignores a value while there is no object to
    // fill.
    table.Add("ItemClassName", &TQXCollectionBuilderItem::ItemClassName, &TQXCollectionBuilderItem::SetItemClassName);
    table.Add("Item", &TQXCollectionBuilderItem::Item, &TQXCollectionBuilderItem::SetItem);
}

// TQXCollectionBuilder

TQXCollectionBuilder::TQXCollectionBuilder(fw::TPersistent* owner, fw::TCollection& collection)
    : fw::TCollection(fw::ClassOf<TQXCollectionBuilderItem>(), owner), FCollection(&collection)
{
    for (int i = 0; i < collection.Count(); ++i) {
        auto* entry = static_cast<TQXCollectionBuilderItem*>(Add());
        entry->FItem = collection.Items(i);
        entry->FItemClassName = fw::Utf8ToUnicode(entry->FItem->ClassName());
    }
}

// The target takes the order of the entries: with A and B in it and entries for a new C and the
// lent A, it ends as C, A. The entries are emptied, so a second call would leave the target empty.
void TQXCollectionBuilder::BuildCollection()
{
    // Lent items leave the target before it is emptied, so that they survive and take their new places.
    std::vector<fw::Owned<fw::TCollectionItem>> items;
    for (int i = 0; i < Count(); ++i) {
        auto* entry = static_cast<TQXCollectionBuilderItem*>(Items(i));
        if (entry->FOwnedItem)
            items.push_back(std::move(entry->FOwnedItem));
        else if (entry->FItem && entry->FItem->Collection() == FCollection)
            items.push_back(FCollection->Extract(entry->FItem.Get()));
        entry->FItem = nullptr;
    }
    FCollection->Clear();
    FCollection->BeginUpdate();
    for (auto& item : items)
        FCollection->AddItem(std::move(item));
    FCollection->EndUpdate();
}

} // namespace folian
