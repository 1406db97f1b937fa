#pragma once

// 32-bit ARGB colours: components, opacity on the suite's scale of 0 to 100,000, an HLS model on a 0 to
// 240 scale, the framework's older BGR integer colours, and the colour to draw for a colour mode and for
// dark mode. Colour 0 (transparent black) means "no colour" and comes back as 0 unless a routine says
// otherwise.

#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/drawing/fwGeometry.h"

#include <cstdint>

namespace fw {
class TControl;
}

namespace folian {

/// Maps a colour for a control; the host may set `QXGetSystemColor` to one.
using TQXGetSystemColorFunction = fw::TAlphaColor (*)(fw::TControl* control, fw::TAlphaColor color);
/// Null unless the host sets it.
inline TQXGetSystemColorFunction QXGetSystemColor = nullptr;

/// The framework's older colour form: red in bits 0 to 7, green 8 to 15, blue 16 to 23.
using TQXBGRColor = std::int32_t;
/// The BGR value that means no colour.
inline constexpr TQXBGRColor QXBGRNone = 0x1FFFFFFF;

// Components and opacity

void QX_GetRGB(fw::TAlphaColor color, std::uint16_t& r, std::uint16_t& g, std::uint16_t& b);
void QX_GetRGBA(fw::TAlphaColor color, std::uint16_t& r, std::uint16_t& g, std::uint16_t& b, std::uint16_t& a);
/// Opaque, from the low bytes of the components.
fw::TAlphaColor QX_MakeFromRGB(int r, int g, int b);
fw::TAlphaColor QX_MakeFromRGBA(int r, int g, int b, int a);
/// The colour with the alpha of the opacity; 0 stays 0.
fw::TAlphaColor QX_SetColorOpacity(fw::TAlphaColor color, TQXOpacity opacity);
TQXOpacity QX_GetColorOpacity(fw::TAlphaColor color);
/// The alpha byte of an opacity, rounded halves to even: 0 at or below 0, 255 at or above 100,000.
std::uint8_t GetPhysicalOpacity(TQXOpacity opacity);
/// The opacity of an alpha byte.
TQXOpacity GetQXOpacity(std::uint8_t alpha);

// Luminance and HLS (0 to 240; an achromatic colour has hue 160)

/// round(0.3 R + 0.59 G + 0.11 B); 0 for 0.
int QX_GetLuminance(fw::TAlphaColor color);
/// The grey of the same luminance, alpha kept; 0 for 0.
fw::TAlphaColor QX_GetGray(fw::TAlphaColor color);
void QX_ColorRGBToHLS(fw::TAlphaColor color, std::uint16_t& h, std::uint16_t& l, std::uint16_t& s);
void QX_ColorRGBToHLSA(fw::TAlphaColor color, std::uint16_t& h, std::uint16_t& l, std::uint16_t& s, std::uint16_t& a);
fw::TAlphaColor QX_ColorHLSToRGB(int h, int l, int s, int a);
/// Luminance L becomes 240 - L, hue, saturation and alpha kept; 0 for 0.
fw::TAlphaColor QX_InvertLuminance(fw::TAlphaColor color);
/// Luminance scaled by the factor (at most 240), opaque; 0 for 0.
fw::TAlphaColor QX_ChangeColorLuminance(fw::TAlphaColor color, float factor);
/// An inversion that keeps contrast: far from mid grey every component is inverted, near it each moves
/// 160 away from its half. Alpha is kept; 0 for 0.
fw::TAlphaColor QX_InvertColor(fw::TAlphaColor color);

// Other colour forms

inline fw::TAlphaColor QX_ColorToRGB(fw::TAlphaColor color)
{
    return color;
}
/// The BGR form; `QXBGRNone` for 0. The flag is not used.
TQXBGRColor QX_QXColorToTColor(fw::TAlphaColor color, bool flag = false);
/// From the BGR form, the 31 system colours included; 0 for `QXBGRNone`.
fw::TAlphaColor QX_TColorToQXColor(TQXBGRColor value);

// Colours to draw

/// The printer's colour: greys that printers lose are darkened, near-white becomes white.
fw::TAlphaColor QX_GetPrnColor(fw::TAlphaColor color);
/// The colour through `QXGetSystemColor` when the host has set it.
fw::TAlphaColor QX_GetSysColor(fw::TControl* control, fw::TAlphaColor color);
/// The colour of text and lines in the colour mode, inverted in luminance in dark mode. In the theme mode
/// black takes the text colour of the control's theme when the control knows it (IQXFMXTextColor).
fw::TAlphaColor QX_GetColor(fw::TControl* control, fw::TAlphaColor color, TQXColorMode colorMode, bool darkMode);
/// As `QX_GetColor`, except that in the black-and-white modes every background is white.
fw::TAlphaColor QX_GetBackColor(fw::TControl* control, fw::TAlphaColor color, TQXColorMode colorMode, bool darkMode);

} // namespace folian
