// The DOCX writer: the parts of a package and their order, the WordprocessingML of text, lists, links,
// notes, text boxes and tables, and failures.

#include "formats/docx/fmxQXDocXSave.h"

#include "document/fmxQXNote.h"
#include "document/fmxQXSidenote.h"
#include "document/fmxQXSubData.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXZip.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "tables/fmxQXTable.h"
#include "viewer/ViewerFixture.h"

#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string_view>
#include <sys/stat.h>

namespace folian::testing {
namespace {

/// The entries of a written package in their order, and their content.
struct Package {
    // What the save itself answered. Unpack leaves it false and Save fills it in, so a Package
    // made by calling Unpack directly says nothing through this field.
    bool Ok = false;
    std::vector<std::string> Names;
    std::map<std::string, std::string> Parts;

    // A part that is not there reads as an empty string, so a search in it finds nothing and needs
    // no check first. A test that expects text to be absent should therefore also make sure that
    // the part exists, where that matters.
    const std::string& operator[](const std::string& name) const
    {
        static const std::string none;
        auto found = Parts.find(name);
        return found == Parts.end() ? none : found->second;
    }
};

Package Unpack(fw::TMemoryStream& stream)
{
    Package package;
    // The stream has just been written, so it is taken back to its first byte before it is read as
    // a zip.
    stream.SetPosition(0);
    TQXZipUnpacker zip;
    // Bytes that do not open as a zip give a package without names or parts, and the assertions on
    // its content then fail.
    if (!zip.OpenZipStream(stream))
        return package;
    for (int i = 0; i < zip.FileCount(); ++i) {
        const std::string name = zip.GetFileNames(i);
        package.Names.push_back(name);
        // The name is recorded before extraction, so an entry that cannot be extracted still shows
        // in Names while its content reads as empty.
        if (auto data = zip.ExtractFileByIndex(i))
            package.Parts[name].assign(reinterpret_cast<const char*>(data->Memory()), std::size_t(data->Size()));
    }
    return package;
}

int CountOf(const std::string& s, const std::string& what)
{
    int n = 0;
    // The search moves on by one character, not by the length of the match, so overlapping matches
    // count too: "aa" is found twice in "aaa".
    for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p + 1))
        ++n;
    return n;
}

/// The numbers that follow `attribute` (such as `w:numId w:val="`) in order.
std::vector<int> Values(const std::string& s, const std::string& attribute)
{
    std::vector<int> values;
    // The attribute must include its opening quote, because stoi starts right after it and stops
    // at the first character that is not a digit. A value of 12 before the closing quote gives 12;
    // a value that does not start with a number makes stoi throw, which fails the test.
    for (auto p = s.find(attribute); p != std::string::npos; p = s.find(attribute, p + 1))
        values.push_back(std::stoi(s.substr(p + attribute.size())));
    return values;
}

/// The text after `prefix` up to the next double quote; empty when `prefix` is absent.
std::string ValueAfter(const std::string& s, const std::string& prefix)
{
    // The first occurrence decides. With the prefix w:name=" the text w:name="abc" gives abc; if
    // no closing quote follows, the rest of the string comes back.
    const auto p = s.find(prefix);
    if (p == std::string::npos)
        return {};
    const auto start = p + prefix.size();
    return s.substr(start, s.find('"', start) - start);
}

class DocxWriterTest : public ViewerTest {
protected:
    DocxWriterTest()
    {
        Viewer->SetStyle(Style.get());
        // Default note properties: the section holds nothing of its own.
        Style->SetFootnotePageReset(false);
    }

    // The stream is unpacked even when the save answers false, so a test sees both the answer and
    // whatever was written. Tests that skip the check of Ok rely on their content checks to notice
    // a failed save.
    Package Save(bool selectionOnly = false)
    {
        fw::TMemoryStream stream;
        const bool ok = Viewer->SaveDocXToStream(stream, selectionOnly);
        Package package = Unpack(stream);
        package.Ok = ok;
        return package;
    }
    // The reference points into the package, so the package must outlive it. A caller that passes
    // a temporary has to copy the string.
    const std::string& Body(const Package& p) { return p["word/document.xml"]; }

    /// A list style of `levels` levels of the given types.
    int AddList(std::initializer_list<TQXListType> types)
    {
        TQXListInfo* list = Style->ListStyles()->Add();
        for (TQXListType type : types) {
            TQXListLevel* level = list->Levels()->Add();
            level->ListType = type;
            // A bullet's format string is the character itself. The numbered types use a
            // placeholder for level 0 followed by a full stop, which the package shows as "%1."
            // because WordprocessingML counts levels from one there.
            level->FormatString = type == qxlstBullet ? u"\u00B7" : u"%0:s.";
        }
        // The index of the new list style is what AddMarker expects as listNo.
        return Style->ListStyles()->Count() - 1;
    }
    void AddMarker(int listNo, int level, int startFrom, bool reset, const TQXUnicodeString& text)
    {
        // The paragraph is added first and the list data is then set on the last item, so nothing
        // may be added between the two calls.
        Viewer->AddNL(text, 0, 0);
        Viewer->SetListMarkerInfo(Viewer->QXData()->GetItemCount() - 1, listNo, level, startFrom, 0, reset);
    }
    TQXTableItemInfo* AddTable(int rows, int cols)
    {
        auto table = fw::Make<TQXTableItemInfo>(rows, cols, Viewer->QXData());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                TQXTableCellData* cell = table->GetCells(r, c);
                // Each cell is emptied before its text goes in, so it holds one item naming its
                // row and column, such as "1,2".
                cell->Clear();
                cell->AddNL(fw::Format(u"%d,%d", r, c), 0, 0);
            }
        // The plain pointer is taken before the move, since the owning one is null afterwards. The
        // viewer owns the table from then on, and the pointer must not be used once the viewer is
        // cleared.
        TQXTableItemInfo* result = table.get();
        Viewer->AddItem(u"", std::move(table));
        return result;
    }
};

TEST_F(DocxWriterTest, APlainDocumentHasTheSevenPartsInOrder)
{
    Viewer->AddNL(u"Hello", 0, 0);
    const Package p = Save();
    ASSERT_TRUE(p.Ok);
    const std::vector<std::string> expected = {"word/settings.xml", "word/document.xml", "word/fontTable.xml",
        "word/styles.xml", "word/_rels/document.xml.rels", "_rels/.rels", "[Content_Types].xml"};
    // The names are compared as a list, so a part that is added, dropped or written in another
    // place fails here.
    EXPECT_EQ(p.Names, expected);
    EXPECT_EQ(CountOf(p["_rels/.rels"], "<Relationship "), 1);
    // rfind with position 0 can match at the very start alone, which makes this a test for a
    // prefix: each part opens with the declaration and a line end.
    for (const std::string& name : p.Names)
        EXPECT_EQ(p[name].rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n", 0), 0u) << name;
    // The match runs from the start of the body to its end, so it also proves that default
    // formatting adds no paragraph, run or section properties.
    EXPECT_NE(Body(p).find("<w:body><w:p><w:r><w:t>Hello</w:t></w:r></w:p></w:body>"), std::string::npos) << Body(p);
    // Four is the seven entries less the two relationship parts and the content types part itself.
    EXPECT_EQ(CountOf(p["[Content_Types].xml"], "<Override "), 4);
}

TEST_F(DocxWriterTest, TextIsEscapedAndKeepsItsBlanks)
{
    // Text items and labels alike.
    Viewer->AddNL(u" a<b & \"c\" ", 0, 0);
    Viewer->AddItem(u"", fw::Make<TQXLabelItemInfo>(Viewer->QXData(), 0, u" x&y "));
    const Package p = Save();
    // Without xml:space="preserve" a reader may drop the blanks at both ends of a text element, so
    // the attribute is part of the expected string.
    EXPECT_NE(Body(p).find("<w:t xml:space=\"preserve\"> a&lt;b &amp; &quot;c&quot; </w:t>"), std::string::npos)
        << Body(p);
    EXPECT_NE(Body(p).find("<w:t xml:space=\"preserve\"> x&amp;y </w:t>"), std::string::npos) << Body(p);
}

TEST_F(DocxWriterTest, TextIsUtf8WithoutWhatXmlForbids)
{
    struct Case {
        std::u16string Text;
        std::string Run;
    };
    // Two replacements are told apart here. A character that XML forbids becomes a question mark,
    // while a lone surrogate becomes U+FFFD, which is EF BF BD in UTF-8. The valid pair for
    // U+1F600 must come out as one sequence of four bytes.
    const Case cases[] = {
        {u"it's", "<w:t>it&apos;s</w:t>"},
        {u"\u00E9\u20AC\U0001F600", "<w:t>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</w:t>"},
        // Controls, line ends and the two noncharacters of the plane are refused by XML.
        {u"a\u0001b\nc\rd\uFFFEe\uFFFF", "<w:t>a?b?c?d?e?</w:t>"},
        // A surrogate without its partner, first or last, has no UTF-8.
        {std::u16string(u"x") + char16_t(0xD800) + u"y" + char16_t(0xDC00), "<w:t>x\xEF\xBF\xBDy\xEF\xBF\xBD</w:t>"},
    };
    for (const Case& c : cases) {
        Viewer->Clear();
        Viewer->AddNL(u"placeholder", 0, 0);
        // The text is set on an existing item, so that the control characters and line ends reach
        // the writer within a single item and are expected in a single run.
        Viewer->QXData()->SetItemTextW(0, c.Text);
        const Package p = Save();
        EXPECT_NE(Body(p).find("<w:r>" + c.Run + "</w:r>"), std::string::npos) << Body(p);
    }
}

TEST_F(DocxWriterTest, TabCharactersInTextAreTabElements)
{
    // Inside w:t a tab is only white space, and readers take it for a blank.
    Viewer->AddNL(u"abc", 0, 0);
    Viewer->AddNL(u"t", 0, 0);
    // Two tabs in a row must give two elements with no empty text element between them, and the
    // item that is nothing but a tab gives a run without any text element.
    Viewer->QXData()->SetItemTextW(0, u"a\tb\t\tc");
    Viewer->QXData()->SetItemTextW(1, u"\t");
    const Package p = Save();
    EXPECT_NE(
        Body(p).find("<w:r><w:t>a</w:t><w:tab/><w:t>b</w:t><w:tab/><w:tab/><w:t>c</w:t></w:r>"), std::string::npos)
        << Body(p);
    EXPECT_NE(Body(p).find("<w:r><w:tab/></w:r>"), std::string::npos) << Body(p);
    // No raw tab may be left anywhere in the part, which also covers the places that the two
    // searches above do not look at.
    EXPECT_EQ(Body(p).find('\t'), std::string::npos);
}

TEST_F(DocxWriterTest, ABlackPageIsFilledBlack)
{
    // "auto" would mean no fill at all.
    Viewer->SetColor(0xFF000000);
    Viewer->AddNL(u"text", 0, 0);
    const Package p = Save();
    // The match joins the background to the start of the body, because WordprocessingML wants the
    // background as the element before it.
    EXPECT_NE(Body(p).find("<w:background w:color=\"000000\"/><w:body>"), std::string::npos) << Body(p);
    // Word shows a page background only when the settings part holds this element, so the colour
    // alone would not be visible.
    EXPECT_NE(p["word/settings.xml"].find("<w:displayBackgroundShape/>"), std::string::npos);
}

TEST_F(DocxWriterTest, AnEmptyDocumentHasABodyWithoutParagraphs)
{
    // Nothing is added to the viewer, so the body must open and close with nothing in between, and
    // the save must still succeed.
    const Package p = Save();
    ASSERT_TRUE(p.Ok);
    EXPECT_NE(Body(p).find("<w:body></w:body></w:document>"), std::string::npos) << Body(p);
}

TEST_F(DocxWriterTest, RestartedMarkersTakeTheNumIdsOfTheirOwnInstances)
{
    // A restarted bullet gets an instance too: the numbered paragraphs after it keep theirs.
    const int bullets = AddList({qxlstBullet});
    // WordprocessingML has no number format for lower Greek, so the second level is expected as
    // decimal further down.
    const int numbers = AddList({qxlstDecimal, qxlstLowerGreek});
    // Four markers, of which the first and third restart. They use the second instance of the
    // bullets, the first of the numbers, the second of the numbers, and then the first of the
    // numbers again, since the last marker restarts nothing.
    AddMarker(bullets, 0, 1, true, u"b1");
    AddMarker(numbers, 0, 1, false, u"n1");
    AddMarker(numbers, 0, 5, true, u"n2");
    AddMarker(numbers, 1, 1, false, u"n3");
    const Package p = Save();
    ASSERT_TRUE(p.Ok);
    const std::string& numbering = p["word/numbering.xml"];
    // Plain instances first per list, then its restarts: bullets 1 and 2, numbers 3 and 4.
    EXPECT_EQ(Values(numbering, "<w:num w:numId=\""), (std::vector<int>{1, 2, 3, 4})) << numbering;
    // The abstract number 1 is the second list style, counted from zero. The override carries the
    // marker's start of 5 for level 0, which is what sets this instance apart from the plain one.
    EXPECT_NE(numbering.find("<w:num w:numId=\"4\"><w:abstractNumId w:val=\"1\"/><w:lvlOverride w:ilvl=\"0\">"
                             "<w:startOverride w:val=\"5\"/>"),
        std::string::npos)
        << numbering;
    // In the order of the paragraphs: b1 has 2, n1 has 3, n2 has 4, and n3 goes back to 3.
    EXPECT_EQ(Values(Body(p), "<w:numId w:val=\""), (std::vector<int>{2, 3, 4, 3})) << Body(p);
    // Lower greek keeps its number placeholder; the level's tab stands inside w:tabs.
    EXPECT_NE(numbering.find("<w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/>"),
        std::string::npos)
        << numbering;
    // Comparing the two counts holds for each level of both lists without fixing how many levels
    // are written.
    EXPECT_EQ(CountOf(numbering, "<w:tabs><w:tab w:val=\"num\""), CountOf(numbering, "<w:lvl "));
    EXPECT_NE(p["word/_rels/document.xml.rels"].find("Id=\"rIdNm\""), std::string::npos);
}

TEST_F(DocxWriterTest, ALevelWhoseFormatStringCannotBeFormattedIsWrittenAsItsMarkersShow)
{
    const int numbers = AddList({qxlstDecimal});
    // The format string is replaced after AddList has set its usual one. The save must still
    // succeed, with a question mark as the level's text.
    Style->ListStyles()->Items(numbers)->Levels()->Items(0)->FormatString = u"%0nt1=2";
    AddMarker(numbers, 0, 1, false, u"n1");
    const Package p = Save();
    ASSERT_TRUE(p.Ok);
    EXPECT_NE(p["word/numbering.xml"].find("<w:lvlText w:val=\"?\"/>"), std::string::npos) << p["word/numbering.xml"];
}

TEST_F(DocxWriterTest, ALinkToACheckpointUsesTheBookmarkName)
{
    // The checkpoint does not take an item number of its own: "target" is item 0, "go" is 1 and
    // "out" is 2, which is what the GetItem calls below rely on.
    Viewer->AddNL(u"target", 0, 0);
    Viewer->AddNamedCheckpoint(u"my mark");
    Viewer->AddNL(u"go", 0, 0);
    Viewer->AddNL(u"out", 0, 0);
    TCustomQXItemInfo* inside = Viewer->QXData()->GetItem(1);
    inside->Tag = u"#my mark";
    TCustomQXItemInfo* outside = Viewer->QXData()->GetItem(2);
    outside->Tag = u"http://example.com/a b";
    // The items share text style 0, so setting the flag there turns both tagged items into links.
    // The tag then decides the kind: one that starts with # leads to a checkpoint, the other to an
    // outside address.
    Style->TextStyles()->Items(0)->Jump = true;
    struct Case {
        bool asFields;
        const char* inside; ///< %s: the bookmark's name
        const char* outside;
    };
    const Case cases[] = {
        {false, "<w:hyperlink w:anchor=\"%s\">", "<w:hyperlink r:id=\"hrId1\">"},
        {true, "<w:instrText xml:space=\"preserve\"> HYPERLINK \\l \"%s\" </w:instrText>",
            "<w:instrText xml:space=\"preserve\"> HYPERLINK \"http://example.com/a%20b\" </w:instrText>"},
    };
    for (const Case& c : cases) {
        // The switch is global, so it is put back straight after the save, before an assertion can
        // leave the test and carry the setting over to other tests.
        FolianSaveHyperlinksInDocXAsFields = c.asFields;
        const Package p = Save();
        FolianSaveHyperlinksInDocXAsFields = false;
        const std::string& body = Body(p);
        // The bookmark's name is read from the output, as the test does not fix how "my mark" is
        // spelled there. What matters is that the link and the bookmark agree.
        const std::string bookmark = ValueAfter(body, "w:bookmarkStart w:id=\"0\" w:name=\"");
        ASSERT_FALSE(bookmark.empty()) << body;
        EXPECT_NE(body.find(fw::Format(c.inside, bookmark)), std::string::npos) << body;
        EXPECT_NE(body.find(c.outside), std::string::npos) << body;
        // As an element, the outside link needs one relationship, while the inner link goes by its
        // anchor and needs none. As fields, both targets stand in the instruction text, so no
        // relationship is expected.
        EXPECT_EQ(CountOf(p["word/_rels/document.xml.rels"], "/hyperlink\""), c.asFields ? 0 : 1);
    }
}

/// The text with each span from `open` to the first `close` after it taken out.
std::string WithoutSpans(std::string text, std::string_view open, std::string_view close)
{
    // The search goes on from the same position, because the text after an erased span has moved
    // up to it. With round brackets as the marks, "a(b)c(d)" becomes "ac(d)" and then "ac".
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        const std::size_t end = text.find(close, at + open.size());
        // An opening without a close takes the rest of the text with it, so the loop still ends.
        text.erase(at, end == std::string::npos ? std::string::npos : end + close.size() - at);
    }
    return text;
}

TEST_F(DocxWriterTest, ADirectionSpansItsItemsAndNestsWithHyperlinks)
{
    // Right-to-left items, one of them a link, then a plain item: one direction around the runs before the link,
    // one inside it and one after it, each closed before the next element starts.
    Style->TextStyles()->Add()->BiDiMode = qxbdRightToLeft;
    // The index is read right after its style is added, while that style is still the last one.
    const int rtl = Style->TextStyles()->Count() - 1;
    TFontInfo* rtlLink = Style->TextStyles()->Add();
    rtlLink->BiDiMode = qxbdRightToLeft;
    rtlLink->Jump = true;
    const int link = Style->TextStyles()->Count() - 1;
    // Paragraph 0 starts a new paragraph and -1 goes on in it, so the six items share one
    // paragraph and the skeleton has a single paragraph element.
    Viewer->AddNL(u"a", rtl, 0);
    Viewer->AddNL(u"b", rtl, -1);
    Viewer->AddNL(u"c", rtl, -1);
    Viewer->AddNL(u"link", link, -1, u"http://example.com/");
    Viewer->AddNL(u"d", rtl, -1);
    Viewer->AddNL(u"e", 0, -1);
    struct Case {
        bool asFields;
        const char* skeleton; ///< The paragraph without its properties and runs.
    };
    // The runs a, b and c share the first direction, the link has the second and d the third; the
    // plain item e leaves nothing in the skeleton. In field form the link consists of runs alone,
    // yet the three directions stay separate.
    const Case cases[] = {
        {false,
            R"(<w:p><w:bdo w:val="rtl"></w:bdo><w:hyperlink r:id="hrId1"><w:bdo w:val="rtl"></w:bdo>)"
            R"(</w:hyperlink><w:bdo w:val="rtl"></w:bdo></w:p>)"},
        {true, R"(<w:p><w:bdo w:val="rtl"></w:bdo><w:bdo w:val="rtl"></w:bdo><w:bdo w:val="rtl"></w:bdo></w:p>)"},
    };
    for (const Case& c : cases) {
        FolianSaveHyperlinksInDocXAsFields = c.asFields;
        const Package p = Save();
        FolianSaveHyperlinksInDocXAsFields = false;
        const std::string& body = Body(p);
        const auto start = body.find("<w:p>");
        ASSERT_NE(start, std::string::npos) << body;
        // The 6 is the length of the closing paragraph tag, which is kept in the cut.
        const std::string para = body.substr(start, body.find("</w:p>") + 6 - start);
        const std::string skeleton = WithoutSpans(WithoutSpans(para, "<w:pPr>", "</w:pPr>"), "<w:r>", "</w:r>");
        EXPECT_EQ(skeleton, c.skeleton) << body;
    }
}

TEST_F(DocxWriterTest, NotesGoToTheirPartsWithEscapedCustomMarks)
{
    auto footnote = QXCreateNoteEx(fw::ClassOf<TQXFootnoteItemInfo>(), Viewer->QXData(), 0, 1, false);
    // An ampersand as the note's mark checks two things at once: that the mark is written as a
    // custom one, and that it is escaped on its way into the run.
    footnote->FormatString = u"&";
    footnote->Document()->AddNL(u"note text", 0, 0);
    Viewer->AddNL(u"body", 0, 0);
    Viewer->AddItem(u"", std::move(footnote));
    const Package p = Save();
    ASSERT_TRUE(p.Ok);
    EXPECT_NE(
        Body(p).find("<w:footnoteReference w:customMarkFollows=\"1\" w:id=\"1\"/><w:t>&amp;</w:t>"), std::string::npos)
        << Body(p);
    // The id in the notes part must equal the one in the body's reference, as it is the link
    // between the two.
    EXPECT_NE(p["word/footnotes.xml"].find("<w:footnote w:id=\"1\"><w:p>"), std::string::npos);
    EXPECT_NE(p["word/footnotes.xml"].find("note text"), std::string::npos);
    EXPECT_NE(p["word/_rels/document.xml.rels"].find("Id=\"rIdFn\""), std::string::npos);
    EXPECT_NE(p["[Content_Types].xml"].find("/word/footnotes.xml"), std::string::npos);
}

TEST_F(DocxWriterTest, ATextBoxWritesItsContentOnceForBothForms)
{
    // An endnote in the box is counted once, and its body is written once.
    auto box = fw::Make<TQXTextBoxItemInfo>(Viewer->QXData());
    // The note is created in the box's own document, not in the viewer's, so the writer meets it
    // while it writes the content of the box.
    auto endnote = QXCreateNoteEx(fw::ClassOf<TQXEndnoteItemInfo>(), box->Document(), 0, 1, false);
    endnote->Document()->AddNL(u"end text", 0, 0);
    box->Document()->AddNL(u"in the box", 0, 0);
    box->Document()->AddItem(u"", std::move(endnote));
    Viewer->AddNL(u"body", 0, 0);
    Viewer->AddItem(u"", std::move(box));
    const Package p = Save();
    ASSERT_TRUE(p.Ok);
    // The text appears twice because the drawing and its fallback each carry the content. Both
    // copies refer to the same endnote id 1, and the endnotes part holds its body once.
    EXPECT_EQ(CountOf(Body(p), "in the box"), 2) << Body(p);
    EXPECT_EQ(Values(Body(p), "<w:endnoteReference w:id=\""), (std::vector<int>{1, 1}));
    EXPECT_EQ(CountOf(p["word/endnotes.xml"], "end text"), 1);
    EXPECT_NE(Body(p).find("<mc:Choice Requires=\"wps\"><w:drawing>"), std::string::npos);
    EXPECT_NE(Body(p).find("<mc:Fallback><w:pict>"), std::string::npos);
}

TEST_F(DocxWriterTest, AnEmptyHeaderGetsNoPartNoRelationshipAndNoOverride)
{
    // The header document is attached and has a style but no items, which is what makes it empty
    // here.
    TFolian* empty = Form->AddChild(fw::Make<TFolian>());
    empty->SetStyle(Style.get());
    Viewer->SetHeader(empty->QXData(), qxhftNormal);
    Viewer->AddNL(u"body", 0, 0);
    const Package p = Save();
    ASSERT_TRUE(p.Ok);
    for (const std::string& name : p.Names)
        EXPECT_EQ(name.find("header"), std::string::npos) << name;
    EXPECT_EQ(p["word/_rels/document.xml.rels"].find("rIdHF"), std::string::npos);
    EXPECT_EQ(p["[Content_Types].xml"].find("header"), std::string::npos);
    EXPECT_EQ(Body(p).find("headerReference"), std::string::npos);
}

TEST_F(DocxWriterTest, MergedCellsSpanAndContinue)
{
    TQXTableItemInfo* table = AddTable(3, 3);
    // The merge starts at row 0, column 0 and covers two rows and two columns, so the third column
    // and the third row stay single cells.
    table->MergeCells(0, 0, 2, 2, true);
    // A negative best width is a percentage. WordprocessingML counts fiftieths of a percent, so
    // 100 becomes 5000.
    table->SetBestWidth(-100);
    table->SetColor(qxtcColor, 0xFF000000);
    Viewer->Format();
    const Package p = Save();
    ASSERT_TRUE(p.Ok);
    const std::string& body = Body(p);
    EXPECT_NE(body.find("<w:tblW w:w=\"5000\" w:type=\"pct\"/>"), std::string::npos) << body;
    EXPECT_NE(body.find("w:fill=\"000000\""), std::string::npos) << body;
    EXPECT_EQ(CountOf(body, "<w:gridCol "), 3);
    // The second row's tag splits the body. The first half holds the table's properties and row 0,
    // the second half holds the other two rows.
    const auto row1 = body.find("<w:tr>", body.find("<w:tr>") + 1);
    const std::string first = body.substr(0, row1), second = body.substr(row1);
    EXPECT_NE(first.find("<w:tcPr><w:vMerge w:val=\"restart\"/>"), std::string::npos) << first;
    EXPECT_NE(first.find("<w:gridSpan w:val=\"2\"/>"), std::string::npos) << first;
    // Row 0 covers three columns with two cells: the merged one that spans two, and the single one
    // after it.
    EXPECT_EQ(CountOf(first, "<w:tc>"), 2);
    // The covered row still needs a cell of its own. A vMerge without a value continues the merge
    // from above, and the span is repeated so that the row covers the same columns.
    EXPECT_NE(second.find("<w:tc><w:tcPr><w:vMerge/><w:gridSpan w:val=\"2\"/>"), std::string::npos) << second;
    // WordprocessingML requires a paragraph in each cell, so the continued cell gets an empty one.
    EXPECT_NE(second.find("</w:tcPr><w:p/></w:tc>"), std::string::npos) << second;
    // The document ends with the table; no paragraph follows it in the body.
    EXPECT_NE(body.find("</w:tbl></w:body>"), std::string::npos) << body;
}

TEST_F(DocxWriterTest, TableSidesFollowTheCellsAlongThem)
{
    // Touching cells, no frame: the table's sides are the outer edges that its cells show.
    struct Case {
        const char* name;
        bool hideFirstColumnLeft;
        const char* sides;
    };
    const Case cases[] = {
        {"all cells show their borders", false, "left top right bottom"},
        {"the first column hides its left edge", true, "top right bottom"},
    };
    for (const Case& c : cases) {
        Viewer->Clear();
        TQXTableItemInfo* table = AddTable(2, 2);
        // With no frame and all spacings at zero, the outer edges of the cells are the outline of
        // the table, so the sides must be worked out from the cells.
        table->SetBorderWidth(0);
        table->SetCellBorderWidth(1);
        table->SetCellHSpacing(0);
        table->SetCellVSpacing(0);
        table->SetBorderVSpacing(0);
        // The left edge is hidden in both rows, so no cell along that side shows it and the side
        // must be missing from the table's borders.
        if (c.hideFirstColumnLeft)
            for (int r = 0; r < 2; ++r)
                table->GetCells(r, 0)->FVisibleBorders->Left = false;
        Viewer->Format();
        // The package is a temporary here, so the body is copied instead of kept as a reference.
        const std::string body = Body(Save());
        const auto start = body.find("<w:tblBorders>"), end = body.find("</w:tblBorders>");
        ASSERT_NE(start, std::string::npos) << c.name << body;
        std::string sides;
        // The sides are collected in the order of this list, not in the order they have in the
        // XML, so the comparison does not depend on how the writer orders them.
        for (const char* side : {"left", "top", "right", "bottom"})
            if (body.substr(start, end - start).find(std::string("<w:") + side + " w:val=") != std::string::npos)
                sides += sides.empty() ? side : std::string(" ") + side;
        EXPECT_EQ(sides, c.sides) << c.name << body.substr(start, end - start);
    }
}

/// Start and end tags balance, every attribute value is quoted, and no "<" or ">" stands outside a tag.
bool WellFormed(const std::string& xml)
{
    // The check starts after the XML declaration. A string without one gives false, and so does
    // the empty string that stands for an absent part.
    std::size_t pos = xml.find("?>");
    if (pos == std::string::npos)
        return false;
    std::vector<std::string> open;
    for (pos += 2; pos < xml.size();) {
        const auto lt = xml.find('<', pos);
        // A closing bracket before the next opening one stands in plain text. When no opening
        // bracket is left, lt is npos, so a stray closing bracket in the tail is still caught.
        if (xml.find('>', pos) < lt)
            return false;
        if (lt == std::string::npos)
            break;
        // Inside a tag: the name, then attributes whose values are quoted.
        std::size_t q = lt + 1;
        const bool closing = q < xml.size() && xml[q] == '/';
        if (closing)
            ++q;
        // A name ends at a blank, a slash or the closing bracket, so w:p is read alike with
        // attributes, as an empty element or as a plain start. XML comments are not recognised:
        // one would count as a start tag that is never closed and give false.
        const auto nameEnd = xml.find_first_of(" />", q);
        if (nameEnd == std::string::npos || nameEnd == q)
            return false;
        const std::string name = xml.substr(q, nameEnd - q);
        bool inQuote = false;
        // A closing bracket inside quotes does not end the tag, but an opening one is refused even
        // there, as XML forbids it in attribute values.
        for (q = nameEnd; q < xml.size() && (inQuote || xml[q] != '>'); ++q) {
            if (xml[q] == '"')
                inQuote = !inQuote;
            else if (xml[q] == '<')
                return false;
        }
        // Running off the end means that the tag, or a quote within it, was never closed.
        if (q >= xml.size())
            return false;
        const bool empty = xml[q - 1] == '/';
        if (closing) {
            // An end tag must match the innermost open element, so tags that overlap are refused
            // even when their counts agree.
            if (open.empty() || open.back() != name)
                return false;
            open.pop_back();
        } else if (!empty)
            open.push_back(name);
        pos = q + 1;
    }
    // Elements still open at the end of the text make it fail.
    return open.empty();
}

TEST_F(DocxWriterTest, ARichDocumentHasOnlyWellFormedPartsAndResolvedReferences)
{
    // The option is switched on before the save so that the headers and footers set below are
    // written.
    Viewer->SetRTFOptions(Viewer->RTFOptions() + qxrtfSaveHeaderFooter);
    const TQXHFType kinds[] = {qxhftNormal, qxhftFirstPage, qxhftEvenPages};
    std::vector<TFolian*> headers;
    // Even numbers are headers and odd ones footers, and i / 2 picks the kind: 3 is the footer of
    // the first page, 4 the header of the even pages.
    for (int i = 0; i < 6; ++i) {
        TFolian* hf = Form->AddChild(fw::Make<TFolian>());
        hf->SetStyle(Style.get());
        hf->AddNL(fw::Format(u"%s %d", i % 2 ? u"Footer" : u"Header", i), 0, 0);
        if (i % 2)
            Viewer->SetFooter(hf->QXData(), kinds[i / 2]);
        else
            Viewer->SetHeader(hf->QXData(), kinds[i / 2]);
    }
    const int numbers = AddList({qxlstDecimal, qxlstLowerAlpha});
    const int bullets = AddList({qxlstBullet});
    Viewer->AddNL(u"Chapter", 0, 0);
    Viewer->AddNamedCheckpoint(u"chapter one");
    AddMarker(numbers, 0, 1, false, u"first");
    AddMarker(numbers, 1, 1, false, u"nested");
    AddMarker(bullets, 0, 1, true, u"bullet");
    AddMarker(numbers, 0, 3, true, u"restarted");
    auto footnote = QXCreateNoteEx(fw::ClassOf<TQXFootnoteItemInfo>(), Viewer->QXData(), 0, 1, false);
    footnote->Document()->AddNL(u"foot", 0, 0);
    auto endnote = QXCreateNoteEx(fw::ClassOf<TQXEndnoteItemInfo>(), Viewer->QXData(), 0, 1, false);
    endnote->Document()->AddNL(u"end", 0, 0);
    Viewer->AddNL(u"notes", 0, 0);
    Viewer->AddItem(u"", std::move(footnote));
    Viewer->AddItem(u"", std::move(endnote));
    fw::TBitmap bitmap(8, 6);
    bitmap.Clear(0xFF00FF00);
    Viewer->AddPictureEx(u"picture", fw::Make<TQXRasterGraphicFM>(bitmap), -1, qxvaBaseline);
    auto box = fw::Make<TQXTextBoxItemInfo>(Viewer->QXData());
    box->Document()->AddNL(u"in the box", 0, 0);
    Viewer->AddItem(u"", std::move(box));
    Viewer->AddNL(u"go to the chapter", 0, 0);
    // The link is the last item at this moment, so it is fetched before the table is added after
    // it.
    TCustomQXItemInfo* link = Viewer->QXData()->GetItem(Viewer->QXData()->GetItemCount() - 1);
    link->Tag = u"#chapter one";
    Style->TextStyles()->Items(0)->Jump = true;
    TQXTableItemInfo* table = AddTable(3, 3);
    table->MergeCells(0, 0, 2, 2, true);
    Viewer->Format();

    fw::TMemoryStream stream;
    ASSERT_TRUE(Viewer->SaveDocXToStream(stream, false));
    // Setting this environment variable to a path keeps a copy of the package there, so it can be
    // opened in a word processor. The checks below run either way.
    if (const char* out = std::getenv("FOLIAN_DOCX_OUT"))
        stream.SaveToFile(out);
    const Package p = Unpack(stream);
    // Three kinds, each with a header and a footer, give six references. Note references do not
    // match, as the searched text demands a type attribute right after the word.
    EXPECT_EQ(CountOf(Body(p), "Reference w:type="), 6) << Body(p);
    for (const std::string& name : p.Names) {
        // Media entries hold image bytes, not XML, so neither check applies to them.
        if (name.starts_with("word/media/"))
            continue;
        EXPECT_TRUE(WellFormed(p[name])) << name << "\n" << p[name];
        // Every relationship id that a part names is one of its own.
        const std::string folder = name.substr(0, name.rfind('/') + 1);
        // For word/document.xml the folder is "word/" and the result is
        // word/_rels/document.xml.rels. A name without a slash gives an empty folder, because npos
        // + 1 wraps to 0. A part without relationships reads as empty, so an id that it names
        // would fail.
        const std::string rels = p[folder + "_rels/" + name.substr(folder.size()) + ".rels"];
        for (const char* attribute : {"r:id=\"", "r:embed=\""})
            for (auto q = p[name].find(attribute); q != std::string::npos; q = p[name].find(attribute, q + 1)) {
                // The id runs from the end of the attribute's opening quote to the next quote; the
                // subtraction turns that end position into a length.
                const std::string id = p[name].substr(q + std::strlen(attribute),
                    p[name].find('"', q + std::strlen(attribute)) - q - std::strlen(attribute));
                EXPECT_NE(rels.find("Id=\"" + id + "\""), std::string::npos) << name << ": " << id;
            }
    }
    // A paragraph that names a number missing from the numbering part would lose its list, so each
    // id used in the body is looked up there.
    for (int numId : Values(Body(p), "<w:numId w:val=\""))
        EXPECT_NE(p["word/numbering.xml"].find(fw::Format("<w:num w:numId=\"%d\">", numId)), std::string::npos)
            << numId;
    // The first anchor in the body is the link to the checkpoint, and it must name a bookmark that
    // is really written.
    const std::string anchor = ValueAfter(Body(p), "w:anchor=\"");
    ASSERT_FALSE(anchor.empty());
    EXPECT_NE(Body(p).find("w:name=\"" + anchor + "\""), std::string::npos);
}

TEST_F(DocxWriterTest, WhatIsWrittenReadsBackWithItsTextAndNumbering)
{
    const int numbers = AddList({qxlstDecimal, qxlstLowerAlpha});
    Viewer->AddNL(u"Title & <more>", 0, 0);
    AddMarker(numbers, 0, 1, false, u"first");
    AddMarker(numbers, 1, 1, false, u"nested");
    AddMarker(numbers, 0, 4, true, u"restarted");
    Viewer->AddNL(u" blanks kept ", 0, 0);
    fw::TMemoryStream stream;
    ASSERT_TRUE(Viewer->SaveDocXToStream(stream, false));
    // The same stream is read after it was written, so its position goes back to the start first.
    stream.SetPosition(0);
    TFolian* again = Form->AddChild(fw::Make<TFolian>());
    // The second viewer gets a style of its own. The list styles it ends up with must come from
    // the package and cannot be those of the first viewer.
    fw::Owned<TQXStyle> otherStyle = fw::Make<TQXStyle>(nullptr);
    again->SetStyle(otherStyle.get());
    ASSERT_TRUE(again->LoadDocXFromStream(stream));
    std::vector<std::string> texts, markers;
    TCustomQXData& doc = *again->QXData();
    for (int i = 0; i < doc.GetItemCount(); ++i) {
        // Markers are items of their own and are sorted out first; of the rest, a style number of
        // zero or more marks text. A marker is noted as its level and its start, with 0 when it
        // does not restart, so the last one reads "0:4".
        if (auto* marker = dynamic_cast<TQXMarkerItemInfo*>(doc.GetItem(i)))
            markers.push_back(fw::Format("%d:%d", marker->Level, marker->Reset ? marker->StartFrom : 0));
        else if (doc.GetItem(i)->StyleNo >= 0)
            texts.push_back(fw::UnicodeToUtf8(doc.GetItemTextW(i)));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Title & <more>", "first", "nested", "restarted", " blanks kept "}));
    EXPECT_EQ(markers, (std::vector<std::string>{"0:0", "1:0", "0:4"}));
}

// Raised and lowered borders go out as outset and inset sides without a colour and come back shaded.
TEST_F(DocxWriterTest, ShadedTableBordersReadBackShaded)
{
    TQXTableItemInfo* table = AddTable(2, 2);
    table->SetBorderWidth(1);
    table->SetCellBorderWidth(1);
    // The table and its cells get opposite styles, so a mix-up of the two on the way out or back
    // would show.
    table->SetBorderStyle(qxtbRaised);
    table->SetCellBorderStyle(qxtbLowered);
    fw::TMemoryStream stream;
    ASSERT_TRUE(Viewer->SaveDocXToStream(stream, false));
    stream.SetPosition(0);
    TFolian* again = Form->AddChild(fw::Make<TFolian>());
    fw::Owned<TQXStyle> otherStyle = fw::Make<TQXStyle>(nullptr);
    again->SetStyle(otherStyle.get());
    ASSERT_TRUE(again->LoadDocXFromStream(stream));
    TQXTableItemInfo* back = nullptr;
    // The search stops at the first table, and the assertion after it guards the calls through the
    // pointer when none came back.
    for (int i = 0; i < again->QXData()->GetItemCount() && !back; ++i)
        back = dynamic_cast<TQXTableItemInfo*>(again->QXData()->GetItem(i));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->BorderStyle(), qxtbRaised);
    EXPECT_EQ(back->CellBorderStyle(), qxtbLowered);
}

TEST_F(DocxWriterTest, ASaveThatCannotBeWrittenAnswersFalse)
{
    Viewer->AddNL(u"text", 0, 0);
    struct stat info { };
    // On Linux /dev/full accepts being opened but fails each write as if the disk were full. Where
    // the device does not exist, the test is skipped.
    if (::stat("/dev/full", &info) != 0)
        GTEST_SKIP() << "no /dev/full";
    EXPECT_FALSE(Viewer->SaveDocX(u"/dev/full", false));
    // The failed save must leave its target in place: the path still exists and is still a
    // character device, neither removed nor replaced by an ordinary file.
    EXPECT_EQ(::stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

} // namespace
} // namespace folian::testing
