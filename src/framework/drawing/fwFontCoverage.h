#pragma once

// Which characters a font's own face can show.

#include "framework/drawing/fwFont.h"

namespace fw {

/// True when the font's resolved face has a glyph for the character, so that the text is not drawn in a
/// fallback font or as a box that shows the code.
bool FaceHasGlyph(const TFont& font, char32_t c);

} // namespace fw
