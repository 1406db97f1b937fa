#pragma once

// The canvas wrapper of Windows canvases that draw through Direct2D with DirectWrite text: exact font
// metrics from DirectWrite's design metrics, switchable anti-aliasing, and justified lines drawn from the
// framework's own DirectWrite layout through a renderer that widens every space, so that they keep its
// shaping, kerning and bidirectional order. The native objects behind the framework's canvas and text
// layouts are private to the framework; a Windows host reaches them and hands them out through
// `IQXD2DObjects`. Where it has none, the generic behaviour serves.

#include "graphics/fmxQXCanvasFM.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace folian {

/// Direct2D antialias modes.
inline constexpr int QXD2DAntialiasModePerPrimitive = 0;
inline constexpr int QXD2DAntialiasModeAliased = 1;

/// A font's design metrics, in font design units.
struct TQXDWriteFontMetrics {
    std::uint16_t DesignUnitsPerEm = 0;
    std::uint16_t Ascent = 0;
    std::uint16_t Descent = 0;
    std::int16_t LineGap = 0;
    std::uint16_t CapHeight = 0;
    std::uint16_t XHeight = 0;
    std::int16_t UnderlinePosition = 0;
    std::uint16_t UnderlineThickness = 0;
    std::int16_t StrikethroughPosition = 0;
    std::uint16_t StrikethroughThickness = 0;
};

/// A colour with channels from 0 to 1.
struct TQXD2DColorF {
    float R = 0;
    float G = 0;
    float B = 0;
    float A = 0;
};

/// A run of glyphs of one font, as DirectWrite hands it to a renderer. The spans are borrowed for the call.
struct TQXDWriteGlyphRun {
    const void* FontFace = nullptr;
    float FontEmSize = 0;
    std::span<const std::uint16_t> GlyphIndices;
    std::span<const float> GlyphAdvances; ///< One for each glyph.
    const void* GlyphOffsets = nullptr;
    bool IsSideways = false;
    std::uint32_t BidiLevel = 0;
};

/// The text of a glyph run.
struct TQXDWriteGlyphRunDescription {
    fw::UnicodeView String; ///< The run's own text.
    std::span<const std::uint16_t> ClusterMap; ///< For each unit of the text, the index of its first glyph.
    std::uint32_t TextPosition = 0; ///< Where the run's text starts in the layout's text.
};

/// A brush of the render target; destroying it releases it.
class IQXD2DBrush {
public:
    virtual ~IQXD2DBrush() = default;
};

/// The Direct2D render target of a canvas.
class IQXD2DRenderTarget {
public:
    virtual int AntialiasMode() = 0;
    virtual void SetAntialiasMode(int mode) = 0;
    virtual fw::TMatrix Transform() = 0;
    /// Null when no brush can be made.
    virtual std::unique_ptr<IQXD2DBrush> CreateSolidColorBrush(const TQXD2DColorF& color) = 0;
    virtual void DrawGlyphRun(
        fw::TPointF baselineOrigin, const TQXDWriteGlyphRun& run, IQXD2DBrush& brush, int measuringMode)
        = 0;

protected:
    ~IQXD2DRenderTarget() = default;
};

/// What a DirectWrite layout calls while it draws itself. Every call answers whether it succeeded.
class IQXDWriteTextRenderer {
public:
    virtual bool IsPixelSnappingDisabled(void* context) = 0;
    virtual fw::TMatrix GetCurrentTransform(void* context) = 0;
    virtual float GetPixelsPerDip(void* context) = 0;
    virtual bool DrawGlyphRun(void* context, float baselineOriginX, float baselineOriginY, int measuringMode,
        const TQXDWriteGlyphRun& run, const TQXDWriteGlyphRunDescription& description)
        = 0;
    virtual bool DrawUnderline(void* context, float baselineOriginX, float baselineOriginY) = 0;
    virtual bool DrawStrikethrough(void* context, float baselineOriginX, float baselineOriginY) = 0;
    virtual bool DrawInlineObject(void* context, float originX, float originY) = 0;

protected:
    ~IQXDWriteTextRenderer() = default;
};

/// A family of a font collection.
class IQXDWriteFontFamily {
public:
    /// The design metrics of the family's first font that matches; nothing when none does.
    virtual std::optional<TQXDWriteFontMetrics> FirstMatchingFontMetrics(int weight, int stretch, int style) = 0;

protected:
    ~IQXDWriteFontFamily() = default;
};

class IQXDWriteFontCollection {
public:
    /// Null when the collection has no family of that name.
    virtual IQXDWriteFontFamily* FindFamilyName(fw::UnicodeView name) = 0;

protected:
    ~IQXDWriteFontCollection() = default;
};

/// The DirectWrite layout behind a framework text layout.
class IQXDWriteTextLayout {
public:
    virtual IQXDWriteFontCollection* FontCollection(std::uint32_t position) = 0;
    virtual fw::UnicodeString FontFamilyName(std::uint32_t position) = 0;
    virtual int FontWeight(std::uint32_t position) = 0;
    virtual int FontStretch(std::uint32_t position) = 0;
    virtual int FontStyle(std::uint32_t position) = 0;
    /// Draws the layout through the renderer, handing it the context.
    virtual bool Draw(void* context, IQXDWriteTextRenderer& renderer, float originX, float originY) = 0;

protected:
    ~IQXDWriteTextLayout() = default;
};

/// What a Windows host gives the Direct2D wrapper.
class IQXD2DObjects {
public:
    /// Null when the canvas has no render target.
    virtual IQXD2DRenderTarget* RenderTarget(fw::TCanvas& canvas) = 0;
    /// Null when the layout has no DirectWrite layout behind it.
    virtual IQXDWriteTextLayout* TextLayout(const fw::TTextLayout& layout) = 0;

protected:
    ~IQXD2DObjects() = default;
};

/// The host's Direct2D objects; null (the default) leaves every Direct2D wrapper to the generic behaviour.
void QXSetD2DObjects(IQXD2DObjects* objects);
IQXD2DObjects* QXD2DObjects();

class TQXFMXCanvasD2D;

/// Handed through DirectWrite while a justified line is drawn.
struct TQXJustifyRenderingContext {
    TQXFMXCanvasD2D* QXCanvas = nullptr;
    IQXD2DBrush* Brush = nullptr;
    fw::TPointF TextOrigin; ///< The layout's top-left corner.
    fw::UnicodeView Text; ///< The layout's text.
    float ExtraSpaceWidth = 0; ///< Added to every space.
};
using PQXJustifyRenderingContext = TQXJustifyRenderingContext*;

/// Draws glyph runs with every space widened by the context's extra width. Its maker frees it.
class TQXTextRendering final : public IQXDWriteTextRenderer {
public:
    bool IsPixelSnappingDisabled(void* context) override;
    fw::TMatrix GetCurrentTransform(void* context) override;
    float GetPixelsPerDip(void* context) override;
    bool DrawGlyphRun(void* context, float baselineOriginX, float baselineOriginY, int measuringMode,
        const TQXDWriteGlyphRun& run, const TQXDWriteGlyphRunDescription& description) override;
    /// Underline and strike-through of justified text are drawn by the caller.
    bool DrawUnderline(void* context, float baselineOriginX, float baselineOriginY) override;
    bool DrawStrikethrough(void* context, float baselineOriginX, float baselineOriginY) override;
    bool DrawInlineObject(void* context, float originX, float originY) override;
};

class TQXFMXCanvasD2D : public TQXFMXCanvas {
    FW_CLASS(TQXFMXCanvasD2D, TQXFMXCanvas)

public:
    using TQXFMXCanvas::TQXFMXCanvas;

    void GetTextMetrics(TQXFMXTextMetric& textMetric, const fw::TTextLayout* textLayout) override;
    void GetOutlineTextMetrics(TQXFMXOutlineTextmetric& otm, const fw::TTextLayout* textLayout) override;
    /// Per-primitive anti-aliasing when the value is not 0, aliased when it is.
    void SetPenAntiAliasing(int value) override;
    /// The current antialias mode; 0 without a render target.
    int GetPenAntiAliasing() override;
    void RestorePenAntiAliasing(int value) override;
    /// Draws the layout with every space widened; false, drawing nothing, without its DirectWrite layout or
    /// the render target.
    bool DrawJustifiedText(fw::TTextLayout& textLayout, float extraSpaceWidth) override;
    bool FastImageScaling() override;
    bool SupportsJustifiedText() override;

    /// The design metrics of the font at the start of the layout; false without its DirectWrite layout or
    /// a matching font.
    bool GetDWriteFontMetrics(TQXDWriteFontMetrics& metrics, const fw::TTextLayout& layout);
    /// Looked up on first use and kept; null without one.
    IQXD2DRenderTarget* Target();

private:
    /// False when no DirectWrite metrics give a scale.
    bool ScaledMetrics(const fw::TTextLayout& layout, TQXDWriteFontMetrics& metrics, float& k);
    void FillTextMetrics(TQXFMXTextMetric& tm, const TQXDWriteFontMetrics& m, float height, float k) const;

    IQXD2DRenderTarget* FTarget = nullptr;
    bool FTargetLookedUp = false;
};

} // namespace folian
