/*
 * Holds the Pango state of a thread and turns fonts into cached faces. A font is looked for among
 * the last few resolved, then by its resolved family in `FFaces`, and a face is built when neither
 * has it; `FUses` keeps the order of use by which `Trim` drops idle ones. A face measures a sample
 * once for its metrics, and finds coverage, script analyses and blanks when first asked. Shaped
 * lines get their caret positions here from the units they were assembled of, and text is
 * converted to UTF-8 with a table from UTF-16 units to bytes.
 */
#include "framework/drawing/fwTextEngine.h"

#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>

namespace fw::drawing {

// Engine -------------------------------------------------------------------------------------------

TEngine& TEngine::Get()
{
    // A font map and its contexts may not be shared between threads, nor may the faces and word caches made
    // through them: each thread that measures text has an engine of its own.
    thread_local TEngine engine;
    return engine;
}

TEngine::TEngine()
{
    // Pango would set fontconfig up on a thread of its own, and the family resolver calls fontconfig directly:
    // set it up here first, so that both find it made.
    FcInit();
    FFontMap = pango_cairo_font_map_new();
    // Unhinted outlines and metrics: a line measures the same at every scale.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    FLanguage = pango_language_get_default();
    // Index 0 is left-to-right and 1 right-to-left, the order that `Context` relies on.
    for (int i = 0; i < 2; ++i) {
        PangoContext* context = pango_font_map_create_context(FFontMap);
        pango_cairo_context_set_font_options(context, options);
        // With rounding on, Pango would move glyphs to whole units and undo the fractional
        // advances that unhinted metrics give.
        pango_context_set_round_glyph_positions(context, FALSE);
        pango_context_set_language(context, FLanguage);
        pango_context_set_base_dir(context, i == 0 ? PANGO_DIRECTION_LTR : PANGO_DIRECTION_RTL);
        FContexts[std::size_t(i)] = context;
    }
    cairo_font_options_destroy(options);
}

TEngine::~TEngine()
{
    // Everything that holds faces goes before the contexts and the font map their fonts came from.
    // `FUses` points at keys inside `FFaces`, so it is emptied before them.
    FMeasuring.reset();
    FRecent = {};
    FUses.clear();
    FFaces.clear();
    for (PangoContext* context : FContexts)
        g_object_unref(context);
    g_object_unref(FFontMap);
}

TCanvas& TEngine::MeasuringCanvas()
{
    if (!FMeasuring)
        FMeasuring = std::make_unique<TBitmap>(1, 1);
    return FMeasuring->Canvas();
}

std::size_t TEngine::TFaceKeyHash::operator()(const TFaceKey& key) const
{
    const std::size_t h = std::hash<std::string>{}(key.Family);
    // The style takes the two low bits that the shift leaves free, so size and style never overlap
    // before the multiplication spreads them.
    return h ^ ((std::size_t(key.Size) << 2 | key.Style) * 0x9E3779B97F4A7C15ull);
}

std::shared_ptr<TFontFace> TEngine::Face(const TFont& font)
{
    // Formatting turns between a few fonts, each change a new font to resolve.
    const int faceStyle = (font.Style().Has(fsBold) ? 1 : 0) + (font.Style().Has(fsItalic) ? 2 : 0);
    // Compares the family as the font names it, so a hit skips the resolver. A hit does not move
    // the face in `FUses`, but the reference held here keeps `Trim` from dropping it.
    for (const TRecentFace& recent : FRecent) {
        if (recent.Face && recent.Size == font.Size() && recent.Style == faceStyle && recent.Family == font.Family())
            return recent.Face;
    }
    auto face = FindFace(font);
    FRecent[FNextRecent] = {font.Family(), font.Size(), faceStyle, face};
    FNextRecent = (FNextRecent + 1) % FRecent.size();
    return face;
}

std::shared_ptr<TFontFace> TEngine::FindFace(const TFont& font)
{
    const TResolvedFamily& family = FFamilies.Resolve(font.Family());
    // The size is compared by its bits, so even a NaN size finds its own entry again, where a
    // float comparison would make a new face each time.
    TFaceKey key{family.Key, std::bit_cast<std::uint32_t>(font.Size()),
        std::uint8_t((font.Style().Has(fsBold) ? 1 : 0) | (font.Style().Has(fsItalic) ? 2 : 0))};
    if (auto it = FFaces.find(key); it != FFaces.end()) {
        // Splicing moves the list node itself, so the iterator stored in the entry stays valid.
        FUses.splice(FUses.begin(), FUses, it->second.Use);
        return it->second.Face;
    }
    // Trims before the new face is made, so that the new face is not among the candidates.
    if (FFaces.size() >= FTrimAt)
        Trim();
    auto face = std::make_shared<TFontFace>(family.Name, font, Context(false));
    const auto it = FFaces.emplace(std::move(key), TFaceEntry{face, {}}).first;
    // The list points at the key stored in the map, so the entry has to exist first. Rehashing an
    // `unordered_map` does not move its elements, which keeps these pointers good until the entry
    // is erased.
    FUses.push_front(&it->first);
    it->second.Use = FUses.begin();
    return face;
}

void TEngine::Trim()
{
    std::size_t idle = 0;
    std::size_t words = 0;
    // Walks from the face used last to the one used longest ago, so the limits are spent on recent
    // faces. A use count above 1 means that something besides the table holds the face; such faces
    // stay and do not count.
    for (auto use = FUses.begin(); use != FUses.end();) {
        const auto it = FFaces.find(**use);
        TFontFace& face = *it->second.Face;
        if (it->second.Face.use_count() > 1) {
            ++use;
        } else if (idle >= MaxIdleFaces || words > MaxIdleWords) {
            use = FUses.erase(use);
            FFaces.erase(it);
        } else {
            ++idle;
            // Added after the test, so the face that crosses the limit is kept and later idle ones
            // go. With idle faces of 200000, 100000 and 5 words, the first two stay and the third
            // is dropped.
            words += face.Words.Count();
            ++use;
        }
    }
    // Counts from what is left: if 512 faces remain, the next trim comes when the table holds 576.
    FTrimAt = FFaces.size() + TrimStep;
}

std::vector<TFontFace*> TEngine::Faces() const
{
    // The pointers are borrowed and in no particular order; a later trim may free the faces behind
    // them.
    std::vector<TFontFace*> r;
    r.reserve(FFaces.size());
    for (const auto& [key, entry] : FFaces)
        r.push_back(entry.Face.get());
    return r;
}

// Faces --------------------------------------------------------------------------------------------

namespace {

/// A layout of one line of sample text in the face, for what Pango itself makes of it.
PangoLayout* SampleLayout(PangoContext* context, const PangoFontDescription* description, const char* text)
{
    // The caller owns the layout and must unref it. Automatic direction is off so that the
    // context's base direction decides, whatever the text.
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_auto_dir(layout, FALSE);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_font_description(layout, description);
    pango_layout_set_text(layout, text, -1);
    return layout;
}

const PangoAnalysis* FirstAnalysis(PangoLayout* layout)
{
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    if (!line || !line->runs)
        return nullptr;
    // Points into the layout's own run, so it must be used or copied before the layout is
    // released.
    return &static_cast<PangoGlyphItem*>(line->runs->data)->item->analysis;
}

float FromPango(int v)
{
    return float(v) / PANGO_SCALE;
}

} // namespace

namespace {

/// Across threads, so that a face's number names it in the whole process.
std::atomic<std::uint64_t> GFacesMade = 0;

} // namespace

TFontFace::TFontFace(const std::string& family, const TFont& font, PangoContext* context) : Id(++GFacesMade)
{
    Description = pango_font_description_new();
    pango_font_description_set_family(Description, family.c_str());
    // Fonts are not rendered beyond 65535 pixels to the em, and asking for more leaks the failed font.
    constexpr double MaxSize = 65535;
    // An absolute size is in device units, not points, so no resolution enters into it: size 12 is
    // passed as 12 * 1024 = 12288.
    pango_font_description_set_absolute_size(Description, std::min(double(font.Size()), MaxSize) * PANGO_SCALE);
    pango_font_description_set_weight(Description, font.Style().Has(fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(Description, font.Style().Has(fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    PangoLanguage* language = pango_context_get_language(context);
    Fontset = pango_font_map_load_fontset(pango_context_get_font_map(context), context, Description, language);

    // Height and baseline are taken from a real layout, so that they agree with what Pango gives a
    // whole line in this font.
    PangoLayout* sample = SampleLayout(context, Description, "Wg");
    PangoRectangle logical{};
    pango_layout_get_extents(sample, nullptr, &logical);
    LineHeight = logical.height;
    Baseline = pango_layout_get_baseline(sample);
    // Takes a reference of its own, because the sample layout is released just below. `Primary`
    // stays null when the sample has no run.
    if (const PangoAnalysis* analysis = FirstAnalysis(sample); analysis && analysis->font)
        Primary = PANGO_FONT(g_object_ref(analysis->font));
    g_object_unref(sample);

    Metrics.Ascent = FromPango(Baseline);
    Metrics.Height = FromPango(LineHeight);
    // Taken as the remainder, so ascent and descent add up to the height.
    Metrics.Descent = Metrics.Height - Metrics.Ascent;
    if (Primary) {
        PangoFontMetrics* m = pango_font_get_metrics(Primary, language);
        const int ascent = pango_font_metrics_get_ascent(m);
        const int descent = pango_font_metrics_get_descent(m);
        Metrics.LineSpacing = FromPango(pango_font_metrics_get_height(m));
        // A font may report no line height, and then the gap is 0. Otherwise it is what ascent and
        // descent leave: height 20 with 14 and 4 gives 2.
        Metrics.LineGap = Metrics.LineSpacing > 0
            ? std::max(0.0f, FromPango(pango_font_metrics_get_height(m) - ascent - descent))
            : 0;
        Metrics.AverageCharWidth = FromPango(pango_font_metrics_get_approximate_char_width(m));
        Metrics.DigitWidth = FromPango(pango_font_metrics_get_approximate_digit_width(m));
        Metrics.UnderlinePosition = FromPango(pango_font_metrics_get_underline_position(m));
        Metrics.UnderlineThickness = FromPango(pango_font_metrics_get_underline_thickness(m));
        Metrics.StrikeoutPosition = FromPango(pango_font_metrics_get_strikethrough_position(m));
        Metrics.StrikeoutThickness = FromPango(pango_font_metrics_get_strikethrough_thickness(m));
        pango_font_metrics_unref(m);
    }
}

TFontFace::~TFontFace()
{
    Words.Clear();
    for (auto& analysis : FAnalyses) {
        if (!analysis)
            continue;
        // The font reference and the attribute list are what `Analysis` acquired for its copy, so
        // they are what is released here.
        g_object_unref(analysis->font);
        g_slist_free_full(
            analysis->extra_attrs, [](gpointer a) { pango_attribute_destroy(static_cast<PangoAttribute*>(a)); });
    }
    if (Primary)
        g_object_unref(Primary);
    if (Fontset)
        g_object_unref(Fontset);
    pango_font_description_free(Description);
}

bool TFontFace::AskCoverage(char32_t c)
{
    if (!Primary || !Fontset)
        return false;
    // Characters beyond the BMP count as not covered, which also bounds the table at 65536
    // entries.
    if (c >= 0x10000)
        return false;
    // Grows to the end of the character's block of 256: asking about U+03B1 gives 0x3FF + 1 = 1024
    // entries, the new ones marked as not asked.
    if (c >= FCoverage.size())
        FCoverage.resize((std::size_t(c) | 0xFF) + 1, 0);
    std::uint8_t& known = FCoverage[c];
    if (known == 0) {
        PangoFont* font = pango_fontset_get_font(Fontset, c);
        // Compares font objects, not names. A character that no font is found for is recorded as 2
        // as well, so it is not asked about again.
        known = font == Primary ? 1 : 2;
        if (font)
            g_object_unref(font);
    }
    return known == 1;
}

const PangoAnalysis* TFontFace::Analysis(TFastScript script)
{
    if (FAnalysisTried[script])
        return FAnalyses[script].get();
    // Set before the attempt, so that a refusal is remembered too and later calls return null
    // without laying out a sample again.
    FAnalysisTried[script] = true;
    static constexpr const char* samples[fscCount] = {"1", "a", "\u03B1", "\u0430"};
    PangoLayout* sample = SampleLayout(TEngine::Get().Context(false), Description, samples[script]);
    const PangoAnalysis* analysis = FirstAnalysis(sample);
    // Only an analysis in the primary face, left to right, whose only extra attribute is what a
    // one-paragraph layout adds (line breaks shown as glyphs) can be reused for other text.
    bool plain = analysis && analysis->font == Primary && analysis->level == 0;
    for (GSList* a = plain ? analysis->extra_attrs : nullptr; a; a = a->next)
        plain = plain && static_cast<PangoAttribute*>(a->data)->klass->type == PANGO_ATTR_SHOW;
    if (plain) {
        // Copying the struct copies only pointers. The font needs its own reference and the
        // attributes a deep copy, since the sample that owns them is released below.
        FAnalyses[script] = std::make_unique<PangoAnalysis>(*analysis);
        g_object_ref(FAnalyses[script]->font);
        FAnalyses[script]->extra_attrs = g_slist_copy_deep(
            analysis->extra_attrs,
            [](gconstpointer a, gpointer) -> gpointer {
                return pango_attribute_copy(static_cast<const PangoAttribute*>(a));
            },
            nullptr);
    }
    g_object_unref(sample);
    return FAnalyses[script].get();
}

const PangoGlyphInfo* TFontFace::Blank(TFastScript script)
{
    if (!FBlankTried[script]) {
        FBlankTried[script] = true;
        if (const PangoAnalysis* analysis = Analysis(script)) {
            PangoGlyphString* glyphs = pango_glyph_string_new();
            // The blank is passed both as the item and as the whole paragraph, so no neighbouring
            // text can influence its glyph.
            pango_shape_with_flags(" ", 1, " ", 1, analysis, glyphs, PANGO_SHAPE_NONE);
            if (glyphs->num_glyphs == 1)
                FBlanks[script] = glyphs->glyphs[0];
            pango_glyph_string_free(glyphs);
        }
    }
    const std::optional<PangoGlyphInfo>& blank = FBlanks[script];
    return blank ? &*blank : nullptr;
}

// Lines --------------------------------------------------------------------------------------------

TShapedLine::~TShapedLine()
{
    if (Layout)
        g_object_unref(Layout);
}

namespace {

int SaturatedSum(std::int64_t x, int edge)
{
    // Adds in 64 bits and clamps, so a very long line stops at the largest `int` instead of
    // wrapping to a negative position.
    return int(std::clamp<std::int64_t>(x + edge, INT_MIN, INT_MAX));
}

} // namespace

int TShapedLine::LeadAt(int k) const
{
    // Laid-out lines, and assembled ones already tabled, answer from the table. Otherwise the one
    // position is computed without building it.
    if (!Lead.empty() || !Assembled)
        return Lead[std::size_t(k)];
    if (k >= Length)
        return Width;
    while (k > 0 && !IsCursor(k))
        --k;
    // Finds the last unit that starts at or before `k`. With units starting at 0, 6 and 9, `k` = 7
    // lands on the one at 6 and reads its edge 1. This needs the units in order and the first to
    // start at 0.
    const auto unit
        = std::upper_bound(Units.begin(), Units.end(), k, [](int at, const TUnit& u) { return at < u.Start; }) - 1;
    return SaturatedSum(unit->X, unit->Shape->Edges()[k - unit->Start]);
}

const std::vector<int>& TShapedLine::Leads() const
{
    if (!Lead.empty() || !Assembled)
        return Lead;
    // `Lead` is mutable, so this const method fills it once and later calls, `LeadAt` included,
    // reuse it.
    Lead.resize(std::size_t(Length) + 1);
    for (const TUnit& unit : Units) {
        const int* edges = unit.Shape->Edges();
        int* lead = Lead.data() + unit.Start;
        for (int k = 0; k < unit.Shape->Length; ++k)
            lead[k] = SaturatedSum(unit.X, edges[k]);
    }
    Lead[std::size_t(Length)] = Width;
    // A caret inside a grapheme stands before it, as Pango places it.
    for (int k = 1; k < Length; ++k) {
        if (!IsCursor(k))
            Lead[std::size_t(k)] = Lead[std::size_t(k) - 1];
    }
    return Lead;
}

std::string ToUtf8(UnicodeView text, std::vector<int>* byteOf)
{
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    if (byteOf) {
        byteOf->clear();
        byteOf->reserve(text.size() + 1);
    }
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        char32_t c = text[i];
        if (byteOf)
            byteOf->push_back(int(out.size()));
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            // Nothing has been appended yet, so both units record the same byte.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            if (byteOf)
                byteOf->push_back(int(out.size()));
            ++i;
        } else if (c == 0 || (c >= 0xD800 && c <= 0xDFFF)) {
            // A zero byte would end the text for C functions, and a lone surrogate has no valid
            // UTF-8 form.
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    // The entry past the end is the total length. For U+00E9, a surrogate pair and "a", the table
    // is 0, 2, 2, 6, 7.
    if (byteOf)
        byteOf->push_back(int(out.size()));
    return out;
}

} // namespace fw::drawing

namespace fw {

// The canvas belongs to the calling thread's engine, so the reference is for use on that thread
// and lasts no longer than its engine.
TCanvas& MeasuringCanvas()
{
    return drawing::TEngine::Get().MeasuringCanvas();
}

} // namespace fw
