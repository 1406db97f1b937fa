/*
 * Checks coordinate comparison and rectangle arithmetic, then colour handling from opacity and
 * components up to the colour modes used for display. Inputs are chosen close to thresholds, so a
 * change in tolerance, rounding or scale shows as a failed value. Colour 0 recurs throughout as a
 * special value that the conversions pass on as 0 and do not treat as black. The last test sets a
 * global hook and has to clear it again.
 */
#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXCoordFuncs.h"

#include "framework/controls/fwControl.h"

#include <gtest/gtest.h>

#include <limits>

using namespace folian;

TEST(QXCoords, ToleranceIsHeldInDoublePrecision)
{
    // 1/1024 and 1/512 are exact in single precision and lie on either side of the 0.001
    // tolerance, so no rounding of the inputs blurs the result.
    EXPECT_TRUE(QXEqualCoords(0, 0.0009765625f));
    EXPECT_FALSE(QXEqualCoords(0, 0.001953125f));
    EXPECT_FALSE(QXLessCoords(0, 0.0009765625f));
    EXPECT_TRUE(QXLessCoords(0, 0.001953125f));
    EXPECT_FALSE(QXIsZeroCoord(0.001f)); // the nearest single lies just above 0.001
    EXPECT_EQ(QXCompareCoords(0, 0.0005f), 0);
    EXPECT_EQ(QXCompareCoords(1, 2), -1);
    EXPECT_EQ(QXCompareCoords(2, 1), 1);
    EXPECT_TRUE(QXLessOrEqualCoords(1.0005f, 1));
    EXPECT_TRUE(QXIsNegativeCoord(-0.002f));
    EXPECT_FALSE(QXIsNegativeCoord(-0.0005f));
    EXPECT_TRUE(QXIsZeroOrNegativeCoord(0.0005f));
    EXPECT_FALSE(QXIsZeroOrPositiveCoord(-0.002f));
    // Font sizes have a coarser tolerance than coordinates: a difference of 0.009 still counts as
    // equal.
    EXPECT_TRUE(QXEqualFontSizes(10, 10.009f));
    EXPECT_FALSE(QXEqualFontSizes(10, 10.02f));

    // Halves go to the even neighbour, for negative values too, and infinity saturates at the
    // largest integer.
    EXPECT_EQ(CoordToInt(2.5f), 2);
    EXPECT_EQ(CoordToInt(3.5f), 4);
    EXPECT_EQ(CoordToInt(-2.5f), -2);
    EXPECT_EQ(CoordToInt(std::numeric_limits<float>::infinity()), std::numeric_limits<int>::max());
    // A zero divisor gives infinity here, where the integer MulDiv returns -1.
    EXPECT_TRUE(std::isinf(MulDivCoords(1, 2, 0)));
    EXPECT_FLOAT_EQ(MulDivCoords(10, 3, 4), 7.5f);
}

TEST(QXCoords, Rectangles)
{
    auto r = QXCoordBounds(1, 2, 10, 20);
    EXPECT_EQ(r, QXCoordRect(1, 2, 11, 22));
    EXPECT_TRUE(QXIsZeroCoordRect(QXCoordRect(0.0005f, 0, -0.0005f, 0)));
    fw::TRectF out;
    EXPECT_TRUE(QXIntersectCoordRect(out, r, QXCoordRect(5, 5, 30, 30)));
    EXPECT_EQ(out, QXCoordRect(5, 5, 11, 22));
    // Filled beforehand, so the empty rectangle afterwards shows that a failed intersection clears
    // the output.
    out = r;
    EXPECT_FALSE(QXIntersectCoordRect(out, r, QXCoordRect(50, 50, 60, 60)));
    EXPECT_EQ(out, fw::TRectF{});
    EXPECT_TRUE(QXUnionCoordRect(out, r, QXCoordRect(0, 0, 2, 2)));
    EXPECT_EQ(out, QXCoordRect(0, 0, 11, 22));
    // The offset gives 1, 1, 12, 23. Inflating then moves left and right out by 1 and top and
    // bottom by 2.
    QXOffsetCoordRect(out, 1, 1);
    QXInflateCoordRect(out, 1, 2);
    EXPECT_EQ(out, QXCoordRect(0, -1, 13, 25));
}

TEST(QXColors, OpacityAndComponents)
{
    // Opacity runs from 0 to 100000 and is scaled to 0 to 255: 50000 gives 127.5, rounded to 128.
    // Values outside the range are clamped.
    EXPECT_EQ(GetPhysicalOpacity(50000), 128);
    EXPECT_EQ(GetPhysicalOpacity(100000), 255);
    EXPECT_EQ(GetPhysicalOpacity(250000), 255);
    EXPECT_EQ(GetPhysicalOpacity(-5), 0);
    EXPECT_EQ(GetQXOpacity(255), 100000);
    // 128 / 255 of 100000 is 50196, so an opacity of 50000 does not come back unchanged from a
    // stored colour.
    EXPECT_EQ(GetQXOpacity(128), 50196);
    EXPECT_EQ(QX_SetColorOpacity(0, 50000), 0u);
    EXPECT_EQ(QX_SetColorOpacity(0xFF336699, 50000), 0x80336699u);
    EXPECT_EQ(QX_GetColorOpacity(0x80336699), 50196);
    // Just the low byte of each component is used, so 0x112 counts as 0x12.
    EXPECT_EQ(QX_MakeFromRGB(0x112, 0x34, 0x56), 0xFF123456u);
    EXPECT_EQ(QX_MakeFromRGBA(1, 2, 3, 4), 0x04010203u);
    std::uint16_t r = 0, g = 0, b = 0, a = 0;
    QX_GetRGBA(0x80336699, r, g, b, a);
    EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{0x33, 0x66, 0x99, 0x80}));
    EXPECT_EQ(QX_GetLuminance(0xFFFF0000), 76); // 0.3 × 255 lies just below 76.5 in double precision
    EXPECT_EQ(QX_GetGray(0x80FFFFFF), 0x80FFFFFFu);
    EXPECT_EQ(QX_GetGray(0), 0u);
}

TEST(QXColors, HLSRoundTripsAndInversions)
{
    std::uint16_t h = 0, l = 0, s = 0;
    QX_ColorRGBToHLS(0xFFFFFFFF, h, l, s);
    // White has no hue of its own; 160 is reported for it with a saturation of 0, and lightness
    // reaches 240, the top of the scale.
    EXPECT_EQ((std::vector<int>{h, l, s}), (std::vector<int>{160, 240, 0}));
    QX_ColorRGBToHLS(0xFFFF0000, h, l, s);
    EXPECT_EQ((std::vector<int>{h, l, s}), (std::vector<int>{0, 120, 240}));
    QX_ColorRGBToHLS(0xFF0000FF, h, l, s);
    EXPECT_EQ(h, 160);
    EXPECT_EQ(QX_ColorHLSToRGB(0, 120, 240, 255), 0xFFFF0000u);
    EXPECT_EQ(QX_ColorHLSToRGB(80, 120, 240, 255), 0xFF00FF00u);
    EXPECT_EQ(QX_ColorHLSToRGB(160, 240, 0, 7), 0x07FFFFFFu);
    // Saturated and grey colours survive the round trip within a step of the 240 scale.
    for (fw::TAlphaColor c : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF808080u, 0xFF000000u, 0xFFFFFF00u}) {
        QX_ColorRGBToHLS(c, h, l, s);
        EXPECT_EQ(QX_ColorHLSToRGB(h, l, s, 255), c) << std::hex << c;
    }
    EXPECT_EQ(QX_InvertLuminance(0xFFFFFFFF), 0xFF000000u);
    // Lightness is mirrored on its scale while the alpha byte stays, so translucent black becomes
    // equally translucent white.
    EXPECT_EQ(QX_InvertLuminance(0x40000000), 0x40FFFFFFu);
    EXPECT_EQ(QX_InvertLuminance(0), 0u);
    // Red has lightness 120; doubled it reaches 240, which is white. The result is opaque although
    // the input was not.
    EXPECT_EQ(QX_ChangeColorLuminance(0x20FF0000, 2), 0xFFFFFFFFu);
    EXPECT_EQ(QX_ChangeColorLuminance(0xFFFF0000, 0), 0xFF000000u);

    EXPECT_EQ(QX_InvertColor(0xFFFFFFFF), 0xFF000000u);
    // Plain inversion would turn this mid grey into 0x7F7F7F, barely distinguishable from it, so
    // black is expected. Likewise 0x404040 goes to 0xE0E0E0, further away than the plain 0xBFBFBF.
    EXPECT_EQ(QX_InvertColor(0xFF808080), 0xFF000000u);
    EXPECT_EQ(QX_InvertColor(0xFF404040), 0xFFE0E0E0u);
    EXPECT_EQ(QX_InvertColor(0x80FF0000), 0x8000FFFFu); // D = 383: a plain inversion
}

TEST(QXColors, OlderColourForm)
{
    EXPECT_EQ(QX_QXColorToTColor(0), QXBGRNone);
    // The older form holds blue in the high byte and red in the low one, and has no alpha. Opacity
    // is therefore lost on the way out, and colours come back opaque.
    EXPECT_EQ(QX_QXColorToTColor(0x80123456), 0x563412);
    EXPECT_EQ(QX_TColorToQXColor(QXBGRNone), 0u);
    EXPECT_EQ(QX_TColorToQXColor(0x563412), 0xFF123456u);
    EXPECT_EQ(QX_TColorToQXColor(0), 0xFF000000u);
    // A top byte of 0xFF marks the low byte as the number of a system colour, here 2 and 30.
    EXPECT_EQ(QX_TColorToQXColor(static_cast<TQXBGRColor>(0xFF000002)), 0xFF87CEEBu);
    EXPECT_EQ(QX_TColorToQXColor(static_cast<TQXBGRColor>(0xFF00001E)), 0xFFDCDCDCu);
    // Number 25 has no system colour and is read as a BGR value.
    EXPECT_EQ(QX_TColorToQXColor(static_cast<TQXBGRColor>(0xFF000019)), 0xFF190000u);
}

namespace {
// A control that supplies a text colour through the interface. The theme colour mode asks for it,
// while a plain control has none to give.
struct ThemedControl : fw::TControl, IQXFMXTextColor {
    FW_CLASS(ThemedControl, fw::TControl)
public:
    std::uint32_t GetTextColorFromFMXStyle() override { return 0xFFEEEEEE; }
};
} // namespace

TEST(QXColors, ColourModesAndDarkMode)
{
    ThemedControl themed;
    fw::TControl plain;
    struct Case {
        fw::TAlphaColor color;
        TQXColorMode mode;
        fw::TAlphaColor text, back;
    };
    // The two expected colours differ where a mode has just black and white: green becomes black
    // as text but white as a background, so text stays readable on it. The 0x4C in the grey case
    // is 76, the luminance of red.
    const Case cases[] = {
        {0xFF123456, qxcmColor, 0xFF123456, 0xFF123456},
        {0xFFA9A9A9, qxcmPrinterColor, 0xFF808080, 0xFF808080},
        {0xFFD3D3D3, qxcmPrinterColor, 0xFFC0C0C0, 0xFFC0C0C0},
        {0xFFF5F5F5, qxcmPrinterColor, 0xFFFFFFFF, 0xFFFFFFFF},
        {0xFFA9A9A9, qxcmGrayScale, 0xFF808080, 0xFF808080},
        {0xFFFF0000, qxcmGrayScale, 0xFF4C4C4C, 0xFF4C4C4C},
        {0xFFFFFFFF, qxcmBlackAndWhite, 0xFFFFFFFF, 0xFFFFFFFF},
        {0xFF00FF00, qxcmBlackAndWhite, 0xFF000000, 0xFFFFFFFF},
        {0xFF00FF00, qxcmBlackOnWhite, 0xFF000000, 0xFFFFFFFF},
        {0, qxcmBlackOnWhite, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QX_GetColor(&plain, c.color, c.mode, false), c.text) << std::hex << c.color;
        EXPECT_EQ(QX_GetBackColor(&plain, c.color, c.mode, false), c.back) << std::hex << c.color;
    }
    EXPECT_EQ(QX_GetColor(&themed, 0xFF000000, qxcmFMXThemeColor, false), 0xFFEEEEEEu);
    // Just exact opaque black is replaced by the theme's colour; a value one step away is kept.
    EXPECT_EQ(QX_GetColor(&themed, 0xFF000001, qxcmFMXThemeColor, false), 0xFF000001u);
    EXPECT_EQ(QX_GetColor(&plain, 0xFF000000, qxcmFMXThemeColor, false), 0xFF000000u);
    EXPECT_EQ(QX_GetColor(nullptr, 0xFF000000, qxcmFMXThemeColor, false), 0xFF000000u);
    EXPECT_EQ(QX_GetColor(nullptr, 0xFF000000, qxcmColor, true), 0xFFFFFFFFu);
    EXPECT_EQ(QX_GetColor(nullptr, 0, qxcmColor, true), 0u);
    // Dark mode reverses the outcome of the colour mode: green as a background gave white above
    // and gives black here.
    EXPECT_EQ(QX_GetBackColor(nullptr, 0xFF00FF00, qxcmBlackAndWhite, true), 0xFF000000u);

    EXPECT_EQ(QX_GetSysColor(nullptr, 5), 5u);
    QXGetSystemColor = [](fw::TControl*, fw::TAlphaColor c) { return c + 1; };
    EXPECT_EQ(QX_GetSysColor(nullptr, 5), 6u);
    // The hook is global, so leaving it set would shift system colours in later tests of the same
    // run.
    QXGetSystemColor = nullptr;
}
