// Shaping a line. A line of simple text is assembled from cached units (see the invariant in
// fwTextEngine.h); anything else is laid out by Pango.
//
// Assembling is exact when Pango would make one item of the whole line: one script among Latin,
// Greek and Cyrillic (or none), left to right, every visible character in the primary face, and no
// character that Pango treats apart (controls, tabs, bidirectional marks, joiners, separators, emoji,
// characters beyond the BMP). A combining mark after a blank or at the start would attach across a
// unit's edge, so it sends the line to Pango too; so does a line of blanks alone when Pango would take
// its blank from another face, and a unit whose shaping moves the blank after it.

#include "framework/drawing/fwTextEngine.h"

#include <algorithm>
#include <climits>
#include <cstdint>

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

std::uint8_t GClasses[0x10000];
bool GClassBlockFilled[0x100];

[[gnu::noinline]] void FillClassBlock(unsigned block)
{
    for (unsigned i = 0; i < 256; ++i) {
        const char32_t u = (block << 8) | i;
        GClasses[u] = (u >= 0xD800 && u <= 0xDFFF) ? ccSlow : Classify(u);
    }
    GClassBlockFilled[block] = true;
}

/// The class of a UTF-16 unit, from a table filled a block of 256 at a time.
inline TCharClass ClassOf(char16_t c)
{
    const unsigned block = unsigned(c) >> 8;
    if (!GClassBlockFilled[block]) [[unlikely]]
        FillClassBlock(block);
    return TCharClass(GClasses[c]);
}

/// Positions beyond what Pango units can hold (some two million canvas units) stay at the limit.
int Saturate(std::int64_t v)
{
    return int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

/// Units longer than this (UTF-16 units) are shaped for their line only.
constexpr int MaxCachedUnit = 64;

int Utf8Length(char16_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

bool SameGlyph(const PangoGlyphInfo& a, const PangoGlyphInfo& b)
{
    return a.glyph == b.glyph && a.geometry.width == b.geometry.width && a.geometry.x_offset == b.geometry.x_offset
        && a.geometry.y_offset == b.geometry.y_offset;
}

/// Shapes one unit; `key` is its UTF-8 with the following blank, when there is one, as context.
/// Null when the unit's glyphs cannot be cut from the context's: a cluster spans the edge, or the unit
/// moves the blank (a kerning pair that adjusts its second glyph), which the next unit would not know.
/// `blank` is the blank shaped alone.
std::shared_ptr<TWordShape> ShapeUnit(
    const std::string& key, int unitBytes, UnicodeView unit, const PangoAnalysis& analysis, const PangoGlyphInfo* blank)
{
    PangoGlyphString* glyphs = pango_glyph_string_new();
    pango_shape_with_flags(
        key.data(), int(key.size()), key.data(), int(key.size()), &analysis, glyphs, PANGO_SHAPE_NONE);
    int count = 0;
    while (count < glyphs->num_glyphs && glyphs->log_clusters[count] < unitBytes)
        ++count;
    bool separable = true;
    for (int g = count; g < glyphs->num_glyphs; ++g)
        separable = separable && glyphs->log_clusters[g] >= unitBytes;
    if (int(key.size()) > unitBytes) {
        separable = separable && blank && count + 1 == glyphs->num_glyphs && glyphs->log_clusters[count] == unitBytes
            && SameGlyph(glyphs->glyphs[count], *blank);
    }
    if (!separable) {
        pango_glyph_string_free(glyphs);
        return nullptr;
    }

    const int n = int(unit.size());
    auto shape = std::make_shared<TWordShape>(n, count);
    shape->Bytes = unitBytes;
    for (int g = 0; g < count; ++g)
        shape->Glyphs()[std::size_t(g)] = {glyphs->glyphs[g], glyphs->log_clusters[g]};
    int* edges = shape->Edges();
    std::vector<int> byteOf(std::size_t(n) + 1);
    for (int k = 0, b = 0; k <= n; ++k) {
        byteOf[std::size_t(k)] = b;
        if (k < n)
            b += Utf8Length(unit[std::size_t(k)]);
    }

    std::vector<PangoLogAttr> attrs; // made only for clusters of several characters
    std::int64_t x = 0;
    int k = 0;
    for (int g = 0; g < count;) {
        const int clusterByte = glyphs->log_clusters[g];
        int width = 0;
        int end = g;
        while (end < count && glyphs->log_clusters[end] == clusterByte)
            width += glyphs->glyphs[end++].geometry.width;
        const int nextByte = end < count ? glyphs->log_clusters[end] : unitBytes;
        const int first = k;
        while (k < n && byteOf[std::size_t(k)] < nextByte)
            ++k;
        if (k - first <= 1) {
            edges[first] = Saturate(x);
        } else {
            // A ligature or a base with marks: Pango places the carets inside the cluster.
            if (attrs.empty()) {
                attrs.assign(std::size_t(g_utf8_strlen(key.data(), gssize(key.size()))) + 1, PangoLogAttr{});
                for (int c = 0; c < n; ++c)
                    attrs[std::size_t(c)].is_cursor_position = ClassOf(unit[std::size_t(c)]) != ccMark;
                for (std::size_t c = std::size_t(n); c < attrs.size(); ++c)
                    attrs[c].is_cursor_position = 1;
            }
            for (int c = first; c < k; ++c) {
                int at = 0;
                pango_glyph_string_index_to_x_full(glyphs, key.data(), int(key.size()),
                    const_cast<PangoAnalysis*>(&analysis), attrs.data(), byteOf[std::size_t(c)], FALSE, &at);
                edges[c] = at;
            }
        }
        x += width;
        g = end;
    }
    edges[n] = Saturate(x);
    shape->Width = Saturate(x);
    pango_glyph_string_free(glyphs);
    return shape;
}

/// Cuts a line into units with their keys, into the face's buffer for that.
TUnitKeys& UnitKeysOf(UnicodeView text, TFontFace& face)
{
    TUnitKeys& keys = face.UnitKeys;
    keys.Units.clear();
    const int n = int(text.size());
    // Written through a pointer into room for the worst case: three bytes a unit, and a context blank
    // after each unit (which begins with a blank or the line, so there are at most n of them). Only
    // assembled text comes here, which holds no surrogates.
    keys.Keys.resize(std::size_t(n) * 4);
    char* const keyBuffer = keys.Keys.data();
    char* out = keyBuffer;
    for (int i = 0; i < n;) {
        TUnitKey unit;
        unit.Start = i;
        if (text[std::size_t(i)] == u' ' && (i + 1 == n || text[std::size_t(i) + 1] == u' ')) {
            ++i;
        } else {
            if (text[std::size_t(i)] == u' ')
                ++i;
            while (i < n && text[std::size_t(i)] != u' ')
                ++i;
        }
        unit.End = i;
        unit.KeyStart = std::size_t(out - keyBuffer);
        for (int k = unit.Start; k < i; ++k) {
            const char16_t c = text[std::size_t(k)];
            if (c < 0x80) {
                *out++ = char(c);
            } else if (c < 0x800) {
                *out++ = char(0xC0 | (c >> 6));
                *out++ = char(0x80 | (c & 0x3F));
            } else {
                *out++ = char(0xE0 | (c >> 12));
                *out++ = char(0x80 | ((c >> 6) & 0x3F));
                *out++ = char(0x80 | (c & 0x3F));
            }
        }
        unit.Bytes = int(std::size_t(out - keyBuffer) - unit.KeyStart);
        if (i < n)
            *out++ = ' ';
        unit.KeyLength = std::size_t(out - keyBuffer) - unit.KeyStart;
        unit.Hash = TWordCache::Hash(std::string_view(keyBuffer + unit.KeyStart, unit.KeyLength));
        keys.Units.push_back(unit);
    }
    keys.Keys.resize(std::size_t(out - keyBuffer));
    return keys;
}

std::unique_ptr<TShapedLine> Assemble(UnicodeView text, TFontFace& face)
{
    const int n = int(text.size());
    TFastScript script = fscCommon;
    bool afterSpace = true;
    bool shown = false; // a character that picks the font, not only blanks
    bool marks = false; // a caret may not stand everywhere
    for (char16_t c : text) {
        const TCharClass cls = ClassOf(c);
        switch (cls) {
        case ccSlow:
            return nullptr;
        case ccMark:
            if (afterSpace)
                return nullptr;
            marks = true;
            break;
        case ccLatin:
        case ccGreek:
        case ccCyrillic: {
            const TFastScript s = cls == ccLatin ? fscLatin : cls == ccGreek ? fscGreek : fscCyrillic;
            if (script == fscCommon)
                script = s;
            else if (script != s)
                return nullptr;
            break;
        }
        default:
            break;
        }
        if (cls != ccSpace && cls != ccIgnorable) {
            if (!face.Covers(c))
                return nullptr;
            shown = true;
        }
        afterSpace = cls == ccSpace;
    }
    // Pango gives a line of blanks (or none) the font that has a blank, which need not be the primary face.
    if (!shown && !face.Covers(U' '))
        return nullptr;
    const PangoAnalysis* analysis = face.Analysis(script);
    if (!analysis)
        return nullptr;

    auto line = std::make_unique<TShapedLine>();
    line->Assembled = true;
    line->Length = n;
    line->Height = face.LineHeight;
    line->BaselineY = face.Baseline;
    line->Analysis = analysis;
    line->Font = face.Primary;
    line->Lead.resize(std::size_t(n) + 1);
    line->Cursor.assign(std::size_t(n) + 1, true);
    line->Units.reserve(std::size_t(n) / 4 + 1);
    // The units are cut and their slots fetched first, so that the memory of many look-ups is on its way
    // at once: a large cache misses the processor's caches on most words.
    TUnitKeys& units = UnitKeysOf(text, face);
    for (const TUnitKey& unit : units.Units)
        face.Words.Prefetch(unit.Hash);
    for (const TUnitKey& unit : units.Units)
        face.Words.PrefetchShape(unit.Hash);
    std::int64_t x = 0;
    int byte = 0;
    for (const TUnitKey& unit : units.Units) {
        const int start = unit.Start;
        const int i = unit.End;
        const std::string_view key = units.Key(unit);
        std::shared_ptr<const TWordShape> shape;
        if (const auto* found = face.Words.Find(key, unit.Hash)) {
            shape = *found;
        } else {
            auto made = ShapeUnit(std::string(key), unit.Bytes, text.substr(std::size_t(start), std::size_t(i - start)),
                *analysis, face.Blank(script));
            if (!made)
                return nullptr;
            shape = made;
            // A very long unit is rarely seen again; it would only crowd the cache.
            if (i - start <= MaxCachedUnit) {
                made->Key = key;
                face.Words.Insert(unit.Hash, std::move(made));
            }
        }
        const int* edges = shape->Edges();
        int* lead = line->Lead.data();
        for (int k = start; k < i; ++k)
            lead[k] = Saturate(x + edges[k - start]);
        line->Units.push_back({std::move(shape), start, byte});
        x += line->Units.back().Shape->Width;
        byte += unit.Bytes;
    }
    if (marks) {
        for (int k = 0; k < n; ++k)
            line->Cursor[std::size_t(k)] = ClassOf(text[std::size_t(k)]) != ccMark;
    }
    line->Lead[std::size_t(n)] = Saturate(x);
    line->Width = Saturate(x);
    line->FarEnd = line->Width;
    // A caret inside a grapheme stands before it, as Pango places it.
    for (int k = 1; marks && k < n; ++k) {
        if (!line->Cursor[std::size_t(k)])
            line->Lead[std::size_t(k)] = line->Lead[std::size_t(k) - 1];
    }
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

std::unique_ptr<TShapedLine> ShapeLine(UnicodeView text, const TFont& font, bool rightToLeft)
{
    if (!rightToLeft) {
        if (auto line = Assemble(text, font.Face()))
            return line;
    }
    return LayOut(text, font, rightToLeft);
}

} // namespace fw::drawing
