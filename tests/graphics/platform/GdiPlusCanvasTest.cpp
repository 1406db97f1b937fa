// The GDI+ canvas wrapper: metrics from the family's design metrics, smoothing through the graphics object.

#include "PlatformCanvasFixture.h"

#include "graphics/platform/fmxQXCanvasGDIPFM.h"

using namespace folian;
using namespace folian::testing;

namespace {

/// A graphics object and font families with the figures of a common sans-serif face.
class FakeGdiPlus final : public IQXGdiPlusObjects, public IQXGpGraphics {
public:
    IQXGpGraphics* Graphics(fw::TCanvas& /*canvas*/) override
    {
        // Counts the lookups, so a test can tell a kept graphics object from one fetched anew for
        // each call.
        ++GraphicsLookups;
        return HasGraphics ? this : nullptr;
    }
    std::optional<TQXGpFamilyMetrics> FamilyMetrics(const fw::TTextLayout& /*layout*/, int style) override
    {
        // The layout is ignored; the style bits are recorded so the test can compare them with the
        // font's styles.
        AskedStyle = style;
        return Family;
    }
    int SmoothingMode() override { return Mode; }
    void SetSmoothingMode(int mode) override { Mode = mode; }

    bool HasGraphics = true;
    int GraphicsLookups = 0;
    int Mode = 4; // anti-alias
    int AskedStyle = -1;
    // By the sums in the metrics test these are ascent, descent, em height and line spacing, in
    // design units.
    std::optional<TQXGpFamilyMetrics> Family = TQXGpFamilyMetrics{1854, 434, 2048, 2355};
};

class GdiPlusCanvasTest : public PlatformCanvasTest {
protected:
    // Registered once Host is built and withdrawn in the destructor body, while Host still exists.
    GdiPlusCanvasTest() { QXSetGdiPlusObjects(&Host); }
    ~GdiPlusCanvasTest() override { QXSetGdiPlusObjects(nullptr); }

    FakeGdiPlus Host;
};

} // namespace

TEST_F(GdiPlusCanvasTest, MetricsAreTheFamilysScaledToTheLine)
{
    // Three styles at once show that their bits are combined, which a test with a single style
    // could not.
    Canvas().Font().SetStyle({fw::fsBold, fw::fsItalic, fw::fsStrikeOut});
    auto qx = Wrap(fw::pfWindows, "TCanvasGdiPlus");
    auto layout = qx->CreateTextLayout(u"Wg", 0, 0, true);
    const float h = layout->TextRect().Height();
    // The line height covers ascent plus descent, 2288 design units, so k turns design units into
    // canvas units.
    const float k = h / (1854 + 434);

    TQXFMXTextMetric tm;
    qx->GetTextMetrics(tm, layout.get());
    EXPECT_EQ(Host.AskedStyle, QXGpFontStyleBold | QXGpFontStyleItalic | QXGpFontStyleStrikeout);
    EXPECT_FLOAT_EQ(tm.tmHeight, h);
    EXPECT_FLOAT_EQ(tm.tmAscent, 1854 * k);
    EXPECT_FLOAT_EQ(tm.tmDescent, h - 1854 * k);
    // Internal leading is what the cell has beyond the em, 2288 - 2048 = 240 units. External
    // leading is what the line spacing adds to the cell, 2355 - 2288 = 67 units.
    EXPECT_FLOAT_EQ(tm.tmInternalLeading, (1854 + 434 - 2048) * k);
    EXPECT_FLOAT_EQ(tm.tmExternalLeading, (2355 - 1854 - 434) * k);

    // The outline metrics are the generic ones over these.
    TQXFMXOutlineTextmetric otm;
    qx->GetOutlineTextMetrics(otm, layout.get());
    EXPECT_FLOAT_EQ(otm.otmAscent, tm.tmAscent);
    EXPECT_FLOAT_EQ(otm.otmsUnderscoreSize, 1);
}

TEST_F(GdiPlusCanvasTest, WithoutAUsableFamilyTheGenericMetricsServe)
{
    // Either no family at all, or one whose ascent and descent are both 0. The second would make
    // the scale a division by zero, so it has to count as unusable.
    const std::optional<TQXGpFamilyMetrics> families[] = {std::nullopt, TQXGpFamilyMetrics{0, 0, 2048, 2355}};
    for (const auto& family : families) {
        Host.Family = family;
        auto qx = Wrap(fw::pfWindows, "TCanvasGdiPlus");
        TQXFMXTextMetric tm;
        qx->GetTextMetrics(tm, nullptr);
        EXPECT_GT(tm.tmHeight, 0);
        EXPECT_FLOAT_EQ(tm.tmAscent, Canvas().Font().Metrics().Ascent);
        EXPECT_EQ(tm.tmInternalLeading, 0);
        EXPECT_EQ(tm.tmExternalLeading, 0);
    }
}

TEST_F(GdiPlusCanvasTest, SmoothingIsSwitchedAndRestored)
{
    auto qx = Wrap(fw::pfWindows, "TCanvasGdiPlus");
    EXPECT_FALSE(qx->NeedsLinePatternOffset());
    EXPECT_FALSE(qx->SupportsJustifiedText());
    EXPECT_FALSE(qx->FastImageScaling());
    const int before = qx->GetPenAntiAliasing();
    EXPECT_EQ(before, 4);
    qx->SetPenAntiAliasing(0);
    EXPECT_EQ(Host.Mode, QXGpSmoothingModeNone);
    // On and off map to fixed modes, so the earlier mode 4 can come back only through the value
    // saved in before.
    qx->SetPenAntiAliasing(1);
    EXPECT_EQ(Host.Mode, QXGpSmoothingModeHighQuality);
    qx->RestorePenAntiAliasing(before);
    EXPECT_EQ(Host.Mode, 4);
    EXPECT_EQ(Host.GraphicsLookups, 1); // looked up once and kept

    // A canvas without a graphics object is left alone and reads 0.
    Host.HasGraphics = false;
    // A new wrapper is needed, since the first one has kept its graphics object and would not
    // notice that HasGraphics changed.
    auto bare = Wrap(fw::pfWindows, "TCanvasGdiPlus");
    bare->SetPenAntiAliasing(0);
    EXPECT_EQ(bare->GetPenAntiAliasing(), 0);
    // Still 4 from the restore above: the bare wrapper's switch to 0 did not reach the graphics
    // object, although its getter reads 0.
    EXPECT_EQ(Host.Mode, 4);
}
