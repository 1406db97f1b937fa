/*
 * Supplies the behaviour an interface has when it brings nothing of its own: optional steps do
 * nothing or return a neutral value, and compound operations are built from simpler ones. Path
 * calls draw at once through the ordinary drawing calls, so no path is collected. Clip saving and
 * restoring take either a region or a canvas state, as SupportsRegions() tells, and must be used
 * as a pair on one state record. The caret and table guides are drawn as series of short lines.
 */
#include "graphics/fmxQXGrIn.h"

#include "foundation/fmxQXStr.h"
#include "framework/core/fwStrUtils.h"
#include "graphics/fmxQXGrIn.Internal.h"

#include <cmath>

namespace folian {

TQXCoordRangeRecord::~TQXCoordRangeRecord()
{
    // Unlink one record at a time, so that a long chain does not recurse.
    auto next = std::move(PNext);
    // The move assignment takes the tail out before it deletes the old record, so that record's
    // own destructor finds an empty PNext.
    while (next)
        next = std::move(next->PNext);
}

// Defaults of the base class

void TQXGraphicInterface::DoneDrawing(fw::Owned<TQXFMXCanvas> /*qxCanvas*/, bool /*inPaintMethod*/) { }

void TQXGraphicInterface::RefreshCanvas(TQXFMXCanvas* /*qxCanvas*/) { }

TQXTextDrawInfo TQXGraphicInterface::TextInit(TQXFMXCanvas* /*qxCanvas*/, const char16_t* /*str*/, int /*length*/,
    bool /*biDi*/, bool /*ignoreSpecialChars*/, float /*x*/, float /*y*/)
{
    return nullptr;
}

void TQXGraphicInterface::TextDone(TQXFMXCanvas* /*qxCanvas*/, TQXTextDrawInfo& /*textDrawInfo*/) { }

// An empty result says that the width of a piece cannot be taken from the measured whole, which
// differs from a width of zero.
std::optional<float> TQXGraphicInterface::TextPieceWidth(TQXFMXCanvas* /*qxCanvas*/, const TQXTextDrawInfo& /*whole*/,
    int /*start*/, int /*bound*/, const char16_t* /*str*/, int /*length*/, bool /*ignoreSpecialChars*/)
{
    return std::nullopt;
}

void TQXGraphicInterface::PreparePrinterCanvas(fw::TCanvas* /*canvas*/) { }

void TQXGraphicInterface::ApplyWindowViewportTransform(TQXFMXCanvas* /*qxCanvas*/) { }

void TQXGraphicInterface::Line(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2)
{
    MoveTo(qxCanvas, x1, y1);
    LineTo(qxCanvas, x2, y2);
}

// By default the line comes out solid; an interface with a dotted style has to draw it itself.
void TQXGraphicInterface::DottedLine(TQXFMXCanvas* qxCanvas, float x1, float x2, float y)
{
    Line(qxCanvas, x1, y, x2, y);
}

void TQXGraphicInterface::Arc2(TQXFMXCanvas* qxCanvas, float x, float y, float r, double startAngle, double sweepAngle)
{
    // Turns centre and radius into the bounding box: centre 50, 50 with r = 20 gives 30, 30 to 70,
    // 70.
    Arc(qxCanvas, x - r, y - r, x + r, y + r, startAngle, sweepAngle);
}

bool TQXGraphicInterface::FastImageScaling(TQXFMXCanvas* /*qxCanvas*/)
{
    return false;
}

void TQXGraphicInterface::PrintBitmap(
    TQXFMXCanvas* qxCanvas, const fw::TRectF& r, const TQXGraphicFM* picture, bool smoothDrawing)
{
    StretchDrawGraphic(qxCanvas, r, picture, smoothDrawing);
}

void TQXGraphicInterface::SetStartCap(TQXFMXCanvas* /*qxCanvas*/, TQXLineCap /*lineCap*/) { }

void TQXGraphicInterface::SetEndCap(TQXFMXCanvas* /*qxCanvas*/, TQXLineCap /*lineCap*/) { }

void TQXGraphicInterface::SetPenAntiAliasing(TQXFMXCanvas* /*qxCanvas*/, int /*value*/) { }

int TQXGraphicInterface::GetPenAntiAliasing(TQXFMXCanvas* /*qxCanvas*/)
{
    return 0;
}

void TQXGraphicInterface::RestorePenAntiAliasing(TQXFMXCanvas* /*qxCanvas*/, int /*value*/) { }

// Paths drawn at once, for an interface that collects none

void TQXGraphicInterface::PathAddEllipse(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2)
{
    Ellipse(qxCanvas, x1, y1, x2, y2);
}

void TQXGraphicInterface::PathAddArc(
    TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2, double startAngle, double sweepAngle)
{
    Arc(qxCanvas, x1, y1, x2, y2, startAngle, sweepAngle);
}

void TQXGraphicInterface::PathAddArc2(
    TQXFMXCanvas* qxCanvas, float x, float y, float r, double startAngle, double sweepAngle)
{
    Arc2(qxCanvas, x, y, r, startAngle, sweepAngle);
}

bool TQXGraphicInterface::IsArcSupportedCompletely()
{
    return true;
}

void TQXGraphicInterface::PathAddLine(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2)
{
    // Goes to MoveTo and LineTo directly, so an interface that changes Line alone does not change
    // path lines.
    MoveTo(qxCanvas, x1, y1);
    LineTo(qxCanvas, x2, y2);
}

void TQXGraphicInterface::PathMoveTo(TQXFMXCanvas* qxCanvas, float x, float y)
{
    MoveTo(qxCanvas, x, y);
}

void TQXGraphicInterface::PathAddLineTo(TQXFMXCanvas* qxCanvas, float x, float y)
{
    LineTo(qxCanvas, x, y);
}

void TQXGraphicInterface::PathAddRect(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2)
{
    Rectangle(qxCanvas, x1, y1, x2, y2);
}

void TQXGraphicInterface::PathAddPolygon(TQXFMXCanvas* qxCanvas, std::span<const fw::TPointF> points)
{
    Polygon(qxCanvas, points);
}

void TQXGraphicInterface::SetCoordCorrectionMode(bool /*value*/) { }

// Pixel alignment

fw::TPointF TQXGraphicInterface::AlignPointToPixel(TQXFMXCanvas* /*qxCanvas*/, fw::TPointF value)
{
    return value;
}

fw::TRectF TQXGraphicInterface::AlignRectToPixel(TQXFMXCanvas* /*qxCanvas*/, const fw::TRectF& rect)
{
    return rect;
}

float TQXGraphicInterface::AlignToPixelVertically(TQXFMXCanvas* /*qxCanvas*/, float value)
{
    return value;
}

float TQXGraphicInterface::AlignToPixelHorizontally(TQXFMXCanvas* /*qxCanvas*/, float value)
{
    return value;
}

void TQXGraphicInterface::ShiftCoordsByHalf(TQXFMXCanvas* /*qxCanvas*/, bool /*value*/) { }

// Shared operations

bool TQXGraphicInterface::SameCanvas(const TQXFMXCanvas* qxCanvas1, const TQXFMXCanvas* qxCanvas2)
{
    // Compares the underlying canvases, so two different wrappers around one canvas count as the
    // same.
    return GetCanvas(qxCanvas1) == GetCanvas(qxCanvas2);
}

void TQXGraphicInterface::SaveClippingRegion(TQXFMXCanvas* qxCanvas, TQXRegionSaveState& state)
{
    // Only one member of the state is filled, and RestoreClippingRegion picks the member by the
    // same test. SupportsRegions() must therefore give the same answer at both calls.
    if (SupportsRegions())
        GetClipRgn(qxCanvas, state.Rgn);
    else
        state.CanvasSaveState = SaveCanvasState(qxCanvas);
}

void TQXGraphicInterface::RestoreClippingRegion(TQXFMXCanvas* qxCanvas, TQXRegionSaveState& state)
{
    if (SupportsRegions())
        RestoreClipRgn(qxCanvas, state.Rgn);
    else
        RestoreCanvasState(qxCanvas, state.CanvasSaveState);
}

void TQXGraphicInterface::IntersectClipRectEx(
    TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2, TQXRegionSaveState& rgnSaveState)
{
    // The save has to come first; otherwise the state would hold the narrowed clip and restoring
    // would not bring back the wider one.
    SaveClippingRegion(qxCanvas, rgnSaveState);
    IntersectClipRect(qxCanvas, x1, y1, x2, y2);
}

float TQXGraphicInterface::MinLineWidth(TQXFMXCanvas* qxCanvas)
{
    const fw::TCanvas* canvas = GetCanvas(qxCanvas);
    // At scale 2 the result is 0.5, which is one unit after scaling. Without a canvas, or at a
    // scale of 1 or less, it is 1.
    if (canvas && canvas->Scale() > 1)
        return 1 / canvas->Scale();
    return 1;
}

void TQXGraphicInterface::LineDragDropCaret(TQXFMXCanvas* qxCanvas, float x, float y1, float y2)
{
    // Draws a dash two wide on even rows only: from 3 to 8 these are rows 4, 6 and 8. Evenness is
    // that of the coordinate itself, so the pattern does not depend on where the caret starts.
    const std::int64_t last = fw::Round(y2);
    for (std::int64_t y = fw::Round(y1); y <= last; ++y)
        if (y % 2 == 0)
            Line(qxCanvas, x, float(y), x + 2, float(y));
}

void TQXGraphicInterface::DrawTableResizeVLine(TQXFMXCanvas* qxCanvas, float x, float y1, float y2)
{
    if (!std::isfinite(y1) || !std::isfinite(y2))
        return; // the guide would never reach its end
    // Each period of 8 has dashes at 0, 2 and 4, one unit long, then a gap of 3. A period once
    // begun is drawn whole, so the guide may pass its end: from 0 to 9 the last dash ends at 13.
    while (QXLessCoords(y1, y2)) {
        Line(qxCanvas, x, y1, x, y1 + 1);
        Line(qxCanvas, x, y1 + 2, x, y1 + 3);
        Line(qxCanvas, x, y1 + 4, x, y1 + 5);
        y1 += 8;
    }
}

void TQXGraphicInterface::DrawTableResizeHLine(TQXFMXCanvas* qxCanvas, float x1, float x2, float y)
{
    if (!std::isfinite(x1) || !std::isfinite(x2))
        return; // the guide would never reach its end
    // The same pattern as in the vertical guide, laid along x.
    while (QXLessCoords(x1, x2)) {
        Line(qxCanvas, x1, y, x1 + 1, y);
        Line(qxCanvas, x1 + 2, y, x1 + 3, y);
        Line(qxCanvas, x1 + 4, y, x1 + 5, y);
        x1 += 8;
    }
}

void TQXGraphicInterface::RaiseNotImplemented()
{
    throw fw::Exception(errQXNotImplemented);
}

} // namespace folian
