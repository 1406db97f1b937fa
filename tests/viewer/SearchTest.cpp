// Text search of the viewer: where it starts, every option, multi-item matches across text and tab items,
// the host's say over a match, and a stored result that outlived its items.

#include "ViewerFixture.h"

#include "tables/fmxQXTable.h"

#include <tuple>
#include <vector>

namespace folian::testing {
namespace {

using Bounds = std::tuple<int, int, int, int>;

class SearchTest : public ViewerTest {
protected:
    // A search starts from the document and its selection, so every test adds its text and formats
    // it before it searches.
    SearchTest()
    {
        Viewer->SetStyle(Style.get());
        Viewer->SetBounds(0, 0, 300, 200);
    }

    // Returns start item, start offset, end item and end offset. Text offsets count from 1 and the
    // end lies behind the last character. With `normalize` false the order is anchor, then caret,
    // which shows the direction of the selection.
    Bounds Selection(bool normalize = true)
    {
        int s = -1, so = 0, e = -1, eo = 0;
        Viewer->QXData()->GetSelectionBoundsEx(s, so, e, eo, normalize);
        return {s, so, e, eo};
    }
};

TEST_F(SearchTest, SmartStartFindsTheOverlappingOccurrence)
{
    Viewer->AddNL(u"aaa", 0, 0);
    Viewer->Format();
    // Offsets 1 to 3 cover the first two letters. A smart start goes on from the second letter and
    // finds 2 to 4; a plain search goes on from offset 3, where only one letter is left.
    Viewer->SetSelectionBounds(0, 1, 0, 3);
    ASSERT_TRUE(Viewer->SearchText(u"aa", {qxsroDown, qxsroSmartStart}));
    EXPECT_EQ(Selection(), Bounds(0, 2, 0, 4));

    Viewer->SetSelectionBounds(0, 1, 0, 3);
    EXPECT_FALSE(Viewer->SearchText(u"aa", {qxsroDown})) << "without it the search starts after the selection";
    // A failed search leaves the selection as it was.
    EXPECT_EQ(Selection(), Bounds(0, 1, 0, 3));
}

TEST_F(SearchTest, OptionsDecideWhatMatches)
{
    Viewer->AddNL(u"Cat concat cat. catalog", 0, 0);
    Viewer->Format();
    struct Case {
        const char16_t* Str;
        TQXSearchOptions Options;
        int StartOffs; ///< 0: not found
    };
    // The words start at 1 (Cat), 5 (concat), 12 (cat) and 17 (catalog). Matching case skips the
    // first and hits the end of "concat" at 8; asking for whole words as well goes on to 12, where
    // the full stop ends the word.
    const Case cases[] = {
        {u"cat", {}, 1},
        {u"cat", {qxsroMatchCase}, 8},
        {u"cat", {qxsroMatchCase, qxsroWholeWord}, 12},
        {u"CAT", {qxsroWholeWord}, 1},
        {u"at", {qxsroWholeWord}, 0},
        {u"CATALOG", {qxsroMatchCase}, 0},
        {u"catalog", {qxsroWholeWord}, 17},
    };
    for (const Case& c : cases) {
        // Names the case by its index when a check in the loop fails.
        SCOPED_TRACE(&c - cases);
        Viewer->Deselect();
        TQXSearchOptions options = c.Options;
        options.Include(qxsroDown);
        options.Include(qxsroFromStart);
        const bool found = Viewer->SearchText(c.Str, options);
        EXPECT_EQ(found, c.StartOffs != 0);
        if (found && c.StartOffs != 0) {
            // The match ends behind its last character, so "cat" found at 12 ends at 15.
            const int length = static_cast<int>(std::u16string_view(c.Str).size());
            EXPECT_EQ(Selection(), Bounds(0, c.StartOffs, 0, c.StartOffs + length));
        }
    }

    // A search that starts inside a word takes its start as the word's beginning.
    Viewer->SetSelectionBounds(0, 5, 0, 8);
    ASSERT_TRUE(Viewer->SearchText(u"cat", {qxsroDown, qxsroWholeWord}));
    EXPECT_EQ(Selection(), Bounds(0, 8, 0, 11));
}

TEST_F(SearchTest, BackwardSearchLeavesTheCaretAtTheMatchStart)
{
    Viewer->AddNL(u"one two one", 0, 0);
    Viewer->Format();
    // Without qxsroDown the search runs backwards, and from the start then means from the end of
    // the document: the last "one", 9 to 12, comes first.
    ASSERT_TRUE(Viewer->SearchText(u"one", {qxsroFromStart}));
    EXPECT_EQ(Selection(false), Bounds(0, 12, 0, 9));
    ASSERT_TRUE(Viewer->SearchText(u"one", {}));
    EXPECT_EQ(Selection(false), Bounds(0, 4, 0, 1));
    // The caret stands at offset 1, with nothing before it to search.
    EXPECT_FALSE(Viewer->SearchText(u"one", {}));
}

TEST_F(SearchTest, MultiItemMatchesSpanTextAndTabItemsOfALine)
{
    Viewer->AddNL(u"xa", 0, 0);
    // Add and AddTab continue the line, AddNL starts a new one. Items 0, 1 and 2 therefore share a
    // line and "next" stands below.
    Viewer->AddTab(0, -1);
    Viewer->Add(u"by", 0);
    Viewer->AddNL(u"next", 0, 0);
    Viewer->Format();
    ASSERT_EQ(Viewer->GetLineCount(), 4);
    EXPECT_FALSE(Viewer->SearchText(u"a\tb", {qxsroDown, qxsroFromStart}));
    ASSERT_TRUE(Viewer->SearchText(u"a\tb", {qxsroDown, qxsroFromStart, qxsroMultiItem}));
    // From before the "a" in item 0 to behind the "b" in item 2, across the tab item between them.
    EXPECT_EQ(Selection(), Bounds(0, 2, 2, 2));
    ASSERT_TRUE(Viewer->SearchText(u"a\tb", {qxsroFromStart, qxsroMultiItem}));
    EXPECT_EQ(Selection(), Bounds(0, 2, 2, 2)) << "backwards too";

    // A tab alone is found without multi-item mode; a new line ends the collected text.
    ASSERT_TRUE(Viewer->SearchText(u"\t", {qxsroDown, qxsroFromStart}));
    // An item that is not text has just two offsets, 0 before it and 1 behind it.
    EXPECT_EQ(Selection(), Bounds(1, 0, 1, 1));
    EXPECT_FALSE(Viewer->SearchText(u"bynext", {qxsroDown, qxsroFromStart, qxsroMultiItem}));
    ASSERT_TRUE(Viewer->SearchText(u"y", {qxsroDown, qxsroFromStart, qxsroMultiItem}));
    EXPECT_EQ(Selection(), Bounds(2, 2, 2, 3)) << "a match that ends the line ends at the last piece's end";
}

TEST_F(SearchTest, TheHostMayTakeTheMatchItself)
{
    Viewer->AddNL(u"find me here", 0, 0);
    Viewer->Format();
    Bounds reported;
    TQXUnicodeString text;
    // Starts as true so that the check for false proves the handler was given a value.
    bool inverted = true;
    Viewer->Events.OnTextFound = [&](fw::TObject*, const TQXUnicodeString& aText, TCustomQXData*, int s, int so, int e,
                                     int eo, bool invert, bool& doDefault) {
        reported = {s, so, e, eo};
        text = aText;
        inverted = invert;
        // Tells the viewer to leave the match to the host, so nothing is selected although the
        // search answers true.
        doDefault = false;
    };
    ASSERT_TRUE(Viewer->SearchText(u"ME", {qxsroDown}));
    EXPECT_EQ(reported, Bounds(0, 6, 0, 8));
    EXPECT_EQ(text, u"ME") << "as the caller wrote it";
    EXPECT_FALSE(inverted);
    EXPECT_FALSE(Viewer->SelectionExists());
}

TEST_F(SearchTest, MatchesInCellsComeInReadingOrderThenTheTextAfterTheTable)
{
    Viewer->AddNL(u"pin before", 0, 0);
    // `owned` is moved into the viewer below and is empty from then on; `table` is kept to reach
    // the cells afterwards.
    auto owned = fw::Make<TQXTableItemInfo>(2, 2, Viewer->QXData());
    TQXTableItemInfo* table = owned.get();
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            table->GetCells(r, c)->Clear();
            // "a pin" goes into the cells 0,0 and 1,1 and "none" into the other two, so a wrong
            // cell order or a skipped cell shows in the result.
            table->GetCells(r, c)->AddNL(r == c ? u"a pin" : u"none", 0, 0);
        }
    Viewer->AddItem(u"", std::move(owned));
    Viewer->AddNL(u"pin after", 0, 0);
    Viewer->Format();
    std::vector<TCustomQXData*> found;
    // doDefault is left alone, so each match is also selected and the next search goes on from it.
    Viewer->Events.OnTextFound = [&](fw::TObject*, const TQXUnicodeString&, TCustomQXData* qxData, int, int, int, int,
                                     bool, bool&) { found.push_back(qxData); };

    ASSERT_TRUE(Viewer->SearchText(u"pin", {qxsroDown, qxsroFromStart}));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Viewer->SearchText(u"pin", {qxsroDown})) << "match " << i + 2;
    EXPECT_FALSE(Viewer->SearchText(u"pin", {qxsroDown}));
    // Four matches in all: the text before the table, two cells and the text after it. The first
    // and last are in the root document.
    const std::vector<TCustomQXData*> expected{
        Viewer->QXData(), table->GetCells(0, 0), table->GetCells(1, 1), Viewer->QXData()};
    EXPECT_EQ(found, expected);

    found.clear();
    ASSERT_TRUE(Viewer->SearchText(u"pin", {qxsroFromStart}));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Viewer->SearchText(u"pin", {})) << "backwards, match " << i + 2;
    EXPECT_FALSE(Viewer->SearchText(u"pin", {}));
    EXPECT_EQ(found, std::vector<TCustomQXData*>(expected.rbegin(), expected.rend()));
    // The handler writes to the local `found`, so it is taken off before that goes out of scope.
    Viewer->Events.OnTextFound = nullptr;
}

TEST_F(SearchTest, AStoredResultIsTheStartUntilItsItemsAreGone)
{
    for (int i = 0; i < 6; ++i)
        Viewer->AddNL(u"word", 0, 0);
    Viewer->Format();
    TFolianQXData& data = *Viewer->QXData();
    // Stores "word" in item 4, offsets 1 to 5, as the last result; the next search has to begin
    // behind it and so finds item 5.
    Viewer->StoreSearchResult(&data, 4, 1, 4, 5, false);
    ASSERT_TRUE(Viewer->SearchText(u"word", {qxsroDown, qxsroFromStored}));
    EXPECT_EQ(Selection(), Bounds(5, 1, 5, 5));

    Viewer->Clear();
    Viewer->AddNL(u"word", 0, 0);
    Viewer->Format();
    // Clear forgot the document but this sets only the pointer again. The stored position still
    // means item 4, while the document now has a single item.
    Viewer->RootProperties()->FoundQXData = &data; // as if stored again before the clear
    ASSERT_TRUE(Viewer->SearchText(u"word", {qxsroDown, qxsroFromStored}));
    EXPECT_EQ(Selection(), Bounds(0, 1, 0, 5)) << "a stored item beyond the document is not used";
}

TEST_F(SearchTest, ANSISearchUsesTheDefaultCodePage)
{
    Viewer->AddNL(u"un caf\u00e9 noir", 0, 0);
    Viewer->Format();
    // Byte 0xC9 is É in the ANSI code page; matching ignores case here, so it finds é.
    ASSERT_TRUE(Viewer->SearchTextA("CAF\xc9", {qxsroDown}));
    EXPECT_EQ(Selection(), Bounds(0, 4, 0, 8));
    // An empty search text is never found.
    EXPECT_FALSE(Viewer->SearchTextW(u"", {qxsroDown}));
}

} // namespace
} // namespace folian::testing
