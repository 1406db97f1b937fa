/*
 * Draws report value diagrams into small white bitmaps and checks single pixels, counts of inked
 * pixels or mirrored images against geometry worked out by hand. Each test builds its own
 * collection, adds a visualizer with a value range, turns off outlines or gradients that would
 * blur the expected edges, and draws through TCell, which clears its bitmap before every drawing.
 * Settings on a visualizer stay in force from one step to the next, so the order of steps within a
 * test matters. Other checks call the range, placement and size functions directly, or write a
 * collection to a stream and read it back to see which properties survive.
 */
#include "report/visuals/fmxQXReportValueVisualizers.h"

#include "foundation/fmxQXClasses.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/streaming/fwFiler.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tabulon::visuals;
using folian::TQXStyle;

namespace {

constexpr fw::TAlphaColor White = 0xFFFFFFFF;

/// A white cell of the given size that diagrams draw into; the cell is also the smallest cell.
struct TCell {
    TCell(int width, int height) : Bitmap(width, height) { Bitmap.Clear(White); }

    // Each call starts from white, so a result never includes ink from the one before. The whole
    // bitmap serves as the cell rectangle and as the minimum cell size. The bitmap returned is the
    // member itself, and the next call overwrites it.
    fw::TBitmap& Draw(TQXReportCustomValueVisualizer& v, const fw::Variant& value,
        TQXReportDrawingMode mode = qxrdmValue, const folian::TQXScreenAndDevice* psad = nullptr)
    {
        Bitmap.Clear(White);
        const float w = float(Bitmap.Width());
        const float h = float(Bitmap.Height());
        v.DisplayValue({.Canvas = &Bitmap.Canvas(),
                           .Rect = {0, 0, w, h},
                           .MinCellSize = {w, h},
                           .Style = Style.get(),
                           .PSaD = psad,
                           .DrawingMode = mode},
            value);
        return Bitmap;
    }
    fw::TAlphaColor At(int x, int y) const { return Bitmap.Pixel(x, y); }
    /// The number of pixels of a row that are not white.
    int Inked(int y) const
    {
        // Anything that is not pure white counts, including edge pixels that are only partly
        // covered. Tests of round shapes therefore allow a pixel or two of tolerance.
        int n = 0;
        for (int x = 0; x < Bitmap.Width(); ++x)
            n += At(x, y) != White;
        return n;
    }
    bool Blank() const
    {
        for (int y = 0; y < Bitmap.Height(); ++y)
            if (Inked(y) != 0)
                return false;
        return true;
    }

    fw::TBitmap Bitmap;
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
};

template <class T> T* NewVisualizer(TQXReportValueVisualizers& coll, double minV, double maxV)
{
    // The collection keeps the item and the tests never delete the pointer, so it must not be used
    // after the collection has gone.
    T* v = coll.Add<T>();
    v->MinValue = minV;
    v->MaxValue = maxV;
    return v;
}

} // namespace

TEST(ValueVisualizer, RangePlacementAndPictureSize)
{
    TQXReportValueVisualizers coll;
    auto* v = NewVisualizer<TQXReportBarVisualizer>(coll, -5, 10);
    struct Case {
        double Value;
        bool NonNegativeMin;
        bool RequireRange;
        double MinV;
        double V;
    };
    // The value is always moved into the range: 20 becomes 10 and -9 becomes -5. With
    // NonNegativeMin the minimum -5 is raised to 0 first, so -3 ends up at 0 as well.
    for (const Case& c : {Case{-3, true, true, 0, 0}, Case{-3, false, true, -5, -3}, Case{20, false, true, -5, 10},
             Case{-9, false, false, -5, -5}}) {
        const auto r = v->GetMMV(c.Value, c.NonNegativeMin, c.RequireRange);
        ASSERT_TRUE(r) << c.Value;
        EXPECT_EQ(r->MinV, c.MinV) << c.Value;
        EXPECT_EQ(r->V, c.V) << c.Value;
    }
    EXPECT_FALSE(v->GetMMV(fw::Variant::Null(), false, false));
    // Minimum and maximum are now both -5. Such an empty range is refused only if the caller
    // requires a range, whereas a null value or a maximum that is not set gives no result either
    // way.
    v->MaxValue = -5;
    EXPECT_FALSE(v->GetMMV(1, false, true));
    EXPECT_TRUE(v->GetMMV(1, false, false));
    v->MaxValue = fw::Variant();
    EXPECT_FALSE(v->GetMMV(1, false, false));

    // Centred: a 10 wide diagram in 25 starts trunc(7.5) from the left; the margin counts at the sides.
    const fw::TRectF r{0, 0, 25, 30};
    EXPECT_EQ(v->GetVisualizerRect(r, 10, 4, 3, 2).Left, 7);
    v->HAlign = folian::qxcRight;
    v->VAlign = folian::qxcTop;
    // Right aligned, the margin lies between diagram and edge: 25 - 10 - 3 = 12. At the top it
    // begins at the margin 2 and ends at 2 + 4 = 6.
    const fw::TRectF placed = v->GetVisualizerRect(r, 10, 4, 3, 2);
    EXPECT_EQ(placed.Left, 12);
    EXPECT_EQ(placed.Top, 2);
    EXPECT_EQ(placed.Bottom, 6);

    auto* area = NewVisualizer<TQXReportAreaSizeVisualizer>(coll, 0, 10);
    area->MaxSize = 20;
    area->HMargin = 3;
    fw::Owned<TQXStyle> style = fw::Make<TQXStyle>(nullptr);
    auto picture = area->MakeBitmap(nullptr, {60.4f, 40}, 10, *style, 96);
    // The picture is cut to the diagram and its side margins, 3 + 20 + 3 = 26, and does not take
    // up the 60.4 by 40 on offer. Value 10 is the maximum, so the shape has its full size and
    // covers the middle pixel.
    EXPECT_EQ(picture->Width(), 26);
    EXPECT_EQ(picture->Height(), 20);
    EXPECT_EQ(fw::TAlphaColor(picture->Pixel(13, 10)), 0xFF638EC6u);
}

TEST(ValueVisualizer, KindsStreamTheirColoursAndRange)
{
    TQXReportValueVisualizers coll;
    auto* bar = NewVisualizer<TQXReportBarVisualizer>(coll, 0, 10);
    bar->Color = 0x80102030;
    bar->AxisColor = 0;
    bar->BackgroundColor = 0xFF00FF00;
    auto* gauge = coll.Add<TQXReportGaugeVisualizer>();
    // Only the opacity differs from the default here, which is why the stream must hold
    // MiddleColorOpacity but no MiddleColor, and why reading must still yield 0x40FFFFFF.
    gauge->MiddleColor = 0x40FFFFFF;
    auto* pie = coll.Add<TQXReportPieVisualizer>();
    EXPECT_EQ(pie->LineColor, 0xFF638EC6u);
    EXPECT_EQ(gauge->Color, White);
    ASSERT_TRUE(gauge->GetMMV(50, false, true)) << "a gauge has its range without generation";

    // Streamed as the report table does: each item after its class name.
    QXReportVisualizersStartup();
    fw::TMemoryStream stream;
    fw::TWriter writer(stream);
    folian::TQXCollectionBuilder out(nullptr, coll);
    writer.WriteCollection(out);
    const std::string bytes(stream.View());
    EXPECT_NE(bytes.find("TQXReportGaugeVisualizer"), std::string::npos);
    for (const char* absent : {"LineColor\x0b", "PieLineColor", "MiddleColor\x0b"})
        EXPECT_EQ(bytes.find(absent), std::string::npos) << absent;
    // The base's colours and opacities, then the kind's colours, then theirs.
    EXPECT_LT(bytes.find("ColorOpacity"), bytes.find("AxisColor"));
    EXPECT_LT(bytes.find("AxisColor"), bytes.find("BackgroundColor"));
    EXPECT_NE(bytes.find("MiddleColorOpacity"), std::string::npos);

    TQXReportValueVisualizers read;
    folian::TQXCollectionBuilder in(nullptr, read);
    fw::TByteViewStream input(bytes);
    fw::TReader reader(input);
    // Reading takes two steps: the builder first collects the items, and BuildCollection then puts
    // them into the collection. The items are looked at only after that.
    reader.ReadCollection(in);
    in.BuildCollection();
    ASSERT_EQ(read.Count(), 3);
    auto* barBack = dynamic_cast<TQXReportBarVisualizer*>(read.Items(0));
    auto* gaugeBack = dynamic_cast<TQXReportGaugeVisualizer*>(read.Items(1));
    // The items must come back as their own classes. The check is fatal because the lines below
    // dereference both pointers.
    ASSERT_TRUE(barBack && gaugeBack);
    EXPECT_EQ(barBack->Color, 0x80102030u);
    EXPECT_EQ(barBack->AxisColor, 0u);
    EXPECT_EQ(barBack->BackgroundColor, 0xFF00FF00u);
    EXPECT_EQ(barBack->MaxValue.AsInteger(), 10);
    EXPECT_EQ(barBack->GetId(), bar->GetId());
    EXPECT_EQ(gaugeBack->MiddleColor, 0x40FFFFFFu);
    // The gauge was never given a range, so 0 to 100 comes from its defaults.
    EXPECT_EQ(gaugeBack->MinValue.AsInteger(), 0);
    EXPECT_EQ(gaugeBack->MaxValue.AsInteger(), 100);
    EXPECT_FALSE(gaugeBack->AutoMaxValue);
}

TEST(BarVisualizer, LengthSideAndColours)
{
    TQXReportValueVisualizers coll;
    auto* bar = NewVisualizer<TQXReportBarVisualizer>(coll, 0, 100);
    // Without an outline the ends of the bar are the ends of its fill, and the pixel positions
    // below can be exact.
    bar->LineColor = 0;
    bar->LineUsesFillColor = false;
    TCell cell(101, 10);
    // L = 100: the bar is 50 long and starts one past the box's left edge.
    cell.Draw(*bar, 50);
    EXPECT_EQ(cell.At(0, 5), White);
    EXPECT_EQ(cell.At(1, 5), 0xFF638EC6u);
    EXPECT_EQ(cell.At(50, 5), 0xFF638EC6u);
    EXPECT_EQ(cell.At(51, 5), White);

    // A range across zero: the dashed axis in the middle, -25 a quarter of L to its left, in red.
    bar->MinValue = -50;
    bar->MaxValue = 50;
    cell.Draw(*bar, -25);
    EXPECT_EQ(cell.At(40, 5), 0xFFFF0000u);
    EXPECT_EQ(cell.At(26, 5), 0xFFFF0000u);
    EXPECT_EQ(cell.At(24, 5), White);
    EXPECT_EQ(cell.At(52, 5), White);
    EXPECT_EQ(cell.Inked(0) > 0, true) << "the axis reaches the top";

    // A positive minimum: bars still start at zero.
    bar->MinValue = 10;
    bar->MaxValue = 20;
    cell.Draw(*bar, 15);
    // The length is measured from 0 to the maximum, not from the minimum: 15 / 20 of 100 is 75.
    EXPECT_EQ(cell.Inked(5), 75);

    // Side axis: from the start, in the negative colour, no axis.
    bar->MinValue = -50;
    bar->MaxValue = 50;
    bar->AxisPosition = qxrbapSide;
    cell.Draw(*bar, -30);
    EXPECT_EQ(cell.At(0, 5), 0xFFFF0000u);
    // With the axis at the side the length is the size of the value against the larger end of the
    // range: 30 / 50 of 100 is 60.
    EXPECT_EQ(cell.Inked(5), 60);
    EXPECT_EQ(cell.Inked(0), 60);

    // Design mode: the full bar as a silver outline, nothing inside.
    bar->AxisPosition = qxrbapAuto;
    // The value 0 passed here has no influence, since design mode draws the full bar.
    cell.Draw(*bar, 0, qxrdmDesign);
    EXPECT_EQ(cell.At(50, 5), White);
    EXPECT_EQ(cell.At(50, 0), 0xFFC0C0C0u);

    // Minimum and maximum are both -50 now, and a bar without a range draws nothing at all.
    bar->MaxValue = -50;
    cell.Draw(*bar, 0);
    EXPECT_TRUE(cell.Blank());
}

TEST(BarVisualizer, DirectionsMirrorAndTurnTheRightwardBar)
{
    // In a square cell a bar of each direction is the rightward bar mirrored, turned, or both.
    struct Case {
        TQXReportBarDirection Direction;
        bool Turned; ///< x and y exchanged
        bool Mirrored; ///< counted from the far edge
    };
    constexpr Case cases[] = {
        {qxrbdLeft, false, true},
        {qxrbdDown, true, false},
        {qxrbdUp, true, true},
    };
    TQXReportValueVisualizers coll;
    auto* bar = NewVisualizer<TQXReportBarVisualizer>(coll, -50, 50);
    bar->LineColor = 0;
    bar->LineUsesFillColor = false;
    // The axis is left out too, so the images compared hold nothing but the bar.
    bar->AxisColor = 0;
    // An odd side has a middle pixel that mirroring maps onto itself: 100 - 50 = 50.
    constexpr int side = 101;
    for (const auto axis : {qxrbapAuto, qxrbapMiddle, qxrbapSide})
        for (const double value : {25.0, -25.0, 50.0}) {
            bar->AxisPosition = axis;
            bar->BarDirection = qxrbdRight;
            TCell right(side, side);
            right.Draw(*bar, value);
            // Two empty cells would match in any direction, so the reference has to show something
            // before the comparison means anything.
            ASSERT_FALSE(right.Blank());
            for (const Case& c : cases) {
                bar->BarDirection = c.Direction;
                TCell cell(side, side);
                cell.Draw(*bar, value);
                int differing = 0;
                for (int y = 0; y < side; ++y)
                    for (int x = 0; x < side; ++x) {
                        // Maps a pixel of the turned bar to its place in the rightward one, along
                        // the bar and across it. For an upward bar the pixel (5, 10) has along =
                        // 100 - 10 = 90 and across = 5, so it must equal pixel (90, 5) of the
                        // reference.
                        const int along = c.Mirrored ? side - 1 - (c.Turned ? y : x) : (c.Turned ? y : x);
                        const int across = c.Turned ? x : y;
                        // Differences are counted so that a wrong direction gives one message
                        // instead of up to 101 * 101.
                        differing += cell.At(x, y) != right.At(along, across);
                    }
                EXPECT_EQ(differing, 0) << "direction " << int(c.Direction) << ", axis " << int(axis) << ", value "
                                        << value;
            }
        }
}

TEST(BarVisualizer, AGradientRunsFromTheBarColourAtTheAxisToALighterTip)
{
    // Pixels on the middle row: one beside the axis end of the bar and one beside its tip.
    struct Case {
        TQXReportBarDirection Direction;
        TQXReportBarAxisPosition Axis;
        double Value;
        int AxisEnd, Tip;
        fw::TAlphaColor Colour;
    };
    constexpr fw::TAlphaColor blue = 0xFF638EC6, red = 0xFFFF0000;
    // With the automatic axis in the middle at 50, a bar of full length covers one half of the
    // cell, so 52 and 99, or 48 and 1, lie just inside its two ends. A negative value or the left
    // direction swaps the halves. At the side the bar runs across the whole cell, from 1 to 99.
    constexpr Case cases[] = {
        {qxrbdRight, qxrbapAuto, 50, 52, 99, blue},
        {qxrbdRight, qxrbapAuto, -50, 48, 1, red},
        {qxrbdLeft, qxrbapAuto, 50, 48, 1, blue},
        {qxrbdLeft, qxrbapAuto, -50, 52, 99, red},
        {qxrbdRight, qxrbapSide, -50, 1, 99, red},
    };
    // The sum of the three channels, 0 to 765. The blue bar colour gives 99 + 142 + 198 = 439 and
    // pure red 255.
    const auto lightness = [](fw::TAlphaColor c) { return int(c & 0xFF) + int(c >> 8 & 0xFF) + int(c >> 16 & 0xFF); };
    // The channel differences are added without their sign, so a shift in hue cannot cancel itself
    // out as it could in the lightness sum.
    const auto distance = [](fw::TAlphaColor a, fw::TAlphaColor b) {
        int d = 0;
        for (int shift : {0, 8, 16})
            d += std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF));
        return d;
    };
    TQXReportValueVisualizers coll;
    auto* bar = NewVisualizer<TQXReportBarVisualizer>(coll, -50, 50);
    bar->Gradient = true;
    bar->LineColor = 0;
    bar->LineUsesFillColor = false;
    bar->AxisColor = 0;
    TCell cell(101, 10);
    for (const Case& c : cases) {
        bar->BarDirection = c.Direction;
        bar->AxisPosition = c.Axis;
        cell.Draw(*bar, c.Value);
        const fw::TAlphaColor axisEnd = cell.At(c.AxisEnd, 5);
        const fw::TAlphaColor tip = cell.At(c.Tip, 5);
        const std::string trace = "direction " + std::to_string(int(c.Direction)) + ", value " + std::to_string(c.Value)
            + ", axis " + std::to_string(int(c.Axis));
        // The pixel beside the axis is already a little way into the gradient, so it may be
        // slightly off the bar colour. The tip must be clearly lighter and still differ from the
        // white cell.
        EXPECT_LT(distance(axisEnd, c.Colour), 24) << trace;
        EXPECT_GT(lightness(tip), lightness(axisEnd) + 60) << trace;
        EXPECT_NE(tip, White) << trace;
    }
}

TEST(BarVisualizer, ContentSizeMakesRoomForTheLimitsAlongTheirOwnSides)
{
    struct Case {
        TQXReportBarDirection Direction;
        int MaxWidth, MaxLength;
        float Width, Height;
    };
    // MaxWidth limits the thickness and MaxLength the extent along the direction; 0 sets no limit.
    // Margins are added on both sides, 4 across and 6 down, and the result is never smaller than
    // the 40 by 10 passed in. Rightwards with width 30 the height is 30 + 6 = 36; upwards with
    // width 50 it is the width that grows, to 50 + 4 = 54. Leftwards with length 20, 24 is below
    // 40, so the width stays 40.
    constexpr Case cases[] = {
        {qxrbdRight, 0, 0, 40, 10},
        {qxrbdRight, 30, 0, 40, 36},
        {qxrbdRight, 0, 60, 64, 10},
        {qxrbdLeft, 5, 20, 40, 11},
        {qxrbdUp, 50, 0, 54, 10},
        {qxrbdDown, 0, 60, 40, 66},
    };
    fw::Owned<TQXStyle> style = fw::Make<TQXStyle>(nullptr);
    TQXReportValueVisualizers coll;
    auto* bar = NewVisualizer<TQXReportBarVisualizer>(coll, 0, 100);
    // Lengths are stored in the style's units. Converting from pixels here lets the table state
    // its sizes in pixels.
    bar->HMargin = style->PixelsToUnits(2, 96);
    bar->VMargin = style->PixelsToUnits(3, 96);
    for (const Case& c : cases) {
        bar->BarDirection = c.Direction;
        bar->MaxWidth = style->PixelsToUnits(float(c.MaxWidth), 96);
        bar->MaxLength = style->PixelsToUnits(float(c.MaxLength), 96);
        const fw::TSizeF size = bar->GetContentSize({40, 10}, *style, 96);
        EXPECT_FLOAT_EQ(size.Width, c.Width) << int(c.Direction) << " " << c.MaxWidth << " " << c.MaxLength;
        EXPECT_FLOAT_EQ(size.Height, c.Height) << int(c.Direction) << " " << c.MaxWidth << " " << c.MaxLength;
    }
    bar->MaxWidth = bar->MaxLength = 0;
    // Without limits the margins, which are still set, do not count. An empty size comes back as 1
    // by 1 rather than 0.
    EXPECT_EQ(bar->GetContentSize({0, 0}, *style, 96), (fw::TSizeF{1, 1}));
}

TEST(AreaSizeVisualizer, AreaIsLinearAndShapesStayRound)
{
    TQXReportValueVisualizers coll;
    auto* area = NewVisualizer<TQXReportAreaSizeVisualizer>(coll, -5, 100);
    area->LineColor = 0;
    TCell cell(100, 100);
    // The maximum gives a circle as wide as the cell, so its middle row is inked from side to
    // side.
    cell.Draw(*area, 100);
    EXPECT_NEAR(cell.Inked(50), 100, 1);
    // Halfway (a negative minimum counts as 0): the diameter divided by √2.
    cell.Draw(*area, 50);
    EXPECT_NEAR(cell.Inked(50), 100 / std::numbers::sqrt2, 1.5);
    // The range starts at 0 for this kind, so -3 counts as 0 and gives a shape with no area.
    cell.Draw(*area, -3);
    EXPECT_TRUE(cell.Blank());

    // Twice as many pixels an inch across as down: twice as wide in pixels, as tall as the cell.
    const folian::TQXScreenAndDevice sad{96, 96, 192, 96, 96};
    TCell wide(200, 100);
    wide.Draw(*area, 100, qxrdmValue, &sad);
    EXPECT_NEAR(wide.Inked(50), 200, 2);
    int column = 0;
    for (int y = 0; y < 100; ++y)
        column += wide.At(100, y) != White;
    EXPECT_NEAR(column, 100, 2);

    // Design mode: the largest shape in silver outline, no fill.
    cell.Draw(*area, 0, qxrdmDesign);
    // An outlined circle leaves the centre white but has ink near the top edge.
    EXPECT_EQ(cell.At(50, 50), White);
    EXPECT_NE(cell.At(50, 1), White);
}

TEST(GaugeVisualizer, SectorsFillAsFarAsTheValue)
{
    TQXReportValueVisualizers coll;
    auto* gauge = coll.Add<TQXReportGaugeVisualizer>();
    struct AngleCase {
        int Red;
        int Yellow;
        double RedAngle;
        double YellowAngle;
        double GreenAngle;
    };
    // Percentages are shares of the half circle: 33% of 180 is 59.4, and green gets the remaining
    // 61.2. Shares that add up to more than 100 are scaled down in proportion to whole percents:
    // 80 and 40 become 67 and 33, giving 120.6 and 59.4. A negative share counts as 0 and yellow
    // alone stops at the full 180.
    for (const AngleCase& c :
        {AngleCase{33, 33, 59.4, 59.4, 61.2}, AngleCase{80, 40, 120.6, 59.4, 0}, AngleCase{-10, 200, 0, 180, 0}}) {
        gauge->RedAreaPercent = c.Red;
        gauge->YellowAreaPercent = c.Yellow;
        double r = 0;
        double y = 0;
        double g = 0;
        gauge->GetAngles(r, y, g);
        EXPECT_NEAR(r, c.RedAngle, 1e-9) << c.Red;
        EXPECT_NEAR(y, c.YellowAngle, 1e-9) << c.Red;
        EXPECT_NEAR(g, c.GreenAngle, 1e-9) << c.Red;
    }
    gauge->RedAreaPercent = 33;
    gauge->YellowAreaPercent = 33;
    // With the middle and the lines invisible, the sampled points can show only a sector or the
    // white cell.
    gauge->MiddleColor = 0;
    gauge->LineColor = 0;

    // The dial's circle is as wide as the cell, its upper half centred: centre (50, 75), radius 50. A
    // point of the dial at an angle from 9 o'clock, clockwise, 40 pixels from the centre.
    TCell cell(100, 100);
    const auto dial = [&](double degrees) {
        // The y axis points down, so adding 180 degrees starts at 9 o'clock and growing angles go
        // clockwise over the top. For 30 degrees the point is 50 - 34.6 and 75 - 20, read as pixel
        // (15, 55).
        const double a = (180 + degrees) * std::numbers::pi / 180;
        return cell.At(int(50 + 40 * std::cos(a)), int(75 + 40 * std::sin(a)));
    };
    // Half of the range fills 90 of the 180 degrees. Green takes the first 61.2, yellow the next
    // 28.8, and the points at 100 and 150 degrees stay empty.
    cell.Draw(*gauge, 50);
    EXPECT_EQ(dial(30), 0xFF89C541u);
    EXPECT_EQ(dial(75), 0xFFF8CF39u); // 61.2 + 13.8, inside the 28.8° of yellow
    EXPECT_EQ(dial(100), White);
    EXPECT_EQ(dial(150), White);

    gauge->SingleColorMode = true;
    cell.Draw(*gauge, 50);
    // In this mode the sector the value falls in colours the whole fill. 90 degrees lies in the
    // yellow part, from 61.2 to 120.6, so even the point at 30 degrees is yellow.
    EXPECT_EQ(dial(30), 0xFFF8CF39u);
    EXPECT_EQ(dial(100), White);
    cell.Draw(*gauge, 100);
    EXPECT_EQ(dial(30), 0xFFD93033u);

    gauge->SingleColorMode = false;
    // The order of the sectors is reversed: red now fills the start up to 59.4 degrees, and green
    // the end from 118.8.
    gauge->RedLowValues = true;
    cell.Draw(*gauge, 100);
    EXPECT_EQ(dial(30), 0xFFD93033u);
    EXPECT_EQ(dial(150), 0xFF89C541u);

    // Design: no sectors; icon: 120 degrees.
    cell.Draw(*gauge, 0, qxrdmDesign);
    EXPECT_EQ(dial(30), White);
    EXPECT_EQ(dial(90), White);
    // The icon ignores the value as well: 0 is passed and 120 degrees are still filled. The first
    // sector is red because RedLowValues is still on.
    cell.Draw(*gauge, 0, qxrdmIcon);
    EXPECT_EQ(dial(30), 0xFFD93033u);
    EXPECT_EQ(dial(130), White);
}

TEST(PieVisualizer, SectorSnapsToParts)
{
    TQXReportValueVisualizers coll;
    auto* pie = NewVisualizer<TQXReportPieVisualizer>(coll, 0, 100);
    TCell cell(100, 100);
    // A point at a clock angle (degrees from 12, clockwise), 30 pixels from the centre.
    const auto clock = [&](double degrees) {
        // Taking off 90 degrees moves the start from 3 o'clock to 12. Growing angles run clockwise
        // because y points down.
        const double a = (degrees - 90) * std::numbers::pi / 180;
        return cell.At(int(50 + 30 * std::cos(a)), int(50 + 30 * std::sin(a)));
    };
    struct Case {
        int Parts;
        double Value;
        double FilledUpTo; ///< degrees; 0 for none
    };
    // With a parts count the value is rounded to whole parts. Of 4 parts, 30 is 1.2 and fills one,
    // or 90 degrees, and 40 is 1.6 and fills two. Of 8 parts, 6.25 is exactly half a part and
    // fills none. A count of 0 turns the rounding off.
    for (const Case& c : {Case{0, 25, 90}, Case{4, 30, 90}, Case{4, 40, 180}, Case{8, 100.0 / 16, 0}}) {
        pie->PartsCount = c.Parts;
        cell.Draw(*pie, c.Value);
        if (c.FilledUpTo > 0) {
            // The samples lie 10 degrees on either side of the expected edge, well away from its
            // blended pixels.
            EXPECT_EQ(clock(c.FilledUpTo - 10), 0xFF638EC6u) << c.Parts << " " << c.Value;
        }
        EXPECT_EQ(clock(c.FilledUpTo + 10), White) << c.Parts << " " << c.Value;
    }
    // A fill colour of 0 does not hide the sector here: it is drawn in opaque black.
    pie->Color = 0;
    pie->PartsCount = 0;
    cell.Draw(*pie, 50);
    EXPECT_EQ(clock(90), 0xFF000000u);

    // Design mode: the outline circle in silver, one pixel wide, and no sector.
    pie->LineColor = 0;
    pie->LineWidth = 0;
    cell.Draw(*pie, 0, qxrdmDesign);
    EXPECT_EQ(clock(90), White);
    EXPECT_NEAR(int(cell.At(50, 0) & 0xFF), 0xC0, 2);
    cell.Draw(*pie, 50);
    EXPECT_EQ(cell.At(50, 0), White);
}

TEST(ColoredShapeVisualizer, LastReachedThresholdWins)
{
    TQXReportValueVisualizers coll;
    auto* shape = NewVisualizer<TQXReportColoredShapeVisualizer>(coll, 0, 200);
    auto* thresholds = shape->ConditionalShapeProperties();
    // Added out of order; sorting puts them in ascending order.
    const std::pair<double, fw::TAlphaColor> entries[] = {{80, 0xFFFF0000}, {0, 0xFF00FF00}, {50, 0xFFFFFF00}};
    for (const auto& [v, c] : entries) {
        auto* item = thresholds->Add();
        item->Value = v;
        item->Color = c;
    }
    // Item 0 is the threshold 80 until the sort. Its angle has to travel with it, which the angle
    // expected for 170 and the streamed item 2 both depend on.
    thresholds->Items(0)->DeltaAngle = 90;
    // The indexes are those before sorting, so 50 is at 2 and 80 at 0. The comparison has a small
    // tolerance and accepts a number given as text; a value between thresholds finds nothing.
    EXPECT_EQ(thresholds->FindByValue(50.000000001), 2);
    EXPECT_EQ(thresholds->FindByValue(u"80"), 0);
    EXPECT_EQ(thresholds->FindByValue(51), -1);
    // The last threshold reached wins, so the thresholds have to be in ascending order before a
    // colour is looked up.
    thresholds->Sort();
    EXPECT_EQ(thresholds->Items(0)->Value.AsInteger(), 0);
    EXPECT_EQ(thresholds->Items(2)->Value.AsInteger(), 80);

    struct Case {
        double Value;
        fw::TAlphaColor Color;
        double Angle;
    };
    // Thresholds are percentages of the range unless AbsoluteValues is set. In 0 to 200 the value
    // 120 is 60% and reaches 50, 170 is 85% and reaches 80, and 10 is 5% and reaches only 0.
    for (const Case& c : {Case{120, 0xFFFFFF00, 0}, Case{170, 0xFFFF0000, 90}, Case{10, 0xFF00FF00, 0}}) {
        fw::TAlphaColor color = 0;
        double angle = -1;
        // The result of GetMMV is dereferenced without a check, which relies on the range 0 to 200
        // and a numeric value always giving one.
        shape->GetColorAndAngle(*shape->GetMMV(c.Value, false, true), color, angle);
        EXPECT_EQ(color, c.Color) << c.Value;
        EXPECT_EQ(angle, c.Angle) << c.Value;
    }
    // A threshold that is no number is never reached; absolute thresholds compare with the value.
    thresholds->Items(2)->Value = u"high";
    shape->AbsoluteValues = true;
    fw::TAlphaColor color = 0;
    double angle = 0;
    shape->GetColorAndAngle(*shape->GetMMV(190, false, true), color, angle);
    EXPECT_EQ(color, 0xFFFFFF00u);
    // -1 is first moved up to the minimum 0, so it still reaches the lowest threshold.
    shape->GetColorAndAngle(*shape->GetMMV(-1, false, true), color, angle);
    EXPECT_EQ(color, 0xFF00FF00u);

    // Drawn: the shape fills the cell's square in the threshold colour; design mode outlines it.
    shape->Gradient = false;
    shape->ShapeScaleX = 0;
    TCell cell(60, 40);
    cell.Draw(*shape, 60);
    // Drawing writes the corrected scale back to the item, so the 0 set above is lost. The scale
    // has to be set again for a full-sized shape.
    EXPECT_EQ(shape->ShapeScaleX, 1) << "corrected when drawn";
    shape->ShapeScaleX = 100;
    cell.Draw(*shape, 60);
    // The largest square in 60 by 40 is 40 wide and centred, from x = 10 to 50. The pixel at 30 is
    // inside it and the one at 5 outside. Thresholds are absolute by now, and 60 has reached 50.
    EXPECT_EQ(cell.At(30, 20), 0xFFFFFF00u);
    EXPECT_EQ(cell.At(5, 20), White);
    cell.Draw(*shape, 60, qxrdmDesign);
    EXPECT_EQ(cell.At(30, 20), White);

    // The shape and the thresholds stream with the item.
    shape->ShapeProperties()->SetShape(qxrshArrow2);
    // A colour that is not opaque shows that the opacity of a threshold is streamed along with its
    // colour.
    thresholds->Items(1)->Color = 0x40FFFF00;
    QXReportVisualizersStartup();
    fw::TMemoryStream stream;
    fw::TWriter writer(stream);
    folian::TQXCollectionBuilder out(nullptr, coll);
    writer.WriteCollection(out);
    TQXReportValueVisualizers read;
    folian::TQXCollectionBuilder in(nullptr, read);
    // The reader works directly on the memory of the stream, which must stay unchanged until the
    // items are built.
    fw::TByteViewStream input(stream.View());
    fw::TReader reader(input);
    reader.ReadCollection(in);
    in.BuildCollection();
    ASSERT_EQ(read.Count(), 1);
    auto* back = dynamic_cast<TQXReportColoredShapeVisualizer*>(read.Items(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ShapeProperties()->Shape(), qxrshArrow2);
    ASSERT_EQ(back->ConditionalShapeProperties()->Count(), 3);
    EXPECT_EQ(back->ConditionalShapeProperties()->Items(1)->Color, 0x40FFFF00u);
    // A threshold that is no number keeps its text through the stream and is not turned into 0.
    EXPECT_EQ(back->ConditionalShapeProperties()->Items(2)->Value.TextView(), u"high");
    EXPECT_EQ(back->ConditionalShapeProperties()->Items(2)->DeltaAngle, 90);

    // Copies keep the thresholds.
    auto* copy = coll.Add<TQXReportColoredShapeVisualizer>();
    copy->Assign(shape);
    EXPECT_EQ(copy->ConditionalShapeProperties()->Count(), 3);
    EXPECT_TRUE(copy->AbsoluteValues);
}

TEST(ShapeRepeaterVisualizer, FillsAsManyShapesAsTheValue)
{
    TQXReportValueVisualizers coll;
    auto* rep = NewVisualizer<TQXReportShapeRepeaterVisualizer>(coll, 0, 5);
    rep->ShapeProperties()->SetShape(qxrshSquare);
    rep->Gradient = false;
    rep->LineColor = 0;
    rep->LineColorEmpty = 0;
    rep->LineUsesFillColor = false;
    rep->Spacing = 0;
    rep->Padding = 0;
    TCell cell(100, 20);
    // Five squares without spacing or padding are 20 pixels wide each in a 100 pixel cell, so
    // their centres are at 10, 30, 50, 70 and 90.
    const auto filledCount = [&] {
        int n = 0;
        for (int i = 0; i < 5; ++i)
            n += cell.At(10 + 20 * i, 10) == 0xFFF8CF39u;
        return n;
    };
    struct Case {
        double Value;
        int Filled;
    };
    // Each shape stands for 1 in the range 0 to 5, and the value is rounded to whole shapes. 2.6
    // fills three, while exactly 2.5 fills two.
    for (const Case& c : {Case{3, 3}, Case{2.5, 2}, Case{2.6, 3}, Case{0, 0}, Case{5, 5}}) {
        cell.Draw(*rep, c.Value);
        EXPECT_EQ(filledCount(), c.Filled) << c.Value;
    }
    // Empty shapes at half opacity over white.
    cell.Draw(*rep, 3);
    const fw::TAlphaColor empty = cell.At(90, 10);
    EXPECT_NE(empty, White);
    // Silver at half opacity on white lies midway between the two: (192 + 255) / 2 = 223.
    EXPECT_NEAR(int(empty & 0xFF), (0xC0 + 0xFF) / 2, 2);
    // Leftwards the filled ones are the rightmost.
    rep->Direction = qxrbdLeft;
    cell.Draw(*rep, 2);
    EXPECT_EQ(cell.At(90, 10), 0xFFF8CF39u);
    EXPECT_NE(cell.At(10, 10), 0xFFF8CF39u);
    // Invisible empty shapes are left out.
    rep->ColorEmpty = 0;
    cell.Draw(*rep, 2);
    EXPECT_EQ(cell.At(10, 10), White);

    int row = 0;
    int column = 0;
    rep->RowCount = 2;
    rep->ColCount = 3;
    rep->Direction = qxrbdDown;
    // Indexes count from 0, and the downward direction fills a column before moving on to the
    // next. With two rows, index 1 is the second row of the first column and index 2 the top of
    // the second column.
    rep->GetCell(1, 6, row, column);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 0);
    rep->GetCell(2, 6, row, column);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 1);

    // Counts from a stream that no cell could show are drawn as nothing, and kept.
    rep->RowCount = 1 << 20;
    rep->ColCount = 1 << 20;
    fw::Owned<TQXStyle> style = fw::Make<TQXStyle>(nullptr);
    cell.Draw(*rep, 2);
    EXPECT_TRUE(cell.Blank());
    EXPECT_EQ(rep->GetContentSize({100, 20}, *style, 96).Width, 0);
    EXPECT_EQ(rep->RowCount, 1 << 20);

    // The background colour streams under its own odd name, paired with "BackgroundColorOpacity".
    rep->BackgroundColor = 0x80FF0000;
    fw::TMemoryStream stream;
    fw::TWriter writer(stream);
    writer.WriteCollection(coll);
    const std::string bytes(stream.View());
    EXPECT_NE(bytes.find("BackgroundColorEmpty"), std::string::npos);
    EXPECT_NE(bytes.find("BackgroundColorOpacity"), std::string::npos);
}

TEST(SignalStrengthVisualizer, PartsFilledByValue)
{
    TQXReportValueVisualizers coll;
    auto* sig = NewVisualizer<TQXReportSignalStrengthVisualizer>(coll, 0, 100);
    sig->DisplayStyle = qxrsssBars;
    sig->Gradient = false;
    sig->LineColor = 0;
    sig->LineUsesFillColor = false;
    sig->LineColorEmpty = 0;
    sig->Spacing = 0;
    TCell cell(40, 40);
    const auto filled = [&] {
        // The bars are 10 pixels wide, so their centres are at 5, 15, 25 and 35. Row 38 is near
        // the bottom, where even the shortest bar is present.
        int n = 0;
        for (int i = 0; i < 4; ++i)
            n += cell.At(5 + 10 * i, 38) == 0xFF638EC6u;
        return n;
    };
    struct Case {
        double Value;
        int Filled;
    };
    // Each of the four parts stands for 25. 60 is 2.4 parts and fills two, exactly 2.5 parts at
    // 62.5 also fills two, and 63 is 2.52 and fills three.
    for (const Case& c : {Case{60, 2}, Case{62.5, 2}, Case{63, 3}, Case{100, 4}}) {
        cell.Draw(*sig, c.Value);
        EXPECT_EQ(filled(), c.Filled) << c.Value;
    }
    // Bars rise: the first is a quarter of the height.
    cell.Draw(*sig, 100);
    // The first bar is 10 of the 40 pixels high and begins at y = 30, so y = 25 is above it. The
    // last bar reaches almost to the top edge.
    EXPECT_EQ(cell.At(5, 25), White);
    EXPECT_EQ(cell.At(35, 2), 0xFF638EC6u);

    // Wedges: the slice under the diagonal is filled, above it not.
    sig->DisplayStyle = qxrsssWedges;
    cell.Draw(*sig, 100);
    // The diagonal rises from the bottom left. At x = 35 it is about 35 pixels high, so y = 30 is
    // below it; at x = 5 it is only about 5 high, and the same row is above it.
    EXPECT_EQ(cell.At(35, 30), 0xFF638EC6u);
    EXPECT_EQ(cell.At(5, 30), White);
    // A count of 0 parts leaves nothing to divide the cell into, and nothing is drawn.
    sig->PartsCount = 0;
    cell.Draw(*sig, 100);
    EXPECT_TRUE(cell.Blank());
}
