// Text styles, paragraph styles with their spacing, list levels and style templates as the loader makes
// them from the computed style.

#include "HtmlLoaderFixture.h"

#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.Templates.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

namespace folian {
namespace {

using testing::HtmlDoc;
using testing::Page;

/// A document whose style sheet counts in pixels, so that CSS pixels come through as they are.
HtmlDoc PixelDoc()
{
    HtmlDoc doc;
    doc.Style().SetUnits(qxstuPixels);
    return doc;
}

TEST(HtmlLoaderStyles, TextStyleFromTheComputedStyle)
{
    HtmlDoc doc;
    // Every element holds one letter and differs from its neighbours, so each becomes an item of
    // its own and the position in "nbisdluc" is the item index.
    ASSERT_TRUE(doc.Load(Page("<p>n<b>b</b><i>i</i><s>s</s><sub>d</sub><a href='u'>l</a>"
                              "<span style='border-bottom:1px dotted red'>u</span>"
                              "<span style='text-transform:uppercase'>c</span></p>")));
    ASSERT_EQ(doc.Show(), "nbisdluc");
    const TFontInfo& plain = doc.TextStyleOf(0);
    EXPECT_FALSE(plain.Style.Has(fw::fsBold));
    EXPECT_TRUE(doc.TextStyleOf(1).Style.Has(fw::fsBold));
    EXPECT_TRUE(doc.TextStyleOf(2).Style.Has(fw::fsItalic));
    EXPECT_TRUE(doc.TextStyleOf(3).Style.Has(fw::fsStrikeOut));
    EXPECT_EQ(doc.TextStyleOf(4).SubSuperScriptType, qxsssSubscript);
    EXPECT_TRUE(doc.TextStyleOf(5).Jump);
    // A bottom border on a run of text comes through as an underline, with the border's dotted
    // style and its colour.
    const TFontInfo& dotted = doc.TextStyleOf(6);
    EXPECT_TRUE(dotted.Style.Has(fw::fsUnderline));
    EXPECT_EQ(dotted.UnderlineType, qxutDotted);
    EXPECT_EQ(dotted.UnderlineColor, 0xFFFF0000u);
    EXPECT_TRUE(doc.TextStyleOf(7).StyleEx.Has(qxfsAllCaps));

    // Runs of equal formatting share one style.
    HtmlDoc shared;
    // The plain "x" keeps the two bold runs apart as items, so equal style numbers mean that the
    // second run found the style of the first.
    ASSERT_TRUE(shared.Load(Page("<p><b>a</b>x<b>c</b></p>")));
    EXPECT_EQ(shared.Doc->GetItem(0)->StyleNo, shared.Doc->GetItem(2)->StyleNo);
}

// The link is set to black without an underline, so that being a link is the one thing that sets
// it apart; otherwise its colour alone would give it a new style.
TEST(HtmlLoaderStyles, RunsShareAStyleOnlyWhenEveryPropertyAgrees)
{
    // Each run but the first differs from a plain span in one property, and comes twice: the second time
    // it must find the style of the first, and no two kinds may share one.
    constexpr const char* kinds[] = {"<span>n</span>", "<b>b</b>", "<i>i</i>", "<s>s</s>", "<u>u</u>", "<sub>d</sub>",
        "<sup>p</sup>", "<a href='u' style='color:black;text-decoration:none'>l</a>",
        "<span style='letter-spacing:2px'>w</span>", "<span style='color:red'>c</span>",
        "<span style='background:yellow'>g</span>", "<span style='text-decoration:overline'>o</span>",
        "<span style='text-decoration:underline red'>r</span>", "<span style='font-family:monospace'>f</span>",
        "<span style='font-size:20pt'>z</span>", "<span style='text-transform:uppercase'>k</span>"};
    constexpr int count = static_cast<int>(std::size(kinds));
    std::string body;
    // The dots keep neighbouring runs from joining into one item and put plain text between the
    // kinds.
    for (int pass = 0; pass < 2; ++pass)
        for (const char* kind : kinds)
            body += std::string(kind) + ".";
    HtmlDoc doc;
    ASSERT_TRUE(doc.Load(Page("<p>" + body + "</p>")));
    // Each of the 16 kinds makes two items, itself and a dot, in both passes: 4 * 16 = 64.
    ASSERT_EQ(doc.Doc->GetItemCount(), 4 * count);
    std::set<int> styles;
    for (int i = 0; i < count; ++i) {
        // Kind i is item 2 * i in the first pass and item 2 * (16 + i) in the second; for i = 1
        // these are items 2 and 34.
        const int first = doc.Doc->GetItem(2 * i)->StyleNo;
        EXPECT_EQ(doc.Doc->GetItem(2 * (count + i))->StyleNo, first) << kinds[i];
        // insert reports false when the number is already in the set, which would mean that an
        // earlier kind has the same style.
        EXPECT_TRUE(styles.insert(first).second) << kinds[i];
        // The dots all share the style of the first one, so the run before a dot leaves no trace
        // in it.
        EXPECT_EQ(doc.Doc->GetItem(2 * i + 1)->StyleNo, doc.Doc->GetItem(1)->StyleNo) << kinds[i];
    }
}

TEST(HtmlLoaderStyles, RepeatedStyleAttributesStyleEveryElementAlike)
{
    // Three rounds, so that an attribute is met for the first time, again, and once it is kept; the
    // important declaration must beat the rule every time, the normal one lose to it.
    std::string body;
    // The attribute with "COLOR" in capitals must work like a lower-case one. The third span pits
    // a plain red in its attribute against the important blue of the class, and blue wins.
    for (int pass = 0; pass < 3; ++pass)
        body += "<span style='color:red'>r</span><span style='COLOR: lime !important'>g</span>"
                "<span class='b' style='color:red'>b</span>";
    HtmlDoc doc;
    ASSERT_TRUE(doc.Load(Page("<style>.b{color:blue !important}</style><p>" + body + "</p>")));
    ASSERT_EQ(doc.Show(), "rgbrgbrgb");
    constexpr fw::TAlphaColor expected[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(doc.TextStyleOf(i).Color, expected[i % 3]) << i;
}

TEST(HtmlLoaderStyles, FontSizes)
{
    HtmlDoc doc;
    // "inherit" takes the size already computed for the outer span. Applying 2em a second time
    // would give four times the base and not twice.
    ASSERT_TRUE(doc.Load(Page("<p>a<font size='+2'>b</font><span style='font-size:2em'>"
                              "<span style='font-size:inherit'>c</span></span></p>")));
    const float base = doc.TextStyleOf(0).SizeDouble;
    EXPECT_GT(doc.TextStyleOf(1).SizeDouble, base);
    EXPECT_FLOAT_EQ(doc.TextStyleOf(2).SizeDouble, 2 * base);
}

TEST(HtmlLoaderStyles, NestedMarginsAddUpAndCloseOnTheLastParagraph)
{
    HtmlDoc doc = PixelDoc();
    // Margins are added and not collapsed as a browser would do it: 20 of the div and 10 of the
    // paragraph make 30 on every side. The div's bottom margin lands on "a", its last paragraph,
    // although it is known to be the last only when the div closes.
    ASSERT_TRUE(doc.Load(Page("<div style='margin:20px'><p style='margin:10px'>a</p></div><p style='margin:0'>b</p>")));
    ASSERT_EQ(doc.Show(), "a|b");
    const TParaInfo& first = doc.ParaStyleOf(0);
    EXPECT_EQ(first.SpaceBefore(), 30);
    EXPECT_EQ(first.LeftIndent, 30);
    EXPECT_EQ(first.RightIndent, 30);
    EXPECT_EQ(first.SpaceAfter(), 30);
    EXPECT_EQ(doc.ParaStyleOf(1).SpaceBefore(), 0);
}

TEST(HtmlLoaderStyles, FinishedParagraphsShareEqualStylesAndLeaveNoneUnused)
{
    HtmlDoc doc = PixelDoc();
    // The style sheet may hold paragraph styles before the load, so the count is taken first and
    // the check at the end looks at the ones added since.
    const int before = doc.Style().ParaStyles()->Count();
    // b finishes as a did; c finishes with a bottom of its own; d as a again, after c's style.
    ASSERT_TRUE(doc.Load(Page("<p style='margin:10px'>a</p><p style='margin:10px'>b</p>"
                              "<p style='margin:10px 10px 4px'>c</p><p style='margin:10px'>d</p>")));
    ASSERT_EQ(doc.Show(), "a|b|c|d");
    EXPECT_EQ(doc.ParaStyleOf(0).SpaceAfter(), 10);
    // The three-value margin sets top, sides and bottom in that order, so "c" ends with 4 where
    // the others have 10.
    EXPECT_EQ(doc.ParaStyleOf(2).SpaceAfter(), 4);
    // Equal ParaNo values mean one shared style. "d" must find the style of "a" again, though that
    // of "c" was made in between.
    EXPECT_EQ(doc.Doc->GetItem(1)->ParaNo, doc.Doc->GetItem(0)->ParaNo);
    EXPECT_EQ(doc.Doc->GetItem(3)->ParaNo, doc.Doc->GetItem(0)->ParaNo);
    EXPECT_NE(doc.Doc->GetItem(2)->ParaNo, doc.Doc->GetItem(0)->ParaNo);
    // Each style that the load added is one that a paragraph uses.
    std::set<int> used;
    for (int i = 0; i < doc.Doc->GetItemCount(); ++i)
        if (doc.Doc->GetItem(i)->ParaNo >= before)
            used.insert(doc.Doc->GetItem(i)->ParaNo);
    // A style made while a paragraph was still open and replaced once its bottom was known would
    // raise the count without being in the set.
    EXPECT_EQ(doc.Style().ParaStyles()->Count() - before, static_cast<int>(used.size()));
}

TEST(HtmlLoaderStyles, ParagraphProperties)
{
    struct Case {
        const char* Style;
        TQXAlignment Alignment;
        TQXLineSpacingType SpacingType;
        int Spacing;
    };
    // A line height of 1.5 comes out as 125 percent and not 150, so the CSS factor is not copied
    // as it stands. A height in pixels becomes a least height, here 18, and justified text spaced
    // between characters becomes its own alignment.
    const Case cases[] = {
        {"", qxaLeft, qxlsPercent, 100},
        {"text-align:center;line-height:1.5", qxaCenter, qxlsPercent, 125},
        {"text-align:right;line-height:18px", qxaRight, qxlsLineHeightAtLeast, 18},
        {"text-align:justify", qxaJustify, qxlsPercent, 100},
        {"text-align:justify;text-justify:inter-character", qxaDistribute, qxlsPercent, 100},
    };
    for (const Case& c : cases) {
        HtmlDoc doc = PixelDoc();
        ASSERT_TRUE(doc.Load(Page("<p style='" + std::string(c.Style) + "'>x</p>"))) << c.Style;
        const TParaInfo& para = doc.ParaStyleOf(0);
        EXPECT_EQ(para.Alignment, c.Alignment) << c.Style;
        EXPECT_EQ(para.LineSpacingType, c.SpacingType) << c.Style;
        EXPECT_EQ(para.LineSpacing, c.Spacing) << c.Style;
    }

    HtmlDoc heading;
    // The level of the heading tag is kept as the outline level, and "nowrap" becomes an option of
    // the paragraph, not of its text.
    ASSERT_TRUE(heading.Load(Page("<h2>t</h2><p style='white-space:nowrap'>x</p>")));
    EXPECT_EQ(heading.ParaStyleOf(0).OutlineLevel, 2);
    EXPECT_TRUE(heading.ParaStyleOf(1).Options.Has(qxpaoNoWrap));
}

TEST(HtmlLoaderStyles, ParagraphBorders)
{
    HtmlDoc doc = PixelDoc();
    ASSERT_TRUE(doc.Load(Page("<p style='border:7px double blue'>a</p>"
                              "<div style='border:2px solid red;padding:5px'><p style='margin:0'>b</p>"
                              "<p style='margin:0'>c</p></div>")));
    ASSERT_EQ(doc.Show(), "a|b|c");
    const TQXBorder& dbl = *doc.ParaStyleOf(0).Border();
    EXPECT_EQ(dbl.Style, qxbDouble);
    // The 7 pixels of a double border are shared out over two lines and the gap between them: 2 +
    // 3 + 2.
    EXPECT_EQ(dbl.Width, 2);
    EXPECT_EQ(dbl.InternalWidth, 3);
    EXPECT_EQ(dbl.Color, 0xFF0000FFu);

    // The div has no item of its own, so its border and padding are handed to the paragraphs in
    // it. The first takes the top: 2 of border and 5 of padding make a space before of 7.
    const TParaInfo& b = doc.ParaStyleOf(1);
    EXPECT_EQ(b.Border()->Style, qxbSingle);
    EXPECT_EQ(b.Border()->BorderOffsets()->Top, 5);
    EXPECT_EQ(b.Border()->BorderOffsets()->Left, 5);
    EXPECT_EQ(b.SpaceBefore(), 7);
    // The second paragraph is not at the top of the div.
    const TParaInfo& c = doc.ParaStyleOf(2);
    EXPECT_EQ(c.SpaceBefore(), 0);
    // The padding at the bottom goes to the last paragraph in the same way, with 5 + 2 = 7 after
    // it, so the two together draw one box.
    EXPECT_EQ(c.Border()->BorderOffsets()->Top, 0);
    EXPECT_EQ(c.Border()->BorderOffsets()->Bottom, 5);
    EXPECT_EQ(c.SpaceAfter(), 7);

    // Only the innermost border is drawn, and only it takes room.
    HtmlDoc nested = PixelDoc();
    ASSERT_TRUE(nested.Load(Page("<div style='border:4px solid red;margin:0'>"
                                 "<div style='border:2px solid blue;margin:0'><p style='margin:0'>x</p></div></div>")));
    const TParaInfo& inner = nested.ParaStyleOf(0);
    EXPECT_EQ(inner.Border()->Color, 0xFF0000FFu);
    // The indent and the space are 2, the inner width, and not 4 + 2 = 6.
    EXPECT_EQ(inner.LeftIndent, 2);
    EXPECT_EQ(inner.SpaceBefore(), 2);
}

TEST(HtmlLoaderStyles, ListLevelsAndNumbers)
{
    HtmlDoc doc;
    // The first list covers a start number, a number given to one item, and a value that is not a
    // number.
    ASSERT_TRUE(doc.Load(Page("<ol start=5><li>a<li value=10>b<li value=x>c</ol>"
                              "<ul style='list-style-type:none'><li>n<ul><li>i</ul></ul>"
                              "<ul style=\"list-style-type:'- '\"><li>s</ul>")));
    ASSERT_EQ(doc.Show(), "*a|*b|*c|*n|*i|*s");
    // A marker is an item before its text, so with one text per item the markers have even
    // indexes: 0, 2 and 4 for the first list, 6 and 8 for the nested ones, 10 for the last.
    auto marker = [&](int itemNo) { return dynamic_cast<TQXMarkerItemInfo*>(doc.Doc->GetItem(itemNo)); };
    ASSERT_TRUE(marker(0) && marker(2) && marker(4));
    const TQXListInfo& numbered = *doc.Style().ListStyles()->Items(marker(0)->ListNo);
    // The start number belongs to the list level. The first marker therefore needs no reset of its
    // own to begin at 5.
    EXPECT_EQ(numbered.Levels()->Items(marker(0)->Level)->StartFrom, 5);
    EXPECT_EQ(numbered.Levels()->Items(0)->ListType, qxlstDecimal);
    EXPECT_EQ(numbered.Levels()->Items(0)->FormatString, u"%0:s.");
    EXPECT_FALSE(marker(0)->Reset);
    // A value on an item restarts the count there, at 10 for "b". The unreadable value of "c" is
    // ignored, so it goes on from the item before.
    EXPECT_TRUE(marker(2)->Reset);
    EXPECT_EQ(marker(2)->StartFrom, 10);
    EXPECT_FALSE(marker(4)->Reset);

    const TQXListInfo& bullets = *doc.Style().ListStyles()->Items(marker(6)->ListNo);
    // The inner list is level 1 of the same list style. It shows the open circle and does not take
    // over the missing bullet of the level around it.
    EXPECT_EQ(marker(8)->ListNo, marker(6)->ListNo);
    EXPECT_EQ(marker(8)->Level, 1);
    EXPECT_EQ(bullets.Levels()->Items(0)->FormatString, u"");
    EXPECT_EQ(bullets.Levels()->Items(1)->FormatString, u"\u25CB");
    const TQXListInfo& text = *doc.Style().ListStyles()->Items(marker(10)->ListNo);
    // The space after the dash in the page's string is dropped from the marker's text.
    EXPECT_EQ(text.Levels()->Items(0)->FormatString, u"-");
}

// An outside marker stands the marker gap (24 pixels) before its text, but no further left than the start of
// the box that holds its list (the text area, or the enclosing list item) unless the page itself puts the text
// there.
TEST(HtmlLoaderStyles, OutsideMarkersKeepToTheBoxOfTheirList)
{
    struct Case {
        const char* List;
        TQXStyleLength LeftIndent;
        TQXStyleLength MarkerIndent;
    };
    // The marker goes 24 left of the text: 40 - 24 = 16, with margin and padding counted together.
    // For 9 the result would be -15, so it stops at 0. At -10 the page itself has moved the text
    // out, and the marker follows to -34. An inside marker starts where the text does.
    const Case cases[] = {
        {"margin-left:40px", 40, 16},
        {"margin-left:9px", 9, 0},
        {"margin-left:0", 0, 0},
        {"margin-left:10px;padding-left:30px", 40, 16},
        {"margin-left:-10px", -10, -34},
        {"margin-left:9px;list-style-position:inside", 9, 9},
    };
    for (const Case& c : cases) {
        HtmlDoc doc = PixelDoc();
        ASSERT_TRUE(doc.Load(Page("<ul style='padding:0;" + std::string(c.List) + "'><li>a</ul>"))) << c.List;
        // The cast to a reference throws if the item is not a marker, so no null check is needed
        // here.
        auto& marker = dynamic_cast<TQXMarkerItemInfo&>(*doc.Doc->GetItem(0));
        const TQXListLevel& level = *marker.GetLevelInfo(&doc.Style());
        EXPECT_EQ(level.LeftIndent, c.LeftIndent) << c.List;
        EXPECT_EQ(level.MarkerIndent, c.MarkerIndent) << c.List;
    }

    // Nested lists: the inner marker keeps to the outer item's text, inside a table cell to the cell's edge.
    struct Nested {
        const char* Page;
        // An index below zero stands for the first item of the first cell of a table.
        int ItemNo;
        TQXStyleLength LeftIndent;
        TQXStyleLength MarkerIndent;
    };
    // The inner text stands at 10 + 10 = 20, and 20 - 24 = -4 is left of the outer text, so the
    // marker stops at 10. With 50 more the text is at 60 and 60 - 24 = 36 needs no limit. In the
    // cell, 9 - 24 stops at 0, counted from the cell's edge.
    const Nested nested[] = {
        {"<ul style='padding:0;margin-left:10px'><li>a<ul style='padding:0;margin-left:10px'><li>b</ul></ul>", 2, 20,
            10},
        {"<ul style='padding:0;margin-left:10px'><li>a<ul style='padding:0;margin-left:50px'><li>b</ul></ul>", 2, 60,
            36},
        {"<table><tr><td><ul style='padding:0;margin-left:9px'><li>a</ul></td></tr></table>", -1, 9, 0},
    };
    for (const Nested& c : nested) {
        HtmlDoc doc = PixelDoc();
        ASSERT_TRUE(doc.Load(Page(c.Page))) << c.Page;
        TCustomQXData* holder = doc.Doc.get();
        int itemNo = c.ItemNo;
        if (itemNo < 0) {
            auto* table = dynamic_cast<TQXTableItemInfo*>(doc.Doc->GetItem(0));
            ASSERT_NE(table, nullptr) << doc.Show();
            // A cell holds its own document data, so the marker is looked up there and not in the
            // outer document, where the table is a single item.
            holder = table->GetCells(0, 0);
            itemNo = 0;
        }
        auto* marker = dynamic_cast<TQXMarkerItemInfo*>(holder->GetItem(itemNo));
        ASSERT_NE(marker, nullptr) << doc.Show();
        const TQXListLevel& level = *marker->GetLevelInfo(&doc.Style());
        EXPECT_EQ(level.LeftIndent, c.LeftIndent) << c.Page;
        EXPECT_EQ(level.MarkerIndent, c.MarkerIndent) << c.Page;
    }
}

TEST(HtmlLoaderStyles, NestedListsShareLevelsUnlessStyledOtherwise)
{
    // The inner lists of "b" and "d" look alike and can share a level. The one of "f" has square
    // bullets, which that level does not show.
    const std::string page = Page("<ul><li>a<ul><li>b</ul><li>c<ul><li>d</ul><li>e"
                                  "<ul style='list-style-type:square'><li>f</ul></ul>");
    for (const bool enforce : {true, false}) {
        HtmlDoc doc;
        // Has to be set before the load, as the levels are chosen while the lists are read.
        doc.Props->SetEnforceListLevels(enforce);
        ASSERT_TRUE(doc.Load(page));
        ASSERT_EQ(doc.Show(), "*a|*b|*c|*d|*e|*f");
        auto level = [&](int itemNo) { return dynamic_cast<TQXMarkerItemInfo&>(*doc.Doc->GetItem(itemNo)).Level; };
        EXPECT_EQ(level(2), 1) << enforce;
        EXPECT_EQ(level(6), 1) << enforce;
        // When levels are enforced, the depth of nesting decides, and "f" stays on level 1 with
        // the others. Otherwise its different bullet needs a level of its own, and it gets level
        // 2.
        EXPECT_EQ(level(10), enforce ? 1 : 2) << enforce;
    }
}

TEST(HtmlLoaderStyles, StyleTemplates)
{
    HtmlDoc doc;
    // Templates are off unless asked for here, so this comes before the load that is to make them.
    doc.Doc->RootProperties->UseStyleTemplates = true;
    ASSERT_TRUE(doc.Load(
        Page("<p>n<strong>s</strong><em><a href='u'>l</a></em></p><h1>h</h1>", "<style>strong{color:red}</style>")));
    TQXStyleTemplateCollection& templates = *doc.Style().StyleTemplates();
    EXPECT_EQ(templates.Count(), 21);
    const TQXStyleTemplate* strong = templates.FindItemByName(u"Strong");
    ASSERT_TRUE(strong);
    // The page's rule for "strong" goes into the template itself, not just into the text that uses
    // it.
    EXPECT_EQ(strong->TextStyle()->Color, 0xFFFF0000u);
    EXPECT_EQ(doc.TextStyleOf(1).StyleTemplateId, templates.FindItemByName(u"Strong")->Id());
    // The link stands inside an "em", yet the template of the link wins over that of the element
    // around it.
    EXPECT_EQ(doc.TextStyleOf(2).StyleTemplateId, templates.FindItemByName(u"Hyperlink")->Id());
    EXPECT_EQ(doc.ParaStyleOf(3).StyleTemplateId, templates.FindItemByName(u"heading 1")->Id());
    EXPECT_EQ(doc.ParaStyleOf(0).StyleTemplateId, templates.FindItemByName(u"Normal")->Id());

    // Inserting merges the page's templates into those of the document.
    int index = doc.Doc->GetItemCount();
    ASSERT_TRUE(doc.Insert(Page("<p>more</p>"), index));
    // The same count as before shows that templates of the same name are merged and not added a
    // second time.
    EXPECT_EQ(templates.Count(), 21);

    // Ignoring the page's templates, inserted paragraphs take the document's "Normal".
    doc.Doc->RootProperties->StyleTemplateInsertMode = qxstimIgnoreSourceStyleTemplates;
    index = doc.Doc->GetItemCount();
    // The heading and its red rule would call for a heading template. As the page's templates are
    // ignored, the inserted paragraph gets "Normal" and the count does not change.
    ASSERT_TRUE(doc.Insert(Page("<h2>plain</h2>", "<style>h2{color:red}</style>"), index));
    EXPECT_EQ(templates.Count(), 21);
    EXPECT_EQ(doc.ParaStyleOf(index).StyleTemplateId, templates.FindItemByName(u"Normal")->Id());
}

} // namespace
} // namespace folian
