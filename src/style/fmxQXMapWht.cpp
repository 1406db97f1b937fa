/*
 * Scores how alike two lengths or two colours are, by relative difference for numbers and channel
 * by channel for colours.
 */
#include "style/fmxQXMapWht.h"

#include "framework/core/fwStrUtils.h"

#include <cmath>
#include <cstdlib>

namespace folian {

int QX_CompareInts(int newValue, int oldValue, int weight)
{
    // In 64 bits: lengths from files may be near the limits of int.
    std::int64_t sum = std::int64_t(newValue) + oldValue;
    if (sum == 0)
        return newValue == oldValue ? weight : 0;
    double difference = std::fabs(double(std::int64_t(newValue) - oldValue));
    // For 10 and 20 at weight 100 this is (1 - 20/30) * 100, so 33. Opposite signs can fall below
    // -`weight`: 5 and -3 give -7 * `weight`.
    return fw::Round((1 - 2 * difference / std::fabs(double(sum))) * weight);
}

int QX_CompareFloat(double newValue, double oldValue, int weight)
{
    double sum = newValue + oldValue;
    double difference = std::fabs(newValue - oldValue);
    if (std::fabs(sum) < 1e-20)
        return difference < 1e-20 ? weight : 0;
    return fw::Round((1 - 2 * difference / std::fabs(sum)) * weight);
}

int QX_CompareColors(std::uint32_t color1, std::uint32_t color2, int w1, int w2)
{
    if (color1 == 0 || color2 == 0)
        return color1 == 0 && color2 == 0 ? 3 * w1 + w2 : 0;
    int sum = 0;
    int bright1 = 0;
    int bright2 = 0;
    for (int shift : {16, 8, 0}) {
        int c1 = int((color1 >> shift) & 0xFF);
        int c2 = int((color2 >> shift) & 0xFF);
        // Integer division drops small losses: a difference of 10 with `w1` = 20 is 200 / 255, so
        // 0.
        sum -= std::abs(c1 - c2) * w1 / 255;
        // A channel of exactly 64 still counts as dark.
        bright1 += c1 > 64;
        bright2 += c2 > 64;
    }
    if ((bright1 == 0) == (bright2 == 0))
        sum += w2;
    return sum;
}

int QX_GetBaseComparisonWeight(TQXStyleUnits units)
{
    switch (units) {
    case qxstuPixels:
        return 1;
    // 1440 twips per inch over 96 pixels; the EMU figure is 914400 over 96.
    case qxstuTwips:
        return 15;
    case qxstuEMU:
        return 9525;
    default:
        return 0;
    }
}

} // namespace folian
