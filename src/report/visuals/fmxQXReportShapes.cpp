/*
 * Turns a shape kind, a rectangle and a few numbers into calls on the graphic interface.
 * `DrawShape` switches coordinate correction off, builds one `TShapeFrame` holding the limited
 * parameters, centre and radii, and hands it to the routine for the kind. Those routines either
 * pass points or bounds straight to the interface, or open a path, add an outline and its holes,
 * and end and fill it through the frame. `TQXReportShapeProperties` keeps the parameters between
 * drawings, announces changes and holds the parsed custom figure. `QXEmbedSquare` stands apart: it
 * works out a box of given proportions without drawing.
 */
#include "report/visuals/fmxQXReportShapes.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/streaming/fwProperties.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXSVGPath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace tabulon::visuals {

using folian::QXIsPositiveCoord;
using folian::QXIsZeroCoord;
using folian::TQXFMXCanvas;
using folian::TQXGraphicInterface;

// TQXReportShapeProperties ---------------------------------------------------------------------------

void TQXReportShapeProperties::Publish(fw::Properties<TQXReportShapeProperties>& table)
{
    using T = TQXReportShapeProperties;
    // The defaults here equal the initial field values in the class (circle, 5, 50), so a change
    // to one must be made to the other as well.
    table.Add("Shape", &T::Shape, &T::SetShape).Default(qxrshCircle);
    table.Add("PointCount", &T::PointCount, &T::SetPointCount).Default(5);
    table.Add("MiddlePercent", &T::MiddlePercent, &T::SetMiddlePercent).Default(50);
    table.Add("StartAngle", &T::StartAngle, &T::SetStartAngle).Stored(&T::IsStartAngleStored);
    table.Add("CustomShapeName", &T::CustomShapeName, &T::SetCustomShapeName).Stored(&T::IsCustomShapeNameStored);
}

bool TQXReportShapeProperties::IsStartAngleStored() const
{
    // An angle within 1e-8 of zero counts as zero. A NaN also gives false here, since comparisons
    // with NaN fail.
    return std::fabs(FStartAngle) > 1e-8;
}

void TQXReportShapeProperties::SetShape(TQXReportShape value)
{
    if (value == FShape)
        return;
    FShape = value;
    PropChanged();
}

void TQXReportShapeProperties::SetPointCount(int value)
{
    if (value == FPointCount)
        return;
    FPointCount = value;
    PropChanged();
}

void TQXReportShapeProperties::SetMiddlePercent(int value)
{
    if (value == FMiddlePercent)
        return;
    FMiddlePercent = value;
    PropChanged();
}

void TQXReportShapeProperties::SetStartAngle(double value)
{
    if (value == FStartAngle)
        return;
    FStartAngle = value;
    PropChanged();
}

// The figure lives in the mutable cache of this object, so the caller must not delete the pointer
// or keep it longer than the object. Null makes `DrawCustom` fall back to an ellipse.
const folian::TQXSVGPathFigure* TQXReportShapeProperties::CustomFigure(
    fw::UnicodeView svgPathData, const folian::TQXIntegerRect* viewBox) const
{
    if (svgPathData.empty() || !viewBox)
        return nullptr;
    return &FCustomFigure.Get(svgPathData, viewBox->GetRect());
}

void TQXReportShapeProperties::SetCustomShapeName(const fw::UnicodeString& value)
{
    if (value == FCustomShapeName)
        return;
    FCustomShapeName = value;
    PropChanged();
}

void TQXReportShapeProperties::Assign(const fw::TPersistent* source)
{
    // The cast also gives null for a null source, which then goes to the base class like a source
    // of a foreign type.
    const auto* other = dynamic_cast<const TQXReportShapeProperties*>(source);
    if (!other) {
        fw::TPersistent::Assign(source);
        return;
    }
    // Going through the setters means that up to five changes give up to five `PropChanged` calls,
    // and equal values give none. The parsed figure is not copied; it is looked up again by
    // `CustomFigure`.
    SetPointCount(other->FPointCount);
    SetMiddlePercent(other->FMiddlePercent);
    SetStartAngle(other->FStartAngle);
    SetShape(other->FShape);
    SetCustomShapeName(other->FCustomShapeName);
}

// DrawShape ------------------------------------------------------------------------------------------

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Sqrt2 = std::numbers::sqrt2;

/// More corners than any figure can show; a count from a file is held to it where points are made.
constexpr int MaxDrawnPointCount = 4096;

using TPoints = std::vector<fw::TPointF>;

fw::TPointF Pt(double x, double y)
{
    // Coordinates are computed in double and narrowed here, at the last step, so that rounding
    // does not build up along the trigonometry.
    return {static_cast<float>(x), static_cast<float>(y)};
}

/// What every kind computes from the rectangle and the parameters.
struct TShapeFrame {
    TQXGraphicInterface& GI;
    TQXFMXCanvas* Canvas;
    fw::TRectF Rect;
    double L, T, R, B, W, H;
    // Truncation keeps figures from reaching past the rectangle: a width of 101 gives a radius of
    // 50, while the centre stays at the exact middle, 50.5 from the left.
    float RX, RY; ///< outer radii, whole numbers
    float IX, IY; ///< inner radii
    double CX, CY;
    int MP; ///< middle percent, 0..100
    // Only the upper end is limited. Zero and negative counts get through, so the drawing routines
    // must test `N` before they make points from it.
    int N; ///< point count, at most MaxDrawnPointCount
    double StartAngle; ///< degrees
    double S; ///< radians

    TShapeFrame(TQXGraphicInterface& gi, TQXFMXCanvas* canvas, const fw::TRectF& rect, int middlePercent,
        int pointCount, double startAngle)
        : GI(gi)
        , Canvas(canvas)
        , Rect(rect)
        , L(rect.Left)
        , T(rect.Top)
        , R(rect.Right)
        , B(rect.Bottom)
        , W(R - L)
        , H(B - T)
        , RX(static_cast<float>(std::trunc(W / 2)))
        , RY(static_cast<float>(std::trunc(H / 2)))
        , IX(0)
        , IY(0)
        , CX(L + W / 2)
        , CY(T + H / 2)
        , MP(std::clamp(middlePercent, 0, 100))
        , N(std::min(pointCount, MaxDrawnPointCount))
        // An angle that is no number (from a stream, say) draws unrotated.
        , StartAngle(std::isfinite(startAngle) ? startAngle : 0)
        , S(StartAngle * Pi / 180)
    {
        // Members are initialized in the order of their declaration, and `MP` comes after `IX` and
        // `IY`, so the inner radii have to wait for the body. With `RX` 50 and `MP` 30, `IX` is
        // 15.
        IX = static_cast<float>(double(RX) * MP / 100);
        IY = static_cast<float>(double(RY) * MP / 100);
    }

    // One vanished radius is enough to flatten the inner figure to a line, so this asks for
    // either, while `PositiveInnerRadii` asks for both.
    bool ZeroInnerRadius() const { return QXIsZeroCoord(IX) || QXIsZeroCoord(IY); }
    bool PositiveInnerRadii() const { return QXIsPositiveCoord(IX) && QXIsPositiveCoord(IY); }

    /// The point at `angle` radians on radii (a, b): 0 points up, angles grow clockwise.
    fw::TPointF P(double angle, double a, double b) const
    {
        // Sine drives X and cosine is subtracted from Y because Y grows downwards: angle 0 gives
        // (CX, CY - b), and a quarter turn gives (CX + a, CY).
        return Pt(CX + a * std::sin(angle), CY - b * std::cos(angle));
    }

    TPoints RegularPolygon(double a, double b) const
    {
        // The caller must have checked that `N` is at least 3; a negative count would turn into a
        // huge size here. With `N` 4 and no rotation the corners run top, right, bottom, left.
        TPoints points(static_cast<std::size_t>(N));
        const double step = 2 * Pi / N;
        for (int i = 0; i < N; ++i)
            points[i] = P(S + i * step, a, b);
        return points;
    }

    TPoints Star() const
    {
        // Outer points take the even places and inner points the odd ones, each inner point half a
        // step after its outer one. Five points give ten corners, the tips 72 degrees apart and
        // the first notch at 36.
        TPoints points(2 * static_cast<std::size_t>(N));
        const double step = 2 * Pi / N;
        for (std::size_t i = 0; i < std::size_t(N); ++i)
            points[2 * i] = P(S + double(i) * step, RX, RY);
        const double s = S + step / 2;
        for (std::size_t i = 0; i < std::size_t(N); ++i)
            points[2 * i + 1] = P(s + double(i) * step, IX, IY);
        return points;
    }

    /// An outline of `k` points per tooth; `inner(j)` tells which of the k use the inner radii.
    template <class IsInner> TPoints Toothed(int k, IsInner inner) const
    {
        const int count = k * N;
        TPoints points(static_cast<std::size_t>(count));
        const double step = 2 * Pi / count;
        // Starting half a step early centres the first flat tip on the start angle. With `k` 4 and
        // `N` 5 the step is 18 degrees, so the first two points lie at -9 and +9.
        const double start = S - step / 2;
        for (int i = 0; i < count; ++i) {
            const bool in = inner(i % k);
            points[i] = P(start + i * step, in ? IX : RX, in ? IY : RY);
        }
        return points;
    }

    /// Moves the points so that their bounding box is centred in the rectangle.
    void Centre(TPoints& points) const
    {
        if (points.empty())
            return;
        double minX = points[0].X, maxX = minX, minY = points[0].Y, maxY = minY;
        for (const fw::TPointF& p : points) {
            minX = std::min<double>(minX, p.X);
            maxX = std::max<double>(maxX, p.X);
            minY = std::min<double>(minY, p.Y);
            maxY = std::max<double>(maxY, p.Y);
        }
        // Half the difference between the right and left gaps: with gaps of 10 and 0 the points
        // move right by 5.
        const double dx = ((R - maxX) - (minX - L)) / 2;
        const double dy = ((B - maxY) - (minY - T)) / 2;
        for (fw::TPointF& p : points)
            p = Pt(p.X + dx, p.Y + dy);
    }

    /// Squeezes figures built on the horizontal radius into the rectangle's height.
    void RescaleVertically(TPoints& points) const
    {
        // The arrows are laid out as if the rectangle were square, which keeps their angles
        // simple, and are then squeezed about the centre. With radii 50 and 25, a point 40 below
        // the centre moves to 20 below. `RX` is not zero in the division, because both arrows
        // return early on a zero inner radius.
        if (RX == RY)
            return;
        for (fw::TPointF& p : points)
            p.Y = static_cast<float>(CY + (p.Y - CY) * double(RY) / RX);
    }

    void AddPolygon(const TPoints& points) const
    {
        GI.PathAddPolygon(Canvas, points);
        // Closing ends this outline, so that the next part added to the path starts a figure of
        // its own.
        GI.PathCloseFigure(Canvas);
    }

    void FillPath() const
    {
        // The caller has begun the path itself; it must be ended before it is filled.
        GI.EndPath(Canvas);
        GI.FillPath(Canvas, true, true);
    }

    /// Runs `draw` with a solid brush of the pen's colour, then puts the caller's brush back.
    template <class Draw> void WithPenColouredBrush(Draw draw) const
    {
        // The brush has to be cloned before the next line recolours it, or there would be nothing
        // to restore. `draw` runs while the guard is alive, so the brush also comes back if it
        // throws.
        auto saved = GI.CloneBrush(Canvas);
        GI.SetPenColorToBrush(Canvas);
        fw::ScopeGuard restore([&] { GI.SetQXBrush(Canvas, std::move(saved)); });
        draw();
    }
};

void DrawPolygon(const TShapeFrame& f)
{
    if (f.N < 3)
        return;
    f.GI.Polygon(f.Canvas, f.RegularPolygon(f.RX, f.RY));
}

void DrawStar(const TShapeFrame& f)
{
    if (f.N < 3)
        return;
    // A zero middle percent is accepted here, unlike in the gear: the inner points then all fall
    // on the centre and the star shrinks to spokes.
    f.GI.Polygon(f.Canvas, f.Star());
}

void DrawRoughGear(const TShapeFrame& f)
{
    if (f.N < 3 || f.ZeroInnerRadius())
        return;
    // Two outer points followed by two inner ones make a tooth and a gap of equal angle.
    f.GI.Polygon(f.Canvas, f.Toothed(4, [](int j) { return j >= 2; }));
}

void DrawBluntPointStar(const TShapeFrame& f)
{
    if (f.N < 3 || f.ZeroInnerRadius())
        return;
    // Two outer points make the flat tip, and the single inner point lies midway between two tips.
    f.GI.Polygon(f.Canvas, f.Toothed(3, [](int j) { return j == 2; }));
}

/// The half-angle of the shaft's end behind the centre, shared by both arrows.
double ArrowTailAngle(const TShapeFrame& f)
{
    // This is the arcsine of `IX / RX`. A point on the outer radius at this angle from the tail's
    // axis lies `IX` to the side, which keeps the shaft's edges parallel. At half the radius the
    // angle is 30 degrees. The clamp keeps rounding from leaving the range of `acos`.
    return Pi / 2 - std::acos(std::clamp(double(f.IX) / f.RX, -1.0, 1.0));
}

void DrawArrow1(const TShapeFrame& f)
{
    if (f.ZeroInnerRadius())
        return;
    const double a = f.S, a2 = f.S + Pi, q = Pi / 2, b = ArrowTailAngle(f);
    const double rx = f.RX, ix = f.IX;
    // The outline runs from the tip to one wing, in to the shaft, round the tail and back up the
    // other side. The head's base passes through the centre.
    TPoints points{f.P(a, rx, rx), f.P(a + q, rx, rx), f.P(a + q, ix, ix), f.P(a2 - b, rx, rx), f.P(a2 + b, rx, rx),
        f.P(a - q, ix, ix), f.P(a - q, rx, rx)};
    f.RescaleVertically(points);
    f.GI.Polygon(f.Canvas, points);
}

void DrawArrow2(const TShapeFrame& f)
{
    if (f.ZeroInnerRadius())
        return;
    const double a2 = f.S + Pi, q = Pi / 4, b = ArrowTailAngle(f);
    const double rx = f.RX;
    const fw::TPointF tip = f.P(f.S, rx, rx);
    // Length of a head edge, walked back from the tip at 45 degrees. With `rx` 50 and `IX` 15 it
    // ends 35 to the side and 15 ahead of the centre. The shaft's corner, at radius `r2`, is also
    // 15 ahead, so the back of the head is straight.
    const double r = Sqrt2 * (rx - f.IX);
    const double r2 = Sqrt2 * f.IX;
    TPoints points{tip, Pt(tip.X + r * std::sin(a2 - q), tip.Y - r * std::cos(a2 - q)), f.P(f.S + q, r2, r2),
        f.P(a2 - b, rx, rx), f.P(a2 + b, rx, rx), f.P(f.S - q, r2, r2),
        Pt(tip.X + r * std::sin(a2 + q), tip.Y - r * std::cos(a2 + q))};
    f.RescaleVertically(points);
    f.GI.Polygon(f.Canvas, points);
}

void DrawRing(const TShapeFrame& f)
{
    // The hole is the rectangle scaled about its centre, not built from the truncated radii. A
    // rectangle from 0 to 100 at 50 percent gets a hole from 25 to 75.
    const double cx = (f.R + f.L) / 2, cy = (f.B + f.T) / 2, k = f.MP / 100.0;
    f.GI.BeginPath(f.Canvas);
    f.GI.PathAddEllipse(f.Canvas, f.Rect.Left, f.Rect.Top, f.Rect.Right, f.Rect.Bottom);
    f.GI.PathAddEllipse(f.Canvas, static_cast<float>(cx + (f.L - cx) * k), static_cast<float>(cy + (f.T - cy) * k),
        static_cast<float>(cx + (f.R - cx) * k), static_cast<float>(cy + (f.B - cy) * k));
    f.FillPath();
}

void DrawPolygonInCircle(const TShapeFrame& f)
{
    f.GI.BeginPath(f.Canvas);
    f.GI.PathAddEllipse(f.Canvas, f.Rect.Left, f.Rect.Top, f.Rect.Right, f.Rect.Bottom);
    // With too few corners or no inner radius the path holds just the ellipse, which is then
    // filled without a hole.
    if (f.N >= 3 && f.PositiveInnerRadii())
        f.AddPolygon(f.RegularPolygon(f.IX, f.IY));
    f.FillPath();
}

/// The star inside a ring or polygon is one pixel smaller, so that its points do not touch the outline.
TShapeFrame ShrunkByOne(const TShapeFrame& f)
{
    // The change is made on a copy and touches the outer radii alone; the star's notches stay at
    // the caller's `IX` and `IY`.
    TShapeFrame inner = f;
    if (inner.RX > 1)
        inner.RX -= 1;
    if (inner.RY > 1)
        inner.RY -= 1;
    return inner;
}

void DrawStarInCircle(const TShapeFrame& f)
{
    f.GI.BeginPath(f.Canvas);
    f.GI.PathAddEllipse(f.Canvas, f.Rect.Left, f.Rect.Top, f.Rect.Right, f.Rect.Bottom);
    if (f.N >= 3) {
        const TShapeFrame inner = ShrunkByOne(f);
        if (QXIsPositiveCoord(inner.RX) && QXIsPositiveCoord(inner.RY))
            f.AddPolygon(inner.Star());
    }
    f.FillPath();
}

void DrawStarInPolygon(const TShapeFrame& f)
{
    // Checked before the path is begun, so that an early return leaves no path open.
    if (f.N < 3)
        return;
    f.GI.BeginPath(f.Canvas);
    f.AddPolygon(f.RegularPolygon(f.RX, f.RY));
    const TShapeFrame inner = ShrunkByOne(f);
    if (QXIsPositiveCoord(inner.RX) && QXIsPositiveCoord(inner.RY))
        f.AddPolygon(inner.Star());
    f.FillPath();
}

void DrawSquare(const TShapeFrame& f)
{
    const fw::TRectF r = f.GI.AlignRectToPixel(f.Canvas, f.Rect);
    fw::TAlphaColor color = 0;
    float width = 0;
    folian::TQXPenStyle style = folian::qxpsSolid;
    f.GI.GetPen(f.Canvas, color, width, style);
    // A pen of another style, such as a dashed one, is used as it is, because the inside-frame
    // style would replace it.
    if (style != folian::qxpsSolid) {
        f.GI.Rectangle(f.Canvas, r.Left, r.Top, r.Right, r.Bottom);
        return;
    }
    // An inside-frame pen keeps the outline within the rectangle.
    f.GI.SetPen(f.Canvas, color, width, folian::qxpsInsideFrame);
    fw::ScopeGuard restore([&] { f.GI.SetPen(f.Canvas, color, width, style); });
    f.GI.Rectangle(f.Canvas, r.Left, r.Top, r.Right, r.Bottom);
}

/// Draws the disc of the stop sign and the "no" sign, and the bar across it.
void DrawBarredDisc(const TShapeFrame& f, bool ring)
{
    if (f.ZeroInnerRadius())
        return;
    f.GI.BeginPath(f.Canvas);
    f.GI.PathAddEllipse(f.Canvas, f.Rect.Left, f.Rect.Top, f.Rect.Right, f.Rect.Bottom);
    const double m = std::min(f.RY, f.RX);
    const double rho = m * f.MP / 100;
    // `d` is both the ring's thickness and the bar's width. The bar fits while half of it is no
    // more than the inner radius: at 50 percent of a radius of 50, `rho` and `d` are both 25 and
    // `c` is 60 degrees. At 33 percent the ratio passes 1, and the disc is filled without a bar.
    const double d = m - rho;
    if (d / 2 / rho <= 1) {
        const double c = std::acos(d / 2 / rho);
        double angle = f.StartAngle;
        std::array<fw::TPointF, 4> p;
        const double whole = std::round(angle);
        const bool axisAligned
            = std::fabs(angle - std::trunc(angle)) < 0.01 && std::fmod(whole, 90) == 0 && std::isfinite(angle);
        if (axisAligned) {
            // Exact corners, so that the bar's edges are horizontal or vertical.
            angle = std::fmod(whole, 360);
            // `fmod` keeps the sign, so -90 becomes 270 here and matches the test for a quarter
            // turn below.
            if (angle < 0)
                angle += 360;
            const double s = angle * Pi / 180;
            // Corners 0 and 2 are diagonal, and the others combine their coordinates. On a quarter
            // turn the bar stands upright and the two derived corners change places, so the index
            // shifts by 2 to keep the same order round the bar as in the other branch.
            const int k = angle == 90 || angle == 270 ? 2 : 0;
            p[0] = f.P(s + c, rho, rho);
            p[2] = f.P(s + Pi + c, rho, rho);
            p[(k + 1) % 4] = fw::TPointF{p[0].X, p[2].Y};
            p[(k + 3) % 4] = fw::TPointF{p[2].X, p[0].Y};
        } else {
            const double s = f.S;
            p = {f.P(s + c, rho, rho), f.P(s + Pi - c, rho, rho), f.P(s + Pi + c, rho, rho),
                f.P(s - c + 2 * Pi, rho, rho)};
        }
        if (!ring) {
            f.AddPolygon(TPoints(p.begin(), p.end()));
        } else {
            // The two circular segments beside the bar become holes, leaving the ring and the bar.
            const double cDeg = c * 180 / Pi;
            const auto x1 = static_cast<float>(f.CX - rho), y1 = static_cast<float>(f.CY - rho);
            const auto x2 = static_cast<float>(f.CX + rho), y2 = static_cast<float>(f.CY + rho);
            f.GI.PathAddLine(f.Canvas, p[0].X, p[0].Y, p[3].X, p[3].Y);
            // The frame counts angles from the top, the arc from the right, hence the added 270
            // degrees. The arc runs from corner 3 to corner 0 and closes the line just added; the
            // second one does the same from corner 1 to corner 2.
            f.GI.PathAddArc(f.Canvas, x1, y1, x2, y2, angle - cDeg + 180 + 90, 2 * cDeg);
            f.GI.PathCloseFigure(f.Canvas);
            f.GI.PathAddLine(f.Canvas, p[2].X, p[2].Y, p[1].X, p[1].Y);
            f.GI.PathAddArc(f.Canvas, x1, y1, x2, y2, angle - cDeg + 90, 2 * cDeg);
            f.GI.PathCloseFigure(f.Canvas);
        }
    }
    f.FillPath();
}

void DrawCheck(const TShapeFrame& f)
{
    // `t` is the stroke's thickness, and `h` its share along each axis for a stroke at 45 degrees.
    // In a square rectangle both strokes run at that slope, so the inner corner lies `Sqrt2 * t`
    // straight above the outer one.
    const double t = double(f.RY) * f.MP / 100;
    const double h = t / Sqrt2;
    TPoints p(6);
    p[0] = Pt(f.L + f.W / 3, f.B);
    p[1] = Pt(f.L, f.T + 2 * f.H / 3);
    p[2] = Pt(p[1].X + h, p[1].Y - h);
    p[3] = Pt(p[0].X, p[0].Y - Sqrt2 * t);
    p[5] = Pt(f.R, f.T + f.H / 3);
    p[4] = Pt(p[5].X - h, p[5].Y - h);
    if (f.T > p[4].Y) {
        // The long stroke's end is moved down by as much as it sticks out at the top. This must
        // come before the next line, which overwrites the value it needs.
        p[5].Y = static_cast<float>(p[5].Y - p[4].Y + f.T);
        p[4].Y = static_cast<float>(f.T);
    }
    f.Centre(p);
    f.GI.Polygon(f.Canvas, p);
}

void DrawEmoticon(const TShapeFrame& f, TQXReportShape kind)
{
    auto& gi = f.GI;
    auto* canvas = f.Canvas;
    gi.Ellipse(canvas, f.Rect.Left, f.Rect.Top, f.Rect.Right, f.Rect.Bottom);
    // Without an inner size there is no room for eyes or mouth, so the bare face remains.
    if (!f.PositiveInnerRadii())
        return;
    const double k = f.MP / 100.0;
    const double ix = f.IX, iy = f.IY, rx = f.RX, ry = f.RY;
    const fw::TRectF inner{static_cast<float>(f.CX + (f.L - f.CX) * k), static_cast<float>(f.CY + (f.T - f.CY) * k),
        static_cast<float>(f.CX + (f.R - f.CX) * k), static_cast<float>(f.CY + (f.B - f.CY) * k)};
    auto arc = [&](const fw::TRectF& r, double start, double sweep) {
        gi.Arc(canvas, r.Left, r.Top, r.Right, r.Bottom, start, sweep);
    };
    switch (kind) {
    case qxrshEmoticonSmile:
        arc(inner, 20, 140);
        break;
    case qxrshEmoticonLaugh: {
        arc(inner, 20, 140);
        // Points of the inner ellipse at polar angles (from its centre), not at parametric ones.
        auto onInner = [&](double degrees) {
            const double phi = degrees * Pi / 180;
            // `ix * iy / rho` is the ellipse's radius in direction `phi`: with `ix` 40, `iy` 20
            // and `phi` 0, `rho` is 20 and the radius 40. The line thus meets the ends of the arc
            // from 20 to 160 degrees.
            const double rho = std::hypot(ix * std::sin(phi), iy * std::cos(phi));
            return Pt(f.CX + ix * iy * std::cos(phi) / rho, f.CY + ix * iy * std::sin(phi) / rho);
        };
        const fw::TPointF a = onInner(20), b = onInner(160);
        gi.Line(canvas, a.X, a.Y, b.X, b.Y);
        break;
    }
    case qxrshEmoticonStraight: {
        const double e = std::acos(std::clamp(iy / ry, -1.0, 1.0));
        const double h = Pi / 2 - e, l = e + Pi / 2;
        const fw::TPointF q1 = Pt(f.CX + rx * std::cos(h), f.CY + ry * std::sin(h));
        const fw::TPointF q2 = Pt(f.CX + rx * std::cos(l), f.CY + ry * std::sin(l));
        // The mouth is the middle half of a chord of the face at depth `iy`. `u` is negative
        // because `q2` lies on the left. At 50 percent the chord ends at about 0.87 `rx` either
        // side and the mouth at 0.43.
        const double u = (double(q2.X) - q1.X) / 4;
        gi.Line(canvas, static_cast<float>(q1.X + u), q1.Y, static_cast<float>(q2.X - u), q2.Y);
        break;
    }
    case qxrshEmoticonSad: {
        const double cy = f.CY + ry * 0.5;
        arc(fw::TRectF{static_cast<float>(f.CX - 0.6 * ix), static_cast<float>(cy - 0.4 * iy),
                static_cast<float>(f.CX + 0.6 * ix), static_cast<float>(cy + 0.4 * iy)},
            180, 180);
        break;
    }
    case qxrshEmoticonShout: {
        // The mouth stays centred half a radius below the middle while it grows: at 50 percent it
        // reaches from 0.25 to 0.75 of `ry`.
        const double left = f.CX - rx * f.MP / 200, top = f.CY + ry * (0.5 - f.MP / 200.0);
        gi.Ellipse(canvas, static_cast<float>(left), static_cast<float>(top), static_cast<float>(left + rx * k),
            static_cast<float>(top + ry * k));
        break;
    }
    case qxrshEmoticonWink:
        arc(inner, 0, 120);
        break;
    default:
        break;
    }
    const double eyeK = f.MP / 200.0 / Sqrt2;
    const double leftX = f.CX + (f.L - f.CX) * eyeK, rightX = f.CX + (f.R - f.CX) * eyeK;
    const double eyeY = f.CY + (f.T - f.CY) * eyeK;
    // Eye radius: an eighth of the smaller inner radius, a quarter for the shout, and at least one
    // unit so that tiny faces keep their eyes.
    const double e = std::max(std::min(iy, ix) / (kind == qxrshEmoticonShout ? 4 : 8), 1.0);
    f.WithPenColouredBrush([&] {
        gi.Ellipse(canvas, static_cast<float>(leftX - e), static_cast<float>(eyeY - e), static_cast<float>(leftX + e),
            static_cast<float>(eyeY + e));
        if (kind == qxrshEmoticonWink)
            gi.Line(canvas, static_cast<float>(rightX), static_cast<float>(eyeY), static_cast<float>(rightX + 3 * e),
                static_cast<float>(eyeY));
        else
            gi.Ellipse(canvas, static_cast<float>(rightX - e), static_cast<float>(eyeY - e),
                static_cast<float>(rightX + e), static_cast<float>(eyeY + e));
    });
}

void DrawFlag(const TShapeFrame& f)
{
    // Counts of 3 or less, zero and negative ones included, give the pennant; 5 and more give the
    // swallowtail.
    const int k = f.N <= 3 ? 3 : f.N == 4 ? 4 : 5;
    // The cloth starts a tenth of the width in. In a rectangle 100 wide the pole covers 0 to 5 and
    // the cloth begins at 10.
    const double x0 = f.L + f.W * 2 / 20;
    const double yb = f.T + f.H * f.MP / 100;
    TPoints p(static_cast<std::size_t>(k));
    p[0] = Pt(x0, f.T);
    p[k - 1] = Pt(x0, yb);
    switch (k) {
    case 3:
        p[1] = Pt(f.R, (f.T + yb) / 2);
        break;
    case 4:
        p[1] = Pt(f.R, f.T);
        p[2] = Pt(f.R, yb);
        break;
    default:
        p[1] = Pt(f.R, f.T);
        p[2] = Pt(f.R - (f.R - x0) * 0.38, (f.T + yb) / 2);
        p[3] = Pt(f.R, yb);
        break;
    }
    f.GI.Polygon(f.Canvas, p);
    // The pole is at least two units wide, counted from the rectangle's left edge.
    const double xp = std::max(f.L + f.W / 20, f.L + 2);
    f.WithPenColouredBrush(
        [&] { f.GI.Rectangle(f.Canvas, f.Rect.Left, f.Rect.Top, static_cast<float>(xp), f.Rect.Bottom); });
}

void DrawHead(const TShapeFrame& f, double r)
{
    // The same radius serves both directions, so the head is round even in a narrow rectangle, and
    // it touches the top edge.
    f.GI.Ellipse(f.Canvas, static_cast<float>(f.CX - r), f.Rect.Top, static_cast<float>(f.CX + r),
        static_cast<float>(f.T + 2 * r));
}

void DrawPerson1(const TShapeFrame& f, bool man)
{
    // The body starts at a third of the height and the head usually ends at a quarter: for a
    // height of 120 that is 40 and 30, which leaves a neck gap.
    const double y1 = f.T + f.H / 3, ix = f.IX;
    const TPoints p = man ? TPoints{Pt(f.CX - ix, y1), Pt(f.CX + ix, y1), Pt(f.CX, f.B)}
                          : TPoints{Pt(f.CX, y1), Pt(f.CX - ix, f.B), Pt(f.CX + ix, f.B)};
    f.GI.Polygon(f.Canvas, p);
    DrawHead(f, std::max(f.H / 8, 1.0));
}

void DrawPerson2(const TShapeFrame& f, bool man)
{
    const double ya = f.T + 0.3 * f.H, yb = f.T + 0.67 * f.H, ix = f.IX, cx = f.CX;
    // Shoulders (man) or the dress's top (woman), then the hem, the legs and back.
    const double top = man ? 1 : 0.62, hem = man ? 0.62 : 1;
    // For a height of 100 the body spans 30 to 67 and the legs continue to the bottom as one block
    // as wide as `IX`.
    const TPoints p{Pt(cx - top * ix, ya), Pt(cx + top * ix, ya), Pt(cx + hem * ix, yb), Pt(cx + 0.5 * ix, yb),
        Pt(cx + 0.5 * ix, f.B), Pt(cx - 0.5 * ix, f.B), Pt(cx - 0.5 * ix, yb), Pt(cx - hem * ix, yb)};
    f.GI.Polygon(f.Canvas, p);
    DrawHead(f, std::max(f.H * 0.127, 1.0));
}

void DrawCustom(const TShapeFrame& f, const folian::TQXSVGPathFigure* figure)
{
    if (!figure) {
        f.GI.Ellipse(f.Canvas, f.Rect.Left, f.Rect.Top, f.Rect.Right, f.Rect.Bottom);
        return;
    }
    figure->MakePath(f.Canvas, f.GI, f.Rect, f.S);
    f.GI.FillPath(f.Canvas, true, true);
}

} // namespace

void DrawShape(TQXGraphicInterface& graphicInterface, TQXFMXCanvas* canvas, TQXReportShape shape,
    const fw::TRectF& rect, int middlePercent, int pointCount, double startAngle, fw::UnicodeView svgPathData,
    const folian::TQXIntegerRect* viewBox)
{
    // The figure lives until the nested call returns, which is as long as the pointer is used. The
    // path data is parsed on each call, so repeated drawing is cheaper with the figure kept by
    // `CustomFigure`.
    std::optional<folian::TQXSVGPathFigure> figure;
    if (shape == qxrshCustom && !svgPathData.empty() && viewBox)
        figure.emplace(svgPathData, viewBox->GetRect());
    DrawShape(
        graphicInterface, canvas, shape, rect, middlePercent, pointCount, startAngle, figure ? &*figure : nullptr);
}

void DrawShape(TQXGraphicInterface& graphicInterface, TQXFMXCanvas* canvas, TQXReportShape shape,
    const fw::TRectF& rect, int middlePercent, int pointCount, double startAngle,
    const folian::TQXSVGPathFigure* customFigure)
{
    graphicInterface.SetCoordCorrectionMode(false);
    // The guard also covers exceptions and the early returns of the routines below. It sets the
    // mode to true whatever it was before.
    fw::ScopeGuard restore([&] { graphicInterface.SetCoordCorrectionMode(true); });
    const TShapeFrame f(graphicInterface, canvas, rect, middlePercent, pointCount, startAngle);
    // A value outside the listed kinds matches no case and draws nothing.
    switch (shape) {
    case qxrshCircle:
        graphicInterface.Ellipse(canvas, rect.Left, rect.Top, rect.Right, rect.Bottom);
        break;
    case qxrshPolygon:
        DrawPolygon(f);
        break;
    case qxrshStar:
        DrawStar(f);
        break;
    case qxrshRoughGear:
        DrawRoughGear(f);
        break;
    case qxrshBluntPointStar:
        DrawBluntPointStar(f);
        break;
    case qxrshArrow1:
        DrawArrow1(f);
        break;
    case qxrshArrow2:
        DrawArrow2(f);
        break;
    case qxrshRing:
        DrawRing(f);
        break;
    case qxrshPolygonInCircle:
        DrawPolygonInCircle(f);
        break;
    case qxrshStarInCircle:
        DrawStarInCircle(f);
        break;
    case qxrshStarInPolygon:
        DrawStarInPolygon(f);
        break;
    case qxrshSquare:
        DrawSquare(f);
        break;
    case qxrshStopRect:
        DrawBarredDisc(f, false);
        break;
    case qxrshNo:
        DrawBarredDisc(f, true);
        break;
    case qxrshCheck:
        DrawCheck(f);
        break;
    case qxrshEmoticonSmile:
    case qxrshEmoticonLaugh:
    case qxrshEmoticonStraight:
    case qxrshEmoticonSad:
    case qxrshEmoticonShout:
    case qxrshEmoticonWink:
        DrawEmoticon(f, shape);
        break;
    case qxrshFlag:
        DrawFlag(f);
        break;
    case qxrshMan1:
    case qxrshWoman1:
        DrawPerson1(f, shape == qxrshMan1);
        break;
    case qxrshMan2:
    case qxrshWoman2:
        DrawPerson2(f, shape == qxrshMan2);
        break;
    case qxrshCustom:
        DrawCustom(f, customFigure);
        break;
    }
}

// QXEmbedSquare --------------------------------------------------------------------------------------

void QXEmbedSquare(
    float width, float height, float& newWidth, float& newHeight, int proportion, const folian::TQXScreenAndDevice* sad)
{
    // Keeps the divisions by `f` below away from zero.
    proportion = std::max(proportion, 1);
    const double f = proportion / 100.0;
    // A device that names no resolution has square pixels.
    if (sad && (sad->ppixDevice <= 0 || sad->ppiyDevice <= 0))
        sad = nullptr;
    if ((!sad || sad->ppixDevice == sad->ppiyDevice) && proportion == 100) {
        newWidth = newHeight = std::min(width, height);
        return;
    }
    const double ppix = sad ? sad->ppixDevice : 1, ppiy = sad ? sad->ppiyDevice : 1;
    // Sizes in physical units, so that differing resolutions do not distort the proportion.
    // Without a device the divisor is 1 and pixels serve as the unit.
    const double wi = width / ppix, hi = height / ppiy;
    // True when the width is the limit. With square pixels and proportion 50, 100 by 300 gives 100
    // by 200, while 200 by 300 is limited by its height and gives 150 by 300.
    if (hi * proportion > wi * 100) {
        newWidth = width;
        newHeight = static_cast<float>(wi * ppiy / f);
        if (newHeight > height) {
            newHeight = height;
            newWidth = static_cast<float>(fw::Round(hi * ppix * f));
        }
    } else {
        newHeight = height;
        newWidth = static_cast<float>(fw::Round(hi * ppix * f));
        // Rounding up can pass the limit: 10.6 by 21.2 at proportion 50 rounds the width to 11, so
        // the width is put back to 10.6 and the height becomes 21.
        if (newWidth > width) {
            newWidth = width;
            newHeight = static_cast<float>(fw::Round(wi * ppiy / f));
        }
    }
}

void QXEmbedSquare(const fw::TRectF& rect, fw::TRectF& newRect, int proportion, const folian::TQXScreenAndDevice* sad)
{
    const float width = rect.Width(), height = rect.Height();
    float w = 0, h = 0;
    QXEmbedSquare(width, height, w, h, proportion, sad);
    // Half the spare space goes to each side: a box 150 wide in 0 to 200 runs from 25 to 175.
    // `rect` is read completely before `newRect` is written, so both may be the same object.
    const double left = rect.Left + (double(width) - w) / 2, top = rect.Top + (double(height) - h) / 2;
    newRect = {
        static_cast<float>(left), static_cast<float>(top), static_cast<float>(left + w), static_cast<float>(top + h)};
}

} // namespace tabulon::visuals
