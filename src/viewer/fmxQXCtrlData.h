#pragma once

// The formatted document that belongs directly to a control: the base of the viewer's and the editor's root
// data. It adds what only a document shown in a control needs: the keyboard focus moving between the
// focusable items (embedded controls, hotspots, linked pictures, also inside tables), the focus rectangle
// around the focused item, and the paint entry point that draws the background and the visible lines.
//
// `FocusedItemNo` of the formatted document names the item of this document that holds the focus (for a
// table, the table item); the focused leaf below names the innermost document and item that hold it.

#include "formatting/fmxCQXFData.h"
#include "viewer/fmxQXScroll.h"

#include <utility>

namespace folian {

class TQXControlData : public TCustomQXFormattedData {
    FW_CLASS(TQXControlData, TCustomQXFormattedData)

public:
    TQXControlData() = default;

    /// Which key moves the focus between items; the viewer's `TabNavigation` property.
    TQXTabNavigationType TabNavigation = qxtnTab;

    /// The focused item in the innermost document that holds it; -1 none.
    int TopLevelFocusedItemNo() const { return FTopLevelFocusedItemNo; }
    /// That innermost document (this one or a nested one), or null.
    TCustomQXFormattedData* TopLevelFocusedQXData() const { return FTopLevelFocusedQXData.Get(); }

    /// Draws the background and the visible lines that reach into `area`; `clipRect` is the viewport in the
    /// document area, `area` the part of it to paint (the canvas is clipped to it), `clientRect` the
    /// control's client rectangle (accepted for descendants).
    virtual void PaintBuffered(fw::TRectF clipRect, fw::TRectF clientRect, fw::TRectF area);
    /// Moves the focus to the next (or, with `shift`, the previous) focusable item; `prevCtrl` is the control
    /// that the focus leaves, when known.
    void DoTabNavigation(bool shift, fw::TControl* prevCtrl);
    /// Runs the focused item (a hotspot follows its link, a control is activated).
    void ExecuteFocused();
    /// The focus rectangle around the focused leaf item.
    void DrawFocusedRect(TQXFMXCanvas& qxCanvas);

    void ClearTemporal() override;
    void DeleteParas(int firstItemNo, int lastItemNo) override;
    void Deselect(TCustomQXItemInfo* newPartiallySelected, bool makeEvent) override;
    void AdjustFocus(int newFocusedItemNo, TCustomQXFormattedData* topLevelQXData, int topLevelItemNo) override;
    void MouseUp(fw::TMouseButton button, fw::TShiftState shift, float x, float y) override;

protected:
    void ForgetFocusedLeaf()
    {
        FTopLevelFocusedItemNo = -1;
        FTopLevelFocusedQXData = nullptr;
    }

private:
    /// The first and last records to draw for `area` of the viewport `clipRect`: the lines that reach into
    /// it, from a line above it on; all of the viewport's where lines do not follow each other down the
    /// viewport or a floating box above could reach into it.
    std::pair<int, int> RecordsToPaint(const fw::TRectF& clipRect, const fw::TRectF& area);
    /// Clears the focus of the current leaf document.
    void ClearLeafFocus();

    int FTopLevelFocusedItemNo = -1;
    fw::Weak<TCustomQXFormattedData> FTopLevelFocusedQXData;
};

} // namespace folian
