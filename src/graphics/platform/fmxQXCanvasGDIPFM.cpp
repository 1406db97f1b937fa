/*
 * Scales a GDI+ font family's design metrics to the height of a laid-out line, and reads and
 * switches the smoothing of a canvas's graphics object. Both go through one process-wide provider,
 * `GGdiPlusObjects`, which the host sets and this code does not own. Until one is set, metrics
 * come from the base class and the smoothing setters change nothing.
 */
#include "graphics/platform/fmxQXCanvasGDIPFM.h"
#include "graphics/platform/fmxQXPlatformCanvas.Internal.h"

namespace folian {

namespace {

IQXGdiPlusObjects* GGdiPlusObjects = nullptr;

} // namespace

void QXSetGdiPlusObjects(IQXGdiPlusObjects* objects)
{
    GGdiPlusObjects = objects;
}

IQXGdiPlusObjects* QXGdiPlusObjects()
{
    return GGdiPlusObjects;
}

int TQXFMXCanvasGdiPlus::GdiPlusStyle(const fw::TFont& font)
{
    const fw::TFontStyles style = font.Style();
    int result = 0;
    if (style.Has(fw::fsBold))
        result |= QXGpFontStyleBold;
    if (style.Has(fw::fsItalic))
        result |= QXGpFontStyleItalic;
    if (style.Has(fw::fsUnderline))
        result |= QXGpFontStyleUnderline;
    if (style.Has(fw::fsStrikeOut))
        result |= QXGpFontStyleStrikeout;
    return result;
}

void TQXFMXCanvasGdiPlus::GetTextMetrics(TQXFMXTextMetric& textMetric, const fw::TTextLayout* textLayout)
{
    std::unique_ptr<fw::TTextLayout> temporary;
    const fw::TTextLayout& layout = platformcanvas::MetricsLayout(*this, textLayout, temporary);
    std::optional<TQXGpFamilyMetrics> family;
    if (GGdiPlusObjects)
        family = GGdiPlusObjects->FamilyMetrics(layout, GdiPlusStyle(layout.Font()));
    // A family without cell height gives no scale; the generic metrics serve then.
    const int cell = family ? family->CellAscent + family->CellDescent : 0;
    if (!family || cell <= 0) {
        TQXFMXCanvas::GetTextMetrics(textMetric, &layout);
        return;
    }
    const float h = layout.TextRect().Height();
    const float k = h / float(cell);
    textMetric = {};
    textMetric.tmHeight = h;
    textMetric.tmAscent = float(family->CellAscent) * k;
    textMetric.tmDescent = h - textMetric.tmAscent;
    textMetric.tmInternalLeading = float(cell - family->EmHeight) * k;
    textMetric.tmExternalLeading = float(family->LineSpacing - cell) * k;
}

IQXGpGraphics* TQXFMXCanvasGdiPlus::GPGraphics()
{
    // The flag waits for a provider, so an early call does not fix a null result. Once a provider
    // has answered, even its null is kept.
    if (!FGPGraphicsLookedUp && GGdiPlusObjects) {
        FGPGraphicsLookedUp = true;
        FGPGraphics = GGdiPlusObjects->Graphics(*Canvas());
    }
    return FGPGraphics;
}

void TQXFMXCanvasGdiPlus::SetPenAntiAliasing(int value)
{
    if (IQXGpGraphics* graphics = GPGraphics())
        graphics->SetSmoothingMode(value != 0 ? QXGpSmoothingModeHighQuality : QXGpSmoothingModeNone);
}

int TQXFMXCanvasGdiPlus::GetPenAntiAliasing()
{
    IQXGpGraphics* graphics = GPGraphics();
    return graphics ? graphics->SmoothingMode() : 0;
}

void TQXFMXCanvasGdiPlus::RestorePenAntiAliasing(int value)
{
    // The mode passes through unmapped; `SetPenAntiAliasing` would turn a saved 3 (none) into high
    // quality.
    if (IQXGpGraphics* graphics = GPGraphics())
        graphics->SetSmoothingMode(value);
}

bool TQXFMXCanvasGdiPlus::NeedsLinePatternOffset()
{
    return false;
}

} // namespace folian
