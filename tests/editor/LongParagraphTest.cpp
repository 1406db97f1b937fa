// Keys and inserted text in a paragraph of many lines: the partial format after a typed character, a Backspace
// or text inserted at the caret lays out only the lines around the edit and keeps the rest, which must come out
// as a full format would lay it out, also where the edit moves a word across lines, changes a line's height or
// leaves the lines below in place.

#include "EditorFixture.h"
#include "editor/fmxQXEditQXData.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "support/EditCase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace folian::testing {
namespace {

class LongParagraphTest : public EditorTest {
protected:
    LongParagraphTest()
    {
        auto* texts = Style->TextStyles();
        while (texts->Count() < 3)
            texts->Add();
        texts->Items(1)->Style = {fw::fsBold};
        texts->Items(2)->SetSize(20);
        Editor->SetBounds(0, 0, 400, 300);
        Editor->SetStyle(Style.get());
        Editor->SetFocus();
    }

    /// Words of varied length with a double space now and then and a word too long for a line.
    static std::u16string Words(int count, std::uint32_t seed)
    {
        static const char16_t* const words[]
            = {u"a", u"to", u"the", u"line", u"words", u"breaks", u"paragraph", u"formatting", u"x"};
        std::u16string text;
        for (int i = 0; i < count; ++i) {
            seed = seed * 1103515245 + 12345;
            text += (seed >> 16) % 23 == 0 ? u"Pneumonoultramicroscopicsilicovolcanoconiosisandmore"
                                           : words[(seed >> 16) % 9];
            text += (seed >> 20) % 13 == 0 ? u"  " : u" ";
        }
        return text;
    }

    /// A paragraph of many lines: a long plain item, a bold one, a large one and another long plain one.
    void LoadLongParagraph(bool last)
    {
        Editor->Clear();
        Editor->AddNL(u"Before the long paragraph.", 0, 0);
        Editor->AddNL(Words(300, 1), 0, 0);
        Editor->AddNL(Words(20, 2), 1, -1);
        Editor->AddNL(u"Large ", 2, -1);
        Editor->AddNL(Words(300, 3), 0, -1);
        if (!last)
            Editor->AddNL(u"After the long paragraph.", 0, 0);
        Editor->Format();
    }
};

TEST_F(LongParagraphTest, KeysAnywhereLayOutAsAFullFormat)
{
    for (const bool last : {false, true}) {
        SCOPED_TRACE(last ? "the paragraph ends the document" : "a paragraph follows");
        LoadLongParagraph(last);
        TQXEditQXData& data = *Editor->EditData();
        std::uint32_t seed = 7;
        for (int step = 0; step < 250; ++step) {
            seed = seed * 1103515245 + 12345;
            const int itemNo = 1 + int((seed >> 8) % 4);
            const int length = int(data.GetItem(itemNo)->ItemText.size());
            const int offs = 1 + int((seed >> 12) % std::uint32_t(length + 1));
            data.SetSelectionBounds(itemNo, offs, itemNo, offs);
            const int action = int((seed >> 24) % 10);
            SCOPED_TRACE("step " + std::to_string(step) + " item " + std::to_string(itemNo) + " offset "
                + std::to_string(offs) + " action " + std::to_string(action));
            if (action < 6)
                Driver.Press(static_cast<std::uint16_t>(u'A' + action));
            else if (action < 8)
                Driver.Press(fw::vk::Space);
            else if (offs > 1)
                Driver.Press(fw::vk::Back);
            ExpectLayoutAsFull(*Editor, "after the key");
            if (HasFailure())
                return;
        }
        Editor->Undo();
        ExpectLayoutAsFull(*Editor, "after undo");
    }
}

// A key that makes the document taller than the view shows the scroll bar, which narrows the view: the lines
// are laid out again for the narrower view, and again for the wider one when a key hides the bar.
TEST_F(LongParagraphTest, AKeyThatShowsOrHidesTheScrollBarLaysOutForTheNewClientWidth)
{
    Editor->SetAutoHide(true);
    Editor->SetBounds(0, 0, 300, 120);
    Editor->Clear();
    Editor->AddNL(u"one", 0, 0);
    Editor->AddNL(u"two words", 0, 0);
    Editor->Format();
    TQXEditQXData& data = *Editor->EditData();
    const float wide = Editor->ClientWidth();
    data.SetSelectionBounds(1, 10, 1, 10);
    for (int i = 0; i < 60; ++i)
        Driver.Type(u" word");
    ASSERT_LT(Editor->ClientWidth(), wide);
    ExpectLayoutAsFull(*Editor, "after the bar was shown");

    data.SetSelectionBounds(1, 10 + 60 * 5, 1, 10 + 60 * 5);
    for (int i = 0; i < 60 * 5 && Editor->ClientWidth() < wide; ++i)
        Driver.Press(fw::vk::Back);
    ASSERT_EQ(Editor->ClientWidth(), wide);
    ExpectLayoutAsFull(*Editor, "after the bar was hidden");
}

TEST_F(LongParagraphTest, TypedTextStaysWhereItWasTyped)
{
    LoadLongParagraph(false);
    TQXEditQXData& data = *Editor->EditData();
    const int middle = int(data.GetItem(1)->ItemText.size()) / 2;
    data.SetSelectionBounds(1, middle, 1, middle);
    const std::u16string before = data.GetItem(1)->ItemText;
    Driver.Type(u"abc");
    Driver.Press(fw::vk::Back);
    EXPECT_EQ(data.GetItem(1)->ItemText,
        before.substr(0, std::size_t(middle - 1)) + u"ab" + before.substr(std::size_t(middle - 1)));
    EXPECT_EQ(data.GetCurItemNo(), 1);
    EXPECT_EQ(data.GetOffsetInCurItem(), middle + 2);
    ExpectLayoutAsFull(*Editor, "after typing");
}

/// Every record of a layout with its coordinates as they are.
std::vector<std::vector<float>> ExactLayout(TQXEditQXData& data)
{
    std::vector<std::vector<float>> records;
    for (int i = 0; i < data.DrawItems.Count(); ++i) {
        const auto* d = data.DrawItems[i];
        records.push_back({float(d->ItemNo), float(d->Offs), float(d->TextLength), d->Left, d->Top, d->Width, d->Height,
            float(d->FromNewLine)});
    }
    return records;
}

TEST_F(LongParagraphTest, InsertedTextLaysOutExactlyAsAFullFormatAndKeepsTheLinesAround)
{
    // Below a tall picture the tops are so large that summing a line's top in another order than a full pass
    // does, or moving a line by a difference of tops, rounds to another value.
    auto* spaced = Style->ParaStyles()->Add();
    spaced->LineSpacingType = qxlsPercent;
    spaced->LineSpacing = 115;
    const int spacedNo = Style->ParaStyles()->Count() - 1;
    TQXEditQXData& data = *Editor->EditData();
    for (const int paraNo : {0, spacedNo}) {
        int records = 0;
        int kept = 0;
        std::uint32_t seed = 11;
        for (int step = 0; step < 60; ++step) {
            if (step % 15 == 0) {
                Editor->Clear();
                fw::TBitmap bitmap(8, 8);
                Editor->AddPicture(u"tall", fw::Make<TQXRasterGraphicFM>(bitmap), 0, qxvaBaseline, {}, 8, 40000);
                Editor->AddNL(u"Before ", 0, spacedNo);
                Editor->AddNL(u"Large", 2, -1);
                Editor->AddNL(Words(40, 5), 0, -1);
                Editor->AddNL(Words(600, std::uint32_t(step)), 0, paraNo);
                Editor->AddNL(u"After the long paragraph.", 0, 0);
                Editor->Format();
            }
            seed = seed * 1103515245 + 12345;
            const int offs = 1 + int((seed >> 8) % std::uint32_t(data.GetItem(4)->ItemText.size() + 1));
            SCOPED_TRACE("paragraph style " + std::to_string(paraNo) + " step " + std::to_string(step) + " offset "
                + std::to_string(offs));
            data.SetSelectionBounds(4, offs, 4, offs);
            // Records that a partial pass keeps still carry this mark; the ones it makes do not.
            for (int i = 0; i < data.DrawItems.Count(); ++i)
                data.DrawItems[i]->DrawOffsY += 1000;
            Editor->InsertText((seed >> 20) % 4 == 0 ? u"xyz " : u"x", false);
            for (int i = 0; i < data.DrawItems.Count(); ++i)
                kept += data.DrawItems[i]->DrawOffsY > 500 ? 1 : 0;
            records += data.DrawItems.Count();
            const auto partial = ExactLayout(data);
            Editor->Format();
            ASSERT_EQ(partial, ExactLayout(data));
        }
        // Each insertion lays out a few lines around it; the paragraph has about ninety.
        EXPECT_GT(kept, records * 9 / 10);
    }
}

} // namespace
} // namespace folian::testing
