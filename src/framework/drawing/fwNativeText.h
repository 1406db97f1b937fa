#pragma once

// The Pango objects behind a text layout, for code that asks Pango itself (a platform's text metrics).
// They are borrowed: valid while the layout lives and its text, font and direction stay unchanged.

#include "framework/drawing/fwTextLayout.h"

struct _PangoContext;
struct _PangoFontDescription;

namespace fw {

struct TNativeTextObjects {
    _PangoContext* Context = nullptr; ///< The context the line was shaped in.
    _PangoFontDescription* FontDescription = nullptr; ///< The layout's own font.
};

TNativeTextObjects NativeTextObjects(const TTextLayout& layout);

} // namespace fw
