#include "formatting/fmxQXDrawItemMap.h"

#include <algorithm>

namespace folian {

void QXDrawItem2Item(
    const TQXDrawLines& lines, IQXItemPositions& items, int drawItemNo, int drawItemOffs, int& itemNo, int& itemOffs)
{
    if (drawItemNo < 0 || drawItemNo >= lines.Count()) {
        itemNo = -1;
        return;
    }
    const auto* dli = lines[drawItemNo];
    itemNo = dli->ItemNo;
    itemOffs = items.IsTextItem(itemNo) ? drawItemOffs + dli->Offs - 1 : drawItemOffs;
}

namespace {

/// The visible item that stands in for a hidden one without records, and the offset there; false when
/// there is none.
bool StandInForHidden(IQXItemPositions& items, TQXDrawItemPosition posIfHidden, int& itemNo, int& itemOffs)
{
    auto atEndOfPrev = [&] {
        int prev = items.GetPrevNonHiddenItemNo(itemNo);
        if (prev < 0)
            return false;
        itemNo = prev;
        itemOffs = items.GetOffsAfterItem(prev);
        return true;
    };
    auto atStartOfNext = [&] {
        int next = items.GetNextNonHiddenItemNo(itemNo);
        if (next < 0)
            return false;
        itemNo = next;
        itemOffs = items.GetOffsBeforeItem(next);
        return true;
    };
    switch (posIfHidden) {
    case qxdpBetterAbove:
        return atEndOfPrev() || atStartOfNext();
    case qxdpBetterBelow:
        return atStartOfNext() || atEndOfPrev();
    case qxdpStrict:
        break;
    }
    return false;
}

} // namespace

void QXItem2DrawItem(const TQXDrawLines& lines, IQXItemPositions& items, int itemNo, int itemOffs, int& drawItemNo,
    int& drawItemOffs, TQXDrawItemPosition posIfHidden)
{
    drawItemNo = -1;
    if (itemNo < 0)
        return;
    if (items.IsHidden(itemNo) && items.GetItemDrawItemNo(itemNo) < 0
        && !StandInForHidden(items, posIfHidden, itemNo, itemOffs))
        return;
    int d = items.GetItemDrawItemNo(itemNo);
    if (d < 0 || d >= lines.Count())
        return;

    drawItemNo = d;
    if (!items.IsTextItem(itemNo)) {
        drawItemOffs = itemOffs - lines[d]->Offs;
        return;
    }
    drawItemOffs = itemOffs - lines[d]->Offs + 1;
    if (items.IsWideEmptyTextItem(itemNo))
        return;

    // The record that holds the offset: the walk stops at the first record of another item, or at the
    // first record that starts at or after the offset while the one before reaches it.
    const int count = lines.Count();
    int j = d + 1;
    bool onLastRecord = false;
    for (; j < count; ++j) {
        const auto* dj = lines[j];
        const auto* before = lines[j - 1];
        if (dj->ItemNo != itemNo || (dj->Offs >= itemOffs && before->Offs + before->TextLength >= itemOffs))
            break;
        if (j == count - 1) {
            onLastRecord = true;
            break;
        }
    }
    if (onLastRecord) {
        // The item runs on to the last record.
        drawItemNo = j;
        drawItemOffs = itemOffs - lines[j]->Offs + 1;
    } else {
        drawItemNo = j - 1;
        const auto* dli = lines[drawItemNo];
        drawItemOffs = itemOffs - dli->Offs + 1;
        if (itemOffs > dli->Offs + dli->TextLength) {
            // In a space that wrapping dropped after this record.
            if (j < count && lines[j]->Offs <= items.GetOffsBeforeDrawItem(j)) {
                drawItemNo = j;
                drawItemOffs = lines[j]->Offs;
                return;
            }
            drawItemOffs = items.GetOffsAfterDrawItem(drawItemNo);
        }
    }
    // A dropped space before the record's first character would give an offset before the record; the
    // offset is always one of the record's own.
    drawItemOffs
        = std::clamp(drawItemOffs, items.GetOffsBeforeDrawItem(drawItemNo), items.GetOffsAfterDrawItem(drawItemNo));
}

void QXShiftPosToTheNewLine(const TQXDrawLines& lines, IQXItemPositions& items, int& dItemNo, int& dOffs)
{
    if (dItemNo < 0 || dItemNo + 1 >= lines.Count())
        return;
    const auto* dli = lines[dItemNo];
    const auto* next = lines[dItemNo + 1];
    if (next->ItemNo == dli->ItemNo && dli->Offs + dli->TextLength == next->Offs
        && dOffs >= items.GetOffsAfterDrawItem(dItemNo)) {
        ++dItemNo;
        dOffs = items.GetOffsBeforeDrawItem(dItemNo);
    }
}

void QXGetScreenLineBounds(const TQXDrawLines& lines, int drawItemNo, int& first, int& last)
{
    first = drawItemNo;
    while (first > 0 && !lines[first]->FromNewLine)
        --first;
    last = drawItemNo + 1;
    while (last < lines.Count() && !lines[last]->FromNewLine)
        ++last;
    --last;
}

void QXGetLineVerticalBounds(const TQXDrawLines& lines, int first, float& lineTopY, float& lineBottomY, int& last)
{
    const auto* dli = lines[first];
    lineTopY = dli->Top;
    lineBottomY = dli->Top + dli->Height + dli->GetExtraSpaceBelow();
    last = first + 1;
    for (; last < lines.Count() && !lines[last]->FromNewLine; ++last) {
        dli = lines[last];
        lineTopY = std::min(lineTopY, dli->Top);
        lineBottomY = std::max(lineBottomY, dli->Top + dli->Height + dli->GetExtraSpaceBelow());
    }
    --last;
}

} // namespace folian
