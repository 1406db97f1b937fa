/*
 * Sends synthetic pointer input to a headless form and checks which control hears of it, in what
 * order and at what local point. Probes write their events as text into the shared Events log, so
 * one comparison covers a whole sequence. Tests clear that log after their setup, which keeps
 * hover and focus entries of the first moves out of the expected lists. Where a result depends on
 * time, the test steps the host's clock with Host.Advance.
 */
#include "ControlsFixture.h"

#include "framework/controls/fwMenu.h"

namespace fw::testing {
namespace {

using MouseTest = ControlsTest;

TEST_F(MouseTest, MovesArriveOutsideTheBoundsWhileAButtonIsDown)
{
    auto* a = AddProbe(*Form, "a", {100, 100, 50, 50});
    auto* b = AddProbe(*Form, "b", {200, 100, 50, 50});
    Driver.MouseDown({110, 110});
    EXPECT_TRUE(a->IsCaptured());
    EXPECT_TRUE(Host.WindowOf(*Form)->MouseCaptured());
    Events.clear();
    // Captured moves are logged relative to a's corner at 100,100: 210 - 100 = 110 and 90 - 100 =
    // -10, then 10 - 100 = -90 for the next one.
    Driver.MoveTo({210, 90}); // over b and above a
    Driver.MoveTo({10, 10});
    Driver.MouseUp({10, 10});
    EXPECT_EQ(Events, (Log{"a move 110,-10 left", "a move -90,-90 left", "a up -90,-90", "a mouseleave"}))
        << "no click when released outside, and the hover catches up after the release";
    EXPECT_FALSE(Host.WindowOf(*Form)->MouseCaptured());
    Events.clear();
    // With the capture gone the hover is looked up afresh, so b gets its enter before its first
    // move, at 210 - 200 = 10 and 110 - 100 = 10.
    Driver.MoveTo({210, 110});
    EXPECT_EQ(Events, (Log{"b mouseenter", "b move 10,10"}));
    (void)b;
}

TEST_F(MouseTest, SecondPressCarriesTheDoubleFlagThenDblClick)
{
    AddProbe(*Form, "a", {0, 0, 100, 100});
    Driver.MoveTo({10, 10});
    Events.clear();
    Driver.Click({10, 10});
    // One unit away still counts as the same spot. The second press of the pair gives a dblclick
    // in place of a click, and gives it before the button comes up.
    Driver.Click({11, 10});
    Driver.Click({11, 11}); // a third press is plain again: triple clicks are the viewer's to detect
    EXPECT_EQ(Events,
        (Log{"a enter", "a down 10,10", "a up 10,10", "a click", "a down+double 11,10", "a dblclick", "a up 11,10",
            "a down 11,11", "a up 11,11", "a click"}));
}

TEST_F(MouseTest, PressesTooFarApartInTimeOrSpaceAreNotDouble)
{
    AddProbe(*Form, "a", {0, 0, 100, 100});
    Driver.MoveTo({10, 10});
    Events.clear();
    Driver.Click({10, 10});
    // One past the limit, so this press at the very same point fails on time alone.
    Host.Advance(Host.HostMetrics.DoubleClickTime + 1);
    Driver.Click({10, 10});
    // No time passes before this press; only the 20 units of distance keep it from being double.
    Driver.Click({30, 10});
    for (auto& e : Events)
        EXPECT_EQ(e.find("double"), std::string::npos) << e;
}

TEST_F(MouseTest, HoverEnterAndLeaveFollowThePointer)
{
    auto* a = AddProbe(*Form, "a", {0, 0, 50, 50});
    AddProbe(*a, "inner", {10, 10, 10, 10});
    // Only the parent gets a cursor; inner keeps its own unset, so the check below sees the
    // inherited one.
    a->SetCursor(crIBeam);
    Driver.MoveTo({5, 5});
    // Entering a child counts as leaving its parent: a gets a mouseleave although the pointer is
    // still within its bounds.
    Driver.MoveTo({15, 15});
    EXPECT_EQ(Host.WindowOf(*Form)->Cursor(), crIBeam) << "the inner control inherits its parent's cursor";
    Driver.MoveTo({100, 100});
    Form->HandleMouseLeave();
    EXPECT_EQ(Events,
        (Log{"a mouseenter", "a move 5,5", "a mouseleave", "inner mouseenter", "inner move 5,5", "inner mouseleave"}));
    EXPECT_EQ(Host.WindowOf(*Form)->Cursor(), crDefault);
}

TEST_F(MouseTest, ControlsWithoutHitTestLetThePressThrough)
{
    auto* below = AddProbe(*Form, "below", {0, 0, 100, 100});
    auto* above = AddProbe(*Form, "above", {0, 0, 100, 100});
    // Added last, above lies in front and would take the press if it were hit-tested.
    above->SetHitTest(false);
    Driver.Click({5, 5});
    EXPECT_TRUE(below->IsFocused());
    above->SetHitTest(true);
    // Without this wait the next press at the same point could log as down+double and miss the
    // expected text.
    Host.Advance(1000);
    // Both are brought forward in turn, and the later call wins, so below ends up in front.
    above->BringToFront();
    below->BringToFront();
    Events.clear();
    Driver.MouseDown({5, 5});
    EXPECT_EQ(Events.front(), "below down 5,5") << "the front child is hit first";
    Driver.MouseUp({5, 5});
}

TEST_F(MouseTest, WheelGoesUpTheParentsUntilHandled)
{
    auto* outer = AddProbe(*Form, "outer", {0, 0, 100, 100});
    auto* inner = AddProbe(*outer, "inner", {0, 0, 50, 50});
    int outerDelta = 0;
    bool innerAsked = false;
    // Leaves handled as it is, which is what sends the event on to the parent.
    inner->OnMouseWheel = [&](TObject*, TShiftState, int, bool&) { innerAsked = true; };
    outer->OnMouseWheel = [&](TObject*, TShiftState, int delta, bool& handled) {
        outerDelta = delta;
        handled = true;
    };
    // A notch is 120, so -1.5 notches arrive as -180.
    Driver.Wheel({10, 10}, -1.5f);
    EXPECT_TRUE(innerAsked);
    EXPECT_EQ(outerDelta, -180);
}

TEST_F(MouseTest, RightClickShowsTheNearestPopupMenuAndRunsTheChoice)
{
    auto* panel = AddProbe(*Form, "panel", {0, 0, 200, 200});
    auto* child = AddProbe(*panel, "child", {10, 10, 50, 50});
    auto menu = Make<TPopupMenu>();
    auto* copy = menu->AddItem(Make<TMenuItem>(u"Copy"));
    copy->StyleName = "copy";
    // Inserting at 0 and then at 1 puts both in front of the item added first: Undo, the
    // separator, Copy.
    menu->InsertItem(0, Make<TMenuItem>(u"Undo"));
    menu->InsertItem(1, Make<TMenuItem>(u"-"));
    panel->SetPopupMenu(menu.get());
    int clicks = 0;
    copy->OnClick = [&](TObject*) { ++clicks; };

    TPointF shownAt;
    std::vector<std::u16string> captions;
    // Plays the user's part: the item returned is the one chosen, here index 2, Copy. The menu
    // must report itself as popping for as long as this call runs.
    Host.OnPopupMenu = [&](TPopupMenu& m, TPointF at) -> TMenuItem* {
        shownAt = at;
        for (int i = 0; i < m.ItemsCount(); ++i)
            captions.push_back(m.Items(i)->Text);
        EXPECT_TRUE(m.IsPopping());
        return m.Items(2);
    };
    // Moving the form off the origin tells screen from form coordinates: 300 + 20 = 320 and 200 +
    // 30 = 230.
    Form->SetPosition({300, 200});
    Form->Window()->SetBounds(Form->BoundsRect());
    Driver.Click({20, 30}, mbRight);
    EXPECT_EQ(captions, (std::vector<std::u16string>{u"Undo", u"-", u"Copy"}));
    EXPECT_EQ(shownAt, (TPointF{320, 230}));
    // The menu belongs to panel, but the component it names is the child under the pointer.
    EXPECT_EQ(menu->PopupComponent(), child);
    EXPECT_EQ(clicks, 1);

    copy->Enabled = false;
    Driver.Click({20, 30}, mbRight);
    EXPECT_EQ(clicks, 1) << "a disabled item does nothing";
}

TEST_F(MouseTest, MenuItemsTellWhenTheyAreFreed)
{
    auto menu = Make<TPopupMenu>();
    auto* item = menu->AddItem(Make<TMenuItem>(u"Fix"));
    // The editor is told through the components' free notification.
    struct TListener : TComponent {
        TListener() : TComponent(nullptr) { }
        std::vector<TComponent*> Removed;
        void Notification(TComponent* component, TOperation operation) override
        {
            if (operation == opRemove)
                Removed.push_back(component);
            TComponent::Notification(component, operation);
        }
    };
    auto listener = Make<TListener>();
    item->FreeNotification(listener.get());
    auto& freed = listener->Removed;
    // One item means index 1 is already out of range, and an insert at 3 would leave a gap.
    EXPECT_THROW(menu->Items(1), EListError);
    EXPECT_THROW(menu->InsertItem(3, Make<TMenuItem>()), EListError);
    menu->DeleteItem(item);
    // Runs the pending deletions, so that the notice has gone out before the log is checked. From
    // here on item is only compared as an address.
    DeleteDeferred();
    EXPECT_EQ(freed, (std::vector<TComponent*>{item}));
    EXPECT_EQ(menu->ItemsCount(), 0);
}

} // namespace
} // namespace fw::testing

namespace fw::testing {
namespace {

TEST_F(MouseTest, GesturesGoToTheNearestControlThatTakesThem)
{
    auto* pannable = AddProbe(*Form, "pannable", {0, 0, 200, 200});
    pannable->Touch.InteractiveGestures = {igPan, igLongTap};
    auto* inner = AddProbe(*pannable, "inner", {10, 10, 50, 50});
    inner->Touch.InteractiveGestures = {igDoubleTap};
    std::vector<std::string> seen;
    auto record = [&](TObject* sender, const TGestureEventInfo& info, bool& handled) {
        seen.push_back(static_cast<TProbe*>(sender)->Id + " " + std::to_string(info.GestureID)
            + (info.Flags.Has(gfBegin) ? " begin" : "") + (info.Flags.Has(gfEnd) ? " end" : ""));
        handled = true;
    };
    pannable->OnGesture = record;
    inner->OnGesture = record;

    // Two steps give three calls: begin, one between, end. The end point at y = 300 is below the
    // control's bottom at 200.
    Driver.Pan({20, 20}, {20, 300}, 2); // leaves the control and still reaches it
    // The point is over inner, which lists only the double tap, so the long tap goes to the
    // parent.
    Driver.LongTap({30, 30});
    Driver.DoubleTap({30, 30});
    EXPECT_EQ(seen,
        (std::vector<std::string>{"pannable 260 begin", "pannable 260", "pannable 260 end", "pannable 264 begin end",
            "inner 265 begin end"}));

    // An inner control that does not handle it passes it on to a parent that takes it too.
    pannable->Touch.InteractiveGestures.Include(igDoubleTap);
    // Still lists the gesture but has no handler left, so nothing marks it handled.
    inner->OnGesture = nullptr;
    seen.clear();
    Driver.DoubleTap({30, 30});
    EXPECT_EQ(seen, (std::vector<std::string>{"pannable 265 begin end"}));
}

TEST_F(MouseTest, ATapGoesToTheControlUnderItAtItsLocalPoint)
{
    auto* outer = AddProbe(*Form, "outer", {0, 0, 200, 200});
    auto* inner = AddProbe(*outer, "inner", {10, 20, 50, 50});
    std::vector<std::string> seen;
    auto record = [&](TObject* sender, const TPointF& p) {
        seen.push_back(static_cast<TProbe*>(sender)->Id + " " + Num(p.X) + "," + Num(p.Y));
    };
    outer->OnTap = record;
    inner->OnTap = record;

    // Inner sits at 10,20, so the local point is 15 - 10 = 5 and 30 - 20 = 10. Outer has a handler
    // too but hears nothing of this tap.
    Driver.Tap({15, 30});
    Driver.Tap({100, 100});
    Driver.Tap({300, 300}); // outside every control but the form
    EXPECT_EQ(seen, (std::vector<std::string>{"inner 5,10", "outer 100,100"}));
}

} // namespace
} // namespace fw::testing

namespace fw::testing {
namespace {

TEST_F(MouseTest, AHintShowsAfterThePointerRests)
{
    auto* a = AddProbe(*Form, "a", {0, 0, 50, 50});
    a->Hint = u"Bold";
    a->SetShowHint(true);
    // Has a hint text, but SetShowHint is not called for it.
    AddProbe(*Form, "b", {60, 0, 50, 50})->Hint = u"not shown";
    THeadlessWindow* window = Host.WindowOf(*Form);
    Driver.MoveTo({10, 10});
    // One short of the pause, so the next single step has to bring the hint up.
    Host.Advance(Host.HostMetrics.HintPause - 1);
    EXPECT_TRUE(window->Hint().empty());
    Host.Advance(1);
    EXPECT_EQ(window->Hint(), u"Bold");
    EXPECT_EQ(window->HintPoint(), (TPointF{10, 10}));
    Driver.MoveTo({70, 10});
    EXPECT_TRUE(window->Hint().empty());
    Host.Advance(2000);
    EXPECT_TRUE(window->Hint().empty()) << "b does not show its hint";
    Driver.MoveTo({10, 10});
    // The press comes before the pause has run out, and the whole wait then passes with the button
    // held.
    Driver.MouseDown({10, 10});
    Host.Advance(2000);
    EXPECT_TRUE(window->Hint().empty()) << "not while a button is down";
    Driver.MouseUp({10, 10});
}

} // namespace
} // namespace fw::testing
