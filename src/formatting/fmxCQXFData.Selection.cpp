// The selection in record coordinates, its conversion to item positions and back, and the transformed
// vertical coordinates of descendants that draw their lines in another order.

#include "formatting/fmxCQXFData.h"

#include "items/fmxQXItem.h"

#include <utility>

namespace folian {

namespace {

/// The document's answers to what position mapping asks.
class TDocumentPositions final : public IQXItemPositions {
public:
    explicit TDocumentPositions(TCustomQXFormattedData& data) : FData(data) { }

    bool IsHidden(int itemNo) override { return FData.IsHidden(itemNo); }
    bool IsTextItem(int itemNo) override { return FData.GetItem(itemNo)->StyleNo >= 0; }
    int GetItemDrawItemNo(int itemNo) override { return FData.GetItem(itemNo)->DrawItemNo; }
    int GetOffsBeforeItem(int itemNo) override { return FData.GetOffsBeforeItem(itemNo); }
    int GetOffsAfterItem(int itemNo) override { return FData.GetOffsAfterItem(itemNo); }
    int GetPrevNonHiddenItemNo(int itemNo) override { return FData.GetPrevNonHiddenItemNo(itemNo); }
    int GetNextNonHiddenItemNo(int itemNo) override { return FData.GetNextNonHiddenItemNo(itemNo); }
    bool IsWideEmptyTextItem(int itemNo) override { return FData.IsWideEmptyTextItem(itemNo); }
    int GetOffsBeforeDrawItem(int drawItemNo) override { return FData.GetOffsBeforeDrawItem(drawItemNo); }
    int GetOffsAfterDrawItem(int drawItemNo) override { return FData.GetOffsAfterDrawItem(drawItemNo); }

private:
    TCustomQXFormattedData& FData;
};

} // namespace

void TCustomQXFormattedData::GetSelBounds(int& startNo, int& endNo, int& startOffs, int& endOffs, bool normalize)
{
    startNo = FSelStartNo;
    endNo = FSelEndNo;
    startOffs = FSelStartOffs;
    endOffs = FSelEndOffs;
    if (!normalize)
        return;
    if (endNo < startNo) {
        std::swap(startNo, endNo);
        std::swap(startOffs, endOffs);
    } else if (endNo == startNo && endOffs < startOffs)
        std::swap(startOffs, endOffs);
}

void TCustomQXFormattedData::GetSelectionBoundsEx(
    int& startItemNo, int& startItemOffs, int& endItemNo, int& endItemOffs, bool normalize)
{
    StoreSelBounds(startItemNo, endItemNo, startItemOffs, endItemOffs, normalize);
}

void TCustomQXFormattedData::GetSelStart(int& dINo, int& dIOffs)
{
    dINo = FSelStartNo;
    dIOffs = FSelStartOffs;
}

void TCustomQXFormattedData::StoreSelBounds(int& startNo, int& endNo, int& startOffs, int& endOffs, bool normalize)
{
    int startDI = -1;
    int endDI = -1;
    int startDIOffs = 0;
    int endDIOffs = 0;
    GetSelBounds(startDI, endDI, startDIOffs, endDIOffs, normalize);
    DrawItem2Item(startDI, startDIOffs, startNo, startOffs);
    DrawItem2Item(endDI, endDIOffs, endNo, endOffs);
}

void TCustomQXFormattedData::RestoreSelBounds(
    int startNo, int endNo, int startOffs, int endOffs, bool preferLineBeginning)
{
    Item2DrawItem(startNo, startOffs, FSelStartNo, FSelStartOffs, qxdpBetterBelow);
    Item2DrawItem(endNo, endOffs, FSelEndNo, FSelEndOffs, qxdpBetterBelow);
    if (preferLineBeginning) {
        ShiftPosToTheNewLine(FSelStartNo, FSelStartOffs);
        ShiftPosToTheNewLine(FSelEndNo, FSelEndOffs);
    }
}

void TCustomQXFormattedData::ShiftPosToTheNewLine(int& dItemNo, int& dOffs)
{
    TDocumentPositions positions(*this);
    QXShiftPosToTheNewLine(DrawItems, positions, dItemNo, dOffs);
}

void TCustomQXFormattedData::DrawItem2Item(int drawItemNo, int drawItemOffs, int& itemNo, int& itemOffs)
{
    TDocumentPositions positions(*this);
    QXDrawItem2Item(DrawItems, positions, drawItemNo, drawItemOffs, itemNo, itemOffs);
}

void TCustomQXFormattedData::Item2DrawItem(
    int itemNo, int itemOffs, int& drawItemNo, int& drawItemOffs, TQXDrawItemPosition posIfHidden)
{
    TDocumentPositions positions(*this);
    QXItem2DrawItem(DrawItems, positions, itemNo, itemOffs, drawItemNo, drawItemOffs, posIfHidden);
}

void TCustomQXFormattedData::Item2FirstDrawItem(int itemNo, int& drawItemNo)
{
    drawItemNo = -1;
    if (itemNo < 0)
        return;
    int offs = 0;
    Item2DrawItem(itemNo, GetOffsBeforeItem(itemNo), drawItemNo, offs, qxdpBetterBelow);
}

void TCustomQXFormattedData::Item2LastDrawItem(int itemNo, int& drawItemNo)
{
    drawItemNo = -1;
    if (itemNo < 0)
        return;
    int offs = 0;
    Item2DrawItem(itemNo, GetOffsAfterItem(itemNo), drawItemNo, offs, qxdpBetterBelow);
}

void TCustomQXFormattedData::GetScreenLineBounds(int drawItemNo, int& first, int& last)
{
    QXGetScreenLineBounds(DrawItems, drawItemNo, first, last);
}

float TCustomQXFormattedData::GetTransformedDItemTop(int drawItemNo)
{
    return DrawItems[drawItemNo]->Top;
}

float TCustomQXFormattedData::GetTransformedDItemObjectTop(int drawItemNo)
{
    return DrawItems[drawItemNo]->GetObjectTop();
}

fw::Owned<TQXFMXCoordList> TCustomQXFormattedData::BuildTransformedYCoords()
{
    if (!IsLineOrderReversed())
        return nullptr;
    auto yCoords = fw::Make<TQXFMXCoordList>(DrawItems.Count(), TQXCoord(0));
    for (int first = 0; first < DrawItems.Count();) {
        float lineTopY = 0;
        float lineBottomY = 0;
        int last = first;
        GetLineVerticalBoundsOrig(first, lineTopY, lineBottomY, last);
        for (int j = first; j <= last; ++j)
            yCoords->Put(j, GetTransformedY(DrawItems[j]->Top, lineTopY, lineBottomY));
        first = last + 1;
    }
    return yCoords;
}

void TCustomQXFormattedData::GetLineVerticalBoundsOrig(
    int firstDrawItemNo, float& lineTopY, float& lineBottomY, int& lastDrawItemNo)
{
    QXGetLineVerticalBounds(DrawItems, firstDrawItemNo, lineTopY, lineBottomY, lastDrawItemNo);
}

void TCustomQXFormattedData::GetLineVerticalBoundsOrigEx(
    int drawItemNo, float& lineTopY, float& lineBottomY, int& firstDrawItemNo, int& lastDrawItemNo)
{
    firstDrawItemNo = drawItemNo;
    while (firstDrawItemNo > 0 && !DrawItems[firstDrawItemNo]->FromNewLine)
        --firstDrawItemNo;
    GetLineVerticalBoundsOrig(firstDrawItemNo, lineTopY, lineBottomY, lastDrawItemNo);
}

} // namespace folian
