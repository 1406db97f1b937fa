/*
 * Checks how the font cache measures text styles and when it puts them on the canvas. The fixture
 * builds a style sheet on the scripted interface, opens a canvas over a small bitmap and logs the
 * style numbers that reach the sheet's apply event. A test prepares styles or fixed outline
 * metrics, makes a cache and asks it for entries by style index. The measured values, the log and
 * the outline call counter then tell whether an entry was reused or measured anew. The cache
 * refers to the sheet and the canvas, so it is released before both.
 */
#include "graphics/fmxQXFontCache.h"

#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrInFM.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace folian;

namespace {

/// The framework interface, whose outline metrics can be replaced by fixed ones or taken away.
class TScriptedMetricsInterface : public TQXFMXGraphicInterface {
    FW_CLASS(TScriptedMetricsInterface, TQXFMXGraphicInterface)

public:
    // Real forwards to the base class, None answers 0 as for a font without outline metrics, and
    // Fixed hands out Outline.
    enum TMode { Real, None, Fixed };
    TMode Mode = Real;
    TQXFMXOutlineTextmetric Outline;
    // Counts requests in all three modes, size queries included. Tests therefore compare it before
    // and after a step and expect no exact number.
    int OutlineCalls = 0;

    std::uint32_t GetOutlineTextMetrics(TQXFMXCanvas* qxCanvas, std::uint32_t bufferSize, TQXFMXOutlineTextmetric* potm,
        const fw::TTextLayout* textDrawInfo) override
    {
        ++OutlineCalls;
        switch (Mode) {
        case None:
            return 0;
        case Fixed:
            // A null pointer asks for the size alone: nothing is copied, yet the size is still
            // returned.
            if (potm)
                *potm = Outline;
            return sizeof(TQXFMXOutlineTextmetric);
        default:
            return TQXFMXGraphicInterface::GetOutlineTextMetrics(qxCanvas, bufferSize, potm, textDrawInfo);
        }
    }
};

class FontCacheTest : public ::testing::Test {
protected:
    FontCacheTest()
    {
        // The class is set just while the sheet is made, so this sheet gets the scripted interface
        // that the cast in GI() relies on. Setting it back to null keeps sheets made elsewhere
        // from getting it too.
        QXGraphicInterfaceFactory().SetTextGraphicInterfaceClass(fw::ClassOf<TScriptedMetricsInterface>());
        Sheet = fw::Make<TQXStyle>(nullptr);
        QXGraphicInterfaceFactory().SetTextGraphicInterfaceClass(nullptr);
        Sheet->OnApplyStyle = [this](TQXStyle*, TQXFMXCanvas*, int styleNo, PQXScreenAndDevice psad, bool&) {
            Applied.push_back(styleNo);
            AppliedWithRecord = psad != nullptr;
        };
        Canvas = GI().InitDrawing(&Bitmap.Canvas(), false);
    }
    ~FontCacheTest() override
    {
        // The order matters: the cache goes while its canvas still exists, and the canvas is given
        // back while Sheet, which GI() goes through, is still alive.
        Cache.reset();
        GI().DoneDrawing(std::move(Canvas), false);
    }

    // The cast is unchecked and holds because the constructor had the scripted class set while it
    // made the sheet.
    TScriptedMetricsInterface& GI() { return static_cast<TScriptedMetricsInterface&>(Sheet->GetGraphicInterface()); }
    TFontInfo& Style(int index) { return *Sheet->TextStyles()->Items(index); }
    TQXFontInfoCache& MakeCache(bool toFormatCanvas = false, float pixelsPerInch = 96)
    {
        // The previous cache is freed here together with its entries. A test that compares two
        // caches has to copy an entry by value before it calls this again.
        Cache = fw::Make<TQXFontInfoCacheLowResource>(*Sheet, *Canvas, toFormatCanvas, false, pixelsPerInch);
        return *Cache;
    }
    // Reads the font the canvas carries now, in pixels, which shows what the last applied style
    // left behind.
    float CanvasFontSize() { return GI().GetFont(Canvas.get())->Size(); }

    fw::TBitmap Bitmap{40, 40};
    fw::Owned<TQXStyle> Sheet;
    fw::Owned<TQXFMXCanvas> Canvas;
    fw::Owned<TQXFontInfoCache> Cache;
    std::vector<int> Applied;
    bool AppliedWithRecord = false;
};

} // namespace

TEST_F(FontCacheTest, OneEntryPerStyleMadeOnFirstUse)
{
    ASSERT_EQ(Sheet->TextStyles()->Count(), 6);
    TQXFontInfoCache& cache = MakeCache();
    ASSERT_EQ(cache.Count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cache.ItemsAsIs(i), nullptr);

    // Styles added since the cache was made are reached by growing the list to them.
    Sheet->AddTextStyle();
    Sheet->AddTextStyle();
    // Index 7 grows the list from 6 to 8 places, but just the requested place is filled; 6 stays
    // null until someone asks for it.
    TQXFontInfoCacheItem* seventh = cache.Items(7);
    EXPECT_EQ(cache.Count(), 8);
    EXPECT_EQ(cache.ItemsAsIs(7), seventh);
    EXPECT_EQ(cache.ItemsAsIs(6), nullptr);
    EXPECT_EQ(seventh->FontInfo.Get(), &Style(7));
    EXPECT_EQ(seventh->Canvas.Get(), Canvas.get());
    EXPECT_EQ(cache.Items(7), seventh);

    // Every index outside the styles shares the entry of the substitute style, kept until Clear.
    TQXFontInfoCacheItem* invalid = cache.Items(-1);
    EXPECT_EQ(invalid->FontInfo.Get(), Sheet->TextStyles()->InvalidItem());
    EXPECT_EQ(cache.Items(8), invalid);
    // The index is 64 bits wide. Cut down to 32 bits, this value would become 0 and wrongly reach
    // the first style.
    EXPECT_EQ(cache.Items(std::int64_t(1) << 40), invalid);
    EXPECT_EQ(cache.Count(), 8);

    // Counting from zero here shows that Clear also drops the substitute entry, which lies outside
    // the counted list: asking for -1 again has to measure.
    GI().OutlineCalls = 0;
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
    cache.Items(-1);
    EXPECT_GT(GI().OutlineCalls, 0) << "measured anew after Clear";
    // After Clear the list grows from nothing, so asking for index 2 gives 3 places.
    cache.Items(2);
    EXPECT_EQ(cache.Count(), 3);
}

TEST_F(FontCacheTest, AppliesTheStyleOnlyWhenTheCanvasLacksIt)
{
    Style(3).SizeDouble = 18; // 9 pt: 12 pixels at 96 per inch
    TQXFontInfoCache& cache = MakeCache(false, 192);
    cache.Items(3);
    EXPECT_EQ(Applied, std::vector<int>{3});
    // SizeDouble counts half points: 18 is 9 pt, and 9 / 72 × 192 gives 24 pixels.
    EXPECT_FLOAT_EQ(CanvasFontSize(), 24) << "the document's resolution";
    EXPECT_FALSE(AppliedWithRecord);

    // LastTextStyle is the caller's statement of what the canvas carries. Since it names style 3,
    // the entry is returned without applying the style again.
    cache.LastTextStyle = 3;
    cache.Items(3);
    EXPECT_EQ(Applied.size(), 1u);
    // A new paragraph direction outdates the entry even though the style number matches. The entry
    // then records the direction, so the next request is free again.
    cache.CurParaBiDiMode = qxbdRightToLeft;
    cache.Items(3);
    EXPECT_EQ(Applied.size(), 2u);
    EXPECT_EQ(cache.Items(3)->LastBiDiMode, qxbdRightToLeft);
    EXPECT_EQ(Applied.size(), 2u);
    // The entry itself is still valid, but the canvas is now said to carry style 1, so style 3 has
    // to be applied once more.
    cache.LastTextStyle = 1;
    cache.Items(3);
    EXPECT_EQ(Applied.size(), 3u);
    EXPECT_EQ(cache.LastTextStyle, 1) << "left to the caller";

    // With a screen-and-device record the style is applied for the device.
    cache.PSaD = TQXScreenAndDevice{96, 96, 288, 288, 96};
    cache.Items(3);
    EXPECT_TRUE(AppliedWithRecord);
    // 9 pt at the device's 288 per inch: 9 / 72 × 288 = 36 pixels.
    EXPECT_FLOAT_EQ(CanvasFontSize(), 36);
}

TEST_F(FontCacheTest, ScriptOffsetsWithoutOutlineMetrics)
{
    GI().Mode = TScriptedMetricsInterface::None;
    struct Case {
        TQXSubSuperScriptType type;
        float scriptHeight;
        float verticalOffset;
    };
    const Case cases[] = {
        {qxsssSubscript, 8, -3}, // 12 × 2/3, 12 × 0.25
        {qxsssSuperScript, 8, 5}, // 12 × 0.45 = 5.4
        {qxsssNormal, 0, 0},
    };
    for (const Case& c : cases) {
        Style(1).SizeDouble = 18;
        Style(1).SubSuperScriptType = c.type;
        // One measuring logs one application for a normal style and three for a script style, so
        // the entries of the previous case must go first.
        Applied.clear();
        TQXFontInfoCacheItem& item = *MakeCache().Items(1);
        EXPECT_FLOAT_EQ(item.ExtraFontInfo.ScriptHeight, c.scriptHeight) << int(c.type);
        EXPECT_FLOAT_EQ(item.VerticalOffset, c.verticalOffset) << int(c.type);
        // Measured at full size; the canvas is left with the script font.
        EXPECT_EQ(Applied.size(), c.type == qxsssNormal ? 1u : 3u);
        EXPECT_EQ(CanvasFontSize() < 12, c.type != qxsssNormal) << int(c.type);
        EXPECT_GT(item.TextMetric.tmHeight, 0);
    }
}

TEST_F(FontCacheTest, ScriptOffsetsFromOutlineMetrics)
{
    GI().Mode = TScriptedMetricsInterface::Fixed;
    TQXFMXOutlineTextmetric& otm = GI().Outline;
    // The ascent limits how far a superscript may rise, and the height is the base for VShift,
    // which is a percentage: 50 of 20 lifts by 10, -25 lowers by 5.
    otm.otmTextMetrics.tmAscent = 10;
    otm.otmTextMetrics.tmHeight = 20;
    otm.otmptSubscriptSize = {0, 5};
    otm.otmptSubscriptOffset = {0, 3};
    otm.otmptSuperscriptSize = {0, 6};
    struct Case {
        TQXSubSuperScriptType type;
        float superscriptOffset;
        std::int32_t vShift;
        float scriptHeight;
        float verticalOffset;
    };
    // Offsets are positive upwards, so a subscript offset of 3 becomes -3. In the third case the
    // superscript is held down to 10 - 6 = 4.
    const Case cases[] = {
        {qxsssSubscript, 0, 0, 5, -3},
        {qxsssSuperScript, 3, 0, 6, 3},
        {qxsssSuperScript, 7, 0, 6, 4}, // 7 + 6 would reach above the ascent of 10
        {qxsssSuperScript, 3, 50, 6, 13}, // plus half of tmHeight
        {qxsssNormal, 0, -25, 0, -5},
    };
    for (const Case& c : cases) {
        otm.otmptSuperscriptOffset = {0, c.superscriptOffset};
        Style(2).SubSuperScriptType = c.type;
        Style(2).VShift = c.vShift;
        // A new cache for each case, so that the entry is measured with the metrics and style just
        // set.
        TQXFontInfoCache& cache = MakeCache();
        TQXFontInfoCacheItem& item = *cache.Items(2);
        EXPECT_FLOAT_EQ(item.ExtraFontInfo.ScriptHeight, c.scriptHeight) << c.superscriptOffset;
        EXPECT_FLOAT_EQ(item.VerticalOffset, c.verticalOffset) << c.superscriptOffset;

        // A change of rotation measures again, from nothing.
        const int calls = GI().OutlineCalls;
        // Turning there and back measures twice. If the offset were added to the old one instead
        // of starting from zero, the case of 13 would grow to 26 and then 39.
        cache.Rotation = qxrot90;
        EXPECT_FLOAT_EQ(cache.Items(2)->VerticalOffset, c.verticalOffset);
        cache.Rotation = qxrotNone;
        EXPECT_FLOAT_EQ(cache.Items(2)->VerticalOffset, c.verticalOffset);
        EXPECT_GT(GI().OutlineCalls, calls + 1);
        EXPECT_EQ(item.Rotation, qxrotNone);
    }
}

TEST_F(FontCacheTest, TypographicMetricsMoveTheAscent)
{
    GI().Mode = TScriptedMetricsInterface::Fixed;
    TQXFMXOutlineTextmetric& otm = GI().Outline;
    otm.otmTextMetrics = {20, 15, 5, 2, 1};
    otm.otmAscent = 12;
    otm.otmDescent = -4;
    otm.otmLineGap = 2;

    // Copied by value, because the second MakeCache below frees this entry.
    TQXFontInfoCacheItem plain = *MakeCache().Items(0);
    EXPECT_FLOAT_EQ(plain.TextMetric.tmAscent, 15);
    EXPECT_FLOAT_EQ(plain.TextMetric.tmHeight, 20);
    EXPECT_FLOAT_EQ(plain.DrawOffsetY, 0);
    // Without the selection bit, an empty line is as high as a laid out "-X".
    TQXTextDrawInfo layout = GI().TextInit(Canvas.get(), u"-X", 2, false, false, 0, 0);
    EXPECT_FLOAT_EQ(plain.EmptyLineHeight, layout->TextRect().Height());

    // With this bit set the typographic values take over. Ascent is 12 + 2 = 14 with the line gap
    // on top, height is 12 + 4 = 16, an empty line is 12 + 4 + 2 = 18, and the drawing offset is
    // the old ascent less the new one, 15 - 14 = 1.
    otm.otmfsSelection = 0x80;
    TQXFontInfoCacheItem typo = *MakeCache().Items(0);
    EXPECT_FLOAT_EQ(typo.TextMetric.tmAscent, 14);
    EXPECT_FLOAT_EQ(typo.TextMetric.tmDescent, 4);
    EXPECT_FLOAT_EQ(typo.TextMetric.tmHeight, 16);
    EXPECT_FLOAT_EQ(typo.TextMetric.tmInternalLeading, 2);
    EXPECT_FLOAT_EQ(typo.EmptyLineHeight, 18);
    EXPECT_FLOAT_EQ(typo.DrawOffsetY, 1);
}

TEST_F(FontCacheTest, MeasuresTheCanvasFont)
{
    Style(0).FontName = u"DejaVu Sans";
    TQXFontInfoCacheItem screen = *MakeCache().Items(0);
    EXPECT_GT(screen.HyphenWidth, 1);
    EXPECT_GT(screen.AverageCharWidth, screen.HyphenWidth); // "X" is wider than "-"
    EXPECT_FLOAT_EQ(screen.HyphenWidthFC, screen.HyphenWidth);
    EXPECT_GT(screen.EmptyLineHeight, screen.TextMetric.tmAscent);
    EXPECT_FALSE(screen.IsSymbolFont);

    // The formatting canvas measures a hundred times larger; the lengths that matter come back in screen
    // units, the others stay as measured.
    TQXFontInfoCacheItem format = *MakeCache(true).Items(0);
    EXPECT_NEAR(format.HyphenWidth, screen.HyphenWidth, 0.3);
    EXPECT_FLOAT_EQ(format.HyphenWidth * 100, format.HyphenWidthFC);
    // This width stays in the enlarged units, so the tolerance is a hundred times 0.3 as well.
    EXPECT_NEAR(format.AverageCharWidth, screen.AverageCharWidth * 100, 30);
    EXPECT_NEAR(format.EmptyLineHeight, screen.EmptyLineHeight, 0.3);
    EXPECT_NEAR(format.TextMetric.tmAscent, screen.TextMetric.tmAscent, 0.3);
    // The descent is what remains of the line height below the ascent, not a separately measured
    // value.
    EXPECT_FLOAT_EQ(format.TextMetric.tmDescent, format.EmptyLineHeight - format.TextMetric.tmAscent);

    Style(4).Charset = 2;
    EXPECT_TRUE(MakeCache().Items(4)->IsSymbolFont);
}

TEST_F(FontCacheTest, VerticalFontsMeasureAgain)
{
    TQXFontInfoCache& cache = MakeCache();
    TQXFontInfoCacheItem* item = cache.Items(0);
    EXPECT_FALSE(item->UseVerticalFont);
    // Setting the flag measures nothing by itself; the next request notices that the entry was
    // made for the other setting and refreshes it in place.
    cache.UseVerticalFonts = true;
    const int calls = GI().OutlineCalls;
    cache.Items(0);
    EXPECT_TRUE(item->UseVerticalFont);
    EXPECT_GT(GI().OutlineCalls, calls);
    // The vertical variant of a font is requested by putting "@" before its name.
    EXPECT_EQ(GI().GetFont(Canvas.get())->Family(), u"@" + Style(0).FontName);

    // A name that already is a vertical one cannot be made vertical.
    Style(1).FontName = u"@Arial";
    EXPECT_FALSE(cache.Items(1)->UseVerticalFont);
}

TEST_F(FontCacheTest, NothingDanglesAfterTheEpisodeOrTheStyle)
{
    TQXFontInfoCache& cache = MakeCache();
    TQXFontInfoCacheItem* second = cache.Items(1);
    // Kept by address because deleting style 1 moves this style from index 2 to index 1.
    TFontInfo* third = &Style(2);
    third->VShift = 100;

    // The entry of a deleted style measures the style now at its index, in the same place.
    Sheet->DeleteTextStyle(1);
    EXPECT_EQ(second->FontInfo.Get(), nullptr);
    EXPECT_EQ(cache.Items(1), second);
    EXPECT_EQ(second->FontInfo.Get(), third);
    // A VShift of 100 percent raises by the full text height, which proves that the moved style
    // was measured.
    EXPECT_FLOAT_EQ(second->VerticalOffset, second->TextMetric.tmHeight);

    // The canvas still carries the deleted style although the caller's index is unchanged: the style now
    // at that index is put on the canvas before it is measured.
    cache.LastTextStyle = 1;
    // 30 half points are 15 pt, and 15 / 72 × 96 gives 20 pixels. The next deletion moves this
    // style to index 1.
    Style(2).SizeDouble = 30; // 15 pt: 20 pixels
    Sheet->DeleteTextStyle(1);
    Applied.clear();
    EXPECT_EQ(cache.Items(1), second);
    EXPECT_EQ(Applied, std::vector<int>{1});
    EXPECT_FLOAT_EQ(CanvasFontSize(), 20);

    // Ending the drawing destroys the canvas. The entry's reference turns null, and a further
    // request throws instead of measuring on a canvas that is gone.
    GI().DoneDrawing(std::move(Canvas), false);
    EXPECT_EQ(second->Canvas.Get(), nullptr);
    EXPECT_THROW(cache.Items(1), EFolianError);
    // The fixture's destructor hands Canvas back, so it needs a live one again.
    Canvas = GI().InitDrawing(&Bitmap.Canvas(), false);
}
