// The clipboard routines and the Linux clipboard object, over the headless host's clipboard.

#include "platform/fmxQXClipboard.h"
#include "platform/fmxQXKeyboardFuncs.h"
#include "platform/linux/fmxQXClipboardLinuxFM.h"

#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"
#include "graphics/fmxQXGrHandler.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "support/PlatformStandIns.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace folian {
namespace {

using namespace fw;

// WriteBuffer moves the position along, so the stream is left at its end rather than at byte 0.
// Putting data on the clipboard therefore has to take the whole stream, whatever its position.
void Fill(TQXMemoryStream& stream, std::string_view bytes)
{
    stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

fw::TBitmap RedBitmap(int width, int height)
{
    fw::TBitmap bitmap(width, height);
    bitmap.Clear(0xFFFF0000);
    return bitmap;
}

/// A fresh Linux clipboard object for each test, and the host's clipboard as other programs see it.
class ClipboardTest : public ::testing::Test {
protected:
    // QXSetClipboard hands back the object it replaces, which is kept in Previous until the
    // destructor. Host is declared before Previous, so the headless host already exists when the
    // new clipboard object is installed.
    ClipboardTest() : Previous(QXSetClipboard(fw::Make<TQXFMXLinuxClipboard>())) { }
    ~ClipboardTest() override
    {
        // Tests switch the platform while they run, so it goes back to Linux before the earlier
        // clipboard object is installed again.
        SetPlatform(pfLinux);
        QXSetClipboard(std::move(Previous));
    }

    // The cast is unchecked. It holds only while the object installed by this fixture is the
    // current one, so a derived fixture that installs another class must not call it.
    TQXFMXLinuxClipboard& Board() { return static_cast<TQXFMXLinuxClipboard&>(QXClipboard()); }

    /// The MIME names and bytes of the host's clipboard, in the order offered.
    std::vector<std::pair<std::string, std::string>> Offer() const
    {
        // Only the named items are listed. An image is held apart from them, so this can be empty
        // while QXClipboardHasBitmap answers true.
        std::vector<std::pair<std::string, std::string>> offer;
        for (const TClipboardItem& item : Host.ClipboardItems())
            offer.emplace_back(item.MimeType, item.Data);
        return offer;
    }

    // The result of the put is dropped here. Tests that care whether a format was accepted call
    // QXSetDataToClipboard themselves.
    void Write(TQXClipboardFormat format, std::string_view bytes)
    {
        TQXMemoryStream stream;
        Fill(stream, bytes);
        QXSetDataToClipboard(format, stream);
    }

    THeadlessHost Host;
    fw::Owned<TQXFMXClipboard> Previous;
};

using Offered = std::vector<std::pair<std::string, std::string>>;

TEST_F(ClipboardTest, OpensNestAndTheLastCloseOffersEveryFormatOnce)
{
    // Something from another program is on the clipboard first, so the test can tell pending data
    // from published data.
    Host.SetClipboard(std::vector<TClipboardItem>{{"text/html", "earlier"}}, nullptr);

    ASSERT_TRUE(QXTryOpenClipboard());
    ASSERT_TRUE(QXTryOpenClipboard());
    Write(qxcbfRTF, "{\\rtf1 first}");
    Write(qxcbfQXF, "qxf");
    EXPECT_TRUE(QXSetTextToClipboardW(u"Grüße", qxcbfTextW));
    Write(qxcbfRTF, "{\\rtf1 second}");
    // This brings the open count from two to one, so the copy is still in progress.
    QXCloseClipboard();
    // Pending formats are not the system's: nothing is offered yet, and reads see what was there.
    EXPECT_EQ(Offer(), (Offered{{"text/html", "earlier"}}));
    EXPECT_FALSE(QXClipboardHasRTF());
    EXPECT_TRUE(QXClipboardHasHTML());

    QXCloseClipboard();
    // The RTF was written first and again last, yet it is offered once, in its first place and
    // with its second content. A repeated format replaces its pending entry instead of adding
    // another.
    EXPECT_EQ(Offer(),
        (Offered{{"text/rtf", "{\\rtf1 second}"}, {"application/qxf", "qxf"}, {"text/plain;charset=utf-8", "Grüße"}}));
    EXPECT_EQ(Board().PendingItems().Count(), 0);
    EXPECT_TRUE(QXClipboardHasQXF());
    // Publishing replaces the whole clipboard, so the HTML from before the copy is gone, although
    // the copy never wrote HTML.
    EXPECT_FALSE(QXClipboardHasHTML());
}

TEST_F(ClipboardTest, WritesOutsideAnOpenAndStrayClosesAndClearing)
{
    // A single write with no open around it is a copy of its own.
    EXPECT_TRUE(QXSetTextToClipboardW(u"alone", qxcbfTextW));
    EXPECT_EQ(Offer(), (Offered{{"text/plain;charset=utf-8", "alone"}}));

    // A close without an open changes nothing, and later copies still publish.
    QXCloseClipboard();
    // The stray close must not take the count below zero. At -1 the next open would only reach 0,
    // and its close would no longer be recognised as the last one.
    EXPECT_EQ(Board().OpenCount(), 0);
    ASSERT_TRUE(QXTryOpenClipboard());
    Write(qxcbfHTML, "<b>x</b>");
    QXCloseClipboard();
    EXPECT_EQ(Offer(), (Offered{{"text/html", "<b>x</b>"}}));

    // Clearing inside an open drops what was written; a close with nothing pending leaves the clipboard.
    ASSERT_TRUE(QXTryOpenClipboard());
    Write(qxcbfRTF, "dropped");
    // The clear only reaches the pending formats. The HTML published by the previous copy is still
    // offered after the close.
    QXClearClipboard();
    QXCloseClipboard();
    EXPECT_EQ(Offer(), (Offered{{"text/html", "<b>x</b>"}}));

    // Formats that Linux does not name are neither written nor found.
    for (TQXClipboardFormat format : {qxcbfTextA, qxcbfURLW, qxcbfURLA, qxcbfFiles, qxcbfBitmap, qxcbfMetafile,
             qxcbfLocale, qxcbfFileDescriptorW, qxcbfFileDescriptorA}) {
        TQXMemoryStream stream;
        Fill(stream, "x");
        // A refusal has to show in all three ways: the put answers false, the format is not
        // reported, and reading it gives null rather than an empty stream.
        EXPECT_FALSE(QXSetDataToClipboard(format, stream)) << format;
        EXPECT_FALSE(QXClipboard().HasFormat(format)) << format;
        EXPECT_EQ(QXGetDataFromClipboard(format), nullptr) << format;
    }
    // These puts ran outside an open, where an accepted one would have been published at once and
    // would have replaced the HTML.
    EXPECT_EQ(Offer(), (Offered{{"text/html", "<b>x</b>"}}));
}

TEST_F(ClipboardTest, AnImageIsOfferedTogetherWithTheFormatsOfItsCopy)
{
    QXClearClipboard();
    ASSERT_TRUE(QXTryOpenClipboard());
    Write(qxcbfQXF, "qxf");
    auto picture = fw::Make<TQXRasterGraphicFM>(RedBitmap(3, 2));
    EXPECT_TRUE(QXSetBitmapToClipboard(picture.get()));
    EXPECT_FALSE(QXClipboardHasBitmap()); // not before the close
    // A format written after the image joins the same copy. Setting the image neither ends the
    // copy nor drops the formats pending before it.
    Write(qxcbfRTF, "rtf");
    QXCloseClipboard();

    // Both formats keep the order of writing, and the image adds no MIME entry of its own.
    EXPECT_EQ(Offer(), (Offered{{"application/qxf", "qxf"}, {"text/rtf", "rtf"}}));
    ASSERT_TRUE(QXClipboardHasBitmap());
    fw::Owned<TQXGraphicFM> pasted = QXGetBitmapFromClipboard();
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Width(), 3);
    EXPECT_EQ(pasted->Height(), 2);
    EXPECT_EQ(QXGraphicHandler().GetGraphicType(pasted.get()), qxgtBitmap);

    // An image alone is published at once; without one there is no picture, not an empty one.
    EXPECT_TRUE(QXSetBitmapToClipboard(picture.get()));
    // The empty offer shows that the new copy replaced the earlier QXF and RTF formats; they do
    // not linger beside the new image.
    EXPECT_TRUE(Offer().empty());
    EXPECT_TRUE(QXClipboardHasBitmap());
    // An empty item list together with a null image empties both halves of the host's clipboard.
    Host.SetClipboard({}, nullptr);
    EXPECT_EQ(QXGetBitmapFromClipboard(), nullptr);
    EXPECT_FALSE(QXSetBitmapToClipboard(nullptr));

    // A picture without pixels puts nothing and says so: the clipboard keeps what it holds.
    Write(qxcbfRTF, "kept");
    auto blank = fw::Make<TQXRasterGraphicFM>();
    // The refusal has to come before anything is published. Otherwise the RTF written just above
    // would be replaced by an empty copy.
    EXPECT_FALSE(QXSetBitmapToClipboard(blank.get()));
    EXPECT_EQ(Offer(), (Offered{{"text/rtf", "kept"}}));
    EXPECT_FALSE(QXClipboardHasBitmap());
}

/// A picture that is no raster picture: it draws a green square.
class SquareGraphic : public TQXGraphicFM {
    FW_CLASS(SquareGraphic, TQXGraphicFM)

public:
    // The type is set to something other than a bitmap, and the class does not derive from
    // TQXRasterGraphicFM, so there are no ready pixels to take and the picture must be drawn.
    SquareGraphic() { GraphicType = qxgtSVG; }
    int Width() const override { return 4; }
    void SetWidth(int) override { }
    int Height() const override { return 4; }
    void SetHeight(int) override { }
    void WriteData(TStream&, TQXGraphicType) const override { }
    void ReadData(TStream&) override { }
    void LoadFromStream(TStream&, bool) override { }
    void SaveToStream(TStream& stream, bool) const override { stream.WriteBuffer("<svg/>", 6); }
    bool Empty() const override { return false; }
    // Equality is identity here: two squares that draw the same are still different pictures.
    bool Equals(const TQXGraphicFM* graphic) const override { return graphic == this; }
    void Draw(TCanvas& canvas, const TRectF& dstRect, float, bool) const override
    {
        // The colour is alpha first, then red, green and blue, so this is opaque green. The
        // opacity argument is ignored.
        canvas.Fill().Color = 0xFF00FF00;
        canvas.FillRect(dstRect, 1);
    }
};

TEST_F(ClipboardTest, OtherPicturesAreDrawnOnWhiteBeforeTheyGoAsAnImage)
{
    SquareGraphic square;
    EXPECT_TRUE(QXSetBitmapToClipboard(&square));
    fw::Owned<TQXGraphicFM> pasted = QXGetBitmapFromClipboard();
    ASSERT_NE(pasted, nullptr);
    // The pasted object is a raster picture although a SquareGraphic was put: what travels is the
    // drawn result, not the original object.
    auto* raster = dynamic_cast<TQXRasterGraphicFM*>(pasted.get());
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(raster->Width(), 4);
    // Pixel (1, 1) lies inside the 4 by 4 square, so it has the colour that Draw used.
    EXPECT_EQ(raster->Bitmap().Pixel(1, 1), 0xFF00FF00u);
    // The clipboard object takes raster pictures only.
    EXPECT_THROW(QXClipboard().Assign(&square), EConvertError);
}

// This is a plain TEST without the fixture, because a THeadlessHost would supply a clipboard. The
// assertion on CurrentHost below makes sure that none is left over from another test.
TEST(ClipboardWithoutSystem, PicturesAreNotReportedAsPut)
{
    struct Case {
        TOSPlatform Platform;
        bool Drawn; // a picture that is drawn into a bitmap first
    };
    const Case cases[] = {
        {pfLinux, false},
        {pfLinux, true},
        {pfWindows, false},
        {pfWindows, true},
        {pfMacOS, false},
        {pfMacOS, true},
        {pfIOS, false},
    };
    ASSERT_EQ(CurrentHost(), nullptr);
    for (const Case& c : cases) {
        folian::testing::PlatformPose pose(c.Platform);
        pose.RemoveClipboards();
        auto raster = fw::Make<TQXRasterGraphicFM>(RedBitmap(2, 2));
        SquareGraphic square;
        // The two pointer types are siblings, and the conditional operator finds no common type
        // for them by itself. Casting one arm to the base class lets the other convert to it.
        const TQXGraphicFM* picture = c.Drawn ? static_cast<const TQXGraphicFM*>(&square) : raster.get();
        EXPECT_FALSE(QXSetBitmapToClipboard(picture)) << c.Platform << c.Drawn;
        // Inside a copy's bracket as well.
        ASSERT_TRUE(QXTryOpenClipboard());
        EXPECT_FALSE(QXSetBitmapToClipboard(picture)) << c.Platform << c.Drawn;
        QXCloseClipboard();
        EXPECT_FALSE(QXClipboardHasBitmap()) << c.Platform;
        EXPECT_TRUE(pose.Windows.Blocks.empty() && pose.Mac.Types.empty() && !pose.IOS.Picture) << c.Platform;
    }
}

TEST_F(ClipboardTest, UnicodeTextLayoutsAndReading)
{
    struct Case {
        TOSPlatform Platform;
        std::string Stored;
        UnicodeString Read;
    };
    // Linux text is UTF-8 and ends at the first zero byte. Windows text is two bytes a character,
    // low byte first, and ends at the first zero pair: a, 0, 0, 0, c, 0 reads as "a". A last odd
    // byte still counts as a character, so a, 0, b reads as "ab". Strings with zeros inside are
    // built with an explicit length, since a literal alone would be cut at the first zero.
    const Case cases[] = {
        {pfLinux, "abc", u"abc"},
        {pfLinux, std::string("ab\0cd", 5), u"ab"},
        {pfLinux, "", u""},
        {pfWindows, std::string("a\0b\0c\0\0\0", 8), u"abc"},
        {pfWindows, std::string("a\0\0\0c\0", 6), u"a"},
        {pfWindows, std::string("a\0b", 3), u"ab"},
    };
    for (const Case& c : cases) {
        SetPlatform(c.Platform);
        // The MIME name is the same for both platforms, because the Linux clipboard object stays
        // installed. Only the layout of the bytes follows the platform.
        Host.SetClipboard(std::vector<TClipboardItem>{{"text/plain;charset=utf-8", c.Stored}}, nullptr);
        // The old content shows that a read replaces the text, also when the stored text is empty.
        UnicodeString text = u"stale";
        EXPECT_TRUE(QXGetTextFromClipboardW(text, qxcbfTextW)) << c.Platform;
        EXPECT_EQ(text, c.Read) << c.Platform;
    }

    // Written as the platform lays it out: "abc" is three bytes on Linux, eight on Windows.
    SetPlatform(pfLinux);
    QXSetTextToClipboardW(u"abc", qxcbfTextW);
    EXPECT_EQ(Offer(), (Offered{{"text/plain;charset=utf-8", "abc"}}));
    SetPlatform(pfWindows);
    QXSetTextToClipboardW(u"abc", qxcbfTextW);
    // Three characters and the terminator make four units of two bytes, hence eight. The Linux
    // form above has no terminator.
    EXPECT_EQ(Offer(), (Offered{{"text/plain;charset=utf-8", std::string("a\0b\0c\0\0\0", 8)}}));
    SetPlatform(pfLinux);

    Host.SetClipboard({}, nullptr);
    UnicodeString text = u"stale";
    // No text at all answers false, while the stored empty text in the table answers true. The
    // output is empty in both cases, so only the result tells them apart.
    EXPECT_FALSE(QXGetTextFromClipboardW(text, qxcbfTextW));
    EXPECT_TRUE(text.empty());
}

TEST_F(ClipboardTest, WindowsFormatsAreAbsentOnLinux)
{
    // The text looks like an address and a PNG entry is present, yet neither may be taken for a
    // URL or a MIME picture: these formats are not derived from others.
    Host.SetClipboard(
        std::vector<TClipboardItem>{{"text/plain;charset=utf-8", "http://example.org"}, {"image/png", "not read"}},
        nullptr);
    UnicodeString url = u"stale";
    EXPECT_FALSE(QXClipboardHasURL());
    EXPECT_FALSE(QXGetURLFromClipboard(url));
    EXPECT_TRUE(url.empty());
    TQXAnsiString ansi = "stale";
    EXPECT_FALSE(QXClipboardHasTextA());
    EXPECT_FALSE(QXGetTextFromClipboardA(ansi, qxcbfTextA));
    EXPECT_TRUE(ansi.empty());
    EXPECT_FALSE(QXClipboardHasFiles());
    EXPECT_EQ(QXGetFilesFromClipboard(), nullptr);
    EXPECT_FALSE(QXClipboardHasMimeGraphic());
    EXPECT_EQ(QXGetGraphicFromClipboardAsMime(qxgtPNG), nullptr);
    auto png = fw::Make<TQXRasterGraphicFM>(RedBitmap(2, 2));
    png->GraphicType = qxgtPNG;
    EXPECT_FALSE(QXSetGraphicToClipboardAsMime(png.get(), true));
    EXPECT_EQ(QXGetClipboardCodePage(), 0u);
}

TEST_F(ClipboardTest, DataIsPutWholeAndReadFromItsStart)
{
    TQXMemoryStream stream;
    Fill(stream, "{\\rtf1 whole}");
    // The stream stands at its end, where reading from the current position would give no bytes.
    // The put must still take all of it.
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_TRUE(QXSetDataToClipboard(qxcbfRTF, stream));
    EXPECT_EQ(Offer(), (Offered{{"text/rtf", "{\\rtf1 whole}"}}));
    std::unique_ptr<TQXMemoryStream> read = QXGetDataFromClipboard(qxcbfRTF);
    ASSERT_NE(read, nullptr);
    // A caller can read the returned stream straight away, without rewinding it first.
    EXPECT_EQ(read->Position(), 0);
    EXPECT_EQ(read->View(), "{\\rtf1 whole}");
    EXPECT_EQ(QXGetDataFromClipboard(qxcbfHTML), nullptr);
}

/// A clipboard that knows formats by name, as Windows does, and refuses to open a given number of times;
/// it records its waits between tries instead of waiting.
class NamedFormatsClipboard : public TQXFMXClipboard {
    FW_CLASS(NamedFormatsClipboard, TQXFMXClipboard)

public:
    // Each refusal uses one up, so a value of 5 makes five opens throw and the sixth succeed.
    int RefusedOpens = 0;
    int Opens = 0;
    // WaitBeforeRetry is const, so the record it appends to has to be mutable.
    mutable std::vector<int> Waits;
    // Entries are sorted by name, which fixes the order that Names returns; capitals come before
    // small letters. The transparent comparison lets a string_view be looked up without building a
    // string.
    std::map<std::string, std::string, std::less<>> Formats;
    // Data is keyed by format and filled directly by the tests. It is separate from Formats: Clear
    // leaves it alone, and no put writes to it.
    std::map<TQXClipboardFormat, std::string> Data;

    void Open() override
    {
        if (RefusedOpens > 0) {
            --RefusedOpens;
            throw EFolianError(u"Cannot open clipboard: busy");
        }
        // A refused open has thrown before this point, so only successful opens are counted.
        ++Opens;
    }
    void WaitBeforeRetry(int failures) const override { Waits.push_back(failures); }
    void Close() override { }
    void Clear() override { Formats.clear(); }
    bool HasFormat(TQXClipboardFormat format) const override { return Data.contains(format); }
    bool HasFormatEx(std::string_view name) const override { return Formats.contains(name); }
    bool HasImage() const override { return false; }
    std::unique_ptr<TQXMemoryStream> GetAsStream(TQXClipboardFormat format) const override
    {
        auto found = Data.find(format);
        return found == Data.end() ? nullptr : StreamOf(found->second);
    }
    std::unique_ptr<TQXMemoryStream> GetAsStreamEx(std::string_view name) const override
    {
        auto found = Formats.find(name);
        if (found == Formats.end())
            return nullptr;
        auto stream = std::make_unique<TQXMemoryStream>();
        stream->WriteBuffer(found->second.data(), static_cast<std::int64_t>(found->second.size()));
        // Writing left the position at the end, and a reader would find nothing from there.
        stream->SetPosition(0);
        return stream;
    }
    bool SetAsStream(TQXClipboardFormat, const TQXMemoryStream&) override { return false; }
    bool SetAsStreamEx(std::string_view name, const TQXMemoryStream& stream) override
    {
        // The view covers the whole stream whatever its position, and a second put under the same
        // name replaces the first.
        Formats[std::string(name)] = stream.View();
        return true;
    }
    bool GetBitmap(fw::TBitmap&) const override { return false; }
    bool SetBitmap(const fw::TBitmap&) override { return false; }
};

class NamedFormatsTest : public ClipboardTest {
protected:
    // The base constructor has already installed a Linux clipboard object. This one takes its
    // place and keeps it in Linux, so the two fixtures undo their changes in reverse: this
    // destructor puts the Linux object back, then the base destructor restores the one from before
    // the test.
    NamedFormatsTest()
    {
        auto board = fw::Make<NamedFormatsClipboard>();
        // The raw pointer is taken before ownership moves to QXSetClipboard. It stays valid while
        // the board is installed, that is, until the destructor.
        Named = board.get();
        Linux = QXSetClipboard(std::move(board));
        SetPlatform(pfWindows);
    }
    ~NamedFormatsTest() override { QXSetClipboard(std::move(Linux)); }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : Named->Formats)
            names.push_back(name);
        return names;
    }

    NamedFormatsClipboard* Named = nullptr;
    fw::Owned<TQXFMXClipboard> Linux;
};

TEST_F(NamedFormatsTest, PicturesGoUnderTheirMimeNames)
{
    auto png = fw::Make<TQXRasterGraphicFM>(RedBitmap(2, 2));
    png->GraphicType = qxgtPNG;
    EXPECT_TRUE(QXSetGraphicToClipboardAsMime(png.get(), true));
    // With true as second argument a PNG goes under two names with the same bytes. "PNG" comes
    // first only because the map sorts capitals before small letters.
    EXPECT_EQ(Names(), (std::vector<std::string>{"PNG", "image/png"}));
    EXPECT_EQ(Named->Formats["PNG"], Named->Formats["image/png"]);
    EXPECT_TRUE(Named->Formats["PNG"].starts_with("\x89PNG"));

    // Names from the previous picture would otherwise be counted with those of the next one.
    Named->Clear();
    auto jpeg = fw::Make<TQXRasterGraphicFM>(RedBitmap(2, 2));
    jpeg->GraphicType = qxgtJPEG;
    EXPECT_TRUE(QXSetGraphicToClipboardAsMime(jpeg.get(), true));
    EXPECT_EQ(Names(), (std::vector<std::string>{"image/jpeg", "image/jpg"}));
    Named->Clear();
    EXPECT_TRUE(QXSetGraphicToClipboardAsMime(jpeg.get(), false));
    // With false only the main name is written, without the alternative "image/jpg".
    EXPECT_EQ(Names(), (std::vector<std::string>{"image/jpeg"}));

    Named->Clear();
    auto bitmap = fw::Make<TQXRasterGraphicFM>(RedBitmap(2, 2));
    // This picture has no graphic type set, unlike the two before it. It has no MIME name to go
    // under, so the put answers false and writes nothing.
    EXPECT_FALSE(QXSetGraphicToClipboardAsMime(bitmap.get(), true));
    EXPECT_TRUE(Names().empty());
}

TEST_F(NamedFormatsTest, ReadingProbesThePreferredKindFirstThenTheOthers)
{
    auto png = fw::Make<TQXRasterGraphicFM>(RedBitmap(3, 1));
    png->GraphicType = qxgtPNG;
    TQXMemoryStream stream;
    png->SaveToStream(stream, false);
    Named->Formats["image/png"] = stream.View();

    EXPECT_TRUE(QXClipboardHasMimeGraphic());
    // A GIF is asked for but only a PNG is there. The requested kind is a preference and not a
    // filter, so the PNG is returned.
    fw::Owned<TQXGraphicFM> read = QXGetGraphicFromClipboardAsMime(qxgtGIF);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(QXGraphicHandler().GetGraphicType(read.get()), qxgtPNG);
    EXPECT_EQ(read->Width(), 3);

    // Bytes that are no picture give nothing.
    Named->Formats["image/png"] = "no picture";
    // A name being present is not enough: the bytes must also load as a picture, and the caller
    // gets null instead of an exception.
    EXPECT_EQ(QXGetGraphicFromClipboardAsMime(qxgtOther), nullptr);
}

TEST_F(NamedFormatsTest, OpeningTriesAgainAfterARefusal)
{
    Named->RefusedOpens = 1;
    EXPECT_TRUE(QXTryOpenClipboard());
    EXPECT_EQ(Named->Opens, 1);
    // The first try fails, one wait follows with the failure count 1, and the second try succeeds.
    EXPECT_EQ(Named->Waits, std::vector<int>{1});

    // The fifth refusal reaches the caller, after four waits that grow.
    Named->Waits.clear();
    Named->RefusedOpens = 5;
    // Despite its name, QXTryOpenClipboard lets the exception of the last try through instead of
    // answering false.
    EXPECT_THROW(QXTryOpenClipboard(), EFolianError);
    EXPECT_EQ(Named->Waits, (std::vector<int>{1, 2, 3, 4}));
}

// A reader answers false when another program holds the clipboard; the code page falls back to the
// keyboard's.
TEST_F(NamedFormatsTest, ReadingABusyClipboardAnswersFalse)
{
    // The Unicode text has no terminator, and reading still stops at the end of its bytes. The
    // locale is stored low byte first, so 19 04 00 00 is 0x0419.
    Named->Data
        = {{qxcbfTextW, std::string("a\0b\0", 4)}, {qxcbfTextA, "ansi"}, {qxcbfLocale, std::string("\x19\x04\0\0", 4)}};
    TQXUnicodeString text = u"old";
    TQXAnsiString ansi = "old";
    // The count is high enough to outlast all the retries of the three reads below.
    Named->RefusedOpens = 1000;
    EXPECT_FALSE(QXGetTextFromClipboardW(text, qxcbfTextW));
    // A failed read empties the output, so a caller that ignores the result does not go on with
    // old text.
    EXPECT_EQ(text, u"");
    EXPECT_FALSE(QXGetTextFromClipboardA(ansi, qxcbfTextA));
    EXPECT_EQ(ansi, "");
    EXPECT_EQ(QXGetClipboardCodePage(), QXGetKeyboardCodePage());

    Named->RefusedOpens = 0;
    EXPECT_TRUE(QXGetTextFromClipboardW(text, qxcbfTextW));
    EXPECT_EQ(text, u"ab");
    EXPECT_TRUE(QXGetTextFromClipboardA(ansi, qxcbfTextA));
    EXPECT_EQ(ansi, "ansi");
    EXPECT_EQ(QXGetClipboardCodePage(), 1251) << "Russian, locale 0x0419";
    EXPECT_FALSE(QXGetTextFromClipboardW(text, qxcbfHTML)) << "absent";
}

} // namespace
} // namespace folian
