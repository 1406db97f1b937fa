#pragma once

// The cell editor: the editor control that a table places over a cell while the cell is edited, and its
// document. It takes its geometry, rotation, background and vertical alignment from the cell, never
// scrolls itself (unless `NormalScrolling`), asks the editor that holds the table about read-only state
// and change permission, passes an undo request with nothing to undo to that editor, turns caret moves
// past its edges into moves to neighbouring cells, and raises its events on the root control.
//
// Life. The table makes the editor from `QXTableInplaceEditClass` (owner null), binds it to one cell
// (`SetCell`) and frees it with `DestroyInplace`. Whatever would free the editor from inside one of its
// own handlers (moving to another cell, starting a cell selection by keys or by the mouse) is posted to the
// editor itself as a deferred message and done once the handler has returned; messages still queued for
// a freed editor are dropped. Handing the content back to the cell (`InplaceDeleted`) runs in `Dispose`,
// while the editor is still whole, never in the destructor.
//
// The table's side of the cell editor is in fmxQXTable.Inplace.cpp.
//
//   fmxQXTableInplaceEdit.cpp          construction, binding, read-only state, changes, undo, tear-down
//   fmxQXTableInplaceEdit.Input.cpp    keys, caret leaving the cell, mouse, events posted to the root
//   fmxQXTableInplaceEdit.Data.cpp     the editor's document

#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.h"

#include <cstdint>
#include <optional>

namespace folian {

class TQXTableCellData;
class TQXTableInplaceEdit;
class TQXTableItemInfo;

/// The deferred messages that a cell editor registers for itself.
inline constexpr std::uint32_t QXWM_MOVEEDITOR = 1034; ///< WParam: a `TQXCellDirection`.
inline constexpr std::uint32_t QXWM_INPLACEUNDO = 1035; ///< Undo the step just handed back to the editor.
inline constexpr std::uint32_t QXWM_INPLACEREDO = 1036; ///< Redo it.
inline constexpr std::uint32_t QXWM_EXPANDSEL = 1042; ///< WParam: the arrow key code 37 .. 40.
inline constexpr std::uint32_t QXWM_SELFDESTROY = 1043; ///< A mouse selection left the cell.

/// A change in the cell editor, reported to its table.
using TQXTableInplaceChangeEvent = fw::Event<void(TCustomFolianEdit* sender, bool clearRedo)>;

/// The document of a cell editor. Its source document is the edited cell, whose place in the document tree,
/// rotation, line order, soft page breaks and backgrounds it answers with.
class TQXTableInplaceQXData : public TQXEditQXData {
    FW_CLASS(TQXTableInplaceQXData, TQXEditQXData)

public:
    explicit TQXTableInplaceQXData(TCustomFolian* editor);

    /// Set whenever the document's area size is set; read and cleared by the editor's `resized`.
    bool resized = false;
    /// The document is painted on the main control's canvas: its offsets include the cell's position and
    /// padding, and it sets up no transformation of its own. Nothing in the library sets it.
    bool DrawOnParentMode = false;
    /// Vertical placement of rotated content.
    TQXVerticalAlign VAlignment = qxveraTop;

    /// The editor control, when it is a cell editor.
    TQXTableInplaceEdit* InplaceEditor() const;
    /// The edited cell; null before `SetCell` and once the cell is gone.
    TQXTableCellData* Cell() const;

    bool CanLoadLayout() override { return false; }
    /// The edited cell.
    TCustomQXData* GetSourceQXData() override;
    void GetParentInfo(int& parentItemNo, fw::Owned<TQXStoreSubQXData>& location) override;
    TCustomQXData* GetAbsoluteParentData() override;
    TCustomQXData* GetAbsoluteRootData() override;
    TQXDocRotation GetRotation() override;
    bool UseVerticalFonts() override;
    TQXSoftPageBreakList* GetSoftPageBreaks() override;
    /// The cell's origin less the table's paddings.
    void GetOriginEx(float& left, float& top) override;
    /// With really vertical text the height; otherwise the width.
    float GetAreaWidthRot() override;
    float GetWidthRot() override;
    float GetHeightRot() override;
    /// The cell's width and height.
    void GetPrerotatedSize(float& width, float& height) override;
    /// Sets `resized` after the viewer document's handling.
    void SetDocumentAreaSize(float width, float height, bool updateH, bool allowEvents) override;
    TQXVerticalAlign GetVerticalAlign() override { return VAlignment; }
    /// Unless the editor scrolls normally, the absolute root shows the rectangle, so that the main control
    /// scrolls to the caret.
    void ShowRectangle(float left, float top, float width, float height) override;
    float GetHOffs() override;
    float GetVOffs() override;
    /// The cell's background properties while the cell has some and is not shown as wholly selected;
    /// otherwise the editor's own.
    TQXBackgroundProperties* GetBackground() override;
    /// Nothing: the table draws the cell's background.
    void DrawBackground(TQXFMXCanvas& qxCanvas, TQXGraphicInterface& graphicInterface, bool allowThumbnails,
        bool printing, fw::TRectF rect, fw::TPointF origin) override;
    /// Around the painting the absolute root's transformation (unless `DrawOnParentMode`); after it, a
    /// semi-transparent selection over a wholly selected cell.
    void PaintTo(TQXFMXCanvas& qxCanvas, fw::TRectF clipRect, bool strictTop, bool strictBottom,
        bool inplaceOnMainCanvas, bool printMode, bool useWordPainters, float extraXOffs, float extraYOffs,
        int minDItemNo, int maxDItemNo, TQXPaintItemPart* minItemPart, TQXPaintItemPart* maxItemPart, bool forMetafile,
        bool noMetafiles) override;
    /// Reversed line order (the cell option `qxtcoReverseLineOrder`) mirrors lines within the document.
    float GetTransformedY(float y, float lineTopY, float lineBottomY) override;
    bool IsLineOrderReversed() override;
    void GetItemBackground(int itemNo, fw::TRectF r, bool makeImageRect, fw::TAlphaColor& color,
        fw::Owned<TQXRasterGraphicFM>& bmp, bool& useBitmap, TQXGraphicInterface& graphicInterface,
        bool allowThumbnails, bool printing, int localPageNo) override;
    TQXUnicodeString GetItemHint(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& upperHint) override;
    /// The table.
    TCustomQXItemInfo* GetOwnerItem() override;
    /// Posted to the root control as its double-click event.
    void DoQXDblClick(const TQXUnicodeString& clickedWord, int styleNo) override;
    /// Asks the table's document to build its jumps, which reaches this document through the table.
    int BuildJumpsInfo(bool ignoreReadOnly) override;
    /// The table's document's jumps, then this document's.
    void ClearJumpsInfo() override;
    /// This document's own jumps, also in a read-only editor; the number built.
    int ReallyBuildJumpsInfo();

protected:
    /// The cell keeps it, to take it back when its items go home.
    void LineToTypeInGiven(TCustomQXItemInfo& line) override;
};

/// The editor placed over a table cell.
class TQXTableInplaceEdit : public TFolianEdit {
    FW_CLASS(TQXTableInplaceEdit, TFolianEdit)

public:
    /// Hidden, neither a root control nor a root editor, without scrolling of its own.
    explicit TQXTableInplaceEdit(fw::TComponent* owner = nullptr);
    ~TQXTableInplaceEdit() override;

    // ---- Fields ----

    /// When true the editor scrolls itself vertically and shows rectangles the ordinary way; when false it
    /// never scrolls, and showing a rectangle scrolls the root control. Nothing in the library sets it.
    bool NormalScrolling = false;
    /// The change notification to the table (`InplaceEditorChange`).
    TQXTableInplaceChangeEvent FOnChangeEx;
    /// An edit was allowed and the table has not heard of its change yet: a host's handler closed the editor
    /// in the middle of it, and the table lays the cell out again as the editor closes.
    bool FChangeUnreported = false;
    /// The table's background shows through the cell: the editor then needs full redraws.
    bool FTransparent = false;

    /// The document that holds the table; null before `SetParentQXData` or once it is gone.
    TCustomQXFormattedData* ParentQXData() const { return FQXData.Get(); }
    TQXTableItemInfo* Table() const { return FTable.Get(); }
    TQXTableCellData* Cell() const { return FCell.Get(); }
    int Row() const { return FRow; }
    int Col() const { return FCol; }
    /// The table's index in its document, found again when the document changed since `SetCell`; -1 once
    /// the table is not there.
    int TableItemNo();
    /// The editor is closing because its document is cleared or the table leaves it.
    bool Clearing() const { return FClearing; }

    // ---- Binding (fmxQXTableInplaceEdit.cpp) ----

    /// Binds the editor to cell (row, col) of `table`; the paddings are in standard pixels. Undo records
    /// made in the cell refer to the main document.
    void SetCell(int row, int col, TQXTableItemInfo* table, TQXPixelLength cellHPadding, TQXPixelLength cellVPadding);
    /// Margins: left and right `cellHPadding`, top and bottom `cellVPadding`; swapped for vertical text.
    void SetCellPaddings(TQXPixelLength cellHPadding, TQXPixelLength cellVPadding);
    /// The document's `VAlignment` follows the cell's when the cell is rotated, else top.
    void UpdateVerticalAlignment();
    /// Takes the options (without `qxoClientTextWidth`) and the style sheet of `aQXData`.
    virtual void SetParentQXData(TCustomQXFormattedData* aQXData);
    /// From now on the destruction hands the content back without formatting and without restoring the focus.
    void SetClearingState() { FClearing = true; }
    /// Frees the editor (`Release`), handing the focus back to the parent editor when the focus was in one
    /// of them. Releasing unlinks the editor from its parent before the tear-down, so both are taken first.
    void Close();
    /// Whether the document's area size was set since the last call; clears the mark.
    bool resized();
    /// The scroll content fills the editor.
    void ForceRealignContent();
    /// The first editor up the chain of parent controls: the main editor or the outer cell editor.
    TCustomFolianEdit* GetParentEditor();
    /// `editor`, or the parent editor when null, takes the focus silently.
    void SetFocusToParent(TCustomFolianEdit* editor);

    // ---- Read-only state and changes: those of the main editor (fmxQXTableInplaceEdit.cpp) ----

    bool GetReadOnly() override;
    void SetReadOnly(bool value) override;
    bool BeforeChange(bool fromOutside) override;
    TQXRTFReaderProperties* GetRTFReadProperties() override;
    bool DocParametersAssigned() override;
    /// The editor's change handling, then `FOnChangeEx`.
    void DoChange(bool clearRedo) override;
    /// In the editor while it has something to undo; otherwise in the control that shows the table.
    void Undo() override;
    void Redo() override;
    /// Into the table's editor: the table's `MergeInplaceHistory`.
    void MergeHistoryIntoParent(bool redo) override;

    // ---- The viewer's hooks (fmxQXTableInplaceEdit.cpp) ----

    /// Only with `NormalScrolling`.
    void SetVPos(float y, bool redraw) override;
    /// Never.
    void SetHPos(float /*x*/) override { }
    bool RequiresFullRedraw() override { return FTransparent; }
    void InplaceRedrawing(bool refresh) override;

    // ---- Keys and the caret leaving the cell (fmxQXTableInplaceEdit.Input.cpp) ----

    /// Tab and Shift+Tab move to the next or previous cell; Ctrl+Tab types a tab character.
    void KeyDown(std::uint16_t& key, fw::WideChar& keyChar, fw::TShiftState shift) override;
    /// Without Shift the editor moves to the neighbouring cell; with Shift and an arrow a cell selection
    /// starts. `OnCaretGetOut` is not raised.
    void DoCaretGetout(TQXGetOutDirection direction, bool shift) override;

    // ---- Mouse (fmxQXTableInplaceEdit.Input.cpp) ----

    /// The text selection in the cell and the table's cell selection start together; which one grows
    /// depends on where the mouse goes.
    void MouseDown(fw::TMouseButton button, fw::TShiftState shift, float x, float y) override;
    /// While the left button selects, the table's control sees the move too.
    void MouseMove(fw::TShiftState shift, float x, float y) override;
    /// Ends a cell selection that left the cell, which closes the editor.
    void MouseUp(fw::TMouseButton button, fw::TShiftState shift, float x, float y) override;
    /// From the editor's client coordinates to those of the control that shows the table.
    void ConvertCoordToParentEditor(float& x, float& y);
    bool HasMouseCapture();
    void CaptureMouseInput();
    void ReleaseMouseInput();
    /// Shows (or stops showing) the whole cell as selected.
    void SelectCompletely(bool select);

    // ---- Events raised on the root control (fmxQXTableInplaceEdit.Input.cpp) ----

    void Click() override;
    void DragEnd() override;
    void DragDrop(const fw::TDragObject& data, fw::TPointF point) override;
    void LongTap(fw::TPointF p) override;

    // ---- Deferred messages (fmxQXTableInplaceEdit.Input.cpp, fmxQXTableInplaceEdit.cpp) ----

    /// Opens the neighbouring cell in the direction of WParam, or puts the caret beside the table.
    void WMMoveEditor(TQXMessage& msg);
    /// Undoes (redoes) in the editor, with the main editor's read-only state cleared.
    void WMInplaceUndo(TQXMessage& msg);
    void WMInplaceRedo(TQXMessage& msg);
    /// Closes the editor and extends a keyboard cell selection from its cell by the arrow key in WParam.
    void WMExpandSel(TQXMessage& msg);
    /// Closes the editor at the end of a mouse selection that left the cell.
    void WMSelfDestroy(TQXMessage& msg);

protected:
    void Init() override;
    /// Hands the content back to the cell (`InplaceDeleted`) and closes nested cell editors first.
    void Dispose() override;
    fw::ClassRef<TFolianQXData> GetDataClass() override;
    /// Nothing: a cell editor has no data-binding document property.
    fw::Owned<TQXDocumentProperty> CreateDocumentProperty() override;

    /// No framework style: the cell editor is drawn as the cell.
    std::string DefaultStyleLookup() const override { return {}; }

private:
    friend class TQXTableInplaceQXData;
    friend class TQXTableItemInfo; // refreshes the background picture when it opens the editor

    /// Where the focus goes as the editor closes: the parent editor, when it or this editor has the focus.
    struct TFocusReturn {
        fw::Weak<TCustomFolianEdit> Parent;
        bool Focused = false;
    };
    TFocusReturn FocusReturn();

    /// The tear-down: nested editors close, the cell stops being chosen, the content goes back to the cell
    /// (`InplaceDeleted`) and the parent editor takes the focus back.
    void HandBack();
    TQXTableInplaceQXData* InplaceData() const;
    /// The editor control of the document that holds the table, when that document belongs to one.
    TCustomFolianEdit* MainEditor();
    TCustomFolian* ParentViewer();
    /// The control of the absolute root document, on which the editor's events are raised.
    TCustomFolian* RootViewer();
    void PostEvent(fw::Owned<fw::TObject> payload);
    void PostDblClick(const TQXUnicodeString& clickedWord, int styleNo);

    fw::Weak<TCustomQXFormattedData> FQXData;
    fw::Weak<TQXTableItemInfo> FTable;
    fw::Weak<TQXTableCellData> FCell;
    bool FClearing = false;
    /// The colour saved while the whole cell is shown as selected.
    fw::TAlphaColor FColor = 0;
    int FTableItemNo = -1;
    int FRow = -1;
    int FCol = -1;
    bool FDisposed = false;
    /// Taken by `Close` while the editor still had its parent.
    std::optional<TFocusReturn> FClosingFocus;
};

/// Every cell editor is made from this class; a host may put a subclass here.
inline fw::ClassRef<TQXTableInplaceEdit> QXTableInplaceEditClass = fw::ClassOf<TQXTableInplaceEdit>();

} // namespace folian
