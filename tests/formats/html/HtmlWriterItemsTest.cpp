// Labels, the fields and notes built on them, and controls, as both HTML writers put them on a page.

#include "formats/html/HtmlWriterFixture.h"

#include "document/fmxQXNote.h"
#include "items/fmxQXFieldItems.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.Label.h"
#include "style/fmxQXStyle.h"

#include "framework/controls/fwStdCtrls.h"
#include "hosts/headless/fwHeadlessHost.h"

#include <gtest/gtest.h>

#include <utility>

namespace folian {
namespace {

using testing::CountOf;
using testing::DocBuilder;
using testing::MakeTestDocument;
using testing::NotesDocument;
using testing::SaveHtml;

// The page argument is evaluated again for the message when the check fails, so a SaveHtml call
// passed here runs a second time in that case.
#define EXPECT_HAS(page, text) EXPECT_NE((page).find(text), std::string::npos) << (page)
#define EXPECT_LACKS(page, text) EXPECT_EQ((page).find(text), std::string::npos) << (page)

TEST(HtmlWriterItems, LabelsWriteTheirTextInTheirBox)
{
    auto doc = MakeTestDocument();
    TQXStyle& style = *doc->GetQXStyle();
    // The text holds "<" and "&", which both writers must escape.
    auto boxed = fw::Make<TQXLabelItemInfo>(doc.get(), 0, u"a<b&c");
    // The width is stored in the style's units. The expected CSS is built through the same
    // conversion, so the test does not depend on what one unit measures.
    boxed->SetMinWidth(style.StandardPixelsToUnits(40));
    boxed->SetAlignment(qxaCenter);
    auto floating = fw::Make<TQXLabelItemInfo>(doc.get(), 0, u"side");
    floating->VAlign = qxvaLeft;
    auto page = fw::Make<TQXPageNumberItemInfo>(doc.get(), qxpntDefault, 0);
    // A fixed text stands in for the page number, which makes the field's output easy to find on
    // the page.
    page->SetText(u"{p}");
    DocBuilder(*doc).Para().Text(u"x").Item(std::move(boxed)).Item(std::move(floating)).Item(std::move(page));

    std::string css = SaveHtml(*doc).Text;
    EXPECT_HAS(css,
        "<span style=\"display : inline-block; text-indent : 0; min-width : "
            + style.GetCSSSize(style.StandardPixelsToUnits(40)) + "; text-align : center;\" >a&lt;b&amp;c</span>");
    // A label aligned to a side floats there; without a box of its own it opens no span.
    EXPECT_HAS(css, "<div style=\"float: left;\">side</div>");
    EXPECT_HAS(css, "{p}");

    // The simplified page keeps the labels' text, still escaped, but drops their box and their
    // floating.
    std::string simple = SaveHtml(*doc, true).Text;
    EXPECT_HAS(simple, "a&lt;b&amp;c");
    EXPECT_HAS(simple, "side");
    EXPECT_LACKS(simple, "inline-block");
    EXPECT_LACKS(simple, "float");
}

TEST(HtmlWriterItems, NotesLinkToTheirTextUnderTheSameName)
{
    // Notes need the sequence list that this document creates on request.
    auto doc = fw::Make<NotesDocument>();
    DocBuilder(*doc).Para().Text(u"body");
    TQXUnicodeString name;
    for (TCustomQXNoteItemInfoClass kind : {TCustomQXNoteItemInfoClass(fw::ClassOf<TQXFootnoteItemInfo>()),
             TCustomQXNoteItemInfoClass(fw::ClassOf<TQXEndnoteItemInfo>())}) {
        auto note = QXCreateNoteEx(kind, doc.get(), 0, 1, false);
        // The note's own document is fetched and filled before the note is moved into the main
        // one, because the local pointer is empty after that.
        TQXSubData* text = note->Document();
        // The reference belongs to the note's text, so it is created for that document and not for
        // the main one.
        text->AddItem(name, fw::Make<TQXNoteReferenceItemInfo>(text, 0));
        text->AddNL(u" the note", 0, -1);
        note->SetSameAsPrev(true);
        doc->AddItem(name, std::move(note));
    }
    for (bool simplified : {false, true}) {
        SCOPED_TRACE(simplified);
        std::string s = SaveHtml(*doc, simplified).Text;
        // The numbers count footnotes and endnotes in one sequence; an endnote shows a roman numeral.
        for (auto [anchor, number] : {std::pair{"_footnote0", "1"}, std::pair{"_endnote1", "i"}}) {
            // The number at the end of an anchor starts at 0 and runs on across both kinds, so the
            // endnote, added second, is 1 although it is shown as "i".
            std::string link = std::string("<a href=\"#") + anchor + "\">";
            std::string target = std::string("<a name=\"") + anchor + "\"></a>";
            EXPECT_EQ(CountOf(s, link), 1) << s;
            EXPECT_EQ(CountOf(s, target), 1) << s;
            // The link stands in the body and its target at the note's text, which comes later on
            // the page.
            EXPECT_LT(s.find(link), s.find(target));
            // Equal positions mean that the note's number follows the link's opening tag directly.
            // The count above has already shown that the link exists.
            EXPECT_EQ(s.find(link + number + "</a>"), s.find(link));
            // The reference at the start of the note's text shows the note's number.
            std::size_t at = s.find(target);
            // Both notes have the same text, so the search for it starts at this note's target;
            // otherwise the endnote would find the footnote's text.
            std::string before = s.substr(at, s.find(" the note", at) - at);
            EXPECT_NE(before.find(std::string(">") + number), std::string::npos) << s;
        }
    }
}

// The host is a member of the fixture, so it exists before the test body starts and outlasts the
// document and the button created there.
class HtmlWriterControl : public ::testing::Test {
protected:
    fw::THeadlessHost host;
};

TEST_F(HtmlWriterControl, TheHostWritesTheControl)
{
    auto doc = MakeTestDocument();
    auto button = fw::Make<fw::TButton>();
    // The plain pointer is taken before the button is moved into its item, and serves to check
    // which object the handler receives.
    fw::TButton* control = button.get();
    DocBuilder(*doc).Para().Text(u"x").Item(fw::Make<TQXControlItemInfo>(doc.get(), std::move(button), qxvaBaseline));
    std::vector<TQXSaveFormat> asked;
    TQXUnicodeString given = u"<input type=\"button\" value=\"\u00e9\">";
    // The handler captures by reference: clearing the given text later changes its answer without
    // installing a new handler.
    doc->Events.OnSaveComponentToFile = [&](fw::TObject*, const TQXUnicodeString&, fw::TPersistent* saveMe,
                                            TQXSaveFormat format, TQXUnicodeString& result) {
        EXPECT_EQ(saveMe, control);
        asked.push_back(format);
        result = given;
    };
    // The markup goes in unescaped with either writer, and U+00E9 comes out as the two UTF-8 bytes
    // C3 A9.
    for (bool simplified : {false, true})
        EXPECT_HAS(SaveHtml(*doc, simplified).Text, "<input type=\"button\" value=\"\xc3\xa9\">");
    // One request per page, and the simplified writer asks for the same format as the full one.
    EXPECT_EQ(asked, (std::vector<TQXSaveFormat>{qxsfHTML, qxsfHTML}));
    // Without the host's markup the control writes nothing.
    given.clear();
    EXPECT_LACKS(SaveHtml(*doc).Text, "input");
}

} // namespace
} // namespace folian
