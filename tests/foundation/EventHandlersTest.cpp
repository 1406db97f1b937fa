/*
 * Checks a list that keeps one handler per component and calls the handlers from the last
 * registered to the first. Each handler adds a letter to a string, so the string shows who ran and
 * in what order. The second test changes and finally frees the list while it is being walked.
 */
#include "foundation/fmxQXEventHandlers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace folian;

namespace {
struct Listener : fw::TObject {
    FW_CLASS(Listener, fw::TObject)
};
} // namespace

TEST(QXEventHandlerList, LastRegisteredRunsFirstAndReplacingKeepsItsPlace)
{
    Listener a, b, c;
    std::string calls;
    TQXEventHandlerList list;
    list.RegisterHandler(&a, [&](fw::TObject*) { calls += "a"; });
    list.RegisterHandler(&b, [&](fw::TObject*) { calls += "b"; });
    list.RegisterHandler(&c, [&](fw::TObject*) { calls += "c"; });
    // Registering a second time swaps the callback but keeps slot 0, so the count stays 3 and "A"
    // still runs last.
    list.RegisterHandler(&a, [&](fw::TObject*) { calls += "A"; });
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Find(&a), 0);
    list.Execute(nullptr);
    EXPECT_EQ(calls, "cbA");

    list.UnregisterHandler(&b);
    // Removing a component that is no longer listed does nothing.
    list.UnregisterHandler(&b);
    EXPECT_EQ(list.Find(&b), -1);
    // With b gone, c moves from index 2 to 1, which leaves index 2 out of range.
    EXPECT_EQ(list.GetItem(1)->Component, &c);
    EXPECT_THROW(list.GetItem(2), fw::EListError);
}

TEST(QXEventHandlerList, HandlersMayUnregisterAndFreeTheList)
{
    Listener a, b, c;
    std::string calls;
    auto list = std::make_unique<TQXEventHandlerList>();
    list->RegisterHandler(&a, [&](fw::TObject*) { calls += "a"; });
    // b removes a, which has not run yet, and registers a newcomer, which the running walk does not see.
    list->RegisterHandler(&b, [&](fw::TObject*) {
        calls += "b";
        list->UnregisterHandler(&a);
        list->RegisterHandler(&c, [&](fw::TObject*) { calls += "c"; });
    });
    list->Execute(nullptr);
    EXPECT_EQ(calls, "b");
    calls.clear();
    list->Execute(nullptr);
    // The first run put c behind b, so c now goes first.
    EXPECT_EQ(calls, "cb");

    // The last handler to go frees the list from inside the walk.
    calls.clear();
    list->RegisterHandler(&b, [&](fw::TObject* sender) {
        calls += "b";
        EXPECT_EQ(sender, &a);
        list.reset();
    });
    list->Execute(&a);
    EXPECT_EQ(calls, "cb");
    EXPECT_EQ(list, nullptr);
}
