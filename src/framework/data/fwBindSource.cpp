/*
 * Walks a list of objects for data binding and hands out the members of the current item as
 * values. FieldValue checks the member index, settles the current item through HeldIndex and
 * passes both to the virtual GetValue, which the object adapter answers from the item class's
 * published properties. Setting the class empties the list, and setting the list brings the index
 * back into range. The bind source merely points at an adapter and relies on free notifications to
 * forget it.
 */
#include "framework/data/fwBindSource.h"

#include "framework/core/fwList.h"
#include "framework/core/fwStrUtils.h"
#include "framework/streaming/fwProperties.h"

#include <algorithm>

namespace fw {

// --- Adapter

int TBindSourceAdapter::IndexOfMember(UnicodeView name) const
{
    const std::vector<UnicodeString> names = MemberNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (SameText(names[i], name))
            return static_cast<int>(i);
    return -1;
}

// The count is tested first because std::clamp needs a low bound that is not above the high one.
// With 3 items, 7 becomes 2 and -5 becomes 0.
int TBindSourceAdapter::HeldIndex(int value) const
{
    const int count = ItemCount();
    return count <= 0 ? -1 : std::clamp(value, 0, count - 1);
}

void TBindSourceAdapter::SetItemIndex(int value)
{
    FItemIndex = HeldIndex(value);
}

TValue TBindSourceAdapter::FieldValue(int memberIndex) const
{
    if (memberIndex < 0 || memberIndex >= FieldCount())
        throw EArgumentOutOfRange("Argument out of range");
    const int item = ItemIndex();
    if (item < 0)
        return {};
    return GetValue(item, memberIndex);
}

// --- Bind source

void TBaseObjectBindSource::Publish(Properties<TBaseObjectBindSource>& table)
{
    table.Add("Adapter", &TBaseObjectBindSource::Adapter, &TBaseObjectBindSource::SetAdapter);
}

void TBaseObjectBindSource::SetAdapter(TBindSourceAdapter* value)
{
    if (value == FAdapter)
        return;
    // The old adapter is unhooked before the pointer changes; otherwise its end would still be
    // announced here.
    if (FAdapter)
        FAdapter->RemoveFreeNotification(this);
    FAdapter = value;
    if (FAdapter)
        FAdapter->FreeNotification(this);
}

void TBaseObjectBindSource::Notification(TComponent* component, TOperation operation)
{
    if (operation == opRemove && component == FAdapter)
        FAdapter = nullptr;
    TComponent::Notification(component, operation);
}

// --- Adapter over objects

void TObjectListBindSourceAdapter::SetItemClass(const TClassInfo* value)
{
    FItemClass = value;
    // The cached types are keyed by property position, which means nothing for another class.
    FTypes.clear();
    SetList({});
}

void TObjectListBindSourceAdapter::SetList(const std::vector<TObject*>& objects)
{
    FItems.clear();
    // A rejected object keeps its slot as null, so positions still match the caller's list.
    for (TObject* object : objects)
        FItems.emplace_back(object && FItemClass && object->InheritsFrom(FItemClass) ? object : nullptr);
    // An empty list leaves the stored index at -1; a new list of two items turns that into 0.
    ListChanged();
}

TObject* TObjectListBindSourceAdapter::Items(int index) const
{
    if (index < 0 || index >= ItemCount())
        detail::RaiseListIndexError(index);
    return FItems[static_cast<std::size_t>(index)].Get();
}

std::vector<UnicodeString> TObjectListBindSourceAdapter::MemberNames() const
{
    std::vector<UnicodeString> names;
    if (FItemClass)
        for (const TPropInfo* prop : PublishedProperties(FItemClass))
            names.push_back(Utf8ToUnicode(prop->Name()));
    return names;
}

int TObjectListBindSourceAdapter::FieldCount() const
{
    return FItemClass ? static_cast<int>(PublishedProperties(FItemClass).size()) : 0;
}

const TTypeInfo* TObjectListBindSourceAdapter::TypeOf(const TPropInfo& prop) const
{
    // `prop` must be an element of the class's own property list, not a copy: it is found by
    // address.
    const auto props = PublishedProperties(FItemClass);
    const auto index = static_cast<std::size_t>(std::find(props.begin(), props.end(), &prop) - props.begin());
    if (FTypes.size() < props.size())
        FTypes.resize(props.size());
    // Made on first use; the unique_ptr keeps the type at one address when FTypes grows.
    if (!FTypes[index])
        FTypes[index] = std::make_unique<TTypeInfo>(
            TTypeInfo{{}, prop.Kind() == pkSet ? tkSet : tkEnumeration, nullptr, prop.MemberNames()});
    return FTypes[index].get();
}

TValue TObjectListBindSourceAdapter::GetValue(int itemIndex, int memberIndex) const
{
    const TPropInfo& prop = *PublishedProperties(FItemClass)[static_cast<std::size_t>(memberIndex)];
    const TObject* object = FItems[static_cast<std::size_t>(itemIndex)].Get();
    const TPropKind kind = prop.Kind();
    // These kinds answer a nil object even when the item is gone; the kinds below answer an empty
    // value.
    if (kind == pkObject || kind == pkCollection || kind == pkComponent)
        return TValue::FromObject(object ? prop.GetObject(*object) : nullptr);
    if (!object)
        return {};
    switch (kind) {
    case pkInteger:
        // An unsigned 4-byte 4000000000 does not fit a signed 32-bit integer, so it widens to 64
        // bits.
        if (prop.Size() == 8 || (prop.Size() == 4 && !prop.IsSigned()))
            return TValue::FromInt64(prop.GetOrdinal(*object));
        return TValue::FromInteger(static_cast<std::int32_t>(prop.GetOrdinal(*object)));
    case pkBoolean:
        return TValue::FromBoolean(prop.GetOrdinal(*object) != 0);
    case pkEnumeration:
        return TValue::FromOrdinal(TypeOf(prop), prop.GetOrdinal(*object));
    case pkSet:
        return TValue::FromOrdinal(TypeOf(prop), static_cast<std::int64_t>(prop.GetSet(*object)[0]));
    case pkFloat:
        return TValue::FromFloat(prop.GetFloat(*object), prop.Size() == 4 ? &TypeInfoSingle : &TypeInfoDouble);
    case pkString:
        return TValue::FromString(prop.GetString(*object));
    case pkAnsiString:
        return TValue::FromString(AnsiToUnicode(prop.GetAnsiString(*object)), &TypeInfoAnsiString);
    default:
        return {};
    }
}

} // namespace fw
