// Editing at the caret and the rules that edits consult: splitting, persistent checkpoints, tags, the host's
// word on edited text, permission and the styles of a new paragraph.

#include "EditingFixture.h"
#include "framework/controls/fwControl.h"
#include "support/DocBuilder.h"

#include <gtest/gtest.h>

namespace folian::testing {
namespace {

// Calls single operations of the edit document directly and compares the result with an expected
// document. Most tests write that document as a string: | is the caret, · parts two items, \n
// begins a paragraph and \r a line, <n> and {n} give text and paragraph styles, # is a picture and
// ! a persistent checkpoint. Tests that need tabs or controls add them through the editor and call
// Format before using the laid-out result. Operations that only record undo, such as moving a
// checkpoint, are wrapped in BeginUndoSequence and EndUndoSequence, while Insert makes its own
// step.
TEST_F(EditingTest, SplitAtCaretCutsTheTextItemInTwo)
{
    const EditCase cases[] = {
        {u"ab|cd", u"ab|·cd"},
        {u"<2>x\rab|cd", u"<2>x\rab|·cd"},
        {u"|abcd", u"|abcd"}, // at an edge nothing is to be done
        {u"abcd|", u"abcd|"},
        {u"#|", u"#|"},
    };
    for (const auto& c : cases)
        ExpectEdit(*Editor, c, [](TQXEditQXData& d) { EXPECT_TRUE(d.SplitAtCaret()); });
    // False means refused, which is not the same as the edge cases above: those also leave the
    // text alone but return true.
    ExpectEdit(*Editor, {u"<1>ab|cd", u"<1>ab|cd"}, [](TQXEditQXData& d) { EXPECT_FALSE(d.SplitAtCaret()); });
}

TEST_F(EditingTest, APersistentCheckpointMovesToANeighbourOfItsParagraph)
{
    // The items are a=0, b=1, c=2, d=3, e=4. The paragraph queries are asked with items that carry
    // no mark themselves: item 1 answers for the mark on a, item 2 for the one on d.
    LoadEditText(*Editor, u"!a·b\nc·!d\ne");
    auto& d = Data();
    EXPECT_TRUE(d.ItemHasPersistentCheckpoint(0));
    EXPECT_TRUE(d.ParaHasPersistentCheckpoint(1));
    EXPECT_TRUE(d.ParaHasPersistentCheckpoint(2));
    EXPECT_FALSE(d.ParaHasPersistentCheckpoint(4));

    d.BeginUndoSequence(qxutModifyItem, true);
    EXPECT_TRUE(d.MovePersistentCheckpoint(0, false)); // to the next item
    EXPECT_TRUE(d.MovePersistentCheckpoint(3, false)); // ends its paragraph: to the previous one
    EXPECT_TRUE(d.MovePersistentCheckpoint(4, false)); // nothing to move
    d.EndUndoSequence();
    // The marks went from item 0 to 1 and from 3 to 2, so each stayed in its own paragraph. The
    // chain is checked as well because it must name the new items, not just the text show them.
    EXPECT_EQ(EditText(*Editor), u"|a·!b\n!c·d\ne");
    EXPECT_EQ(CheckpointChain(d), (std::vector<std::string>{"pcp@1", "pcp@2"}));

    LoadEditText(*Editor, u"a\n!b\nc");
    EXPECT_FALSE(Data().MovePersistentCheckpoint(1, false)) << "an item alone in its paragraph keeps it";
    LoadEditText(*Editor, u"!a·!b");
    EXPECT_FALSE(Data().MovePersistentCheckpoint(0, false)) << "the neighbour has one of its own";
}

TEST_F(EditingTest, TheHostsAnswerToAnEditedTextIsPartOfTheSameStep)
{
    // The insertion below splits "abcd", and the handler runs for both halves. Each time the old
    // text is the whole "abcd", not the half that is left.
    Editor->OnItemTextEdit = [&](fw::TObject* sender, const TQXUnicodeString& oldText, TCustomQXData*, int itemNo,
                                 TQXTag& newTag, int& newStyleNo) {
        EXPECT_EQ(sender, Editor);
        EXPECT_EQ(oldText, u"abcd");
        // The tag records the item number at the moment of the call, which shows later when each
        // half was reported. One character is enough only for item numbers 0 to 9.
        newTag = u"edited" + std::u16string(1, static_cast<char16_t>(u'0' + itemNo));
        newStyleNo = itemNo == 0 ? 2 : -5; // a negative style is not the host's to give
    };
    LoadEditText(*Editor, u"ab|cd");
    const auto before = Describe(Data());
    EXPECT_TRUE(Insert(Data(), Picture(Data())));
    // The head took style 2 from the host. The tail was answered with -5 and so keeps the style it
    // had.
    EXPECT_EQ(EditText(*Editor), u"<2>ab#|cd");
    const auto items = Describe(Data());
    EXPECT_NE(items[0].find("tag=edited0"), std::string::npos) << items[0];
    // The tail was told while it stood at 1, before the picture went in front of it.
    EXPECT_NE(items[2].find("tag=edited1"), std::string::npos) << items[2];
    EXPECT_EQ(Data().UndoList->Count(), 1);
    // One undo has to take back the picture, the split, both tags and the style together, which is
    // why full descriptions are compared and not only the text.
    Editor->Undo();
    EXPECT_EQ(Describe(Data()), before);
}

TEST_F(EditingTest, InsertedTextTakesTheTagOfItsRun)
{
    auto& d = Data();
    LoadEditText(*Editor, u"ab|·cd");
    d.GetItem(0)->Tag = u"run";
    ASSERT_TRUE(Insert(d, Text(d, 0), u"x"));
    // The "cd" that was item 1 before the insertion never had a tag, so finding "run" here shows
    // that item 1 is now the inserted "x".
    EXPECT_EQ(d.GetItem(1)->Tag, u"run");
    LoadEditText(*Editor, u"ab|·cd");
    d.GetItem(0)->Tag = u"run";
    ASSERT_TRUE(Insert(d, Picture(d)));
    EXPECT_EQ(d.GetItem(1)->Tag, u"") << "only text inherits tags";
}

TEST_F(EditingTest, TheCurrentTagGoesOverBetweenAlikeStyles)
{
    LoadEditText(*Editor, u"ab|");
    auto& d = Data();
    struct {
        int a, b;
        bool copied;
    } const cases[] = {{0, 0, true}, {0, 4, true}, {0, 5, false}, {0, 1, false}, {-1, 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(d.ShouldCopyCurTag(c.a, c.b), c.copied) << c.a << " " << c.b;
    Editor->SetEditorOptions(Editor->EditorOptions() + qxoClearTagOnStyleApp);
    // With the option on, the pair 0 and 4, accepted in the table above, is refused. An unchanged
    // style still carries the tag over.
    EXPECT_FALSE(d.ShouldCopyCurTag(0, 4));
    EXPECT_TRUE(d.ShouldCopyCurTag(4, 4));
}

TEST_F(EditingTest, AReadOnlyEditorAllowsChangesOnlyToADataAwareDocument)
{
    LoadEditText(*Editor, u"ab|");
    EXPECT_TRUE(Data().AllowChanging());
    Editor->SetReadOnly(true);
    EXPECT_FALSE(Data().AllowChanging());
    // The editor stays read-only here. The flag is added to those already set, and it alone turns
    // the answer around.
    Data().SetFlags(Data().GetFlags() + qxflDBFolianEdit);
    EXPECT_TRUE(Data().AllowChanging());
}

TEST_F(EditingTest, TheHostMayMakeItemsStick)
{
    LoadEditText(*Editor, u"<2>a·<2>b·c");
    int asked = 0;
    Editor->OnCheckStickingItems = [&](fw::TObject*, TCustomQXData* data, int firstItemNo, bool& sticking) {
        EXPECT_EQ(data, &Data());
        ++asked;
        // The host claims only the pair that begins at item 1, so the true answer for item 0 has
        // to come from the two neighbours in style 2.
        sticking = firstItemNo == 1;
    };
    EXPECT_TRUE(Data().IsSticking(0, true));
    EXPECT_EQ(asked, 0) << "the protection rule said so first";
    EXPECT_TRUE(Data().IsSticking(1, true));
    EXPECT_FALSE(Data().IsSticking(-1, true));
}

TEST_F(EditingTest, ANewParagraphTakesTheNextStyles)
{
    auto* texts = Style->TextStyles();
    texts->Items(2)->NextStyleNo = 3;
    LoadEditText(*Editor, u"{2}<2>ab|");
    auto& d = Data();
    // The assignment above changes a text style. The paragraph style that follows 2 comes from the
    // sheet as it already stands.
    EXPECT_EQ(d.GetNextParaNo(2), 3);
    EXPECT_EQ(d.GetNextParaNo(0), 0);
    EXPECT_EQ(d.GetNextParaNo(1), 0) << "a read-only paragraph is not continued as one";
    // The answers below depend on the current style being 2: asking with -1 or with 2 itself leads
    // on to the next style 3, while asking with 0, which differs from it, keeps 2.
    ASSERT_EQ(d.CurTextStyleNo(), 2);
    EXPECT_EQ(d.GetNextStyleNo(-1, 2, true), 3);
    EXPECT_EQ(d.GetNextStyleNo(2, 2, true), 3);
    EXPECT_EQ(d.GetNextStyleNo(0, 2, true), 2) << "a style chosen at the caret is kept";
    // -1 stands for no next style, so the new paragraph goes on with style 2.
    texts->Items(2)->NextStyleNo = -1;
    EXPECT_EQ(d.GetNextStyleNo(-1, 2, true), 2);
}

TEST_F(EditingTest, AnItemWithATextStyleOfItsOwnFollowsTheConversionUnderUndo)
{
    Editor->AddNL(u"a", 0, 0);
    // The tab has no text of its own but refers to text style 0. It is item 1, the one converted
    // below.
    Editor->AddTab(0, -1);
    Editor->Format();
    auto& d = Data();
    int asked = 0;
    // The first call sees style 0 and answers 2; the second sees that 2 and answers -1, which must
    // be ignored.
    Editor->FCurStyleConversion
        = [&](TCustomFolianEdit*, int styleNo, int, int userData, bool appliedToText, int& newStyleNo) {
              ++asked;
              EXPECT_EQ(styleNo, asked == 1 ? 0 : 2);
              EXPECT_EQ(userData, 7);
              EXPECT_TRUE(appliedToText);
              newStyleNo = asked == 1 ? 2 : -1;
          };
    d.BeginUndoSequence(qxutStyleNo, true);
    int styleNo = 0;
    // The style number is passed by reference, so the result reaches both the caller's variable
    // and the tab's associated style.
    d.DoCurrentTextStyleConversion(styleNo, 0, 1, 7, false);
    EXPECT_EQ(styleNo, 2);
    EXPECT_EQ(d.GetItem(1)->GetAssociatedTextStyleNo(), 2);
    styleNo = 2;
    d.DoCurrentTextStyleConversion(styleNo, 0, 1, 7, false);
    EXPECT_EQ(styleNo, 2) << "a style the sheet lacks is not taken";
    d.EndUndoSequence();
    ASSERT_EQ(d.UndoList->Count(), 1);
    Editor->Undo();
    EXPECT_EQ(d.UndoList->Count(), 0);
    EXPECT_EQ(d.GetItem(1)->GetAssociatedTextStyleNo(), 0);
}

TEST_F(EditingTest, ResizingAControlReformatsItsDocument)
{
    auto control = fw::Make<fw::TControl>();
    control->SetBounds(0, 0, 20, 10);
    // The editor takes over the control below, so a plain pointer is kept to look at it
    // afterwards.
    fw::TControl* raw = control.get();
    Editor->AddNL(u"a", 0, 0);
    Editor->AddControlEx(u"box", std::move(control), -1, qxvaBaseline);
    Editor->Format();
    auto& d = Data();
    const float widthBefore = d.DrawItems[1]->Width;
    d.ResizeControl(1, 60, 10, true);
    EXPECT_FLOAT_EQ(raw->Width(), 60);
    EXPECT_FALSE(d.ResizingControl.Get());
    // Comparing widths before and after cancels whatever the draw item adds around the control: 60
    // - 20 leaves 40.
    EXPECT_FLOAT_EQ(d.DrawItems[1]->Width - widthBefore, 40);
    // Item 0 is the text "a". Asking to resize it as a control is an error, not a silent no-op.
    EXPECT_THROW(d.ResizeControl(0, 10, 10, true), EFolianError);
}

TEST_F(EditingTest, AControlIsPlacedInsideItsDrawItemOrTheDocumentFollowsItsNewSize)
{
    auto control = fw::Make<fw::TControl>();
    control->SetBounds(0, 0, 20, 10);
    fw::TControl* raw = control.get();
    Editor->AddNL(u"a", 0, 0);
    Editor->AddControlEx(u"box", std::move(control), -1, qxvaBaseline);
    Editor->Format();
    auto& d = Data();
    const auto* dli = d.DrawItems[1];
    // Moving the control away first makes sure that the position found below was set by
    // AdjustControlPlacement and not left over from Format.
    raw->SetPosition({0, 0});
    d.AdjustControlPlacement(1);
    EXPECT_FLOAT_EQ(raw->Position().X, dli->Left + 1);
    EXPECT_FLOAT_EQ(raw->Position().Y, d.GetTransformedDItemTop(1) + 1);

    // It grew by itself: the line makes room for it.
    const float widthBefore = d.DrawItems[1]->Width;
    // The position is passed back unchanged, so only the width differs, 50 against 20, and the
    // draw item has to grow by 30.
    raw->SetBounds(raw->Position().X, raw->Position().Y, 50, 10);
    d.AdjustControlPlacement(1);
    // The draw item is fetched again and not read through dli, as the new layout may have replaced
    // it.
    EXPECT_FLOAT_EQ(d.DrawItems[1]->Width - widthBefore, 30);
    EXPECT_THROW(d.AdjustControlPlacement(0), EFolianError);
}

} // namespace
} // namespace folian::testing
