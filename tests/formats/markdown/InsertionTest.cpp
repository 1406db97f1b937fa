// Markdown inserted at an editor's caret: one undo step that takes it all away again.

#include "editor/EditingFixture.h"
#include "editor/EditorFixture.h"
#include "editor/fmxQXEditQXData.h"
#include "formats/markdown/fmxQXMarkdown.h"
#include "framework/core/fwStream.h"
#include "platform/fmxQXClipboard.h"
#include "platform/linux/fmxQXClipboardLinuxFM.h"
#include "support/EditCase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace folian::testing {
namespace {

// Puts Markdown into an open document at the caret and checks the joined text, then that one undo
// brings back the old text. The fixture's Insert feeds a string through the stream entry point,
// and Texts turns the items into one line that the tests compare. Pasting and reading from a file
// are checked against the same entry text. The last test uses the EditingTest fixture instead,
// since its text notation also shows the caret.
class MarkdownInsertion : public EditorTest {
protected:
    bool Insert(std::string_view markdown)
    {
        fw::TMemoryStream stream;
        stream.WriteBuffer(markdown.data(), static_cast<std::int64_t>(markdown.size()));
        stream.SetPosition(0);
        return Editor->InsertMarkdownFromStreamEd(stream, u"", fw::CP_UTF8);
    }
    // A `|` goes before an item that starts a paragraph, except the first, so items a, x and b of
    // one paragraph read `axb` whatever their styles.
    TQXUnicodeString Texts()
    {
        TQXUnicodeString out;
        for (int i = 0; i < Data().GetItemCount(); ++i)
            out += (Data().GetItem(i)->GetSameAsPrev() || i == 0 ? u"" : u"|") + Data().GetItem(i)->ItemText;
        return out;
    }
};

TEST_F(MarkdownInsertion, IsOneUndoStep)
{
    Load({u"ab"});
    // Equal ends make an empty selection: offset 2 of item 0 is the caret between a and b.
    Data().SetSelectionBounds(0, 2, 0, 2);
    ASSERT_TRUE(Insert("*x*\n\n# y"));
    Editor->Format();
    EXPECT_EQ(Texts(), u"ax|yb"); // the rest of the line follows the last inserted paragraph
    Editor->Undo();
    Editor->Format();
    EXPECT_EQ(Texts(), u"ab");
}

TEST_F(MarkdownInsertion, PastedOnRequestOnlyAndInAnyCodePage)
{
    // The handler is shared by the whole program, so the old one is kept and put back below.
    fw::Owned<TQXFMXClipboard> previous = QXSetClipboard(fw::Make<TQXFMXLinuxClipboard>());
    const std::vector<fw::TClipboardItem> offered{{"text/plain;charset=utf-8", "**x**"}};
    Host.SetClipboard(offered, nullptr);
    Load({u"ab"});
    Data().SetSelectionBounds(0, 2, 0, 2);
    Editor->Paste();
    Editor->Format();
    EXPECT_EQ(Texts(), u"a**x**b") << "Paste takes the text as it stands";
    Editor->Undo();
    Editor->Format();
    // Both pastes must start from the same caret, so it is set again after the undo.
    Data().SetSelectionBounds(0, 2, 0, 2);
    ASSERT_TRUE(Editor->PasteMarkdown());
    Editor->Format();
    EXPECT_EQ(Texts(), u"axb");
    // Item 1 is the inserted x, split from a and b by its style, which Texts does not show.
    EXPECT_TRUE(Data().GetQXStyle()->TextStyles()->Items(Data().GetItem(1)->StyleNo)->Style.Has(fw::fsBold));
    QXSetClipboard(std::move(previous));

    // An 8-bit code page is converted; a file's folder is its base path.
    Editor->Clear();
    Load({u"ab"});
    Data().SetSelectionBounds(0, 2, 0, 2);
    fw::TMemoryStream latin;
    // Byte E9 is é in code page 1252, but alone it is not valid UTF-8.
    latin.WriteBuffer("\xE9", 1);
    latin.SetPosition(0);
    ASSERT_TRUE(Editor->InsertMarkdownFromStreamEd(latin, u"", 1252));
    Editor->Format();
    EXPECT_EQ(Texts(), u"a\u00E9b");
    const auto file = std::filesystem::temp_directory_path() / "folian-md-insert.md";
    // The unnamed stream closes at the end of this statement, so the text is on disk before it is
    // read.
    std::ofstream(file) << "c";
    EXPECT_TRUE(Editor->InsertMarkdownFromFileEd(file.u16string(), fw::CP_UTF8));
    EXPECT_FALSE(Editor->InsertMarkdownFromFileEd(u"/nonexistent/folder/x.md", fw::CP_UTF8));
    std::filesystem::remove(file);
}

bool InsertMarkdown(TFolianEdit& editor, std::string_view markdown)
{
    fw::TByteViewStream stream(markdown);
    return editor.InsertMarkdownFromStreamEd(stream, u"", fw::CP_UTF8);
}

TEST_F(EditingTest, MarkdownIsRefusedByProtectionAndAFailureIsUndone)
{
    for (const char16_t* before : {u"<1>ab|cd", u"{1}ab|cd"})
        ExpectEdit(*Editor, {before, before}, [&](TQXEditQXData&) { EXPECT_FALSE(InsertMarkdown(*Editor, "*x*")); });

    // A handler that fails at the third paragraph leaves what went in before it, and undo takes that away.
    LoadEditText(*Editor, u"ab|cd");
    int calls = 0;
    Editor->MarkdownProperties()->OnGetParaStyle = [&](auto&&...) {
        if (++calls == 3)
            throw std::runtime_error("host");
    };
    // The paragraphs x and y are in when the third call, for z, throws; the caller gets false and
    // no exception.
    EXPECT_FALSE(InsertMarkdown(*Editor, "x\n\ny\n\nz"));
    // The handler refers to the local counter, and the editor outlives it.
    Editor->MarkdownProperties()->OnGetParaStyle = nullptr;
    std::u16string placed = EditText(*Editor);
    // Only the text is compared here; the check after the undo keeps the caret mark.
    std::erase(placed, u'|');
    EXPECT_EQ(placed, u"ab\u00B7x\ny\u00B7cd");
    Editor->Undo();
    EXPECT_EQ(EditText(*Editor), u"ab|cd");
}

} // namespace
} // namespace folian::testing
