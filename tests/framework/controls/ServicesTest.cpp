/*
 * Exercises what controls ask of their host: the clipboard, drag and drop, popups, dialogs, the
 * beep and the font list. The headless host plays the desktop's part, and a test steers it through
 * callbacks or looks at what it recorded. Drags run through the driver, and probes log what they
 * hear, which fixes the order of enter, over, leave and drop.
 */
#include "ControlsFixture.h"

#include "framework/controls/fwClipboard.h"
#include "framework/controls/fwDialogs.h"
#include "framework/controls/fwPopup.h"

namespace fw::testing {
namespace {

using ServicesTest = ControlsTest;

TEST_F(ServicesTest, ClipboardOffersSeveralFormatsAtOnce)
{
    TBitmap image(2, 2);
    image.Clear(0xFF00FF00);
    const TClipboardItem first[] = {{"text/plain;charset=utf-8", "abc"}, {"text/rtf", "{\\rtf1 abc}"}};
    // Texts and image go in with one call, as a second call would replace the first offer.
    ClipboardSet(first, &image);
    EXPECT_TRUE(ClipboardHasFormat("text/rtf"));
    EXPECT_EQ(ClipboardData("text/plain;charset=utf-8"), "abc");
    ASSERT_TRUE(ClipboardHasImage());
    EXPECT_EQ(ClipboardImage()->Pixel(1, 1), 0xFF00FF00);

    // The next offer replaces everything, image included.
    const TClipboardItem second[] = {{"application/qxf", std::string("\0\1", 2)}};
    ClipboardSet(second);
    EXPECT_FALSE(ClipboardHasFormat("text/rtf"));
    EXPECT_FALSE(ClipboardHasImage());
    EXPECT_EQ(ClipboardImage(), nullptr);
    EXPECT_EQ(ClipboardData("application/qxf"), std::string("\0\1", 2));
    // A format that is not on offer gives no value, which differs from an empty text.
    EXPECT_EQ(ClipboardData("text/html"), std::nullopt);
}

TEST_F(ServicesTest, DropFollowsOverWithoutALeave)
{
    auto* a = AddProbe(*Form, "a", {0, 0, 100, 100});
    AddProbe(*Form, "b", {100, 0, 100, 100});
    TDragObject data;
    data.Data = UnicodeString(u"moved");
    Driver.DragEnter(data, {10, 10});
    EXPECT_EQ(Driver.DragOver(data, {20, 10}), doCopy);
    // Crossing into b makes three entries from one call: a's leave, b's enter, b's over at 120 -
    // 100 = 20.
    Driver.DragOver(data, {120, 10});
    Driver.DragDrop(data, {130, 20});
    // The drop already ended b's part, so a is entered without a leave for b.
    Driver.DragOver(data, {10, 10});
    Driver.DragLeave();
    EXPECT_EQ(Events,
        (Log{"a dragenter 10,10", "a dragover 20,10", "a dragleave", "b dragenter 20,10", "b dragover 20,10",
            "b drop 30,20 moved", "a dragenter 10,10", "a dragover 10,10", "a dragleave"}));

    // With no target, the operation is none.
    a->SetVisible(false);
    // With a hidden and the form itself not hit-tested, nothing is left under the point.
    Form->SetHitTest(false);
    EXPECT_EQ(Driver.DragOver(data, {10, 10}), doNone);
}

TEST_F(ServicesTest, ADragStartedHereEndsAtTheSource)
{
    auto* source = AddProbe(*Form, "source", {0, 0, 100, 100});
    AddProbe(*Form, "target", {100, 0, 100, 100});
    TDragObject data;
    data.Files = {u"/tmp/a.png"};
    BeginDragDrop(*source, std::move(data));
    ASSERT_NE(Host.CurrentDrag(), nullptr);
    // The test never fills in Source; BeginDragDrop sets it from its first argument.
    EXPECT_EQ(Host.CurrentDrag()->Source.Get(), source);
    EXPECT_EQ(Host.CurrentDrag()->Files.size(), 1u);
    // One call runs enter, over and drop on the target and then tells the source that the drag is
    // over.
    EXPECT_EQ(Driver.DropCurrentDrag({150, 50}), doCopy);
    EXPECT_EQ(Events, (Log{"target dragenter 50,50", "target dragover 50,50", "target drop 50,50", "source dragend"}));
    EXPECT_EQ(Host.CurrentDrag(), nullptr);
}

TEST_F(ServicesTest, ThePressThatStartedADragEndsWithIt)
{
    // A host's drag takes the release of the button: the source keeps no capture, and the next press goes
    // where the pointer is.
    auto* source = AddProbe(*Form, "source", {0, 0, 100, 100});
    AddProbe(*Form, "other", {100, 0, 100, 100});
    // Starts the drag from inside the press, while the source is about to hold the capture.
    source->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, float, float) {
        TDragObject data;
        data.Data = UnicodeString(u"x");
        BeginDragDrop(*source, std::move(data));
    };
    Driver.MouseDown({10, 10});
    // No MouseUp follows the drop, so ending the drag has to release the capture.
    Driver.DropCurrentDrag({150, 50});
    EXPECT_EQ(Form->Captured(), nullptr);
    EXPECT_FALSE(Host.WindowOf(*Form)->MouseCaptured());
    Events.clear();
    // Hover moves over first, then focus, and only then does the press arrive.
    Driver.Click({150, 50});
    EXPECT_EQ(Events,
        (Log{"source mouseleave", "other mouseenter", "source exit", "other enter", "other down 50,50",
            "other up 50,50", "other click"}));
}

TEST_F(ServicesTest, APopupOpensNextToItsTargetAndClosesOnAPressOutside)
{
    auto* target = AddProbe(*Form, "target", {50, 40, 100, 20});
    auto popup = Make<TPopup>();
    popup->SetSize({80, 60});
    popup->SetPlacementTarget(target);
    int closed = 0;
    popup->OnClosePopup = [&](TObject*) { ++closed; };

    // Target 50,40 sized 100 x 20, popup 80 x 60. Below: 40 + 20 = 60. Above: 40 - 60 = -20.
    // Right: 50 + 100 = 150. Centred: 50 + (100 - 80) / 2 = 60 and 40 + (20 - 60) / 2 = 20.
    const std::pair<TPlacement, TPointF> placements[] = {{plBottom, {50, 60}}, {plTop, {50, -20}}, {plRight, {150, 40}},
        {plCenter, {60, 20}}, {plBottomCenter, {60, 60}}};
    for (auto [placement, expected] : placements) {
        popup->Placement = placement;
        EXPECT_EQ(popup->PlacedPosition(), expected) << int(placement);
    }
    popup->Placement = plBottom;
    // Added to the place under the target: 50 + 5 = 55 and 60 + 2 = 62.
    popup->PlacementOffset = {5, 2};
    auto* item = AddProbe(*popup, "item", {0, 0, 80, 20});
    popup->Popup();
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->Position(), (TPointF{55, 62}));
    EXPECT_EQ(Form->Child(Form->ChildrenCount() - 1), popup.get()) << "in front";
    // Inside the popup, whose item spans 62 to 82 in height, so the popup stays open and the item
    // takes the focus.
    Driver.Click({60, 65});
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_TRUE(item->IsFocused());
    // Outside the popup, which closes it once and takes the focus from the item within.
    Driver.Click({300, 250});
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(item->IsFocused());
}

TEST_F(ServicesTest, DialogsAnswerThroughTheHost)
{
    EXPECT_EQ(MessageDialog(u"Sure?", mtConfirmation, {mbYes, mbNo}, mbYes), mrYes) << "unanswered: the default";
    std::u16string asked;
    Host.OnMessageDialog = [&](UnicodeView message, TMsgDlgType, TMsgDlgButtons buttons, TMsgDlgBtn) {
        asked = message;
        return buttons.Has(mbCancel) ? mrCancel : mrNo;
    };
    EXPECT_EQ(MessageDialog(u"Save?", mtConfirmation, {mbYes, mbNo, mbCancel}, mbYes), mrCancel);
    EXPECT_EQ(asked, u"Save?");

    const UnicodeString prompts[] = {u"Name", u"Age"};
    std::vector<UnicodeString> values{u"Ann", u"7"};
    EXPECT_FALSE(InputQuery(u"Who", prompts, values)) << "unanswered: cancelled";
    // The answers are written into the vector passed in, and true accepts them.
    Host.OnInputQuery = [](UnicodeView, std::span<const UnicodeString>, std::vector<UnicodeString>& v) {
        v[1] = u"8";
        return true;
    };
    EXPECT_TRUE(InputQuery(u"Who", prompts, values));
    EXPECT_EQ(values[1], u"8");

    Beep();
    EXPECT_EQ(Host.BeepCount(), 1);
    auto families = FontFamilies();
    EXPECT_FALSE(families.empty());
    EXPECT_TRUE(std::ranges::is_sorted(families));
}

} // namespace
} // namespace fw::testing
