/*
 * Checks the graphic handler, which recognises a picture's kind from its bytes, loads it into the
 * class registered for that kind and converts between pictures, files, data URIs and bitmaps. The
 * tests build small encoded samples, pass them through the handler and compare kinds, pixels or
 * texts. For loading, cloning and decoding, unusable input is expected to give null or an empty
 * text, not an exception. Most tests use the library's shared handler; the ones that need one
 * without additions make their own. The last test feeds in cut and altered data.
 */
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXSVGGraphicFM.h"

#include "PictureFixtures.h"

#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwCanvas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace folian;
using namespace folian::test;

namespace {

// Most signatures are tested only when at least 44 bytes are present, so short heads are filled up
// with zeros. A longer head keeps its length.
std::string Padded(std::string head, std::size_t size = 44)
{
    head.resize(std::max(head.size(), size), '\0');
    return head;
}

// Puts eight bytes before the BMP file: two 16-bit values and the length in 32 bits. The handler
// has to recognise and skip them.
std::string WithBitmapHeader(const std::string& bmp)
{
    fw::TMemoryStream s;
    s.WriteUInt16(1);
    s.WriteUInt16(256);
    s.WriteUInt32(std::uint32_t(bmp.size()));
    s.WriteBytes(bmp);
    return std::string(s.View());
}

fw::UnicodeString U(std::string_view s)
{
    return fw::Utf8ToUnicode(s);
}

} // namespace

TEST(GraphicHandler, KindFromData)
{
    auto png = Encoded(TwoColourBitmap(), "png");
    auto bmp = Encoded(TwoColourBitmap(), "bmp");
    struct Case {
        std::string Data;
        TQXGraphicType Kind;
    };
    // Texts that contain zero bytes are built with an explicit length, since a plain literal would
    // end at the first zero. Neighbouring cases mark the limits: "GIF" against "GIF8", the SVG
    // start with and without its last character, PNG data of 43 bytes against the whole. For TIFF
    // the byte order mark must agree with the order of the following number, so "MM" with 2A first
    // is refused. The " EMF" mark at offset 40 ends exactly at byte 44.
    const Case cases[] = {
        {"GIF", qxgtOther},
        {"GIF8", qxgtGIF},
        {"P4 1", qxgtAnyMap},
        {"P7 1", qxgtOther},
        {"P0 1", qxgtOther},
        {"II\xBC\x01", qxgtWDP},
        {"<svg xmlns", qxgtOther},
        {"<svg xmlns=", qxgtSVG},
        {"\xEF\xBB\xBF<?xml version='1.0'?><svg/>", qxgtSVG},
        {png.substr(0, 43), qxgtOther},
        {png, qxgtPNG},
        {bmp, qxgtBitmap},
        {WithBitmapHeader(bmp), qxgtBitmap},
        {Padded(std::string("RIFF\x10\0\0\0WEBP", 12)), qxgtWebP},
        {Padded(std::string("\0\0\1\0", 4)), qxgtIcon},
        {Padded(std::string("\0\0\2\0", 4)), qxgtOther}, // a cursor
        {Padded(std::string("II\x2A\0", 4)), qxgtTIFF},
        {Padded(std::string("MM\0\x2A", 4)), qxgtTIFF},
        {Padded(std::string("MM\x2A\0", 4)), qxgtOther},
        {Padded("\xFF\xD8\xFF\xE0"), qxgtJPEG},
        {Padded("\xD7\xCD\xC6\x9A"), qxgtMetafile},
        {Padded(std::string("\1\0\0\0", 4)).replace(40, 4, " EMF"), qxgtMetafile},
        {Padded("hello"), qxgtOther},
    };
    for (const auto& c : cases) {
        // The data may hold unprintable bytes, so a failing case is named by its first twelve
        // characters.
        SCOPED_TRACE(c.Data.substr(0, 12));
        EXPECT_EQ(TQXGraphicHandler::GetDataGraphicType(Bytes(c.Data)), c.Kind);
    }
}

TEST(GraphicHandler, KindOfAStreamLeavesThePosition)
{
    auto png = Encoded(TwoColourBitmap(), "png");
    auto file = std::filesystem::temp_directory_path() / "folian-handler-kind.bin";
    {
        // The two extra bytes put the picture at offset 2, which shows that the kind is read from
        // the current position and not from the start. The inner block closes the file before it
        // is opened for reading.
        std::ofstream(file, std::ios::binary) << "xy" << png;
    }
    fw::TFileStream stream(file, fw::fmOpenRead);
    EXPECT_EQ(TQXGraphicHandler::GetStreamGraphicType(stream), qxgtOther);
    stream.SetPosition(2);
    EXPECT_EQ(TQXGraphicHandler::GetStreamGraphicType(stream), qxgtPNG);
    EXPECT_EQ(stream.Position(), 2);
    // Three bytes are left, fewer than a signature needs; the short read has to give an answer
    // instead of an error.
    stream.SetPosition(stream.Size() - 3);
    EXPECT_EQ(TQXGraphicHandler::GetStreamGraphicType(stream), qxgtOther);
    std::filesystem::remove(file);
}

TEST(GraphicHandler, LoadsPicturesOrNothing)
{
    auto& handler = QXGraphicHandler();
    auto bmp = Encoded(TwoColourBitmap(), "bmp");
    auto headed = WithBitmapHeader(bmp);
    fw::TByteViewStream stream(headed);
    auto picture = handler.LoadFromStream(stream);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GraphicType, qxgtBitmap);
    // The result is a picture of the bitmap kind with unchanged pixels, so the eight leading bytes
    // did not get into the image.
    EXPECT_TRUE(static_cast<TQXRasterGraphicFM*>(picture.get())->BitmapAsIs()->SameAs(TwoColourBitmap()));

    // SVG loads as the SVG class; broken data and unknown data give nothing, and the position comes back.
    fw::TByteViewStream svg("<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>");
    auto vector = handler.LoadFromStream(svg);
    ASSERT_NE(vector, nullptr);
    EXPECT_NE(dynamic_cast<TQXSVGGraphicFM*>(vector.get()), nullptr);
    // The eight signature bytes are genuine and the total of 68 passes the length test, so the
    // data is taken for PNG and fails in decoding, not in recognition.
    auto broken = Encoded(TwoColourBitmap(), "png").substr(0, 8) + std::string(60, 'x');
    fw::TByteViewStream brokenStream(broken);
    EXPECT_EQ(handler.LoadFromStream(brokenStream), nullptr);
    // With the position restored, a caller can try to read the same data in another way.
    EXPECT_EQ(brokenStream.Position(), 0);
    auto junkBytes = Padded("junk");
    fw::TByteViewStream junk(junkBytes);
    EXPECT_EQ(handler.LoadFromStream(junk), nullptr);

    // An empty name and a missing file are treated like unknown data and do not throw.
    EXPECT_EQ(handler.LoadFromFile(""), nullptr);
    EXPECT_EQ(handler.LoadFromFile("/nonexistent/folian.png"), nullptr);

    auto gif = PictureFrom(TinyGif());
    auto clone = handler.Clone(gif.get());
    ASSERT_NE(clone, nullptr);
    // A clone has the class of its source as well as equal content; null is passed through as
    // null.
    EXPECT_EQ(clone->ClassType(), gif->ClassType());
    EXPECT_TRUE(clone->Equals(gif.get()));
    EXPECT_EQ(handler.Clone(nullptr), nullptr);
}

TEST(GraphicHandler, RegistryAndQuestions)
{
    auto& handler = QXGraphicHandler();
    for (auto kind : {qxgtMetafile, qxgtOther})
        EXPECT_FALSE(handler.GetGraphicClassByType(kind)) << fw::EnumName(kind);
    // Several kinds share the raster class, so the class alone does not tell the kind. That is why
    // a picture made by kind has its GraphicType set, as the TIFF case below shows.
    for (auto kind : {qxgtBitmap, qxgtPNG, qxgtJPEG, qxgtWebP})
        EXPECT_EQ(handler.GetGraphicClassByType(kind), fw::ClassOf<TQXRasterGraphicFM>());
    // A handler knows no SVG class of its own; the library's handler is given ours.
    EXPECT_EQ(fw::Make<TQXGraphicHandler>()->CreateGraphicByType(qxgtSVG), nullptr);
    EXPECT_EQ(handler.GetGraphicClassByType(qxgtSVG), fw::ClassOf<TQXSVGGraphicFM>());
    EXPECT_EQ(handler.CreateGraphicByType(qxgtTIFF)->GraphicType, qxgtTIFF);
    EXPECT_TRUE(handler.IsPngClassAssigned());
    EXPECT_TRUE(handler.IsJpegClassAssigned());
    EXPECT_NE(fw::FindClass("TQXRasterGraphicFM"), nullptr);

    auto picture = handler.CreateBitmap(3, 2, false, 0xFF00FF00);
    EXPECT_EQ(picture->BitmapAsIs()->Pixel(2, 1), 0xFF00FF00u);
    EXPECT_EQ(handler.GetBitmapScanLineWidth(picture.get()), picture->BitmapAsIs()->Stride());
    EXPECT_NE(handler.GetBitmapHandle(picture.get()), nullptr);
    // A zero width still gives a picture object, but one without a bitmap, so its BitmapAsIs has
    // to be tested before use.
    EXPECT_EQ(handler.CreateBitmap(0, 5, false, 0xFF00FF00)->BitmapAsIs(), nullptr);

    // The answers below follow the GraphicType of the picture: the same raster object changes them
    // as its kind changes. Asked by class, the raster class is not a vector one.
    picture->GraphicType = qxgtGIF;
    EXPECT_TRUE(handler.IsHTMLGraphic(picture.get()));
    picture->GraphicType = qxgtBitmap;
    EXPECT_FALSE(handler.IsHTMLGraphic(picture.get()));
    EXPECT_FALSE(handler.IsVectorGraphic(picture.get()));
    picture->GraphicType = qxgtMetafile;
    EXPECT_TRUE(handler.IsVectorGraphic(picture.get()));
    EXPECT_FALSE(handler.IsVectorGraphic2(fw::ClassOf<TQXRasterGraphicFM>()));
    // Loading and writing are separate abilities: GIF data can be loaded, but GIF is not among the
    // kinds that can be written.
    EXPECT_TRUE(handler.CanWriteGraphicType(qxgtPNG));
    EXPECT_FALSE(handler.CanWriteGraphicType(qxgtGIF));
}

TEST(GraphicHandler, ExtensionsAndMimeTypes)
{
    struct Case {
        std::string_view Ext;
        bool Known;
        TQXGraphicType Kind;
    };
    // Case does not matter and the leading dot is optional. An unknown extension returns false and
    // still sets the kind to qxgtOther.
    const Case cases[]
        = {{".PNG", true, qxgtPNG}, {"jpeg", true, qxgtJPEG}, {"tiff", true, qxgtTIFF}, {"emf", true, qxgtMetafile},
            {"jxr", true, qxgtWDP}, {"hdp", true, qxgtWDP}, {"wdp", true, qxgtWDP}, {"txt", false, qxgtOther}};
    for (const auto& c : cases) {
        // Starts with a kind that none of the cases expects, so a call that left it alone would
        // fail.
        TQXGraphicType kind = qxgtGIF;
        EXPECT_EQ(TQXGraphicHandler::GetGraphicTypeByExt(U(c.Ext), kind), c.Known) << c.Ext;
        EXPECT_EQ(kind, c.Kind) << c.Ext;
    }
    // An empty extension differs from an unknown one: the kind is left as it was.
    TQXGraphicType untouched = qxgtGIF;
    EXPECT_FALSE(TQXGraphicHandler::GetGraphicTypeByExt(u"", untouched));
    EXPECT_EQ(untouched, qxgtGIF);

    // Every kind's own extension leads back to it.
    for (int k = 0; k < qxgtOther; ++k) {
        TQXGraphicType kind = qxgtOther;
        EXPECT_TRUE(
            TQXGraphicHandler::GetGraphicTypeByExt(U(TQXGraphicHandler::GetGraphicExtByType(TQXGraphicType(k))), kind));
        EXPECT_EQ(kind, k);
    }
    // One kind can have two MIME types. The second function gives the alternative, or an empty
    // text when there is none.
    EXPECT_EQ(TQXGraphicHandler::GetMimeByType(qxgtWDP), "image/jxr");
    EXPECT_EQ(TQXGraphicHandler::GetMimeByType2(qxgtWDP), "image/vnd.ms-photo");
    EXPECT_EQ(TQXGraphicHandler::GetMimeByType(qxgtMetafile), "image/x-emf");
    EXPECT_EQ(TQXGraphicHandler::GetMimeByType2(qxgtPNG), "");
    EXPECT_EQ(TQXGraphicHandler::GetMimeByType(qxgtOther), "");
}

TEST(GraphicHandler, DataUris)
{
    auto& handler = QXGraphicHandler();
    auto png = PictureFrom(Encoded(TwoColourBitmap(), "png"));
    auto uri = handler.EncodeBase64Image(png.get());
    ASSERT_EQ(uri.substr(0, 22), "data:image/png;base64,");
    auto base64 = uri.substr(22);
    ASSERT_NE(base64.find('+'), std::string::npos); // so that the "%2B" case means something

    auto spaced = base64;
    // Going from back to front keeps the places still to come where they are. Steps of 7 alternate
    // between odd and even, so line breaks and blanks with tabs take turns.
    for (int at = int(spaced.size()) - 4; at > 0; at -= 7)
        spaced.insert(std::size_t(at), at % 2 ? "\r\n" : " \t");
    std::string escaped;
    for (char c : base64)
        escaped += c == '+' ? std::string("%2B") : std::string(1, c);
    // "+" is written as a decimal reference and "/" as a hexadecimal one, to cover both forms.
    std::string referenced;
    for (char c : base64)
        referenced += c == '+' ? std::string("&#43;") : c == '/' ? std::string("&#x2F;") : std::string(1, c);

    for (const auto& body : {base64, spaced, escaped, referenced}) {
        // The prefix is in upper case and the media type is nonsense: the kind has to come from
        // the decoded bytes, not from the text before the comma.
        auto picture = handler.DecodeBase64Image(U("DATA:whatever," + body));
        ASSERT_NE(picture, nullptr) << body.substr(0, 30);
        EXPECT_EQ(picture->GraphicType, qxgtPNG);
        EXPECT_TRUE(picture->Equals(png.get()));
    }

    // Apart from one defect, these texts are the valid one. They cover the missing comma, the
    // wrong scheme, a lone "&", a named reference, references with too few digits or no end, and a
    // character outside the alphabet.
    const std::string bad[] = {
        "data:image/png;base64" + base64, // no comma
        "image:image/png;base64," + base64,
        "data:image/png;base64," + base64 + "&",
        "data:image/png;base64,&amp;" + base64,
        "data:image/png;base64,&#4;" + base64, // a decimal reference needs two digits
        "data:image/png;base64,&#x;" + base64,
        "data:image/png;base64,&#4" + base64,
        "data:image/png;base64,*" + base64,
    };
    for (const auto& b : bad)
        EXPECT_EQ(handler.DecodeBase64Image(U(b)), nullptr) << b.substr(0, 40);

    auto gif = PictureFrom(TinyGif());
    // Encoding works for a GIF even though the handler cannot write that kind.
    EXPECT_EQ(handler.EncodeBase64Image(gif.get()).substr(0, 22), "data:image/gif;base64,");
    EXPECT_EQ(handler.EncodeBase64Image(nullptr), "");
    // A kind without a MIME type cannot be named in a data URI, so the result is empty although
    // the picture itself is unchanged.
    gif->GraphicType = qxgtOther;
    EXPECT_EQ(handler.EncodeBase64Image(gif.get()), "");
}

TEST(GraphicHandler, FileDialogFilter)
{
    // A handler of its own, so that the added caption does not show up in the shared one.
    TQXGraphicHandler handler;
    auto plain = handler.GetFileDialogFilter();
    ASSERT_NE(plain.find(u"*.png"), fw::UnicodeString::npos);
    handler.SetFileFilterCaption(qxgtSVG, u"Vector pictures");
    auto filter = handler.GetFileDialogFilter();
    // An entry has the form "caption (patterns)|patterns". The first ")" ends the visible patterns
    // of the first entry, and starting at close + 2 skips the bar directly after it, so `bar` is
    // the end of the real patterns. The new extension belongs at both places, and its own entry
    // comes last.
    auto close = plain.find(u')');
    auto bar = plain.find(u'|', close + 2);
    auto expected = plain.substr(0, close) + u";*.svg" + plain.substr(close, bar - close) + u";*.svg"
        + plain.substr(bar) + u"|Vector pictures (*.svg)|*.svg";
    EXPECT_EQ(filter, expected);
}

TEST(GraphicHandler, Conversions)
{
    auto& handler = QXGraphicHandler();
    auto source = fw::Make<TQXRasterGraphicFM>(TwoColourBitmap(4, 2));
    source->GraphicType = qxgtJPEG;
    // With false the pixels are copied and the background colour has no effect.
    auto copied = handler.ToBitmap(source.get(), 0xFFFFFFFF, false);
    EXPECT_TRUE(copied->BitmapAsIs()->SameAs(*source->BitmapAsIs()));

    // Drawn on the background: transparent pixels show it.
    source->Bitmap().SetPixel(0, 0, 0);
    auto drawn = handler.ToBitmap(source.get(), 0xFF00FF00, true);
    EXPECT_EQ(drawn->BitmapAsIs()->Pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(drawn->BitmapAsIs()->Pixel(3, 1), 0xFF0000FFu);

    auto png = handler.GraphicToPng(source.get());
    EXPECT_EQ(png->GraphicType, qxgtPNG);
    // The conversion to PNG keeps the transparent pixel and does not put a background behind it.
    EXPECT_TRUE(png->BitmapAsIs()->SameAs(*source->BitmapAsIs()));
    EXPECT_EQ(handler.BitmapToPng(TwoColourBitmap())->GraphicType, qxgtPNG);

    handler.FillBitmapGraphic(png.get(), 0xFF112233);
    EXPECT_EQ(png->BitmapAsIs()->Pixel(1, 1), 0xFF112233u);
}

TEST(GraphicHandler, DamagedPicturesGiveNothingOrWhatDecodes)
{
    auto& handler = QXGraphicHandler();
    auto bitmap = TwoColourBitmap(40, 30);
    std::vector<std::string> samples
        = {Encoded(bitmap, "png"), Encoded(bitmap, "jpeg"), Encoded(bitmap, "bmp"), TinyGif()};
    // A BMP header that declares a picture far beyond any limit.
    auto huge = samples[2];
    // Bytes 18 and 22 are where width and height begin in a BMP, lowest byte first. Three bytes of
    // 7F turn the width of 40 into 8355711, which must be refused before memory is asked for.
    huge[18] = huge[19] = huge[20] = '\x7F';
    huge[22] = huge[23] = huge[24] = '\x7F';
    samples.push_back(huge);
    for (const auto& sample : samples) {
        // Half of the data, just past the header, exactly the 44 bytes that recognition needs, and
        // fewer than that. The minimum covers samples shorter than the cut.
        for (std::size_t cut : {sample.size() / 2, std::size_t(60), std::size_t(44), std::size_t(10)}) {
            auto part = sample.substr(0, std::min(cut, sample.size()));
            fw::TByteViewStream stream(part);
            auto picture = handler.LoadFromStream(stream);
            // Null and a partly decoded picture are both acceptable, but a returned picture must
            // have a real size.
            if (picture) {
                EXPECT_GT(picture->Width(), 0);
            }
        }
        // One byte is inverted at a time, in a fresh copy. The result is ignored: what counts is
        // that loading returns without an exception.
        for (std::size_t at = 0; at < sample.size(); at += 7) {
            auto flipped = sample;
            flipped[at] = char(~flipped[at]);
            fw::TByteViewStream stream(flipped);
            (void)handler.LoadFromStream(stream);
        }
    }
    auto property = fw::Make<TQXPictureFM>();
    // A form is a name with its length in front, followed by data. These declare a data length of
    // 2147483647 with nothing behind it, five bytes where two follow, no data, an unknown class,
    // and a name of 32 characters where two are present.
    for (std::string form : {std::string("\x07TBitmap\xFF\xFF\xFF\x7F", 12), std::string("\x07TBitmap\x05\0\0\0ab", 14),
             std::string("\x09TPngImage", 10), std::string("\x05Other\x01\x02\x03\x04\x05", 11),
             std::string("\x20TB", 3)}) {
        fw::TByteViewStream stream(form);
        // The library's own exception is an accepted answer, and another type would fail the test.
        // The same property object takes all the forms, so a failed read must leave it usable.
        try {
            property->ReadData(stream);
        } catch (const fw::Exception&) {
        }
    }
}
