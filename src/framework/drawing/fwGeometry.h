#pragma once

// Points, sizes, rectangles, affine matrices and colours of the drawing layer. Coordinates are `float`
// in canvas units; y grows downwards.

#include "framework/core/fwEnum.h"
#include "framework/core/fwSet.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace fw {

/// A colour as 0xAARRGGBB, not premultiplied. 0 (transparent black) is "no colour" to the suite.
using TAlphaColor = std::uint32_t;

inline constexpr TAlphaColor claNull = 0x00000000;
inline constexpr TAlphaColor claBlack = 0xFF000000;
inline constexpr TAlphaColor claWhite = 0xFFFFFFFF;

constexpr TAlphaColor MakeAlphaColor(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return (TAlphaColor(a) << 24) | (TAlphaColor(r) << 16) | (TAlphaColor(g) << 8) | TAlphaColor(b);
}
constexpr std::uint8_t AlphaOf(TAlphaColor c)
{
    return std::uint8_t(c >> 24);
}
constexpr std::uint8_t RedOf(TAlphaColor c)
{
    return std::uint8_t(c >> 16);
}
constexpr std::uint8_t GreenOf(TAlphaColor c)
{
    return std::uint8_t(c >> 8);
}
constexpr std::uint8_t BlueOf(TAlphaColor c)
{
    return std::uint8_t(c);
}

struct TPointF {
    float X = 0;
    float Y = 0;

    friend bool operator==(const TPointF&, const TPointF&) = default;
    friend TPointF operator+(TPointF a, TPointF b) { return {a.X + b.X, a.Y + b.Y}; }
    friend TPointF operator-(TPointF a, TPointF b) { return {a.X - b.X, a.Y - b.Y}; }
};

struct TSizeF {
    float Width = 0;
    float Height = 0;

    friend bool operator==(const TSizeF&, const TSizeF&) = default;
};

/// A rectangle by its edges. It is normal when Left <= Right and Top <= Bottom; the operations below
/// assume normal rectangles.
struct TRectF {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;

    static TRectF FromSize(TPointF topLeft, TSizeF size)
    {
        return {topLeft.X, topLeft.Y, topLeft.X + size.Width, topLeft.Y + size.Height};
    }

    float Width() const { return Right - Left; }
    float Height() const { return Bottom - Top; }
    TSizeF Size() const { return {Width(), Height()}; }
    TPointF TopLeft() const { return {Left, Top}; }
    TPointF BottomRight() const { return {Right, Bottom}; }
    TPointF Center() const { return {(Left + Right) / 2, (Top + Bottom) / 2}; }
    /// True when the rectangle covers no area.
    bool IsEmpty() const { return !(Right > Left && Bottom > Top); }
    bool Contains(TPointF p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }

    [[nodiscard]] TRectF Offset(float dx, float dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    /// Grows each side by the amounts (shrinks for negative ones).
    [[nodiscard]] TRectF Inflate(float dx, float dy) const { return {Left - dx, Top - dy, Right + dx, Bottom + dy}; }
    /// The common part; an empty rectangle at the origin when there is none.
    [[nodiscard]] TRectF Intersect(const TRectF& other) const;
    /// The smallest rectangle holding both; an empty rectangle does not count.
    [[nodiscard]] TRectF Union(const TRectF& other) const;

    friend bool operator==(const TRectF&, const TRectF&) = default;
};

/// Corners of a rectangle.
FW_ENUM(TCorner, std::uint8_t, crTopLeft, crTopRight, crBottomLeft, crBottomRight)
using TCorners = Set<TCorner>;
inline constexpr TCorners AllCorners{crTopLeft, crTopRight, crBottomLeft, crBottomRight};

/// A polygon: points joined in order.
using TPolygon = std::vector<TPointF>;

/// An affine transform of row vectors: (x, y, 1) × M. The product A * B applies A first, then B.
/// Only the affine part is used; m13, m23 and m33 stay 0, 0, 1.
struct TMatrix {
    float m11 = 1, m12 = 0, m13 = 0;
    float m21 = 0, m22 = 1, m23 = 0;
    float m31 = 0, m32 = 0, m33 = 1;

    static TMatrix Identity() { return {}; }
    static TMatrix Translation(float dx, float dy);
    static TMatrix Scaling(float sx, float sy);
    /// Rotation by the angle in radians, clockwise on screen (y grows downwards).
    static TMatrix Rotation(float radians);

    [[nodiscard]] TPointF Transform(TPointF p) const;
    float Determinant() const { return m11 * m22 - m12 * m21; }
    bool IsIdentity() const { return *this == TMatrix{}; }
    /// The inverse transform; empty for a singular matrix (determinant 0), which maps nothing back.
    [[nodiscard]] std::optional<TMatrix> Inverse() const;

    friend TMatrix operator*(const TMatrix& a, const TMatrix& b);
    friend bool operator==(const TMatrix&, const TMatrix&) = default;
};

} // namespace fw
