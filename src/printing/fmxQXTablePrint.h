#pragma once

// A table on printed pages. Its printing draw item, `TQXTablePrintInfo`, holds a layout of the table for the
// device (`Fmt`, with one printable cell document per cell in `Fmt.Rows`) and is printed in parts, one per
// page: each `TQXTablePrintPart` names the rows the page shows and where each begins. Heading rows are
// repeated at the top of every part (not of the first with `qxtoContinue`). A row taller than what is
// left of a page goes to the next page; a row taller than a whole page has a page of its own.
//
// Coordinates are device pixels of the job; a part's row starts are relative to the part's top.

#include "printing/fmxPtQXData.Rect.h"
#include "tables/fmxQXTable.h"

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

    int FirstRow() const { return FRowIndices.empty() ? 0 : FRowIndices.front(); }
    /// The last row shown; FirstRow() - 1 for a part without rows.
    int LastRow() const { return FRowIndices.size() < 2 ? FirstRow() - 1 : FRowIndices[FRowIndices.size() - 2]; }
    int GetSoftPageBreakInfo() override { return FirstRow(); }
};

/// The printable copy of one cell's document.
class TCellPtblQXData : public TRectPtblQXData {
    FW_CLASS(TCellPtblQXData, TRectPtblQXData)

public:
    using TRectPtblQXData::TRectPtblQXData;

    TQXStyle* GetQXStyle() override;
};

class TQXTablePrintInfo : public TQXMultiDrawItemInfo {
    FW_CLASS(TQXTablePrintInfo, TQXMultiDrawItemInfo)

public:
    /// `table` outlives the record.
    TQXTablePrintInfo(TQXTableItemInfo& table, const TQXScreenAndDevice& aSad);

    TQXScreenAndDevice sad;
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
    bool GetPartNo(TCustomQXData* qxData, int itemNo, int offsInItem, int& partNo, int& localPageNo,
        int& localPageCount, TCustomPrintableQXData*& ptQXData) override;
    TCustomPrintableQXData* GetPrintableQXDataFor(TQXStoreSubQXData* location) override;
    /// The cell's content (inner) and padding (outer) rectangles in part `part`, relative to the part's top;
    /// false when the part does not show the cell.
    bool GetSubDocCoords(TQXStoreSubQXData* location, int part, fw::TRectF& innerCoords, fw::TRectF& outerCoords,
        fw::TPointF& origin, float minLineWidth) override;

private:
    /// Where the first body row of a part starts: the heading rows shown above it, or none.
    int HeadIndex(bool firstPart) const;
    float BottomExtra() const;
};

} // namespace folian
