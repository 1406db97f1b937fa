// The clipboard routines of iOS, posing as iOS with an in-memory clipboard service and pasteboard.

#include "platform/ios/fmxQXClipboardFM.h"

#include "support/PlatformStandIns.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::PlatformPose;

// Checks the iOS clipboard routines against an in-memory service that the pose puts in place. The
// tests either call a routine and look at what it left in Service, or plant bytes in Service and
// read them back through a routine. Formats with a custom name live as raw bytes in
// Service.Custom, while plain text, URLs and the picture have fields of their own. The last test
// takes the service away and expects each call to report that nothing was done or found.
class IOSClipboardTest : public ::testing::Test {
protected:
    PlatformPose Pose{fw::pfIOS};
    // Refers into Pose, which therefore has to be declared before it.
    testing::TestClipboardService& Service = Pose.IOS;
};

TEST_F(IOSClipboardTest, TextPlainAndUnderCustomNames)
{
    // The names are registered by the setup alone, before anything is written.
    EXPECT_EQ(Service.Registered,
        (std::set<std::string, std::less<>>{
            "public.qxf", "public.rtf", "UniformResourceLocator", "UniformResourceLocatorW", "public.html"}));

    EXPECT_TRUE(QXSetTextToClipboardW(u"plain", qxcbfTextW));
    EXPECT_EQ(Service.PlainText, u"plain");
    EXPECT_TRUE(QXClipboardHasTextW());
    // Under a custom name Unicode text is UTF-16 without a terminator: "abc" is six bytes.
    EXPECT_TRUE(QXSetTextToClipboardW(u"abc", qxcbfRTF));
    // The explicit length is needed because the literal contains zeros, at the first of which a
    // plain conversion would stop.
    EXPECT_EQ(Service.Custom["public.rtf"], std::string("a\0b\0c\0", 6));
    EXPECT_TRUE(QXSetTextToClipboardA("abc", qxcbfHTML));
    EXPECT_EQ(Service.Custom["public.html"], "abc");

    struct Case {
        std::string Stored;
        bool Read;
        TQXUnicodeString Text;
    };
    // Four bytes are two UTF-16 units. In the six-byte case the second unit is zero, so the text
    // ends after a and the b is dropped. An empty entry counts as read, with empty text.
    const Case cases[] = {
        {std::string("a\0b\0", 4), true, u"ab"},
        {std::string("a\0\0\0b\0", 6), true, u"a"},
        {std::string("a\0b", 3), false, u""}, // odd size: no text
        {"", true, u""},
    };
    for (const Case& c : cases) {
        Service.Custom["public.qxf"] = c.Stored;
        // Starts with old content, so a read that fails or finds nothing has to empty it to pass.
        TQXUnicodeString text = u"stale";
        EXPECT_EQ(QXGetTextFromClipboardW(text, qxcbfQXF), c.Read) << c.Stored.size();
        EXPECT_EQ(text, c.Text);
    }
    // An 8-bit read ends at the first zero too, so cd is not returned.
    Service.Custom["public.html"] = std::string("ab\0cd", 5);
    TQXAnsiString ansi;
    EXPECT_TRUE(QXGetTextFromClipboardA(ansi, qxcbfHTML));
    EXPECT_EQ(ansi, "ab");
    EXPECT_FALSE(QXGetTextFromClipboardA(ansi, qxcbfTextA)); // no custom name
    EXPECT_TRUE(ansi.empty());

    // Clearing does nothing; the next write replaces what is there.
    EXPECT_TRUE(QXTryOpenClipboard());
    QXClearClipboard();
    QXCloseClipboard();
    EXPECT_EQ(Service.PlainText, u"plain");
}

TEST_F(IOSClipboardTest, URLsComeFromTheGeneralPasteboard)
{
    // Bytes under the registered URL name do not count as a URL; only the service's URL list is
    // consulted.
    Service.Custom["UniformResourceLocatorW"] = std::string("x\0", 2);
    TQXUnicodeString url = u"stale";
    EXPECT_FALSE(QXClipboardHasURL());
    EXPECT_FALSE(QXGetURLFromClipboard(url));
    EXPECT_TRUE(url.empty());
    Service.URLs = {u"https://example.org/"};
    EXPECT_TRUE(QXClipboardHasURL());
    EXPECT_TRUE(QXGetURLFromClipboard(url));
    EXPECT_EQ(url, u"https://example.org/");
}

TEST_F(IOSClipboardTest, DataAndPictures)
{
    TQXMemoryStream stream;
    // Writing leaves the position at the end, yet all six bytes reach the clipboard, as the read
    // below shows.
    stream.WriteBuffer("\2\0\0\0ab", 6);
    EXPECT_TRUE(QXSetDataToClipboard(qxcbfQXF, stream));
    EXPECT_TRUE(QXClipboardHasQXF());
    // This format has no custom name to store the bytes under, so it is refused.
    EXPECT_FALSE(QXSetDataToClipboard(qxcbfTextA, stream));
    std::unique_ptr<TQXMemoryStream> read = QXGetDataFromClipboard(qxcbfQXF);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Position(), 0);
    EXPECT_EQ(read->View(), std::string("\2\0\0\0ab", 6));
    // A format that was not put gives null, not an empty stream.
    EXPECT_EQ(QXGetDataFromClipboard(qxcbfRTF), nullptr);

    // Width and height differ, so that swapped dimensions would show.
    fw::TBitmap bitmap(2, 3);
    bitmap.Clear(0xFF0000FF);
    auto picture = fw::Make<TQXRasterGraphicFM>(bitmap);
    EXPECT_EQ(QXGetBitmapFromClipboard(), nullptr);
    EXPECT_TRUE(QXSetBitmapToClipboard(picture.get()));
    ASSERT_TRUE(Service.Picture.has_value());
    EXPECT_TRUE(Service.Picture->SameAs(bitmap));
    fw::Owned<TQXGraphicFM> pasted = QXGetBitmapFromClipboard();
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Height(), 3);

    // Files, MIME pictures and formats by name do not exist on iOS.
    EXPECT_FALSE(QXClipboardHasFiles());
    EXPECT_FALSE(QXClipboardHasMimeGraphic());
    EXPECT_FALSE(QXSetGraphicToClipboardAsMime(picture.get(), true));
}

TEST_F(IOSClipboardTest, WithoutTheServiceNothingIsFoundOrPut)
{
    QXSetClipboardService(nullptr);
    // Removing the service also withdraws the names registered with it.
    EXPECT_TRUE(Service.Registered.empty());
    auto picture = fw::Make<TQXRasterGraphicFM>(fw::TBitmap(1, 1));
    // Nothing was put, and the answer says so.
    EXPECT_FALSE(QXSetBitmapToClipboard(picture.get()));
    EXPECT_FALSE(QXSetTextToClipboardW(u"abc", qxcbfTextW));
    TQXMemoryStream stream;
    EXPECT_FALSE(QXSetDataToClipboard(qxcbfRTF, stream));
    TQXUnicodeString text;
    EXPECT_FALSE(QXClipboardHasTextW());
    EXPECT_FALSE(QXGetTextFromClipboardW(text, qxcbfTextW));
    EXPECT_FALSE(QXClipboardHasBitmap());
    EXPECT_EQ(QXGetBitmapFromClipboard(), nullptr);
    EXPECT_FALSE(Service.PlainText.has_value());
}

} // namespace
} // namespace folian
