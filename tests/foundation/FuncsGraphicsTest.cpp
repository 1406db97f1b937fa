// The shared routines that go through the graphic interface or the picture handler: outline metrics,
// shading, connector lines, picture equality, turning pictures upright, drawing pictures on a device, and
// drawing a selected range of text.

#include "foundation/fmxQXFuncs.Graphics.h"
#include "foundation/fmxQXUniFM.Drawing.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGrInFM.h"
#include "graphics/fmxQXGraphicsFM.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace folian;

namespace {

/// Records lines and picture drawing, and can answer outline metrics of its own.
class TRecorder : public TQXFMXGraphicInterface {
public:
    // The end point is stored in Right and Bottom, so a line drawn leftwards or upwards has them
    // smaller than Left and Top.
    void Line(TQXFMXCanvas*, float x1, float y1, float x2, float y2) override { Lines.push_back({x1, y1, x2, y2}); }
    // Nothing is painted here. How tells which of the two picture routines was chosen.
    void StretchDrawBitmap(TQXFMXCanvas*, const fw::TRectF& r, const TQXGraphicFM*, bool smooth) override
    {
        Drawn.push_back({"stretch", r, smooth});
    }
    void PrintBitmap(TQXFMXCanvas*, const fw::TRectF& r, const TQXGraphicFM*, bool smooth) override
    {
        Drawn.push_back({"print", r, smooth});
    }
    std::uint32_t GetOutlineTextMetrics(
        TQXFMXCanvas* c, std::uint32_t size, TQXFMXOutlineTextmetric* potm, const fw::TTextLayout* layout) override
    {
        // Until a test asks for made-up metrics, the call goes on to the real interface, so one
        // fixture serves both cases.
        if (!OwnMetrics)
            return TQXFMXGraphicInterface::GetOutlineTextMetrics(c, size, potm, layout);
        // The record may be null, and then only the size is returned.
        if (potm)
            potm->otmAscent = 7; // and an underline of 0
        return MetricsSize;
    }

    struct TDrawn {
        std::string How;
        fw::TRectF Rect;
        bool Smooth = false;
    };
    std::vector<fw::TRectF> Lines;
    std::vector<TDrawn> Drawn;
    bool OwnMetrics = false;
    // The result reported for the made-up metrics; 0 makes the caller treat the query as failed.
    std::uint32_t MetricsSize = 0;
};

// Gives each test a white 200 by 60 bitmap with a fixed font, and a drawing canvas opened on it
// through the recorder. What a test paints can be read back from Bitmap, and what the recorder
// intercepts from its lists.
class FuncsGraphicsTest : public ::testing::Test {
protected:
    FuncsGraphicsTest() : Bitmap(200, 60)
    {
        Bitmap.Clear(fw::claWhite);
        Bitmap.Canvas().Font() = fw::TFont(u"DejaVu Sans", 20);
        QX = GI.InitDrawing(&Bitmap.Canvas(), true);
    }
    // The canvas is handed back in the destructor body, while the bitmap and the interface it
    // depends on still exist. Members are destroyed only after the body.
    ~FuncsGraphicsTest() override { GI.DoneDrawing(std::move(QX), true); }

    fw::TBitmap Bitmap;
    TRecorder GI;
    fw::Owned<TQXFMXCanvas> QX;
};

// Makes a raster picture of one solid colour, so that two of them with the same size differ only
// by that colour.
fw::Owned<TQXRasterGraphicFM> Picture(int width, int height, fw::TAlphaColor color = fw::claWhite)
{
    fw::TBitmap bitmap(width, height);
    bitmap.Clear(color);
    return fw::Make<TQXRasterGraphicFM>(bitmap);
}

/// A picture that is not raster.
class TVectorPicture : public TQXGraphicFM {
public:
    int Width() const override { return 10; }
    void SetWidth(int) override { }
    int Height() const override { return 10; }
    void SetHeight(int) override { }
    void WriteData(fw::TStream&, TQXGraphicType) const override { }
    void ReadData(fw::TStream&) override { }
    void LoadFromStream(fw::TStream&, bool) override { }
    void SaveToStream(fw::TStream&, bool) const override { }
    bool Empty() const override { return false; }
    // Only the object itself is equal, as there is no content to compare.
    bool Equals(const TQXGraphicFM* g) const override { return g == this; }
    void Draw(fw::TCanvas&, const fw::TRectF&, float, bool) const override { }
};

} // namespace

TEST_F(FuncsGraphicsTest, OutlineMetricsComeAsARecordOrNull)
{
    auto otm = QX_GetOutlineTextMetrics(QX.get(), &GI);
    ASSERT_TRUE(otm);
    EXPECT_GT(otm->otmTextMetrics.tmHeight, 0);
    EXPECT_GE(otm->otmsUnderscoreSize, 1);

    GI.OwnMetrics = true;
    GI.MetricsSize = 0;
    EXPECT_FALSE(QX_GetOutlineTextMetrics(QX.get(), &GI));
    GI.MetricsSize = sizeof(TQXFMXOutlineTextmetric);
    otm = QX_GetOutlineTextMetrics(QX.get(), &GI);
    ASSERT_TRUE(otm);
    EXPECT_EQ(otm->otmAscent, 7);
    EXPECT_EQ(otm->otmsUnderscoreSize, 1); // a thickness of 0 is made visible
    EXPECT_EQ(otm->otmsStrikeoutSize, 0); // the rest stays as filled: zeros
}

TEST_F(FuncsGraphicsTest, ShadingBlendsAtHalfOpacity)
{
    // Half of pure red over white leaves red at 255 and brings green down from 255 to about 127.
    // The tolerance of 2 allows for rounding, and the pixel at x = 25 lies outside the rectangle.
    ShadeRectangle(QX.get(), {10, 10, 20, 20}, 0xFFFF0000, &GI);
    const fw::TAlphaColor shaded = Bitmap.Pixel(15, 15);
    EXPECT_EQ(fw::RedOf(shaded), 255);
    EXPECT_NEAR(fw::GreenOf(shaded), 127, 2);
    EXPECT_EQ(Bitmap.Pixel(25, 15), fw::claWhite);
}

TEST_F(FuncsGraphicsTest, ConnectorJoinsTheNearestEdges)
{
    struct Case {
        fw::TRectF R1, R2; // left, top, width, height
        fw::TRectF Line;
    };
    // Horizontal and vertical edges are matched separately. In the first case the boxes span 0 to
    // 10 and 20 to 30 across, so the nearest edges are 10 and 20; downwards they are 10 and 30. In
    // the last case the edges 0 and 10 meet 5 and 15, where 0 to 5, 10 to 5 and 10 to 15 are all 5
    // apart, and the first of them is used.
    const Case cases[] = {
        {{0, 0, 10, 10}, {20, 30, 10, 10}, {10, 10, 20, 30}}, // right-bottom of 1 to left-top of 2
        {{20, 30, 10, 10}, {0, 0, 10, 10}, {20, 30, 10, 10}},
        {{0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 0, 0}}, // the same box: the first pair wins
        {{0, 0, 10, 4}, {5, 0, 10, 4}, {0, 0, 5, 0}}, // ties keep the earlier pair
    };
    for (const Case& c : cases) {
        GI.Lines.clear();
        // The fields called Right and Bottom hold a width and a height here, in the order the
        // routine takes them.
        QXDrawLineBetweenRects(
            c.R1.Left, c.R1.Top, c.R1.Right, c.R1.Bottom, c.R2.Left, c.R2.Top, c.R2.Right, c.R2.Bottom, QX.get(), &GI);
        ASSERT_EQ(GI.Lines.size(), 1u);
        EXPECT_EQ(GI.Lines[0], c.Line);
    }
}

TEST(FuncsGraphics, GraphicsAreEqualByTheirOwnTest)
{
    // a and b are separate objects with the same pixels, so they are equal only if the contents
    // are compared and not the pointers.
    auto a = Picture(4, 4, 0xFFFF0000);
    auto b = Picture(4, 4, 0xFFFF0000);
    auto c = Picture(4, 4, 0xFF0000FF);
    EXPECT_TRUE(QXAreGraphicsEqual(nullptr, nullptr));
    EXPECT_FALSE(QXAreGraphicsEqual(a.get(), nullptr));
    EXPECT_FALSE(QXAreGraphicsEqual(nullptr, a.get()));
    EXPECT_TRUE(QXAreGraphicsEqual(a.get(), b.get()));
    EXPECT_FALSE(QXAreGraphicsEqual(a.get(), c.get()));
}

namespace {

class TImportHandler : public TQXGraphicHandler {
public:
    void AfterImportGraphic(TQXGraphicFM* graphic) const override { Seen.push_back(graphic); }
    // Static, so that the record outlives the handler, whose ownership is passed on and which is
    // finalized before the checks. It keeps bare pointers, which are only compared here.
    static inline std::vector<const TQXGraphicFM*> Seen;
};

} // namespace

TEST(FuncsGraphics, ImportedPicturesGoToTheHandler)
{
    QXSetGraphicHandler(fw::Make<TImportHandler>());
    auto picture = Picture(2, 2);
    QX_AfterImportGraphicDefault(picture.get());
    QXFinalizeGraphicHandler(); // the next use makes the standard handler again
    ASSERT_EQ(TImportHandler::Seen.size(), 1u);
    EXPECT_EQ(TImportHandler::Seen[0], picture.get());
}

TEST(FuncsGraphics, RotatedPicturesTurnBackWithoutTheirMargin)
{
    struct Case {
        TQXDocRotation Rotation;
        int Width, Height; // of the result
        TQXIntPoint Red, Green, Blue; // where old (1, 1), (98, 1) and (1, 48) end up
    };
    // The 100 by 50 picture loses one pixel on each side, leaving 98 by 48, and the marked pixels
    // are three corners of that inner part. For 90 degrees an inner point (x, y) lands at (y, 97 -
    // x): green at (97, 0) goes to (0, 0) and blue at (0, 47) to (47, 97).
    const Case cases[] = {
        {qxrot90, 48, 98, {0, 97}, {0, 0}, {47, 97}},
        {qxrot180, 98, 48, {97, 47}, {0, 47}, {97, 0}},
        {qxrot270, 48, 98, {47, 0}, {47, 97}, {0, 0}},
    };
    TQXFMXGraphicInterface gi;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Rotation));
        fw::Owned<TQXRasterGraphicFM> picture = Picture(100, 50);
        picture->Bitmap().SetPixel(1, 1, 0xFFFF0000);
        picture->Bitmap().SetPixel(98, 1, 0xFF00FF00);
        picture->Bitmap().SetPixel(1, 48, 0xFF0000FF);
        // The owner itself is passed, so the routine can put another picture in it. The bitmap is
        // therefore looked up again after the call.
        QXRotateBitmapBackward(picture, c.Rotation, &gi);
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->Width(), c.Width);
        ASSERT_EQ(picture->Height(), c.Height);
        const fw::TBitmap& b = picture->Bitmap();
        EXPECT_EQ(b.Pixel(c.Red.X, c.Red.Y), 0xFFFF0000u);
        EXPECT_EQ(b.Pixel(c.Green.X, c.Green.Y), 0xFF00FF00u);
        EXPECT_EQ(b.Pixel(c.Blue.X, c.Blue.Y), 0xFF0000FFu);
    }

    fw::Owned<TQXRasterGraphicFM> upright = Picture(10, 6);
    const TQXRasterGraphicFM* same = upright.get();
    // Without rotation the same object stays in place, and its margin is kept too.
    QXRotateBitmapBackward(upright, qxrotNone, &gi);
    EXPECT_EQ(upright.get(), same);
    EXPECT_EQ(upright->Width(), 10);

    fw::Owned<TQXRasterGraphicFM> tiny = Picture(2, 1); // no room inside its margin
    // Taking one pixel from each side of a 2 by 1 picture leaves nothing. The owner must then hold
    // an empty picture, not null.
    QXRotateBitmapBackward(tiny, qxrot90, &gi);
    ASSERT_TRUE(tiny);
    EXPECT_TRUE(tiny->Empty());
}

TEST_F(FuncsGraphicsTest, PicturesGoToTheDeviceAtTheirDeviceSize)
{
    auto picture = Picture(30, 20);
    const TQXScreenAndDevice sad{96, 96, 192, 288, 96};
    // A width of 0 and a height of -1 stand for the picture's own size, 30 by 20. With no
    // resolution record there is no scaling, so the rectangle ends at 35, 26.
    QX_PictureToDevice(QX.get(), 5, 6, 0, -1, nullptr, picture.get(), true, &GI, true);
    // The size is scaled from screen to device in each direction: 10 * 192 / 96 = 20 across and 10
    // * 288 / 96 = 30 down. The position 5, 6 is not scaled, so the rectangle ends at 25, 36.
    QX_PictureToDevice(QX.get(), 5, 6, 10, 10, &sad, picture.get(), false, &GI, false);
    // A null picture is skipped, which is why only two drawings are recorded.
    QX_PictureToDevice(QX.get(), 5, 6, 10, 10, &sad, nullptr, false, &GI, false);
    ASSERT_EQ(GI.Drawn.size(), 2u);
    EXPECT_EQ(GI.Drawn[0].How, "stretch");
    EXPECT_EQ(GI.Drawn[0].Rect, (fw::TRectF{5, 6, 35, 26}));
    EXPECT_TRUE(GI.Drawn[0].Smooth);
    EXPECT_EQ(GI.Drawn[1].How, "print");
    EXPECT_EQ(GI.Drawn[1].Rect, (fw::TRectF{5, 6, 25, 36}));
    EXPECT_FALSE(GI.Drawn[1].Smooth);

    TVectorPicture vector;
    // Only raster pictures can go this way, so any other kind is refused with an exception and not
    // silently left out.
    EXPECT_THROW(QX_PictureToDevice(QX.get(), 0, 0, 0, 0, nullptr, &vector, true, &GI, true), fw::EInvalidCast);
}

namespace {

using SelectedTextTest = FuncsGraphicsTest;

// Looks for a painted pixel in the columns from x1 up to but not including x2, cut to the bitmap.
// White never counts as ink, and neither does the colour given in except, so glyphs can be told
// from a filled background.
bool InkInColumns(const fw::TBitmap& b, int x1, int x2, fw::TAlphaColor except = fw::claWhite)
{
    for (int x = std::max(x1, 0); x < std::min(x2, b.Width()); ++x)
        for (int y = 0; y < b.Height(); ++y)
            if (b.Pixel(x, y) != except && b.Pixel(x, y) != fw::claWhite)
                return true;
    return false;
}

} // namespace

TEST_F(SelectedTextTest, OnlyTheSelectedCharactersArePainted)
{
    const std::u16string s = u"abcdef";
    auto data = GI.GetGlyphDX(QX.get(), s.c_str(), 6, 0, 0, false, false, false, true, -1, -1);
    const float left = 10;
    // The glyph arrays count from 0, so c and d are at 2 and 3, while the drawing call below takes
    // them as 3 and 4. The added 1 takes in the column that d's right edge only partly covers.
    const int cdLeft = int(left + data->PXL[2]);
    const int cdRight = int(left + data->PXR[3]) + 1;
    const fw::TRectF clip = Bitmap.Canvas().ClipBounds();

    GI.SetBrush(QX.get(), 0xFF0000FF, 255); // the selection's background
    QXU_DrawSelectedTextEx(left, 5, 190, 55, 10, s, QX.get(), QX.get(), 3, 4, false, false, false, &GI, false);
    EXPECT_EQ(Bitmap.Canvas().ClipBounds(), clip);
    // Row 50 is near the bottom of the box, so this pixel shows the selection's background.
    EXPECT_EQ(Bitmap.Pixel((cdLeft + cdRight) / 2, 50), 0xFF0000FFu); // the box from the text top down
    EXPECT_TRUE(InkInColumns(Bitmap, cdLeft, cdRight, 0xFF0000FF)); // the glyphs of c and d
    // One column on either side of the selection is left unchecked, as smoothed glyph edges may
    // reach into it.
    EXPECT_FALSE(InkInColumns(Bitmap, 0, cdLeft - 1));
    EXPECT_FALSE(InkInColumns(Bitmap, cdRight + 1, 200));
    EXPECT_EQ(GI.GetTextAlign(QX.get()), TQXTextAlignOptions({qxtaoTop, qxtaoLeft}));

    Bitmap.Clear(fw::claWhite);
    // A start after the end is an empty selection: neither text nor background is painted. The
    // alignment is still set, now with right-to-left reading, and the clip is still put back.
    QXU_DrawSelectedTextEx(left, 5, 190, 55, 10, s, QX.get(), QX.get(), 4, 3, false, false, false, &GI, true);
    EXPECT_FALSE(InkInColumns(Bitmap, 0, 200));
    EXPECT_TRUE(GI.GetTextAlign(QX.get()).Has(qxtaoRTLReading));
    EXPECT_EQ(Bitmap.Canvas().ClipBounds(), clip);
}
