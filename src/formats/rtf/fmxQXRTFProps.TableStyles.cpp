/*
 * Keeps the table styles of a document on three nested levels: a sheet holds styles, a style holds
 * conditional parts, and a part holds character, paragraph and row properties. The owned
 * sub-objects are made in `Init` rather than in the constructors, so `Init` must have run before
 * an accessor or `Assign` is used. Copying fills the sub-objects that already exist instead of
 * replacing them. Parts are looked up by their type with a linear search that can also append the
 * part it misses.
 */
#include "formats/rtf/fmxQXRTFProps.Tables.h"

namespace folian {

// Parts of a table style

TQXRTFTableStyleItem::TQXRTFTableStyleItem(fw::TCollection* collection) : fw::TCollectionItem(collection) { }

void TQXRTFTableStyleItem::Init()
{
    Inherited::Init();
    FCharProperties = fw::Make<TQXRTFCharProperties>();
    // A virtual call from the constructor would not reach a descendant's override, so the factory
    // is called here instead.
    FRowProperties = CreateRowProperties();
}

fw::Owned<TQXRTFRowProperties> TQXRTFTableStyleItem::CreateRowProperties()
{
    return fw::Make<TQXRTFRowProperties>();
}

void TQXRTFTableStyleItem::Assign(const fw::TPersistent* source)
{
    const auto* item = dynamic_cast<const TQXRTFTableStyleItem*>(source);
    if (!item) {
        // A null source also ends up here, because a dynamic cast of null gives null.
        Inherited::Assign(source);
        return;
    }
    if (item == this)
        return;
    StyleOverrideType = item->StyleOverrideType;
    FCharProperties->Assign(*item->FCharProperties);
    FParaProperties.Assign(item->FParaProperties);
    FRowProperties->Assign(*item->FRowProperties, true);
    // The part's cell formatting lives in the first cell; a descendant's row assignment may leave the
    // cells alone, so the first cell is copied again.
    const TQXRTFCellPropsList& sourceCells = item->FRowProperties->CellProps();
    TQXRTFCellPropsList& cells = FRowProperties->CellProps();
    if (sourceCells.Count() > 0) {
        // The target's list can be empty, for instance when `Finalize` has dropped the one pending
        // cell of a new row, and the copy below needs an entry to write to.
        if (cells.Count() == 0)
            cells.AddNew();
        cells.Get(0)->Assign(*sourceCells.Get(0));
    }
}

TQXRTFTableStyleItemsCollection::TQXRTFTableStyleItemsCollection(fw::TPersistent* owner)
    : fw::TCollection(fw::ClassOf<TQXRTFTableStyleItem>(), owner)
{
}

// `itemClass` must be `TQXRTFTableStyleItem` or a descendant, because `AddNew` casts the created
// item to that type without a check.
TQXRTFTableStyleItemsCollection::TQXRTFTableStyleItemsCollection(
    fw::ClassRef<fw::TCollectionItem> itemClass, fw::TPersistent* owner)
    : fw::TCollection(itemClass, owner)
{
}

TQXRTFTableStyleItem* TQXRTFTableStyleItemsCollection::GetItem(int index) const
{
    return fw::ItemAs<TQXRTFTableStyleItem>(*this, index);
}

void TQXRTFTableStyleItemsCollection::SetItem(int index, const TQXRTFTableStyleItem& value)
{
    GetItem(index)->Assign(&value);
}

// Does not look for an existing part of that type. `FindItem` stops at the first match, so a
// second part of the same type would be reachable by index only.
TQXRTFTableStyleItem* TQXRTFTableStyleItemsCollection::AddNew(TQXRTFTableStyleOverrideType overrideType)
{
    auto* item = static_cast<TQXRTFTableStyleItem*>(Add());
    item->StyleOverrideType = overrideType;
    return item;
}

int TQXRTFTableStyleItemsCollection::FindItem(TQXRTFTableStyleOverrideType overrideType, bool allowAdd)
{
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->StyleOverrideType == overrideType)
            return i;
    if (!allowAdd)
        return -1;
    AddNew(overrideType);
    // The new part was appended, so it is the last one: with three parts before the call the
    // result is 3.
    return Count() - 1;
}

TQXRTFTableStyleItem* TQXRTFTableStyleItemsCollection::FindItemObj(
    TQXRTFTableStyleOverrideType overrideType, bool allowAdd)
{
    const int index = FindItem(overrideType, allowAdd);
    // Null can result only when `allowAdd` is false.
    return index < 0 ? nullptr : GetItem(index);
}

// Table styles

TQXRTFTableStyle::TQXRTFTableStyle(fw::TCollection* collection) : fw::TCollectionItem(collection) { }

void TQXRTFTableStyle::Init()
{
    Inherited::Init();
    FItems = CreateItems();
}

fw::Owned<TQXRTFTableStyleItemsCollection> TQXRTFTableStyle::CreateItems()
{
    return fw::Make<TQXRTFTableStyleItemsCollection>(this);
}

void TQXRTFTableStyle::Assign(const fw::TPersistent* source)
{
    const auto* style = dynamic_cast<const TQXRTFTableStyle*>(source);
    if (!style) {
        Inherited::Assign(source);
        return;
    }
    if (style != this)
        FItems->Assign(style->FItems.get());
}

TQXRTFTableStyleSheet::TQXRTFTableStyleSheet(fw::TPersistent* owner)
    : fw::TCollection(fw::ClassOf<TQXRTFTableStyle>(), owner)
{
}

TQXRTFTableStyleSheet::TQXRTFTableStyleSheet(fw::ClassRef<fw::TCollectionItem> itemClass, fw::TPersistent* owner)
    : fw::TCollection(itemClass, owner)
{
}

TQXRTFTableStyle* TQXRTFTableStyleSheet::GetItem(int index) const
{
    return fw::ItemAs<TQXRTFTableStyle>(*this, index);
}

void TQXRTFTableStyleSheet::SetItem(int index, const TQXRTFTableStyle& value)
{
    GetItem(index)->Assign(&value);
}

} // namespace folian
