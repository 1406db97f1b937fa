/*
 * Writes generated pictures with QXSaveImageToRTF and checks the resulting \pict groups: goal
 * size, kind keyword, pixel size and data in hex or binary. Picture builds a one-colour raster,
 * Save writes it with a style set to 96 pixels per inch, and Hex turns expected bytes into the
 * digits the writer uses. The expected bytes come from encoding a second, equal picture, so the
 * tests need no stored image data.
 */
#include "formats/rtf/fmxQXRTFWrite.h"

#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXFMisc.Objects.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxQXAnimator.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

fw::Owned<TQXRasterGraphicFM> Picture(int width, int height, TQXGraphicType kind)
{
    auto bitmap = std::make_unique<fw::TBitmap>(width, height);
    // The fixed fill makes two pictures of the same size and kind encode to the same bytes, which
    // the comparison in KindsInHexAndBinary relies on.
    bitmap->Clear(0xFF336699);
    auto picture = fw::Make<TQXRasterGraphicFM>(std::move(bitmap));
    picture->GraphicType = kind;
    return picture;
}

// Zero for w and h leaves the goal size to the picture: 4 x 2 pixels at 15 twips each give 60 x
// 30.
std::string Save(TQXGraphicFM* picture, TQXRTFOptions options, TQXStyleLength w = 0, TQXStyleLength h = 0,
    TQXAnimator* animator = nullptr)
{
    auto style = fw::Make<TQXStyle>(nullptr);
    style->SetUnitsPixelsPerInch(96);
    fw::TMemoryStream stream;
    QXSaveImageToRTF(stream, *style, picture, w, h, options, animator, 0, 12, true);
    return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

std::string Hex(const std::string& bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Reading the bytes as unsigned keeps values from 0x80 up positive, so the shift gives an
    // index from 0 to 15.
    for (unsigned char b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

TEST(RTFWriterPictures, GoalSizeIsLimited)
{
    auto picture = Picture(5000, 3000, qxgtPNG);
    std::string rtf = Save(picture.get(), {qxrtfSavePngAsPng});
    // Unlimited, the goal would be 75000 x 45000 twips. The width is held at 31681 and the height
    // follows in proportion: 31681 x 3000 / 5000 is 19008.6, cut to 19008. The pixel size stays as
    // it is.
    EXPECT_EQ(rtf.rfind("{\\pict\\picwgoal31681\\pichgoal19008\\bliptag12\\pngblip\\picw5000\\pich3000 ", 0), 0u)
        << rtf.substr(0, 80);
    // A null picture writes nothing, not even an empty group.
    EXPECT_EQ(Save(nullptr, {}), "");
}

TEST(RTFWriterPictures, KindsInHexAndBinary)
{
    struct Case {
        TQXGraphicType kind;
        TQXRTFOptions options;
        const char* head;
        TQXGraphicType dataKind;
        // Counts the leading bytes to drop from the expected data. A bitmap file starts with a
        // 14-byte file header, which \dibitmap data does not include.
        int skip;
    };
    const Case cases[] = {
        {qxgtPNG, {qxrtfSavePngAsPng}, "\\pngblip\\picw4\\pich2 ", qxgtPNG, 0},
        {qxgtJPEG, {qxrtfSaveJpegAsJpeg}, "\\jpegblip\\picw4\\pich2 ", qxgtJPEG, 0},
        {qxgtBitmap, {}, "\\dibitmap0\\wbmwidthbytes16\\picw4\\pich2 ", qxgtBitmap, 14},
        {qxgtBitmap, {qxrtfPNGInsteadOfBitmap}, "\\pngblip\\picw4\\pich2 ", qxgtPNG, 0},
    };
    for (const auto& c : cases) {
        for (bool binary : {false, true}) {
            SCOPED_TRACE(testing::Message() << int(c.kind) << " binary " << binary);
            auto picture = Picture(4, 2, c.kind);
            TQXRTFOptions options = c.options;
            if (binary)
                options.Include(qxrtfSavePicturesBinary);
            std::string rtf = Save(picture.get(), options);
            auto expectedPicture = Picture(4, 2, c.dataKind);
            std::string data = QXFSavePictureBinaryWithoutSize(expectedPicture.get(), true).substr(c.skip);
            // The number after \bin has to be the exact byte count, because raw data may itself
            // contain braces. One space separates it from the data.
            std::string body = binary ? "{\\bin" + std::to_string(data.size()) + " " + data + "}" : Hex(data);
            EXPECT_EQ(rtf, "{\\pict\\picwgoal60\\pichgoal30\\bliptag12" + std::string(c.head) + body + "}")
                << rtf.substr(0, 90);
        }
    }
}

/// Exports a frame of 3 x 2 pixels, whatever the picture, and says whether it drew it.
class ExportingAnimator : public TQXAnimator {
public:
    ExportingAnimator() : TQXAnimator(nullptr, nullptr) { }
    bool IgnoresScale = true;
    bool Drawn = false;
    int GetFrameCount() override { return 2; }
    void Reset() override { }
    void ChangeFrame() override { }
    void Draw(float, float, TQXFMXCanvas&, bool, bool) override { }
    void GetExportImageSize(int& width, int& height) override
    {
        width = 3;
        height = 2;
    }
    void DrawForExport(TQXFMXCanvas&) override { Drawn = true; }
    bool ExportIgnoresScale() override { return IgnoresScale; }
};

TEST(RTFWriterPictures, AnAnimatedPictureWritesItsExportFrame)
{
    // Even a JPEG that could be written as it is: the frame, as a bitmap, at the frame's own size.
    auto picture = Picture(40, 20, qxgtJPEG);
    auto animator = fw::Make<ExportingAnimator>();
    // The 600 x 300 passed in is ignored here: 3 x 15 and 2 x 15 give the goal 45 x 30, and 3
    // pixels of four bytes make a 12-byte row.
    std::string rtf = Save(picture.get(), {qxrtfSaveJpegAsJpeg}, 600, 300, animator.get());
    EXPECT_TRUE(animator->Drawn);
    EXPECT_EQ(rtf.rfind("{\\pict\\picwgoal45\\pichgoal30\\bliptag12\\dibitmap0\\wbmwidthbytes12\\picw3\\pich2 ", 0), 0u)
        << rtf.substr(0, 90);
    // An animator that keeps the scale leaves the goal size to the item (600 x 300 pixels here).
    animator->IgnoresScale = false;
    rtf = Save(picture.get(), {}, 600, 300, animator.get());
    EXPECT_EQ(rtf.rfind("{\\pict\\picwgoal9000\\pichgoal4500\\bliptag12\\dibitmap0", 0), 0u) << rtf.substr(0, 90);
}

} // namespace
} // namespace folian
