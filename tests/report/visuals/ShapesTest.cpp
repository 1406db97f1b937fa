/*
 * These tests draw report shapes through a graphics interface that logs each drawing call and, for
 * the figures and paths, passes it on to the real one. A test can therefore check the exact
 * geometry in the log as well as the pixels in a bitmap. TShapeCanvas ties the two together: its
 * constructor starts a drawing, Draw adds one shape, and Done ends the drawing before pixels are
 * read. The remaining tests check the shape property object, with its change notices and
 * streaming, and the routine that fits a proportioned box into a rectangle.
 */
#include "report/visuals/fmxQXReportShapes.h"

#include "framework/drawing/fwBitmap.h"
#include "framework/streaming/fwProperties.h"
#include "graphics/fmxQXGrInFM.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace tabulon::visuals;
using folian::TQXFMXCanvas;

namespace {

/// One drawing call: its name and the points or corners it was given.
struct Call {
    std::string Op;
    std::vector<fw::TPointF> Points;
    // Set by the two arc calls only; other calls leave both angles at 0.
    double Start = 0;
    double Sweep = 0;
};

/// Records the drawing calls of the shape routine and draws them too.
class TRecordingInterface : public folian::TQXFMXGraphicInterface {
public:
    std::vector<Call> Calls;
    std::vector<bool> CorrectionModes;
    // One entry per Rectangle call, read while the shape is being drawn, because the pen is back
    // to its earlier style by the time a test can ask for it.
    std::vector<folian::TQXPenStyle> PenStylesAtRectangle;

    void Polygon(TQXFMXCanvas* c, std::span<const fw::TPointF> points) override
    {
        // The span only refers to the caller's points, so they are copied to stay valid after the
        // call.
        Calls.push_back({"Polygon", {points.begin(), points.end()}});
        TQXFMXGraphicInterface::Polygon(c, points);
    }
    void Ellipse(TQXFMXCanvas* c, float x1, float y1, float x2, float y2) override
    {
        Calls.push_back({"Ellipse", {{x1, y1}, {x2, y2}}});
        TQXFMXGraphicInterface::Ellipse(c, x1, y1, x2, y2);
    }
    void Rectangle(TQXFMXCanvas* c, float x1, float y1, float x2, float y2) override
    {
        Calls.push_back({"Rectangle", {{x1, y1}, {x2, y2}}});
        fw::TAlphaColor color = 0;
        float width = 0;
        folian::TQXPenStyle style = folian::qxpsSolid;
        GetPen(c, color, width, style);
        PenStylesAtRectangle.push_back(style);
        TQXFMXGraphicInterface::Rectangle(c, x1, y1, x2, y2);
    }
    void Line(TQXFMXCanvas* c, float x1, float y1, float x2, float y2) override
    {
        Calls.push_back({"Line", {{x1, y1}, {x2, y2}}});
        TQXFMXGraphicInterface::Line(c, x1, y1, x2, y2);
    }
    void Arc(TQXFMXCanvas* c, float x1, float y1, float x2, float y2, double start, double sweep) override
    {
        Calls.push_back({"Arc", {{x1, y1}, {x2, y2}}, start, sweep});
        TQXFMXGraphicInterface::Arc(c, x1, y1, x2, y2, start, sweep);
    }
    void PathAddEllipse(TQXFMXCanvas* c, float x1, float y1, float x2, float y2) override
    {
        Calls.push_back({"PathEllipse", {{x1, y1}, {x2, y2}}});
        TQXFMXGraphicInterface::PathAddEllipse(c, x1, y1, x2, y2);
    }
    void PathAddPolygon(TQXFMXCanvas* c, std::span<const fw::TPointF> points) override
    {
        Calls.push_back({"PathPolygon", {points.begin(), points.end()}});
        TQXFMXGraphicInterface::PathAddPolygon(c, points);
    }
    void PathAddLine(TQXFMXCanvas* c, float x1, float y1, float x2, float y2) override
    {
        Calls.push_back({"PathLine", {{x1, y1}, {x2, y2}}});
        TQXFMXGraphicInterface::PathAddLine(c, x1, y1, x2, y2);
    }
    void PathAddArc(TQXFMXCanvas* c, float x1, float y1, float x2, float y2, double start, double sweep) override
    {
        Calls.push_back({"PathArc", {{x1, y1}, {x2, y2}}, start, sweep});
        TQXFMXGraphicInterface::PathAddArc(c, x1, y1, x2, y2, start, sweep);
    }
    void FillPath(TQXFMXCanvas* c, bool line, bool back) override
    {
        // The plain name is logged only when both flags are set, so an expected "FillPath" in a
        // test also checks that outline and interior were requested together.
        Calls.push_back({line && back ? "FillPath" : "FillPathPartly", {}});
        TQXFMXGraphicInterface::FillPath(c, line, back);
    }
    // Unlike the other overrides, this one only records the value and does not call the base
    // class.
    void SetCoordCorrectionMode(bool value) override { CorrectionModes.push_back(value); }

    /// The names of the calls, blank-separated.
    std::string Ops() const
    {
        std::string s;
        // An empty log gives an empty string, which is how the tests express that nothing was
        // drawn.
        for (const Call& call : Calls)
            s += (s.empty() ? "" : " ") + call.Op;
        return s;
    }
};

/// A white bitmap with a drawing episode on it, a blue brush and a black pen.
struct TShapeCanvas {
    explicit TShapeCanvas(int width = 120, int height = 120) : Bitmap(width, height)
    {
        // The background must be white before drawing starts, since White compares with exactly
        // this colour.
        Bitmap.Clear(fw::claWhite);
        QX = GI.InitDrawing(&Bitmap.Canvas(), true);
        GI.SetPen(QX.get(), 0xFF000000, 1, folian::qxpsSolid);
        GI.SetBrush(QX.get(), 0xFF0000FF, 255);
    }
    ~TShapeCanvas() { Done(); }

    // The log grows with each call and the returned reference points into this object. Tests that
    // keep a reference to logged points must keep the canvas alive and not draw on it again; most
    // use a new canvas per shape, so that index 0 is the first call of that shape.
    TRecordingInterface& Draw(TQXReportShape shape, fw::TRectF rect, int middlePercent = 50, int pointCount = 5,
        double startAngle = 0, fw::UnicodeView path = {}, const folian::TQXIntegerRect* viewBox = nullptr)
    {
        DrawShape(GI, QX.get(), shape, rect, middlePercent, pointCount, startAngle, path, viewBox);
        return GI;
    }
    fw::TBitmap& Done()
    {
        // QX is handed over here, and the check lets Done run again: Filled, White and the
        // destructor each call it. Nothing can be drawn or asked through QX afterwards.
        if (QX)
            GI.DoneDrawing(std::move(QX), true);
        return Bitmap;
    }
    // The colours must match exactly, so a black outline pixel or a blended edge pixel is neither
    // Filled nor White. Sample points should lie well away from edges.
    bool Filled(int x, int y) { return Done().Pixel(x, y) == 0xFF0000FF; }
    bool White(int x, int y) { return Done().Pixel(x, y) == fw::claWhite; }

    fw::TBitmap Bitmap;
    TRecordingInterface GI;
    fw::Owned<TQXFMXCanvas> QX;
};

// Centre (50, 50) and radius 50, the numbers behind most expected coordinates below.
constexpr fw::TRectF Box100{0, 0, 100, 100};

double Distance(fw::TPointF a, double x, double y)
{
    return std::hypot(a.X - x, a.Y - y);
}

TEST(ShapeProperties, DefaultsSettersAndAssign)
{
    // Counts change notices by overriding the protected hook that the setters and Assign call.
    class TCounting : public TQXReportShapeProperties {
    public:
        int Changes = 0;

    protected:
        void PropChanged() override { ++Changes; }
    };
    TCounting p;
    EXPECT_EQ(p.Shape(), qxrshCircle);
    EXPECT_EQ(p.PointCount(), 5);
    EXPECT_EQ(p.MiddlePercent(), 50);
    EXPECT_EQ(p.StartAngle(), 0);
    EXPECT_TRUE(p.CustomShapeName().empty());

    // 5 is already the value, so this call must not count, nor must the second 150 below. The
    // first 150 and the angle make the expected two changes.
    p.SetPointCount(5);
    p.SetMiddlePercent(150); // stored unclamped
    p.SetMiddlePercent(150);
    p.SetStartAngle(12.5);
    EXPECT_EQ(p.Changes, 2);
    EXPECT_EQ(p.MiddlePercent(), 150);

    TQXReportShapeProperties source;
    source.SetShape(qxrshStar);
    source.SetPointCount(7);
    // Equal to the target's value, so Assign should send no notice for this property.
    source.SetMiddlePercent(150);
    source.SetCustomShapeName(u"heart");
    p.Changes = 0;
    p.Assign(&source);
    EXPECT_EQ(p.Changes, 4) << "start angle 12.5 -> 0, point count, shape and name changed";
    EXPECT_EQ(p.Shape(), qxrshStar);
    EXPECT_EQ(p.PointCount(), 7);
    EXPECT_EQ(p.StartAngle(), 0);
    EXPECT_EQ(p.CustomShapeName(), u"heart");

    folian::TQXIntegerRect other;
    EXPECT_THROW(p.Assign(&other), fw::EConvertError);
}

TEST(ShapeProperties, StreamOnlyWhatDiffersFromTheDefaults)
{
    // A property is listed when it is marked as stored and also differs from its default. Names
    // follow the order of the published properties, each with a blank after it.
    auto stored = [](const TQXReportShapeProperties& p) {
        std::string names;
        for (const fw::TPropInfo* info : fw::PublishedProperties(TQXReportShapeProperties::StaticClass()))
            if (info->IsStored(p) && !info->IsDefault(p))
                names += std::string(info->Name()) + " ";
        return names;
    };
    TQXReportShapeProperties p;
    EXPECT_EQ(stored(p), "");
    // An angle this close to zero counts as the default and is not streamed.
    p.SetStartAngle(1e-9);
    EXPECT_EQ(stored(p), "");
    // The three values are set in another order than the expected string lists them, which shows
    // that streaming order does not depend on the order of the setters.
    p.SetStartAngle(-0.5);
    p.SetCustomShapeName(u"x");
    p.SetShape(qxrshFlag);
    EXPECT_EQ(stored(p), "Shape StartAngle CustomShapeName ");
}

TEST(DrawShape, StarPointsAndTruncatedRadii)
{
    TShapeCanvas c;
    const auto& star = c.Draw(qxrshStar, Box100).Calls.at(0).Points;
    // Five tips alternate with five inner corners, starting at the top tip.
    ASSERT_EQ(star.size(), 10u);
    EXPECT_LT(Distance(star[0], 50, 0), 1e-4);
    // Ten corners share 360°, so the next one is 36° clockwise from the top. At 50 percent the
    // inner radius is 25, which puts it near (64.7, 29.8).
    const double a = 36 * std::numbers::pi / 180;
    EXPECT_LT(Distance(star[1], 50 + 25 * std::sin(a), 50 - 25 * std::cos(a)), 1e-4);

    // 99 × 99: the radii are whole numbers (49), the centre is not.
    TShapeCanvas odd;
    const auto& polygon = odd.Draw(qxrshPolygon, {0, 0, 99, 99}, 50, 4).Calls.at(0).Points;
    ASSERT_EQ(polygon.size(), 4u);
    // Half of 99 is 49.5, cut to a radius of 49. The top corner is therefore at 49.5 - 49 = 0.5
    // and the right one at 49.5 + 49 = 98.5.
    EXPECT_LT(Distance(polygon[0], 49.5, 0.5), 1e-4);
    EXPECT_LT(Distance(polygon[1], 98.5, 49.5), 1e-4);
}

TEST(DrawShape, DegenerateParametersDrawLessOrNothing)
{
    struct Case {
        TQXReportShape Shape;
        int MiddlePercent;
        int PointCount;
        // The complete expected sequence, not a part of it, so an extra call fails the case as
        // much as a missing one.
        const char* Ops;
    };
    // Combined figures lose only the part that cannot be built: a polygon in a circle with two
    // points still leaves the disc. The last four rows use valid parameters and show full
    // sequences to compare with.
    const Case cases[] = {
        {qxrshPolygon, 50, 2, ""},
        {qxrshStar, 50, 2, ""},
        {qxrshRoughGear, 50, 2, ""},
        {qxrshRoughGear, -5, 5, ""}, // clamped to 0: no inner radius
        {qxrshBluntPointStar, 0, 5, ""},
        {qxrshArrow1, 0, 5, ""},
        {qxrshArrow2, 0, 5, ""},
        {qxrshStopRect, 0, 5, ""},
        {qxrshNo, 0, 5, ""},
        {qxrshPolygonInCircle, 50, 2, "PathEllipse FillPath"},
        {qxrshPolygonInCircle, 0, 5, "PathEllipse FillPath"},
        {qxrshStarInCircle, 50, 2, "PathEllipse FillPath"},
        {qxrshStarInPolygon, 50, 2, ""},
        {qxrshEmoticonWink, 0, 5, "Ellipse"},
        {qxrshFlag, 50, -3, "Polygon Rectangle"},
        {qxrshCustom, 50, 5, "Ellipse"}, // no path data
        {qxrshRoughGear, 50, 5, "Polygon"},
        {qxrshStarInPolygon, 50, 5, "PathPolygon PathPolygon FillPath"},
        {qxrshEmoticonWink, 50, 5, "Ellipse Arc Ellipse Line"},
        {qxrshEmoticonLaugh, 50, 5, "Ellipse Arc Line Ellipse Ellipse"},
    };
    for (const Case& k : cases) {
        TShapeCanvas c;
        EXPECT_EQ(c.Draw(k.Shape, Box100, k.MiddlePercent, k.PointCount).Ops(), k.Ops)
            << fw::EnumName(k.Shape) << " " << k.MiddlePercent << " " << k.PointCount;
    }
}

TEST(DrawShape, ParametersOutOfRangeAreClampedForDrawing)
{
    TShapeCanvas over, full;
    // The property object keeps 150 as given, so the limit of 100 has to be applied by the drawing
    // routine.
    EXPECT_EQ(over.Draw(qxrshStar, Box100, 150).Calls[0].Points, full.Draw(qxrshStar, Box100, 100).Calls[0].Points);
    // A NaN angle is drawn as 0. Since NaN equals nothing, not even itself, a NaN that reached the
    // points would fail this comparison too.
    TShapeCanvas nan, upright;
    EXPECT_EQ(nan.Draw(qxrshStar, Box100, 50, 5, std::nan("")).Calls[0].Points,
        upright.Draw(qxrshStar, Box100, 50, 5, 0).Calls[0].Points);
}

TEST(DrawShape, CoordinateCorrectionIsOffWhileDrawing)
{
    TShapeCanvas c;
    // One point is too few for a polygon, yet the mode must still be switched off and on again, so
    // an early exit may not skip the second call.
    EXPECT_EQ(c.Draw(qxrshPolygon, Box100, 50, 1).CorrectionModes, (std::vector<bool>{false, true}));
}

TEST(DrawShape, HolesOfCombinedFigures)
{
    // The centre of each figure is a hole; the part around it is filled (at 36°, 33 from the centre).
    for (TQXReportShape shape :
        {qxrshRing, qxrshPolygonInCircle, qxrshStarInCircle, qxrshStarInPolygon, qxrshStopRect}) {
        TShapeCanvas c;
        c.Draw(shape, Box100, shape == qxrshStopRect ? 60 : 50);
        EXPECT_TRUE(c.White(50, 50)) << fw::EnumName(shape);
        // With five corners at steps of 72° from the top, 36° is halfway between two of them,
        // where a star is narrowest. Straight up, the sample could land on a tip.
        EXPECT_TRUE(c.Filled(69, 23)) << fw::EnumName(shape);
    }
    // Below a third, the stop sign's bar does not fit: the disc is whole.
    TShapeCanvas thin;
    thin.Draw(qxrshStopRect, Box100, 30);
    EXPECT_TRUE(thin.Filled(50, 50));
    // The "no" sign keeps its bar and loses the segments beside it.
    TShapeCanvas no;
    no.Draw(qxrshNo, Box100, 60);
    EXPECT_TRUE(no.Filled(50, 50));
    EXPECT_TRUE(no.White(50, 30));
    EXPECT_TRUE(no.White(50, 70));
    // 45 from the centre, this point is on the outer ring, beyond the cut-out segments.
    EXPECT_TRUE(no.Filled(50, 5));
}

TEST(DrawShape, StopBarThicknessIsHalfTheSmallerRadius)
{
    TShapeCanvas c;
    const auto& bar = c.Draw(qxrshStopRect, {0, 0, 100, 80}, 50).Calls.at(1).Points;
    ASSERT_EQ(bar.size(), 4u);
    // The first two corners span the bar's short side. A height of 80 gives radius 40 and 40 - 20
    // = 20; taking the width instead would give 50 - 25 = 25.
    EXPECT_NEAR(std::fabs(bar[0].Y - bar[1].Y), 20, 1e-4) << "m = 40, bar thickness m - m/2";
}

TEST(DrawShape, AxisAlignedBarsHaveExactCorners)
{
    struct Case {
        double Angle;
        // True where the angle is a multiple of 90° or very near one: 0.004 is treated as 0, while
        // 0.5 is not.
        bool Exact;
    };
    for (const Case& k : {Case{0, true}, Case{0.004, true}, Case{360, true}, Case{-90, true}, Case{90, true},
             Case{45, false}, Case{0.5, false}}) {
        TShapeCanvas c;
        const auto& calls = c.Draw(qxrshNo, Box100, 60, 5, k.Angle).Calls;
        // The fixed indices 1 and 3 below are valid only for this sequence, so the test stops here
        // if it differs.
        ASSERT_EQ(c.GI.Ops(), "PathEllipse PathLine PathArc PathLine PathArc FillPath");
        // The two chords p0 -> p3 and p2 -> p1.
        const fw::TPointF p0 = calls[1].Points[0], p3 = calls[1].Points[1];
        const fw::TPointF p2 = calls[3].Points[0], p1 = calls[3].Points[1];
        // Plain equality is intended, since a tiny rounding difference would tilt the bar. The
        // first alternative is a horizontal bar, the second a vertical one, as at 90° and -90°.
        const bool exact = (p0.X == p1.X && p2.X == p3.X && p0.Y == p3.Y && p1.Y == p2.Y)
            || (p0.Y == p1.Y && p2.Y == p3.Y && p0.X == p3.X && p1.X == p2.X);
        EXPECT_EQ(exact, k.Exact) << k.Angle;
        // The check above would also accept a vertical bar, so the direction is tested separately.
        if (k.Angle == 0) {
            EXPECT_NEAR(p0.Y, p3.Y, 1e-6) << "horizontal bar";
        }
    }
}

TEST(DrawShape, ArrowOnTheWideRectangleIsSqueezedVertically)
{
    TShapeCanvas c(220, 120);
    const auto& arrow = c.Draw(qxrshArrow1, {0, 0, 200, 100}).Calls.at(0).Points;
    ASSERT_EQ(arrow.size(), 7u);
    // Built on radius 100 about (100, 50), then y squeezed by 50/100: the tip at the top edge and the
    // head's base across the whole width.
    EXPECT_LT(Distance(arrow[0], 100, 0), 1e-4);
    // These two corners are level with the centre, where the squeeze changes nothing; they show
    // that the radius comes from the longer side.
    EXPECT_LT(Distance(arrow[1], 200, 50), 1e-4);
    EXPECT_LT(Distance(arrow[6], 0, 50), 1e-4);
    for (const fw::TPointF& p : arrow)
        EXPECT_LE(p.Y, 100.001);
}

TEST(DrawShape, FlagOutlineAndPole)
{
    struct Case {
        int PointCount;
        std::size_t Corners;
    };
    // The flag takes any point count but keeps to three to five corners: 2 is drawn with 3 and 9
    // with 5.
    for (const Case& k : {Case{2, 3}, Case{4, 4}, Case{9, 5}}) {
        TShapeCanvas c;
        EXPECT_EQ(c.Draw(qxrshFlag, Box100, 50, k.PointCount).Calls.at(0).Points.size(), k.Corners);
    }
    TShapeCanvas full;
    const auto& cloth = full.Draw(qxrshFlag, Box100, 100, 4).Calls.at(0).Points;
    EXPECT_EQ(cloth.back().Y, 100) << "as tall as the pole";

    // The pole is at least two units wide, measured from the rectangle's own left edge.
    TShapeCanvas shifted;
    const auto& pole = shifted.Draw(qxrshFlag, {-50, 0, -30, 40}).Calls.at(1).Points;
    EXPECT_EQ(pole[0].X, -50);
    EXPECT_EQ(pole[1].X, -48);
}

TEST(DrawShape, SquareOutlinesInsideOnlyDuringTheCall)
{
    TShapeCanvas c;
    c.Draw(qxrshSquare, {10.3f, 10.3f, 50.6f, 50.6f});
    // The inside-frame style applies while the rectangle is drawn, and the pen read back below
    // must be solid again.
    EXPECT_EQ(c.GI.PenStylesAtRectangle, (std::vector<folian::TQXPenStyle>{folian::qxpsInsideFrame}));
    fw::TAlphaColor color = 0;
    float width = 0;
    // Starts with a style other than the expected one, so the check cannot pass on an untouched
    // variable.
    folian::TQXPenStyle style = folian::qxpsClear;
    c.GI.GetPen(c.QX.get(), color, width, style);
    EXPECT_EQ(style, folian::qxpsSolid);
    EXPECT_EQ(color, 0xFF000000u);
}

TEST(DrawShape, EyesTakeThePenColourAndTheBrushComesBack)
{
    TShapeCanvas c;
    c.Draw(qxrshEmoticonSmile, Box100);
    // Must come before Done, which gives QX away.
    EXPECT_EQ(c.GI.GetBrushColor(c.QX.get()), 0xFF0000FFu);
    const auto& eye = c.GI.Calls.at(2).Points;
    // The logged corners are those of the eye's bounding box, so their mean is the middle of the
    // eye, clear of its outline.
    const int x = int((eye[0].X + eye[1].X) / 2), y = int((eye[0].Y + eye[1].Y) / 2);
    EXPECT_EQ(c.Done().Pixel(x, y), 0xFF000000u);
}

TEST(DrawShape, CustomPathFillsTheViewBoxMappedOntoTheRectangle)
{
    folian::TQXIntegerRect viewBox;
    // Ten units are mapped onto 80 pixels from (20, 20), a scale of 8. The path covers the upper
    // half of the box, y 20 to 60, so (60, 40) is filled and (60, 80) stays white.
    viewBox.SetValues(0, 0, 10, 10);
    TShapeCanvas c;
    c.Draw(qxrshCustom, {20, 20, 100, 100}, 50, 5, 0, u"M0 0 L10 0 L10 5 L0 5 Z", &viewBox);
    EXPECT_TRUE(c.Filled(60, 40));
    EXPECT_TRUE(c.White(60, 80));
    TShapeCanvas noBox;
    // Path data without a view box falls back to the same ellipse as no path data.
    EXPECT_EQ(noBox.Draw(qxrshCustom, Box100, 50, 5, 0, u"M0 0 L10 0", nullptr).Ops(), "Ellipse");
}

TEST(DrawShape, HugePointCountsAreDrawnWithBoundedPoints)
{
    TShapeCanvas c;
    // This count fits in a 32-bit int but twice the count does not, so it has to be limited before
    // corner numbers are computed from it.
    const auto& gear = c.Draw(qxrshRoughGear, Box100, 50, 2'000'000'000).Calls.at(0).Points;
    EXPECT_LE(gear.size(), 4u * 4096);
}

TEST(EmbedSquare, FitsByPhysicalSize)
{
    struct Case {
        float Width, Height;
        // Width as a percentage of height: 200 asks for a box twice as wide as high, 50 for one
        // half as wide.
        int Proportion;
        int PpiX, PpiY; ///< 0: no device
        float NewWidth, NewHeight;
    };
    const Case cases[] = {
        {200, 100, 100, 0, 0, 100, 100}, {200, 100, 200, 0, 0, 200, 100}, {100, 100, 50, 0, 0, 50, 100},
        {100, 100, 100, 2, 1, 100, 50}, {100, 100, 0, 0, 0, 1, 100}, // a proportion below 1 counts as 1
        {100, 300, 150, 0, 0, 100, 100 / 1.5f}, // the unrounded side keeps its fraction
    };
    for (const Case& k : cases) {
        folian::TQXScreenAndDevice sad{.ppixDevice = k.PpiX, .ppiyDevice = k.PpiY};
        float w = 0, h = 0;
        // The resolution matters only when a device is passed. With 2 pixels per unit across and 1
        // down, a 100 x 100 area is 50 by 100 units, so the largest square is 50 units, or 100 x
        // 50 pixels.
        QXEmbedSquare(k.Width, k.Height, w, h, k.Proportion, k.PpiX ? &sad : nullptr);
        EXPECT_FLOAT_EQ(w, k.NewWidth) << k.Width << "x" << k.Height << " " << k.Proportion;
        EXPECT_FLOAT_EQ(h, k.NewHeight) << k.Width << "x" << k.Height << " " << k.Proportion;
    }
    fw::TRectF r;
    // The rectangle version also centres the result: a 50 x 50 square in a width of 100 leaves 25
    // on each side, so it runs from 35 to 85.
    QXEmbedSquare({10, 20, 110, 70}, r, 100, nullptr);
    EXPECT_EQ(r, (fw::TRectF{35, 20, 85, 70}));
}

} // namespace
