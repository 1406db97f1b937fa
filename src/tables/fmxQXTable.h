#pragma once

// The table item: a full-line item of kind -60 that holds a grid of cells, each a formatted document of
// its own. The table owns its rows, a row its cells, a cell its items; positions covered by a merged cell
// hold null.
//
// The table is also the base of the report table: the virtual hooks below keep the behaviour given here
// (mostly none) so that a subclass can fill them.
//
// Headers of this unit:
//   fmxQXTableTypes.h            enumerations, sets, events and switches
//   fmxQXDataList.h              documents owned by an item and their list
//   fmxQXTable.Cell.h            the cell
//   fmxQXTable.Rows.h            rows, the grid and its structural primitives
//   fmxQXTable.h                 the table item and its small companions
//   fmxQXTable.Stream.h          the components that stream a table
//   fmxQXTableUndo.h             the undo records of tables
//
// Files of the table item, by the captions below:
//   fmxQXTable.cpp               construction, registration, grid access, properties, background
//   fmxQXTable.SubDocs.cpp       cells as sub-documents, the chosen cell, style housekeeping
//   fmxQXTable.Layout.cpp        column widths and row heights (what the layout's files share:
//                                fmxQXTable.LayoutSteps.h; what a cell editor's changes reuse: fmxQXTable.LayoutMemo.h)
//   fmxQXTable.MinWidth.cpp      what a pass reads of the cells, and the table's minimum width
//   fmxQXTable.FormattingCache.cpp  soft page breaks, the laid-out grid streamed and read back
//   fmxQXTable.Paint.cpp         drawing
//   fmxQXTable.Borders.cpp       borders
//   fmxQXTable.Colors.cpp        colours and backgrounds
//   fmxQXTable.Mouse.cpp         hit testing, mouse, keyboard and resizing
//   fmxQXTable.Selection.cpp     cell selection and focus
//   fmxQXTable.Inplace.cpp       the cell editor's side in the table (the editor: fmxQXTableInplaceEdit.h)
//   fmxQXTable.MultiCell.cpp     edits applied to many cells (the temporary editor in
//                                fmxQXTable.TemporalEditor.h)
//   fmxQXTable.Editing.cpp       the editor that holds the table, lines that cut no merged cell
//   fmxQXTable.Operations.cpp    structural editing operations
//   fmxQXTable.Setters.cpp       undoable property setters
//   fmxQXTable.Qxf.cpp           the native format
//   fmxQXTable.Generation.cpp    changes and copies made by a report that fills the table

#include "tables/fmxQXTable.Cell.h"
#include "tables/fmxQXTable.LayoutMemo.h"
#include "tables/fmxQXTable.Rows.h"
#include "tables/fmxQXTableTypes.h"

#include "editor/fmxQXUndo.h"
#include "foundation/fmxQXClasses.h"
#include "framework/controls/fwDragDrop.h"
#include "framework/controls/fwShapes.h"
#include "framework/core/fwScopeGuard.h"
#include "graphics/fmxQXBack.h"
#include "items/fmxQXItem.Rect.h"
#include "style/fmxQXStyle.h"

#include <array>
#include <memory>
#include <optional>

namespace fw {
class TFiler;
class TReader;
class TWriter;
} // namespace fw

namespace folian {

class TCustomFolianEdit;
class TQXEditQXData;
class TCustomQXParaInfo;
class TQXGraphicInterface;
class TQXTableInplaceEdit;
class TQXUndoModifyItemProps;
class TQXMarkdownSavingData;
class TQXTableItemInfo;

// --- Companions

/// The table's background: while the table is inserted, its setters go through the table's undo.
class TQXTableBackgroundProperties : public TQXUndoableBackgroundProperties {
    FW_CLASS(TQXTableBackgroundProperties, TQXUndoableBackgroundProperties)

public:
    explicit TQXTableBackgroundProperties(TQXTableItemInfo* table);

    TQXTableItemInfo* Table() const { return FTable; }
    /// The table has `qxtsInserted`.
    bool GetIsUndoableMode() const override;
    /// One change of a property by name: recorded in an editor document, else stored.
    void SetIntProperty(std::string_view propName, int value) override;

private:
    TQXTableItemInfo* FTable = nullptr;
};

/// One cell border to draw after the cells.
struct TQXCellBorderItem {
    int Row = 0;
    int Col = 0;
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
    fw::TAlphaColor LightColor = 0;
    fw::TAlphaColor Color = 0;
    fw::TAlphaColor BackgroundColor = 0;
};

class TQXCellBorderList {
public:
    void AddItem(int aRow, int aCol, float aLeft, float aTop, float aRight, float aBottom, fw::TAlphaColor aLightColor,
        fw::TAlphaColor aColor)
    {
        FItems.push_back({aRow, aCol, aLeft, aTop, aRight, aBottom, aLightColor, aColor, 0});
    }
    int Count() const { return static_cast<int>(FItems.size()); }
    const TQXCellBorderItem& operator[](int index) const { return FItems.at(static_cast<std::size_t>(index)); }

private:
    std::vector<TQXCellBorderItem> FItems;
};

/// Column widths read from a stored document, in device pixels at `ppxDevice`.
struct TQXTableStoredColWidths {
    int ppxDevice = 0;
    int TableWidth = 0;
    TQXIntegerList ColWidths;
};

/// The parameters of one save or load of the table's component stream. A new one covers the whole table.
struct TQXTableStreamSaveInfo {
    fw::TObject* Part = nullptr; ///< The page part being saved; null for none.
    int CellPage = 0; ///< Page of the current cell in that part.
    TCustomQXFormattedData* CellPtblQXData = nullptr; ///< Printable document of the current cell there.
    int TopRow = 0;
    int LeftCol = 0;
    int RowCount = 0;
    int ColCount = 0;
    bool SaveHeadingRows = false;
    bool SelectionOnly = false;
    bool SavePictures = false;
    bool NoReset = false;
    bool LoadResult = true;
};

/// The state of the current print call.
struct TQXTablePrintData {
    fw::TRectF CellRect;
    int CellRow = -1;
    int CellCol = -1;
    int CellPage = 0;
    class TQXTableItemFormattingInfo* CurrentPrintFmt = nullptr;
};

/// Column widths, row heights, their starts and the table size for one output target. Widths and heights
/// are content sizes (no padding, no cell border); starts are the padding areas' edges from the table's
/// left and top edges.
class TQXTableItemFormattingInfo : public fw::TObject {
    FW_CLASS(TQXTableItemFormattingInfo, fw::TObject)

public:
    using ConstructorArgs = fw::ConstructorArgs<bool>;

    /// `createRows` makes `Rows`, the printable cell documents of a print record.
    explicit TQXTableItemFormattingInfo(bool createRows);

    TQXFMXCoordList ColWidths;
    TQXFMXCoordList RowHeights;
    TQXFMXCoordList ColStarts;
    TQXFMXCoordList RowStarts;
    float FWidth = 0;
    float FHeight = 0;
    /// One printable cell document per position (row × column count + column); null where no cell starts.
    /// Only in print records.
    std::optional<TQXList<TCustomQXFormattedData>> Rows;

    /// Copies the four lists and the size, not `Rows`.
    virtual void Assign(const TQXTableItemFormattingInfo& source);
    /// Empties the four lists.
    virtual void Clear();
    void QuickClear() { Clear(); }
};

using TQXTableItemFormattingInfoClass = fw::ClassRef<TQXTableItemFormattingInfo>;

/// The address of one cell as a sub-document of the table.
class TQXTableStoreSubQXData : public TQXStoreSubQXData {
    FW_CLASS(TQXTableStoreSubQXData, TQXStoreSubQXData)

public:
    TQXTableStoreSubQXData(int aRow, int aCol) : Row(aRow), Col(aCol) { }

    int Row = 0;
    int Col = 0;

    fw::Owned<TQXStoreSubQXData> Duplicate() const override;
    /// The row difference, or for equal rows the column difference; `other` must be a table address.
    int Compare(const TQXStoreSubQXData* other) const override;
};

/// The rows of a table that one piece of a document shown in pages paints on screen; a page-layout host
/// hands it to the painting of the table's draw item.
class TQXTablePaintItemPart : public TQXPaintItemPart {
    FW_CLASS(TQXTablePaintItemPart, TQXPaintItemPart)

public:
    TQXTablePaintItemPart(int startRow, int lastRow) : StartRow(startRow), LastRow(lastRow) { }

    int StartRow = 0;
    int LastRow = -1;
};

/// The state of a closed cell editor.
struct TQXTableInplaceParamStorage {
    bool Stored = false;
    int StartNo = 0;
    int EndNo = 0;
    int StartOffs = 0;
    int EndOffs = 0;
    int Row = -1;
    int Col = -1;
    fw::Weak<TCustomQXItemInfo> PartialSelected;
    /// The edited cell itself, when `CellKnown`: the editor reopens only while that cell still starts at
    /// (Row, Col).
    fw::Weak<TQXTableCellData> Cell;
    bool CellKnown = false;
};

// --- The table item

class TQXTableItemInfo : public TQXFullLineItemInfo {
    FW_CLASS(TQXTableItemInfo, TQXFullLineItemInfo)

    // The grid, declared first so that it is freed after everything else of the table.
    fw::Owned<TQXTableRows> FRows;

public:
    /// A table of one row and one column, as the item factory makes it.
    explicit TQXTableItemInfo(TCustomQXData* qxData);
    /// A table of `nRows` rows of `nCols` cells.
    TQXTableItemInfo(int nRows, int nCols, TCustomQXData* aMainQXData);
    ~TQXTableItemInfo() override;
    static void Publish(fw::Properties<TQXTableItemInfo>& table);

    // ---- State, to read; it changes through the operations below (fmxQXTable.cpp) ----
    /// The grid: the rows, each holding a slot for every column. It changes only through the table's operations.
    const TQXTableRows* Rows() const { return FRows.get(); }
    /// The chosen cell, whose document is the active sub-document; -1 when there is none.
    int ChosenRow() const { return ChosenCellRow; }
    int ChosenCol() const { return ChosenCellCol; }
    /// The cell whose document holds the focused control; -1 when there is none.
    int FocusedCellRow() const { return FFocusedCellRow; }
    int FocusedCellCol() const { return FFocusedCellCol; }
    /// The mouse is selecting cells.
    bool MakingSelection() const { return FMakingSelection; }
    /// What a cell selection keeps of the cell editor that it closed.
    const TQXTableInplaceParamStorage& StoredInplace() const { return FStoredInplace; }
    /// The open cell editor; null while no cell is edited.
    TCustomFolianEdit* InplaceEditor() const { return FInplaceEditor.Get(); }
    /// The cell that the mouse last moved over.
    TQXTableCellData* LastCellMovedAbove() const { return FLastCellMovedAbove.Get(); }
    /// A cell that is destroyed or moved into an undo record is no longer the one under the mouse.
    void ForgetCellMovedAbove(const TQXTableCellData* cell)
    {
        if (FLastCellMovedAbove.Get() == cell)
            FLastCellMovedAbove = nullptr;
    }
    /// The table's position in client coordinates of the root document, as `ResetSubCoords` left it.
    float ClientLeft() const { return MyClientLeft; }
    float ClientTop() const { return MyClientTop; }
    /// The line shown while a rule is dragged; null when no rule is.
    const fw::TLine* ResizingLine() const { return FResizingLine.get(); }
    /// The thinnest visible line of the current output; the least nonzero converted length.
    float MinLineWidth() const { return FMinLineWidth; }
    /// The output device of the current formatting pass; null on screen.
    const TQXScreenAndDevice* OutputDevice() const { return cursad; }
    /// Lays out and measures for `sad` until it is set back to null (the screen).
    void SetOutputDevice(const TQXScreenAndDevice* sad) { cursad = sad; }
    TQXTableStates State() const { return FState; }
    /// What the user may do with the table.
    TQXTableOptions Options() const { return FOptions; }
    void SetOptions(TQXTableOptions value) { FOptions = value; }
    /// The file name of the background picture, kept for writers; set as the extra string property
    /// `qxespImageFileName`.
    const TQXUnicodeString& BackgroundImageFileName() const { return FBackgroundImageFileName; }
    /// The background picture and its placement; its own setters record undo while the table is inserted.
    TQXTableBackgroundProperties* BackgroundProperties() const { return FBackgroundProperties.get(); }
    /// The sides of the outer border that are drawn; set with `SetVisibleBorders` or, with undo,
    /// `SetTableVisibleBorders`.
    const TQXBooleanRect* VisibleBorders() const { return FVisibleBorders.get(); }
    /// The parameters and results of the component stream in progress; null while none runs.
    TQXTableStreamSaveInfo* StreamSaveInfo() const { return FStreamSaveInfo.get(); }
    /// The column widths read from a stored document; null until read.
    const TQXTableStoredColWidths* StoredColWidths() const { return FStoredColWidths.get(); }
    TQXTableDrawBorderEvent OnDrawBorder;
    TQXTableDrawBackEvent OnDrawBackground;
    TQXCellEditingEvent OnCellEditing;
    TQXCellEndEditEvent OnCellEndEdit;

    // ---- Hooks for subclasses (fmxQXTable.cpp); the table's own do nothing unless said ----
    virtual void AfterFormatting(TQXTableItemFormattingInfo& /*fmt*/) { }
    virtual void AfterPageSplitting(
        TQXTableItemFormattingInfo& /*fmt*/, fw::TObject* /*parts*/, const TQXScreenAndDevice* /*sad*/)
    {
    }
    virtual void AfterDrawCellBackground(TQXFMXCanvas& /*canvas*/, const fw::TRectF& /*cellRect*/, int /*row*/,
        int /*col*/, bool /*screen*/, bool /*allowThumbnails*/, const TQXScreenAndDevice* /*sad*/,
        TQXTableItemFormattingInfo& /*fmt*/)
    {
    }
    /// Every cell is made from this class.
    virtual TQXTableCellDataClass GetCellClass() const { return fw::ClassOf<TQXTableCellData>(); }
    virtual void BeginDraw(bool /*printing*/) { }
    virtual void DrawExtra(float /*left*/, float /*top*/, TQXFMXCanvas& /*canvas*/, int /*firstRow*/, int /*lastRow*/,
        float /*vGap*/, float /*hGap*/, float /*vPadding*/, float /*hPadding*/)
    {
    }
    virtual void DrawExtraInCell(
        int /*row*/, int /*col*/, float /*left*/, float /*top*/, float /*width*/, float /*height*/, TQXFMXCanvas&)
    {
    }
    /// Copies the attributes of `sourceCell` to cell (row, col), with undo in an editor document.
    virtual void DoAssignCellAttributes(int itemNo, int row, int col, const TQXTableCellData& sourceCell,
        bool affectSize, int divColSpan, int divRowSpan);
    virtual TQXTableItemFormattingInfoClass GetFormattingInfoClass() const
    {
        return fw::ClassOf<TQXTableItemFormattingInfo>();
    }
    /// Copies the table-level properties, each through its setter; not the cells, borders or events.
    virtual void AssignProperties(const TQXTableItemInfo& source);

    // ---- Item operations (fmxQXTable.cpp) ----
    bool GetBoolValue(TQXItemBoolProperty prop) const override;
    bool GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const override;
    /// The size of the last layout.
    float GetWidth(TQXStyle* style, float pixelsPerInch, float minLineWidth) override;
    float GetHeight(TQXStyle* style, float pixelsPerInch, float minLineWidth) override;
    void ConvertToDifferentUnits(
        TQXStyle* style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits, bool recursive) override;
    /// Around a property restored by name: the setters then store instead of recording again.
    void BeforeUndoChangeProperty() override;
    void AfterUndoChangeProperty() override;

    // ---- Grid access and table-wide queries (fmxQXTable.cpp) ----
    int GetRowCount() const { return FRows->Count(); }
    int GetColCount() const { return FRows->GetColCount(); }
    /// The cell in a slot, null where covered; fw::EListError outside the grid.
    TQXTableCellData* GetCells(int row, int col) const { return FRows->Cell(row, col); }
    /// Cells cannot be assigned from one another: raises the framework's assignment error for a slot that
    /// holds a cell.
    void SetCells(int row, int col, const TQXTableCellData* value);
    /// For a reader that builds the table before it is inserted: `nRows` rows of `nCols` new cells, with no
    /// selection, chosen or focused cell left over.
    void ResetGrid(int nRows, int nCols);
    /// `ResetGrid` with empty slots, for a reader that has its cells already: it fills the grid with
    /// `PlaceCell`, and every slot that no cell covers must receive one.
    void ResetEmptyGrid(int nRows, int nCols);
    /// For a reader that fills an empty grid: `cell` (a new cell when null) goes into the empty slot (row, col)
    /// and spans `rowSpan` rows and `colSpan` columns, whose other slots stay empty; the cell now belongs to
    /// this table. Raises EFolianError "Invalid row or column index" when the slot is not empty or the area
    /// leaves the grid, before any change. The reader keeps the areas of its cells apart.
    TQXTableCellData* PlaceCell(int row, int col, int rowSpan, int colSpan, fw::Owned<TQXTableCellData> cell);
    /// For a reader that builds the table: the cell leaves its slot, which becomes empty, and is the caller's.
    fw::Owned<TQXTableCellData> TakeCell(int row, int col);
    /// For a reader that builds the table: `count` new cells at the end of every row.
    void AddCols(int count);
    /// For a reader that builds the table: `count` new rows of new cells at the end, as long as the others.
    void AddRows(int count);
    /// For a reader that builds the table: the cell at (row, col) spans `rowSpan` rows and `colSpan`
    /// columns, and the cells of the positions that it covers go. Raises EFolianError "Invalid row or column
    /// index" when the area leaves the grid or meets another merged cell, before any change.
    void SpanCell(int row, int col, int rowSpan, int colSpan);
    /// The screen formatting record of the last layout.
    TQXTableItemFormattingInfo* GetFormattingInfo() const { return Fmt.get(); }
    float GetPixelsPerInch();
    /// Where the cell sits; (-1, -1) when it is not in the grid.
    void GetCellPosition(const TQXTableCellData* cell, int& row, int& col) const;
    fw::TAlphaColor GetColor(TQXTableColorProperty colorType) const { return FColors[colorType]; }
    fw::TAlphaColor GetColorProperty(int index) const { return FColors.at(static_cast<std::size_t>(index)); }
    static fw::TAlphaColor GetDefaultColorValue(TQXTableColorProperty colorType);
    bool StoreColorProperty(TQXTableColorProperty colorType) const
    {
        return FColors[colorType] != GetDefaultColorValue(colorType);
    }
    int GetIntegerProperty(int index) const { return FIntegerProperties.at(static_cast<std::size_t>(index)); }
    /// The heading rows can be repeated: there are some and no cell of the last crosses into the body.
    bool CanUseHeadingRowCount() const;
    int GetRealHeadingRowCount() const;
    /// A row of fromRow .. toRow has a page break before it; a negative `fromRow` is the row after the
    /// first body row, a negative `toRow` the last row.
    bool RowsHavePageBreaksBefore(int fromRow, int toRow) const;
    bool StoreVisibleBorders() const;
    bool StoreCellPadding() const;
    bool StoreCellHPadding() const;
    bool StoreCellVPadding() const;
    /// The index of the top-level item of the root document that contains the table.
    int GetItemNoInRootDocument();
    /// Asks the root control to check the spelling from the table again.
    void ResetLiveSpell();
    /// Drops everything temporary: the cell editor, the rule-drawing handler, a mouse capture, the layout.
    void ClearTemporal();
    /// The table's index in its document (cached); -1 when it is not there.
    int GetMyItemNo();
    void Changed()
    {
        FState.Include(qxtsModified);
        ForgetLayout();
    }
    bool IsInEditor();
    /// The item number for undo records; -1 when nothing is recorded.
    int GetEditorItemNoForUndo();

    // ---- Background (fmxQXTable.cpp) ----
    TQXGraphicFM* GetBackgroundImage() const;
    TQXGraphicHolder* GetBackgroundImageGraphicHolder() const;
    void SetBackgroundImage(const TQXGraphicFM* value);
    void SetBackgroundImage_(const TQXGraphicFM* value, bool copy);
    void SetBackgroundProperties(const TQXBackgroundProperties* value);
    TQXItemBackgroundStyle GetBackgroundStyle() const;
    void SetBackgroundStyle(TQXItemBackgroundStyle value);
    void SetVisibleBorders(const TQXBooleanRect* value);
    void SetCellBackgroundImage(const TQXGraphicFM* value, int row, int col);
    void SetCellBackgroundImageFileName(const TQXUnicodeString& value, int row, int col);
    void SetCellHint(const TQXUnicodeString& value, int row, int col);

    // ---- Cells as sub-documents, the chosen cell, style housekeeping (fmxQXTable.SubDocs.cpp) ----
    /// The live document of the cell at a point of the table; with `returnClosest` the cell's borders and
    /// spacing count as the cell.
    TCustomQXData* GetSubQXDataAt(float x, float y, bool returnClosest) override;
    TCustomQXData* GetSubQXData(
        fw::Owned<TQXStoreSubQXData>& storeState, TQXSubQXDataPos position, TCustomQXData* curQXData) override;
    void ChooseSubQXData(TQXStoreSubQXData* storeState) override;
    void ChooseSubQXData_(int row, int col);
    void CleanUpChosen() override;
    void UnAssignActiveCell();
    /// A chosen position outside the grid becomes (-1, -1), a covered one that of its main cell.
    void ValidateChosen();
    void ResetSubCoords() override;
    bool CompletelySelected();
    void MarkStylesInUse(TQXDeleteUnusedStylesData& data) override;
    void UpdateStyles(TQXDeleteUnusedStylesData& data) override;
    void ChangeParagraphStyles(const TQXIntegerList* paraMapList, const TQXIntegerList* newIndices,
        TQXIntegerList* oldIndices, int& index) override;
    void ChangeTextStyles(const TQXIntegerList* textMapList, const TQXIntegerList* newIndices,
        TQXIntegerList* oldIndices, int& index) override;

    // ---- Plain text (formats/text/fmxQXTable.PlainText.cpp) ----
    /// The cells row by row, left to right: `FTextColSeparator` after every column but the last, also where
    /// a merged cell covers the position, and `FTextRowSeparator` after every row but the last.
    TQXUnicodeString AsText(
        TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXTextSavingData& savingData) override;
    /// The selected cells of each row, `FTextColSeparator` between two of them, and `FTextRowSeparator` after
    /// every row that has one.
    void SaveTextSelectionW(fw::TStream& stream, TCustomQXData* qxData, TQXTextSavingData& savingData) override;

    // ---- Markdown (formats/markdown/fmxQXTable.Markdown.cpp) ----
    // Each form gives final text (`shouldEncode` false) whose blanks are placeholders, so that the table is
    // never wrapped; a table without rows or columns gives nothing. A table inside a cell or note, where
    // the output must stay on one line, gives its cells as inline text.

    /// With the tables extension the syntax of the context's `TableSyntax`, else the cells one by one.
    void AsMarkdown(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXMarkdownSavingData& savingData,
        TQXUnicodeString& s, bool& shouldEncode) override;
    /// A pipe table: the first row is the header, followed by the delimiter row with the alignment marks.
    void AsMarkdownExt(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text,
        TQXMarkdownSavingData& savingData, TQXUnicodeString& s, bool& shouldEncode);
    /// Cells between "||" in heading rows and "|" in the others.
    void AsMarkdownJira(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text,
        TQXMarkdownSavingData& savingData, TQXUnicodeString& s, bool& shouldEncode);
    /// Every cell's document as ordinary Markdown, row by row.
    void AsMarkdownNoExt(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text,
        TQXMarkdownSavingData& savingData, TQXUnicodeString& s, bool& shouldEncode);

    // ---- RTF (formats/rtf/fmxQXTable.Rtf.cpp) ----
    /// The table colours and those of every cell, and what the cell documents add.
    void FillRTFTables(
        TCustomQXRTFTables* rtfTables, TQXIntegerList* listOverrideCountList, TCustomQXData* qxData) override;
    /// Word-style rows; a table inside a cell (`level` > 0) writes nested rows. Nothing without rows or
    /// columns. Lays the table out first when it has no current layout.
    void SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int level, TQXRTFSavingData& savingData,
        TQXRTFDocType docType, bool hiddenParent) override;
    void SaveOOXML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;

    // ---- HTML (formats/html/fmxQXTable.Html.cpp) ----
    /// One "table" with a "tr" per row and a "td" per cell (covered positions write nothing); each cell's
    /// document goes through the writer of the context's saving type. A cell that fails to write fails the
    /// call, with the context's nesting level and indent restored.
    void SaveToHTML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text,
        TQXHTMLSavingData& savingData) override;
    /// A second background layer under the cell's own picture: a CSS image value and its horizontal and
    /// vertical positions. Empty in the table; a report table fills it.
    virtual void GetSecondCellBackgroundImage(int row, int col, TQXHTMLSavingData& savingData, TQXAnsiString& image,
        TQXAnsiString& hPos, TQXAnsiString& vPos);

    // ---- Column widths and row heights (fmxQXTable.Layout.cpp; minimum widths in fmxQXTable.MinWidth.cpp) ----
    /// Lays the table out for a document width; `hShift` and `desc` become 0. A print pass lays it out into
    /// the print record of `dli`, at the record's resolutions.
    void OnDocWidthChange(float docWidth, TQXDrawLineInfo* dli, TQXFMXCanvas& canvas, TCustomQXData* qxData,
        const TQXScreenAndDevice* sad, float& hShift, float& desc, TQXDocWidthChangeStates state) override;
    float GetMinWidth(const TQXScreenAndDevice* sad, TQXFMXCanvas* canvas, TCustomQXData* qxData) override;
    void InternalOnDocWidthChange(float docWidth, TQXTableItemFormattingInfo& info, TQXFMXCanvas& canvas,
        TQXDocWidthChangeStates state, TQXGraphicInterface& graphicInterface);
    float DoGetMinWidth(const TQXScreenAndDevice* sad, TQXFMXCanvas* canvas, bool includeBestWidths);
    float GetHorzExtraPix(float minNonZeroValue);
    bool IsFixedWidthTable();
    void ExpandColsForMinWidthConstrained(int row, int col, float minWidth, TQXFMXCoordList& widths,
        std::unique_ptr<TQXFMXCoordList>& fixedWidths, float& extra, float minNonZeroValue);
    void UpdateCellXCoords(TQXTableItemFormattingInfo& info, bool noCaching, bool reformatting, bool& hasVerticalCells,
        float minNonZeroValue, TQXFMXCanvas& canvas);
    void UpdateCellYCoords(TQXTableItemFormattingInfo& info, float minNonZeroValue, TQXFMXCanvas& canvas);
    void AlignFmtToPixelsHorizontally(TQXTableItemFormattingInfo& info, TQXFMXCanvas& canvas);
    void AlignFmtToPixelsVertically(TQXTableItemFormattingInfo& info, TQXFMXCanvas& canvas);
    void FormatVerticalCells(TQXTableItemFormattingInfo& info, bool noCaching, bool reformatting);
    /// The rows whose cells a layout pass placed or sized again.
    struct TQXLayoutChange {
        bool Whole = true; ///< Every cell may have moved or changed its size; the rest says nothing then.
        int FirstRow = 0; ///< Rows whose cells moved or changed their size; none when LastRow < FirstRow.
        int LastRow = -1;
        bool SizesChanged = true; ///< Some cell of those rows changed its width or height, not only its place.
        /// The rows whose cells may have changed their height, within the rows above; every cell keeps its
        /// width.
        int FirstResized = 0;
        int LastResized = -1;
    };
    /// While a layout pass calls `AfterFormatting`: what the pass changed; whole at any other time.
    const TQXLayoutChange& LayoutChange() const { return FLayoutChange; }
    /// Drops what the table keeps of its last screen layout for changes in its cell editor: the next pass lays
    /// the table out whole.
    void ForgetLayout();

    // ---- Printing (printing/fmxQXTable.Printing.cpp) ----
    /// A print record: a device layout with a printable document for every cell, printed in parts.
    fw::Owned<TQXDrawLineInfo> CreatePrintingDrawItem(TCustomQXFormattedData* qxData,
        const TCustomQXParaInfo& paraStyle, const TQXScreenAndDevice& sad, float minLineWidth) override;
    /// Draws part `part` of the print record of draw item `dItemNo` (the whole table for a negative part).
    void Print(TQXFMXCanvas& canvas, float x, float y, float x2, bool printing, bool preview, bool correction,
        const TQXScreenAndDevice& sad, int part, TQXColorMode colorMode, TCustomQXFormattedData* qxData, int dItemNo,
        int pageNo, bool forMetafile) override;
    /// How far a printed cell's content moves down inside its content height for the cell's vertical
    /// alignment; never negative.
    float GetExtraPrnVOffs(TQXTableCellData& cell, float contentHeight, float documentHeight);
    /// `y` at the device's vertical resolution while a print call runs, else `y` unchanged.
    float GetDevY(float y) const;
    /// The device layout held by a print record and the record's resolutions; null for any other draw item.
    static TQXTableItemFormattingInfo* PrintRecordOf(TQXDrawLineInfo* dli, const TQXScreenAndDevice*& sad);
    /// The rows of a page part of a print record, the heading rows not counted, and the record's layout;
    /// false for any other part.
    static bool PagePartRows(TQXMultiDrawItemPart* part, int& topRow, int& rowCount, TQXTableItemFormattingInfo*& fmt);
    /// The page of the cell at (`row`, `col`) that page part `part` shows (0 when the cell's content ended
    /// on an earlier page) and the cell's printable document; false for any other part.
    static bool PagePartCell(
        fw::TObject* part, int row, int col, int& cellPage, TCustomQXFormattedData*& cellPtblQXData);
    /// Writes page `cellPage` of a printable cell document as the cell's data block (empty for page 0);
    /// false, writing nothing, when the document is printed whole rather than by pages.
    static bool SaveCellPage(fw::TStream& stream, TCustomQXFormattedData& cellPtblQXData, int cellPage);
    /// Places the printable cell documents of a print record across and formats them.
    void PlacePrintCellsX(TQXTableItemFormattingInfo& info, float hp, double gap, bool noCaching);
    /// The height a cell of a print record asks of its rows: its best height and, unless ignored, its
    /// content's; device pixels.
    float PrintCellHeight(TQXTableItemFormattingInfo& info, int row, int col, float bestHeight);
    /// Places the printable cell documents of a print record down.
    void PlacePrintCellsY(TQXTableItemFormattingInfo& info, float vp, double gap);

    // ---- Soft page breaks and the formatting cache (fmxQXTable.FormattingCache.cpp) ----
    /// The start of row `data`, or the table height past the last row.
    float GetSoftPageBreakDY(int data) override;
    void ClearSoftPageBreaks() override;
    /// The marker -1, the four lists, the size and every cell's rectangle and formatting.
    void SaveFormattingToStream(fw::TStream& stream, TQXDrawLineInfo* dli) override;
    /// Reads the block after its marker; raises EFolianError when its lists do not fit the grid.
    void LoadFormattingFromStream(fw::TStream& stream) override;

    // ---- Drawing (fmxQXTable.Paint.cpp) ----
    /// Paints the table laid out for the screen: `BeginDraw`, then `PaintTo` with the screen record.
    void PaintFullWidth(float left, float right, float top, TQXFMXCanvas& canvas, TQXItemDrawStates state,
        TQXStyle& style, const fw::TRectF& clipRect, TCustomQXFormattedData* qxData, int drawItemNo, float extraX,
        float extraY, TQXPaintItemPart* paintPart, bool forMetafile, bool noMetafiles) override;
    void PaintTo(float left, float right, float top, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXStyle& style,
        TQXTableItemFormattingInfo& fmt, bool drawHeadingRows, const fw::TRectF& clipRect, TQXColorMode colorMode,
        TCustomQXFormattedData* qxData, fw::TObject* part, TQXPaintItemPart* paintPart, float extraX, float extraY,
        int pageNo, bool forMetafile, bool noMetafiles, bool darkMode, int drawItemNo);

    // ---- Borders (fmxQXTable.Borders.cpp) ----
    void DrawBorder(TQXFMXCanvas& canvas, float left, float top, float right, float bottom, TQXStyleLength width,
        fw::TAlphaColor lightColor, fw::TAlphaColor color, fw::TAlphaColor backgroundColor, TQXTableBorderStyle style,
        bool showGrid, bool editable, bool printing, const fw::TRectF& clipRect, const TQXBooleanRect* visibleBorders,
        int row, int col, TQXColorMode colorMode, bool darkMode, TQXStyle& aStyle);

    // ---- Colours and backgrounds (fmxQXTable.Colors.cpp) ----
    fw::TAlphaColor GetCellColor(int row, int col, bool useTableColor, bool useParentBackground);
    fw::TAlphaColor GetTableColor(bool useParentColor);
    bool IsCellTransparent(int row, int col);
    bool CanSeeBackgroundThroughCell(int row, int col);
    void DrawBackgroundUnderCell(TQXFMXCanvas& qxCanvas, TQXTableCellData& cell, const fw::TRectF& rect,
        TQXGraphicInterface& graphicInterface, bool allowThumbnails, const fw::TPointF& aOrigin);
    bool IsSemiTransparentBackground();
    /// The background properties hold a thumbnail of the picture; `DoFreeThumbnail` frees it.
    bool HasThumbnail() override;
    void DoFreeThumbnail() override;
    bool HasBackgroundImage() const;
    void SaveBackgroundImageToStream(fw::TStream& stream);
    void SaveBackgroundImageToFile(const TQXUnicodeString& fileName);

    // ---- Hit testing, mouse, keyboard, resizing (fmxQXTable.Mouse.cpp); table coordinates ----
    int GetVerticalRuleNo(float x, float& minX, float& zeroChangeX, bool isStrict);
    int GetHorizontalRuleNo(float y, float& minY, float& zeroChangeY, bool isStrict);
    int GetColNo(float x);
    int GetRowNo(float y);
    int GetCrossed(float coord, const TQXFMXCoordList& list);
    bool GetCellAt(float x, float y, int& row, int& col, bool ignoreBorders);
    bool GetCellAt_ForMouse(float x, float y, int& row, int& col);
    /// Shows a dragged rule at the mouse; the document calls it while the table's handler is assigned.
    void XorDrawing(
        fw::TObject* sender, fw::TShiftState shift, float x, float y, TQXFMXCanvas& qxCanvas, bool postPaint);
    /// Row `index` gets `height` (framework units, paddings included) as its cells' best height, in one
    /// undo step.
    void ResizeRow(int index, float height);
    /// Column `index` gets `width`; without `shift` the next column takes up the difference, so that the
    /// table keeps its width. One undo step.
    void ResizeCol(int index, float width, bool shift);
    /// The main cell reached from main cell (row, col) in `dir`; Tab past the last cell appends a row when
    /// `canAddRow` and the table lies in an editor. Beeps on failure unless `quiet`; never raises.
    bool GetCellTo(int row, int col, TQXCellDirection dir, int& newRow, int& newCol, bool quiet, bool canAddRow);
    /// Cursors over rules and borders, a cell selection following the mouse, moves inside cells.
    bool MouseMove(fw::TShiftState shift, float x, float y, int itemNo, TCustomQXData* qxData) override;
    /// Opens the cell editor at a press in a cell, or starts a cell selection, a rule drag or a selection
    /// of whole rows or columns. Always false.
    bool MouseDown(
        fw::TMouseButton button, fw::TShiftState shift, float x, float y, int itemNo, TCustomQXData* qxData) override;
    /// Ends a rule drag or a cell selection. Always false.
    bool MouseUp(
        fw::TMouseButton button, fw::TShiftState shift, float x, float y, int itemNo, TCustomQXData* qxData) override;
    /// The mouse left the table: the cell it was over last hears of it.
    void MouseLeave() override;
    /// The arrow keys grow or shrink a cell selection; back at its start cell the cell editor that the
    /// selection closed opens again.
    void KeyDown(std::uint16_t key, fw::TShiftState shift) override;
    /// The caret arrives from the text around the table: the cell editor opens on the cell on that side.
    bool EnterItem(TQXEnterDirection from, float coord) override;

    // ---- Cell selection and focus (fmxQXTable.Selection.cpp) ----
    void Select(int startRow, int startCol, int rowOffs, int colOffs);
    void SelectRows(int startRow, int count);
    void SelectCols(int startCol, int count);
    void Deselect();
    bool GetSelectionBounds(int& startRow, int& startCol, int& rowOffs, int& colOffs) const;
    /// Sets the selection as the mouse and the keys leave it, the offsets negative up and left of the start,
    /// without marking the cells (`UpdateCellSel` does) or telling the document.
    void SetSelectionBounds(int startRow, int startCol, int rowOffs, int colOffs);
    bool GetNormalizedSelectionBounds(bool includeEditedCell, int& topRow, int& leftCol, int& colSpan, int& rowSpan);
    bool GetNormalizedSelectionBoundsEx(bool includeEditedCell, int& topRow, int& leftCol, int& colSpan, int& rowSpan);
    void CalculateNormalizedSelection(
        int row, int col, int rowOffs, int colOffs, int& topRow, int& leftCol, int& colSpan, int& rowSpan) const;
    void GrowSelection(int& topRow, int& leftCol, int& bottomRow, int& rightCol) const;
    bool IsCellSelected(int row, int col);
    void UpdateCellSel();
    void UpdateCellSelEx(int oldStartRow, int oldStartCol, int oldRowOffs, int oldColOffs);
    bool StartSelecting(int row, int col, bool fromKeyboard);
    /// A cell selection exists.
    bool PartiallySelected() override { return FState.Has(qxtsSelExists); }
    /// The document gave its selection to another item.
    void DeselectPartial() override { Deselect(); }
    /// Numbers the hyperlinks of the cells in reading order; the edited cell's editor numbers its own.
    void BuildJumps(int& startJumpNo) override;
    bool CellIsChosen();
    /// A focused position outside the grid becomes (-1, -1).
    void ValidateFocused();
    /// The focus goes to the next (previous) focusable item of the cells, in reading order; false past the
    /// last (first) cell.
    bool MoveFocus(bool goForward, TCustomQXData*& topData, int& topItemNo) override;
    void ClearFocus() override;
    /// A cell's focus changed: the cell at (row, col) holds the focused control.
    void AdjustFocus(int row, int col, TCustomQXFormattedData* topLevelQXData, int topLevelItemNo);
    bool AdjustFocusToControl(fw::TControl* control, TCustomQXData*& topData, int& topItemNo) override;
    /// The first cell, in reading order, whose document holds the control, and the item that holds it.
    bool GetCellWhichOwnsControl(fw::TControl* aControl, int& aRow, int& aCol, int& aItemNo);
    bool OwnsControl(fw::TControl* control) override;

    // ---- The cell editor's side in the table (fmxQXTable.Inplace.cpp) ----
    void EditCell(int row, int col) { EditCell_(row, col, false); }
    void EditCell_(int row, int col, bool unquestioning);
    void CreateInplace(
        int itemNo, int row, int col, bool aBuildJumps, bool caretAtStart, bool caretAtEnd, bool unquestioning);
    void DestroyInplace(bool refresh);
    TCustomFolianEdit* GetEditedCell(int& row, int& col);
    bool DoOnCellEditing(int row, int col, bool automatic);
    void InplaceDeleted(bool clearing);
    void MergeInplaceUndo(bool destroyLists);
    /// `MergeInplaceUndo` for one list of the open cell editor: its undo list, or with `isRedo` its redo list.
    void MergeInplaceHistory(bool isRedo, bool destroyLists);
    void InplaceEditorChange(TCustomFolianEdit* sender, bool clearRedo);
    /// Lays the table's document out again around the cell editor once the editor's size changed; false when
    /// a host's handler freed this table meanwhile.
    bool FitToInplaceEditorSize();
    void SetInplaceBounds(float left, float top, float width, float height);
    /// Gives the cell editor its cell's new width while the table is laid out, so that the row takes its height
    /// from the editor's lines at that width; `reformatting` lays it out again when the width stays.
    void FitInplaceEditorToCell(bool reformatting);
    void UpdateInplaceMargins();
    void UpdateInplaceVerticalAlignment();
    void SaveInplace();
    void RestoreInplace();
    void UpdateStoredInplaceSelection();
    void StoreQXSelection(TCustomQXFormattedData* qxData, TQXTableInplaceParamStorage& storage);
    void RestoreQXSelection(TCustomQXFormattedData* qxData, const TQXTableInplaceParamStorage& storage);
    /// Forgets a closed cell editor that `SaveInplace` or `StartSelecting` remembered; called when the cell
    /// selection goes and whenever the grid changes, so that nothing reopens a covered or missing cell.
    void ForgetStoredInplace() { FStoredInplace = {}; }
    /// `editor` is this table's cell editor.
    bool OwnsInplaceEditor(fw::TControl* editor) override;
    /// A new step of the main editor pulls the cell editor's steps into the main lists first, with those of
    /// a cell editor open below it.
    void FinalizeUndoGroup() override;
    /// Places the cell editor and the cells' controls once the document has placed the table at (x, y).
    void AdjustInserted(float x, float y, bool adjusty, TCustomQXData* qxData, TQXFMXCanvas* canvas) override;
    /// The cell editor closes (as clearing) and the cells go with the table into `containerUndoItem`.
    void MovingToUndoList(int itemNo, TCustomQXData* qxData, TQXUndoInfo* containerUndoItem) override;
    void MovingFromUndoList(int itemNo, TCustomQXData* qxData) override;
    void Hiding(TCustomQXData* qxData) override;
    /// Relays of the cell editor's own mouse and drag events to the control of the table's document.
    void InplaceEditorMouseDown(
        fw::TObject* sender, fw::TMouseButton button, fw::TShiftState shift, int itemNo, float x, float y);
    void InplaceEditorMouseUp(
        fw::TObject* sender, fw::TMouseButton button, fw::TShiftState shift, int itemNo, float x, float y);
    void InplaceEditorMouseMove(fw::TObject* sender, fw::TShiftState shift, float x, float y);
    void InplaceEditorDragOver(
        fw::TObject* sender, const fw::TDragObject& data, fw::TPointF point, fw::TDragOperation& operation);
    void InplaceEditorDragDrop(fw::TObject* sender, const fw::TDragObject& data, fw::TPointF point);

    // ---- Edits applied to many cells (fmxQXTable.MultiCell.cpp) ----
    /// The editor's style operation in the cells: the selected ones (`selectedOnly`, the table holds the
    /// document's cell selection) or all (the table lies inside the document's selection).
    bool ApplyStyleConversionToSubQXDatas(int userData, bool selectedOnly, TQXEStyleConversionType convType) override;
    /// Runs the editor operation of `convType` on the content of each cell, in a temporary editor; with
    /// `selectedOnly` as one undo step of its own, reformatting the document and reporting the change. True
    /// when any cell changed. Needs `qxtoEditing`.
    bool ApplyToCells(TQXEStyleConversionType convType, int userData, bool selectedOnly);
    /// A hidden editor set up like the editor that shows the table's document (null when no editor does);
    /// the caller frees it.
    fw::Owned<TCustomFolianEdit> CreateTemporalEditor_();
    void Change() { ChangeEx(true); }
    void ChangeEx(bool clearRedo);
    float BeginModify(int itemNo);
    void EndModify(int itemNo, float modifyData);
    bool UndoEnabled();

    // ---- Structural editing (fmxQXTable.Operations.cpp; the editor link and split lines in
    // fmxQXTable.Editing.cpp) ----
    /// Each raises EFolianError "Invalid row or column index" for positions outside the grid, before any
    /// change; in an editor document each call is one undo step.
    void InsertRows(int index, int count, int copyIndex, bool select);
    void InsertCols(int index, int count, int copyIndex, bool select);
    void InsertRowsAbove(int count);
    void InsertRowsBelow(int count);
    void InsertColsLeft(int count);
    void InsertColsRight(int count);
    void DeleteRows(int index, int count, bool decreaseHeight, bool editCellAfter);
    void DeleteCols(int index, int count, bool decreaseWidth, bool editCellAfter);
    void DeleteSelectedRows();
    void DeleteSelectedCols();
    void DeleteEmptyRows();
    void DeleteEmptyCols();
    bool MoveRows(int aFromRow, int aRowCount, int aToRow);
    bool MoveCols(int aFromCol, int aColCount, int aToCol);
    bool CanMergeCells(int topRow, int leftCol, int colSpan, int rowSpan, bool allowMergeRC);
    void MergeCells(int topRow, int leftCol, int colSpan, int rowSpan, bool allowMergeRC);
    bool CanMergeSelectedCells(bool allowMergeRC);
    void MergeSelectedCells(bool allowMergeRC);
    void UnmergeCells(int topRow, int leftCol, int colSpan, int rowSpan, bool unmergeRows, bool unmergeCols);
    void UnmergeSelectedCells(bool unmergeRows, bool unmergeCols);
    void SplitSelectedCellsVertically(int colCount);
    void SplitSelectedCellsHorizontally(int rowCount);
    bool CanSplitBelowRow(int aRow, int firstCol, int lastCol);
    bool CanSplitAboveRow(int aRow, int firstCol, int lastCol);
    bool CanSplitToTheLeftFromCol(int aCol, int firstRow, int lastRow);
    bool CanSplitToTheRightFromCol(int aCol, int firstRow, int lastRow);
    int GetSplitRowBelow(int row);
    int GetSplitRowAbove(int row);
    bool AreAllCellsInRangeSelected(int topRow, int leftCol, int colCount, int rowCount);
    bool AreRowsCompletelySelected(int topRow, int leftCol, int colCount, int rowCount);
    bool AreColsCompletelySelected(int topRow, int leftCol, int colCount, int rowCount);
    bool CanClearRange(int topRow, int leftCol, int colSpan, int rowSpan, bool onlySelected);
    /// Not delete-protected, and every cell may be cleared.
    bool CanBeDeleted() override;
    bool CanDeletePartiallySelected(bool isBackspace) override;
    /// The editor's Delete or Backspace on the cell selection. Backspace over the whole table deletes the
    /// table itself, which is gone when this returns.
    void DeletePartiallySelected(bool isBackspace) override;
    void DoAfterFillingRows(int row, int count);
    bool BeforeChange();
    bool CanChange();
    bool CanChangeEx();
    /// Opens the undo step of one operation in group mode, so that every change of the operation, also of
    /// operations that it calls, joins it; only while the table is inserted in an editor document.
    void InitUndo(TQXUndoType undoType);
    /// Leaves the group mode that `InitUndo` entered.
    void DoneUndo();

    // ---- Table properties, in style units; set through the undoable setters below ----
    TQXStyleLength CellVSpacing() const { return FCellVSpacing; }
    TQXStyleLength CellHSpacing() const { return FCellHSpacing; }
    TQXStyleLength CellHPadding() const { return FCellHPadding; }
    TQXStyleLength CellVPadding() const { return FCellVPadding; }
    TQXStyleLength CellBorderWidth() const { return FCellBorderWidth; }
    TQXStyleLength HRuleWidth() const { return FHRuleWidth; }
    TQXStyleLength VRuleWidth() const { return FVRuleWidth; }
    TQXStyleLength BorderHSpacing() const { return FBorderHSpacing; }
    TQXStyleLength BorderVSpacing() const { return FBorderVSpacing; }
    TQXTableBorderStyle BorderStyle() const { return FBorderStyle; }
    TQXTableBorderStyle CellBorderStyle() const { return FCellBorderStyle; }
    bool HOutermostRule() const { return FHOutermostRule; }
    bool VOutermostRule() const { return FVOutermostRule; }
    TQXStyleLength BorderWidth() const { return FBorderWidth; }
    TQXHTMLLength BestWidth() const { return FBestWidth; }
    TQXOpacity Opacity() const { return FOpacity; }
    TQXTablePrintOptions PrintOptions() const { return FPrintOptions; }
    void SetPrintOptions(TQXTablePrintOptions value) { FPrintOptions = value; }
    /// Ends every row but the last in the table's plain text.
    const TQXUnicodeString& TextRowSeparator() const { return FTextRowSeparator; }
    void SetTextRowSeparator(TQXUnicodeString value) { FTextRowSeparator = std::move(value); }
    /// Ends every column but the last in the table's plain text.
    const TQXUnicodeString& TextColSeparator() const { return FTextColSeparator; }
    void SetTextColSeparator(TQXUnicodeString value) { FTextColSeparator = std::move(value); }

    // ---- Undoable property setters (fmxQXTable.Setters.cpp) ----
    void SetIntProperty(const TQXUnicodeString& propertyName, std::int64_t value, bool affectSize, bool affectWidth);
    void SetCellIntProperty(int itemNo, const TQXUnicodeString& propertyName, std::int64_t value, int row, int col,
        bool affectSize, bool affectWidth);
    /// Sets a published property of `object` (the cell at the position when null) by name: in an editor
    /// document under undo, with a record of `undoInfoClass`; a covered position stands for its main cell.
    void DoSetCellIntProperty(int itemNo, const TQXUnicodeString& propertyName, std::int64_t value, int row, int col,
        bool affectSize, bool affectWidth, fw::TObject* object, fw::ClassRef<TQXUndoModifyItemProps> undoInfoClass);
    void SetCellBackgroundIntProperty(
        int itemNo, const TQXUnicodeString& propertyName, std::int64_t value, int row, int col);
    void SetCellStrProperty(
        int itemNo, const TQXUnicodeString& propertyName, const TQXUnicodeString& value, int row, int col);
    void SetBestWidth(TQXHTMLLength value);
    void SetBorderWidth(TQXStyleLength value);
    void SetBorderHSpacing(TQXStyleLength value);
    void SetBorderVSpacing(TQXStyleLength value);
    void SetBorderStyle(TQXTableBorderStyle value);
    void SetCellBorderWidth(TQXStyleLength value);
    void SetCellBorderStyle(TQXTableBorderStyle value);
    void SetCellHSpacing(TQXStyleLength value);
    void SetCellVSpacing(TQXStyleLength value);
    void SetCellHPadding(TQXStyleLength value);
    void SetCellVPadding(TQXStyleLength value);
    /// The average of the two paddings, halves to even.
    TQXStyleLength GetCellPadding() const;
    void SetCellPadding(TQXStyleLength value);
    void SetHRuleWidth(TQXStyleLength value);
    void SetVRuleWidth(TQXStyleLength value);
    void SetHOutermostRule(bool value);
    void SetVOutermostRule(bool value);
    void SetOpacity(TQXOpacity value);
    void SetColor(TQXTableColorProperty colorType, fw::TAlphaColor value);
    void SetColorProperty(int index, fw::TAlphaColor value) { SetColor(TQXTableColorProperty(index), value); }
    void SetIntegerProperty(int index, int value);
    void SetCellBestWidth(TQXHTMLLength value, int row, int col) { SetCellBestWidth_(value, row, col, -1); }
    void SetCellBestWidth_(TQXHTMLLength value, int row, int col, int itemNo);
    void SetCellBestHeight(TQXStyleLength value, int row, int col) { SetCellBestHeight_(value, row, col, -1); }
    void SetCellBestHeight_(TQXStyleLength value, int row, int col, int itemNo);
    void SetCellIgnoreContentHeight(bool value, int row, int col) { SetCellIgnoreContentHeight_(value, row, col, -1); }
    void SetCellIgnoreContentHeight_(bool value, int row, int col, int itemNo);
    void SetCellRotation(TQXDocRotation value, int row, int col) { SetCellRotation_(value, row, col, -1); }
    void SetCellRotation_(TQXDocRotation value, int row, int col, int itemNo);
    void SetCellOptions(TQXTableCellOptions value, int row, int col) { SetCellOptions_(value, row, col, -1); }
    void SetCellOptions_(TQXTableCellOptions value, int row, int col, int itemNo);
    void SetCellVAlign(TQXCellVAlign value, int row, int col) { SetCellVAlign_(value, row, col, -1); }
    void SetCellVAlign_(TQXCellVAlign value, int row, int col, int itemNo);
    void SetCellColor(fw::TAlphaColor value, int row, int col) { SetCellColor_(value, row, col, -1); }
    void SetCellColor_(fw::TAlphaColor value, int row, int col, int itemNo);
    void SetCellBorderColor(fw::TAlphaColor value, int row, int col) { SetCellBorderColor_(value, row, col, -1); }
    void SetCellBorderColor_(fw::TAlphaColor value, int row, int col, int itemNo);
    void SetCellBorderLightColor(fw::TAlphaColor value, int row, int col)
    {
        SetCellBorderLightColor_(value, row, col, -1);
    }
    void SetCellBorderLightColor_(fw::TAlphaColor value, int row, int col, int itemNo);
    void SetCellOpacity(TQXOpacity value, int row, int col) { SetCellOpacity_(value, row, col, -1); }
    void SetCellOpacity_(TQXOpacity value, int row, int col, int itemNo);
    void SetCellBackgroundStyle(TQXItemBackgroundStyle value, int row, int col)
    {
        SetCellBackgroundStyle_(value, row, col, -1);
    }
    void SetCellBackgroundStyle_(TQXItemBackgroundStyle value, int row, int col, int itemNo);
    void SetCellTag(const TQXTag& value, int row, int col) { SetCellTag_(value, row, col, -1); }
    void SetCellTag_(const TQXTag& value, int row, int col, int itemNo);
    void SetCellHint_(const TQXUnicodeString& value, int row, int col, int itemNo);
    void SetCellBackgroundImageFileName_(const TQXUnicodeString& value, int row, int col, int itemNo);
    void SetCellBackgroundProperty(TQXBackgroundPropertyId propId, int value, int row, int col)
    {
        SetCellBackgroundProperty_(propId, value, row, col, -1);
    }
    void SetCellBackgroundProperty_(TQXBackgroundPropertyId propId, int value, int row, int col, int itemNo);
    void SetCellVisibleBorders(bool left, bool top, bool right, bool bottom, int row, int col)
    {
        SetCellVisibleBorders_(left, top, right, bottom, row, col, -1);
    }
    void SetCellVisibleBorders_(bool left, bool top, bool right, bool bottom, int row, int col, int itemNo);
    void SetTableVisibleBorders(bool left, bool top, bool right, bool bottom);
    void SetRowVAlign(TQXCellVAlign value, int row) { SetRowVAlign_(value, row, -1); }
    void SetRowVAlign_(TQXCellVAlign value, int row, int itemNo);
    void SetRowPageBreakBefore(bool value, int row) { SetRowPageBreakBefore_(value, row, -1); }
    void SetRowPageBreakBefore_(bool value, int row, int itemNo);
    void SetRowKeepTogether(bool value, int row) { SetRowKeepTogether_(value, row, -1); }
    void SetRowKeepTogether_(bool value, int row, int itemNo);
    void SetBackgroundProperty(TQXBackgroundPropertyId propId, int value);
    /// One change of the table's background property by name: in an editor document one undo step of the
    /// table, else stored.
    void SetTableBackgroundIntProperty(std::string_view propName, int value);
    void AssignCellAttributes(int itemNo, int row, int col, const TQXTableCellData& sourceCell, bool affectSize,
        int divColSpan, int divRowSpan);
    void UpdateInplaceEditorAfterChangingColor();
    /// After the rotation or the options of cell (row, col) changed: the cell editor's margins and alignment
    /// follow when it edits that cell.
    void AfterEditedCellGeometryChange(int row, int col);

    // ---- Generation (fmxQXTable.Generation.cpp) ----
    // What a report does to a table that it fills: rows and columns inserted and deleted and cells merged,
    // as the editing operations do to the grid, but with nothing recorded for undo, the selection and the
    // chosen cell left alone, and at the cost of what is touched, with no pass over the whole table. Copies
    // of blocks of cells are in fmxQXTable.Copy.h.
    /// `count` rows of new cells before `row`; cells that cross the line above it grow over them.
    void InsertRowsForGeneration(int row, int count);
    /// Cells that reach into the rows from above lose them; cells that reach below keep their part there.
    void DeleteRowsForGeneration(int row, int count);
    /// `count` columns before `col`, copying the attributes of column `copyIndex` (-1: new cells).
    void InsertColsForGeneration(int col, int count, int copyIndex);
    void DeleteColsForGeneration(int col, int count);
    /// Merges as a stream being read does (whole rows and columns included); false, with nothing changed,
    /// when the rectangle cuts a merged cell or leaves the grid.
    bool MergeCellsForGeneration(int topRow, int leftCol, int colSpan, int rowSpan);

    // ---- The native format (fmxQXTable.Qxf.cpp) ----
    /// The header line, the item's text and extra properties, the picture mode and the component stream.
    void SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int aParaNo, const TQXUnicodeString& name,
        TQXMultiDrawItemPart* part, bool forceSameAsPrev, const TQXScreenAndDevice* sad) override;
    /// The same with the rectangle of the cell selection (the edited cell left out), and the content of only
    /// the selected cells.
    void SaveQXFSelection(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int paraNo) override;
    void DoSaveQXF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int aParaNo, const TQXUnicodeString& name,
        TQXMultiDrawItemPart* part, const TQXScreenAndDevice* psad, bool selectionOnly);
    bool ReadQXFLine(fw::ByteView s, TCustomQXData* qxData, int& readType, int lineNo, int lineCount,
        TQXUnicodeString& name, TQXFReadMode& readMode, TQXFReadState& readState, bool utf8Strings, bool utf8Complete,
        bool& assStyleNameUsed, int pixelsPerInch) override;
    /// The base's lines and "filename" for a background image file name.
    int GetQXFExtraPropertyCount() override;
    void SaveQXFExtraProperties(fw::TStream& stream) override;
    /// `qxespImageFileName` is the background image file name.
    bool SetExtraStrProperty(TQXExtraItemStrProperty prop, const TQXUnicodeString& value) override;
    bool GetExtraStrProperty(TQXExtraItemStrProperty prop, TQXUnicodeString& value) const override;
    /// "colwidths": the stored column widths; false for any other name.
    bool SetExtraCustomProperty(fw::ByteView name, const TQXUnicodeString& value) override;
    /// "BackgroundImg", the colours and "ColorsOpacity" under the table's path.
    void DefineProperties(fw::TFiler& filer) override;
    /// Unknown entries ("does not exist") are passed over; every other error fails the read.
    static void DoOnReaderError(fw::TReader& reader, fw::UnicodeView message, bool& handled);
    /// Clears `qxtsJustCreated` for the formats that build the table completely.
    void BeforeLoading(TQXLoadFormat fileFormat) override;
    void AfterLoading(TQXLoadFormat fileFormat) override { AfterLoadingEx(fileFormat, 0, GetRowCount()); }
    void SaveToStream(fw::TStream& stream);
    void SaveRowsToStream(fw::TStream& stream, int index, int count, bool fragmentOnly);
    void SaveRectangleToStream(fw::TStream& stream, int topRow, int leftCol, int rowCount, int colCount,
        bool selectionOnly, bool fragmentOnly);
    void LoadFromStream(fw::TStream& stream) { LoadFromStreamEx(stream, 0, 0, true); }
    void LoadFromStreamEx(fw::TStream& stream, int startRow, int startCol, bool allowReset);
    void AfterLoadingEx(TQXLoadFormat fileFormat, int firstRow, int rowCount);
    void Inserting(TCustomQXData* qxData, TQXUnicodeString& text, bool safe) override;
    void Inserted(TCustomQXData* qxData, int itemNo) override;
    void StartExport();
    void EndExport();

    /// Clears `qxtsInserted` until the returned guard goes, which sets it again when it was set, also when
    /// the change in between fails: setters called by name then store instead of recording.
    auto LeaveInsertedAside()
    {
        const bool inserted = FState.Has(qxtsInserted);
        FState.Exclude(qxtsInserted);
        return fw::ScopeGuard([this, inserted] {
            if (inserted)
                FState.Include(qxtsInserted);
        });
    }

    // The published colour and integer properties, one instance per index.
    template <TQXTableColorProperty I> fw::TAlphaColor ColorOf() const { return FColors[I]; }
    template <TQXTableColorProperty I> void SetColorOf(fw::TAlphaColor value) { SetColor(I, value); }
    template <TQXTableIntegerProperty I> int IntegerOf() const { return FIntegerProperties[I]; }
    template <TQXTableIntegerProperty I> void SetIntegerOf(int value) { SetIntegerProperty(I, value); }

protected:
    void Init() override;
    void Dispose() override;

private:
    class SaveStateScope;

    friend class TQXTableGridAccess;

    /// The grid to change, for the table's own operations.
    TQXTableRows* Grid() const { return FRows.get(); }

    /// A selection flag without a start position is dropped, with what a mouse selection holds.
    void RepairSelection();
    /// `ResetGrid`, with new cells or empty slots.
    void ResetGridSlots(int nRows, int nCols, bool makeCells);

    // The mouse and the keys (fmxQXTable.Mouse.cpp).
    void OpenEditorAtPress(
        fw::TMouseButton button, fw::TShiftState shift, int row, int col, int itemNo, TCustomQXFormattedData& data);
    void StartRuleDrag(int ruleNo, float delta, bool verticalRule, bool changeTableWidth, TCustomQXFormattedData& data);
    void EndRuleDrag(float x, float y, TCustomQXFormattedData& data);
    void CreateResizingLine(TCustomQXFormattedData& data);
    void FreeResizingLine();
    void SetRowHeight(int row, float height);
    void SetColWidth(int col, float width, bool adjustingNext);
    void SetPercentColWidth(int col, float width);
    /// Tab past the last cell: a row like the last one, unless the editor refuses.
    bool AppendRowForTab();

    void InitGrid(int nRows, int nCols, TCustomQXData* mainQXData);

    /// Whether the screen record still holds the last screen pass of a table whose every column has a width of
    /// its own, laid out with these lengths on a canvas of this scale: no document width changes such a layout.
    bool KeepsFixedLayout(const TQXTableItemFormattingInfo& info, const TQXTableLengths& l, TQXFMXCanvas& canvas);
    // The layout of a change in the cell editor (fmxQXTable.Layout.cpp).
    /// Lays out again only the edited cell's row and places the cells that it moves, when the column pass gave
    /// the widths of the last screen pass; false (and nothing changed) when that cannot be done.
    bool RelayoutEditedRow(TQXTableItemFormattingInfo& info, const TQXColumnFacts& facts, std::uint64_t styleStamp,
        const TQXTableLengths& l, float docWidth, float minLineWidth, TQXFMXCanvas& canvas, bool reformatting);
    /// Gives the cells formatted without a cell editor the style stamp that the editor's changes compare.
    void StampCellsForEditing();
    /// The end of `CreateInplace`: caret, focus, jumps and the views.
    void FinishCreating(TQXTableInplaceEdit& editor, TQXEditQXData& data, bool caretAtStart, bool caretAtEnd);
    /// `MergeInplaceUndo` for the undo list, or the redo list.
    void MergeInplaceList(TQXTableInplaceEdit& editor, TQXEditQXData& data, bool isRedo, bool destroyLists);
    /// The cell that covers the position; null outside the grid.
    TQXTableCellData* MainCellAt(int row, int col);
    /// Records the cell's picture before it changes, when the table is inserted in an editor document.
    void RecordCellBackgroundImage(const TQXTableCellData& cell);
    /// Records the table's own picture before it changes, when the table is inserted in an editor document.
    void RecordTableBackgroundImage();
    void RepaintInplaceEditor();
    /// Sets a published property of `object` by name, with `qxtsInserted` cleared meanwhile.
    void SetPropertyPlain(fw::TObject& object, std::string_view propertyName, std::int64_t value);

    int FInitRows = 1;
    int FInitCols = 1;
    TCustomQXData* FInitData = nullptr;

    TQXStyleLength FCellVSpacing = 2;
    TQXStyleLength FCellHSpacing = 2;
    TQXStyleLength FCellHPadding = 1;
    TQXStyleLength FCellVPadding = 1;
    TQXStyleLength FCellBorderWidth = 0;
    TQXStyleLength FHRuleWidth = 0;
    TQXStyleLength FVRuleWidth = 0;
    TQXStyleLength FBorderHSpacing = 2;
    TQXStyleLength FBorderVSpacing = 2;
    TQXTableBorderStyle FBorderStyle = qxtbRaised;
    TQXTableBorderStyle FCellBorderStyle = qxtbLowered;
    bool FHOutermostRule = false;
    bool FVOutermostRule = false;
    TQXStyleLength FBorderWidth = 0;
    TQXHTMLLength FBestWidth = 0;
    TQXOpacity FOpacity = 100000;
    TQXTablePrintOptions FPrintOptions = QXTableDefaultPrintOptions;
    TQXUnicodeString FTextRowSeparator = u"\r\n";
    TQXUnicodeString FTextColSeparator = u"\r\n";
    TQXTableStates FState;
    std::array<fw::TAlphaColor, QXTableColorCount> FColors{};
    std::array<int, QXTableIntegerPropertyCount> FIntegerProperties{1, 1, 0};
    TQXTableOptions FOptions = QXTableDefaultOptions;
    TQXUnicodeString FBackgroundImageFileName;
    fw::Owned<TQXTableBackgroundProperties> FBackgroundProperties;
    fw::Owned<TQXBooleanRect> FVisibleBorders = fw::Make<TQXBooleanRect>(true);
    std::unique_ptr<TQXTableStreamSaveInfo> FStreamSaveInfo; ///< Only while streamed.
    std::unique_ptr<TQXTableStoredColWidths> FStoredColWidths; ///< Null until read.
    /// The screen formatting record, of the class `GetFormattingInfoClass` answers.
    fw::Owned<TQXTableItemFormattingInfo> Fmt;
    /// Made by the first layout pass or minimum-width call: a table that is never laid out (a row that a
    /// reader holds until it builds the table) does without it.
    std::unique_ptr<TQXTableLayoutMemo> FLayoutMemo;
    TQXTableLayoutMemo& LayoutMemo();
    TQXLayoutChange FLayoutChange;
    /// The rows whose cells moved since the last `AdjustInserted`, which moves only theirs when the table
    /// stays where it was.
    TQXLayoutChange FRowsToAdjust;

    /// The cell that the mouse last moved over.
    fw::Weak<TQXTableCellData> FLastCellMovedAbove;
    float MyTop = 0; ///< Position in the document and in client coordinates of the root.
    float MyLeft = 0;
    float MyClientTop = 0;
    float MyClientLeft = 0;
    float DRCoord = 0; ///< A rule being dragged.
    float DRDelta = 0;
    float DRMin = 0;
    float DRMax = 0;
    float FMinWidthPlus = 0;
    float FInplaceMinWidthPlus = 0;
    int CachedItemNo = -1; ///< Validated on every use.
    int MouseRow = -1;
    int MouseCol = -1;
    int DRNo = -1;
    int FSelStartCol = -1;
    int FSelStartRow = -1;
    int FSelColOffs = 0;
    int FSelRowOffs = 0;
    int BusyCount = 0; ///< Above 0 while the table is exported or its cells written.
    int FFocusedCellRow = -1;
    int FFocusedCellCol = -1;
    int ChosenCellRow = -1;
    int ChosenCellCol = -1;
    TQXTableInplaceParamStorage FStoredInplace;
    TQXTablePrintData FPrintData;
    /// The thinnest visible line of the current output; the least nonzero converted length.
    float FMinLineWidth = 1;
    /// The output device of the current formatting pass; null on screen.
    const TQXScreenAndDevice* cursad = nullptr;
    bool FMakingSelection = false;
    /// The cell editor while a cell is edited.
    fw::Weak<TCustomFolianEdit> FInplaceEditor;
    /// Shows the rule being dragged; null when no rule is.
    fw::Owned<fw::TLine> FResizingLine;
};

using TQXTableItemInfoClass = fw::ClassRef<TQXTableItemInfo>;

/// A table of `nRows` × `nCols` of the item factory's table class (registering this class when none is).
fw::Owned<TQXTableItemInfo> QXCreateTableItem(TCustomQXData* qxData, int nRows, int nCols);

/// Registers the table class with the item factory; once however often it is called.
void QXTableUnitStartup();
/// Removes the table class from the item factory when it is still this class.
void QXTableUnitShutdown();

} // namespace folian
