#include "graphics/platform/fmxQXCanvasAndroidFM.h"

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
    auto temporary = MetricsLayout(textLayout);
    const fw::TTextLayout& layout = textLayout ? *textLayout : *temporary;
    if (!GGlyphManager) {
        TQXFMXCanvas::GetTextMetrics(textMetric, &layout);
        return;
    }
    textMetric = {};
    textMetric.tmHeight = layout.TextRect().Height();
    textMetric.tmAscent = GGlyphManager->Baseline(layout.Font(), 1);
    if (IQXAndroidPaint* paint = GGlyphManager->Paint()) {
        textMetric.tmDescent = std::fabs(paint->FontMetricsDescent());
        textMetric.tmAscent = textMetric.tmHeight - textMetric.tmDescent;
    } else {
        textMetric.tmDescent = textMetric.tmHeight - textMetric.tmAscent;
    }
}

} // namespace folian
