/*
 * Draws for the graphic interface through the framework canvas that a wrapper object carries.
 * InitDrawing picks the wrapper class from canvas name and platform and may open a scene, which
 * DoneDrawing ends. Pen and brush settings live in the canvas's own Stroke and Fill, and shape
 * methods look at their kinds to decide whether to outline or fill. The window and viewport
 * rectangles, the current drawing point, the path being built and the inside-frame flag are kept
 * in the wrapper instead. A window or viewport change therefore reaches the canvas matrix only
 * through ApplyWindowViewportTransform, and path calls gather figures that FillPath later paints.
 */
#include "graphics/fmxQXGrInFM.h"

#include "foundation/fmxQXStr.h"
#include "framework/controls/fwControl.h"
#include "framework/controls/fwHost.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwImageList.h"
#include "framework/drawing/fwPrinter.h"
#include "graphics/fmxQXGrIn.Internal.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "graphics/platform/fmxQXCanvasAndroidFM.h"
#include "graphics/platform/fmxQXCanvasD2DFM.h"
#include "graphics/platform/fmxQXCanvasGDIPFM.h"
#include "graphics/platform/fmxQXCanvasLinuxFM.h"
#include "graphics/platform/fmxQXCanvasMacFM.h"

#include <array>

namespace folian {

// The wrapper class used for the Skia canvases. It starts empty, and CanvasClassFor throws for
// those canvases until it has been assigned.
TQXFMXCanvasClass QXSkiaCanvasClass;

namespace {

// The wrapper is dereferenced without a test, so callers must pass one that has a canvas.
// GetCanvas is the accessor that accepts null.
fw::TCanvas& CanvasOf(TQXFMXCanvas* qxCanvas)
{
    return *qxCanvas->Canvas();
}

// Tests the kind alone: a gradient counts as a fill, and so does a solid colour with alpha 0.
bool HasFill(TQXFMXCanvas* qxCanvas)
{
    return CanvasOf(qxCanvas).Fill().Kind != fw::bkNone;
}

// Tests the kind alone; the pen's thickness and alpha play no part.
bool HasOutline(TQXFMXCanvas* qxCanvas)
{
    return CanvasOf(qxCanvas).Stroke().Kind != fw::bkNone;
}

/// The rectangle shrunk by half the pen on every side for an inside-frame pen, so that the outline lies
/// inside it.
fw::TRectF AdjustRectForInsideFrame(TQXFMXCanvas* qxCanvas, const fw::TRectF& r)
{
    if (!qxCanvas->IsInsideFrame())
        return r;
    // A stroke is centred on the edge it follows. With a pen of 4, {0, 0, 100, 50} becomes {2, 2,
    // 98, 48}, and the stroke then covers 0 to 4 at the left edge.
    const float half = CanvasOf(qxCanvas).Stroke().Thickness / 2;
    return r.Inflate(-half, -half);
}

/// The alpha of the colour scaled by the opacity byte and rounded down.
fw::TAlphaColor ApplyOpacityToColor(fw::TAlphaColor color, std::uint8_t opacity)
{
    if (opacity >= 255)
        return color;
    // Integer division drops the fraction: alpha 200 at opacity 127 is 25400 / 255 = 99.6, stored
    // as 99. SetBrush rounds the same case to 100.
    const unsigned alpha = fw::AlphaOf(color) * unsigned(opacity) / 255u;
    // The mask clears the old alpha in the top byte before the new one is put there; red, green
    // and blue stay untouched.
    return (color & 0x00FFFFFF) | (fw::TAlphaColor(alpha) << 24);
}

// Spreads one style over two places: kind and dash go to the canvas stroke, while the inside-frame
// property, which is no dash, goes to the wrapper. GetFMXPenStyle puts them together again.
void SetFMXPenStyle(TQXFMXCanvas* qxCanvas, TQXPenStyle style)
{
    fw::TStrokeBrush& stroke = CanvasOf(qxCanvas).Stroke();
    // Set before the early return, so that a clear pen also drops an inside-frame flag left by the
    // style before it.
    qxCanvas->SetIsInsideFrame(style == qxpsInsideFrame);
    if (style == qxpsClear) {
        // Only the kind changes; colour, thickness and dash keep their values for the next visible
        // style.
        stroke.Kind = fw::bkNone;
        return;
    }
    stroke.Kind = fw::bkSolid;
    switch (style) {
    case qxpsDash:
        stroke.SetDash(fw::sdDash);
        break;
    case qxpsDot:
        stroke.SetDash(fw::sdDot);
        break;
    case qxpsDashDot:
        stroke.SetDash(fw::sdDashDot);
        break;
    case qxpsDashDotDot:
        stroke.SetDash(fw::sdDashDotDot);
        break;
    default:
        // Solid and inside-frame both end here. The dash must be set explicitly, or one from an
        // earlier style would stay.
        stroke.SetDash(fw::sdSolid);
        break;
    }
}

TQXPenStyle GetFMXPenStyle(TQXFMXCanvas* qxCanvas)
{
    const fw::TStrokeBrush& stroke = CanvasOf(qxCanvas).Stroke();
    // The kind comes first because a clear pen still carries the dash of its last visible style.
    if (stroke.Kind == fw::bkNone)
        return qxpsClear;
    switch (stroke.Dash()) {
    case fw::sdDash:
        return qxpsDash;
    case fw::sdDot:
        return qxpsDot;
    case fw::sdDashDot:
        return qxpsDashDot;
    case fw::sdDashDotDot:
        return qxpsDashDotDot;
    default:
        // A solid dash stands for two styles, and the wrapper's flag tells them apart.
        return qxCanvas->IsInsideFrame() ? qxpsInsideFrame : qxpsSolid;
    }
}

/// The wrapper's path, started when no path was begun.
fw::TPathData& PathOf(TQXFMXCanvas* qxCanvas)
{
    if (!qxCanvas->Path())
        qxCanvas->NewPath();
    return *qxCanvas->Path();
}

fw::TRectF RectOf(float x1, float y1, float x2, float y2)
{
    return {x1, y1, x2, y2};
}

// The radii of the ellipse inscribed in the rectangle, passed together with its centre to the arc
// calls.
fw::TPointF HalfSize(const fw::TRectF& r)
{
    return {r.Width() / 2, r.Height() / 2};
}

} // namespace

// Choosing the wrapper

TQXFMXCanvasClass TQXFMXGraphicInterface::CanvasClassFor(std::string_view canvasClassName)
{
    // These names are tested before the platform, so a canvas with one of them gets the Skia
    // wrapper on whatever system it runs.
    static constexpr std::array<std::string_view, 5> skiaCanvases{
        "TSkRasterCanvas", "TVkCanvas", "TGlCanvas", "TMtlCanvas", "TSkPDFCanvas"};
    for (std::string_view name : skiaCanvases)
        if (name == canvasClassName) {
            // An unassigned class is an error here and does not fall through to the platform's own
            // wrapper.
            if (!QXSkiaCanvasClass)
                throw EFolianError(errQXSkiaUnitRequired);
            return QXSkiaCanvasClass;
        }
    // On Windows the canvas name still decides between two special wrappers, with the plain one
    // for other names; the remaining systems have one wrapper each.
    switch (fw::Platform()) {
    case fw::pfWindows:
        if (canvasClassName == "TCanvasGdiPlus")
            return fw::ClassOf<TQXFMXCanvasGdiPlus>();
        if (canvasClassName == "TCanvasD2D")
            return fw::ClassOf<TQXFMXCanvasD2D>();
        return fw::ClassOf<TQXFMXCanvas>();
    case fw::pfLinux:
        return fw::ClassOf<TQXFMXCanvasLinux>();
    case fw::pfMacOS:
    case fw::pfIOS:
        return fw::ClassOf<TQXFMXCanvasMac>();
    case fw::pfAndroid:
        return fw::ClassOf<TQXFMXCanvasAndroid>();
    }
    // Reached for a platform that the switch does not list.
    return fw::ClassOf<TQXFMXCanvas>();
}

std::string_view TQXFMXGraphicInterface::CanvasClassName(const fw::TCanvas& canvas)
{
    // The cast also succeeds for classes derived from the PDF canvas, so they share its name.
    return dynamic_cast<const fw::TPdfCanvas*>(&canvas) ? "TPdfCanvas" : "TCanvas";
}

// Episodes and canvases

fw::Owned<TQXFMXCanvas> TQXFMXGraphicInterface::InitDrawing(fw::TCanvas* canvas, bool inPaintMethod)
{
    // No canvas gives no wrapper, which DoneDrawing accepts in turn.
    if (!canvas)
        return nullptr;
    const TQXFMXCanvasClass wrapperClass = CanvasClassFor(CanvasClassName(*canvas));
    fw::Owned<TQXFMXCanvas> qxCanvas = wrapperClass.Create(canvas, fw::claBlack);
    // In a paint method BeginScene is not called at all. Otherwise the counter rises only if the
    // scene did open, and that is how DoneDrawing knows there is one to end.
    if (!inPaintMethod && canvas->BeginScene())
        ++qxCanvas->BeginSceneCounter;
    return qxCanvas;
}

// Takes the wrapper over, so it is gone for the caller afterwards. The flag must be the one given
// to InitDrawing: passing true for a wrapper that opened a scene would leave that scene open.
void TQXFMXGraphicInterface::DoneDrawing(fw::Owned<TQXFMXCanvas> qxCanvas, bool inPaintMethod)
{
    if (!qxCanvas)
        return;
    if (!inPaintMethod && qxCanvas->BeginSceneCounter > 0)
        qxCanvas->Canvas()->EndScene();
}

fw::TCanvas* TQXFMXGraphicInterface::GetCanvas(const TQXFMXCanvas* qxCanvas)
{
    return qxCanvas ? qxCanvas->Canvas() : nullptr;
}

std::uint64_t TQXFMXGraphicInterface::GetCanvasHandle(TQXFMXCanvas* /*qxCanvas*/)
{
    return 0;
}

void TQXFMXGraphicInterface::RefreshCanvas(TQXFMXCanvas* /*qxCanvas*/) { }

fw::TCanvasSaveState TQXFMXGraphicInterface::SaveCanvasState(TQXFMXCanvas* qxCanvas)
{
    return CanvasOf(qxCanvas).SaveState();
}

void TQXFMXGraphicInterface::RestoreCanvasState(TQXFMXCanvas* qxCanvas, const fw::TCanvasSaveState& state)
{
    CanvasOf(qxCanvas).RestoreState(state);
}

void TQXFMXGraphicInterface::CreateScreenCompatibleCanvas(fw::TCanvas*& canvas, TQXCanvasExtraData& extraData)
{
    auto bitmap = std::make_shared<fw::TBitmap>(1, 1);
    // The address is taken before the move below, which leaves the local pointer empty. The canvas
    // belongs to the 1 by 1 bitmap, so it is valid only as long as extraData keeps that bitmap.
    canvas = &bitmap->Canvas();
    extraData = std::move(bitmap);
}

void TQXFMXGraphicInterface::DestroyCompatibleCanvas(fw::TCanvas* /*canvas*/, TQXCanvasExtraData& extraData)
{
    // Releases the bitmap that owns the canvas; the caller's canvas pointer must not be used after
    // this.
    extraData.reset();
}

namespace {

/// The host's printer, or null when there is none.
fw::TPrinter* CurrentPrinter()
{
    fw::Host* host = fw::CurrentHost();
    return host ? host->Printer() : nullptr;
}

} // namespace

void TQXFMXGraphicInterface::CreatePrinterCanvas(fw::TCanvas*& canvas, TQXCanvasExtraData& extraData)
{
    // The printer owns its canvas, so there is nothing to keep in extraData. Without a host or
    // printer the canvas comes back null, and the caller has to test for that.
    extraData.reset();
    canvas = nullptr;
    if (fw::TPrinter* printer = CurrentPrinter()) {
        canvas = &printer->Canvas();
        PreparePrinterCanvas(canvas);
    }
}

void TQXFMXGraphicInterface::PreparePrinterCanvas(fw::TCanvas* /*canvas*/)
{
    // The printer canvases of macOS and iOS scale fonts by a factor of their own that printing resets; the
    // framework's canvases have none on any system, so every branch leaves the canvas as it is.
}

bool TQXFMXGraphicInterface::PrinterSupportsCopies(int /*copies*/)
{
    fw::TPrinter* printer = CurrentPrinter();
    // The number of copies asked for has no influence on the answer.
    return printer && printer->SupportsCopies();
}

void TQXFMXGraphicInterface::InvalidateRect(fw::TControl* control, const fw::TRectF* rect)
{
    if (!control)
        return;
    // A null rectangle stands for the whole control.
    if (rect)
        control->InvalidateRect(*rect);
    else
        control->Repaint();
}

void TQXFMXGraphicInterface::LockCanvas(TQXFMXCanvas* /*qxCanvas*/)
{
    // The lock is a static one of the canvas class, not one for this wrapper, so it must be paired
    // with UnLockCanvas even when different wrappers are used.
    fw::TCanvas::Lock();
}

void TQXFMXGraphicInterface::UnLockCanvas(TQXFMXCanvas* /*qxCanvas*/)
{
    fw::TCanvas::Unlock();
}

void TQXFMXGraphicInterface::SetCoordCorrectionMode(bool /*value*/) { }

void TQXFMXGraphicInterface::ShiftCoordsByHalf(TQXFMXCanvas* /*qxCanvas*/, bool /*value*/) { }

// Mapping and transforms

void TQXFMXGraphicInterface::GetViewportExtEx(TQXFMXCanvas* qxCanvas, fw::TSizeF& size)
{
    size = qxCanvas->ViewPortRect.Size();
}

void TQXFMXGraphicInterface::GetViewportOrgEx(TQXFMXCanvas* qxCanvas, fw::TPointF& point)
{
    point = qxCanvas->ViewPortRect.TopLeft();
}

void TQXFMXGraphicInterface::GetWindowExtEx(TQXFMXCanvas* qxCanvas, fw::TSizeF& size)
{
    size = qxCanvas->WindowRect.Size();
}

void TQXFMXGraphicInterface::GetWindowOrgEx(TQXFMXCanvas* qxCanvas, fw::TPointF& point)
{
    point = qxCanvas->WindowRect.TopLeft();
}

namespace {

// Resizes from a fixed top left corner. {10, 20, 110, 70} with extents 200 and 100 becomes {10,
// 20, 210, 120}, and the size handed back is the former 100 by 50.
void SetExtent(fw::TRectF& r, float xExt, float yExt, fw::TSizeF* size)
{
    // The old size has to be read before the edges below change; callers that do not need it pass
    // null.
    if (size)
        *size = r.Size();
    r.Right = r.Left + xExt;
    r.Bottom = r.Top + yExt;
}

void SetOrigin(fw::TRectF& r, float x, float y, fw::TPointF* point)
{
    if (point)
        *point = r.TopLeft();
    // Moves the rectangle without resizing it: {10, 20, 110, 70} set to origin (0, 0) shifts by
    // -10 and -20 and becomes {0, 0, 100, 50}.
    r = r.Offset(x - r.Left, y - r.Top);
}

} // namespace

// Like the three setters after it, this changes a rectangle of the wrapper and leaves the canvas
// matrix alone until ApplyWindowViewportTransform is called.
void TQXFMXGraphicInterface::SetViewportExtEx(TQXFMXCanvas* qxCanvas, float xExt, float yExt, fw::TSizeF* size)
{
    SetExtent(qxCanvas->ViewPortRect, xExt, yExt, size);
}

void TQXFMXGraphicInterface::SetViewportOrgEx(TQXFMXCanvas* qxCanvas, float x, float y, fw::TPointF* point)
{
    SetOrigin(qxCanvas->ViewPortRect, x, y, point);
}

void TQXFMXGraphicInterface::SetWindowExtEx(TQXFMXCanvas* qxCanvas, float xExt, float yExt, fw::TSizeF* size)
{
    SetExtent(qxCanvas->WindowRect, xExt, yExt, size);
}

void TQXFMXGraphicInterface::SetWindowOrgEx(TQXFMXCanvas* qxCanvas, float x, float y, fw::TPointF* point)
{
    SetOrigin(qxCanvas->WindowRect, x, y, point);
}

void TQXFMXGraphicInterface::MoveWindowOrgAdvanced(TQXFMXCanvas* qxCanvas, float dx, float dy)
{
    // The shift goes straight into the canvas matrix; WindowRect does not record it, so
    // GetWindowOrgEx still reports the old origin.
    ModifyWorldTransform(qxCanvas, fw::TMatrix::Translation(dx, dy));
}

void TQXFMXGraphicInterface::ApplyWindowViewportTransform(TQXFMXCanvas* qxCanvas)
{
    const fw::TRectF& v = qxCanvas->ViewPortRect;
    const fw::TRectF& w = qxCanvas->WindowRect;
    // A window or viewport without extent maps nothing; the transform stays as it is.
    if (v.Width() == 0 || v.Height() == 0 || w.Width() == 0 || w.Height() == 0)
        return;
    // Read from left to right: window origin to zero, scale, then on to the viewport origin. With
    // window {100, 0, 300, 100} and viewport {10, 20, 110, 70}, the point (300, 100) goes to (200,
    // 100), is halved to (100, 50) and lands on (110, 70).
    const fw::TMatrix m = fw::TMatrix::Translation(-w.Left, -w.Top)
        * fw::TMatrix::Scaling(v.Width() / w.Width(), v.Height() / w.Height())
        * fw::TMatrix::Translation(v.Left, v.Top);
    // The mapping is multiplied into the current matrix and does not replace it, so a second call
    // with the same rectangles would apply it twice.
    ModifyWorldTransform(qxCanvas, m);
}

TQXMapMode TQXFMXGraphicInterface::GetMapMode(TQXFMXCanvas* /*qxCanvas*/)
{
    return qxMMAnisotropic;
}

TQXMapMode TQXFMXGraphicInterface::SetMapMode(TQXFMXCanvas* qxCanvas, TQXMapMode mode)
{
    if (mode == qxMMText) {
        // With window and viewport the same unit square, the mapping has scale 1 and shift 0. The
        // extents are 1 and not 0 because ApplyWindowViewportTransform ignores empty rectangles.
        qxCanvas->ViewPortRect = {0, 0, 1, 1};
        qxCanvas->WindowRect = {0, 0, 1, 1};
        ApplyWindowViewportTransform(qxCanvas);
    }
    return qxMMAnisotropic;
}

bool TQXFMXGraphicInterface::SetGraphicsMode(TQXFMXCanvas* /*qxCanvas*/, bool /*advanced*/)
{
    return true;
}

bool TQXFMXGraphicInterface::IsAdvancedGraphicsMode(TQXFMXCanvas* /*qxCanvas*/)
{
    return true;
}

bool TQXFMXGraphicInterface::GetWorldTransform(TQXFMXCanvas* qxCanvas, fw::TMatrix& xForm)
{
    xForm = CanvasOf(qxCanvas).Matrix();
    return true;
}

bool TQXFMXGraphicInterface::SetWorldTransform(TQXFMXCanvas* qxCanvas, const fw::TMatrix& xForm)
{
    // Replaces the whole matrix, whereas ModifyWorldTransform combines the new one with what is
    // there.
    CanvasOf(qxCanvas).SetMatrix(xForm);
    return true;
}

bool TQXFMXGraphicInterface::ModifyWorldTransform(TQXFMXCanvas* qxCanvas, const fw::TMatrix& xForm)
{
    CanvasOf(qxCanvas).MultiplyMatrix(xForm);
    return true;
}

void TQXFMXGraphicInterface::ScaleCanvasTransform(
    TQXFMXCanvas* qxCanvas, TQXCanvasStoreTransformParams& oldState, int scaleFactor)
{
    // The matrix is saved before it is scaled. RestoreCanvasTransform sets it back whole, which
    // also discards transforms made in between.
    GetWorldTransform(qxCanvas, oldState.XForm);
    // The factor divides: 4 draws at a quarter of the size. It is converted to float first, as 1 /
    // 4 in integers would be 0; a factor of 0 has no usable result.
    const float k = 1.0f / float(scaleFactor);
    ModifyWorldTransform(qxCanvas, fw::TMatrix::Scaling(k, k));
}

void TQXFMXGraphicInterface::RestoreCanvasTransform(
    TQXFMXCanvas* qxCanvas, const TQXCanvasStoreTransformParams& oldState)
{
    SetWorldTransform(qxCanvas, oldState.XForm);
}

void TQXFMXGraphicInterface::LPtoDP(TQXFMXCanvas* /*qxCanvas*/, std::span<fw::TPointF> /*points*/)
{
    RaiseNotImplemented();
}

// Clipping

void TQXFMXGraphicInterface::IntersectClipRect(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2)
{
    CanvasOf(qxCanvas).IntersectClipRect(RectOf(x1, y1, x2, y2));
}

void TQXFMXGraphicInterface::ExcludeClipRect(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2)
{
    CanvasOf(qxCanvas).ExcludeClipRect(RectOf(x1, y1, x2, y2));
}

bool TQXFMXGraphicInterface::SupportsRegions()
{
    // Tells callers to stay away from the region handles: the methods below that take or create
    // them raise an error. Clipping by rectangle works without them.
    return false;
}

void TQXFMXGraphicInterface::GetClipRgn(TQXFMXCanvas* /*qxCanvas*/, TQXRegionHandle& /*rgn*/)
{
    RaiseNotImplemented();
}

void TQXFMXGraphicInterface::RemoveClipRgn(TQXFMXCanvas* /*qxCanvas*/, TQXRegionHandle& /*rgn*/)
{
    RaiseNotImplemented();
}

void TQXFMXGraphicInterface::RestoreClipRgn(TQXFMXCanvas* /*qxCanvas*/, TQXRegionHandle /*rgn*/)
{
    RaiseNotImplemented();
}

void TQXFMXGraphicInterface::IntersectClipRgn(TQXFMXCanvas* /*qxCanvas*/, TQXRegionHandle /*rgn*/)
{
    RaiseNotImplemented();
}

void TQXFMXGraphicInterface::ExcludeClipRgn(TQXFMXCanvas* /*qxCanvas*/, TQXRegionHandle /*rgn*/)
{
    RaiseNotImplemented();
}

void TQXFMXGraphicInterface::UnionClipRgn(TQXFMXCanvas* /*qxCanvas*/, TQXRegionHandle /*rgn*/)
{
    RaiseNotImplemented();
}

TQXRegionHandle TQXFMXGraphicInterface::CreatePolygonRgn(
    TQXFMXCanvas* /*qxCanvas*/, std::span<const fw::TPointF> /*points*/)
{
    // No value is returned after this call, so it has to leave by an exception; the other region
    // creators rely on the same.
    RaiseNotImplemented();
}

TQXRegionHandle TQXFMXGraphicInterface::CreateEllipticRgn(
    TQXFMXCanvas* /*qxCanvas*/, float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/)
{
    RaiseNotImplemented();
}

TQXRegionHandle TQXFMXGraphicInterface::CreateRectRgn(
    TQXFMXCanvas* /*qxCanvas*/, float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/)
{
    RaiseNotImplemented();
}

void TQXFMXGraphicInterface::FreeClipRgn(TQXRegionHandle /*rgn*/)
{
    RaiseNotImplemented();
}

void TQXFMXGraphicInterface::SaveMultiClippingRegions(TQXFMXCanvas* qxCanvas, TQXRegionSaveStates& state)
{
    // Index is the last slot in use, not a count, so 0 means that one state is held. Saving here
    // starts the stack afresh.
    state.Index = 0;
    SaveClippingRegion(qxCanvas, state.States[0]);
}

void TQXFMXGraphicInterface::SaveAdditionalMultiClippingRegion(TQXFMXCanvas* qxCanvas, TQXRegionSaveStates& state)
{
    // When the last slot is taken the call saves nothing and leaves Index alone, so the restoring
    // loop still meets filled slots only.
    if (state.Index + 1 >= TQXRegionSaveStates::Capacity)
        return;
    ++state.Index;
    SaveClippingRegion(qxCanvas, state.States[std::size_t(state.Index)]);
}

void TQXFMXGraphicInterface::RestoreMultiClippingRegions(TQXFMXCanvas* qxCanvas, TQXRegionSaveStates& state)
{
    // Newest first, so that the state from SaveMultiClippingRegions in slot 0 is put back last and
    // is the one that remains.
    for (int i = state.Index; i >= 0; --i)
        RestoreClippingRegion(qxCanvas, state.States[std::size_t(i)]);
}

// Pens and brushes

void TQXFMXGraphicInterface::SetPenColor(TQXFMXCanvas* qxCanvas, fw::TAlphaColor color)
{
    CanvasOf(qxCanvas).Stroke().Color = color;
}

void TQXFMXGraphicInterface::SetPenWidth(TQXFMXCanvas* qxCanvas, float width)
{
    CanvasOf(qxCanvas).Stroke().Thickness = width;
}

void TQXFMXGraphicInterface::SetPen(TQXFMXCanvas* qxCanvas, const fw::TStrokeBrush& pen)
{
    CanvasOf(qxCanvas).Stroke() = pen;
}

void TQXFMXGraphicInterface::SetPen(TQXFMXCanvas* qxCanvas, fw::TAlphaColor color, float width, TQXPenStyle style)
{
    fw::TStrokeBrush& stroke = CanvasOf(qxCanvas).Stroke();
    // Colour and width are stored for a clear pen too, and GetPen reports them together with the
    // clear style.
    stroke.Color = color;
    stroke.Thickness = width;
    SetFMXPenStyle(qxCanvas, style);
}

void TQXFMXGraphicInterface::GetPen(TQXFMXCanvas* qxCanvas, fw::TAlphaColor& color, float& width, TQXPenStyle& style)
{
    const fw::TStrokeBrush& stroke = CanvasOf(qxCanvas).Stroke();
    color = stroke.Color;
    width = stroke.Thickness;
    style = GetFMXPenStyle(qxCanvas);
}

void TQXFMXGraphicInterface::SetPenXorMode(TQXFMXCanvas* /*qxCanvas*/, bool /*value*/) { }

void TQXFMXGraphicInterface::SetStartCap(TQXFMXCanvas* qxCanvas, TQXLineCap lineCap)
{
    // The stroke has a single cap for both ends. SetEndCap comes here as well, so the later of the
    // two calls decides, and whatever is not round becomes flat.
    CanvasOf(qxCanvas).Stroke().Cap = lineCap == qxlcRound ? fw::scRound : fw::scFlat;
}

void TQXFMXGraphicInterface::SetEndCap(TQXFMXCanvas* qxCanvas, TQXLineCap lineCap)
{
    SetStartCap(qxCanvas, lineCap);
}

void TQXFMXGraphicInterface::SetPenAntiAliasing(TQXFMXCanvas* qxCanvas, int value)
{
    qxCanvas->SetPenAntiAliasing(value);
}

int TQXFMXGraphicInterface::GetPenAntiAliasing(TQXFMXCanvas* qxCanvas)
{
    return qxCanvas->GetPenAntiAliasing();
}

void TQXFMXGraphicInterface::RestorePenAntiAliasing(TQXFMXCanvas* qxCanvas, int value)
{
    qxCanvas->RestorePenAntiAliasing(value);
}

void TQXFMXGraphicInterface::SetBrush(TQXFMXCanvas* qxCanvas, const fw::TBrush& brush, std::uint8_t /*opacity*/)
{
    CanvasOf(qxCanvas).Fill() = brush;
}

void TQXFMXGraphicInterface::SetBrush(TQXFMXCanvas* qxCanvas, fw::TAlphaColor color, std::uint8_t opacity)
{
    fw::TBrush& fill = CanvasOf(qxCanvas).Fill();
    // Colour 0, transparent black, means no brush. The old colour stays in the fill, which is why
    // GetBrushColor looks at the kind before it answers.
    if (color == 0) {
        fill.Kind = fw::bkNone;
        return;
    }
    fill.Kind = fw::bkSolid;
    if (opacity != 255) {
        // Scales the colour's own alpha and rounds to nearest: alpha 200 at opacity 127 gives
        // 99.6, stored as 100.
        const int alpha = fw::Round(double(fw::AlphaOf(color)) * opacity / 255);
        color = (color & 0x00FFFFFF) | (fw::TAlphaColor(alpha) << 24);
    }
    fill.Color = color;
}

void TQXFMXGraphicInterface::SetBrushSolidStyle(TQXFMXCanvas* qxCanvas)
{
    CanvasOf(qxCanvas).Fill().Kind = fw::bkSolid;
}

bool TQXFMXGraphicInterface::IsBrushVisible(TQXFMXCanvas* qxCanvas)
{
    return HasFill(qxCanvas);
}

fw::TAlphaColor TQXFMXGraphicInterface::GetBrushColor(TQXFMXCanvas* qxCanvas)
{
    // Returns 0 for a missing fill, the value that SetBrush turns back into no fill, so a colour
    // read here can be set again later.
    return HasFill(qxCanvas) ? CanvasOf(qxCanvas).Fill().Color : 0;
}

void TQXFMXGraphicInterface::SetPenColorToBrush(TQXFMXCanvas* qxCanvas)
{
    fw::TCanvas& canvas = CanvasOf(qxCanvas);
    // An invisible pen makes the brush invisible too; its stored colour must not show up as a
    // fill.
    if (canvas.Stroke().Kind == fw::bkNone) {
        canvas.Fill().Kind = fw::bkNone;
        return;
    }
    canvas.Fill().Kind = fw::bkSolid;
    canvas.Fill().Color = canvas.Stroke().Color;
}

std::unique_ptr<fw::TBrush> TQXFMXGraphicInterface::CloneBrush(TQXFMXCanvas* qxCanvas)
{
    // The caller owns the copy, and later changes to the canvas fill do not alter it. SetQXBrush
    // is the way to put it back.
    return std::make_unique<fw::TBrush>(CanvasOf(qxCanvas).Fill());
}

void TQXFMXGraphicInterface::SetQXBrush(TQXFMXCanvas* qxCanvas, std::unique_ptr<fw::TBrush> brush)
{
    // The brush is copied into the canvas fill and the passed object is destroyed on return. Null
    // leaves the current fill in place.
    if (brush)
        CanvasOf(qxCanvas).Fill() = *brush;
}

void TQXFMXGraphicInterface::SetDiagonalBrush(
    TQXFMXCanvas* qxCanvas, fw::TAlphaColor /*backColor*/, fw::TAlphaColor foreColor, float /*x*/, float /*y*/)
{
    // The hatch is stood in for by a solid fill of the foreground colour at about half strength:
    // alpha 255 becomes 128. The background colour and the origin are not used.
    SetBrush(qxCanvas, foreColor, 128);
}

void TQXFMXGraphicInterface::SetRectangleGradientBrush(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2,
    fw::TAlphaColor color1, fw::TAlphaColor color2, bool vertical, std::uint8_t opacity1, std::uint8_t opacity2)
{
    fw::TBrush& fill = CanvasOf(qxCanvas).Fill();
    // The gradient is described twice: the wrapper gets its ends in drawing coordinates, the fill
    // gets them in units of the filled box, from 0 to 1.
    qxCanvas->SetStartGradientPoint({x1, y1});
    fill.Gradient.Style = fw::gsLinear;
    fill.Gradient.SetColors(ApplyOpacityToColor(color1, opacity1), ApplyOpacityToColor(color2, opacity2));
    fill.Gradient.StartPosition = {0, 0};
    fill.Gradient.StopPosition = vertical ? fw::TPointF{0, 1} : fw::TPointF{1, 0};
    // The end differs from the start along one axis only. For {10, 20, 110, 70} the start is (10,
    // 20), and the end is (10, 70) when vertical or (110, 20) when horizontal.
    qxCanvas->SetEndGradientPoint(vertical ? fw::TPointF{x1, y2} : fw::TPointF{x2, y1});
    fill.Kind = fw::bkGradient;
}

// Fills and shapes

void TQXFMXGraphicInterface::FillRect(TQXFMXCanvas* qxCanvas, const fw::TRectF& r)
{
    if (!HasFill(qxCanvas))
        return;
    // Has to come before the fill, because a gradient set for one rectangle must be fitted to the
    // box that is painted now.
    qxCanvas->AdjustGradientFor(r);
    CanvasOf(qxCanvas).FillRect(r);
}

void TQXFMXGraphicInterface::FillRectAlpha(
    TQXFMXCanvas* qxCanvas, const fw::TRectF& r, fw::TAlphaColor color, std::uint8_t opacity)
{
    // Returns before the brush is touched, so a call that paints nothing also leaves the current
    // fill as it was.
    if (color == 0 || opacity == 0)
        return;
    // The brush is set at full opacity and the byte goes to the fill call as a fraction, 128 as
    // about 0.5; applying it in both places would fade the colour twice. The new brush stays set
    // afterwards.
    SetBrush(qxCanvas, color, 255);
    CanvasOf(qxCanvas).FillRect(r, float(opacity) / 255);
}

void TQXFMXGraphicInterface::FillColorRect(TQXFMXCanvas* qxCanvas, const fw::TRectF& r, fw::TAlphaColor color)
{
    // Colour 0 switches the fill off here, and FillRect then draws nothing. The brush is not put
    // back.
    SetBrush(qxCanvas, color, 255);
    FillRect(qxCanvas, r);
}

void TQXFMXGraphicInterface::Rectangle(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2)
{
    fw::TRectF r = RectOf(x1, y1, x2, y2);
    const bool outline = HasOutline(qxCanvas);
    // Shrinks for the fill as well, so that both share one edge. Without an outline the full
    // rectangle is filled.
    if (outline)
        r = AdjustRectForInsideFrame(qxCanvas, r);
    fw::TCanvas& canvas = CanvasOf(qxCanvas);
    if (HasFill(qxCanvas)) {
        qxCanvas->AdjustGradientFor(r);
        canvas.FillRect(r);
    }
    // Drawn after the fill, which would otherwise cover the inner half of the line.
    if (outline)
        canvas.DrawRect(r);
}

void TQXFMXGraphicInterface::RectangleGradient(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2,
    fw::TAlphaColor color1, fw::TAlphaColor color2, bool vertical)
{
    // The gradient stays as the canvas fill after the rectangle has been drawn.
    SetRectangleGradientBrush(qxCanvas, x1, y1, x2, y2, color1, color2, vertical, 255, 255);
    Rectangle(qxCanvas, x1, y1, x2, y2);
}

void TQXFMXGraphicInterface::DrawFocusRect(TQXFMXCanvas* qxCanvas, const fw::TRectF& rect)
{
    const fw::TRectF r = AdjustRectForInsideFrame(qxCanvas, rect);
    fw::TCanvas& canvas = CanvasOf(qxCanvas);
    // Forces a visible dotted pen, so the frame appears even if the pen was clear. Colour and
    // thickness are those of the current pen, and the dotted style remains set.
    canvas.Stroke().Kind = fw::bkSolid;
    canvas.Stroke().SetDash(fw::sdDot);
    canvas.DrawRect(r);
}

void TQXFMXGraphicInterface::Ellipse(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2)
{
    const fw::TRectF r = RectOf(x1, y1, x2, y2);
    fw::TCanvas& canvas = CanvasOf(qxCanvas);
    if (HasFill(qxCanvas)) {
        qxCanvas->AdjustGradientFor(r);
        canvas.FillEllipse(r);
    }
    // Only the outline is moved inwards for an inside-frame pen; the fill above takes the whole
    // box.
    if (HasOutline(qxCanvas))
        canvas.DrawEllipse(AdjustRectForInsideFrame(qxCanvas, r));
}

void TQXFMXGraphicInterface::Pie(
    TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2, double startAngle, double sweepAngle)
{
    // One path serves fill and outline, so both follow the shrunk box.
    const fw::TRectF r = AdjustRectForInsideFrame(qxCanvas, RectOf(x1, y1, x2, y2));
    fw::TPathData path;
    path.MoveTo(r.Center());
    path.AddArc(r.Center(), HalfSize(r), float(startAngle), float(sweepAngle));
    // Leads the end of the arc back to the centre, so that the path encloses the wedge and not the
    // segment cut off by the chord.
    path.LineTo(r.Center());
    path.ClosePath();
    fw::TCanvas& canvas = CanvasOf(qxCanvas);
    if (HasFill(qxCanvas)) {
        qxCanvas->AdjustGradientFor(r);
        canvas.FillPath(path);
    }
    if (HasOutline(qxCanvas))
        canvas.DrawPath(path);
}

void TQXFMXGraphicInterface::Arc(
    TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2, double startAngle, double sweepAngle)
{
    // An arc is an open line without an inside: the brush plays no part, and without a pen there
    // is nothing to draw.
    if (!HasOutline(qxCanvas))
        return;
    const fw::TRectF r = AdjustRectForInsideFrame(qxCanvas, RectOf(x1, y1, x2, y2));
    CanvasOf(qxCanvas).DrawArc(r.Center(), HalfSize(r), float(startAngle), float(sweepAngle));
}

void TQXFMXGraphicInterface::Polygon(TQXFMXCanvas* qxCanvas, std::span<const fw::TPointF> points)
{
    const fw::TPolygon polygon(points.begin(), points.end());
    fw::TCanvas& canvas = CanvasOf(qxCanvas);
    if (HasFill(qxCanvas)) {
        // The gradient is fitted to the polygon itself. The outline is drawn on the given points
        // without regard to an inside-frame pen.
        qxCanvas->AdjustGradientFor(polygon);
        canvas.FillPolygon(polygon);
    }
    if (HasOutline(qxCanvas))
        canvas.DrawPolygon(polygon);
}

void TQXFMXGraphicInterface::Polyline(TQXFMXCanvas* qxCanvas, std::span<const fw::TPointF> points)
{
    // Connected lines: the figure stays open.
    if (HasOutline(qxCanvas))
        CanvasOf(qxCanvas).DrawPolyline(fw::TPolygon(points.begin(), points.end()));
}

void TQXFMXGraphicInterface::MoveTo(TQXFMXCanvas* qxCanvas, float x, float y)
{
    qxCanvas->SetDrawingPoint({x, y});
}

void TQXFMXGraphicInterface::LineTo(TQXFMXCanvas* qxCanvas, float x, float y)
{
    if (HasOutline(qxCanvas))
        CanvasOf(qxCanvas).DrawLine(qxCanvas->DrawingPoint(), {x, y});
    // Moves on even when the pen is clear. After MoveTo(0, 0) and an undrawn LineTo(10, 0), a
    // visible LineTo(10, 10) must start at (10, 0).
    qxCanvas->SetDrawingPoint({x, y});
}

void TQXFMXGraphicInterface::DottedLine(TQXFMXCanvas* qxCanvas, float x1, float x2, float y)
{
    if (HasOutline(qxCanvas))
        CanvasOf(qxCanvas).DrawDottedLine({x1, y}, x2);
    // Leaves the drawing point at the right-hand argument, as LineTo does, so that a following
    // line continues from there.
    qxCanvas->SetDrawingPoint({x2, y});
}

// Paths

void TQXFMXGraphicInterface::BeginPath(TQXFMXCanvas* qxCanvas)
{
    qxCanvas->NewPath();
}

// Nothing needs finishing: the figures stay in the wrapper's path, where FillPath finds them.
void TQXFMXGraphicInterface::EndPath(TQXFMXCanvas* /*qxCanvas*/) { }

void TQXFMXGraphicInterface::FillPath(TQXFMXCanvas* qxCanvas, bool aLine, bool aBack)
{
    const fw::TPathData* path = qxCanvas->Path();
    if (!path)
        return;
    fw::TCanvas& canvas = CanvasOf(qxCanvas);
    // Filled before it is outlined, so the line stays on top. By the even-odd rule a figure inside
    // another one cuts a hole: two nested rectangles paint a frame.
    if (aBack)
        canvas.FillPath(*path, 1, fw::frEvenOdd);
    if (aLine)
        canvas.DrawPath(*path);
}

void TQXFMXGraphicInterface::PathAddEllipse(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2)
{
    PathOf(qxCanvas).AddEllipse(RectOf(x1, y1, x2, y2));
}

void TQXFMXGraphicInterface::PathAddArc(
    TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2, double startAngle, double sweepAngle)
{
    const fw::TRectF r = RectOf(x1, y1, x2, y2);
    // The box is turned into centre and radii: {30, 30, 70, 70} becomes centre (50, 50) with radii
    // 20 and 20.
    PathOf(qxCanvas).AddArc(r.Center(), HalfSize(r), float(startAngle), float(sweepAngle));
}

void TQXFMXGraphicInterface::PathAddArc2(
    TQXFMXCanvas* qxCanvas, float x, float y, float r, double startAngle, double sweepAngle)
{
    // The square around the circle, from which PathAddArc gets back the centre (x, y) and the
    // radius r in both directions.
    PathAddArc(qxCanvas, x - r, y - r, x + r, y + r, startAngle, sweepAngle);
}

void TQXFMXGraphicInterface::PathAddLine(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2)
{
    fw::TPathData& path = PathOf(qxCanvas);
    // Begins a figure of its own, so the line is not joined to whatever the path ended with;
    // PathAddLineTo continues from there instead.
    path.MoveTo({x1, y1});
    path.LineTo({x2, y2});
}

void TQXFMXGraphicInterface::PathMoveTo(TQXFMXCanvas* qxCanvas, float x, float y)
{
    PathOf(qxCanvas).MoveTo({x, y});
}

void TQXFMXGraphicInterface::PathAddLineTo(TQXFMXCanvas* qxCanvas, float x, float y)
{
    PathOf(qxCanvas).LineTo({x, y});
}

void TQXFMXGraphicInterface::PathAddRect(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2)
{
    PathOf(qxCanvas).AddRectangle(RectOf(x1, y1, x2, y2));
}

void TQXFMXGraphicInterface::PathAddPolygon(TQXFMXCanvas* qxCanvas, std::span<const fw::TPointF> points)
{
    // A single point makes no line. Returning before PathOf also means that no path is started for
    // it.
    if (points.size() <= 1)
        return;
    fw::TPathData& path = PathOf(qxCanvas);
    path.MoveTo(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i)
        path.LineTo(points[i]);
}

void TQXFMXGraphicInterface::PathAddBezierTo(
    TQXFMXCanvas* qxCanvas, fw::TPointF pt1, fw::TPointF pt2, fw::TPointF endPt)
{
    PathOf(qxCanvas).CurveTo(pt1, pt2, endPt);
}

void TQXFMXGraphicInterface::PathCloseFigure(TQXFMXCanvas* qxCanvas)
{
    PathOf(qxCanvas).ClosePath();
}

void TQXFMXGraphicInterface::PathStartFigure(TQXFMXCanvas* /*qxCanvas*/) { }

// Pictures

void TQXFMXGraphicInterface::DrawGraphic(
    TQXFMXCanvas* qxCanvas, float x, float y, const TQXGraphicFM* picture, bool smoothScaling)
{
    if (picture)
        StretchDrawGraphic(qxCanvas, fw::TRectF::FromSize({x, y}, {float(picture->Width()), float(picture->Height())}),
            picture, smoothScaling);
}

void TQXFMXGraphicInterface::StretchDrawGraphic(
    TQXFMXCanvas* qxCanvas, const fw::TRectF& r, const TQXGraphicFM* picture, bool smoothScaling)
{
    // The smoothing flag is passed on inverted, as Draw's last argument asks for the opposite.
    if (picture)
        picture->Draw(CanvasOf(qxCanvas), r, 1, !smoothScaling);
}

void TQXFMXGraphicInterface::DrawBitmap(
    TQXFMXCanvas* qxCanvas, float x, float y, const TQXGraphicFM* picture, bool smoothScaling)
{
    DrawGraphic(qxCanvas, x, y, picture, smoothScaling);
}

void TQXFMXGraphicInterface::StretchDrawBitmap(
    TQXFMXCanvas* qxCanvas, const fw::TRectF& r, const TQXGraphicFM* picture, bool smoothScaling)
{
    StretchDrawGraphic(qxCanvas, r, picture, smoothScaling);
}

// Copies pixels between bitmaps without scaling. Parts of the rectangle outside the source or the
// destination are cut off, and the remaining pixels keep the place they would have had.
void TQXFMXGraphicInterface::CopyRect(TQXRasterGraphicFM* destBitmap, int destX, int destY,
    const TQXRasterGraphicFM* sourceBitmap, const TQXIntRect& source)
{
    // A source that has no bitmap to hand out as it is copies nothing.
    if (!destBitmap || !sourceBitmap || !sourceBitmap->BitmapAsIs())
        return;
    const fw::TBitmap& from = *sourceBitmap->BitmapAsIs();
    fw::TBitmap& to = destBitmap->Bitmap();
    // The rectangle clipped to the source, then to the destination; pixels are replaced, not blended. In
    // 64 bits, so that no rectangle or place overflows on the way.
    std::int64_t left = std::max<std::int64_t>(source.Left, 0);
    std::int64_t top = std::max<std::int64_t>(source.Top, 0);
    const std::int64_t right = std::min<std::int64_t>(source.Right, from.Width());
    const std::int64_t bottom = std::min<std::int64_t>(source.Bottom, from.Height());
    // What was cut from the source's left or top moves the target by the same amount: source left
    // -5 with destX 0 gives left 0 and x 5.
    std::int64_t x = std::int64_t(destX) + (left - source.Left);
    std::int64_t y = std::int64_t(destY) + (top - source.Top);
    if (x < 0) {
        // Subtracting the negative x moves the source to the right: x -3 with left 10 becomes left
        // 13 and x 0. It must happen before x is cleared.
        left -= x;
        x = 0;
    }
    if (y < 0) {
        top -= y;
        y = 0;
    }
    // The smaller of what is left in the source and the room in the destination: 20 source columns
    // at x 90 of a 100 wide bitmap give 10. A rectangle that misses either bitmap gives zero or
    // less and is dropped below.
    const std::int64_t width = std::min(right - left, to.Width() - x);
    const std::int64_t height = std::min(bottom - top, to.Height() - y);
    if (width <= 0 || height <= 0)
        return;
    // Through a buffer, so that a picture may copy onto itself.
    std::vector<std::uint32_t> block;
    // Multiplied as sizes after the test for positive values; a negative number would turn into a
    // huge one here.
    block.reserve(std::size_t(width) * std::size_t(height));
    for (std::int64_t row = 0; row < height; ++row) {
        // The casts to int lose nothing, because the clipping has brought the rows into the
        // bitmap's height.
        const std::uint32_t* src = from.ScanLine(int(top + row)) + left;
        block.insert(block.end(), src, src + width);
    }
    // Starts only when the last row has been read. Writing row by row in the first loop would
    // overwrite source rows still to come if a picture is copied downwards onto itself.
    for (std::int64_t row = 0; row < height; ++row) {
        // The rows lie in the buffer without gaps, so row r begins at r times width.
        const auto first = block.begin() + std::ptrdiff_t(row * width);
        std::copy(first, first + width, to.ScanLine(int(y + row)) + x);
    }
    // Reached only if pixels were written; the early returns report no change.
    destBitmap->Changed();
}

bool TQXFMXGraphicInterface::FastImageScaling(TQXFMXCanvas* qxCanvas)
{
    return qxCanvas->FastImageScaling();
}

void TQXFMXGraphicInterface::DrawImageList(TQXFMXCanvas* qxCanvas, const fw::TImageList* images, int imageIndex,
    float x, float y, float width, float height, std::int32_t /*reserved*/, float /*pixelsPerInch*/)
{
    if (!images)
        return;
    // The list chooses the size that suits the box, and the image is drawn at that size, not
    // stretched to fill the box. No size for the index means nothing is drawn.
    const auto best = images->BestSize(imageIndex, {width, height});
    if (!best)
        return;
    // Centres the image: a 32 wide image in a box of 40 starts 4 to the right of x. An image wider
    // than the box would overlap it equally on both sides.
    const float left = x + (width - best->Width) / 2;
    const float top = y + (height - best->Height) / 2;
    images->Draw(CanvasOf(qxCanvas), fw::TRectF::FromSize({left, top}, *best), imageIndex, 1);
}

void TQXFMXGraphicInterface::GetImageListSize(
    const fw::TImageList* images, int imageIndex, float /*pixelsPerInch*/, float& width, float& height)
{
    if (!images)
        return;
    // Width and height are input and output: the size wanted goes in, the best available one comes
    // out, rounded to whole units. Without a list or a suitable size they keep the caller's
    // values, so they must be set beforehand.
    if (const auto best = images->BestSize(imageIndex, {width, height})) {
        width = float(fw::Round(best->Width));
        height = float(fw::Round(best->Height));
    }
}

// Pixel alignment

fw::TPointF TQXFMXGraphicInterface::AlignPointToPixel(TQXFMXCanvas* qxCanvas, fw::TPointF value)
{
    // The canvas does the aligning, so the result holds for that canvas and should be asked for
    // again when drawing on another one.
    return CanvasOf(qxCanvas).AlignToPixel(value);
}

fw::TRectF TQXFMXGraphicInterface::AlignRectToPixel(TQXFMXCanvas* qxCanvas, const fw::TRectF& rect)
{
    return CanvasOf(qxCanvas).AlignToPixel(rect);
}

float TQXFMXGraphicInterface::AlignToPixelVertically(TQXFMXCanvas* qxCanvas, float value)
{
    return CanvasOf(qxCanvas).AlignToPixelVertically(value);
}

float TQXFMXGraphicInterface::AlignToPixelHorizontally(TQXFMXCanvas* qxCanvas, float value)
{
    return CanvasOf(qxCanvas).AlignToPixelHorizontally(value);
}

} // namespace folian
