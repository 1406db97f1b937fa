/*
 * Splits, builds and transforms 32-bit ARGB colours, and picks the colour to draw with for a
 * colour mode. Luminance changes go through ToHLS and back through QX_ColorHLSToRGB. QX_GetColor
 * and QX_GetBackColor first let ModeColor map the colour and then invert its luminance for dark
 * mode. Colour 0 means unset, and the functions that transform a colour return it as 0 before
 * doing any arithmetic.
 */
#include "foundation/fmxQXColorFuncs.h"

#include "framework/controls/fwControl.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace folian {

namespace {

constexpr fw::TAlphaColor Black = 0xFF000000;
constexpr fw::TAlphaColor White = 0xFFFFFFFF;

// Keeps the low 8 bits, so values wrap instead of being limited: 256 gives 0 and -1 gives 255.
std::uint8_t Byte(int v)
{
    return static_cast<std::uint8_t>(v & 0xFF);
}

/// A component from a double: 255 above 255, 0 below 0, else rounded halves to even.
std::uint8_t ComponentOf(double v)
{
    if (v > 255)
        return 255;
    return static_cast<std::uint8_t>(std::clamp(fw::Round(v), 0, 255));
}

// Hue, luminance and saturation on a scale of 0 to 240, where a hue of 240 is a full turn. The
// defaults give greys their hue of 160 and saturation of 0.
struct HLS {
    int H = 160;
    int L = 0;
    int S = 0;
};

HLS ToHLS(fw::TAlphaColor color)
{
    double r = fw::RedOf(color), g = fw::GreenOf(color), b = fw::BlueOf(color);
    double max = std::max({r, g, b});
    double min = std::min({r, g, b});
    HLS hls;
    hls.L = static_cast<int>(std::trunc(((max + min) * 240 + 255) / 510));
    // Greys leave here, which also keeps the divisors below from being 0: max + min is 0 only for
    // black, and 510 - max - min only for white.
    if (max == min)
        return hls;
    if (hls.L <= 120)
        hls.S = static_cast<int>(std::trunc(((max - min) * 240 + (max + min) / 2) / (max + min)));
    else
        hls.S = static_cast<int>(std::trunc(((max - min) * 240 + (510 - max - min) / 2) / (510 - max - min)));
    auto delta = [&](double c) { return std::trunc(((max - c) * 40 + (max - min) / 2) / (max - min)); };
    double rd = delta(r), gd = delta(g), bd = delta(b);
    // The largest component picks the third of the circle: pure red gives 0, pure green 80 + 40 -
    // 40 = 80 and pure blue 160. Reds that lean to blue come out negative and are wrapped by
    // adding 240.
    double h = r == max ? bd - gd : g == max ? 80 + rd - bd : 160 + gd - rd;
    if (h < 0)
        h += 240;
    if (h > 240)
        h -= 240;
    hls.H = fw::Round(h);
    return hls;
}

// One component from its place x on the hue circle: rising from n1 to n2 below 40, n2 up to 120,
// falling back to n1 at 160 and n1 from there on. A single wrap is enough because callers shift a
// hue of 0 to 240 by at most 80.
double HueToValue(double n1, double n2, double x)
{
    if (x < 0)
        x += 240;
    if (x > 240)
        x -= 240;
    double v = n1;
    if (x < 40)
        v = n1 + ((n2 - n1) * x + 20) / 40;
    else if (x < 120)
        v = n2;
    else if (x < 160)
        v = n1 + ((n2 - n1) * (160 - x) + 20) / 40;
    return fw::Round(v);
}

} // namespace

void QX_GetRGB(fw::TAlphaColor color, std::uint16_t& r, std::uint16_t& g, std::uint16_t& b)
{
    r = fw::RedOf(color);
    g = fw::GreenOf(color);
    b = fw::BlueOf(color);
}

void QX_GetRGBA(fw::TAlphaColor color, std::uint16_t& r, std::uint16_t& g, std::uint16_t& b, std::uint16_t& a)
{
    QX_GetRGB(color, r, g, b);
    a = fw::AlphaOf(color);
}

fw::TAlphaColor QX_MakeFromRGB(int r, int g, int b)
{
    return fw::MakeAlphaColor(255, Byte(r), Byte(g), Byte(b));
}

fw::TAlphaColor QX_MakeFromRGBA(int r, int g, int b, int a)
{
    return fw::MakeAlphaColor(Byte(a), Byte(r), Byte(g), Byte(b));
}

std::uint8_t GetPhysicalOpacity(TQXOpacity opacity)
{
    if (opacity <= 0)
        return 0;
    if (opacity >= 100000)
        return 255;
    // Halves round to even, so 50000 gives 127.5 and then 128. GetQXOpacity turns 128 into 50196,
    // so an opacity may shift on a round trip, while an alpha comes back unchanged.
    return static_cast<std::uint8_t>(fw::Round(double(opacity) * 255 / 100000));
}

TQXOpacity GetQXOpacity(std::uint8_t alpha)
{
    return fw::Round(double(alpha) / 255 * 100000);
}

fw::TAlphaColor QX_SetColorOpacity(fw::TAlphaColor color, TQXOpacity opacity)
{
    if (color == 0)
        return 0;
    // The cast widens the byte to unsigned before the shift, as 255 << 24 does not fit a signed
    // int. Black at opacity 0 yields 0, which then counts as unset.
    return (color & 0x00FFFFFF) | fw::TAlphaColor(GetPhysicalOpacity(opacity)) << 24;
}

TQXOpacity QX_GetColorOpacity(fw::TAlphaColor color)
{
    return GetQXOpacity(fw::AlphaOf(color));
}

int QX_GetLuminance(fw::TAlphaColor color)
{
    if (color == 0)
        return 0;
    // Alpha plays no part. The weights add up to 1, so white gives 255 and pure green 150.
    return fw::Round(0.3 * fw::RedOf(color) + 0.59 * fw::GreenOf(color) + 0.11 * fw::BlueOf(color));
}

fw::TAlphaColor QX_GetGray(fw::TAlphaColor color)
{
    if (color == 0)
        return 0;
    auto grey = static_cast<std::uint8_t>(std::min(QX_GetLuminance(color), 255));
    return fw::MakeAlphaColor(fw::AlphaOf(color), grey, grey, grey);
}

void QX_ColorRGBToHLS(fw::TAlphaColor color, std::uint16_t& h, std::uint16_t& l, std::uint16_t& s)
{
    auto hls = ToHLS(color);
    h = static_cast<std::uint16_t>(hls.H);
    l = static_cast<std::uint16_t>(hls.L);
    s = static_cast<std::uint16_t>(hls.S);
}

void QX_ColorRGBToHLSA(fw::TAlphaColor color, std::uint16_t& h, std::uint16_t& l, std::uint16_t& s, std::uint16_t& a)
{
    QX_ColorRGBToHLS(color, h, l, s);
    a = fw::AlphaOf(color);
}

// Expects h, l and s in 0 to 240. For pure red (0, 120, 240), m2 is 240.5 and m1 is -0.5; red
// comes to 255.5 and is limited to 255, green and blue to 0.5, which rounds to 0.
fw::TAlphaColor QX_ColorHLSToRGB(int h, int l, int s, int a)
{
    double r = 0, g = 0, b = 0;
    if (s == 0) {
        r = g = b = double(l) * 255 / 240;
    } else {
        double m2 = l <= 120 ? (double(l) * (240 + s) + 120) / 240 : l + s - (double(l) * s + 120) / 240;
        double m1 = 2.0 * l - m2;
        r = (HueToValue(m1, m2, h + 80) * 255 + 120) / 240;
        g = (HueToValue(m1, m2, h) * 255 + 120) / 240;
        b = (HueToValue(m1, m2, h - 80) * 255 + 120) / 240;
    }
    return fw::MakeAlphaColor(Byte(a), ComponentOf(r), ComponentOf(g), ComponentOf(b));
}

fw::TAlphaColor QX_InvertLuminance(fw::TAlphaColor color)
{
    if (color == 0)
        return 0;
    auto hls = ToHLS(color);
    return QX_ColorHLSToRGB(hls.H, 240 - hls.L, hls.S, fw::AlphaOf(color));
}

fw::TAlphaColor QX_ChangeColorLuminance(fw::TAlphaColor color, float factor)
{
    if (color == 0)
        return 0;
    auto hls = ToHLS(color);
    int l = std::clamp(fw::Round(double(hls.L) * factor), 0, 240);
    // The result is opaque whatever the alpha of the colour passed in.
    return QX_ColorHLSToRGB(hls.H, l, hls.S, 255);
}

fw::TAlphaColor QX_InvertColor(fw::TAlphaColor color)
{
    if (color == 0)
        return 0;
    int c[3] = {fw::RedOf(color), fw::GreenOf(color), fw::BlueOf(color)};
    // Distance from mid grey, at most 384. Far colours are complemented, so white (381) becomes
    // black. Nearer ones move each component by 160 instead, because the complement of 128 is 127
    // and would hardly differ.
    int distance = std::abs(128 - c[0]) + std::abs(128 - c[1]) + std::abs(128 - c[2]);
    for (int& v : c) {
        if (distance >= 320)
            v = 255 - v;
        else
            v = v < 128 ? std::min(255, v + 160) : std::max(0, v - 160);
    }
    return fw::MakeAlphaColor(fw::AlphaOf(color), Byte(c[0]), Byte(c[1]), Byte(c[2]));
}

TQXBGRColor QX_QXColorToTColor(fw::TAlphaColor color, bool /*flag*/)
{
    if (color == 0)
        return QXBGRNone;
    // Red goes into the lowest byte and alpha is dropped: 0xFFFF0000 becomes 0x000000FF.
    return static_cast<TQXBGRColor>(fw::RedOf(color) | fw::GreenOf(color) << 8 | fw::BlueOf(color) << 16);
}

fw::TAlphaColor QX_TColorToQXColor(TQXBGRColor value)
{
    if (value == QXBGRNone)
        return 0;
    // The system colours, by their number; 0 where the number has none.
    static constexpr std::array<fw::TAlphaColor, 31> SystemColors = {0xFFD3D3D3, 0xFF000000, 0xFF87CEEB, 0xFFB0C4DE,
        0xFFDCDCDC, 0xFFFFFFFF, 0xFF696969, 0xFF000000, 0xFF000000, 0xFF000000, 0xFFD3D3D3, 0xFFFFFFFF, 0xFFA9A9A9,
        0xFF0078FF, 0xFFFFFFFF, 0xFFD3D3D3, 0xFFA9A9A9, 0xFF696969, 0xFF000000, 0xFF000000, 0xFFF5F5F5, 0xFF696969,
        0xFFDCDCDC, 0xFF000000, 0xFFFFFFE0, 0, 0xFF1E90FF, 0xFFADD8E6, 0xFFB0E0E6, 0xFF0078FF, 0xFFDCDCDC};
    auto bits = static_cast<std::uint32_t>(value);
    // The low byte indexes the table, whose size must match the upper bound 0x1E. An entry of 0
    // falls through to the plain conversion: 0xFF000019 gives 0xFF190000.
    if (bits >= 0xFF000000u && bits <= 0xFF00001Eu && SystemColors[bits - 0xFF000000u] != 0)
        return SystemColors[bits - 0xFF000000u];
    return fw::MakeAlphaColor(255, Byte(int(bits)), Byte(int(bits >> 8)), Byte(int(bits >> 16)));
}

fw::TAlphaColor QX_GetPrnColor(fw::TAlphaColor color)
{
    // Compares all 32 bits, so the same greys with another alpha pass unchanged.
    switch (color) {
    case 0xFFA9A9A9:
        return 0xFF808080;
    case 0xFFD3D3D3:
        return 0xFFC0C0C0;
    case 0xFFF5F5F5:
        return White;
    default:
        return color;
    }
}

fw::TAlphaColor QX_GetSysColor(fw::TControl* control, fw::TAlphaColor color)
{
    // Without an installed QXGetSystemColor hook the colour is returned as it is.
    return QXGetSystemColor ? QXGetSystemColor(control, color) : color;
}

namespace {

fw::TAlphaColor ModeColor(fw::TControl* control, fw::TAlphaColor color, TQXColorMode colorMode, bool back)
{
    switch (colorMode) {
    case qxcmFMXThemeColor:
        // Only opaque black stands for the style's text colour, and only for a control that
        // implements IQXFMXTextColor.
        if (color == Black && control)
            if (auto* themed = dynamic_cast<IQXFMXTextColor*>(control))
                return themed->GetTextColorFromFMXStyle();
        return color;
    case qxcmPrinterColor:
        return QX_GetPrnColor(color);
    case qxcmGrayScale:
        return QX_GetGray(QX_GetPrnColor(color));
    case qxcmBlackAndWhite:
    case qxcmBlackOnWhite:
        if (back)
            return White;
        // Everything but opaque white turns black, including a translucent white.
        return color == White ? White : Black;
    case qxcmColor:
    default:
        return color;
    }
}

} // namespace

fw::TAlphaColor QX_GetColor(fw::TControl* control, fw::TAlphaColor color, TQXColorMode colorMode, bool darkMode)
{
    // Must come before ModeColor, which would turn an unset colour into black in the black and
    // white modes.
    if (color == 0)
        return 0;
    auto result = ModeColor(control, color, colorMode, false);
    return darkMode ? QX_InvertLuminance(result) : result;
}

fw::TAlphaColor QX_GetBackColor(fw::TControl* control, fw::TAlphaColor color, TQXColorMode colorMode, bool darkMode)
{
    if (color == 0)
        return 0;
    auto result = ModeColor(control, color, colorMode, true);
    // Inversion follows the mode mapping, which compares with exact colours. In black and white,
    // dark mode thus gives a black background and turns black text white.
    return darkMode ? QX_InvertLuminance(result) : result;
}

} // namespace folian
