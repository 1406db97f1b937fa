#pragma once

// Bind sources: lists that present their current item as named members, each a `TValue`. An adapter
// walks the list; a bind source holds the adapter that binding (and a report) reads.
//
//     auto adapter = fw::Make<fw::TObjectListBindSourceAdapter>();
//     adapter->SetItemClass(TCustomer::StaticClass());   // members: its published properties
//     adapter->SetList({&ann, &bob});
//     adapter->First();
//     adapter->FieldValue(adapter->IndexOfMember(u"Name")).ToString();   // "Ann"
//
// Invariant: `ItemIndex` is -1 exactly when the list is empty, and otherwise lies in 0 to ItemCount - 1.

#include "framework/core/fwObject.h"
#include "framework/data/fwValue.h"
#include "framework/streaming/fwComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace fw {

class TPropInfo;

/// An index or argument outside the range that it must lie in.
class EArgumentOutOfRange : public Exception {
    using Exception::Exception;
};

/// The walk over a list for binding: its members (the same for every item), its items and the current one.
class TBindSourceAdapter : public TComponent {
    FW_CLASS(TBindSourceAdapter, TComponent)

public:
    explicit TBindSourceAdapter(TComponent* owner = nullptr) : TComponent(owner) { }

    /// The members' names, in their order.
    virtual std::vector<UnicodeString> MemberNames() const = 0;
    /// The number of members. An adapter whose names are costly to list answers it without them: every
    /// value read asks it.
    virtual int FieldCount() const { return static_cast<int>(MemberNames().size()); }
    /// The position of the member of that name (ASCII case ignored), or -1.
    int IndexOfMember(UnicodeView name) const;
    virtual int ItemCount() const = 0;

    /// The current item, held to 0 to ItemCount - 1 (-1 for an empty list), also when the list grew or
    /// shrank without `ListChanged`.
    int ItemIndex() const { return HeldIndex(FItemIndex); }
    /// Makes the item current, the index held to 0 to ItemCount - 1 (-1 for an empty list).
    void SetItemIndex(int value);
    /// To the first item (-1 for an empty list).
    void First() { SetItemIndex(0); }

    /// The member's value in the current item; EArgumentOutOfRange for an index outside the members, an
    /// empty value without a current item.
    TValue FieldValue(int memberIndex) const;

protected:
    /// The value of a member (in range) of an item (in range).
    virtual TValue GetValue(int itemIndex, int memberIndex) const = 0;
    /// Call when the list changed: the index is held to its range again.
    void ListChanged() { SetItemIndex(FItemIndex); }

private:
    int HeldIndex(int value) const;

    int FItemIndex = -1;
};

/// A bind source over objects: it reads through its internal adapter.
class TBaseObjectBindSource : public TComponent {
    FW_CLASS(TBaseObjectBindSource, TComponent)

public:
    explicit TBaseObjectBindSource(TComponent* owner = nullptr) : TComponent(owner) { }

    static void Publish(Properties<TBaseObjectBindSource>& table);

    /// The adapter that the bind source reads; forgotten when it goes. Not owned.
    TBindSourceAdapter* Adapter() const { return FAdapter; }
    void SetAdapter(TBindSourceAdapter* value);
    /// The adapter through which the bind source presents its list: `Adapter` here; null without one.
    virtual TBindSourceAdapter* InternalAdapter() const { return FAdapter; }

    void Notification(TComponent* component, TOperation operation) override;

private:
    TBindSourceAdapter* FAdapter = nullptr;
};

/// An adapter over a list of framework objects, whose members are the published properties of the item
/// class. The objects are the host's; one that goes reads as nil, and its members as empty values.
///
/// Values by property kind: integers of up to 32 bits `tkInteger` (unsigned ones of 32 bits `tkInt64`),
/// 64-bit integers `tkInt64`, Booleans `TypeInfoBoolean`, enumerations and sets their own types (with the
/// members' names; a set's value holds its first 64 members as bits), floats `tkFloat` (single or double), both string
/// kinds their string kinds, objects, collections and components `tkClass`.
class TObjectListBindSourceAdapter : public TBindSourceAdapter {
    FW_CLASS(TObjectListBindSourceAdapter, TBindSourceAdapter)

public:
    explicit TObjectListBindSourceAdapter(TComponent* owner = nullptr) : TBindSourceAdapter(owner) { }

    /// The class whose published properties are the members; null for none.
    const TClassInfo* ItemClass() const { return FItemClass; }
    void SetItemClass(const TClassInfo* value);
    /// Replaces the list; objects that do not derive from the item class read as nil. The current item is
    /// held to the new range.
    void SetList(const std::vector<TObject*>& objects);
    /// The object at that position, or null for one that went; EListError for a bad index.
    TObject* Items(int index) const;

    std::vector<UnicodeString> MemberNames() const override;
    int FieldCount() const override;
    int ItemCount() const override { return static_cast<int>(FItems.size()); }

protected:
    TValue GetValue(int itemIndex, int memberIndex) const override;

private:
    const TTypeInfo* TypeOf(const TPropInfo& prop) const;

    const TClassInfo* FItemClass = nullptr;
    std::vector<Weak<TObject>> FItems;
    /// Enumeration and set types made for the item class's properties, by property index.
    mutable std::vector<std::unique_ptr<TTypeInfo>> FTypes;
};

} // namespace fw
