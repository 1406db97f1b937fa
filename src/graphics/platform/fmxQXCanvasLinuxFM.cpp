/*
 * Loads Pango at run time and turns its font figures into canvas metrics. A static object loads
 * the library on Linux and unloads it at shut-down. The metric methods look a font's figures up in
 * a per-thread cache, scale them to the height of the layout's line and fill the records; where
 * there are no usable figures, the base class answers. A counter of unloads ties the caches to the
 * library, so figures from an earlier load are dropped before the next lookup.
 */
#include "graphics/platform/fmxQXCanvasLinuxFM.h"

#include "framework/core/fwLibrary.h"
#include "framework/core/fwPlatform.h"
#include "framework/drawing/fwNativeText.h"
#include "framework/drawing/fwTextLayout.h"
#include "graphics/fmxQXGrIn.Internal.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <optional>

namespace folian {

namespace {

// Stays an incomplete type: the code only passes pointers to it from one Pango function to another
// and gives them back through `Unref`.
struct TPangoMetrics;

using TLayoutGetContext = void* (*)(void* layout);
using TContextGetMetrics = TPangoMetrics* (*)(void* context, const void* fontDescription, void* language);
using TMetricsGetValue = int (*)(TPangoMetrics* metrics);
using TMetricsUnref = void (*)(TPangoMetrics* metrics);

/// The library and its entry points, loaded once at start-up.
struct TPangoLib {
    fw::TLibHandle Handle = nullptr;
    TLayoutGetContext LayoutGetContext = nullptr;
    TContextGetMetrics ContextGetMetrics = nullptr;
    TMetricsGetValue GetAscent = nullptr;
    TMetricsGetValue GetDescent = nullptr;
    TMetricsGetValue GetHeight = nullptr;
    TMetricsGetValue GetStrikethroughPosition = nullptr;
    TMetricsGetValue GetStrikethroughThickness = nullptr;
    TMetricsGetValue GetUnderlinePosition = nullptr;
    TMetricsGetValue GetUnderlineThickness = nullptr;
    TMetricsUnref Unref = nullptr;
};

// Replaced only as a whole, by a complete table or an empty one, so a non-null `Handle` means that
// every entry point is set.
TPangoLib GPango;

/// Pango's own figures of a font, in Pango units.
struct TPangoFigures {
    int LineHeight = 0;
    int Descent = 0;
    int UnderlinePosition = 0;
    int UnderlineThickness = 0;
    int StrikethroughPosition = 0;
    int StrikethroughThickness = 0;
};

/// Asking Pango for the figures is slow, and they change only with the library: each thread keeps those it
/// asked for while the library that it counts as loaded stays loaded.
struct TKeptFigures {
    // The value of `GPangoUnloads` that `Figures` belongs to; another value there makes the
    // figures stale.
    unsigned Loading = 0;
    grin::TPerFontCache<std::optional<TPangoFigures>> Figures;
};
thread_local TKeptFigures GKeptFigures;
/// How often the library has been unloaded.
std::atomic<unsigned> GPangoUnloads = 0;

/// Nothing when the library is not loaded or gives no usable line height.
std::optional<TPangoFigures> ReadPangoFigures(const fw::TFont& font, bool rightToLeft)
{
    fw::TTextLayout line(font, u"");
    line.SetRightToLeft(rightToLeft);
    const fw::TNativeTextObjects objects = fw::NativeTextObjects(line);
    // The layout only supplies the context and the font description; its empty text is not
    // measured. The null language makes Pango take the context's own.
    TPangoMetrics* metrics = GPango.ContextGetMetrics(objects.Context, objects.FontDescription, nullptr);
    if (!metrics)
        return std::nullopt;
    TPangoFigures f;
    // Read before the line height, whose fallback adds it to the ascent.
    f.Descent = GPango.GetDescent(metrics);
    f.LineHeight = QXPangoLineHeight(GPango.GetHeight(metrics), GPango.GetAscent(metrics), f.Descent);
    f.UnderlinePosition = GPango.GetUnderlinePosition(metrics);
    f.UnderlineThickness = GPango.GetUnderlineThickness(metrics);
    f.StrikethroughPosition = GPango.GetStrikethroughPosition(metrics);
    f.StrikethroughThickness = GPango.GetStrikethroughThickness(metrics);
    // Released before the height is checked, so that both ways out give the metrics back.
    GPango.Unref(metrics);
    if (f.LineHeight <= 0)
        return std::nullopt;
    return f;
}

std::optional<TPangoFigures> PangoFigures(const fw::TFont& font, bool rightToLeft)
{
    if (!GPango.Handle)
        return std::nullopt;
    // A new thread starts at 0, while the first load has already counted 1 through `DonePangoLib`,
    // so its first lookup clears a cache that is still empty. Later lookups keep the cache until
    // the next unload.
    if (const unsigned loading = GPangoUnloads.load(std::memory_order_relaxed); GKeptFigures.Loading != loading) {
        GKeptFigures.Figures.Clear();
        GKeptFigures.Loading = loading;
    }
    // A hit may hold an empty optional: a font without usable figures is remembered too, and Pango
    // is not asked about it again.
    if (const auto* kept = GKeptFigures.Figures.Find(font, rightToLeft))
        return *kept;
    return GKeptFigures.Figures.Store(font, rightToLeft, ReadPangoFigures(font, rightToLeft));
}

/// Pango's figures for a font, in canvas units scaled to the height of its line.
struct TScaledMetrics {
    float Height = 0; ///< The height of the line.
    float K = 0; ///< Canvas units per Pango unit of the font.
    float Descent = 0;
    float UnderlinePosition = 0;
    float UnderlineThickness = 0;
    float StrikethroughPosition = 0;
    float StrikethroughThickness = 0;
};

/// False when Pango gives no usable figures; the generic metrics serve then.
bool ReadScaledMetrics(const fw::TFont& font, bool rightToLeft, float lineHeight, TScaledMetrics& result)
{
    const std::optional<TPangoFigures> f = PangoFigures(font, rightToLeft);
    if (!f)
        return false;
    result.Height = lineHeight;
    result.K = lineHeight / float(f->LineHeight);
    result.Descent = result.K * float(f->Descent);
    result.UnderlinePosition = result.K * float(f->UnderlinePosition);
    result.UnderlineThickness = result.K * float(f->UnderlineThickness);
    result.StrikethroughPosition = result.K * float(f->StrikethroughPosition);
    result.StrikethroughThickness = result.K * float(f->StrikethroughThickness);
    return true;
}

void FillTextMetrics(TQXFMXTextMetric& tm, const TScaledMetrics& m)
{
    tm = {};
    tm.tmHeight = m.Height;
    tm.tmDescent = m.Descent;
    // The ascent is what the descent leaves of the line, so the two add up to the height. Pango's
    // own ascent counts only in `QXPangoLineHeight`.
    tm.tmAscent = m.Height - m.Descent;
}

} // namespace

int QXPangoLineHeight(int height, int ascent, int descent)
{
    // Height 0 with ascent 800 and descent 200 gives 1000. A negative sum becomes 0, which
    // `ReadPangoFigures` answers with no figures.
    if (height > 0)
        return height;
    // A font may give no line height; its ascent and descent make one.
    return std::max(ascent + descent, 0);
}

int QXLoadPangoLib(std::span<const char* const> libraryNames)
{
    // Unloading first means that a failed load leaves no earlier library in use. It also moves the
    // unload counter, even when nothing was loaded.
    DonePangoLib();
    fw::TLibHandle handle = nullptr;
    // The first name that loads decides: if that library lacks an entry point, the remaining names
    // are not tried.
    for (const char* name : libraryNames) {
        handle = fw::LoadSharedLibrary(name);
        if (handle)
            break;
    }
    if (!handle)
        return QXPangoLibraryMissing;
    // Filled aside and copied to `GPango` only when complete, so a partly resolved table is never
    // seen there.
    TPangoLib lib;
    lib.Handle = handle;
    const bool complete = fw::ResolveSymbol(handle, "pango_layout_get_context", lib.LayoutGetContext)
        && fw::ResolveSymbol(handle, "pango_context_get_metrics", lib.ContextGetMetrics)
        && fw::ResolveSymbol(handle, "pango_font_metrics_get_ascent", lib.GetAscent)
        && fw::ResolveSymbol(handle, "pango_font_metrics_get_descent", lib.GetDescent)
        && fw::ResolveSymbol(handle, "pango_font_metrics_get_height", lib.GetHeight)
        && fw::ResolveSymbol(handle, "pango_font_metrics_get_strikethrough_position", lib.GetStrikethroughPosition)
        && fw::ResolveSymbol(handle, "pango_font_metrics_get_strikethrough_thickness", lib.GetStrikethroughThickness)
        && fw::ResolveSymbol(handle, "pango_font_metrics_get_underline_position", lib.GetUnderlinePosition)
        && fw::ResolveSymbol(handle, "pango_font_metrics_get_underline_thickness", lib.GetUnderlineThickness)
        && fw::ResolveSymbol(handle, "pango_font_metrics_unref", lib.Unref);
    if (!complete) {
        fw::FreeSharedLibrary(handle);
        return QXPangoEntryPointMissing;
    }
    GPango = lib;
    return 0;
}

void InitPangoLib()
{
    static constexpr std::array<const char*, 2> names{"libpango-1.0.so.0", "libpango-1.0.so"};
    // `_Exit` skips static destructors and exit handlers; at start-up this runs while static
    // objects are still being constructed.
    if (const int code = QXLoadPangoLib(names); code != 0)
        std::_Exit(code);
}

void DonePangoLib()
{
    fw::FreeSharedLibrary(GPango.Handle);
    GPango = {};
    GPangoUnloads.fetch_add(1, std::memory_order_relaxed);
}

bool QXPangoLibLoaded()
{
    return GPango.Handle != nullptr;
}

namespace {

/// Loads Pango when the library is loaded, and unloads it at shut-down.
struct TPangoLibLifetime {
    TPangoLibLifetime()
    {
        // On other platforms `GPango` stays empty unless `QXLoadPangoLib` is called, and the
        // metric methods use the base class.
        if (fw::Platform() == fw::pfLinux)
            InitPangoLib();
    }
    ~TPangoLibLifetime() { DonePangoLib(); }
    TPangoLibLifetime(const TPangoLibLifetime&) = delete;
    TPangoLibLifetime& operator=(const TPangoLibLifetime&) = delete;
};

const TPangoLibLifetime GPangoLibLifetime;

} // namespace

void TQXFMXCanvasLinux::GetTextMetrics(TQXFMXTextMetric& textMetric, const fw::TTextLayout* textLayout)
{
    const TQXMetricsSource source = MetricsSource(textLayout);
    TScaledMetrics m;
    if (!ReadScaledMetrics(source.Font, source.RightToLeft, source.LineHeight, m)) {
        TQXFMXCanvas::GetTextMetrics(textMetric, textLayout);
        return;
    }
    FillTextMetrics(textMetric, m);
}

void TQXFMXCanvasLinux::GetOutlineTextMetrics(TQXFMXOutlineTextmetric& otm, const fw::TTextLayout* textLayout)
{
    const TQXMetricsSource source = MetricsSource(textLayout);
    TScaledMetrics m;
    if (!ReadScaledMetrics(source.Font, source.RightToLeft, source.LineHeight, m)) {
        TQXFMXCanvas::GetOutlineTextMetrics(otm, textLayout);
        return;
    }
    otm = {};
    FillTextMetrics(otm.otmTextMetrics, m);
    // Works from the text metrics, so they must be filled first. The underline and strike-out
    // fields are set after it, so that Pango's figures stand.
    FillOutlineFromTextMetrics(otm, source.Font.Size());
    otm.otmsUnderscoreSize = std::max(m.UnderlineThickness, 1.0f);
    // Pango gives the top edge of the underline, and taking off half the size leads to its middle.
    // The size is the one already raised to at least 1: position -2 with thickness 0.5 gives size
    // 1 and position -2.5.
    otm.otmsUnderscorePosition = m.UnderlinePosition - otm.otmsUnderscoreSize / 2;
    otm.otmsStrikeoutSize = std::max(m.StrikethroughThickness, 1.0f);
    otm.otmsStrikeoutPosition = m.StrikethroughPosition;
}

bool TQXFMXCanvasLinux::NeedsLinePatternOffset()
{
    return false;
}

} // namespace folian
