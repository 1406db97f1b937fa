// Merging neighbouring items and normalizing paragraphs.

#include "document/NestedDocuments.h"
#include "document/fmxCQXData.h"
#include "support/DocBuilder.h"

#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXItem.Text.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

#include <functional>

namespace folian {
namespace {

using testing::CheckpointChain;
using testing::Describe;
using testing::DocBuilder;
using testing::HolderItem;
using testing::MakeTestDocument;
using testing::TestData;

// Carries the style number of a list marker without belonging to any list, so the merging rules
// that go by style number can be tested without list styles or counters.
class MarkerLike : public TCustomQXItemInfo {
    FW_CLASS(MarkerLike, TCustomQXItemInfo)

public:
    explicit MarkerLike(TCustomQXData* qxData) : TCustomQXItemInfo(qxData) { StyleNo = qxikListMarker; }
};

/// Style 1 has an empty width, style 2 is protected against concatenation.
fw::Owned<testing::TestDocument> MakeStyledDocument()
{
    auto doc = MakeTestDocument();
    doc->Style->TextStyles()->Items(1)->EmptyWidth = 5;
    doc->Style->TextStyles()->Items(2)->Protection.Include(qxprConcateProtect);
    return doc;
}

// Appends the line about the number of checkpoints with which a description ends, so cases without
// bookmarks needn't write it out.
std::vector<std::string> Lines(std::initializer_list<std::string> items, const std::string& tail = "checkpoints 0")
{
    std::vector<std::string> lines(items);
    lines.push_back(tail);
    return lines;
}

struct ConcateCase {
    const char* name;
    std::function<void(TestData&)> build;
    std::vector<std::string> expected;
};

// Each case gets a fresh document. In the expected lines P marks a paragraph start, L a line start
// and - a continuation, each followed by the paragraph style; then come the item class, the text
// style and the text. A character outside ASCII shows as "?".
TEST(Concatenation, MassConcatenationMergesWhatTheRulesAllow)
{
    // What is to be seen is what an empty item leaves behind. Before another item it passes on its
    // line start and bookmark; after text its bookmark goes to that text, unless more text
    // follows: from "a", "b", an empty item with "cp" and "c" come "ab" and "c", with "cp" on "c".
    // In the no-break space case the space in item 0 stays, the one alone in the second paragraph
    // goes, and the one before "x" stays.
    const ConcateCase cases[] = {
        {"runs of one style on a line",
            [](TestData& d) { DocBuilder(d).Para().Text(u"a", 1).Text(u"b", 1).Text(u"c", 1).Text(u"d", 1); },
            Lines({"P0 TQXTextItemInfo 1 \"abcd\""})},
        {"a new line keeps its run", [](TestData& d) { DocBuilder(d).Para().Text(u"a", 3).Line().Text(u"b", 3); },
            Lines({"P0 TQXTextItemInfo 3 \"a\"", "L0 TQXTextItemInfo 3 \"b\""})},
        {"tags and hints keep runs apart",
            [](TestData& d) {
                DocBuilder(d).Para().Text(u"a").Text(u"b").Tag(u"t").Text(u"c");
                DocBuilder(d).Para().Text(u"d").Text(u"e");
                // Items are counted across both paragraphs, a to e being 0 to 4, so this is "e".
                d.GetItem(4)->Hint = u"h";
            },
            Lines({"P0 TQXTextItemInfo 0 \"a\"", "-0 TQXTextItemInfo 0 \"b\" tag=t", "-0 TQXTextItemInfo 0 \"c\"",
                "P0 TQXTextItemInfo 0 \"d\"", "-0 TQXTextItemInfo 0 \"e\" hint=h"})},
        {"an empty item gives its line start and bookmark to the next item",
            [](TestData& d) { DocBuilder(d).Para(2).Text(u"").Checkpoint(u"cp").Item(fw::Make<TQXTabItemInfo>(&d)); },
            Lines({"P2 TQXTabItemInfo -12 \"\" cp=cp"}, "checkpoints 1")},
        {"an empty item after text keeps its bookmark on that text",
            [](TestData& d) { DocBuilder(d).Para().Text(u"a").Text(u"").Checkpoint(u"cp"); },
            Lines({"P0 TQXTextItemInfo 0 \"a\" cp=cp"}, "checkpoints 1")},
        {"a bookmark inside a run stops the run",
            [](TestData& d) { DocBuilder(d).Para().Text(u"a").Text(u"b").Text(u"").Checkpoint(u"cp").Text(u"c"); },
            Lines({"P0 TQXTextItemInfo 0 \"ab\"", "-0 TQXTextItemInfo 0 \"c\" cp=cp"}, "checkpoints 1")},
        {"the empty item of a marker's line stays",
            [](TestData& d) { DocBuilder(d).Para().Item(fw::Make<MarkerLike>(&d)).Text(u""); },
            Lines({"P0 MarkerLike -11 \"\"", "-0 TQXTextItemInfo 0 \"\""})},
        {"unless text follows it",
            [](TestData& d) { DocBuilder(d).Para().Item(fw::Make<MarkerLike>(&d)).Text(u"").Text(u"x"); },
            Lines({"P0 MarkerLike -11 \"\"", "-0 TQXTextItemInfo 0 \"x\""})},
        {"empty-width runs with other tags stay apart",
            [](TestData& d) { DocBuilder(d).Para().Text(u"a", 1).Tag(u"1").Text(u"b", 1).Tag(u"2"); },
            Lines({"P0 TQXTextItemInfo 1 \"a\" tag=1", "-0 TQXTextItemInfo 1 \"b\" tag=2"})},
        {"empty-width runs with one tag merge",
            [](TestData& d) { DocBuilder(d).Para().Text(u"a", 1).Tag(u"1").Text(u"b", 1).Tag(u"1"); },
            Lines({"P0 TQXTextItemInfo 1 \"ab\" tag=1"})},
        {"an empty item of an empty-width style stays",
            [](TestData& d) { DocBuilder(d).Para().Text(u"a", 0).Text(u"", 1); },
            Lines({"P0 TQXTextItemInfo 0 \"a\"", "-0 TQXTextItemInfo 1 \"\""})},
        {"protected runs stay apart", [](TestData& d) { DocBuilder(d).Para().Text(u"a", 2).Text(u"b", 2); },
            Lines({"P0 TQXTextItemInfo 2 \"a\"", "-0 TQXTextItemInfo 2 \"b\""})},
        {"an empty protected item merges", [](TestData& d) { DocBuilder(d).Para().Text(u"", 2).Text(u"b", 2); },
            Lines({"P0 TQXTextItemInfo 2 \"b\""})},
        {"a line of a lone no-break space becomes empty",
            [](TestData& d) { DocBuilder(d).Para().Text(u"\u00A0").Para().Text(u"\u00A0").Para().Text(u"\u00A0x"); },
            Lines({"P0 TQXTextItemInfo 0 \"?\"", "P0 TQXTextItemInfo 0 \"\"", "P0 TQXTextItemInfo 0 \"?x\""})},
    };
    for (const auto& c : cases) {
        auto doc = MakeStyledDocument();
        c.build(*doc);
        doc->MassSimpleConcateAll();
        EXPECT_EQ(Describe(*doc), c.expected) << c.name;
        // An entry has the form name@item; an opening parenthesis in one fails the case.
        for (const auto& link : CheckpointChain(*doc))
            EXPECT_EQ(link.find('('), std::string::npos) << c.name << ": " << link;
    }
}

TEST(Concatenation, NoBreakSpacesStayWhenSwitchedOffOrNotAsked)
{
    auto doc = MakeTestDocument();
    // The space stands in item 1 because the case above shows that item 0 keeps a lone no-break
    // space in any event, which would prove nothing here.
    DocBuilder(*doc).Para().Text(u"a").Para().Text(u"\u00A0");
    doc->MassSimpleConcate(0, 1, false);
    EXPECT_EQ(doc->GetItemTextW(1), u"\u00A0");
    FolianRemoveNbSpAfterImport = false;
    doc->MassSimpleConcateAll();
    // The switch is global and must go back to true before the check, or the tests that run later
    // in this process would see it off.
    FolianRemoveNbSpAfterImport = true;
    EXPECT_EQ(doc->GetItemTextW(1), u"\u00A0");
}

TEST(Concatenation, RangeAndNestedDocuments)
{
    auto doc = MakeTestDocument();
    auto holder = fw::Make<HolderItem>(doc.get());
    // The nested document is filled before the holder is moved into the outer one; after the move
    // the local pointer no longer owns it.
    DocBuilder(holder->AddDocument(doc.get())).Para().Text(u"x").Text(u"y");
    DocBuilder(*doc).Para().Text(u"a").Text(u"b").Item(std::move(holder)).Text(u"c").Text(u"d");
    // The range starts at the holder, so "a" and "b" before it stay apart while "c" and "d" merge.
    // The end, 10, lies beyond the last item, 4, and is accepted.
    doc->MassSimpleConcate(2, 10, true);
    EXPECT_EQ(Describe(*doc),
        Lines({"P0 TQXTextItemInfo 0 \"a\"", "-0 TQXTextItemInfo 0 \"b\"", "-0 HolderItem -100 \"\"",
            "-0 TQXTextItemInfo 0 \"cd\""}));
    // The holder lies within the range, and the document inside it is merged too: "x" and "y"
    // become "xy".
    auto* nested = static_cast<HolderItem*>(doc->GetItem(2))->Documents[0].get();
    EXPECT_EQ(Describe(*nested), Lines({"P0 TQXTextItemInfo 0 \"xy\""}));
}

TEST(Concatenation, SimpleConcateKeepsTheBookmarkOfAnEmptySecondItem)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"a").Text(u"").Checkpoint(u"mark").Text(u"b").Text(u"c");
    // The rule is asked before the merge is made: an empty second item may be merged although it
    // has a bookmark.
    ASSERT_TRUE(doc->QX_CanConcateItems(0, doc->GetItem(0), doc->GetItem(1), false, true));
    doc->SimpleConcate(0, doc->GetItem(0), doc->GetItem(1));
    // The first merge removed the empty item, so "b" and "c" have moved down to 1 and 2, and the
    // items are fetched anew by number.
    doc->SimpleConcate(1, doc->GetItem(1), doc->GetItem(2));
    EXPECT_EQ(
        Describe(*doc), Lines({"P0 TQXTextItemInfo 0 \"a\" cp=mark", "-0 TQXTextItemInfo 0 \"bc\""}, "checkpoints 1"));
    EXPECT_EQ(CheckpointChain(*doc), (std::vector<std::string>{"mark@0"}));
}

// Spoils a document in several ways and expects one pass to mend it. The empty item at 2 hands its
// paragraph start to "c", whose bookmark thereby moves from item 3 to item 1. Each of the two
// markers ends as a paragraph start with an empty text item after it.
TEST(Concatenation, NormalizeDocumentRestoresParagraphs)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc)
        .Para(4)
        .Text(u"a")
        .Text(u"b")
        .Para(1)
        .Text(u"")
        .Text(u"c")
        .Checkpoint(u"cp")
        .Text(u"")
        .Text(u"d", 3)
        .Para(2)
        .Item(fw::Make<MarkerLike>(doc.get()))
        .Item(fw::Make<MarkerLike>(doc.get()));
    doc->GetItem(0)->ItemOptions.Include(qxioSameAsPrev); // the first item must start a paragraph
    // Item 5 is "d", in the paragraph of style 1, so it has to come back from 7 to 1.
    doc->GetItem(5)->ParaNo = 7; // a continuation with another paragraph style
    doc->NormalizeDocument(0, false);
    EXPECT_EQ(Describe(*doc),
        Lines(
            {
                "P4 TQXTextItemInfo 0 \"ab\"",
                "P1 TQXTextItemInfo 0 \"c\" cp=cp",
                "-1 TQXTextItemInfo 3 \"d\"",
                "P2 MarkerLike -11 \"\"",
                "-2 TQXTextItemInfo 0 \"\"",
                "P2 MarkerLike -11 \"\"",
                "-2 TQXTextItemInfo 0 \"\"",
            },
            "checkpoints 1"));
    EXPECT_EQ(CheckpointChain(*doc), (std::vector<std::string>{"cp@1"}));
}

std::string Ascii(const TQXUnicodeString& text)
{
    return std::string(text.begin(), text.end());
}

/// Records what the host hears while a document is normalized.
class RecordingDocument : public testing::TestDocument {
    FW_CLASS(RecordingDocument, testing::TestDocument)

public:
    std::vector<std::string> Heard;
    void ItemAction(TQXItemAction action, TCustomQXItemInfo* item, TQXUnicodeString& text, TCustomQXData*) override
    {
        if (action == qxiaTextModifying)
            Heard.push_back("join " + Ascii(text));
        else if (action == qxiaDestroying)
            Heard.push_back("free " + Ascii(item->ItemText));
    }
    // Writes its entry before the inherited method runs, so "delete" comes ahead of the "free"
    // entries that the deletion causes.
    void DeleteItems(int firstItemNo, int count) override
    {
        Heard.push_back("delete " + std::to_string(firstItemNo) + "+" + std::to_string(count));
        TestDocument::DeleteItems(firstItemNo, count);
    }
};

// "a", "b" and "c" become "abc" with one announcement and one deletion of two items, not a pair
// for each. Once the empty item is gone, "d" joins as "abcd". The checkpoint on "e" keeps it from
// joining what stands before, but "f" still joins it, and "g" stays apart by its style.
TEST(Concatenation, NormalizeDocumentJoinsARunOnce)
{
    auto doc = fw::Make<RecordingDocument>();
    DocBuilder(*doc)
        .Para()
        .Text(u"a")
        .Text(u"b")
        .Text(u"c")
        .Text(u"")
        .Text(u"d")
        .Text(u"e")
        .Checkpoint(u"cp")
        .Text(u"f")
        .Text(u"g", 1)
        .Para()
        .Text(u"h");
    doc->NormalizeDocument(0, false);
    EXPECT_EQ(Describe(*doc),
        Lines(
            {
                "P0 TQXTextItemInfo 0 \"abcd\"",
                "-0 TQXTextItemInfo 0 \"ef\" cp=cp",
                "-0 TQXTextItemInfo 1 \"g\"",
                "P0 TQXTextItemInfo 0 \"h\"",
            },
            "checkpoints 1"));
    // The empty item stops the run and goes on its own; the host hears each item that goes, in order.
    EXPECT_EQ(doc->Heard,
        (std::vector<std::string>{"join abc", "delete 1+2", "free b", "free c", "delete 1+1", "free ", "join abcd",
            "delete 1+1", "free d", "join ef", "delete 2+1", "free f"}));
}

// The given item 3 lies inside the paragraph that starts at item 1 with style 2. Item 2, which
// stands before it, is corrected as well, so the work covers more than the item asked for. Item 4
// starts a paragraph of its own and keeps 3.
TEST(Concatenation, NormalizeParasGivesTheFirstItemsStyle)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para(1).Text(u"a").Para(2).Text(u"b").Text(u"c").Line().Text(u"d").Para(3).Text(u"e");
    // The two wrong numbers differ from each other and from 2, so neither item can pass by taking
    // over the number of its neighbour.
    doc->GetItem(2)->ParaNo = 5;
    doc->GetItem(3)->ParaNo = 6;
    doc->NormalizeParas(3);
    EXPECT_EQ(doc->GetItemPara(2), 2);
    EXPECT_EQ(doc->GetItemPara(3), 2);
    EXPECT_EQ(doc->GetItemPara(4), 3);
    doc->NormalizeParas(100); // cut to the last item
    EXPECT_EQ(doc->GetItemPara(4), 3);
}

} // namespace
} // namespace folian
