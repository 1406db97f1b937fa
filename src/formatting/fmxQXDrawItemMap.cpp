#include "formatting/fmxQXDrawItemMap.h"

#include "foundation/fmxQXCoordFuncs.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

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
    if (items.GetItemDrawItemNo(itemNo) < 0 && items.IsHidden(itemNo)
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

    // The record that holds the offset: the first record j after the item's first whose predecessor reaches
    // the offset, or the end of the item's records. The item's records are consecutive and their ends grow,
    // so a binary search finds it.
    const int count = lines.Count();
    auto before = [&](int j) {
        const auto* prev = lines[j - 1];
        return lines[j]->ItemNo == itemNo && prev->Offs + prev->TextLength < itemOffs;
    };
    int lo = d + 1;
    int hi = count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (before(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    const int j = lo;
    drawItemNo = j - 1;
    const auto* dli = lines[drawItemNo];
    drawItemOffs = itemOffs - dli->Offs + 1;
    // An offset within the record beyond `Offs` + `TextLength` lies in spaces that wrapping dropped after a
    // record that starts its item (a later record would need a gap longer than its start): it goes to the
    // start of the next record when that record begins its item. Any other offset is clamped into the
    // record, so a dropped space after a later record of the item stays at that record's end.
    if (drawItemOffs > dli->Offs + dli->TextLength && j < count && lines[j]->Offs <= items.GetOffsBeforeDrawItem(j)) {
        drawItemNo = j;
        drawItemOffs = lines[j]->Offs;
        return;
    }
    // A dropped space before or after the record's characters would give an offset outside the record; the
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

namespace {

/// The top of a record as the click sees it: with the extra space above in the normal order.
float ClickTop(const TQXDrawLines& lines, const TQXFMXCoordList* yCoords, int i)
{
    return yCoords ? (*yCoords)[i] : lines[i]->Top - lines[i]->GetExtraSpaceAbove();
}

/// Whether record `i` starts at or above `y`: its top in the normal order, its bottom in the reversed one.
bool ReachesUpTo(const TQXDrawLines& lines, const TQXFMXCoordList* yCoords, int i, float y)
{
    if (yCoords)
        return QXLessOrEqualCoords(y, (*yCoords)[i] + lines[i]->Height);
    return QXLessOrEqualCoords(ClickTop(lines, yCoords, i), y);
}

int FindLineAt(const TQXDrawLines& lines, const TQXFMXCoordList* yCoords, float y)
{
    if (yCoords ? QXLessCoords((*yCoords)[0], y) : QXLessCoords(y, lines[0]->Top + lines[0]->Height))
        return 0;
    int lo = 1;
    int hi = lines.Count() - 1;
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        if (ReachesUpTo(lines, yCoords, mid, y))
            lo = mid;
        else
            hi = mid;
    }
    if (hi < 0)
        return 0;
    return ReachesUpTo(lines, yCoords, hi, y) ? hi : std::min(lo, lines.Count() - 1);
}

} // namespace

void QXFindLineBoundsAt(const TQXDrawLines& lines, const TQXFMXCoordList* yCoords, float y, int& first, int& last)
{
    QXGetScreenLineBounds(lines, FindLineAt(lines, yCoords, y), first, last);
    if (last >= lines.Count() - 1)
        return;
    int nextFirst = last + 1;
    int nextLast = nextFirst;
    QXGetScreenLineBounds(lines, nextFirst, nextFirst, nextLast);
    for (int k = nextFirst; k <= nextLast; ++k)
        if (ReachesUpTo(lines, yCoords, k, y)) {
            first = nextFirst;
            last = nextLast;
            return;
        }
}

int QXFindRecordInLine(const TQXDrawLines& lines, const TQXFMXCoordList* yCoords, int first, int last, float x, float y,
    bool strict, bool visualOrder)
{
    // The records of the line from left to right (list order unless visual order is asked for).
    std::vector<int> order(static_cast<std::size_t>(last - first + 1));
    std::iota(order.begin(), order.end(), first);
    if (visualOrder)
        std::stable_sort(order.begin(), order.end(),
            [&](int a, int b) { return QXCompareCoords(lines[a]->Left, lines[b]->Left) < 0; });

    int found = -1;
    for (std::size_t k = 0; k < order.size(); ++k) {
        int i = order[k];
        const auto* dli = lines[i];
        bool match = false;
        if (strict) {
            float top = yCoords ? (*yCoords)[i] : dli->Top;
            match = x >= dli->Left && x < dli->Left + dli->Width && y >= top - dli->GetExtraSpaceAbove()
                && y <= top + dli->Height;
        } else {
            bool rightmost = k + 1 == order.size();
            match = (x >= dli->Left && (rightmost || lines[order[k + 1]]->Left > x)) || (k == 0 && dli->Left > x);
        }
        if (match)
            found = i;
    }
    return found;
}

void QXMoveOffListMarker(const TQXDrawLines& lines, IQXItemPositions& items, int& no, int& offs)
{
    // A marker can be the last record (its text hidden but shown as hidden): the caret then stays on it.
    if (no >= 0 && no + 1 < lines.Count() && items.IsListMarker(lines[no]->ItemNo)) {
        ++no;
        offs = items.GetOffsBeforeDrawItem(no);
    }
}

int QXNearestCaretPlace(std::span<const float> positions, float x, TQXBiDiMode direction)
{
    int best = 0;
    float bestDistance = std::abs(positions[0] - x);
    for (std::size_t j = 1; j < positions.size(); ++j) {
        float distance = std::abs(positions[j] - x);
        bool readingSide
            = (direction == qxbdLeftToRight && positions[j] < x) || (direction == qxbdRightToLeft && positions[j] > x);
        if (distance < bestDistance || (distance == bestDistance && readingSide)) {
            best = static_cast<int>(j);
            bestDistance = distance;
        }
    }
    return best;
}

namespace {

int LineStart(const TQXDrawLines& lines, int i)
{
    while (i > 0 && !lines[i]->FromNewLine)
        --i;
    return i;
}

} // namespace

int QXGetDrawItemNo(const TQXDrawLines& lines, float boundLine, int option)
{
    const int count = lines.Count();
    if (count == 0)
        return -1;
    if (QXLessOrEqualCoords(boundLine, lines[0]->Top))
        return 0;
    if (option == 3 && QXLessCoords(lines[count - 1]->Top, boundLine))
        return count - 1;
    if (option == 2)
        return std::min(1, count - 1);

    int lo = 1;
    int hi = count - 1;
    int mid = 1;
    while (hi - lo > 1) {
        mid = (lo + hi) / 2;
        if (QXLessOrEqualCoords(boundLine, lines[mid]->Top)) {
            if (QXLessCoords(lines[mid - 1]->Top, boundLine))
                break;
            hi = mid;
        } else
            lo = mid;
    }
    mid = std::min(mid, count - 1);

    switch (option) {
    case 1:
        mid = LineStart(lines, mid);
        if (mid > 0)
            --mid;
        mid = LineStart(lines, mid);
        if (mid > 0)
            --mid;
        return mid;
    case 4:
        mid = LineStart(lines, mid);
        for (int step = 0; step < 2 && mid > 0; ++step) {
            int prevStart = LineStart(lines, mid - 1);
            bool reachesBelow = false;
            for (int i = prevStart; i < mid; ++i)
                if (QXLessCoords(boundLine, lines[i]->Top + lines[i]->Height))
                    reachesBelow = true;
            if (!reachesBelow)
                break;
            mid = prevStart;
        }
        return mid;
    default:
        while (mid < count - 1 && QXLessCoords(lines[mid]->Top, boundLine))
            ++mid;
        return mid;
    }
}

} // namespace folian
