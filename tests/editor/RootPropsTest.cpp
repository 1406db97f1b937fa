// What a root editor shares with its cell editors: spelling menu entries and the editing listeners.

#include "editor/fmxQXEditRootProps.h"
#include "framework/controls/fwMenu.h"

#include <gtest/gtest.h>

#include <string>

namespace folian::testing {
namespace {

TEST(EditRootPropertiesTest, SpellingEntriesFollowTheirMenu)
{
    TQXEditRootProperties props(nullptr);
    EXPECT_EQ(props.TextService, nullptr) << "no control, no input methods";
    EXPECT_EQ(props.DefaultCaretColor, 0xFF000000u);

    fw::TPopupMenu menu;
    // This entry is never listed as a spelling entry at first, so it shows that clearing leaves
    // the menu's other entries alone.
    fw::TMenuItem* keep = menu.AddItem(fw::Make<fw::TMenuItem>(u"keep"));
    fw::TMenuItem* a = menu.AddItem(fw::Make<fw::TMenuItem>(u"a"));
    fw::TMenuItem* b = menu.AddItem(fw::Make<fw::TMenuItem>(u"b"));
    props.AddSpellMenuItem(a);
    props.AddSpellMenuItem(b);

    // The menu frees one of them itself: the list forgets it, and clearing frees only the other.
    menu.DeleteItem(a);
    // Menu entries may be freed with a delay, so pending deletions are run before the counts are
    // checked. The pointer to the deleted entry must not be used from here on.
    fw::DeleteDeferred();
    EXPECT_EQ(props.SpellMenuItemCount(), 1);
    props.ClearSpellMenuItems();
    fw::DeleteDeferred();
    ASSERT_EQ(menu.ItemsCount(), 1);
    EXPECT_EQ(menu.Items(0), keep);
    EXPECT_EQ(props.SpellMenuItemCount(), 0);
    // Clearing an empty list must do nothing; the final count would reveal a lost entry.
    props.ClearSpellMenuItems();

    props.AddSpellMenuItem(keep);
    props.RemoveSpellMenuItemWithoutFreeing(keep);
    props.ClearSpellMenuItems();
    EXPECT_EQ(menu.ItemsCount(), 1) << "an entry taken out without freeing stays in its menu";
}

TEST(EditRootEventsTest, ListenersRunWithTheSenderAndCaretMovesLockInPairs)
{
    TQXEditRootEvents events;
    fw::TObject listener;
    fw::TObject sender;
    std::string heard;
    // With no listener registered the list is still null, and raising the event must simply
    // return.
    events.ExecuteChange(&sender); // no list yet
    // The list is passed by reference, so the first registration can create it. The handler writes
    // "?" if it is given a sender other than the one raised.
    events.RegisterEventHandler(
        &listener, [&](fw::TObject* s) { heard += s == &sender ? "c" : "?"; }, events.ChangeHandlers);
    events.RegisterEventHandler(
        &listener, [&](fw::TObject*) { heard += "m"; }, events.CaretMoveHandlers);
    events.ExecuteChange(&sender);
    events.ExecuteCaretMove(&sender);
    // Nobody listens to this event, so it must add nothing to "cm".
    events.ExecuteCurTextStyleChange(&sender);
    EXPECT_EQ(heard, "cm");

    // Locks are counted: after two locks, one unlock still leaves caret moves locked, and only the
    // second releases them.
    events.LockOnCaretMove();
    events.LockOnCaretMove();
    events.UnlockOnCaretMove();
    EXPECT_TRUE(events.IsCaretMoveLocked());
    events.UnlockOnCaretMove();
    EXPECT_FALSE(events.IsCaretMoveLocked());

    // The listener object identifies the handler to remove. Taking out the last one resets the
    // list to null, as before the first registration.
    events.UnregisterEventHandler(&listener, events.ChangeHandlers);
    EXPECT_EQ(events.ChangeHandlers, nullptr);
}

} // namespace
} // namespace folian::testing
