#pragma once

// Internal to the graphics folder: the coordinate tolerance that every comparison of the graphics layer
// uses (two coordinates closer than 0.001 are equal, compared in double precision), and the character
// steps of the text algorithms.

#include <cmath>
#include <vector>

namespace folian::grin {

inline constexpr double CoordTolerance = 0.001;

inline bool EqualCoords(double a, double b)
{
    return std::abs(a - b) <= CoordTolerance;
}
/// a is smaller than b by more than the tolerance.
inline bool LessCoords(double a, double b)
{
    return b > a + CoordTolerance;
}
inline bool IsZeroCoord(double x)
{
    return std::abs(x) <= CoordTolerance;
}
inline bool IsPositiveCoord(double x)
{
    return x > CoordTolerance;
}
/// a × b ÷ c in double precision.
inline float MulDivCoords(double a, double b, double c)
{
    return static_cast<float>(a * b / c);
}

/// True for the three invisible formatting characters: soft hyphen, zero-width space and word joiner.
inline bool IsInvisibleFormattingChar(char16_t ch)
{
    return ch == 0x00AD || ch == 0x200B || ch == 0x2060;
}

/// Per unit of the text: whether a character starts there, stepping as the foundation's cluster step does
/// (a base character with its marks; a surrogate pair is one character). Never reads past `length`.
std::vector<bool> CharStarts(const char16_t* str, int length);

} // namespace folian::grin
