// Style templates in the editor: applied to paragraphs or text by kind, refused where the kind does not fit,
// and a new template collection taken under undo, with the styles derived again and merged once for every
// document that shares the sheet. Also the current styles through renumbering and deleting unused styles.

#include "EditorFixture.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "support/DocBuilder.h"
#include "support/EditCase.h"

#include <gtest/gtest.h>

#include <vector>

namespace folian::testing {
namespace {

/// Templates: "Normal"; "Heading" (paragraphs, space before 10); "Quote" (paragraphs, space before 20);
/// "Strong" (text, bold).
class StyleTemplatesTest : public EditorTest {
protected:
    // The order of the Add calls fixes the indexes the tests use: "Normal" 0, then Heading 1,
    // Quote 2 and Strong 3. The sheet has to be attached and templates switched on here, because
    // the editor refuses to apply a template while they are off.
    StyleTemplatesTest()
    {
        Editor->SetBounds(0, 0, 400, 300);
        Editor->SetStyle(Style.get());
        Editor->SetUseStyleTemplates(true);
        auto& templates = *Style->StyleTemplates();
        templates.Add()->SetName(u"Normal");
        Heading = AddParaTemplate(u"Heading", 10);
        Quote = AddParaTemplate(u"Quote", 20);
        TQXStyleTemplate* strong = templates.Add();
        strong->SetName(u"Strong");
        strong->SetKind(qxstkText);
        // Bold is both listed as a valid property and set in the template's text style; the tests
        // then look for bold to see whether the template is in force.
        strong->ValidTextProperties = {qxfiBold};
        strong->TextStyle()->Style = {fw::fsBold};
        Strong = templates.Count() - 1;
    }

    // Returns the template's index in the collection, not its id. Styles store the id, so checks
    // go through Template(index)->Id().
    int AddParaTemplate(const char16_t* name, int spaceBefore)
    {
        TQXStyleTemplate* t = Style->StyleTemplates()->Add();
        t->SetName(name);
        t->SetKind(qxstkPara);
        t->ValidParaProperties = {qxpiSpaceBefore};
        t->ParaStyle()->SetSpaceBefore(spaceBefore);
        return Style->StyleTemplates()->Count() - 1;
    }

    /// The item whose text holds `c`.
    int ItemWith(char16_t c)
    {
        // Item numbers shift when an edit splits or joins items, so a test finds text again by a
        // character in it. The first match wins; callers use the result as an index unchecked, so
        // the character must be in the document.
        for (int i = 0; i < Data().GetItemCount(); ++i)
            if (Data().GetItem(i)->ItemText.find(c) != TQXUnicodeString::npos)
                return i;
        return -1;
    }

    TQXStyleTemplate* Template(int index) const { return Style->StyleTemplates()->Items(index); }
    TParaInfo* ParaOf(int itemNo) { return Style->ParaStyles()->Items(Data().GetItemPara(itemNo)); }
    TFontInfo* TextOf(int itemNo) { return Style->TextStyles()->Items(Data().GetItem(itemNo)->StyleNo); }

    /// A paragraph style derived from template `index`, added to the sheet.
    int ParaStyleFrom(int index)
    {
        // A new style is added on each call, even if an equal one exists, and its number is
        // returned for use in AddNL. The merging test relies on this to get two separate styles.
        TParaInfo* para = Style->ParaStyles()->Add();
        para->Standard = false;
        ApplyToParaStyle(Template(index), *para);
        return Style->ParaStyles()->Count() - 1;
    }

    int Heading = -1;
    int Quote = -1;
    int Strong = -1;
};

TEST_F(StyleTemplatesTest, TemplatesGoToParagraphsOrTextByTheirKind)
{
    // A paragraph template at the caret: the caret's whole paragraph.
    LoadEditText(*Editor, u"ab|c\nd");
    // The caret is in item 0, so only "abc" may take the template; "d" is checked as the paragraph
    // that must not.
    ASSERT_TRUE(Editor->ApplyStyleTemplate(Heading, false));
    EXPECT_EQ(ParaOf(0)->StyleTemplateId, Template(Heading)->Id());
    EXPECT_EQ(ParaOf(0)->SpaceBefore(), 10);
    EXPECT_NE(ParaOf(1)->StyleTemplateId, Template(Heading)->Id());
    EXPECT_EQ(Data().UndoList->Count(), 1);

    // A text template on a part of one paragraph: only the selected text.
    LoadEditText(*Editor, u"a[b]c\nd");
    const int paraBefore = Data().GetItemPara(0);
    ASSERT_TRUE(Editor->ApplyStyleTemplate(Strong, false));
    // The selection splits "abc" into "a", "b" and "c"; with "d" that makes four items, and item 1
    // is the selected one.
    ASSERT_EQ(Data().GetItemCount(), 4);
    EXPECT_EQ(TextOf(1)->StyleTemplateId, Template(Strong)->Id());
    EXPECT_TRUE(TextOf(1)->Style.Has(fw::fsBold));
    EXPECT_FALSE(TextOf(0)->Style.Has(fw::fsBold));
    EXPECT_EQ(Data().GetItemPara(0), paraBefore);

    // "Normal" on a part of a paragraph takes the text template away again.
    Data().SetSelectionBounds(1, 1, 1, 2);
    const int normal = Style->StyleTemplates()->FindByName(u"Normal");
    ASSERT_TRUE(Editor->ApplyStyleTemplate(normal, false));
    // Once "b" has lost its bold it may be joined with its neighbours again, so item 1 can no
    // longer be assumed. A template id of -1 means that the text has no template.
    const int b = ItemWith(u'b');
    EXPECT_EQ(TextOf(b)->StyleTemplateId, -1);
    EXPECT_FALSE(TextOf(b)->Style.Has(fw::fsBold));
    EXPECT_EQ(Data().GetItemPara(b), paraBefore);
}

// The selection crosses a paragraph break, so Heading goes to both paragraphs. Strong is then put
// on "b" and "c" alone, which leaves both kinds of template for the single call with -1 to clear.
TEST_F(StyleTemplatesTest, NoTemplateOnASelectionClearsParagraphsThenTextInOneStep)
{
    LoadEditText(*Editor, u"a[b\ncd]");
    ASSERT_TRUE(Editor->ApplyStyleTemplate(Heading, false));
    // Offsets count from 1 before the first character: from offset 2 of "ab" to offset 2 of "cd"
    // selects "b", the break and "c".
    Data().SetSelectionBounds(0, 2, 1, 2);
    ASSERT_TRUE(Editor->ApplyStyleTemplate(Strong, false));
    const auto before = Describe(Data());
    const int steps = Data().UndoList->Count();

    // Applying Strong split the items, so the last one is looked up afresh to select the whole
    // text.
    const int last = Data().GetItemCount() - 1;
    Data().SetSelectionBounds(0, 1, last, Data().GetOffsAfterItem(last));
    ASSERT_TRUE(Editor->ApplyStyleTemplate(-1, false));
    // Clearing paragraphs and text must add one undo step, not two; otherwise the single Undo
    // below would restore only half.
    EXPECT_EQ(Data().UndoList->Count(), steps + 1);
    for (int i = 0; i < Data().GetItemCount(); ++i) {
        EXPECT_NE(ParaOf(i)->StyleTemplateId, Template(Heading)->Id()) << i;
        EXPECT_NE(TextOf(i)->StyleTemplateId, Template(Strong)->Id()) << i;
    }
    Editor->Undo();
    EXPECT_EQ(Describe(Data()), before);
}

TEST_F(StyleTemplatesTest, TemplatesOfTheWrongKindOrWhenTemplatesAreOffAreRefused)
{
    LoadEditText(*Editor, u"a[b]c");
    const auto before = Describe(Data());
    const int normal = Style->StyleTemplates()->FindByName(u"Normal");
    EXPECT_FALSE(Editor->ApplyParaStyleTemplate(Strong, false, false)) << "a text template";
    EXPECT_FALSE(Editor->ApplyTextStyleTemplate(Heading, false, false)) << "a paragraph template";
    // Count() is one past the last valid index.
    EXPECT_FALSE(Editor->ApplyStyleTemplate(Style->StyleTemplates()->Count(), false)) << "no such template";
    EXPECT_EQ(Describe(Data()), before);
    ASSERT_TRUE(Editor->ApplyTextStyleTemplate(Strong, true, false));
    Data().SetSelectionBounds(1, 1, 1, 2);
    // "Normal" was given no kind in the constructor, and the text call accepts it where it refused
    // Heading. It takes the bold away again.
    EXPECT_TRUE(Editor->ApplyTextStyleTemplate(normal, true, false)) << "but Normal";
    EXPECT_FALSE(TextOf(ItemWith(u'b'))->Style.Has(fw::fsBold));

    // The same calls with fitting kinds are now refused, and a refusal must leave no undo step.
    Editor->SetUseStyleTemplates(false);
    LoadEditText(*Editor, u"a[b]c");
    EXPECT_FALSE(Editor->ApplyStyleTemplate(Heading, false));
    EXPECT_FALSE(Editor->ApplyParaStyleTemplate(Heading, false, false));
    EXPECT_FALSE(Editor->ApplyTextStyleTemplate(Strong, false, false));
    EXPECT_EQ(Data().UndoList->Count(), 0);
}

TEST_F(StyleTemplatesTest, NewTemplatesMergeStylesThatBecameEqualInEveryDocumentOfTheSheet)
{
    // Two paragraph styles that differ only by their templates, in this editor and in an extra document.
    const int heading = ParaStyleFrom(Heading);
    const int quote = ParaStyleFrom(Quote);
    const int paraCount = Style->ParaStyles()->Count();
    auto other = Form->AddChild(fw::Make<TFolian>());
    other->SetStyle(Style.get());
    // The styles are used in the opposite order to the editor's, so a document that was skipped or
    // renumbered separately would show up in the checks.
    other->AddNL(u"x", 0, quote);
    other->AddNL(u"y", 0, heading);
    other->Format();
    // Listing the other document's data here is what ties it to the editor's change and, later, to
    // its undo.
    Editor->RootProperties()->GetExtraDocumentsList()->AddObject(u"other", other->QXData());
    Editor->Clear();
    Editor->AddNL(u"a", 0, heading);
    Editor->AddNL(u"b", 0, quote);
    Editor->AddNL(u"c", 0, 0);
    Editor->Format();
    const auto before = Describe(Data());
    const auto otherBefore = Describe(*other->QXData());

    // Only "Normal" is left: both styles fall back to it and become one.
    TQXStyleTemplateCollection next;
    next.AssignStyleTemplates(*Style->StyleTemplates(), true);
    // The higher index goes first. Deleting Heading (1) first would move Quote down to 1, and
    // index 2 would then be Strong.
    next.Delete(Quote);
    next.Delete(Heading);
    Editor->ChangeStyleTemplates(next);

    EXPECT_EQ(Style->ParaStyles()->Count(), paraCount - 1);
    EXPECT_EQ(Style->StyleTemplates()->Count(), next.Count());
    // The merged style keeps the lower number: quote is mapped to heading, and one style leaves
    // the sheet.
    EXPECT_EQ(Data().GetItemPara(0), heading);
    EXPECT_EQ(Data().GetItemPara(1), heading);
    EXPECT_EQ(Data().GetItemPara(2), 0);
    EXPECT_EQ(other->QXData()->GetItemPara(0), heading) << "the one map goes to every document";
    EXPECT_EQ(other->QXData()->GetItemPara(1), heading);
    EXPECT_EQ(ParaOf(0)->StyleTemplateId, Style->StyleTemplates()->NormalStyleTemplate()->Id());
    EXPECT_EQ(Data().UndoList->Count(), 1);

    Editor->Undo();
    EXPECT_EQ(Describe(Data()), before);
    EXPECT_EQ(Describe(*other->QXData()), otherBefore);
    EXPECT_EQ(Style->ParaStyles()->Count(), paraCount);
    // Undo brings back the two deleted templates as well as the paragraph style, 2 + 2 = 4.
    EXPECT_EQ(Style->StyleTemplates()->Count(), next.Count() + 2);
    Editor->RootProperties()->SetExtraDocumentsList(nullptr);
}

TEST_F(StyleTemplatesTest, ATextTemplateTurnedParagraphOnlyLeavesTheStylesOwnProperties)
{
    TFontInfo* text = Style->TextStyles()->Add();
    text->Standard = false;
    text->Style = {fw::fsItalic};
    // Italic is marked as the style's own property, which sets it apart from the bold that comes
    // from Strong. When the template no longer fits, only the bold may go.
    text->ModifiedProperties = {qxfiItalic};
    ApplyToTextStyle(Template(Strong), *text, nullptr);
    const int styleNo = Style->TextStyles()->Count() - 1;
    ASSERT_TRUE(text->Style.Has(fw::fsBold));
    Editor->Clear();
    Editor->AddNL(u"a", styleNo, 0);
    Editor->Format();

    TQXStyleTemplateCollection next;
    next.AssignStyleTemplates(*Style->StyleTemplates(), true);
    next.Items(Strong)->SetKind(qxstkPara);
    Editor->ChangeStyleTemplates(next);
    // The style is fetched again through the item, because the change may renumber or replace
    // styles and the earlier pointer need not still be the one in use.
    TFontInfo* after = TextOf(0);
    EXPECT_EQ(after->StyleTemplateId, -1);
    EXPECT_TRUE(after->Style.Has(fw::fsItalic));
    EXPECT_FALSE(after->Style.Has(fw::fsBold));
}

TEST_F(StyleTemplatesTest, WithoutTemplatesTheSheetIsLeftAlone)
{
    Editor->SetUseStyleTemplates(false);
    LoadEditText(*Editor, u"ab|");
    TQXStyleTemplateCollection next;
    Editor->ChangeStyleTemplates(next);
    // The empty collection is ignored: the four templates from the constructor stay, and nothing
    // is recorded for undo.
    EXPECT_EQ(Style->StyleTemplates()->Count(), 4);
    EXPECT_EQ(Data().UndoList->Count(), 0);
}

TEST_F(StyleTemplatesTest, DeletingUnusedStylesKeepsTheStyleAtTheCaret)
{
    auto* texts = Style->TextStyles();
    const int first = texts->Count();
    for (int i = 0; i < 3; ++i) {
        TFontInfo* text = texts->Add();
        text->Standard = false;
        // Sizes 30, 32 and 34 make the three unused styles distinguishable, so the survivor can be
        // recognised after renumbering.
        text->SizeDouble = float(30 + 2 * i);
    }
    LoadEditText(*Editor, u"ab|");
    // No text uses this style; being current is all that protects it. The two before it are
    // deleted, so it moves from first + 2 to first, and the changed number raises the event
    // although the look is the same.
    Editor->SetCurTextStyleNo(first + 2);
    int events = 0;
    Editor->OnCurTextStyleChanged = [&](fw::TObject*) { ++events; };
    Editor->DeleteUnusedStyles(true, false, false);
    ASSERT_EQ(texts->Count(), first + 1);
    EXPECT_EQ(Editor->GetActualCurTextStyleNo(), first);
    EXPECT_EQ(texts->Items(first)->SizeDouble, 34) << "the style the next typed text takes";
    EXPECT_EQ(events, 1) << "toolbars hear of it";
    EXPECT_EQ(Data().UndoList->Count(), 0);
}

TEST_F(StyleTemplatesTest, TheCurrentStylesRaiseTheirEventsOnlyOnChangeOrWhenForced)
{
    LoadEditText(*Editor, u"ab|");
    int text = 0;
    int para = 0;
    // The handlers are set after loading, so events raised by the load are not counted.
    Editor->OnCurTextStyleChanged = [&](fw::TObject*) { ++text; };
    Editor->OnCurParaStyleChanged = [&](fw::TObject*) { ++para; };
    Editor->SetCurTextStyleNo(Editor->GetActualCurTextStyleNo());
    Editor->SetCurParaStyleNo(Editor->GetCurParaStyleNo());
    EXPECT_EQ(text, 0);
    EXPECT_EQ(para, 0);
    // Nothing has changed here either, yet each event comes once, and the force flag must not stay
    // set for later calls.
    Data().CallStyleChangeEvents();
    EXPECT_EQ(text, 1);
    EXPECT_EQ(para, 1);
    EXPECT_FALSE(Data().State.Has(qxstForceStyleChangeEvent));
}

} // namespace
} // namespace folian::testing
