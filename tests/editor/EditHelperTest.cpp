// The edit helper: the properties uniform over a selection read into two styles, chosen properties applied
// back as one undoable step, indents moved by a step up to a maximum, and text kept clear of borders.

#include "EditorFixture.h"
#include "editor/fmxQXEditHelper.h"
#include "framework/core/fwStream.h"
#include "framework/streaming/fwFiler.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "support/DocBuilder.h"
#include "support/EditCase.h"

#include <gtest/gtest.h>

namespace folian::testing {
namespace {

/// Text style 1 is bold; the sheet measures in pixels at 96 per inch.
class EditHelperTest : public EditorTest {
protected:
    EditHelperTest()
    {
        Editor->SetBounds(0, 0, 400, 300);
        Editor->SetStyle(Style.get());
        Style->SetUnits(qxstuPixels);
        Style->SetUnitsPixelsPerInch(96);
        while (Style->TextStyles()->Count() < 2)
            Style->TextStyles()->Add();
        Style->TextStyles()->Items(1)->Assign(Style->TextStyles()->Items(0));
        Style->TextStyles()->Items(1)->Style = {fw::fsBold};
    }

    /// A paragraph style like style 0 but for `change`, added to the sheet; the document is one paragraph
    /// "abc" of that style with the caret in it.
    template <class Change> void LoadParagraph(Change change)
    {
        TParaInfo* para = Style->ParaStyles()->Add();
        para->Assign(Style->ParaStyles()->Items(0));
        para->Standard = false;
        change(*para);
        Editor->Clear();
        Editor->AddNL(u"abc", 0, Style->ParaStyles()->Count() - 1);
        Editor->Format();
        Editor->SetSelectionBounds(0, 2, 0, 2);
    }

    TParaInfo& Para() { return *Style->ParaStyles()->Items(Data().GetItemPara(0)); }

    fw::Owned<TQXEditHelper> Helper = fw::Make<TQXEditHelper>();
};

TEST_F(EditHelperTest, ReadingKeepsOnlyThePropertiesUniformOverTheSelection)
{
    LoadEditText(*Editor, u"a[b<1>c]d");
    Helper->GetTextStyleFromEditor(*Editor, false);
    EXPECT_EQ(Helper->ValidTextProperties, QXAllFontInfoProperties) << "the caret's style alone";

    Helper->GetTextStyleFromEditor(*Editor, true);
    EXPECT_FALSE(Helper->ValidTextProperties.Has(qxfiBold));
    EXPECT_TRUE(Helper->ValidTextProperties.Has(qxfiFontName));
    EXPECT_TRUE(Helper->TextStyle().Style.Has(fw::fsBold)) << "the values at the caret";

    // An end item that the selection only touches does not count.
    LoadEditText(*Editor, u"a[b]<1>cd");
    Helper->GetTextStyleFromEditor(*Editor, true);
    EXPECT_TRUE(Helper->ValidTextProperties.Has(qxfiBold));

    LoadEditText(*Editor, u"[a\nb]");
    Helper->GetParaStyleFromEditor(*Editor, true);
    EXPECT_EQ(Helper->ValidParaProperties, QXAllParaInfoProperties);
}

TEST_F(EditHelperTest, ApplyingPutsTheValidPropertiesIntoEverySelectedStyleAsOneStep)
{
    bool hostCalled = false;
    Editor->OnStyleConversion = [&](fw::TObject*, int, int, bool, int&) { hostCalled = true; };
    LoadEditText(*Editor, u"a[bc]d");
    Helper->TextStyle().Style = {fw::fsItalic};
    Helper->ValidTextProperties = {qxfiItalic};
    Helper->SetTextStyleToEditor(*Editor);
    ASSERT_EQ(Data().GetItemCount(), 3);
    const TFontInfo* converted = Style->TextStyles()->Items(Data().GetItem(1)->StyleNo);
    EXPECT_TRUE(converted->Style.Has(fw::fsItalic));
    EXPECT_EQ(converted->FontName, Style->TextStyles()->Items(0)->FontName);
    EXPECT_FALSE(hostCalled);
    EXPECT_EQ(Data().UndoList->Count(), 1);

    // The host's handler is back afterwards, and nothing is applied without valid properties.
    Helper->ValidTextProperties = {};
    Helper->SetTextStyleToEditor(*Editor);
    EXPECT_EQ(Data().UndoList->Count(), 1);
    Data().SetSelectionBounds(0, 1, 0, 2);
    Editor->ApplyStyleConversion(0, false);
    EXPECT_TRUE(hostCalled);
}

TEST_F(EditHelperTest, IndentsMoveByTheStepUpToTheMaximumOnTheStartSide)
{
    LoadParagraph([](TParaInfo& p) { p.LeftIndent = 230; });
    Helper->IncreaseIndent(*Editor);
    EXPECT_EQ(Para().LeftIndent, 240) << "held at the maximum";
    Helper->DecreaseIndent(*Editor);
    EXPECT_EQ(Para().LeftIndent, 216);
    EXPECT_EQ(Data().UndoList->Count(), 2);

    LoadParagraph([](TParaInfo& p) { p.BiDiMode = qxbdRightToLeft; });
    Helper->IncreaseIndent(*Editor);
    EXPECT_EQ(Para().RightIndent, 24);
    EXPECT_EQ(Para().LeftIndent, 0);

    LoadParagraph([](TParaInfo& p) { p.LeftIndent = 10; });
    Helper->DecreaseIndent(*Editor);
    EXPECT_EQ(Para().LeftIndent, 0) << "not into the margin";
}

TEST_F(EditHelperTest, TextIsKeptClearOfTheBorder)
{
    // Decreasing stops at the border's inner edge, and a hanging first line starts there.
    LoadParagraph([](TParaInfo& p) {
        p.LeftIndent = 30;
        p.FirstIndent = -20;
        p.Border()->Style = qxbSingle;
        p.Border()->Width = 2;
        p.Border()->BorderOffsets()->Left = 5;
    });
    const int room = 5 + Para().Border()->GetTotalWidth();
    Helper->DecreaseIndent(*Editor);
    EXPECT_EQ(Para().LeftIndent, room);
    EXPECT_EQ(Para().FirstIndent, 0);

    // A border put on moves the text inside it.
    LoadParagraph([](TParaInfo&) {});
    Helper->ParaStyle().Border()->Style = qxbSingle;
    Helper->ParaStyle().Border()->BorderOffsets()->Left = 10;
    Helper->ValidParaProperties = {qxpiBorder_Style, qxpiBorder_BO_Left};
    Helper->SetParaBorderAndBackground(*Editor);
    EXPECT_EQ(Para().Border()->Style, qxbSingle);
    EXPECT_EQ(Para().LeftIndent, 10 + Para().Border()->GetTotalWidth());
    EXPECT_EQ(Para().RightIndent, 0) << "a side without a valid offset is left";

    // Indents set from a dialog keep the first line inside the background by moving the start indent.
    LoadParagraph([](TParaInfo& p) {
        p.Background()->Color = 0xFFFFFF00;
        p.Background()->BorderOffsets()->Left = 8;
        p.Background()->BorderOffsets()->Top = 4;
    });
    Helper->ParaStyle().LeftIndent = 4;
    Helper->ParaStyle().FirstIndent = 0;
    Helper->ParaStyle().SetSpaceBefore(0);
    Helper->ValidParaProperties = {qxpiLeftIndent, qxpiFirstIndent, qxpiSpaceBefore};
    Helper->SetParaIndentsAndSpacing(*Editor);
    EXPECT_EQ(Para().LeftIndent, 8);
    EXPECT_EQ(Para().SpaceBefore(), 4);
}

TEST(EditHelperStreamingTest, TheStepAndTheMaximumAreStored)
{
    auto helper = fw::Make<TQXEditHelper>();
    helper->SetName(u"Helper");
    helper->IndentStep = 12;
    fw::TMemoryStream stream;
    fw::TWriter(stream).WriteRootComponent(*helper);
    stream.SetPosition(0);
    auto read = fw::Make<TQXEditHelper>();
    read->IndentMax = 1;
    fw::TReader(stream).ReadRootComponent(*read);
    EXPECT_EQ(read->IndentStep, 12);
    EXPECT_EQ(read->IndentMax, 1) << "a default is not written";
}

} // namespace
} // namespace folian::testing
