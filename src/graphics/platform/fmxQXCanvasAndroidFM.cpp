/*
 * Measures a font's line through a glyph manager that the host registers. The pointer is borrowed
 * and shared by all wrappers, so it must stay valid until it is replaced or set to null.
 */
#include "graphics/platform/fmxQXCanvasAndroidFM.h"
#include "graphics/platform/fmxQXPlatformCanvas.Internal.h"

#include <cmath>

namespace folian {

namespace {

IQXAndroidGlyphManager* GGlyphManager = nullptr;

} // namespace

void QXSetAndroidGlyphManager(IQXAndroidGlyphManager* glyphManager)
{
    GGlyphManager = glyphManager;
}

IQXAndroidGlyphManager* QXAndroidGlyphManager()
{
    return GGlyphManager;
}

void TQXFMXCanvasAndroid::GetTextMetrics(TQXFMXTextMetric& textMetric, const fw::TTextLayout* textLayout)
{
    std::unique_ptr<fw::TTextLayout> temporary;
    const fw::TTextLayout& layout = platformcanvas::MetricsLayout(*this, textLayout, temporary);
    if (!GGlyphManager) {
        TQXFMXCanvas::GetTextMetrics(textMetric, &layout);
        return;
    }
    textMetric = {};
    textMetric.tmHeight = layout.TextRect().Height();
    textMetric.tmAscent = GGlyphManager->Baseline(layout.Font(), 1);
    if (IQXAndroidPaint* paint = GGlyphManager->Paint()) {
        textMetric.tmDescent = std::fabs(paint->FontMetricsDescent());
        // Replaces the baseline's ascent so that ascent and descent add up to the height: a height
        // of 20 and a descent of -5 give 5 and 15.
        textMetric.tmAscent = textMetric.tmHeight - textMetric.tmDescent;
    } else {
        textMetric.tmDescent = textMetric.tmHeight - textMetric.tmAscent;
    }
}

} // namespace folian
