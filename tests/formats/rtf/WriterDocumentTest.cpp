/*
 * Saves small documents as RTF and searches the text for the control words that matter, or reads
 * it back to see that the content survived. SaveToString wraps the long save call and returns the
 * bytes; an optional flag receives the result, and an optional sub-document goes out as the
 * header. The tests of restarting markers rest on one numbering: a list's plain use takes an
 * override number, a marker that restarts takes a further one, and paragraphs name theirs with
 * \ls. The style-sheet tests check that the body uses the numbers given in the sheet.
 */
#include "formats/rtf/fmxQXRTFImport.h"
#include "formats/rtf/fmxQXRTFWrite.h"

#include "document/fmxQXNote.h"
#include "formats/rtf/ReaderFixture.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "support/DocBuilder.h"
#include "tables/fmxQXTable.h"

#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace folian {
namespace {

using testing::DocBuilder;
using testing::MakeTestDocument;
using testing::TestDocument;
using testing::TestSubDocument;

std::string SaveToString(TCustomQXData& doc, bool* ok = nullptr, TCustomQXData* header = nullptr)
{
    fw::TMemoryStream stream;
    // New for each call, so nothing carries over from an earlier save.
    TQXRTFSavingData data;
    bool result = doc.SaveRTFToStream(stream, false, 0, 0xFFFFFFFF, nullptr, data, qxrtfdtMain, true, false, header,
        nullptr, nullptr, nullptr, nullptr, nullptr);
    if (ok)
        *ok = result;
    return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

// Moves on by one character after a match, so overlapping ones count too. The text is matched as a
// prefix: \levelstartat1 would also be found in \levelstartat10, so a caller that needs the exact
// number has to include the character after it.
int Count(const std::string& s, const std::string& what)
{
    int n = 0;
    for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p + 1))
        ++n;
    return n;
}

TEST(RTFWriterDocument, AnEmptyDocumentIsAnEmptyRTFDocumentAndAnEmptySelectionWritesNothing)
{
    auto doc = MakeTestDocument();
    bool ok = false;
    const std::string rtf = SaveToString(*doc, &ok);
    EXPECT_TRUE(ok);
    // With a start of 0, rfind can match at the front alone, so this is a starts-with test.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\fbidis\\ansi", 0), 0u) << rtf;
    EXPECT_NE(rtf.find("{\\fonttbl"), std::string::npos) << rtf;
    // No paragraph mark: it would read back as an empty paragraph.
    EXPECT_EQ(rtf.substr(rtf.size() - 3), "\r\n}") << rtf;
    test::RecordingReader reader;
    EXPECT_EQ(reader.Read(rtf), rtf_ec_OK) << rtf;
    EXPECT_EQ(reader.Text(), "");

    // The second argument asks for the selection alone. With nothing selected the save succeeds
    // yet writes no bytes, not even the outer group.
    fw::TMemoryStream stream;
    TQXRTFSavingData data;
    EXPECT_TRUE(doc->SaveRTFToStream(stream, true, 0, 0xFFFFFFFF, nullptr, data, qxrtfdtMain, true, false, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(stream.Size(), 0);
}

TEST(RTFWriterDocument, HeaderTablesAndText)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"a{b}\u00E9").Para().Text(u"next");
    bool ok = false;
    std::string rtf = SaveToString(*doc, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(rtf.rfind("{\\rtf1\\fbidis\\ansi\\ansicpg1252\\uc1\\deff0\\deflang0\\deflangfe0\\notvatxbx", 0), 0u)
        << rtf;
    EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil Arial;}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("{\\colortbl;"), std::string::npos);
    EXPECT_NE(rtf.find("a\\{b\\}\\u233 \\'e9"), std::string::npos) << rtf;
    EXPECT_EQ(Count(rtf, "\\pard"), 1) << rtf; // the second paragraph keeps the style
    EXPECT_EQ(rtf.substr(rtf.size() - 5), "\\par}");
}

TEST(RTFWriterDocument, TheAnsiCodePageIsThePageThatTheDefaultStandsFor)
{
    struct Case {
        // With 0 the style sheet names no page and the application's is written; 1250 wins over
        // the application's 1251.
        TQXCodePage sheetPage;
        fw::TCodePage applicationPage;
        const char* expected;
    };
    constexpr Case cases[] = {
        {0, 1252, "\\ansicpg1252\\"},
        {0, 1251, "\\ansicpg1251\\"},
        {1250, 1251, "\\ansicpg1250\\"},
    };
    for (const Case& c : cases) {
        fw::SetDefaultCodePages(c.applicationPage, 437);
        // The default pages belong to the whole program, so the guard puts them back at the end of
        // the pass, even when something throws; other tests here expect 1252.
        fw::ScopeGuard restore([] { fw::SetDefaultCodePages(1252, 437); });
        auto doc = MakeTestDocument();
        doc->Style->SetDefCodePage(c.sheetPage);
        DocBuilder(*doc).Para().Text(u"x");
        EXPECT_NE(SaveToString(*doc).find(c.expected), std::string::npos) << c.expected;
    }
}

TEST(RTFWriterDocument, HyperlinkItemsShareOneFieldAndAnchorsFollowBookmarkNames)
{
    auto doc = MakeTestDocument();
    auto* jump = doc->Style->TextStyles()->Add();
    jump->Jump = true;
    // The new style is the last one, so its number is the count less one.
    const int jumpNo = doc->Style->TextStyles()->Count() - 1;
    DocBuilder b(*doc);
    b.Para().Text(u"to ").Checkpoint(u"my mark");
    // Two items with different text but the same target. They must come out as one field, or a
    // reader would get two links.
    b.Text(u"one", jumpNo).Tag(u"#my mark").Text(u"two", jumpNo).Tag(u"#my mark");
    b.Para().Text(u"x");
    std::string rtf = SaveToString(*doc);
    // The space becomes an underscore both here and in the link's anchor; if just one of them were
    // changed, the link would lead nowhere.
    EXPECT_NE(rtf.find("{\\*\\bkmkstart my_mark}{\\*\\bkmkend my_mark}"), std::string::npos) << rtf;
    EXPECT_EQ(Count(rtf, "HYPERLINK"), 1) << rtf;
    EXPECT_NE(rtf.find("{\\field{\\*\\fldinst HYPERLINK  \\\\l \"my_mark\"}{\\fldrslt "), std::string::npos) << rtf;
    // The two braces end the field's result and the field itself. They must come before the
    // paragraph mark, or the mark would be part of the link; a missing pair fails too, as npos is
    // the largest value.
    auto close = rtf.find("}}", rtf.find("two"));
    EXPECT_LT(close, rtf.find("\\par ", rtf.find("two")));
}

/// Lists A and B; A's second marker restarts numbering.
TEST(RTFWriterDocument, ListOverridesFollowRestartingMarkers)
{
    auto doc = MakeTestDocument();
    for (int k = 0; k < 2; ++k) {
        auto* list = doc->Style->ListStyles()->Add();
        auto* level = list->Levels()->Add();
        level->ListType = qxlstDecimal;
        level->FormatString = u"%0:s.";
    }
    // The start number 5 goes to all the markers here, but it is written just for the one that
    // resets.
    auto addMarker = [&](int listNo, bool reset) {
        auto marker = fw::Make<TQXMarkerItemInfo>(doc.get(), listNo, 0, 5, reset);
        marker->DisplayString = u"1.";
        DocBuilder(*doc).Para().Item(std::move(marker)).Text(u"entry");
    };
    addMarker(0, false);
    addMarker(0, true);
    addMarker(0, false);
    addMarker(1, false);
    std::string rtf = SaveToString(*doc);
    // Four markers need three overrides: list A as it is, A restarted at 5, and B. The third
    // marker goes back to A's first override, so the paragraphs name 1, 2, 1 and 3.
    EXPECT_EQ(Count(rtf, "{\\listoverride\\listid"), 3) << rtf;
    EXPECT_NE(rtf.find("\\listoverridecount1{\\lfolevel\\listoverridestartat\\levelstartat5}\\ls2}"), std::string::npos)
        << rtf;
    // Cuts off the header tables, whose own \ls words would be collected as well. Taking 4
    // characters at each match leaves room for one digit, enough for numbers up to 9.
    std::string body = rtf.substr(rtf.find("{\\listtext"));
    std::vector<std::string> numbers;
    for (auto p = body.find("\\ls"); p != std::string::npos; p = body.find("\\ls", p + 1))
        numbers.push_back(body.substr(p, 4));
    EXPECT_EQ(numbers, (std::vector<std::string>{"\\ls1", "\\ls2", "\\ls1", "\\ls3"})) << body;

    // Read back, the markers number as they did: one list restarted at 5 by its second marker, and another.
    auto back = MakeTestDocument();
    auto props = fw::Make<TQXRTFReaderProperties>(back.get());
    fw::TMemoryStream in;
    in.WriteBuffer(rtf.data(), static_cast<std::int64_t>(rtf.size()));
    // Writing leaves the position at the end, so it has to go back before the reader starts.
    in.SetPosition(0);
    ASSERT_TRUE(props->ReadFromStream(in, back.get(), false, qxlfRTF));
    std::vector<TQXMarkerItemInfo*> markers;
    for (int i = 0; i < back->GetItemCount(); ++i)
        if (auto* m = dynamic_cast<TQXMarkerItemInfo*>(back->GetItem(i)))
            markers.push_back(m);
    ASSERT_EQ(markers.size(), 4u);
    // List numbers are compared among the markers, so the test does not depend on which number a
    // list gets on reading.
    EXPECT_EQ(markers[1]->ListNo, markers[0]->ListNo);
    EXPECT_EQ(markers[2]->ListNo, markers[0]->ListNo);
    EXPECT_NE(markers[3]->ListNo, markers[0]->ListNo);
    EXPECT_FALSE(markers[0]->Reset);
    EXPECT_TRUE(markers[1]->Reset);
    EXPECT_EQ(markers[1]->StartFrom, 5);
    EXPECT_FALSE(markers[2]->Reset);
    EXPECT_FALSE(markers[3]->Reset);
}

TEST(RTFWriterDocument, LevelTextOfPlaceholders)
{
    auto doc = MakeTestDocument();
    auto* list = doc->Style->ListStyles()->Add();
    for (int k = 0; k < 2; ++k) {
        auto* level = list->Levels()->Add();
        level->ListType = qxlstDecimal;
        level->FormatString = k == 0 ? u"%0:s." : u"%0:s.%1:s";
    }
    // Turns the first level into a bullet after both were made; the second still refers to it
    // through %0:s.
    list->Levels()->Items(0)->ListType = qxlstBullet;
    list->Levels()->Items(0)->FormatString = u"{";
    DocBuilder(*doc).Para().Text(u"x");
    std::string rtf = SaveToString(*doc);
    // The first byte is the length, 3; then come the placeholder for level 0, a dot and the
    // placeholder for level 1. The levelnumbers group gives the places of the placeholders, 1 and
    // 3. In the bullet's text the escaped brace still counts as one character.
    EXPECT_NE(rtf.find("{\\leveltext\\'03\\'00.\\'01;}{\\levelnumbers\\'01\\'03;}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("{\\leveltext\\'01\\{;}{\\levelnumbers;}"), std::string::npos) << rtf;
    // An RTF list has nine levels, so the two defined ones are filled up to 9. Without the bullet,
    // 8 of them carry a start number.
    EXPECT_EQ(Count(rtf, "{\\listlevel"), 9);
    EXPECT_EQ(Count(rtf, "\\levelstartat1"), 8); // not for the bullet level
}

/// An item that cannot be written.
class FailingItem : public TCustomQXItemInfo {
    FW_CLASS(FailingItem, TCustomQXItemInfo)

public:
    using TCustomQXItemInfo::TCustomQXItemInfo;
    // Throws in place of writing, so that the save meets an error in the middle of its work.
    void SaveRTF(fw::TStream&, TCustomQXData*, int, int, TQXRTFSavingData&, TQXRTFDocType, bool) override
    {
        throw std::runtime_error("cannot write");
    }
};

TEST(RTFWriterDocument, AMarkerOfANoteThatIsNotWrittenPassesItsOverride)
{
    // A footnote in a header writes nothing; the body's restart still names its own override.
    auto doc = MakeTestDocument();
    auto* level = doc->Style->ListStyles()->Add()->Levels()->Add();
    level->ListType = qxlstDecimal;
    level->FormatString = u"%0:s.";
    auto header = fw::Make<TestSubDocument>(doc.get());
    auto note = QXCreateNoteEx(fw::ClassOf<TQXFootnoteItemInfo>(), header.get(), 0, 1, false);
    TQXUnicodeString text;
    // This restart at 3 uses up override 2, after the plain list's 1, though the note puts out no
    // text. The body's restart at 7 is therefore number 3. If the table counted the note's marker
    // and the body did not, the body would name the wrong override.
    note->Document()->AddItem(text, fw::Make<TQXMarkerItemInfo>(note->Document(), 0, 0, 3, true));
    DocBuilder(*header).Para().Text(u"head").Item(std::move(note));
    DocBuilder(*doc).Para().Item(fw::Make<TQXMarkerItemInfo>(doc.get(), 0, 0, 7, true)).Text(u"entry");
    const std::string rtf = SaveToString(*doc, nullptr, header.get());
    EXPECT_NE(rtf.find("\\levelstartat7}\\ls3}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\ls3\\ilvl0 "), std::string::npos) << rtf;
}

TEST(RTFWriterDocument, FailureInsideAHeaderFailsTheSave)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"body");
    auto header = fw::Make<TestSubDocument>(doc.get());
    auto item = fw::Make<FailingItem>(header.get());
    item->StyleNo = qxikBreak;
    DocBuilder(*header).Para().Item(std::move(item));
    // Starts as true so that the false below must come from the save.
    bool ok = true;
    std::string rtf = SaveToString(*doc, &ok, header.get());
    EXPECT_FALSE(ok);
    EXPECT_NE(rtf.find("{\\header "), std::string::npos);
    EXPECT_NE(rtf.find("body"), std::string::npos); // what could be written is kept
}

} // namespace
} // namespace folian

namespace folian {
namespace {

/// A document whose selection runs from item `From` to its end.
class SelectionDocument : public TestDocument {
public:
    int From = 0;
    // Lets the base class work out the limits first and then moves the start alone, so the end
    // stays where the base put it. Scopes other than the selection are left as they are.
    void QXFGetLimits(TQXFSaveScope scope, int& startItemNo, int& endItemNo, int& startOffs, int& endOffs,
        TQXPaintItemPart*& startPart, TQXPaintItemPart*& endPart, TCustomQXItemInfo*& selectedItem) override
    {
        TestDocument::QXFGetLimits(scope, startItemNo, endItemNo, startOffs, endOffs, startPart, endPart, selectedItem);
        if (scope == qxfss_Selection) {
            startItemNo = From;
            startOffs = 1;
        }
    }
};

TEST(RTFWriterDocument, SelectionListsOnlyTheRestartsItWrites)
{
    auto doc = fw::Make<SelectionDocument>();
    auto* level = doc->Style->ListStyles()->Add()->Levels()->Add();
    level->ListType = qxlstDecimal;
    level->FormatString = u"%0:s.";
    // Each pass adds two items, a marker and its text, which gives the item numbers 0 to 3.
    for (int start : {3, 7}) {
        auto marker = fw::Make<TQXMarkerItemInfo>(doc.get(), 0, 0, start, true);
        DocBuilder(*doc).Para().Item(std::move(marker)).Text(u"entry");
    }
    doc->From = 3; // the text of the second paragraph, after its marker
    fw::TMemoryStream stream;
    TQXRTFSavingData data;
    ASSERT_TRUE(doc->SaveRTFToStream(stream, true, 0, 0xFFFFFFFF, nullptr, data, qxrtfdtMain, true, false, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr));
    std::string rtf(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    // The marker that restarts at 7 is itself not selected, but text of its paragraph is, so its
    // override must be listed. The restart at 3 is left out and takes up no number: the paragraph
    // names \ls2, where counting that restart would make it \ls3.
    EXPECT_EQ(Count(rtf, "\\levelstartat7}"), 1) << rtf;
    EXPECT_EQ(Count(rtf, "\\levelstartat3}"), 0) << rtf;
    EXPECT_NE(rtf.find("\\ls2\\ilvl0 "), std::string::npos) << rtf;
}

} // namespace
} // namespace folian

namespace folian {
namespace {

TEST(RTFWriterDocument, WrittenTextReadsBack)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"a{b}\\ \u00E9\u4E2D\u2014!").Checkpoint(u"mark 1").Para().Text(u"second");
    // Runs with the option on and off: whichever form the writer gives the characters outside
    // ASCII, the reader must end up with the same text, with no character doubled or dropped.
    for (bool duplicate : {true, false}) {
        SCOPED_TRACE(duplicate);
        doc->RootProperties->RTFOptions = duplicate ? TQXRTFOptions{qxrtfDuplicateUnicode} : TQXRTFOptions{};
        std::string rtf = SaveToString(*doc);
        test::RecordingReader reader;
        EXPECT_EQ(reader.Read(rtf), rtf_ec_OK) << rtf;
        // Text() runs paragraphs together without a separator, hence second straight after the
        // exclamation mark.
        EXPECT_EQ(reader.Text(), test::Utf8(u"a{b}\\ \u00E9\u4E2D\u2014!") + "second") << rtf;
        EXPECT_NE(std::find(reader.Events.begin(), reader.Events.end(), "bookmark:mark_1"), reader.Events.end());
    }
}

} // namespace
} // namespace folian

namespace folian {
namespace {

TEST(RTFWriterDocument, StandardStylesFormAStyleSheet)
{
    auto doc = MakeTestDocument();
    doc->RootProperties->RTFOptions = {qxrtfSaveStyleSheet};
    DocBuilder(*doc).Para().Text(u"x", 1);
    std::string rtf = SaveToString(*doc);
    // Paragraph and character styles share one range of numbers. Paragraph styles come first, from
    // 0, so text style 0 has the number paraCount, and text style 1, used here, has paraCount + 1.
    const int paraCount = doc->Style->ParaStyles()->Count();
    EXPECT_NE(rtf.find("{\\stylesheet{\\s0"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find(fw::Format("{\\*\\cs%d", paraCount)), std::string::npos) << rtf;
    // The body names the styles by their style-sheet numbers.
    EXPECT_NE(rtf.find("\\pard\\s0"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find(fw::Format("\\plain \\cs%d", paraCount + 1)), std::string::npos) << rtf;
}

} // namespace
} // namespace folian

#include "style/fmxQXStyle.Templates.h"

namespace folian {
namespace {

TEST(RTFWriterDocument, TemplatesFormTheStyleSheet)
{
    auto doc = MakeTestDocument();
    TQXStyle& style = *doc->Style;
    const std::pair<const char16_t*, TQXStyleTemplateKind> templates[]
        = {{u"Heading", qxstkPara}, {u"Body", qxstkParaText}, {u"Emph", qxstkText}};
    for (auto [name, kind] : templates) {
        TQXStyleTemplate* t = style.StyleTemplates()->Add();
        t->SetName(name);
        t->SetKind(kind);
    }
    // Ties paragraph style 1 to Heading. The paragraph below uses that style, so the body has to
    // name Heading's number, \s0.
    style.ParaStyles()->Items(1)->StyleTemplateId = style.StyleTemplates()->Items(0)->GetId();
    doc->RootProperties->UseStyleTemplates = true;
    DocBuilder(*doc).Para(1).Text(u"head", 3);
    // Counted before the save, because the save itself adds a text style to the document. The new
    // style gets the old count as its number, and the text item is switched to it from style 3.
    const int textStyles = style.TextStyles()->Count();
    std::string rtf = SaveToString(*doc);
    // The numbers run on through the templates: Heading is \s0, the default paragraph font takes
    // 1, Body needs a paragraph style 2 and a character style 3 that link to each other, and Emph
    // is \cs4.
    EXPECT_NE(rtf.find("{\\stylesheet{\\s0"), std::string::npos) << rtf;
    EXPECT_NE(
        rtf.find("{\\*\\cs1 \\additive \\ssemihidden \\sunhideused Default Paragraph Font;}{\\s2"), std::string::npos)
        << rtf;
    EXPECT_NE(rtf.find("\\slink3"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("{\\*\\cs3 \\additive\\slink2"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("Body Text;}{\\*\\cs4 \\additive"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\pard\\s0"), std::string::npos) << rtf;
    // The style that the template gives the text was settled before the tables were made.
    EXPECT_EQ(doc->GetItem(0)->StyleNo, textStyles);
    EXPECT_EQ(style.TextStyles()->Count(), textStyles + 1);
    EXPECT_NE(rtf.find("\\plain \\f0"), std::string::npos) << rtf;

    // Likewise for text in a table cell, which its own nested call writes.
    auto inCell = MakeTestDocument();
    TQXStyle& cellStyle = *inCell->Style;
    for (auto [name, kind] : templates) {
        TQXStyleTemplate* t = cellStyle.StyleTemplates()->Add();
        t->SetName(name);
        t->SetKind(kind);
    }
    inCell->RootProperties->UseStyleTemplates = true;
    auto table = QXCreateTableItem(inCell.get(), 1, 1);
    // Text style 3 in paragraph style 1, as in the first document, but inside a table cell.
    table->GetCells(0, 0)->AddNL(u"cell", 3, 1);
    TQXUnicodeString text;
    inCell->AddItem(text, std::move(table));
    // Set after the cell is filled but before the save, which is when the text gets its new style.
    cellStyle.ParaStyles()->Items(1)->StyleTemplateId = cellStyle.StyleTemplates()->Items(0)->GetId();
    const int cellTextStyles = cellStyle.TextStyles()->Count();
    rtf = SaveToString(*inCell);
    EXPECT_EQ(cellStyle.TextStyles()->Count(), cellTextStyles + 1);
    // The counts agree just when the word after each \plain begins with \f, so no run in the
    // output goes without one.
    EXPECT_EQ(Count(rtf, "\\plain \\f"), Count(rtf, "\\plain ")) << rtf;
}

} // namespace
} // namespace folian
