// The Linux canvas wrapper: Pango loaded by name and its metrics of the font in use.

#include "GraphicsFixture.h"

#include "graphics/platform/fmxQXCanvasLinuxFM.h"

#include <array>

using namespace folian;
using namespace folian::testing;

namespace {

using LinuxCanvasTest = GraphicsTest;

} // namespace

// Loads replace the library in use, so the steps build on each other and the last ones must leave
// Pango loaded for the tests that follow.
TEST(LinuxPango, LoadedByNameOrTheStartFails)
{
    ASSERT_TRUE(QXPangoLibLoaded()); // loaded when the library started
    const std::array<const char*, 1> missing{"libfolian-no-such-library.so"};
    EXPECT_EQ(QXLoadPangoLib(missing), QXPangoLibraryMissing);
    // A failed attempt does not keep the library that was loaded before.
    EXPECT_FALSE(QXPangoLibLoaded());
    // This library exists but lacks the Pango functions, which gives a different code from a
    // missing file.
    const std::array<const char*, 1> notPango{"libz.so.1"};
    EXPECT_EQ(QXLoadPangoLib(notPango), QXPangoEntryPointMissing);
    EXPECT_FALSE(QXPangoLibLoaded());
    // The names are tried in order, and one that cannot be found is passed over.
    const std::array<const char*, 2> unversioned{"libfolian-no-such-library.so", "libpango-1.0.so"};
    EXPECT_EQ(QXLoadPangoLib(unversioned), 0);
    EXPECT_TRUE(QXPangoLibLoaded());
    InitPangoLib();
    EXPECT_TRUE(QXPangoLibLoaded());
}

TEST(LinuxPango, LineHeightFallsBackToAscentPlusDescent)
{
    // A reported height wins even though ascent and descent add up to 1000; the sum serves only
    // when the height is 0.
    EXPECT_EQ(QXPangoLineHeight(1200, 800, 200), 1200);
    EXPECT_EQ(QXPangoLineHeight(0, 800, 200), 1000);
    EXPECT_EQ(QXPangoLineHeight(0, 0, 0), 0);
}

TEST_F(LinuxCanvasTest, MetricsComeFromPangoScaledToTheLine)
{
    TQXFMXTextMetric tm;
    QX->GetTextMetrics(tm, nullptr);
    const fw::TFontMetrics& font = Canvas().Font().Metrics();
    EXPECT_NEAR(tm.tmAscent + tm.tmDescent, tm.tmHeight, 0.001);
    // The descent is scaled from the font's own height to the line height. A descent of 5 in a
    // height of 20 would become 6 in a line of 24; half a unit is left for rounding.
    EXPECT_NEAR(tm.tmDescent, font.Descent * tm.tmHeight / font.Height, 0.5);
    EXPECT_EQ(tm.tmInternalLeading, 0);

    TQXFMXOutlineTextmetric otm;
    QX->GetOutlineTextMetrics(otm, nullptr);
    EXPECT_EQ(otm.otmTextMetrics.tmDescent, tm.tmDescent);
    EXPECT_GE(otm.otmsUnderscoreSize, 1);
    EXPECT_GE(otm.otmsStrikeoutSize, 1);
    // Positions are measured from the baseline: negative below it, positive above.
    EXPECT_LT(otm.otmsUnderscorePosition, 0);
    EXPECT_GT(otm.otmsStrikeoutPosition, 0);
    EXPECT_FLOAT_EQ(otm.otmptSubscriptSize.Y, 20.0f * 2 / 3);

    // Without the library the generic metrics serve.
    const std::array<const char*, 1> missing{"libfolian-no-such-library.so"};
    // A load that fails is the way to be without Pango. InitPangoLib brings it back right after
    // the one measurement.
    QXLoadPangoLib(missing);
    TQXFMXTextMetric generic;
    QX->GetTextMetrics(generic, nullptr);
    InitPangoLib();
    EXPECT_FLOAT_EQ(generic.tmAscent, font.Ascent);
}

TEST_F(LinuxCanvasTest, MetricsKeptPerFontAgreeWithALayoutOfThatFont)
{
    // Alternating fonts and directions, each answer without a layout is that of a fresh line "Wg".
    const fw::TFont fonts[] = {fw::TFont(u"DejaVu Sans", 20), fw::TFont(u"DejaVu Sans", 31),
        fw::TFont(u"DejaVu Sans", 20, {fw::fsBold}), fw::TFont(u"DejaVu Serif", 20)};
    // Four fonts in two directions make eight cases. The second round asks again after the other
    // cases came between, so metrics kept under the wrong font or direction would show.
    for (int round = 0; round < 2; ++round)
        for (const fw::TFont& font : fonts)
            for (bool rightToLeft : {false, true}) {
                Canvas().Font() = font;
                QX->SetTextAlignOptions(rightToLeft ? TQXTextAlignOptions{qxtaoRTLReading} : TQXTextAlignOptions{});
                TQXFMXOutlineTextmetric kept;
                TQXFMXOutlineTextmetric fresh;
                QX->GetOutlineTextMetrics(kept, nullptr);
                const auto line = QX->CreateTextLayout(u"Wg", 0, 0, true);
                // Passing a layout takes the metrics from that line, where null above asks for
                // those of the current font.
                QX->GetOutlineTextMetrics(fresh, line.get());
                EXPECT_EQ(kept.otmTextMetrics.tmHeight, fresh.otmTextMetrics.tmHeight);
                EXPECT_EQ(kept.otmTextMetrics.tmDescent, fresh.otmTextMetrics.tmDescent);
                EXPECT_EQ(kept.otmsUnderscorePosition, fresh.otmsUnderscorePosition);
                EXPECT_EQ(kept.otmptSubscriptSize.Y, font.Size() * 2 / 3);
            }

    // Metrics still turn Courier into Courier New, as a measurement does.
    Canvas().Font().SetFamily(u"courier");
    TQXFMXTextMetric tm;
    // Asking for metrics changes the canvas font itself, so the family is different afterwards.
    QX->GetTextMetrics(tm, nullptr);
    EXPECT_EQ(Canvas().Font().Family(), u"Courier New");
}
