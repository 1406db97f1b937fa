#pragma once

// A table on printed pages. Its printing draw item, `TQXTablePrintInfo`, holds a layout of the table for the
// device (`Fmt`, with one printable cell document per cell in `Fmt.Rows`) and is printed in parts, one per
// page: each `TQXTablePrintPart` names the rows the page shows and where each begins. Heading rows are
// repeated at the top of every part (not of the first with `qxtoContinue`). A row that cannot begin in
// what is left of a page goes to the next page; a row that begins on a page and does not end there is
// cut inside its cells: each cell's document is paginated on its own, and the part's cut lines tell, per
// column, which of the cell's pages the next part continues with. Footnotes referenced in cells join the
// page's footnote list and take room from the page.
//
// Coordinates are device pixels of the job; a part's row starts are relative to the part's top.

#include "printing/fmxPtQXData.Rect.h"
#include "tables/fmxQXTable.h"

#include <optional>
#include <vector>

namespace folian {

class TQXTablePrintInfo;

/// One page's rows of a table.
class TQXTablePrintPart : public TQXMultiDrawItemPart {
public:
    explicit TQXTablePrintPart(TQXDrawLineInfo* owner) : TQXMultiDrawItemPart(owner) { }

    /// The table rows shown, in order, and the row after them (one entry more than rows).
    std::vector<int> FRowIndices;
    /// The top of each shown row relative to the part, and the bottom of the last (one entry more).
    std::vector<float> FRowStarts;
    /// Height of the heading rows repeated at the top of the part.
    float FHeadingHeight = 0;
    /// Per column, how the part's first row continues a row cut on the page before: 0 the cell's content
    /// has ended, 1 the cell begins here, n >= 2 the cell goes on with its own page n. None when the part
    /// begins with a whole row.
    std::optional<std::vector<int>> FTableTopCutLine;
    /// The same for the row that the end of this part cuts; none when the part's last row ends in it.
    std::optional<std::vector<int>> FTableBottomCutLine;
    /// The last row shown ends in this part.
    bool FRowFinished = true;

    int FirstRow() const { return FRowIndices.empty() ? 0 : FRowIndices.front(); }
    /// The last row shown; FirstRow() - 1 for a part without rows.
    int LastRow() const { return FRowIndices.size() < 2 ? FirstRow() - 1 : FRowIndices[FRowIndices.size() - 2]; }
    /// The page of the cell in column `col` that the part shows in row `row`: the top cut value in its
    /// first row, else 1.
    int CellPageIn(int row, int col) const;
    int GetSoftPageBreakInfo() override { return FirstRow(); }
    /// The part begins inside a row: some cell goes on with a later page of its own.
    bool IsComplexSoftPageBreak(TQXDrawLineInfo* dli) override;
    /// Each cell that goes on here records a soft page break where its shown page begins.
    void AssignSoftPageBreaksToItem(TQXDrawLineInfo* dli, TCustomQXItemInfo* item) override;
};

/// The printable copy of one cell's document. A cell of a row that pages cut is paginated on its own, one
/// page for each part of the table that shows it; a cell of a row placed whole is never paginated and draws
/// all its content.
class TCellPtblQXData : public TRectPtblQXData {
    FW_CLASS(TCellPtblQXData, TRectPtblQXData)

public:
    using TRectPtblQXData::TRectPtblQXData;

    /// Pagination state between pages; `FPaging.i` is the next draw item to place.
    TQXPaginationState FPaging;
    /// The pages formatted so far.
    int CurPageNo = 0;
    /// Where the content ends on the last formatted page, from that page's top.
    float EndAt = 0;

    TQXStyle* GetQXStyle() override;
    bool IsLineOrderReversed() override;
    float GetTransformedY(float y, float lineTopY, float lineBottomY) override;
    void SetEndAt(float value) override { EndAt = value; }

    /// Places the next page in `maxHeight`; footnotes met join `footnoteList` and, with
    /// `footnotesChangeHeight`, lower `maxHeight`. False when the content had ended already.
    bool FormatNextPage(float& maxHeight, std::unique_ptr<TQXFootnoteRefList>& footnoteList, bool footnotesChangeHeight,
        float minLineWidth);
    bool Finished() const;
    /// Takes the last formatted page back, with its footnotes; their height is added to `released`.
    void UnformatLastPage(
        std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& released, bool footnotesChangeHeight);
    /// Forgets every page and takes all the cell's footnotes off the list.
    void ResetPages(std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& released, bool footnotesChangeHeight);
    /// Every footnote of the cell joins the list, as for a cell placed whole; `height` goes down by their
    /// heights (and once by the separator's, for a new list) with `footnotesChangeHeight`.
    void AddFootnotes(std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& height, bool footnotesChangeHeight);
    /// Lowers `height` by the cell's footnotes (and the separator once); false once it falls below 0.
    bool DecHeightByFootnotes(float& height, bool& pageHasFootnotes);
    /// The height of the content on page `pageNo`; the document's height without pages.
    float PageContentHeight(int pageNo) const;

private:
    /// The state before the last page was formatted, so that one page can be taken back.
    struct TSavedPage {
        int DrawItemNo = 0;
        float StartAt = 0;
        float StartY = 0;
        float Y = 0;
        bool Splitting = false;
        float EndAt = 0;
        int PageCount = 0;
    };
    std::optional<TSavedPage> FPrevPage;

    /// Takes the footnotes of draw items `from` .. `to` off the list and resets their parts.
    void ResetDrawItems(int from, int to, std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& released,
        bool footnotesChangeHeight);
};

class TQXTablePrintInfo : public TQXMultiDrawItemInfo {
    FW_CLASS(TQXTablePrintInfo, TQXMultiDrawItemInfo)

public:
    /// `table` outlives the record.
    TQXTablePrintInfo(TQXTableItemInfo& table, const TQXScreenAndDevice& aSad);

    TQXScreenAndDevice sad;
    /// Stands while the document that holds the table is intact (`SourcesIntact` is asked only then).
    TQXTableItemInfo& FTable;
    int FHeadingRowCount = 0;
    fw::Owned<TQXTableItemFormattingInfo> Fmt;

    /// The layout gives the record its size; nothing else does.
    void SetSize(float /*width*/, float /*height*/) override { }
    /// The printable document of the cell at (row, col); null for a covered position.
    TCellPtblQXData* CellData(int row, int col) const;
    TQXTablePrintPart* TablePart(int index) const;

    bool InitSplit(const TQXScreenAndDevice& aSad, bool ignorePageBreaks, float minLineWidth) override;
    bool CanSplitFirst(float y, const TQXScreenAndDevice& aSad, bool firstOnPage, bool pageHasFootnotes,
        bool footnotesChangeHeight, bool ignorePageBreaks, float minLineWidth) override;
    bool SplitAt(float y, const TQXScreenAndDevice& aSad, bool firstOnPage,
        std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& maxHeight, bool footnotesChangeHeight,
        bool ignorePageBreaks, float minLineWidth) override;
    void ResetPages(std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& releasedHeightAfterFootnotes,
        bool footnotesChangeHeight) override;
    void UnformatLastPage(std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& releasedHeightAfterFootnotes,
        bool footnotesChangeHeight) override;
    void AddAllFootnotes(
        std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& height, bool footnotesChangeHeight) override;
    void DecHeightByFootnotes(float& height, bool& thisPageHasFootnotes) override;
    void RemoveAllFootnotes(
        std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& height, bool footnotesChangeHeight) override;
    bool GetPartNo(TCustomQXData* qxData, int itemNo, int offsInItem, int& partNo, int& localPageNo,
        int& localPageCount, TCustomPrintableQXData*& ptQXData) override;
    TCustomPrintableQXData* GetPrintableQXDataFor(TQXStoreSubQXData* location) override;
    int GetLocalPageNoFor(TQXStoreSubQXData* location, int part) override;
    /// The cell's content (inner) and padding (outer) rectangles in part `part`, relative to the part's top;
    /// false when the part does not show the cell.
    bool GetSubDocCoords(TQXStoreSubQXData* location, int part, fw::TRectF& innerCoords, fw::TRectF& outerCoords,
        fw::TPointF& origin, float minLineWidth) override;
    /// The grid has the shape it was laid out with, each position the cell that its printable document
    /// prints (so too in the tables inside them), and, with `checkItems`, no cell's items changed since.
    bool SourcesIntact(bool checkItems) override;

    /// The row of part `part` from which the cell at (row, col) is shown: its own, or the part's first row for
    /// a cell that reaches from above into the cut row that opens the part.
    int ShownFrom(const TQXTablePrintPart& part, int row, int col) const;

private:
    struct TRowSplitter;

    /// The grid's size when the record was made; `Fmt.Rows` holds a position for each.
    int FLaidRowCount = 0;
    int FLaidColCount = 0;

    /// Where the first body row of a part starts: the heading rows shown above it, or none.
    int HeadIndex(bool firstPart) const;
    float BottomExtra() const;
    /// Calls `visit(row, col, cell document)` for the main cell of every position of rows `first` .. `last`.
    template <class F> void ForEachCell(int first, int last, F&& visit) const;
};

template <class F> void TQXTablePrintInfo::ForEachCell(int first, int last, F&& visit) const
{
    const int cols = FTable.GetColCount();
    last = std::min(last, FTable.GetRowCount() - 1);
    for (int r = std::max(first, 0); r <= last; ++r)
        for (int c = 0; c < cols; ++c)
            if (TCellPtblQXData* doc = CellData(r, c))
                visit(r, c, *doc);
}

} // namespace folian
