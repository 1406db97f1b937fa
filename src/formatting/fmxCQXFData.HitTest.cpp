// Which record or floating box lies under a point of the document.

#include "formatting/fmxCQXFData.h"

#include "foundation/fmxQXCoordFuncs.h"

namespace folian {

int TCustomQXFormattedData::FindFloatingAt(int dItemNo, float x, float y, const TQXFMXCoordList* yCoords)
{
    return yCoords ? FindFloatingAt_RevLines(dItemNo, x, y, *yCoords) : FindFloatingAt_Orig(dItemNo, x, y);
}

int TCustomQXFormattedData::FindFloatingAt_Orig(int dItemNo, float x, float y)
{
    const int count = DrawItems.Count();
    if (count == 0)
        return -1;
    // From the start of the first line after `dItemNo` that lies wholly below the point.
    int j = count - 1;
    bool below = false;
    for (int i = dItemNo; i < count; ++i) {
        const auto* dli = DrawItems[i];
        if (dli->FromNewLine) {
            if (below)
                break;
            j = i;
            below = true;
        }
        if (QXLessCoords(dli->Top, y))
            below = false;
    }
    bool above = false;
    for (; j >= 0; --j) {
        const auto* dli = DrawItems[j];
        if (const auto* box = dynamic_cast<const TQXFloatingDrawLineInfo*>(dli))
            if (QXLessOrEqualCoords(box->FloatTop, y) && QXLessOrEqualCoords(y, box->GetFloatBottom())
                && QXLessOrEqualCoords(box->FloatLeft, x) && QXLessOrEqualCoords(x, box->GetFloatRight()))
                return j;
        if (QXLessCoords(dli->Top, y))
            above = true;
        if (dli->FromNewLine && above && !dli->FloatingAboveUsed)
            break;
    }
    return -1;
}

int TCustomQXFormattedData::FindFloatingAt_RevLines(int dItemNo, float x, float y, const TQXFMXCoordList& yCoords)
{
    const int count = DrawItems.Count();
    if (count == 0)
        return -1;
    int j = count - 1;
    bool below = false;
    for (int i = dItemNo; i < count; ++i) {
        const auto* dli = DrawItems[i];
        if (dli->FromNewLine) {
            if (below)
                break;
            j = i;
            below = true;
        }
        if (yCoords[i] + dli->Height > y)
            below = false;
    }
    bool above = false;
    for (; j >= 0; --j) {
        const auto* dli = DrawItems[j];
        if (const auto* box = dynamic_cast<const TQXFloatingDrawLineInfo*>(dli)) {
            float top = GetTransformedDItemObjectTop(j);
            if (top <= y && y <= top + box->GetObjectHeight() && box->FloatLeft <= x && x <= box->GetFloatRight())
                return j;
        }
        if (y < yCoords[j] + dli->Height)
            above = true;
        if (dli->FromNewLine && above && !dli->FloatingAboveUsed)
            break;
    }
    return -1;
}

} // namespace folian
