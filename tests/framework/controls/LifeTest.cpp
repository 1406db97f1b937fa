/*
 * Checks that timers, controls and forms can go away at awkward moments, such as inside their own
 * handlers, without leaving links, focus, capture or running timers behind. Time moves just when a
 * test calls Host.Advance, so ticks are exact. Weak references show when an object counts as gone,
 * which may be earlier than its memory is freed. Two further tests cover the measuring canvas and
 * held repaints.
 */
#include "ControlsFixture.h"

#include "framework/controls/fwTimer.h"

namespace fw::testing {
namespace {

using LifeTest = ControlsTest;

TEST_F(LifeTest, TimersFireAsTheClockPassesThem)
{
    std::vector<std::string> ticks;
    auto slow = Make<TTimer>();
    slow->SetInterval(100);
    slow->OnTimer = [&](TObject*) { ticks.push_back("slow " + std::to_string(Host.TickCount())); };
    auto fast = Make<TTimer>();
    fast->SetInterval(40);
    fast->OnTimer = [&](TObject*) { ticks.push_back("fast " + std::to_string(Host.TickCount())); };

    // One call can pass several due times, and the clock reads the due time during each tick: 40
    // and 80 here, not 99. The next millisecond brings the slow timer to 100.
    Host.Advance(99);
    Host.Advance(1);
    EXPECT_EQ(ticks, (std::vector<std::string>{"fast 40", "fast 80", "slow 100"}));

    ticks.clear();
    fast->SetEnabled(false);
    slow->SetInterval(30); // starts counting again from now
    Host.Advance(60);
    EXPECT_EQ(ticks, (std::vector<std::string>{"slow 130", "slow 160"}));

    ticks.clear();
    // An interval of 0 stops a timer that still exists, while fast stops by being destroyed;
    // neither counts as running afterwards.
    slow->SetInterval(0);
    fast.reset();
    Host.Advance(500);
    EXPECT_TRUE(ticks.empty());
    EXPECT_EQ(Host.RunningTimers(), 0);
}

TEST_F(LifeTest, ATimerFreedFromItsOwnHandlerStops)
{
    int ticks = 0;
    auto timer = Make<TTimer>();
    timer->SetInterval(10);
    timer->OnTimer = [&](TObject*) {
        // Counted before the timer is given away. The move empties the test's pointer at once, and
        // of the ten ticks that fit in 100 ms just this one happens.
        ++ticks;
        DeleteLater(std::move(timer));
    };
    Host.Advance(100);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(timer, nullptr);

    // Resetting the owner from the handler is survived too: the tick touches nothing afterwards.
    auto other = Make<TTimer>();
    other->SetInterval(10);
    other->OnTimer = [&](TObject*) {
        ++ticks;
        other.reset();
    };
    Host.Advance(100);
    EXPECT_EQ(ticks, 2);

    // The handler itself outlives its timer until it returns.
    auto last = Make<TTimer>();
    last->SetInterval(10);
    // The captured string is read after the timer is reset. Its five letters bring the count from
    // 2 to 7, which shows that the captures were still alive.
    last->OnTimer = [&, note = std::string("after")](TObject*) {
        last.reset();
        ticks += static_cast<int>(note.size());
    };
    Host.Advance(100);
    EXPECT_EQ(ticks, 7);
}

TEST_F(LifeTest, AControlThatReleasesItselfInItsOwnClick)
{
    auto* button = AddProbe(*Form, "button", {10, 10, 50, 20});
    // Turns empty as soon as the control is disposed, even though its memory stays until the
    // handler returns.
    Weak<TControl> weak(button);
    bool disposedInHandler = false;
    button->OnClick = [&](TObject* sender) {
        static_cast<TControl*>(sender)->Release();
        disposedInHandler = !weak;
        // The sender's memory is still there until the handler returns.
        EXPECT_EQ(static_cast<TProbe*>(sender)->Id, "button");
    };
    Driver.Click({20, 20});
    EXPECT_TRUE(disposedInHandler) << "disposed at once";
    EXPECT_EQ(Form->ChildrenCount(), 0);
    EXPECT_EQ(Form->Hovered(), Form.get()) << "the hover moved on to what is left";
    // A copy, because Events goes on recording and is compared with it after further input.
    Log once = Events;
    EXPECT_EQ(once,
        (Log{"button mouseenter", "button enter", "button down 10,10", "button up 10,10", "button click",
            "button exit"}));
    Driver.MoveTo({21, 21});
    Driver.Click({20, 20});
    EXPECT_EQ(Events, once) << "nothing more reached it";
}

TEST_F(LifeTest, AControlFreedWhileItHoldsTheMouse)
{
    auto* a = AddProbe(*Form, "a", {0, 0, 50, 50});
    // Released in the middle of a press, so the form and its window both have to let go of the
    // mouse, and the later move and up must not reach the old control.
    a->OnMouseDown
        = [](TObject* sender, TMouseButton, TShiftState, float, float) { static_cast<TControl*>(sender)->Release(); };
    Driver.MouseDown({5, 5});
    EXPECT_EQ(Form->Captured(), nullptr);
    Driver.MoveTo({60, 60});
    Driver.MouseUp({60, 60});
    EXPECT_FALSE(Host.WindowOf(*Form)->MouseCaptured());
}

TEST_F(LifeTest, ParentsAndChildrenKeepTheirLinksValid)
{
    auto* panel = AddProbe(*Form, "panel", {0, 0, 100, 100});
    auto loose = Make<TProbe>();
    // SetParent links the probe without taking ownership, whereas AddProbe hands ownership to the
    // panel. The two therefore fare differently when the panel goes.
    loose->SetParent(panel);
    auto* owned = AddProbe(*panel, "owned", {0, 0, 10, 10});
    Weak<TControl> ownedWeak(owned);
    // Moving a parent into its own child would make a cycle, so it throws and the tree stays as it
    // was.
    EXPECT_THROW(panel->SetParent(owned), Exception);

    panel->Release();
    DeleteDeferred();
    EXPECT_FALSE(ownedWeak) << "owned children go with their parent";
    EXPECT_EQ(loose->Parent(), nullptr) << "others only lose it";

    auto second = Make<TProbe>();
    loose->SetParent(second.get());
    // A child destroyed by its owner takes itself out of its parent's list.
    loose.reset();
    EXPECT_EQ(second->ChildrenCount(), 0);
}

TEST_F(LifeTest, OutsideAPaintControlsMeasureOnTheTextEnginesCanvas)
{
    // That canvas holds a font, so the text engine owns it and frees it before its own faces at exit.
    auto loose = Make<TProbe>();
    auto* placed = AddProbe(*Form, "placed", {0, 0, 10, 10});
    // Compared by address: a control without a parent and one on a form both get the same shared
    // canvas.
    EXPECT_EQ(&loose->Canvas(), &MeasuringCanvas());
    EXPECT_EQ(&placed->Canvas(), &MeasuringCanvas());
    EXPECT_EQ(MeasuringCanvas().Scale(), 1) << "one unit to a pixel";
}

TEST_F(LifeTest, RepaintsAreHeldBetweenBeginAndEndUpdate)
{
    auto* a = AddProbe(*Form, "a", {10, 10, 50, 50});
    THeadlessWindow* window = Host.WindowOf(*Form);
    // Takes and clears what the setup left invalid, so the checks below see new repaints alone.
    window->TakeInvalid();
    Form->BeginUpdate();
    a->Repaint();
    a->SetPosition({20, 20});
    EXPECT_TRUE(window->Invalid().IsEmpty());
    Form->EndUpdate();
    EXPECT_EQ(window->Invalid(), (TRectF{0, 0, 400, 300})) << "one repaint of the form";
    window->TakeInvalid();
    a->Repaint();
    // The probe now stands at 20,20 and is 50 by 50, so its own rectangle ends at 70,70.
    EXPECT_EQ(window->TakeInvalid(), (TRectF{20, 20, 70, 70}));
}

} // namespace
} // namespace fw::testing

namespace fw::testing {
namespace {

TEST_F(LifeTest, AFormThatClosesWithFreeGoesOnceTheClickIsOver)
{
    auto owner = Make<TComponent>(nullptr);
    // Owned by the component, not by a smart pointer here, so closing with caFree has to remove it
    // from its owner too.
    auto* dialog = MakeComponent<TForm>(*owner);
    dialog->SetBounds(0, 0, 100, 100);
    Weak<TForm> weak(dialog);
    // The fixture's own driver is bound to Form, so the second form needs one of its own.
    THeadlessDriver driver(Host, *dialog);
    auto* button = AddProbe(*dialog, "close", {0, 0, 50, 50});
    bool canClose = false;
    dialog->OnCloseQuery = [&](TObject*, bool& can) { can = canClose; };
    dialog->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    button->OnClick = [&](TObject*) { dialog->Close(); };
    driver.Click({10, 10});
    EXPECT_TRUE(weak) << "the query said no";
    canClose = true;
    driver.Click({10, 10}); // a double click by now, which does not click
    // Moves the clock past the double click time, so the next press counts as a fresh click.
    Host.Advance(1000);
    driver.Click({10, 10});
    EXPECT_FALSE(weak);
    EXPECT_EQ(owner->ComponentCount(), 0);
}

} // namespace
} // namespace fw::testing
