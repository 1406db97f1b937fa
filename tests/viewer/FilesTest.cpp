// Format detection of the viewer's loads, and the native format's round trip through the viewer.

#include "ViewerFixture.h"

#include "foundation/fmxQXZip.h"
#include "framework/core/fwStream.h"

namespace folian::testing {
namespace {

// Feeds byte strings to the viewer's loader and checks the answer, the detected format and the
// document that results. Load() copies the bytes into a memory stream through this helper, which
// rewinds it because writing leaves the position at the end. NativeFile() goes the other way: it
// saves a small document, returns its bytes and leaves the viewer empty, so that what a later load
// shows can only come from the bytes. Load() itself does not clear the viewer, which lets tests
// put old content there first and see it replaced.
void Fill(fw::TMemoryStream& stream, std::string_view bytes)
{
    stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    stream.SetPosition(0);
}

class ViewerFilesTest : public ViewerTest {
protected:
    ViewerFilesTest() { Viewer->SetStyle(Style.get()); }

    // The defaults are what a test sees if the loader leaves its output arguments untouched.
    struct Result {
        bool Ok = false;
        bool Unicode = false;
        TQXLoadFormat Format = qxlfOther;
    };

    // Markdown is not among the default formats, so tests that want it must pass their own set.
    Result Load(std::string_view bytes, TQXYesNoAuto unicode = qxynaAuto,
        TQXLoadFormats formats = {qxlfText, qxlfHTML, qxlfRTF, qxlfQXF, qxlfDocX})
    {
        fw::TMemoryStream stream;
        Fill(stream, bytes);
        Result r;
        // Unicode and Format are filled in by the loader; the last argument is the code page for
        // 8-bit text.
        r.Ok = Viewer->LoadFromStreamEx(stream, unicode, formats, r.Unicode, r.Format, {}, -1);
        return r;
    }

    /// The viewer's document in the native format, with some text of `text` in it.
    std::string NativeFile(const char16_t* text, const char16_t* tag = u"")
    {
        Viewer->Clear();
        Viewer->AddNL(text, 0, 0, tag);
        fw::TMemoryStream stream;
        EXPECT_TRUE(Viewer->SaveQXFToStream(stream, false));
        // The string gets its full size first, since ReadBuffer writes straight into its storage.
        std::string bytes(static_cast<std::size_t>(stream.Size()), '\0');
        stream.SetPosition(0);
        stream.ReadBuffer(bytes.data(), stream.Size());
        Viewer->Clear();
        return bytes;
    }
};

TEST_F(ViewerFilesTest, NativeFileIsToldFromText)
{
    const std::string native = NativeFile(u"native");
    // Pins the opening of a native file, which the second half of the test imitates with a
    // different third field.
    ASSERT_TRUE(native.starts_with("-8 1 ")) << native.substr(0, 20);
    Result r = Load(native);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Format, qxlfQXF);
    ASSERT_EQ(Viewer->GetLineCount(), 1);
    EXPECT_EQ(Viewer->GetItemText(0), u"native");

    // A signature followed by 1 is no native file; it loads as text.
    r = Load("-8 1 1 not native");
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Format, qxlfText);
    EXPECT_EQ(Viewer->GetItemText(0), u"-8 1 1 not native");
}

TEST_F(ViewerFilesTest, NativeFileMentioningHtmlStillLoadsAsNative)
{
    // With the binary form off, the tag appears in the file as readable characters. The assertion
    // below confirms it, as otherwise the HTML test would have nothing to be misled by.
    Viewer->RootProperties()->QXFOptions.Exclude(qxfoSaveBinary);
    const std::string native = NativeFile(u"tagged", u"<html><head>");
    ASSERT_NE(native.find("<html"), std::string::npos) << native;
    Result r = Load(native);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Format, qxlfQXF);
    EXPECT_EQ(Viewer->GetItemText(0), u"tagged");
    EXPECT_EQ(Viewer->GetItemTag(0), u"<html><head>");
}

TEST_F(ViewerFilesTest, TextIsDetectedAndCheckedForControlBytes)
{
    struct Case {
        std::string_view Bytes;
        TQXYesNoAuto Unicode;
        bool Ok;
        int Items; ///< After the load.
        const char16_t* FirstText;
    };
    using namespace std::string_view_literals;
    // The sv suffix keeps embedded zero bytes: "\0\0\0\0"sv is four bytes long, while a plain
    // literal would end at the first zero. A byte order mark is dropped from the text, and EF BB
    // BF makes C3 A9 read as one accented letter even when Unicode is declined.
    const Case cases[] = {
        {"plain text"sv, qxynaNo, true, 1, u"plain text"}, {"bad \x01 byte"sv, qxynaNo, false, 0, nullptr},
        {"\0\0\0\0"sv, qxynaAuto, true, 0, nullptr}, {""sv, qxynaAuto, true, 0, nullptr},
        {"\xEF\xBB\xBF\xC3\xA9t\xC3\xA9"sv, qxynaNo, true, 1, u"\u00E9t\u00E9"},
        {"\xFF\xFEH\0i\0"sv, qxynaYes, true, 1, u"Hi"}, {"\xFF\xFE\x01\0"sv, qxynaYes, false, 0, nullptr},
        {"<html></html"sv, qxynaNo, true, 1, u"<html></html"}, // 12 bytes: too short for the HTML test
    };
    for (const Case& c : cases) {
        // Cases that expect no items also show that a refused load still empties the document.
        Viewer->AddNL(u"old content", 0, 0);
        Result r = Load(c.Bytes, c.Unicode);
        EXPECT_EQ(r.Ok, c.Ok) << c.Bytes;
        ASSERT_EQ(Viewer->GetLineCount(), c.Items) << c.Bytes;
        // Null marks the cases that leave no item to read.
        if (c.FirstText) {
            EXPECT_EQ(Viewer->GetItemText(0), c.FirstText);
        }
    }
}

TEST_F(ViewerFilesTest, RtfIsDetectedIn8BitAndUtf16Text)
{
    using namespace std::string_view_literals;
    struct Case {
        std::string_view Bytes;
        bool Unicode;
    };
    // The second case is UTF-16, low byte first, without a byte order mark. The zero before the
    // digit 1 is written \000 because an octal escape takes up to three digits, and \01 would be a
    // single byte of value 1.
    const Case cases[] = {
        {"{\\rtf1 hello}"sv, false},
        {"{\0\\\0r\0t\0f\0001\0 \0h\0e\0l\0l\0o\0}\0"sv, true},
    };
    for (const Case& c : cases) {
        Viewer->AddNL(u"old content", 0, 0);
        Result r = Load(c.Bytes);
        EXPECT_TRUE(r.Ok);
        EXPECT_EQ(r.Format, qxlfRTF);
        EXPECT_EQ(r.Unicode, c.Unicode);
        ASSERT_EQ(Viewer->GetLineCount(), 1) << "the load replaces the document";
        EXPECT_EQ(Viewer->GetItemText(0), u"hello");
    }
}

TEST_F(ViewerFilesTest, MarkdownTakesTheTextThatNoOtherFormatClaims)
{
    struct Case {
        std::string_view Bytes;
        TQXYesNoAuto Unicode;
        bool Ok;
        bool WasUnicode;
        const char16_t* Texts; ///< The items' texts, each followed by "|".
    };
    using namespace std::string_view_literals;
    // Markup is consumed, not shown: "# T" gives the item "T" and "*a*" gives "a", joined as
    // "T|a|". The control byte is refused here as in plain text.
    const Case cases[] = {
        {"# T\n\n*a*"sv, qxynaNo, true, true, u"T|a|"}, // code page -1 is UTF-8
        {"\xEF\xBB\xBF\xC3\xA9"sv, qxynaNo, true, true, u"\u00E9|"},
        {"\xFF\xFE*\0x\0*\0"sv, qxynaYes, true, true, u"x|"}, {"a \x01"sv, qxynaNo, false, false, u""},
        {"{\\rtf1 r}"sv, qxynaNo, true, false, u"r|"}, // what another format claims stays that format
    };
    for (const Case& c : cases) {
        // Plain text is allowed too, so these cases also show that Markdown is preferred over it.
        Result r = Load(c.Bytes, c.Unicode, {qxlfText, qxlfRTF, qxlfMarkdown});
        EXPECT_EQ(r.Ok, c.Ok) << c.Bytes;
        EXPECT_EQ(r.Unicode, c.WasUnicode) << c.Bytes;
        std::u16string texts;
        for (int i = 0; i < Viewer->GetLineCount(); ++i)
            texts += Viewer->GetItemText(i) + u"|";
        EXPECT_EQ(texts, c.Texts) << c.Bytes;
        // Leaves out the refused case and the RTF one, the only bytes that open with a brace.
        if (c.Ok && c.Bytes[0] != '{') {
            EXPECT_EQ(r.Format, qxlfMarkdown) << c.Bytes;
        }
    }
    // An 8-bit code page is converted.
    fw::TMemoryStream stream;
    // E9 is an accented e in code page 1252, but on its own it is an incomplete sequence in UTF-8,
    // so only the code page passed below gives the expected letter.
    Fill(stream, "\xE9");
    Result r;
    ASSERT_TRUE(Viewer->LoadFromStreamEx(stream, qxynaNo, {qxlfMarkdown}, r.Unicode, r.Format, {}, 1252));
    EXPECT_FALSE(r.Unicode);
    EXPECT_EQ(Viewer->GetItemText(0), u"\u00E9");
}

TEST_F(ViewerFilesTest, DocxIsDetectedByOpeningIt)
{
    const std::string document
        = R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
          R"(<w:body><w:p><w:r><w:t>package</w:t></w:r></w:p></w:body></w:document>)";
    fw::TMemoryStream zipped;
    TQXZipPacker packer;
    packer.CreateZipInStream(zipped);
    // The main document part alone is enough for the package to be recognised and read.
    packer.Add("word/document.xml", document.data(), std::uint32_t(document.size()));
    // Closing writes the zip's directory, so the stream holds a complete package only from here
    // on.
    ASSERT_TRUE(packer.Close());
    Viewer->AddNL(u"old content", 0, 0);
    // Load() works on its own copy of the bytes, so the same package can be loaded again below.
    Result r = Load(zipped.View());
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Format, qxlfDocX);
    ASSERT_EQ(Viewer->GetLineCount(), 1) << "the load replaces the document";
    EXPECT_EQ(Viewer->GetItemText(0), u"package");
    // Without DOCX among the formats the package is bytes that no reader takes.
    EXPECT_FALSE(Load(zipped.View(), qxynaAuto, {qxlfRTF, qxlfHTML}).Ok);
}

TEST_F(ViewerFilesTest, FormatsWithoutTheirReaderAnswerFalse)
{
    // An empty set of formats allows nothing, not even plain text.
    EXPECT_FALSE(Load("text", qxynaNo, {}).Ok);
    // Without the text formats nothing else takes what no reader knows.
    EXPECT_FALSE(Load("just words", qxynaNo, {qxlfQXF}).Ok);
}

TEST_F(ViewerFilesTest, MissingFileAnswersFalse)
{
    // A file that cannot be opened is reported by the result, not by an exception.
    EXPECT_FALSE(Viewer->LoadFromFile(u"/nonexistent/folder/file.txt", qxynaAuto, false, -1));
}

} // namespace
} // namespace folian::testing
