#pragma once

// Similarity weights: the primitives out of which styles score how close they are to each other (larger
// is closer, no fixed range). Lengths are weighed per pixel and divided by the base weight of the units,
// so that a weight means the same in every unit.

#include "foundation/fmxQXStyleTypes.h"

#include <cstdint>

namespace folian {

/// `weight` for equal values, falling linearly with the relative difference: 0 when one value is three
/// times the other, -`weight` when one is 0; 0 for two values of opposite signs that sum to 0.
int QX_CompareInts(int newValue, int oldValue, int weight);
/// The same for floating-point values (sums and differences below 1e-20 count as 0).
int QX_CompareFloat(double newValue, double oldValue, int weight);
/// Two missing colours (0) score 3 w1 + w2; one missing scores 0; otherwise each channel loses its
/// difference weighed by w1, and w2 is added when both colours are dark or both have a bright channel.
int QX_CompareColors(std::uint32_t color1, std::uint32_t color2, int w1, int w2);
/// The units in one pixel at 96 per inch: 1, 15 or 9525; 0 for a value outside the units.
int QX_GetBaseComparisonWeight(TQXStyleUnits units);

} // namespace folian
