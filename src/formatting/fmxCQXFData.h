#pragma once

// The formatted document: the item container together with its layout. Formatting breaks the items into
// draw-line records for the current width; painting, hit testing, selection and coordinate mapping all
// read those records. The class is abstract: the viewer's and editor's root data, table cells, the
// documents of notes, sidenotes and text boxes, and printable documents derive from it and answer the
// hooks through which a document asks its host for its area, margins, scroll position, canvas and events.
//
// Invariants: every record of `DrawItems` refers to an existing item; the records of one item are
// consecutive; the records of a screen line are consecutive and the first has `FromNewLine`. The
// `DrawItemNo` of a formatted visible item is the index of its first record; a hidden item has -1 (unless
// the document shares its items with another document, whose items it never touches).
//
// The selection is kept in draw-item coordinates: `FSelStartNo`/`FSelEndNo` are record indexes (-1 none),
// `FSelStartOffs`/`FSelEndOffs` offsets inside those records (1 .. length + 1 for text, 0 or 1 otherwise).
//
// Coordinates are formatting pixels held as float; lengths of the style sheet are converted when a line is
// placed.
//
// Headers of this unit:
//   fmxCQXFData.Types.h            switches, enumerations, events, soft page breaks, the result of a copy
//   fmxCQXFData.FormatState.h      the state of a formatting pass and of the edit a partial pass follows
//   fmxCQXFData.PaintState.h       the state of a painting pass and the canvas transform of a document
//   fmxCQXFData.Selecting.h        the state of a selection made by words or paragraphs
//   fmxCQXFData.h                  the formatted document
//
// Files of the formatted document, by the captions below (those in viewer/ belong to the viewer's matter):
//   fmxCQXFData.cpp                layout hooks, soft page breaks, formatting saved to a stream
//   fmxCQXFData.Format.cpp         the formatting pass and the placing of one item
//   fmxCQXFData.Wrap.cpp           breaking text into lines
//   fmxCQXFData.LineStart.cpp      line starts, indents, tabs and floating boxes
//   fmxCQXFData.FinishLines.cpp    aligning, justifying, spacing and reordering a finished line
//   fmxCQXFData.Reformat.cpp       partial reformatting
//   fmxCQXFData.WidthChange.cpp    a width change that lays out the view at once and the rest later
//   fmxCQXFData.Hidden.cpp         hidden items and paragraph navigation
//   fmxCQXFData.MinWidth.cpp       minimal widths
//   fmxCQXFData.Paint.cpp          painting
//   fmxCQXFData.PaintText.cpp      painting text and special characters
//   fmxCQXFData.Visible.cpp        backgrounds, the visible range and invalidation
//   fmxCQXFData.HitTest.cpp        hit testing
//   fmxCQXFData.ChildControls.cpp  placing the controls of non-text items
//   fmxCQXFData.Selection.cpp      selection bounds and positions
//   fmxCQXFData.Queries.cpp        line and record queries
//   fmxCQXFData.Transforms.cpp     coordinate transforms
//   fmxCQXFData.Scrolling.cpp      scrolling hooks, rubber-band drawing, item coordinates
//   viewer/fmxCQXFData.*.cpp       selection state, copying, focus, mouse, selecting by mode, search,
//                                  hyperlink positions, dragging, selection handles, protection, the
//                                  in-place editor's styles

#include "formatting/fmxCQXFData.FormatState.h"
#include "formatting/fmxCQXFData.PaintState.h"
#include "formatting/fmxCQXFData.Selecting.h"
#include "formatting/fmxCQXFData.Types.h"

#include "document/fmxCQXData.h"
#include "formatting/fmxDLines.h"
#include "formatting/fmxQXDrawItemMap.h"
#include "formatting/fmxQXFit.h"
#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/controls/fwControlTypes.h"
#include "framework/core/fwEvent.h"
#include "framework/core/fwObject.h"
#include "framework/drawing/fwGeometry.h"
#include "graphics/fmxQXCanvasFM.MeasureKey.h"
#include "graphics/fmxQXCanvasFM.h"
#include "items/fmxQXItemTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace fw {
class TCanvas;
class TControl;
class TStream;
} // namespace fw

namespace folian {

class TCustomMultiPagePtblQXData;
class TCustomQXItemInfo;
class TCustomQXParaInfo;
class TQXAnimator;
class TQXBackgroundProperties;
class TQXCPInfo;
class TQXDragDropCaretInfo;
class TQXFMXSelectionHandles;
class TQXFontInfoCache;
struct TQXFontInfoCacheItem;
class TQXGraphicInterface;
class TQXListLevel;
class TQXPaintItemPart;
class TQXRasterGraphicFM;
class TQXStyle;
struct TQXCoordRangeRecord;

class TCustomQXFormattedData : public TCustomQXData {
    FW_CLASS(TCustomQXFormattedData, TCustomQXData)

public:
    TCustomQXFormattedData() = default;

    // ---- Layout and hooks (fmxCQXFData.cpp) ----

    std::int32_t nJmps = 0; ///< Hyperlink identifiers handed out by the last formatting.
    /// Set while the document area size is set after a pass; a formatting request meanwhile only clears it.
    bool AlreadyFormatted = false;
    float DocumentWidth = -1; ///< Without the left and right margins.
    float DocumentHeight = 0; ///< Including the margins.
    float TextWidth = -1; ///< Where paragraphs that may wrap are wrapped.
    std::int32_t LastItemFormatted = -1;
    std::int32_t FocusedItemNo = -1;
    TQXDrawLines DrawItems;

    /// What the mouse, the rubber-band drawing, the checkpoint events and a selection inside one of its items
    /// leave in a document. A document that none of them reached (most cells of a long table) has none of it
    /// and reads the defaults.
    struct TQXPointerState {
        fw::Weak<TQXCPInfo> LastRaisedCP; ///< Last checkpoint the checkpoint-visible event was raised for.
        fw::Weak<TCustomQXItemInfo> CaptureMouseItem; ///< Item that captured the mouse.
        fw::Weak<TCustomQXItemInfo> ActiveItem; ///< Item under the mouse.
        TQXXorDrawingEvent XORDrawing; ///< The registered rubber-band drawing.
        /// While a selection by words or paragraphs is being made.
        std::unique_ptr<TQXSelectingInfo> SelectingInfo;
        float MouseX = 0; ///< Last mouse position given to the rubber-band drawing, document coordinates.
        float MouseY = 0;
        std::int32_t LastJumpDIDowned = -1; ///< Record of the hyperlink pressed last.
        std::int32_t LastJumpDIMovedAboveFirst = -1; ///< Records of the hyperlink under the mouse.
        std::int32_t LastJumpDIMovedAboveLast = -1;
        std::int32_t LastDIMovedAbove = -1; ///< Record under the mouse.
        std::int32_t ClickedDrawItemNo = -1; ///< Record of the last click.
        bool XorImageDrawn = false; ///< The rubber-band drawing is on screen.
        /// Item with a partial selection of its own (a table).
        fw::Weak<TCustomQXItemInfo> PartialSelectedItem;
    };
    /// The pointer state, made on first use: for changes.
    TQXPointerState& Pointer();
    /// The pointer state as it stands, the defaults while none was made: for reading.
    const TQXPointerState& PointerState() const;

    /// Before a full pass: a root document tells its page-layout host, if it has one, that formatting begins.
    virtual void BeginFormatting();
    virtual TQXSoftPageBreakList* GetSoftPageBreaks();
    /// The in-place editor of a table cell; none here.
    virtual fw::TControl* GetInplaceEditor() { return nullptr; }
    virtual void DestroyInplaceEditor() { }
    virtual void SetPartialSelectedItem(TCustomQXItemInfo* item);
    /// Unless `skippedFormatting`, tells the root events that items `firstItemNo..lastItemNo` were formatted.
    virtual void Formatted(int firstItemNo, int lastItemNo, bool unused, bool skippedFormatting);
    virtual void DoAfterFormat() { }
    /// For documents that continue a list of another document; none here.
    virtual bool GetFirstItemMarker(int& listNo, int& level);
    virtual void LiveSpellingCheckCurrentItem();
    virtual bool DoesVScrollBarChangeWidth() { return false; }
    virtual bool IsOnlyVScrollBarReallyVisible() { return false; }
    /// The root document makes its font-metric cache; nothing here.
    virtual void CreateFontInfoCache(bool toFormatCanvas, TQXFMXCanvas& qxCanvas);
    /// Frees the cache and clears the link only when this document owns it.
    virtual void DestroyFontInfoCache(TQXFontInfoCache*& cache);
    /// The root document's cache, asked with this document as the one measuring.
    virtual TQXFontInfoCache* GetFontInfoCache(bool toFormatCanvas, TQXFMXCanvas& formatQXCanvas);
    /// The root's answer for `askingData`; none here.
    virtual TQXFontInfoCache* GetFontInfoCacheFor(
        bool toFormatCanvas, TQXFMXCanvas& formatQXCanvas, TCustomQXFormattedData& askingData);
    virtual void ClearTemporal();
    virtual bool AllowAnimation();
    virtual void InsertAnimator(TQXAnimator*& animator);
    virtual void ResetAniBackground();
    /// The document's place in the root, for nested documents; (0, 0) here.
    virtual void GetOrigin(float& left, float& top);
    /// The document's place in its parent's coordinates; (0, 0) here.
    virtual void GetOriginEx(float& left, float& top);
    virtual void GetOriginForInsertedControls(float& left, float& top);
    virtual float GetAreaWidthRot();
    virtual float GetAreaWidth() = 0;
    virtual float GetAreaHeight() = 0;
    /// Margins and text-width limits in style-sheet units (0: no limit).
    virtual int GetLeftMargin() = 0;
    virtual int GetRightMargin() = 0;
    virtual int GetTopMargin() = 0;
    virtual int GetBottomMargin() = 0;
    virtual int GetMinTextWidth() = 0;
    virtual int GetMaxTextWidth() = 0;
    /// The client size available for the document.
    virtual float GetWidth() = 0;
    virtual float GetHeight() = 0;
    virtual float GetFullDocumentHeight() { return DocumentHeight; }
    virtual float GetWidthRot();
    virtual float GetHeightRot();
    virtual void GetPrerotatedSize(float& width, float& height);
    /// Sets the scrollable size; the viewer updates its scroll bars with `updateH`.
    virtual void SetDocumentAreaSize(float width, float height, bool updateH, bool unused) = 0;
    virtual void AdjustSpecialControlsCoords(TCustomQXFormattedData* /*data*/) { }
    virtual void AdjustVScrollUnits() = 0;
    virtual float GetHOffs() { return 0; }
    virtual float GetVOffs() { return 0; }
    virtual float GetQXDataExtraVOffs() { return 0; }
    virtual void ScrollTo(float y, bool redraw) = 0;
    virtual void HScrollTo(float x) = 0;
    virtual int GetVSmallStep() = 0;
    virtual bool IsAssignedQXMouseUp() = 0;
    virtual bool IsAssignedQXMouseDown() = 0;
    virtual bool IsAssignedQXRightClick();
    virtual bool IsAssignedJump() = 0;
    virtual bool IsAssignedQXDblClick();
    virtual bool IsAssignedCheckpointVisible() = 0;
    virtual void DoGetItemCursor(TCustomQXFormattedData* qxData, int itemNo, fw::TCursor& cursor);
    virtual void DoCheckpointVisible(TQXCPInfo* checkpoint) = 0;
    virtual void DoCurrentTextStyleConversion(
        int& styleNo, int paraStyleNo, int itemNo, int userData, bool toWholeParagraphs);
    virtual TQXBackgroundProperties* GetBackground() = 0;
    /// The display canvas; none here.
    virtual fw::TCanvas* GetCanvas();
    /// The editor of a table cell; none here.
    virtual fw::TControl* GetEditor() { return nullptr; }
    virtual TQXDragDropCaretInfo* GetDragDropCaretInfo();
    virtual TQXFMXSelectionHandles* GetFMXSelectionHandles();
    /// Whether the protection options keep item `firstItemNo` and the next together (-1: the document's start).
    /// The editor's rules answer it.
    virtual bool IsSticking(int firstItemNo, bool noSound);
    virtual void AssignChosenQXData(TCustomQXFormattedData* /*qxData*/, TCustomQXItemInfo* /*item*/) { }
    virtual void SilentReplaceChosenQXData(TCustomQXFormattedData* /*qxData*/) { }
    virtual void UnassignChosenQXData(TCustomQXFormattedData* qxData);
    /// Deletes the paragraphs of items `firstItemNo..lastItemNo` and reformats around them; the viewer's
    /// selection handling answers it.
    virtual void DeleteParas(int firstItemNo, int lastItemNo);
    /// False for a root document or when the absolute root is not formatted; else the absolute root's answer.
    virtual bool AllowChanging();

    void Clear() override;
    void DeleteItems(int firstItemNo, int count) override;
    void InternalFreeItem(fw::Owned<TCustomQXItemInfo> item, bool clearing) override;
    void QXFGetLimits(TQXFSaveScope scope, int& startItemNo, int& endItemNo, int& startOffs, int& endOffs,
        TQXPaintItemPart*& startPart, TQXPaintItemPart*& endPart, TCustomQXItemInfo*& selectedItem) override;
    /// Hands the renumbering on to the document of an in-place editor that is a viewer; the viewer answers it.
    void AfterDeleteStyles(TQXDeleteUnusedStylesData& data) override;
    /// Page breaks are shown and kept; printable documents of some kinds ignore them.
    virtual bool IgnorePageBreaks() { return false; }
    void FreeBackgroundThumbnail() override;

    // Dynamic operations of the mouse, focus and selection.
    virtual void DeselectPartiallySelectedItem(TCustomQXItemInfo* newPartiallySelected);
    virtual void SetClickCoords(float x, float y);
    virtual bool CanStartDragBecauseMouseMoved(float x, float y);
    virtual bool CanStartDragging();
    virtual bool IsMouseResizingPossible();
    virtual void AdjustFocus(int newFocusedItemNo, TCustomQXFormattedData* topLevelQXData, int topLevelItemNo);
    virtual void DoQXMouseUp(fw::TMouseButton button, fw::TShiftState shift, int itemNo, float x, float y) = 0;
    virtual void DoQXMouseDown(fw::TMouseButton button, fw::TShiftState shift, int itemNo, float x, float y) = 0;
    virtual void DoQXRightClick(const TQXUnicodeString& clickedWord, int styleNo, float x, float y);
    virtual void DoJump(int id) = 0;
    /// `id` of the hyperlink under the mouse, -1 none.
    virtual void DoQXMouseMove(int id) = 0;
    virtual void DoQXDblClick(const TQXUnicodeString& clickedWord, int styleNo);
    virtual void DoSelect();
    virtual fw::TCursor GetNormalCursor() = 0;
    virtual void SetCursor(fw::TCursor cursor);
    virtual bool GetForceFieldHighlight() { return false; }
    // The mouse handling of formatted documents (client coordinates) belongs to the viewer.
    virtual void MouseMove(fw::TShiftState shift, float x, float y);
    virtual void MouseUp(fw::TMouseButton button, fw::TShiftState shift, float x, float y);
    virtual void MouseDown(fw::TMouseButton button, fw::TShiftState shift, float x, float y);
    virtual void AdjustMouseUpSelection() { }
    virtual void CreateSelectionHandlesAfterMultiTap();
    virtual bool CancelResize();
    virtual void Deselect(TCustomQXItemInfo* newPartiallySelected, bool makeEvent);
    /// Selects a match of a text search and shows it; the viewer's search answers it and `SrchStart`.
    virtual void SrchSelectIt(int startItemNo, int startOffs, int endItemNo, int endOffs, bool invert);
    /// Where a search starts: the document's edge, the selection (or stored result) moved by one character
    /// with `smartStart`, or the visible part.
    virtual void SrchStart(
        bool down, bool fromStart, bool smartStart, bool fromStored, int& startItemNo, int& startOffs);
    /// Passed to the absolute root.
    virtual void SetControlHint(const TQXUnicodeString& hint);
    virtual void LockSelectionEvents();
    virtual void UnlockSelectionEvents();

    /// The item can be resized and resizing is possible, or it is floating or selects itself on a click.
    bool IsItemSelectedOnSingleClick(int itemNo);
    /// Merges each item into the one before it where the container allows it, from the last to the second.
    void Normalize();
    /// Tells every item that the document is being hidden.
    void Hiding();
    /// The 0-based number of the item's record that holds the position; -1 for a bad item or no record.
    /// With `preferPartAfter`, a position at the start of the next record counts for that record.
    int GetItemPart(int itemNo, int offsetInItem, bool preferPartAfter);
    void GetMouseClientCoords(fw::TControl* control, float& x, float& y);

    /// Writes `LastItemFormatted`, `DocumentWidth`, `DocumentHeight`, `TextWidth` and the records. Outside
    /// printing the user's selection is collapsed for the write and restored after it, also on failure.
    void SaveFormattingToStream(fw::TStream& stream);
    /// Reads what `SaveFormattingToStream` wrote; the caller has freed the old records.
    virtual void LoadFormattingFromStream(fw::TStream& stream);

    // ---- The formatting pass (fmxCQXFData.Format.cpp) ----

    /// A full pass over the whole document.
    void Format(bool noCaching, bool absRotation, TQXFMXCanvas* qxCanvas);
    /// The formatting pass; true when the items were formatted (not only sized). `onlyResized`: the width
    /// may have changed but not the content; `forceFormat`: format even at the same width; `depth`: 0 for an
    /// outer call, 1 for the repetition after the client area changed; `qxCanvas`, when given, is used as
    /// it is; `onlyTail`: only the items after `LastItemFormatted`; `absRotation`: rotate relative to the
    /// absolute root.
    virtual bool Format_(bool onlyResized, bool forceFormat, bool noScroll, int depth, fw::TCanvas* canvas,
        TQXFMXCanvas* qxCanvas, bool onlyTail, bool noCaching, bool reformatting, bool unused, bool absRotation);
    /// Places item `itemNo`; `origText` is its text as stored.
    void FormatLine(const TQXUnicodeString& origText, int itemNo, TQXFMXCanvas& qxCanvas, TQXScreenAndDevice& sad,
        TQXFormatParams& params);
    virtual void GetSADForFormatting(TQXScreenAndDevice& sad);
    fw::TCanvas* GetFormatCanvas();
    /// Non-null when text is measured on a separate formatting canvas; the root decides.
    virtual fw::TCanvas* GetFormatCanvasEx(fw::TCanvas* defCanvas);
    /// Begins drawing on `canvas` for measuring; null without a style sheet or canvas.
    fw::Owned<TQXFMXCanvas> InitCanvasForFormatting(fw::TCanvas* canvas);
    void DoneCanvasForFormatting(fw::Owned<TQXFMXCanvas> qxCanvas);
    virtual TQXDocWidthChangeStates GetDocWidthChangeState(const TQXFormatParams& params);
    TQXDrawLineInfoClass GetStandardDrawLineInfoClass(TCustomQXItemInfo& item, const TCustomQXParaInfo& para);
    /// The record of a non-text item: the item's printing record when the flags allow custom records, else
    /// the standard one.
    fw::Owned<TQXDrawLineInfo> CreateNonTextRecord(
        TCustomQXItemInfo& item, const TCustomQXParaInfo& para, const TQXScreenAndDevice& sad, float minLineWidth);
    void ApplyFontWhileFormatting(
        TQXFormatParams& params, const TQXScreenAndDevice& sad, int itemNo, TQXBiDiMode paraBiDiMode);
    void DoApplyFontWhileFormatting(
        TQXFormatParams& params, const TQXScreenAndDevice& sad, int styleNo, TQXBiDiMode paraBiDiMode);

    // ---- Hidden items and paragraph navigation (fmxCQXFData.Hidden.cpp) ----

    using TCustomQXData::IsHiddenItem;
    /// `IsHiddenItem`, kept by the running pass once it was asked.
    bool IsHiddenItemInPass(int itemNo);
    /// The viewer option `qxoShowHiddenText`; read once per formatting pass.
    bool ShowsHiddenText();
    bool IsHidden(int itemNo);
    bool IsHiddenItem(TCustomQXItemInfo& item);
    bool IsParaSectionHidden(int firstItemNo);
    int GetItemParaEx(int itemNo);
    int GetItemParaEx2(int itemNo, int prevParaNo);
    bool IsParaStartEx(int itemNo);
    bool IsFromNewLineEx(int itemNo);
    bool IsLastParaSectionItemEx(int itemNo);
    bool IsLastParaItemEx(int itemNo);
    int GetFirstParaItemEx(int itemNo);
    int GetFirstParaSectionItemEx(int itemNo);
    int GetFirstNonHiddenItemNo();
    int GetLastNonHiddenItemNo();
    int GetPrevNonHiddenItemNo(int itemNo);
    int GetNextNonHiddenItemNo(int itemNo);
    void ExpandToParaEx(int itemNo1, int itemNo2, int& firstItemNo, int& lastItemNo);
    void ExpandToParaSectionEx(int itemNo1, int itemNo2, int& firstItemNo, int& lastItemNo);
    void ExpandToLines(int itemNo1, int offs1, int itemNo2, int offs2, int& dItemNo1, int& dItemNo2);
    bool CanShowSpecialCharacters();
    int GetOffsBeforeDrawItem(int drawItemNo);
    int GetOffsAfterDrawItem(int drawItemNo);

    // ---- Finishing lines (fmxCQXFData.FinishLines.cpp) ----

    /// Aligns, justifies, spaces and reorders the line whose last record is `params.LastDrawItem - 1`;
    /// `extraSpace` returns the space to add before the next line.
    void FinishScreenLine(const TQXScreenAndDevice& sad, bool isParaSectionFinished, float& extraSpace,
        TQXFormatParams& params, TQXFMXCanvas& qxCanvas);
    /// Gives one record a new width and moves the rest of its line as the line's alignment says.
    void ChangeDItemWidth(int dItemNo, float newWidth);

    // ---- Line starts, indents, tabs and floating boxes (fmxCQXFData.LineStart.cpp) ----

    /// Indents in style-sheet units.
    void GetIndents(
        int itemNo, bool isParaSectionStart, int& firstParaItemNo, int& leftIndent, int& rightIndent, int& firstIndent);
    TQXListLevel* GetListLevelForItem(int itemNo);
    float GetMaxIndent(int itemNo, int& firstParaItemNo, const TQXScreenAndDevice* sad, TQXFMXCanvas* qxCanvas,
        bool evenNegativeFirstIndent);
    /// Resolves a pending right, centre or decimal tab.
    void UpdateLastTab(TQXFormatParams& params, const TQXScreenAndDevice& sad);
    bool FindDecimalSeparator(int firstDItemNo, int lastDItemNo, int& dItemNo, int& offs);
    float GetDItemLengthToOffs(int dItemNo, int offs, const TQXScreenAndDevice& sad, TQXFormatParams& params);
    void FormatAddFloating(TQXFormatParams& params, const TQXScreenAndDevice& sad, int drawItemNo, float& y);

    // ---- Painting (fmxCQXFData.Paint.cpp) ----

    /// `clipRect` is in control coordinates (all zero: no clipping); `minDItemNo..maxDItemNo` are the
    /// records painted, `minItemPart`/`maxItemPart` the parts of split first and last items.
    virtual void PaintTo(TQXFMXCanvas& qxCanvas, fw::TRectF clipRect, bool strictTop, bool strictBottom,
        bool inplaceOnMainCanvas, bool printMode, bool useWordPainters, float extraXOffs, float extraYOffs,
        int minDItemNo, int maxDItemNo, TQXPaintItemPart* minItemPart, TQXPaintItemPart* maxItemPart, bool forMetafile,
        bool noMetafiles);
    /// Drawing after the items (the editor's caret); nothing here.
    virtual void PostPaintTo(TQXFMXCanvas& /*qxCanvas*/, float /*xShift*/, float /*yShift*/, int /*firstDrawItemNo*/,
        int /*lastDrawItemNo*/, bool /*printMode*/, bool /*strictTop*/, bool /*strictBottom*/,
        const TQXFMXCoordList* /*yCoords*/)
    {
    }
    /// The input method's marked text; nothing here.
    virtual void DrawMarkedText(TQXFMXCanvas& /*qxCanvas*/, float /*xShift*/, float /*yShift*/) { }

    // ---- Painting text and special characters (fmxCQXFData.PaintText.cpp) ----

    /// Puts the text style on the painting canvas (or the formatting one) only when it changed.
    void DoApplyTextStyle(TQXPaintPassState& pass, int itemNo, int styleNo, int paraNo, bool toFormatCanvas);
    /// The horizontal ranges, on the formatting canvas and relative to the record's text, of item offsets
    /// `startOffs..endOffs` shown by record `dItemNo`; false when the record shows none of them.
    bool GetSubItemCoordRanges(TQXPaintPassState& pass, int dItemNo, int startOffs, int endOffs, int styleNo,
        TQXDrawLineInfo& dItem, TQXCoordRangeRecord& coords);

    // ---- Backgrounds, visible range and invalidation (fmxCQXFData.Visible.cpp) ----

    virtual void DrawBackground(TQXFMXCanvas& qxCanvas, TQXGraphicInterface& graphicInterface, bool allowThumbnails,
        bool printing, fw::TRectF rect, fw::TPointF origin);
    /// What lies under an item, as a colour or a bitmap.
    virtual void GetItemBackground(int itemNo, fw::TRectF r, bool makeImageRect, fw::TAlphaColor& color,
        fw::Owned<TQXRasterGraphicFM>& bmp, bool& useBitmap, TQXGraphicInterface& graphicInterface,
        bool allowThumbnails, bool printing, int localPageNo);
    int GetDrawItemNo(float boundLine, int option);
    int GetFirstVisible(float topLine) { return GetDrawItemNo(topLine, 1); }
    virtual int GetFirstItemVisible();
    virtual int GetLastItemVisible();
    void InvalidateDrawItem(int drawItemNo, int spacing, bool fromLiveSpelling);
    void InvalidateHighlightedJump();
    void Invalidate();
    void Refresh();
    virtual void UpdateView() { }
    void InvalidateRect(fw::TRectF r, bool fromLiveSpelling);
    /// Ends hovering: the item under the mouse is told it left, and the highlighted hyperlink is cleared and
    /// repainted. Only where the absolute root uses hyperlinks.
    virtual void MouseLeave();
    /// Forgets the highlighted hyperlink and the one pressed; with `callEvent` the host hears that the mouse
    /// left it (`DoQXMouseMove(-1)`). Nothing is repainted.
    void ClearLastJump(bool callEvent);

    // ---- Hit testing (fmxCQXFData.HitTest.cpp) ----

    /// The record whose rectangle holds the point, or a floating box there; -1 none.
    int FindDrawItemAtPos(float x, float y);
    int FindDrawItemAtPos_Orig(float x, float y);
    int FindDrawItemAtPos_RevLines(float x, float y);
    /// The floating record whose box holds the point, searched around record `dItemNo`; -1 none.
    int FindFloatingAt(int dItemNo, float x, float y, const TQXFMXCoordList* yCoords);
    int FindFloatingAt_Orig(int dItemNo, float x, float y);
    int FindFloatingAt_RevLines(int dItemNo, float x, float y, const TQXFMXCoordList& yCoords);
    void GetItemAtEx(float x, float y, TCustomQXFormattedData*& qxData, int& itemNo, int& offsetInItem, bool strict,
        bool closestSubQXData, bool& inSubQXDataOwnerItem, bool ignoreFloating, bool coordRelativeToControl);
    bool FindWordAt(TQXUnicodeString& word, float x, float y, int& styleNo, int& itemNo, int& offs,
        TCustomQXFormattedData*& qxData, bool localCoord);
    bool FindWordAt_(TQXUnicodeString& word, float x, float y, int& styleNo, int& itemNo, int& offs,
        TCustomQXFormattedData*& qxData, bool coordRelativeToControl);
    void ShiftToWordBound(int& itemNo, int& offs);
    int FindDrawItemByItem(int itemNo);

    // ---- Controls of non-text items (fmxCQXFData.ChildControls.cpp) ----

    /// Moves the controls of non-text items to their records.
    void AdjustChildrenCoords(TQXFMXCanvas* qxCanvas);
    /// The same for items `firstItemNo..lastItemNo` only, and for the items of `laterItemNos` (after them).
    void AdjustChildrenCoordsOfItems(
        TQXFMXCanvas* qxCanvas, int firstItemNo, int lastItemNo, std::span<const int> laterItemNos = {});
    virtual void ResetSubCoords() { }

    // ---- Selection bounds and positions (fmxCQXFData.Selection.cpp) ----

    virtual void GetSelBounds(int& startNo, int& endNo, int& startOffs, int& endOffs, bool normalize);
    virtual void GetSelectionBoundsEx(
        int& startItemNo, int& startItemOffs, int& endItemNo, int& endItemOffs, bool normalize);
    virtual void GetSelStart(int& dINo, int& dIOffs);
    /// The selection as item positions, before a reformatting that rebuilds the records.
    void StoreSelBounds(int& startNo, int& endNo, int& startOffs, int& endOffs, bool normalize);
    /// Maps stored item positions to the new records.
    void RestoreSelBounds(int startNo, int endNo, int startOffs, int endOffs, bool preferLineBeginning);
    /// A position at a wrap point moves to the start of the following line.
    void ShiftPosToTheNewLine(int& dItemNo, int& dOffs);
    void DrawItem2Item(int drawItemNo, int drawItemOffs, int& itemNo, int& itemOffs);
    void Item2DrawItem(int itemNo, int itemOffs, int& drawItemNo, int& drawItemOffs, TQXDrawItemPosition posIfHidden);
    void Item2FirstDrawItem(int itemNo, int& drawItemNo);
    void Item2LastDrawItem(int itemNo, int& drawItemNo);
    void GetScreenLineBounds(int drawItemNo, int& first, int& last);
    /// Where a click at (x, y) puts the caret: record and offset in it, -1 when there are no records.
    void FindDrawItemForSel(float x, float y, int& no, int& offs, bool strict, bool ignoreFloating,
        bool xyAlreadyRotated, bool xyLocalRotation);
    /// The caret offset in record `drawItemNo` nearest to `x`; `qxCanvas` is the formatting canvas.
    int OffsetAtX(int drawItemNo, float x, TQXBiDiMode paraBiDi, TQXFMXCanvas* qxCanvas, bool useFormatCanvas);
    /// The piece of text record `drawItemNo` as displayed and the x of each of its caret places, relative
    /// to the record's text, measured on the formatting canvas `qxCanvas` (under the document's transform
    /// when `underTransform`); false for a non-text record or an empty piece.
    bool MeasureCaretPlaces(int drawItemNo, TQXFMXCanvas& qxCanvas, bool useFormatCanvas, bool underTransform,
        TQXUnicodeString& piece, std::vector<float>& places);
    /// A client point and the document's own: the same here; the root data adjusts for the scaling of a
    /// page-layout host.
    virtual void AdjustFromClientCoordinates(float& /*x*/, float& /*y*/) { }
    virtual void AdjustToClientCoordinates(float& /*x*/, float& /*y*/) { }
    /// Between the client coordinates of the parent control and the screen; unchanged without a control.
    virtual fw::TPointF ClientToScreen(fw::TPointF p);
    virtual fw::TPointF ScreenToClient(fw::TPointF p);
    virtual TQXVerticalAlign GetVerticalAlign() { return qxveraTop; }

    // Transformed vertical coordinates, for descendants that draw lines in another order.
    virtual float GetTransformedY(float y, float /*lineTopY*/, float /*lineBottomY*/) { return y; }
    virtual float GetTransformedDItemTop(int drawItemNo);
    virtual float GetTransformedDItemObjectTop(int drawItemNo);
    virtual bool IsLineOrderReversed() { return false; }
    /// The transformed top of every record; null when the line order is not reversed.
    fw::Owned<TQXFMXCoordList> BuildTransformedYCoords();
    /// The same tops, built once and kept while the records (`TQXDrawLines::Generation`), the document
    /// height, the rotation and the vertical alignment stay as they were; null when the line order is not
    /// reversed. Valid until the next call or the next change of the records.
    const TQXFMXCoordList* GetTransformedYCoords();
    void GetLineVerticalBoundsOrig(int firstDrawItemNo, float& lineTopY, float& lineBottomY, int& lastDrawItemNo);
    void GetLineVerticalBoundsOrigEx(
        int drawItemNo, float& lineTopY, float& lineBottomY, int& firstDrawItemNo, int& lastDrawItemNo);

    // ---- Minimal widths (fmxCQXFData.MinWidth.cpp) ----

    float CalculateMinLineWidth(int firstItemNo, const TQXScreenAndDevice* sad, TQXFMXCanvas* qxCanvas);
    float CalculateParaSectionsMinWidth(
        int startItemNo, int endItemNo, int& firstParaItemNo, const TQXScreenAndDevice* sad, TQXFMXCanvas* qxCanvas);
    float CalculateParaSectionsMinWidthDef(int startItemNo, int endItemNo);
    float CalculateParaSectionMinWidth(
        int startItemNo, int& firstParaItemNo, const TQXScreenAndDevice* sad, TQXFMXCanvas* qxCanvas);
    float CalculateParaSectionMinWidthDef(int startItemNo);
    float CalculateEmptyParaSectionWidth(int itemNo, int& firstParaItemNo, const TQXScreenAndDevice* sad,
        TQXFMXCanvas* qxCanvas, bool evenNegativeFirstIndent);
    float CalculateMinItemsWidthNoWrap(int startItemNo, int endItemNo, const TQXScreenAndDevice* sad,
        TQXFMXCanvas* qxCanvas, bool ignoreFloating, bool ignoreMarkers);
    float CalculateMinItemsWidthPlusWrap(
        int startItemNo, int endItemNo, int& firstParaItemNo, const TQXScreenAndDevice* sad, TQXFMXCanvas* qxCanvas);
    float CalculateMinItemWidthWrap(
        int itemNo, const TQXScreenAndDevice* sad, TQXFMXCanvas* qxCanvas, bool ignoreFloating, bool ignoreMarkers);
    float CalculateMinItemWidthPlusEx(int itemNo);
    float CalculateMinItemsWidthPlusEx(int startItemNo, int endItemNo);
    float CalculateMinDocWidthPlus(int firstItemNo, const TQXScreenAndDevice* sad, TQXFMXCanvas* qxCanvas);
    float CalculateMinWidthAfterInsert(TCustomQXItemInfo& item, int insertItemNo);
    /// `CalculateMinDocWidthPlus` of the whole document for a full pass of a root document, which then calls
    /// `KeepMinDocWidth`: with `widthChangeOnly`, the width kept by the last such pass while nothing that it
    /// depends on has changed since (the text width alone does not change it).
    float MinDocWidthForPass(const TQXScreenAndDevice& sad, TQXFMXCanvas& canvas, bool widthChangeOnly);
    /// Keeps `width`, as measured for `sad` and `canvas`, with what the pass that has just laid out leaves.
    void KeepMinDocWidth(const TQXScreenAndDevice& sad, TQXFMXCanvas& canvas, float width);

    // ---- Line and record queries (fmxCQXFData.Queries.cpp) ----

    int GetLineNo(int itemNo, int itemOffs);
    int GetLineNoEx(int itemNo, int itemOffs, bool isLineBegin, TCustomQXData* rootQXData);
    int GetLineCount(int drawItemNo, bool beforeItem);
    int GetItemLineCount(int itemNo);
    bool GetPositionAtLine(int& lineNo, TCustomQXData*& qxData, int& itemNo, int& offs);
    bool GetPositionInItem(int thisItemNo, int& lineNo, TCustomQXData*& qxData, int& itemNo, int& offs);
    bool IsDrawItemItemStart(int drawItemNo);
    bool IsDrawItemParaStart(int drawItemNo);
    bool IsDrawItemParaSectionStart(int drawItemNo);
    bool IsDrawItemParaEnd(int drawItemNo);
    bool IsDrawItemParaSectionEnd(int drawItemNo);
    bool IsDrawItemStartsTheSecondParaLine(int drawItemNo);
    bool IsDrawItemStartsTheLastParaLine(int drawItemNo);
    bool IsDrawItemFromNewLine(int drawItemNo);
    bool IsDrawItemLastOnWrappedLine(int drawItemNo);
    /// The `StyleNo` of the record's item as stored.
    int GetDrawItemStyle(int drawItemNo);
    /// The line was wrapped after this record at a character that no record holds.
    bool IsSpaceBetweenDrawItems(int drawItemNo);
    /// The selection starts before its end or at it (it was made downwards).
    bool IsSelectionTopDown() const;
    /// Some paragraph starts after the first selected record, up to the last.
    bool IsMultiParagraphSelection();
    /// The selection covers whole paragraphs: from the start of one (or just after its list marker) to the end
    /// of one.
    bool IsWholeParagraphSelection();
    void GetCoordsOfDrawItem(int drawItemNo, int drawItemOffs, float& x, float& top, float& bottom);
    void GetCoordsOf(int itemNo, int offs, float& x, float& top, float& bottom);

    // ---- Coordinate transforms (fmxCQXFData.Transforms.cpp) ----

    void RotateCoordsFromScreenToDoc(float& x, float& y, bool alwaysLocal, bool parentInplace);
    /// From the coordinates of the outermost document.
    void RotateCoordsFromScreenToDocAbs(float& x, float& y);
    void RotateCoordsFromDocToScreen(float& x, float& y, TQXTransformBase base);
    /// The corners converted; comes back with Left <= Right and Top <= Bottom.
    void RotateRectFromDocToScreen(fw::TRectF& r, TQXTransformBase base);
    /// Gives the canvas the transform that draws this document (its rotation up to `base`, its scroll
    /// offsets plus the extra ones, its size and alignment); `docHeight` below 0 means `DocumentHeight`.
    /// `RestoreTransform` with the same record undoes it.
    void PrepareTransform(TQXFMXCanvas& qxCanvas, TQXStoreDocTransform& oldState, float extraX, float extraY,
        TQXTransformBase base, float docHeight);
    void DoPrepareTransform(TQXFMXCanvas& qxCanvas, TQXStoreDocTransform& oldState, float extraX, float extraY,
        float hOffs, float vOffs, float width, float height, float docHeight, TQXVerticalAlign vAlign,
        TQXTransformBase base);
    void RestoreTransform(TQXFMXCanvas& qxCanvas, const TQXStoreDocTransform& oldState);

    // ---- Partial reformatting (fmxCQXFData.Reformat.cpp) ----

    void StartFormatting();
    void EndFormatting();
    virtual void StartPartialFormatting() { }
    /// Called by every partial pass before it starts: a document whose items changed outside the paragraphs
    /// of records `startDrawItemNo..endDrawItemNo` widens the range over them (to whole paragraphs).
    virtual void WidenPartialRange(int& /*startDrawItemNo*/, int& /*endDrawItemNo*/, int /*itemsInserted*/) { }
    /// The records of the paragraphs holding records `dINo1..dINo2`, with one more paragraph on each side
    /// when `includeAdjacent`.
    void GetParaBoundsEx(int dINo1, int dINo2, int& paraStart, int& paraEnd, bool includeAdjacent);
    void AdjustDrawItemsForFormatParas(int& startDrawItemNo, int& endDrawItemNo, int itemsInserted);
    /// Reformats the paragraphs of records `startDrawItemNo..endDrawItemNo`; `itemsInserted` items were
    /// inserted before the records that follow.
    void FormatParas(int startDrawItemNo, int endDrawItemNo, int itemsInserted, bool thisLevelOnly);
    /// As `FormatParas` after `edit` alone, for which the lines above the edit and those below it that start
    /// where they started before need no new layout: those are kept, the latter moved.
    void FormatParasAfterEdit(int startDrawItemNo, int endDrawItemNo, const TQXTextEdit& edit);
    /// Reformats exactly that range, which covers whole paragraphs.
    void FormatParasExact(
        int startDrawItemNo, int endDrawItemNo, int itemsInserted, bool noCaching, bool thisLevelOnly);

    // ---- A change of the text width (fmxCQXFData.WidthChange.cpp) ----
    // A width change of a long document lays out at once only the paragraphs around the view; the others
    // keep their lines of the earlier width (records of an earlier `TQXDrawLines::Layout`), moved as the
    // paragraphs above them change, until they are laid out: when they come into view, when a query asks
    // for them, or in steps while the host is idle. The layout is consistent throughout (every record in
    // place below the one before it); once every paragraph is laid out it is the layout of a full pass.

    /// Some paragraphs still hold lines of an earlier text width.
    bool HasLinesOfEarlierWidth() const { return FLinesOfEarlierWidth; }
    /// Lays out every paragraph that holds lines of an earlier width; the view keeps its top line.
    void FormatLinesOfEarlierWidth();
    /// Lays out the paragraphs of earlier widths that the view shows, until it shows none.
    void FormatViewLinesOfEarlierWidth();
    /// Lays out the first paragraphs of earlier widths, about `maxRecords` records of them; false when
    /// none are left.
    bool FormatLinesOfEarlierWidthStep(int maxRecords);
    /// Lays out the paragraph of record `drawItemNo` when it holds lines of an earlier width. Its records,
    /// and those below it, may then be others: answers the record that now holds what it held.
    int FormatParaOfEarlierWidth(int drawItemNo);

    // ---- Selection state (viewer/fmxCQXFData.SelectionState.cpp) ----

    /// Sets the selection from item positions.
    void SetSelectionBounds(int startItemNo, int startItemOffs, int endItemNo, int endItemOffs);
    /// Selects from the start of the first record to the end of the last one.
    void SelectAll();
    /// Keeps each offset within its record.
    void AdjustSelection();
    /// A non-empty selection exists (in the chosen nested document, when there is one). With `allowReset` an
    /// empty selection is removed when no mouse selection is being made.
    bool SelectionExists(bool allowReset, bool usePartialSelected);
    /// The record position lies inside the normalised selection; the ends count only with `includeBorders`.
    bool DItem_InsideSelection(int drawItemNo, int offs, bool includeBorders);
    /// Numbers the hyperlinks of the document from `startJumpNo`, nested documents included.
    void BuildJumps(int& startJumpNo);

    // ---- Copying and the selected text (viewer/fmxCQXFData.Copying.cpp) ----
    //
    // Each copy goes to the chosen nested document when there is one, with colour 0 and no background, and
    // otherwise does nothing without a selection. `color` and `background` are the viewer's, saved with QXF
    // and RTF. The single-format copies clear the clipboard and write their one format.

    /// Copies in every format (host formats, QXF, the single selected picture, Unicode text, RTF) as one
    /// clipboard content, whatever the options.
    void Copy(fw::TAlphaColor color, TQXBackgroundProperties* background);
    /// Copies in the formats that the options ask for; answers `Asked` of `CopyDefEx`.
    bool CopyDef(fw::TAlphaColor color, TQXBackgroundProperties* background);
    TQXCopyDefResult CopyDefEx(fw::TAlphaColor color, TQXBackgroundProperties* background);
    void CopyQXF(fw::TAlphaColor color, TQXBackgroundProperties* background);
    void CopyRTF(fw::TAlphaColor color, TQXBackgroundProperties* background);
    void CopyTextW();
    void CopyText() { CopyTextW(); }
    void CopyTextA();
    /// The single selected picture as a bitmap and as a MIME picture; true when either was put.
    bool CopyImage();

    /// The selected text as plain text, nested documents included; empty without a selection.
    /// `forANSI` gives the text of symbol fonts the ASCII approximations that 8-bit text takes.
    TQXUnicodeString GetSelTextW(bool forANSI);
    /// The selection as Markdown (formats/markdown/); empty without one.
    TQXUnicodeString GetSelMarkdown();
    /// Copies the selection as Markdown, put on the clipboard as its only format, Unicode text.
    void CopyMarkdown();
    /// `GetSelTextW(true)` in the document's default code page.
    TQXAnsiString GetSelTextA();
    /// The selection covers exactly one whole item (empty positions around it not counting): its document
    /// and number, asking the chosen nested document first.
    bool GetSingleSelectedItem(TCustomQXFormattedData*& qxData, int& itemNo);
    /// The picture of the single selected item; null when there is none or it is no picture.
    TQXGraphicFM* GetSelectedImage();

    // ---- Focus navigation (viewer/fmxCQXFData.Focus.cpp) ----

    /// The next item (backwards unless `goForward`) after `itemNo` that takes the focus, itself or inside its
    /// nested documents; `topLevelQXData` and `topLevelItemNo` name the document and item that hold it. -1
    /// when none does.
    int GetNextFocusedItem(int itemNo, bool goForward, TCustomQXFormattedData*& topLevelQXData, int& topLevelItemNo);
    /// The focused item loses the focus; `FocusedItemNo` stays.
    void ClearFocus();

    // ---- Mouse handling (viewer/fmxCQXFData.Mouse.cpp) ----

    /// The selection's moving end becomes record `drawItemNo` at `offs`.
    void MoveSelectionEnd(int drawItemNo, int offs)
    {
        FSelEndNo = drawItemNo;
        FSelEndOffs = offs;
    }
    /// Updates `LastDIMovedAbove` for a client point.
    void SearchHotItem(float x, float y, float hOffs, float vOffs);
    /// Widens the hovered range over neighbouring records whose items carry an equal tag.
    void ExpandLastJumpDIMovedAbove();
    /// A double click at the mouse's place on the screen, and at a client point: selects the word there (or
    /// the whole item) when the options say so, and raises the double-click event.
    void DblClick();
    void DblClickAt(fw::TPointF p);
    /// Selects the paragraphs of the selection (in the chosen nested document, when there is one).
    void TripleClick();
    /// While a selection is being made, its end follows the pointer into the content that autoscroll moved
    /// under it.
    virtual void OnTimerScroll();

    /// The same as `ClearLastJump`.
    void ClearJumps(bool callEvent);
    /// A hyperlink: text by its actual text style, another item by its own answer.
    bool IsJumpItem(TCustomQXItemInfo& item);
    /// Forgets what the mouse was doing: hover, capture, the active item, the selecting state, the focus.
    void ResetTemporalMouseFields();
    /// `item` takes the mouse; `left` and `top` receive the record of it that the mouse is over.
    void SetMouseCapture(TCustomQXItemInfo* item, float& left, float& top);
    /// Releases the mouse only when `item` holds it.
    void ReleaseMouseCapture(TCustomQXItemInfo* item);
    /// The document point lies left of the left margin (right of the right one in a right-to-left document),
    /// where a press selects whole lines; never when the style sheet switches the margin off.
    bool IsAboveLineSelectMargin(float x, float y);

    // ---- Selecting by words, paragraphs and lines (viewer/fmxCQXFData.SelectByMode.cpp) ----

    /// Moves the selection's end to a document point as the style sheet's selection mode says; true when
    /// the selection changed.
    bool AdjustSelectionByMode(float x, float y);
    /// Moves the end of a selection of whole lines to a document point; true when the selection changed.
    bool AdjustLineSelection(float x, float y);
    /// Widens the selection to whole screen lines, keeping the line of the press selected.
    void ExpandSelectionToLines(bool fromMouseDown);
    /// Widens the selection to whole paragraphs (with `onlyIfMultiple`, only when it spans several); true
    /// when it did.
    bool ExpandSelectionToParagraph(bool onlyIfMultiple);
    /// The record position lies between two characters of one word of a text record.
    bool InsideWord(int drawItemNo, int offs);
    /// The offsets before and after the word of a text record around `offs`.
    void GetWordBounds(int drawItemNo, int offs, int& w1, int& w2);

    // ---- Selection queries (viewer/fmxCQXFData.SelectionState.cpp) ----

    /// As `SetSelectionBounds`, but a position between two lines goes to the beginning of the lower one.
    void SetSelectionBoundsDown(int startItemNo, int startItemOffs, int endItemNo, int endItemOffs);
    /// The item position lies inside the selection, or the item owning this document inside its parent's.
    bool Item_InsideSelection(int itemNo, int itemOffs, bool includeBorders);
    /// The word at a client point, with the document and item holding it; -1 and empty when none.
    void GetWordAt(float x, float y, TCustomQXFormattedData*& qxData, int& itemNo, TQXUnicodeString& word);
    /// Selects the word (or non-text item) at a client point; with `noFullWidthItems` a break is not
    /// selected. False when selection is not allowed or nothing is there.
    bool SelectWordAt(float x, float y, bool noFullWidthItems);
    /// Selects the screen line holding an item position.
    void SelectLine(int itemNo, int offs);
    /// Selects the control item holding `control`, searching nested documents; false when none does.
    bool SelectControl(fw::TControl* control);
    /// Makes this nested document the chosen one of its parent item.
    void ChooseMe();
    /// The selection's rectangle in client coordinates of the control, within the visible area; the visible
    /// area itself without a selection.
    fw::TRectF GetClientSelectionRect();
    /// The same in screen coordinates (an open in-place editor answers for itself).
    fw::TRectF GetSelectionRect();
    /// Caret coordinates of both ends of the selection; false without one.
    bool GetSelectionBoundsCoords(float& x1, float& top1, float& bottom1, float& x2, float& top2, float& bottom2);

    // ---- Text search (viewer/fmxCQXFData.Search.cpp) ----

    /// Finds `str` from the start position in reading order (`down`) or against it, descending into nested
    /// documents; a match is reported to the host and, by default, selected. `startItemNo` -1 starts where
    /// `SrchStart` says; otherwise the search begins after (before) that item, the one just searched inside.
    bool SearchText(bool down, bool matchCase, bool wholeWord, bool fromStart, bool multiItem, bool smartStart,
        bool fromStored, const TQXUnicodeString& str, int startItemNo);
    /// Raises `OnTextFound` for a match and, unless the host declines, selects it in the document to edit.
    void DoTextFound(
        const TQXUnicodeString& text, int startItemNo, int startOffs, int endItemNo, int endOffs, bool invert);

    // ---- Hyperlink and checkpoint positions (viewer/fmxCQXFData.JumpPoints.cpp) ----

    /// The item of this document whose hyperlink number is `id`; -1 when none.
    int GetJumpPointItemNo(int id);
    /// The transformed top of that item's first record; -1 when none.
    float GetJumpPointY(int id);
    /// The document (this or a nested one) and item of hyperlink `id`; null and -1 when none.
    void GetJumpPointLocation(int id, TCustomQXFormattedData*& qxData, int& itemNo);
    /// Where a checkpoint is: its item's first record, or the document's end for the pending one. Raises
    /// for a null checkpoint or an unformatted item.
    void GetCheckpointXY(TQXCPInfo* checkpoint, float& x, float& y);
    float GetCheckpointYEx(TQXCPInfo* checkpoint);

    // ---- Dragging and the drop caret (viewer/fmxCQXFData.DragDrop.cpp) ----

    /// Starts a platform drag of the selection: the bitmap of a single selected raster picture, else the
    /// selected text. False where the host cannot drag.
    bool DoDrag();

    /// Places the drop caret at a client point and scrolls it into view.
    void SetDragDropCaretTo(float x, float y);
    /// Places the drop caret at an item position of this document; nothing without a caret record.
    void SetDragDropCaret(int itemNo, int offs);
    /// Shows the caret rectangle in root screen coordinates; any document hands it to the one that holds it.
    void DrawDragDropCaret(fw::TCanvas* canvas, bool recursive);
    /// Hides the caret; the editor answers it.
    virtual void RemoveDragDropCaret() { }

    // ---- Touch selection handles (viewer/fmxCQXFData.SelectionHandles.cpp) ----

    /// Draws the self-drawn selection handles when they belong to this document; on the main canvas of an
    /// in-place editor only the ends whose records lie in `firstDLine..lastDLine`.
    void PaintSelectionHandles(
        TQXFMXCanvas& qxCanvas, float xShift, float yShift, bool inplaceOnMainCanvas, int firstDLine, int lastDLine);

    // ---- Protection (viewer/fmxCQXFData.Protection.cpp) ----

    /// The text style (of a text item) or the associated text style (of another item) protects with `option`;
    /// an item that cannot be deleted counts as delete-protected.
    bool IsProtected(int itemNo, TQXProtectOption option);
    /// Paragraph style `paraNo` has `option`.
    bool IsParaProtected(int paraNo, TQXParaOption option);
    /// The item's paragraph is read-only.
    bool IsItemParaProtected(int itemNo);
    /// Text may be inserted at the item position: the paragraph is not read-only, the item is not modify-
    /// protected inside, and no two items that stick together are parted.
    bool CanInsertHere(int itemNo, int offs);

    // ---- Scrolling hooks, rubber-band drawing, item coordinates (fmxCQXFData.Scrolling.cpp) ----

    virtual void AfterVScroll();
    virtual void AfterHScroll() { }
    virtual void DoOnSelection(bool caretAtTheEnd);
    virtual TCPEventKind GetCPEventKind();
    virtual void ShowRectangle(float left, float top, float width, float height);
    void AssignXorDrawing(const TQXXorDrawingEvent& handler, TQXFMXCanvas* qxCanvas);
    void UnAssignXorDrawing(const TQXXorDrawingEvent& handler, TQXFMXCanvas* qxCanvas);
    bool UsingThisXorDrawing(const TQXXorDrawingEvent& handler) const;
    bool ClearXorDrawing(TQXFMXCanvas* qxCanvas);
    void XorDrawingEx(float x, float y, TQXFMXCanvas* qxCanvas);
    void DoXorDrawing(TQXFMXCanvas* qxCanvas);
    /// Shows the rubber-band image as an overlay, or hides it by repainting the document.
    virtual void XorDrawing(TQXFMXCanvas* qxCanvas);
    /// Calls the registered drawing on `qxCanvas`; `postPaint` when it is drawn again over a repaint.
    void DrawXorOverlay(TQXFMXCanvas& qxCanvas, bool postPaint);
    bool GetItemCoords(int itemNo, float& left, float& top);
    bool GetItemClientCoords(int itemNo, float& left, float& top);
    bool GetItemCoordsAbsRoot(int itemNo, int part, bool allowFloating, fw::TRectF& r);
    bool ClearSoftPageBreaks();

    // ---- Printing (printing/fmxCQXFData.Printing.cpp) ----

    /// Puts the breaks of a paginated copy of this document into the soft page break list, one for every page
    /// from the second; the copy must print this document.
    void AssignSoftPageBreaks(TCustomMultiPagePtblQXData& pages);
    void AssignSoftPageBreak(TCustomMultiPagePtblQXData& pages, int pageNo);
    /// Gives the items of records `firstDrawItemNo..lastDrawItemNo` whose width depends on the page their width
    /// for page `pageNo` of `pageCount`; `firstItemPart` is the 0-based part that opens the page, or -1.
    void AdjustItemsPrintingWidth(int firstDrawItemNo, int lastDrawItemNo, int firstItemPart, int pageNo, int pageCount,
        const TQXScreenAndDevice* sad);
    void AdjustAllItemsPrintingWidth(int pageNo, int pageCount, const TQXScreenAndDevice* sad);
    /// The item with a selection of its own inside (a table with selected cells), or null.
    TCustomQXItemInfo* PartialSelectedItem() const { return PointerState().PartialSelectedItem.Get(); }

protected:
    void Init() override;
    void Dispose() override;

    TCustomQXItemInfo* CaptureMouseItem() const { return PointerState().CaptureMouseItem.Get(); }
    TCustomQXItemInfo* ActiveItem() const { return PointerState().ActiveItem.Get(); }

    /// Null until `Pointer` is first called.
    std::unique_ptr<TQXPointerState> FPointer;
    std::int32_t FSelStartNo = -1;
    std::int32_t FSelEndNo = -1;
    std::int32_t FSelStartOffs = 0;
    std::int32_t FSelEndOffs = 0;
    /// At a press that starts a selection: whole lines from the line-select margin, or the selecting state of
    /// the style sheet's selection mode; `px`, `py` is the document point of the press.
    void StartSelectingByMode(fw::TShiftState shift, float px, float py);
    // Steps of a mouse release (viewer/fmxCQXFData.Mouse.cpp). Each answers false when a handler freed the
    // document meanwhile; `hOffs` and `vOffs` are the scroll offsets at the release, `px`, `py` document points.
    /// Settles the selection that the release made and tells the handlers of it.
    bool AnnounceMouseSelection();
    /// Collapses the selection to the point, unless (with `keepWhenInside`) the point lies inside it.
    bool CollapseSelectionToPoint(float px, float py, bool keepWhenInside);
    /// Ends a selection that the mouse was making, or moves the caret that follows the mouse.
    bool FinishMouseSelection(fw::TMouseButton button, float x, float y, float hOffs, float vOffs);
    /// Hands the release to the item under the mouse; `itemNo` is that item, or -1 when there is none or
    /// the host's handling moved or removed it.
    bool ReleaseOverHotItem(fw::TMouseButton button, fw::TShiftState shift, float px, float py, int& itemNo);
    /// Gives the clicked item the focus where the control navigates by tabs and the item takes it.
    bool FocusClickedItem(int itemNo);
    /// The host's mouse-up and right-click events.
    bool RaiseMouseUpEvents(fw::TMouseButton button, fw::TShiftState shift, int itemNo, float x, float y);
    /// Sets the selection from item positions; `preferLineBeginning` puts a position between two lines on the
    /// lower one.
    void ApplySelectionBounds(
        int startItemNo, int startItemOffs, int endItemNo, int endItemOffs, bool preferLineBeginning);
    /// A stored search result in a document nested in this one: searches on from there, through the following
    /// nested documents and up the parents. True when that found a match; otherwise `skipItemNo` is the item
    /// of this document after (before) which the search goes on, or stays -1.
    bool ResumeInNested(bool down, bool matchCase, bool wholeWord, bool multiItem, bool smartStart, bool fromStored,
        const TQXUnicodeString& str, int& skipItemNo);
    /// What a pass that measures and lays out the items (which meanwhile do not change) knows of them. The
    /// pass keeps it on its own stack, so that a document holds no more than a pointer to it between passes.
    struct TQXItemsInPass {
        /// Whether hidden text is shown (0 or 1), so that hidden-item tests do not ask up to the root each
        /// time; -1 until the items are laid out.
        std::int8_t ShowHiddenText = -1;
        /// Of each item, two bits to a question: 0 not asked yet, 1 no, 2 yes. The lowest pair says whether
        /// it is hidden, the next whether it starts a line and the next whether it starts a paragraph once
        /// hidden items are left out (`IsFromNewLineEx`, `IsParaStartEx`). The pass asks again and again of
        /// an item and its neighbours.
        std::vector<std::uint8_t> Known;
    };
    /// The knowledge of the pass that runs on this document; null outside a pass.
    TQXItemsInPass* FItemsInPass = nullptr;
    /// The byte of `TQXItemsInPass::Known` for item `itemNo`; null outside a pass or for an item it does not
    /// cover. Defined here so that the hidden-item tests of a pass take it in place.
    std::uint8_t* KnownInPass(int itemNo) const
    {
        if (!FItemsInPass || itemNo < 0 || std::size_t(itemNo) >= FItemsInPass->Known.size())
            return nullptr;
        return &FItemsInPass->Known[std::size_t(itemNo)];
    }

    /// What a partial pass laid out, and where the control is to be painted again (client coordinates).
    struct TQXPartialPassResult {
        int FirstItemNo = 0;
        int LastItemNo = -1;
        fw::TRectF RepaintRect;
    };
    /// The partial pass of `FormatParasExact` on a canvas whose transform is set, without its events.
    TQXPartialPassResult RunPartialPass(TQXFMXCanvas& canvas, int startDrawItemNo, int endDrawItemNo, int itemsInserted,
        bool noCaching, bool thisLevelOnly);

    // The steps of `Format_` (fmxCQXFData.Format.cpp), over the state of their pass.
    struct TQXFormatPass;
    /// Makes the canvas to measure on when none was given; false, with the pass closed, when there is none.
    bool OpenFormatCanvas(TQXFormatPass& pass);
    /// Frees the font cache made for the pass, once.
    void ReleaseFormatCache(TQXFormatPass& pass);
    /// Ends the pass: tells the document and its host, and gives back the canvas.
    void CloseFormatPass(TQXFormatPass& pass);
    /// Keeps the selection and the top item of the view, to come back to after a resize.
    void KeepViewBeforeFormat(TQXFormatPass& pass);
    /// Sets the document and text widths for the client area; true when the items must be laid out again.
    bool SetFormatWidths(TQXFormatPass& pass);
    /// Lays out the items of the pass and measures the document's height.
    void FormatItems(TQXFormatPass& pass, TQXStyle& style);
    /// Gives the document area its new size, and formats once more when that brought or took scroll bars.
    void FitDocumentArea(TQXFormatPass& pass);
    /// Scrolls back to the kept top item, places nested controls and restores the kept selection.
    void RestoreViewAfterFormat(TQXFormatPass& pass);
    // The steps of a width change (fmxCQXFData.WidthChange.cpp).
    bool FLinesOfEarlierWidth = false;
    /// The minimal width of the items made the document wider than its client area at the last pass.
    bool FMinWidthRules = false;
    /// After the last paragraph of an earlier width is laid out: a full pass when the items need more
    /// width than the client area gives.
    void CheckMinWidthAfterLayout();
    float FViewTopBeforeFormat = 0; ///< The scroll position when a resize pass began.
    /// Whether a pass may lay out the paragraphs around the view alone; `widthChangeOnly` when the pass
    /// follows a resize and nothing else.
    bool CanKeepLinesForLater(bool widthChangeOnly);
    /// Lays out the paragraphs around the view for the new width, on `canvas`, and keeps the others' lines.
    void FormatAroundView(TQXFMXCanvas& canvas);
    /// Lays out the paragraphs among records `first..last` that hold lines of an earlier width, on `canvas`,
    /// stopping after about `maxRecords` records; raises the formatting events of each run laid out. Answers
    /// the number of records laid out.
    int LayOutParasOfEarlierWidth(TQXFMXCanvas& canvas, int first, int last, int maxRecords);
    /// As `LayOutParasOfEarlierWidth` on a canvas of its own, keeping the view's top line and the selection.
    int LayOutKeepingView(int first, int last, int maxRecords);

    /// The shared state of the steps that place one item (`FormatLine` and the steps of the wrap, line-start
    /// and floating-box files).
    struct TQXFormatLineState {
        TCustomQXItemInfo* Item = nullptr;
        TCustomQXParaInfo* Para = nullptr;
        TQXFMXCanvas* Canvas = nullptr;
        TQXScreenAndDevice* Sad = nullptr;
        TQXFormatParams* Params = nullptr;
        int ItemNo = -1;
        float Y = 0; ///< Top of the record being placed.
        float ExtraSpaceBelowLine = 0; ///< Returned by finishing the previous line.
        bool StartsLine = false; ///< The item starts a line, hidden items left out.
        int TextStyleNo = -1; ///< The actual text style of a text item.
        bool RightToLeft = false; ///< A text item is measured right to left.
    };

    // Steps of placing one item (fmxCQXFData.Format.cpp).
    void OnNonText(TQXFormatLineState& state, fw::Owned<TQXDrawLineInfo> dli);
    /// The size of a non-text record and where it stands against the baseline (fmxCQXFData.Format.cpp).
    struct TQXNonTextBox;
    /// The item's size for the current width and device, and what it adds before itself.
    TQXNonTextBox MeasureNonText(TQXFormatLineState& state, TQXDrawLineInfo& dli, bool floating);
    /// How far the item is raised: by its associated text style, or by its own vertical shift.
    float NonTextShift(TQXFormatLineState& state, float height);
    /// The item's height above the baseline, as its vertical alignment says.
    void AlignNonTextVertically(TQXFormatLineState& state, TQXNonTextBox& box);
    /// Starts a new line with the record, or puts the record on the current one, and grows the line.
    void PlaceNonTextOnLine(TQXFormatLineState& state, TQXDrawLineInfo& dli, const TQXNonTextBox& box, bool newLine);
    /// The width of a tab placed at its record's left edge; right, centre and decimal tabs wait to be resolved.
    float ResolvePlacedTab(TQXFormatLineState& state, TQXDrawLineInfo& dli);
    void FormatFullLineItem(TQXFormatLineState& state);
    void FormatEmptyTextItem(TQXFormatLineState& state);
    /// Whether a non-text item or a wide empty text item of `width` must go to a new line.
    bool DoesNotFitOnLine(TQXFormatLineState& state, float width);
    void AdjustLineHeight(TQXFormatLineState& state, float h);
    // Steps of a new line (fmxCQXFData.LineStart.cpp).
    void OnStartNewLine(TQXFormatLineState& state, bool wrapping);
    /// The end of a line that wraps: its trailing space takes no room and a soft hyphen shows.
    void EndWrappedLine(TQXFormatLineState& state);
    void AdjustLineWidthForFloating(TQXFormatLineState& state);
    /// At the start of a new line of the text item of a pass that may keep old lines, the line above being
    /// finished: whether an old line starts at item offset `offs` too, in which case the old lines from there
    /// on are kept (fmxCQXFData.Reformat.cpp).
    bool TakeOldLines(TQXFormatLineState& state, int offs);
    // Breaking text into lines (fmxCQXFData.Wrap.cpp).
    void FormatTextItem(TQXFormatLineState& state, const TQXUnicodeString& origText);
    /// The state of breaking one text item into lines, and its steps.
    struct TQXTextWrap;
    /// Adds the record of `length` characters of the current text item from offset `offs`, `width` wide;
    /// `entry` is the font cache's entry of the item's text style.
    void AddTextDrawItem(
        TQXFormatLineState& state, const TQXFontInfoCacheItem& entry, int offs, int length, float width, bool newLine);
    /// Whether the line may break before item `itemNo` (it does not continue the word of the text before).
    bool AllowSplitBefore(TQXFormatLineState& state);
    bool NextItemsCanBePlacedOnThisLine(TQXFormatLineState& state, float curDrawItemWidth);
    void GetWrapPlaceAfterItem(int& itemNo, int& offs);
    /// As `GetWrapPlaceAfterItem`, remembering the answer for the items of the same word.
    void GetWrapPlaceAfterItemInPass(TQXFormatParams& params, int& itemNo, int& offs);

    /// The state of finishing one line (fmxCQXFData.FinishLines.cpp).
    struct TQXFinishLineState;
    // Steps of finishing a line; each takes the index of the line's last record.
    void CalculateAlignments(TQXFinishLineState& state, TQXAlignment& alignment, TQXAlignment& defaultAlignment);
    float CalculateDX(TQXFinishLineState& state, TQXAlignment alignment, const TQXDrawLineInfo& dli);
    void JustifyLine(TQXFinishLineState& state, int lastDrawItemNo, float dx, float defaultDX);
    float ProcessVAlign(TQXFinishLineState& state, int lastDrawItem);
    void ProcessLineSpacing(TQXFinishLineState& state, int lastDrawItemNo);
    void ProcessFloating(TQXFinishLineState& state, int lastDrawItem);
    bool RearrangeLineEx(TQXFinishLineState& state, int lastDrawItemNo);
    void RearrangeMarker(TQXFinishLineState& state, int firstDrawItem, int lastDrawItem);
    bool GetDrawItemBiDi(
        int drawItemNo, int lastDrawItemNo, TQXBiDiMode defBiDi, TQXBiDiMode& start, TQXBiDiMode& ending);
    TQXBiDiMode GetNextBiDi(int drawItemNo, int lastDrawItemNo);

    /// The extent of a whole paragraph's records, for painting its background when the view starts in its
    /// middle; kept until the records change (`TQXDrawLines::Generation`).
    struct TQXParaExtent {
        int LastDrawItemNo = -1;
        float Top = 0; ///< Less the extra space above.
        float Bottom = 0; ///< With the extra space below.
        float MaxWidth = 0;
        float Left = 0; ///< The records' own left and right edges.
        float Right = 0;
    };
    struct TQXParaExtentCache {
        std::uint64_t Generation = ~std::uint64_t(0);
        std::unordered_map<int, TQXParaExtent> ByFirstDrawItemNo;
    };
    /// The tops of `GetTransformedYCoords` and what they were built from.
    struct TQXYCoordsCache {
        std::uint64_t Generation = ~std::uint64_t(0);
        float DocumentHeight = 0;
        TQXDocRotation Rotation = qxrotNone;
        TQXVerticalAlign VerticalAlign = qxveraTop;
        fw::Owned<TQXFMXCoordList> Tops;
    };
    /// What the least width of a whole root document was measured for. Items and layouts are those of the
    /// calling thread: an edit anywhere (a cell's included) changes an item list or a list of records.
    struct TQXMinWidthKey {
        std::int32_t PpixScreen = 0;
        std::int32_t PpiyScreen = 0;
        std::int32_t PpixDevice = 0;
        std::int32_t PpiyDevice = 0;
        std::int32_t PpiDocument = 0;
        TQXCanvasMeasureKey Canvas;
        float PixelsPerInch = 0;
        TQXOptions Options;
        bool WordWrap = false;
        TQXBiDiMode BiDiMode = qxbdUnspecified;
        int LeftMargin = 0;
        int RightMargin = 0;
        const TQXStyle* Style = nullptr;
        int ItemCount = 0;
        bool FirstParaAborted = false;
        std::uint64_t ItemChanges = 0; ///< `TQXItemList::ThreadChanges`.
        std::uint64_t LayoutChanges = 0; ///< `TQXDrawLines::ThreadChanges`.
        bool operator==(const TQXMinWidthKey&) const = default;
    };
    TQXMinWidthKey MinWidthKeyOf(const TQXScreenAndDevice& sad, TQXFMXCanvas& canvas);
    /// The least width that the last full pass of a root document measured, and for what, as it stood
    /// when that pass ended.
    struct TQXKeptMinWidth {
        TQXMinWidthKey Key;
        float Width = 0;
    };
    /// What a document needs only once it is painted by paragraphs, laid out in reversed line order,
    /// reformatted after an edit, given soft page breaks or, as a root, formatted again at another width. A
    /// document that never is (most cells of a long table) does without it.
    struct TQXOnDemandState {
        TQXParaExtentCache ParaExtents;
        TQXYCoordsCache YCoords;
        /// The edit that the next partial pass follows, set by `FormatParasAfterEdit` for its pass alone.
        std::optional<TQXTextEdit> TextEdit;
        std::optional<TQXKeptMinWidth> MinWidth;
        fw::Owned<TQXSoftPageBreakList> SoftPageBreaks; ///< Shown on screen.
    };
    /// Null until `OnDemand` is first called.
    std::unique_ptr<TQXOnDemandState> FOnDemand;
    /// The on-demand state, made on first use.
    TQXOnDemandState& OnDemand();
    /// The soft page breaks shown on screen; null for none.
    TQXSoftPageBreakList* ShownSoftPageBreaks() const { return FOnDemand ? FOnDemand->SoftPageBreaks.get() : nullptr; }
    /// The extent of the paragraph whose records start at `paraStart` (a paragraph start).
    const TQXParaExtent& GetParaExtent(int paraStart);

    // The writers of the copies: each writes its one format on a clipboard prepared by the caller and
    // answers whether it put it (viewer/fmxCQXFData.Copying.cpp).
    bool CopyQXF_(fw::TAlphaColor color, TQXBackgroundProperties* background);
    bool CopyRTF_(fw::TAlphaColor color, TQXBackgroundProperties* background);
    bool CopyTextW_();
    bool CopyTextA_();
    bool CopyMarkdown_();
    bool CopyImage_();
    bool CopyImageAsMime_();
    /// The chosen nested document, when it is another document than this one.
    TCustomQXFormattedData* ChosenForCopying();
    /// The one item that normalised item bounds cover wholly, or -1.
    int DoGetSingleSelectedItem(int startNo, int startOffs, int endNo, int endOffs);

    // Routines of the painting pass (fmxCQXFData.Paint.cpp).
    /// The pass's settings that follow from the document: control, colours, resolution, margins.
    void InitPaintPass(TQXPaintPassState& pass);
    /// The clip and the shifts from document to canvas, from the caller's clip in control coordinates.
    void PlacePaintClip(TQXPaintPassState& pass, fw::TRectF clipRect);
    /// The draw states of the control and the selection's fill.
    void SetPaintDrawStates(TQXPaintPassState& pass);
    /// The first and last records to paint and the paragraph style of the first; false when there are none.
    bool ChoosePaintedRecords(TQXPaintPassState& pass, bool strictTop);
    /// Paragraph backgrounds, floating boxes anchored above the first painted record and text backgrounds.
    void DrawUnderRecords(TQXPaintPassState& pass);
    /// The records with their page breaks, checkpoints and hyperlink marks; place holders only note that
    /// they are to be painted.
    void DrawRecords(TQXPaintPassState& pass, TQXOptions options, float controlWidth);
    /// The place holders that show, over the other records up to `lastDLine`.
    void DrawPlaceholders(TQXPaintPassState& pass, int lastDLine);
    /// The checkpoint after the last item, when the painted records reach that item.
    void DrawCheckpointAtTheEnd(TQXPaintPassState& pass, float controlWidth);
    float GetDItemTop(const TQXPaintPassState& pass, int i);
    void GetLineVerticalBounds(const TQXPaintPassState& pass, int first, float& lineTopY, float& lineBottomY);
    float GetLineTopY(const TQXPaintPassState& pass, int i);
    void AdjustFirstDLine(TQXPaintPassState& pass);
    void DrawTransparentSelectionRect(TQXPaintPassState& pass, const fw::TRectF& r);
    void DrawParagraphsBacks(TQXPaintPassState& pass);
    /// The walk of `DrawParagraphsBacks` over the records (fmxCQXFData.Paint.cpp).
    struct TQXParaBackWalk;
    /// Takes the extent of the paragraph starting at record `i`, above the view, from the kept extents;
    /// false when its records reach past the painted range.
    bool TakeParaExtent(TQXPaintPassState& pass, TQXParaBackWalk& walk, int i);
    /// Takes the records of the paragraph starting at record `i` into its rectangle.
    void TakeParaRecords(TQXPaintPassState& pass, TQXParaBackWalk& walk, int i);
    void DrawParaBackAndBorder(TQXPaintPassState& pass, const TQXParaBackWalk& walk, int paraNo);
    void DrawTextBacks(TQXPaintPassState& pass);
    /// The soft page breaks of the painted records, as lines above the lines they begin.
    void DrawSoftPageBreaks(TQXPaintPassState& pass);
    void DrawNonText(TQXPaintPassState& pass, bool allowDrawFloatLines, int i, int paraNo);
    /// Paints a translucent paragraph colour for output: composed with the background under it into a
    /// bitmap of `r`, drawn at `r`.
    void PrintParaBack(TQXPaintPassState& pass, fw::TRectF r, int itemNo);
    /// Paints item `item` of draw item `dItemNo` for output at (x, y) through a bitmap of its image size,
    /// filled with the item's own colour or with what lies under it, into which the item prints itself.
    void PrintItemAsBitmap(
        TQXPaintPassState& pass, float x, float y, int dItemNo, TCustomQXItemInfo& item, TQXItemDrawStates drawState);
    // Routines of the painting pass that paint text (fmxCQXFData.PaintText.cpp).
    void DrawTextItem(TQXPaintPassState& pass, int i, int paraNo);
    void DrawText(TQXPaintPassState& pass, float x, float y, float w, int offs, int dItemNo, int styleNo,
        const TQXUnicodeString& s, bool isStart, bool isEnd, bool selected, bool sbAdded, int index1, int index2);
    void DrawParaMark(TQXPaintPassState& pass, int drawItemNo, int paraNo, bool after);
    void DrawParaAttrs(TQXPaintPassState& pass, float left, float top, float textY, fw::TSizeF sz,
        const TCustomQXParaInfo& paraStyle, bool paraBreak, TQXBiDiMode biDiMode, bool after, int drawItemNo);
    void DrawWordPainters(TQXPaintPassState& pass);
};

} // namespace folian
