// The navigation keys: Home and End, arrows over whole characters, word moves, Up and Down keeping their
// column, page keys, paragraph steps, and Shift extending the selection from its anchor.

#include "CaretFixture.h"

#include <gtest/gtest.h>

namespace folian::testing {
namespace {

TEST_F(CaretTest, HomeEndAndTheDocumentEdges)
{
    LoadParas({u"abc def", u"ghi"});
    PutCaret(0, 3);
    EXPECT_FALSE(Press(Home));
    EXPECT_EQ(Caret(), (Position{0, 1}));
    EXPECT_FALSE(Press(End));
    EXPECT_EQ(Caret(), (Position{0, 8}));
    EXPECT_TRUE(Press(End, false, true));
    EXPECT_EQ(Caret(), (Position{1, 4}));
    EXPECT_TRUE(Press(Home, false, true));
    EXPECT_EQ(Caret(), (Position{0, 1}));
    // Left at the document's start and Right at its end report that the caret cannot go further.
    EXPECT_TRUE(Press(Left));
    EXPECT_EQ(Caret(), (Position{0, 1}));
    PutCaret(1, 4);
    EXPECT_TRUE(Press(Right));
    EXPECT_EQ(Caret(), (Position{1, 4}));
    // Between paragraphs the arrows pass the paragraph end.
    PutCaret(0, 8);
    EXPECT_FALSE(Press(Right));
    EXPECT_EQ(Caret(), (Position{1, 1}));
    EXPECT_FALSE(Press(Left));
    EXPECT_EQ(Caret(), (Position{0, 8}));
}

// "b" with a combining acute and an astral character are one step each.
TEST_F(CaretTest, ArrowsStepOverWholeCharacters)
{
    LoadParas({u"ab\u0301c d\U0001F600e f"});
    PutCaret(0, 1);
    std::vector<int> right;
    while (!Press(Right))
        right.push_back(Caret().second);
    EXPECT_EQ(right, (std::vector<int>{2, 4, 5, 6, 7, 9, 10, 11, 12}));
    std::vector<int> left;
    while (!Press(Left))
        left.push_back(Caret().second);
    EXPECT_EQ(left, (std::vector<int>{11, 10, 9, 7, 6, 5, 4, 2, 1}));
}

// Word moves land on item offsets, so that words made of surrogate pairs and combining marks are not
// overshot.
TEST_F(CaretTest, WordMovesLandOnWordStarts)
{
    struct Case {
        const char16_t* text;
        std::vector<int> right; ///< Offsets after each Ctrl+Right from the start.
        std::vector<int> left; ///< After each Ctrl+Left from the end.
    };
    const Case cases[] = {
        {u"one, two", {4, 6, 9}, {6, 4, 1}},
        {u"ab\u0301c d\U0001F600e f", {6, 11, 12}, {11, 6, 1}},
        {u"\U0001F600\U0001F600 e\u0301\u0301x", {6, 10}, {6, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        if (&c != cases)
            Editor = Form->AddChild(fw::Make<TFolianEdit>());
        LoadParas({c.text});
        PutCaret(0, 1);
        std::vector<int> right;
        while (!Press(Right, false, true))
            right.push_back(Caret().second);
        EXPECT_EQ(right, c.right);
        std::vector<int> left;
        while (!Press(Left, false, true))
            left.push_back(Caret().second);
        EXPECT_EQ(left, c.left);
    }
}

// Down through a short line returns to the first column on the next long line.
TEST_F(CaretTest, UpAndDownKeepTheirColumn)
{
    LoadParas({u"a long line of text", u"ab", u"a long line of text"});
    PutCaret(0, 12);
    EXPECT_FALSE(Press(Down));
    EXPECT_EQ(Caret(), (Position{1, 3}));
    EXPECT_FALSE(Press(Down));
    EXPECT_EQ(Caret(), (Position{2, 12}));
    EXPECT_TRUE(Press(Down));
    EXPECT_EQ(Caret(), (Position{2, 12}));
    EXPECT_FALSE(Press(Up));
    EXPECT_EQ(Caret(), (Position{1, 3}));
    EXPECT_FALSE(Press(Up));
    EXPECT_EQ(Caret(), (Position{0, 12}));
    // In the first line Up only scrolls; with Shift it first selects to the line start.
    EXPECT_TRUE(Press(Up));
    EXPECT_EQ(Caret(), (Position{0, 12}));
    EXPECT_TRUE(Press(Up, true));
    EXPECT_EQ(Selection(), (std::pair{Position{0, 12}, Position{0, 1}}));
}

TEST_F(CaretTest, CtrlUpAndDownGoToParagraphStarts)
{
    LoadParas({u"first paragraph", u"second paragraph", u"third"});
    PutCaret(1, 5);
    Press(Up, false, true);
    EXPECT_EQ(Caret(), (Position{1, 1}));
    Press(Up, false, true);
    EXPECT_EQ(Caret(), (Position{0, 1}));
    Press(Down, false, true);
    EXPECT_EQ(Caret(), (Position{1, 1}));
    Press(Down, false, true);
    EXPECT_EQ(Caret(), (Position{2, 1}));
}

TEST_F(CaretTest, ShiftExtendsAndKeepsABackwardSelection)
{
    LoadParas({u"abcdef"});
    PutCaret(0, 4);
    Press(Left, true);
    Press(Left, true);
    EXPECT_EQ(Selection(), (std::pair{Position{0, 4}, Position{0, 2}}));
    EXPECT_EQ(Caret(), (Position{0, 2}));
    Press(Home, true);
    EXPECT_EQ(Selection(), (std::pair{Position{0, 4}, Position{0, 1}}));
    for (int i = 0; i < 4; ++i)
        Press(Right, true);
    EXPECT_EQ(Selection(), (std::pair{Position{0, 4}, Position{0, 5}}));
    Press(Left, true, true);
    EXPECT_EQ(Selection(), (std::pair{Position{0, 4}, Position{0, 1}}));
    // A move without Shift drops the selection.
    Press(Right);
    EXPECT_EQ(Selection(), (std::pair{Position{0, 2}, Position{0, 2}}));
}

class PageKeysTest : public CaretTest {
protected:
    void LoadLines(int count, float height)
    {
        Editor->SetBounds(0, 0, 400, height);
        Editor->SetStyle(Style.get());
        for (int i = 0; i < count; ++i)
            Editor->AddNL(u"A line of text", 0, 0);
        Editor->Format();
        PutCaret(0, 1);
    }
    /// The caret's line lies at the top of the view.
    bool CaretLineAtTheTop()
    {
        auto& data = Data();
        return std::abs(data.GetTransformedDItemTop(data.CaretDrawItemNo) - data.GetVOffs()) < 1;
    }
};

TEST_F(PageKeysTest, PageKeysMoveByAViewIn400HighView)
{
    LoadLines(100, 400);
    auto& data = Data();
    ASSERT_GT(data.DocumentHeight, 1200);
    Press(PgDown);
    const int afterOne = Caret().first;
    EXPECT_GT(afterOne, 5);
    EXPECT_LT(afterOne, 40);
    EXPECT_TRUE(CaretLineAtTheTop());
    Press(PgDown);
    const int afterTwo = Caret().first;
    EXPECT_GT(afterTwo, afterOne);
    EXPECT_TRUE(CaretLineAtTheTop());
    Press(PgUp);
    EXPECT_LT(Caret().first, afterTwo);
    while (Caret().first > 0)
        Press(PgUp);
    EXPECT_EQ(Caret(), (Position{0, 1}));
    for (int i = 0; i < 20; ++i)
        Press(PgDown);
    EXPECT_EQ(Caret(), (Position{99, 15}));
}

TEST_F(PageKeysTest, PageKeysSelectWithShift)
{
    LoadLines(100, 400);
    Press(PgDown, true);
    const auto [anchor, end] = Selection();
    EXPECT_EQ(anchor, (Position{0, 1}));
    EXPECT_EQ(end, Caret());
    EXPECT_GT(end.first, 0);
}

// At the first and last line Up and Down scroll to the document's ends and report it.
TEST_F(PageKeysTest, UpAndDownAtTheEdgesScroll)
{
    LoadLines(100, 400);
    auto& data = Data();
    data.ScrollTo(300, true);
    ASSERT_GT(data.GetVOffs(), 0);
    EXPECT_TRUE(Press(Up));
    EXPECT_EQ(data.GetVOffs(), 0);
    Press(End, false, true);
    data.ScrollTo(0, true);
    EXPECT_TRUE(Press(Down));
    EXPECT_GT(data.GetVOffs(), data.DocumentHeight - 400 - 20);
    EXPECT_EQ(Caret(), (Position{99, 15}));
}

TEST_F(PageKeysTest, DocumentShorterThanTheViewGoesToItsEnd)
{
    LoadLines(3, 400);
    Press(PgDown);
    EXPECT_EQ(Caret(), (Position{2, 15}));
    Press(PgUp);
    EXPECT_EQ(Caret(), (Position{0, 1}));
}

// A view of no height still steps: the page keys end.
TEST_F(PageKeysTest, ViewWithoutHeightStillMoves)
{
    LoadLines(30, 0);
    Press(PgDown);
    EXPECT_GT(Caret().first, 0);
    Press(PgUp);
    EXPECT_EQ(Caret().first, 0);
}

} // namespace
} // namespace folian::testing
