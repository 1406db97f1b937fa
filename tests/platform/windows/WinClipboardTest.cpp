// The Windows clipboard object and the routines over it, posing as Windows with an in-memory system
// clipboard.

#include "platform/windows/fmxQXClipboardWinFM.h"

#include "foundation/fmxQXUni.h"
#include "graphics/fmxQXGrHandler.h"
#include "support/PlatformStandIns.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::PlatformPose;

std::string U32(std::uint32_t v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
        static_cast<char>(v >> 24)};
}

std::string U16(std::uint32_t v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
}

/// A 40-byte information header.
std::string Header(
    std::int32_t width, std::int32_t height, int bits, std::uint32_t compression = 0, std::uint32_t colorsUsed = 0)
{
    return U32(40) + U32(static_cast<std::uint32_t>(width)) + U32(static_cast<std::uint32_t>(height)) + U16(1)
        + U16(static_cast<std::uint32_t>(bits)) + U32(compression) + U32(0) + U32(0) + U32(0) + U32(colorsUsed)
        + U32(0);
}

class WinClipboardTest : public ::testing::Test {
protected:
    TQXFMXWinClipboard& Board() { return static_cast<TQXFMXWinClipboard&>(QXClipboard()); }

    PlatformPose Pose{fw::pfWindows};
    testing::TestNumberedClipboard& System = Pose.Windows;
};

TEST_F(WinClipboardTest, OpensNestOverOneSystemOpen)
{
    ASSERT_NE(dynamic_cast<TQXFMXWinClipboard*>(&QXClipboard()), nullptr);
    TQXFMXWinClipboard& board = Board();
    board.Open();
    board.Open();
    board.Close();
    EXPECT_TRUE(System.IsOpen);
    // A write inside an outer open shares it.
    EXPECT_TRUE(board.SetAsHandle(qxcbfRTF, "{\\rtf1}"));
    EXPECT_TRUE(System.IsOpen);
    board.Close();
    EXPECT_FALSE(System.IsOpen);
    board.Close();
    EXPECT_EQ(board.OpenCount(), 0);
    EXPECT_EQ(System.SystemOpens, 1);

    // A refusal leaves the count as it was and names the system's reason.
    System.RefusedOpens = 1;
    try {
        board.Open();
        FAIL() << "the open should raise";
    } catch (const EFolianError& e) {
        EXPECT_EQ(fw::UnicodeString(e.Message()), u"Cannot open clipboard: Access is denied.");
    }
    EXPECT_EQ(board.OpenCount(), 0);
    EXPECT_FALSE(System.IsOpen);
}

TEST_F(WinClipboardTest, FormatsGoUnderTheirNumbersAndRegisteredNames)
{
    QXClearClipboard();
    ASSERT_TRUE(QXTryOpenClipboard());
    TQXMemoryStream qxf;
    qxf.WriteBuffer("\3\0\0\0qxf", 7);
    EXPECT_TRUE(QXSetDataToClipboard(qxcbfQXF, qxf)); // positioned at its end, put whole
    EXPECT_TRUE(QXSetTextToClipboardW(u"abc", qxcbfTextW));
    EXPECT_TRUE(QXSetTextToClipboardA("abc", qxcbfTextA));
    TQXMemoryStream rtf;
    rtf.WriteBuffer("{\\rtf1 x}", 9);
    EXPECT_TRUE(QXSetDataToClipboard(qxcbfRTF, rtf));
    QXCloseClipboard();
    EXPECT_FALSE(System.IsOpen);

    EXPECT_EQ(System.FormatNames(), (std::vector<std::string>{"1", "13", "Folian Format", "Rich Text Format"}));
    EXPECT_EQ(System.BlockOf(qxwcfUnicodeText), std::string("a\0b\0c\0\0\0", 8));
    EXPECT_EQ(System.BlockOf(qxwcfText), std::string("abc\0", 4));
    EXPECT_EQ(System.BlockOf("Folian Format"), std::string("\3\0\0\0qxf", 7));
    EXPECT_TRUE(QXClipboardHasQXF());
    EXPECT_TRUE(QXClipboardHasTextA());
    EXPECT_FALSE(QXClipboardHasHTML());

    // Reads stop at the first zero; an absent format empties the text and answers false.
    System.Blocks[qxwcfText] = std::string("ab\0cd", 5);
    System.Blocks[qxwcfUnicodeText] = std::string("x\0\0\0y\0", 6);
    TQXAnsiString ansi;
    TQXUnicodeString text;
    EXPECT_TRUE(QXGetTextFromClipboardA(ansi, qxcbfTextA));
    EXPECT_EQ(ansi, "ab");
    EXPECT_TRUE(QXGetTextFromClipboardW(text, qxcbfTextW));
    EXPECT_EQ(text, u"x");
    EXPECT_FALSE(QXGetTextFromClipboardW(text, qxcbfHTML));
    EXPECT_TRUE(text.empty());

    // URLs: the Unicode one first, else the 8-bit one in the default ANSI page.
    System.Blocks[System.RegisterFormat("UniformResourceLocator")] = "http://a.example/\xE9\0";
    TQXUnicodeString url;
    EXPECT_TRUE(QXClipboardHasURL());
    EXPECT_TRUE(QXGetURLFromClipboard(url));
    EXPECT_EQ(url, u"http://a.example/\u00E9");
    System.Blocks[System.RegisterFormat("UniformResourceLocatorW")] = std::string("h\0t\0\0\0", 6);
    EXPECT_TRUE(QXGetURLFromClipboard(url));
    EXPECT_EQ(url, u"ht");

    // The text's code page is that of the locale on the clipboard.
    System.Blocks[qxwcfLocale] = U32(0x0419);
    EXPECT_EQ(QXGetClipboardCodePage(), 1251u);

    QXClearClipboard();
    EXPECT_TRUE(System.Blocks.empty());
    EXPECT_FALSE(System.IsOpen);
}

TEST_F(WinClipboardTest, NoMemoryPutsNothing)
{
    System.OutOfMemory = true;
    try {
        QXSetTextToClipboardW(u"abc", qxcbfTextW);
        FAIL() << "the write should raise";
    } catch (const EFolianError& e) {
        EXPECT_EQ(fw::UnicodeString(e.Message()), u"No memory");
    }
    EXPECT_FALSE(System.IsOpen);
    auto picture = fw::Make<TQXRasterGraphicFM>(fw::TBitmap(2, 2));
    EXPECT_FALSE(QXSetBitmapToClipboard(picture.get()));
    EXPECT_TRUE(System.Blocks.empty());
}

TEST_F(WinClipboardTest, BitmapsGoAsBottomUpDIBs)
{
    fw::TBitmap bitmap(2, 2);
    bitmap.SetPixel(0, 0, 0xFF112233);
    bitmap.SetPixel(1, 0, 0xFF445566);
    bitmap.SetPixel(0, 1, 0x80FF0000);
    Board().SetBitmap(bitmap);
    const std::string dib = System.BlockOf(qxwcfDIB);
    ASSERT_EQ(dib.size(), 56u);
    EXPECT_EQ(dib.substr(0, 40), Header(2, 2, 32).replace(20, 4, U32(16)));
    // The top row is stored last, blue first, premultiplied.
    EXPECT_EQ(dib.substr(48, 8), "\x33\x22\x11\xFF\x66\x55\x44\xFF");
    EXPECT_EQ(dib.substr(40, 8), std::string("\0\0\x80\x80\0\0\0\0", 8));

    fw::TBitmap back;
    ASSERT_TRUE(Board().GetBitmap(back));
    EXPECT_TRUE(back.SameAs(bitmap));
    EXPECT_TRUE(QXClipboardHasBitmap());
    fw::Owned<TQXGraphicFM> pasted = QXGetBitmapFromClipboard();
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Width(), 2);

    // An empty bitmap is one zero pixel; its image size is that of the empty bitmap.
    Board().SetBitmap(fw::TBitmap());
    EXPECT_EQ(System.BlockOf(qxwcfDIB), Header(1, 1, 32) + std::string(4, '\0'));
}

TEST_F(WinClipboardTest, DIBsOfOtherProgramsAreRead)
{
    struct Case {
        const char* Name;
        std::string Block;
        int Width, Height;
        std::vector<fw::TAlphaColor> Pixels; // top row first
    };
    const std::string palette = U32(0x000000FF) + U32(0x0000FF00);
    const Case cases[] = {
        // 24 bits, bottom-up, each row padded to 4 bytes.
        {"24-bit", Header(1, 2, 24) + std::string("\x01\x02\x03\0\x04\x05\x06\0", 8), 1, 2, {0xFF060504, 0xFF030201}},
        // 8 bits with a two-colour table, top-down.
        {"8-bit", Header(2, -1, 8, 0, 2) + palette + std::string("\1\0\0\0", 4), 2, 1, {0xFF00FF00, 0xFF0000FF}},
        // 1 bit: the high bit is the first pixel.
        {"1-bit", Header(2, 1, 1, 0, 2) + palette + U32(0x40), 2, 1, {0xFF0000FF, 0xFF00FF00}},
        // 32 bits whose alpha is zero throughout are opaque.
        {"32-bit no alpha", Header(1, 1, 32) + std::string("\x10\x20\x30\0", 4), 1, 1, {0xFF302010}},
        // 16 bits, 5-5-5: pure red.
        {"16-bit", Header(1, 1, 16) + U16(0x7C00) + U16(0), 1, 1, {0xFFFF0000}},
        // 16 bits with 5-6-5 bit fields after the header: pure green.
        {"bit fields", Header(1, 1, 16, 3) + U32(0xF800) + U32(0x07E0) + U32(0x001F) + U16(0x07E0) + U16(0), 1, 1,
            {0xFF00FF00}},
    };
    for (const Case& c : cases) {
        fw::TBitmap bitmap;
        ASSERT_TRUE(QXDIBToBitmap(c.Block, bitmap)) << c.Name;
        ASSERT_EQ(bitmap.Width(), c.Width) << c.Name;
        ASSERT_EQ(bitmap.Height(), c.Height) << c.Name;
        for (int i = 0; i < c.Width * c.Height; ++i)
            EXPECT_EQ(bitmap.Pixel(i % c.Width, i / c.Width), c.Pixels[static_cast<std::size_t>(i)]) << c.Name << i;
    }

    const std::string refused[] = {
        "", Header(1, 1, 24), // no pixels
        Header(0, 1, 32) + U32(0), // no width
        Header(1, 0x7FFFFFFF, 32) + U32(0), // far more rows than bytes
        Header(2, 1, 8, 1) + std::string(8, '\0'), // run-length compressed
        Header(1, 1, 8, 0, 0xFFFFFFFF) + std::string(8, '\0'), // a colour table beyond the block
        Header(1, 1, 12) + U32(0), // no such pixel size
        U32(20) + std::string(16, '\0'), // no such header
    };
    for (const std::string& block : refused) {
        fw::TBitmap bitmap(3, 3);
        EXPECT_FALSE(QXDIBToBitmap(block, bitmap)) << block.size();
        EXPECT_EQ(bitmap.Width(), 3);
    }
}

/// A dropped-file list: the header, then the names, each ended by a zero, and an empty one.
std::string DropFiles(const std::vector<std::u16string>& names)
{
    std::string block = U32(20) + U32(0) + U32(0) + U32(0) + U32(1);
    for (const std::u16string& name : names) {
        for (char16_t c : name)
            block += U16(c);
        block += U16(0);
    }
    return block + U16(0);
}

TEST_F(WinClipboardTest, DroppedFilesComeWholeInTheSystemsOrder)
{
    EXPECT_FALSE(QXClipboardHasFiles());
    EXPECT_EQ(QXGetFilesFromClipboard(), nullptr);

    // A name longer than the old 260-unit limit comes back whole.
    const std::u16string longName = u"C:\\" + std::u16string(300, u'd') + u"\\picture.png";
    System.Blocks[qxwcfDropFiles] = DropFiles({u"C:\\b.png", longName, u"D:\\a.jpg"});
    EXPECT_TRUE(QXClipboardHasFiles());
    std::unique_ptr<TQXStringList> files = QXGetFilesFromClipboard();
    ASSERT_NE(files, nullptr);
    ASSERT_EQ(files->Count(), 3);
    EXPECT_EQ((*files)[0], u"C:\\b.png");
    EXPECT_EQ((*files)[1], longName);
    EXPECT_EQ((*files)[2], u"D:\\a.jpg");
    EXPECT_FALSE(System.IsOpen);

    // 8-bit names are in the default ANSI page.
    System.Blocks[qxwcfDropFiles] = U32(20) + U32(0) + U32(0) + U32(0) + U32(0) + std::string("C:\\\xE9.png\0\0", 10);
    files = QXGetFilesFromClipboard();
    ASSERT_NE(files, nullptr);
    EXPECT_EQ((*files)[0], u"C:\\\u00E9.png");

    // An empty list, and one whose names lie beyond the block, name no file.
    for (const std::string& block : {DropFiles({}), U32(4000) + std::string(16, '\0'), std::string(8, '\0')}) {
        System.Blocks[qxwcfDropFiles] = block;
        EXPECT_EQ(QXGetFilesFromClipboard(), nullptr);
    }
}

TEST_F(WinClipboardTest, PicturesGoUnderRegisteredMimeNames)
{
    auto png = fw::Make<TQXRasterGraphicFM>(fw::TBitmap(3, 1));
    png->GraphicType = qxgtPNG;
    EXPECT_TRUE(QXSetGraphicToClipboardAsMime(png.get(), true));
    EXPECT_EQ(System.FormatNames(), (std::vector<std::string>{"image/png", "PNG"}));
    EXPECT_TRUE(System.BlockOf("PNG").starts_with("\x89PNG"));
    EXPECT_TRUE(QXClipboardHasMimeGraphic());
    fw::Owned<TQXGraphicFM> read = QXGetGraphicFromClipboardAsMime(qxgtJPEG);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(QXGraphicHandler().GetGraphicType(read.get()), qxgtPNG);
    EXPECT_FALSE(QXClipboard().HasFormatEx(""));
}

} // namespace
} // namespace folian
