#pragma once

// Documents that belong to an item: a list that owns them on the item's behalf, and the formatted document
// that such a list owns. A table row is such a list and a table cell such a document.
//
// An item document does not scroll, has no margins and raises no events of its own. It answers the
// questions about its parent and root through its list, whose `GetParentQXData` is the document that holds
// the owning item, and reports the flags of its list.
//
//   fmxQXDataList.cpp        both classes

#include "formatting/fmxCQXFData.h"

#include "framework/core/fwObject.h"

namespace folian {

class TQXItemFormattedData;

/// The documents of one item. Subclasses keep the documents; the list only answers for them.
class TQXDataList : public fw::TObject {
    FW_CLASS(TQXDataList, fw::TObject)

public:
    TQXDataList() = default;

    /// Reported by every document of the list.
    TQXFlags Flags{qxflTrim, qxflMouseXYAlwaysCorrect, qxflCanUseCustomPPI};

    /// The document that holds the owning item; null in this class.
    virtual TCustomQXData* GetParentQXData() { return nullptr; }
};

/// A formatted document owned by an item through a `TQXDataList`.
class TQXItemFormattedData : public TCustomQXFormattedData {
    FW_CLASS(TQXItemFormattedData, TCustomQXFormattedData)

public:
    /// `list` owns the document; it may be null for a detached document.
    explicit TQXItemFormattedData(TQXDataList* list) : FList(list) { }

    /// The list that owns the document; null while the document is detached (in an undo record).
    TQXDataList* List() const { return FList; }

    // --- Parent and root: through the list
    TCustomQXData* GetParentData() override;
    TCustomQXData* GetAbsoluteParentData() override;
    TCustomQXData* GetRootData() override;
    TCustomQXData* GetAbsoluteRootData() override;
    /// Shown by the absolute root, in its screen coordinates.
    void ShowRectangle(float left, float top, float width, float height) override;
    /// The list's flags; none without a list.
    TQXFlags GetFlags() const override;
    /// Raises EFolianError: an item document takes the flags of its list.
    void SetFlags(TQXFlags value) override;

    // --- No area, margins or scrolling of its own
    int GetLeftMargin() override { return 0; }
    int GetTopMargin() override { return 0; }
    int GetRightMargin() override { return 0; }
    int GetBottomMargin() override { return 0; }
    int GetMinTextWidth() override { return 0; }
    int GetMaxTextWidth() override { return 0; }
    int GetVSmallStep() override { return 0; }
    int GetFirstItemVisible() override { return 0; }
    int GetLastItemVisible() override { return GetItemCount() - 1; }
    float GetAreaWidth() override { return 0; }
    float GetAreaHeight() override { return 0; }
    float GetWidth() override { return 0; }
    float GetHeight() override { return 0; }
    TQXBackgroundProperties* GetBackground() override { return nullptr; }
    void AdjustVScrollUnits() override { }
    void ScrollTo(float /*y*/, bool /*redraw*/) override { }
    void HScrollTo(float /*x*/) override { }
    void SetDocumentAreaSize(float /*width*/, float /*height*/, bool /*updateH*/, bool /*unused*/) override { }

    // --- No events of its own
    bool IsAssignedQXMouseDown() override { return false; }
    bool IsAssignedQXMouseUp() override { return false; }
    bool IsAssignedJump() override { return false; }
    bool IsAssignedCheckpointVisible() override { return false; }
    void DoCheckpointVisible(TQXCPInfo* /*checkpoint*/) override { }
    void DoJump(int /*id*/) override { }
    void DoQXMouseDown(fw::TMouseButton, fw::TShiftState, int /*itemNo*/, float /*x*/, float /*y*/) override { }
    void DoQXMouseMove(int /*id*/) override { }
    void DoQXMouseUp(fw::TMouseButton, fw::TShiftState, int /*itemNo*/, float /*x*/, float /*y*/) override { }
    /// The I-beam for text that is really vertical; otherwise the absolute root's cursor.
    fw::TCursor GetNormalCursor() override;

protected:
    /// Detaches the document (undo records) or gives it a list again.
    void SetList(TQXDataList* list) { FList = list; }

private:
    TQXDataList* FList = nullptr;
};

} // namespace folian
