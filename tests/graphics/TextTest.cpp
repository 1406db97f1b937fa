// Text through the graphic interface on a framework canvas: layouts and metrics of the wrapper, prefix
// sizes, glyph edges, carets, fitting and plain and justified output checked on pixels.

#include "GraphicsFixture.h"

#include "foundation/fmxQXUni.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwFontCoverage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace folian;
using namespace folian::testing;

namespace {

using TextTest = GraphicsTest;

/// The per-unit edges of a text on the wrapper.
struct TEdges {
    // Left edges, right edges and advance widths, with one entry per UTF-16 unit. The edges are in
    // logical order, so in right-to-left text a later unit has smaller values.
    std::vector<float> L, R, DX;
};

TEdges EdgesOf(TQXFMXGraphicInterface& gi, TQXFMXCanvas* qx, const std::u16string& s, int spaces = 0, float extra = 0)
{
    auto data = gi.GetGlyphDX(qx, P(s), L(s), spaces, extra, false, false, true, true, -1, -1);
    // The arrays are copied out, so the result stays valid after the glyph data is released.
    return {data->PXL, data->PXR, data->PDX};
}

std::vector<float> CaretsOf(
    TQXFMXGraphicInterface& gi, TQXFMXCanvas* qx, const std::u16string& s, int spaces = 0, float extra = 0)
{
    // Length + 1 carets are expected. The extra entry and the mark -99 let a test see whether
    // anything was written behind them.
    std::vector<float> pcp(s.size() + 2, -99);
    EXPECT_TRUE(gi.GetCaretPositions(qx, P(s), L(s), spaces, extra, false, false, pcp.data(), -1, -1));
    return pcp;
}

} // namespace

TEST_F(TextTest, CourierBecomesCourierNewOnFirstMeasurement)
{
    Canvas().Font().SetFamily(u"courier");
    // Measuring is what changes the font here: the family is replaced on the canvas itself, and
    // the check below sees the new name there. The second half makes sure that a font already
    // named so is left as it is.
    GI.TextWidth(QX.get(), u"x", false, false);
    EXPECT_EQ(Canvas().Font().Family(), u"Courier New");
    Canvas().Font().SetFamily(u"Courier New");
    GI.TextWidth(QX.get(), u"x", false, false);
    EXPECT_EQ(Canvas().Font().Family(), u"Courier New");
}

TEST_F(TextTest, SizesOfWholeTextsAndPrefixes)
{
    // An empty text has no width but still the height of a line, which an empty paragraph needs.
    const fw::TSizeF empty = QX->GetTextSize(u"", nullptr);
    EXPECT_EQ(empty.Width, 0);
    EXPECT_GT(empty.Height, 10);

    const std::u16string s = u"abcde";
    fw::TTextLayout reference(Canvas().Font(), s);
    TQXTextDrawInfo layout = GI.TextInit(QX.get(), P(s), 5, false, false, 0, 0);
    const fw::TTextLayout* kept = layout.get();
    // The layout holds all five units, so a prefix of three can be measured on it. The layout
    // pointer must not change, as rebuilding it for each prefix would make measuring slow.
    const fw::TSizeF three = GI.TextSizeBasic(QX.get(), P(s), 3, false, layout);
    EXPECT_EQ(layout.get(), kept);
    EXPECT_NEAR(three.Width, reference.PrefixWidth(3), 0.01);

    TQXTextDrawInfo shorter = GI.TextInit(QX.get(), P(s), 2, false, false, 0, 0);
    // This layout holds two units and is asked for three, so it is made anew with exactly the
    // prefix.
    const fw::TSizeF grown = GI.TextSizeBasic(QX.get(), P(s), 3, false, shorter);
    EXPECT_EQ(shorter->Text(), u"abc");
    EXPECT_NEAR(grown.Width, three.Width, 0.01);
    GI.TextDone(QX.get(), layout);
    EXPECT_EQ(layout, nullptr);
    // A text without units gets no layout, so callers have to cope with null.
    EXPECT_EQ(GI.TextInit(QX.get(), P(s), 0, false, false, 0, 0), nullptr);

    // Starting from a null layout is allowed too: nothing is needed for length 0, and for length 5
    // the width is that of the whole text.
    TQXTextDrawInfo none;
    EXPECT_EQ(GI.TextSizeBasic(QX.get(), P(s), 0, false, none).Width, 0);
    EXPECT_NEAR(GI.TextSizeBasic(QX.get(), P(s), 5, false, none).Width, reference.Width(), 0.01);
}

TEST_F(TextTest, SplitPrefixIsMeasuredOnALayoutOfItsOwn)
{
    // "ab" then Hebrew: the prefix "ab" + one Hebrew letter is split when laid out in the whole line.
    const std::u16string s = u"ab \u05D0\u05D1\u05D2 cd";
    TQXTextDrawInfo layout = GI.TextInit(QX.get(), P(s), L(s), false, false, 0, 0);
    // Units 0 to 3 are "ab", the blank and the first Hebrew letter. In the whole line that letter
    // stands to the right of the other two, so the width of the prefix cannot be read off as one
    // stretch. The layout is replaced by one of the prefix alone, and the second call below
    // measures on that.
    GI.TextSizeBasic(QX.get(), P(s), 4, false, layout);
    fw::TTextLayout alone(Canvas().Font(), s.substr(0, 4));
    EXPECT_EQ(layout->Text(), s.substr(0, 4));
    EXPECT_NEAR(GI.TextSizeBasic(QX.get(), P(s), 4, false, layout).Width, alone.Width(), 0.01);
}

TEST_F(TextTest, MetricsOfTheWrapper)
{
    auto plain = fw::Make<TQXFMXCanvas>(&Canvas(), fw::claBlack);
    // The thickness of the underline grows with the font size: 1 at size 12 and 3 at size 38.
    for (auto [size, underline] : {std::pair{12.0f, 1.0f}, {38.0f, 3.0f}}) {
        Canvas().Font().SetSize(size);
        TQXFMXOutlineTextmetric otm;
        plain->GetOutlineTextMetrics(otm, nullptr);
        const TQXFMXTextMetric& tm = otm.otmTextMetrics;
        EXPECT_NEAR(tm.tmAscent + tm.tmDescent, tm.tmHeight, 0.001);
        EXPECT_FLOAT_EQ(otm.otmptSubscriptSize.Y, size * 2 / 3);
        EXPECT_FLOAT_EQ(otm.otmptSuperscriptOffset.Y, tm.tmHeight * 0.75f);
        // The outline record counts the descent as negative, the plain text metrics as positive.
        // The underline position is negative as well and lies half a thickness below the baseline,
        // for example -1.5 at a thickness of 3.
        EXPECT_FLOAT_EQ(otm.otmDescent, -tm.tmDescent);
        EXPECT_FLOAT_EQ(otm.otmsUnderscoreSize, underline);
        EXPECT_FLOAT_EQ(otm.otmsUnderscorePosition, -underline / 2);
    }
    // Without a buffer the call only tells how large the record is, so a caller can allocate it
    // first.
    EXPECT_EQ(GI.GetOutlineTextMetrics(QX.get(), 0, nullptr, nullptr), sizeof(TQXFMXOutlineTextmetric));
    TQXFMXTextMetric tm;
    EXPECT_TRUE(GI.GetTextMetrics(QX.get(), tm, nullptr));
    EXPECT_GT(tm.tmAscent, tm.tmDescent);
}

TEST_F(TextTest, SaveStatesMustBalance)
{
    QX->SaveState();
    QX->SaveState();
    QX->RestoreState();
    QX->RestoreState();
    // Two saves allow two restores; the third has no state to go back to and must throw rather
    // than do nothing.
    EXPECT_THROW(QX->RestoreState(), EFolianError);
}

TEST_F(TextTest, GlyphEdgesPerCodeUnit)
{
    const std::u16string s = u"a\U0001F600b";
    const TEdges e = EdgesOf(GI, QX.get(), s);
    ASSERT_EQ(e.DX.size(), 4u);
    // The emoji takes units 1 and 2. Its whole advance sits on the first; the second is an empty
    // box at the right edge, so sums over the units stay correct and b starts where the emoji
    // ends.
    EXPECT_GT(e.DX[1], 0);
    EXPECT_EQ(e.DX[2], 0);
    EXPECT_EQ(e.L[2], e.R[1]);
    EXPECT_EQ(e.R[2], e.R[1]);
    EXPECT_NEAR(e.L[3], e.R[1], 0.01);

    EXPECT_TRUE(GI.GetGlyphDX(QX.get(), P(s), 0, 0, 0, false, false, true, true, -1, -1)->PDX.empty());
}

TEST_F(TextTest, CaretsFollowTheReadingDirection)
{
    const std::u16string abc = u"abc";
    const TEdges e = EdgesOf(GI, QX.get(), abc);
    const std::vector<float> carets = CaretsOf(GI, QX.get(), abc);
    // In left-to-right text caret 0 is the left edge of the first unit, and caret i is the right
    // edge of unit i - 1.
    EXPECT_EQ(carets[0], e.L[0]);
    EXPECT_EQ(carets[1], e.R[0]);
    EXPECT_EQ(carets[2], e.R[1]);
    EXPECT_EQ(carets[3], e.R[2]);
    EXPECT_EQ(carets[4], -99); // beyond length + 1: untouched

    std::vector<float> empty(3, -99);
    GI.GetCaretPositions(QX.get(), P(abc), 0, 0, 0, false, false, empty.data(), -1, -1);
    // A text without units still has one caret position, at 0, and nothing beyond it may be
    // written.
    EXPECT_EQ(empty, (std::vector<float>{0, -99, -99}));

    // A Hebrew run starts at its right edge and moves left.
    const std::u16string hebrew = u"\u05E9\u05DC\u05D5\u05DD";
    const TEdges h = EdgesOf(GI, QX.get(), hebrew);
    const std::vector<float> rtl = CaretsOf(GI, QX.get(), hebrew);
    EXPECT_EQ(rtl[0], h.R[0]);
    EXPECT_EQ(rtl[1], h.L[0]);
    // Four letters have five carets, and each one must lie to the left of the one before.
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(rtl[std::size_t(i)], rtl[std::size_t(i) + 1]);

    // The second unit of a pair repeats the caret after the pair; a neutral character takes the direction of
    // its neighbours.
    const std::u16string pair = u"a\U0001F600 b";
    const std::vector<float> pc = CaretsOf(GI, QX.get(), pair);
    EXPECT_EQ(pc[2], pc[3]);
    EXPECT_LT(pc[3], pc[4]);
    const std::u16string neutral = u"1";
    // The digit has no strong neighbour that could give it a direction, so the reading direction
    // of the canvas decides and the first caret is at its right edge.
    QX->SetTextAlignOptions({qxtaoRTLReading});
    const TEdges n = EdgesOf(GI, QX.get(), neutral);
    EXPECT_EQ(CaretsOf(GI, QX.get(), neutral)[0], n.R[0]);
}

TEST_F(TextTest, InvisibleCharactersAreTakenOutOfWidthsAndCarets)
{
    const std::u16string plain = u"abcd";
    const std::u16string soft = u"ab\u00ADcd";
    const float shy = GI.GetSHRWidth(QX.get());
    TQXTextDrawInfo none;
    const float raw = GI.TextSizeBasic(QX.get(), P(soft), L(soft), false, none).Width;
    // The flag before the layout argument decides: with false the width of the soft hyphen is
    // taken out, with true the raw width comes back.
    EXPECT_NEAR(GI.TextSize(QX.get(), P(soft), L(soft), false, false, none).Width, raw - shy, 0.001);
    EXPECT_NEAR(GI.TextSize(QX.get(), P(soft), L(soft), false, true, none).Width, raw, 0.001);

    // The record measures each kind once.
    TQXStringAdjRecord rec;
    // Two soft hyphens take off twice the width, but the record stores the width of one for later
    // use. The text has no zero-width space, so that field still has its -1 for "not measured".
    EXPECT_NEAR(GI.GetTextWidthAdjustingDeltaEx(QX.get(), P(u"\u00AD\u00AD"), 2, rec), -2 * shy, 0.001);
    EXPECT_EQ(rec.SHRWidth, shy);
    EXPECT_EQ(rec.ZWSWidth, -1);

    // Zero-width space and word joiner count as nothing while the display switch is on.
    ASSERT_TRUE(QXVista);
    EXPECT_EQ(GI.GetTextWidthAdjustingDelta(QX.get(), P(u"a\u200Bb\u2060"), 4), 0);
    float coords[3] = {5, 7, 9};
    // The joiner's box runs from 5 to 7, so its width of 2 is taken out: its own edge falls back
    // to 5 and the next one from 9 to 7.
    TQXGraphicInterface::AdjustCoordArray(u"a\u2060b", 3, coords);
    EXPECT_EQ(coords[1], 5);
    EXPECT_EQ(coords[2], 7);

    const std::vector<float> withSoft = CaretsOf(GI, QX.get(), soft);
    const std::vector<float> without = CaretsOf(GI, QX.get(), plain);
    // Caret 2 is before the soft hyphen and caret 3 behind it; with its width gone they coincide.
    // The last carets, 5 with the hyphen and 4 without, must meet as well.
    EXPECT_NEAR(withSoft[3], withSoft[2], 0.01);
    EXPECT_NEAR(withSoft[5], without[4], 0.05);
}

TEST_F(TextTest, FittingCountsTheUnitsThatFit)
{
    int fit = -1;
    fw::TSizeF size{9, 9};
    // The values -1 and 9 put in beforehand show that both results are set for an empty text and
    // not just left alone.
    GI.GetTextExtentExPoint(QX.get(), u"", 0, 100, false, false, nullptr, fit, size);
    EXPECT_EQ(fit, 0);
    EXPECT_EQ(size, (fw::TSizeF{0, 0}));
    GI.MaxFit(QX.get(), u"", 0, 100, false, false, fit, size);
    EXPECT_EQ(fit, 0);

    const std::u16string s = u"abcdef";
    const TEdges e = EdgesOf(GI, QX.get(), s);
    GI.MaxFit(QX.get(), P(s), L(s), e.R[2] + 0.2f, false, false, fit, size);
    EXPECT_EQ(fit, 3);
    // The width handed back is that of the whole text, not of the three units that fit.
    EXPECT_NEAR(size.Width, e.R[5], 0.01);

    // A character fits only whole, however much of it the width would hold.
    const std::u16string pair = u"a😀b";
    const TEdges pe = EdgesOf(GI, QX.get(), pair);
    struct Case {
        const std::u16string& Text;
        float MaxExtent;
        int Fit;
    };
    const Case cases[] = {
        {s, e.L[3] + 0.8f * e.DX[3], 3},
        {s, e.R[3], 4},
        {s, 1000, 6},
        {s, 0.5f * e.DX[0], 0},
        {s, -5, 0},
        {pair, pe.R[1] - 0.1f, 1}, // never inside the pair
        {pair, pe.R[1], 3},
    };
    for (const Case& c : cases) {
        GI.GetTextExtentExPoint(QX.get(), P(c.Text), L(c.Text), c.MaxExtent, false, false, nullptr, fit, size);
        EXPECT_EQ(fit, c.Fit) << c.MaxExtent;
    }
}

TEST_F(TextTest, TextOutDrawsInTheFontColourAndKeepsTheFill)
{
    GI.SetBrush(QX.get(), 0xFF00FF00, 255);
    GI.SetFontColor(QX.get(), 0xFFFF0000);
    GI.TextOut(QX.get(), 0, 0, 0, 10, P(u"H"), 1, false, nullptr);
    // Text is drawn in red while the brush is green. The fill of the canvas must be green and
    // solid again afterwards, or later shapes would be filled in the text colour.
    EXPECT_EQ(Canvas().Fill().Color, 0xFF00FF00u);
    EXPECT_EQ(Canvas().Fill().Kind, fw::bkSolid);
    bool red = false;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x)
            red = red || Bitmap.Pixel(x, y) == 0xFFFF0000;
    EXPECT_TRUE(red);
    EXPECT_EQ(Bitmap.Pixel(15, 2), fw::claWhite); // no background with a zero width

    GI.TextOut(QX.get(), 100, 0, 50, 40, P(u"H"), 1, false, nullptr);
    // With a width of 50 and a height of 40 the background is filled first with the brush. The
    // probe is near its lower right corner, well away from the letter.
    EXPECT_EQ(Bitmap.Pixel(148, 38), 0xFF00FF00u);
}

TEST_F(TextTest, TextDrawnAgainShowsItsOwnFontColourAndPlace)
{
    // Each case differs from the one before it in one thing only; drawn again after all the others, twice
    // (a text is kept from its second drawing on), each must show the pixels it showed the first time.
    struct TCase {
        fw::TFont Font;
        std::u16string Text;
        bool RightToLeft = false;
        fw::TAlphaColor Color = fw::claBlack;
        float X = 5;
    };
    const TCase cases[] = {
        {fw::TFont(u"DejaVu Sans", 20), u"Hwy"},
        {fw::TFont(u"DejaVu Sans", 24), u"Hwy"},
        {fw::TFont(u"DejaVu Sans", 24, {fw::fsBold}), u"Hwy"},
        {fw::TFont(u"DejaVu Sans", 24, {fw::fsBold, fw::fsUnderline}), u"Hwy"},
        {fw::TFont(u"DejaVu Serif", 24, {fw::fsBold, fw::fsUnderline}), u"Hwy"},
        {fw::TFont(u"DejaVu Serif", 24, {fw::fsBold, fw::fsUnderline}), u"Hwy!"},
        {fw::TFont(u"DejaVu Serif", 24, {fw::fsBold, fw::fsUnderline}), u"Hwy!", true},
        {fw::TFont(u"DejaVu Serif", 24, {fw::fsBold, fw::fsUnderline}), u"Hwy!", true, 0xFFFF0000},
        {fw::TFont(u"DejaVu Serif", 24, {fw::fsBold, fw::fsUnderline}), u"Hwy!", true, 0xFFFF0000, 40},
    };
    // Sets font, reading direction, colour and position on each call, so nothing carries over from
    // the case drawn before and a difference can only come from text that was kept.
    const auto draw = [&](const TCase& c) {
        Bitmap.Clear(fw::claWhite);
        Canvas().Font() = c.Font;
        QX->SetTextAlignOptions(c.RightToLeft ? TQXTextAlignOptions{qxtaoRTLReading} : TQXTextAlignOptions{});
        GI.SetFontColor(QX.get(), c.Color);
        GI.TextOut(QX.get(), c.X, 0, 0, 0, P(c.Text), L(c.Text), false, nullptr);
        std::vector<fw::TAlphaColor> pixels;
        for (int y = 0; y < Bitmap.Height(); ++y)
            for (int x = 0; x < Bitmap.Width(); ++x)
                pixels.push_back(Bitmap.Pixel(x, y));
        return pixels;
    };
    std::vector<std::vector<fw::TAlphaColor>> first;
    for (const TCase& c : cases)
        first.push_back(draw(c));
    for (std::size_t i = 1; i < first.size(); ++i)
        EXPECT_NE(first[i], first[i - 1]) << "case " << i << " shows no difference";
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = std::size(cases); i-- > 0;)
            EXPECT_EQ(draw(cases[i]), first[i]) << "case " << i << " in round " << round;
}

TEST_F(TextTest, SymbolFontsThatTheMachineLacksShowTheCharactersOfTheirGlyphs)
{
    // No font named so is installed: the private-use codes of the symbol fonts would come out as boxes.
    struct TCase {
        const char16_t* Family;
        std::u16string Text;
        std::u16string Shown;
    };
    const TCase cases[] = {
        {u"Symbol", u"\uF0B7", u"\u2022"},
        {u"symbol", u"a\uF0B7 \uF061", u"a\u2022 \u03B1"},
        {u"Wingdings", u"\uF0A7\uF0FC", u"\u25AA\u2713"},
        // A glyph beyond the BMP would change the offsets of the text; the font's own code stays.
        {u"Wingdings", u"\uF021", u"\uF021"},
        {u"DejaVu Sans", u"\uF0B7", u"\uF0B7"},
    };
    const auto pixels = [&](const std::u16string& text) {
        Bitmap.Clear(fw::claWhite);
        GI.TextOut(QX.get(), 5, 0, 0, 0, P(text), L(text), false, nullptr);
        std::vector<fw::TAlphaColor> all;
        for (int y = 0; y < Bitmap.Height(); ++y)
            for (int x = 0; x < Bitmap.Width(); ++x)
                all.push_back(Bitmap.Pixel(x, y));
        return all;
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(fw::UnicodeToUtf8(c.Family));
        Canvas().Font() = fw::TFont(c.Family, 20);
        // The test means something only while the font in use has no glyph for this code; on a
        // machine that has one the test stops here.
        ASSERT_FALSE(fw::FaceHasGlyph(Canvas().Font(), 0xF0B7));
        // Each code is replaced by a single UTF-16 unit, so the text keeps its length, and carets
        // and selections computed on the stored text still fit what is shown.
        EXPECT_EQ(QX->CreateTextLayout(c.Text, 0, 0, true)->Text(), c.Shown);
        EXPECT_NEAR(GI.TextWidth(QX.get(), c.Text, false, false), GI.TextWidth(QX.get(), c.Shown, false, false), 0.01);
        // Drawn twice: a text drawn again is kept.
        for (int round = 0; round < 2; ++round)
            EXPECT_EQ(pixels(c.Text), pixels(c.Shown));
    }
}

TEST_F(TextTest, JustifiedTextMovesWordsAndCaretsAlike)
{
    const std::u16string s = u"ab cd";
    fw::TBitmap plain(200, 60);
    plain.Clear(fw::claWhite);
    plain.Canvas().Font() = Canvas().Font();
    {
        // The reference is drawn with no extra width on a bitmap of its own, in the same font and
        // at the same place.
        auto qx = GI.InitDrawing(&plain.Canvas(), true);
        GI.TextOutWithDX(qx.get(), 5, 5, 0, 0, P(s), L(s), 1, 0, false, nullptr);
        GI.DoneDrawing(std::move(qx), true);
    }
    // The glyph data must come from the same blank count and extra width as the drawing call,
    // since the positions are taken from it.
    auto data = GI.GetGlyphDX(QX.get(), P(s), L(s), 1, 10, false, false, true, true, -1, -1);
    GI.TextOutWithDX(QX.get(), 5, 5, 0, 0, P(s), L(s), 1, 10, false, data.get());

    const TEdges e = EdgesOf(GI, QX.get(), s);
    // The end of the blank is rounded down and the start of "cd" up, so a pixel column that both
    // share is left out of the comparison.
    const int spaceEnd = int(std::floor(5 + e.R[2]));
    const int cdStart = int(std::ceil(5 + e.L[3]));
    int differing = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < spaceEnd; ++x)
            differing += plain.Pixel(x, y) != Bitmap.Pixel(x, y);
        // The second word must reappear pixel for pixel 10 to the right. The limit keeps x + 10
        // inside the width of 200.
        for (int x = cdStart; x + 10 < 200; ++x)
            differing += plain.Pixel(x, y) != Bitmap.Pixel(x + 10, y);
    }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(InkIn(cdStart + 10, cdStart + 20));
    // The widened gap must be empty. It is checked up to 2 pixels before the word, because
    // smoothed edges may reach a little beyond the box of the letter.
    EXPECT_FALSE(InkIn(spaceEnd, cdStart + 8));

    // Edges and carets of the widened text agree with where the words were drawn.
    EXPECT_NEAR(data->PXL[3], e.L[3] + 10, 0.01);
    EXPECT_NEAR(data->PXR[4], e.R[4] + 10, 0.01);
    const std::vector<float> carets = CaretsOf(GI, QX.get(), s, 1, 10);
    const std::vector<float> unwidened = CaretsOf(GI, QX.get(), s);
    // Caret 2 is before the blank and does not move. Caret 3 is behind it and, like the last one,
    // moves by the full 10.
    EXPECT_NEAR(carets[2], unwidened[2], 0.01);
    EXPECT_NEAR(carets[3], unwidened[3] + 10, 0.01);
    EXPECT_NEAR(carets[5], unwidened[5] + 10, 0.01);
}

TEST_F(TextTest, JustifiedEdgesAreThoseOfWordsMeasuredAlone)
{
    // Simple prose, kerning pairs (against blanks too, in a face that has such pairs), and a run with a
    // right-to-left word that Pango lays out whole.
    for (const char16_t* family : {u"DejaVu Sans", u"Liberation Serif"})
        for (const std::u16string s : {u"ab cd efg", u"AV To Wa.", u"A Y T A. T", u"ab \u05E9\u05DC\u05D5\u05DD cd"}) {
            Canvas().Font().SetFamily(family);
            SCOPED_TRACE(std::string(s.begin(), s.end()));
            // All blanks are widened, so the extra 12 is spread between the words and must not
            // change anything within them.
            const int spaces = int(std::count(s.begin(), s.end(), u' '));
            const TEdges widened = EdgesOf(GI, QX.get(), s, spaces, 12);
            int first = 0;
            // The loop goes one step past the last unit, so the end of the text closes the final
            // word just as a blank would. In "ab cd efg" the words start at 0, 3 and 6.
            for (int i = 0; i <= L(s); ++i) {
                if (i < L(s) && s[std::size_t(i)] != u' ')
                    continue;
                const TEdges word = EdgesOf(GI, QX.get(), s.substr(std::size_t(first), std::size_t(i - first)));
                for (std::size_t k = 0; k < word.L.size(); ++k) {
                    const std::size_t at = std::size_t(first) + k;
                    EXPECT_NEAR(widened.DX[at], word.DX[k], 0.001) << at;
                    // Edges are compared relative to the start of the word, since the word alone
                    // begins at 0 while in the line it is shifted by everything before it.
                    EXPECT_NEAR(widened.R[at] - widened.L[std::size_t(first)], word.R[k] - word.L[0], 0.001) << at;
                }
                first = i + 1;
            }
        }
}

TEST_F(TextTest, TextOutRefScalesReferencePositions)
{
    /// Reports a doubled resolution for one canvas and keeps the glyph data it is asked to draw.
    class TScaled : public TQXFMXGraphicInterface {
    public:
        // The screen canvas reports 192 and the reference 96, so positions measured on the
        // reference have to be doubled.
        float GetFontPixelsPerInch(TQXFMXCanvas* c) override { return c == Screen ? 192 : 96; }
        void TextOutWithDX(TQXFMXCanvas*, float, float, float, float, const char16_t*, int, int, float, bool,
            const TCustomQXGlyphDXData* data) override
        {
            // The arrays are copied because the data belongs to the caller and may be gone once
            // the call returns.
            Drawn = {data->PXL, data->PXR, data->PDX};
        }
        TQXFMXCanvas* Screen = nullptr;
        TEdges Drawn;
    } gi;
    fw::TBitmap reference(10, 10);
    reference.Canvas().Font() = Canvas().Font();
    auto ref = gi.InitDrawing(&reference.Canvas(), true);
    gi.Screen = QX.get();
    const std::u16string s = u"abc";
    const TEdges e = EdgesOf(gi, ref.get(), s);
    gi.TextOutRef(QX.get(), ref.get(), 0, 0, 0, 0, P(s), L(s), false, false, false, -1, -1);
    ASSERT_EQ(gi.Drawn.L.size(), 3u);
    float sum = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(gi.Drawn.L[i], e.L[i] * 2);
        sum += gi.Drawn.DX[i];
    }
    // The advances are compared by their sum and not one by one; the edges above are the values
    // that must scale exactly.
    EXPECT_NEAR(sum, (e.DX[0] + e.DX[1] + e.DX[2]) * 2, 0.001);
    gi.DoneDrawing(std::move(ref), true);
}

TEST_F(TextTest, CopyCanvasFontIsUndone)
{
    fw::TBitmap other(10, 10);
    other.Canvas().Font() = fw::TFont(u"Liberation Serif", 9, {fw::fsBold});
    auto source = GI.InitDrawing(&other.Canvas(), true);
    // The reading direction is set on the source so that the test shows it is copied along with
    // the font.
    GI.SetTextAlign(source.get(), {qxtaoRTLReading});
    TQXCanvasStoreFontParams saved;
    GI.CopyCanvasFont(source.get(), QX.get(), saved);
    EXPECT_EQ(Canvas().Font(), other.Canvas().Font());
    EXPECT_TRUE(GI.GetTextAlign(QX.get()).Has(qxtaoRTLReading));
    // Needs the record filled by CopyCanvasFont, which holds what the target had before, and
    // brings back the font the fixture started with.
    GI.FinalizeCopyCanvasFont(QX.get(), saved);
    EXPECT_EQ(Canvas().Font(), fw::TFont(u"DejaVu Sans", 20));
    GI.DoneDrawing(std::move(source), true);
}
