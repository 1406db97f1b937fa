#pragma once

// What a measurement on a canvas wrapper depends on, apart from the font and the text: light enough for the
// headers of items and tables that keep measurements.

namespace folian {

class TQXFMXCanvas;

/// What a measurement on a canvas depends on: the wrapper's class, the device pixels per unit and whether
/// the output has pixels. Text measures alike on canvases with equal keys, so a width found on one (a load's)
/// holds on another (a cell editor's).
struct TQXCanvasMeasureKey {
    const void* Kind = nullptr;
    float Scale = 0;
    bool Vector = false;
    bool operator==(const TQXCanvasMeasureKey&) const = default;
    static TQXCanvasMeasureKey Of(const TQXFMXCanvas* canvas);
};

} // namespace folian
