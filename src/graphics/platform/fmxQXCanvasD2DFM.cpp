/*
 * Takes font metrics, anti-aliasing and justified text from native objects that a host registers
 * through a borrowed pointer, which must stay valid while wrappers use it. DrawJustifiedText packs
 * the brush, text, origin and extra width into a context and starts the DirectWrite layout, which
 * calls TQXTextRendering back; its DrawGlyphRun reads that context and draws on the wrapper's
 * target. Both metric methods go through ScaledMetrics, which finds the factor from design units
 * to the layout's units.
 */
#include "graphics/platform/fmxQXCanvasD2DFM.h"
#include "graphics/platform/fmxQXPlatformCanvas.Internal.h"

#include <algorithm>
#include <vector>

namespace folian {

namespace {

IQXD2DObjects* GD2DObjects = nullptr;

// The cast is unchecked: the pointer has to be the context that DrawJustifiedText passed to the
// layout's Draw.
TQXJustifyRenderingContext& ContextOf(void* context)
{
    return *static_cast<PQXJustifyRenderingContext>(context);
}

} // namespace

void QXSetD2DObjects(IQXD2DObjects* objects)
{
    GD2DObjects = objects;
}

IQXD2DObjects* QXD2DObjects()
{
    return GD2DObjects;
}

// The renderer

bool TQXTextRendering::IsPixelSnappingDisabled(void* /*context*/)
{
    return true;
}

fw::TMatrix TQXTextRendering::GetCurrentTransform(void* context)
{
    IQXD2DRenderTarget* target = ContextOf(context).QXCanvas->Target();
    return target ? target->Transform() : fw::TMatrix::Identity();
}

float TQXTextRendering::GetPixelsPerDip(void* /*context*/)
{
    return 1;
}

bool TQXTextRendering::DrawGlyphRun(void* context, float baselineOriginX, float baselineOriginY, int measuringMode,
    const TQXDWriteGlyphRun& run, const TQXDWriteGlyphRunDescription& description)
{
    const TQXJustifyRenderingContext& c = ContextOf(context);
    IQXD2DRenderTarget* target = c.QXCanvas->Target();
    // A run that cannot be drawn is skipped but answered as a success, so the layout sees no
    // failure.
    if (!target || !c.Brush)
        return true;
    // The run starts shifted by the widening of every space before it in the text.
    const std::size_t before = std::min<std::size_t>(description.TextPosition, c.Text.size());
    // In "a b c", a run starting at position 4 has two spaces before it, so an extra width of 3
    // moves its origin by 6.
    int spacesBefore = 0;
    for (std::size_t i = 0; i < before; ++i)
        spacesBefore += c.Text[i] == u' ';
    // The run's advances are borrowed and read-only, so they are widened in a copy. That copy must
    // live until the target has drawn, because the widened run only refers to it.
    std::vector<float> advances(run.GlyphAdvances.begin(), run.GlyphAdvances.end());
    const std::size_t units = std::min(description.String.size(), description.ClusterMap.size());
    // The cluster map leads from a text unit to its first glyph, which need not have the same
    // index. The bounds check keeps an index beyond the advances from writing outside the vector.
    for (std::size_t i = 0; i < units; ++i)
        if (description.String[i] == u' ' && description.ClusterMap[i] < advances.size())
            advances[description.ClusterMap[i]] += c.ExtraSpaceWidth;
    TQXDWriteGlyphRun widened = run;
    widened.GlyphAdvances = advances;
    const fw::TPointF origin{
        c.TextOrigin.X + baselineOriginX + float(spacesBefore) * c.ExtraSpaceWidth, c.TextOrigin.Y + baselineOriginY};
    target->DrawGlyphRun(origin, widened, *c.Brush, measuringMode);
    return true;
}

bool TQXTextRendering::DrawUnderline(void* /*context*/, float /*baselineOriginX*/, float /*baselineOriginY*/)
{
    return true;
}

bool TQXTextRendering::DrawStrikethrough(void* /*context*/, float /*baselineOriginX*/, float /*baselineOriginY*/)
{
    return true;
}

bool TQXTextRendering::DrawInlineObject(void* /*context*/, float /*originX*/, float /*originY*/)
{
    return true;
}

// The wrapper

IQXD2DRenderTarget* TQXFMXCanvasD2D::Target()
{
    // The flag is set only once host objects exist, so a wrapper used earlier still finds its
    // target later. After that the answer is kept, even a null one, and registering other objects
    // does not change it.
    if (!FTargetLookedUp && GD2DObjects) {
        FTargetLookedUp = true;
        FTarget = GD2DObjects->RenderTarget(*Canvas());
    }
    return FTarget;
}

bool TQXFMXCanvasD2D::GetDWriteFontMetrics(TQXDWriteFontMetrics& metrics, const fw::TTextLayout& layout)
{
    IQXDWriteTextLayout* dwLayout = GD2DObjects ? GD2DObjects->TextLayout(layout) : nullptr;
    if (!dwLayout)
        return false;
    // Position 0 is used throughout, so the font of the first character stands for the whole
    // layout.
    IQXDWriteFontCollection* collection = dwLayout->FontCollection(0);
    if (!collection)
        return false;
    IQXDWriteFontFamily* family = collection->FindFamilyName(dwLayout->FontFamilyName(0));
    if (!family)
        return false;
    const auto found
        = family->FirstMatchingFontMetrics(dwLayout->FontWeight(0), dwLayout->FontStretch(0), dwLayout->FontStyle(0));
    if (!found)
        return false;
    metrics = *found;
    return true;
}

bool TQXFMXCanvasD2D::ScaledMetrics(const fw::TTextLayout& layout, TQXDWriteFontMetrics& metrics, float& k)
{
    // A font without ascent and descent gives no scale; the generic metrics serve then.
    if (!GetDWriteFontMetrics(metrics, layout) || metrics.Ascent + metrics.Descent == 0)
        return false;
    // The factor comes from the text height, not the font size, so the scaled ascent and descent
    // fill that height: 1500 and 500 units in a height of 20 give 0.01, hence 15 and 5.
    k = layout.TextRect().Height() / float(metrics.Ascent + metrics.Descent);
    return true;
}

void TQXFMXCanvasD2D::FillTextMetrics(TQXFMXTextMetric& tm, const TQXDWriteFontMetrics& m, float height, float k) const
{
    tm = {};
    tm.tmHeight = height;
    tm.tmAscent = float(m.Ascent) * k;
    tm.tmDescent = float(m.Descent) * k;
    tm.tmInternalLeading = (float(m.Ascent) - float(m.CapHeight)) * k;
    tm.tmExternalLeading = float(m.LineGap) * k;
}

void TQXFMXCanvasD2D::GetTextMetrics(TQXFMXTextMetric& textMetric, const fw::TTextLayout* textLayout)
{
    std::unique_ptr<fw::TTextLayout> temporary;
    // The local pointer is declared first because the layout referred to here may be held by it
    // and must last to the end of the method.
    const fw::TTextLayout& layout = platformcanvas::MetricsLayout(*this, textLayout, temporary);
    TQXDWriteFontMetrics m;
    float k = 0;
    if (!ScaledMetrics(layout, m, k)) {
        TQXFMXCanvas::GetTextMetrics(textMetric, &layout);
        return;
    }
    FillTextMetrics(textMetric, m, layout.TextRect().Height(), k);
}

void TQXFMXCanvasD2D::GetOutlineTextMetrics(TQXFMXOutlineTextmetric& otm, const fw::TTextLayout* textLayout)
{
    std::unique_ptr<fw::TTextLayout> temporary;
    const fw::TTextLayout& layout = platformcanvas::MetricsLayout(*this, textLayout, temporary);
    TQXDWriteFontMetrics m;
    float k = 0;
    if (!ScaledMetrics(layout, m, k)) {
        TQXFMXCanvas::GetOutlineTextMetrics(otm, &layout);
        return;
    }
    otm = {};
    FillTextMetrics(otm.otmTextMetrics, m, layout.TextRect().Height(), k);
    FillOutlineFromTextMetrics(otm, layout.Font().Size());
    // Set after the general outline step, so that the font's own underline and strikeout values
    // stand whatever that step writes.
    otm.otmsUnderscoreSize = float(m.UnderlineThickness) * k;
    otm.otmsUnderscorePosition = float(m.UnderlinePosition) * k;
    otm.otmsStrikeoutSize = float(m.StrikethroughThickness) * k;
    otm.otmsStrikeoutPosition = float(m.StrikethroughPosition) * k;
}

void TQXFMXCanvasD2D::SetPenAntiAliasing(int value)
{
    // Takes a switch, not a mode: the per-primitive mode is itself 0, so a result of
    // GetPenAntiAliasing passed here would select aliased drawing. Such a result belongs in
    // RestorePenAntiAliasing, which sets it unchanged.
    if (IQXD2DRenderTarget* target = Target())
        target->SetAntialiasMode(value != 0 ? QXD2DAntialiasModePerPrimitive : QXD2DAntialiasModeAliased);
}

int TQXFMXCanvasD2D::GetPenAntiAliasing()
{
    IQXD2DRenderTarget* target = Target();
    return target ? target->AntialiasMode() : 0;
}

void TQXFMXCanvasD2D::RestorePenAntiAliasing(int value)
{
    if (IQXD2DRenderTarget* target = Target())
        target->SetAntialiasMode(value);
}

bool TQXFMXCanvasD2D::DrawJustifiedText(fw::TTextLayout& textLayout, float extraSpaceWidth)
{
    IQXDWriteTextLayout* dwLayout = GD2DObjects ? GD2DObjects->TextLayout(textLayout) : nullptr;
    IQXD2DRenderTarget* target = Target();
    if (!dwLayout || !target)
        return false;
    const fw::TAlphaColor color = FontColor();
    // Channels of 0 to 255 become 0 to 1, so 51 gives 0.2.
    const TQXD2DColorF colorF{float(fw::RedOf(color)) / 255, float(fw::GreenOf(color)) / 255,
        float(fw::BlueOf(color)) / 255, float(fw::AlphaOf(color)) / 255};
    std::unique_ptr<IQXD2DBrush> brush = target->CreateSolidColorBrush(colorF);
    if (!brush)
        return false;
    TQXJustifyRenderingContext context;
    context.QXCanvas = this;
    context.Brush = brush.get();
    context.TextOrigin = textLayout.TopLeft();
    context.Text = textLayout.Text();
    context.ExtraSpaceWidth = extraSpaceWidth;
    // The renderer and the brush go when this returns, also when drawing raises.
    const auto rendering = std::make_unique<TQXTextRendering>();
    // The origin is 0, 0 because DrawGlyphRun adds TextOrigin itself; passing the corner here too
    // would shift the text twice. The context, brush and renderer are local, so they serve only
    // during this call.
    dwLayout->Draw(&context, *rendering, 0, 0);
    return true;
}

bool TQXFMXCanvasD2D::FastImageScaling()
{
    return true;
}

bool TQXFMXCanvasD2D::SupportsJustifiedText()
{
    return true;
}

} // namespace folian
