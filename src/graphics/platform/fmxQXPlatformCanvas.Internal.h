#pragma once

// What the platform canvas wrappers share.

#include "graphics/fmxQXCanvasFM.h"

#include <memory>

namespace folian::platformcanvas {

/// The layout that font metrics are read from: the given one, else a line "Wg" in the canvas font, kept in
/// `temporary` for the length of the call.
inline const fw::TTextLayout& MetricsLayout(
    TQXFMXCanvas& canvas, const fw::TTextLayout* given, std::unique_ptr<fw::TTextLayout>& temporary)
{
    if (given)
        return *given;
    temporary = canvas.CreateTextLayout(u"Wg", 0, 0, true);
    return *temporary;
}

} // namespace folian::platformcanvas
