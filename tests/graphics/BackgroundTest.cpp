/*
 * Checks a background's properties and the pixels it draws. The property tests cover the
 * line-based text format, legacy placement styles, undoable setters, unit conversion, percent text
 * and tile geometry, all without a canvas. The drawing tests give a background a picture, make it
 * visible, draw it between InitDrawing and DoneDrawing, and then read single pixels. TestDocument
 * supplies the graphic cache, the thumbnail cache, the style and the zoom, while CountingInterface
 * shows whether the background colour was painted at all. Assigning a picture does not show it:
 * Visible or a legacy style has to be set as well.
 */
#include "graphics/fmxQXBack.h"

#include "graphics/fmxQXGrCache.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGrInFM.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "graphics/fmxQXThumbCache.h"
#include "style/fmxQXStyle.h"

#include "framework/core/fwException.h"
#include "framework/core/fwStream.h"
#include "framework/core/fwStringList.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/streaming/fwProperties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace folian;

namespace {

// Colours are written as alpha, red, green, blue. Full alpha lets the tests compare drawn pixels
// for exact equality.
constexpr fw::TAlphaColor Red = 0xFFFF0000;
constexpr fw::TAlphaColor Blue = 0xFF0000FF;
constexpr fw::TAlphaColor Lime = 0xFF00FF00;

fw::Owned<TQXBackgroundProperties> NewBackground(bool usePicture = false)
{
    return fw::Make<TQXBackgroundProperties>(usePicture, nullptr);
}

std::string QXFOf(const TQXBackgroundProperties& back)
{
    // The text is copied out of the stream because the stream ends with this function.
    fw::TMemoryStream stream;
    back.SaveToQXF(stream);
    return std::string(stream.View());
}

fw::Owned<TQXRasterGraphicFM> SolidPicture(int width, int height, fw::TAlphaColor color)
{
    fw::TBitmap bitmap(width, height);
    bitmap.Clear(color);
    return fw::Make<TQXRasterGraphicFM>(bitmap);
}

/// The caches of a document's root, and no page-layout host unless a zoom is set.
class TestDocument final : public IQXBackgroundDocument {
public:
    // With pixels as the style's unit, a length in a property is a pixel count: an image height of
    // 30 gives a tile 30 pixels high at 96 dpi and scale 1.
    TestDocument() { Style->SetUnits(qxstuPixels); }
    TQXGraphicCache* GetGraphicCache() override { return GraphicCache.get(); }
    TQXThumbnailCache* GetThumbnailCache() override { return ThumbnailCache.get(); }
    float GetPageLayoutZoom() override { return Zoom; }
    TQXStyle* GetQXStyle() override { return Style.get(); }

    // The document owns its caches and style, and the getters hand out plain pointers to them. A
    // test therefore has to keep the document alive while a background uses it.
    fw::Owned<TQXGraphicCache> GraphicCache = fw::Make<TQXGraphicCache>();
    fw::Owned<TQXThumbnailCache> ThumbnailCache = fw::Make<TQXThumbnailCache>();
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
    float Zoom = 1;
};

/// The framework interface, counting colour fills.
class CountingInterface : public TQXFMXGraphicInterface {
public:
    void FillRectAlpha(
        TQXFMXCanvas* qxCanvas, const fw::TRectF& r, fw::TAlphaColor color, std::uint8_t opacity) override
    {
        // The call is passed on after counting, so the pixels come out as with the plain interface
        // and a test can check the count and the colours together.
        ++Fills;
        TQXFMXGraphicInterface::FillRectAlpha(qxCanvas, r, color, opacity);
    }
    int Fills = 0;
};

/// A white bitmap with a background drawn on it.
class BackgroundDrawing : public ::testing::Test {
protected:
    // A width of 350 is deliberately no multiple of the 100-pixel tiles used below, which leaves
    // 50 pixels to spread or to cut off.
    BackgroundDrawing() : Bitmap(350, 300) { }

    // Draws with the whole bitmap as the view, while the owner and content rectangles may lie
    // elsewhere. A colour of 0 has no alpha, so uncovered pixels stay white. Pixels are to be read
    // after the call, when DoneDrawing has ended the drawing.
    void DrawOn(TQXBackgroundProperties& back, fw::TRectF owner, fw::TRectF content, fw::TAlphaColor color = 0,
        bool thumbnails = false)
    {
        // Clearing first keeps a second call in the same test from seeing what the first one drew.
        Bitmap.Clear(fw::claWhite);
        auto qx = GI.InitDrawing(&Bitmap.Canvas(), true);
        back.Draw(*qx, {0, 0, float(Bitmap.Width()), float(Bitmap.Height())}, owner, content, color, 100000, true,
            false, GI, &Doc, nullptr, thumbnails, *Doc.Style, 96, 1, 1);
        GI.DoneDrawing(std::move(qx), true);
    }

    /// The columns of row `y` where the colour starts, left to right.
    std::vector<int> RunStarts(int y, fw::TAlphaColor color) const
    {
        // A start is a matching pixel whose left neighbour differs; x == 0 is tested first so that
        // column -1 is not read. The match is exact, so blended edge pixels do not count, and
        // touching tiles of one colour give a single start.
        std::vector<int> starts;
        for (int x = 0; x < Bitmap.Width(); ++x)
            if (Bitmap.Pixel(x, y) == color && (x == 0 || Bitmap.Pixel(x - 1, y) != color))
                starts.push_back(x);
        return starts;
    }

    fw::TBitmap Bitmap;
    // Fills adds up over the draws of one test. It begins at 0 in the next test because each test
    // gets a new fixture object.
    CountingInterface GI;
    TestDocument Doc;
};

} // namespace

TEST(BackgroundProperties, NativeFormatWritesOnlyWhatDiffersAndReadsItBack)
{
    auto back = NewBackground();
    EXPECT_EQ(back->GetQXFLineCount(), 0);
    EXPECT_EQ(QXFOf(*back), "");
    EXPECT_TRUE(back->AreAllPropertiesDefault());

    // Centring moves six properties away from their defaults, so six lines are written. The size
    // kinds and offsets keep their defaults and stay out of the text.
    back->SetBackgroundStyle(bsCentered);
    EXPECT_EQ(back->GetQXFLineCount(), 6);
    EXPECT_EQ(QXFOf(*back),
        "HorizontalAlignment=1\r\nVerticalAlignment=1\r\nAttachment=1\r\nHorizontalRepeat=1\r\nVerticalRepeat=1\r\n"
        "Visible=1\r\n");

    // A negative size is a share in thousandths of a percent: -50000 means 50%. The offset below
    // is negative too, but there the sign is a direction.
    back->SetImageWidth(-50000);
    back->SetHorizontalOffset(-12);
    auto copy = NewBackground();
    std::string text = QXFOf(*back);
    // Each pass hands over one line without its line end; start = end + 2 steps over both the CR
    // and the LF. The loop stops when no line end is left, so it depends on the last line being
    // terminated too.
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        copy->ReadProperyFromString(std::string_view(text).substr(start, end - start));
    EXPECT_TRUE(copy->IsEqual(*back));
    // The six properties from centring plus the offset and the width make eight. Comparing with a
    // fresh object also shows that reading set nothing else.
    EXPECT_EQ(copy->GetDifferentProperties(*NewBackground()),
        (TQXBackgroundPropertyIds{qxbpidHorizontalAlignment, qxbpidVerticalAlignment, qxbpidHorizontalOffset,
            qxbpidImageWidth, qxbpidAttachment, qxbpidHorizontalRepeat, qxbpidVerticalRepeat, qxbpidVisible}));
}

TEST(BackgroundProperties, ReadingALineTakesKnownNamesAndValidValuesOnly)
{
    auto back = NewBackground();
    int changes = 0;
    // The counter tells a line that was ignored from one that set a value, since a change calls
    // OnChange.
    back->OnChange = [&](fw::TObject*) { ++changes; };
    back->ReadProperyFromString("ImageWidth=-50000");
    EXPECT_EQ(back->ImageWidth(), -50000);
    EXPECT_EQ(changes, 1);

    // In turn: a name in the wrong case, an unknown name, a known name without a value, and an
    // empty line. None of them throws, changes a value or calls OnChange.
    const char* ignored[] = {"Imagewidth=7", "Nothing=1", "ImageWidth", ""};
    for (const char* line : ignored)
        back->ReadProperyFromString(line);
    EXPECT_EQ(back->ImageWidth(), -50000);
    EXPECT_EQ(changes, 1);

    // A known name is held to a stricter rule: text that is no number throws instead of being
    // skipped.
    EXPECT_THROW(back->ReadProperyFromString("ImageHeight=x"), fw::EConvertError);

    // An ordinal outside its enumeration gives the default.
    back->ReadProperyFromString("HorizontalRepeat=2");
    // Ordinal 2 is the last valid repeat kind, so 2 is kept while 3 below falls back to
    // qxbrpRepeat.
    EXPECT_EQ(back->HorizontalRepeat(), qxbrpSpace);
    back->ReadProperyFromString("HorizontalRepeat=3");
    EXPECT_EQ(back->HorizontalRepeat(), qxbrpRepeat);
    back->ReadProperyFromString("Visible=5");
    // A Boolean is read as a two-value enumeration, so 5 is out of range and gives the default
    // False. It is not taken as true for being non-zero.
    EXPECT_FALSE(back->Visible());
    back->ReadProperyFromString("Attachment=-1");
    EXPECT_EQ(back->Attachment(), qxbatContent);
}

TEST(BackgroundProperties, ContainAndCoverHoldForBothAxes)
{
    auto back = NewBackground();
    // Contain and Cover scale the picture as a whole, so one axis cannot have them alone: setting
    // either on one axis sets the other axis too, and leaving it turns the other axis to auto.
    back->SetHorizontalSizeKind(qxbszCover);
    EXPECT_EQ(back->VerticalSizeKind(), qxbszCover);
    back->SetHorizontalSizeKind(qxbszAuto);
    EXPECT_EQ(back->VerticalSizeKind(), qxbszAuto);
    back->SetVerticalSizeKind(qxbszContain);
    EXPECT_EQ(back->HorizontalSizeKind(), qxbszContain);
    // Leaving Contain through the vertical axis resets the horizontal one to auto, not to the new
    // qxbszValue.
    back->SetVerticalSizeKind(qxbszValue);
    EXPECT_EQ(back->HorizontalSizeKind(), qxbszAuto);
    back->SetHorizontalSizeKind(qxbszValue);
    EXPECT_EQ(back->VerticalSizeKind(), qxbszValue); // other kinds stay
}

TEST(BackgroundProperties, LegacyPlacementsRoundTrip)
{
    // bsOther ends the loop because it is an answer for placements that match no style, not a
    // placement that can be set.
    for (int v = bsNoBitmap; v < bsOther; ++v) {
        auto back = NewBackground();
        // The stray offset has to be cleared by the style setter. If it stayed, the getter would
        // answer bsOther, as it does for the offset of 7 below.
        back->SetHorizontalOffset(30);
        back->SetBackgroundStyle(TBackgroundStyle(v));
        EXPECT_EQ(back->GetBackgroundStyle(), TBackgroundStyle(v)) << v;
    }
    for (int v = qxbsColor; v < qxbsOther; ++v) {
        auto back = NewBackground();
        back->SetItemBackgroundStyle(TQXItemBackgroundStyle(v));
        EXPECT_EQ(back->GetItemBackgroundStyle(), TQXItemBackgroundStyle(v)) << v;
    }

    auto back = NewBackground();
    back->SetBackgroundStyle(bsTopLeft);
    back->SetHorizontalOffset(7);
    EXPECT_EQ(back->GetBackgroundStyle(), bsOther);
    back->SetBackgroundStyle(bsOther); // changes nothing
    EXPECT_EQ(back->HorizontalOffset(), 7);

    // A left picture moved by the whole area stands at the right; one moved by half of it, in the middle.
    back->SetHorizontalOffsetKind(qxdslkPercent);
    // 100000 thousandths are 100%. The alignment is still left and top, so the getter has to work
    // out the right-hand placement from the offset.
    back->SetHorizontalOffset(100000);
    EXPECT_EQ(back->GetBackgroundStyle(), bsTopRight);
    back->SetHorizontalOffset(50000);
    // Both axes have to be in the middle for bsCentered: the horizontal one gets there by a 50%
    // offset, the vertical one by its alignment.
    back->SetVerticalAlignment(qxbvaCenter);
    EXPECT_EQ(back->GetBackgroundStyle(), bsCentered);
}

TEST(BackgroundProperties, PropertiesByNumberGoThroughThePublishedTable)
{
    auto back = NewBackground();
    EXPECT_EQ(TQXBackgroundProperties::GetPropertyName(qxbpidVerticalOffsetKind), "VerticalOffsetKind");
    // Writing the number straight into a field would leave the vertical kind at auto. That it
    // becomes Contain as well shows the value passing through SetHorizontalSizeKind.
    back->SetPropertyValue(qxbpidHorizontalSizeKind, qxbszContain);
    EXPECT_EQ(back->GetPropertyValue(qxbpidVerticalSizeKind), qxbszContain); // the setter ran
    back->SetPropertyValue(qxbpidVisible, 1);
    EXPECT_TRUE(back->Visible());

    fw::TStringList defaults;
    // Without an object the list is filled with the default values. Positions follow the property
    // ids, which is why an id serves as the index further down.
    FillPropertyList(nullptr, defaults);
    ASSERT_EQ(defaults.Count(), 14);
    EXPECT_EQ(defaults.Get(8), u"ImageWidth");
    // The default width is -100000, that is 100%.
    EXPECT_EQ(defaults.IntData(8), -100000);
    EXPECT_EQ(defaults.IntData(13), 0);
    fw::TStringList values;
    FillPropertyList(back.get(), values);
    EXPECT_EQ(values.IntData(qxbpidVerticalSizeKind), qxbszContain);

    auto copy = NewBackground();
    copy->Assign(back.get());
    EXPECT_TRUE(copy->IsEqual(*back));
    copy->ResetProperties();
    EXPECT_TRUE(copy->AreAllNonImagePropertiesDefault());
}

namespace {

/// Records what the undoable setters hand on, and sets it as an undo record would.
class RecordingBackground : public TQXUndoableBackgroundProperties {
    FW_CLASS(RecordingBackground, TQXUndoableBackgroundProperties)

public:
    RecordingBackground() : TQXUndoableBackgroundProperties(false, nullptr) { }
    bool GetIsUndoableMode() const override { return Undoable; }
    void SetIntProperty(std::string_view propName, int value) override
    {
        Recorded.push_back(std::string(propName) + "=" + std::to_string(value));
        // The mode is off while the value is stored. Otherwise the setter called by name would
        // hand the value back to SetIntProperty and the two would call each other without end.
        Undoable = false;
        fw::SetPropValue(*this, propName, std::int64_t(value));
        // Turned on again so that the next value of the same call is recorded too; one style
        // change hands on several.
        Undoable = true;
    }

    bool Undoable = false;
    std::vector<std::string> Recorded;
};

} // namespace

TEST(BackgroundProperties, UndoableSettersHandTheirValueOn)
{
    auto back = fw::Make<RecordingBackground>();
    // Outside undoable mode the setter stores its value directly and hands nothing on.
    back->SetVisible(true);
    EXPECT_TRUE(back->Visible());
    EXPECT_TRUE(back->Recorded.empty());

    back->Undoable = true;
    // One record is enough for Cover: when the recorded value is set, the ordinary setter also
    // turns the vertical kind to Cover.
    back->SetHorizontalSizeKind(qxbszCover);
    back->SetImageWidth(-100000); // not compared with the current value first
    // Two records come from this one call, Attachment and Visible. The reset of the remaining
    // properties is not recorded, yet it does take place, so the vertical size kind is auto again.
    back->SetBackgroundStyle(bsNoBitmap);
    EXPECT_EQ(back->Recorded,
        (std::vector<std::string>{"HorizontalSizeKind=2", "ImageWidth=-100000", "Attachment=1", "Visible=0"}));
    EXPECT_EQ(back->VerticalSizeKind(), qxbszAuto); // reset, then only what was handed on
    EXPECT_EQ(back->Attachment(), qxbatOwner);
    EXPECT_FALSE(back->Visible());
}

TEST(BackgroundProperties, UnitConversionTouchesLengthsOnly)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    auto back = NewBackground();
    // At 96 pixels to the inch a pixel is 15 twips: 96 becomes 1440 and 48 becomes 720. The height
    // is negative and the vertical offset has the percent kind, so both are shares and keep their
    // numbers.
    back->SetImageWidth(96);
    back->SetImageHeight(-50000);
    back->SetHorizontalOffset(48);
    back->SetVerticalOffsetKind(qxdslkPercent);
    back->SetVerticalOffset(48);
    back->ConvertToDifferentUnits(*sheet, qxstuPixels, qxstuTwips);
    EXPECT_EQ(back->ImageWidth(), 1440);
    EXPECT_EQ(back->ImageHeight(), -50000);
    EXPECT_EQ(back->HorizontalOffset(), 720);
    EXPECT_EQ(back->VerticalOffset(), 48);
}

TEST(BackgroundProperties, PercentTextForCss)
{
    struct Case {
        double Value;
        const char* Text;
    };
    // The number is rounded to two decimals and loses trailing zeros. A value that rounds to zero
    // also loses its minus sign, so -0.001 gives 0%.
    const Case cases[] = {
        {50, "50%"},
        {12.5, "12.5%"},
        {12.05, "12.05%"},
        {33.333, "33.33%"},
        {12.999, "13%"}, // carried into the whole part
        {-12.5, "-12.5%"}, // one sign
        {-0.05, "-0.05%"},
        {-0.001, "0%"},
        {0, "0%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QX_GetPercentStr(c.Value), c.Text) << c.Value;
    // These two take stored values in thousandths of a percent: 12500 / 1000 is 12.5. The second
    // takes the negative form used for sizes and drops the sign.
    EXPECT_EQ(GetPercentStr_DSL(12500), "12.5%");
    EXPECT_EQ(GetPercentStr_DL(-100000), "100%");
}

TEST(BackgroundProperties, TileSizeAndFirstTile)
{
    TestDocument doc;
    auto back = NewBackground();
    back->AssignImage(SolidPicture(100, 50, Red), &doc, nullptr);
    auto sizeIn = [&](float w, float h) {
        int width = 0;
        int height = 0;
        back->GetSingleImageSize(*doc.Style, nullptr, 96, 1, 1, w, h, width, height);
        return std::pair(width, height);
    };
    EXPECT_EQ(sizeIn(400, 300), std::pair(100, 50));
    // The scales to fit are 400 / 100 = 4 and 300 / 50 = 6. Contain takes the smaller and gives
    // 400 × 200; Cover takes the larger and gives 600 × 300.
    back->SetHorizontalSizeKind(qxbszContain);
    EXPECT_EQ(sizeIn(400, 300), std::pair(400, 200));
    back->SetHorizontalSizeKind(qxbszCover);
    EXPECT_EQ(sizeIn(400, 300), std::pair(600, 300));
    // The image width is still the default 100%, so the tile is as wide as the area, 400, and the
    // auto height follows in proportion: 400 × 50 / 100 = 200.
    back->SetHorizontalSizeKind(qxbszValue); // vertical turns auto
    EXPECT_EQ(sizeIn(400, 300), std::pair(400, 200));
    back->SetVerticalSizeKind(qxbszValue);
    back->SetImageHeight(30); // a length
    EXPECT_EQ(sizeIn(400, 300), std::pair(400, 30));
    // An area without width gives no tile on either axis, although the height is a fixed length of
    // 30.
    EXPECT_EQ(sizeIn(0, 300), std::pair(0, 0));

    float left = 0;
    float top = 0;
    back->SetHorizontalAlignment(qxbhaRight);
    // Aligned right, the picture stands at 250 - 100 = 150. Because it repeats, the result is the
    // first tile needed to cover the left edge: 150, 50, then -50.
    back->GetMainImagePosition(*doc.Style, nullptr, 96, 250, 300, 100, 50, left, top);
    EXPECT_EQ(left, -50);
    back->SetHorizontalOffsetKind(qxdslkPercent);
    // The percentage is taken of the area's width: 10% of 250 is 25. The picture moves to 125, and
    // stepping back by whole tiles gives 25 and then -75.
    back->SetHorizontalOffset(10000); // 25 to the left of the right edge
    back->GetMainImagePosition(*doc.Style, nullptr, 96, 250, 300, 100, 50, left, top);
    EXPECT_EQ(left, -75);
    // Without repetition there is no stepping back, so the picture's own place, 125, is returned.
    back->SetHorizontalRepeat(qxbrpNoRepeat);
    back->GetMainImagePosition(*doc.Style, nullptr, 96, 250, 300, 100, 50, left, top);
    EXPECT_EQ(left, 125);
}

TEST_F(BackgroundDrawing, SpacedTilesSpreadOverTheArea)
{
    auto back = NewBackground();
    back->AssignImage(SolidPicture(100, 50, Red), &Doc, nullptr);
    back->SetVisible(true);
    // Three whole tiles fit into 350, and the 50 pixels left make two gaps of 25. The tiles start
    // at 0, 125 and 250, and the second one ends at column 224.
    back->SetHorizontalRepeat(qxbrpSpace);
    back->SetVerticalRepeat(qxbrpNoRepeat);
    DrawOn(*back, {0, 0, 350, 300}, {0, 0, 350, 300});
    EXPECT_EQ(RunStarts(10, Red), (std::vector<int>{0, 125, 250}));
    EXPECT_EQ(Bitmap.Pixel(224, 10), Red);
    EXPECT_EQ(Bitmap.Pixel(225, 10), fw::claWhite);
    // With no vertical repeat there is one row of tiles, in rows 0 to 49; row 50 is the first one
    // below it.
    EXPECT_EQ(Bitmap.Pixel(10, 50), fw::claWhite);
}

TEST_F(BackgroundDrawing, ContentFarBelowTheViewStillTilesFromItsTop)
{
    // Tiles of 100 × 50 from the top of content that starts 1,000,025 pixels above the view.
    fw::TBitmap picture(100, 50);
    // A plain picture would not show where a tile begins, so its top ten rows are blue.
    picture.Clear(Red);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 100; ++x)
            picture.SetPixel(x, y, Blue);
    auto back = NewBackground();
    back->AssignImage(fw::Make<TQXRasterGraphicFM>(picture), &Doc, nullptr);
    back->SetVisible(true);
    // 1,000,025 is 20,000 tiles of 50 plus 25, so the view opens halfway through a tile and new
    // ones start at rows 25, 75, 125 and so on. Row 24 ends one tile, and row 35 is the first red
    // row of the next.
    DrawOn(*back, {0, 0, 350, 300}, {0, -1000025, 350, 300});
    for (int y : {25, 75, 125, 275})
        EXPECT_EQ(Bitmap.Pixel(5, y), Blue) << y;
    for (int y : {24, 35, 74, 85})
        EXPECT_EQ(Bitmap.Pixel(5, y), Red) << y;
}

namespace {

class OpaquePictures : public TQXGraphicHandler {
public:
    // Answering that a picture is opaque, whatever it is, lets the drawing code leave out the
    // colour when tiles cover the whole area.
    bool IsTransparent(const TQXGraphicFM*) const override { return false; }
};

} // namespace

TEST_F(BackgroundDrawing, TheColourFillsOnlyWhereThePictureLeavesRoom)
{
    // The handler is shared beyond this test and has to be put back below. The checks in between
    // are EXPECTs, which go on after a failure, so that line is still reached.
    QXSetGraphicHandler(fw::Make<OpaquePictures>());
    auto back = NewBackground();
    back->AssignImage(SolidPicture(30, 20, Red), &Doc, nullptr);
    back->SetVisible(true);
    DrawOn(*back, {0, 0, 350, 300}, {0, 0, 350, 300}, Lime);
    EXPECT_EQ(GI.Fills, 0);
    // 350 is no multiple of 30, so the corner is covered by a tile that is cut off at the edge.
    EXPECT_EQ(Bitmap.Pixel(349, 299), Red);

    back->SetBackgroundStyle(bsCentered);
    DrawOn(*back, {0, 0, 350, 300}, {0, 0, 350, 300}, Lime);
    // The centred picture covers columns 160 to 189 and rows 140 to 159 and leaves the rest to the
    // colour. The count is 1 because the first draw added nothing.
    EXPECT_EQ(GI.Fills, 1);
    EXPECT_EQ(Bitmap.Pixel(175, 150), Red);
    EXPECT_EQ(Bitmap.Pixel(5, 5), Lime);
    QXFinalizeGraphicHandler(); // the next use makes the standard handler again

    back->SetVisible(false);
    DrawOn(*back, {0, 0, 350, 300}, {0, 0, 350, 300}, Lime);
    // A hidden picture no longer holds the colour back, so even the middle is filled.
    EXPECT_EQ(Bitmap.Pixel(175, 150), Lime);
}

TEST_F(BackgroundDrawing, RendersTiledAndCentred)
{
    // A small two-colour picture tiled over a white page, and a larger one centred: written out for a look.
    fw::TBitmap tile(40, 30);
    // Blue fills the top left and bottom right quarters, yellow the other two. A pixel therefore
    // shows its place in the tile: (25, 35) is (25, 5) of a tile in the second row, hence yellow.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            tile.SetPixel(x, y, (x < 20) == (y < 15) ? 0xFF3060C0 : 0xFFF0C040);
    auto back = NewBackground();
    back->AssignImage(fw::Make<TQXRasterGraphicFM>(tile), &Doc, nullptr);
    back->SetBackgroundStyle(bsTiled);
    DrawOn(*back, {0, 0, 350, 300}, {0, 0, 350, 300});
    EXPECT_EQ(Bitmap.Pixel(5, 5), 0xFF3060C0u);
    EXPECT_EQ(Bitmap.Pixel(45, 5), 0xFF3060C0u);
    EXPECT_EQ(Bitmap.Pixel(25, 35), 0xFFF0C040u);
    Bitmap.SaveToFile(::testing::TempDir() + "background-tiled.png", "png");

    back->SetBackgroundStyle(bsCentered);
    // The size is set after the style because a style change can put the size kinds back to auto,
    // as the undoable test shows.
    back->SetHorizontalSizeKind(qxbszValue);
    back->SetImageWidth(-50000); // half the width, the height in proportion
    DrawOn(*back, {0, 0, 350, 300}, {0, 0, 350, 300}, 0xFFE0E0E0);
    EXPECT_EQ(Bitmap.Pixel(5, 5), 0xFFE0E0E0u);
    // Half of 350 is 175, so the picture starts at 87.5 and the first column of full colour is 88.
    // Row 100 crosses the upper half, where the blue is on the left, which gives one start.
    EXPECT_EQ(RunStarts(100, 0xFF3060C0), (std::vector<int>{88}));
    Bitmap.SaveToFile(::testing::TempDir() + "background-centred.png", "png");
}

TEST_F(BackgroundDrawing, ThumbnailFollowsTheTileSize)
{
    auto back = NewBackground();
    fw::TObject owner;
    back->AssignImage(SolidPicture(400, 200, Red), &Doc, &owner);
    back->SetVisible(true);
    // The tile of 100 × 50 is smaller than the 400 × 200 picture, so a scaled copy is made and its
    // owner is entered in the thumbnail cache.
    back->UpdateThumbnail(&Doc, &owner, 100, 50, *Doc.Style, 96);
    ASSERT_TRUE(back->HasThumbnail());
    EXPECT_EQ(Doc.ThumbnailCache->IndexOf(&owner), 0);

    Doc.Zoom = 2; // a page-layout host shows it twice as large
    back->UpdateThumbnail(&Doc, &owner, 100, 50, *Doc.Style, 96);
    EXPECT_TRUE(back->HasThumbnail());

    // At zoom 2 a tile of 200 × 100 is shown at 400 × 200. A scaled copy would gain nothing, so it
    // is dropped together with its cache entry.
    back->UpdateThumbnail(&Doc, &owner, 200, 100, *Doc.Style, 96); // the picture's own size
    EXPECT_FALSE(back->HasThumbnail());
    EXPECT_EQ(Doc.ThumbnailCache->Count(), 0);

    // Drawing on a canvas without fast scaling makes a thumbnail of the tile size and draws it.
    Doc.Zoom = 1;
    back->SetBackgroundStyle(bsCentered);
    back->SetHorizontalSizeKind(qxbszContain);
    Bitmap.Clear(fw::claWhite);
    auto qx = GI.InitDrawing(&Bitmap.Canvas(), true);
    // Called directly rather than through DrawOn, which passes no owner under which the cache
    // could list the thumbnail. The content rectangle can be empty because a centred background is
    // attached to the owner rectangle.
    back->Draw(
        *qx, {0, 0, 350, 300}, {0, 0, 350, 300}, {}, 0, 0, true, false, GI, &Doc, &owner, true, *Doc.Style, 96, 1, 1);
    GI.DoneDrawing(std::move(qx), true);
    EXPECT_TRUE(back->HasThumbnail());
    EXPECT_EQ(Doc.ThumbnailCache->IndexOf(&owner), 0);
    // Contain scales by 350 / 400 = 0.875 to 350 × 175, the full width, so there is one start at
    // 0. Rows 62 and 237 are half covered and are not checked.
    EXPECT_EQ(RunStarts(150, Red), (std::vector<int>{0}));
    EXPECT_EQ(Bitmap.Pixel(175, 61), fw::claWhite); // 350 × 175 from 62.5
    EXPECT_EQ(Bitmap.Pixel(175, 63), Red);
    EXPECT_EQ(Bitmap.Pixel(175, 238), fw::claWhite);

    // The background's thumbnail and the owner's cache entry are removed in separate steps, so the
    // last check starts with neither. The size asked for next is one that did give a thumbnail
    // above.
    back->FreeThumbnail();
    Doc.ThumbnailCache->RemoveThumbnail(&owner);
    Doc.ThumbnailCache->MaxCount = 0; // a cache that keeps none: no thumbnails
    back->UpdateThumbnail(&Doc, &owner, 100, 50, *Doc.Style, 96);
    EXPECT_FALSE(back->HasThumbnail());
}

TEST(BackgroundProperties, PicturesAreCopiedOrTaken)
{
    TestDocument doc;
    auto picture = SolidPicture(10, 10, Red);
    auto back = NewBackground();
    // A plain pointer leaves the picture with the caller, so the background makes its own copy. An
    // owning pointer, as below, is taken over without copying.
    back->AssignImage(picture.get(), &doc, nullptr);
    EXPECT_NE(back->GetImage(), picture.get());
    EXPECT_EQ(back->GetOriginalImageWidth(), 10);

    auto taken = SolidPicture(20, 10, Red);
    // The address is kept before the move, because the owning pointer is empty afterwards.
    TQXGraphicFM* raw = taken.get();
    back->AssignImage(std::move(taken), &doc, nullptr);
    EXPECT_EQ(back->GetImage(), raw);
    back->SetVisible(true);
    EXPECT_TRUE(back->IsVisible());
    // An empty owning pointer removes the picture. IsVisible needs a picture as well as the
    // Visible setting, so it turns false without SetVisible being called.
    back->AssignImage(fw::Owned<TQXGraphicFM>(), &doc, nullptr);
    EXPECT_TRUE(back->IsEmptyImage());
    EXPECT_FALSE(back->IsVisible());

    // The same steps for a background created with the picture flag on: it takes a picture, and
    // freeing that brings everything back to the defaults.
    auto withProperty = NewBackground(true);
    withProperty->AssignImage(SolidPicture(30, 10, Red), &doc, nullptr);
    EXPECT_EQ(withProperty->GetOriginalImageWidth(), 30);
    EXPECT_TRUE(withProperty->SupportsThumbnails());
    withProperty->FreeImage();
    EXPECT_TRUE(withProperty->AreAllPropertiesDefault());
}

TEST(BackgroundProperties, PrintPlacesThePictureInDeviceUnits)
{
    // A centred 50 × 25 picture on a device of twice the screen's resolution.
    TestDocument doc;
    auto back = NewBackground();
    back->AssignImage(SolidPicture(50, 25, Red), &doc, nullptr);
    back->SetBackgroundStyle(bsCentered);
    fw::TBitmap page(400, 300);
    page.Clear(fw::claWhite);
    TQXFMXGraphicInterface gi;
    auto qx = gi.InitDrawing(&page.Canvas(), true);
    // 192 device dots against 96 on the screen double the picture to 100 × 50. Centred on 400 ×
    // 300 it covers 150 to 250 across and 125 to 175 down; the checked pixels stay a little off
    // those edges.
    TQXScreenAndDevice sad{96, 96, 192, 192, 96};
    back->Print(*qx, {0, 0, 400, 300}, {0, 0, 400, 300}, sad, Lime, 100000, false, doc, gi);
    gi.DoneDrawing(std::move(qx), true);
    EXPECT_EQ(page.Pixel(5, 5), Lime);
    EXPECT_EQ(page.Pixel(151, 126), Red);
    EXPECT_EQ(page.Pixel(248, 173), Red);
    EXPECT_EQ(page.Pixel(148, 150), Lime);
    EXPECT_EQ(page.Pixel(252, 150), Lime);
}
