// The macOS clipboard object and the routines over it, posing as macOS with an in-memory pasteboard.

#include "platform/macos/fmxQXClipboardMacFM.h"

#include "support/PlatformStandIns.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::PlatformPose;
using Types = std::vector<std::pair<std::string, std::string>>;

// Checks the macOS clipboard object and its routines against an in-memory pasteboard that records
// types, bytes, URLs and the number of uses still open. The routines are called as a program would
// call them, and the outcome is read from Pasteboard, or content is planted there and read back.
// An open begins a use that the writes inside it share, and the matching close ends it.
class MacClipboardTest : public ::testing::Test {
protected:
    // The cast holds only under the macOS pose; the first test confirms the real type with a
    // dynamic_cast.
    TQXFMXMacClipboard& Board() { return static_cast<TQXFMXMacClipboard&>(QXClipboard()); }

    // Hands the stream over positioned at its end, so the tests also rely on its being put whole.
    static bool Write(TQXClipboardFormat format, std::string_view bytes)
    {
        TQXMemoryStream stream;
        stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        return QXSetDataToClipboard(format, stream);
    }

    PlatformPose Pose{fw::pfMacOS};
    testing::TestPasteboard& Pasteboard = Pose.Mac;
};

TEST_F(MacClipboardTest, EachWriteAddsItsTypeInsideOneUse)
{
    ASSERT_NE(dynamic_cast<TQXFMXMacClipboard*>(&QXClipboard()), nullptr);
    // A leftover entry, so that the clear has something to remove.
    Pasteboard.Types = {{"public.tiff", "stale"}};
    QXClearClipboard();
    EXPECT_TRUE(Pasteboard.Types.empty());

    // With the clipboard held open, each write adds to the content instead of replacing what the
    // previous one put.
    ASSERT_TRUE(QXTryOpenClipboard());
    EXPECT_TRUE(Write(qxcbfQXF, std::string("\3\0\0\0qxf", 7)));
    EXPECT_TRUE(QXSetTextToClipboardW(u"abc", qxcbfTextW));
    EXPECT_TRUE(Write(qxcbfRTF, "{\\rtf1 x}"));
    EXPECT_FALSE(Write(qxcbfTextA, "no type"));
    // Still one use after several writes: they joined the outer open and did not begin their own.
    EXPECT_EQ(Pasteboard.Uses, 1);
    QXCloseClipboard();
    EXPECT_EQ(Pasteboard.Uses, 0);
    QXCloseClipboard(); // a close without an open is ignored
    EXPECT_EQ(Board().OpenCount(), 0);

    // The comparison includes the order, which is that of the writes. The refused 8-bit text left
    // no entry, and the Unicode text is stored as UTF-8 without a terminator.
    EXPECT_EQ(Pasteboard.Types,
        (Types{{"Folian Format", std::string("\3\0\0\0qxf", 7)}, {"public.utf8-plain-text", "abc"},
            {"public.rtf", "{\\rtf1 x}"}}));
    EXPECT_TRUE(QXClipboardHasQXF());
    EXPECT_TRUE(QXClipboardHasTextW());
    EXPECT_FALSE(QXClipboardHasHTML());
    TQXUnicodeString text;
    EXPECT_TRUE(QXGetTextFromClipboardW(text, qxcbfTextW));
    EXPECT_EQ(text, u"abc");

    // Reading raw data needs an open; the routines bring their own.
    EXPECT_EQ(Board().GetAsStream(qxcbfRTF), nullptr);
    ASSERT_TRUE(QXTryOpenClipboard());
    // The stream holds its own bytes and is read after the close.
    std::unique_ptr<TQXMemoryStream> rtf = QXGetDataFromClipboard(qxcbfRTF);
    QXCloseClipboard();
    ASSERT_NE(rtf, nullptr);
    EXPECT_EQ(rtf->View(), "{\\rtf1 x}");

    // macOS has no 8-bit text and no URL formats.
    TQXUnicodeString url;
    EXPECT_FALSE(QXClipboardHasTextA());
    EXPECT_FALSE(QXClipboardHasURL());
    EXPECT_FALSE(QXGetURLFromClipboard(url));
}

TEST_F(MacClipboardTest, PicturesTravelAsPNGAndTIFFIsRead)
{
    fw::TBitmap bitmap(3, 2);
    bitmap.Clear(0xFF00FF00);
    auto picture = fw::Make<TQXRasterGraphicFM>(bitmap);
    EXPECT_TRUE(QXSetBitmapToClipboard(picture.get()));
    ASSERT_EQ(Pasteboard.Types.size(), 1u);
    EXPECT_EQ(Pasteboard.Types[0].first, "public.png");
    EXPECT_TRUE(Pasteboard.Types[0].second.starts_with("\x89PNG"));
    EXPECT_TRUE(QXClipboardHasBitmap());
    fw::Owned<TQXGraphicFM> pasted = QXGetBitmapFromClipboard();
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Width(), 3);

    // Only TIFF is present now, so the read cannot be served from a PNG entry.
    Pasteboard.Types = {{"public.tiff", bitmap.SaveToBytes("tiff")}};
    EXPECT_TRUE(QXClipboardHasBitmap());
    fw::TBitmap read;
    ASSERT_TRUE(Board().GetBitmap(read));
    EXPECT_EQ(read.Width(), 3);
    // The last pixel of a 3 by 2 picture, in its bottom right corner.
    EXPECT_EQ(read.Pixel(2, 1), 0xFF00FF00u);

    // The type is there but its bytes do not decode. The read answers false and leaves the target
    // bitmap as it was, still 3 wide.
    Pasteboard.Types = {{"public.png", "not a picture"}};
    EXPECT_FALSE(Board().GetBitmap(read));
    EXPECT_EQ(read.Width(), 3);
}

TEST_F(MacClipboardTest, FilesAreTheFileURLs)
{
    EXPECT_FALSE(QXClipboardHasFiles());
    EXPECT_EQ(QXGetFilesFromClipboard(), nullptr);

    // The web address is skipped, which leaves two paths in their original order. Percent escapes
    // are decoded as UTF-8, so %C3%A9 becomes one letter, the scheme is matched whatever its case,
    // and the host localhost is dropped.
    Pasteboard.URLList
        = {"https://example.org/a.rtf", "file:///Users/ann/My%20Files/%C3%A9t%C3%A9.rtf", "FILE://localhost/tmp/b.txt"};
    EXPECT_TRUE(QXClipboardHasFiles());
    EXPECT_TRUE(QXClipboard().HasFormat(qxcbfFiles));
    std::unique_ptr<TQXStringList> files = QXGetFilesFromClipboard();
    ASSERT_NE(files, nullptr);
    ASSERT_EQ(files->Count(), 2);
    EXPECT_EQ((*files)[0], u"/Users/ann/My Files/\u00E9t\u00E9.rtf");
    EXPECT_EQ((*files)[1], u"/tmp/b.txt");

    Pasteboard.URLList = {"https://example.org/a.rtf"};
    EXPECT_FALSE(QXClipboardHasFiles());
    // Without a file URL the answer is null, not an empty list.
    EXPECT_EQ(QXGetFilesFromClipboard(), nullptr);

    // A pasteboard that cannot list its URLs holds no files.
    Pasteboard.URLsRaise = true;
    EXPECT_FALSE(QXClipboardHasFiles());
    // A listing that raises must still give back its use of the pasteboard, or the count would
    // stay above zero.
    EXPECT_EQ(Pasteboard.Uses, 0);
}

} // namespace
} // namespace folian
