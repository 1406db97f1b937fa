/*
 * Reads a font's outline metrics in two calls, one with no buffer that only tells whether there
 * are any, and one that fills the structure.
 */
#include "foundation/fmxQXFuncs.Lines.h"

#include "graphics/fmxQXGrIn.h"

namespace folian {

std::unique_ptr<TQXFMXOutlineTextmetric> QX_GetOutlineTextMetrics(
    TQXFMXCanvas* canvas, TQXGraphicInterface* gi, const fw::TTextLayout* layout)
{
    if (gi->GetOutlineTextMetrics(canvas, 0, nullptr, layout) == 0)
        return nullptr;
    auto otm = std::make_unique<TQXFMXOutlineTextmetric>();
    gi->GetOutlineTextMetrics(canvas, sizeof(TQXFMXOutlineTextmetric), otm.get(), layout);
    // Callers therefore get a size of at least 1 when the interface reports 0.
    if (otm->otmsUnderscoreSize == 0)
        otm->otmsUnderscoreSize = 1;
    return otm;
}

} // namespace folian
