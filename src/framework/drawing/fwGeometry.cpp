/*
 * Computes overlaps and bounds of rectangles, and builds, applies, inverts and chains affine
 * matrices. Each function returns a new value and changes no operand. The matrix builders start
 * from the identity and set only the entries that differ.
 */
#include "framework/drawing/fwGeometry.h"

#include <algorithm>
#include <cmath>

namespace fw {

TRectF TRectF::Intersect(const TRectF& other) const
{
    TRectF r{std::max(Left, other.Left), std::max(Top, other.Top), std::min(Right, other.Right),
        std::min(Bottom, other.Bottom)};
    // The test is strict, so rectangles that only touch give a zero-width or zero-height result at
    // the shared edge.
    if (r.Right < r.Left || r.Bottom < r.Top)
        return {};
    return r;
}

TRectF TRectF::Union(const TRectF& other) const
{
    // When both are empty, this one is returned, position included.
    if (other.IsEmpty())
        return *this;
    if (IsEmpty())
        return other;
    return {std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
        std::max(Bottom, other.Bottom)};
}

TMatrix TMatrix::Translation(float dx, float dy)
{
    TMatrix m;
    m.m31 = dx;
    m.m32 = dy;
    return m;
}

TMatrix TMatrix::Scaling(float sx, float sy)
{
    TMatrix m;
    m.m11 = sx;
    m.m22 = sy;
    return m;
}

TMatrix TMatrix::Rotation(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    TMatrix m;
    m.m11 = c;
    // A quarter turn takes (1, 0) to about (0, 1), which is downwards.
    m.m12 = s;
    m.m21 = -s;
    m.m22 = c;
    return m;
}

TPointF TMatrix::Transform(TPointF p) const
{
    return {p.X * m11 + p.Y * m21 + m31, p.X * m12 + p.Y * m22 + m32};
}

std::optional<TMatrix> TMatrix::Inverse() const
{
    // In double: the determinant of a small scale loses too much in float.
    const double det = double(m11) * m22 - double(m12) * m21;
    if (det == 0 || !std::isfinite(det))
        return std::nullopt;
    TMatrix r;
    r.m11 = float(m22 / det);
    r.m12 = float(-m12 / det);
    r.m21 = float(-m21 / det);
    r.m22 = float(m11 / det);
    // Undoes the translation through the inverted linear part: scale 2 with m31 = 10 gives -20 / 4
    // = -5, so 12 maps back to 1.
    r.m31 = float((double(m21) * m32 - double(m22) * m31) / det);
    r.m32 = float((double(m12) * m31 - double(m11) * m32) / det);
    return r;
}

TMatrix operator*(const TMatrix& a, const TMatrix& b)
{
    TMatrix r;
    r.m11 = a.m11 * b.m11 + a.m12 * b.m21;
    r.m12 = a.m11 * b.m12 + a.m12 * b.m22;
    r.m21 = a.m21 * b.m11 + a.m22 * b.m21;
    r.m22 = a.m21 * b.m12 + a.m22 * b.m22;
    // Translating by 10, then scaling by 2, gives 20; the reverse order gives 10.
    r.m31 = a.m31 * b.m11 + a.m32 * b.m21 + b.m31;
    r.m32 = a.m31 * b.m12 + a.m32 * b.m22 + b.m32;
    return r;
}

} // namespace fw
