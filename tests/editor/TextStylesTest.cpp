// Text styles applied to the selection: partly selected items are split, equal neighbours joined, the
// selection put back in its own direction; protected styles and end items that the selection only touches
// keep their styles; without a selection only the current style changes.

#include "EditingFixture.h"
#include "EditorFixture.h"
#include "support/DocBuilder.h"
#include "support/EditCase.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace folian::testing {
namespace {

/// Text styles: 1 bold, 2 style-protected, 3 split-protected, 4 italic.
class TextStylesTest : public EditorTest {
protected:
    TextStylesTest()
    {
        Editor->SetBounds(0, 0, 400, 300);
        Editor->SetStyle(Style.get());
        auto* texts = Style->TextStyles();
        while (texts->Count() < 5)
            texts->Add();
        for (int i = 1; i < texts->Count(); ++i)
            texts->Items(i)->Jump = false;
        texts->Items(1)->Style = {fw::fsBold};
        texts->Items(2)->Protection = {qxprStyleProtect};
        texts->Items(3)->Protection = {qxprStyleSplitProtect};
        texts->Items(4)->Style = {fw::fsItalic};
    }

    /// The selection as item positions in its own direction.
    std::array<int, 4> Selection()
    {
        std::array<int, 4> s{};
        Data().GetSelectionBoundsEx(s[0], s[1], s[2], s[3], false);
        return s;
    }
};

TEST_F(TextStylesTest, SelectedCharactersTakeTheStyleAndOnlyThey)
{
    constexpr EditCase cases[] = {
        {.before = u"ab[cd]ef", .after = u"ab<1>cd|·ef"}, // a middle word: three items, one undo step
        {.before = u"[abc]", .after = u"<1>abc|"},
        {.before = u"[ab]cd", .after = u"<1>ab|·cd"},
        {.before = u"ab[cd]", .after = u"ab<1>cd|"},
        {.before = u"a[b\ncd\ne]f", .after = u"a<1>b\n<1>cd\n<1>e|·f"},
        {.before = u"<1>ab<0>[cd]", .after = u"<1>abcd|"}, // joined with the neighbour of that style
        {.before = u"[ab]<1>cd", .after = u"<1>ab|cd"},
        {.before = u"<1>a<0>[bc]<1>d", .after = u"<1>abc|d"},
        {.before = u"[a<2>b·c]", .after = u"<1>a<2>b<1>c|"}, // style-protected text keeps its style
        {.before = u"a[<3>bc]<0>d", .after = u"a<1>bc|·d"}, // split-protected: converted whole
        {.before = u"<3>a[b]c", .after = u"<1>ab|c"},
        {.before = u"a[b<3>]cd", .after = u"a<1>b|<3>cd"}, // an end item only touched keeps its style
        {.before = u"<3>ab[<0>c]d", .after = u"<3>ab<1>c|·d"},
        {.before = u"a[b\n]c", .after = u"a<1>b\n|c"},
        {.before = u"@ab[cd]ef", .after = u"@ab<1>cd|·ef"}, // the checkpoint stays at the start
        {.before = u"@[ab]cd", .after = u"@<1>ab|·cd"},
    };
    for (const EditCase& c : cases)
        ExpectEdit(*Editor, c, [&](TQXEditQXData&) { Editor->ApplyTextStyle(1); });
}

// Undo lays out again the line where hidden text shows again, which began with a picture while it was hidden.
TEST_F(EditingTest, HiddenTextShowsAgainOnItsLine)
{
    Style->TextStyles()->Add()->Options = {qxteoHidden};
    const EditCase cases[] = {
        {u"#[ab\n#]", u"#<6>ab\n#|"},
        {u"#[ab<3>cd\nef\r#gh\n@ij]", u"#<6>abcd\n<6>ef\r#|<6>gh\n@<6>ij"},
        // Hidden all, the text gets a line to type in, which undo takes away again.
        {u"[ab]", u"<6>ab\n|"},
        {u"<6>ab\n[cd]", u"<6>ab\n<6>cd\n|"},
    };
    for (const auto& c : cases)
        ExpectEdit(*Editor, c, [&](TQXEditQXData&) { Editor->ApplyTextStyle(6); });
}

// An empty paragraph made hidden sends the caret on to the next one, whose style becomes the current
// paragraph style, so that what is put in there keeps that paragraph one style.
TEST_F(EditingTest, TheCaretThatHiddenTextSendsOnTakesItsParagraphsStyle)
{
    Style->TextStyles()->Add()->Options = {qxteoHidden};
    const EditCase cases[] = {
        {u"ab\n{2}|\ncd", u"ab\n{2}<6>\nx\ny|cd"},
        {u"ab\n{2}|\n{3}cd", u"ab\n{2}<6>\n{3}x\n{3}y|cd"},
    };
    for (const auto& c : cases) {
        LoadEditText(*Editor, c.before);
        Editor->SetFocus();
        Editor->ApplyTextStyle(6);
        EXPECT_EQ(Editor->GetCurParaStyleNo(), Data().GetItemPara(Data().GetCurItemNo()));
        Editor->ApplyTextStyle(0);
        Editor->InsertText(u"x\ny", false);
        EXPECT_EQ(EditText(*Editor), c.after);
        const int last = Data().GetItemCount() - 1;
        EXPECT_EQ(Data().GetItemPara(last - 1), Data().GetItemPara(last)) << ::testing::PrintToString(Describe(Data()));
    }
}

TEST_F(TextStylesTest, ABackwardSelectionStaysBackwardOnTheConvertedCharacters)
{
    LoadEditText(*Editor, u"ab]cd[ef");
    ASSERT_TRUE(Editor->ApplyTextStyle(1));
    EXPECT_EQ(EditText(*Editor), u"ab|<1>cd·ef") << "the caret at the selection's end";
    EXPECT_EQ(Selection(), (std::array<int, 4>{1, 3, 0, 3}));

    // Joined into its neighbour, the selection still covers exactly the converted characters.
    LoadEditText(*Editor, u"<1>ab<0>]cd[ef");
    ASSERT_TRUE(Editor->ApplyTextStyle(1));
    EXPECT_EQ(EditText(*Editor), u"<1>ab|cd·ef");
    EXPECT_EQ(Selection(), (std::array<int, 4>{0, 5, 0, 3}));
}

TEST_F(TextStylesTest, ANonTextEndItemThatTheSelectionOnlyTouchesIsLeftAlone)
{
    for (const int endOffs : {0, 1}) {
        Editor->Clear();
        Editor->AddNL(u"ab", 0, 0);
        Editor->AddTab(4, -1);
        Editor->Format();
        Editor->SetSelectionBounds(0, 2, 1, endOffs);
        EXPECT_TRUE(Editor->ApplyTextStyle(1));
        ASSERT_EQ(Data().GetItemCount(), 3);
        EXPECT_EQ(Data().GetItem(1)->StyleNo, 1);
        EXPECT_EQ(Data().GetItem(2)->GetAssociatedTextStyleNo(), endOffs == 0 ? 4 : 1)
            << "a tab follows only when it is selected";
    }
}

TEST_F(TextStylesTest, WithoutASelectionTheCurrentStyleChangesAndAnEmptyItemTakesIt)
{
    ExpectEdit(*Editor, {.before = u"ab|cd", .after = u"ab|cd"},
        [&](TQXEditQXData&) { EXPECT_FALSE(Editor->ApplyTextStyle(1)); });
    EXPECT_EQ(Editor->GetActualCurTextStyleNo(), 1) << "the next typed text takes it";

    ExpectEdit(*Editor, {.before = u"a\n|", .after = u"a\n<1>|"}, [&](TQXEditQXData&) {
        EXPECT_TRUE(Editor->ApplyTextStyle(1));
        EXPECT_EQ(Editor->GetActualCurTextStyleNo(), 1);
    });
}

// The style chosen at the caret goes to the text typed next, capitals typed with Shift included.
TEST_F(TextStylesTest, TypedTextTakesTheStyleChosenAtTheCaret)
{
    Editor->SetFocus();
    LoadEditText(*Editor, u"ab|");
    Editor->ApplyTextStyle(1);
    Driver.Type(u"Xy");
    Editor->ApplyTextStyle(4);
    Driver.Type(u"Z");
    EXPECT_EQ(EditText(*Editor), u"ab<1>Xy<4>Z|");
    // Shift with the caret keys still selects.
    Driver.Press(fw::vk::Left, {fw::ssShift});
    EXPECT_EQ(Data().GetSelTextW(false), u"Z");
}

TEST_F(TextStylesTest, ASelectionThatAlreadyHasTheStyleIsLeftAsItIs)
{
    LoadEditText(*Editor, u"<1>a[bc]d");
    const auto before = Describe(Data());
    const int drawItems = Data().DrawItems.Count();
    EXPECT_FALSE(Editor->ApplyTextStyle(1));
    EXPECT_EQ(Describe(Data()), before);
    EXPECT_EQ(Data().UndoList->Count(), 0);
    EXPECT_EQ(Data().DrawItems.Count(), drawItems);
    EXPECT_EQ(Selection(), (std::array<int, 4>{0, 2, 0, 4}));
}

TEST_F(TextStylesTest, ClearingTagsTakesThemOnlyFromConvertedItems)
{
    for (const bool clear : {false, true}) {
        Editor->SetEditorOptions(clear ? TQXEditorOptions{qxoClearTagOnStyleApp} : TQXEditorOptions{});
        LoadEditText(*Editor, u"ab[cd]ef");
        Data().GetItem(0)->Tag = u"t";
        ASSERT_TRUE(Editor->ApplyTextStyle(1));
        ASSERT_EQ(Data().GetItemCount(), 3);
        EXPECT_EQ(Data().GetItem(0)->Tag, u"t");
        EXPECT_EQ(Data().GetItem(1)->Tag, clear ? u"" : u"t");
        EXPECT_EQ(Data().GetItem(2)->Tag, u"t");
    }
}

TEST_F(TextStylesTest, RefusedWhereTheDocumentMayNotChange)
{
    bool changing = false;
    Editor->OnChanging = [&](fw::TObject*, bool& canEdit) {
        changing = true;
        canEdit = false;
    };
    Editor->OnStyleConversion = [](fw::TObject*, int, int userData, bool, int& newStyleNo) { newStyleNo = userData; };
    // An empty item at the caret would take the style at once, so the editor is asked first.
    ExpectEdit(*Editor, {.before = u"a\n|", .after = u"a\n|"}, [&](TQXEditQXData&) {
        EXPECT_FALSE(Editor->ApplyStyleConversion(1, false));
        EXPECT_FALSE(Editor->ApplyTextStyle(1));
    });
    EXPECT_TRUE(changing);
    EXPECT_EQ(Editor->GetActualCurTextStyleNo(), 0);

    // Inside a word only the current style changes: nothing to ask.
    changing = false;
    LoadEditText(*Editor, u"ab|cd");
    EXPECT_FALSE(Editor->ApplyStyleConversion(4, false));
    EXPECT_FALSE(changing);
    EXPECT_EQ(Editor->GetActualCurTextStyleNo(), 4);

    Editor->OnChanging = nullptr;
    LoadEditText(*Editor, u"[ab]");
    const auto before = Describe(Data());
    EXPECT_FALSE(Editor->ApplyTextStyle(-1)) << "not a text style";
    EXPECT_FALSE(Editor->ApplyTextStyle(Style->TextStyles()->Count()));
    EXPECT_EQ(Describe(Data()), before);
    EXPECT_EQ(Data().UndoList->Count(), 0);
}

TEST_F(TextStylesTest, ParagraphStylesByNumberAreOneStepOrNone)
{
    while (Style->ParaStyles()->Count() < 2)
        Style->ParaStyles()->Add();
    ExpectEdit(*Editor, {.before = u"ab|\nc", .after = u"{1}ab|\nc"},
        [&](TQXEditQXData&) { EXPECT_TRUE(Editor->ApplyParaStyle(1)); });
    ExpectEdit(*Editor, {.before = u"ab|\nc", .after = u"ab|\nc"}, [&](TQXEditQXData&) {
        EXPECT_FALSE(Editor->ApplyParaStyle(0)) << "the style it has";
        EXPECT_FALSE(Editor->ApplyParaStyle(-1));
        EXPECT_FALSE(Editor->ApplyParaStyle(Style->ParaStyles()->Count()));
    });
}

TEST_F(TextStylesTest, AHostConversionIsAskedPerStyleAndItsBadAnswersIgnored)
{
    std::vector<int> asked;
    Editor->OnStyleConversion = [&](fw::TObject*, int styleNo, int userData, bool appliedToText, int& newStyleNo) {
        if (appliedToText)
            asked.push_back(styleNo);
        newStyleNo = styleNo == 4 ? 99 : userData;
    };
    ExpectEdit(*Editor, {.before = u"a[b<4>c·d]e", .after = u"a<1>b<4>c<1>d|·e"},
        [&](TQXEditQXData&) { EXPECT_TRUE(Editor->ApplyStyleConversion(1, false)); });
    EXPECT_EQ(asked, (std::vector<int>{0, 4, 0}));
}

} // namespace
} // namespace folian::testing
