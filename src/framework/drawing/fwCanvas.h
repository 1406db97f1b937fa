#pragma once

// The canvas: everything the suite draws goes through one of these, on Cairo. A canvas draws on a
// bitmap, on the pages of a PDF document, or on a Cairo context that a host lends for one paint.
//
// Coordinates are canvas units. The device transform is the canvas `Matrix()` followed by the scale
// (device pixels per unit). Fills and strokes take an opacity from 0 to 1 on top of their colours.
//
// A canvas serves one thread at a time; text on it (fwTextLayout.h) belongs to the thread that made it.

#include "framework/core/fwEnum.h"
#include "framework/core/fwException.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwString.h"
#include "framework/drawing/fwFont.h"
#include "framework/drawing/fwGeometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct _cairo;
struct _cairo_surface;

namespace fw {

class TBitmap;
class TStream;

// Brushes ------------------------------------------------------------------------------------------

FW_ENUM(TBrushKind, std::uint8_t, bkNone, bkSolid, bkGradient)
FW_ENUM(TGradientStyle, std::uint8_t, gsLinear, gsRadial)

struct TGradientPoint {
    TAlphaColor Color = claBlack;
    float Offset = 0; ///< 0 at the start of the gradient, 1 at its end.

    friend bool operator==(const TGradientPoint&, const TGradientPoint&) = default;
};

/// A gradient placed relative to the bounds of each shape it fills: (0, 0) is the shape's top-left
/// corner and (1, 1) its bottom-right one. A linear gradient runs from `StartPosition` to
/// `StopPosition`; a radial one is centred on `StartPosition` and reaches `StopPosition` on each axis
/// (so (0.5, 0.5) to (1, 1) fills the ellipse inscribed in the bounds).
struct TGradient {
    TGradient() { SetColors(claBlack, claWhite); }

    TGradientStyle Style = gsLinear;
    std::vector<TGradientPoint> Points;
    TPointF StartPosition{0, 0};
    TPointF StopPosition{0, 1};

    /// Two points: `start` at offset 0 and `stop` at offset 1.
    void SetColors(TAlphaColor start, TAlphaColor stop)
    {
        Points.assign(2, {});
        Points[0] = {start, 0};
        Points[1] = {stop, 1};
    }

    friend bool operator==(const TGradient&, const TGradient&) = default;
};

class TBrush {
public:
    TBrush() = default;
    TBrush(TBrushKind kind, TAlphaColor color) : Kind(kind), Color(color) { }

    TBrushKind Kind = bkSolid;
    TAlphaColor Color = claBlack;
    TGradient Gradient;

    friend bool operator==(const TBrush&, const TBrush&) = default;
};

FW_ENUM(TStrokeCap, std::uint8_t, scFlat, scRound, scSquare)
FW_ENUM(TStrokeJoin, std::uint8_t, sjMiter, sjRound, sjBevel)
FW_ENUM(TStrokeDash, std::uint8_t, sdSolid, sdDash, sdDot, sdDashDot, sdDashDotDot, sdCustom)

/// The brush of outlines. Dash lengths are multiples of the thickness.
class TStrokeBrush : public TBrush {
public:
    TStrokeBrush() = default;
    TStrokeBrush(TBrushKind kind, TAlphaColor color, float thickness = 1)
        : TBrush(kind, color), Thickness(thickness) { }

    float Thickness = 1;
    TStrokeCap Cap = scFlat;
    TStrokeJoin Join = sjMiter;
    TStrokeDash Dash() const { return FDash; }
    /// A standard dash; `sdCustom` keeps the custom pattern.
    void SetDash(TStrokeDash value);
    /// Dash and gap lengths in turn (an odd count repeats), then where in the pattern lines start.
    void SetCustomDash(std::vector<float> pattern, float offset = 0);
    /// The pattern in use, in multiples of the thickness; empty for a solid line.
    const std::vector<float>& DashPattern() const { return FPattern; }
    float DashOffset() const { return FDashOffset; }

    friend bool operator==(const TStrokeBrush&, const TStrokeBrush&) = default;

private:
    TStrokeDash FDash = sdSolid;
    std::vector<float> FPattern;
    float FDashOffset = 0;
};

// Paths --------------------------------------------------------------------------------------------

FW_ENUM(TPathPointKind, std::uint8_t, ppMoveTo, ppLineTo, ppCurveTo, ppClose)
/// Which points a filled path covers: those it winds around (non-zero), or those that an odd number of its
/// outlines surround, so that a figure inside another is a hole.
FW_ENUM(TFillRule, std::uint8_t, frNonZero, frEvenOdd)

struct TPathPoint {
    TPathPointKind Kind = ppMoveTo;
    TPointF Point; ///< For a curve, three points in a row: two control points, then the end point.

    friend bool operator==(const TPathPoint&, const TPathPoint&) = default;
};

/// A path of figures made of lines and cubic curves. Arcs, ellipses and rounded corners are stored
/// as curves. A line or curve without a current point starts at (0, 0).
class TPathData {
public:
    void MoveTo(TPointF p);
    void LineTo(TPointF p);
    void CurveTo(TPointF control1, TPointF control2, TPointF end);
    /// Closes the current figure; the next line starts at its first point.
    void ClosePath();
    /// An elliptic arc around the centre with the radii, from `startAngle` over `sweepAngle` (degrees,
    /// clockwise on screen, 0 pointing right). It joins the current figure with a line, or starts one.
    void AddArc(TPointF center, TPointF radius, float startAngle, float sweepAngle);
    /// A closed ellipse inscribed in the rectangle.
    void AddEllipse(const TRectF& rect);
    /// A closed rectangle; the chosen corners are rounded with the radii (clamped to half the sides).
    void AddRectangle(const TRectF& rect, float xRadius = 0, float yRadius = 0, TCorners corners = AllCorners);
    void AddPolygon(const TPolygon& polygon, bool closed);

    void Clear() { FPoints.clear(); }
    bool IsEmpty() const { return FPoints.empty(); }
    std::size_t Count() const { return FPoints.size(); }
    const std::vector<TPathPoint>& Points() const { return FPoints; }
    /// The end of the last segment; (0, 0) for an empty path.
    TPointF LastPoint() const;
    /// The bounds of every point, control points included; an empty rectangle for an empty path.
    TRectF Bounds() const;
    void Transform(const TMatrix& m);

    friend bool operator==(const TPathData&, const TPathData&) = default;

private:
    std::vector<TPathPoint> FPoints;
    TPointF FFigureStart;
};

// Canvas -------------------------------------------------------------------------------------------

/// What `SaveState` keeps: transform, clip, fill, stroke and font.
struct TCanvasSaveState {
    int Depth = 0;
    TMatrix Matrix;
    TBrush Fill;
    TStrokeBrush Stroke;
    TFont Font;
};

/// A canvas is an object so that whoever keeps one across calls that it does not own can hold it weakly
/// (`fw::Weak<TCanvas>`).
class TCanvas : public TObject {
    FW_CLASS(TCanvas, TObject)

public:
    /// A canvas on a Cairo context that a host lends for one paint. The canvas scales the context's
    /// transform by `scale`; `Scale()` reports the pixels per unit that result, counting the context's
    /// own transform and a device scale of the surface (a HiDPI window). The context is referenced for
    /// the canvas's life; its state is restored when the canvas goes.
    TCanvas(_cairo* context, float scale);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    ~TCanvas() override;

    // Scenes. Drawing between BeginScene and EndScene lands when the last scene ends.
    /// Opens a scene; false when the canvas cannot draw (a finished document). Scenes nest.
    bool BeginScene();
    void EndScene();
    int SceneDepth() const { return FSceneDepth; }

    // Brushes and font. Changes take effect on the next drawing call.
    TBrush& Fill() { return FFill; }
    TStrokeBrush& Stroke() { return FStroke; }
    TFont& Font() { return FFont; }

    // Transform. `Scale` is device pixels per unit and is not part of `Matrix`.
    float Scale() const { return FScale * FBaseScale; }
    const TMatrix& Matrix() const { return FMatrix; }
    void SetMatrix(const TMatrix& m);
    /// Applies `m` before the current matrix: Matrix := m * Matrix.
    void MultiplyMatrix(const TMatrix& m);

    // States. States are restored in the reverse order of saving; restoring one drops any saved after it.
    TCanvasSaveState SaveState();
    void RestoreState(const TCanvasSaveState& state);

    // Clipping, in current coordinates. Only a restored state widens the clip again.
    void IntersectClipRect(const TRectF& rect);
    void ExcludeClipRect(const TRectF& rect);
    /// The bounds of the clip in current coordinates.
    TRectF ClipBounds() const;

    // Drawing.
    /// Replaces every pixel inside the clip by the colour (not blended).
    void Clear(TAlphaColor color);
    void ClearRect(const TRectF& rect, TAlphaColor color);
    void FillRect(const TRectF& rect, float opacity = 1);
    void FillRect(const TRectF& rect, float xRadius, float yRadius, TCorners corners, float opacity = 1);
    void DrawRect(const TRectF& rect, float opacity = 1);
    void DrawRect(const TRectF& rect, float xRadius, float yRadius, TCorners corners, float opacity = 1);
    void FillEllipse(const TRectF& rect, float opacity = 1);
    void DrawEllipse(const TRectF& rect, float opacity = 1);
    void DrawLine(TPointF from, TPointF to, float opacity = 1);
    /// What `DrawLine` strokes from `from` to the same height at `toX` with a dotted stroke (dots and gaps one
    /// thickness long, starting at `from`, butt ends), whatever the stroke's dash: the dots are filled as boxes
    /// in one fill, which costs far less than dashing a stroke.
    void DrawDottedLine(TPointF from, float toX, float opacity = 1);
    void FillPath(const TPathData& path, float opacity = 1, TFillRule rule = frNonZero);
    void DrawPath(const TPathData& path, float opacity = 1);
    /// The polygon closed; fewer than two points draw nothing.
    void FillPolygon(const TPolygon& polygon, float opacity = 1);
    void DrawPolygon(const TPolygon& polygon, float opacity = 1);
    /// The points joined in order, not closed.
    void DrawPolyline(const TPolygon& points, float opacity = 1);
    /// A sector of the ellipse: from the centre along the arc and back (angles as `TPathData::AddArc`).
    void FillArc(TPointF center, TPointF radius, float startAngle, float sweepAngle, float opacity = 1);
    void DrawArc(TPointF center, TPointF radius, float startAngle, float sweepAngle, float opacity = 1);
    /// The `source` part of the bitmap (pixels) scaled into `dest`. `highSpeed` picks nearest-neighbour.
    void DrawBitmap(
        const TBitmap& bitmap, const TRectF& source, const TRectF& dest, float opacity = 1, bool highSpeed = false);

    // Pixel alignment at the current transform and scale; a vector canvas returns its input.
    /// The point moved to the nearest device pixel corner.
    TPointF AlignToPixel(TPointF p) const;
    /// The rectangle with its corners moved to device pixel corners.
    TRectF AlignToPixel(const TRectF& rect) const;
    float AlignToPixelHorizontally(float x) const;
    float AlignToPixelVertically(float y) const;
    /// A horizontal or vertical line moved so that a stroke of the current thickness covers whole
    /// device pixels: on pixel centres for an odd number of device pixels, on pixel edges otherwise.
    std::pair<TPointF, TPointF> AlignLineToPixel(TPointF from, TPointF to) const;

    /// Brackets drawing that must not interleave with drawing on another thread; one lock for all
    /// canvases, taken again by the thread that holds it.
    static void Lock();
    static void Unlock();

    /// The Cairo context that draws (internal to the drawing layer and hosts).
    _cairo* Context() const { return FContext; }
    /// True while the matrix cannot be inverted (it squeezes everything to a line or a point, or is
    /// not finite): shapes, clips, bitmaps and text then draw nothing.
    bool IsCollapsed() const { return FCollapsed; }
    /// True for a canvas whose output has no pixels (a PDF document).
    bool IsVector() const { return FVector; }

protected:
    TCanvas(_cairo* ownedContext, float scale, bool vector);
    /// Puts a new context in place of the current one, as when the surface changes.
    void Retarget(_cairo* ownedContext);
    void ApplyDeviceTransform();
    void ReadDeviceScale();
    void UserToPixel(double& x, double& y) const;
    void PixelToUser(double& x, double& y) const;
    /// After this the canvas refuses new scenes.
    void MarkClosed() { FClosed = true; }

private:
    friend class TBitmap;
    static std::unique_ptr<TCanvas> ForBitmap(TBitmap& bitmap);

    void SetSource(const TBrush& brush, const TRectF& bounds, float opacity) const;
    void ApplyStroke() const;
    void FillCurrentPath(const TRectF& bounds, float opacity) const;
    void StrokeCurrentPath(const TRectF& bounds, float opacity) const;
    void AppendPath(const TPathData& path) const;

    _cairo* FContext = nullptr;
    TBitmap* FBitmap = nullptr; ///< The bitmap drawn on, told when a scene ends.
    double FBase[6] = {1, 0, 0, 1, 0, 0}; ///< The context's own transform when the canvas took it.
    float FScale = 1;
    float FSurfaceScale = 1; ///< The surface's own device scale.
    float FBaseScale = 1; ///< Pixels per unit of the context's own space.
    bool FVector = false;
    bool FLent = false;
    bool FClosed = false;
    bool FCollapsed = false;
    int FSceneDepth = 0;
    int FSaveDepth = 0;
    TMatrix FMatrix;
    TBrush FFill;
    TStrokeBrush FStroke{bkSolid, claBlack, 1};
    TFont FFont;
};

/// A canvas to measure on where nothing is painted: one pixel, made on first use and kept by the text
/// engine, so that its font goes before the engine's faces at exit.
TCanvas& MeasuringCanvas();

/// A canvas that writes a PDF document, page by page. Units are points (1/72 inch).
class TPdfCanvas : public TCanvas {
public:
    /// Writes to a file; raises `EFileError` when it cannot be created. A file that cannot be written
    /// to its end (a full disk) makes `Finish` raise.
    TPdfCanvas(const std::string& fileName, TSizeF pageSize);
    /// Writes at the stream's position; a failing stream makes `Finish` raise.
    TPdfCanvas(TStream& stream, TSizeF pageSize);
    /// Hands the document to the sink in pieces as it is written. With `pointsPerUnit` the canvas draws in
    /// units of that many points (a printer's device pixels); the page size stays in points.
    TPdfCanvas(std::function<void(std::span<const std::uint8_t>)> sink, TSizeF pageSize, float pointsPerUnit = 1);
    /// Finishes the document when that was not done; errors are lost then.
    ~TPdfCanvas() override;

    /// Ends the current page and starts another of the given size (the current size when empty).
    void NewPage(std::optional<TSizeF> pageSize = {});
    int PageCount() const { return FPageCount; }
    TSizeF PageSize() const { return FPageSize; }
    /// Writes the rest of the document; afterwards the canvas draws nothing. Raises `EWriteError`
    /// when the document could not be written.
    void Finish();

    /// Told of each finished page: its number (from 1) and a PNG picture of it.
    using TPagePictureSink = std::function<void(int page, std::string png)>;
    /// From now on each page is also pictured at `pixelsPerInch` (on white) when it is finished. Called
    /// before anything is drawn on the first page; a side beyond `MaxPictureSide` pixels is cut there.
    void RecordPagePictures(float pixelsPerInch, TPagePictureSink sink);
    static constexpr int MaxPictureSide = 20000;

private:
    struct TSink;

    /// Puts the recorded page into the document and pictures it; `showPage` also ends the page.
    void FlushRecordedPage(bool showPage);

    TPdfCanvas(std::unique_ptr<TSink> sink, TSizeF pageSize, float pointsPerUnit);
    static std::unique_ptr<TSink> FileSink(const std::string& fileName);

    std::unique_ptr<TSink> FSink;
    _cairo_surface* FSurface = nullptr;
    TSizeF FPageSize;
    int FPageCount = 1;
    bool FFinished = false;
    _cairo_surface* FRecording = nullptr; ///< The page being drawn, while pages are pictured.
    float FPicturePixelsPerInch = 0;
    TPagePictureSink FPictureSink;
};

} // namespace fw
