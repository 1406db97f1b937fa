// Which record or floating box lies under a point of the document.

#include "formatting/fmxCQXFData.h"

#include "foundation/fmxQXCoordFuncs.h"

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

} // namespace folian
