/*
 * Runs border routines, bitmap fills, colour streaming and charset lookups and checks what they
 * leave behind. The border tests share one helper that draws into a fresh bitmap and returns it,
 * so a pixel that still reads 0 was not painted. The streaming test writes a sequence of values
 * and reads it back, which works only in the order of writing. The charset test registers
 * identifiers with the framework and removes them again, so it leaves no registration behind.
 */
#include "graphics/fmxQXGraphicFuncsFM.h"

#include "PictureFixtures.h"
#include "graphics/fmxQXGrHandler.h"

#include "framework/streaming/fwFiler.h"
#include "framework/streaming/fwIdents.h"

#include <gtest/gtest.h>

using namespace folian;
using namespace folian::test;

namespace {

// Colours hold alpha in the top byte, then red, green and blue. Both are fully opaque, so painted
// pixels can be compared exactly.
constexpr fw::TAlphaColor Red = 0xFFFF0000;
constexpr fw::TAlphaColor Blue = 0xFF0000FF;

using TBorderRoutine = void (*)(TQXFMXCanvas*, const fw::TRectF&, fw::TAlphaColor, fw::TAlphaColor, float,
    TQXGraphicInterface&, const TQXBorderSides*);

// Draws one border in a new episode and returns the finished bitmap. The first colour goes to left
// and top, the second to right and bottom, and a null side set draws all four.
fw::TBitmap Border(TBorderRoutine routine, float width, const TQXBorderSides* sides, fw::TAlphaColor c1 = Red,
    fw::TAlphaColor c2 = Blue, fw::TRectF r = {0, 0, 20, 20})
{
    TDrawingEpisode episode(20, 20);
    routine(episode.Canvas.get(), r, c1, c2, width, *episode.GI, sides);
    return episode.Done();
}

} // namespace

TEST(ThreeDBorders, MitredCorners)
{
    auto b = Border(QXDraw3DBorderWithoutOverlappingCorners, 4, nullptr);
    EXPECT_EQ(b.Pixel(1, 10), Red); // left
    EXPECT_EQ(b.Pixel(10, 1), Red); // top
    EXPECT_EQ(b.Pixel(18, 10), Blue); // right
    EXPECT_EQ(b.Pixel(10, 18), Blue); // bottom
    EXPECT_EQ(b.Pixel(10, 10), 0u);
    // With width 4 the corner square covers x 16 to 19 and y 0 to 3, cut from (20, 0) to (16, 4).
    // Pixel (16, 0) lies on the top side of the cut, (19, 3) on the right side.
    EXPECT_EQ(b.Pixel(16, 0), Red); // above the top-right mitre
    EXPECT_EQ(b.Pixel(19, 3), Blue);
    EXPECT_EQ(b.Pixel(0, 17), Red); // left of the bottom-left mitre
    EXPECT_EQ(b.Pixel(3, 19), Blue);
}

TEST(ThreeDBorders, OverlappingBars)
{
    auto b = Border(QXDraw3DBorderWithOverlappingCorners, 4, nullptr);
    EXPECT_EQ(b.Pixel(19, 1), Red); // the top bar runs to the right edge
    // The top bar covers rows 0 to 3 only, so row 5 already belongs to the right bar.
    EXPECT_EQ(b.Pixel(19, 5), Blue);
    EXPECT_EQ(b.Pixel(1, 18), Blue); // the bottom bar runs to the left edge
    // Row 15 is the last one above the bottom bar, which starts at 20 - 4 = 16.
    EXPECT_EQ(b.Pixel(1, 15), Red);
    EXPECT_EQ(b.Pixel(10, 10), 0u);

    TQXBorderSides noTop{.Top = false};
    auto open = Border(QXDraw3DBorderWithOverlappingCorners, 4, &noTop);
    EXPECT_EQ(open.Pixel(10, 1), 0u);
    EXPECT_EQ(open.Pixel(18, 1), Blue); // the right bar reaches the top
}

TEST(ThreeDBorders, SidesAndWidths)
{
    // Both routines must agree wherever corners play no part.
    for (auto routine : {QXDraw3DBorderWithoutOverlappingCorners, QXDraw3DBorderWithOverlappingCorners}) {
        TQXBorderSides none{false, false, false, false};
        auto nothing = Border(routine, 4, &none);
        EXPECT_EQ(nothing.Pixel(0, 0), 0u);
        EXPECT_EQ(nothing.Pixel(10, 0), 0u);

        // One colour all round: one frame inside the rectangle; width 0 draws as 1.
        auto frame = Border(routine, 0, nullptr, Red, Red);
        EXPECT_EQ(frame.Pixel(0, 10), Red);
        EXPECT_EQ(frame.Pixel(19, 10), Red);
        EXPECT_EQ(frame.Pixel(10, 19), Red);
        EXPECT_EQ(frame.Pixel(1, 10), 0u);

        // Thin border in two colours: single pixel lines.
        auto thin = Border(routine, 1, nullptr);
        EXPECT_EQ(thin.Pixel(0, 10), Red);
        EXPECT_EQ(thin.Pixel(10, 0), Red);
        EXPECT_EQ(thin.Pixel(19, 10), Blue);
        EXPECT_EQ(thin.Pixel(10, 19), Blue);
        EXPECT_EQ(thin.Pixel(1, 10), 0u);
        TQXBorderSides leftOnly{true, false, false, false};
        auto left = Border(routine, 1, &leftOnly);
        EXPECT_EQ(left.Pixel(0, 10), Red);
        EXPECT_EQ(left.Pixel(10, 0), 0u);
        EXPECT_EQ(left.Pixel(19, 10), 0u);

        // Wider than the rectangle is high: no bottom side.
        auto low = Border(routine, 5, nullptr, Red, Blue, {0, 0, 20, 3});
        // Row 2 is the last of the three rows. The top colour there shows that no bottom side was
        // painted over it.
        EXPECT_EQ(low.Pixel(10, 2), Red);
    }
}

TEST(Bitmaps, SetColor)
{
    fw::TBitmap bitmap(10, 10);
    QXSetColorToBitmap(bitmap, 0x80FF0000);
    int set = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            set += bitmap.Pixel(x, y) == 0x80FF0000;
    EXPECT_EQ(set, 100);
    QXMakeBitmapTransparent(bitmap);
    EXPECT_EQ(bitmap.Pixel(9, 9), 0u);

    // A picture whose bitmap is filled hears of it and writes the new pixels.
    auto picture = fw::Make<TQXRasterGraphicFM>(fw::TBitmap(4, 4));
    picture->GraphicType = qxgtPNG;
    // The fill below gets only this reference, so the picture can learn of the change from its
    // bitmap alone.
    auto& pixels = picture->Bitmap();
    fw::TMemoryStream before;
    // Saving before the fill makes sure that the second save cannot pass by repeating earlier
    // output.
    picture->SaveToStream(before, false);
    QXSetColorToBitmap(pixels, 0xFF00FF00);
    fw::TMemoryStream after;
    picture->SaveToStream(after, false);
    fw::TBitmap written;
    written.LoadFromBytes({reinterpret_cast<const std::uint8_t*>(after.View().data()), after.View().size()});
    EXPECT_EQ(written.Pixel(3, 3), 0xFF00FF00u);
}

TEST(Bitmaps, BadPictureResource)
{
    fw::TByteViewStream resource(QXBadPictureResource());
    // No format is passed in, so the handler has to find it from the bytes themselves.
    auto picture = QXGraphicHandler().LoadFromStream(resource);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GraphicType, qxgtPNG);
    EXPECT_EQ(picture->Width(), 24);
    auto& bitmap = *static_cast<TQXRasterGraphicFM*>(picture.get())->BitmapAsIs();
    EXPECT_EQ(bitmap.Pixel(12, 12), 0xFFD02020u);
    EXPECT_EQ(bitmap.Pixel(12, 4), 0xFFFFFFFFu);
    EXPECT_EQ(bitmap.Pixel(0, 0), 0u);
}

TEST(ColorStreaming, DesktopFormAndOpacity)
{
    fw::TMemoryStream stream;
    {
        // The inner block destroys the writer before the stream is rewound, so nothing is left
        // pending when reading starts.
        fw::TWriter writer(stream);
        writer.WriteIdent("clWindow");
        // The integer form keeps red in the lowest byte: 255 is 0x0000FF and reads back as
        // 0xFFFF0000.
        writer.WriteInteger(255);
        writer.WriteInteger(0x1FFFFFFF);
        writer.WriteIdent("clNoSuchColour");
        WriteQXColorAsColor(0xFF102030, writer);
        WriteQXColorAsColor(0xFFFF0000, writer);
        WriteQXColorAsColor(0, writer);
        // Only the alpha is written, 0x80, which is read back below as the plain integer 128.
        WriteQXColorOpacity(0x80112233, writer);
        writer.WriteInteger(64);
    }
    stream.SetPosition(0);
    fw::TReader reader(stream);
    EXPECT_EQ(ReadQXColorAsColor(reader), 0xFFFFFFFFu);
    EXPECT_EQ(ReadQXColorAsColor(reader), 0xFFFF0000u);
    EXPECT_EQ(ReadQXColorAsColor(reader), 0u);
    EXPECT_EQ(ReadQXColorAsColor(reader), 0xFF000000u); // an unknown identifier reads as 0, black
    EXPECT_EQ(ReadQXColorAsColor(reader), 0xFF102030u);
    // NextValue looks ahead without consuming, so the following read still gets the same colour.
    EXPECT_EQ(reader.NextValue(), fw::vaIdent); // pure red has a name
    EXPECT_EQ(ReadQXColorAsColor(reader), 0xFFFF0000u);
    EXPECT_EQ(ReadQXColorAsColor(reader), 0u);
    EXPECT_EQ(reader.ReadInteger(), 128);
    fw::TAlphaColor color = 0xFF112233;
    // The stored 64 is 0x40 and replaces just the alpha: 0xFF112233 becomes 0x40112233.
    ReadQXColorOpacity(color, reader);
    EXPECT_EQ(color, 0x40112233u);
}

TEST(Charsets, Identifiers)
{
    std::string ident;
    EXPECT_TRUE(CharsetToIdent(204, ident));
    EXPECT_EQ(ident, "RUSSIAN_CHARSET");
    EXPECT_FALSE(CharsetToIdent(3, ident));
    std::int32_t charset = -1;
    EXPECT_TRUE(IdentToCharset("OEM_CHARSET", charset));
    EXPECT_EQ(charset, 255);
    // The lookup is case-sensitive.
    EXPECT_FALSE(IdentToCharset("oem_charset", charset));
    EXPECT_FALSE(IdentToCharset("KLINGON_CHARSET", charset));

    // The framework's generic lookup knows the charset type only between this call and the
    // finalizing one.
    QXInitializeGraphicFuncs();
    EXPECT_TRUE(fw::IntToIdent(QXFontCharsetTypeName, 2, ident));
    EXPECT_EQ(ident, "SYMBOL_CHARSET");
    QXFinalizeGraphicFuncs();
    EXPECT_FALSE(fw::IntToIdent(QXFontCharsetTypeName, 2, ident));
}
