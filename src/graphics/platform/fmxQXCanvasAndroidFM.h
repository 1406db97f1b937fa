#pragma once

// The canvas wrapper of Android: the ascent from the framework glyph manager's baseline of the font, and
// the descent from its paint object's font metrics. An Android host hands out the glyph manager through
// `IQXAndroidGlyphManager`; without it the generic metrics serve.

#include "graphics/fmxQXCanvasFM.h"

namespace folian {

/// The Android paint object of the glyph manager.
class IQXAndroidPaint {
public:
    /// The descent of the paint's font metrics (negative or positive, as the system gives it).
    virtual float FontMetricsDescent() = 0;

protected:
    ~IQXAndroidPaint() = default;
};

/// The framework's Android font glyph manager.
class IQXAndroidGlyphManager {
public:
    /// The baseline of the font at the scale, from the top of its line.
    virtual float Baseline(const fw::TFont& font, float scale) = 0;
    /// The manager's paint object; null when it cannot be reached.
    virtual IQXAndroidPaint* Paint() = 0;

protected:
    ~IQXAndroidGlyphManager() = default;
};

/// The host's glyph manager; null (the default) leaves every Android wrapper to the generic metrics.
void QXSetAndroidGlyphManager(IQXAndroidGlyphManager* glyphManager);
IQXAndroidGlyphManager* QXAndroidGlyphManager();

class TQXFMXCanvasAndroid : public TQXFMXCanvas {
    FW_CLASS(TQXFMXCanvasAndroid, TQXFMXCanvas)

public:
    using TQXFMXCanvas::TQXFMXCanvas;

    void GetTextMetrics(TQXFMXTextMetric& textMetric, const fw::TTextLayout* textLayout) override;
};

} // namespace folian
