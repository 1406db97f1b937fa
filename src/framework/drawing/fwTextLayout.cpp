#include "framework/drawing/fwTextLayout.h"

#include "framework/drawing/fwCanvas.h"
#include "framework/drawing/fwGlyphPainter.h"
#include "framework/drawing/fwTextEngine.h"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace fw {

using drawing::TShapedLine;

namespace {

constexpr float Units(std::int64_t pango)
{
    return float(double(pango) / PANGO_SCALE);
}

/// An offset inside a grapheme (a surrogate pair, a base with its marks, a conjunct) moved to the
/// grapheme's end: ranges and prefixes take in the whole grapheme.
int After(const TShapedLine& line, int offset)
{
    offset = std::clamp(offset, 0, line.Length);
    while (offset < line.Length && !line.IsCursor(offset))
        ++offset;
    return offset;
}

/// The same moved to the grapheme's start, where a caret stands.
int Before(const TShapedLine& line, int offset)
{
    offset = std::clamp(offset, 0, line.Length);
    while (offset > 0 && !line.IsCursor(offset))
        --offset;
    return offset;
}

/// The text kept with the glyphs for copying out of a PDF document, with every noncharacter (U+FDD0 to
/// U+FDEF, and the last two code points of each plane) made U+FFFD, or U+xFFFD in its own plane: the PDF
/// surface refuses such text and stops drawing for good. Each replacement is as long as what it replaces,
/// so the glyphs' clusters keep their bytes; the glyphs themselves are unchanged.
std::string ExtractableUtf8(std::string utf8)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    for (std::size_t i = 0; i + 2 < utf8.size(); ++i) {
        if (byte(i) == 0xEF && byte(i + 1) == 0xB7 && byte(i + 2) >= 0x90 && byte(i + 2) <= 0xAF) {
            utf8[i + 1] = char(0xBF); // U+FDD0..U+FDEF
            utf8[i + 2] = char(0xBD);
        } else if (byte(i) == 0xEF && byte(i + 1) == 0xBF && byte(i + 2) >= 0xBE) {
            utf8[i + 2] = char(0xBD); // U+FFFE, U+FFFF
        } else if (i + 3 < utf8.size() && byte(i) >= 0xF0 && (byte(i + 1) & 0x0F) == 0x0F && byte(i + 2) == 0xBF
            && byte(i + 3) >= 0xBE) {
            utf8[i + 3] = char(0xBD); // U+xFFFE, U+xFFFF
        }
    }
    return utf8;
}

/// Shows the glyphs of an assembled line through Pango, unit after unit, as one item of its analysis.
void ShowAssembledByPango(cairo_t* cr, const TShapedLine& line, UnicodeView text)
{
    const std::string utf8 = ExtractableUtf8(drawing::ToUtf8(text, nullptr));
    std::size_t total = 0;
    for (const auto& unit : line.Units)
        total += std::size_t(unit.Shape->GlyphCount);
    PangoGlyphString* glyphs = pango_glyph_string_new();
    pango_glyph_string_set_size(glyphs, int(total));
    std::size_t g = 0;
    for (const auto& unit : line.Units) {
        const drawing::TWordShape& shape = *unit.Shape;
        for (int h = 0; h < shape.GlyphCount; ++h) {
            glyphs->glyphs[g] = shape.Glyph(h);
            glyphs->log_clusters[g] = unit.Byte + shape.Cluster(h);
            ++g;
        }
    }
    PangoItem* item = pango_item_new();
    item->offset = 0;
    item->length = int(utf8.size());
    item->num_chars = int(g_utf8_strlen(utf8.data(), gssize(utf8.size())));
    item->analysis = *line.Analysis;
    item->analysis.font = PANGO_FONT(g_object_ref(line.Analysis->font));
    item->analysis.extra_attrs = g_slist_copy_deep(
        line.Analysis->extra_attrs,
        [](gconstpointer a, gpointer) -> gpointer {
            return pango_attribute_copy(static_cast<const PangoAttribute*>(a));
        },
        nullptr);
    PangoGlyphItem glyphItem{item, glyphs, 0, 0, 0};
    pango_cairo_show_glyph_item(cr, utf8.data(), &glyphItem);
    pango_item_free(item);
    pango_glyph_string_free(glyphs);
}

/// Shows the glyphs of an assembled line straight through Cairo, placed as Pango's renderer places them,
/// from the current point. False when only Pango's renderer can draw them: a surface that keeps the text
/// with its glyphs (a PDF document), or a glyph that the font lacks, which Pango draws as a box.
bool ShowAssembledByCairo(cairo_t* cr, const TShapedLine& line)
{
    if (cairo_surface_has_show_text_glyphs(cairo_get_target(cr)))
        return false;
    cairo_scaled_font_t* font = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(line.Analysis->font));
    if (!font || cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS)
        return false;
    double baseX = 0;
    double baseY = 0;
    cairo_get_current_point(cr, &baseX, &baseY);
    thread_local std::vector<cairo_glyph_t> glyphs;
    glyphs.clear();
    int x = 0;
    for (const auto& unit : line.Units) {
        for (int h = 0; h < unit.Shape->GlyphCount; ++h) {
            const PangoGlyphInfo info = unit.Shape->Glyph(h);
            if (info.glyph != PANGO_GLYPH_EMPTY) {
                if (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) {
                    if (info.glyph != (0x20 | PANGO_GLYPH_UNKNOWN_FLAG))
                        return false;
                } else {
                    const double gx = baseX + double(x + info.geometry.x_offset) / PANGO_SCALE;
                    const double gy
                        = info.geometry.y_offset == 0 ? baseY : baseY + double(info.geometry.y_offset) / PANGO_SCALE;
                    glyphs.push_back({info.glyph, gx, gy});
                }
            }
            x += info.geometry.width;
        }
    }
    cairo_set_scaled_font(cr, font);
    if (!drawing::PaintGlyphs(cr, glyphs))
        cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
    return true;
}

/// Shows a line that Pango laid out, run after run from the current point, as Pango's renderer does, but
/// with the text kept for copying made safe for a PDF document.
void ShowLayoutLine(cairo_t* cr, PangoLayout* layout, PangoLayoutLine* pl)
{
    if (!cairo_surface_has_show_text_glyphs(cairo_get_target(cr))) {
        pango_cairo_show_layout_line(cr, pl);
        return;
    }
    const char* text = pango_layout_get_text(layout);
    const std::string safe = ExtractableUtf8(text);
    if (safe == text) {
        pango_cairo_show_layout_line(cr, pl);
        return;
    }
    double x = 0;
    double y = 0;
    cairo_get_current_point(cr, &x, &y);
    for (GSList* run = pl->runs; run; run = run->next) {
        auto* item = static_cast<PangoGlyphItem*>(run->data);
        cairo_move_to(cr, x, y);
        pango_cairo_show_glyph_item(cr, safe.c_str(), item);
        x += Units(pango_glyph_string_get_width(item->glyphs));
    }
}

/// Shows the glyphs of an assembled line, unit after unit, as one item of its analysis.
void ShowAssembled(cairo_t* cr, const TShapedLine& line, UnicodeView text)
{
    if (!ShowAssembledByCairo(cr, line))
        ShowAssembledByPango(cr, line, text);
}

} // namespace

TTextLayout::TTextLayout() = default;

TTextLayout::TTextLayout(const TFont& font, UnicodeView text) : FText(text), FFont(font) { }

TTextLayout::~TTextLayout() = default;
TTextLayout::TTextLayout(TTextLayout&&) noexcept = default;
TTextLayout& TTextLayout::operator=(TTextLayout&&) noexcept = default;

void TTextLayout::SetText(UnicodeView value)
{
    if (FText == value)
        return;
    FText = value;
    FShaped.reset();
}

void TTextLayout::SetFont(const TFont& value)
{
    if (FFont == value)
        return;
    FFont = value;
    FShaped.reset();
}

void TTextLayout::SetRightToLeft(bool value)
{
    if (FRightToLeft == value)
        return;
    FRightToLeft = value;
    FShaped.reset();
}

const TShapedLine& TTextLayout::Shaped() const
{
    if (!FShaped)
        FShaped = drawing::ShapeLine(FText, FFont, FRightToLeft);
    return *FShaped;
}

float TTextLayout::AlignOffset() const
{
    TTextAlign align = FAlign;
    if (FRightToLeft && align != taCenter)
        align = align == taLeading ? taTrailing : taLeading;
    const float free = FMaxSize.Width - Width();
    switch (align) {
    case taLeading:
        return 0;
    case taCenter:
        return free / 2;
    case taTrailing:
        return free;
    }
    return 0;
}

float TTextLayout::Width() const
{
    return Units(Shaped().Width);
}

float TTextLayout::Height() const
{
    return Units(Shaped().Height);
}

float TTextLayout::Baseline() const
{
    return Units(Shaped().BaselineY);
}

TRectF TTextLayout::TextRect() const
{
    const float left = FTopLeft.X + AlignOffset();
    return {left, FTopLeft.Y, left + Width(), FTopLeft.Y + Height()};
}

std::vector<TRectF> TTextLayout::RegionForRange(int pos, int length) const
{
    const TShapedLine& line = Shaped();
    std::vector<TRectF> rects;
    if (length <= 0)
        return rects;
    const int from = Before(line, pos);
    const int to = After(line, int(std::min<long long>(line.Length, (long long)pos + length)));
    if (from >= to)
        return rects;
    const TRectF box = TextRect();
    if (line.Monotone) {
        const int a = line.LeadAt(from);
        const int b = to < line.Length ? line.LeadAt(to) : line.FarEnd;
        rects.push_back({box.Left + Units(std::min(a, b)), box.Top, box.Left + Units(std::max(a, b)), box.Bottom});
        return rects;
    }
    // The graphemes' own boxes, joined where they touch: Pango's ranges would leave out the glyphs of
    // clusters that hold no caret (a spacing mark in its own cluster).
    std::vector<std::pair<int, int>> spans;
    for (int k = from; k < to; ++k) {
        const int a = line.Lead[std::size_t(k)];
        const int b = line.Trail[std::size_t(k)];
        if (line.Cursor[std::size_t(k)] && a != b)
            spans.emplace_back(std::min(a, b), std::max(a, b));
    }
    std::sort(spans.begin(), spans.end());
    for (const auto& [l, r] : spans) {
        if (!rects.empty() && box.Left + Units(l) <= rects.back().Right + 0.001f)
            rects.back().Right = std::max(rects.back().Right, box.Left + Units(r));
        else
            rects.push_back({box.Left + Units(l), box.Top, box.Left + Units(r), box.Bottom});
    }
    return rects;
}

float TTextLayout::RangeWidth(int pos, int length) const
{
    const TShapedLine& line = Shaped();
    if (line.Assembled && length > 0) {
        // One box, as the region would give it, without making the region.
        const int from = Before(line, pos);
        const int to = After(line, int(std::min<long long>(line.Length, (long long)pos + length)));
        if (from >= to)
            return 0;
        const TRectF box = TextRect();
        const int a = line.LeadAt(from);
        const int b = to < line.Length ? line.LeadAt(to) : line.FarEnd;
        return TRectF{box.Left + Units(std::min(a, b)), box.Top, box.Left + Units(std::max(a, b)), box.Bottom}.Width();
    }
    if (line.Assembled || length <= 0) {
        float sum = 0;
        for (const TRectF& r : RegionForRange(pos, length))
            sum += r.Width();
        return sum;
    }
    const int from = Before(line, pos);
    const int to = After(line, int(std::min<long long>(line.Length, (long long)pos + length)));
    return from < to ? Units(std::int64_t(line.Prefix[std::size_t(to)]) - line.Prefix[std::size_t(from)]) : 0;
}

std::optional<float> TTextLayout::PieceWidth(int start, int bound, int length) const
{
    const TShapedLine& line = Shaped();
    const int n = line.Length;
    if (!line.Assembled || !line.PiecesAssemble || !line.Cursor.empty() || FRightToLeft || start < 0 || bound <= 0
        || length < 0 || length > bound || bound > n - start || line.Units.empty())
        return std::nullopt;
    if (length == 0)
        return 0.f;
    const std::vector<TShapedLine::TUnit>& units = line.Units;
    // The unit that holds the offset, or ends at it when it is the text's end.
    auto unitAt = [&](int at) {
        return std::upper_bound(units.begin(), units.end(), at, [](int k, const TShapedLine::TUnit& u) {
            return k < u.Start;
        }) - 1;
    };
    auto x = [&](int at) {
        const auto unit = unitAt(at);
        return unit->X + unit->Shape->Edges()[at - unit->Start];
    };
    const UnicodeView text = FText;
    const auto first = unitAt(start);
    std::int64_t from = first->X;
    if (first->Start != start) {
        // The piece's first word is this line's unit without its blank: the same glyphs when nothing is
        // carried across that blank.
        const drawing::TWordShape& shape = *first->Shape;
        if (start != first->Start + 1 || text[std::size_t(first->Start)] != u' ' || text[std::size_t(start)] == u' '
            || !shape.LeadCut || !shape.OneUnitClusters)
            return std::nullopt;
        from += shape.Edges()[1];
    }
    const int end = start + bound;
    if (end < n) {
        // The piece ends with a lone blank, which this line has at the start of the unit after it.
        if (text[std::size_t(end) - 1] != u' ')
            return std::nullopt;
        const auto last = unitAt(end - 1);
        const drawing::TWordShape& shape = *last->Shape;
        if (last->Start != end - 1 || !(shape.Length == 1 ? shape.TailCut : shape.LeadCut))
            return std::nullopt;
    }
    const std::int64_t to = x(start + length);
    return Units(std::clamp<std::int64_t>(to - from, INT_MIN, INT_MAX)) - Units(0);
}

float TTextLayout::PrefixWidth(int length) const
{
    const TShapedLine& line = Shaped();
    const int to = After(line, length);
    if (to == 0)
        return 0;
    if (!line.Assembled)
        return Units(line.Prefix[std::size_t(to)]);
    return Units(std::abs(std::int64_t(to < line.Length ? line.LeadAt(to) : line.FarEnd) - line.LeadAt(0)));
}

TRectF TTextLayout::CharBounds(int offset) const
{
    const TShapedLine& line = Shaped();
    const TRectF box = TextRect();
    // Boxes are asked for character after character: the whole table is made at once.
    const std::vector<int>& lead = line.Leads();
    if (offset < 0 || offset >= line.Length || !line.IsCursor(offset)) {
        // Outside the text, or a part of a grapheme that the grapheme's first character covers.
        const int at = offset < 0 ? 0 : After(line, offset);
        const float x = box.Left + Units(at < line.Length ? lead[std::size_t(at)] : line.FarEnd);
        return {x, box.Top, x, box.Bottom};
    }
    const int a = lead[std::size_t(offset)];
    const int b = line.Assembled ? lead[std::size_t(After(line, offset + 1))] : line.Trail[std::size_t(offset)];
    return {box.Left + Units(std::min(a, b)), box.Top, box.Left + Units(std::max(a, b)), box.Bottom};
}

float TTextLayout::CaretX(int offset) const
{
    const TShapedLine& line = Shaped();
    return TextRect().Left + Units(line.LeadAt(Before(line, offset)));
}

TTextHit TTextLayout::HitTest(float x) const
{
    const TShapedLine& line = Shaped();
    TTextHit hit;
    if (line.Length == 0)
        return hit;
    const double local = (double(x) - TextRect().Left) * PANGO_SCALE;
    const int at = std::isnan(local) ? 0 : int(std::clamp(local, -1e9, 1e9));
    if (line.Assembled) {
        const int n = line.Length;
        const std::vector<int>& lead = line.Leads();
        auto first = lead.begin();
        int k = int(std::upper_bound(first, first + n + 1, at) - first) - 1;
        k = std::clamp(k, 0, n - 1);
        while (k > 0 && !line.IsCursor(k))
            --k;
        int next = k + 1;
        while (next < n && !line.IsCursor(next))
            ++next;
        hit.Offset = k;
        hit.Trailing = 2.0 * at >= double(lead[std::size_t(k)]) + lead[std::size_t(next)];
        hit.CaretOffset = hit.Trailing ? next : k;
        return hit;
    }
    PangoLayoutLine* pl = pango_layout_get_line_readonly(line.Layout, 0);
    int index = 0;
    int trailing = 0;
    pango_layout_line_x_to_index(pl, at, &index, &trailing);
    auto unitOf = [&line](int byte) {
        return int(std::lower_bound(line.ByteOf.begin(), line.ByteOf.end(), byte) - line.ByteOf.begin());
    };
    hit.Offset = std::min(unitOf(index), line.Length - 1);
    hit.Trailing = trailing > 0;
    const char* text = pango_layout_get_text(line.Layout);
    int caretByte = index;
    for (int i = 0; i < trailing && text[caretByte]; ++i)
        caretByte = int(g_utf8_next_char(text + caretByte) - text);
    hit.CaretOffset = std::min(unitOf(caretByte), line.Length);
    return hit;
}

int TTextLayout::PositionAtPoint(TPointF p) const
{
    const TRectF box = TextRect();
    if (p.Y < box.Top || p.Y >= box.Bottom)
        return -1;
    return HitTest(p.X).CaretOffset;
}

bool TTextLayout::HasRightToLeft() const
{
    return Shaped().RightToLeftRuns;
}

bool TTextLayout::IsAssembled() const
{
    return Shaped().Assembled;
}

void TTextLayout::Draw(TCanvas& canvas, float opacity) const
{
    if (canvas.IsCollapsed())
        return;
    const TShapedLine& line = Shaped();
    cairo_t* cr = canvas.Context();
    const TRectF box = TextRect();
    const double baseline = double(box.Top) + Baseline();
    cairo_save(cr);
    cairo_set_source_rgba(cr, RedOf(FColor) / 255.0, GreenOf(FColor) / 255.0, BlueOf(FColor) / 255.0,
        AlphaOf(FColor) / 255.0 * std::clamp(opacity, 0.0f, 1.0f));
    cairo_move_to(cr, box.Left, baseline);
    if (line.Assembled && !line.Units.empty()) {
        ShowAssembled(cr, line, FText);
    } else if (line.Layout) {
        if (PangoLayoutLine* pl = pango_layout_get_line_readonly(line.Layout, 0))
            ShowLayoutLine(cr, line.Layout, pl);
    }
    const TFontMetrics& m = FFont.Metrics();
    cairo_new_path(cr);
    if (FFont.Style().Has(fsUnderline))
        cairo_rectangle(
            cr, box.Left, baseline - m.UnderlinePosition, box.Width(), std::max(m.UnderlineThickness, 0.01f));
    if (FFont.Style().Has(fsStrikeOut))
        cairo_rectangle(
            cr, box.Left, baseline - m.StrikeoutPosition, box.Width(), std::max(m.StrikeoutThickness, 0.01f));
    cairo_fill(cr);
    cairo_restore(cr);
}

std::size_t TTextLayout::CachedWordCount()
{
    std::size_t n = 0;
    for (auto* face : drawing::TEngine::Get().Faces())
        n += face->Words.Count();
    return n;
}

void TTextLayout::ClearWordCaches()
{
    for (auto* face : drawing::TEngine::Get().Faces())
        face->Words.Clear();
}

} // namespace fw
