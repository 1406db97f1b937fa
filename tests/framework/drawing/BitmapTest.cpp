/*
 * Exercises TBitmap, its codecs and canvas, and TImageList with gtest. Helpers make the input: a
 * translucent pattern, and hand-built PNG, GIF and BMP data that declares a chosen size but
 * carries almost no pixels. Several tests send pixels along one path, from SetPixel or the canvas
 * into the bitmap, out to bytes, a file or a stream, and back through a loader, and then compare
 * with SameAs or by single pixels. The tests share no variables and do not depend on their order.
 * A failed load or resize is expected to leave the bitmap empty rather than with its former
 * picture.
 */
#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/drawing/fwImageList.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

using namespace fw;

namespace {

/// Colours in every channel and alpha, so that premultiplying shows.
TBitmap Sample(int w, int h)
{
    TBitmap b(w, h);
    // The casts to one byte would wrap for large sizes. The largest sample here, 23 by 17, stays
    // in range: 255 - 16 * 7 = 143, 22 * 9 = 198 and 16 * 11 = 176.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, MakeAlphaColor(std::uint8_t(255 - y * 7), std::uint8_t(x * 9), std::uint8_t(y * 11), 200));
    }
    return b;
}

// Makes a view without copying, so the string must outlive the span. A temporary passed straight
// into a Load call is fine, because it lives until the end of that full expression.
std::span<const std::uint8_t> Bytes(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Appends four bytes. The shift runs 24, 16, 8, 0 for big-endian and 0, 8, 16, 24 for
// little-endian, so 13 becomes 00 00 00 0D or 0D 00 00 00. PNG needs the first order, BMP the
// second.
void Put32(std::string& s, std::uint32_t v, bool bigEndian)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(char(bigEndian ? v >> (24 - 8 * i) : v >> (8 * i)));
}

// Low byte first, as both GIF and BMP store their 16-bit numbers: 24 becomes 18 00.
void Put16(std::string& s, std::uint16_t v)
{
    s.push_back(char(v));
    s.push_back(char(v >> 8));
}

// The checksums are computed properly, so that a decoder gets past them to the declared size
// instead of rejecting the data as damaged.
std::string PngDeclaring(std::uint32_t w, std::uint32_t h)
{
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string chunk = "IHDR";
    Put32(chunk, w, true);
    Put32(chunk, h, true);
    // The explicit length is needed because the literal contains zero bytes, at which the plain
    // constructor would stop.
    chunk += std::string("\x08\x06\x00\x00\x00", 5);
    // A PNG chunk's length counts its data without the four-letter type: 4 + 4 + 5 = 13. The
    // checksum below does cover the type, which is why type and data are gathered in one string
    // first.
    Put32(png, 13, true);
    png += chunk;
    Put32(png, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), uInt(chunk.size()))), true);
    // The start of the pixel data, where a decoder learns the size.
    const std::string idat = std::string("IDAT") + std::string("\x78\x9c\x00\x00\x00\xff\xff", 7);
    Put32(png, 7, true);
    png += idat;
    Put32(png, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(idat.data()), uInt(idat.size()))), true);
    return png;
}

// The size is written twice, once for the whole screen and once for the single image placed at (0,
// 0), so both places declare the same huge picture.
std::string GifDeclaring(std::uint16_t w, std::uint16_t h)
{
    std::string gif = "GIF89a";
    Put16(gif, w);
    Put16(gif, h);
    gif += std::string("\x00\x00\x00", 3);
    gif.push_back(',');
    Put16(gif, 0);
    Put16(gif, 0);
    Put16(gif, w);
    Put16(gif, h);
    gif += std::string("\x00\x02\x02\x4c\x01\x00;", 7);
    return gif;
}

std::string BmpDeclaring(std::uint32_t w, std::uint32_t h)
{
    std::string bmp = "BM";
    // File size, then the offset of the pixels. The headers take 14 + 40 = 54 bytes and 64 bytes
    // of pixels follow, whatever size is declared.
    Put32(bmp, 54 + 64, false);
    Put32(bmp, 0, false);
    Put32(bmp, 54, false);
    Put32(bmp, 40, false);
    Put32(bmp, w, false);
    Put32(bmp, h, false);
    Put16(bmp, 1);
    Put16(bmp, 24);
    for (int i = 0; i < 6; ++i)
        Put32(bmp, 0, false);
    bmp += std::string(64, '\0');
    return bmp;
}

} // namespace

TEST(Bitmap, KeepsPremultipliedPixels)
{
    TBitmap b(3, 2);
    b.SetPixel(1, 1, 0x80FF0000);
    // Stored pixels have their colour multiplied by alpha: 255 * 0x80 / 255 = 0x80, hence
    // 0x80800000. Pixel divides it out again and returns the colour that was set.
    EXPECT_EQ(b.ScanLine(1)[1], 0x80800000u);
    EXPECT_EQ(b.Pixel(1, 1), 0x80FF0000u);
    EXPECT_EQ(b.Pixel(0, 0), 0u);
    // Column 5 lies outside the width of 3; reading there gives 0 instead of failing.
    EXPECT_EQ(b.Pixel(5, 0), 0u);
    b.Clear(0xFF102030);
    EXPECT_EQ(b.Pixel(2, 1), 0xFF102030u);
    // Three pixels of four bytes make 12; a row may be padded beyond that, so the stride is not
    // compared for equality.
    EXPECT_GE(b.Stride(), 12);

    TBitmap copy = b;
    EXPECT_TRUE(copy.SameAs(b));
    copy.SetPixel(0, 0, claWhite);
    EXPECT_FALSE(copy.SameAs(b));
    // One zero dimension makes the bitmap empty, and the width and height do not survive
    // separately.
    copy.SetSize(0, 5);
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(copy.Width(), 0);
}

TEST(Bitmap, ItsCanvasFollowsAResize)
{
    TBitmap b(4, 4);
    // The reference is taken once and used throughout, so the canvas object must stay in place
    // while the pixels under it are replaced.
    TCanvas& c = b.Canvas();
    c.Fill().Color = claWhite;
    c.FillRect({0, 0, 4, 4});
    b.SetSize(8, 8);
    // Resizing clears the pixels but keeps the canvas's brush: the next fill is white without the
    // colour being set again.
    EXPECT_EQ(b.Pixel(1, 1), 0u);
    c.FillRect({0, 0, 8, 8});
    EXPECT_EQ(b.Pixel(7, 7), claWhite);

    // A size the pixels cannot be made at leaves the bitmap empty, and the canvas follows the next resize.
    EXPECT_THROW(b.SetSize(40000, 40000), EBitmapError);
    EXPECT_TRUE(b.IsEmpty());
    // Drawing on an empty bitmap has to be harmless, since a caller may still hold the canvas
    // after a failed resize.
    c.FillRect({0, 0, 8, 8});
    b.SetSize(0, 0);
    b.SetSize(2, 2);
    EXPECT_EQ(b.Pixel(1, 1), 0u);
    c.FillRect({0, 0, 2, 2});
    EXPECT_EQ(b.Pixel(1, 1), claWhite);

    // And new pixels moved in.
    TBitmap other(3, 3);
    TCanvas& otherCanvas = other.Canvas();
    b = std::move(other);
    EXPECT_EQ(b.Width(), 3);
    // The earlier reference still belongs to b and now has to paint the pixels that came from
    // other, while other's own canvas must stay callable although its bitmap is empty.
    c.FillRect({0, 0, 3, 3});
    EXPECT_EQ(b.Pixel(2, 2), claWhite);
    EXPECT_TRUE(other.IsEmpty());
    otherCanvas.FillRect({0, 0, 1, 1});
}

TEST(Bitmap, ListsTheInstalledCodecs)
{
    for (const char* name : {"png", "jpeg", "gif", "bmp", "tiff", "ico"}) {
        const TBitmapCodecInfo* codec = FindBitmapCodec(name);
        ASSERT_NE(codec, nullptr) << name;
        EXPECT_TRUE(codec->CanRead);
    }
    EXPECT_TRUE(FindBitmapCodec("png")->CanWrite);
    EXPECT_TRUE(FindBitmapCodec("jpeg")->CanWrite);
    // Comparing pointers shows that an alias, in any case and with a leading dot, leads to the
    // same codec entry and not to an equal copy.
    EXPECT_EQ(FindBitmapCodec(".JPG"), FindBitmapCodec("jpeg"));
    EXPECT_EQ(FindBitmapCodec("tif"), FindBitmapCodec("tiff"));
    EXPECT_EQ(FindBitmapCodec("nonsense"), nullptr);
}

TEST(Bitmap, RoundTripsThroughPngExactly)
{
    const TBitmap original = Sample(23, 17);
    TBitmap loaded;
    EXPECT_EQ(loaded.LoadFromBytes(Bytes(original.SaveToBytes("png"))), "png");
    // PNG stores colours not multiplied by alpha, so saving divides and loading multiplies again.
    // With alpha 200 this test fails if the two roundings do not cancel out.
    EXPECT_TRUE(loaded.SameAs(original));

    const std::string file = testing::TempDir() + "/round-trip.png";
    original.SaveToFile(file, "png");
    TBitmap fromFile;
    EXPECT_EQ(fromFile.LoadFromFile(file), "png");
    EXPECT_TRUE(fromFile.SameAs(original));
    std::remove(file.c_str());
}

TEST(Bitmap, RoundTripsThroughJpegWithItsQuality)
{
    TBitmap original(32, 32);
    original.Clear(0xFF3366CC);
    // The yellow diagonal gives the encoder sharp edges to spend bytes on, so that the quality
    // setting shows in the size.
    for (int x = 0; x < 32; ++x)
        original.SetPixel(x, x, 0xFFFFFF00);
    const std::string fine = original.SaveToBytes("jpeg", 95);
    const std::string coarse = original.SaveToBytes("jpeg", 10);
    EXPECT_LT(coarse.size(), fine.size());
    TBitmap loaded;
    EXPECT_EQ(loaded.LoadFromBytes(Bytes(fine)), "jpeg");
    ASSERT_EQ(loaded.Width(), 32);
    // JPEG works in blocks of 8 by 8. The one holding (20, 5) spans columns 16 to 23 and rows 0 to
    // 7, which the diagonal does not cross, so the background colour comes back nearly unchanged.
    const TAlphaColor c = loaded.Pixel(20, 5);
    EXPECT_NEAR(RedOf(c), 0x33, 6);
    EXPECT_NEAR(GreenOf(c), 0x66, 6);
    EXPECT_NEAR(BlueOf(c), 0xCC, 6);
    EXPECT_EQ(AlphaOf(c), 255);

    TBitmap clear(2, 2); // transparent pixels are laid on white
    loaded.LoadFromBytes(Bytes(clear.SaveToBytes("jpeg")));
    EXPECT_GT(RedOf(loaded.Pixel(0, 0)), 245);
}

TEST(Bitmap, RefusesAHugeDeclaredSizeBeforeDecoding)
{
    // 100000 * 100000 is 10,000,000,000, more than 32 bits hold, so a size check has to multiply
    // in a wider type.
    const std::string huge[] = {PngDeclaring(100000, 100000), GifDeclaring(65535, 65535), BmpDeclaring(100000, 100000)};
    for (const auto& data : huge) {
        // Starts with pixels, so that IsEmpty below shows that the refusal dropped them.
        TBitmap b(2, 2);
        const auto start = std::chrono::steady_clock::now();
        try {
            b.LoadFromBytes(Bytes(data));
            ADD_FAILURE() << "loaded a huge picture";
        } catch (const EBitmapError& e) {
            // The wording matters: the data is also cut short, and an error about that would mean
            // that decoding had been tried.
            EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_TRUE(b.IsEmpty());
    }
    const std::string small = Sample(10, 10).SaveToBytes("png");
    TBitmap b;
    // The second argument is the largest number of pixels accepted, inclusive: 10 * 10 = 100 fails
    // at 99 and passes at 100.
    EXPECT_THROW(b.LoadFromBytes(Bytes(small), 99), EBitmapError);
    EXPECT_NO_THROW(b.LoadFromBytes(Bytes(small), 100));
}

TEST(Bitmap, ReportsWhatItCannotReadOrWrite)
{
    TBitmap b(3, 3);
    EXPECT_THROW(b.LoadFromBytes(Bytes("not a picture at all")), EBitmapError);
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_THROW(b.LoadFromBytes({}), EBitmapError);
    EXPECT_THROW(b.LoadFromFile("/nonexistent/picture.png"), EFileError);
    // Relies on the failed loads above having emptied b.
    EXPECT_THROW(b.SaveToBytes("png"), EBitmapError) << "an empty bitmap";
    EXPECT_THROW(Sample(2, 2).SaveToBytes("nonsense"), EBitmapError);

    // The failures of where the picture goes come through as they are.
    TByteViewStream readOnly(nullptr, 0);
    EXPECT_THROW(Sample(2, 2).SaveToStream(readOnly, "png"), EWriteError);
    // On Linux this device opens normally but refuses writes for lack of space; where it does not
    // exist the check is left out.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_THROW(Sample(2, 2).SaveToFile("/dev/full", "png"), Exception) << "a full disk";
    }
}

TEST(ImageList, PicksTheSizeThatSuitsThePlace)
{
    auto square = [](int side, TAlphaColor color) {
        TBitmap b(side, side);
        b.Clear(color);
        return b;
    };
    TImageList list;
    // A different colour for each size lets the drawn pixels tell which bitmap was chosen.
    const int first = list.Add(square(16, 0xFFFF0000));
    list.AddSize(first, square(32, 0xFF0000FF));
    list.Add(square(8, 0xFF00FF00));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Sizes(first), (std::vector<TSizeF>{{16, 16}, {32, 32}}));
    // The expected size is the largest that fits in the place: 16 for 24, 32 for 40 by 50. When
    // none fits, the picture shrinks in proportion, so 8 by 10 gives 8 by 8.
    EXPECT_EQ(list.BestSize(first, {24, 24}), (TSizeF{16, 16}));
    EXPECT_EQ(list.BestSize(first, {40, 50}), (TSizeF{32, 32}));
    EXPECT_EQ(list.BestSize(first, {8, 10}), (TSizeF{8, 8}));
    EXPECT_FALSE(list.BestSize(5, {8, 8}));
    // The bitmap is chosen the other way, large enough to be scaled down: 20 takes the 32 one and
    // 10 takes the 16 one.
    EXPECT_EQ(list.BitmapFor(first, {20, 20})->Width(), 32);
    EXPECT_EQ(list.BitmapFor(first, {10, 10})->Width(), 16);
    EXPECT_THROW(list.AddSize(7, square(4, 0)), EListError);

    TBitmap target(40, 40);
    // The height of 20 rules out the 32 size. Centred in a width of 40, the 16 size covers columns
    // 12 to 27, so column 11 stays clear and 13 is red.
    list.Draw(target.Canvas(), {0, 0, 40, 20}, first);
    EXPECT_EQ(target.Pixel(20, 10), 0xFFFF0000u) << "the 16 size, centred";
    EXPECT_EQ(target.Pixel(11, 10), 0u);
    EXPECT_EQ(target.Pixel(13, 10), 0xFFFF0000u);
    list.Delete(0);
    EXPECT_EQ(list.Count(), 1);
}

TEST(Bitmap, ReadsAndWritesStreams)
{
    const TBitmap original = Sample(9, 4);
    TMemoryStream stream;
    stream.WriteBytes("head");
    original.SaveToStream(stream, "png");
    // The picture begins behind the four bytes of "head", so both saving and loading must work
    // from the current position and not from the start.
    stream.SetPosition(4);
    TBitmap loaded;
    EXPECT_EQ(loaded.LoadFromStream(stream), "png");
    EXPECT_TRUE(loaded.SameAs(original));

    TMemoryStream pdf;
    {
        TPdfCanvas canvas(pdf, {200, 100});
        canvas.DrawBitmap(original, {0, 0, 9, 4}, {10, 10, 100, 50});
        canvas.Finish();
    }
    pdf.SetPosition(0);
    EXPECT_EQ(pdf.ReadBytes(5), "%PDF-");
}

TEST(Bitmap, CopiesPartsAndTellsOfChanges)
{
    TBitmap target(6, 6);
    int changes = 0;
    TBitmap* expected = &target;
    target.OnChange = [&](TBitmap& sender) {
        EXPECT_EQ(&sender, expected);
        ++changes;
    };
    TBitmap source(4, 4);
    source.Clear(0xFF00FF00);
    // From (2, 2) a 4 by 4 source has 2 by 2 pixels left, and the target row -1 cuts off the upper
    // one.
    target.CopyFromBitmap(source, 2, 2, 10, 10, 4, -1); // clipped to 2 x 1 at (4, 0)
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(target.Pixel(4, 0), 0xFF00FF00u);
    EXPECT_EQ(target.Pixel(5, 0), 0xFF00FF00u);
    EXPECT_EQ(target.Pixel(4, 1), 0u);
    EXPECT_EQ(target.Pixel(3, 0), 0u);
    // Columns 4 and 5 move to 3 and 4. Column 4 is both read and written, so the result must be as
    // if the source had been copied first.
    target.CopyFromBitmap(target, 4, 0, 2, 1, 3, 0); // overlapping parts of itself
    EXPECT_EQ(target.Pixel(3, 0), 0xFF00FF00u);
    EXPECT_EQ(target.Pixel(4, 0), 0xFF00FF00u);

    target.Canvas().BeginScene();
    target.Canvas().FillRect({0, 0, 1, 1});
    target.Canvas().EndScene();
    target.SetSize(2, 2);
    EXPECT_THROW(target.LoadFromBytes(Bytes("junk")), EBitmapError);
    // One change for each of the two copies, the scene, the resize and the failed load, which
    // counts because it empties the bitmap.
    EXPECT_EQ(changes, 5);
    TBitmap moved = std::move(target);
    // The handler captured this pointer by reference, so it now checks for the new sender. The
    // total of 6 also shows that the move itself reports no change.
    expected = &moved;
    moved.Changed();
    EXPECT_EQ(changes, 6) << "the handler moves with the bitmap";
}
