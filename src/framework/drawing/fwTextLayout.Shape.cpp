// Shaping a line. A line of simple text is assembled from cached units (see the invariant in
// fwTextEngine.h); anything else is laid out by Pango.
//
// Assembling is exact when Pango would make one item of the whole line: one script among Latin,
// Greek and Cyrillic (or none), left to right, every visible character in the primary face, and no
// character that Pango treats apart (controls, tabs, bidirectional marks, joiners, separators, emoji,
// characters beyond the BMP). A combining mark after a blank or at the start would attach across a
// unit's edge, so it sends the line to Pango too; so does a line of blanks alone when Pango would take
// its blank from another face, and a unit whose shaping moves the blank after it.

#include "framework/drawing/fwTextLayout.Units.h"

#include <hb-glib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <climits>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

namespace fw::drawing {

namespace {

enum TCharClass : std::uint8_t {
    ccSlow,
    ccSpace, ///< U+0020, where units are cut.
    ccLatin,
    ccGreek,
    ccCyrillic,
    ccCommon,
    ccMark, ///< Inherits the script of its base.
    ccIgnorable, ///< Other blanks and format characters: Pango keeps the current font for them.
};

bool MayAssemble(char32_t c)
{
    struct TRange {
        char32_t First, Last;
    };
    static constexpr TRange ranges[] = {
        {0x0020, 0x007E},
        {0x00A0, 0x036F},
        {0x0370, 0x052F},
        {0x1E00, 0x1FFF},
        {0x2000, 0x200A},
        {0x2010, 0x2027},
        {0x202F, 0x205F},
        {0x2070, 0x20C0},
        {0x2100, 0x214F},
        {0x2150, 0x218B},
        {0x2190, 0x21FF},
        {0x2200, 0x22FF},
        {0xFB00, 0xFB06},
    };
    for (const auto& r : ranges) {
        if (c >= r.First && c <= r.Last)
            return true;
    }
    return false;
}

TCharClass Classify(char32_t c)
{
    if (c == 0x20)
        return ccSpace;
    if (!MayAssemble(c))
        return ccSlow;
    switch (g_unichar_type(c)) {
    case G_UNICODE_CONTROL:
    case G_UNICODE_SURROGATE:
    case G_UNICODE_UNASSIGNED:
    case G_UNICODE_PRIVATE_USE:
    case G_UNICODE_LINE_SEPARATOR:
    case G_UNICODE_PARAGRAPH_SEPARATOR:
        return ccSlow;
    case G_UNICODE_FORMAT:
    case G_UNICODE_SPACE_SEPARATOR:
        return ccIgnorable;
    default:
        break;
    }
    switch (g_unichar_get_script(c)) {
    case G_UNICODE_SCRIPT_LATIN:
        return ccLatin;
    case G_UNICODE_SCRIPT_GREEK:
        return ccGreek;
    case G_UNICODE_SCRIPT_CYRILLIC:
        return ccCyrillic;
    case G_UNICODE_SCRIPT_COMMON:
        return ccCommon;
    case G_UNICODE_SCRIPT_INHERITED:
        return ccMark;
    default:
        return ccSlow;
    }
}

// Filled on whichever thread cuts text first; a block is read only once its flag says it is filled.
std::uint8_t GClasses[0x10000];
std::atomic<bool> GClassBlockFilled[0x100];
std::mutex GClassFill;

[[gnu::noinline]] void FillClassBlock(unsigned block)
{
    const std::lock_guard lock(GClassFill);
    if (GClassBlockFilled[block].load(std::memory_order_relaxed))
        return;
    for (unsigned i = 0; i < 256; ++i) {
        const char32_t u = (block << 8) | i;
        GClasses[u] = (u >= 0xD800 && u <= 0xDFFF) ? ccSlow : Classify(u);
    }
    GClassBlockFilled[block].store(true, std::memory_order_release);
}

/// The class of a UTF-16 unit, from a table filled a block of 256 at a time.
inline TCharClass ClassOf(char16_t c)
{
    const unsigned block = unsigned(c) >> 8;
    if (!GClassBlockFilled[block].load(std::memory_order_acquire)) [[unlikely]]
        FillClassBlock(block);
    return TCharClass(GClasses[c]);
}

/// Positions beyond what Pango units can hold (some two million canvas units) stay at the limit.
int Saturate(std::int64_t v)
{
    return int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

int Utf8Length(char16_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

bool SameGlyph(const PangoGlyphInfo& a, const PangoGlyphInfo& b)
{
    return a.glyph == b.glyph && a.geometry.width == b.geometry.width && a.geometry.x_offset == b.geometry.x_offset
        && a.geometry.y_offset == b.geometry.y_offset;
}

// Shaping -------------------------------------------------------------------------------------------
//
// Units are shaped by HarfBuzz in the primary face's own HarfBuzz font, with the script, language,
// flags, invisible glyph and font features that Pango's shaping passes: for text that assembling
// accepts (every character in the primary face, no line breaks to show) that gives Pango's glyphs, and
// it spares Pango's wrapping of the font for each call.

/// The glyphs of the last text shaped, in HarfBuzz's buffer until the next shaping.
struct TShapedText {
    const hb_glyph_info_t* Info = nullptr;
    const hb_glyph_position_t* Positions = nullptr;
    int Count = 0;

    PangoGlyphInfo Glyph(int g) const
    {
        PangoGlyphInfo glyph{};
        glyph.glyph = Info[g].codepoint;
        glyph.geometry.width = Positions[g].x_advance;
        glyph.geometry.x_offset = Positions[g].x_offset;
        glyph.geometry.y_offset = -Positions[g].y_offset;
        glyph.attr.is_cluster_start = g == 0 || Info[g].cluster != Info[g - 1].cluster;
        return glyph;
    }
    int Cluster(int g) const { return int(Info[g].cluster); }
    /// Shaping the text apart on each side of the cluster that glyph g starts might give other glyphs.
    bool UnsafeToBreak(int g) const
    {
        return (hb_glyph_info_get_glyph_flags(&Info[g]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK) != 0;
    }
    /// The glyphs [from, to) of a unit at `byte` begin with a blank, and what follows the blank may be
    /// shaped apart from it.
    bool CutsAfterBlank(int from, int to, int byte) const
    {
        return from + 1 < to && Cluster(from) == byte && Cluster(from + 1) == byte + 1 && !UnsafeToBreak(from + 1);
    }
};

const TFontFace::THarfBuzz& HarfBuzzOf(TFontFace& face, const PangoAnalysis& analysis)
{
    TFontFace::THarfBuzz& hb = face.HarfBuzz;
    if (!hb.Ready) {
        hb.Ready = true;
        hb.Font = pango_font_get_hb_font(analysis.font);
        hb.Language = hb_language_from_string(pango_language_to_string(analysis.language), -1);
        std::array<hb_feature_t, 32> features{};
        guint count = 0;
        pango_font_get_features(analysis.font, features.data(), guint(features.size()), &count);
        hb.Features.assign(features.begin(), features.begin() + std::min<std::size_t>(count, features.size()));
    }
    return hb;
}

} // namespace

TShaping ShapingOf(TFontFace& face, const PangoAnalysis& analysis, const PangoGlyphInfo* blank)
{
    const TFontFace::THarfBuzz& hb = HarfBuzzOf(face, analysis);
    return {hb.Font, hb_glib_script_to_script(GUnicodeScript(analysis.script)), hb.Language, hb.Features, blank};
}

namespace {

/// The buffer that the calling thread shapes its layouts in.
hb_buffer_t* ThreadBuffer()
{
    thread_local THbBuffer buffer;
    return buffer.get();
}

/// Shapes the text as a paragraph of its own, left to right, in the buffer; the result stays valid until
/// the buffer is used again. Empty when the face has no HarfBuzz font.
TShapedText ShapeText(std::string_view utf8, const TShaping& shaping, hb_buffer_t* b)
{
    if (!shaping.Font)
        return {};
    hb_buffer_clear_contents(b);
    hb_buffer_set_direction(b, HB_DIRECTION_LTR);
    hb_buffer_set_script(b, shaping.Script);
    hb_buffer_set_language(b, shaping.Language);
    hb_buffer_set_flags(b, hb_buffer_flags_t(HB_BUFFER_FLAG_BOT | HB_BUFFER_FLAG_EOT));
    hb_buffer_set_invisible_glyph(b, PANGO_GLYPH_EMPTY);
    hb_buffer_add_utf8(b, utf8.data(), int(utf8.size()), 0, int(utf8.size()));
    hb_shape(shaping.Font, b, shaping.Features.data(), unsigned(shaping.Features.size()));
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(b, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(b, &count);
    return {info, positions, int(count)};
}

/// True when the glyphs [from, to) are what Pango would give, and their clusters run forward: no glyph
/// that the font lacks (Pango would show a box of its own), no width turned round.
bool PlainGlyphs(const TShapedText& shaped, int from, int to)
{
    for (int g = from; g < to; ++g) {
        if (shaped.Info[g].codepoint == 0 || shaped.Positions[g].x_advance < 0
            || (g > from && shaped.Cluster(g) < shaped.Cluster(g - 1)))
            return false;
    }
    return true;
}

/// A unit made of the glyphs [from, to) of the shaped text, whose clusters count from `base`, the byte
/// where the unit starts in the text shaped; `unit` is its text and `key` what the cache finds it by. The
/// carets inside a cluster of several units (a ligature, a base with marks) are Pango's to place: such a
/// unit comes with `caretsLeft` set and is finished by `PlaceCarets`, on the main thread.
TWordShapeRef MakeUnit(const TShapedText& shaped, int from, int to, int base, std::string_view key, int unitBytes,
    UnicodeView unit, bool& caretsLeft)
{
    caretsLeft = false;
    const int n = int(unit.size());
    const int count = to - from;
    const hb_glyph_info_t* info = shaped.Info + from;
    const hb_glyph_position_t* positions = shaped.Positions + from;
    bool offsets = false;
    // One glyph for each unit of ASCII is the rule in prose: each edge is the sum of the advances before it,
    // and the advances are kept as those sums, which must then stand exactly.
    bool oneGlyphEach = count == n && unitBytes == n;
    std::int64_t x = 0;
    for (int g = 0; g < count; ++g) {
        offsets = offsets || positions[g].x_offset != 0 || positions[g].y_offset != 0;
        x += positions[g].x_advance;
        oneGlyphEach = oneGlyphEach && int(info[g].cluster) - base == g && x > INT_MIN / 2 && x < INT_MAX / 2;
    }
    TWordShapeRef shape = TWordShape::Make(key, n, count, offsets, oneGlyphEach);
    shape->Bytes = unitBytes;
    PangoGlyph* ids = shape->GlyphIds();
    int* advances = shape->Advances();
    x = 0;
    int* edges = shape->Edges();
    for (int g = 0; g < count; ++g) {
        ids[g] = info[g].codepoint;
        if (oneGlyphEach)
            edges[g] = int(x);
        else
            advances[g] = positions[g].x_advance;
        x += positions[g].x_advance;
    }
    if (offsets) {
        int* moved = shape->Offsets();
        for (int g = 0; g < count; ++g) {
            *moved++ = positions[g].x_offset;
            *moved++ = -positions[g].y_offset;
        }
    }
    if (!oneGlyphEach) {
        // Clusters of several glyphs or units: their edges are found cluster by cluster.
        int* clusters = shape->ClusterTable();
        for (int g = 0; g < count; ++g)
            clusters[g] = int(info[g].cluster) - base;
        x = 0;
        int k = 0;
        int byte = 0; // where unit k starts
        bool oneUnitClusters = true;
        for (int g = 0; g < count;) {
            const int clusterByte = clusters[g];
            int width = 0;
            int end = g;
            while (end < count && clusters[end] == clusterByte)
                width += advances[end++];
            const int nextByte = end < count ? clusters[end] : unitBytes;
            const int first = k;
            while (k < n && byte < nextByte)
                byte += Utf8Length(unit[std::size_t(k++)]);
            oneUnitClusters = oneUnitClusters && k - first == 1;
            if (k - first <= 1)
                edges[first] = Saturate(x);
            else
                caretsLeft = true;
            x += width;
            g = end;
        }
        shape->OneUnitClusters = oneUnitClusters && x < INT_MAX / 2;
    } else {
        shape->OneUnitClusters = x < INT_MAX / 2;
    }
    edges[n] = Saturate(x);
    return shape;
}

} // namespace

void PlaceCarets(TWordShape& shape, UnicodeView unit, const PangoAnalysis& analysis)
{
    const int n = shape.Length;
    const int count = shape.GlyphCount;
    const int* clusters = shape.ClusterTable();
    PangoGlyphString* clusterGlyphs = pango_glyph_string_new();
    pango_glyph_string_set_size(clusterGlyphs, count);
    for (int h = 0; h < count; ++h) {
        clusterGlyphs->glyphs[h] = shape.Glyph(h);
        clusterGlyphs->log_clusters[h] = clusters[h];
    }
    std::vector<PangoLogAttr> attrs(std::size_t(n) + 1, PangoLogAttr{});
    for (int c = 0; c < n; ++c)
        attrs[std::size_t(c)].is_cursor_position = ClassOf(unit[std::size_t(c)]) != ccMark;
    attrs[std::size_t(n)].is_cursor_position = 1;
    const std::string_view key = shape.Key();
    int k = 0;
    int byte = 0; // where unit k starts
    for (int g = 0; g < count;) {
        int end = g;
        while (end < count && clusters[end] == clusters[g])
            ++end;
        const int nextByte = end < count ? clusters[end] : shape.Bytes;
        const int first = k;
        const int firstByte = byte;
        while (k < n && byte < nextByte)
            byte += Utf8Length(unit[std::size_t(k++)]);
        // A ligature or a base with marks: Pango places the carets inside the cluster.
        if (k - first > 1) {
            for (int c = first, b = firstByte; c < k; b += Utf8Length(unit[std::size_t(c++)])) {
                int at = 0;
                pango_glyph_string_index_to_x_full(clusterGlyphs, const_cast<char*>(key.data()), shape.Bytes,
                    const_cast<PangoAnalysis*>(&analysis), attrs.data(), b, FALSE, &at);
                shape.Edges()[c] = at;
            }
        }
        g = end;
    }
    pango_glyph_string_free(clusterGlyphs);
}

namespace {

/// Shapes one unit alone in the buffer; `key` is its UTF-8 with the following blank, when there is one, as
/// context. Null when the unit's glyphs cannot be cut from the context's: a cluster spans the edge, or the
/// unit moves the blank (a kerning pair that adjusts its second glyph), which the next unit would not know.
TWordShapeRef ShapeUnit(std::string_view key, int unitBytes, UnicodeView unit, const TShaping& shaping,
    hb_buffer_t* buffer, bool& caretsLeft)
{
    const TShapedText shaped = ShapeText(key, shaping, buffer);
    if (shaped.Count == 0 || !PlainGlyphs(shaped, 0, shaped.Count))
        return {};
    int count = 0;
    while (count < shaped.Count && shaped.Cluster(count) < unitBytes)
        ++count;
    if (int(key.size()) > unitBytes) {
        if (!shaping.Blank || count + 1 != shaped.Count || shaped.Cluster(count) != unitBytes
            || !SameGlyph(shaped.Glyph(count), *shaping.Blank))
            return {};
    } else if (count != shaped.Count) {
        return {};
    }
    TWordShapeRef shape = MakeUnit(shaped, 0, count, 0, key, unitBytes, unit, caretsLeft);
    shape->LeadCut = unit[0] == u' ' && shaped.CutsAfterBlank(0, count, 0);
    shape->TailCut = int(key.size()) > unitBytes && !shaped.UnsafeToBreak(count);
    return shape;
}

/// Shapes the keys one after another in one call and cuts them apart where the shaping carries nothing from
/// one key to the next, which gives each the glyphs of its key shaped alone; `made(i, shape, caretsLeft)`
/// takes the unit of key i. A key at an edge that does not allow the cut is left out.
template <class Made>
void CutKeys(
    std::span<const TBatchKey> keys, const TShaping& shaping, hb_buffer_t* buffer, TCutScratch& scratch, Made&& made)
{
    std::string& text = scratch.Text;
    text.clear();
    for (const TBatchKey& key : keys)
        text.append(key.Key);
    const TShapedText shaped = ShapeText(text, shaping, buffer);
    if (shaped.Count == 0 || !PlainGlyphs(shaped, 0, shaped.Count))
        return;
    // The glyph where each key's glyphs start, and whether the text may be cut there.
    std::vector<int>& starts = scratch.Starts;
    std::vector<bool>& cuts = scratch.Cuts;
    starts.assign(keys.size() + 1, shaped.Count);
    cuts.assign(keys.size() + 1, true);
    int g = 0;
    int byte = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        while (g < shaped.Count && shaped.Cluster(g) < byte)
            ++g;
        starts[i] = g;
        cuts[i] = i == 0 || (g < shaped.Count && shaped.Cluster(g) == byte && !shaped.UnsafeToBreak(g));
        byte += int(keys[i].Key.size());
    }
    byte = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const TBatchKey& key = keys[i];
        const int from = starts[i];
        const int to = starts[i + 1];
        if (cuts[i] && cuts[i + 1]) {
            int end = from; // where the unit's glyphs end and its context blank's begin
            while (end < to && shaped.Cluster(end) < byte + key.Bytes)
                ++end;
            const bool context = key.Key.size() > std::size_t(key.Bytes);
            // The blank after the unit must come out as the blank alone, as for a unit shaped alone.
            const bool separable = context ? shaping.Blank && end + 1 == to && shaped.Cluster(end) == byte + key.Bytes
                    && SameGlyph(shaped.Glyph(end), *shaping.Blank)
                                           : end == to;
            if (separable) {
                bool caretsLeft = false;
                TWordShapeRef unit = MakeUnit(shaped, from, end, byte, key.Key, key.Bytes, key.Text, caretsLeft);
                unit->LeadCut = key.Text[0] == u' ' && shaped.CutsAfterBlank(from, end, byte);
                unit->TailCut = context && !shaped.UnsafeToBreak(end);
                made(i, std::move(unit), caretsLeft);
            }
        }
        byte += int(key.Key.size());
    }
}

/// The unit of `key` made from a kept one that holds it with a blank more before it (`lead`) or after it
/// as context (`tail`), where shaping carries nothing across that blank; null when none is kept.
TWordShapeRef DeriveUnit(std::string_view key, bool lead, bool tail, TFontFace& face)
{
    // A blank before and after the key, and room that hashing may read.
    std::string& probe = face.RunText;
    probe.assign(key.size() + 10, ' ');
    std::copy(key.begin(), key.end(), probe.begin() + 1);
    const std::string_view wider(probe.data() + (lead ? 0 : 1), key.size() + std::size_t(lead) + std::size_t(tail));
    const TWordShape* kept = face.Words.Find(wider, TWordCache::Hash(wider));
    if (!kept || !kept->OneUnitClusters || (lead && !kept->LeadCut) || (tail && !kept->TailCut))
        return {};
    const int drop = lead ? 1 : 0; // the leading blank's unit, byte and glyph
    const int count = kept->GlyphCount - drop;
    TWordShapeRef made
        = TWordShape::Make(key, kept->Length - drop, count, kept->Offsets() != nullptr, !kept->ClusterTable());
    made->Bytes = kept->Bytes - drop;
    const int shift = kept->Edges()[drop];
    for (int k = 0; k <= made->Length; ++k)
        made->Edges()[k] = kept->Edges()[k + drop] - shift;
    std::copy_n(kept->GlyphIds() + drop, count, made->GlyphIds());
    if (int* advances = made->Advances())
        std::copy_n(kept->Advances() + drop, count, advances);
    if (int* clusters = made->ClusterTable())
        for (int g = 0; g < count; ++g)
            clusters[g] = kept->Cluster(g + drop) - drop;
    if (const int* offsets = kept->Offsets())
        std::copy_n(offsets + std::ptrdiff_t(2) * drop, 2 * count, made->Offsets());
    made->OneUnitClusters = true;
    made->LeadCut = !lead && kept->LeadCut;
    made->TailCut = !tail && kept->TailCut;
    return made;
}

} // namespace

const std::array<std::uint8_t, 128>& AsciiClassesOf(TFontFace& face)
{
    if (!face.AsciiClassesReady) {
        face.AsciiClassesReady = true;
        for (char16_t c = 0; c < 0x80; ++c) {
            const TCharClass cls = ClassOf(c);
            const bool needsFace = cls != ccSpace && cls != ccIgnorable && cls != ccSlow;
            face.AsciiClasses[c] = needsFace && !face.Covers(c) ? ccSlow : cls;
        }
    }
    return face.AsciiClasses;
}

namespace {

/// `CutUnits`, in one pass, with `covers(c)` saying whether the face's primary font shows the character.
template <class Covers>
std::optional<TLineScan> CutUnitsWith(
    UnicodeView text, const std::array<std::uint8_t, 128>& ascii, Covers&& covers, TUnitKeys& keys)
{
    keys.Units.clear();
    const int n = int(text.size());
    // Written through a pointer into room for the worst case: three bytes a unit, and a context blank
    // after each unit (which begins with a blank or the line, so there are at most n of them), and the
    // bytes that hashing reads past the last key. Assembled text holds no surrogates.
    const std::size_t room = std::size_t(n) * 4 + 8;
    if (keys.Keys.size() < room)
        keys.Keys.resize(room);
    char* const keyBuffer = keys.Keys.data();
    char* out = keyBuffer;
    TLineScan scan;
    bool shown = false; // a character that picks the font, not only blanks
    // Whether a character beyond ASCII may be assembled, taking its script into the line's.
    auto ok = [&](char16_t c, bool afterSpace) {
        const TCharClass cls = ClassOf(c);
        switch (cls) {
        case ccSlow:
            return false;
        case ccMark:
            if (afterSpace)
                return false;
            scan.Marks = true;
            break;
        case ccLatin:
        case ccGreek:
        case ccCyrillic: {
            const TFastScript script = cls == ccLatin ? fscLatin : cls == ccGreek ? fscGreek : fscCyrillic;
            if (scan.Script == fscCommon)
                scan.Script = script;
            else if (scan.Script != script)
                return false;
            break;
        }
        default:
            break;
        }
        if (cls != ccIgnorable) {
            if (!covers(c))
                return false;
            shown = true;
        }
        return true;
    };
    for (int i = 0; i < n;) {
        TUnitKey unit;
        unit.Start = i;
        unit.KeyStart = std::size_t(out - keyBuffer);
        // A blank with the word after it, a lone blank before another or at the end, or the line's first word.
        bool afterSpace = i == 0;
        if (text[std::size_t(i)] == u' ') {
            *out++ = ' ';
            ++i;
            afterSpace = true;
        }
        for (;;) {
            // A run of ASCII is copied with its classes gathered, and they are checked once: ASCII holds no
            // marks and no script but Latin, so the order within the run does not matter.
            unsigned classes = 0;
            const int runStart = i;
            for (char16_t c; i < n && (c = text[std::size_t(i)]) < 0x80 && c != u' '; ++i) {
                classes |= 1u << ascii[c];
                *out++ = char(c);
            }
            if (i > runStart) {
                if ((classes & (1u << ccSlow)) != 0)
                    return std::nullopt;
                if ((classes & (1u << ccLatin)) != 0) {
                    if (scan.Script == fscCommon)
                        scan.Script = fscLatin;
                    else if (scan.Script != fscLatin)
                        return std::nullopt;
                }
                shown = true;
                afterSpace = false;
            }
            if (i >= n || text[std::size_t(i)] == u' ')
                break;
            const char16_t c = text[std::size_t(i)];
            if (!ok(c, afterSpace))
                return std::nullopt;
            ++i;
            afterSpace = false;
            if (c < 0x800) {
                *out++ = char(0xC0 | (c >> 6));
                *out++ = char(0x80 | (c & 0x3F));
            } else {
                *out++ = char(0xE0 | (c >> 12));
                *out++ = char(0x80 | ((c >> 6) & 0x3F));
                *out++ = char(0x80 | (c & 0x3F));
            }
        }
        unit.End = i;
        unit.Bytes = int(std::size_t(out - keyBuffer) - unit.KeyStart);
        if (i < n)
            *out++ = ' ';
        unit.KeyLength = std::size_t(out - keyBuffer) - unit.KeyStart;
        keys.Units.push_back(unit);
    }
    // Hashed once all keys are written: a word read back at once from the bytes just stored waits for them.
    for (TUnitKey& unit : keys.Units)
        unit.Hash = TWordCache::Hash(keys.Key(unit));
    // Pango gives a line of blanks (or none) the font that has a blank, which need not be the primary face.
    if (!shown && !covers(U' '))
        return std::nullopt;
    return scan;
}

/// `CutUnits` into the face's buffer.
std::optional<TLineScan> CutLine(UnicodeView text, TFontFace& face)
{
    return CutUnitsWith(
        text, AsciiClassesOf(face), [&face](char32_t c) { return face.Covers(c); }, face.UnitKeys);
}

/// What assembling a line shares between its steps.
struct TAssembly {
    static constexpr std::size_t NotMet = SIZE_MAX;

    UnicodeView Text;
    TFontFace& Face;
    const PangoAnalysis& Analysis;
    const PangoGlyphInfo* Blank;
    TUnitKeys& Keys;
    std::vector<TShapedLine::TUnit>& Units;

    /// Shapes unit u alone and keeps it; false when it cannot be assembled.
    bool ShapeAlone(std::size_t u)
    {
        const TUnitKey& unit = Keys.Units[u];
        bool caretsLeft = false;
        TWordShapeRef made = ShapeUnit(
            Keys.Key(unit), unit.Bytes, UnitText(unit), ShapingOf(Face, Analysis, Blank), ThreadBuffer(), caretsLeft);
        if (!made)
            return false;
        if (caretsLeft)
            PlaceCarets(*made, UnitText(unit), Analysis);
        Keep(unit, made);
        Units[u].Shape = std::move(made);
        return true;
    }

    /// Shapes the keys of the units that are not kept, one after another in one call, and cuts them apart
    /// where the shaping carries nothing from one key to the next; a unit at an edge that does not allow that
    /// is shaped alone. A key met twice is shaped once. False when a unit cannot be assembled.
    bool ShapeMissing()
    {
        std::vector<std::size_t>& batch = Face.Batch;
        batch.clear();
        // The units met so far by their hashes, in an open-addressed table at most half full.
        std::vector<std::size_t>& met = Face.BatchMet;
        met.assign(std::bit_ceil(2 * Units.size()), NotMet);
        const std::size_t mask = met.size() - 1;
        for (std::size_t u = 0; u < Units.size(); ++u) {
            if (Units[u].Shape)
                continue;
            const TUnitKey& unit = Keys.Units[u];
            std::size_t i = unit.Hash & mask;
            for (; met[i] != NotMet; i = (i + 1) & mask) {
                const TUnitKey& other = Keys.Units[met[i]];
                if (other.Hash == unit.Hash && Keys.Key(other) == Keys.Key(unit))
                    break;
            }
            if (met[i] == NotMet) {
                met[i] = u;
                batch.push_back(u);
            }
        }
        if (batch.size() > 1)
            CutBatch();
        for (std::size_t u = 0; u < Units.size(); ++u) {
            if (Units[u].Shape)
                continue;
            // Met before in the line, or shaped alone.
            const TUnitKey& unit = Keys.Units[u];
            if (TWordShape* kept = Face.Words.Find(Keys.Key(unit), unit.Hash))
                Units[u].Shape = TWordShapeRef(kept);
            else if (!ShapeAlone(u))
                return false;
        }
        return true;
    }

    /// Shapes the batch's keys together and makes the units that may be cut from the result.
    void CutBatch()
    {
        const std::vector<std::size_t>& batch = Face.Batch;
        std::vector<TBatchKey>& keys = Face.BatchKeys;
        keys.clear();
        for (std::size_t u : batch) {
            const TUnitKey& unit = Keys.Units[u];
            keys.push_back({Keys.Key(unit), unit.Bytes, UnitText(unit)});
        }
        CutKeys(keys, ShapingOf(Face, Analysis, Blank), ThreadBuffer(), Face.BatchScratch,
            [&](std::size_t i, TWordShapeRef made, bool caretsLeft) {
                const TUnitKey& unit = Keys.Units[batch[i]];
                if (caretsLeft)
                    PlaceCarets(*made, UnitText(unit), Analysis);
                Keep(unit, made);
                Units[batch[i]].Shape = std::move(made);
            });
    }

private:
    UnicodeView UnitText(const TUnitKey& unit) const
    {
        return Text.substr(std::size_t(unit.Start), std::size_t(unit.End - unit.Start));
    }
    void Keep(const TUnitKey& unit, const TWordShapeRef& shape) const
    {
        // A very long unit is rarely seen again; it would only crowd the cache.
        if (unit.End - unit.Start <= MaxCachedUnit)
            Face.Words.Insert(unit.Hash, shape);
    }
};

std::unique_ptr<TShapedLine> Assemble(UnicodeView text, TFontFace& face)
{
    const std::optional<TLineScan> scan = CutLine(text, face);
    if (!scan)
        return nullptr;
    const PangoAnalysis* analysis = face.Analysis(scan->Script);
    if (!analysis)
        return nullptr;

    const int n = int(text.size());
    auto line = std::make_unique<TShapedLine>();
    line->Assembled = true;
    line->Length = n;
    line->Height = face.LineHeight;
    line->BaselineY = face.Baseline;
    line->Analysis = analysis;
    line->Font = face.Primary;
    // The units are cut and their slots fetched first, so that the memory of many look-ups is on its way
    // at once: a large cache misses the processor's caches on most words.
    TUnitKeys& keys = face.UnitKeys;
    for (const TUnitKey& unit : keys.Units)
        face.Words.Prefetch(unit.Hash);
    for (const TUnitKey& unit : keys.Units)
        face.Words.PrefetchShape(unit.Hash);
    std::vector<TShapedLine::TUnit>& units = line->Units;
    units.resize(keys.Units.size());
    bool missing = false;
    for (std::size_t u = 0; u < keys.Units.size(); ++u) {
        const TUnitKey& unit = keys.Units[u];
        units[u].Shape = TWordShapeRef(face.Words.Find(keys.Key(unit), unit.Hash));
        missing = missing || !units[u].Shape;
    }
    // A line's first word lacks the blank before it, and its last unit may lack the blank after it: such a
    // unit is mostly kept with those blanks, from the middle of other lines.
    if (missing && !units.empty()) {
        const std::size_t last = units.size() - 1;
        for (std::size_t u : {std::size_t(0), last}) {
            const TUnitKey& unit = keys.Units[u];
            const bool lead = u == 0 && text[0] != u' ';
            const bool tail = u == last && std::size_t(unit.Bytes) == unit.KeyLength;
            if (units[u].Shape || !(lead || tail))
                continue;
            if (TWordShapeRef made = DeriveUnit(keys.Key(unit), lead, tail, face)) {
                if (unit.End - unit.Start <= MaxCachedUnit)
                    face.Words.Insert(unit.Hash, made);
                units[u].Shape = std::move(made);
            }
        }
        missing = std::any_of(units.begin(), units.end(), [](const TShapedLine::TUnit& unit) { return !unit.Shape; });
    }
    if (missing) {
        TAssembly assembly{text, face, *analysis, face.Blank(scan->Script), keys, units};
        if (!assembly.ShapeMissing())
            return nullptr;
    }
    std::int64_t x = 0;
    int byte = 0;
    for (std::size_t u = 0; u < units.size(); ++u) {
        units[u].Start = keys.Units[u].Start;
        units[u].Byte = byte;
        units[u].X = x;
        x += units[u].Shape->Width();
        byte += keys.Units[u].Bytes;
    }
    if (scan->Marks) {
        line->Cursor.assign(std::size_t(n) + 1, true);
        for (int k = 0; k < n; ++k)
            line->Cursor[std::size_t(k)] = ClassOf(text[std::size_t(k)]) != ccMark;
    }
    line->Width = Saturate(x);
    line->FarEnd = line->Width;
    line->PiecesAssemble = face.Analysis(fscCommon) && face.Covers(U' ');
    return line;
}

/// Where the glyphs of each grapheme lie, gathered cluster by cluster.
struct TGraphemeExtents {
    explicit TGraphemeExtents(int n)
        : Low(std::size_t(n)), High(std::size_t(n)), Width(std::size_t(n)), Reached(std::size_t(n))
    {
    }

    /// Gives the grapheme that starts at unit g the glyphs between a and b.
    void Add(int g, std::int64_t a, std::int64_t b)
    {
        if (a == b)
            return;
        const std::size_t k = std::size_t(g);
        Width[k] += a < b ? b - a : a - b;
        Low[k] = Reached[k] ? std::min({Low[k], a, b}) : std::min(a, b);
        High[k] = Reached[k] ? std::max({High[k], a, b}) : std::max(a, b);
        Reached[k] = true;
    }

    std::vector<std::int64_t> Low, High, Width;
    std::vector<bool> Reached;
};

/// Fills the edges and prefix widths of a laid-out line in one walk over its glyphs, as Pango places
/// carets: a cluster of several carets (a ligature) places them where the font's ligature carets say,
/// else shares its width evenly, and each caret's grapheme takes the part up to the next caret. A caret
/// inside a grapheme stands before it. A grapheme owns every glyph of its characters, also those that
/// another font or run gave to its marks. `text` and `attrs` are the layout's.
void TableEdges(
    TShapedLine& line, PangoLayoutLine* pl, const std::vector<int>& unitAt, const char* text, const PangoLogAttr* attrs)
{
    struct TCluster {
        int Byte, Left, Width;
    };
    const int n = line.Length;
    std::vector<int> graphemeOf(std::size_t(n), 0); // the unit where the grapheme of each unit starts
    for (int k = 0, g = 0; k < n; ++k) {
        if (line.Cursor[std::size_t(k)])
            g = k;
        graphemeOf[std::size_t(k)] = g;
    }
    std::vector<bool> rtlOf(std::size_t(n), false);
    TGraphemeExtents extents(n);
    std::vector<TCluster> clusters;
    std::vector<int> units;
    std::int64_t x = 0;
    for (GSList* r = pl ? pl->runs : nullptr; r; r = r->next) {
        const auto* run = static_cast<PangoGlyphItem*>(r->data);
        const PangoItem* item = run->item;
        const PangoGlyphString* glyphs = run->glyphs;
        const bool rtl = (item->analysis.level & 1) != 0;
        clusters.clear();
        std::int64_t left = x;
        for (int g = 0; g < glyphs->num_glyphs; ++g) {
            if (g == 0 || glyphs->log_clusters[g] != glyphs->log_clusters[g - 1])
                clusters.push_back({item->offset + glyphs->log_clusters[g], Saturate(left), 0});
            clusters.back().Width += glyphs->glyphs[g].geometry.width;
            left += glyphs->glyphs[g].geometry.width;
        }
        const std::int64_t runLeft = x;
        int runFirstChar = -1; // found when a ligature needs it
        std::sort(
            clusters.begin(), clusters.end(), [](const TCluster& a, const TCluster& b) { return a.Byte < b.Byte; });
        for (std::size_t c = 0; c < clusters.size(); ++c) {
            const int from = clusters[c].Byte;
            const int to = c + 1 < clusters.size() ? clusters[c + 1].Byte : item->offset + item->length;
            units.clear();
            int carets = 0;
            for (int b = from; b < to; ++b) {
                if (const int k = unitAt[std::size_t(b)]; k >= 0 && k < n) {
                    units.push_back(k);
                    carets += line.Cursor[std::size_t(k)];
                }
            }
            if (units.empty())
                continue;
            const std::int64_t start = rtl ? std::int64_t(clusters[c].Left) + clusters[c].Width : clusters[c].Left;
            const std::int64_t stop = rtl ? clusters[c].Left : std::int64_t(clusters[c].Left) + clusters[c].Width;
            if (carets > 1 && runFirstChar < 0)
                runFirstChar = int(g_utf8_pointer_to_offset(text, text + item->offset));
            int owner = graphemeOf[std::size_t(units[0])];
            std::int64_t ownerFrom = start;
            for (int k : units) {
                if (!line.Cursor[std::size_t(k)])
                    continue;
                std::int64_t at = start;
                if (carets > 1) {
                    int offset = 0;
                    pango_glyph_string_index_to_x_full(const_cast<PangoGlyphString*>(glyphs), text + item->offset,
                        item->length, const_cast<PangoAnalysis*>(&item->analysis),
                        const_cast<PangoLogAttr*>(attrs + runFirstChar), line.ByteOf[std::size_t(k)] - item->offset,
                        FALSE, &offset);
                    at = runLeft + offset;
                }
                line.Lead[std::size_t(k)] = Saturate(at);
                rtlOf[std::size_t(k)] = rtl;
                extents.Add(owner, ownerFrom, at);
                owner = k;
                ownerFrom = at;
            }
            extents.Add(owner, ownerFrom, stop);
        }
        x = left;
    }
    std::int64_t prefix = 0;
    for (int k = 0; k < n; ++k) {
        const std::size_t u = std::size_t(k);
        if (line.Cursor[u]) {
            const std::int64_t far = rtlOf[u] ? extents.Low[u] : extents.High[u];
            line.Trail[u] = extents.Reached[u] ? Saturate(far) : line.Lead[u];
            prefix += extents.Width[u];
        } else {
            const std::size_t g = std::size_t(graphemeOf[u]);
            line.Lead[u] = line.Lead[g];
            line.Trail[u] = line.Trail[g];
        }
        line.Prefix[u + 1] = Saturate(prefix);
    }
}

std::unique_ptr<TShapedLine> LayOut(UnicodeView text, const TFont& font, bool rightToLeft)
{
    auto line = std::make_unique<TShapedLine>();
    const int n = int(text.size());
    line->Length = n;
    const std::string utf8 = ToUtf8(text, &line->ByteOf);
    PangoLayout* layout = pango_layout_new(TEngine::Get().Context(rightToLeft));
    line->Layout = layout;
    pango_layout_set_auto_dir(layout, FALSE);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_font_description(layout, font.Face().Description);
    pango_layout_set_text(layout, utf8.data(), int(utf8.size()));

    PangoRectangle logical{};
    pango_layout_get_extents(layout, nullptr, &logical);
    line->Width = logical.width;
    line->Height = logical.height;
    line->BaselineY = pango_layout_get_baseline(layout);

    PangoLayoutLine* pl = pango_layout_get_line_readonly(layout, 0);
    int firstLevel = -1;
    for (GSList* run = pl ? pl->runs : nullptr; run; run = run->next) {
        const int level = static_cast<PangoGlyphItem*>(run->data)->item->analysis.level;
        line->RightToLeftRuns = line->RightToLeftRuns || (level & 1) != 0;
        if (firstLevel < 0)
            firstLevel = level & 1;
        else if ((level & 1) != firstLevel)
            line->Monotone = false;
    }

    int attrCount = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout, &attrCount);
    line->Lead.assign(std::size_t(n) + 1, 0);
    line->Trail.assign(std::size_t(n), 0);
    line->Cursor.assign(std::size_t(n) + 1, false);
    line->Prefix.assign(std::size_t(n) + 1, 0);
    std::vector<int> unitAt(utf8.size() + 1, -1); // the unit where a character starts, by byte
    for (int k = 0, c = 0; k < n; ++k) {
        const bool trailingHalf = k > 0 && text[std::size_t(k)] >= 0xDC00 && text[std::size_t(k)] <= 0xDFFF
            && text[std::size_t(k) - 1] >= 0xD800 && text[std::size_t(k) - 1] <= 0xDBFF;
        if (trailingHalf)
            continue;
        unitAt[std::size_t(line->ByteOf[std::size_t(k)])] = k;
        line->Cursor[std::size_t(k)] = c < attrCount && attrs[c].is_cursor_position;
        ++c;
    }
    unitAt[utf8.size()] = n;
    TableEdges(*line, pl, unitAt, utf8.data(), attrs);

    int end = 0;
    if (pl)
        pango_layout_line_index_to_x(pl, int(utf8.size()), 0, &end);
    line->Lead[std::size_t(n)] = end;
    // The glyphs of the text end at the far edge of its last grapheme, in whichever direction that runs.
    int last = n - 1;
    while (last > 0 && !line->Cursor[std::size_t(last)])
        --last;
    line->FarEnd = last >= 0 ? line->Trail[std::size_t(last)] : 0;
    line->Cursor[std::size_t(n)] = true;
    return line;
}

} // namespace

std::optional<TLineScan> CutUnits(
    UnicodeView text, const std::array<std::uint8_t, 128>& ascii, const TKnownCoverage& covers, TUnitKeys& keys)
{
    return CutUnitsWith(text, ascii, covers, keys);
}

void ShapeKeys(std::span<const TBatchKey> keys, const TShaping& shaping, hb_buffer_t* buffer, TCutScratch& scratch,
    std::vector<TShapedKey>& made)
{
    std::vector<bool>& cut = scratch.Made;
    cut.assign(keys.size(), false);
    if (keys.size() > 1)
        CutKeys(keys, shaping, buffer, scratch, [&](std::size_t i, TWordShapeRef shape, bool caretsLeft) {
            cut[i] = true;
            made.push_back({i, std::move(shape), caretsLeft});
        });
    if (std::find(cut.begin(), cut.end(), false) == cut.end())
        return;
    // A key at an edge that the shaping does not allow to cut is shaped alone, as a line does.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (cut[i])
            continue;
        bool caretsLeft = false;
        if (TWordShapeRef shape = ShapeUnit(keys[i].Key, keys[i].Bytes, keys[i].Text, shaping, buffer, caretsLeft))
            made.push_back({i, std::move(shape), caretsLeft});
    }
}

std::unique_ptr<TShapedLine> ShapeLine(UnicodeView text, const TFont& font, bool rightToLeft)
{
    if (!rightToLeft) {
        if (auto line = Assemble(text, font.Face()))
            return line;
    }
    return LayOut(text, font, rightToLeft);
}

} // namespace fw::drawing
