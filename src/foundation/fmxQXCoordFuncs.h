#pragma once

// Coordinates, rectangles and font sizes made comparable. Coordinates are single-precision numbers in
// framework units and compare in double precision: two coordinates within 0.001 are equal. Font sizes are
// points and compare within 0.01.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwGeometry.h"

#include <cmath>

namespace folian {

/// A font size in points.
using TQXFontSize = float;

inline constexpr double QXCoordTolerance = 0.001;
inline constexpr double QXFontSizeTolerance = 0.01;

// Rectangles, points and sizes

/// The rectangle (left, top, left + width, top + height), the sums made in double precision.
inline fw::TRectF QXCoordBounds(TQXCoord left, TQXCoord top, TQXCoord width, TQXCoord height)
{
    return {left, top, static_cast<float>(double(left) + width), static_cast<float>(double(top) + height)};
}
inline fw::TRectF QXCoordRect(TQXCoord left, TQXCoord top, TQXCoord right, TQXCoord bottom)
{
    return {left, top, right, bottom};
}
inline fw::TPointF QXCoordPoint(TQXCoord x, TQXCoord y)
{
    return {x, y};
}
inline fw::TSizeF QXCoordSize(TQXCoord cx, TQXCoord cy)
{
    return {cx, cy};
}
void QXOffsetCoordRect(fw::TRectF& r, TQXCoord dx, TQXCoord dy);
void QXInflateCoordRect(fw::TRectF& r, TQXCoord dx, TQXCoord dy);
/// The common part of the two; the empty rectangle, and false, when they do not overlap.
bool QXIntersectCoordRect(fw::TRectF& r, const fw::TRectF& r1, const fw::TRectF& r2);
/// The smallest rectangle holding both (an empty one does not count); false when the result is empty.
bool QXUnionCoordRect(fw::TRectF& r, const fw::TRectF& r1, const fw::TRectF& r2);

// Arithmetic

/// a × b ÷ c in double precision; c = 0 gives an infinity or not-a-number.
inline TQXCoord MulDivCoords(double a, double b, double c)
{
    return static_cast<TQXCoord>(a * b / c);
}
inline TQXCoord DivCoords(double a, double b)
{
    return static_cast<TQXCoord>(a / b);
}
inline TQXFontSize DivFontSizes(double a, double b)
{
    return static_cast<TQXFontSize>(a / b);
}
inline TQXCoord FloatToCoord(double x)
{
    return static_cast<TQXCoord>(x);
}
inline TQXFontSize FloatToFontSize(double x)
{
    return static_cast<TQXFontSize>(x);
}
/// Rounded, halves to even.
inline int CoordToInt(TQXCoord x)
{
    return fw::Round(x);
}
inline int FontSizeToInt(TQXFontSize x)
{
    return fw::Round(x);
}

// Comparisons within the tolerance

inline bool QXEqualCoords(double a, double b)
{
    return std::abs(a - b) <= QXCoordTolerance;
}
/// a is smaller than b by more than the tolerance.
inline bool QXLessCoords(double a, double b)
{
    return b > a + QXCoordTolerance;
}
inline bool QXLessOrEqualCoords(double a, double b)
{
    return b > a || QXEqualCoords(a, b);
}
inline bool QXIsZeroCoord(double x)
{
    return std::abs(x) <= QXCoordTolerance;
}
inline bool QXIsNegativeCoord(double x)
{
    return x + QXCoordTolerance < 0;
}
inline bool QXIsPositiveCoord(double x)
{
    return x > QXCoordTolerance;
}
inline bool QXIsZeroOrNegativeCoord(double x)
{
    return x < 0 || QXIsZeroCoord(x);
}
inline bool QXIsZeroOrPositiveCoord(double x)
{
    return x > 0 || QXIsZeroCoord(x);
}
/// -1, 0 or +1.
inline int QXCompareCoords(double a, double b)
{
    if (QXLessCoords(a, b))
        return -1;
    return QXEqualCoords(a, b) ? 0 : 1;
}
inline bool QXIsZeroCoordRect(const fw::TRectF& r)
{
    return QXIsZeroCoord(r.Left) && QXIsZeroCoord(r.Top) && QXIsZeroCoord(r.Right) && QXIsZeroCoord(r.Bottom);
}
inline bool QXEqualFontSizes(double a, double b)
{
    return std::abs(a - b) <= QXFontSizeTolerance;
}

} // namespace folian
