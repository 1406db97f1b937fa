// The selection in record coordinates, its conversion to item positions and back, and the transformed
// vertical coordinates of descendants that draw their lines in another order.

#include "formatting/fmxCQXFData.h"

#include "foundation/fmxQXUni.h"
#include "framework/core/fwScopeGuard.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <vector>

#include <utility>

namespace folian {

namespace {

/// The document's answers to what position mapping asks.
class TDocumentPositions final : public IQXItemPositions {
public:
    // Made on the stack for each mapping call; it holds only a reference, so its answers follow
    // the document's present state.
    explicit TDocumentPositions(TCustomQXFormattedData& data) : FData(data) { }

    bool IsHidden(int itemNo) override { return FData.IsHidden(itemNo); }
    // Style numbers from zero up belong to text; negative ones mark other kinds of items, such as
    // the list marker tested below.
    bool IsTextItem(int itemNo) override { return FData.GetItem(itemNo)->StyleNo >= 0; }
    bool IsListMarker(int itemNo) override { return FData.GetItem(itemNo)->StyleNo == qxikListMarker; }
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

// Bounds are in record numbers and offsets. The stored start is where the selection began, so it
// may lie after the end; `normalize` orders only the returned copies and leaves the fields alone.
void TCustomQXFormattedData::GetSelBounds(int& startNo, int& endNo, int& startOffs, int& endOffs, bool normalize)
{
    startNo = FSelStartNo;
    endNo = FSelEndNo;
    startOffs = FSelStartOffs;
    endOffs = FSelEndOffs;
    if (!normalize)
        return;
    // A start of record 5, offset 3 with an end of record 2, offset 7 comes back as 2, 7 to 5, 3.
    // Numbers and offsets must be swapped together; inside one record only the offsets can be out
    // of order.
    if (endNo < startNo) {
        std::swap(startNo, endNo);
        std::swap(startOffs, endOffs);
    } else if (endNo == startNo && endOffs < startOffs)
        std::swap(startOffs, endOffs);
}

void TCustomQXFormattedData::GetSelectionBoundsEx(
    int& startItemNo, int& startItemOffs, int& endItemNo, int& endItemOffs, bool normalize)
{
    // The argument order differs between the two methods: here each offset follows its item
    // number, while StoreSelBounds takes both numbers first and then both offsets.
    StoreSelBounds(startItemNo, endItemNo, startItemOffs, endItemOffs, normalize);
}

void TCustomQXFormattedData::GetSelStart(int& dINo, int& dIOffs)
{
    dINo = FSelStartNo;
    dIOffs = FSelStartOffs;
}

// Gives the selection as item positions, which do not depend on how lines are broken. They can be
// kept while records are rebuilt and then handed to RestoreSelBounds.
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
    // Writes straight into the selection fields. A position in a hidden item has no record of its
    // own, so the last argument asks for a place below it.
    Item2DrawItem(startNo, startOffs, FSelStartNo, FSelStartOffs, qxdpBetterBelow);
    Item2DrawItem(endNo, endOffs, FSelEndNo, FSelEndOffs, qxdpBetterBelow);
    // One item position can stand both at the end of a line and at the beginning of the next; this
    // choice moves both bounds to the later line.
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
    // The result is -1 for a negative item number, which callers such as GetItemCoords test for.
    drawItemNo = -1;
    if (itemNo < 0)
        return;
    int offs = 0;
    // The offset before the item's content leads to its first record; the record offset that comes
    // with it is not needed.
    Item2DrawItem(itemNo, GetOffsBeforeItem(itemNo), drawItemNo, offs, qxdpBetterBelow);
}

void TCustomQXFormattedData::Item2LastDrawItem(int itemNo, int& drawItemNo)
{
    drawItemNo = -1;
    if (itemNo < 0)
        return;
    int offs = 0;
    // The same mapping as for the first record, but started from the offset after the item's
    // content, so it ends at the last one.
    Item2DrawItem(itemNo, GetOffsAfterItem(itemNo), drawItemNo, offs, qxdpBetterBelow);
}

void TCustomQXFormattedData::GetScreenLineBounds(int drawItemNo, int& first, int& last)
{
    QXGetScreenLineBounds(DrawItems, drawItemNo, first, last);
}

// In normal order the stored Top is the answer. In reversed order the bounds of the whole line are
// needed, because the line is what changes place; they are searched for on each call, so loops
// over many records do better with GetTransformedYCoords.
float TCustomQXFormattedData::GetTransformedDItemTop(int drawItemNo)
{
    TQXDrawLineInfo* dli = DrawItems[drawItemNo];
    if (!IsLineOrderReversed())
        return dli->Top;
    float lineTop = 0;
    float lineBottom = 0;
    int first = 0;
    int last = 0;
    GetLineVerticalBoundsOrigEx(drawItemNo, lineTop, lineBottom, first, last);
    return GetTransformedY(dli->Top, lineTop, lineBottom);
}

float TCustomQXFormattedData::GetTransformedDItemObjectTop(int drawItemNo)
{
    TQXDrawLineInfo* dli = DrawItems[drawItemNo];
    if (!IsLineOrderReversed())
        return dli->GetObjectTop();
    // A floating object stands in no line: it is turned over as a whole, so that its bottom edge
    // becomes its top.
    if (dynamic_cast<TQXFloatingDrawLineInfo*>(dli)) {
        const float bottom = dli->GetObjectTop() + dli->GetObjectHeight();
        // The bottom edge is passed as position and as both line bounds, so the object acts as a
        // line of its own with no height.
        return GetTransformedY(bottom, bottom, bottom);
    }
    return GetTransformedDItemTop(drawItemNo);
}

// Computes the tops of all records in one pass, line by line, so the bounds are found once per
// line and not once per record. Null means the order is not reversed and the stored tops hold.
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
        // If the first line takes records 0 to 2, the next round starts at 3. The loop ends only
        // because `last` is never below `first`.
        first = last + 1;
    }
    return yCoords;
}

// The list belongs to the cache: callers must not keep the pointer past a change of the records or
// of the layout, since the next call may replace the list.
const TQXFMXCoordList* TCustomQXFormattedData::GetTransformedYCoords()
{
    if (!IsLineOrderReversed())
        return nullptr;
    const TQXDocRotation rotation = GetRotation();
    const TQXVerticalAlign verticalAlign = GetVerticalAlign();
    auto& cache = OnDemand().YCoords;
    // Everything the tops are checked against is listed here: the record list's generation, the
    // document height, the rotation and the vertical alignment. A new input to the transformation
    // must be added both to this test and to the stored values, or old tops would be returned.
    if (!cache.Tops || cache.Generation != DrawItems.Generation() || cache.DocumentHeight != DocumentHeight
        || cache.Rotation != rotation || cache.VerticalAlign != verticalAlign) {
        cache.Tops = BuildTransformedYCoords();
        cache.Generation = DrawItems.Generation();
        cache.DocumentHeight = DocumentHeight;
        cache.Rotation = rotation;
        cache.VerticalAlign = verticalAlign;
    }
    return cache.Tops.get();
}

// `firstDrawItemNo` must be the first record of its line; for a record in the middle use the Ex
// form, which looks for the start itself.
void TCustomQXFormattedData::GetLineVerticalBoundsOrig(
    int firstDrawItemNo, float& lineTopY, float& lineBottomY, int& lastDrawItemNo)
{
    QXGetLineVerticalBounds(DrawItems, firstDrawItemNo, lineTopY, lineBottomY, lastDrawItemNo);
}

void TCustomQXFormattedData::GetLineVerticalBoundsOrigEx(
    int drawItemNo, float& lineTopY, float& lineBottomY, int& firstDrawItemNo, int& lastDrawItemNo)
{
    firstDrawItemNo = drawItemNo;
    // Goes back to the record that opens the line: from 7, with the flag on 5 only, it stops at 5.
    // Record 0 ends the search even without the flag.
    while (firstDrawItemNo > 0 && !DrawItems[firstDrawItemNo]->FromNewLine)
        --firstDrawItemNo;
    GetLineVerticalBoundsOrig(firstDrawItemNo, lineTopY, lineBottomY, lastDrawItemNo);
}

// Turns a point into a record and an offset in it. The line is found by `y`, floating objects are
// tried next, then the records of the line, and last the offset inside the chosen record. Both
// results are -1 when the document has no records.
void TCustomQXFormattedData::FindDrawItemForSel(
    float x, float y, int& no, int& offs, bool strict, bool ignoreFloating, bool xyAlreadyRotated, bool xyLocalRotation)
{
    if (!xyAlreadyRotated)
        RotateCoordsFromScreenToDoc(x, y, xyLocalRotation, false);
    auto* formatCanvas = GetFormatCanvas();
    auto qxCanvas = InitCanvasForFormatting(formatCanvas);
    fw::ScopeGuard done([&] { DoneCanvasForFormatting(std::move(qxCanvas)); });
    // When measuring is done on a canvas other than the control's own, widths have to be converted
    // to its units and back; this flag carries that through the calls below.
    const bool useFormatCanvas = formatCanvas != GetCanvas();
    no = -1;
    offs = -1;
    if (DrawItems.IsEmpty())
        return;

    // Null here means the records' own tops are used; otherwise the search compares `y` with the
    // tops as they are shown.
    const TQXFMXCoordList* yCoords = GetTransformedYCoords();
    int beginLine = 0;
    int endLine = 0;
    QXFindLineBoundsAt(DrawItems, yCoords, y, beginLine, endLine);
    if (!ignoreFloating) {
        // A floating object under the point wins over the text of the line, and the offset 1 puts
        // the position after it.
        no = FindFloatingAt(beginLine, x, y, yCoords);
        if (no >= 0) {
            offs = 1;
            return;
        }
    }

    const TQXBiDiMode paraBiDi = GetParaBiDiMode(GetItem(DrawItems[beginLine]->ItemNo)->ParaNo);
    no = QXFindRecordInLine(DrawItems, yCoords, beginLine, endLine, x, y, strict, paraBiDi != qxbdUnspecified);
    if (no < 0)
        return;
    offs = OffsetAtX(no, x, paraBiDi, qxCanvas.get(), useFormatCanvas);

    // A click on a list marker puts the caret at the start of the text after it.
    if (!strict) {
        TDocumentPositions positions(*this);
        QXMoveOffListMarker(DrawItems, positions, no, offs);
    }
}

// Fills `piece` with the string as displayed and `places` with the caret positions measured from
// the start of the text. Returns false for an item that is not text, for a missing style and for
// an empty string; OffsetAtX then chooses the offset without measuring.
bool TCustomQXFormattedData::MeasureCaretPlaces(int drawItemNo, TQXFMXCanvas& qxCanvas, bool useFormatCanvas,
    bool underTransform, TQXUnicodeString& piece, std::vector<float>& places)
{
    const auto* dli = DrawItems[drawItemNo];
    const int itemNo = dli->ItemNo;
    auto* style = GetQXStyle();
    const int styleNo = GetActualStyle(GetItem(itemNo));
    if (!style || styleNo < 0)
        return false;
    // The style must be on the canvas before measuring, because the caret positions come from its
    // font.
    style->ApplyStyle(qxCanvas, styleNo, GetParaBiDiMode(GetItem(itemNo)->ParaNo), GetFlags().Has(qxflCanUseCustomPPI),
        GetFlags().Has(qxflCanUseCustomPPI), nullptr, false, useFormatCanvas, UseVerticalFonts(), nullptr,
        GetPixelsPerInch());
    const bool symbolFont = IsSymbolCharset(itemNo);
    piece = QX_ReturnProcessedString(DrawItems.GetString(drawItemNo, *Items()), *style->TextStyles()->Items(styleNo),
        IsDrawItemLastOnWrappedLine(drawItemNo), CanShowSpecialCharacters(), false, symbolFont);
    if (piece.empty())
        return false;

    const int length = static_cast<int>(piece.size());
    // There is one more caret place than there are units: three units have four places, from
    // before the first to after the last.
    places.assign(static_cast<std::size_t>(length) + 1, 0.f);
    // The width left over in the record goes into the measuring along with the number of spaces. A
    // record 300 wide with 10 at the left and 250 of text leaves 40.
    const float freeWidth
        = QXConvertToFormatCanvas(dli->Width - dli->GetSpaceAtLeft() - dli->GetTextWidth(), useFormatCanvas);
    TQXStoreDocTransform transform;
    if (underTransform)
        PrepareTransform(qxCanvas, transform, 0, 0, qxtrbAbsRoot, -1);
    fw::ScopeGuard restore([&] { RestoreTransform(qxCanvas, transform); });
    style->GetGraphicInterface().GetCaretPositions(&qxCanvas, piece.data(), length, dli->GetSpaceCount(), freeWidth,
        GetItemBiDiMode(itemNo) != qxbdUnspecified, symbolFont, places.data(), dli->GetLeftNoExpandIndex() - 1,
        dli->GetRightNoExpandIndex() - 1);
    for (auto& p : places)
        p = QXConvertFromFormatCanvas(p, useFormatCanvas);
    return true;
}

// Gives the offset nearest to `x`. Offsets in text start at 1, before the first character; an item
// that is not text has only 0, before it, and 1, after it.
int TCustomQXFormattedData::OffsetAtX(
    int drawItemNo, float x, TQXBiDiMode paraBiDi, TQXFMXCanvas* qxCanvas, bool useFormatCanvas)
{
    const auto* dli = DrawItems[drawItemNo];
    const int itemNo = dli->ItemNo;
    const int delta = paraBiDi == qxbdRightToLeft ? -1 : 1;
    const int styleNo = GetActualStyle(GetItem(itemNo));
    // From left to right, the right half gives (1 + 1) / 2 = 1 and the left half 0. From right to
    // left `delta` is -1, so the right half gives 0 and the left half 1.
    if (styleNo < 0)
        return x > dli->Left + dli->Width / 2 ? (delta + 1) / 2 : (1 - delta) / 2;

    auto* style = GetQXStyle();
    TQXUnicodeString piece;
    std::vector<float> places;
    if (!style || !qxCanvas)
        return 1;
    const TQXBiDiMode itemBiDi = GetItemBiDiMode(itemNo);
    if (!MeasureCaretPlaces(drawItemNo, *qxCanvas, useFormatCanvas, true, piece, places)) {
        // Empty text that is shown with a width has two places, 1 and 2, chosen by the half that
        // was hit and mirrored for right-to-left text. Without a width only 1 is left.
        if (style->TextStyles()->Items(styleNo)->EmptyWidth <= 0)
            return 1;
        const float middle = dli->Left + dli->Width / 2;
        const bool rightToLeft = itemBiDi == qxbdRightToLeft;
        return (!rightToLeft && middle < x) || (rightToLeft && x <= middle) ? 2 : 1;
    }
    // The measured places start from the text itself; adding the record's left edge and its left
    // space makes them comparable with `x`.
    for (auto& p : places)
        p += dli->Left + dli->GetSpaceAtLeft();

    const int length = static_cast<int>(piece.size());
    int place = QXNearestCaretPlace(places, x, itemBiDi);
    // Inside a character made of several units the caret goes after it.
    if (place > 0 && place < length) {
        // For a character of two units at the start, place 1 falls inside it; when the next
        // character is then reported at 3, the place becomes 2, just after the pair.
        int next = NextCharStr(piece, place);
        if (next > place + 1)
            place = next - 1;
    }
    // Places count from 0 and offsets from 1, hence the addition. The displayed string can differ
    // from the stored text, so the offset is held to the record's length: with 5 characters it is
    // at most 6.
    place = std::min(place + 1, dli->TextLength + 1);
    return dli->TextLength > 0 ? std::max(place, 1) : place;
}

} // namespace folian
