/*
 * Checks style templates: their names and kinds, their links and ids, the files they are kept in,
 * and the styles that take their properties. A template lists what it defines in its valid sets.
 * Applying it fills the unmodified properties of a style from the template and its parents and
 * then, as a rule, from the defaults. Links are ids: a collection in a sheet checks and resolves
 * them as they are set, while one without an owner keeps them as given until UpdateReferences.
 * Collections of the second sort serve here to build links that a sheet would refuse.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXStr.h"
#include "framework/core/fwIniFile.h"
#include "framework/core/fwStream.h"
#include "framework/core/fwStringList.h"
#include "framework/streaming/fwFiler.h"

#include "TempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

using namespace folian;

namespace {

fw::Owned<TQXStyle> NewSheet()
{
    return fw::Make<TQXStyle>(nullptr);
}

// The order of the calls matters. The name comes before the kind, since some names restrict the
// kind, and the parent comes last, since a collection in a sheet checks the kinds of both
// templates. The collection owns the template, so the reference ends when the template is deleted.
TQXStyleTemplate& AddTemplate(TQXStyleTemplateCollection& templates, fw::UnicodeView name,
    TQXStyleTemplateKind kind = qxstkParaText, TQXStyleTemplate* parent = nullptr)
{
    TQXStyleTemplate& t = *templates.Add();
    t.SetName(name);
    t.SetKind(kind);
    if (parent)
        t.SetParentId(parent->GetId());
    return t;
}

// Gives the message of the EFolianError that the action throws, or an empty string if it throws
// nothing, so a missing exception fails the comparison with the expected text. Exceptions of other
// types pass through.
std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EFolianError& e) {
        return e.what();
    }
    return {};
}

} // namespace

TEST(Templates, NamesDecideSomeKinds)
{
    auto sheet = NewSheet();
    TQXStyleTemplateCollection& templates = *sheet->StyleTemplates();
    TQXStyleTemplate& parent = AddTemplate(templates, u"Base", qxstkPara);
    TQXStyleTemplate& normal = AddTemplate(templates, u"Normal", qxstkText);
    // The helper asked for a text template after setting the name, but a template named Normal
    // cannot be one and becomes a paragraph template.
    EXPECT_EQ(normal.Kind(), qxstkPara);
    // Normal takes no parent. The call is ignored without an exception, unlike the refused parents
    // in a later test.
    normal.SetParentId(parent.GetId());
    EXPECT_EQ(normal.ParentId(), -1);
    EXPECT_EQ(templates.NormalStyleTemplate(), &normal);
    EXPECT_EQ(templates.GetNormalStyleTemplateId(), normal.GetId());
    // The collection knows its normal template by the name, so renaming leaves it without one. The
    // kind that the name brought about stays.
    normal.SetName(u"Body");
    EXPECT_EQ(normal.Kind(), qxstkPara);
    EXPECT_EQ(templates.NormalStyleTemplate(), nullptr);
    EXPECT_EQ(templates.GetNormalStyleTemplateId(), -1);

    struct Case {
        fw::UnicodeView Name;
        TQXStyleTemplateKind From, To;
    };
    // The comparison is by exact name: "heading 3" makes a template of both kinds, while "Heading
    // 3" and "heading 10" change nothing. A caption may be for paragraphs or for both, so just the
    // text kind is changed.
    constexpr Case cases[] = {
        {u"heading 3", qxstkPara, qxstkParaText},
        {u"heading 9", qxstkText, qxstkParaText},
        {u"Heading 3", qxstkPara, qxstkPara},
        {u"heading 10", qxstkPara, qxstkPara},
        {u"Hyperlink", qxstkParaText, qxstkText},
        {u"caption", qxstkText, qxstkPara},
        {u"caption", qxstkParaText, qxstkParaText},
    };
    for (const Case& c : cases) {
        TQXStyleTemplate& t = *templates.Add();
        // The kind is set before the name here, so that it is the name that has to correct the
        // kind.
        t.SetKind(c.From);
        t.SetName(c.Name);
        EXPECT_EQ(t.Kind(), c.To) << fw::UnicodeToUtf8(c.Name);
    }
}

TEST(Templates, GeneratedNames)
{
    auto sheet = NewSheet();
    TQXStyleTemplateCollection& templates = *sheet->StyleTemplates();
    EXPECT_EQ(templates.Add()->Name(), u"Style 1");
    EXPECT_EQ(templates.Add()->Name(), u"Style 2");
    // Clearing the collection also starts the counter again, so the next name is Style 1.
    templates.Clear();
    EXPECT_EQ(templates.Add()->Name(), u"Style 1");
    // The counter stands at 1, so the next name would be Style 2. As this template now has that
    // name, the counter goes on to 3.
    templates.Items(0)->SetName(u"Style 2");
    EXPECT_EQ(templates.Add()->Name(), u"Style 3") << "a name in use is passed over";
    EXPECT_EQ(templates.MakeNameUnique(u"Style 2"), u"Style 2_");
    EXPECT_EQ(templates.MakeNameUnique(u"Other"), u"Other");

    // A pattern without a number still ends: the number is appended.
    templates.DefStyleName = u"Item";
    // The counter had reached 3 with Style 3, and changing the pattern does not reset it, so the
    // name is Item4.
    EXPECT_EQ(templates.Add()->Name(), u"Item4");
    templates.ResetNameCounter();
    // After the reset, 1 is tried first and is taken by this template, so Item2 is given. No
    // template gets that name, but the counter has moved, and the next call gives Item3.
    templates.Items(0)->SetName(u"Item1");
    EXPECT_EQ(templates.GetUniqueName(nullptr), u"Item2");
    EXPECT_EQ(templates.GetUniqueName(templates.Items(0)), u"Item3") << "the counter goes on";
}

TEST(Templates, ParentsOfTheRightKindWithoutLoops)
{
    auto sheet = NewSheet();
    TQXStyleTemplateCollection& templates = *sheet->StyleTemplates();
    TQXStyleTemplate& base = AddTemplate(templates, u"Base");
    TQXStyleTemplate& middle = AddTemplate(templates, u"Middle", qxstkParaText, &base);
    TQXStyleTemplate& leaf = AddTemplate(templates, u"Leaf", qxstkPara, &middle);
    // The helper's default kind is for paragraph and text, but the name Hyperlink makes this a
    // text template. The refused pairs below depend on that.
    TQXStyleTemplate& link = AddTemplate(templates, u"Hyperlink");
    EXPECT_EQ(leaf.Parent(), &middle);
    ASSERT_EQ(base.ChildCount(), 1);
    EXPECT_EQ(base.Children(0), &middle);
    EXPECT_TRUE(base.IsAncestorFor(&leaf));
    // A template counts as its own ancestor, so this one test also catches a parent that is the
    // template itself.
    EXPECT_TRUE(leaf.IsAncestorFor(&leaf));
    EXPECT_FALSE(leaf.IsAncestorFor(&base));
    EXPECT_TRUE(leaf.IsInheritedFrom(u"Base"));
    EXPECT_FALSE(leaf.IsInheritedFrom(u"base"));

    struct Case {
        TQXStyleTemplate* Child;
        TQXStyleTemplate* Parent;
        fw::UnicodeView Message;
    };
    // The first message is for loops, a template as its own parent included, and the second for
    // kinds that do not fit. The row with base and leaf has to come first: it needs the chain from
    // leaf through middle to base, which the later rows take apart.
    const Case refused[] = {
        {&base, &leaf, errQXBadStyleTemplateParent},
        {&leaf, &link, errQXBadStyleTemplateParent2},
        {&link, &base, errQXBadStyleTemplateParent2},
        {&middle, &middle, errQXBadStyleTemplateParent},
    };
    for (const Case& c : refused) {
        // The exception does not mean that nothing happened: a refused parent leaves the child
        // with no parent at all, not with its former one.
        EXPECT_EQ(MessageOf([&] { c.Child->SetParentId(c.Parent->GetId()); }), fw::UnicodeToUtf8(c.Message));
        EXPECT_EQ(c.Child->ParentId(), -1);
        EXPECT_EQ(c.Child->Parent(), nullptr);
    }
    EXPECT_EQ(link.ChildCount(), 0);
    EXPECT_EQ(middle.ChildCount(), 0) << "the refused child left its former parent too";

    // A template that goes takes its links along: children lose their parent, others their next.
    leaf.SetParentId(base.GetId());
    middle.SetParentId(base.GetId());
    leaf.SetNextId(middle.GetId());
    EXPECT_EQ(leaf.Next(), &middle);
    int middleIndex = middle.Index();
    // Deleting destroys the template, so middle is not used after this line. It was the next style
    // of leaf and a child of base, and both have to forget it.
    templates.Delete(middleIndex);
    EXPECT_EQ(leaf.NextId(), -1);
    EXPECT_EQ(leaf.Next(), nullptr);
    EXPECT_EQ(base.ChildCount(), 1);
    templates.Delete(base.Index());
    EXPECT_EQ(leaf.ParentId(), -1);
    EXPECT_EQ(leaf.Parent(), nullptr);
}

TEST(Templates, LoadedLoopsAreCutWhenTheReferencesAreResolved)
{
    // A collection without owner keeps the ids as they are given, as a file does.
    auto templates = fw::Make<TQXStyleTemplateCollection>();
    TQXStyleTemplate& a = *templates->Add();
    TQXStyleTemplate& b = *templates->Add();
    TQXStyleTemplate& self = *templates->Add();
    a.SetParentId(b.GetId());
    b.SetParentId(a.GetId());
    self.SetParentId(self.GetId());
    // The id is stored, but it is not resolved yet, so there is no parent to return.
    EXPECT_EQ(a.Parent(), nullptr);
    templates->UpdateReferences();
    // The template a comes first and gets its link. The link from b back to a would close the
    // loop, so the id of b is cleared. The third template names itself and loses its parent too.
    EXPECT_EQ(a.Parent(), &b);
    EXPECT_EQ(b.ParentId(), -1);
    EXPECT_EQ(self.ParentId(), -1);

    // Links are made in index order, so of a loop through later templates the last link is the one
    // left out.
    auto ring = fw::Make<TQXStyleTemplateCollection>();
    for (int i = 0; i < 4; ++i)
        ring->Add();
    // The ids form the ring 0 -> 2 -> 1 -> 3 -> 0. Resolving goes through 0, 1 and 2 without
    // closing it, so the link of 3 is the one that is dropped. Template 3 still has template 1 as
    // its child.
    for (auto [child, parent] : {std::pair{0, 2}, {2, 1}, {1, 3}, {3, 0}})
        ring->Items(child)->SetParentId(ring->Items(parent)->GetId());
    ring->UpdateReferences();
    EXPECT_EQ(ring->Items(0)->Parent(), ring->Items(2));
    EXPECT_EQ(ring->Items(2)->Parent(), ring->Items(1));
    EXPECT_EQ(ring->Items(1)->Parent(), ring->Items(3));
    EXPECT_EQ(ring->Items(3)->ParentId(), -1);
    EXPECT_EQ(ring->Items(3)->ChildCount(), 1);

    // Walking the parents ends.
    a.ValidTextProperties = {qxfiColor};
    a.TextStyle()->Color = 0xFF00FF00;
    auto style = fw::Make<TFontInfo>(nullptr);
    // Applying follows the parents from a to b. With the loop left in place it would have no end.
    ApplyToTextStyle(&a, *style, nullptr);
    EXPECT_EQ(style->Color, 0xFF00FF00u);
}

TEST(Templates, IdsAreUniqueAndFoundThroughTheCollection)
{
    auto sheet = NewSheet();
    TQXStyleTemplateCollection& templates = *sheet->StyleTemplates();
    for (int i = 0; i < 50; ++i)
        templates.Add();
    // Id returns what is stored, where 0 means that no id was given yet. GetId gives out an id
    // when there is none.
    EXPECT_EQ(templates.Items(7)->Id(), 0);
    int id = templates.Items(3)->GetId();
    EXPECT_GT(id, 0);
    EXPECT_GT(templates.Items(7)->Id(), 0) << "asking one template for its id gives the others theirs";
    std::set<int> ids;
    for (int i = 0; i < templates.Count(); ++i)
        ids.insert(templates.Items(i)->Id());
    EXPECT_EQ(ids.size(), 50u);
    EXPECT_EQ(templates.FindById(id), 3);
    EXPECT_EQ(templates.FindItemById(id), templates.Items(3));
    // Neither 0 for an id not yet given nor -1 for an empty link may find a template.
    EXPECT_EQ(templates.FindById(0), -1);
    EXPECT_EQ(templates.FindById(-1), -1);
    EXPECT_EQ(templates.FindByName(u"Style 10"), 9);
    EXPECT_EQ(templates.FindByName(u"style 10"), -1);
    // A rename must reach the search by name at once: the old name is gone and the new one is
    // found at the same index.
    templates.Items(9)->SetName(u"Renamed");
    EXPECT_EQ(templates.FindByName(u"Style 10"), -1);
    EXPECT_EQ(templates.FindItemByName(u"Renamed"), templates.Items(9));
    templates.Delete(3);
    EXPECT_EQ(templates.FindById(id), -1);

    // Found indexes follow the templates as they move.
    TQXStyleTemplate* last = templates.Items(templates.Count() - 1);
    // One of the 50 templates is gone, so the last one has index 48. Deleting the first moves it
    // to 47.
    EXPECT_EQ(templates.FindById(last->GetId()), 48);
    templates.Delete(0);
    EXPECT_EQ(templates.FindById(last->GetId()), 47);
    // The template moves to 5, and those from 5 on move up by one. Both the moved template and its
    // neighbour at 6 have to be found at their new places.
    last->SetIndex(5);
    EXPECT_EQ(templates.FindByName(last->Name()), 5);
    EXPECT_EQ(templates.FindById(templates.Items(6)->GetId()), 6);
}

TEST(Templates, ATextStyleTakesWhatItsTemplatesDefine)
{
    auto sheet = NewSheet();
    TQXStyleTemplateCollection& templates = *sheet->StyleTemplates();
    // The helper gives each template its kind and name; the valid sets below are what count when
    // it is applied. A value in TextStyle that is not in the valid set is not passed on.
    TQXStyleTemplate& para = AddTemplate(templates, u"Body", qxstkPara);
    para.ValidTextProperties = {qxfiSize, qxfiFontName, qxfiColor};
    para.TextStyle()->SetSize(14);
    para.TextStyle()->FontName = u"Georgia";
    para.TextStyle()->Color = 0xFF0000FF;
    TQXStyleTemplate& emphasis = AddTemplate(templates, u"Emphasis", qxstkText);
    emphasis.ValidTextProperties = {qxfiColor};
    emphasis.TextStyle()->Color = 0xFFFF0000;

    TFontInfo& style = *sheet->TextStyles()->Items(1); // bold and blue
    style.CharScale = 50;
    // Modified properties belong to the style and are not overwritten. CharScale and FontName are
    // marked, so they keep 50 and Courier New, although the paragraph's template defines a font.
    style.ModifiedProperties = {qxfiCharScale, qxfiFontName};
    style.FontName = u"Courier New";
    // The text template goes first, so its red wins over the blue of the paragraph's template,
    // which still gives the size 14. Bold is defined by neither and is not marked as modified, so
    // it falls back to the default.
    ApplyToTextStyle(&emphasis, style, &para);
    EXPECT_EQ(style.Color, 0xFFFF0000u) << "from the template";
    EXPECT_FLOAT_EQ(style.Size(), 14) << "from the paragraph's template";
    EXPECT_FALSE(style.Style.Has(fw::fsBold)) << "from the defaults";
    EXPECT_EQ(style.FontName, u"Courier New") << "modified";
    EXPECT_EQ(style.CharScale, 50) << "modified";
    EXPECT_EQ(style.StyleTemplateId, emphasis.GetId());

    // A paragraph template leaves the style's own template unnamed, and a text template as the
    // paragraph's template gives nothing.
    ApplyToTextStyle(&para, style, &emphasis);
    EXPECT_EQ(style.StyleTemplateId, -1);
    EXPECT_EQ(style.Color, 0xFF0000FFu);

    // Without templates every property but the modified ones is the default.
    style.ModifiedProperties = {};
    ApplyToTextStyle(nullptr, style, nullptr);
    auto fresh = fw::Make<TFontInfo>(nullptr);
    EXPECT_TRUE(style.IsEqual(*fresh, {qxfiJump, qxfiNextStyleNo, qxfiUnicode, qxfiBaseStyleNo}));

    // Recomputing the modified properties compares with the same chain.
    style.Color = 0xFF00FF00;
    style.SetSize(14);
    // The templates give red, size 14 and Georgia. The style is green and has the default font, so
    // these two count as modified, while the size agrees and does not.
    UpdateModifiedTextStyleProperties(&emphasis, style, &para);
    EXPECT_EQ(style.ModifiedProperties, (TQXFontInfoProperties{qxfiColor, qxfiFontName}));
    // Now the comparison is with the defaults alone: the size 14 differs from them, and the font
    // no longer does.
    UpdateModifiedTextStyleProperties(nullptr, style, nullptr);
    EXPECT_EQ(style.ModifiedProperties, (TQXFontInfoProperties{qxfiColor, qxfiSize}));
}

TEST(Templates, AParagraphStyleTakesItsChainUpToATextTemplate)
{
    auto sheet = NewSheet();
    TQXStyleTemplateCollection& templates = *sheet->StyleTemplates();
    TQXStyleTemplate& base = AddTemplate(templates, u"Base", qxstkPara);
    base.ValidParaProperties = {qxpiLeftIndent, qxpiTabs};
    base.ParaStyle()->LeftIndent = 20;
    base.ParaStyle()->Tabs()->Add()->SetPosition(100);
    TQXStyleTemplate& quote = AddTemplate(templates, u"Quote", qxstkPara, &base);
    quote.ValidParaProperties = {qxpiAlignment};
    quote.ParaStyle()->Alignment = qxaRight;

    TParaInfo& style = *sheet->ParaStyles()->Items(1); // centred
    style.RightIndent = 7;
    style.ModifiedProperties = {qxpiRightIndent};
    // The alignment comes from Quote itself, and the left indent and the tabs come from its
    // parent. The right indent is marked as modified and keeps 7.
    ApplyToParaStyle(&quote, style);
    EXPECT_EQ(style.Alignment, qxaRight);
    EXPECT_EQ(style.LeftIndent, 20);
    EXPECT_EQ(style.Tabs()->Count(), 1);
    EXPECT_EQ(style.RightIndent, 7);
    EXPECT_EQ(style.StyleTemplateId, quote.GetId());
    // Quote does not define tabs, so the search goes on to its parent and returns the parent's own
    // list, not a copy.
    EXPECT_EQ(GetTabs(&quote), base.ParaStyle()->Tabs());
    EXPECT_EQ(GetTabs(nullptr), nullptr);

    style.LeftIndent = 5;
    // The left indent of 5 differs from the 20 of the chain, and the right indent of 7 from the
    // default. The alignment and the tabs match the chain and are not marked.
    UpdateModifiedParaStyleProperties(&quote, style);
    EXPECT_EQ(style.ModifiedProperties, (TQXParaInfoProperties{qxpiLeftIndent, qxpiRightIndent}));

    // A chain that reaches a text template stops there and assigns no defaults.
    auto scratch = fw::Make<TQXStyleTemplateCollection>();
    TQXStyleTemplate& text = AddTemplate(*scratch, u"Strong", qxstkText);
    TQXStyleTemplate& over = AddTemplate(*scratch, u"Over", qxstkPara);
    // The collection has no sheet, so this link from a paragraph template to a text template is
    // accepted. In a sheet it would be refused.
    over.SetParentId(text.GetId());
    scratch->UpdateReferences();
    ASSERT_EQ(over.Parent(), &text);
    over.ValidParaProperties = {qxpiSpaceBefore};
    over.ParaStyle()->SetSpaceBefore(9);
    text.ValidParaProperties = {qxpiSpaceAfter};
    text.ParaStyle()->SetSpaceAfter(9);
    auto plain = fw::Make<TParaInfo>(nullptr);
    plain->Alignment = qxaJustify;
    // The result is the set of properties that were assigned. The space after the paragraph, which
    // the text template defines, is not among them, and the justified alignment is not set back to
    // the default either.
    EXPECT_EQ(over.AssignToParaStyle(*plain, QXAllParaInfoProperties), TQXParaInfoProperties{qxpiSpaceBefore});
    EXPECT_EQ(plain->SpaceBefore(), 9);
    EXPECT_EQ(plain->SpaceAfter(), 0);
    EXPECT_EQ(plain->Alignment, qxaJustify);
    EXPECT_EQ(GetTabs(&text), nullptr);
}

TEST(Templates, ClearingFormattingAndMakingStyles)
{
    auto sheet = NewSheet();
    TQXStyleTemplateCollection& templates = *sheet->StyleTemplates();
    TQXStyleTemplate& normal = AddTemplate(templates, u"Normal");
    normal.ValidParaProperties = {qxpiSpaceAfter};
    normal.ParaStyle()->SetSpaceAfter(6);
    normal.ValidTextProperties = {qxfiFontName};
    normal.TextStyle()->FontName = u"Georgia";
    TQXStyleTemplate& link = AddTemplate(templates, u"Hyperlink");
    link.ValidTextProperties = {qxfiColor};
    link.TextStyle()->Color = 0xFF0000EE;

    // From templates to the sheet's styles: a style is added, and found the next time.
    int before = sheet->ParaStyles()->Count();
    int made = templates.MakeParaStyle(0, u"Normal", -1);
    EXPECT_EQ(made, before);
    EXPECT_EQ(sheet->ParaStyles()->Items(made)->SpaceAfter(), 6);
    EXPECT_EQ(sheet->ParaStyles()->Items(made)->StyleTemplateId, normal.GetId());
    // No template has the name Missing, so the id given as the last argument decides. The style
    // made before fits, and no second one is added.
    EXPECT_EQ(templates.MakeParaStyle(0, u"Missing", normal.GetId()), made);
    // The text style combines two sources: the colour of the Hyperlink template and the font of
    // the template that paragraph style made names. It remembers the paragraph's template in
    // ParaStyleTemplateId.
    int text = templates.MakeTextStyle(0, made, u"Hyperlink");
    EXPECT_EQ(text, 6);
    EXPECT_EQ(sheet->TextStyles()->Items(text)->Color, 0xFF0000EEu);
    EXPECT_EQ(sheet->TextStyles()->Items(text)->ParaStyleTemplateId, normal.GetId());
    EXPECT_EQ(sheet->TextStyles()->Items(text)->FontName, u"Georgia");
    // A collection without an owner has no sheet to add a style to and gives -1. An owner that is
    // not a sheet, as in the next lines, is an error and throws.
    EXPECT_EQ(fw::Make<TQXStyleTemplateCollection>()->MakeParaStyle(0, u"Normal", -1), -1);
    auto foreign = fw::Make<TQXStyleTemplateCollection>(sheet->TextStyles());
    EXPECT_THROW(foreign->MakeTextStyle(0, 0, u"Normal"), fw::EInvalidCast);

    // Clearing goes back to what the templates give.
    TParaInfo& para = *sheet->ParaStyles()->Items(1);
    para.ModifiedProperties = {qxpiAlignment};
    // Clearing drops the modified marks, so the centring goes although it was marked. The Normal
    // template becomes the style's template and gives the space of 6, and the alignment falls back
    // to the left.
    templates.ClearParaFormat(para);
    EXPECT_EQ(para.Alignment, qxaLeft);
    EXPECT_EQ(para.SpaceAfter(), 6);
    EXPECT_EQ(para.StyleTemplateId, normal.GetId());

    TFontInfo& jump = *sheet->TextStyles()->Items(4);
    jump.ParaStyleTemplateId = normal.GetId();
    jump.ModifiedProperties = {qxfiColor};
    // For a hypertext style, clearing turns to the Hyperlink template. That template defines just
    // the colour, so the underline of the default style is lost, and the font comes from the
    // paragraph's template.
    templates.ClearTextFormat(jump);
    EXPECT_EQ(jump.Color, 0xFF0000EEu);
    EXPECT_EQ(jump.FontName, u"Georgia");
    EXPECT_FALSE(jump.Style.Has(fw::fsUnderline));
    EXPECT_EQ(jump.StyleTemplateId, link.GetId());
    EXPECT_TRUE(jump.ModifiedProperties.IsEmpty());

    // Templates with no sheet: an unmarked text style is reset.
    TCustomQXFontInfo& part = *link.TextStyle();
    templates.ClearTextFormat(part);
    EXPECT_EQ(part.Color, 0xFF000000u);
}

TEST(Templates, CopyingAndMerging)
{
    auto sheet = NewSheet();
    TQXStyleTemplateCollection& templates = *sheet->StyleTemplates();
    TQXStyleTemplate& base = AddTemplate(templates, u"Base");
    TQXStyleTemplate& child = AddTemplate(templates, u"Child", qxstkParaText, &base);
    child.SetNextId(base.GetId());
    child.ValidTextProperties = {qxfiColor, qxfiBold};
    child.QuickAccess = false;

    auto other = NewSheet();
    TQXStyleTemplateCollection& copies = *other->StyleTemplates();
    // With true the ids are kept, so links stored as ids can be taken over unchanged.
    copies.AssignStyleTemplates(templates, true);
    ASSERT_EQ(copies.Count(), 2);
    EXPECT_EQ(copies.Items(1)->Id(), child.Id());
    EXPECT_EQ(copies.Items(1)->Parent(), copies.Items(0));
    EXPECT_EQ(copies.Items(1)->Next(), copies.Items(0));
    EXPECT_EQ(copies.Items(1)->ValidTextProperties, child.ValidTextProperties);
    EXPECT_FALSE(copies.Items(1)->QuickAccess);

    // Assign gives the copies new ids. The old parent and next ids would then point nowhere, so
    // they have to be translated to the templates at the same positions.
    copies.Assign(&templates); // new ids, the links kept by position
    EXPECT_NE(copies.Items(0)->GetId(), base.GetId());
    EXPECT_EQ(copies.Items(1)->ParentId(), copies.Items(0)->GetId());
    EXPECT_EQ(copies.Items(1)->Next(), copies.Items(0));

    // Within one collection a copy takes the parent too, and its links follow at once.
    TQXStyleTemplate& twin = AddTemplate(templates, u"Twin");
    twin.Assign(&child);
    EXPECT_EQ(twin.Name(), u"Child");
    EXPECT_EQ(twin.Parent(), &base);
    EXPECT_EQ(base.ChildCount(), 2);
    EXPECT_NE(twin.GetId(), child.GetId());
    // The copy took the name Child too. It is renamed because merging below finds templates by
    // name, and two of one name would make that unclear.
    twin.SetName(u"Twin");

    // Merging appends the missing names and links them by name.
    auto incoming = fw::Make<TQXStyleTemplateCollection>();
    TQXStyleTemplate& theirBase = AddTemplate(*incoming, u"Base");
    TQXStyleTemplate& extra = AddTemplate(*incoming, u"Extra");
    extra.SetParentId(theirBase.GetId());
    incoming->UpdateReferences();
    TQXIntegerList map;
    templates.MergeWith(*incoming, &map);
    ASSERT_EQ(map.Count(), 2);
    // The map leads from the index in the incoming collection to the index here. Base is found at
    // 0, and Extra is appended after the three templates that are there, at 3.
    EXPECT_EQ(map[0], 0);
    EXPECT_EQ(map[1], 3);
    EXPECT_EQ(templates.Items(3)->Name(), u"Extra");
    EXPECT_EQ(templates.Items(3)->Parent(), &base);
    // Both names exist by now, so a second merge adds nothing. The map may be left out.
    templates.MergeWith(*incoming, nullptr);
    EXPECT_EQ(templates.Count(), 4);
}

TEST(Templates, ALinkThatTheSheetRefusesIsDroppedWithoutEndingTheCopy)
{
    // A collection read from elsewhere links without checking kinds: here a paragraph template hangs
    // from a text template.
    auto incoming = fw::Make<TQXStyleTemplateCollection>();
    TQXStyleTemplate& strong = AddTemplate(*incoming, u"Strong", qxstkText);
    TQXStyleTemplate& quote = AddTemplate(*incoming, u"Quote", qxstkPara);
    quote.SetParentId(strong.GetId());
    AddTemplate(*incoming, u"After", qxstkPara);
    incoming->UpdateReferences();
    ASSERT_EQ(quote.Parent(), &strong);

    // The checks common to copying, merging and inserting. That After has arrived shows that the
    // work went on past the refused link, and Strong must not list Quote as a child.
    auto ExpectAllWithoutBadLink = [](const TQXStyleTemplateCollection& t, int count) {
        ASSERT_EQ(t.Count(), count);
        const TQXStyleTemplate* copy = t.FindItemByName(u"Quote");
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->ParentId(), -1);
        EXPECT_EQ(copy->Parent(), nullptr);
        EXPECT_NE(t.FindItemByName(u"After"), nullptr);
        EXPECT_EQ(t.FindItemByName(u"Strong")->ChildCount(), 0);
    };
    for (bool copyIds : {false, true}) {
        auto sheet = NewSheet();
        EXPECT_NO_THROW(sheet->StyleTemplates()->AssignStyleTemplates(*incoming, copyIds));
        ExpectAllWithoutBadLink(*sheet->StyleTemplates(), 3);
    }

    // Merging: the same names may stand for templates of another kind here.
    auto sheet = NewSheet();
    TQXStyleTemplateCollection& templates = *sheet->StyleTemplates();
    AddTemplate(templates, u"Body", qxstkPara);
    TQXIntegerList map;
    // Body stays at the front and the three incoming templates follow it, which makes four. The
    // map has one entry for each incoming template, the one with the dropped link included.
    EXPECT_NO_THROW(templates.MergeWith(*incoming, &map));
    ExpectAllWithoutBadLink(templates, 4);
    EXPECT_EQ(map.Count(), 3);

    TempFile file("refused.qxst");
    // The link is written to the file as it is, so it is refused on reading and not on saving.
    ASSERT_TRUE(incoming->SaveToQXST(file.Path, qxstuPixels));
    auto target = NewSheet();
    AddTemplate(*target->StyleTemplates(), u"Body", qxstkPara);
    EXPECT_TRUE(target->StyleTemplates()->InsertFromQXST(file.Path, qxstuPixels, nullptr));
    ExpectAllWithoutBadLink(*target->StyleTemplates(), 4);
}

TEST(Templates, SortingAndListing)
{
    auto sheet = NewSheet();
    TQXStyleTemplateCollection& templates = *sheet->StyleTemplates();
    TQXStyleTemplate& b = AddTemplate(templates, u"b");
    TQXStyleTemplate& a = AddTemplate(templates, u"a", qxstkParaText, &b);
    AddTemplate(templates, u"C", qxstkText);
    AddTemplate(templates, u"Normal");
    templates.Sort();
    fw::TStringList names;
    templates.AssignToStrings(names, false, {qxstkParaText, qxstkPara, qxstkText}, nullptr);
    // The names are ordered by character code, so capitals come before small letters: C and Normal
    // stand before a and b.
    EXPECT_EQ(names.Text(), u"C\r\nNormal\r\na\r\nb\r\n");
    // The list is filled anew and does not keep the four names from before. C is a text template
    // and not of the kinds asked for, b is excluded, and a goes with b as its child.
    templates.AssignToStrings(names, true, {qxstkPara, qxstkParaText}, &b);
    ASSERT_EQ(names.Count(), 1) << "the excluded template and its descendants are left out";
    EXPECT_EQ(names[0], u"Normal");
    EXPECT_EQ(names.IntData(0), templates.GetNormalStyleTemplateId());
    (void)a;
}

TEST(Templates, ComponentStreamRoundTrip)
{
    auto sheet = NewSheet();
    TQXStyleTemplateCollection& templates = *sheet->StyleTemplates();
    TQXStyleTemplate& base = AddTemplate(templates, u"Base \u00C9");
    base.ValidParaProperties = {qxpiLeftIndent, qxpiBorder_Vis_Top};
    base.ParaStyle()->LeftIndent = 33;
    TQXStyleTemplate& child = AddTemplate(templates, u"Child", qxstkPara, &base);
    child.ValidTextProperties = {qxfiColor};
    // An alpha of 0x80 shows that the whole colour is streamed and not just red, green and blue.
    child.TextStyle()->Color = 0x80FF0000;
    child.SetNextId(base.GetId());

    fw::TMemoryStream stream;
    fw::WriteComponent(stream, *sheet);
    // Writing leaves the position at the end, so the stream is rewound before it is read.
    stream.SetPosition(0);
    auto copy = NewSheet();
    fw::ReadComponent(stream, *copy);
    TQXStyleTemplateCollection& back = *copy->StyleTemplates();
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Items(0)->Name(), u"Base \u00C9");
    EXPECT_EQ(back.Items(0)->Id(), base.Id());
    EXPECT_EQ(back.Items(0)->ValidParaProperties, base.ValidParaProperties);
    EXPECT_EQ(back.Items(0)->ParaStyle()->LeftIndent, 33);
    // The parent and the next template are streamed as ids. The ids are kept, as checked above,
    // and resolved once the templates are there.
    EXPECT_EQ(back.Items(1)->Parent(), back.Items(0));
    EXPECT_EQ(back.Items(1)->Next(), back.Items(0));
    EXPECT_EQ(back.Items(1)->Kind(), qxstkPara);
    EXPECT_EQ(back.Items(1)->TextStyle()->Color, 0x80FF0000u);
    EXPECT_EQ(back.Items(1)->ValidTextProperties, TQXFontInfoProperties{qxfiColor});

    // The parts' style fields mean nothing: they are not streamed, and setting them by name is refused.
    EXPECT_EQ(MessageOf([&] { fw::SetPropValue(*base.TextStyle(), "StyleName", fw::UnicodeString(u"x")); }),
        fw::UnicodeToUtf8(errQXInvProp));
    EXPECT_EQ(MessageOf([&] { fw::SetPropValue(*base.ParaStyle(), "BaseStyleNo", std::int64_t(2)); }),
        fw::UnicodeToUtf8(errQXInvProp));
}

TEST(Templates, AValidPropertySetMustBeASet)
{
    fw::TMemoryStream stream;
    {
        fw::TWriter writer(stream);
        writer.WriteValue(fw::vaCollection);
        writer.WriteListBegin();
        writer.WritePropName("ValidParaProps");
        // An integer where the property expects a set. The reader has to report the property by
        // name instead of taking the number as a set of bits.
        writer.WriteInteger(5);
        writer.WriteListEnd();
        writer.WriteListEnd();
    }
    stream.SetPosition(0);
    auto templates = fw::Make<TQXStyleTemplateCollection>();
    fw::TReader reader(stream);
    EXPECT_EQ(MessageOf([&] { reader.ReadCollection(*templates); }), "Invalid value of property ValidParaProps");

    // Member names that are not members are passed over.
    fw::TMemoryStream names;
    {
        fw::TWriter writer(names);
        writer.WriteValue(fw::vaCollection);
        writer.WriteListBegin();
        writer.WritePropName("ValidTextProps");
        writer.WriteValue(fw::vaSet);
        writer.WriteStr("qxfiColor");
        writer.WriteStr("qxfiNoSuchThing");
        // The empty string ends the set. The two list ends after it close the template and then
        // the collection.
        writer.WriteStr("");
        writer.WriteListEnd();
        writer.WriteListEnd();
    }
    names.SetPosition(0);
    fw::TReader namesReader(names);
    namesReader.ReadCollection(*templates);
    // Reading replaces the content, so nothing of the failed read above is left beside the one
    // template of this stream.
    ASSERT_EQ(templates->Count(), 1);
    EXPECT_EQ(templates->Items(0)->ValidTextProperties, TQXFontInfoProperties{qxfiColor});
}

TEST(Templates, TemplateFilesConvertTheirUnitsOnce)
{
    auto sheet = NewSheet();
    TQXStyleTemplateCollection& templates = *sheet->StyleTemplates();
    TQXStyleTemplate& base = AddTemplate(templates, u"Base");
    base.ValidParaProperties = {qxpiLeftIndent};
    base.ParaStyle()->LeftIndent = 48;
    base.ValidTextProperties = {qxfiCharSpacing};
    base.TextStyle()->CharSpacing = 2;
    TQXStyleTemplate& child = AddTemplate(templates, u"Child", qxstkParaText, &base);
    child.ValidTextProperties = {qxfiColor};
    child.TextStyle()->Color = 0xFF336699;

    TempFile file("styles.qxst");
    ASSERT_TRUE(templates.SaveToQXST(file.Path, qxstuPixels));
    fw::TMemIniFile written(file.Path);
    // The file stores the units of its numbers, here 0 for pixels, and loading compares them with
    // the units asked for.
    EXPECT_EQ(written.ReadString(u"Styles", u"Units", u"?"), u"0");
    EXPECT_EQ(written.ReadString(u"Styles", u"STItemCount", u"?"), u"2");
    EXPECT_EQ(written.ReadString(u"Styles", u"STName1", u"?"), u"Child");
    EXPECT_EQ(written.ReadString(u"Styles", u"STValidTextProperties1", u"?"), u"Color");
    // The colour is written as a signed 32-bit number: 0xFF336699 is 4281558681, and less
    // 4294967296 that is -13408615. Keys of a nested style carry the index in the prefix, as in
    // ST1, and other keys carry it at the end, as in STName1.
    EXPECT_EQ(written.ReadString(u"Styles", u"ST1FontColor", u"?"), u"-13408615");

    auto twips = NewSheet();
    twips->ConvertToTwips();
    ASSERT_TRUE(twips->StyleTemplates()->LoadFromQXST(file.Path, qxstuTwips, nullptr));
    const TQXStyleTemplateCollection& loaded = *twips->StyleTemplates();
    ASSERT_EQ(loaded.Count(), 2);
    // The file is in pixels and the sheet in twips: 48 * 15 = 720, and the spacing of 2 becomes
    // 30. A second conversion would show as 10800.
    EXPECT_EQ(loaded.Items(0)->ParaStyle()->LeftIndent, 720);
    EXPECT_EQ(loaded.Items(0)->TextStyle()->CharSpacing, 30);
    EXPECT_EQ(loaded.Items(1)->Parent(), loaded.Items(0));
    EXPECT_EQ(loaded.Items(1)->Id(), child.Id());
    EXPECT_EQ(loaded.Items(1)->TextStyle()->Color, 0xFF336699u);

    // Inserting keeps the ids of the templates that are there, so the styles that name them stay linked.
    auto target = NewSheet();
    target->ConvertToTwips();
    TQXStyleTemplateCollection& mine = *target->StyleTemplates();
    TQXStyleTemplate& ownBase = AddTemplate(mine, u"Base");
    int ownId = ownBase.GetId();
    // Base exists by name, so it takes the properties from the file but keeps its own id. Child is
    // new, and its parent id from the file has to be translated to that of the Base here.
    ASSERT_TRUE(mine.InsertFromQXST(file.Path, qxstuTwips, nullptr));
    ASSERT_EQ(mine.Count(), 2);
    EXPECT_EQ(mine.Items(0)->GetId(), ownId);
    EXPECT_EQ(mine.Items(0)->ParaStyle()->LeftIndent, 720);
    EXPECT_EQ(mine.Items(1)->Name(), u"Child");
    EXPECT_EQ(mine.Items(1)->Parent(), &ownBase);

    // Through a stream, as UTF-8 text.
    fw::TMemoryStream stream;
    ASSERT_TRUE(templates.SaveToStreamQXST(stream, qxstuPixels));
    // Saving leaves the position at the end of the stream, so it is set back to the start for
    // loading.
    stream.SetPosition(0);
    auto fromStream = NewSheet();
    ASSERT_TRUE(fromStream->StyleTemplates()->LoadFromStreamQXST(stream, qxstuPixels, nullptr));
    EXPECT_EQ(fromStream->StyleTemplates()->Items(0)->ParaStyle()->LeftIndent, 48);
}

TEST(Templates, ATemplateFileThatFailsLeavesTheTemplatesAsTheyWere)
{
    auto sheet = NewSheet();
    TQXStyleTemplateCollection& templates = *sheet->StyleTemplates();
    TQXStyleTemplate& kept = AddTemplate(templates, u"Kept");
    int keptId = kept.GetId();

    TempFile missing("missing.qxst");
    // The constructor of TempFile has removed any file of this name, so there is none to open.
    // That is reported by the result and not by an exception.
    EXPECT_FALSE(templates.LoadFromQXST(missing.Path, qxstuPixels, nullptr));
    EXPECT_FALSE(templates.InsertFromQXST(missing.Path, qxstuPixels, nullptr));

    struct Damaged {
        const char* Text;
        bool FailsWithSheet; ///< The sheet's collection can convert units; a scratch one cannot.
    };
    // The counts are checked before they are used to build templates or tabs: too many, fewer than
    // none, and too many tabs within a template. The last text is sound but in other units, which
    // a collection without a sheet cannot convert.
    const Damaged damaged[] = {
        {"[Styles]\nSTItemCount=2000000000\n", true},
        {"[Styles]\nSTItemCount=-1\n", true},
        {"[Styles]\nSTItemCount=1\nST0ParaTabTabCount=1000000000\n", true},
        {"[Styles]\nUnits=1\nSTItemCount=1\n", false},
    };
    for (const Damaged& d : damaged) {
        TempFile file("damaged.qxst");
        // The stream is a temporary that closes at the end of the statement, so the text is in the
        // file before it is loaded.
        std::ofstream(file.Path) << d.Text;
        auto scratch = fw::Make<TQXStyleTemplateCollection>();
        AddTemplate(*scratch, u"Kept");
        EXPECT_FALSE(scratch->LoadFromQXST(file.Path, qxstuPixels, nullptr)) << d.Text;
        // Loading replaces the templates, so a failure halfway must bring the old ones back.
        ASSERT_EQ(scratch->Count(), 1) << d.Text;
        EXPECT_EQ(scratch->Items(0)->Name(), u"Kept") << d.Text;
        // With a sheet the last text loads and would replace the template Kept, which is still
        // needed.
        if (!d.FailsWithSheet)
            continue;
        EXPECT_FALSE(templates.LoadFromQXST(file.Path, qxstuPixels, nullptr)) << d.Text;
        ASSERT_EQ(templates.Count(), 1) << d.Text;
        // The same id shows that styles linked to the template are still linked after the failure.
        EXPECT_EQ(templates.Items(0)->GetId(), keptId) << d.Text;
    }

    // A template read in place keeps no link to the parent that it had: its ids wait to be resolved.
    TQXStyleTemplate& parent = AddTemplate(templates, u"Parent");
    TQXStyleTemplate& child = AddTemplate(templates, u"Child", qxstkParaText, &parent);
    fw::TMemIniFile alone;
    alone.SetText(u"[S]\nTName=Child\nTParentId=-1\n");
    child.LoadFromINI(alone, u"S", u"T%s");
    EXPECT_EQ(child.ParentId(), -1);
    EXPECT_EQ(child.Parent(), nullptr);
    // The former parent has to let go of the child as well, or it would go on listing it.
    EXPECT_EQ(parent.ChildCount(), 0);

    // A bad kind reads as the default; cut text reads as far as it goes.
    TempFile odd("odd.qxst");
    std::ofstream(odd.Path) << "[Styles]\nSTItemCount=1\nSTKind0=9\nSTName0_Hex=0041zz42\n"
                               "STValidParaProperties0=Nope LeftIndent\n";
    ASSERT_TRUE(templates.LoadFromQXST(odd.Path, qxstuPixels, nullptr));
    EXPECT_EQ(templates.Items(0)->Kind(), qxstkParaText);
    // The name is stored as four hex digits for each character. 0041 is A, and reading stops at
    // the z, so the 42 after it is not used. The unknown name Nope in the property list is passed
    // over, and LeftIndent after it still counts.
    EXPECT_EQ(templates.Items(0)->Name(), u"A");
    EXPECT_EQ(templates.Items(0)->ValidParaProperties, TQXParaInfoProperties{qxpiLeftIndent});
}

TEST(Templates, TheSheetConvertsItsTemplatesWithItsStyles)
{
    auto sheet = NewSheet();
    TQXStyleTemplate& base = AddTemplate(*sheet->StyleTemplates(), u"Base");
    base.ParaStyle()->LeftIndent = 48;
    base.ParaStyle()->Tabs()->Add()->SetPosition(96);
    base.TextStyle()->CharSpacing = 1;
    // The numbers in the templates have no unit of their own and are read in that of the sheet, so
    // they have to change together with it: 48 * 15 = 720, 96 * 15 = 1440 for the tab, and 1 * 15
    // = 15 for the spacing.
    sheet->ConvertToTwips();
    EXPECT_EQ(base.ParaStyle()->LeftIndent, 720);
    EXPECT_EQ(base.ParaStyle()->Tabs()->Items(0)->Position(), 1440);
    EXPECT_EQ(base.TextStyle()->CharSpacing, 15);
    // The way back divides by the same 15, so whole pixels return unchanged.
    sheet->ConvertToPixels();
    EXPECT_EQ(base.ParaStyle()->LeftIndent, 48);
}
