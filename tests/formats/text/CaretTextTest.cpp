// The text of a viewer and of what stands at an editor's caret, as the spelling and chat dialogs take it.

#include "formats/text/fmxQXGetText.h"
#include "formats/text/fmxQXGetTextW.h"

#include "editor/EditorFixture.h"
#include "editor/fmxQXEditQXData.h"

#include <gtest/gtest.h>

namespace folian::testing {
namespace {

class CaretText : public EditorTest {
protected:
    void Paras(std::initializer_list<const char16_t*> paragraphs, float width = 400, float height = 400)
    {
        Editor->SetBounds(0, 0, width, height);
        Load(paragraphs);
    }
    void PutCaret(int itemNo, int offs) { Data().SetSelectionBounds(itemNo, offs, itemNo, offs); }
};

TEST_F(CaretText, WordIsTheRunOfNonDelimitersInTheCaretItem)
{
    Paras({u"ab cd", u"x  y", u"\t\u00E9t\u00E9,"});
    struct Case {
        int itemNo, offs;
        const char16_t* word;
    };
    const Case cases[] = {
        {0, 3, u"ab"}, // right after the b
        {0, 4, u"cd"}, // right before the c
        {0, 1, u"ab"}, // at the start of the item
        {0, 6, u"cd"}, // at its end
        {1, 3, u""}, // between two blanks
        {2, 2, u"\u00E9t\u00E9"}, // after a tab, which is a delimiter too
        {2, 6, u""}, // after the closing comma
    };
    for (const auto& c : cases) {
        PutCaret(c.itemNo, c.offs);
        EXPECT_EQ(GetCurrentWord(Editor), c.word) << c.itemNo << ":" << c.offs;
    }
}

TEST_F(CaretText, CharIsTheOneBeforeTheCaret)
{
    Editor->SetStyle(Style.get());
    Editor->AddNL(u"ab", 0, 0);
    Editor->Add(u"c\U0001F600", 0);
    Editor->AddNL(u"xy", 0, 0);
    Editor->Format();
    struct Case {
        int itemNo, offs;
        const char16_t* ch;
    };
    const Case cases[] = {
        {0, 3, u"b"}, // after the b
        {0, 1, u"a"}, // at the start of a line: the first character
        {1, 1, u"b"}, // at the start of an item that continues the line: the item before's last
        {1, 4, u"\U0001F600"}, // a surrogate pair is one character
        {2, 1, u"x"}, // the first item of a paragraph does not look back
    };
    for (const auto& c : cases) {
        PutCaret(c.itemNo, c.offs);
        EXPECT_EQ(GetCurrentChar(Editor), c.ch) << c.itemNo << ":" << c.offs;
    }
}

TEST_F(CaretText, LineIsOneScreenLineOfAWrappedParagraph)
{
    const std::u16string text = u"one two three four five six seven eight nine ten eleven twelve";
    Paras({text.c_str()}, 120);
    ASSERT_GT(Data().DrawItems.Count(), 2);

    std::u16string joined;
    for (int d = 0; d < Data().DrawItems.Count(); ++d) {
        if (!Data().DrawItems[d]->FromNewLine)
            continue;
        int itemNo = 0, offs = 0;
        Data().DrawItem2Item(d, Data().GetOffsBeforeDrawItem(d) + 1, itemNo, offs);
        PutCaret(itemNo, offs);
        std::u16string line = GetCurrentLineText(Editor);
        EXPECT_FALSE(line.empty());
        EXPECT_LT(line.size(), text.size());
        EXPECT_EQ(line.find(u'\r'), std::u16string::npos);
        joined += (joined.empty() ? u"" : u" ") + line;
    }
    // The lines together are the paragraph, but for the blanks at which it wraps.
    EXPECT_EQ(joined, text);
}

TEST_F(CaretText, ParagraphsAndSectionsOfTheSelection)
{
    Editor->SetStyle(Style.get());
    Editor->AddNL(u"ab", 0, 0);
    Editor->AddNL(u"cd", 0, -1);
    Editor->AddNL(u"ef", 0, 0);
    Data().GetItem(1)->SetBR(true); // a line break in the paragraph
    Editor->AddNL(u"gh", 0, 0);
    Editor->Format();
    PutCaret(1, 2);
    EXPECT_EQ(GetCurrentParaText(Editor), u"ab\r\ncd");
    EXPECT_EQ(GetCurrentParaSectionText(Editor), u"cd");
    Data().SetSelectionBounds(3, 2, 1, 1); // backwards, over a paragraph
    EXPECT_EQ(GetCurrentParaText(Editor), u"ab\r\ncd\r\nef\r\ngh");
    EXPECT_EQ(GetCurrentParaSectionText(Editor), u"cd\r\nef\r\ngh");
    EXPECT_EQ(GetAllText(Editor), u"ab\r\ncd\r\nef\r\ngh");
}

TEST_F(CaretText, VisibleTextIsOnlyTheVisibleItems)
{
    Editor->SetBounds(0, 0, 300, 60);
    Editor->SetStyle(Style.get());
    for (int i = 0; i < 40; ++i)
        Editor->AddNL(u"line " + std::u16string(1, char16_t(u'A' + i % 26)), 0, 0);
    Editor->Format();
    std::u16string all = GetAllText(Editor);
    std::u16string top = GetVisibleText(Editor);
    ASSERT_FALSE(top.empty());
    EXPECT_LT(top.size(), all.size() / 4);
    EXPECT_EQ(all.substr(0, top.size()), top);

    Editor->QXData()->ScrollTo(Editor->QXData()->DocumentHeight / 2, false);
    int first = Editor->GetFirstItemVisible();
    ASSERT_GT(first, 0);
    std::u16string middle = GetVisibleText(Editor);
    EXPECT_EQ(middle.substr(0, 6), Editor->GetItemTextW(first));
    EXPECT_NE(all.find(middle), std::u16string::npos);
}

TEST_F(CaretText, EightBitFormsMarkWhatTheCodePageLacks)
{
    Paras({u"\u00E9\u4E2D x"});
    PutCaret(0, 2);
    EXPECT_EQ(ansi::GetCurrentWord(Editor, 1252), "\xE9?");
    EXPECT_EQ(ansi::GetCurrentChar(Editor, 1252), "\xE9");
    EXPECT_EQ(ansi::GetCurrentLineText(Editor, 1252), "\xE9? x");
    EXPECT_EQ(ansi::GetCurrentParaText(Editor, 1252), "\xE9? x");
    EXPECT_EQ(ansi::GetCurrentParaSectionText(Editor, 1252), "\xE9? x");
    EXPECT_EQ(ansi::GetAllText(Editor, 1252), "\xE9? x");
    EXPECT_EQ(ansi::GetVisibleText(Editor, 1252), "\xE9? x");
}

} // namespace
} // namespace folian::testing
