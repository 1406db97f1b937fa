/*
 * Resizes an object by eight handles: it draws them, finds the one under the pointer and turns a
 * drag into a new width and height. `UpdateItem` sets the object's place and size, on which the
 * other methods rely. `MouseDown` then starts a drag and shows a dashed frame, `DragTo` works out
 * the new rectangle, and `MouseUp` adopts its size unless `CancelDrag` came before. The dragged
 * rectangle is kept twice, relative to the object's top left corner and transformed for the frame.
 */
#include "editor/fmxQXResize.h"

#include "formatting/fmxCQXFData.h"
#include "formatting/fmxDLines.h"
#include "framework/controls/fwShapes.h"
#include "framework/core/fwScopeGuard.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace folian {

namespace {

// Relies on the four corners coming first in the enumeration, with `qxrhLeftBottom` as the last of
// them.
constexpr bool IsCorner(TQXResizeHandleIndex index)
{
    return index <= qxrhLeftBottom;
}

/// Which edges of the object a handle moves.
struct MovedEdges {
    bool Left = false;
    bool Top = false;
    bool Right = false;
    bool Bottom = false;
};

constexpr MovedEdges EdgesOf(TQXResizeHandleIndex index)
{
    switch (index) {
    case qxrhLeftTop:
        return {true, true, false, false};
    case qxrhRightTop:
        return {false, true, true, false};
    case qxrhRightBottom:
        return {false, false, true, true};
    case qxrhLeftBottom:
        return {true, false, false, true};
    case qxrhTop:
        return {false, true, false, false};
    case qxrhRight:
        return {false, false, true, false};
    case qxrhBottom:
        return {false, false, false, true};
    case qxrhLeft:
        return {true, false, false, false};
    }
    return {};
}

// Never null: a root that is missing or of another class is replaced by the document itself.
TCustomQXFormattedData* RootOf(TCustomQXFormattedData& qxData)
{
    TCustomQXData* root = qxData.GetAbsoluteRootData();
    return root && root->InheritsFrom(TCustomQXFormattedData::StaticClass())
        ? static_cast<TCustomQXFormattedData*>(root)
        : &qxData;
}

} // namespace

TQXItemResizer::TQXItemResizer(TQXDrawLineInfo* drawItem, TCustomQXItemInfo* item, int drawItemNo, float borderWidth,
    float borderHeight, bool rotated, TCustomQXFormattedData& qxData)
{
    UpdateItem(drawItem, item, drawItemNo, borderWidth, borderHeight, rotated, qxData);
}

TQXItemResizer::~TQXItemResizer()
{
    FreeDragFrame();
}

void TQXItemResizer::UpdateItem(TQXDrawLineInfo* drawItem, TCustomQXItemInfo* item, int drawItemNo, float borderWidth,
    float borderHeight, bool rotated, TCustomQXFormattedData& qxData)
{
    // Without a draw item the size becomes 0 and the item number -1. The state of a running drag
    // is left alone.
    FDrawItem = drawItem;
    FDrawItemNo = drawItemNo;
    FObjectTop = qxData.GetTransformedDItemObjectTop(drawItemNo);
    FObjectLeft = drawItem ? drawItem->GetObjectLeft() : 0;
    FWidth = drawItem ? drawItem->GetObjectWidth() : 0;
    FHeight = drawItem ? drawItem->GetObjectHeight() : 0;
    FItemNo = drawItem ? drawItem->ItemNo : -1;
    FItem = item;
    FBorderWidth = borderWidth;
    FBorderHeight = borderHeight;
    FRotated = rotated;
}

float TQXItemResizer::HandleSize(float pixelsPerInch) const
{
    return QXResizeHandleSize * pixelsPerInch / 96;
}

bool TQXItemResizer::HandlesOutside(float pixelsPerInch) const
{
    float side = HandleSize(pixelsPerInch);
    // An object less than two handles wide or high has no room for opposite handles side by side,
    // so they go outside whatever `FPosition` says.
    return FPosition == qxhpOutside || FWidth < 2 * side || FHeight < 2 * side;
}

void TQXItemResizer::GetResizeHandleCoords(
    TQXResizeHandleIndex index, bool shifted, float pixelsPerInch, float& x, float& y) const
{
    const float w = FWidth;
    const float h = FHeight;
    // The order must match the values of `TQXResizeHandleIndex`, which index this array: the
    // corners clockwise from the left top, then the top, right, bottom and left sides.
    const std::array<fw::TPointF, 8> points
        = {{{0, 0}, {w, 0}, {w, h}, {0, h}, {w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}}};
    x = points[index].X;
    y = points[index].Y;
    if (!shifted)
        return;
    // Inside handles lie wholly within the object; outside ones are centred half a handle beyond its edge.
    float s = HandleSize(pixelsPerInch) / 2;
    if (HandlesOutside(pixelsPerInch))
        s = -s;
    // For an object of 100 by 50 and handles of 6, the right bottom handle moves from (100, 50) to
    // (97, 47) inside or (103, 53) outside. A side handle moves along one axis only: the top one
    // goes from (50, 0) to (50, 3) or (50, -3).
    MovedEdges edges = EdgesOf(index);
    if (edges.Left)
        x += s;
    else if (edges.Right)
        x -= s;
    if (edges.Top)
        y += s;
    else if (edges.Bottom)
        y -= s;
}

bool TQXItemResizer::GetResizeHandleAt(
    float x, float y, float extraRadius, float pixelsPerInch, TQXResizeHandleIndex& index) const
{
    x -= FObjectLeft;
    y -= FObjectTop;
    // Reaches half a unit beyond the drawn handle on each side.
    const float half = (HandleSize(pixelsPerInch) + 1) / 2;
    // The reach of a finger is given at 96 pixels per inch, as the handles are.
    const float radius = extraRadius * pixelsPerInch / 96;
    bool found = false;
    float best = radius * radius;
    for (int i = 0; i < 8; ++i) {
        auto candidate = static_cast<TQXResizeHandleIndex>(i);
        float hx = 0;
        float hy = 0;
        GetResizeHandleCoords(candidate, true, pixelsPerInch, hx, hy);
        if (extraRadius <= 0) {
            // The first match wins, so a corner goes before a side where the two overlap.
            if (std::abs(hx - x) <= half && std::abs(hy - y) <= half) {
                index = candidate;
                return true;
            }
            continue;
        }
        float d = (hx - x) * (hx - x) + (hy - y) * (hy - y);
        // Takes the nearest handle within the radius. One exactly on the radius still counts, and
        // of two equally near the earlier stays. `index` is not touched when none is in reach.
        if (d <= best && (!found || d < best)) {
            best = d;
            index = candidate;
            found = true;
        }
    }
    return found;
}

// For a rotated object the two diagonal cursors change places, and so do the horizontal and the
// vertical one.
fw::TCursor TQXItemResizer::GetResizeHandleCursor(TQXResizeHandleIndex index) const
{
    switch (index) {
    case qxrhLeftTop:
    case qxrhRightBottom:
        return FRotated ? fw::crSizeNESW : fw::crSizeNWSE;
    case qxrhRightTop:
    case qxrhLeftBottom:
        return FRotated ? fw::crSizeNWSE : fw::crSizeNESW;
    case qxrhTop:
    case qxrhBottom:
        return FRotated ? fw::crSizeWE : fw::crSizeNS;
    case qxrhLeft:
    case qxrhRight:
        return FRotated ? fw::crSizeNS : fw::crSizeWE;
    }
    return fw::crDefault;
}

bool TQXItemResizer::MouseDown(float x, float y, float extraRadius, float pixelsPerInch, TCustomQXFormattedData& qxData)
{
    TQXResizeHandleIndex index = qxrhLeftTop;
    if (!GetResizeHandleAt(x, y, extraRadius, pixelsPerInch, index))
        return false;
    FDragging = true;
    FDraggedResizeHandle = index;
    float hx = 0;
    float hy = 0;
    // The unshifted point on the edge is used, not the centre of the drawn handle, because the
    // drag moves the edge. With the object at 10 and a width of 100, grabbing the right handle at
    // 107 gives an offset of -3; dragging to 127 then puts the right edge at 127 + 3 - 10 = 120.
    GetResizeHandleCoords(index, false, pixelsPerInch, hx, hy);
    // The grab offset stays for the whole drag.
    FDx = x - FObjectLeft - hx;
    FDy = y - FObjectTop - hy;
    // Starts at the present size, so releasing the button without a move changes nothing.
    FDragRect = fw::TRectF(0, 0, FWidth, FHeight);
    FDragCancelled = false;
    UpdateTransformedDragRect(qxData);

    FreeDragFrame();
    TCustomQXFormattedData* root = RootOf(qxData);
    fw::TControl* parent = root->GetParentControl();
    // Without a parent control the drag goes on, only without a visible frame.
    if (!parent)
        return true;
    fw::TAlphaColor color = 0;
    if (TQXStyle* style = qxData.GetQXStyle())
        color = style->SelColor();
    FRectangleControl = fw::Make<fw::TRectangle>();
    // Keeps the frame from catching the mouse while it lies under the pointer.
    FRectangleControl->SetHitTest(false);
    // The fill takes the selection colour with its alpha replaced by a very low one, so the
    // content stays visible through it.
    FRectangleControl->Fill = fw::TBrush(fw::bkSolid, (color & 0x00FFFFFF) | 0x0A000000);
    FRectangleControl->Stroke = fw::TStrokeBrush(fw::bkSolid, color);
    FRectangleControl->Stroke.SetDash(fw::sdDash);
    FRectangleControl->SetParent(parent);
    FRectangleControl->SetBounds(FTransformedDragRect.Left, FTransformedDragRect.Top, FTransformedDragRect.Width(),
        FTransformedDragRect.Height());
    return true;
}

void TQXItemResizer::DragTo(fw::TShiftState shift, float x, float y, TCustomQXFormattedData& qxData)
{
    // Each call starts from the size before the drag and not from the last rectangle, so moves
    // don't add up and a change of the shift keys takes effect at once.
    fw::TRectF r(0, 0, FWidth, FHeight);
    const float px = x - FDx - FObjectLeft;
    const float py = y - FDy - FObjectTop;
    const MovedEdges moved = EdgesOf(FDraggedResizeHandle);
    if (moved.Left)
        r.Left = px;
    if (moved.Right)
        r.Right = px;
    if (moved.Top)
        r.Top = py;
    if (moved.Bottom)
        r.Bottom = py;

    // Never narrower or lower than 2: the moved edge is pulled back.
    if (r.Right - 1 <= r.Left) {
        if (moved.Left)
            r.Left = r.Right - 2;
        else if (moved.Right)
            r.Right = r.Left + 2;
    }
    if (r.Bottom - 1 <= r.Top) {
        if (moved.Top)
            r.Top = r.Bottom - 2;
        else if (moved.Bottom)
            r.Bottom = r.Top + 2;
    }

    const bool symmetric = shift.Has(fw::ssCtrl);
    // The opposite edge mirrors the moved one, so the centre stays in place: with a width of 100,
    // a right edge at 120 puts the left one at -20.
    if (symmetric) {
        if (moved.Left)
            r.Right = FWidth - r.Left;
        if (moved.Top)
            r.Bottom = FHeight - r.Top;
        if (moved.Right)
            r.Left = FWidth - r.Right;
        if (moved.Bottom)
            r.Top = FHeight - r.Bottom;
    }

    const bool proportional
        = shift.Has(fw::ssShift) || (IsCorner(FDraggedResizeHandle) && FolianEditDefaultProportionalResize);
    // The proportions are those of the content without its borders, as the borders don't grow with
    // it.
    const float w0 = FWidth - 2 * FBorderWidth;
    const float h0 = FHeight - 2 * FBorderHeight;
    // An object with no content area has no proportions to keep, and the divisions below would
    // fail.
    if (proportional && w0 > 0 && h0 > 0) {
        const float w = std::max(1.0f, r.Right - r.Left - 2 * FBorderWidth);
        const float h = std::max(1.0f, r.Bottom - r.Top - 2 * FBorderHeight);
        // The axis that grew more leads, and the other is extended to match. Content of 100 by 50
        // dragged to 150 by 60 has the ratios 1.5 and 1.2, so the height gains 1.5 * 50 - 60 = 15
        // and becomes 75.
        if (w / w0 > h / h0) {
            const float d = w / w0 * h0 - h;
            // Half on each side keeps the centre in place; otherwise the edge opposite the dragged
            // one stays fixed.
            if (symmetric) {
                r.Top -= d / 2;
                r.Bottom += d / 2;
            } else if (moved.Top) {
                r.Top -= d;
            } else {
                r.Bottom += d;
            }
        } else {
            const float d = h / h0 * w0 - w;
            if (symmetric) {
                r.Left -= d / 2;
                r.Right += d / 2;
            } else if (moved.Left) {
                r.Left -= d;
            } else {
                r.Right += d;
            }
        }
    }
    FDragRect = r;
    UpdateTransformedDragRect(qxData);
    if (FRectangleControl)
        FRectangleControl->SetBounds(FTransformedDragRect.Left, FTransformedDragRect.Top, FTransformedDragRect.Width(),
            FTransformedDragRect.Height());
}

void TQXItemResizer::MouseUp(float /*x*/, float /*y*/)
{
    // Takes the size from the last `DragTo`, not from the point of release. The object's left and
    // top stay as they were, even if the left or top edge was moved.
    if (!FDragCancelled) {
        FWidth = FDragRect.Width();
        FHeight = FDragRect.Height();
    }
    FDragging = false;
    FDragCancelled = false;
    FreeDragFrame();
}

void TQXItemResizer::CancelDrag()
{
    FDragging = false;
    // Remembered for the `MouseUp` that may still follow, so that it doesn't adopt the abandoned
    // size.
    FDragCancelled = true;
    FreeDragFrame();
}

void TQXItemResizer::UpdateTransformedDragRect(TCustomQXFormattedData& qxData)
{
    // The rectangle is moved to its place in the document first, as the rotation works on document
    // coordinates; the root's extra vertical offset is added last.
    fw::TRectF r = FDragRect.Offset(FObjectLeft, FObjectTop);
    qxData.RotateRectFromDocToScreen(r, qxtrbAbsRoot);
    FTransformedDragRect = r.Offset(0, RootOf(qxData)->GetQXDataExtraVOffs());
}

void TQXItemResizer::FreeDragFrame()
{
    // Does nothing without a frame, so it may be called at any time, as `MouseDown` and the
    // destructor do.
    if (FRectangleControl)
        FRectangleControl->SetParent(nullptr);
    FRectangleControl.reset();
}

void TQXItemResizer::Draw(TQXFMXCanvas& canvas, float xShift, float yShift, TQXGraphicInterface& graphicInterface,
    float pixelsPerInch, fw::TAlphaColor lineColor, fw::TAlphaColor fillColor)
{
    TQXRegionHandle clip{};
    const bool regions = graphicInterface.SupportsRegions();
    // Handles may lie outside the object, where the current clipping could cut them off.
    if (regions)
        graphicInterface.RemoveClipRgn(&canvas, clip);
    fw::ScopeGuard restoreClip([&] {
        if (regions)
            graphicInterface.RestoreClipRgn(&canvas, clip);
    });
    const float side = HandleSize(pixelsPerInch);
    graphicInterface.SetPen(&canvas, lineColor, QXResizeHandlePenWidth * pixelsPerInch / 96, qxpsInsideFrame);
    graphicInterface.SetBrush(&canvas, fillColor, 150);
    const float left = FObjectLeft - xShift;
    const float top = FObjectTop - yShift;
    for (int i = 0; i < 8; ++i) {
        float x = 0;
        float y = 0;
        // The same shifted points as in `GetResizeHandleAt`, so handles are found where they are
        // drawn.
        GetResizeHandleCoords(static_cast<TQXResizeHandleIndex>(i), true, pixelsPerInch, x, y);
        x += left;
        y += top;
        float x1 = graphicInterface.AlignToPixelHorizontally(&canvas, x - side / 2);
        float y1 = graphicInterface.AlignToPixelVertically(&canvas, y - side / 2);
        float x2 = graphicInterface.AlignToPixelHorizontally(&canvas, x + side / 2);
        float y2 = graphicInterface.AlignToPixelVertically(&canvas, y + side / 2);
        graphicInterface.Rectangle(&canvas, x1, y1, x2, y2);
    }
    graphicInterface.SetPenXorMode(&canvas, false);
}

} // namespace folian
