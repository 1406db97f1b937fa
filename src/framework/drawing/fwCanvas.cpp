/*
 * Draws shapes, paths and bitmaps on a Cairo context with the canvas's own fill, stroke and
 * transform. Drawing a shape lays it down as the context's current path and passes it to
 * `FillCurrentPath` or `StrokeCurrentPath`, which set the colour or gradient and use the path up.
 * The transform is rebuilt from three layers on each change: the context's original matrix, the
 * canvas scale and `FMatrix`. While `FMatrix` cannot be inverted, `FCollapsed` is set and shapes
 * and bitmaps are skipped. Scenes and saved states nest and are tracked by counters, and the
 * alignment methods convert to surface pixels and back.
 */
#include "framework/drawing/fwCanvas.h"

#include "framework/drawing/fwBitmap.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace fw {

namespace {

// Opacity multiplies the colour's own alpha: alpha 128 at opacity 0.5 gives about 0.25. Cairo
// expects the channels not premultiplied here.
void SetColor(cairo_t* cr, TAlphaColor c, float opacity)
{
    cairo_set_source_rgba(cr, RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0,
        AlphaOf(c) / 255.0 * std::clamp(opacity, 0.0f, 1.0f));
}

// Turns a gradient position given as a share of the bounds into a point: with a left edge of 10
// and a width of 200, 0.25 becomes 60.
TPointF Relative(const TRectF& bounds, TPointF p)
{
    return {bounds.Left + p.X * bounds.Width(), bounds.Top + p.Y * bounds.Height()};
}

/// A pattern for the gradient placed on the bounds; null when it has no points.
cairo_pattern_t* GradientPattern(const TGradient& g, const TRectF& bounds, float opacity)
{
    if (g.Points.empty())
        return nullptr;
    const TPointF start = Relative(bounds, g.StartPosition);
    const TPointF stop = Relative(bounds, g.StopPosition);
    cairo_pattern_t* pattern = nullptr;
    if (g.Style == gsRadial) {
        const double rx = std::fabs(stop.X - start.X);
        const double ry = std::fabs(stop.Y - start.Y);
        // An ellipse without width or height would give a matrix that cannot be inverted. All lies
        // outside such an ellipse, so the last point's colour fills everything.
        if (rx < 1e-6 || ry < 1e-6) {
            const TAlphaColor last = g.Points.back().Color;
            return cairo_pattern_create_rgba(
                RedOf(last) / 255.0, GreenOf(last) / 255.0, BlueOf(last) / 255.0, AlphaOf(last) / 255.0 * opacity);
        }
        // A unit circle is stretched into the ellipse. A pattern's matrix leads from user space to
        // the pattern, hence the inversion: with the centre at (50, 40) and radii 50 and 40, the
        // point (100, 40) becomes (1, 0), the gradient's end.
        pattern = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_matrix_t m;
        cairo_matrix_init_translate(&m, start.X, start.Y);
        cairo_matrix_scale(&m, rx, ry);
        cairo_matrix_invert(&m);
        cairo_pattern_set_matrix(pattern, &m);
    } else {
        pattern = cairo_pattern_create_linear(start.X, start.Y, stop.X, stop.Y);
    }
    for (const auto& p : g.Points) {
        const TAlphaColor c = p.Color;
        cairo_pattern_add_color_stop_rgba(pattern, std::clamp(p.Offset, 0.0f, 1.0f), RedOf(c) / 255.0,
            GreenOf(c) / 255.0, BlueOf(c) / 255.0, AlphaOf(c) / 255.0 * opacity);
    }
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    return pattern;
}

TRectF BoundsOf(const TPolygon& polygon)
{
    if (polygon.empty())
        return {};
    TRectF r{polygon[0].X, polygon[0].Y, polygon[0].X, polygon[0].Y};
    for (auto p : polygon) {
        r.Left = std::min(r.Left, p.X);
        r.Top = std::min(r.Top, p.Y);
        r.Right = std::max(r.Right, p.X);
        r.Bottom = std::max(r.Bottom, p.Y);
    }
    return r;
}

} // namespace

// Borrows a context: it takes a reference of its own and saves the state, so that the destructor
// can hand the context back as it was.
TCanvas::TCanvas(_cairo* context, float scale)
    : FContext(cairo_reference(context)), FScale(scale > 0 ? scale : 1), FLent(true)
{
    cairo_save(FContext);
    // `FBase` is filled as a `cairo_matrix_t`, so it must keep that layout of six doubles: xx, yx,
    // xy, yy, x0, y0. `ReadDeviceScale` relies on the first two.
    cairo_get_matrix(FContext, reinterpret_cast<cairo_matrix_t*>(FBase));
    ReadDeviceScale();
    ApplyDeviceTransform();
}

// Takes over the caller's reference to the context. Nothing is saved, since the context goes away
// with the canvas.
TCanvas::TCanvas(_cairo* ownedContext, float scale, bool vector)
    : FContext(ownedContext), FScale(scale > 0 ? scale : 1), FVector(vector)
{
    cairo_get_matrix(FContext, reinterpret_cast<cairo_matrix_t*>(FBase));
    ReadDeviceScale();
    ApplyDeviceTransform();
}

TCanvas::~TCanvas()
{
    if (FLent) {
        // States that were saved but not restored come off first; otherwise the last restore would
        // undo one of them instead of the constructor's save.
        while (FSaveDepth > 0) {
            cairo_restore(FContext);
            --FSaveDepth;
        }
        cairo_restore(FContext);
    }
    cairo_destroy(FContext);
}

// Moves the canvas to another context, whose reference it takes over. The saved states vanish with
// the old context, so the depth and the matrix start afresh, while fill, stroke and font stay as
// they are.
void TCanvas::Retarget(_cairo* ownedContext)
{
    cairo_destroy(FContext);
    FContext = ownedContext;
    FSaveDepth = 0;
    FMatrix = {};
    cairo_get_matrix(FContext, reinterpret_cast<cairo_matrix_t*>(FBase));
    ReadDeviceScale();
    ApplyDeviceTransform();
}

std::unique_ptr<TCanvas> TCanvas::ForBitmap(TBitmap& bitmap)
{
    return std::unique_ptr<TCanvas>(new TCanvas(cairo_create(bitmap.Surface()), 1, false));
}

void TCanvas::ReadDeviceScale()
{
    double x = 1, y = 1;
    cairo_surface_get_device_scale(cairo_get_target(FContext), &x, &y);
    FSurfaceScale = x > 0 ? float(x) : 1;
    // What one unit of the context's own space is in pixels: its transform, then the surface's scale.
    const double base = std::hypot(FBase[0], FBase[1]);
    // The first two numbers of the matrix are where a horizontal unit ends up, so their hypotenuse
    // is its length even under rotation. A base scale of 1.5 on a surface with device scale 2
    // gives 3. A zero or non-finite length falls back to the surface's scale.
    FBaseScale = base > 0 && std::isfinite(base) ? float(base) * FSurfaceScale : FSurfaceScale;
}

void TCanvas::ApplyDeviceTransform()
{
    // Starting from the base each time keeps repeated changes from piling up. With an identity
    // base, a scale of 2 and a matrix that moves by 10, x = 5 goes to 15 and then to 30.
    cairo_set_matrix(FContext, reinterpret_cast<const cairo_matrix_t*>(FBase));
    cairo_scale(FContext, FScale, FScale);
    // Cairo refuses a transform that cannot be undone and stops drawing for good; such a transform
    // squeezes everything to nothing, so the canvas draws nothing until it gets a sound one.
    const bool finite = std::isfinite(FMatrix.m11) && std::isfinite(FMatrix.m12) && std::isfinite(FMatrix.m21)
        && std::isfinite(FMatrix.m22) && std::isfinite(FMatrix.m31) && std::isfinite(FMatrix.m32);
    FCollapsed = !finite || !FMatrix.Inverse();
    // The context keeps the sound transform set so far, which is not the one asked for; that is
    // why the drawing methods have to look at `FCollapsed`.
    if (FCollapsed)
        return;
    cairo_matrix_t m;
    cairo_matrix_init(&m, FMatrix.m11, FMatrix.m12, FMatrix.m21, FMatrix.m22, FMatrix.m31, FMatrix.m32);
    cairo_transform(FContext, &m);
}

// Scenes -------------------------------------------------------------------------------------------

bool TCanvas::BeginScene()
{
    cairo_surface_t* target = cairo_get_target(FContext);
    // False means that no scene was opened and the depth is unchanged, so no `EndScene` belongs to
    // it.
    if (FClosed || cairo_surface_status(target) != CAIRO_STATUS_SUCCESS
        || cairo_status(FContext) != CAIRO_STATUS_SUCCESS)
        return false;
    // Pixels may have been changed without Cairo between scenes, so it is told to drop what it has
    // cached. An inner scene needs no such step.
    if (FSceneDepth == 0)
        cairo_surface_mark_dirty(target);
    ++FSceneDepth;
    return true;
}

void TCanvas::EndScene()
{
    if (FSceneDepth == 0)
        return;
    // Only the outermost end flushes, and it does so before `Changed`, so that whoever reacts to
    // the change finds the finished pixels.
    if (--FSceneDepth == 0) {
        cairo_surface_flush(cairo_get_target(FContext));
        if (FBitmap)
            FBitmap->Changed();
    }
}

namespace {

// One lock serves all canvases. It is recursive, so a thread that holds it may lock again, with an
// `Unlock` for each `Lock`.
std::recursive_mutex& CanvasLock()
{
    static std::recursive_mutex lock;
    return lock;
}

} // namespace

void TCanvas::Lock()
{
    CanvasLock().lock();
}

void TCanvas::Unlock()
{
    CanvasLock().unlock();
}

// Transform and states -----------------------------------------------------------------------------

void TCanvas::SetMatrix(const TMatrix& m)
{
    FMatrix = m;
    ApplyDeviceTransform();
}

void TCanvas::MultiplyMatrix(const TMatrix& m)
{
    FMatrix = m * FMatrix;
    ApplyDeviceTransform();
}

// Cairo saves what it knows, such as the clip and the transform. The matrix, brushes and font are
// the canvas's own fields, so they are copied into the result, together with the depth that
// identifies the save.
TCanvasSaveState TCanvas::SaveState()
{
    cairo_save(FContext);
    ++FSaveDepth;
    return {FSaveDepth, FMatrix, FFill, FStroke, FFont};
}

void TCanvas::RestoreState(const TCanvasSaveState& state)
{
    if (state.Depth <= 0 || state.Depth > FSaveDepth)
        throw Exception(std::string("The canvas state was not saved or is already restored"));
    // Restoring an outer state also drops those saved after it: at depth 3, restoring the state of
    // depth 1 pops three times and leaves 0, after which the states of depth 2 and 3 are refused.
    while (FSaveDepth >= state.Depth) {
        cairo_restore(FContext);
        --FSaveDepth;
    }
    FMatrix = state.Matrix;
    FFill = state.Fill;
    FStroke = state.Stroke;
    FFont = state.Font;
    // Needed although Cairo restored its own transform, because `FCollapsed` has to match the
    // restored matrix again.
    ApplyDeviceTransform();
}

// Clipping -----------------------------------------------------------------------------------------

void TCanvas::IntersectClipRect(const TRectF& rect)
{
    if (FCollapsed)
        return;
    // Clipping uses the whole current path, so leftovers must go first. A clip can only shrink;
    // `RestoreState` brings back a wider one.
    cairo_new_path(FContext);
    cairo_rectangle(FContext, rect.Left, rect.Top, rect.Width(), rect.Height());
    cairo_clip(FContext);
}

void TCanvas::ExcludeClipRect(const TRectF& rect)
{
    if (FCollapsed)
        return;
    double x1, y1, x2, y2;
    cairo_clip_extents(FContext, &x1, &y1, &x2, &y2);
    // The outer rectangle encloses both the clip and the excluded part. Under the even-odd rule a
    // point inside both rectangles is counted twice and falls out: with a clip of 0 to 100 and 20
    // to 40 excluded, 30 is cut and 50 stays.
    x1 = std::min<double>(x1, rect.Left) - 1;
    y1 = std::min<double>(y1, rect.Top) - 1;
    x2 = std::max<double>(x2, rect.Right) + 1;
    y2 = std::max<double>(y2, rect.Bottom) + 1;
    cairo_new_path(FContext);
    cairo_rectangle(FContext, x1, y1, x2 - x1, y2 - y1);
    cairo_rectangle(FContext, rect.Left, rect.Top, rect.Width(), rect.Height());
    cairo_set_fill_rule(FContext, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(FContext);
    // The context remembers the rule, and the other fills expect winding.
    cairo_set_fill_rule(FContext, CAIRO_FILL_RULE_WINDING);
}

// The extents are in the canvas's current coordinates, so the same clip gives other numbers after
// a change of the transform. It is a bounding box: a part cut out by `ExcludeClipRect` can still
// lie within it.
TRectF TCanvas::ClipBounds() const
{
    double x1, y1, x2, y2;
    cairo_clip_extents(FContext, &x1, &y1, &x2, &y2);
    return {float(x1), float(y1), float(x2), float(y2)};
}

// Painting helpers ---------------------------------------------------------------------------------

void TCanvas::SetSource(const TBrush& brush, const TRectF& bounds, float opacity) const
{
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    if (brush.Kind == bkGradient) {
        // A gradient without points yields no pattern, and the brush's plain colour is used
        // instead.
        if (cairo_pattern_t* pattern = GradientPattern(brush.Gradient, bounds, opacity)) {
            cairo_set_source(FContext, pattern);
            // The context holds its own reference by now, so this one is released.
            cairo_pattern_destroy(pattern);
            return;
        }
    }
    SetColor(FContext, brush.Color, opacity);
}

void TCanvas::ApplyStroke() const
{
    cairo_set_line_width(FContext, std::max(FStroke.Thickness, 0.0f));
    static constexpr cairo_line_cap_t caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
    static constexpr cairo_line_join_t joins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL};
    // The enum values index the tables, so both have to keep the same order. A value above 2 is
    // held to the last entry.
    cairo_set_line_cap(FContext, caps[std::min<int>(FStroke.Cap, 2)]);
    cairo_set_line_join(FContext, joins[std::min<int>(FStroke.Join, 2)]);
    const auto& pattern = FStroke.DashPattern();
    if (pattern.empty()) {
        cairo_set_dash(FContext, nullptr, 0, 0);
        return;
    }
    std::vector<double> dashes;
    dashes.reserve(pattern.size());
    double total = 0;
    for (float d : pattern) {
        // Dash lengths and offset are multiples of the thickness: the pattern {3, 1} at thickness
        // 2 becomes 6 and 2. Negative lengths count as 0, since Cairo takes them as an error.
        dashes.push_back(std::max(0.0, double(d)) * FStroke.Thickness);
        total += dashes.back();
    }
    // Cairo puts the context in error when all dashes are 0, and it would then draw nothing more;
    // a solid line is used instead.
    if (total <= 0) {
        cairo_set_dash(FContext, nullptr, 0, 0);
        return;
    }
    cairo_set_dash(FContext, dashes.data(), int(dashes.size()), double(FStroke.DashOffset()) * FStroke.Thickness);
}

void TCanvas::FillCurrentPath(const TRectF& bounds, float opacity) const
{
    if (FFill.Kind == bkNone || opacity <= 0 || FCollapsed) {
        // The path is dropped even when nothing is painted, so the context has no current path
        // after either outcome, just as after `cairo_fill`.
        cairo_new_path(FContext);
        return;
    }
    SetSource(FFill, bounds, opacity);
    cairo_fill(FContext);
}

// `bounds` places a gradient on the shape itself, without the half of the line's width that lies
// outside it.
void TCanvas::StrokeCurrentPath(const TRectF& bounds, float opacity) const
{
    if (FStroke.Kind == bkNone || opacity <= 0 || FStroke.Thickness <= 0 || FCollapsed) {
        cairo_new_path(FContext);
        return;
    }
    SetSource(FStroke, bounds, opacity);
    ApplyStroke();
    cairo_stroke(FContext);
}

void TCanvas::AppendPath(const TPathData& path) const
{
    const auto& pts = path.Points();
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const TPathPoint& p = pts[i];
        switch (p.Kind) {
        case ppMoveTo:
            cairo_move_to(FContext, p.Point.X, p.Point.Y);
            break;
        case ppLineTo:
            cairo_line_to(FContext, p.Point.X, p.Point.Y);
            break;
        case ppCurveTo:
            // Three entries make one curve, and the loop's own step adds the third. A curve cut
            // short at the end of the list is skipped rather than read past the end.
            if (i + 2 < pts.size()) {
                cairo_curve_to(FContext, p.Point.X, p.Point.Y, pts[i + 1].Point.X, pts[i + 1].Point.Y,
                    pts[i + 2].Point.X, pts[i + 2].Point.Y);
            }
            i += 2;
            break;
        case ppClose:
            cairo_close_path(FContext);
            break;
        }
    }
}

// Drawing ------------------------------------------------------------------------------------------

void TCanvas::Clear(TAlphaColor color)
{
    cairo_save(FContext);
    // The colour replaces what is there instead of being blended over it, so a transparent colour
    // erases. Painting covers the whole clip whatever the transform is, which is why `FCollapsed`
    // plays no part here.
    cairo_set_operator(FContext, CAIRO_OPERATOR_SOURCE);
    SetColor(FContext, color, 1);
    cairo_paint(FContext);
    cairo_restore(FContext);
}

void TCanvas::ClearRect(const TRectF& rect, TAlphaColor color)
{
    // Unlike `Clear` this depends on the transform: with a collapsed matrix the context still has
    // the base one, and the rectangle would land in the wrong place.
    if (FCollapsed)
        return;
    cairo_save(FContext);
    cairo_set_operator(FContext, CAIRO_OPERATOR_SOURCE);
    SetColor(FContext, color, 1);
    cairo_new_path(FContext);
    cairo_rectangle(FContext, rect.Left, rect.Top, rect.Width(), rect.Height());
    cairo_fill(FContext);
    cairo_restore(FContext);
}

void TCanvas::FillRect(const TRectF& rect, float opacity)
{
    cairo_new_path(FContext);
    cairo_rectangle(FContext, rect.Left, rect.Top, rect.Width(), rect.Height());
    FillCurrentPath(rect, opacity);
}

void TCanvas::FillRect(const TRectF& rect, float xRadius, float yRadius, TCorners corners, float opacity)
{
    TPathData path;
    path.AddRectangle(rect, xRadius, yRadius, corners);
    cairo_new_path(FContext);
    AppendPath(path);
    // A gradient is placed on the rectangle itself, so it looks the same whether or not the
    // corners are rounded.
    FillCurrentPath(rect, opacity);
}

void TCanvas::DrawRect(const TRectF& rect, float opacity)
{
    cairo_new_path(FContext);
    cairo_rectangle(FContext, rect.Left, rect.Top, rect.Width(), rect.Height());
    StrokeCurrentPath(rect, opacity);
}

void TCanvas::DrawRect(const TRectF& rect, float xRadius, float yRadius, TCorners corners, float opacity)
{
    TPathData path;
    path.AddRectangle(rect, xRadius, yRadius, corners);
    cairo_new_path(FContext);
    AppendPath(path);
    StrokeCurrentPath(rect, opacity);
}

void TCanvas::FillEllipse(const TRectF& rect, float opacity)
{
    TPathData path;
    path.AddEllipse(rect);
    // The bounds come from the path here. The control points of quarter curves lie on the sides of
    // the rectangle, so apart from rounding these are the bounds of `rect`.
    FillPath(path, opacity);
}

void TCanvas::DrawEllipse(const TRectF& rect, float opacity)
{
    TPathData path;
    path.AddEllipse(rect);
    DrawPath(path, opacity);
}

void TCanvas::DrawLine(TPointF from, TPointF to, float opacity)
{
    cairo_new_path(FContext);
    cairo_move_to(FContext, from.X, from.Y);
    cairo_line_to(FContext, to.X, to.Y);
    // A level or upright line has bounds without height or width, for which a radial gradient
    // comes down to its last colour.
    StrokeCurrentPath(BoundsOf({from, to}), opacity);
}

// Draws a level row of square dots, as wide as the stroke is thick, as filled rectangles; the
// stroke's cap and dash have no effect. `toX` may lie on either side of the start.
void TCanvas::DrawDottedLine(TPointF from, float toX, float opacity)
{
    const double thickness = FStroke.Thickness;
    if (FStroke.Kind == bkNone || opacity <= 0 || thickness <= 0 || FCollapsed)
        return;
    const double length = std::abs(double(toX) - from.X);
    const double direction = toX < from.X ? -1 : 1;
    const double top = from.Y - thickness / 2;
    cairo_new_path(FContext);
    // Each dot is placed from the start, not from the dot before, so that a long line's dots do not drift.
    for (int i = 0; double(i) * thickness < length; i += 2) {
        const double start = double(i) * thickness;
        // The last dot is cut off at the line's end: at thickness 2 a length of 5 gives dots at 0
        // to 2 and 4 to 5.
        const double end = std::min(start + thickness, length);
        const double a = from.X + direction * start;
        const double b = from.X + direction * end;
        // Going left, `b` is smaller than `a`, so the rectangle starts at the lesser of the two
        // and keeps a positive width.
        cairo_rectangle(FContext, std::min(a, b), top, std::abs(b - a), thickness);
    }
    SetSource(FStroke, BoundsOf({from, {toX, from.Y}}), opacity);
    cairo_fill(FContext);
}

void TCanvas::FillPath(const TPathData& path, float opacity, TFillRule rule)
{
    cairo_new_path(FContext);
    AppendPath(path);
    // The rule is switched for this fill alone and set back below, even when `FillCurrentPath`
    // paints nothing.
    if (rule == frEvenOdd)
        cairo_set_fill_rule(FContext, CAIRO_FILL_RULE_EVEN_ODD);
    FillCurrentPath(path.Bounds(), opacity);
    cairo_set_fill_rule(FContext, CAIRO_FILL_RULE_WINDING);
}

void TCanvas::DrawPath(const TPathData& path, float opacity)
{
    cairo_new_path(FContext);
    AppendPath(path);
    StrokeCurrentPath(path.Bounds(), opacity);
}

void TCanvas::FillPolygon(const TPolygon& polygon, float opacity)
{
    if (polygon.size() < 2)
        return;
    TPathData path;
    path.AddPolygon(polygon, true);
    FillPath(path, opacity);
}

void TCanvas::DrawPolygon(const TPolygon& polygon, float opacity)
{
    if (polygon.size() < 2)
        return;
    TPathData path;
    path.AddPolygon(polygon, true);
    DrawPath(path, opacity);
}

void TCanvas::DrawPolyline(const TPolygon& points, float opacity)
{
    if (points.size() < 2)
        return;
    TPathData path;
    path.AddPolygon(points, false);
    DrawPath(path, opacity);
}

// Fills a slice of pie: `AddArc` joins its first point to the centre by a line, and the close
// leads back to the centre.
void TCanvas::FillArc(TPointF center, TPointF radius, float startAngle, float sweepAngle, float opacity)
{
    TPathData path;
    path.MoveTo(center);
    path.AddArc(center, radius, startAngle, sweepAngle);
    path.ClosePath();
    FillPath(path, opacity);
}

void TCanvas::DrawArc(TPointF center, TPointF radius, float startAngle, float sweepAngle, float opacity)
{
    TPathData path;
    // With no point before it the arc starts its own figure, which stays open, so only the curve
    // is drawn.
    path.AddArc(center, radius, startAngle, sweepAngle);
    DrawPath(path, opacity);
}

void TCanvas::DrawBitmap(const TBitmap& bitmap, const TRectF& source, const TRectF& dest, float opacity, bool highSpeed)
{
    // Only what lies inside the bitmap is read, and that part is spread over the whole of `dest`.
    const TRectF src = source.Intersect({0, 0, float(bitmap.Width()), float(bitmap.Height())});
    // A context in error draws nothing more.
    if (src.IsEmpty() || dest.IsEmpty() || opacity <= 0 || FCollapsed || cairo_status(FContext) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_surface_t* whole = bitmap.Surface();
    cairo_surface_mark_dirty(whole);
    // A part of its own, so that smooth scaling does not pull in pixels from outside the source.
    cairo_surface_t* part = cairo_surface_create_for_rectangle(whole, src.Left, src.Top, src.Width(), src.Height());
    // The pattern is ours rather than the context's source: asked for its source, a context that one of the
    // calls below put in error answers a new pattern that nobody frees.
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(part);
    // Repeats the border pixels beyond the edge, so that smooth scaling does not blend the rim
    // with transparency.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, highSpeed ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_save(FContext);
    cairo_new_path(FContext);
    cairo_rectangle(FContext, dest.Left, dest.Top, dest.Width(), dest.Height());
    cairo_clip(FContext);
    // Puts the part's first pixel on the corner of `dest` and stretches from there: 50 pixels over
    // a width of 100 give a scale of 2.
    cairo_translate(FContext, dest.Left, dest.Top);
    cairo_scale(FContext, dest.Width() / src.Width(), dest.Height() / src.Height());
    // Cairo ties a source to the transform in force when it is set, so this must follow the
    // translation and scaling.
    cairo_set_source(FContext, pattern);
    // Painting would cover the whole clip, and the padded edges with it; the clip to `dest` above
    // confines it.
    cairo_paint_with_alpha(FContext, std::min(opacity, 1.0f));
    cairo_restore(FContext);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(part);
}

// Pixel alignment ----------------------------------------------------------------------------------

// Pixels are those of the surface: the context's transform, then the surface's own device scale
// and offset.
void TCanvas::UserToPixel(double& x, double& y) const
{
    cairo_user_to_device(FContext, &x, &y);
    double ox = 0, oy = 0;
    cairo_surface_get_device_offset(cairo_get_target(FContext), &ox, &oy);
    x = x * FSurfaceScale + ox;
    y = y * FSurfaceScale + oy;
}

// Undoes `UserToPixel` step by step in the reverse order: the offset, the surface's scale, then
// the context's transform.
void TCanvas::PixelToUser(double& x, double& y) const
{
    double ox = 0, oy = 0;
    cairo_surface_get_device_offset(cairo_get_target(FContext), &ox, &oy);
    x = (x - ox) / FSurfaceScale;
    y = (y - oy) / FSurfaceScale;
    cairo_device_to_user(FContext, &x, &y);
}

TPointF TCanvas::AlignToPixel(TPointF p) const
{
    // A vector target has no pixels to align to, so the point stays exact.
    if (FVector)
        return p;
    double x = p.X, y = p.Y;
    UserToPixel(x, y);
    // Halves go to the even number under the default rounding mode: at a scale of 1.5, x = 3 is
    // pixel 4.5, becomes 4 and returns as about 2.67.
    x = std::nearbyint(x);
    y = std::nearbyint(y);
    PixelToUser(x, y);
    return {float(x), float(y)};
}

TRectF TCanvas::AlignToPixel(const TRectF& rect) const
{
    // The corners are aligned one by one rather than as position and size, so rectangles that
    // share an edge still share it afterwards. A very narrow one can lose its width: 0.2 to 0.4
    // becomes 0 to 0 at scale 1.
    const TPointF a = AlignToPixel(rect.TopLeft());
    const TPointF b = AlignToPixel(rect.BottomRight());
    return {a.X, a.Y, b.X, b.Y};
}

float TCanvas::AlignToPixelHorizontally(float x) const
{
    // The other coordinate is taken as 0, which makes no difference as long as the transform
    // neither rotates nor skews.
    return AlignToPixel(TPointF{x, 0}).X;
}

float TCanvas::AlignToPixelVertically(float y) const
{
    return AlignToPixel(TPointF{0, y}).Y;
}

// Moves a level or upright line so that its edges fall on pixel borders, for the current stroke
// thickness. Whether it is level or upright is judged in pixels, after the transform, and a
// slanting line comes back unchanged.
std::pair<TPointF, TPointF> TCanvas::AlignLineToPixel(TPointF from, TPointF to) const
{
    if (FVector)
        return {from, to};
    double x1 = from.X, y1 = from.Y, x2 = to.X, y2 = to.Y;
    UserToPixel(x1, y1);
    UserToPixel(x2, y2);
    double tx = FStroke.Thickness, ty = 0;
    cairo_user_to_device_distance(FContext, &tx, &ty);
    tx *= FSurfaceScale;
    ty *= FSurfaceScale;
    // A line thinner than a pixel is treated as one pixel wide.
    const double pixels = std::max(1.0, std::nearbyint(std::hypot(tx, ty)));
    const bool odd = std::fmod(pixels, 2.0) == 1.0;
    // An odd width is centred on the middle of a pixel, an even one on a border: at 10.3, a width
    // of 1 moves to 10.5 and covers 10 to 11, while a width of 2 moves to 10 and covers 9 to 11.
    auto across = [odd](double v) { return odd ? std::floor(v) + 0.5 : std::nearbyint(v); };
    if (std::fabs(y1 - y2) < 1e-3) {
        y1 = y2 = across(y1);
        // The ends are rounded to pixel borders, without the half pixel that is used across the
        // line.
        x1 = std::nearbyint(x1);
        x2 = std::nearbyint(x2);
    } else if (std::fabs(x1 - x2) < 1e-3) {
        x1 = x2 = across(x1);
        y1 = std::nearbyint(y1);
        y2 = std::nearbyint(y2);
    } else {
        return {from, to};
    }
    PixelToUser(x1, y1);
    PixelToUser(x2, y2);
    return {{float(x1), float(y1)}, {float(x2), float(y2)}};
}

} // namespace fw
