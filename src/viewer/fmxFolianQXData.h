#pragma once

// The root document of a viewer. Documents ask their parents, up to the root, for sizes, margins, options,
// colours, scroll offsets, root properties and events; this document answers those questions from its viewer,
// raises the viewer's events, and keeps what exists once per viewer (list markers, numbering sequences, print
// fields, the font-metric cache, the style mappings of a native-format read).
//
// "Root" below means that the viewer's flags hold `qxflRoot`. A table cell's in-place editor clears it, so
// that its document asks its parent document as nested documents do; it then gets the inherited answers.

#include "viewer/fmxQXCtrlData.h"

#include <cstdint>
#include <memory>

namespace folian {

class TCustomFolian;
class TQXAnimatorList;
class TQXDataRootEvents;
class TQXDataRootProperties;
class TQXSmartPopupButton;

/// The style mappings shared by the nested documents of one native-format read.
struct TQXFGlobalReadData {
    TQXIntegerList QXFTextStylesMapping; ///< Old style index to new.
    TQXIntegerList QXFParaStylesMapping;
    TQXIntegerList QXFListStylesMapping;
    TQXStyleUnits Units = qxstuPixels; ///< Of the file.
    int PixelsPerInch = 96; ///< Of the file.
    int UseCount = 0;
};

class TFolianQXData : public TQXControlData {
    FW_CLASS(TFolianQXData, TQXControlData)

public:
    using ConstructorArgs = fw::ConstructorArgs<TCustomFolian*>;

    /// `viewer` owns the document and outlives it.
    explicit TFolianQXData(TCustomFolian* viewer);
    ~TFolianQXData() override;

    TCustomFolian& Viewer() const { return *FFolian; }
    /// The viewer's flags hold `qxflRoot`.
    bool IsRoot() const;

    // ---- Answers from the viewer (fmxFolianQXData.cpp) ----

    TQXDataRootProperties* GetRootProperties() override;
    TQXDataRootEvents* GetRootEvents() override;
    bool IsWordWrapAllowed() override;
    bool CanLoadLayout() override { return true; }
    TQXOptions GetOptions() override;
    void SetOptions(TQXOptions value) override;
    TQXFlags GetFlags() const override;
    void SetFlags(TQXFlags value) override;
    int GetMaxLength() override;
    TQXStyle* GetQXStyle() override;
    fw::TControl* GetParentControl() override;
    TCustomQXData* GetChosenQXData() override;
    TCustomQXItemInfo* GetChosenItem() override;
    TQXUnicodeString GetNoteText() override;
    TQXBiDiMode GetBiDiMode() override;
    fw::TAlphaColor GetColor() override;
    /// The root properties' document parameters once they exist.
    TQXDocParameters* GetDocParameters() override;
    /// The viewer's collection at the root, once made; `MakeDocObjects` makes it.
    TQXDocObjectCollection* GetDocObjects() override;
    TQXDocObjectCollection* MakeDocObjects() override;
    TQXSeqList* GetSeqList(bool allowCreate) override;
    TQXMarkerList* GetMarkers(bool allowCreate) override;
    TQXPrintFieldList* GetPrintFieldList(bool allowCreate) override;
    void DestroySeqList() override;
    void DestroyMarkers() override;
    void DestroyPrintFieldList() override;
    IQXPaginexInterface* GetPaginexInterface() override;
    void DoStyleTemplatesChange() override;
    void ItemAction(
        TQXItemAction action, TCustomQXItemInfo* item, TQXUnicodeString& text, TCustomQXData* qxData) override;
    void ControlAction2(TCustomQXData* qxData, TQXControlAction action, int itemNo, fw::TControl*& control) override;
    void AfterAddStyle(TCustomQXInfo* styleInfo) override;
    TQXUnicodeString GetItemHint(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& upperHint) override;

    // ---- Native-format style mappings and the font cache (fmxFolianQXData.cpp) ----

    void InitStyleMappings(TQXIntegerList*& pTextStylesMapping, TQXIntegerList*& pParaStylesMapping,
        TQXIntegerList*& pListStylesMapping, TQXStyleUnits*& pUnits, int*& pPixelsPerInch) override;
    void DoneStyleMappings(TQXIntegerList* pTextStylesMapping, TQXIntegerList* pParaStylesMapping,
        TQXIntegerList* pListStylesMapping, bool asSubDoc) override;
    void SetQXFUseUnits(bool value) override;
    void CreateFontInfoCache(bool toFormatCanvas, TQXFMXCanvas& qxCanvas) override;
    void DestroyFontInfoCache(TQXFontInfoCache*& cache) override;
    TQXFontInfoCache* GetFontInfoCache(bool toFormatCanvas, TQXFMXCanvas& formatQXCanvas) override;
    TQXFontInfoCache* GetFontInfoCacheFor(
        bool toFormatCanvas, TQXFMXCanvas& formatQXCanvas, TCustomQXFormattedData& askingData) override;

    // ---- Geometry and scrolling (fmxFolianQXData.Geometry.cpp) ----

    float GetAreaWidth() override;
    float GetAreaHeight() override;
    int GetLeftMargin() override;
    int GetRightMargin() override;
    int GetTopMargin() override;
    int GetBottomMargin() override;
    int GetMinTextWidth() override;
    int GetMaxTextWidth() override;
    float GetWidth() override;
    float GetHeight() override;
    float GetFullDocumentHeight() override;
    void SetDocumentAreaSize(float width, float height, bool updateH, bool allowEvents) override;
    void AdjustVScrollUnits() override { }
    float GetHOffs() override;
    float GetVOffs() override;
    /// Places a short document in the viewport by the viewer's `VAlign`; never below 0.
    float GetQXDataExtraVOffs() override;
    void ScrollTo(float y, bool redraw) override;
    void HScrollTo(float x) override;
    int GetVSmallStep() override { return 1; }
    bool DoesVScrollBarChangeWidth() override;
    bool IsOnlyVScrollBarReallyVisible() override;
    /// The viewport's top-left corner within the viewer.
    void GetOrigin(float& left, float& top) override;
    void GetOriginEx(float& left, float& top) override;
    void AdjustFromClientCoordinates(float& x, float& y) override;
    void AdjustToClientCoordinates(float& x, float& y) override;
    fw::TCanvas* GetCanvas() override;
    fw::TCanvas* GetFormatCanvasEx(fw::TCanvas* defCanvas) override;
    TQXBackgroundProperties* GetBackground() override;
    fw::TControl* GetInplaceEditor() override;
    void DestroyInplaceEditor() override;
    void AssignChosenQXData(TCustomQXFormattedData* qxData, TCustomQXItemInfo* item) override;
    void SilentReplaceChosenQXData(TCustomQXFormattedData* qxData) override;
    void UnassignChosenQXData(TCustomQXFormattedData* qxData) override;

    // ---- Events of the viewer (fmxFolianQXData.Events.cpp) ----

    bool IsAssignedQXMouseUp() override;
    bool IsAssignedQXMouseDown() override;
    bool IsAssignedQXRightClick() override;
    bool IsAssignedJump() override;
    bool IsAssignedQXDblClick() override;
    bool IsAssignedCheckpointVisible() override;
    void DoQXMouseMove(int id) override;
    void DoQXMouseDown(fw::TMouseButton button, fw::TShiftState shift, int itemNo, float x, float y) override;
    void DoQXMouseUp(fw::TMouseButton button, fw::TShiftState shift, int itemNo, float x, float y) override;
    void DoQXRightClick(const TQXUnicodeString& clickedWord, int styleNo, float x, float y) override;
    void DoQXDblClick(const TQXUnicodeString& clickedWord, int styleNo) override;
    void DoCheckpointVisible(TQXCPInfo* checkpoint) override;
    /// Posted to the root viewer and raised as `OnJump` 10 ms after the queue delivers it.
    void DoJump(int id) override;
    void DoSelect() override;
    void DoGetItemCursor(TCustomQXFormattedData* qxData, int itemNo, fw::TCursor& cursor) override;
    TCPEventKind GetCPEventKind() override;
    fw::TCursor GetNormalCursor() override;
    void SetControlHint(const TQXUnicodeString& hint) override;
    void SetClickCoords(float x, float y) override;
    /// The pointer moved by the drag threshold from where the button went down.
    bool CanStartDragBecauseMouseMoved(float x, float y) override;
    bool CanStartDragging() override;
    bool IsMouseResizingPossible() override { return false; }
    TQXDragDropCaretInfo* GetDragDropCaretInfo() override { return nullptr; }

    // ---- Touch handles, taps and the smart popup button (fmxFolianQXData.Touch.cpp) ----

    /// The root's framework selection points, made on first request; a non-root asks its absolute root.
    TQXFMXSelectionHandles* GetFMXSelectionHandles() override;
    /// Makes self-drawn handles for the root when the framework points cannot serve a selection; unless
    /// `evenForEmptySelection`, only when the top-level chosen document has a selection.
    void CreateSelectionHandles(bool evenForEmptySelection);
    void CreateSelectionHandlesAfterMultiTap() override;
    /// Places whichever handles are in use for the current selection (or, in an editor, the caret).
    void UpdateSelectionHandles(bool evenForEmptySelection, bool allowCaretMoveMode);
    /// A tap at a point of the form: the selection collapses at the place tapped.
    void DoTap(fw::TPointF p);
    /// Lets the editor move the place that a tap found.
    virtual void AdjustTapPosition(TCustomQXFormattedData* /*qxData*/, int& /*itemNo*/, int& /*offs*/) { }
    void AfterVScroll() override;
    void AfterHScroll() override;

    TQXSmartPopupButton* SmartPopupButton() const;
    /// Makes the button, owned by `owner` and shown in `parent`; the root data frees it.
    TQXSmartPopupButton* CreateSmartPopupButton(TCustomFolian& owner, fw::TControl& parent);
    void FreeSmartPopupButton();
    void AdjustSpecialControlsCoords(TCustomQXFormattedData* data) override;
    /// Moves the button to its corner of its item's last draw item; frees it when the item has none.
    void SetSmartPopupCoords();
    void RepaintSmartPopup();

    void Clear() override;
    void DoBeforeSaving() override;

    // ---- Animation (fmxFolian.Animation.cpp) ----

    /// Animation plays: an animator inserted now starts the viewer's timer.
    bool PlayingAnimation = false;
    /// The animators of the whole document; null until the first one comes.
    TQXAnimatorList* AnimatorList() const { return FAnimatorList.get(); }
    /// Frees every animator and the list.
    void FreeAnimators();
    /// The viewer's animation mode is not disabled.
    bool AllowAnimation() override;
    void InsertAnimator(TQXAnimator*& animator) override;
    void ResetAniBackground() override;

    // ---- RTF (formats/rtf/fmxFolian.RTF.cpp) ----

    /// The viewer's import settings, made on first use.
    TQXRTFReaderProperties* GetRTFProperties() override;

protected:
    void Init() override;
    void Dispose() override;

    /// The root events of the viewer; the editor's data makes its own kind. Called once, from `Init`.
    virtual fw::Owned<TQXDataRootEvents> CreateRootEvents(TCustomFolian* viewer);

    // ---- Making the font-metric cache (fmxFolianQXData.FontCache.cpp) ----

    /// A new font-metric cache that measures for `qxData` on `qxCanvas`, with its style sheet, resolution and
    /// custom-resolution flag; null without a style sheet. `CreateFontInfoCache` stores what it makes.
    virtual fw::Owned<TQXFontInfoCache> DoCreateFontInfoCache(
        bool toFormatCanvas, TQXFMXCanvas& qxCanvas, TCustomQXFormattedData& qxData);

private:
    TCustomFolian* FFolian = nullptr;
    fw::Owned<TQXDataRootProperties> FRootProperties;
    fw::Owned<TQXDataRootEvents> FRootEvents;
    std::unique_ptr<TQXFGlobalReadData> FQXFGlobalReadData;
    fw::Owned<TQXFontInfoCache> FFontInfoCache;
    float FClickX = 0; ///< Where the last button went down, for the drag threshold.
    float FClickY = 0;
    std::unique_ptr<TQXPrintFieldList> FPrintFieldList;
    std::unique_ptr<TQXSeqList> FSeqList;
    std::unique_ptr<TQXMarkerList> FMarkers;
    std::unique_ptr<TQXAnimatorList> FAnimatorList;

    fw::Weak<TQXSmartPopupButton> FSmartPopupButton;
};

} // namespace folian
