#pragma once

// Collections: an ordered list of items that the collection makes from its item class, owns, numbers
// with ids and streams as one collection value. Items may be of classes derived from the item class,
// so that a collection can hold several kinds; such items come by class reference (`Add(itemClass)`)
// or are handed over whole (`AddItem`), and leave whole (`Extract`).
//
// Invariant: every item's `Collection()` is the collection whose list holds it, or null for an item
// that no collection holds; ids are unique within a collection and never reused.

#include "framework/core/fwEnum.h"
#include "framework/streaming/fwPersistent.h"

#include <vector>

namespace fw {

class TCollection;

/// What happened to an item, as `TCollection::Notify` hears it.
FW_ENUM(TCollectionNotification, std::uint8_t, cnAdded, cnExtracting, cnDeleting)

/// An item of a collection.
class TCollectionItem : public TPersistent {
    FW_CLASS(TCollectionItem, TPersistent)

public:
    /// Item classes are made by reference with the collection that is going to hold them (or null).
    using ConstructorArgs = fw::ConstructorArgs<TCollection*>;

    /// The collection is passed so that a class can prepare for it; the item joins a collection when
    /// the collection adds it (`TCollection::Add` makes and adds in one step).
    explicit TCollectionItem(TCollection* collection);

    /// The collection that holds the item, or null.
    TCollection* Collection() const { return FCollection; }
    /// Moves the item to the end of another collection (whose item class it must fit), keeping its
    /// properties; the item keeps living. Raises EListError when no collection holds it now.
    void SetCollection(TCollection* value);

    /// The position in the collection; -1 outside one.
    int Index() const;
    /// Moves the item to that position; EListError outside 0 to Count - 1.
    void SetIndex(int value);
    /// Unique within the collection, given when the item is added; -1 outside a collection.
    int ID() const { return FID; }

    /// The name the designer lists the item by; the class name unless a class knows better.
    virtual UnicodeString DisplayName() const;

    /// The collection.
    TPersistent* GetOwner() const override;

protected:
    /// Tells the collection that the item (or, with `allItems`, every item) changed.
    void Changed(bool allItems);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FID = -1;
};

/// An ordered, owning list of items of one item class (or classes derived from it).
class TCollection : public TPersistent {
    FW_CLASS(TCollection, TPersistent)

public:
    explicit TCollection(ClassRef<TCollectionItem> itemClass, TPersistent* owner = nullptr);
    ~TCollection() override;

    ClassRef<TCollectionItem> ItemClass() const { return FItemClass; }
    int Count() const { return static_cast<int>(FItems.size()); }
    /// EListError outside 0 to Count - 1.
    TCollectionItem* Items(int index) const;

    /// Makes an item of the item class and appends it.
    TCollectionItem* Add();
    /// Makes an item of a class derived from the item class and appends it.
    TCollectionItem* Add(ClassRef<TCollectionItem> itemClass);
    /// Makes an item of the item class and inserts it before the index (Count appends).
    TCollectionItem* Insert(int index);
    /// Appends an item made elsewhere; EInvalidCast when its class is not the item class or derived.
    TCollectionItem* AddItem(Owned<TCollectionItem> item);
    /// Removes the item from the collection and gives it to the caller.
    Owned<TCollectionItem> Extract(TCollectionItem* item);
    /// Frees the item at the index.
    void Delete(int index);
    /// Frees every item.
    void Clear();
    /// The item with that id, or null.
    TCollectionItem* FindItemID(int id) const;

    /// Changes inside an update are reported once, as a change of every item, by the last `EndUpdate`.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    /// Copies the items of another collection: as many items of the source's classes, each assigned
    /// from its source item. Any other source goes to the base.
    void Assign(const TPersistent* source) override;
    TPersistent* GetOwner() const override { return FOwner; }

protected:
    /// A changed item, or null for a change of the whole collection; called outside updates.
    virtual void Update(TCollectionItem* item);
    /// An item was added, or is about to be extracted or deleted.
    virtual void Notify(TCollectionItem* item, TCollectionNotification action);
    /// Reports a change of the item (null: all items) unless an update is open.
    void Changed(TCollectionItem* item = nullptr);

    void Dispose() override;

private:
    friend class TCollectionItem;
    TCollectionItem* InsertItem(int index, Owned<TCollectionItem> item);
    int IndexOfItem(const TCollectionItem* item) const;

    ClassRef<TCollectionItem> FItemClass;
    TPersistent* FOwner = nullptr;
    std::vector<Owned<TCollectionItem>> FItems;
    int FNextID = 0;
    int FUpdateCount = 0;
};

/// The item at the index as its class; EInvalidCast when it is not one.
template <class T> T* ItemAs(const TCollection& collection, int index)
{
    TCollectionItem* item = collection.Items(index);
    if (!item->InheritsFrom(T::StaticClass()))
        RaiseInvalidCast(item->ClassName(), T::StaticClass()->Name);
    return static_cast<T*>(item);
}

} // namespace fw
