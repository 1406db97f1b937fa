/*
 * Builds the geometry and dash patterns that the canvas later hands to Cairo, without touching a
 * drawing context itself. A path is a flat list of points with a kind each, and the ellipse,
 * rectangle, arc and polygon methods all reduce to moves, lines, curves and closes in that list.
 * `FFigureStart` remembers where the current figure began, so that closing can record the point to
 * which the pen returns. Figures are added in call order, and whether an arc joins the figure
 * before it depends on what the list ends with.
 */
#include "framework/drawing/fwCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fw {

// Dashes -------------------------------------------------------------------------------------------

void TStrokeBrush::SetDash(TStrokeDash value)
{
    FDash = value;
    // An offset belongs to a custom pattern alone; the built-in ones start at their first dash.
    FDashOffset = value == sdCustom ? FDashOffset : 0;
    switch (value) {
    case sdSolid:
        FPattern.clear();
        break;
    case sdDash:
        // Lengths are multiples of the thickness, on and off in turn: `ApplyStroke` turns {3, 1}
        // at thickness 2 into 6 drawn and 2 skipped.
        FPattern = {3, 1};
        break;
    case sdDot:
        FPattern = {1, 1};
        break;
    case sdDashDot:
        FPattern = {3, 1, 1, 1};
        break;
    case sdDashDotDot:
        FPattern = {3, 1, 1, 1, 1, 1};
        break;
    // The pattern held so far stays, so switching from `sdDash` to `sdCustom` keeps {3, 1} until
    // `SetCustomDash` replaces it.
    case sdCustom:
        break;
    }
}

void TStrokeBrush::SetCustomDash(std::vector<float> pattern, float offset)
{
    FDash = sdCustom;
    FPattern = std::move(pattern);
    FDashOffset = offset;
}

// Paths --------------------------------------------------------------------------------------------

void TPathData::MoveTo(TPointF p)
{
    FPoints.push_back({ppMoveTo, p});
    FFigureStart = p;
}

void TPathData::LineTo(TPointF p)
{
    // A line needs a point to start from; in an empty path that is the origin.
    if (FPoints.empty())
        MoveTo({0, 0});
    FPoints.push_back({ppLineTo, p});
}

void TPathData::CurveTo(TPointF control1, TPointF control2, TPointF end)
{
    if (FPoints.empty())
        MoveTo({0, 0});
    // One curve takes three entries in a row, and `AppendPath` reads them back as a group, so they
    // must stay together and in this order.
    FPoints.push_back({ppCurveTo, control1});
    FPoints.push_back({ppCurveTo, control2});
    FPoints.push_back({ppCurveTo, end});
}

void TPathData::ClosePath()
{
    // Nothing is added to an empty path or after another close. The close carries the figure's
    // start, which makes `LastPoint` correct after it.
    if (FPoints.empty() || FPoints.back().Kind == ppClose)
        return;
    FPoints.push_back({ppClose, FFigureStart});
}

TPointF TPathData::LastPoint() const
{
    return FPoints.empty() ? TPointF{} : FPoints.back().Point;
}

void TPathData::AddArc(TPointF center, TPointF radius, float startAngle, float sweepAngle)
{
    // Cut into pieces of at most 90 degrees, each a cubic curve whose control points lie on the
    // tangents at a distance of 4/3 tan(piece/4).
    constexpr double degree = std::numbers::pi / 180;
    const double sweep = std::clamp<double>(sweepAngle, -360, 360);
    // A sweep of 360 gives 4 pieces and one of 100 gives 2 of 50 degrees. The small subtraction
    // keeps a rounding error at an exact multiple of 90 from adding a piece, and the minimum of 1
    // keeps a zero sweep from dividing by zero below.
    const int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / 90 - 1e-9)));
    const double step = sweep / pieces * degree;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double a = startAngle * degree;
    auto at = [&](double angle) {
        return TPointF{float(center.X + radius.X * std::cos(angle)), float(center.Y + radius.Y * std::sin(angle))};
    };
    const TPointF first = at(a);
    // Within an open figure the arc is joined by a line from the last point; `AddRectangle` gets
    // its straight edges this way.
    if (FPoints.empty() || FPoints.back().Kind == ppClose)
        MoveTo(first);
    else
        LineTo(first);
    for (int i = 0; i < pieces; ++i) {
        const double b = a + step;
        const TPointF p0 = at(a);
        const TPointF p3 = at(b);
        const TPointF c1{float(p0.X - k * radius.X * std::sin(a)), float(p0.Y + k * radius.Y * std::cos(a))};
        const TPointF c2{float(p3.X + k * radius.X * std::sin(b)), float(p3.Y - k * radius.Y * std::cos(b))};
        CurveTo(c1, c2, p3);
        a = b;
    }
}

void TPathData::AddEllipse(const TRectF& rect)
{
    const TPointF c = rect.Center();
    const TPointF r{rect.Width() / 2, rect.Height() / 2};
    // Starts a figure of its own; without it the arc would be joined by a line to an open figure
    // already in the path.
    MoveTo({c.X + r.X, c.Y});
    AddArc(c, r, 0, 360);
    ClosePath();
}

void TPathData::AddRectangle(const TRectF& rect, float xRadius, float yRadius, TCorners corners)
{
    // Opposite corners may meet but not overlap: on a rectangle of 100 by 40, radii of 30 become
    // 30 and 20.
    const float rx = std::clamp(xRadius, 0.0f, std::fabs(rect.Width()) / 2);
    const float ry = std::clamp(yRadius, 0.0f, std::fabs(rect.Height()) / 2);
    if (rx <= 0 || ry <= 0 || corners.IsEmpty()) {
        MoveTo(rect.TopLeft());
        LineTo({rect.Right, rect.Top});
        LineTo(rect.BottomRight());
        LineTo({rect.Left, rect.Bottom});
        ClosePath();
        return;
    }
    auto has = [corners](TCorner c) { return corners.Has(c); };
    const TPointF r{rx, ry};
    // The outline runs clockwise on a y axis that points down, so 270 degrees is the top of a
    // corner's ellipse and 0 its right side. It starts past the top left corner when that is
    // rounded, where the last arc ends.
    MoveTo({rect.Left + (has(crTopLeft) ? rx : 0), rect.Top});
    if (has(crTopRight))
        AddArc({rect.Right - rx, rect.Top + ry}, r, 270, 90);
    else
        LineTo({rect.Right, rect.Top});
    if (has(crBottomRight))
        AddArc({rect.Right - rx, rect.Bottom - ry}, r, 0, 90);
    else
        LineTo(rect.BottomRight());
    if (has(crBottomLeft))
        AddArc({rect.Left + rx, rect.Bottom - ry}, r, 90, 90);
    else
        LineTo({rect.Left, rect.Bottom});
    if (has(crTopLeft))
        AddArc({rect.Left + rx, rect.Top + ry}, r, 180, 90);
    ClosePath();
}

void TPathData::AddPolygon(const TPolygon& polygon, bool closed)
{
    if (polygon.empty())
        return;
    MoveTo(polygon[0]);
    for (std::size_t i = 1; i < polygon.size(); ++i)
        LineTo(polygon[i]);
    if (closed)
        ClosePath();
}

TRectF TPathData::Bounds() const
{
    if (FPoints.empty())
        return {};
    TRectF r{FPoints[0].Point.X, FPoints[0].Point.Y, FPoints[0].Point.X, FPoints[0].Point.Y};
    // Control points count too, so the result encloses a curve but can be larger than it.
    for (const auto& p : FPoints) {
        r.Left = std::min(r.Left, p.Point.X);
        r.Top = std::min(r.Top, p.Point.Y);
        r.Right = std::max(r.Right, p.Point.X);
        r.Bottom = std::max(r.Bottom, p.Point.Y);
    }
    return r;
}

void TPathData::Transform(const TMatrix& m)
{
    for (auto& p : FPoints)
        p.Point = m.Transform(p.Point);
    // The start has to move with the points, or a later `ClosePath` would record the place from
    // before the transform.
    FFigureStart = m.Transform(FFigureStart);
}

} // namespace fw
