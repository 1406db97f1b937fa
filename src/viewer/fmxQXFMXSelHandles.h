#pragma once

// The framework's selection points as touch handles: a left and a right point at the ends of a selection,
// or, in the editor, one caret point. The points come from the viewer's style; this object places them for
// the current selection or caret, shows and hides them, turns a dragged point into a new selection or caret
// place, scrolls while a point is held beyond the control's edge, and keeps the loupe over the moving end.

#include "framework/controls/fwLoupe.h"
#include "framework/controls/fwTimer.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwObject.h"
#include "framework/drawing/fwGeometry.h"

#include <optional>

namespace fw {
class TSelectionPoint;
}

namespace folian {

class TCustomFolian;
class TCustomQXFormattedData;

FW_ENUM(TQXSelPtKind, std::uint8_t, qxsptLeft, qxsptRight, qxsptCaret)

/// Tells the text service of an editor that a selection change by touch begins or ends, so that its input
/// method hears of the new selection once, at the end; nothing for a viewer.
void QXTouchSelectionChange(TCustomFolian* viewer, bool begins);

class TQXFMXSelectionHandles : public fw::TObject {
    FW_CLASS(TQXFMXSelectionHandles, fw::TObject)

public:
    /// `owner` is the root viewer; it outlives this object.
    explicit TQXFMXSelectionHandles(TCustomFolian* owner);

    fw::TSelectionPoint* LeftSelPt() const { return FLeftSelPt.Get(); }
    fw::TSelectionPoint* RightSelPt() const { return FRightSelPt.Get(); }
    fw::TSelectionPoint* CaretPt() const { return FCaretPt.Get(); }
    /// Hooks the point: hidden, taking only the pan gesture, a child of the owner.
    void SetLeftSelPt(fw::TSelectionPoint* point);
    void SetRightSelPt(fw::TSelectionPoint* point);
    void SetCaretPt(fw::TSelectionPoint* point);
    /// Forgets the three points.
    void Clear();

    /// With `caretMode` the caret point exists; otherwise both selection points do.
    bool IsValid(bool caretMode) const;
    bool IsVisible() const;
    bool IsDragging() const { return FDragging; }
    bool CaretMoveMode() const { return FCaretMoveMode; }
    /// On only when the caret point is valid.
    void SetCaretMoveMode(bool value);
    /// The size of the left point, else of the caret point, else (0, 0).
    fw::TSizeF GetSelPtSize() const;
    /// Places and shows the points for the current selection (or caret); `evenForEmptySelection` places
    /// the selection points at an empty selection too.
    void SetPositions(bool evenForEmptySelection);
    /// After scrolling: places the points again while they are in use.
    void UpdatePositions();
    void Hide();

    /// The left point hangs below the line as the right one does (a setting of the platform).
    bool ShouldPlaceLeftSelectionPointBelow() const { return FShouldPlaceLeftSelectionPointBelow; }
    /// The autoscroll steps and the ticks still to wait on each axis.
    int ScrollDX() const { return FScrollDX; }
    int ScrollDY() const { return FScrollDY; }
    fw::TTimer* Timer() const { return FTimer.get(); }

private:
    void Hook(fw::TSelectionPoint* point, TQXSelPtKind kind);
    TCustomQXFormattedData* TopLevelData() const;
    /// The control point of a document position of the top-level document.
    fw::TPointF ToControl(TCustomQXFormattedData& data, float x, float y) const;
    /// Where the left (or right) point stands for the selection's start (or end).
    std::optional<fw::TPointF> EndPosition(TCustomQXFormattedData& data, bool left) const;
    std::optional<fw::TPointF> CaretPosition(TCustomQXFormattedData& data) const;
    bool ShouldBeVisible(const fw::TSelectionPoint& point, TQXSelPtKind kind) const;
    void UpdateVisibility();
    /// The item position under a control point of the top-level document; false when there is none.
    bool ResolveProbe(fw::TPointF probe, int& itemNo, int& offs) const;
    /// Moves a dragged point to where its end now stands and tells the framework, through (x, y), to keep it there.
    void KeepPointAt(fw::TSelectionPoint& point, fw::TPointF at, float& x, float& y);
    bool PositionsKnown(bool evenForEmptySelection) const;
    void PlacePoints(bool evenForEmptySelection);

    void PointPressed(fw::TObject* sender, float& x, float& y);
    void PointReleased(fw::TObject* sender, float& x, float& y);
    void LeftMoved(fw::TObject* sender, float& x, float& y);
    void RightMoved(fw::TObject* sender, float& x, float& y);
    void CaretMoved(fw::TObject* sender, float& x, float& y);
    void MoveSelectionEnd(bool left, float& x, float& y);

    void StartAutoScroll(float x, float y);
    void StopAutoScroll();
    void DoOnTimer(fw::TObject* sender);
    void SetLoupe(bool leftSide, fw::TLoupeMode mode);

    TCustomFolian* FOwner = nullptr;
    fw::Weak<fw::TSelectionPoint> FLeftSelPt;
    fw::Weak<fw::TSelectionPoint> FRightSelPt;
    fw::Weak<fw::TSelectionPoint> FCaretPt;
    bool FDragging = false;
    bool FInvertedSelection = false;
    bool FPositioning = false;
    bool FActive = false;
    bool FCaretMoveMode = false;
    TQXSelPtKind FDragSelPtKind = qxsptLeft;
    fw::Owned<fw::TTimer> FTimer;
    int FScrollDX = 0;
    int FScrollDY = 0;
    int FHScrollCountDown = 0;
    int FVScrollCountDown = 0;
    bool FShouldPlaceLeftSelectionPointBelow = false;
};

} // namespace folian
