// The text of parts of a document, as the spelling dialogs and the chat take it.

#include "formats/text/fmxQXGetText.h"
#include "formats/text/fmxQXGetTextW.h"

#include "support/DocBuilder.h"

#include "document/fmxQXNote.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.Tab.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::DocBuilder;

class Extraction : public ::testing::Test {
protected:
    fw::Owned<testing::TestDocument> Doc = testing::MakeTestDocument();

    // The items are numbered 0 ab, 1 note, 2 cd, 3 tab, 4 label, 5 the euro text, 6 break and 7
    // gh, and the tests below use these numbers. Line() starts a new line inside the paragraph, so
    // items 2 to 5 form one paragraph of two sections.
    void SetUp() override
    {
        auto label = fw::Make<TQXLabelItemInfo>(Doc.get());
        label->SetText(u"L");
        auto note = QXCreateNoteEx(fw::ClassOf<TQXFootnoteItemInfo>(), Doc.get(), 0, 0, false);
        note->Document()->AddNL(u"note", 0, 0);
        DocBuilder(*Doc)
            .Para()
            .Text(u"ab")
            .Item(std::move(note))
            .Para()
            .Text(u"cd")
            .Item(fw::Make<TQXTabItemInfo>(Doc.get()))
            .Item(std::move(label))
            .Line()
            .Text(u"\u20ACf")
            .Para()
            .Item(fw::Make<TQXBreakItemInfo>(Doc.get()))
            .Para()
            .Text(u"gh");
    }
};

TEST_F(Extraction, ItemsAlwaysInTheTextAndLineStarts)
{
    EXPECT_EQ(GetQXDataText(Doc.get()), u"ab\r\ncd\tL\r\n\u20ACf\r\n\r\ngh")
        << "notes and horizontal lines give nothing";
    auto empty = testing::MakeTestDocument();
    EXPECT_EQ(GetQXDataText(empty.get()), u"");
}

TEST_F(Extraction, ParagraphsAndSections)
{
    EXPECT_EQ(GetParaText(Doc.get(), 3, 3), u"cd\tL\r\n\u20ACf");
    // The range reaches into the break's paragraph, which has no text and so adds only the line
    // end.
    EXPECT_EQ(GetParaText(Doc.get(), 5, 6), u"cd\tL\r\n\u20ACf\r\n");
    EXPECT_EQ(GetParaSectionText(Doc.get(), 3, 3), u"cd\tL");
    EXPECT_EQ(GetParaSectionText(Doc.get(), 5, 5), u"\u20ACf");
}

TEST_F(Extraction, CodePages)
{
    // The literal is split after \x80 because a hex escape would take the following f as another
    // digit.
    EXPECT_EQ(ansi::GetQXDataText(Doc.get(), 1252),
        "ab\r\ncd\tL\r\n\x80"
        "f\r\n\r\ngh");
    // Ten characters stand before the euro sign, counting each line end as two.
    EXPECT_EQ(ansi::GetQXDataText(Doc.get(), 1251).substr(10, 2),
        "\x88"
        "f");
    EXPECT_EQ(ansi::GetQXDataText(Doc.get(), 28591).substr(10, 2), "?f") << "Latin-1 has no euro sign";
}

} // namespace
} // namespace folian
