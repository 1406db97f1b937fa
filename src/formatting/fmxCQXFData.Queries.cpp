// Questions about records: where items, paragraphs and wrapped lines begin and end, and line numbers
// counted through nested documents.

#include "formatting/fmxCQXFData.h"

#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"

#include "framework/core/fwScopeGuard.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace folian {

// One item has several records when it wraps, all with the same ItemNo, and only the first of them
// answers true. Testing for record 0 first keeps the lookup of the record before it inside the
// list.
bool TCustomQXFormattedData::IsDrawItemItemStart(int drawItemNo)
{
    return drawItemNo == 0 || DrawItems[drawItemNo]->ItemNo != DrawItems[drawItemNo - 1]->ItemNo;
}

bool TCustomQXFormattedData::IsDrawItemParaStart(int drawItemNo)
{
    return drawItemNo == 0 || (IsDrawItemItemStart(drawItemNo) && IsParaStartEx(DrawItems[drawItemNo]->ItemNo));
}

bool TCustomQXFormattedData::IsDrawItemParaSectionStart(int drawItemNo)
{
    return drawItemNo == 0 || (IsDrawItemItemStart(drawItemNo) && IsFromNewLineEx(DrawItems[drawItemNo]->ItemNo));
}

bool TCustomQXFormattedData::IsDrawItemParaEnd(int drawItemNo)
{
    // An end is found from the start of the next record, so the last record has to be answered
    // before the record after it is read.
    return drawItemNo == DrawItems.Count() - 1 || IsDrawItemParaStart(drawItemNo + 1);
}

bool TCustomQXFormattedData::IsDrawItemParaSectionEnd(int drawItemNo)
{
    return drawItemNo == DrawItems.Count() - 1 || IsDrawItemParaSectionStart(drawItemNo + 1);
}

bool TCustomQXFormattedData::IsDrawItemFromNewLine(int drawItemNo)
{
    if (DrawItems[drawItemNo]->FromNewLine)
        return true;
    // The first record after a list marker counts as a line start.
    return drawItemNo > 0 && IsDrawItemItemStart(drawItemNo)
        && GetItem(DrawItems[drawItemNo - 1]->ItemNo)->StyleNo == qxikListMarker;
}

bool TCustomQXFormattedData::IsDrawItemLastOnWrappedLine(int drawItemNo)
{
    // True only for a break inside a paragraph section. When the next record begins a section, the
    // line ended because the text did, not because it wrapped.
    return drawItemNo < DrawItems.Count() - 1 && DrawItems[drawItemNo + 1]->FromNewLine
        && !IsDrawItemParaSectionStart(drawItemNo + 1);
}

bool TCustomQXFormattedData::IsDrawItemStartsTheSecondParaLine(int drawItemNo)
{
    if (drawItemNo <= 0 || !DrawItems[drawItemNo]->FromNewLine || IsDrawItemParaStart(drawItemNo))
        return false;
    // The nearest line start above must be the paragraph's own start. If records 0 and 2 begin
    // lines and record 1 continues the first, asking about 2 steps over 1 and tests 0.
    for (int i = drawItemNo - 1; i >= 0; --i)
        if (DrawItems[i]->FromNewLine)
            return IsDrawItemParaStart(i);
    return true;
}

bool TCustomQXFormattedData::IsDrawItemStartsTheLastParaLine(int drawItemNo)
{
    // A paragraph of one line answers false here, since its only line start is also the
    // paragraph's start.
    if (!DrawItems[drawItemNo]->FromNewLine || IsDrawItemParaStart(drawItemNo))
        return false;
    for (int i = drawItemNo + 1; i < DrawItems.Count(); ++i)
        if (DrawItems[i]->FromNewLine)
            return IsDrawItemParaStart(i);
    return true;
}

int TCustomQXFormattedData::GetDrawItemStyle(int drawItemNo)
{
    return GetItem(DrawItems[drawItemNo]->ItemNo)->StyleNo;
}

bool TCustomQXFormattedData::IsSpaceBetweenDrawItems(int drawItemNo)
{
    const auto* dli = DrawItems[drawItemNo];
    // Offs counts from 1. A record with Offs 1 and TextLength 5 ends at 1 + 5 - 1 = 5, so in an
    // item of length 5 nothing is left after it.
    if (dli->Offs + dli->TextLength - 1 >= GetItemTextLength(dli->ItemNo))
        return false;
    if (drawItemNo == DrawItems.Count() - 1)
        return true;
    const auto* next = DrawItems[drawItemNo + 1];
    // Characters of the item remain here, so the answer is false only when the next record takes
    // up exactly where this one stops. After Offs 1 and TextLength 5, a next Offs of 6 leaves no
    // gap, while 7 means that one character lies in neither record.
    return !(next->ItemNo == dli->ItemNo && dli->Offs + dli->TextLength == next->Offs);
}

// ---- Line numbers ----

namespace {

TCustomQXFormattedData* AsFormatted(TCustomQXData* data)
{
    if (data && data->InheritsFrom(TCustomQXFormattedData::StaticClass()))
        return static_cast<TCustomQXFormattedData*>(data);
    return nullptr;
}

/// Calls `f` with each formatted nested document of the item, in order, until it answers true.
template <class F> bool AnyNested(TCustomQXFormattedData& data, int itemNo, F f)
{
    auto* item = data.GetItem(itemNo);
    // Carries the place in the enumeration from one GetSubQXData call to the next, so it must
    // outlive the loop.
    fw::Owned<TQXStoreSubQXData> state;
    for (auto* sub = item->GetSubQXData(state, qxdFirst, &data); sub; sub = item->GetSubQXData(state, qxdNext, nullptr))
        if (auto* nested = AsFormatted(sub); nested && f(*nested))
            return true;
    return false;
}

} // namespace

// ---- The selection's paragraphs ----

bool TCustomQXFormattedData::IsSelectionTopDown() const
{
    // Equal ends count as top-down, so an empty selection has a defined direction.
    return FSelStartNo < FSelEndNo || (FSelStartNo == FSelEndNo && FSelStartOffs <= FSelEndOffs);
}

bool TCustomQXFormattedData::IsMultiParagraphSelection()
{
    if (FSelStartNo < 0)
        return false;
    const int first = IsSelectionTopDown() ? FSelStartNo : FSelEndNo;
    const int last = std::min(IsSelectionTopDown() ? FSelEndNo : FSelStartNo, DrawItems.Count() - 1);
    // The first record is left out: a paragraph that begins there is where the selection starts,
    // not a boundary that it crosses.
    for (int i = first + 1; i <= last; ++i)
        if (IsDrawItemParaStart(i))
            return true;
    return false;
}

bool TCustomQXFormattedData::IsWholeParagraphSelection()
{
    if (FSelStartNo < 0)
        return false;
    int startItemNo = -1;
    int startOffs = 0;
    int endItemNo = -1;
    int endOffs = 0;
    GetSelectionBoundsEx(startItemNo, startOffs, endItemNo, endOffs, true);
    if (startItemNo < 0 || endItemNo < 0 || startOffs > GetOffsBeforeItem(startItemNo)
        || endOffs < GetOffsAfterItem(endItemNo))
        return false;
    // A selection that begins after a list marker still covers the whole paragraph, although the
    // marker is the item that starts it.
    if (!IsParaStartEx(startItemNo)) {
        const int before = GetPrevNonHiddenItemNo(startItemNo);
        if (before < 0 || GetItem(before)->StyleNo != qxikListMarker)
            return false;
    }
    const int after = GetNextNonHiddenItemNo(endItemNo);
    return after < 0 || IsParaStartEx(after);
}

int TCustomQXFormattedData::GetLineNo(int itemNo, int itemOffs)
{
    int drawItemNo = -1;
    int drawItemOffs = 0;
    try {
        Item2DrawItem(itemNo, itemOffs, drawItemNo, drawItemOffs, qxdpBetterBelow);
    } catch (const std::exception&) {
        // Lines count from 1, so 0 tells the caller that the position has no record.
        return 0;
    }
    int lines = 0;
    for (int i = 0; i <= drawItemNo && i < DrawItems.Count(); ++i)
        lines += DrawItems[i]->FromNewLine ? 1 : 0;
    return lines;
}

int TCustomQXFormattedData::GetLineCount(int drawItemNo, bool beforeItem)
{
    // A negative number asks for the whole document. With no records it stays -1, the loop does
    // not run and the count is 0.
    if (drawItemNo < 0)
        drawItemNo = DrawItems.Count() - 1;
    const int last = beforeItem ? drawItemNo - 1 : drawItemNo;
    int lines = 0;
    int current = -1;
    for (int i = 0; i <= last; ++i) {
        const auto* dli = DrawItems[i];
        if (dli->ItemNo != current) {
            current = dli->ItemNo;
            int nested = GetItemLineCount(current);
            // An item with nested lines adds two of its own, for the positions before and after
            // it: cells with 5 lines in total add 7. This must agree with the steps that
            // GetPositionAtLine and GetPositionInItem count off, or a line number would not lead
            // back to its position.
            lines += nested > 0 ? nested + 2 : (dli->FromNewLine ? 1 : 0);
        } else if (dli->FromNewLine)
            ++lines;
    }
    // The loop stopped short of this record, so the line it begins is added here, without any
    // lines nested in its item.
    if (beforeItem && drawItemNo >= 0 && drawItemNo < DrawItems.Count() && DrawItems[drawItemNo]->FromNewLine)
        ++lines;
    return lines;
}

int TCustomQXFormattedData::GetItemLineCount(int itemNo)
{
    int lines = 0;
    // Answering false keeps the walk going over all the nested documents. Each counts its own
    // nested items in turn through GetLineCount, so the depth does not matter.
    AnyNested(*this, itemNo, [&](TCustomQXFormattedData& nested) {
        lines += nested.GetLineCount(-1, false);
        return false;
    });
    return lines;
}

int TCustomQXFormattedData::GetLineNoEx(int itemNo, int itemOffs, bool isLineBegin, TCustomQXData* rootQXData)
{
    int drawItemNo = -1;
    int drawItemOffs = 0;
    try {
        Item2DrawItem(itemNo, itemOffs, drawItemNo, drawItemOffs, qxdpStrict);
    } catch (const std::exception&) {
        return 0;
    }
    // A position at a wrap counts on the following line when it is taken as a line's beginning.
    if (isLineBegin && drawItemNo >= 0 && drawItemNo + 1 < DrawItems.Count()
        && DrawItems[drawItemNo + 1]->ItemNo == itemNo && DrawItems[drawItemNo + 1]->Offs == itemOffs)
        ++drawItemNo;
    // At or before the item's first offset, the lines nested in the item are still ahead and must
    // not be counted.
    int lines = GetLineCount(drawItemNo, itemOffs <= GetOffsBeforeItem(itemNo));
    if (rootQXData == GetSourceQXData() || rootQXData == GetQXData())
        return lines;

    int parentItemNo = -1;
    fw::Owned<TQXStoreSubQXData> location;
    GetSourceQXData()->GetParentInfo(parentItemNo, location);
    auto* absParent = GetAbsoluteParentData();
    auto* parent = absParent ? AsFormatted(absParent->GetQXData()) : nullptr;
    if (parentItemNo < 0 || !parent)
        return lines;
    auto* item = parent->GetItem(parentItemNo);
    // `location` holds this document's place within the parent item, and stepping back from there
    // adds the documents that come before it.
    for (auto* sub = item->GetSubQXData(location, qxdPrev, nullptr); sub;
         sub = item->GetSubQXData(location, qxdPrev, nullptr))
        if (auto* nested = AsFormatted(sub))
            lines += nested->GetLineCount(-1, false);
    ++lines;
    // The parent counts everything up to the end of the previous item and climbs on towards the
    // root by the same steps.
    if (parentItemNo > 0)
        lines += parent->GetLineNoEx(parentItemNo - 1, parent->GetOffsAfterItem(parentItemNo - 1), false, rootQXData);
    return lines;
}

// `lineNo` is counted down in place and shared with the nested calls. On false it holds the lines
// still to go, from which the caller carries on; `itemNo` may have changed as well.
bool TCustomQXFormattedData::GetPositionAtLine(int& lineNo, TCustomQXData*& qxData, int& itemNo, int& offs)
{
    for (int i = 0; i < DrawItems.Count(); ++i) {
        const auto* dli = DrawItems[i];
        if (dli->FromNewLine)
            --lineNo;
        itemNo = dli->ItemNo;
        if (lineNo <= 0) {
            qxData = this;
            offs = dli->Offs;
            if (GetItem(itemNo)->StyleNo == qxikListMarker) {
                // A line that begins with a marker begins, for the reader, at the text after it.
                if (int next = GetNextNonHiddenItemNo(itemNo); next >= 0) {
                    itemNo = next;
                    offs = GetOffsBeforeItem(next);
                }
            }
            return true;
        }
        // Nested documents are searched only at the item's first record, otherwise a wrapped item
        // would use up their lines again. The item number goes in by value as well as by
        // reference, so nested calls may overwrite `itemNo` without losing it.
        if (IsDrawItemItemStart(i) && GetPositionInItem(itemNo, lineNo, qxData, itemNo, offs))
            return true;
        itemNo = dli->ItemNo;
    }
    return false;
}

bool TCustomQXFormattedData::GetPositionInItem(
    int thisItemNo, int& lineNo, TCustomQXData*& qxData, int& itemNo, int& offs)
{
    bool hasNested = false;
    bool found = AnyNested(*this, thisItemNo, [&](TCustomQXFormattedData& nested) {
        hasNested = true;
        return nested.GetPositionAtLine(lineNo, qxData, itemNo, offs);
    });
    if (found)
        return true;
    if (!hasNested)
        return false;
    // The position after the item takes one line once its nested lines are used up. With 5 nested
    // lines and 6 still to go on entry, 1 is left here, drops to 0 and is found.
    if (--lineNo > 0)
        return false;
    qxData = this;
    itemNo = thisItemNo;
    offs = GetOffsAfterItem(thisItemNo);
    return true;
}

// ---- Caret coordinates ----

void TCustomQXFormattedData::GetCoordsOfDrawItem(int drawItemNo, int drawItemOffs, float& x, float& top, float& bottom)
{
    const auto* dli = DrawItems[drawItemNo];
    top = GetTransformedDItemTop(drawItemNo);
    bottom = top + dli->Height;
    x = dli->Left;
    // Records without text, and empty ones, have just two caret places: the left edge and the
    // right edge.
    if (GetActualStyle(GetItem(dli->ItemNo)) < 0 || dli->TextLength < 1) {
        if (drawItemOffs > GetOffsBeforeDrawItem(drawItemNo))
            x = dli->Left + dli->Width;
        return;
    }
    const bool useFormatCanvas = GetFormatCanvasEx(nullptr) != nullptr;
    auto qxCanvas = InitCanvasForFormatting(GetFormatCanvas());
    // Hands the canvas back on the early return too. It is declared after `qxCanvas`, so it runs
    // while that still exists.
    fw::ScopeGuard done([&] { DoneCanvasForFormatting(std::move(qxCanvas)); });
    TQXUnicodeString piece;
    std::vector<float> places;
    // On failure the caret stays at the record's left edge, set above.
    if (!qxCanvas || !MeasureCaretPlaces(drawItemNo, *qxCanvas, useFormatCanvas, false, piece, places))
        return;
    // An offset is always one of the record's own places.
    const int place = std::clamp(drawItemOffs - 1, 0, static_cast<int>(places.size()) - 1);
    // Places are measured from the record's left edge and indexed from 0, so offset 1 reads the
    // first and offset 3 reads places[2].
    x = dli->Left + places[static_cast<std::size_t>(place)];
}

void TCustomQXFormattedData::GetCoordsOf(int itemNo, int offs, float& x, float& top, float& bottom)
{
    int drawItemNo = -1;
    int drawItemOffs = 0;
    Item2DrawItem(itemNo, offs, drawItemNo, drawItemOffs, qxdpBetterBelow);
    // When no record is found the three outputs keep the caller's values, so they need to be set
    // before the call.
    if (drawItemNo >= 0)
        GetCoordsOfDrawItem(drawItemNo, drawItemOffs, x, top, bottom);
}

} // namespace folian
