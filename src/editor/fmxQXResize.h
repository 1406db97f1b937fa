#pragma once

// The eight handles around a single selected resizable item (a picture, a control, ...). Dragging one shows a
// dashed frame of the new size; releasing it resizes the item as one undo step (`TQXEditQXData::ResizeItem`).
//
// Geometry is relative to the item's object rectangle: (0, 0) is its top-left corner, (`Width`, `Height`) its
// size. Sizes below are at 96 pixels per inch and scale to the document's resolution. Handles sit inside the
// object, unless `Position` says outside or the object is smaller than two handles in either direction.

#include "foundation/fmxQXStyleTypes.h"
#include "framework/controls/fwControlTypes.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwObject.h"
#include "framework/drawing/fwGeometry.h"

#include <cstdint>

namespace fw {
class TRectangle;
} // namespace fw

namespace folian {

class TCustomQXFormattedData;
class TCustomQXItemInfo;
class TQXDrawLineInfo;
class TQXFMXCanvas;
class TQXGraphicInterface;

/// The first four are the corner handles.
FW_ENUM(TQXResizeHandleIndex, std::uint8_t, qxrhLeftTop, qxrhRightTop, qxrhRightBottom, qxrhLeftBottom, qxrhTop,
    qxrhRight, qxrhBottom, qxrhLeft)
FW_ENUM(TQXResizeHandlesPosition, std::uint8_t, qxhpInside, qxhpOutside)

/// Corner handles keep the aspect ratio (otherwise only Shift does).
inline bool FolianEditDefaultProportionalResize = true;

inline constexpr float QXResizeHandleSize = 8; ///< The side of a handle.
inline constexpr float QXResizeTouchRadius = 18; ///< How far from a handle a touch still hits it.
inline constexpr float QXResizeHandlePenWidth = 2;

class TQXItemResizer : public fw::TObject {
    FW_CLASS(TQXItemResizer, fw::TObject)

public:
    /// `drawItem` is the item's draw item `drawItemNo` in `qxData`; borders are in pixels.
    TQXItemResizer(TQXDrawLineInfo* drawItem, TCustomQXItemInfo* item, int drawItemNo, float borderWidth,
        float borderHeight, bool rotated, TCustomQXFormattedData& qxData);
    ~TQXItemResizer() override;

    /// Takes the draw item, its object size and top, the item and the borders again.
    void UpdateItem(TQXDrawLineInfo* drawItem, TCustomQXItemInfo* item, int drawItemNo, float borderWidth,
        float borderHeight, bool rotated, TCustomQXFormattedData& qxData);

    bool Dragging() const { return FDragging; }
    /// The last drag was cancelled and no mouse-up has ended it yet.
    bool DragCancelled() const { return FDragCancelled; }
    int ItemNo() const { return FItemNo; }
    int DrawItemNo() const { return FDrawItemNo; }
    TQXDrawLineInfo* DrawItem() const { return FDrawItem.Get(); }
    TCustomQXItemInfo* Item() const { return FItem.Get(); }
    /// The object size; after a completed drag, the new size.
    float Width() const { return FWidth; }
    float Height() const { return FHeight; }
    TQXResizeHandlesPosition Position() const { return FPosition; }
    void SetPosition(TQXResizeHandlesPosition value) { FPosition = value; }
    /// The new object rectangle, relative to the object's top-left corner, while dragging.
    fw::TRectF DragRect() const { return FDragRect; }

    /// Paints the handles, with (`xShift`, `yShift`) taken off document coordinates.
    void Draw(TQXFMXCanvas& canvas, float xShift, float yShift, TQXGraphicInterface& graphicInterface,
        float pixelsPerInch, fw::TAlphaColor lineColor, fw::TAlphaColor fillColor);
    /// The handle's point relative to the object; with `shifted`, moved to where the handle is drawn.
    void GetResizeHandleCoords(TQXResizeHandleIndex index, bool shifted, float pixelsPerInch, float& x, float& y) const;
    /// The handle at (x, y) in document coordinates: with `extraRadius` 0 the first whose square holds the
    /// point, else the nearest within that radius, given at 96 pixels per inch (the lower index on a tie).
    bool GetResizeHandleAt(float x, float y, float extraRadius, float pixelsPerInch, TQXResizeHandleIndex& index) const;
    /// Starts a drag when (x, y) is on a handle: the dashed frame appears over the root control.
    bool MouseDown(float x, float y, float extraRadius, float pixelsPerInch, TCustomQXFormattedData& qxData);
    /// Ends the drag; unless it was cancelled, `Width` and `Height` become the dragged size.
    void MouseUp(float x, float y);
    /// Moves the dragged handle to (x, y); Ctrl resizes about the centre, Shift (or a corner handle with
    /// `FolianEditDefaultProportionalResize`) keeps the aspect ratio. The size never falls below 2.
    void DragTo(fw::TShiftState shift, float x, float y, TCustomQXFormattedData& qxData);
    void CancelDrag();
    fw::TCursor GetResizeHandleCursor(TQXResizeHandleIndex index) const;
    /// The frame control shows the drag; nothing is drawn in xor.
    void XorDrawing() { }
    void DrawDragRect() { }

private:
    float HandleSize(float pixelsPerInch) const;
    bool HandlesOutside(float pixelsPerInch) const;
    void UpdateTransformedDragRect(TCustomQXFormattedData& qxData);
    void FreeDragFrame();

    float FWidth = 0;
    float FHeight = 0;
    bool FRotated = false;
    fw::Weak<TQXDrawLineInfo> FDrawItem;
    float FBorderWidth = 0;
    float FBorderHeight = 0;
    int FDrawItemNo = -1;
    int FItemNo = -1;
    bool FDragging = false;
    bool FDragCancelled = false;
    float FDx = 0;
    float FDy = 0;
    TQXResizeHandleIndex FDraggedResizeHandle = qxrhLeftTop;
    fw::Weak<TCustomQXItemInfo> FItem;
    TQXResizeHandlesPosition FPosition = qxhpInside;
    float FObjectTop = 0;
    float FObjectLeft = 0;
    fw::Owned<fw::TRectangle> FRectangleControl; ///< The dashed frame; only while dragging.
    fw::TRectF FDragRect;
    fw::TRectF FTransformedDragRect;
};

} // namespace folian
