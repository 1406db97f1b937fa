#include "graphics/platform/fmxQXCanvasLinuxFM.h"

#include "framework/core/fwPlatform.h"
#include "framework/drawing/fwNativeText.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace folian {

namespace {

struct TPangoMetrics;

using TLayoutGetContext = void* (*)(void* layout);
using TContextGetMetrics = TPangoMetrics* (*)(void* context, const void* fontDescription, void* language);
using TMetricsGetValue = int (*)(TPangoMetrics* metrics);
using TMetricsUnref = void (*)(TPangoMetrics* metrics);

/// The library and its entry points, loaded once at start-up.
struct TPangoLib {
    void* Handle = nullptr;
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

TPangoLib GPango;

template <class F> bool Resolve(void* handle, const char* name, F& entry)
{
    entry = reinterpret_cast<F>(dlsym(handle, name));
    return entry != nullptr;
}

/// Pango's figures for a layout's font, in canvas units scaled to the layout's line height.
struct TScaledMetrics {
    float Height = 0; ///< The height of the layout's line.
    float K = 0; ///< Canvas units per Pango unit of the font.
    float Descent = 0;
    float UnderlinePosition = 0;
    float UnderlineThickness = 0;
    float StrikethroughPosition = 0;
    float StrikethroughThickness = 0;
};

/// False when Pango gives no usable figures; the generic metrics serve then.
bool ReadScaledMetrics(const fw::TTextLayout& layout, TScaledMetrics& result)
{
    if (!GPango.Handle)
        return false;
    const fw::TNativeTextObjects objects = fw::NativeTextObjects(layout);
    TPangoMetrics* metrics = GPango.ContextGetMetrics(objects.Context, objects.FontDescription, nullptr);
    if (!metrics)
        return false;
    const int descent = GPango.GetDescent(metrics);
    const int lineHeight = QXPangoLineHeight(GPango.GetHeight(metrics), GPango.GetAscent(metrics), descent);
    const bool usable = lineHeight > 0;
    if (usable) {
        result.Height = layout.TextRect().Height();
        result.K = result.Height / float(lineHeight);
        result.Descent = result.K * float(descent);
        result.UnderlinePosition = result.K * float(GPango.GetUnderlinePosition(metrics));
        result.UnderlineThickness = result.K * float(GPango.GetUnderlineThickness(metrics));
        result.StrikethroughPosition = result.K * float(GPango.GetStrikethroughPosition(metrics));
        result.StrikethroughThickness = result.K * float(GPango.GetStrikethroughThickness(metrics));
    }
    GPango.Unref(metrics);
    return usable;
}

void FillTextMetrics(TQXFMXTextMetric& tm, const TScaledMetrics& m)
{
    tm = {};
    tm.tmHeight = m.Height;
    tm.tmDescent = m.Descent;
    tm.tmAscent = m.Height - m.Descent;
}

} // namespace

int QXPangoLineHeight(int height, int ascent, int descent)
{
    if (height > 0)
        return height;
    // A font may give no line height; its ascent and descent make one.
    return std::max(ascent + descent, 0);
}

int QXLoadPangoLib(std::span<const char* const> libraryNames)
{
    DonePangoLib();
    void* handle = nullptr;
    for (const char* name : libraryNames)
        if ((handle = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr)
            break;
    if (!handle)
        return QXPangoLibraryMissing;
    TPangoLib lib;
    lib.Handle = handle;
    const bool complete = Resolve(handle, "pango_layout_get_context", lib.LayoutGetContext)
        && Resolve(handle, "pango_context_get_metrics", lib.ContextGetMetrics)
        && Resolve(handle, "pango_font_metrics_get_ascent", lib.GetAscent)
        && Resolve(handle, "pango_font_metrics_get_descent", lib.GetDescent)
        && Resolve(handle, "pango_font_metrics_get_height", lib.GetHeight)
        && Resolve(handle, "pango_font_metrics_get_strikethrough_position", lib.GetStrikethroughPosition)
        && Resolve(handle, "pango_font_metrics_get_strikethrough_thickness", lib.GetStrikethroughThickness)
        && Resolve(handle, "pango_font_metrics_get_underline_position", lib.GetUnderlinePosition)
        && Resolve(handle, "pango_font_metrics_get_underline_thickness", lib.GetUnderlineThickness)
        && Resolve(handle, "pango_font_metrics_unref", lib.Unref);
    if (!complete) {
        dlclose(handle);
        return QXPangoEntryPointMissing;
    }
    GPango = lib;
    return 0;
}

void InitPangoLib()
{
    static constexpr std::array<const char*, 2> names{"libpango-1.0.so.0", "libpango-1.0.so"};
    if (const int code = QXLoadPangoLib(names); code != 0)
        std::_Exit(code);
}

void DonePangoLib()
{
    if (GPango.Handle)
        dlclose(GPango.Handle);
    GPango = {};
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
    auto temporary = MetricsLayout(textLayout);
    const fw::TTextLayout& layout = textLayout ? *textLayout : *temporary;
    TScaledMetrics m;
    if (!ReadScaledMetrics(layout, m)) {
        TQXFMXCanvas::GetTextMetrics(textMetric, &layout);
        return;
    }
    FillTextMetrics(textMetric, m);
}

void TQXFMXCanvasLinux::GetOutlineTextMetrics(TQXFMXOutlineTextmetric& otm, const fw::TTextLayout* textLayout)
{
    auto temporary = MetricsLayout(textLayout);
    const fw::TTextLayout& layout = textLayout ? *textLayout : *temporary;
    TScaledMetrics m;
    if (!ReadScaledMetrics(layout, m)) {
        TQXFMXCanvas::GetOutlineTextMetrics(otm, &layout);
        return;
    }
    otm = {};
    FillTextMetrics(otm.otmTextMetrics, m);
    FillOutlineFromTextMetrics(otm, layout.Font().Size());
    otm.otmsUnderscoreSize = std::max(m.UnderlineThickness, 1.0f);
    otm.otmsUnderscorePosition = m.UnderlinePosition - otm.otmsUnderscoreSize / 2;
    otm.otmsStrikeoutSize = std::max(m.StrikethroughThickness, 1.0f);
    otm.otmsStrikeoutPosition = m.StrikethroughPosition;
}

} // namespace folian
