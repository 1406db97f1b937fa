/*
 * Checks what the shape control draws and when it asks to be redrawn, by reading pixels of a
 * rendered form instead of the control's own state. The fixture puts one control on a white form
 * shown in the headless host. The tests set properties, render the form and compare single pixels
 * with the fill, the background or the white of the form. Requests to repaint are read from the
 * invalid region of the form's window.
 */
#include "report/visuals/fmxQXReportShapeComponent.h"

#include "hosts/headless/fwHeadlessDriver.h"
#include "hosts/headless/fwHeadlessHost.h"

#include "foundation/fmxQXColorFuncs.h"
#include "framework/drawing/fwBitmap.h"

#include <gtest/gtest.h>

using namespace tabulon;
using namespace tabulon::visuals;

namespace {

// The fill of a new control, which no test here changes: a pixel of this colour lies inside the
// shape and off its outline.
constexpr fw::TAlphaColor Fill = 0xFF638EC6;

/// A shape control on a white form of the headless host.
class ShapeControl : public ::testing::Test {
protected:
    ShapeControl()
    {
        Form->SetBounds(0, 0, 120, 120);
        Form->Fill = fw::claWhite;
        Shape = Form->AddChild(fw::Make<TQXShape>());
        Form->Show();
    }

    fw::TBitmap Render() { return Host.Render(*Form); }
    fw::THeadlessWindow& Window() { return *Host.WindowOf(*Form); }

    // Host and Form come before Driver, which is built from both; members are initialised in the
    // order of declaration.
    fw::THeadlessHost Host;
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    fw::THeadlessDriver Driver{Host, *Form};
    TQXShape* Shape = nullptr;
};

TEST_F(ShapeControl, NewControlIsAnOutlinedCircle)
{
    EXPECT_EQ(Shape->Width(), 65);
    EXPECT_EQ(Shape->Height(), 65);
    const fw::TBitmap b = Render();
    EXPECT_EQ(b.Pixel(32, 32), Fill);
    EXPECT_LT(folian::QX_GetLuminance(b.Pixel(0, 32)), 100) << "the outline";
    EXPECT_EQ(b.Pixel(2, 2), fw::claWhite);
}

TEST_F(ShapeControl, EqualSidesCentreASquare)
{
    Shape->SetSize({100, 50});
    fw::TBitmap b = Render();
    // The square of side 50 is centred in the width of 100 and spans 25 to 75, so 22 and 78 fall
    // outside the circle and 27 inside it.
    EXPECT_EQ(b.Pixel(22, 25), fw::claWhite);
    EXPECT_EQ(b.Pixel(27, 25), Fill);
    EXPECT_EQ(b.Pixel(78, 25), fw::claWhite);
    Shape->SetEqualSides(false);
    b = Render();
    EXPECT_EQ(b.Pixel(22, 25), Fill) << "the ellipse fills the whole control";
}

TEST_F(ShapeControl, MarginBoundsTheBackgroundAndPaddingTheShape)
{
    Shape->SetBackgroundColor(0xFF00FF00);
    Shape->SetMargin(10);
    Shape->ShapeProperties()->SetShape(qxrshSquare);
    Shape->SetLineWidth(0);
    fw::TBitmap b = Render();
    // The control is 65 wide: a margin of 10 leaves 10 to 55 for the background, and a padding of
    // 5 then leaves 15 to 50 for the square.
    EXPECT_EQ(b.Pixel(9, 30), fw::claWhite);
    EXPECT_EQ(b.Pixel(10, 30), Fill) << "without padding the square covers the background";
    Shape->SetPadding(5);
    b = Render();
    EXPECT_EQ(b.Pixel(10, 30), 0xFF00FF00u);
    EXPECT_EQ(b.Pixel(14, 30), 0xFF00FF00u);
    EXPECT_EQ(b.Pixel(15, 30), Fill);
    EXPECT_EQ(b.Pixel(49, 30), Fill);
    EXPECT_EQ(b.Pixel(50, 30), 0xFF00FF00u);
    EXPECT_EQ(b.Pixel(54, 30), 0xFF00FF00u);
    EXPECT_EQ(b.Pixel(55, 30), fw::claWhite);
}

TEST_F(ShapeControl, NoLineColourNoOutlineEvenFromTheFill)
{
    Shape->SetLineWidth(4);
    Shape->SetLineColor(0);
    Shape->SetLineUsesFillColor(true);
    EXPECT_EQ(Render().Pixel(1, 32), Fill);
    Shape->SetLineColor(0xFF000000);
    EXPECT_NE(Render().Pixel(1, 32), Fill) << "drawn in the fill at half luminance";
}

TEST_F(ShapeControl, EveryChangeRepaints)
{
    Shape->ShapeProperties()->SetShape(qxrshStar);
    Render();
    // Drops what is already invalid, so that the next check sees the effect of the following call
    // alone.
    Window().TakeInvalid();
    Shape->ShapeProperties()->SetPointCount(5);
    EXPECT_TRUE(Window().Invalid().IsEmpty()) << "an equal value changes nothing";
    Shape->ShapeProperties()->SetPointCount(7);
    EXPECT_FALSE(Window().Invalid().IsEmpty());
    Window().TakeInvalid();
    Shape->SVGViewBox()->SetRight(24);
    EXPECT_FALSE(Window().Invalid().IsEmpty());
    Window().TakeInvalid();
    Shape->SetOpacity(50000);
    EXPECT_FALSE(Window().Invalid().IsEmpty());
}

TEST_F(ShapeControl, CustomShapesComeFromTheControlsOwnPath)
{
    Shape->ShapeProperties()->SetShape(qxrshCustom);
    Shape->SetLineWidth(0);
    EXPECT_EQ(Render().Pixel(32, 60), Fill) << "no path: an ellipse";
    // The path fills the upper half of its view box, so row 60 of 65 stays white, while the corner
    // pixel that an ellipse leaves out is filled.
    Shape->SetSVGPath(u"M0 0 L10 0 L10 5 L0 5 Z");
    Shape->SVGViewBox()->SetValues(0, 0, 10, 10);
    const fw::TBitmap b = Render();
    EXPECT_EQ(b.Pixel(2, 2), Fill);
    EXPECT_EQ(b.Pixel(32, 60), fw::claWhite);
}

} // namespace
