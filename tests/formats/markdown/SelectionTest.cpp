// Copying the selection of an editor as Markdown.

#include "editor/EditorFixture.h"
#include "editor/fmxQXEditQXData.h"
#include "framework/core/fwStream.h"
#include "platform/fmxQXClipboard.h"
#include "platform/linux/fmxQXClipboardLinuxFM.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "viewer/fmxQXDBDocProp.h"
#include "viewer/fmxQXDocProp.h"

#include <gtest/gtest.h>

namespace folian::testing {
namespace {

// Selects parts of an editor's content and checks the Markdown written for them, as a returned
// string and on the clipboard. The last test saves a whole document the way a database field takes
// it. Editor, Style, Host, Load and Data come from the base fixture.
class MarkdownSelection : public EditorTest { };

TEST_F(MarkdownSelection, PartsOfParagraphsAreWritten)
{
    Editor->SetStyle(Style.get());
    TFontInfo* bold = Style->TextStyles()->Add();
    bold->Style = {fw::fsBold};
    const int boldNo = Style->TextStyles()->Count() - 1;
    // Clears the default style so that unstyled text brings no markers of its own into the
    // expected strings.
    Style->TextStyles()->Items(0)->Style = {};
    Editor->AddNL(u"one two three", 0, 0);
    Editor->Add(u"bold", boldNo);
    Editor->Add(u" tail", 0);
    Editor->AddNL(u"next", 0, 0);
    Editor->Format();
    struct Case {
        int startItem, startOffs, endItem, endOffs;
        const char16_t* expected;
    };
    // Offsets are 1-based and the end is exclusive: in "one two three", 5 to 8 covers the
    // characters at 5, 6 and 7, "two". Items 0 to 2 form the first paragraph and item 3 the
    // second.
    const Case cases[] = {
        {0, 5, 0, 8, u"two\r\n"}, // a word inside one item
        {1, 1, 2, 6, u"**bold** tail\r\n"}, // from an item that continues the paragraph
        {2, 2, 3, 3, u"tail\r\n\r\nne\r\n"}, // across a paragraph end
        {0, 1, 0, 1, u""}, // nothing selected
    };
    for (const auto& c : cases) {
        Data().SetSelectionBounds(c.startItem, c.startOffs, c.endItem, c.endOffs);
        EXPECT_EQ(Editor->GetSelMarkdown(), c.expected) << c.startItem << ":" << c.startOffs;
    }
}

TEST_F(MarkdownSelection, CopyPutsOnlyMarkdownText)
{
    auto previous = QXSetClipboard(fw::Make<TQXFMXLinuxClipboard>());
    Host.SetClipboard({}, nullptr);
    Load({u"a*b c"});
    Data().SetSelectionBounds(0, 1, 0, 4);
    Editor->CopyMarkdown();
    TQXUnicodeString text;
    EXPECT_TRUE(QXGetTextFromClipboardW(text, qxcbfTextW));
    EXPECT_EQ(text, u"a\\*b\r\n");
    EXPECT_FALSE(QXClipboardHasRTF());
    // Puts the earlier clipboard back for later tests. The checks above are all EXPECT, so a
    // failing one does not skip this step.
    QXSetClipboard(std::move(previous));
}

TEST_F(MarkdownSelection, DatabaseFieldsTakeMarkdownInTheirEncoding)
{
    Load({u"\u00E9 *"});
    Editor->Document()->SetFieldFormat(qxdbMarkdown);
    fw::TMemoryStream blob, wide;
    ASSERT_TRUE(TQXDBDocumentPropertyAssigner::SaveDocumentToStream(*Editor->Document(), false, blob));
    EXPECT_EQ(std::string(blob.View()), "\xC3\xA9 \\*\r\n");
    ASSERT_TRUE(TQXDBDocumentPropertyAssigner::SaveDocumentToStream(*Editor->Document(), true, wide));
    // Six UTF-16 units, low byte first, make 12 bytes. The explicit length is needed because the
    // literal contains zero bytes.
    EXPECT_EQ(std::string(wide.View()), std::string("\xE9\0 \0\\\0*\0\r\0\n\0", 12));
}

} // namespace
} // namespace folian::testing
