#pragma once

// Internal to the drawing folder: cutting text into the units that the word cache keeps, and shaping
// them, as assembling a line does (fwTextLayout.Shape.cpp) and as shaping ahead does on worker threads
// (fwTextLayout.ShapeAhead.cpp). What takes a `TShaping` and a buffer touches nothing of Pango's and may
// run on any thread once the HarfBuzz font is immutable; the rest runs on the thread of the face's engine.

#include "framework/drawing/fwTextEngine.h"

#include <hb.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace fw::drawing {

/// Units longer than this (UTF-16 units) are shaped for their line only.
inline constexpr int MaxCachedUnit = 64;

/// The script and marks of a line that may be assembled.
struct TLineScan {
    TFastScript Script = fscCommon;
    bool Marks = false; ///< A caret may not stand everywhere.
};

/// A HarfBuzz buffer, one for each thread that shapes.
class THbBuffer {
public:
    THbBuffer() : FBuffer(hb_buffer_create()) { }
    ~THbBuffer() { hb_buffer_destroy(FBuffer); }
    THbBuffer(const THbBuffer&) = delete;
    THbBuffer& operator=(const THbBuffer&) = delete;
    hb_buffer_t* get() const { return FBuffer; }

private:
    hb_buffer_t* FBuffer;
};

/// What shaping a unit in an analysis of a face takes: nothing of Pango's, so that a worker may shape with
/// it once the font is immutable.
struct TShaping {
    hb_font_t* Font = nullptr;
    hb_script_t Script = HB_SCRIPT_COMMON;
    hb_language_t Language = nullptr;
    std::span<const hb_feature_t> Features;
    const PangoGlyphInfo* Blank = nullptr; ///< The blank shaped alone; null when that is not one glyph.
};

/// The shaping of the analysis (one of the face's); `blank` is the blank shaped alone in it.
TShaping ShapingOf(TFontFace& face, const PangoAnalysis& analysis, const PangoGlyphInfo* blank);

/// The classes of the ASCII characters in the face: a visible character that the face lacks is slow.
const std::array<std::uint8_t, 128>& AsciiClassesOf(TFontFace& face);

/// Whether a face's primary font shows a character, from a copy of what the face was asked before
/// (`TFontFace::KnownCoverage`); a character not asked about counts as not shown.
struct TKnownCoverage {
    std::span<const std::uint8_t> Known;
    bool operator()(char32_t c) const { return c < Known.size() && Known[c] == 1; }
};

/// Checks that the line may be assembled and cuts it into units with their keys, as assembling cuts it,
/// into `keys`; nullopt when it may not be assembled. `ascii` holds the classes of ASCII in the face.
std::optional<TLineScan> CutUnits(
    UnicodeView text, const std::array<std::uint8_t, 128>& ascii, const TKnownCoverage& covers, TUnitKeys& keys);

/// A unit made from key `Index` of those shaped.
struct TShapedKey {
    std::size_t Index = 0;
    TWordShapeRef Shape;
    /// The carets inside a cluster of several characters are still to be placed (`PlaceCarets`).
    bool CaretsLeft = false;
};

/// Shapes the keys as the keys missing from a line are shaped: together, cut apart where the shaping
/// carries nothing across, and those at an edge that does not allow the cut alone. Appends to `made` the
/// units that may be kept.
void ShapeKeys(std::span<const TBatchKey> keys, const TShaping& shaping, hb_buffer_t* buffer, TCutScratch& scratch,
    std::vector<TShapedKey>& made);

/// Places the carets inside the clusters of several characters of a unit, where Pango places them in the
/// analysis; `unit` is its text. Main thread only.
void PlaceCarets(TWordShape& shape, UnicodeView unit, const PangoAnalysis& analysis);

} // namespace fw::drawing
