// The text layout against Pango itself: a plain PangoLayout of the whole line is the oracle for
// widths, cluster edges and drawing.

#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/drawing/fwTextEngine.h"
#include "framework/drawing/fwTextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

using namespace fw;

namespace {

// One Pango unit is 1/1024, so this allows about 51 of them. It does not grow with the length of a
// line: rounding errors that add up over many characters fail the test.
constexpr float Tolerance = 0.05f;

/// A plain Pango layout of the whole line, made as an application would make one.
class TOracle {
public:
    // FByteOf maps each UTF-16 unit of the text to its byte in FUtf8. The caret methods take unit
    // indices and Pango takes byte indices, so they all go through this map. They are also called
    // with the text's size, so the map needs an entry for the end.
    TOracle(const TFont& font, UnicodeView text, bool rightToLeft)
    {
        FUtf8 = drawing::ToUtf8(text, &FByteOf);
        FLayout = pango_layout_new(drawing::TEngine::Get().Context(rightToLeft));
        // With automatic direction Pango would take the base direction from the first strong
        // character, and a Latin text in a right-to-left line would be laid out left to right.
        // Switched off, the direction of the context counts.
        pango_layout_set_auto_dir(FLayout, FALSE);
        pango_layout_set_single_paragraph_mode(FLayout, TRUE);
        pango_layout_set_font_description(FLayout, font.Face().Description);
        pango_layout_set_text(FLayout, FUtf8.data(), int(FUtf8.size()));
    }
    ~TOracle() { g_object_unref(FLayout); }

    PangoLayout* Layout() const { return FLayout; }
    // The line belongs to the layout: callers must not free it, nor use it after the oracle is
    // gone.
    PangoLayoutLine* Line() const { return pango_layout_get_line_readonly(FLayout, 0); }
    float Width() const
    {
        // The logical rectangle is asked for, not the ink, so blanks at the ends count towards the
        // width.
        PangoRectangle r{};
        pango_layout_get_extents(FLayout, nullptr, &r);
        return float(r.width) / PANGO_SCALE;
    }
    float Height() const
    {
        PangoRectangle r{};
        pango_layout_get_extents(FLayout, nullptr, &r);
        return float(r.height) / PANGO_SCALE;
    }
    float Baseline() const { return float(pango_layout_get_baseline(FLayout)) / PANGO_SCALE; }
    /// The caret before the unit (its leading edge).
    float CaretX(int unit) const
    {
        int x = 0;
        // The 0 asks for the leading edge, which is the right edge of a character in a
        // right-to-left run. The result counts from the left end of the line, whatever its
        // direction.
        pango_layout_line_index_to_x(Line(), FByteOf[std::size_t(unit)], 0, &x);
        return float(x) / PANGO_SCALE;
    }
    /// True when a caret may stand before the unit (a grapheme starts there).
    bool IsCursor(int unit) const
    {
        int count = 0;
        const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(FLayout, &count);
        // Pango keeps these attributes by character, not by byte or UTF-16 unit, so the byte
        // offset is converted once more. In "é a" the letter a is unit 2, byte 3 and character 2;
        // after a surrogate pair the unit index would be one too high.
        const int c = int(g_utf8_pointer_to_offset(FUtf8.data(), FUtf8.data() + FByteOf[std::size_t(unit)]));
        return c < count && attrs[c].is_cursor_position;
    }
    /// The width of the glyphs of units [0, unit), which end at a caret position: every cluster before
    /// it, and of a ligature the part up to the caret. (Pango's own ranges leave out clusters without a
    /// caret of their own, as a spacing mark or a mark from another font.)
    float PrefixWidth(int unit) const
    {
        const int end = FByteOf[std::size_t(unit)];
        // The caret and the running x below are both Pango units from the line's left end, so
        // their difference is the covered part of a cluster that the prefix cuts.
        int caret = 0;
        pango_layout_line_index_to_x(Line(), end, 0, &caret);
        int sum = 0;
        int x = 0;
        // Runs come in visual order, from left to right, so x can be added up across them. Their
        // text need not be in logical order, so the walk cannot stop at the first cluster past the
        // end.
        for (GSList* r = Line()->runs; r; r = r->next) {
            const auto* run = static_cast<PangoGlyphItem*>(r->data);
            const PangoGlyphString* glyphs = run->glyphs;
            // An odd bidi level means right to left.
            const bool rtl = (run->item->analysis.level & 1) != 0;
            for (int g = 0; g < glyphs->num_glyphs;) {
                const int cluster = glyphs->log_clusters[g];
                // Pango gives the byte where a cluster starts but not where it ends. The end is
                // the smallest start above it, or the end of the item for the last cluster. All
                // glyphs are searched because a right-to-left run lists its clusters backwards:
                // with starts 4, 2, 0 the cluster at 2 ends at 4, which stands before it.
                int next = run->item->length; // where the cluster's text ends
                for (int h = 0; h < glyphs->num_glyphs; ++h) {
                    if (glyphs->log_clusters[h] > cluster)
                        next = std::min(next, glyphs->log_clusters[h]);
                }
                int width = 0;
                // This loop moves g past all glyphs of the cluster, which is why the loop around
                // it has no step of its own.
                while (g < glyphs->num_glyphs && glyphs->log_clusters[g] == cluster)
                    width += glyphs->glyphs[g++].geometry.width;
                // Cluster offsets count from the start of the item, so the item's own offset is
                // added before they are compared with the end in the whole text.
                if (run->item->offset + next <= end)
                    sum += width;
                else if (run->item->offset + cluster < end)
                    sum += rtl ? x + width - caret : caret - x;
                // Clusters after the prefix move x too, since they may stand to the left of
                // clusters that belong to it. In a ligature 20 wide at x = 100 with the caret at
                // 108, the prefix covers 8 when read left to right and 12 when read right to left.
                x += width;
            }
        }
        return float(sum) / PANGO_SCALE;
    }

private:
    std::string FUtf8;
    std::vector<int> FByteOf;
    PangoLayout* FLayout = nullptr;
};

// False only for the second half of a surrogate pair: for the units D83D DE00 it is true at 0 and
// false at 1. A lone surrogate counts as a character. The tests for the start and the end come
// first, so that text[k - 1] and text[k] are not read out of range.
bool CharStart(UnicodeView text, std::size_t k)
{
    return k == 0 || k >= text.size()
        || !(text[k] >= 0xDC00 && text[k] <= 0xDFFF && text[k - 1] >= 0xD800 && text[k - 1] <= 0xDBFF);
}

// Builds a layout and an oracle for the same line and compares the size, the carets, the prefixes,
// the regions and the character boxes. The layout keeps its default position and alignment.
void ExpectMatchesPango(const TFont& font, UnicodeView text, bool rightToLeft = false)
{
    TTextLayout layout(font, text);
    layout.SetRightToLeft(rightToLeft);
    TOracle oracle(font, text, rightToLeft);
    EXPECT_NEAR(layout.Width(), oracle.Width(), Tolerance);
    EXPECT_NEAR(layout.Height(), oracle.Height(), Tolerance);
    EXPECT_NEAR(layout.Baseline(), oracle.Baseline(), Tolerance);
    // The oracle's carets count from the line's left end, the layout's from its own origin, so the
    // left edge of the text is taken off.
    const float left = layout.TextRect().Left;
    float sum = 0;
    // The last unit at which the oracle allows a caret. In "Cafe" with a combining accent, unit 4
    // is the accent: grapheme stays 3, and the caret at 4 is expected where the caret at 3 stands.
    int grapheme = 0;
    for (std::size_t k = 0; k <= text.size(); ++k) {
        if (!CharStart(text, k))
            continue;
        // A caret inside a grapheme stands before it.
        if (k == text.size() || oracle.IsCursor(int(k)))
            grapheme = int(k);
        EXPECT_NEAR(layout.CaretX(int(k)) - left, oracle.CaretX(grapheme), Tolerance) << "caret " << k;
        if (k < text.size())
            sum += layout.CharBounds(int(k)).Width();
        // Prefixes end between graphemes; the whole text is as wide as the line.
        if (k == text.size()) {
            EXPECT_NEAR(layout.PrefixWidth(int(k)), oracle.Width(), Tolerance) << "whole";
        } else if (oracle.IsCursor(int(k))) {
            EXPECT_NEAR(layout.PrefixWidth(int(k)), oracle.PrefixWidth(int(k)), Tolerance) << "prefix " << k;
            // In a line of mixed direction a logical prefix may be several boxes on screen. Their
            // widths together must give the same number as the prefix.
            float covered = 0;
            for (const TRectF& r : layout.RegionForRange(0, int(k)))
                covered += r.Width();
            EXPECT_NEAR(covered, oracle.PrefixWidth(int(k)), Tolerance) << "region of the prefix " << k;
        }
    }
    // Units that are second halves of pairs were skipped, so a pair adds its box once. Combining
    // marks were not skipped: their boxes must share the width of their grapheme without counting
    // it twice.
    EXPECT_NEAR(sum, oracle.Width(), Tolerance) << "the characters' boxes fill the line";
}

// One line to lay out. RightToLeft is the base direction of the line, not of its letters, and
// Assembled is the answer expected from IsAssembled().
struct TCase {
    const char* Family;
    const char16_t* Text;
    bool RightToLeft = false;
    bool Assembled = true;
};

const TCase cases[] = {
    {"Liberation Sans", u"A A"},
    {"Liberation Sans", u"T A"},
    {"Liberation Sans", u"AVATAR Type Wave. To, Ya"},
    {"Liberation Sans", u"fi ffi office affluent"},
    {"Liberation Serif", u"fi ffi office affluent, AVA T.A"},
    {"DejaVu Sans", u"fi ffi office affluent, AVA T.A"},
    {"Liberation Mono", u"A A  mono"},
    {"Arial", u"Yo, To. Va"},
    {"Liberation Sans", u"  two  blanks   and trailing  "},
    {"Liberation Serif", u"1\u2019 2, \u2019 (3)", false, false}, // the quote moves the blank after it
    {"Liberation Sans", u" "},
    {"Liberation Sans", u""},
    {"Noto Sans Hebrew", u"  ", false, false}, // its blank is its own, its Latin letters another font's
    {"Noto Sans Hebrew", u"", false, false},
    {"Noto Sans Hebrew", u"Latin letters", false, true},
    {"Liberation Sans", u"Cafe\u0301 au lai\u0308t e\u0301\u0301"},
    {"Liberation Sans", u"\u0391\u03B8\u03AE\u03BD\u03B1 \u039A\u03CC\u03C3\u03BC\u03B5"},
    {"Liberation Sans", u"\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440"},
    {"Liberation Sans", u"3 + 4 = 7, (1990-2024)."},
    {"Liberation Sans", u"co\u00ADop\u00ADer\u00A0ate, A\u00A0A \u2009thin\u2009spaces"},
    {"Liberation Sans", u"Latin and \u041F\u0440\u0438\u0432\u0435\u0442", false, false},
    {"Liberation Sans", u"\u041F\u0440\u0438\u0432\u0435\u0442 and Latin", false, false},
    {"Liberation Sans", u"x\u03B8y in one word", false, false},
    {"Liberation Sans", u"a\u0301 \u0301lone mark", false, false},
    {"Liberation Sans", u"tab\there", false, false},
    {"Liberation Sans", u"math \xD835\xDC00\xD835\xDC01 pair", false, false},
    {"Liberation Sans", u"emoji \xD83D\xDE00 here", false, false},
    {"Liberation Sans", u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", false, false},
    {"Liberation Sans", u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", true, false},
    {"DejaVu Sans", u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645", true, false},
    {"Liberation Sans", u"\u0928\u092E\u0938\u094D\u0924\u0947 \u0926\u0941\u0928\u093F\u092F\u093E", false, false},
    {"Liberation Sans", u"Hello \u05E9\u05DC\u05D5\u05DD 123 world", false, false},
    {"Liberation Sans", u"\u05E9\u05DC\u05D5\u05DD abc 12 \u05E2\u05D5\u05DC\u05DD.", true, false},
    {"Liberation Sans", u"Latin only in a right-to-left line.", true, false},
    {"Noto Sans", u"office\taffluent fit", false, false},
    {"Noto Sans", u"\u05E9\u05DC\u05D5\u05DD office", true, false},
    {"Liberation Sans", u"a\u20DDb c", false, false},
    {"Liberation Sans", u"\u0926\u0941\u0928\u093F\u092F\u093E abc", false, false},
    {"Liberation Sans", u"office \u0926\u0941\u0928\u093F\u092F\u093E \u05E9\u05B8\u05DC\u05D5\u05B9\u05DD", true,
        false},
};

} // namespace

TEST(TextLayout, MatchesPangoOfTheWholeLine)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Family << " '" << drawing::ToUtf8(c.Text, nullptr) << "'");
        // Widens the family name char by char, which is right for ASCII names only.
        TFont font(std::u16string(c.Family, c.Family + std::strlen(c.Family)), 15);
        TTextLayout probe(font, c.Text);
        probe.SetRightToLeft(c.RightToLeft);
        // Checked for the regular style alone; for the bold italic below only the measurements are
        // compared.
        EXPECT_EQ(probe.IsAssembled(), c.Assembled);
        ExpectMatchesPango(font, c.Text, c.RightToLeft);
        TFont bold = font;
        bold.SetStyle({fsBold, fsItalic});
        ExpectMatchesPango(bold, c.Text, c.RightToLeft);
    }
}

namespace {

/// Lines of made-up prose, rich in kerning pairs, ligatures and punctuation next to blanks.
std::vector<std::u16string> Prose(int lines, unsigned seed)
{
    static const char16_t* words[]
        = {u"AVATAR", u"Type", u"Wave", u"To", u"Ya", u"office", u"affluent", u"fjord", u"LT", u"V.", u"Y,",
            u"\"Quote\"", u"(paren)", u"T.", u"A", u"a", u"the", u"of", u"and", u"WAVY", u"Tj", u"ff", u"fi", u"fl",
            u"ffl", u"It's", u"Ry", u"P.", u"F,", u"-", u"\u2014", u"caf\u00E9", u"na\u00EFve", u"1990", u"x\u00B2",
            u"\u00BFQu\u00E9?", u"\u00AB\u00C0\u00BB", u"L'A", u"r.", u"y.", u"w,", u"Kv", u"Ta", u"Te", u"To,"};
    std::vector<std::u16string> out;
    // A small generator of its own makes the same lines from the same seed on every run, so a
    // failure can be repeated. Unsigned arithmetic wraps, as the method needs.
    unsigned state = seed;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the result is taken from
        // bits 16 to 30: a number from 0 to 32767.
        return (state >> 16) & 0x7FFF;
    };
    for (int i = 0; i < lines; ++i) {
        std::u16string line;
        // From 2 to 13 words.
        const unsigned count = 2 + next() % 12;
        for (unsigned w = 0; w < count; ++w) {
            // About one gap in nine gets two blanks, so that words also meet a blank that has
            // another blank beside it.
            if (w > 0)
                line += next() % 9 == 0 ? u"  " : u" ";
            line += words[next() % (sizeof words / sizeof words[0])];
        }
        out.push_back(line);
    }
    return out;
}

} // namespace

TEST(TextLayout, AssembledProseMatchesPango)
{
    // Cold caches: the new words of a line are shaped together and cut apart, and where the cut is not safe
    // (the bold serif kerns against blanks) shaped alone.
    TTextLayout::ClearWordCaches();
    const TFont fonts[] = {{u"Liberation Sans", 13}, {u"Liberation Serif", 17.5f, {fsItalic}}, {u"DejaVu Sans", 11},
        {u"Arial", 24, {fsBold}}, {u"Noto Sans", 12}, {u"Noto Serif", 14, {fsBold, fsItalic}}, {u"DejaVu Serif", 9.5f},
        {u"Liberation Serif", 16, {fsBold}}};
    for (const auto& font : fonts) {
        // The same seed gives each font the same 60 lines. The caches were cleared once, before
        // the first font, so later lines can meet words kept from earlier ones.
        for (const auto& text : Prose(60, 7)) {
            SCOPED_TRACE(drawing::ToUtf8(text, nullptr));
            TTextLayout layout(font, text);
            EXPECT_TRUE(layout.IsAssembled());
            ExpectMatchesPango(font, text);
        }
    }
}

TEST(TextLayout, OrdinaryProseMatchesPangoOfTheWholeRun)
{
    // Each paragraph is one run: its width and where each word starts and ends must be what one layout
    // of the whole run gives, with the words' kerning against each other and their ligatures, cold and
    // from the cache.
    static const char16_t* paragraphs[] = {
        u"Before the meeting, the staff left the office and walked to the coffee shop across the road. After a few "
        u"minutes of waiting, they found a table by the window, where the afternoon light fell softly on the floor.",
        u"It was the first time in years that anyone had offered to pay for everyone. \u201CTake what you like,\u201D "
        u"she said, \u201Cit\u2019s my treat.\u201D Nobody argued; they were too surprised, and the waffles were good.",
        u"Affluent suburbs often differ from their neighbours in traffic, in the efficiency of their services and in "
        u"the fluffy, well-fed look of their dogs. Yet for all that, the fjords of the West stay colder and truer.",
    };
    const char16_t* families[] = {u"Liberation Serif", u"DejaVu Sans"};
    const float sizes[] = {12, 16, 18.667f, 24};
    for (const char16_t* family : families) {
        for (const float size : sizes) {
            // Cleared for each font and size but not between the passes: pass 0 starts with no
            // words kept, and pass 1 finds those that pass 0 left.
            TTextLayout::ClearWordCaches();
            for (int pass = 0; pass < 2; ++pass) {
                for (const char16_t* paragraph : paragraphs) {
                    const std::u16string text = paragraph;
                    const TFont font(family, size);
                    SCOPED_TRACE(testing::Message() << drawing::ToUtf8(family, nullptr) << " " << size << " pass "
                                                    << pass << ": " << drawing::ToUtf8(text, nullptr));
                    TTextLayout layout(font, text);
                    TOracle oracle(font, text, false);
                    EXPECT_TRUE(layout.IsAssembled());
                    EXPECT_NEAR(layout.Width(), oracle.Width(), Tolerance);
                    for (std::size_t k = 0; k <= text.size(); ++k) {
                        // Edges are both ends of the text and both sides of a blank: in "to me"
                        // they are 0, 2, 3 and 5. The test for k == 0 must stay first, as text[k -
                        // 1] would otherwise be read before the start.
                        const bool edge = k == 0 || k == text.size() || text[k] == u' ' || text[k - 1] == u' ';
                        if (!edge)
                            continue;
                        // The texts hold no surrogates or combining marks, so the oracle can be
                        // asked at k itself, without looking for the start of a grapheme.
                        EXPECT_NEAR(layout.CaretX(int(k)), oracle.CaretX(int(k)), Tolerance) << "word edge " << k;
                    }
                }
            }
        }
    }
}

TEST(TextLayout, SameResultFromCachedWords)
{
    const TFont font(u"Liberation Sans", 13);
    const auto lines = Prose(40, 11);
    TTextLayout::ClearWordCaches();
    // The middle of a line often falls inside a word, so these widths also test the positions kept
    // within words, not just the widths of whole words.
    std::vector<float> cold;
    for (const auto& text : lines)
        cold.push_back(TTextLayout(font, text).PrefixWidth(int(text.size()) / 2));
    EXPECT_GT(TTextLayout::CachedWordCount(), 0u);
    // Compared for equality, without the tolerance: a cached word must give the very same floats
    // as the first time.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(TTextLayout(font, lines[i]).PrefixWidth(int(lines[i].size()) / 2), cold[i]);
    TTextLayout::ClearWordCaches();
    EXPECT_EQ(TTextLayout::CachedWordCount(), 0u);
}

TEST(TextLayout, WordsAtTheEdgesOfALineMatchPango)
{
    // Seen first inside a line, with blanks on both sides; then starting or ending a line, where they are
    // made from what was kept (or shaped, where the font kerns against the blank).
    const TFont fonts[] = {{u"Liberation Serif", 16}, {u"Liberation Serif", 16, {fsBold}}, {u"DejaVu Sans", 11}};
    for (const auto& font : fonts) {
        TTextLayout::ClearWordCaches();
        // The x and the y at the ends give all the words between them a blank on both sides. The
        // call to Width() makes sure that the line has been measured before its pieces are.
        TTextLayout(font, u"x Wave Type To, Yo. fjord office y").Width();
        for (const char16_t* text : {u"Wave Type", u"Type To,", u"Yo.", u"fjord", u"office Wave", u"To, Yo. fjord"}) {
            SCOPED_TRACE(drawing::ToUtf8(text, nullptr));
            ExpectMatchesPango(font, text);
        }
    }
}

TEST(TextLayout, SurvivesNulAndLoneSurrogates)
{
    const TFont font(u"Liberation Sans", 13);
    // Built from a list of units because a constructor from a pointer would stop at the NUL. The
    // surrogates stand alone in three ways: a high one before a letter, a low one after a letter,
    // and a high one at the very end, where no unit follows.
    const std::u16string text{u'a', 0, u'b', 0xD800, u'c', 0xDC00, u'd', 0xD800};
    TTextLayout layout(font, text);
    // One replacement character for each bad unit keeps the length at 8, so the carets of the two
    // layouts can be compared index by index.
    const std::u16string shown{u'a', 0xFFFD, u'b', 0xFFFD, u'c', 0xFFFD, u'd', 0xFFFD};
    TTextLayout replaced(font, shown);
    EXPECT_NEAR(layout.Width(), replaced.Width(), Tolerance);
    for (int k = 0; k <= int(text.size()); ++k)
        EXPECT_NEAR(layout.CaretX(k), replaced.CaretX(k), Tolerance) << k;
    // Nothing is checked about the pixels; drawing such a text just has to come to an end.
    TBitmap bitmap(200, 30);
    layout.Draw(bitmap.Canvas());
}

namespace {

/// How many pixels of two bitmaps differ by more than a trace of anti-aliasing.
int DifferentPixels(const TBitmap& a, const TBitmap& b)
{
    // The size is taken from the first bitmap, so the second must be at least as large. Only alpha
    // is compared, which is enough for text on an empty bitmap but would not show a wrong colour.
    int n = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            // The casts come before the subtraction so that the difference can be negative.
            const int d = int(AlphaOf(a.Pixel(x, y))) - int(AlphaOf(b.Pixel(x, y)));
            n += std::abs(d) > 8;
        }
    }
    return n;
}

} // namespace

TEST(TextLayout, DrawsWhatPangoDrawsWhereItMeasured)
{
    const TFont font(u"Liberation Sans", 19);
    struct TDrawCase {
        const char16_t* Text;
        bool RightToLeft;
    };
    const TDrawCase drawCases[] = {
        {u"AVATAR To. Wave fi ffi, T A", false},
        {u"\u05E9\u05DC\u05D5\u05DD abc \u05E2\u05D5\u05DC\u05DD", false},
        {u"\u05E9\u05DC\u05D5\u05DD abc 12 \u05E2\u05D5\u05DC\u05DD.", true},
    };
    for (const auto& dc : drawCases) {
        for (float scale : {1.0f, 2.0f}) {
            // The bitmaps grow with the scale, so the same 400 by 40 units fit at both scales: 800
            // by 80 pixels at scale 2.
            TBitmap mine(int(400 * scale), int(40 * scale));
            TBitmap pango(mine.Width(), mine.Height());
            {
                // The canvas lives in a block of its own, so it is gone before the pixels are
                // compared.
                TCanvas canvas(cairo_create(mine.Surface()), scale);
                cairo_destroy(canvas.Context()); // the canvas keeps its own reference
                TTextLayout layout(font, dc.Text);
                layout.SetRightToLeft(dc.RightToLeft);
                layout.SetHorizontalAlign(dc.RightToLeft ? taTrailing : taLeading); // on the left either way
                // A position between pixels, which the oracle's drawing below must repeat exactly;
                // at scale 2 it is 20.5 pixels.
                layout.SetTopLeft({10.25f, 5});
                layout.Draw(canvas);
            }
            {
                cairo_t* cr = cairo_create(pango.Surface());
                cairo_scale(cr, scale, scale);
                TOracle oracle(font, dc.Text, dc.RightToLeft);
                // Pango puts the top left corner of the layout at the current point, not its
                // baseline, so this matches SetTopLeft. The point is in units before scaling.
                cairo_move_to(cr, 10.25, 5);
                pango_cairo_show_layout(cr, oracle.Layout());
                cairo_destroy(cr);
            }
            // Two empty bitmaps would also be equal, so the first is compared with a blank one to
            // show that text was drawn at all.
            EXPECT_GT(DifferentPixels(mine, TBitmap(mine.Width(), mine.Height())), 100);
            EXPECT_EQ(DifferentPixels(mine, pango), 0) << drawing::ToUtf8(dc.Text, nullptr) << " at scale " << scale;
        }
    }
}

TEST(TextLayout, InkLiesInsideTheMeasuredCharacters)
{
    const TFont font(u"Liberation Sans", 20);
    // Letters with upright stems and room on both sides, so their ink stays within their own
    // advance; a slanted or overhanging letter could reach into its neighbour's box.
    const std::u16string text = u"HIH IHI";
    TTextLayout layout(font, text);
    layout.SetTopLeft({7, 3});
    TBitmap bitmap(200, 40);
    layout.Draw(bitmap.Canvas());
    auto inked = [&](int x) {
        for (int y = 0; y < bitmap.Height(); ++y) {
            if (AlphaOf(bitmap.Pixel(x, y)) > 64)
                return true;
        }
        return false;
    };
    for (int x = 0; x < bitmap.Width(); ++x) {
        if (!inked(x))
            continue;
        bool inside = false;
        for (int k = 0; k < int(text.size()); ++k) {
            const TRectF r = layout.CharBounds(k);
            // Column x covers x to x + 1, and touching the box is enough: with a left edge of 7.4,
            // column 7 counts because 8 is past it. Ink in the box of a blank does not count as
            // inside.
            inside = inside || (text[std::size_t(k)] != u' ' && x + 1 > r.Left && x < r.Right);
        }
        EXPECT_TRUE(inside) << "ink at column " << x;
    }
    // Every letter has ink of its own.
    for (int k = 0; k < int(text.size()); ++k) {
        const TRectF r = layout.CharBounds(k);
        bool any = false;
        // Here only columns wholly within the box are looked at, so a neighbour's ink in a shared
        // column cannot count. For a box from 7.4 to 21.9 these are columns 8 to 20.
        for (int x = int(std::ceil(r.Left)); x < int(r.Right); ++x)
            any = any || inked(x);
        // Tests both ways: letters must have ink and the blank must have none.
        EXPECT_EQ(any, text[std::size_t(k)] != u' ') << k;
    }
}

TEST(TextLayout, HitTestsAndRegionsFollowTheReadingOrder)
{
    const TFont font(u"Liberation Sans", 16);
    TTextLayout latin(font, u"abc def");
    // Moved away from the origin so that there is room on the left: x = 0 is before the text and x
    // = 1000 after it.
    latin.SetTopLeft({100, 10});
    const TRectF c = latin.CharBounds(2);
    // At a fifth of its width the hit is in the leading half of "c", so the caret stays before it;
    // at four fifths it is trailing and the caret moves on to 3.
    EXPECT_EQ(latin.HitTest(c.Left + 0.2f * c.Width()).Offset, 2);
    EXPECT_FALSE(latin.HitTest(c.Left + 0.2f * c.Width()).Trailing);
    const TTextHit late = latin.HitTest(c.Left + 0.8f * c.Width());
    EXPECT_TRUE(late.Trailing);
    EXPECT_EQ(late.CaretOffset, 3);
    // A point beside the line is not a miss: it gives the caret at the nearer end. PositionAtPoint
    // below does miss, with -1, when the point is above the line, whose top is at 10.
    EXPECT_EQ(latin.HitTest(0).CaretOffset, 0);
    EXPECT_EQ(latin.HitTest(1000).CaretOffset, 7);
    EXPECT_EQ(latin.PositionAtPoint({c.Left + 1, 15}), 2);
    EXPECT_EQ(latin.PositionAtPoint({c.Left + 1, 9}), -1);
    EXPECT_EQ(latin.RegionForRange(1, 3).size(), 1u);
    EXPECT_FLOAT_EQ(latin.RangeWidth(0, 7), latin.Width());
    EXPECT_TRUE(latin.RegionForRange(3, 0).empty());

    for (bool rightToLeft : {false, true}) {
        TTextLayout empty(font, u"");
        empty.SetRightToLeft(rightToLeft);
        EXPECT_EQ(empty.Width(), 0);
        // An empty line still has the height of its font, while its width is 0 and an index or a
        // range past its end gives nothing.
        EXPECT_NEAR(empty.Height(), font.Metrics().Height, Tolerance);
        EXPECT_EQ(empty.PrefixWidth(3), 0);
        EXPECT_EQ(empty.HitTest(5).CaretOffset, 0);
        EXPECT_TRUE(empty.RegionForRange(0, 1).empty());
    }

    // In a right-to-left word the first character is at the right, and its trailing half is its left.
    TTextLayout hebrew(font, u"\u05D0\u05D1\u05D2");
    const TRectF first = hebrew.CharBounds(0);
    EXPECT_NEAR(first.Right, hebrew.TextRect().Right, Tolerance);
    EXPECT_TRUE(hebrew.HasRightToLeft());
    const TTextHit left = hebrew.HitTest(first.Left + 0.2f * first.Width());
    EXPECT_EQ(left.Offset, 0);
    EXPECT_TRUE(left.Trailing);
    EXPECT_EQ(left.CaretOffset, 1);

    // "abc" and the Hebrew word are one range in logical order but two boxes on screen.
    TTextLayout mixed(font, u"abc \u05D0\u05D1\u05D2 def");
    // The second argument is a length: units 2 to 5 are "c", the blank and the first two Hebrew
    // letters. Those two stand at the right of their word, and the third letter, outside the
    // range, stands to their left. It makes the gap between the two boxes.
    const auto boxes = mixed.RegionForRange(2, 4);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_LT(boxes[0].Right, boxes[1].Left);
    EXPECT_NEAR(mixed.RangeWidth(2, 4), boxes[0].Width() + boxes[1].Width(), 1e-4);
}

TEST(TextLayout, AlignsInItsBoxAndDrawsUnderlines)
{
    TFont font(u"Liberation Sans", 20);
    TTextLayout layout(font, u"Hi");
    layout.SetTopLeft({10, 0});
    // The box now reaches from 10 to 210, which gives the right edge of 210 and the centre of 110
    // expected below.
    layout.SetMaxSize({200, 30});
    EXPECT_FLOAT_EQ(layout.TextRect().Left, 10);
    layout.SetHorizontalAlign(taTrailing);
    EXPECT_NEAR(layout.TextRect().Right, 210, 1e-3);
    layout.SetHorizontalAlign(taCenter);
    EXPECT_NEAR(layout.TextRect().Center().X, 110, 1e-3);
    layout.SetHorizontalAlign(taLeading);
    layout.SetRightToLeft(true);
    EXPECT_NEAR(layout.TextRect().Right, 210, 1e-3) << "leading is right in a right-to-left line";

    // The constructor brings a size out of range to the nearer limit, even a negative one.
    EXPECT_EQ(TFont(u"Liberation Sans", 1e9f).Size(), TFont::MaxSize);
    EXPECT_EQ(TFont(u"Liberation Sans", -3).Size(), TFont::MinSize);

    const TFontMetrics& m = font.Metrics();
    EXPECT_GT(m.Ascent, 0);
    EXPECT_GT(m.Descent, 0);
    EXPECT_NEAR(m.Ascent + m.Descent, m.Height, 1e-4);
    // Line positions count upwards from the baseline: an underline below it is negative, a
    // strikeout above it positive.
    EXPECT_LT(m.UnderlinePosition, 0);
    EXPECT_GT(m.StrikeoutPosition, 0);
    EXPECT_GT(m.AverageCharWidth, 0);
    EXPECT_GE(m.LineSpacing, m.Height);

    auto inkBelowBaseline = [](const TFont& f) {
        // The letter o has no descender, so without an underline the row looked at is empty.
        TTextLayout line(f, u"ooo");
        TBitmap b(80, 40);
        line.Draw(b.Canvas());
        // Taking off the negative position moves down from the baseline to the top of the
        // underline, and half the thickness then reaches its middle. With a baseline of 18, a
        // position of -2 and a thickness of 1 this gives 20.5, so row 20.
        const int y = int(line.Baseline() - f.Metrics().UnderlinePosition + f.Metrics().UnderlineThickness / 2);
        int ink = 0;
        for (int x = 0; x < 80; ++x)
            ink += AlphaOf(b.Pixel(x, y)) > 128;
        return ink;
    };
    EXPECT_EQ(inkBelowBaseline(font), 0);
    font.SetStyle({fsUnderline});
    EXPECT_GT(inkBelowBaseline(font), 20);
}

TEST(TextLayout, LongLinesStopAtTheLargestWidthInsteadOfOverflowing)
{
    const TFont font(u"Liberation Sans", 1000);
    std::u16string text;
    for (int i = 0; i < 800; ++i)
        text += u"WWW ";
    TTextLayout layout(font, text);
    EXPECT_TRUE(layout.IsAssembled());
    float previous = 0;
    // An overflow would show as a prefix that is shorter than the one before it, or negative.
    // Equal widths are allowed, because prefixes past the largest width all stop at the same
    // value.
    for (int k = 0; k <= int(text.size()); k += 100) {
        const float w = layout.PrefixWidth(k);
        EXPECT_GE(w, previous) << k;
        previous = w;
    }
    // Pango counts in 32-bit integers of 1/1024, which end at 2^31 / 1024 = 2097152. The two
    // bounds enclose that value: the line has to reach the limit, not stop well short of it.
    EXPECT_GT(layout.Width(), 2e6f);
    EXPECT_LT(layout.Width(), 2.2e6f);
}

TEST(TextLayout, PiecesReadFromALongerLineMeasureAsTheirOwnLayouts)
{
    // A piece that starts at the line's start, at a blank or after one, and ends at the line's end or after
    // a blank measures from the longer line exactly as a layout of its own; other pieces are not answered.
    const TFont fonts[] = {{u"Liberation Serif", 16}, {u"Liberation Serif", 16, {fsBold}}, {u"DejaVu Sans", 11}};
    for (const auto& font : fonts) {
        TTextLayout::ClearWordCaches();
        std::u16string text;
        for (const auto& line : Prose(12, 5))
            text += line + u" ";
        const TTextLayout whole(font, text);
        ASSERT_TRUE(whole.IsAssembled());
        const int n = int(text.size());
        int answered = 0;
        int cuts = 0;
        for (int start = 0; start < n; ++start) {
            const bool startCut
                = start == 0 || text[std::size_t(start)] == u' ' || text[std::size_t(start) - 1] == u' ';
            // Starts inside a word must be refused. There are many of them, so just those at
            // multiples of 7 are tried.
            if (!startCut && start % 7 != 0)
                continue;
            for (const int end : {start + 1, start + 20, start + 45, n}) {
                // A length, not an end, cut off at the end of the text. It is at least 1, so the
                // unit before the piece's end can be read.
                int bound = std::min(end, n) - start;
                // Most of the ends above fall inside words. For every third start the piece is
                // stretched until it ends after a blank or with the text, so that enough pieces
                // can be answered: in "ab cd " a piece of 2 from 0 grows to 3.
                if (start % 3 == 0) {
                    while (start + bound < n && text[std::size_t(start + bound) - 1] != u' ')
                        ++bound;
                }
                const bool endCut = start + bound == n || text[std::size_t(start + bound) - 1] == u' ';
                const TTextLayout own(font, UnicodeView(text).substr(std::size_t(start), std::size_t(bound)));
                for (int length = 0; length <= bound; ++length) {
                    // Asks the long line for the width of the first `length` units of the piece,
                    // as if the piece were a line by itself.
                    const std::optional<float> piece = whole.PieceWidth(start, bound, length);
                    SCOPED_TRACE(testing::Message() << "piece " << start << "+" << bound << " length " << length);
                    if (!startCut || !endCut) {
                        // A piece with a bad cut may still answer 0 for no characters at all, so
                        // length 0 is let through.
                        EXPECT_FALSE(piece && length > 0);
                    }
                    if (piece) {
                        // Equality without tolerance: reading from the longer line must give the
                        // same float as a layout of the piece alone.
                        EXPECT_EQ(*piece, length == 0 ? 0.f : own.RangeWidth(0, length));
                    }
                }
                cuts += startCut && endCut;
                // A piece with good cuts may still go unanswered, and the checks above would then
                // pass without comparing anything. Hence the count, which must come to more than
                // half of such pieces.
                answered += startCut && endCut && whole.PieceWidth(start, bound, bound).has_value();
            }
        }
        // Only words that kern against the blank before them, or hold a ligature, need a layout of their own.
        EXPECT_GT(answered, cuts / 2);
    }
}
