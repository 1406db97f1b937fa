// Typing at the caret: into the caret's item, into the next item of its style, or as a new item; the
// typing record and its undo; the code and character toggle's reading of the text before the caret.

#include "EditingFixture.h"

#include <gtest/gtest.h>

namespace folian::testing {
namespace {

class TypingTest : public EditingTest {
protected:
    void Type(TQXEditQXData& data, std::u16string_view text)
    {
        for (char16_t c : text)
            data.InsertTextTyping(TQXUnicodeString(1, c));
    }
};

TEST_F(TypingTest, CharactersGoIntoTheItemOfTheCurrentStyle)
{
    const EditCase cases[] = {
        {u"ab|cd", u"abx|cd"},
        {u"|", u"x|"},
        {u"ab\n|", u"ab\nx|"},
        // At the end of an item of another style, the next item of the current style takes the text.
        {u"<3>ab|<0>cd", u"<3>ab·x|cd"},
        // After a picture, the text that follows it on the line takes the character.
        {u"ab#|cd", u"ab#x|cd"},
        // Inside a modify-protected item nothing goes in; at its end a new item is made next to it.
        {u"<1>ab|cd", u"<1>ab|cd"},
    };
    for (const auto& c : cases)
        ExpectEdit(*Editor, c, [&](TQXEditQXData& d) {
            d.SetCurTextStyleNo(0);
            Type(d, u"x");
        });
    ExpectEdit(*Editor, {u"<1>ab|", u"<1>ab·x|"}, [&](TQXEditQXData& d) {
        d.SetCurTextStyleNo(0);
        Type(d, u"x");
    });
    // After a full-width item the text that continues its paragraph, on the screen line below, takes it.
    ExpectEdit(*Editor, {u"a\n=|\u00B7<4>\nb", u"a\n=<4>x|\nb"}, [&](TQXEditQXData& d) {
        d.SetCurTextStyleNo(4);
        Type(d, u"x");
    });
    // A read-only paragraph refuses.
    ExpectEdit(*Editor, {u"{1}ab|", u"{1}ab|"}, [&](TQXEditQXData& d) { Type(d, u"x"); });
    // An empty paragraph takes the current paragraph style with its first character, and gives it back on undo.
    ExpectEdit(*Editor, {u"{2}ab\n{2}|", u"{2}ab\n{3}x|"}, [&](TQXEditQXData& d) {
        d.SetCurParaStyleNo(3);
        Type(d, u"x");
    });
}

// Text typed on an empty line of a longer paragraph is in that paragraph's style, whether it goes into the empty
// item or replaces it; the current paragraph style may still be that of the paragraph below, whose text went
// hidden and so sent the caret up. An empty paragraph of its own still takes the current style.
TEST_F(TypingTest, TextOnAnEmptyLineTakesItsParagraphsStyle)
{
    Style->TextStyles()->Add()->Options = {qxteoHidden};
    for (const bool intoTheEmptyItem : {false, true}) {
        SCOPED_TRACE(intoTheEmptyItem);
        LoadEditText(*Editor, u"{2}ab\r{2}\n{1}[cd]");
        Editor->ApplyTextStyle(6);
        ASSERT_EQ(Data().GetCurItemNo(), 1);
        if (intoTheEmptyItem)
            Editor->ApplyTextStyle(3);
        Type(Data(), u"x");
        ASSERT_EQ(Data().GetItemTextW(1), u"x");
        EXPECT_EQ(Data().GetItem(1)->ParaNo, 2);
    }
    LoadEditText(*Editor, u"{2}ab\n{2}|");
    Data().SetCurParaStyleNo(3);
    Type(Data(), u"x");
    EXPECT_EQ(EditText(*Editor), u"{2}ab\n{3}x|");
}

TEST_F(TypingTest, KeystrokesInOneItemShareOneStepAndUndoOneByOne)
{
    LoadEditText(*Editor, u"|");
    TQXEditQXData& data = *Editor->EditData();
    Type(data, u"ab");
    EXPECT_EQ(EditText(*Editor), u"ab|");
    ASSERT_EQ(data.UndoList->Count(), 1);
    Editor->Undo();
    EXPECT_EQ(EditText(*Editor), u"a|");
    Editor->Undo();
    EXPECT_EQ(EditText(*Editor), u"|");
    Editor->Redo();
    EXPECT_EQ(EditText(*Editor), u"a|");
    Editor->Redo();
    EXPECT_EQ(EditText(*Editor), u"ab|");
}

TEST_F(TypingTest, ASurrogatePairIsAStepOfItsOwn)
{
    LoadEditText(*Editor, u"a|");
    TQXEditQXData& data = *Editor->EditData();
    Type(data, u"b");
    data.InsertTextTyping(u"\U0001F600");
    EXPECT_EQ(EditText(*Editor), u"ab\U0001F600|");
    EXPECT_EQ(data.UndoList->Count(), 2);
    Editor->Undo();
    EXPECT_EQ(EditText(*Editor), u"ab|");
}

TEST_F(TypingTest, TextRewrittenByTheModifyingHookUndoesWhole)
{
    LoadEditText(*Editor, u"ab|");
    TQXEditQXData& data = *Editor->EditData();
    Editor->OnItemAction
        = [](fw::TObject*, TQXItemAction action, TCustomQXItemInfo*, TQXUnicodeString& text, TCustomQXData*) {
              if (action == qxiaTextModifying)
                  for (auto& c : text)
                      if (c >= u'a' && c <= u'z')
                          c = static_cast<char16_t>(c - u'a' + u'A');
          };
    Type(data, u"c");
    EXPECT_EQ(data.GetItemTextW(0), u"ABC");
    Editor->Undo();
    EXPECT_EQ(data.GetItemTextW(0), u"ab");
}

TEST_F(TypingTest, TheCodeOrCharacterBeforeTheCaret)
{
    struct Case {
        const char16_t* text;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"x41|", u"41"},
        {u" A|", u"A"},
        {u"1234567|", u"234567"},
        {u"a\U0001F600|", u"\U0001F600"},
        {u"é|", u"é"},
        {u"|ab", u""},
        // At the start of an item that continues its line, the text before is the previous item's.
        {u"x41<3>|cd", u"41"},
        {u"#|", u""},
    };
    for (const auto& c : cases) {
        LoadEditText(*Editor, c.text);
        TQXUnicodeString result;
        int itemNo = -1;
        int offs = -1;
        Editor->EditData()->GetCurrentHexNumberOrChar(result, itemNo, offs, 6);
        EXPECT_EQ(result, c.expected) << std::string(c.text, c.text + 1);
    }
}

} // namespace
} // namespace folian::testing
