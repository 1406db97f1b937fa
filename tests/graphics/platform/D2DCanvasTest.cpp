// The Direct2D canvas wrapper: DirectWrite's design metrics, anti-aliasing through the render target, and
// justified lines drawn through its own renderer.

#include "PlatformCanvasFixture.h"

#include "graphics/platform/fmxQXCanvasD2DFM.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

using namespace folian;
using namespace folian::testing;

namespace {

// A round figure keeps the expected places easy to work out: the glyph at text position 4 stands
// 40 after the origin.
constexpr float glyphAdvance = 10;

struct Brush final : IQXD2DBrush {
    // Holds a reference to the target's counter, so the target has to outlive the brush. A count
    // back at 0 after drawing shows that the brush was released.
    explicit Brush(int& live) : Live(live) { ++Live; }
    ~Brush() override { --Live; }
    int& Live;
};

/// Where each glyph of the drawn runs landed, and with what brush colour.
class FakeTarget final : public IQXD2DRenderTarget {
public:
    int AntialiasMode() override { return Mode; }
    void SetAntialiasMode(int mode) override { Mode = mode; }
    // The shift of 3 is what FakeDWriteLayout::Draw looks for in m31, to see that the renderer
    // passes on the target's own transform.
    fw::TMatrix Transform() override { return fw::TMatrix::Translation(3, 4); }
    std::unique_ptr<IQXD2DBrush> CreateSolidColorBrush(const TQXD2DColorF& color) override
    {
        BrushColor = color;
        return std::make_unique<Brush>(LiveBrushes);
    }
    void DrawGlyphRun(
        fw::TPointF origin, const TQXDWriteGlyphRun& run, IQXD2DBrush& /*brush*/, int measuringMode) override
    {
        MeasuringMode = measuringMode;
        float x = origin.X;
        for (std::size_t i = 0; i < run.GlyphIndices.size(); ++i) {
            // Places add up from the advances received, so a widened space shows in the glyphs
            // after it within the run. The index is not range-checked: test texts must stay under
            // 64 units, and -1 marks a glyph that was not drawn.
            GlyphX[run.GlyphIndices[i]] = x;
            x += run.GlyphAdvances[i];
        }
        RunEnds.push_back(x);
    }

    int Mode = 0;
    int LiveBrushes = 0;
    int MeasuringMode = -1;
    TQXD2DColorF BrushColor;
    std::vector<float> GlyphX = std::vector<float>(64, -1); ///< By glyph index, which is the text position.
    std::vector<float> RunEnds;
};

/// A layout of one glyph per unit, cut into runs at the starts of words; it draws the runs in reverse
/// when it reads right to left.
class FakeDWriteLayout final : public IQXDWriteTextLayout, IQXDWriteFontCollection, IQXDWriteFontFamily {
public:
    // The layout serves as its own font collection and family, so the chain from FontCollection
    // through FindFamilyName to FirstMatchingFontMetrics stays within one object.
    IQXDWriteFontCollection* FontCollection(std::uint32_t /*position*/) override { return this; }
    fw::UnicodeString FontFamilyName(std::uint32_t /*position*/) override { return Family; }
    int FontWeight(std::uint32_t /*position*/) override { return 700; }
    int FontStretch(std::uint32_t /*position*/) override { return 5; }
    int FontStyle(std::uint32_t /*position*/) override { return 0; }
    IQXDWriteFontFamily* FindFamilyName(fw::UnicodeView name) override
    {
        // Any other name gives null, which is how a test forces the fallback to the generic
        // metrics.
        return name == u"DejaVu Sans" ? this : nullptr;
    }
    std::optional<TQXDWriteFontMetrics> FirstMatchingFontMetrics(int weight, int stretch, int style) override
    {
        // Kept in the order weight, stretch, style, so that swapped arguments would show up as
        // something other than 700, 5, 0.
        Asked = {weight, stretch, style};
        return TQXDWriteFontMetrics{2048, 1901, 483, 67, 1493, 1120, -130, 90, 530, 100};
    }

    bool Draw(void* context, IQXDWriteTextRenderer& renderer, float originX, float originY) override
    {
        EXPECT_TRUE(renderer.IsPixelSnappingDisabled(context));
        EXPECT_EQ(renderer.GetPixelsPerDip(context), 1);
        EXPECT_EQ(renderer.GetCurrentTransform(context).m31, 3);
        std::vector<std::pair<std::size_t, std::size_t>> runs;
        // The loop runs one step past the last unit to close the final run. "a b c" split at words
        // gives [0,2), [2,4) and [4,5), each space ending its run; unsplit it gives [0,5).
        for (std::size_t start = 0, i = 0; i <= Text.size(); ++i)
            if (i == Text.size() || (SplitWords && i > 0 && Text[i - 1] == u' ')) {
                runs.emplace_back(start, i);
                start = i;
            }
        // Only the drawing order turns round; each run keeps its plain x. The renderer therefore
        // can't count spaces as they are drawn: the run of "c" comes first here and still needs
        // the shift of both spaces before it.
        if (RightToLeft)
            std::reverse(runs.begin(), runs.end());
        for (auto [start, end] : runs) {
            std::vector<std::uint16_t> glyphs(end - start);
            // Glyph indices start at the run's text position, which makes them unique across runs
            // and lets GlyphX be read by position. The clusters below start at 0 instead, as they
            // count within the run.
            std::iota(glyphs.begin(), glyphs.end(), std::uint16_t(start));
            std::vector<float> advances(glyphs.size(), glyphAdvance);
            std::vector<std::uint16_t> clusters(glyphs.size());
            std::iota(clusters.begin(), clusters.end(), std::uint16_t(0));
            TQXDWriteGlyphRun run;
            run.GlyphIndices = glyphs;
            run.GlyphAdvances = advances;
            const TQXDWriteGlyphRunDescription description{
                fw::UnicodeView(Text).substr(start, end - start), clusters, std::uint32_t(start)};
            // With origin 5 the run of "c" is offered at 5 + 40 = 45. With 4 extra per space it
            // has to land at 53, so the renderer must add the 8 itself.
            const float x = originX + float(start) * glyphAdvance; // the plain place of the run
            EXPECT_TRUE(renderer.DrawGlyphRun(context, x, originY + 16, 1, run, description));
        }
        // Decorations and inline objects must be accepted with true even though the fake target
        // has nothing to draw them with.
        EXPECT_TRUE(renderer.DrawUnderline(context, 0, 0));
        EXPECT_TRUE(renderer.DrawStrikethrough(context, 0, 0));
        EXPECT_TRUE(renderer.DrawInlineObject(context, 0, 0));
        return true;
    }

    fw::UnicodeString Text;
    fw::UnicodeString Family = u"DejaVu Sans";
    bool SplitWords = false;
    bool RightToLeft = false;
    std::array<int, 3> Asked{};
};

// HasTarget and HasLayout take away one native object each, so the tests can try either gap on its
// own.
class FakeD2D final : public IQXD2DObjects {
public:
    IQXD2DRenderTarget* RenderTarget(fw::TCanvas& /*canvas*/) override { return HasTarget ? &Target : nullptr; }
    IQXDWriteTextLayout* TextLayout(const fw::TTextLayout& layout) override
    {
        if (!HasLayout)
            return nullptr;
        // One native layout stands in for whichever layout was asked about last, so its text is
        // refreshed at each lookup and Draw works on the text of the caller's layout.
        Layout.Text = layout.Text();
        return &Layout;
    }

    bool HasTarget = true;
    bool HasLayout = true;
    FakeTarget Target;
    FakeDWriteLayout Layout;
};

class D2DCanvasTest : public PlatformCanvasTest {
protected:
    // The body runs after Host has been built, and the destructor body clears the pointer before
    // Host goes away, so the registered pointer does not dangle.
    D2DCanvasTest() { QXSetD2DObjects(&Host); }
    ~D2DCanvasTest() override { QXSetD2DObjects(nullptr); }

    FakeD2D Host;
};

} // namespace

TEST_F(D2DCanvasTest, MetricsAreDirectWritesScaledToTheLine)
{
    auto qx = Wrap(fw::pfWindows, "TCanvasD2D");
    auto layout = qx->CreateTextLayout(u"Wg", 0, 0, true);
    const float h = layout->TextRect().Height();
    // The scale spreads the line height over ascent plus descent, 2384 design units, and not over
    // the 2048 of the em. Ascent and descent thus add up to h exactly.
    const float k = h / (1901 + 483);

    TQXFMXTextMetric tm;
    qx->GetTextMetrics(tm, layout.get());
    EXPECT_EQ(Host.Layout.Asked, (std::array<int, 3>{700, 5, 0}));
    EXPECT_FLOAT_EQ(tm.tmHeight, h);
    EXPECT_FLOAT_EQ(tm.tmAscent, 1901 * k);
    EXPECT_FLOAT_EQ(tm.tmDescent, 483 * k);
    // Internal leading is the ascent above the capitals: 1901 - 1493 = 408 design units, brought
    // to the line by k.
    EXPECT_FLOAT_EQ(tm.tmInternalLeading, (1901 - 1493) * k);
    EXPECT_FLOAT_EQ(tm.tmExternalLeading, 67 * k);

    TQXFMXOutlineTextmetric otm;
    qx->GetOutlineTextMetrics(otm, nullptr); // on a line "Wg" of its own
    EXPECT_FLOAT_EQ(otm.otmTextMetrics.tmAscent, tm.tmAscent);
    EXPECT_FLOAT_EQ(otm.otmDescent, -tm.tmDescent);
    EXPECT_FLOAT_EQ(otm.otmptSubscriptSize.Y, 20.0f * 2 / 3);
    EXPECT_EQ(otm.otmLineGap, 0);
    EXPECT_FLOAT_EQ(otm.otmsUnderscorePosition, -130 * k);
    EXPECT_FLOAT_EQ(otm.otmsUnderscoreSize, 90 * k);
    EXPECT_FLOAT_EQ(otm.otmsStrikeoutPosition, 530 * k);
    EXPECT_FLOAT_EQ(otm.otmsStrikeoutSize, 100 * k);
}

TEST_F(D2DCanvasTest, WithoutDirectWriteMetricsTheGenericOnesServe)
{
    for (int missing = 0; missing < 2; ++missing) {
        // Round 0 has a native layout whose family is not found; round 1 has a known family but no
        // native layout. Both must end in the same generic figures.
        Host.Layout.Family = missing == 0 ? u"No Such Family" : u"DejaVu Sans";
        Host.HasLayout = missing == 0;
        auto qx = Wrap(fw::pfWindows, "TCanvasD2D");
        TQXFMXOutlineTextmetric otm;
        qx->GetOutlineTextMetrics(otm, nullptr);
        EXPECT_FLOAT_EQ(otm.otmTextMetrics.tmAscent, Canvas().Font().Metrics().Ascent);
        EXPECT_EQ(otm.otmTextMetrics.tmExternalLeading, 0);
        EXPECT_FLOAT_EQ(otm.otmsUnderscorePosition, -0.5f);
    }
}

TEST_F(D2DCanvasTest, JustifiedLinesWidenEverySpace)
{
    struct Case {
        bool splitWords;
        bool rightToLeft;
        float extra;
    };
    constexpr Case cases[]
        = {{false, false, 0}, {false, false, 4}, {true, false, 4}, {true, true, 4}, {true, false, -2.5f}};
    for (const Case& c : cases) {
        // Assigning a fresh target drops the glyph places and run ends of the previous case, while
        // its address, reached through the registered Host, stays the same.
        Host.Target = FakeTarget();
        Host.Layout.SplitWords = c.splitWords;
        Host.Layout.RightToLeft = c.rightToLeft;
        auto qx = Wrap(fw::pfWindows, "TCanvasD2D");
        // The colour reads as alpha, red, green, blue from the top byte: 0x80 gives alpha 128/255,
        // 0xFF red 1, 0x80 green 128/255 and 0x00 blue 0.
        qx->SetFontColor(0x80FF8000);
        auto layout = qx->CreateTextLayout(u"a b c", 5, 7, false);
        ASSERT_TRUE(qx->DrawJustifiedText(*layout, c.extra));
        const std::vector<float>& x = Host.Target.GlyphX;
        // Without extra space the glyphs stand where the layout put them; each space shifts what follows.
        EXPECT_FLOAT_EQ(x[0], 5);
        // Position 2 follows one space and position 4 follows two. With an extra of 4 they stand
        // at 29 and 53, with -2.5 at 22.5 and 40.
        EXPECT_FLOAT_EQ(x[2], 5 + 2 * glyphAdvance + c.extra);
        EXPECT_FLOAT_EQ(x[4], 5 + 4 * glyphAdvance + 2 * c.extra) << c.splitWords << c.rightToLeft;
        float end = 0;
        // The largest end is taken because the last run drawn need not be the rightmost: in the
        // reversed case the run of "c" comes first. For an extra of 4 the line ends at 5 + 50 + 8
        // = 63.
        for (float e : Host.Target.RunEnds)
            end = std::max(end, e);
        EXPECT_FLOAT_EQ(end, 5 + 5 * glyphAdvance + 2 * c.extra);
        EXPECT_EQ(Host.Target.MeasuringMode, 1);
        EXPECT_EQ(Host.Target.LiveBrushes, 0); // released
        EXPECT_FLOAT_EQ(Host.Target.BrushColor.R, 1);
        EXPECT_FLOAT_EQ(Host.Target.BrushColor.G, 128.0f / 255);
        EXPECT_FLOAT_EQ(Host.Target.BrushColor.B, 0);
        EXPECT_FLOAT_EQ(Host.Target.BrushColor.A, 128.0f / 255);
    }
}

TEST_F(D2DCanvasTest, WithoutItsNativeObjectsNothingIsDrawn)
{
    for (int missing = 0; missing < 2; ++missing) {
        Host.Target = FakeTarget();
        // Round 0 takes away the layout and leaves the target; round 1 does the opposite.
        Host.HasLayout = missing != 0;
        Host.HasTarget = missing == 0;
        auto qx = Wrap(fw::pfWindows, "TCanvasD2D");
        auto layout = qx->CreateTextLayout(u"a b", 0, 0, false);
        EXPECT_FALSE(qx->DrawJustifiedText(*layout, 4));
        EXPECT_TRUE(Host.Target.RunEnds.empty());
        // The 0 has two sources: in round 0 it is the fresh target's own mode, in round 1 the
        // answer when there is no target to ask.
        EXPECT_EQ(qx->GetPenAntiAliasing(), 0);
    }
}

TEST_F(D2DCanvasTest, AntiAliasingIsSwitchedAndRestored)
{
    auto qx = Wrap(fw::pfWindows, "TCanvasD2D");
    EXPECT_TRUE(qx->SupportsJustifiedText());
    EXPECT_TRUE(qx->FastImageScaling());
    EXPECT_TRUE(qx->NeedsLinePatternOffset());
    // The mode is changed on the target itself after the wrapper was made. Getting 2 back at the
    // end shows that the wrapper read the live value and handed it on unchanged.
    Host.Target.Mode = 2;
    const int before = qx->GetPenAntiAliasing();
    qx->SetPenAntiAliasing(0);
    EXPECT_EQ(Host.Target.Mode, QXD2DAntialiasModeAliased);
    qx->SetPenAntiAliasing(1);
    EXPECT_EQ(Host.Target.Mode, QXD2DAntialiasModePerPrimitive);
    qx->RestorePenAntiAliasing(before);
    EXPECT_EQ(Host.Target.Mode, 2);
}
