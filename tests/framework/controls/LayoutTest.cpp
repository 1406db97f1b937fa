/*
 * Checks how aligned children divide the space of the form, and how a selection point moves when
 * dragged. The first test sets alignments and compares rectangles after a resize and after hiding
 * a child. The second applies a touch style to a selection point and records the positions that
 * its track handlers are given.
 */
#include "ControlsFixture.h"

namespace fw::testing {
namespace {

using LayoutTest = ControlsTest;

TEST_F(LayoutTest, AlignedChildrenShareTheParentInOrder)
{
    Form->Padding = {5, 5, 5, 5};
    auto* top = AddProbe(*Form, "top", {0, 0, 10, 30});
    auto* client = AddProbe(*Form, "client", {0, 0, 10, 10});
    auto* left = AddProbe(*Form, "left", {0, 0, 50, 10});
    auto* bottom = AddProbe(*Form, "bottom", {0, 0, 10, 20});
    // Never aligned, so it keeps its bounds and ignores the padding.
    auto* loose = AddProbe(*Form, "loose", {7, 7, 7, 7});
    // The right margin of 10 moves the client's left edge from 55 to 65.
    left->Margins = {0, 0, 10, 0};
    top->SetAlign(alTop);
    // The client was created second and is aligned before left and bottom, yet it gets what those
    // leave: x from 65 to 395, y from 35 (5 + 30) to 275 (295 - 20).
    client->SetAlign(alClient);
    left->SetAlign(alLeft);
    bottom->SetAlign(alBottom);

    auto bounds = [](TControl* c) { return c->BoundsRect(); };
    EXPECT_EQ(bounds(top), (TRectF{5, 5, 395, 35}));
    EXPECT_EQ(bounds(bottom), (TRectF{5, 275, 395, 295}));
    EXPECT_EQ(bounds(left), (TRectF{5, 35, 55, 275}));
    EXPECT_EQ(bounds(client), (TRectF{65, 35, 395, 275}));
    EXPECT_EQ(bounds(loose), (TRectF{7, 7, 14, 14}));

    Form->HandleResize({200, 100}); // the window was resized
    // Right edge 200 - 5 = 195, bottom edge 100 - 5 - 20 = 75; the top and left strips keep their
    // sizes.
    EXPECT_EQ(bounds(client), (TRectF{65, 35, 195, 75}));
    // A hidden child gives up its strip, so the others move up from 35 to the padding at 5.
    top->SetVisible(false);
    EXPECT_EQ(bounds(client), (TRectF{65, 5, 195, 75}));
    EXPECT_EQ(bounds(left), (TRectF{5, 5, 55, 75}));
}

} // namespace
} // namespace fw::testing

#include "framework/controls/fwSelectionPoint.h"
#include "framework/controls/fwStyle.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwScopeGuard.h"

namespace fw::testing {
namespace {

TEST_F(LayoutTest, ASelectionPointFollowsTheFingerAsTheHandlerAllows)
{
    auto* area = AddProbe(*Form, "area", {0, 0, 300, 200});
    auto* point = area->AddChild(Make<TSelectionPoint>());
    // Selection points are in the styles of touch platforms.
    ScopeGuard restore([previous = Platform()] { SetPlatform(previous); });
    // Changed only after the guard has stored the previous platform, so it is put back even when
    // the assertion below leaves the test early.
    SetPlatform(pfAndroid);
    const TStyleResource* look = FindStyle("memostyle")->Find("leftselectionpoint");
    ASSERT_NE(look, nullptr);
    point->ApplyResource(*look);
    point->SetPoint({100, 50});
    // The bounds are centred on the point: 19 units wide and high, so 9.5 to either side of
    // 100,50.
    EXPECT_EQ(point->BoundsRect(), (TRectF{90.5f, 40.5f, 109.5f, 59.5f}));

    std::vector<std::string> track;
    point->OnTrackPress = [&](TObject*, float& x, float& y) { track.push_back("press " + Num(x) + "," + Num(y)); };
    // The press at 102,52 is 2,2 off the point, and that offset is taken from later positions:
    // 122,66 is reported as 120,64 and 142,80 as 140,78. Setting y through the reference moves the
    // point but not the next report, which is why 78 still follows; the release gives the
    // corrected 140,50.
    point->OnTrack = [&](TObject*, float& x, float& y) {
        track.push_back("track " + Num(x) + "," + Num(y));
        y = 50; // stays on the line
    };
    point->OnTrackRelease = [&](TObject*, float& x, float& y) { track.push_back("release " + Num(x) + "," + Num(y)); };
    Driver.Drag({102, 52}, {142, 80}, 2);
    EXPECT_EQ(track, (std::vector<std::string>{"press 100,50", "track 120,64", "track 140,78", "release 140,50"}));
    EXPECT_EQ(point->Point(), (TPointF{140, 50}));
}

} // namespace
} // namespace fw::testing
