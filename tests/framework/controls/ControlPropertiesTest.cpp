// The framework properties that controls publish: anchors, margins and padding, opacity, the transform,
// the touch target, automatic dragging with its highlight, hints from the parent, help topics and streaming.

#include "ControlsFixture.h"

#include "framework/controls/fwMenu.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/streaming/fwFiler.h"

#include <cmath>
#include <string_view>

namespace fw::testing {
namespace {

/// A control that publishes every framework property, as a control of the suite does.
class TPublishedProbe : public TControl {
    FW_CLASS(TPublishedProbe, TControl)

public:
    explicit TPublishedProbe(TComponent* owner = nullptr) : TControl(owner) { }
    static void Publish(Properties<TPublishedProbe>& table)
    {
        PublishControlProperties(table,
            {"Align", "Anchors", "Cursor", "ClipChildren", "ClipParent", "EnableDragHighlight", "Height", "HitTest",
                "Locked", "Margins", "Opacity", "Padding", "Position", "RotationAngle", "RotationCenter", "Scale",
                "Size", "ParentShowHint", "TouchTargetExpansion", "Width", "DragMode", "Enabled", "HelpContext",
                "HelpKeyword", "HelpType", "PopupMenu", "ShowHint", "StyleLookup", "StyleName", "TabOrder", "TabStop",
                "Touch", "Visible"});
    }
};

using ControlPropertiesTest = ControlsTest;

/// Red, green and blue of a pixel.
std::array<int, 3> Rgb(TAlphaColor c)
{
    return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)};
}

TEST_F(ControlPropertiesTest, AnchoredChildrenKeepTheirDistancesWhenTheParentIsResized)
{
    const struct {
        TAnchors anchors;
        TRectF after;
    } cases[] = {
        {AnchorAlign, {20, 10, 60, 30}},
        {{akLeft, akTop, akRight}, {20, 10, 160, 30}},
        {{akRight, akBottom}, {120, 70, 160, 90}},
        {{akLeft, akTop, akRight, akBottom}, {20, 10, 160, 90}},
        {{akTop}, {60, 10, 100, 30}}, // the centre stays at 40 % of the width
        {{}, {60, 34, 100, 54}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Num(c.after.Left) + "," + Num(c.after.Top));
        auto* parent = AddProbe(*Form, "parent", {0, 0, 100, 50});
        auto* child = AddProbe(*parent, "child", {20, 10, 40, 20});
        child->SetAnchors(c.anchors);
        parent->SetSize({200, 110});
        EXPECT_EQ(child->BoundsRect(), c.after);
        // Squeezed to nothing and grown back, the parent finds its child where the child was.
        parent->SetSize({0, 0});
        parent->SetSize({200, 110});
        EXPECT_EQ(child->BoundsRect(), c.after);
        parent->Release();
    }
    // An aligned child follows its alignment, not its anchors.
    auto* parent = AddProbe(*Form, "parent", {0, 0, 100, 50});
    auto* top = AddProbe(*parent, "top", {0, 0, 10, 10});
    top->SetAnchors({akRight, akBottom});
    top->SetAlign(alTop);
    parent->SetSize({200, 110});
    EXPECT_EQ(top->BoundsRect(), (TRectF{0, 0, 200, 10}));
}

TEST_F(ControlPropertiesTest, MarginsAndPaddingSetByNameLayOutTheAlignedChildren)
{
    auto* panel = Form->AddChild(Make<TPublishedProbe>());
    panel->SetBounds(0, 0, 200, 100);
    auto* child = Form->AddChild(Make<TPublishedProbe>());
    child->SetParent(panel);
    child->SetBounds(0, 0, 10, 30);
    child->SetAlign(alTop);
    SetPropValue(*panel, "Padding.Left", 10.0);
    SetPropValue(*panel, "Padding.Top", 5.0);
    SetPropValue(*child, "Margins.Top", 3.0);
    SetPropValue(*child, "Margins.Right", 20.0);
    EXPECT_EQ(child->BoundsRect(), (TRectF{10, 8, 180, 38}));
    EXPECT_EQ(GetPropText(*child, "Margins.Right"), u"20");
    SetPropValue(*child, "Size.Height", 12.0);
    EXPECT_EQ(child->BoundsRect(), (TRectF{10, 8, 180, 20}));
}

TEST_F(ControlPropertiesTest, OpacityBlendsTheControlAndItsChildrenAsOneLayer)
{
    Form->Fill = 0xFFFFFFFF;
    auto* panel = AddProbe(*Form, "panel", {10, 10, 60, 40});
    panel->Color = 0xFFFF0000;
    auto* inner = AddProbe(*panel, "inner", {20, 10, 20, 20});
    inner->Color = 0xFF0000FF;
    panel->SetOpacity(0.5f);
    auto shot = Form->MakeScreenshot();
    auto near = [](std::array<int, 3> a, std::array<int, 3> b) {
        return std::abs(a[0] - b[0]) <= 2 && std::abs(a[1] - b[1]) <= 2 && std::abs(a[2] - b[2]) <= 2;
    };
    EXPECT_TRUE(near(Rgb(shot->Pixel(15, 15)), {255, 128, 128})) << std::hex << shot->Pixel(15, 15);
    // The child covers the panel inside the layer: blue over white, with no red showing through.
    EXPECT_TRUE(near(Rgb(shot->Pixel(35, 25)), {128, 128, 255})) << std::hex << shot->Pixel(35, 25);
    EXPECT_EQ(Rgb(shot->Pixel(5, 5)), (std::array<int, 3>{255, 255, 255}));
    panel->SetOpacity(0);
    EXPECT_EQ(Rgb(Form->MakeScreenshot()->Pixel(15, 15)), (std::array<int, 3>{255, 255, 255}));
    panel->SetOpacity(7); // held to 1
    EXPECT_EQ(panel->Opacity(), 1);
}

TEST_F(ControlPropertiesTest, ATurnedAndScaledControlPaintsAndTakesTheMouseWhereItShows)
{
    Form->Fill = 0xFFFFFFFF;
    // 100 x 20 about its middle (100, 60): a quarter turn makes it 20 wide and 100 high.
    auto* bar = AddProbe(*Form, "bar", {50, 50, 100, 20});
    bar->Color = 0xFF00FF00;
    bar->SetRotationAngle(90);
    EXPECT_EQ(Rgb(Form->MakeScreenshot()->Pixel(100, 20)), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(Rgb(Form->MakeScreenshot()->Pixel(60, 60)), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(Form->ObjectAtPoint({100, 20}), bar);
    EXPECT_NE(Form->ObjectAtPoint({60, 60}), bar);
    const TPointF local = bar->AbsoluteToLocal({100, 20});
    EXPECT_NEAR(local.X, 10, 1e-3);
    EXPECT_NEAR(local.Y, 10, 1e-3);
    Driver.Click({100, 20});
    EXPECT_NE(
        std::ranges::find_if(Events, [](const std::string& e) { return e.starts_with("bar down 10"); }), Events.end());

    // Scaled from its top left corner, without a turn.
    bar->SetRotationAngle(0);
    bar->SetScalePoint({2, 2});
    EXPECT_EQ(bar->AbsoluteRect(), (TRectF{50, 50, 250, 90}));
    EXPECT_EQ(Form->ObjectAtPoint({240, 85}), bar);
    EXPECT_EQ(bar->AbsoluteToLocal({240, 85}), (TPointF{95, 17.5f}));
    EXPECT_EQ(Rgb(Form->MakeScreenshot()->Pixel(240, 85)), (std::array<int, 3>{0, 255, 0}));

    // Turned inside a clipping parent, it takes the mouse only where the parent shows it.
    auto* frame = AddProbe(*Form, "frame", {0, 0, 100, 100});
    frame->ClipChildren = true;
    auto* diamond = AddProbe(*frame, "diamond", {50, 50, 100, 100});
    diamond->SetRotationAngle(45);
    EXPECT_EQ(Form->ObjectAtPoint({95, 60}), diamond);
    EXPECT_NE(Form->ObjectAtPoint({105, 60}), diamond) << "inside the diamond, outside the frame";
}

TEST_F(ControlPropertiesTest, TouchTargetExpansionWidensWhereTheControlIsHit)
{
    auto* small = AddProbe(*Form, "small", {100, 100, 10, 10});
    EXPECT_NE(Form->ObjectAtPoint({97, 105}), small);
    small->TouchTargetExpansion = {5, 0, 0, 5};
    EXPECT_EQ(Form->ObjectAtPoint({97, 105}), small);
    EXPECT_EQ(Form->ObjectAtPoint({105, 113}), small);
    EXPECT_NE(Form->ObjectAtPoint({112, 105}), small) << "only the sides that grow";
}

TEST_F(ControlPropertiesTest, DragModeAutomaticDragsTheControlAndTheTargetIsHighlighted)
{
    auto* source = AddProbe(*Form, "source", {0, 0, 100, 100});
    auto* target = AddProbe(*Form, "target", {100, 0, 100, 100});
    Driver.MouseDown({50, 50});
    Driver.MouseUp({50, 50});
    EXPECT_EQ(Host.CurrentDrag(), nullptr) << "dmManual starts nothing";

    source->DragMode = dmAutomatic;
    Host.Advance(1000); // not the second press of a double click
    Events.clear();
    Driver.MouseDown({50, 50});
    ASSERT_NE(Host.CurrentDrag(), nullptr);
    EXPECT_EQ(Host.CurrentDrag()->Source.Get(), source);
    ASSERT_NE(Host.CurrentDrag()->Bitmap(), nullptr);
    EXPECT_EQ(Host.CurrentDrag()->Bitmap()->Width(), 100);
    const TDragObject data = *Host.CurrentDrag();
    Driver.DragOver(data, {150, 50});
    EXPECT_TRUE(target->IsDragHighlighted());
    Driver.DragOver(data, {50, 50});
    EXPECT_FALSE(target->IsDragHighlighted()) << "a target that the drag left is plain again";
    EXPECT_TRUE(source->IsDragHighlighted());
    target->EnableDragHighlight = false;
    EXPECT_EQ(Driver.DropCurrentDrag({150, 50}), doCopy);
    EXPECT_FALSE(target->IsDragHighlighted());
    EXPECT_FALSE(source->IsDragHighlighted());
    EXPECT_EQ(Events.back(), "source dragend");
}

TEST_F(ControlPropertiesTest, HintsFollowTheParentUntilTheControlSaysOtherwise)
{
    auto* panel = AddProbe(*Form, "panel", {0, 0, 100, 100});
    auto* child = AddProbe(*panel, "child", {10, 10, 20, 20});
    EXPECT_FALSE(child->ShowHint());
    panel->SetShowHint(true);
    EXPECT_TRUE(child->ShowHint());
    child->SetShowHint(false);
    EXPECT_FALSE(child->ParentShowHint());
    EXPECT_FALSE(child->ShowHint());
    child->SetParentShowHint(true);
    EXPECT_TRUE(child->ShowHint());
}

TEST_F(ControlPropertiesTest, F1AsksForTheTopicOfTheFocusedControlOrOfItsParent)
{
    auto* panel = AddProbe(*Form, "panel", {0, 0, 100, 100});
    auto* child = AddProbe(*panel, "child", {10, 10, 20, 20});
    Form->Show();
    child->SetFocus();
    Driver.Press(vk::F1);
    EXPECT_TRUE(Host.HelpRequests.empty()) << "no topic anywhere";
    panel->HelpType = htKeyword;
    panel->HelpKeyword = u"panels";
    child->HelpContext = 12;
    Driver.Press(vk::F1);
    ASSERT_EQ(Host.HelpRequests.size(), 1u);
    EXPECT_EQ(Host.HelpRequests[0].Type, htContext);
    EXPECT_EQ(Host.HelpRequests[0].Context, 12);
    child->HelpContext = 0;
    Driver.Press(vk::F1);
    ASSERT_EQ(Host.HelpRequests.size(), 2u);
    EXPECT_EQ(Host.HelpRequests[1].Type, htKeyword);
    EXPECT_EQ(Host.HelpRequests[1].Keyword, u"panels");
    child->Consumes = {vk::F1};
    Driver.Press(vk::F1);
    EXPECT_EQ(Host.HelpRequests.size(), 2u) << "a control that takes F1 itself";
}

TEST_F(ControlPropertiesTest, ClipParentKeepsTheParentFromPaintingUnderTheControl)
{
    Form->Fill = 0xFFFFFFFF;
    auto* panel = AddProbe(*Form, "panel", {0, 0, 100, 100});
    panel->Color = 0xFFFF0000;
    auto* window = AddProbe(*panel, "window", {20, 20, 30, 30});
    EXPECT_EQ(Rgb(Form->MakeScreenshot()->Pixel(30, 30)), (std::array<int, 3>{255, 0, 0}));
    window->ClipParent = true;
    EXPECT_EQ(Rgb(Form->MakeScreenshot()->Pixel(30, 30)), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(Rgb(Form->MakeScreenshot()->Pixel(10, 10)), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(ControlPropertiesTest, FrameworkPropertiesStreamWhenTheyDifferFromTheirDefaults)
{
    RegisterClass<TPublishedProbe>();
    auto write = [](TComponent& root) {
        TMemoryStream stream;
        TWriter(stream).WriteRootComponent(root);
        return std::string(reinterpret_cast<const char*>(stream.Memory()), std::size_t(stream.Size()));
    };
    auto root = Make<TForm>();
    root->SetName(u"Root");
    auto* probe = MakeComponent<TPublishedProbe>(*root);
    probe->SetName(u"Probe");
    probe->SetParent(root.get());
    probe->SetBounds(1, 2, 30, 40);
    const std::string plain = write(*root);
    for (std::string_view name : {"Anchors", "Opacity", "RotationAngle", "Margins.", "Touch.", "DragMode", "HelpType",
             "ParentShowHint", "EnableDragHighlight", "PopupMenu", "Scale.", "Locked"})
        EXPECT_EQ(plain.find(name), std::string::npos) << name;

    auto* menu = MakeComponent<TPopupMenu>(*root);
    menu->SetName(u"Menu");
    probe->SetAnchors({akLeft, akRight});
    probe->SetOpacity(0.25f);
    probe->SetRotationAngle(30);
    probe->SetScalePoint({2, 1});
    probe->Margins = {1, 2, 3, 4};
    probe->DragMode = dmAutomatic;
    probe->HelpType = htKeyword;
    probe->HelpKeyword = u"probe";
    probe->SetShowHint(true);
    probe->EnableDragHighlight = false;
    probe->StyleName = "probestyle";
    probe->Locked = true;
    probe->Touch.InteractiveGestures = {igZoom};
    probe->SetPopupMenu(menu);
    TMemoryStream stream;
    TWriter(stream).WriteRootComponent(*root);
    stream.SetPosition(0);
    auto copy = Make<TForm>();
    // Menus are not children of the form: the copy has its own, which the reference finds by name.
    MakeComponent<TPopupMenu>(*copy)->SetName(u"Menu");
    TReader(stream).ReadRootComponent(*copy);
    auto* back = dynamic_cast<TPublishedProbe*>(copy->FindComponent(u"Probe"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Anchors(), (TAnchors{akLeft, akRight}));
    EXPECT_EQ(back->Opacity(), 0.25f);
    EXPECT_EQ(back->RotationAngle(), 30);
    EXPECT_EQ(back->ScalePoint(), (TPointF{2, 1}));
    EXPECT_EQ(back->Margins, (TBounds{1, 2, 3, 4}));
    EXPECT_EQ(back->DragMode, dmAutomatic);
    EXPECT_EQ(back->HelpType, htKeyword);
    EXPECT_EQ(back->HelpKeyword, u"probe");
    EXPECT_TRUE(back->ShowHint());
    EXPECT_FALSE(back->ParentShowHint());
    EXPECT_FALSE(back->EnableDragHighlight);
    EXPECT_EQ(back->StyleName, "probestyle");
    EXPECT_TRUE(back->Locked);
    EXPECT_EQ(copy->FindStyledChild("PROBESTYLE"), back);
    EXPECT_EQ(back->Touch.InteractiveGestures, (TInteractiveGestures{igZoom}));
    EXPECT_EQ(back->PopupMenu(), copy->FindComponent(u"Menu"));
    EXPECT_EQ(back->BoundsRect().Width(), 30);
}

} // namespace
} // namespace fw::testing
