#pragma once

// The canvas wrapper of macOS and iOS: font metrics from Core Text's own figures for the font in use. A
// host on those systems makes the Core Text fonts through `IQXCoreText`; without it, or when a font cannot
// be made, the generic metrics serve.

#include "graphics/fmxQXCanvasFM.h"

#include <cstdint>
#include <memory>

namespace folian {

/// An affine transform of Core Text: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct TQXCGAffineTransform {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;
};

/// Slants fonts that have no italic face by 10 degrees.
inline constexpr TQXCGAffineTransform ItalicMatrix{1, 0, 0.176326981, 1, 0, 0};

/// Core Text's symbolic traits.
inline constexpr std::uint32_t QXCTFontItalicTrait = 1u << 0;
inline constexpr std::uint32_t QXCTFontBoldTrait = 1u << 1;

/// A Core Text font; destroying it releases it.
class IQXCTFont {
public:
    virtual ~IQXCTFont() = default;
    virtual float Ascent() = 0;
    virtual float Descent() = 0;
    virtual float CapHeight() = 0;
    /// From the baseline, negative below it.
    virtual float UnderlinePosition() = 0;
    virtual float UnderlineThickness() = 0;
};

/// What a macOS or iOS host gives the wrapper. Each call answers null when no font can be made.
class IQXCoreText {
public:
    /// macOS: a font by family name; `matrix` may be null.
    virtual std::unique_ptr<IQXCTFont> CreateWithName(
        fw::UnicodeView family, float size, const TQXCGAffineTransform* matrix)
        = 0;
    /// iOS: a font from a UIKit font descriptor of the family name and the size; `matrix` may be null.
    virtual std::unique_ptr<IQXCTFont> CreateWithFontDescriptor(
        fw::UnicodeView family, float size, const TQXCGAffineTransform* matrix)
        = 0;
    /// A copy of the font, of the same size, with the traits of `mask` set as in `value`.
    virtual std::unique_ptr<IQXCTFont> CreateCopyWithSymbolicTraits(
        IQXCTFont& font, const TQXCGAffineTransform* matrix, std::uint32_t value, std::uint32_t mask)
        = 0;

protected:
    ~IQXCoreText() = default;
};

/// The host's Core Text; null (the default) leaves every Mac wrapper to the generic metrics.
void QXSetCoreText(IQXCoreText* coreText);
IQXCoreText* QXCoreText();

class TQXFMXCanvasMac : public TQXFMXCanvas {
    FW_CLASS(TQXFMXCanvasMac, TQXFMXCanvas)

public:
    using TQXFMXCanvas::TQXFMXCanvas;

    void GetTextMetrics(TQXFMXTextMetric& textMetric, const fw::TTextLayout* textLayout) override;
    void GetOutlineTextMetrics(TQXFMXOutlineTextmetric& otm, const fw::TTextLayout* textLayout) override;
    bool FastImageScaling() override;

    /// A new Core Text font of the framework font at its size times `fontScale`, with its italic and bold
    /// traits (slanted when the family has no italic face); null when none can be made.
    static std::unique_ptr<IQXCTFont> CreateCTFont(const fw::TFont& font, float fontScale);
    /// Ascent, descent and internal leading of a Core Text font; the other fields are left alone.
    static void GetCTFontMetrics(TQXFMXTextMetric& textMetric, IQXCTFont& fontRef);
};

} // namespace folian
