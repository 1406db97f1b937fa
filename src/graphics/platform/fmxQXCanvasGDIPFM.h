#pragma once

// The canvas wrapper of Windows canvases that draw through GDI+: exact font metrics from the font family's
// design metrics and switchable line smoothing. The GDI+ objects behind the framework's canvas and text
// layouts are private to the framework; a Windows host reaches them and hands them out through
// `IQXGdiPlusObjects`. Where it has none, the generic metrics serve and smoothing is left alone.

#include "graphics/fmxQXCanvasFM.h"

#include <optional>

namespace folian {

/// GDI+ font styles.
inline constexpr int QXGpFontStyleBold = 1;
inline constexpr int QXGpFontStyleItalic = 2;
inline constexpr int QXGpFontStyleUnderline = 4;
inline constexpr int QXGpFontStyleStrikeout = 8;
/// GDI+ smoothing modes.
inline constexpr int QXGpSmoothingModeHighQuality = 2;
inline constexpr int QXGpSmoothingModeNone = 3;

/// A GDI+ font family's metrics for one style, in design units.
struct TQXGpFamilyMetrics {
    int CellAscent = 0;
    int CellDescent = 0;
    int EmHeight = 0;
    int LineSpacing = 0;
};

/// The GDI+ graphics object of a canvas.
class IQXGpGraphics {
public:
    virtual int SmoothingMode() = 0;
    virtual void SetSmoothingMode(int mode) = 0;

protected:
    ~IQXGpGraphics() = default;
};

/// What a Windows host gives the GDI+ wrapper.
class IQXGdiPlusObjects {
public:
    /// The graphics object behind the canvas; null when the canvas has none.
    virtual IQXGpGraphics* Graphics(fw::TCanvas& canvas) = 0;
    /// The metrics, for the style, of the family of the GDI+ font behind the layout; nothing when the layout
    /// has no GDI+ font, the font reports an error or its family cannot be had.
    virtual std::optional<TQXGpFamilyMetrics> FamilyMetrics(const fw::TTextLayout& layout, int style) = 0;

protected:
    ~IQXGdiPlusObjects() = default;
};

/// The host's GDI+ objects; null (the default) leaves every GDI+ wrapper to the generic behaviour.
void QXSetGdiPlusObjects(IQXGdiPlusObjects* objects);
IQXGdiPlusObjects* QXGdiPlusObjects();

class TQXFMXCanvasGdiPlus : public TQXFMXCanvas {
    FW_CLASS(TQXFMXCanvasGdiPlus, TQXFMXCanvas)

public:
    using TQXFMXCanvas::TQXFMXCanvas;

    void GetTextMetrics(TQXFMXTextMetric& textMetric, const fw::TTextLayout* textLayout) override;
    /// High-quality smoothing when the value is not 0, none when it is.
    void SetPenAntiAliasing(int value) override;
    /// The current smoothing mode; 0 without a graphics object.
    int GetPenAntiAliasing() override;
    /// Sets the smoothing mode that `GetPenAntiAliasing` read.
    void RestorePenAntiAliasing(int value) override;
    bool NeedsLinePatternOffset() override;

    /// The GDI+ style of a framework font.
    static int GdiPlusStyle(const fw::TFont& font);

private:
    /// Looked up on first use and kept.
    IQXGpGraphics* GPGraphics();

    IQXGpGraphics* FGPGraphics = nullptr;
    bool FGPGraphicsLookedUp = false;
};

} // namespace folian
