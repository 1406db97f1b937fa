/*
 * Tests how pictures are held, streamed, encoded and drawn. A picture property keeps its own copy
 * of a graphic and is checked through its binary form, through component streams and through its
 * change event, while a raster picture is checked on its own for kind, size, kept bytes and
 * encoding. Many cases go round: a small two-colour bitmap is written to memory, read into a fresh
 * object and compared. The saving quality is a global that one test changes and sets back to 100,
 * and the tests that need files create and remove them in the temporary directory.
 */
#include "graphics/fmxQXGraphicsFM.h"

#include "PictureFixtures.h"
#include "graphics/fmxQXGrHandler.h"

#include "framework/drawing/fwCanvas.h"
#include "framework/streaming/fwComponent.h"
#include "framework/streaming/fwFiler.h"
#include "framework/streaming/fwProperties.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace folian;
using namespace folian::test;

namespace {

// Copies the viewed bytes into a string, because the view does not outlive the local stream.
std::string PropertyForm(const TQXPictureFM& property)
{
    fw::TMemoryStream stream;
    property.WriteData(stream);
    return std::string(stream.View());
}

// Expects the reader to stop exactly at the end of the form, so each test that reads through here
// also notices left-over bytes. It uses EXPECT because the ASSERT macros need a function that
// returns void.
fw::Owned<TQXPictureFM> PropertyFrom(std::string_view form)
{
    auto property = fw::Make<TQXPictureFM>();
    fw::TByteViewStream stream(form);
    property->ReadData(stream);
    EXPECT_EQ(stream.Position(), stream.Size());
    return property;
}

// Only builds the path; the tests create the file and remove it themselves.
std::filesystem::path TempFile(std::string_view name)
{
    return std::filesystem::temp_directory_path() / ("folian-graphics-" + std::string(name));
}

/// A component that publishes a picture.
class TPictureOwner : public fw::TComponent {
    FW_CLASS(TPictureOwner, fw::TComponent)

public:
    explicit TPictureOwner(fw::TComponent* owner) : fw::TComponent(owner) { }
    // The name given here is the prefix under which the data appears in a component stream, as
    // "Picture.Data".
    static void Publish(fw::Properties<TPictureOwner>& table) { table.Add("Picture", &TPictureOwner::Picture); }
    TQXPictureFM* Picture() const { return FPicture.get(); }

private:
    // Made together with the component, so the getter does not return null; an empty picture is a
    // property whose Graphic() is null.
    fw::Owned<TQXPictureFM> FPicture = fw::Make<TQXPictureFM>();
};

} // namespace

TEST(PictureProperty, EmptyIsOneZeroByte)
{
    auto property = fw::Make<TQXPictureFM>();
    // The form starts with the length of the class name, so a single zero means no name, no data
    // and no graphic.
    EXPECT_EQ(PropertyForm(*property), std::string(1, '\0'));
    auto back = PropertyFrom(std::string(1, '\0'));
    EXPECT_EQ(back->Graphic(), nullptr);
}

// The form is a length byte, the class name and the data, which for some kinds has a four-byte
// length of its own. A bitmap thus starts with 7, "TBitmap", the length and then "BM".
TEST(PictureProperty, StreamFormPerKind)
{
    auto bitmap = TwoColourBitmap();
    struct Case {
        TQXGraphicType Kind;
        std::string_view Name;
        bool LengthPrefix;
        std::string_view Signature;
    };
    const Case cases[] = {
        {qxgtBitmap, "TBitmap", true, "BM"},
        {qxgtPNG, "TPngImage", false, "\x89PNG"},
        {qxgtJPEG, "TJPEGImage", true, "\xFF\xD8"},
        // No encoder for portable anymaps: written as PNG, read back as PNG.
        {qxgtAnyMap, "TPngImage", false, "\x89PNG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fw::EnumName(c.Kind));
        auto raster = fw::Make<TQXRasterGraphicFM>(bitmap);
        raster->GraphicType = c.Kind;
        auto property = fw::Make<TQXPictureFM>();
        property->SetGraphic(raster.get());
        auto form = PropertyForm(*property);
        // Stops the test when the name length is wrong, since the offsets below are worked out
        // from it.
        ASSERT_EQ(std::uint8_t(form[0]), c.Name.size());
        EXPECT_EQ(form.substr(1, c.Name.size()), c.Name);
        auto data = form.substr(1 + c.Name.size());
        if (c.LengthPrefix) {
            fw::TByteViewStream s(data);
            // The length counts what follows it, not its own four bytes.
            EXPECT_EQ(s.ReadUInt32(), data.size() - 4);
            data = data.substr(4);
        }
        EXPECT_EQ(data.substr(0, c.Signature.size()), c.Signature);

        auto back = PropertyFrom(form);
        ASSERT_NE(back->Graphic(), nullptr);
        // Compared with the kind of the written name and not with c.Kind: the anymap was written
        // as TPngImage and so returns as qxgtPNG.
        EXPECT_EQ(back->Graphic()->GraphicType, GetTypeForVCLGraphicClass(c.Name));
        EXPECT_EQ(back->Graphic()->Width(), 8);
        // JPEG is lossy, so its pixels may differ from the source and only kind and width are
        // compared.
        if (c.Kind != qxgtJPEG) {
            EXPECT_TRUE(static_cast<TQXRasterGraphicFM*>(back->Graphic())->BitmapAsIs()->SameAs(bitmap));
        }
    }
}

TEST(PictureProperty, InComponentStreams)
{
    TPictureOwner owner(nullptr), empty(nullptr), back(nullptr);
    owner.Picture()->Assign(TwoColourBitmap());
    fw::TMemoryStream stream;
    fw::WriteComponent(stream, owner);
    auto written = std::string(stream.View());
    EXPECT_NE(written.find("Picture.Data"), std::string::npos);
    // Writing left the position at the end; the reader has to start from the beginning.
    stream.SetPosition(0);
    fw::ReadComponent(stream, back);
    ASSERT_NE(back.Picture()->Graphic(), nullptr);
    EXPECT_TRUE(back.Picture()->Graphic()->Equals(owner.Picture()->Graphic()));

    // Nothing is written for an empty picture.
    fw::TMemoryStream emptyStream;
    fw::WriteComponent(emptyStream, empty);
    EXPECT_EQ(std::string(emptyStream.View()).find("Picture.Data"), std::string::npos);
}

TEST(PictureProperty, LengthBeyondTheStreamIsAReadError)
{
    std::string form = "\x07TBitmap";
    // The explicit length 4 keeps the zero byte in the string, and "BM" stands apart because B is
    // a hex digit that would be drawn into the \x00 escape. With the low byte first the length is
    // 16,777,215, while two bytes follow.
    form += std::string("\xFF\xFF\xFF\x00", 4) + "BM";
    auto property = fw::Make<TQXPictureFM>();
    fw::TByteViewStream stream(form);
    EXPECT_THROW(property->ReadData(stream), fw::EReadError);
    // The same check from the other side: these bytes are -2 as a signed number and 4,294,967,294
    // as an unsigned one, and either way they must not pass as a length.
    std::string negative = "\x07TBitmap" + std::string("\xFE\xFF\xFF\xFF", 4);
    fw::TByteViewStream stream2(negative);
    EXPECT_THROW(property->ReadData(stream2), fw::EReadError);
}

TEST(PictureProperty, UnknownClassNameReadsAsBitmapAndZeroLengthIsEmpty)
{
    // The unknown name is read in the bitmap form, so the four zeros are a data length of 0. The
    // result is a graphic without pixels, unlike the single zero byte, which gives no graphic at
    // all.
    auto form = std::string("\x04TFoo") + std::string(4, '\0');
    auto back = PropertyFrom(form);
    ASSERT_NE(back->Graphic(), nullptr);
    EXPECT_EQ(back->Graphic()->GraphicType, qxgtBitmap);
    EXPECT_TRUE(back->Graphic()->Empty());
}

TEST(PictureProperty, CopiesAndSelfAssignment)
{
    auto raster = fw::Make<TQXRasterGraphicFM>(TwoColourBitmap());
    auto property = fw::Make<TQXPictureFM>();
    int changes = 0;
    property->OnChange = [&](fw::TObject* sender) {
        // The sender is the property and not the graphic inside it, even when the graphic is what
        // changed.
        EXPECT_EQ(sender, property.get());
        ++changes;
    };
    property->SetGraphic(raster.get());
    // The property takes a copy, so the caller keeps ownership of the picture it passed in.
    EXPECT_NE(property->Graphic(), raster.get());
    EXPECT_TRUE(property->Graphic()->Equals(raster.get()));
    EXPECT_EQ(changes, 1);

    // Handing the property its own picture, or itself, keeps the picture.
    auto* held = property->Graphic();
    // The argument is the object the property owns, so letting go of the old picture before
    // copying would read freed memory.
    property->SetGraphic(held);
    property->Assign(property.get());
    EXPECT_EQ(property->Graphic(), held);
    EXPECT_TRUE(held->Equals(raster.get()));

    // Changes of the held picture reach the property's listener.
    static_cast<TQXRasterGraphicFM*>(held)->SetWidth(3);
    // One more event than before: the resize raises it, and the two self-assignments add none.
    EXPECT_EQ(changes, 2);

    property->Assign(TwoColourBitmap(2, 2));
    ASSERT_NE(dynamic_cast<TQXRasterGraphicFM*>(property->Graphic()), nullptr);
    EXPECT_EQ(property->Graphic()->GraphicType, qxgtBitmap);
    EXPECT_EQ(changes, 3);

    property->SetGraphic(nullptr);
    EXPECT_EQ(property->Graphic(), nullptr);
    // Bitmap() makes a graphic on demand. Graphic() is still null on the line before and is an
    // empty qxgtBitmap picture on the line after, so the order of these three checks matters.
    EXPECT_EQ(property->Bitmap().Width(), 0);
    EXPECT_EQ(property->Graphic()->GraphicType, qxgtBitmap);
}

// A picture has data to store when it differs from its ancestor's. A missing ancestor counts like
// an empty one, and an equal picture in the ancestor makes storing needless.
TEST(PictureProperty, HasDataAgainstAncestor)
{
    auto a = fw::Make<TQXPictureFM>();
    auto b = fw::Make<TQXPictureFM>();
    EXPECT_FALSE(a->HasDataFor(nullptr));
    EXPECT_FALSE(a->HasDataFor(b.get()));
    a->Assign(TwoColourBitmap());
    EXPECT_TRUE(a->HasDataFor(nullptr));
    EXPECT_TRUE(a->HasDataFor(b.get()));
    b->Assign(a.get());
    EXPECT_FALSE(a->HasDataFor(b.get()));
}

TEST(PictureProperty, LoadsThroughTheHandler)
{
    auto png = Encoded(TwoColourBitmap(), "png");
    auto property = fw::Make<TQXPictureFM>();
    fw::TByteViewStream stream(png);
    // Takes plain picture data, without the class name that ReadData expects.
    property->LoadFromStream(stream);
    ASSERT_NE(property->Graphic(), nullptr);
    EXPECT_EQ(property->Graphic()->GraphicType, qxgtPNG);
    fw::TByteViewStream junk("not a picture at all");
    // The property holds the PNG at this point, so the null afterwards shows that data it cannot
    // read clears the old picture and raises no exception.
    property->LoadFromStream(junk);
    EXPECT_EQ(property->Graphic(), nullptr);
}

TEST(RasterPicture, LoadingSetsTheKind)
{
    auto png = Encoded(TwoColourBitmap(), "png");
    EXPECT_EQ(PictureFrom(png)->GraphicType, qxgtPNG);
    EXPECT_EQ(PictureFrom(TinyGif())->GraphicType, qxgtGIF);

    // Data whose kind is not recognised: PNG, and nothing when it cannot be decoded either.
    auto junk = PictureFrom("0123456789");
    EXPECT_EQ(junk->GraphicType, qxgtPNG);
    EXPECT_TRUE(junk->Empty());

    // Without permission to change it, the kind stays.
    auto keep = fw::Make<TQXRasterGraphicFM>();
    keep->GraphicType = qxgtTIFF;
    fw::TByteViewStream stream(png);
    // The PNG data is decoded all the same; just the kind remains what the caller had set.
    keep->LoadFromStream(stream, false);
    EXPECT_EQ(keep->GraphicType, qxgtTIFF);
    EXPECT_FALSE(keep->Empty());

    // The extension says nothing about the kind, so it has to come from the data.
    auto file = TempFile("picture.unknownext");
    {
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before it is loaded.
        std::ofstream(file, std::ios::binary) << png;
    }
    auto fromFile = fw::Make<TQXRasterGraphicFM>();
    // Starts from another kind, so that qxgtPNG below can only come from loading.
    fromFile->GraphicType = qxgtGIF;
    fromFile->LoadFromFile(file, true);
    EXPECT_EQ(fromFile->GraphicType, qxgtPNG);
    EXPECT_EQ(fromFile->Width(), 8);
    std::filesystem::remove(file);
    EXPECT_THROW(fromFile->LoadFromFile(file, true), fw::EFileError);
}

TEST(RasterPicture, SizeAndEmptiness)
{
    auto picture = fw::Make<TQXRasterGraphicFM>();
    EXPECT_TRUE(picture->Empty());
    picture->SetWidth(5);
    EXPECT_EQ(picture->Width(), 5);
    EXPECT_EQ(picture->Height(), 0);
    // A size of 5 × 0 has no pixels, so the picture stays empty until the height is set too.
    EXPECT_TRUE(picture->Empty());
    picture->SetHeight(4);
    EXPECT_FALSE(picture->Empty());
    EXPECT_EQ(picture->BitmapAsIs()->Width(), 5);
    EXPECT_EQ(picture->BitmapAsIs()->Height(), 4);
    picture->SetWidth(0);
    // Setting one side to 0 drops the bitmap altogether: the height falls from 4 to 0 as well, and
    // BitmapAsIs() returns null, which callers must expect.
    EXPECT_EQ(picture->BitmapAsIs(), nullptr);
    EXPECT_EQ(picture->Width(), 0);
    EXPECT_EQ(picture->Height(), 0);
    EXPECT_TRUE(picture->Empty());
}

TEST(RasterPicture, EqualsNeedsTheSameKind)
{
    auto a = fw::Make<TQXRasterGraphicFM>(TwoColourBitmap());
    auto b = fw::Make<TQXRasterGraphicFM>(TwoColourBitmap());
    a->GraphicType = qxgtPNG;
    b->GraphicType = qxgtPNG;
    EXPECT_TRUE(a->Equals(b.get()));
    b->GraphicType = qxgtJPEG;
    EXPECT_FALSE(a->Equals(b.get()));
    // The kinds match again, so the one changed pixel alone makes the pictures differ.
    b->GraphicType = qxgtPNG;
    b->Bitmap().SetPixel(0, 0, 0xFF00FF00);
    EXPECT_FALSE(a->Equals(b.get()));
}

TEST(RasterPicture, KeptBytesUntilThePixelsChange)
{
    // A GIF cannot be encoded here, but an unchanged one is written as it was read.
    auto gif = PictureFrom(TinyGif());
    EXPECT_EQ(Written(*gif, false), TinyGif());
    EXPECT_EQ(gif->GetWritableGraphicType(), qxgtGIF);
    auto copy = fw::Make<TQXRasterGraphicFM>();
    copy->Assign(gif.get());
    EXPECT_EQ(Written(*copy, true), TinyGif());

    gif->Bitmap().SetPixel(0, 0, 0xFF00FF00);
    // Reports the change, after which the bytes that were read no longer count. The picture then
    // has to be encoded, which fails for a GIF unless the caller allows the fallback to PNG.
    gif->Changed();
    EXPECT_EQ(gif->GetWritableGraphicType(), qxgtPNG);
    EXPECT_THROW(Written(*gif, false), fw::EBitmapError);
    auto fallback = Written(*gif, true);
    EXPECT_EQ(fallback.substr(0, 4), "\x89PNG");

    // A JPEG written again is the same JPEG, not a second generation.
    auto jpeg = PictureFrom(Encoded(TwoColourBitmap(), "jpeg"));
    auto once = Written(*jpeg, false);
    auto reread = PictureFrom(once);
    EXPECT_EQ(Written(*reread, false), once);
}

TEST(RasterPicture, SavingQuality)
{
    auto bitmap = TwoColourBitmap(32, 32);
    // A gradient gives the encoder detail to lose, so that two qualities produce different bytes.
    // The largest value is 31 * 8 = 248, which fits a byte.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            bitmap.SetPixel(x, y, fw::MakeAlphaColor(255, std::uint8_t(x * 8), std::uint8_t(y * 8), 90));
    auto encode = [&](int quality) {
        // The quality is read from this global while saving, so it is set before the write and put
        // back to 100 before the next test can see it.
        QXDefaultImageSavingQuality = quality;
        auto picture = fw::Make<TQXRasterGraphicFM>(bitmap);
        picture->GraphicType = qxgtJPEG;
        auto bytes = Written(*picture, false);
        QXDefaultImageSavingQuality = 100;
        return bytes;
    };
    EXPECT_EQ(encode(80), bitmap.SaveToBytes("jpeg", 80));
    EXPECT_EQ(encode(100), bitmap.SaveToBytes("jpeg"));
    EXPECT_NE(encode(80), encode(100));
}

TEST(RasterPicture, SaveToFileEncodesBeforeTouchingTheFile)
{
    auto file = TempFile("keep.gif");
    {
        std::ofstream(file, std::ios::binary) << "existing";
    }
    auto picture = fw::Make<TQXRasterGraphicFM>(TwoColourBitmap());
    picture->GraphicType = qxgtGIF;
    // This picture was made from a bitmap, so it has no kept GIF bytes and cannot be encoded.
    // Opening the file before finding that out would have emptied it.
    EXPECT_THROW(picture->SaveToFile(file), fw::EBitmapError);
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses keep this from being parsed as the declaration of a function.
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "existing");

    picture->GraphicType = qxgtPNG;
    picture->SaveToFile(file);
    auto back = fw::Make<TQXRasterGraphicFM>();
    back->LoadFromFile(file, true);
    // A known extension decides the kind on loading: the picture was saved as qxgtPNG, but under a
    // .gif name it comes back as qxgtGIF with the same pixels.
    EXPECT_EQ(back->GraphicType, qxgtGIF);
    EXPECT_TRUE(back->BitmapAsIs()->SameAs(*picture->BitmapAsIs()));
    std::filesystem::remove(file);
}

TEST(RasterPicture, DrawsScaled)
{
    auto picture = fw::Make<TQXRasterGraphicFM>(TwoColourBitmap(2, 2));
    fw::TBitmap target(20, 10);
    auto& canvas = target.Canvas();
    ASSERT_TRUE(canvas.BeginScene());
    // Each source pixel becomes 10 × 5, so the colours meet at x = 10. The pixels checked at x = 2
    // and x = 17 lie well away from that seam, where scaling may blend them.
    picture->Draw(canvas, {0, 0, 20, 10}, 1, true);
    canvas.EndScene();
    EXPECT_EQ(target.Pixel(2, 5), 0xFFFF0000u);
    EXPECT_EQ(target.Pixel(17, 5), 0xFF0000FFu);
}

TEST(GraphicClasses, NamesOfKinds)
{
    // Class names match in any case, and an unknown name means a bitmap, the rule the "TFoo" form
    // above relies on.
    EXPECT_EQ(GetTypeForVCLGraphicClass("tpngimage"), qxgtPNG);
    EXPECT_EQ(GetTypeForVCLGraphicClass("TWicImage"), qxgtTIFF);
    EXPECT_EQ(GetTypeForVCLGraphicClass("TSomethingElse"), qxgtBitmap);
    EXPECT_EQ(GetWritableGraphicType(nullptr), qxgtPNG);
    EXPECT_EQ(TQXGraphicFM::GetWritableGraphicTypeFor(qxgtOther), qxgtPNG);
    // The static form knows only the kind and not any kept bytes, so GIF gives PNG here, while an
    // unchanged GIF picture answers qxgtGIF for itself.
    EXPECT_EQ(TQXGraphicFM::GetWritableGraphicTypeFor(qxgtGIF), qxgtPNG);
    EXPECT_EQ(TQXGraphicFM::GetWritableGraphicTypeFor(qxgtJPEG), qxgtJPEG);
}

TEST(RasterPicture, ChangesThroughAnEarlierBitmapReferenceAreWritten)
{
    auto property = fw::Make<TQXPictureFM>();
    int changes = 0;
    property->OnChange = [&](fw::TObject*) { ++changes; };
    property->Assign(TwoColourBitmap());
    auto* picture = static_cast<TQXRasterGraphicFM*>(property->Graphic());
    picture->GraphicType = qxgtPNG;
    auto& bitmap = picture->Bitmap();
    // Saves once before drawing, so bytes kept from this save would turn up in the later ones if a
    // change went unnoticed.
    auto before = Written(*picture, false);
    // Forgets the events of the set-up, so that only the drawing is counted.
    changes = 0;

    auto& canvas = bitmap.Canvas();
    ASSERT_TRUE(canvas.BeginScene());
    canvas.Clear(0xFF00FF00);
    canvas.EndScene();
    // The scene as a whole raises one event, although the drawing went through a reference fetched
    // earlier.
    EXPECT_EQ(changes, 1);
    auto drawn = PictureFrom(Written(*picture, false));
    EXPECT_EQ(drawn->BitmapAsIs()->Pixel(0, 0), 0xFF00FF00u);

    // Clearing the bitmap directly, without a scene, has to be noticed as well.
    bitmap.Clear(0xFF0000FF);
    EXPECT_EQ(changes, 2);
    auto cleared = PictureFrom(Written(*picture, false));
    EXPECT_EQ(cleared->BitmapAsIs()->Pixel(0, 0), 0xFF0000FFu);
    EXPECT_NE(Written(*picture, false), before);
}
