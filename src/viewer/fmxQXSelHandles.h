#pragma once

// Touch selection handles that the viewer draws itself, where the control's style supplies no selection
// points: a wedge or a circle below each end of the selection, in the selection colours. Dragging one moves
// that end of the selection; dragged across the other end, it becomes that end.
//
// Coordinates are those of the document that holds the selection (`QXData`). The size unit s is
// m x 19 x r / 96, with r the root document's resolution and m = 1 / the zoom of a page-layout host.

#include "framework/core/fwObject.h"
#include "framework/drawing/fwGeometry.h"

namespace folian {

class TCustomQXFormattedData;
class TQXFMXCanvas;
class TQXStyle;

class TQXSelectionHandles : public fw::TObject {
    FW_CLASS(TQXSelectionHandles, fw::TObject)

public:
    /// The x of each end, and the top and bottom of its line; filled by the root data before
    /// `CalculatePositions`.
    float X1 = 0;
    float X2 = 0;
    float Top1 = 0;
    float Top2 = 0;
    float Bottom1 = 0;
    float Bottom2 = 0;
    /// Shifts of the two handles as drawn, so that two circles on one line do not overlap.
    fw::TSizeF Offset1;
    fw::TSizeF Offset2;
    /// The document whose selection the handles show.
    fw::Weak<TCustomQXFormattedData> QXData;

    bool Dragging() const { return FDragging; }

    void CalculatePositions();
    /// Draws the start handle (`draw1`) and the end handle (`draw2`), shifted by (-xOffs, -yOffs).
    void Draw(TQXFMXCanvas& qxCanvas, float xOffs, float yOffs, TQXStyle& style, bool draw1, bool draw2);
    /// True when a handle lies under the point; `upperBound` tells whether it is the start handle.
    bool GetHandleAt(float x, float y, bool& upperBound) const;
    void StartDrag(float x, float y, bool upperBound);
    /// True when the selection changed.
    bool MoveTo(float x, float y);
    void EndDrag();
    void ExcludeRegions(TQXFMXCanvas& /*qxCanvas*/) { }

    /// The size unit s for a base of 19 (the handle) or 21 (the spacing of circles).
    float SizeUnit(float base) const;

private:
    fw::TPointF Centre(bool start) const;
    void BeginSelection();
    void EndSelection();

    fw::TPointF FStartPoint;
    bool FDragging = false;
    bool FDraggingUpperBound = false;
};

} // namespace folian
