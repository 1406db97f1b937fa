#pragma once

// A font by family, size and style. Families are resolved through fontconfig's aliases, so "Arial",
// "Times New Roman" and "Courier New" find their metric-compatible stand-ins. Metrics are unhinted and
// fractional: a text measures the same at every scale.

#include "framework/core/fwEnum.h"
#include "framework/core/fwSet.h"
#include "framework/core/fwString.h"

#include <cstdint>
#include <memory>

namespace fw {

FW_ENUM(TFontStyle, std::uint8_t, fsBold, fsItalic, fsUnderline, fsStrikeOut)
using TFontStyles = Set<TFontStyle>;

/// Vertical metrics of a resolved font, in canvas units. Positions are measured upwards from the
/// baseline, so an underline below the baseline has a negative position.
struct TFontMetrics {
    float Ascent = 0; ///< From the top of a line to the baseline.
    float Descent = 0; ///< From the baseline to the bottom of a line (positive).
    float Height = 0; ///< Ascent + Descent: the height of one line of text.
    float LineGap = 0; ///< Extra space the font suggests between lines.
    float LineSpacing = 0; ///< Baseline to baseline as the font suggests; 0 when it suggests none.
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

/// A font: family, size in canvas units (the em height) and styles. Cheap to copy: copies share the
/// family's name, and the face behind it, resolved on first use, is shared by all fonts of the same
/// family, size and weight/slant.
class TFont {
public:
    TFont() = default;
    TFont(UnicodeView family, float size, TFontStyles style = {});

    const UnicodeString& Family() const { return *FFamily; }
    void SetFamily(UnicodeView value);
    float Size() const { return FSize; }
    /// Sizes are held between `MinSize` and `MaxSize`.
    void SetSize(float value);
    static constexpr float MinSize = 0.01f;
    static constexpr float MaxSize = 65536; ///< Room for the formatting canvas, which draws at 100 times the size.
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles value);

    /// The metrics of the resolved face; underline and strike-out do not change them.
    const TFontMetrics& Metrics() const;

    /// The resolved face (internal to the drawing layer).
    drawing::TFontFace& Face() const;
    /// Names the resolved face: fonts with the same number measure and draw alike. A number is never
    /// given to another face, even after its face is gone. Unlike `Face`, it leaves the font as it was.
    std::uint64_t FaceId() const;

    friend bool operator==(const TFont& a, const TFont& b)
    {
        return a.FSize == b.FSize && a.FStyle == b.FStyle && (a.FFamily == b.FFamily || *a.FFamily == *b.FFamily);
    }

private:
    /// Never null; never changed in place, since copies share it.
    std::shared_ptr<const UnicodeString> FFamily = DefaultFamily();
    float FSize = 12;
    TFontStyles FStyle;
    mutable std::shared_ptr<drawing::TFontFace> FFace;

    static const std::shared_ptr<const UnicodeString>& DefaultFamily();
};

} // namespace fw
