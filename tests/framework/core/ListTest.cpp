/*
 * Checks the index bounds of `fw::TList` and the ownership rules of `fw::TObjectList`. Each
 * destroyed `TItem` adds its name to the shared `Freed`, which shows what the list freed and in
 * which order; a test has to clear it first.
 */
#include "framework/core/fwList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Freed;

struct TItem : fw::TObject {
    explicit TItem(std::string name) : Name(std::move(name)) { }
    ~TItem() override { Freed.push_back(Name); }
    std::string Name;
};

} // namespace

TEST(List, BadIndexRaisesListError)
{
    fw::TList<int> list{1, 2, 3};
    EXPECT_THROW(list[3], fw::EListError);
    EXPECT_THROW(list[-1], fw::EListError);
    EXPECT_THROW(list.Insert(4, 0), fw::EListError);
    // Inserting accepts the index just past the end, here 3, which reading refuses.
    list.Insert(3, 4);
    list.Move(0, 3);
    EXPECT_EQ(list, (fw::TList<int>{2, 3, 4, 1}));
    EXPECT_THROW(fw::TList<int>().Last(), fw::EListError);
}

TEST(List, ObjectListFreesInOrderAndExtractHandsOwnershipOut)
{
    Freed.clear();
    fw::Owned<TItem> kept;
    {
        fw::TObjectList<TItem> list;
        list.Add(fw::Make<TItem>("a"));
        list.Add(fw::Make<TItem>("b"));
        list.Add(fw::Make<TItem>("c"));
        list.Add(fw::Make<TItem>("d"));
        kept = list.Extract(1);
        EXPECT_EQ(list.Count(), 3);
        // With `b` extracted the list is a, c, d, so index 2 is `d`.
        list.Delete(2);
        EXPECT_EQ(Freed, std::vector<std::string>{"d"});
        EXPECT_THROW(list.Delete(2), fw::EListError);
    }
    EXPECT_EQ(Freed, (std::vector<std::string>{"d", "a", "c"}));
    EXPECT_EQ(kept->Name, "b");
}
