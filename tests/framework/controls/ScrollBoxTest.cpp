/*
 * Checks how a scroll box keeps its view position, its two bars and its content in step, whichever
 * of them is changed first. The fixture puts a large page into a box that logs its change calls,
 * so a test sees both the resulting position and the order of the reports. Wheel, thumb, touch and
 * pan input all end in the same clamped viewport position. Kinetic scrolling is followed by
 * stepping the host's clock.
 */
#include "ControlsFixture.h"

#include "framework/controls/fwScrollBox.h"
#include "framework/controls/fwStyle.h"

namespace fw::testing {
namespace {

/// A box that writes its change members into the log.
class TLoggingBox : public TCustomScrollBox {
    FW_CLASS(TLoggingBox, TCustomScrollBox)

public:
    // Set by the fixture before anything scrolls; the overrides below write through it without a
    // check.
    Log* Events = nullptr;
    bool KeepOutOfContent = false;

protected:
    // Reads the position back from the box, so the log also shows that it is already updated when
    // the call comes.
    void VScrollChange() override { Events->push_back("v " + Num(ViewportPosition().Y)); }
    void HScrollChange() override { Events->push_back("h " + Num(ViewportPosition().X)); }
    void ViewportPositionChange(TPointF oldPosition, TPointF newPosition, bool contentSizeChanged) override
    {
        Events->push_back("viewport " + Num(oldPosition.X) + "," + Num(oldPosition.Y) + " -> " + Num(newPosition.X)
            + "," + Num(newPosition.Y) + (contentSizeChanged ? " resized" : ""));
        Inherited::ViewportPositionChange(oldPosition, newPosition, contentSizeChanged);
    }
    // Answering false makes the child a direct child of the box, which then does not move with the
    // content.
    bool IsAddToContent(TControl& child) const override
    {
        return !KeepOutOfContent && Inherited::IsAddToContent(child);
    }
};

class ScrollBoxTest : public ControlsTest {
protected:
    ScrollBoxTest()
    {
        box = Form->AddChild(Make<TLoggingBox>());
        box->Events = &Events;
        // Each bar takes 16 units: 216 - 16 = 200 and 116 - 16 = 100.
        box->SetBounds(10, 10, 216, 116); // a viewport of 200 x 100 beside the bars
        // The page sets the scroll range: 1000 - 200 = 800 across and 500 - 100 = 400 down.
        page = AddProbe(*box, "page", {0, 0, 1000, 500});
        Events.clear();
    }
    TLoggingBox* box;
    TProbe* page;
};

TEST_F(ScrollBoxTest, BarsFollowTheContentAndClamp)
{
    ASSERT_TRUE(box->VScrollBar() && box->HScrollBar());
    EXPECT_EQ(page->Parent(), box->Content());
    EXPECT_EQ(box->ViewportSize(), (TSizeF{200, 100}));
    EXPECT_EQ(box->VScrollBar()->Max(), 500);
    EXPECT_EQ(box->VScrollBar()->ViewportSize(), 100);
    EXPECT_EQ(box->MaxViewportPosition(), (TPointF{800, 400}));

    // Each axis is clamped on its own: -5 becomes 0, and 1000 becomes 400.
    box->SetViewportPosition({-5, 1000});
    EXPECT_EQ(box->ViewportPosition(), (TPointF{0, 400}));
    EXPECT_EQ(box->VScrollBar()->Value(), 400);
    EXPECT_EQ(page->AbsoluteRect().Top, 10 - 400);

    // A bar's Max is the content's size, yet its value stops one viewport earlier, at 1000 - 200 =
    // 800.
    box->HScrollBar()->SetValue(2000);
    EXPECT_EQ(box->ViewportPosition(), (TPointF{800, 400}));
    // The bar's change is logged ahead of the viewport's, and an axis that did not move logs
    // nothing.
    EXPECT_EQ(Events, (Log{"v 400", "viewport 0,0 -> 0,400", "h 800", "viewport 0,400 -> 800,400"}));
}

TEST_F(ScrollBoxTest, ChangesAreReportedBeforeTheSetterReturns)
{
    box->VScrollBar()->SetValue(30);
    EXPECT_EQ(Events, (Log{"v 30", "viewport 0,0 -> 0,30"}));
    Events.clear();
    box->VScrollBar()->SetValue(30);
    box->ScrollBy(0, 0);
    EXPECT_TRUE(Events.empty()) << "no change, no call";
}

TEST_F(ScrollBoxTest, ContentThatShrinksPullsTheViewBackAndSaysSo)
{
    box->SetViewportPosition({0, 400});
    Events.clear();
    // The largest position is now 250 - 100 = 150, so the view at 400 must come back to it.
    page->SetHeight(250);
    EXPECT_EQ(Events, (Log{"v 150", "viewport 0,400 -> 0,150 resized"}));
    Events.clear();
    // Growing moves nothing, so there is no bar entry, but the new content size is still reported
    // with equal old and new positions.
    page->SetHeight(600);
    EXPECT_EQ(Events, (Log{"viewport 0,150 -> 0,150 resized"}));
    EXPECT_EQ(box->VScrollBar()->Max(), 600);
}

TEST_F(ScrollBoxTest, WheelScrollsAndSaysWhetherItDid)
{
    box->VScrollBar()->SmallChange = 10;
    bool handled = false;
    // Called directly rather than through the driver, so that the test can read handled
    // afterwards.
    box->MouseWheel({}, -120, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(box->ViewportPosition().Y, 30) << "three small changes a notch";
    handled = false;
    // Two notches ask for 60 units up from 30, and the position stops at 0.
    box->MouseWheel({}, 240, handled);
    EXPECT_EQ(box->ViewportPosition().Y, 0);
    handled = false;
    box->MouseWheel({}, 120, handled);
    EXPECT_FALSE(handled) << "at the top already";
    Driver.Wheel({50, 50}, -1, {ssShift});
    EXPECT_EQ(box->ViewportPosition().X, 20) << "Shift turns the wheel horizontal, a tenth of the viewport";
    box->DisableMouseWheel = true;
    Driver.Wheel({50, 50}, -1);
    EXPECT_EQ(box->ViewportPosition().Y, 0);
}

TEST_F(ScrollBoxTest, DraggingTheThumbScrolls)
{
    TScrollBar* bar = box->VScrollBar();
    TRectF thumb = bar->ThumbRect();
    TPointF grip = bar->LocalToAbsolute({bar->Width() / 2, thumb.Top + 2});
    // The thumb's travel is the bar less the thumb itself, so dragging it half that way gives half
    // the range of 400, which is 200.
    float free = bar->Height() - thumb.Height();
    Driver.Drag(grip, {grip.X, grip.Y + free / 2});
    EXPECT_NEAR(box->ViewportPosition().Y, 200, 0.5);
    // A point near the bar's lower end, past the thumb. The click moves on by one viewport of 100,
    // from 200 to 300.
    TPointF track = bar->LocalToAbsolute({bar->Width() / 2, bar->Height() - 2});
    Driver.Click(track);
    EXPECT_NEAR(box->ViewportPosition().Y, 300, 0.5) << "a click on the track pages";
}

TEST_F(ScrollBoxTest, AutoHideAndStylesWithoutBars)
{
    // Smaller than the box both ways, so both bars hide and the viewport takes over their space.
    page->SetSize({150, 80});
    box->SetAutoHide(true);
    EXPECT_FALSE(box->VScrollBar()->Visible());
    EXPECT_FALSE(box->HScrollBar()->Visible());
    EXPECT_EQ(box->ViewportSize(), (TSizeF{216, 116}));
    // 300 exceeds the box's 116 and brings the vertical bar back. The width of 150 still fits in
    // the 200 left beside it.
    page->SetSize({150, 300});
    EXPECT_TRUE(box->VScrollBar()->Visible());
    EXPECT_FALSE(box->HScrollBar()->Visible());

    RegisterStyle({"barless", {}});
    box->SetStyleLookup("barless");
    EXPECT_EQ(box->VScrollBar(), nullptr);
    EXPECT_EQ(box->HScrollBar(), nullptr);
    // The page is 300 high, so 50 is within range and must be kept as it is.
    box->SetViewportPosition({0, 50});
    EXPECT_EQ(box->ViewportPosition().Y, 50) << "the box still scrolls without bars";
    UnregisterStyle("barless");
}

TEST_F(ScrollBoxTest, ChildrenStayOnTheBoxWhenTheBoxSaysSo)
{
    // Must be set before the probe is added, since the parent is chosen at that moment.
    box->KeepOutOfContent = true;
    auto* handle = AddProbe(*box, "handle", {5, 5, 10, 10});
    EXPECT_EQ(handle->Parent(), box);
    box->SetViewportPosition({0, 100});
    // The box's top at 10 plus the handle's own 5.
    EXPECT_EQ(handle->AbsoluteRect().Top, 15) << "it does not scroll";
}

TEST_F(ScrollBoxTest, ContentOutsideTheViewportIsNotHit)
{
    box->SetViewportPosition({0, 100});
    Driver.Click({20, 20});
    EXPECT_NE(std::ranges::find(Events, "page click"), Events.end());
    Events.clear();
    auto* below = AddProbe(*Form, "below", {0, 200, 100, 50});
    // Keeps it behind the box, so the click reaches it only if the page is not hit beyond the
    // box's edge.
    below->SendToBack();
    page->SetHeight(1000); // reaches far below the box
    Host.Advance(1000);
    Driver.Click({20, 210});
    EXPECT_NE(std::ranges::find(Events, "below click"), Events.end());
    EXPECT_EQ(std::ranges::find(Events, "page click"), Events.end());
}

TEST_F(ScrollBoxTest, KineticScrollingRunsOnTheClock)
{
    // A finger moving up 40 units in 40 ms, then lifted: the view goes on and slows down to a halt. The page
    // lets presses through to the box, as a document area does.
    page->SetHitTest(false);
    // The touch flag makes the moves that follow drag the view.
    Driver.MouseDown({100, 100}, mbLeft, {ssTouch});
    for (int i = 1; i <= 4; ++i) {
        Host.Advance(10);
        Driver.MoveTo({100, 100.0f - 10 * i}, {ssTouch});
    }
    Driver.MouseUp({100, 60}, mbLeft, {ssTouch});
    // Until the finger lifts, the view has moved exactly as far as the finger, 100 - 60 = 40.
    EXPECT_EQ(box->ViewportPosition().Y, 40);
    ASSERT_TRUE(box->AniCalculations()->Animating());
    Host.Advance(100);
    float after100 = box->ViewportPosition().Y;
    EXPECT_GT(after100, 100);
    Host.Advance(2000);
    EXPECT_FALSE(box->AniCalculations()->Animating());
    float rest = box->ViewportPosition().Y;
    EXPECT_GT(rest, after100);
    // Once at rest, further time must not move the view.
    Host.Advance(500);
    EXPECT_EQ(box->ViewportPosition().Y, rest);
}

} // namespace
} // namespace fw::testing

namespace fw::testing {
namespace {

TEST_F(ScrollBoxTest, APanDragsTheContentUnlessTheBoxTakesItItself)
{
    // The content follows the finger 40 left and 80 up, so the view position grows by the same
    // amounts.
    Driver.Pan({100, 100}, {60, 20}, 2);
    EXPECT_EQ(box->ViewportPosition(), (TPointF{40, 80}));
    bool asked = false;
    // Marking the gesture handled keeps the box from scrolling; the position stays where the first
    // pan left it.
    box->OnGesture = [&](TObject*, const TGestureEventInfo&, bool& handled) {
        asked = true;
        handled = true;
    };
    Driver.Pan({100, 100}, {100, 50}, 2);
    EXPECT_TRUE(asked);
    EXPECT_EQ(box->ViewportPosition(), (TPointF{40, 80}));
}

} // namespace
} // namespace fw::testing
