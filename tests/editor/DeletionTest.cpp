// Deleting the selection: what stays at the start, paragraphs joined, lines emptied, and the refusals of
// protection, read-only paragraphs and the host.

#include "EditingFixture.h"
#include "support/DocBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace folian::testing {
namespace {

class DeletionTest : public EditingTest {
protected:
    /// The selection of `before` may not go: the answer is false, and items and lists stay as they were.
    void ExpectRefused(const char16_t* before)
    {
        SCOPED_TRACE(std::string(before, before + std::char_traits<char16_t>::length(before)));
        LoadEditText(*Editor, before);
        const auto items = Describe(Data());
        EXPECT_FALSE(Data().DeleteSelection_(false));
        EXPECT_EQ(Describe(Data()), items);
        EXPECT_EQ(Data().UndoList->Count(), 0);
        EXPECT_FALSE(Editor->Modified());
    }
};

void DeleteIt(TQXEditQXData& d)
{
    EXPECT_TRUE(d.DeleteSelection_(false));
}

TEST_F(DeletionTest, TheSelectionGoesAndTheRestJoins)
{
    const EditCase cases[] = {
        {u"a[bc]d", u"a|d"},
        {u"a]bc[d", u"a|d"},
        {u"ab[c\nde]f", u"ab|f"},
        {u"ab\n[cd\nef]\ngh", u"ab\n|\ngh"},
        {u"[ab]\ncd", u"|\ncd"},
        {u"ab[#]cd", u"ab|cd"},
        {u"[#]ab", u"|ab"},
        {u"ab[\ncd]", u"ab|"},
        {u"a[b\rc]d", u"a|d"},
        {u"ab\r[cd]", u"ab\r|"},
        // An item that continues its line goes whole, and the caret stays at the end of the item before.
        {u"<3>ab<0>[cd]", u"<3>ab|"},
        {u"x\n[=]\ny", u"x\n|\ny"},
    };
    for (const auto& c : cases)
        ExpectEdit(*Editor, c, [](TQXEditQXData& d) { DeleteIt(d); });
}

TEST_F(DeletionTest, ProtectionRefusesAndLeavesNoStep)
{
    const char16_t* refused[] = {
        // Delete-protected text covered completely; modify-protected text covered partly.
        u"a<3>[bc]<0>d",
        u"<1>a[bc]d",
        // A selection that ends inside a read-only paragraph, or starts inside one.
        u"a[b\n{1}c]d",
        u"{1}a[b\n{0}c]d",
        // Joining would take a persistent checkpoint off its paragraph start.
        u"a[b\n!c]d",
    };
    for (const char16_t* before : refused)
        ExpectRefused(before);

    Editor->OnDeleting = [](fw::TObject*, bool& canDelete) { canDelete = false; };
    ExpectRefused(u"a[bc]d");
}

TEST_F(DeletionTest, ModifyProtectedTextGoesWholeWhenAskedTo)
{
    Editor->SetEditorOptions(Editor->EditorOptions() + qxoFastDeleteProtectedText);
    ExpectEdit(*Editor, {u"ab<1>c[de]<0>fg", u"ab|fg"}, [](TQXEditQXData& d) { DeleteIt(d); });
}

TEST_F(DeletionTest, AWideItemSelectedAloneIsEmptied)
{
    ExpectEdit(*Editor, {u"x\n<4>[ab]\ny", u"x\n<4>|\ny"}, [](TQXEditQXData& d) { DeleteIt(d); });
}

TEST_F(DeletionTest, AnEmptiedLineKeepsItsParagraphFlagsAndPersistentCheckpoint)
{
    ExpectEdit(*Editor, {u"ab\n![cd]", u"ab\n!|"}, [](TQXEditQXData& d) { DeleteIt(d); });
    ExpectEdit(*Editor, {u"ab\n{2}[cd]", u"ab\n{2}|"}, [](TQXEditQXData& d) { DeleteIt(d); });

    for (const char16_t* before : {u"ab\n[cd]", u"ab\n[#]cd"}) {
        LoadEditText(*Editor, before);
        Data().GetItem(1)->SetPageBreakBefore(true);
        Data().GetItem(1)->SetClearLeft(true);
        ASSERT_TRUE(Data().DeleteSelection_(false));
        EXPECT_TRUE(Data().GetItem(1)->GetPageBreakBefore());
        EXPECT_TRUE(Data().GetItem(1)->GetClearLeft());
        Editor->Undo();
        EXPECT_TRUE(Data().GetItem(1)->GetPageBreakBefore());
    }
}

TEST_F(DeletionTest, TheRemainingTextKeepsTheDeletedEndItemsTag)
{
    LoadEditText(*Editor, u"[ab]\ncd");
    Data().GetItem(0)->Tag = u"t";
    Data().SetCurTextStyleNo(0);
    ASSERT_TRUE(Data().DeleteSelection_(false));
    EXPECT_EQ(Data().GetItem(0)->Tag, u"t");
    EXPECT_TRUE(Data().GetItem(0)->ItemText.empty());
}

TEST_F(DeletionTest, ADeletionIsOneStepAndReportsAChange)
{
    LoadEditText(*Editor, u"ab[c\nde]f");
    int changes = 0;
    Editor->OnChange = [&](fw::TObject*) { ++changes; };
    ASSERT_TRUE(Data().DeleteSelection_(false));
    EXPECT_EQ(Data().UndoList->Count(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Editor->Modified());
}

} // namespace
} // namespace folian::testing
