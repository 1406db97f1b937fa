/*
 * Exercises a collection's indexes and ids, its update and notification hooks, moving and copying
 * items of derived classes, and streaming them. The helpers fill collections with tabs and read
 * their positions back, so one vector comparison checks both order and content. For streaming,
 * items are first wrapped in a second collection whose entries carry a class name; the writer
 * turns that into bytes, and the reader rebuilds each item from its name. Item classes have to be
 * registered before such a read, because they are looked up by name.
 */
#include "Fixtures.h"

#include <gtest/gtest.h>

using namespace fwtest;

namespace {

/// Records the hooks.
class TTrackedTabs : public fw::TCollection {
    FW_CLASS(TTrackedTabs, fw::TCollection)

public:
    TTrackedTabs() : TCollection(fw::ClassOf<TSampleTab>()) { }
    std::vector<std::string> Log;

protected:
    void Update(fw::TCollectionItem* item) override
    {
        // A null item means the collection as a whole changed, so the pointer is tested before the
        // id is read.
        Log.push_back(item ? "update " + std::to_string(item->ID()) : "update all");
    }
    void Notify(fw::TCollectionItem* item, fw::TCollectionNotification action) override
    {
        // The id tells items apart better than the index, which shifts when an earlier item goes.
        Log.push_back(std::string(fw::EnumName(action)) + " " + std::to_string(item->ID()));
    }
};

std::vector<int> Positions(const fw::TCollection& c)
{
    std::vector<int> out;
    for (int i = 0; i < c.Count(); ++i)
        out.push_back(fw::ItemAs<TSampleTab>(c, i)->Position());
    return out;
}

TSampleTab* AddTab(fw::TCollection& c, int position)
{
    // The unchecked cast relies on the caller passing a collection whose item class is TSampleTab.
    auto* tab = static_cast<TSampleTab*>(c.Add());
    tab->SetPosition(position);
    return tab;
}

/// Wraps each item of a collection with its class name, so that a stream can hold several item
/// classes: the name comes first and makes the item, whose properties follow under "Item.".
class TWrappedItem : public fw::TCollectionItem {
    FW_CLASS(TWrappedItem, fw::TCollectionItem)

public:
    using TCollectionItem::TCollectionItem;
    static void Publish(fw::Properties<TWrappedItem>& table)
    {
        // The class name has to be published before the item: setting it on reading creates the
        // object that the "Item." properties are then stored in.
        table.Add("ItemClassName", &TWrappedItem::ItemClassName, &TWrappedItem::SetItemClassName);
        table.Add("Item", &TWrappedItem::Item);
    }
    fw::UnicodeString ItemClassName() const { return FClassName; }
    void SetItemClassName(const fw::UnicodeString& name)
    {
        FClassName = name;
        // The item is created with no collection, so this wrapper owns it. The lookup goes by
        // registered name and expects TSampleTab or a class derived from it.
        FOwnedItem = fw::FindClassRef<TSampleTab>(fw::UnicodeToUtf8(name)).Create(nullptr);
        FItem = FOwnedItem.get();
    }
    fw::TCollectionItem* Item() const { return FItem; }
    /// Wraps an item that stays where it is.
    void Wrap(fw::TCollectionItem* item)
    {
        // Only the pointer is kept here, with FOwnedItem left alone, so the wrapped item must
        // outlive its use through this wrapper.
        FItem = item;
        FClassName = fw::Utf8ToUnicode(item->ClassName());
    }
    // Points either at FOwnedItem after a read or at an item of another collection after Wrap.
    fw::TCollectionItem* FItem = nullptr;
    fw::Owned<fw::TCollectionItem> FOwnedItem;

private:
    fw::UnicodeString FClassName;
};

} // namespace

TEST(Collection, AddInsertDeleteMoveAndIds)
{
    fw::TCollection tabs(fw::ClassOf<TSampleTab>());
    AddTab(tabs, 1);
    AddTab(tabs, 2);
    auto* three = AddTab(tabs, 3);
    // The new item goes to the front but takes the next id. The three tabs added before it have
    // ids 0, 1 and 2, so this one gets 3 although its index is 0.
    static_cast<TSampleTab*>(tabs.Insert(0))->SetPosition(0);
    EXPECT_EQ(Positions(tabs), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(three->ID(), 2);
    EXPECT_EQ(tabs.Items(0)->ID(), 3);
    EXPECT_EQ(three->Index(), 3);
    EXPECT_EQ(three->Collection(), &tabs);

    // Moving shifts the items in between by one: 0, 1, 2, 3 becomes 3, 0, 1, 2. The index given is
    // the final one, so SetIndex(3) restores the order, and 4 is out of range with four items.
    three->SetIndex(0);
    EXPECT_EQ(Positions(tabs), (std::vector<int>{3, 0, 1, 2}));
    three->SetIndex(3);
    EXPECT_EQ(Positions(tabs), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_THROW(three->SetIndex(4), fw::EListError);

    // Index 1 holds the tab with position 1, which was added first and has id 0. That is why id 0
    // is no longer found below while id 2 still is.
    tabs.Delete(1);
    EXPECT_EQ(Positions(tabs), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(tabs.FindItemID(2), three);
    EXPECT_EQ(tabs.FindItemID(0), nullptr);
    EXPECT_EQ(AddTab(tabs, 4)->ID(), 4); // ids are not reused
    // Four items are left after the add, so the last valid index is 3.
    EXPECT_THROW(tabs.Items(4), fw::EListError);
    EXPECT_THROW(tabs.Delete(-1), fw::EListError);
    EXPECT_THROW(tabs.Insert(9), fw::EListError);
    tabs.Clear();
    EXPECT_EQ(tabs.Count(), 0);
}

TEST(Collection, HooksAndUpdates)
{
    auto tabs = fw::Make<TTrackedTabs>();
    AddTab(*tabs, 1);
    tabs->BeginUpdate();
    AddTab(*tabs, 2);
    tabs->Delete(0);
    // Updates nest: the inner EndUpdate only lowers the count and must stay silent. Notifications
    // are not held back, so the log shows the add and the delete but no further "update all" until
    // the outer EndUpdate.
    tabs->BeginUpdate();
    tabs->EndUpdate();
    EXPECT_EQ(tabs->Log,
        (std::vector<std::string>{"cnAdded 0", "update all", "cnAdded 1", "cnDeleting 0", "cnExtracting 0"}));
    tabs->EndUpdate();
    EXPECT_EQ(tabs->Log.back(), "update all");
}

TEST(Collection, AReadThatFailsEndsItsUpdateEvenWhenTheUpdateRaises)
{
    class TRefusingTabs : public fw::TCollection {
    public:
        TRefusingTabs() : TCollection(fw::ClassOf<TSampleTab>()) { }

    protected:
        void Update(fw::TCollectionItem*) override { throw fw::EAbort("refused"); }
    };
    // The second item names a property that does not exist, and no handler passes over it.
    const std::string bytes = Tag(fw::vaCollection) + Tag(fw::vaList) + Name("Position") + I8(1) + Tag(fw::vaNull)
        + Tag(fw::vaList) + Name("Nowhere") + I8(2) + Tag(fw::vaNull) + Tag(fw::vaNull);
    auto tabs = fw::Make<TRefusingTabs>();
    fw::TByteViewStream stream(bytes);
    fw::TReader reader(stream);
    // Two errors meet here: the unknown property stops the read, and ending the update then raises
    // EAbort from Update. The caller sees EAbort, and the update count must still be back at 0, or
    // later changes would never report an update.
    EXPECT_THROW(reader.ReadCollection(*tabs), fw::EAbort);
    EXPECT_EQ(tabs->UpdateCount(), 0);
}

TEST(Collection, ItemsOfSeveralClassesMoveWhole)
{
    fw::TCollection tabs(fw::ClassOf<TSampleTab>());
    fw::TCollection others(fw::ClassOf<TSampleTab>());
    auto* plain = AddTab(tabs, 1);
    auto* decimal = static_cast<TSampleDecimalTab*>(tabs.Add(fw::ClassOf<TSampleDecimalTab>()));
    decimal->Separator = u",";
    // Setting the collection moves the item itself, with its derived class and Separator, so the
    // same pointer turns up in the other collection.
    decimal->SetCollection(&others);
    EXPECT_EQ(decimal->Collection(), &others);
    EXPECT_EQ(others.Items(0), decimal);
    EXPECT_EQ(tabs.Count(), 1);

    // Extract hands ownership to the caller. Until it is added again, the item has no collection
    // and its index is -1.
    fw::Owned<fw::TCollectionItem> taken = tabs.Extract(plain);
    EXPECT_EQ(taken->Collection(), nullptr);
    EXPECT_EQ(taken->Index(), -1);
    others.AddItem(std::move(taken));
    EXPECT_EQ(others.Count(), 2);

    // Only items of the collection's item class (or derived) are taken.
    fw::TCollection nodes(fw::ClassOf<TSampleNode>());
    EXPECT_THROW(nodes.AddItem(fw::Make<TSampleTab>(nullptr)), fw::EInvalidCast);
    // The class is checked before the item leaves its old collection, so a refused move leaves it
    // where it was.
    EXPECT_THROW(decimal->SetCollection(&nodes), fw::EInvalidCast);
    EXPECT_EQ(decimal->Collection(), &others);

    // Assigning copies the items in their own classes.
    fw::TCollection copy(fw::ClassOf<TSampleTab>());
    copy.Assign(&others);
    ASSERT_EQ(copy.Count(), 2);
    // The derived item moved first, so it is at index 0; its position was never set and is 0. The
    // plain tab follows with position 1, which is why asking for it as a TSampleDecimalTab raises.
    auto* copied = dynamic_cast<TSampleDecimalTab*>(copy.Items(0));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->Position(), 0);
    EXPECT_EQ(fw::ItemAs<TSampleTab>(copy, 1)->Position(), 1);
    EXPECT_THROW(copy.Assign(nullptr), fw::EConvertError);
    EXPECT_THROW(fw::ItemAs<TSampleDecimalTab>(copy, 1), fw::EInvalidCast);
}

TEST(Collection, AssignErrorsNameBothClasses)
{
    TSampleBorders borders;
    fw::TCollection tabs(fw::ClassOf<TSampleTab>());
    try {
        borders.Assign(&tabs);
        // Reached only when nothing was raised, since the test would otherwise pass without
        // checking the message.
        FAIL();
    } catch (const fw::EConvertError& error) {
        EXPECT_STREQ(error.what(), "Cannot assign a TCollection to a TSampleBorders");
    }
}

TEST(Collection, StreamsItemsOfSeveralClassesByName)
{
    // The static initializer runs once per process, so repeating the test does not register the
    // classes again.
    static bool registered = [] {
        fw::RegisterClass<TSampleTab>();
        fw::RegisterClass<TSampleDecimalTab>();
        return true;
    }();
    (void)registered;
    fw::TCollection tabs(fw::ClassOf<TSampleTab>());
    AddTab(tabs, 1);
    static_cast<TSampleDecimalTab*>(tabs.Add(fw::ClassOf<TSampleDecimalTab>()))->Separator = u",";

    // Writing wraps the items; each entry carries its class name before its properties.
    fw::TCollection wrapped(fw::ClassOf<TWrappedItem>());
    for (int i = 0; i < tabs.Count(); ++i) {
        static_cast<TWrappedItem*>(wrapped.Add())->Wrap(tabs.Items(i));
    }
    fw::TMemoryStream stream;
    fw::TWriter writer(stream);
    writer.WriteCollection(wrapped);
    std::string bytes = Content(stream);
    // Searching for one joined run of bytes also proves the order: the class name stands directly
    // before the first property of its item.
    EXPECT_NE(
        bytes.find(Name("ItemClassName") + Utf8("TSampleTab") + Name("Item.Position") + I8(1)), std::string::npos);
    EXPECT_NE(bytes.find(Name("Item.Separator") + Utf8(",")), std::string::npos);

    // Reading makes each item by its class name.
    fw::TCollection read(fw::ClassOf<TWrappedItem>());
    fw::TByteViewStream in(bytes);
    fw::TReader reader(in);
    reader.ReadCollection(read);
    ASSERT_EQ(read.Count(), 2);
    auto* second = dynamic_cast<TSampleDecimalTab*>(fw::ItemAs<TWrappedItem>(read, 1)->Item());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Separator, u",");
    fw::TCollectionItem* first = fw::ItemAs<TWrappedItem>(read, 0)->Item();
    // Compares the exact class, since a cast to TSampleTab would also accept the derived one.
    EXPECT_EQ(first->ClassType(), TSampleTab::StaticClass());
    EXPECT_EQ(static_cast<TSampleTab*>(first)->Position(), 1);
}
