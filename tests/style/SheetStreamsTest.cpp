// The whole sheet in component streams and CSS.

#include "style/fmxQXStyle.h"

#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/streaming/fwFiler.h"
#include "graphics/fmxQXGraphicsFM.h"

#include <gtest/gtest.h>

using namespace folian;

namespace {

std::string Css(TQXStyle& sheet, TQXSaveCSSOptions options = {})
{
    fw::TMemoryStream stream;
    sheet.SaveCSSToStream(stream, options, qxhtmleUTF8, " ");
    return std::string(stream.View());
}

// Returns the raw stream bytes. Property names stand in them as plain text, so a test can search
// for a name to see whether that property was written.
std::string Streamed(TQXStyle& sheet)
{
    fw::TMemoryStream stream;
    fw::TWriter writer(stream);
    writer.WriteRootComponent(sheet);
    return std::string(stream.View());
}

} // namespace

TEST(StyleSheetStyles, DefaultColoursAreNotStreamed)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    std::string plain = Streamed(*sheet);
    EXPECT_EQ(plain.find("SelColor"), std::string::npos);
    EXPECT_EQ(plain.find("HoverColor"), std::string::npos);
    sheet->SetSelColor(0xFF102030);
    EXPECT_NE(Streamed(*sheet).find("SelColor"), std::string::npos);

    fw::TMemoryStream stream;
    // The temporary writer is destroyed when the statement ends, so it is finished before the
    // stream is rewound for the reader.
    fw::TWriter(stream).WriteRootComponent(*sheet);
    stream.SetPosition(0);
    auto copy = fw::Make<TQXStyle>(nullptr);
    fw::TReader(stream).ReadRootComponent(*copy);
    EXPECT_EQ(copy->SelColor(), 0xFF102030u);
    // A new sheet already has six text styles; reading must replace them, since adding to them
    // would give twelve.
    EXPECT_EQ(copy->TextStyles()->Count(), 6);
}

// Style 0 is written for whole elements such as body, table and p, other styles by class, and the
// link style 4 for anchors too. With qxcssNoDefCSSStyle paragraph style 0 becomes a class, and
// qxcssDefault0Style leaves text style 0 out but keeps a rule for hr.
TEST(StyleSheetStyles, CssOfANewSheet)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    std::string css = Css(*sheet);
    EXPECT_NE(css.find("body, table, span.qxts0 /* Normal text */\r\n"), std::string::npos);
    EXPECT_NE(css.find("span.qxts1 /* Heading */\r\n"), std::string::npos);
    EXPECT_NE(css.find("a.qxts4, span.qxts4 /* Jump 1 */\r\n"), std::string::npos);
    EXPECT_EQ(css.find(":hover"), std::string::npos);
    EXPECT_NE(css.find("p,ul,ol /* Paragraph Style */\r\n"), std::string::npos);
    EXPECT_NE(css.find(".qxps1 /* Centered */\r\n"), std::string::npos);
    EXPECT_EQ(css.find("Lists"), std::string::npos);

    std::string noDefault = Css(*sheet, {qxcssNoDefCSSStyle});
    EXPECT_NE(noDefault.find("span.qxts0 /* Normal text */"), std::string::npos);
    EXPECT_NE(noDefault.find(".qxps0 /* Paragraph Style */"), std::string::npos);
    std::string without0 = Css(*sheet, {qxcssDefault0Style});
    EXPECT_EQ(without0.find("qxts0"), std::string::npos);
    EXPECT_NE(without0.find("hr { color: #000000}"), std::string::npos);

    sheet->SetHoverColor(0xFF0000FF);
    std::string hover = Css(*sheet);
    // The sheet's HoverColor is enough to add this rule for the link style. The colour 0xFF0000FF
    // loses its alpha and becomes #0000ff.
    EXPECT_NE(hover.find("a.qxts4:hover\r\n{\r\n color: #0000ff;\r\n}"), std::string::npos);
}

// Style names are written inside CSS comments. A name that closed the comment, or a style element
// around it, would turn its own rest into live CSS or HTML, so such sequences must not reach the
// output unchanged.
TEST(StyleSheetStyles, CssCommentsCannotBeEscaped)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    sheet->TextStyles()->Items(1)->StyleName = u"x */ body{color:red} </style><script>";
    std::string css = Css(*sheet);
    EXPECT_EQ(css.find("*/ body"), std::string::npos);
    EXPECT_EQ(css.find("</style>"), std::string::npos);
    EXPECT_EQ(css.find("<script>"), std::string::npos);
    // A style that is not standard is written without its name comment, so the line ends right
    // after the selector.
    sheet->TextStyles()->Items(2)->Standard = false;
    EXPECT_NE(Css(*sheet).find("span.qxts2\r\n"), std::string::npos);

    // SaveCSS reports a file it cannot create by returning false, not by throwing.
    EXPECT_FALSE(sheet->SaveCSS("/nonexistent-folder/x.css", {}, qxhtmleUTF8));
}

TEST(StyleSheetStyles, HeadingsAreWrittenInFull)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    TParaInfo* heading = sheet->ParaStyles()->Items(1);
    heading->OutlineLevel = 2;
    heading->BaseStyleNo = 0;
    // qxcssOnlyDifference leaves out what a style shares with its base, here style 0. An
    // OutlineLevel makes the style a heading, which is written in full, so text-indent must
    // appear.
    std::string css = Css(*sheet, {qxcssOnlyDifference});
    std::size_t at = css.find(".qxps1");
    ASSERT_NE(at, std::string::npos);
    // The search starts at the heading's own rule, because the rule for style 0 could contain
    // text-indent as well.
    EXPECT_NE(css.find("text-indent", at), std::string::npos);
}

namespace {

/// A sheet with a template, a picture bullet, a non-ASCII name, 10.5 points and a translucent colour.
fw::Owned<TQXStyle> RichSheet()
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    sheet->SetSelColor(0xFF102030);
    sheet->SetUseSound(false);
    TFontInfo& text = *sheet->TextStyles()->Items(1);
    text.StyleName = u"\u0417\u0430\u0433\u043E\u043B\u043E\u0432\u043E\u043A";
    text.SetSize(10.5f);
    text.Color = 0x80FF0000;
    TQXTabInfo* tab = sheet->ParaStyles()->Items(1)->Tabs()->Add();
    tab->SetPosition(720);
    TQXStyleTemplate* normal = sheet->StyleTemplates()->Add();
    normal->SetName(u"Normal");
    normal->GetId();
    TQXListInfo* list = sheet->ListStyles()->Add();
    TQXListLevel* level = list->Levels()->Add();
    level->ListType = qxlstPicture;
    level->Picture()->Bitmap().SetSize(3, 3);
    return sheet;
}

// Compares b with a, but takes the colour, the sound setting and the counts of lists and templates
// from what RichSheet sets, so it fits just sheets built there. The ASSERTs on counts keep the
// loops inside both collections.
void ExpectSameStyles(TQXStyle& a, TQXStyle& b)
{
    EXPECT_EQ(b.SelColor(), 0xFF102030u);
    EXPECT_FALSE(b.UseSound());
    ASSERT_EQ(b.TextStyles()->Count(), a.TextStyles()->Count());
    for (int i = 0; i < a.TextStyles()->Count(); ++i) {
        EXPECT_TRUE(a.TextStyles()->Items(i)->IsEqual(*b.TextStyles()->Items(i), {})) << i;
        EXPECT_EQ(a.TextStyles()->Items(i)->StyleName, b.TextStyles()->Items(i)->StyleName) << i;
    }
    ASSERT_EQ(b.ParaStyles()->Count(), a.ParaStyles()->Count());
    for (int i = 0; i < a.ParaStyles()->Count(); ++i)
        EXPECT_TRUE(a.ParaStyles()->Items(i)->IsEqual(*b.ParaStyles()->Items(i), {})) << i;
    ASSERT_EQ(b.ListStyles()->Count(), 1);
    EXPECT_TRUE(b.ListStyles()->Items(0)->Levels()->Items(0)->HasPicture());
    ASSERT_EQ(b.StyleTemplates()->Count(), 1);
    EXPECT_EQ(b.StyleTemplates()->Items(0)->Name(), u"Normal");
    EXPECT_EQ(b.StyleTemplates()->Items(0)->Id(), a.StyleTemplates()->Items(0)->Id());
}

} // namespace

TEST(StyleSheetStyles, RichSheetComesBackFromAComponentStream)
{
    auto sheet = RichSheet();
    fw::TMemoryStream stream;
    fw::TWriter(stream).WriteRootComponent(*sheet);
    stream.SetPosition(0);
    auto copy = fw::Make<TQXStyle>(nullptr);
    fw::TReader(stream).ReadRootComponent(*copy);
    ExpectSameStyles(*sheet, *copy);
}

TEST(StyleSheetStyles, RichSheetComesBackFromAnIniFile)
{
    auto sheet = RichSheet();
    fw::TMemIniFile ini;
    sheet->SaveToINI(ini, u"Style");
    // The 10.5 points are stored doubled, as 21. The 1 in these keys is the index of the style,
    // and the Cyrillic name, not being ASCII, gets a _Hex key.
    EXPECT_EQ(ini.ReadString(u"Style", u"FontSizeDouble1", u""), u"21");
    EXPECT_EQ(ini.ReadString(u"Style", u"ParaTab1TabPos0", u""), u"720");
    EXPECT_NE(ini.ReadString(u"Style", u"FontStyleName1_Hex", u""), u"");
    auto copy = fw::Make<TQXStyle>(nullptr);
    copy->LoadFromINI(ini, u"Style");
    ExpectSameStyles(*sheet, *copy);
}
