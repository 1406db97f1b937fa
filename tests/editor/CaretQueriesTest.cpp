// Questions answered at the caret: the current item and offset, the selection of a bare caret, the single
// selected item, the current word, the search start, and where the caret stands in its line and paragraph.

#include "CaretFixture.h"

#include <gtest/gtest.h>

namespace folian::testing {
namespace {

TEST_F(CaretTest, NoCaretAnswersMinusOne)
{
    // No style sheet: nothing is formatted and the document gets no line to type in.
    auto& data = Data();
    EXPECT_EQ(data.GetCurItemNo(), -1);
    EXPECT_EQ(data.GetOffsetInCurItem(), -1);
    int startNo = 0, endNo = 0, startOffs = 0, endOffs = 0;
    data.GetSelBounds(startNo, endNo, startOffs, endOffs, true);
    EXPECT_EQ(startNo, -1);
    EXPECT_EQ(startOffs, -1);
    EXPECT_EQ(data.GetOneSelectedItemNo(), -1);
}

TEST_F(CaretTest, BareCaretIsACollapsedSelection)
{
    LoadParas({u"abc", u"def"});
    PutCaret(1, 2);
    Data().Deselect(nullptr, false);
    EXPECT_EQ(Caret(), (Position{1, 2}));
    EXPECT_EQ(Selection(), (std::pair{Position{1, 2}, Position{1, 2}}));
    int dINo = -1, dIOffs = 0;
    Data().GetSelStart(dINo, dIOffs);
    EXPECT_EQ(dINo, 1);
    EXPECT_EQ(dIOffs, 2);
}

TEST_F(CaretTest, OneSelectedItemIsTheOneCoveredWhole)
{
    Editor->SetStyle(Style.get());
    Editor->AddNL(u"ab", 0, 0);
    Editor->AddTab(0, -1);
    Editor->Add(u"cd", 0);
    Editor->Format();
    ASSERT_EQ(Data().GetItemCount(), 3);
    struct Case {
        Position start, end;
        int expected;
    };
    const Case cases[] = {
        {{0, 3}, {2, 1}, 1}, // from the end of the text before to the start of the text after
        {{1, 0}, {1, 1}, 1}, {{0, 2}, {2, 1}, -1}, // a character of "ab" too
        {{1, 0}, {2, 2}, -1}, {{0, 1}, {0, 3}, 0}, {{2, 1}, {0, 3}, 1}, // backwards
    };
    for (const auto& c : cases) {
        Data().SetSelectionBounds(c.start.first, c.start.second, c.end.first, c.end.second);
        EXPECT_EQ(Data().GetOneSelectedItemNo(), c.expected)
            << c.start.first << ":" << c.start.second << " - " << c.end.first << ":" << c.end.second;
    }
    PutCaret(1, 1);
    EXPECT_EQ(Data().GetOneSelectedItemNo(), -1);

    // An item with a selection of its own (selected table cells) is the current item, wherever the caret is.
    PutCaret(0, 2);
    Data().SetPartialSelectedItem(Data().GetItem(1));
    EXPECT_EQ(Caret(), (Position{1, 1}));
    Data().SetPartialSelectedItem(nullptr);
    EXPECT_EQ(Caret(), (Position{0, 2}));
}

TEST_F(CaretTest, CurrentWordIsTheWordAroundTheCaret)
{
    LoadParas({u"alpha beta, gamma", u"delta"});
    struct Case {
        Position caret;
        const char16_t* word;
    };
    const Case cases[] = {
        {{0, 6}, u"alpha"}, // right after a word, before a space
        {{0, 1}, u"alpha"}, // at the start of the item
        {{0, 8}, u"beta"},
        {{0, 11}, u"beta"},
        {{0, 12}, u""}, // between the comma and the space
        {{0, 18}, u"gamma"},
        {{1, 1}, u"delta"},
    };
    for (const auto& c : cases) {
        PutCaret(c.caret.first, c.caret.second);
        EXPECT_EQ(Data().GetCurrentWord(), c.word) << c.caret.first << ":" << c.caret.second;
    }
    PutCaret(0, 9);
    Data().SelectCurrentWord();
    EXPECT_EQ(Selection(), (std::pair{Position{0, 7}, Position{0, 11}}));
}

TEST_F(CaretTest, SearchStartsAtTheCaret)
{
    LoadParas({u"abc", u"def"});
    struct Case {
        Position caret;
        bool down;
        Position start;
    };
    const Case cases[] = {
        {{0, 2}, true, {0, 2}},
        {{0, 4}, true, {1, 1}}, // from an item's end down: the next item's start
        {{1, 4}, true, {2, 4}}, // at the document's end: past the last item
        {{1, 1}, false, {0, 4}},
        {{0, 1}, false, {-1, 1}},
    };
    for (const auto& c : cases) {
        PutCaret(c.caret.first, c.caret.second);
        int itemNo = 0, offs = 0;
        Data().SrchStart(c.down, false, false, false, itemNo, offs);
        EXPECT_EQ((Position{itemNo, offs}), c.start) << c.caret.first << ":" << c.caret.second << " down " << c.down;
    }
}

TEST_F(CaretTest, CaretKnowsItsPlaceInLineAndParagraph)
{
    LoadParas({u"abc", u"def"});
    auto& data = Data();
    struct Case {
        Position caret;
        bool paraStart, paraEnd, lineStart, lineEnd, lastLine;
    };
    const Case cases[] = {
        {{0, 1}, true, false, true, false, false},
        {{0, 2}, false, false, false, false, false},
        {{0, 4}, false, true, false, true, false},
        {{1, 1}, true, false, true, false, true},
        {{1, 4}, false, true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.caret.first << ":" << c.caret.second);
        PutCaret(c.caret.first, c.caret.second);
        EXPECT_EQ(data.CaretAtTheBeginningOfParaSectionEx(true, false), c.paraStart);
        EXPECT_EQ(data.CaretAtTheEndOfParaSectionEx(true), c.paraEnd);
        EXPECT_EQ(data.CaretAtTheBeginningOfLine(), c.lineStart);
        EXPECT_EQ(data.CaretAtTheEndOfLine(), c.lineEnd);
        EXPECT_EQ(data.CaretInTheLastLine(), c.lastLine);
    }
}

TEST_F(CaretTest, EmptyItemCountsAsParagraphStartWhenAllowed)
{
    LoadParas({u"abc", u""});
    PutCaret(1, 1);
    auto& data = Data();
    EXPECT_TRUE(data.CaretAtTheBeginningOfParaSectionEx(true, true));
    EXPECT_TRUE(data.CaretAtTheEndOfParaSectionEx(true));
}

TEST_F(CaretTest, RememberedXIsKeptAndForgotten)
{
    LoadParas({u"abc"});
    auto& data = Data();
    EXPECT_EQ(data.GetUpDownMovingX(), QXUpDownMovingXNone);
    data.SetUpDownMovingX(42);
    EXPECT_EQ(data.GetUpDownMovingX(), 42);
    data.ResetUpDownMovingX();
    EXPECT_EQ(data.GetUpDownMovingX(), QXUpDownMovingXNone);
}

} // namespace
} // namespace folian::testing
