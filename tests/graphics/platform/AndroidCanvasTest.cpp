// The Android canvas wrapper: the glyph manager's baseline and its paint's descent.

#include "PlatformCanvasFixture.h"

#include "graphics/platform/fmxQXCanvasAndroidFM.h"

using namespace folian;
using namespace folian::testing;

namespace {

// One object plays both the glyph manager and its paint, so Paint() can hand out the object itself
// and HasPaint alone decides which path the wrapper takes.
class FakeGlyphManager final : public IQXAndroidGlyphManager, public IQXAndroidPaint {
public:
    float Baseline(const fw::TFont& font, float scale) override { return font.Size() * 0.75f * scale; }
    IQXAndroidPaint* Paint() override { return HasPaint ? this : nullptr; }
    // Negative on purpose: the test wants +4.5 in tmDescent and -4.5 in otmDescent, so the sign
    // must be turned on the way in.
    float FontMetricsDescent() override { return -4.5f; }

    bool HasPaint = true;
};

using AndroidCanvasTest = PlatformCanvasTest;

} // namespace

TEST_F(AndroidCanvasTest, AscentFromTheBaselineDescentFromThePaint)
{
    FakeGlyphManager host;
    // A plain pointer to a local is registered here, hence the reset to nullptr before the test
    // goes on without it.
    QXSetAndroidGlyphManager(&host);
    auto qx = Wrap(fw::pfAndroid);
    auto layout = qx->CreateTextLayout(u"Wg", 0, 0, true);
    const float h = layout->TextRect().Height();
    for (bool paint : {true, false}) {
        host.HasPaint = paint;
        TQXFMXOutlineTextmetric otm;
        qx->GetOutlineTextMetrics(otm, layout.get());
        const TQXFMXTextMetric& tm = otm.otmTextMetrics;
        EXPECT_FLOAT_EQ(tm.tmHeight, h);
        // One figure is taken and the other is the rest of h: descent 4.5 leaves h - 4.5, baseline
        // 15 leaves h - 15.
        EXPECT_FLOAT_EQ(tm.tmDescent, paint ? 4.5f : h - 15);
        EXPECT_FLOAT_EQ(tm.tmAscent, paint ? h - 4.5f : 15);
        EXPECT_EQ(tm.tmInternalLeading, 0);
        EXPECT_EQ(tm.tmExternalLeading, 0);
        EXPECT_FLOAT_EQ(otm.otmDescent, -tm.tmDescent);
    }
    QXSetAndroidGlyphManager(nullptr);

    // Without the glyph manager the generic metrics serve.
    TQXFMXTextMetric tm;
    qx->GetTextMetrics(tm, nullptr);
    EXPECT_FLOAT_EQ(tm.tmAscent, Canvas().Font().Metrics().Ascent);
}
