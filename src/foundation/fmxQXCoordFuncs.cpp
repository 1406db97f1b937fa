/*
 * Each routine replaces the first rectangle with a newly computed one and leaves the other
 * arguments alone.
 */
#include "foundation/fmxQXCoordFuncs.h"

namespace folian {

void QXOffsetCoordRect(fw::TRectF& r, TQXCoord dx, TQXCoord dy)
{
    r = r.Offset(dx, dy);
}

void QXInflateCoordRect(fw::TRectF& r, TQXCoord dx, TQXCoord dy)
{
    r = r.Inflate(dx, dy);
}

bool QXIntersectCoordRect(fw::TRectF& r, const fw::TRectF& r1, const fw::TRectF& r2)
{
    r = r1.Intersect(r2);
    if (r.IsEmpty()) {
        // Any empty result becomes the default rectangle, so no leftover edges reach the caller.
        r = {};
        return false;
    }
    return true;
}

bool QXUnionCoordRect(fw::TRectF& r, const fw::TRectF& r1, const fw::TRectF& r2)
{
    r = r1.Union(r2);
    return !r.IsEmpty();
}

} // namespace folian
