#pragma once

// The canvas wrapper of Linux: font metrics from Pango's own figures for the font in use (descent, line
// height, underline and strike-through), scaled to the height of the layout's line. Pango is loaded by
// library name when the runtime starts; without it the process cannot lay out text and ends.

#include "graphics/fmxQXCanvasFM.h"

#include <span>

namespace folian {

class TQXFMXCanvasLinux : public TQXFMXCanvas {
    FW_CLASS(TQXFMXCanvasLinux, TQXFMXCanvas)

public:
    using TQXFMXCanvas::TQXFMXCanvas;

    void GetTextMetrics(TQXFMXTextMetric& textMetric, const fw::TTextLayout* textLayout) override;
    void GetOutlineTextMetrics(TQXFMXOutlineTextmetric& otm, const fw::TTextLayout* textLayout) override;
    /// False: lines are stroked on their coordinates, so a dot pattern that starts on a pixel edge
    /// covers whole pixels, and a half-unit shift would smear each dot over two.
    bool NeedsLinePatternOffset() override;
};

/// The line height that Pango's figures scale against: the font's own, else its ascent plus descent; 0
/// when neither gives one, and the generic metrics serve.
int QXPangoLineHeight(int height, int ascent, int descent);

/// Exit codes of a start-up without Pango: no library, or a library that lacks an entry point.
inline constexpr int QXPangoLibraryMissing = 971;
inline constexpr int QXPangoEntryPointMissing = 970;

/// Loads the first library of the names that loads and resolves Pango's metric entry points in it. 0 on
/// success, else the exit code that start-up ends with; on failure nothing stays loaded.
int QXLoadPangoLib(std::span<const char* const> libraryNames);
/// Loads "libpango-1.0.so.0", else "libpango-1.0.so"; ends the process with 971 or 970 when that fails.
void InitPangoLib();
/// Unloads what `InitPangoLib` loaded.
void DonePangoLib();
/// True while the entry points are loaded.
bool QXPangoLibLoaded();

} // namespace folian
