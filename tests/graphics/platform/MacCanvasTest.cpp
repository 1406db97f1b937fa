// The Mac canvas wrapper: Core Text fonts made by name or descriptor, with italic and bold traits, and
// their metrics.

#include "PlatformCanvasFixture.h"

#include "graphics/platform/fmxQXCanvasMacFM.h"

#include <string>
#include <vector>

using namespace folian;
using namespace folian::testing;

namespace {

/// Core Text whose fonts scale fixed figures by their size; it logs every font it makes.
class FakeCoreText final : public IQXCoreText {
public:
    // Each font adds itself to the owner's Live on creation and takes itself off on destruction,
    // so the owner must outlive its fonts and a count above 0 reveals one still held.
    class Font final : public IQXCTFont {
    public:
        Font(FakeCoreText& owner, float size, bool slanted) : Owner(owner), Size(size), Slanted(slanted)
        {
            ++Owner.Live;
        }
        ~Font() override { --Owner.Live; }
        // At size 20 these factors give ascent 15, descent 5, cap height 10, underline position -2
        // and thickness 1, the figures behind the metrics test.
        float Ascent() override { return Size * 0.75f; }
        float Descent() override { return Size * 0.25f; }
        float CapHeight() override { return Size * 0.5f; }
        float UnderlinePosition() override { return -Size * 0.1f; }
        float UnderlineThickness() override { return Size * 0.05f; }

        FakeCoreText& Owner;
        float Size;
        bool Slanted;
    };

    std::unique_ptr<IQXCTFont> CreateWithName(
        fw::UnicodeView family, float size, const TQXCGAffineTransform* matrix) override
    {
        // Both ways of making a font share Make and differ in the word they log, which is how a
        // test tells them apart.
        return Make("name", family, size, matrix);
    }
    std::unique_ptr<IQXCTFont> CreateWithFontDescriptor(
        fw::UnicodeView family, float size, const TQXCGAffineTransform* matrix) override
    {
        return Make("descriptor", family, size, matrix);
    }
    std::unique_ptr<IQXCTFont> CreateCopyWithSymbolicTraits(
        IQXCTFont& font, const TQXCGAffineTransform* matrix, std::uint32_t value, std::uint32_t mask) override
    {
        // Value and mask must both name the same single trait. Any other combination is logged as
        // "+?" and so fails the comparison with the expected log.
        const bool italic = value == QXCTFontItalicTrait && mask == QXCTFontItalicTrait;
        const bool bold = value == QXCTFontBoldTrait && mask == QXCTFontBoldTrait;
        auto& from = static_cast<Font&>(font);
        const bool slanted = matrix && matrix->c == ItalicMatrix.c;
        // Logged before the copy can be refused, so failed attempts appear in the log too.
        Log += std::string(italic ? " +italic" : bold ? " +bold" : " +?") + (slanted ? "/slanted" : "");
        // A copy also fails when its matrix does not match the slant of the source font. Making a
        // slanted font bold thus needs the slanting matrix passed again.
        if ((italic && !HasItalicFace) || from.Slanted != slanted)
            return nullptr;
        return std::make_unique<Font>(*this, from.Size, slanted);
    }

    std::unique_ptr<IQXCTFont> Make(
        const char* how, fw::UnicodeView family, float size, const TQXCGAffineTransform* matrix)
    {
        // Slanted means a pure shear: the italic c with a and d left at 1, so a matrix that also
        // scales would not count.
        const bool slanted = matrix && matrix->c == ItalicMatrix.c && matrix->a == 1 && matrix->d == 1;
        Log += std::string(Log.empty() ? "" : " ") + how + (slanted ? "/slanted" : "");
        // Refusal comes after logging, so an unknown font still leaves a trace of how it was asked
        // for.
        if (!Knows || family != u"DejaVu Sans")
            return nullptr;
        return std::make_unique<Font>(*this, size, slanted);
    }

    bool HasItalicFace = true;
    bool Knows = true;
    int Live = 0;
    std::string Log;
};

class MacCanvasTest : public PlatformCanvasTest {
protected:
    // Set after Host is built and cleared before it is destroyed, as the registration holds a
    // plain pointer.
    MacCanvasTest() { QXSetCoreText(&Host); }
    ~MacCanvasTest() override { QXSetCoreText(nullptr); }

    FakeCoreText Host;
};

} // namespace

TEST_F(MacCanvasTest, FontsAreMadeWithTheirTraits)
{
    struct Case {
        fw::TOSPlatform platform;
        fw::TFontStyles style;
        bool italicFace;
        const char* log;
    };
    // Each log is the exact order of attempts. In "name +italic name/slanted +bold/slanted" the
    // italic copy is refused, the font is made again with the slanting matrix, and the bold copy
    // is then taken from that one with the same matrix.
    const Case cases[] = {
        {fw::pfMacOS, {}, true, "name"},
        {fw::pfIOS, {}, true, "descriptor"},
        {fw::pfMacOS, {fw::fsItalic}, true, "name +italic"},
        {fw::pfMacOS, {fw::fsItalic}, false, "name +italic name/slanted"},
        {fw::pfMacOS, {fw::fsBold}, true, "name +bold"},
        {fw::pfMacOS, {fw::fsBold, fw::fsItalic}, false, "name +italic name/slanted +bold/slanted"},
        {fw::pfIOS, {fw::fsBold, fw::fsItalic}, false, "descriptor +italic descriptor/slanted +bold/slanted"},
        {fw::pfIOS, {fw::fsBold, fw::fsItalic}, true, "descriptor +italic +bold"},
    };
    for (const Case& c : cases) {
        // The whole log is compared, so entries left from the previous case would spoil this one.
        Host.Log.clear();
        Host.HasItalicFace = c.italicFace;
        // Has to come before the font is made, since the platform decides between making it by
        // name and by descriptor.
        fw::SetPlatform(c.platform);
        const fw::TFont font(u"DejaVu Sans", 12, c.style);
        // Size 12 at scale 1.5 makes an 18 unit font, whose ascent is 13.5.
        auto ct = TQXFMXCanvasMac::CreateCTFont(font, 1.5f);
        ASSERT_TRUE(ct);
        EXPECT_EQ(Host.Log, c.log);
        EXPECT_FLOAT_EQ(ct->Ascent(), 18 * 0.75f); // size times the scale
        // Slanted when no italic face took the slant; the copies keep it.
        EXPECT_EQ(static_cast<FakeCoreText::Font&>(*ct).Slanted, c.style.Has(fw::fsItalic) && !c.italicFace);
        // The result is dropped first, so that anything still counted in Live would be a font
        // replaced along the way.
        ct.reset();
        EXPECT_EQ(Host.Live, 0) << c.log; // every replaced font released
    }
}

TEST_F(MacCanvasTest, MetricsComeFromCoreText)
{
    auto qx = Wrap(fw::pfMacOS);
    EXPECT_TRUE(qx->FastImageScaling());
    auto layout = qx->CreateTextLayout(u"Wg", 0, 0, true);
    TQXFMXTextMetric tm;
    qx->GetTextMetrics(tm, layout.get());
    EXPECT_FLOAT_EQ(tm.tmHeight, layout->TextRect().Height());
    EXPECT_FLOAT_EQ(tm.tmAscent, 15);
    EXPECT_FLOAT_EQ(tm.tmDescent, 5);
    // Internal leading is ascent less cap height, 15 - 10.
    EXPECT_FLOAT_EQ(tm.tmInternalLeading, 5);
    EXPECT_EQ(tm.tmExternalLeading, 0);

    TQXFMXOutlineTextmetric otm;
    // No layout is passed, yet the height must equal that of the "Wg" layout above.
    qx->GetOutlineTextMetrics(otm, nullptr);
    EXPECT_FLOAT_EQ(otm.otmTextMetrics.tmHeight, layout->TextRect().Height());
    EXPECT_FLOAT_EQ(otm.otmTextMetrics.tmAscent, 15);
    EXPECT_FLOAT_EQ(otm.otmDescent, -5);
    EXPECT_FLOAT_EQ(otm.otmptSuperscriptOffset.Y, tm.tmHeight * 3 / 4);
    EXPECT_FLOAT_EQ(otm.otmsUnderscorePosition, -2);
    EXPECT_FLOAT_EQ(otm.otmsUnderscoreSize, 1);
    EXPECT_FLOAT_EQ(otm.otmsStrikeoutSize, 1);
    // The strikeout borrows the underline's thickness of 1 and sits at half of ascent plus
    // thickness, here 8.
    EXPECT_FLOAT_EQ(otm.otmsStrikeoutPosition, (15 + 1) / 2.0f);
    // The wrapper is still alive here, so a count of 0 shows that it holds on to no font between
    // calls.
    EXPECT_EQ(Host.Live, 0);
}

TEST_F(MacCanvasTest, WithoutACoreTextFontTheGenericMetricsServe)
{
    // Makes each request for a font fail after it was logged, which leads to the generic metrics.
    Host.Knows = false;
    auto qx = Wrap(fw::pfIOS);
    TQXFMXOutlineTextmetric otm;
    qx->GetOutlineTextMetrics(otm, nullptr);
    EXPECT_FLOAT_EQ(otm.otmTextMetrics.tmAscent, Canvas().Font().Metrics().Ascent);
    EXPECT_FLOAT_EQ(otm.otmsUnderscorePosition, -0.5f);
    // Searching backwards from position 0 can match only at the start, so this checks the log's
    // prefix and leaves open what follows it.
    EXPECT_EQ(Host.Log.rfind("descriptor", 0), 0u); // made by descriptor on iOS
    EXPECT_EQ(Host.Live, 0);
}
