// The whole sheet in component streams and CSS.

#include "style/fmxQXStyle.h"

#include "framework/core/fwStream.h"
#include "framework/streaming/fwFiler.h"

#include <gtest/gtest.h>

using namespace folian;

namespace {

std::string Css(TQXStyle& sheet, TQXSaveCSSOptions options = {})
{
    fw::TMemoryStream stream;
    sheet.SaveCSSToStream(stream, options, qxhtmleUTF8, " ");
    return std::string(stream.View());
}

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
    fw::TWriter(stream).WriteRootComponent(*sheet);
    stream.SetPosition(0);
    auto copy = fw::Make<TQXStyle>(nullptr);
    fw::TReader(stream).ReadRootComponent(*copy);
    EXPECT_EQ(copy->SelColor(), 0xFF102030u);
    EXPECT_EQ(copy->TextStyles()->Count(), 6);
}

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
    EXPECT_NE(hover.find("a.qxts4:hover\r\n{\r\n color: #0000ff;\r\n}"), std::string::npos);
}

TEST(StyleSheetStyles, CssCommentsCannotBeEscaped)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    sheet->TextStyles()->Items(1)->StyleName = u"x */ body{color:red} </style><script>";
    std::string css = Css(*sheet);
    EXPECT_EQ(css.find("*/ body"), std::string::npos);
    EXPECT_EQ(css.find("</style>"), std::string::npos);
    EXPECT_EQ(css.find("<script>"), std::string::npos);
    sheet->TextStyles()->Items(2)->Standard = false;
    EXPECT_NE(Css(*sheet).find("span.qxts2\r\n"), std::string::npos);

    EXPECT_FALSE(sheet->SaveCSS("/nonexistent-folder/x.css", {}, qxhtmleUTF8));
}

TEST(StyleSheetStyles, HeadingsAreWrittenInFull)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    TParaInfo* heading = sheet->ParaStyles()->Items(1);
    heading->OutlineLevel = 2;
    heading->BaseStyleNo = 0;
    std::string css = Css(*sheet, {qxcssOnlyDifference});
    std::size_t at = css.find(".qxps1");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(css.find("text-indent", at), std::string::npos);
}
