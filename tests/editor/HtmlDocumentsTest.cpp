// Pages inserted at the caret: over the selection in one undo step, from streams and files (XHTML by the
// name), refused in a read-only editor, a page that fails part-way, and HTML pasted from the clipboard in
// Windows' form with its header and as the bare page of the other platforms.

#include "EditingFixture.h"
#include "formats/html/fmxQXHtmlSaveProps.h"
#include "framework/controls/fwHost.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "platform/fmxQXClipboard.h"
#include "platform/linux/fmxQXClipboardLinuxFM.h"
#include "support/PlatformStandIns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace folian::testing {
namespace {

fw::Owned<fw::TMemoryStream> Bytes(std::string_view bytes)
{
    auto stream = fw::Make<fw::TMemoryStream>();
    stream->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    stream->SetPosition(0);
    return stream;
}

/// Clipboard HTML as Windows gives it, its offsets counting the bytes of the whole text; with
/// `fragmentOnly` the page's offsets are -1, as some programs write, and the fragment's are used.
std::string ClipboardText(std::string_view page, bool fragmentOnly = false)
{
    const auto header
        = [fragmentOnly](std::size_t start, std::size_t end, std::size_t fragmentStart, std::size_t fragmentEnd) {
              const auto number = [fragmentOnly](std::size_t n, bool ofPage) {
                  if (ofPage && fragmentOnly)
                      return std::string("-000000001");
                  const std::string digits = std::to_string(n);
                  return std::string(10 - std::min<std::size_t>(10, digits.size()), '0') + digits;
              };
              return "Version:0.9\r\nStartHTML:" + number(start, true) + "\r\nEndHTML:" + number(end, true)
                  + "\r\nStartFragment:" + number(fragmentStart, false)
                  + "\r\nEndFragment:" + number(fragmentEnd, false) + "\r\nSourceURL:file:///C:/pages/copied.html\r\n";
          };
    constexpr std::string_view startMark = "<!--StartFragment-->";
    const std::size_t start = header(0, 0, 0, 0).size();
    return header(start, start + page.size(), start + page.find(startMark) + startMark.size(),
               start + page.find("<!--EndFragment-->"))
        + std::string(page);
}

/// A page whose head styles the copied part, which lies between the marker comments.
constexpr std::string_view CopiedPage = "<html><head><style>.x{font-weight:bold}</style></head><body><p>before"
                                        "<!--StartFragment--><span class=x>bo</span>ld<!--EndFragment-->"
                                        "<p>after</body></html>";

class HTMLDocumentsTest : public EditingTest {
protected:
    static std::filesystem::path WriteFile(const char* name, std::string_view bytes)
    {
        const auto path = std::filesystem::temp_directory_path() / name;
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

TEST_F(HTMLDocumentsTest, APageReplacesTheSelectionInOneStep)
{
    auto page = Bytes("<p>x</p><p>y</p>");
    const EditCase cases[] = {
        {u"a[bc]d", u"a<6>x\n{4}<6>y|·d"},
        {u"ab|", u"ab<6>x\n{4}<6>y|"},
    };
    for (const auto& c : cases)
        ExpectEdit(*Editor, c, [&](TQXEditQXData&) {
            page->SetPosition(0);
            EXPECT_TRUE(Editor->InsertHTMLFromStreamEd(*page, {}, 0));
        });
}

TEST_F(HTMLDocumentsTest, SavedPagesKeepTheirLinksWithBothWriters)
{
    auto page = Bytes("<p>see <a href=\"x.html\">there</a> and <a href=\"y.html\">here</a></p>");
    ASSERT_TRUE(Editor->InsertHTMLFromStreamEd(*page, {}, 0));
    Editor->SetFirstJumpNo(10);
    std::vector<int> ids;
    Editor->Events.OnWriteHyperlink
        = [&](fw::TObject*, int id, TCustomQXData*, int, TQXSaveFormat, TQXUnicodeString& target, TQXUnicodeString&) {
              ids.push_back(id);
              target = fw::Format(u"link%d.html", id);
          };
    for (TQXHTMLSavingType type : {qxhtmlstNormal, qxhtmlstSimplified}) {
        ids.clear();
        Editor->HTMLSaveProperties()->SetHTMLSavingType(type);
        fw::TMemoryStream saved;
        ASSERT_TRUE(Editor->SaveHTMLToStream(saved, u"", qxhtmlspComplete));
        const std::string text(saved.View());
        // The host is told each link's number in the editor's jump numbering.
        EXPECT_EQ(ids, (std::vector<int>{10, 11}));
        EXPECT_NE(text.find("href=\"link11.html\""), std::string::npos) << text;
    }
}

TEST_F(HTMLDocumentsTest, RefusalsAnswerTrueAndChangeNothing)
{
    auto page = Bytes("<p>xy</p>");
    Editor->SetReadOnly(true);
    LoadEditText(*Editor, u"ab|cd");
    EXPECT_TRUE(Editor->InsertHTMLFromStreamEd(*page, {}, 0));
    EXPECT_TRUE(Editor->InsertHTMLFromClipboardStringEd(ClipboardText(CopiedPage)));
    EXPECT_EQ(EditText(*Editor), u"ab|cd");
    EXPECT_EQ(Data().UndoList->Count(), 0);
}

// A byte-order mark that contradicts the code page inserts nothing and records nothing; the insertion
// before it stays one undo step.
TEST_F(HTMLDocumentsTest, AByteOrderMarkAgainstTheCodePageInsertsNothing)
{
    LoadEditText(*Editor, u"ab|");
    auto page = Bytes("<p>one</p><p>two</p><p>three</p>");
    ASSERT_TRUE(Editor->InsertHTMLFromStreamEd(*page, {}, 0));
    const auto inserted = EditText(*Editor);
    const int steps = Data().UndoList->Count();
    auto marked = Bytes("\xFF\xFE<p>x</p>");
    EXPECT_FALSE(Editor->InsertHTMLFromStreamEd(*marked, {}, 65001));
    EXPECT_EQ(EditText(*Editor), inserted);
    EXPECT_EQ(Data().UndoList->Count(), steps);
    Editor->Undo();
    EXPECT_EQ(EditText(*Editor), u"ab|");
}

// An .xhtml file gets the strict check: one that is not well-formed fails after its first paragraphs were
// placed, and those are undone with the step.
TEST_F(HTMLDocumentsTest, FilesAndTheStrictCheckOfXHTML)
{
    constexpr std::string_view page
        = "<?xml version=\"1.0\"?><html><body><p>one</p><p>two</p><p>three</b></p></body></html>";
    const auto xhtml = WriteFile("html-insert.xhtml", page);
    const auto html = WriteFile("html-insert.html", page);
    LoadEditText(*Editor, u"ab|");
    EXPECT_FALSE(Editor->InsertHTMLFromFileEd(xhtml.u16string(), 0));
    Editor->Undo();
    EXPECT_EQ(EditText(*Editor), u"ab|");
    ExpectEdit(*Editor, {u"ab|", u"ab<6>one\n{4}<6>two\n{4}<6>three|"},
        [&](TQXEditQXData&) { EXPECT_TRUE(Editor->InsertHTMLFromFileEd(html.u16string(), 0)); });
    EXPECT_FALSE(Editor->InsertHTMLFromFileEd(u"/nonexistent/folder/page.html", 0));
    std::filesystem::remove(xhtml);
    std::filesystem::remove(html);
}

class HTMLPasteTest : public EditingTest {
protected:
    HTMLPasteTest() : Previous(QXSetClipboard(fw::Make<TQXFMXLinuxClipboard>())) { }
    ~HTMLPasteTest() override { QXSetClipboard(std::move(Previous)); }

    void Offer(std::vector<fw::TClipboardItem> items) { Host.SetClipboard(items, nullptr); }

    fw::Owned<TQXFMXClipboard> Previous;
};

// Elsewhere than on Windows the clipboard holds the page alone, in UTF-8; the whole of it is inserted.
TEST_F(HTMLPasteTest, TheBarePageIsPasted)
{
    Offer({{"text/html", "<p>caf\xc3\xa9</p>"}, {"text/plain;charset=utf-8", "plain"}});
    EXPECT_TRUE(Editor->CanPasteHTML());
    ExpectEdit(*Editor, {u"a|b", u"a<6>caf\u00e9|·b"}, [&](TQXEditQXData&) { Editor->Paste(); });
    // RTF comes first; without HTML among the accepted formats the text is pasted.
    Offer({{"text/html", "<p>html</p>"}, {"text/rtf", R"({\rtf1 rtf})"}});
    ExpectEdit(*Editor, {u"a|b", u"a<7>rtf|·b"}, [&](TQXEditQXData&) { Editor->Paste(); });
    Offer({{"text/html", "<p>html</p>"}, {"text/plain;charset=utf-8", "plain"}});
    Editor->SetAcceptPasteFormats({qxddUnicodeText});
    ExpectEdit(*Editor, {u"a|b", u"aplain|b"}, [&](TQXEditQXData&) { Editor->Paste(); });
}

class WindowsHTMLPasteTest : public EditingTest {
protected:
    void Offer(const std::string& text)
    {
        QXClipboard(); // registers the suite's names
        System.Blocks.clear();
        System.Blocks[System.NumberOf("HTML Format")] = text + '\0';
    }

    PlatformPose Pose{fw::pfWindows};
    TestNumberedClipboard& System = Pose.Windows;
};

// Windows' form inserts only the fragment between the markers, styled by the CSS of the whole page; with
// the fragment's offsets alone there is no page around it.
TEST_F(WindowsHTMLPasteTest, TheFragmentIsPastedWithThePagesStyles)
{
    Offer(ClipboardText(CopiedPage));
    ExpectEdit(*Editor, {u"a|b", u"a<6>bo<7>ld|·b"}, [&](TQXEditQXData&) { Editor->Paste(); });
    EXPECT_TRUE(Style->TextStyles()->Items(6)->Style.Has(fw::fsBold));
    EXPECT_FALSE(Style->TextStyles()->Items(7)->Style.Has(fw::fsBold));
    Offer(ClipboardText(CopiedPage, true));
    ExpectEdit(*Editor, {u"a|b", u"a<7>bold|·b"}, [&](TQXEditQXData&) { Editor->Paste(); });

    // A text that is not clipboard HTML inserts nothing and answers false.
    LoadEditText(*Editor, u"a|b");
    EXPECT_FALSE(Editor->InsertHTMLFromClipboardStringEd("<p>no header</p>"));
    EXPECT_EQ(Data().GetItemCount(), 1);
    EXPECT_EQ(Data().GetItemText(0), u"ab");
}

} // namespace
} // namespace folian::testing
