// The document as formatting sees it, with hidden items left out; and a line that grows taller.
#include "formatting/FormattedTestData.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

// Makes two protected members of the base public, so that the last test can run a single step of
// line building on a state it fills in itself.
class ShownDocument : public testing::TestFormattedData {
public:
    using TCustomQXFormattedData::AdjustLineHeight;
    using TCustomQXFormattedData::TQXFormatLineState;
};

// Sets up one hidden text style and enough paragraph styles for the numbers 1 to 3 used below. The
// tests ask about items and paragraphs without formatting, so no canvas or width is needed.
class Format : public ::testing::Test {
protected:
    fw::Owned<ShownDocument> Doc = fw::Make<ShownDocument>();
    int Hidden = 0;

    Format()
    {
        Doc->Style->TextStyles()->Add()->Options.Include(qxteoHidden);
        Hidden = Doc->Style->TextStyles()->Count() - 1;
        for (int k = 0; k < 3; ++k)
            Doc->Style->ParaStyles()->Add();
    }
    // Hidden items differ from shown ones in their style number alone; they are stored and
    // numbered like the others.
    int Text(const TQXUnicodeString& s, bool newPara, int paraNo, bool hidden = false)
    {
        const int itemNo = Doc->AddText(s, newPara);
        Doc->GetItem(itemNo)->ParaNo = paraNo;
        if (hidden)
            Doc->GetItem(itemNo)->StyleNo = Hidden;
        return itemNo;
    }
};

// The search back from "d" must pass the whole hidden run and not stop at its first or last item:
// the paragraph start sits on "c", with "b" of the previous paragraph before it.
TEST_F(Format, AHiddenParagraphStartDeeperInAHiddenRunStillStartsTheParagraph)
{
    // 0 "a" (para 1) | 1 hidden "b" continues it | 2 hidden "c" starts para 2 | 3 "d" continues it
    Text(u"a", true, 1);
    Text(u"b", false, 1, true);
    Text(u"c", true, 2, true);
    Text(u"d", false, 2);

    EXPECT_TRUE(Doc->IsParaStartEx(3));
    EXPECT_TRUE(Doc->IsFromNewLineEx(3));
    EXPECT_EQ(Doc->GetItemParaEx(3), 2);
    // The second argument is the paragraph carried from before. Since "d" counts as a paragraph
    // start, its own number 2 wins over the carried 1.
    EXPECT_EQ(Doc->GetItemParaEx2(3, 1), 2);
    // Nothing but the hidden "b" follows "a" in its paragraph, so "a" counts as the last item.
    EXPECT_TRUE(Doc->IsLastParaItemEx(0));
}

TEST_F(Format, HiddenItemsAreLeftOutOfParagraphs)
{
    // 0 "a" (para 1) | 1 hidden "b" starts para 2 | 2 "c" continues it | 3 "d" starts para 3 | 4 hidden "e"
    // continues it | 5 hidden "f" is a paragraph of its own
    Text(u"a", true, 1);
    Text(u"b", true, 2, true);
    Text(u"c", false, 2);
    Text(u"d", true, 3);
    Text(u"e", false, 3, true);
    Text(u"f", true, 1, true);

    EXPECT_TRUE(Doc->IsParaStartEx(2));
    EXPECT_EQ(Doc->GetItemParaEx(2), 2);
    EXPECT_EQ(Doc->GetItemParaEx2(2, 1), 2);
    // The stored start of the paragraph is item 1, but that one is hidden, so the first shown item
    // takes its place.
    EXPECT_EQ(Doc->GetFirstParaItemEx(2), 2);
    EXPECT_TRUE(Doc->IsLastParaItemEx(0));
    EXPECT_TRUE(Doc->IsLastParaItemEx(3));
    EXPECT_TRUE(Doc->IsLastParaSectionItemEx(3));
    EXPECT_EQ(Doc->GetFirstNonHiddenItemNo(), 0);
    EXPECT_EQ(Doc->GetLastNonHiddenItemNo(), 3);
    // A paragraph is hidden when all its items are: 1 shares its paragraph with the shown "c", 3
    // is shown itself, and 5 stands alone.
    EXPECT_FALSE(Doc->IsParaSectionHidden(1));
    EXPECT_TRUE(Doc->IsParaSectionHidden(5));
    EXPECT_FALSE(Doc->IsParaSectionHidden(3));

    int first = -1;
    int last = -1;
    // Expanding stops at the shown items: 3 does not take in the hidden 4, and 2 does not reach
    // back to the hidden 1.
    Doc->ExpandToParaEx(3, 3, first, last);
    EXPECT_EQ(std::pair(first, last), std::pair(3, 3));
    Doc->ExpandToParaEx(2, 2, first, last);
    EXPECT_EQ(std::pair(first, last), std::pair(2, 2));

    // With hidden text shown, everything counts as it is stored.
    Doc->Options.Include(qxoShowHiddenText);
    EXPECT_FALSE(Doc->IsParaStartEx(2));
    EXPECT_EQ(Doc->GetFirstParaItemEx(2), 1);
    EXPECT_FALSE(Doc->IsLastParaItemEx(3));
    EXPECT_EQ(Doc->GetLastNonHiddenItemNo(), 5);
}

TEST_F(Format, ContinuingItemsTakeTheParagraphCarriedFromBefore)
{
    Text(u"a", true, 1);
    const int b = Text(u"b", false, 1);
    // "b" starts nothing, so it takes the paragraph given as the second argument.
    EXPECT_EQ(Doc->GetItemParaEx2(b, 1), 1);
    EXPECT_EQ(Doc->GetItemParaEx(b), 1);
}

// The line is put together by hand. A piece rising 14 above the baseline, where 8 was the most so
// far, needs 6 more: the baseline goes from 12 to 18 and the record's top from 4 to 10.
TEST_F(Format, ATallerPieceLowersTheLineUnlessItsHeightIsExact)
{
    Text(u"a", true, 0);
    auto dli = fw::Make<TQXDrawLineInfo>(0.f, 4.f, 10.f, 10.f, 0, true);
    Doc->DrawItems.Add(std::move(dli));
    TQXFormatParams params;
    params.LastDrawItem = 1;
    params.baseline = 12;
    params.prevabove = 8;
    ShownDocument::TQXFormatLineState state;
    state.Params = &params;
    state.Para = Doc->Style->ParaStyles()->Items(0);
    Doc->AdjustLineHeight(state, 14);
    EXPECT_FLOAT_EQ(params.baseline, 18);
    EXPECT_FLOAT_EQ(params.prevabove, 14);
    EXPECT_FLOAT_EQ(Doc->DrawItems[0]->Top, 10);

    // The state points at the document's own style, so the change reaches it directly. A piece of
    // 20 would lower the line by another 6, but an exact line height leaves everything in place.
    state.Para->LineSpacingType = qxlsLineHeightExact;
    Doc->AdjustLineHeight(state, 20);
    EXPECT_FLOAT_EQ(params.baseline, 18);
    EXPECT_FLOAT_EQ(Doc->DrawItems[0]->Top, 10);
}

} // namespace
} // namespace folian
