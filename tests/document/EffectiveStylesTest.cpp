// Effective styles of items (paragraph defaults, style templates) and deleting the styles no item uses.

#include "document/fmxCQXData.h"
#include "support/DocBuilder.h"

#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXItem.Text.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::DocBuilder;
using testing::TestDocument;

/// A root document that counts the styles added for it.
class CountingDocument : public TestDocument {
    // Tests use the count to tell a style that was made on demand from one that was found again: a
    // lookup that reuses a style leaves AddedStyles as it was.
    FW_CLASS(CountingDocument, TestDocument)

public:
    int AddedStyles = 0;
    // Only the number of calls matters here, so the style passed in is ignored.
    void AfterAddStyle(TCustomQXInfo* /*styleInfo*/) override { ++AddedStyles; }
};

TEST(EffectiveStyles, ParagraphDefaultIsResolvedButNotStored)
{
    auto doc = fw::Make<CountingDocument>();
    // Paragraph style 1 gets text style 4 as its default and paragraph style 0 is left without
    // one. The same stored QXDefaultTextStyleNo must therefore resolve to 4 in one paragraph and
    // to 0 in the other.
    doc->Style->ParaStyles()->Items(1)->DefStyleNo = 4;
    DocBuilder(*doc).Para(1).Text(u"a", QXDefaultTextStyleNo).Para(0).Text(u"b", QXDefaultTextStyleNo);
    auto tab = fw::Make<TQXTabItemInfo>(doc.get());
    tab->SetAssociatedTextStyleNo(QXDefaultTextStyleNo);
    DocBuilder(*doc).Para(1).Item(std::move(tab)).Item(fw::Make<TQXBreakItemInfo>(doc.get()));

    EXPECT_EQ(doc->GetItemStyle(0), 4);
    // Resolving gives 4 but must not write it back, or the item would stop following its
    // paragraph's default.
    EXPECT_EQ(doc->GetItem(0)->StyleNo, QXDefaultTextStyleNo);
    EXPECT_EQ(doc->GetItemStyle(1), 0); // a paragraph without a default gives style 0
    EXPECT_EQ(doc->GetActualTextStyle(doc->GetItem(2)), 4);
    EXPECT_EQ(doc->GetItem(2)->GetAssociatedTextStyleNo(), QXDefaultTextStyleNo);
    // A break has no text style at all, so the number is -1 and the style object below is null.
    // Callers have to allow for both.
    EXPECT_EQ(doc->GetActualTextStyle(doc->GetItem(3)), -1);
    EXPECT_EQ(doc->GetItemTextStyle(3), nullptr);
    EXPECT_EQ(doc->GetItemTextStyle(0), doc->Style->TextStyles()->Items(4));
    EXPECT_EQ(doc->GetActualStyleEx(QXDefaultTextStyleNo, 1), 4);
    EXPECT_EQ(doc->GetFirstTextStyleNo(false), 4);
    EXPECT_EQ(doc->GetFirstParaStyleNo(), 1);
    // Resolving a paragraph default picks an existing style, so nothing may have been added by the
    // calls above.
    EXPECT_EQ(doc->AddedStyles, 0);
}

TEST(EffectiveStyles, TextStylesFollowTheParagraphTemplate)
{
    auto doc = fw::Make<CountingDocument>();
    TQXStyle& style = *doc->Style;
    TQXStyleTemplate* heading = style.StyleTemplates()->Add();
    heading->SetName(u"Heading");
    // Paragraph and text styles refer to a template by its id, not by its index in the collection.
    const int headingId = heading->GetId();
    style.ParaStyles()->Items(1)->StyleTemplateId = headingId;
    DocBuilder(*doc).Para(1).Text(u"a", 3).Text(u"b", 3).Para(0).Text(u"c", 3);
    // New styles are appended, so the old count is also the index of the first style that gets
    // made: count, then count + 1 and count + 2 further down.
    const int count = style.TextStyles()->Count();

    // Without templates every number is its own effective style.
    EXPECT_EQ(doc->GetStyleFromStyleTemplate(3, 1), 3);
    EXPECT_EQ(doc->GetItemStyle(0), 3);

    doc->RootProperties->UseStyleTemplates = true;
    // This state holds the adjustment back even with templates switched on, so item 0 still
    // answers 3. It has to be excluded again before the lookups that expect a new style.
    doc->State.Include(qxstNoStyleTemplateAdjustment);
    EXPECT_EQ(doc->GetItemStyle(0), 3);
    doc->State.Exclude(qxstNoStyleTemplateAdjustment);

    EXPECT_EQ(doc->GetItemStyle(0), count); // made for the heading's paragraphs
    // Unlike a paragraph default, a template adjustment is stored: the lookup replaces the item's
    // 3 by the number of the new style.
    EXPECT_EQ(doc->GetItem(0)->StyleNo, count);
    EXPECT_EQ(style.TextStyles()->Items(count)->ParaStyleTemplateId, headingId);
    EXPECT_EQ(doc->GetItemStyle(1), count); // found, not added again
    EXPECT_EQ(doc->GetItemStyle(2), 3); // paragraph 0 has no template, like the style
    EXPECT_EQ(style.TextStyles()->Count(), count + 1);
    EXPECT_EQ(doc->AddedStyles, 1);

    // A remembered answer is not used once its source style changed in place.
    style.TextStyles()->Items(3)->SizeDouble = 40;
    DocBuilder(*doc).Para(1).Text(u"d", 3);
    EXPECT_EQ(doc->GetItemStyle(3), count + 1);
    EXPECT_EQ(style.TextStyles()->Items(count + 1)->SizeDouble, 40);
    // Nor once the style it gave changed.
    style.TextStyles()->Items(count + 1)->SizeDouble = 30;
    DocBuilder(*doc).Para(1).Text(u"e", 3);
    // Style 3 still has size 40, but style count + 1 now has 30 and no longer matches it. A third
    // style is made instead of handing out the altered one, which brings AddedStyles to 3.
    EXPECT_EQ(doc->GetItemStyle(4), count + 2);
    EXPECT_EQ(doc->AddedStyles, 3);
}

TEST(EffectiveStyles, AChangedTemplateGivesItsNewFormatting)
{
    auto doc = fw::Make<CountingDocument>();
    TQXStyle& style = *doc->Style;
    TQXStyleTemplate* heading = style.StyleTemplates()->Add();
    heading->SetName(u"Heading");
    // The size is listed as a property the template sets, which the sizes expected below depend
    // on.
    heading->ValidTextProperties = {qxfiSize};
    heading->TextStyle()->SetSize(20);
    style.ParaStyles()->Items(1)->StyleTemplateId = heading->GetId();
    doc->RootProperties->UseStyleTemplates = true;
    DocBuilder(*doc).Para(1).Text(u"a", 3).Text(u"b", 3);
    int first = doc->GetItemStyle(0);
    EXPECT_FLOAT_EQ(style.TextStyles()->Items(first)->Size(), 20);

    heading->TextStyle()->SetSize(30);
    // Item 1 still stores 3, as only item 0 was resolved before the change. Its first lookup must
    // see size 30 and not reuse the style made with 20.
    int second = doc->GetItemStyle(1);
    EXPECT_FLOAT_EQ(style.TextStyles()->Items(second)->Size(), 30);
}

TEST(EffectiveStyles, UnusedTextStylesAreDeletedAndReferencesRenumbered)
{
    auto doc = fw::Make<CountingDocument>();
    TFontInfos& texts = *doc->Style->TextStyles();
    doc->Style->DeleteTextStyle(5); // five of the six standard styles
    // With Standard cleared on every style, use by the document decides what is kept.
    for (int i = 0; i < texts.Count(); ++i)
        texts.Items(i)->Standard = false;
    DocBuilder(*doc).Para().Text(u"a", 0).Text(u"b", 2).Text(u"c", 4);
    doc->DeleteUnusedStyles(true, false, false);
    // Five styles are left, 0 to 4, and the items use 0, 2 and 4. Deleting 1 and 3 closes the
    // gaps, so stored number 2 becomes 1 and 4 becomes 2.
    EXPECT_EQ(texts.Count(), 3);
    EXPECT_EQ(doc->GetItem(1)->StyleNo, 1);
    EXPECT_EQ(doc->GetItem(2)->StyleNo, 2);
}

TEST(EffectiveStyles, StylesReachedFromUsedStylesAreKept)
{
    auto doc = fw::Make<CountingDocument>();
    TQXStyle& style = *doc->Style;
    TFontInfos& texts = *style.TextStyles();
    // The six styles of a new document end at index 5. This one becomes index 6, the target of
    // NextStyleNo below.
    texts.Add();
    for (int i = 0; i < texts.Count(); ++i)
        texts.Items(i)->Standard = false;
    // Used: 0 by an item; 3 as the default of paragraph 0; 5 as 3's base; 6 as 5's next.
    style.ParaStyles()->Items(0)->DefStyleNo = 3;
    texts.Items(3)->BaseStyleNo = 5;
    texts.Items(5)->NextStyleNo = 6;
    texts.Items(0)->BaseStyleNo = 99; // past the collection
    DocBuilder(*doc).Para(0).Text(u"a", 0);
    doc->DeleteUnusedStyles(true, false, false);
    // Styles 0, 3, 5 and 6 survive and become 0, 1, 2 and 3, which gives the references below
    // their new values. The assertion ends the test on a wrong count, before Items is asked for an
    // index that may not exist.
    ASSERT_EQ(texts.Count(), 4);
    // The reference to 99 names no style, so renumbering turns it into -1 instead of shifting it.
    EXPECT_EQ(texts.Items(0)->BaseStyleNo, -1);
    EXPECT_EQ(style.ParaStyles()->Items(0)->DefStyleNo, 1);
    EXPECT_EQ(texts.Items(1)->BaseStyleNo, 2);
    EXPECT_EQ(texts.Items(2)->NextStyleNo, 3);
}

} // namespace
} // namespace folian
