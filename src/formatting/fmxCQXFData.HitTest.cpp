// Which record or floating box lies under a point of the document.

#include "formatting/fmxCQXFData.h"

#include "foundation/fmxQXCoordFuncs.h"

#include <algorithm>

namespace folian {

int TCustomQXFormattedData::FindFloatingAt(int dItemNo, float x, float y, const TQXFMXCoordList* yCoords)
{
    return yCoords ? FindFloatingAt_RevLines(dItemNo, x, y, *yCoords) : FindFloatingAt_Orig(dItemNo, x, y);
}

namespace {

/// The floating record whose box holds the point, searched back from the start of the first line after
/// `dItemNo` that lies wholly below the point, up to the line start above the point from which no box can
/// reach down. `reachesPoint(i)`: record i reaches down to the point; `boxHolds(i, box)`: the box holds it.
template <class ReachesPoint, class BoxHolds>
int FindBoxAt(const TQXDrawLines& lines, int dItemNo, ReachesPoint reachesPoint, BoxHolds boxHolds)
{
    const int count = lines.Count();
    if (count == 0)
        return -1;
    int j = count - 1;
    bool below = false;
    for (int i = dItemNo; i < count; ++i) {
        if (lines[i]->FromNewLine) {
            if (below)
                break;
            j = i;
            below = true;
        }
        if (reachesPoint(i))
            below = false;
    }
    bool above = false;
    for (; j >= 0; --j) {
        const auto* dli = lines[j];
        if (const auto* box = dynamic_cast<const TQXFloatingDrawLineInfo*>(dli))
            if (boxHolds(j, *box))
                return j;
        if (reachesPoint(j))
            above = true;
        if (dli->FromNewLine && above && !dli->FloatingAboveUsed)
            break;
    }
    return -1;
}

} // namespace

int TCustomQXFormattedData::FindFloatingAt_Orig(int dItemNo, float x, float y)
{
    return FindBoxAt(
        DrawItems, dItemNo, [&](int i) { return QXLessCoords(DrawItems[i]->Top, y); },
        [&](int, const TQXFloatingDrawLineInfo& box) {
            return QXLessOrEqualCoords(box.FloatTop, y) && QXLessOrEqualCoords(y, box.GetFloatBottom())
                && QXLessOrEqualCoords(box.FloatLeft, x) && QXLessOrEqualCoords(x, box.GetFloatRight());
        });
}

int TCustomQXFormattedData::FindFloatingAt_RevLines(int dItemNo, float x, float y, const TQXFMXCoordList& yCoords)
{
    return FindBoxAt(
        DrawItems, dItemNo, [&](int i) { return y < yCoords[i] + DrawItems[i]->Height; },
        [&](int j, const TQXFloatingDrawLineInfo& box) {
            float top = GetTransformedDItemObjectTop(j);
            return top <= y && y <= top + box.GetObjectHeight() && box.FloatLeft <= x && x <= box.GetFloatRight();
        });
}

namespace {

/// The record's rectangle, with its top at `top` and its extra space above, holds the point.
bool Holds(const TQXDrawLineInfo& dli, float top, float x, float y)
{
    return (QXLessOrEqualCoords(top - dli.GetExtraSpaceAbove(), y) || QXLessOrEqualCoords(top, y))
        && QXLessCoords(y, top + dli.Height) && QXLessOrEqualCoords(dli.Left, x)
        && QXLessCoords(x, dli.Left + dli.Width);
}

/// Scans forward from record `from` to the start of the second line that begins below the point.
/// `clearsBelow(i)`: record i still reaches the point. -1 when nothing is hit.
template <class TopOf, class ClearsBelow>
int ScanForward(const TQXDrawLines& lines, int from, float x, float y, TopOf topOf, ClearsBelow clearsBelow)
{
    bool below = false;
    for (int j = from; j < lines.Count(); ++j) {
        const auto* dli = lines[j];
        if (dli->FromNewLine) {
            if (below)
                break;
            below = true;
        }
        if (clearsBelow(j))
            below = false;
        if (Holds(*dli, topOf(j), x, y))
            return j;
    }
    return -1;
}

} // namespace

int TCustomQXFormattedData::FindDrawItemAtPos(float x, float y)
{
    return IsLineOrderReversed() ? FindDrawItemAtPos_RevLines(x, y) : FindDrawItemAtPos_Orig(x, y);
}

int TCustomQXFormattedData::FindDrawItemAtPos_Orig(float x, float y)
{
    const int count = DrawItems.Count();
    if (count == 0)
        return -1;
    auto topOf = [this](int i) { return DrawItems[i]->Top; };
    if (Holds(*DrawItems[0], DrawItems[0]->Top, x, y))
        return 0;
    if (count == 1)
        return FindFloatingAt_Orig(0, x, y);

    int lo = 1;
    int hi = count - 1;
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        if (y >= DrawItems[mid]->Top - DrawItems[mid]->GetExtraSpaceAbove())
            lo = mid;
        else
            hi = mid;
    }
    int i = lo;
    // Lines may overlap: step back over records that reach down past the found top.
    const float top = DrawItems[i]->Top - DrawItems[i]->GetExtraSpaceAbove();
    while (i >= 1 && QXLessCoords(top, DrawItems[i - 1]->Top + DrawItems[i - 1]->Height))
        --i;
    int hit = ScanForward(
        DrawItems, i, x, y, topOf, [&](int j) { return y > DrawItems[j]->Top - DrawItems[j]->GetExtraSpaceAbove(); });
    return hit >= 0 ? hit : FindFloatingAt_Orig(std::min(i, count - 1), x, y);
}

int TCustomQXFormattedData::FindDrawItemAtPos_RevLines(float x, float y)
{
    const int count = DrawItems.Count();
    if (count == 0)
        return -1;
    auto yCoords = BuildTransformedYCoords();
    if (!yCoords)
        return FindDrawItemAtPos_Orig(x, y);
    const auto& tops = *yCoords;
    auto topOf = [&](int i) { return tops[i]; };
    if (Holds(*DrawItems[0], tops[0], x, y))
        return 0;
    if (count == 1)
        return FindFloatingAt_RevLines(0, x, y, tops);

    int lo = 1;
    int hi = count - 1;
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        if (QXLessOrEqualCoords(y, tops[mid] + DrawItems[mid]->Height))
            lo = mid;
        else
            hi = mid;
    }
    int i = lo;
    const float bottom = tops[i] + DrawItems[i]->Height;
    while (i > 0 && QXLessCoords(tops[i - 1] - DrawItems[i - 1]->GetExtraSpaceAbove(), bottom))
        --i;
    int hit = ScanForward(DrawItems, i, x, y, topOf, [&](int j) { return tops[j] + DrawItems[j]->Height > y; });
    return hit >= 0 ? hit : FindFloatingAt_RevLines(std::min(i, count - 1), x, y, tops);
}

int TCustomQXFormattedData::FindDrawItemByItem(int itemNo)
{
    if (itemNo < 0)
        return -1;
    for (int i = 0; i < DrawItems.Count(); ++i)
        if (DrawItems[i]->ItemNo == itemNo)
            return i;
    return -1;
}

} // namespace folian
