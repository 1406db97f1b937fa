/*
 * Checks which control holds the keyboard focus after Tab, clicks, direct SetFocus calls, hiding
 * and removal. The fixture builds a small tree whose tab order differs from its creation order,
 * and the tests read the result through FocusedId or the event log.
 */
#include "ControlsFixture.h"

namespace fw::testing {
namespace {

class FocusTest : public ControlsTest {
protected:
    // a (order 2), panel (order 1) holding c (order 1) and b (order 0), d (order 3, disabled), e (hidden).
    FocusTest()
    {
        // Created as a, panel, c, b but numbered so that the walk is b, c, a. A walk in creation
        // order would therefore fail the test.
        a = AddProbe(*Form, "a", {0, 0, 50, 20});
        a->TabOrder = 2;
        panel = AddProbe(*Form, "panel", {0, 50, 200, 100});
        // The panel is no stop itself, yet its order 1 places its children, b then c, ahead of a.
        panel->CanFocus = false;
        panel->TabOrder = 1;
        c = AddProbe(*panel, "c", {0, 0, 50, 20});
        c->TabOrder = 1;
        b = AddProbe(*panel, "b", {60, 0, 50, 20});
        b->TabOrder = 0;
        d = AddProbe(*Form, "d", {0, 200, 50, 20});
        d->TabOrder = 3;
        d->SetEnabled(false);
        e = AddProbe(*Form, "e", {100, 200, 50, 20});
        e->TabOrder = 4;
        e->SetVisible(false);
    }

    std::string FocusedId() const
    {
        // The cast gives null both for no focus and for a focused control that is not a probe;
        // both read as "none".
        auto* probe = dynamic_cast<TProbe*>(Form->Focused());
        return probe ? probe->Id : "none";
    }

    TProbe *a, *panel, *b, *c, *d, *e;
};

TEST_F(FocusTest, TabWalksTheTabOrderBothWaysAndWraps)
{
    std::vector<std::string> forward;
    // Nothing has the focus at first, so the first press lands on b. The fourth wraps back to b,
    // past the disabled d and the hidden e.
    for (int i = 0; i < 4; ++i) {
        Driver.Press(vk::Tab);
        forward.push_back(FocusedId());
    }
    EXPECT_EQ(forward, (std::vector<std::string>{"b", "c", "a", "b"}));

    std::vector<std::string> backward;
    for (int i = 0; i < 3; ++i) {
        Driver.Press(vk::Tab, {ssShift});
        backward.push_back(FocusedId());
    }
    EXPECT_EQ(backward, (std::vector<std::string>{"a", "c", "b"}));
}

TEST_F(FocusTest, EnterAndExitComeInPairsInOrder)
{
    a->SetFocus();
    b->SetFocus();
    // The panel starts at y 50 and c at its corner, so form point 5,55 is 5,5 inside c.
    Driver.Click({5, 55}); // c
    EXPECT_EQ(Events,
        (Log{
            "a enter", "a exit", "b enter", "c mouseenter", "b exit", "c enter", "c down 5,5", "c up 5,5", "c click"}));
}

TEST_F(FocusTest, TabThatTheControlConsumesStaysThere)
{
    b->SetFocus();
    b->Consumes = {vk::Tab};
    Driver.Press(vk::Tab);
    EXPECT_EQ(FocusedId(), "b");
    Driver.Press(vk::Tab, {ssCtrl});
    EXPECT_EQ(FocusedId(), "b") << "Ctrl+Tab is left to the control";
}

TEST_F(FocusTest, FocusLeavesControlsThatCannotHaveIt)
{
    // Focusing a disabled or hidden control is ignored rather than an error.
    d->SetFocus();
    e->SetFocus();
    EXPECT_EQ(Form->Focused(), nullptr);

    c->SetFocus();
    // Drops the enter line, so the log holds just what hiding the parent causes.
    Events.clear();
    panel->SetVisible(false);
    EXPECT_EQ(Form->Focused(), nullptr);
    EXPECT_EQ(Events, (Log{"c exit"}));

    panel->SetVisible(true);
    b->SetFocus();
    // Ownership passes to the caller, so b is still alive here and has to lose the focus by being
    // removed, not by being destroyed.
    Owned<TControl> gone = panel->ExtractChild(b);
    EXPECT_EQ(Form->Focused(), nullptr);
    EXPECT_FALSE(gone->IsFocused());
}

TEST_F(FocusTest, ClickOnAPlainChildFocusesItsNearestFocusableParent)
{
    auto* label = AddProbe(*c, "label", {0, 0, 10, 10});
    label->CanFocus = false;
    // Lands at 2,2 inside the label, which lies at the corner of c.
    Driver.Click({2, 52});
    EXPECT_EQ(FocusedId(), "c");
}

} // namespace
} // namespace fw::testing
