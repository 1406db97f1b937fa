#pragma once

// A font by family, size and style. Families are resolved through fontconfig's aliases, so "Arial",
// "Times New Roman" and "Courier New" find their metric-compatible stand-ins. Metrics are unhinted and
// fractional: a text measures the same at every scale.

#include "framework/core/fwString.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace fw {

enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

/// A set of font styles.
class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> styles)
    {
        for (auto s : styles)
            FBits |= Bit(s);
    }

    constexpr bool Has(TFontStyle s) const { return (FBits & Bit(s)) != 0; }
    constexpr void Include(TFontStyle s) { FBits |= Bit(s); }
    constexpr void Exclude(TFontStyle s) { FBits &= std::uint8_t(~Bit(s)); }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr std::uint8_t Bits() const { return FBits; }

    friend constexpr TFontStyles operator+(TFontStyles a, TFontStyles b) { return FromBits(a.FBits | b.FBits); }
    friend constexpr TFontStyles operator-(TFontStyles a, TFontStyles b) { return FromBits(a.FBits & ~b.FBits); }
    friend constexpr TFontStyles operator*(TFontStyles a, TFontStyles b) { return FromBits(a.FBits & b.FBits); }
    friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

private:
    static constexpr std::uint8_t Bit(TFontStyle s) { return std::uint8_t(1u << s); }
    static constexpr TFontStyles FromBits(unsigned bits)
    {
        TFontStyles r;
        r.FBits = std::uint8_t(bits);
        return r;
    }
    std::uint8_t FBits = 0;
};

/// Vertical metrics of a resolved font, in canvas units. Positions are measured upwards from the
/// baseline, so an underline below the baseline has a negative position.
struct TFontMetrics {
    float Ascent = 0; ///< From the top of a line to the baseline.
    float Descent = 0; ///< From the baseline to the bottom of a line (positive).
    float Height = 0; ///< Ascent + Descent: the height of one line of text.
    float LineGap = 0; ///< Extra space the font suggests between lines.
    float AverageCharWidth = 0;
    float DigitWidth = 0;
    float UnderlinePosition = 0;
    float UnderlineThickness = 0;
    float StrikeoutPosition = 0;
    float StrikeoutThickness = 0;
};

namespace drawing {
struct TFontFace;
}

/// A font: family, size in canvas units (the em height) and styles. Cheap to copy; the face behind it
/// is resolved on first use and shared by all fonts of the same family, size and weight/slant.
class TFont {
public:
    TFont() = default;
    TFont(UnicodeView family, float size, TFontStyles style = {});

    const UnicodeString& Family() const { return FFamily; }
    void SetFamily(UnicodeView value);
    float Size() const { return FSize; }
    /// Sizes below 0.01 are raised to 0.01.
    void SetSize(float value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles value);

    /// The metrics of the resolved face; underline and strike-out do not change them.
    const TFontMetrics& Metrics() const;

    /// The resolved face (internal to the drawing layer).
    drawing::TFontFace& Face() const;

    friend bool operator==(const TFont& a, const TFont& b)
    {
        return a.FFamily == b.FFamily && a.FSize == b.FSize && a.FStyle == b.FStyle;
    }

private:
    UnicodeString FFamily = u"Liberation Sans";
    float FSize = 12;
    TFontStyles FStyle;
    mutable std::shared_ptr<drawing::TFontFace> FFace;
};

} // namespace fw
