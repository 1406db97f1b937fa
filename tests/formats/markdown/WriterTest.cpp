// Writing documents as Markdown: a document in, the text out.

#include "formats/markdown/fmxQXMarkdown.h"
#include "formats/markdown/fmxQXMarkdownSave.h"

#include "support/DocBuilder.h"

#include "document/fmxQXNote.h"
#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwStrUtils.h"
#include "framework/streaming/fwProperties.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.Cell.h"
#include "tables/fmxQXTable.h"

#include <gtest/gtest.h>

#include <functional>

namespace folian {
namespace {

using testing::DocBuilder;

// Builds small documents, saves them as Markdown to memory and compares the complete text.
// MakeDocument prepares style tables whose positions match the enums, so a builder call names a
// style by its number. Simple cases sit in a table and get a new document each, while later tests
// keep one document and save it again under other settings. Helpers for notes and tables supply
// the larger structures.
enum TextStyle { Plain = 0, Bold, Italic, LinkStyle, Hidden };
// Positions in the paragraph style table that MakeDocument fills. Body is entry 0 and is used
// whenever a builder call names no style.
enum ParaStyle { Body = 0, Heading1, Heading3, Right, Centre };

/// A document with bold, italic, link and hidden text styles, two heading styles, a two-level bulleted
/// list and two numbered lists.
fw::Owned<testing::TestDocument> MakeDocument()
{
    auto doc = testing::MakeTestDocument();
    TQXStyle& style = *doc->Style;
    // Tops the table up to five entries, whatever the test document starts with, so that each
    // TextStyle value is a valid index.
    while (style.TextStyles()->Count() < 5)
        style.TextStyles()->Add();
    // Starts from styles without bold or italic; otherwise a preset font style would add markers
    // to the expected texts.
    for (int i = 0; i < 5; ++i)
        style.TextStyles()->Items(i)->Style = {};
    style.TextStyles()->Items(Bold)->Style = {fw::fsBold};
    style.TextStyles()->Items(Italic)->Style = {fw::fsItalic};
    style.TextStyles()->Items(LinkStyle)->Jump = true;
    style.TextStyles()->Items(Hidden)->Options.Include(qxteoHidden);
    while (style.ParaStyles()->Count() < 5)
        style.ParaStyles()->Add();
    style.ParaStyles()->Items(Right)->Alignment = qxaRight;
    style.ParaStyles()->Items(Centre)->Alignment = qxaCenter;
    style.ParaStyles()->Items(Heading1)->OutlineLevel = 1;
    style.ParaStyles()->Items(Heading3)->OutlineLevel = 3;
    // The lists are added in the order of ListStyle, and their numbers are right as long as the
    // document starts without list styles. The bulleted one has two levels for the nesting cases.
    TQXListInfo* bullets = style.ListStyles()->Add();
    bullets->Levels()->Add()->ListType = qxlstBullet;
    bullets->Levels()->Add()->ListType = qxlstBullet;
    // Two separate numbered styles allow a test to place one numbered list directly after another.
    style.ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal;
    style.ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal;
    return doc;
}

enum ListStyle { Bullets = 0, Numbers, OtherNumbers };

std::u16string SaveMarkdown(testing::TestDocument& doc)
{
    TQXMemoryStream stream;
    // The image path is empty, as the documents here hold no pictures. Code page 1200 is
    // little-endian UTF-16.
    EXPECT_TRUE(doc.SaveMarkdownToStream(stream, u"", false, 1200));
    stream.SetPosition(0);
    return QXU_RawUnicodeToWideString(stream.ReadBytes(stream.Size()));
}

// Wraps DocBuilder with this test's style numbers and returns itself, so calls can be chained. B
// is initialised from Doc, so Doc must stay the first member and Builder{*doc} is enough to create
// one.
struct Builder {
    testing::TestDocument& Doc;
    DocBuilder B{Doc};

    Builder& Para(int paraNo = Body)
    {
        B.Para(paraNo);
        return *this;
    }
    Builder& Line()
    {
        B.Line();
        return *this;
    }
    Builder& Text(const char16_t* text, int styleNo = Plain)
    {
        B.Text(text, styleNo);
        return *this;
    }
    Builder& Link(const char16_t* text, const char16_t* target)
    {
        // The target is the tag of the text item just added. The style makes it a link, and the
        // tag says where it leads.
        B.Text(text, LinkStyle).Tag(target);
        return *this;
    }
    Builder& Item(fw::Owned<TCustomQXItemInfo> item)
    {
        B.Item(std::move(item));
        return *this;
    }
    Builder& Marker(int listNo, int level = 0)
    {
        // A marker opens its own paragraph, so the Text call after it becomes the text of the list
        // item without another Para.
        return Para().Item(fw::Make<TQXMarkerItemInfo>(&Doc, listNo, level, 1, false));
    }
};

struct WriteCase {
    const char* name;
    // A plain function pointer, so the lambdas in the tables cannot capture anything and must
    // reach the document through the builder.
    void (*build)(Builder&);
    const char16_t* expected;
};

// Texts are compared whole, including the line end after the last line. The tab case shows blanks
// alternating with &nbsp;, because plain blanks alone would collapse when rendered.
const WriteCase writeCases[] = {
    {"empty", [](Builder&) {}, u""},
    {"two paragraphs", [](Builder& b) { b.Para().Text(u"ab").Para().Text(u"cd"); }, u"ab\r\n\r\ncd\r\n"},
    {"bullets", [](Builder& b) { b.Marker(Bullets).Text(u"a").Marker(Bullets).Text(u"b").Marker(Bullets).Text(u"c"); },
        u"* a\r\n* b\r\n* c\r\n"},
    {"numbers repeat the first; the next list takes the other pair; a paragraph resets it",
        [](Builder& b) {
            // Items repeat the first number because Markdown counts them itself. Two lists in a
            // row would merge if both used "1.", so the second changes to "1)".
            b.Marker(Numbers).Text(u"a").Marker(Numbers).Text(u"b").Marker(OtherNumbers).Text(u"c");
            // The paragraph already separates the lists, so the next one can go back to "1.".
            b.Para().Text(u"p").Marker(Numbers).Text(u"d");
        },
        u"1. a\r\n1. b\r\n\r\n1) c\r\n\r\np\r\n\r\n1. d\r\n"},
    {"a second level without a first gets a placeholder", [](Builder& b) { b.Marker(Bullets, 1).Text(u"x"); },
        u"* &nbsp;\r\n  * x\r\n"},
    {"nested levels",
        [](Builder& b) { b.Marker(Bullets).Text(u"a").Marker(Bullets, 1).Text(u"b").Marker(Bullets).Text(u"c"); },
        u"* a\r\n\r\n  * b\r\n\r\n* c\r\n"},
    {"level-1 heading underlined as long as its text",
        [](Builder& b) { b.Para(Heading1).Text(u"Title").Para().Text(u"x"); }, u"Title\r\n=====\r\n\r\nx\r\n"},
    {"level-3 heading", [](Builder& b) { b.Para(Heading3).Text(u"x"); }, u"### x ###\r\n"},
    {"heading text is not bold", [](Builder& b) { b.Para(Heading3).Text(u"x", Bold); }, u"### x ###\r\n"},
    {"line break", [](Builder& b) { b.Para().Text(u"ab").Line().Text(u"cd"); }, u"ab\\\r\ncd\r\n"},
    {"a number at a line start", [](Builder& b) { b.Para().Text(u"1. x"); }, u"&#49;. x\r\n"},
    {"escaping", [](Builder& b) { b.Para().Text(u"a*b_c"); }, u"a\\*b\\_c\r\n"},
    {"bold after a word before punctuation", [](Builder& b) { b.Para().Text(u"word").Text(u"(x)", Bold); },
        u"word&#8202;**(x)**\r\n"},
    {"bold and italic", [](Builder& b) { b.Para().Text(u"a ").Text(u"b", Bold).Text(u" c ").Text(u"d", Italic); },
        u"a **b** c *d*\r\n"},
    {"one link over two items",
        [](Builder& b) { b.Para().Text(u"see ").Link(u"a", u"http://x/1").Link(u"b", u"http://x/1").Text(u" end"); },
        u"see [ab](<http://x/1>) end\r\n"},
    {"two links", [](Builder& b) { b.Para().Link(u"a", u"u1").Link(u"b", u"u 2"); }, u"[a](<u1>)[b](<u%202>)\r\n"},
    {"a tab", [](Builder& b) { b.Para().Text(u"a").Item(fw::Make<TQXTabItemInfo>(&b.Doc)).Text(u"b"); },
        u"a&nbsp; &nbsp; b\r\n"},
    {"hidden text is saved by default", [](Builder& b) { b.Para().Text(u"ab", Hidden).Text(u"cd"); }, u"abcd\r\n"},
};

TEST(MarkdownWriter, DocumentsToText)
{
    for (const auto& c : writeCases) {
        // Each case needs its own document, as the builder adds to whatever is already there.
        auto doc = MakeDocument();
        Builder builder{*doc};
        c.build(builder);
        EXPECT_EQ(SaveMarkdown(*doc), c.expected) << c.name;
    }
}

TEST(MarkdownWriter, SettingsChangeTheOutput)
{
    auto doc = MakeDocument();
    Builder{*doc}
        .Para(Heading1)
        .Text(u"Title")
        .Para()
        .Text(u"ab", Hidden)
        .Text(u"cd")
        .Para()
        .Item(fw::Make<TQXBreakItemInfo>(doc.get()));
    TQXMarkdownProperties& settings = *doc->RootProperties->GetMarkdownProperties();
    // The break is drawn with 80 asterisks, the default line width. Hidden "ab" is saved by
    // default and runs into "cd".
    EXPECT_EQ(SaveMarkdown(*doc), u"Title\r\n=====\r\n\r\nabcd\r\n\r\n" + std::u16string(80, u'*') + u"\r\n");

    // A paragraph whose first item is hidden keeps its visible items.
    settings.SetSaveHiddenText(false);
    // Replaces the whole option set, so underlined headings are switched off along with the change
    // to compact output. That is why the title becomes "# Title" instead of keeping a short
    // underline.
    settings.SetSaveOptions({qxmdsoCompact});
    EXPECT_EQ(SaveMarkdown(*doc), u"# Title\r\n\r\ncd\r\n\r\n***\r\n");
}

TEST(MarkdownWriter, ParagraphsOpeningWithHiddenTextStayOutOfLists)
{
    // The start of the paragraph belongs to the hidden item. When that item is left out, the
    // visible text must still open a paragraph: without the empty line before it, Markdown would
    // read it as a continuation of the list item.
    const WriteCase cases[] = {
        {"after a list item",
            [](Builder& b) { b.Marker(Bullets).Text(u"item one").Para().Text(u"x", Hidden).Text(u"visible after"); },
            u"* item one\r\n\r\nvisible after\r\n"},
        {"between two items of one list",
            [](Builder& b) {
                // The visible "p" ends the first list, so the item after it starts a new one and
                // may use "1." again.
                b.Marker(Numbers).Text(u"a").Para().Text(u"x", Hidden).Text(u"p").Marker(Numbers).Text(u"b");
            },
            u"1. a\r\n\r\np\r\n\r\n1. b\r\n"},
    };
    for (const auto& c : cases) {
        auto doc = MakeDocument();
        doc->RootProperties->GetMarkdownProperties()->SetSaveHiddenText(false);
        Builder builder{*doc};
        c.build(builder);
        EXPECT_EQ(SaveMarkdown(*doc), c.expected) << c.name;
    }
}

TEST(MarkdownWriter, LongParagraphsWrapAtTheLineWidth)
{
    auto doc = MakeDocument();
    std::u16string text;
    // Forty times five characters plus "end" gives 203, enough to need three lines at width 80.
    for (int i = 0; i < 40; ++i)
        text += u"word ";
    text += u"end";
    Builder{*doc}.Para().Text(text.c_str()).Marker(Bullets).Text(text.c_str());
    const std::u16string saved = SaveMarkdown(*doc);
    std::u16string rebuilt;
    std::size_t start = 0, lines = 0;
    while (start < saved.size()) {
        // Relies on the writer ending each line with CR LF, the last one included.
        std::size_t end = saved.find(u"\r\n", start);
        std::u16string line = saved.substr(start, end - start);
        EXPECT_LE(line.size(), 80u) << std::string(line.begin(), line.end());
        start = end + 2;
        ++lines;
    }
    // Sixteen words take 79 characters, so the paragraph splits into 16, 16 and 8 words plus the
    // end. The list item loses two columns to its indent and holds 15 words a line, which again
    // makes three.
    EXPECT_EQ(lines, 7u); // three lines each, and the empty line between
    // Wrapped lines of the list item are indented under its text.
    EXPECT_NE(saved.find(u"\r\n* word"), std::u16string::npos);
    EXPECT_NE(saved.find(u"\r\n  word"), std::u16string::npos);

    // Width 0 turns wrapping off, so each text stays on one line.
    doc->RootProperties->GetMarkdownProperties()->SetLineWidth(0);
    EXPECT_EQ(SaveMarkdown(*doc), text + u"\r\n\r\n* " + text + u"\r\n");

    // A piece whose last blank falls just past the width keeps that blank before the link after it.
    auto linked = MakeDocument();
    // The 76 letters, a blank and "and" fill exactly 80 columns, and the next blank is the 81st.
    // The cut therefore falls after the letters, and "and" moves down together with the link.
    const std::u16string head(76, u'a');
    Builder{*linked}.Para().Text((head + u" and ").c_str()).Link(u"b", u"u");
    EXPECT_EQ(SaveMarkdown(*linked), head + u"\r\nand [b](<u>)\r\n");
}

TEST(MarkdownWriter, NotesBecomeFootnotesOrBracketedText)
{
    auto doc = MakeDocument();
    // Makes a note of the given class with two paragraphs. The asterisk in the second shows that
    // note text is escaped like any other.
    auto note = [&](const char16_t* text, fw::ClassRef<TCustomQXNoteItemInfo> type) {
        auto item = QXCreateNoteEx(type, doc.get(), 0, 0, false);
        item->Document()->AddNL(text, 0, 0);
        item->Document()->AddNL(u"b*", 0, 0);
        return item;
    };
    Builder b{*doc};
    b.Para().Text(u"x");
    for (int i = 0; i < 10; ++i)
        b.Item(note(u"n", fw::ClassOf<TQXFootnoteItemInfo>()));
    // The endnote carries on the numbering of the ten footnotes and becomes 11; both kinds share
    // one sequence.
    b.Item(note(u"last", fw::ClassOf<TQXEndnoteItemInfo>())).Text(u"y");
    std::u16string expected = u"x";
    for (int i = 1; i <= 11; ++i)
        expected += u"[^" + fw::IntToStr(i) + u"]";
    // Definitions are sorted as text ("[^10]" before "[^2]"); the paragraphs of a note share one line.
    expected += u"y\r\n";
    // "[^1]" comes after "[^11]" because the fourth character decides, and the closing bracket has
    // a higher code than any digit.
    for (const char* n : {"10", "11", "1", "2", "3", "4", "5", "6", "7", "8", "9"})
        expected
            += u"\r\n[^" + fw::Utf8ToUnicode(n) + u"]:" + (std::string_view(n) == "11" ? u"last" : u"n") + u" b\\*\r\n";
    EXPECT_EQ(SaveMarkdown(*doc), expected);

    doc->RootProperties->GetMarkdownProperties()->SetExtensions({});
    // The single line built below has 104 characters and contains blanks, so the default width
    // would wrap it.
    doc->RootProperties->GetMarkdownProperties()->SetLineWidth(0);
    std::u16string inlined = u"x";
    // Without the footnote extension the note's text stands where its reference was. The brackets
    // are escaped so that Markdown does not take them for a link.
    for (int i = 0; i < 10; ++i)
        inlined += u"\\[n b\\*\\]";
    EXPECT_EQ(SaveMarkdown(*doc), inlined + u"\\[last b\\*\\]y\r\n");
}

/// A table of `rows` × `cols` whose cell (r, c) holds two letters, "ab" for (0, 1), in paragraph style
/// `paraOf(c)`.
fw::Owned<TQXTableItemInfo> MakeTable(testing::TestDocument& doc, int rows, int cols, int (*paraOf)(int col))
{
    auto table = fw::Make<TQXTableItemInfo>(rows, cols, &doc);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TQXTableCellData* cell = table->GetCells(r, c);
            // Emptied first, so the text added next is item 0 of the cell. Tests that append to a
            // cell count on their addition being item 1.
            cell->Clear();
            // Row and column give the letters: cell (1, 2) holds "bc". The paragraph style is
            // chosen by column, which gives a whole column one alignment.
            cell->AddNL(std::u16string{char16_t(u'a' + r), char16_t(u'a' + c)}, 0, paraOf(c));
        }
    return table;
}

TEST(MarkdownWriter, TablesInEachSyntax)
{
    auto doc = MakeDocument();
    // Columns get the body, right and centred styles, which become ---, ---: and :---: in the
    // delimiter row.
    auto table = MakeTable(*doc, 2, 3, [](int col) {
        return col == 1 ? int(Right) : col == 2 ? int(Centre) : int(Body);
    });
    // Kept because the table is moved into the document below, while its heading rows are changed
    // later through this pointer.
    TQXTableItemInfo* tablePtr = table.get();
    Builder{*doc}.Para().Item(std::move(table)).Para().Text(u"after");
    // No heading row has been set, but the pipe syntax needs one, so the first row takes that
    // place.
    EXPECT_EQ(
        SaveMarkdown(*doc), u"| aa | ab | ac |\r\n| --- | ---: | :---: |\r\n| ba | bb | bc |\r\n\r\n\r\nafter\r\n");

    TQXMarkdownProperties& settings = *doc->RootProperties->GetMarkdownProperties();
    settings.TableSyntax = qxmdtsAtlassian;
    // Set through the published property by name. The other syntax marks heading cells with double
    // bars and needs no delimiter row.
    fw::SetPropValue(*tablePtr, "HeadingRowCount", std::int64_t(1));
    EXPECT_EQ(SaveMarkdown(*doc), u"|| aa || ab || ac ||\r\n| ba | bb | bc |\r\n\r\n\r\nafter\r\n");

    // Without the table extension, cells are written as separate paragraphs, row by row.
    settings.SetExtensions({});
    EXPECT_EQ(SaveMarkdown(*doc), u"aa\r\n\r\nab\r\n\r\nac\r\n\r\nba\r\n\r\nbb\r\n\r\nbc\r\n\r\n\r\nafter\r\n");
}

TEST(MarkdownWriter, CellsKeepNotesAndNestedTablesOnTheirLine)
{
    auto doc = MakeDocument();
    auto table = MakeTable(*doc, 1, 2, [](int) { return int(Body); });
    TQXTableCellData* first = table->GetCells(0, 0);
    // The note is created for the cell's data, not for the main document, because it is going to
    // live in that cell.
    auto note = QXCreateNoteEx(fw::ClassOf<TQXFootnoteItemInfo>(), first, 0, 0, false);
    note->Document()->AddNL(u"n", 0, 0);
    first->AddItem(u"", std::move(note));
    // Joins the note to the paragraph of "aa", which puts its reference right behind the text.
    first->GetItem(1)->SetSameAsPrev(true);
    TQXTableCellData* second = table->GetCells(0, 1);
    // A table row has to stay on one line, so the inner table cannot be written as a table. Its
    // cells "aa" and "ab" follow the outer "ab" as text with a blank between them.
    second->AddItem(u"", MakeTable(*doc, 1, 2, [](int) { return int(Body); }));
    second->GetItem(1)->SetSameAsPrev(true);
    Builder{*doc}.Para().Item(std::move(table));
    // The definition cannot stand inside the cell either; it follows after the whole table.
    EXPECT_EQ(SaveMarkdown(*doc), u"| aa[^1] | abaa ab |\r\n| --- | --- |\r\n\r\n\r\n[^1]:n\r\n");
}

TEST(MarkdownWriter, CodePagesAndFiles)
{
    auto doc = MakeDocument();
    Builder{*doc}.Para().Text(u"\u00E9\u4E2D");
    TQXMemoryStream utf8;
    ASSERT_TRUE(doc->SaveMarkdownToStream(utf8, u"", false, 65001));
    EXPECT_EQ(utf8.Size(), 7); // two, three and two bytes: no byte order mark
    TQXMemoryStream ansi;
    // Code page 1252 has the accented letter as the single byte E9 but lacks the Chinese
    // character, which is replaced by a question mark.
    ASSERT_TRUE(doc->SaveMarkdownToStream(ansi, u"", false, 1252));
    ansi.SetPosition(0);
    EXPECT_EQ(ansi.ReadBytes(ansi.Size()), "\xE9?\r\n");
    // A file that cannot be created is reported through the result.
    EXPECT_FALSE(doc->SaveMarkdown(u"/nonexistent-folder/x.md", false, 65001));
}

} // namespace
} // namespace folian

namespace folian {
namespace {

TEST(MarkdownWriter, StyleTemplatesDecideWhatIsBoldOrItalic)
{
    auto doc = MakeDocument();
    TQXStyle& style = *doc->Style;
    doc->RootProperties->UseStyleTemplates = true;
    TQXStyleTemplate* heading = style.StyleTemplates()->Add();
    heading->SetName(u"heading 3");
    heading->TextStyle()->Style = {fw::fsBold};
    // Declares bold as the property this template sets. Italic is not listed, so it remains the
    // text's own formatting.
    heading->ValidTextProperties = {qxfiBold};
    style.ParaStyles()->Items(Heading3)->StyleTemplateId = heading->GetId();
    TQXStyleTemplate* strong = style.StyleTemplates()->Add();
    // No bold is set on this template. Its name alone is what makes the text using it bold while
    // templates are in use.
    strong->SetName(u"Strong");
    strong->SetKind(qxstkText);
    // Read before Add, so it is the index the new style is about to get.
    const int strongText = style.TextStyles()->Count();
    style.TextStyles()->Add()->StyleTemplateId = strong->GetId();
    const int boldItalic = style.TextStyles()->Count();
    style.TextStyles()->Add()->Style = {fw::fsBold, fw::fsItalic};

    // The heading template makes its text bold: only the italic is the text's own.
    Builder{*doc}.Para(Heading3).Text(u"x", boldItalic).Para().Text(u"y", strongText).Text(u" z", Bold);
    // The heading's text is bold and italic; taking away the template's bold leaves *x*. In the
    // second paragraph both pieces count as bold and share one pair of markers.
    EXPECT_EQ(SaveMarkdown(*doc), u"### *x* ###\r\n\r\n**y z**\r\n");
    // Without templates a heading writes no emphasis, and a template's name means nothing.
    doc->RootProperties->UseStyleTemplates = false;
    // The "y" loses its emphasis, so the markers now open at "z", with the blank moved in front of
    // them.
    EXPECT_EQ(SaveMarkdown(*doc), u"### x ###\r\n\r\ny **z**\r\n");
}

} // namespace
} // namespace folian
