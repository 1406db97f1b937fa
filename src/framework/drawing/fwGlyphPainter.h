#pragma once

// Internal to the drawing folder: glyphs blended straight into image surfaces, past Cairo's text path.
//
// Cairo's image backend draws a run of glyphs whose boxes touch through a temporary mask as large as the
// whole run: it sums the glyphs' coverage there, saturating, and blends the source through that mask once.
// Where at most one glyph covers a pixel, that is the same as blending the glyph's own coverage, so this
// painter makes a mask only for each set of glyphs that ink some pixel together, and blends every other
// glyph straight from its cached coverage (see fwGlyphPainter.Blend.h for how). Each glyph stands where Cairo puts it
// (its origin rounded to the nearest device pixel, halves up) and its coverage is what Cairo rasterises for the same
// scaled font, so the pixels are Cairo's own.
//
// Each thread paints with a cache of its own, as it measures with a text engine of its own.

#include <cairo.h>

#include <cstddef>
#include <span>

namespace fw::drawing {

/// Draws the glyphs (in user space) as `cairo_show_glyphs` would with the context's scaled font, source,
/// operator and clip, and returns true; or draws nothing and returns false, and the caller must use
/// `cairo_show_glyphs`. Only that case is drawn here: an image surface of 32-bit pixels at device scale 1,
/// a transform without scale, rotation or shear, a solid source with the operator OVER, a clip of whole
/// device pixels, and glyphs of plain coverage (no colour, no subpixel order).
bool PaintGlyphs(cairo_t* cr, std::span<const cairo_glyph_t> glyphs);

/// The glyph images kept, over every font; they are rasterised once for each scaled font.
std::size_t PaintedGlyphCount();

/// Drops every glyph image and the fonts they were kept for.
void ClearPaintedGlyphs();

} // namespace fw::drawing
