#pragma once

// One line of text in one font, measured and drawn as Pango shapes the whole run.
//
// Invariant: the layout is shaped at most once per change of its text, font or direction, on first
// use. Simple text (one script of Latin, Greek or Cyrillic, left to right, every character in the
// font's own face) is assembled from words shaped once per font and kept in the face's bounded cache;
// all other text goes through a real Pango layout. Either way the edges of all clusters are tabled
// once, prefix widths and hit tests read that table, and drawing shows the very glyphs that were
// measured.
//
// Positions are 0-based UTF-16 code-unit offsets. U+0000 and lone surrogates are shown as U+FFFD and
// keep their offsets. Carets stand between graphemes: a position inside one (a surrogate pair, a base
// and its marks, a conjunct) puts the caret before it, and a range or prefix that ends inside one
// takes it in whole.
//
// Fonts and layouts belong to the thread that made them, whose text engine (font map, faces, word caches)
// they use: the main thread, or a thread of its own with a host of its own. They never cross threads.

#include "framework/core/fwEnum.h"
#include "framework/core/fwString.h"
#include "framework/drawing/fwFont.h"
#include "framework/drawing/fwGeometry.h"

#include <memory>
#include <optional>
#include <vector>

namespace fw {

class TCanvas;

FW_ENUM(TTextAlign, std::uint8_t, taLeading, taCenter, taTrailing)

/// What lies under an x coordinate: the character at `Offset`, and whether x is in its trailing half
/// (the half that comes later in reading order).
struct TTextHit {
    int Offset = 0;
    bool Trailing = false;
    /// The caret position nearest to x: after the character when trailing, else before it.
    int CaretOffset = 0;
};

namespace drawing {
struct TShapedLine;
}

class TTextLayout {
public:
    TTextLayout();
    TTextLayout(const TFont& font, UnicodeView text);
    ~TTextLayout();
    TTextLayout(TTextLayout&&) noexcept;
    TTextLayout& operator=(TTextLayout&&) noexcept;
    TTextLayout(const TTextLayout&) = delete;
    TTextLayout& operator=(const TTextLayout&) = delete;

    // Settings. Changing the text, font or direction reshapes on next use; the others only move it.
    const UnicodeString& Text() const { return FText; }
    void SetText(UnicodeView value);
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& value);
    /// A right-to-left paragraph: the base direction of the line, and (with `taLeading`) its alignment.
    bool RightToLeft() const { return FRightToLeft; }
    void SetRightToLeft(bool value);
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor value) { FColor = value; }
    /// The corner of the box that the line is aligned in.
    TPointF TopLeft() const { return FTopLeft; }
    void SetTopLeft(TPointF value) { FTopLeft = value; }
    /// The box that the line is aligned in; only its width counts. Default 65535 × 65535.
    TSizeF MaxSize() const { return FMaxSize; }
    void SetMaxSize(TSizeF value) { FMaxSize = value; }
    /// Leading is left for a left-to-right line and right for a right-to-left one.
    TTextAlign HorizontalAlign() const { return FAlign; }
    void SetHorizontalAlign(TTextAlign value) { FAlign = value; }

    // Measuring. Widths are sizes; rectangles and x coordinates are in the coordinates of `TopLeft`.
    float Width() const;
    float Height() const;
    /// From the top of the line to its baseline.
    float Baseline() const;
    float Ascent() const { return Baseline(); }
    float Descent() const { return Height() - Baseline(); }
    /// The line's box, placed in the `MaxSize` box by the alignment.
    TRectF TextRect() const;
    /// The width of the glyphs of units [0, length) as they stand in the whole line; `length` is
    /// clamped. The whole text is as wide as the line.
    float PrefixWidth(int length) const;
    /// The width of the glyphs of the range (the sum of `RegionForRange`).
    float RangeWidth(int pos, int length) const;
    /// What `RangeWidth(0, length)` gives on a layout in the same settings of the text [start, start + bound)
    /// of this one, at its place in a box that starts at 0, found from this line's shaped words without
    /// shaping anything; nullopt when only such a layout can tell. It can tell for a line assembled from
    /// words that holds no marks, when the piece begins at this text's start, at a blank or after one, and
    /// ends at this text's end or after a blank.
    std::optional<float> PieceWidth(int start, int bound, int length) const;
    /// The boxes covering the glyphs of the range, left to right, touching boxes merged. A range that
    /// bidirectional reordering splits gives several. An empty range gives none.
    std::vector<TRectF> RegionForRange(int pos, int length) const;
    /// The horizontal extent of the grapheme that starts at the offset (of a ligature, its share). A
    /// later part of a grapheme (a mark, a trailing surrogate) gets an empty box at the grapheme's end,
    /// so that per-character boxes add up to the line.
    TRectF CharBounds(int offset) const;
    /// The x of the caret placed before the unit at the offset (after the last one for Length()).
    float CaretX(int offset) const;
    /// The character under x; x left of the line hits its visual left end, right of it the right end.
    TTextHit HitTest(float x) const;
    /// The caret position nearest to the point; -1 when the point lies above or below the line.
    int PositionAtPoint(TPointF p) const;
    /// True when the line holds right-to-left runs.
    bool HasRightToLeft() const;
    /// True when the line was assembled from cached words rather than laid out by Pango.
    bool IsAssembled() const;

    /// Draws the line at its place in its colour, with the font's underline and strike-out.
    void Draw(TCanvas& canvas, float opacity = 1) const;

    /// Words kept in all font caches together (for statistics and tests).
    static std::size_t CachedWordCount();
    /// Empties every font's word cache.
    static void ClearWordCaches();

private:
    const drawing::TShapedLine& Shaped() const;
    float AlignOffset() const;

    UnicodeString FText;
    TFont FFont;
    bool FRightToLeft = false;
    TAlphaColor FColor = claBlack;
    TPointF FTopLeft;
    TSizeF FMaxSize{65535, 65535};
    TTextAlign FAlign = taLeading;
    mutable std::unique_ptr<drawing::TShapedLine> FShaped;
};

} // namespace fw
