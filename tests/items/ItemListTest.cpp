/*
 * Checks the item list, the item factory and item duplication without a document: the items are
 * made with a null one. Each list test drives one list through a chain of changes and compares it
 * with a plain vector or a count worked out by hand, so a step depends on the state the earlier
 * steps left. The factory is tested on a local object first and then through the process-wide
 * routines, where the test takes its class out again at the end. Duplication is checked with and
 * without the checkpoint.
 */
#include "ItemFixtures.h"

#include "foundation/fmxQXTypes.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Tab.h"

#include <gtest/gtest.h>

#include <vector>

namespace folian {
namespace {

using testing::PlainItem;
using testing::RecordingItem;

TEST(ItemList, KeepsTextsInTheItems)
{
    TQXItemList list;
    list.AddObject(u"b", fw::Make<PlainItem>(nullptr));
    // Inserting at 0 pushes "b" to index 1.
    list.InsertObject(0, u"a", fw::Make<PlainItem>(nullptr));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(0), u"a");
    EXPECT_EQ(list.GetObject(1)->ItemText, u"b");
    list.SetItem(1, u"c");
    EXPECT_EQ(list.GetItem(1), u"c");

    // The raw pointer stays good after the replacement because SetObject hands ownership to
    // replaced, which lives to the end of the test. It can still be compared and searched for once
    // the item is out of the list.
    TCustomQXItemInfo* second = list.GetObject(1);
    EXPECT_EQ(list.IndexOfObject(second), 1);
    auto replaced = list.SetObject(1, fw::Make<RecordingItem>(nullptr));
    EXPECT_EQ(replaced.get(), second); // handed back, not freed
    EXPECT_EQ(list.IndexOfObject(second), -1);
    EXPECT_TRUE(list.GetItem(1).empty()); // no text is copied

    auto taken = list.Extract(0);
    EXPECT_EQ(taken->ItemText, u"a");
    EXPECT_EQ(list.Count(), 1);
    // One item is left, at index 0, so index 1 equals Count and is already out of range.
    EXPECT_THROW(list.GetObject(1), fw::EListError);
}

TEST(ItemList, DeferredRenumberingGivesWhatShiftingEachItemAtOnceGives)
{
    // Shifts of the items' record numbers from various places, mixed with insertions, removals and moves,
    // against numbers shifted at once. Items without records (-1) keep -1.
    TQXItemList list;
    // The model: numbers[i] is what list[i] must show. Item 5 starts at 10, while items 3, 10, 17
    // and 24 start at -1.
    std::vector<int> numbers;
    for (int i = 0; i < 30; ++i) {
        auto item = fw::Make<PlainItem>(nullptr);
        item->DrawItemNo = i % 7 == 3 ? -1 : 2 * i;
        numbers.push_back(item->DrawItemNo);
        list.AddObject(u"", std::move(item));
    }
    // Shifts the list and the model together, from the given index to the end. The model is
    // written at once, so the list may put the work off as long as its reads agree.
    auto shift = [&](int from, int by) {
        list.ShiftDrawItemNos(from, by);
        for (std::size_t i = std::size_t(from); i < numbers.size(); ++i)
            if (numbers[i] >= 0)
                numbers[i] += by;
    };
    // Reads from the last item down, so the first item looked at is one that all the shifts reach.
    // A failed ASSERT_EQ leaves only this lambda, and the test goes on.
    auto expectSame = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(list.Count(), int(numbers.size()));
        for (int i = list.Count() - 1; i >= 0; --i)
            EXPECT_EQ(list[i]->DrawItemNo, numbers[std::size_t(i)]) << "item " << i;
    };

    shift(10, 1);
    // A read between shifts must not lose or repeat one: item 20 goes from 40 to 41 here and ends
    // at 41 + 2 - 1 = 42.
    EXPECT_EQ(list.GetObject(20)->DrawItemNo, numbers[20]);
    shift(15, 2);
    shift(4, -1);
    expectSame("three shifts");

    auto added = fw::Make<PlainItem>(nullptr);
    added->DrawItemNo = 77; // put into the shifted tail: keeps its number
    list.InsertObject(12, u"", std::move(added));
    numbers.insert(numbers.begin() + 12, 77);
    // After the insertion index 20 holds the former item 19, so it leaves with 38 + 1 + 2 - 1 =
    // 40.
    auto taken = list.Extract(20);
    EXPECT_EQ(taken->DrawItemNo, numbers[20]); // leaves with what it owed
    numbers.erase(numbers.begin() + 20);
    list.Extract(2);
    numbers.erase(numbers.begin() + 2);
    shift(8, 3);
    expectSame("insertions and removals");

    // A null object leaves an empty slot and the later items keep their indexes. The slots close
    // up only in RemoveEmptySlots, so the model drops both numbers together.
    fw::Owned<TCustomQXItemInfo> slotItem = list.SetObject(5, nullptr);
    list.SetObject(6, nullptr);
    numbers.erase(numbers.begin() + 5, numbers.begin() + 7);
    EXPECT_EQ(list.RemoveEmptySlots(4, 4), 2);
    shift(3, 1);
    // The target index counts after the item is taken out, as the erase and insert on the model
    // show: the item ends at index 9.
    list.Move(3, 9);
    const int moved = numbers[3];
    numbers.erase(numbers.begin() + 3);
    numbers.insert(numbers.begin() + 9, moved);
    shift(0, 2);
    // The walk comes before the indexed reads of expectSame, so the iterator itself has to give
    // shifted numbers.
    std::vector<int> walked;
    for (const TCustomQXItemInfo* item : list)
        walked.push_back(item->DrawItemNo);
    EXPECT_EQ(walked, numbers);
    expectSame("empty slots, a move and a walk");
}

// Sixteen of the fifty shifts are -1 and thirty-four are 2, so shifted ends at 68 - 16 = 52 and
// item 5 at 57. Items 0 to 2 lie before the tail and keep their numbers.
TEST(ItemList, ManyShiftsOfAShortTailAreWrittenInAndBeginAgain)
{
    TQXItemList list;
    for (int i = 0; i < 6; ++i) {
        auto item = fw::Make<PlainItem>(nullptr);
        item->DrawItemNo = i;
        list.AddObject(u"", std::move(item));
    }
    int shifted = 0;
    for (int k = 1; k <= 50; ++k) {
        const int by = k % 3 == 0 ? -1 : 2;
        list.ShiftDrawItemNos(3, by);
        shifted += by;
        // After seven shifts the sum is 5 * 2 - 2 = 8, so item 4 reads 12.
        if (k % 7 == 0) {
            EXPECT_EQ(list[4]->DrawItemNo, 4 + shifted) << "read between shifts, after " << k;
        }
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(list[i]->DrawItemNo, i + (i >= 3 ? shifted : 0)) << "item " << i;
}

/// Owns nested documents, as a table does.
class NestingItem : public PlainItem {
public:
    using PlainItem::PlainItem;
    // A true answer to this one property makes the list count the item in ControlPlacerCount;
    // other questions go to PlainItem.
    bool GetBoolValue(TQXItemBoolProperty prop) const override
    {
        return prop == qxbpHasSubQXData || PlainItem::GetBoolValue(prop);
    }
};

TEST(ItemList, CountsTheItemsThatMayPlaceControlsThroughEveryChange)
{
    TQXItemList list;
    for (int i = 0; i < 4; ++i)
        list.AddObject(u"", fw::Make<PlainItem>(nullptr));
    list.InsertObject(1, u"", fw::Make<NestingItem>(nullptr));
    EXPECT_EQ(list.ControlPlacerCount(), 1);
    list.Move(1, 3);
    EXPECT_EQ(list.ControlPlacerCount(), 1) << "moved";
    list.Exchange(3, 0);
    EXPECT_EQ(list.ControlPlacerCount(), 1) << "exchanged";
    // The nesting item has gone from index 1 to 3 to 0. Replacing it lowers the count although the
    // item itself lives on in this variable, ready to be put back.
    fw::Owned<TCustomQXItemInfo> nesting = list.SetObject(0, fw::Make<PlainItem>(nullptr));
    EXPECT_EQ(list.ControlPlacerCount(), 0) << "replaced";
    list.SetObject(2, std::move(nesting));
    EXPECT_EQ(list.ControlPlacerCount(), 1) << "put back";
    list.Delete(2);
    EXPECT_EQ(list.ControlPlacerCount(), 0) << "deleted";
}

TEST(ItemFactory, BuiltInKindsTheTableSlotAndTheRegistry)
{
    TQXItemFactory factory;
    auto text = factory.CreateItem(5, nullptr);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->InheritsFrom(TQXTextItemInfo::StaticClass()));
    EXPECT_EQ(text->StyleNo, 5);
    EXPECT_EQ(factory.CreateItem(QXDefaultTextStyleNo, nullptr)->StyleNo, QXDefaultTextStyleNo);

    auto line = factory.CreateItem(-1, nullptr);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->ClassType(), TQXBreakItemInfo::StaticClass());
    auto tab = factory.CreateItem(-12, nullptr);
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->ClassType(), TQXTabItemInfo::StaticClass());
    EXPECT_EQ(factory.CreateItem(-60, nullptr), nullptr); // no table class yet
    EXPECT_EQ(factory.CreateItem(-999, nullptr), nullptr);

    for (int reserved : {-9, -2, 0, 7})
        EXPECT_THROW(factory.RegisterItemClass(reserved, fw::ClassOf<PlainItem>()), EFolianError) << reserved;
    EXPECT_TRUE(factory.ItemClasses().empty());

    factory.RegisterItemClass(-250, fw::ClassOf<PlainItem>());
    factory.RegisterItemClass(-250, fw::ClassOf<PlainItem>()); // the same pair again
    // A number belongs to one class: repeating the same pair is accepted, but a second class
    // throws and leaves the first entry in place.
    EXPECT_THROW(factory.RegisterItemClass(-250, fw::ClassOf<RecordingItem>()), EFolianError);
    EXPECT_EQ(factory.ItemClasses().size(), 1u);
    auto label = factory.CreateItem(-250, nullptr);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->ClassType(), PlainItem::StaticClass());
    EXPECT_EQ(label->StyleNo, -250); // the number it was asked for, not the class's own

    // Built-in kinds win over the registry.
    factory.RegisterItemClass(-10, fw::ClassOf<RecordingItem>());
    // Number -10 may be registered, yet creation takes the class from this slot and not the
    // registered RecordingItem.
    factory.HotGraphicItemClass = fw::ClassOf<PlainItem>();
    EXPECT_EQ(factory.CreateItem(-10, nullptr)->ClassType(), PlainItem::StaticClass());

    factory.RegisterItemClass(-300, fw::ClassOf<PlainItem>());
    factory.UnregisterItemClass(fw::ClassOf<PlainItem>()); // both of its numbers
    EXPECT_EQ(factory.CreateItem(-250, nullptr), nullptr);
    EXPECT_EQ(factory.CreateItem(-300, nullptr), nullptr);
    // The entry left is -10 with RecordingItem.
    EXPECT_EQ(factory.ItemClasses().size(), 1u);

    factory.RegisterTableClass(-60, fw::ClassOf<RecordingItem>());
    EXPECT_EQ(factory.CreateItem(-60, nullptr)->ClassType(), RecordingItem::StaticClass());
    factory.UnregisterTableClass(fw::ClassOf<PlainItem>()); // another class: kept
    EXPECT_TRUE(factory.TableItemClass);
    factory.UnregisterTableClass(fw::ClassOf<RecordingItem>());
    EXPECT_FALSE(factory.TableItemClass);
    // Unregistering clears the class but leaves the number.
    EXPECT_EQ(factory.TableStyleNo, -60);
}

TEST(ItemFactory, ProcessWideRoutines)
{
    UnregisterFolianItemClass(fw::ClassOf<RecordingItem>()); // harmless whether or not the factory exists
    RegisterFolianItemClass(-401, fw::ClassOf<RecordingItem>());
    // Registering makes the factory exist, so the as-is accessor has one to return.
    ASSERT_NE(QXItemFactoryAsIs(), nullptr);
    EXPECT_EQ(QXItemFactoryAsIs(), &QXItemFactory());
    auto item = CreateFolianItem(-401, nullptr);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->StyleNo, -401);
    // Later tests in the same process share this registry, so the class must not stay in it.
    UnregisterFolianItemClass(fw::ClassOf<RecordingItem>());
    EXPECT_EQ(CreateFolianItem(-401, nullptr), nullptr);
    EXPECT_TRUE(CreateFolianItem(0, nullptr));
}

TEST(ItemDuplicate, CopiesThroughTheOwnClass)
{
    auto source = fw::Make<RecordingItem>(nullptr);
    source->StyleNo = -150;
    source->ItemText = u"name";
    source->Tag = u"t";
    source->Hint = u"h";
    TQXCPInfo checkpoint;
    checkpoint.Name = u"cp";
    source->Checkpoint = &checkpoint;

    auto plain = QX_DuplicateItem(*source, nullptr, false);
    EXPECT_EQ(plain->ClassType(), RecordingItem::StaticClass());
    EXPECT_EQ(plain->StyleNo, -150);
    EXPECT_EQ(plain->Tag, u"t");
    EXPECT_EQ(plain->Hint, u"h");
    EXPECT_TRUE(plain->ItemText.empty()); // the caller stores it
    EXPECT_EQ(plain->Checkpoint, nullptr);

    auto withCheckpoint = QX_DuplicateItem(*source, nullptr, true);
    ASSERT_NE(withCheckpoint->Checkpoint, nullptr);
    fw::Owned<TQXCPInfo> copy(withCheckpoint->Checkpoint); // outside any chain: its holder frees it
    EXPECT_NE(copy.get(), &checkpoint);
    EXPECT_EQ(copy->Name, u"cp");
    EXPECT_EQ(copy->Next, nullptr);
}

} // namespace
} // namespace folian
