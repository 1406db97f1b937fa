/*
 * Feeds style sheet text to TQXCSSReader::ReadCSS and checks what ends up in the TQXCSSList:
 * selectors, properties stored as name=value, priorities and indexes. Whole sheets go through
 * ReadSheet, while style attributes are read straight into a list with the inline argument set.
 * TestHost stands in where media queries or imports matter, answering the queries and recording
 * the imports. The closing tests call helpers directly: the bracket skipper, the list's search and
 * replace, and the import address parser.
 */
#include "CSSFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace folian {
namespace {

using testing::TestHost;

/// The rules of a style sheet of priority 1.
struct ReadSheet : TQXCSSList {
    // The list base is complete before the body runs, so ReadCSS can fill *this. The false
    // argument reads the text as a sheet of rules rather than as one inline block.
    explicit ReadSheet(fw::UnicodeView text, IQXCSSHost* host = nullptr, fw::UnicodeView basePath = u"")
        : TQXCSSList(true)
    {
        TQXCSSReader::ReadCSS(text, *this, 1, false, basePath, host);
    }
};

TEST(CSSReader, ReadsRulesInSourceOrder)
{
    // No white space separates the rules, and the comma has spaces on both sides, so this also
    // checks that selectors are trimmed: "div , span" gives two, the second exactly "span".
    ReadSheet rules(u"p{color:red}div , span{color:blue}a/**/b{x:y}");
    ASSERT_EQ(rules.Count(), 3);
    EXPECT_EQ(rules[0]->Selectors()[0], u"p");
    EXPECT_EQ(rules[0]->Properties()[0], u"color=red");
    EXPECT_EQ(rules[1]->Selectors().Count(), 2);
    EXPECT_EQ(rules[1]->Selectors()[1], u"span");
    EXPECT_EQ(rules[1]->Index(), 1);
    // A comment puts nothing between the words it separates.
    EXPECT_EQ(rules[2]->Selectors()[0], u"ab");
    EXPECT_EQ(rules[2]->Priority(), 1);
}

TEST(CSSReader, MarksImportantDeclarations)
{
    // The mark is found despite the space after "!" and the capitals, and it is cut from the value
    // and kept as IntData 1. Without the "!" the word is ordinary text, so the width keeps it and
    // has IntData 0.
    ReadSheet rules(u"p { color: red ! IMPORTANT; width: 5px important }");
    ASSERT_EQ(rules.Count(), 1);
    const auto& properties = rules[0]->Properties();
    ASSERT_EQ(properties.Count(), 2);
    EXPECT_EQ(properties[0], u"color=red");
    EXPECT_EQ(properties.IntData(0), 1);
    EXPECT_EQ(properties[1], u"width=5px important");
    EXPECT_EQ(properties.IntData(1), 0);
    EXPECT_TRUE(rules[0]->HasImportantProperties());
}

TEST(CSSReader, StyleAttributeIsOneInlineBlock)
{
    TQXCSSList rules(true);
    // Bare declarations without braces make one rule with no selectors. The tab before "width" and
    // the spaces around its colon are dropped.
    TQXCSSReader::ReadCSS(u"color:red;\twidth : 5px", rules, 2, true, u"", nullptr);
    ASSERT_EQ(rules.Count(), 1);
    EXPECT_TRUE(rules[0]->IsInline());
    EXPECT_EQ(rules[0]->Selectors().Count(), 0);
    ASSERT_EQ(rules[0]->Properties().Count(), 2);
    EXPECT_EQ(rules[0]->Properties()[1], u"width=5px");
}

TEST(CSSReader, AListReadIntoAgainKeepsNothingOfItsLastReading)
{
    TQXCSSList rules(true);
    // This reading leaves every mark that the second one must not show: inline, priority 2, an
    // important declaration and two properties.
    TQXCSSReader::ReadCSS(u"color:red !important; width:5px", rules, 2, true, u"", nullptr);
    ASSERT_EQ(rules.Count(), 1);
    EXPECT_TRUE(rules[0]->HasImportantProperties());
    rules.ClearKeepingSpare();
    EXPECT_EQ(rules.Count(), 0);
    TQXCSSReader::ReadCSS(u"p { height: 1px }", rules, 1, false, u"", nullptr);
    ASSERT_EQ(rules.Count(), 1);
    EXPECT_FALSE(rules[0]->HasImportantProperties());
    EXPECT_FALSE(rules[0]->IsInline());
    EXPECT_EQ(rules[0]->Priority(), 1);
    EXPECT_EQ(rules[0]->Index(), 0);
    ASSERT_EQ(rules[0]->Selectors().Count(), 1);
    EXPECT_EQ(rules[0]->Selectors()[0], u"p");
    ASSERT_EQ(rules[0]->Properties().Count(), 1);
    EXPECT_EQ(rules[0]->Properties()[0], u"height=1px");
}

TEST(CSSReader, SemicolonInsideParenthesesBelongsToTheValue)
{
    // The semicolon after "image/png" is inside url(...), so only the one after "no-repeat" ends
    // the declaration. The base path is added even though the address is a data one.
    ReadSheet rules(u"p{background:url(data:image/png;base64,AAA=) no-repeat;color:red}", nullptr, u"/b/");
    ASSERT_EQ(rules.Count(), 1);
    const auto& properties = rules[0]->Properties();
    ASSERT_EQ(properties.Count(), 2);
    // Image properties carry the sheet's folder after a mark.
    EXPECT_EQ(properties[0], fw::UnicodeString(u"background=url(data:image/png;base64,AAA=) no-repeat\x01/b/"));
    EXPECT_EQ(properties[1], u"color=red");
}

TEST(CSSReader, ImagePropertiesAreKnownWhateverTheirCase)
{
    struct Case {
        fw::UnicodeView Name;
        bool CarriesFolder;
    };
    // The false cases are near misses, one letter too long, one too short or with a letter outside
    // ASCII, so a prefix match or a careless case fold would be caught.
    constexpr Case cases[] = {
        {u"BACKGROUND", true},
        {u"List-Style-Image", true},
        {u"list-style", true},
        {u"background-color", false},
        {u"backgrounds", false},
        {u"backgroun", false},
        {u"b\u00e4ckground", false},
    };
    for (const Case& c : cases) {
        TQXCSSList rules(true);
        TQXUnicodeString text(c.Name);
        text += u":x";
        TQXCSSReader::ReadCSS(text, rules, 2, true, u"/b/", nullptr);
        ASSERT_EQ(rules.Count(), 1);
        // Only the tail is compared, so the test does not depend on how the property's name is
        // spelled in the list.
        const bool carries = rules[0]->Properties()[0].ends_with(fw::UnicodeString(u"\x01/b/"));
        EXPECT_EQ(carries, c.CarriesFolder) << fw::UnicodeToUtf8(c.Name);
    }
}

TEST(CSSReader, AtRules)
{
    TestHost host;
    // The print block fails the host's query and the @supports block is skipped whole, so "p{a:b}"
    // and "q{g:h}" are missing from the four rules. Rules from the @media and @layer blocks get
    // priority 0, though the sheet is read with 1.
    ReadSheet rules(u"@media print{p{a:b}} @media screen{ p{c:d} } div{e:f} @font-face{font-family:x}"
                    u"@supports (display:grid){q{g:h}} @layer base{s{i:j}}",
        &host);
    ASSERT_EQ(rules.Count(), 4);
    EXPECT_EQ(rules[0]->Properties()[0], u"c=d");
    EXPECT_EQ(rules[0]->Priority(), 0);
    EXPECT_EQ(rules[1]->Selectors()[0], u"div");
    EXPECT_EQ(rules[1]->Priority(), 1);
    EXPECT_EQ(rules[2]->Selectors()[0], u"@font-face");
    EXPECT_EQ(rules[3]->Selectors()[0], u"s");
    EXPECT_EQ(rules[3]->Priority(), 0);
}

TEST(CSSReader, NestedRuleInsideABlockLeavesItWithoutSelectors)
{
    // The count is only bounded from below and the last rule is taken from the end, because what
    // the inner block turns into is left open. What matters is that "c" is still read after it.
    ReadSheet rules(u"a { color: red; b { color: blue } } c{d:e}");
    ASSERT_GE(rules.Count(), 2);
    EXPECT_EQ(rules[0]->Selectors().Count(), 0);
    EXPECT_EQ(rules.Items(rules.Count() - 1)->Selectors()[0], u"c");
}

TEST(CSSReader, Imports)
{
    TestHost host;
    // Of the five imports, y.css has neither quotes nor url() and z.css has a supports()
    // condition, so neither reaches the host. The other three do, with the base path put in front.
    ReadSheet rules(u"@import url(\"x.css\") screen; @import y.css; @import 'z.css' supports(display:grid);"
                    u"@import 'w.css' layer(a) all; @media print { @import 'v.css'; p{a:b} }",
        &host, u"/base/");
    ASSERT_EQ(host.Imported.size(), 3u);
    EXPECT_EQ(host.Imported[0], u"/base/x.css");
    EXPECT_EQ(host.Checked[0], u"screen ");
    EXPECT_EQ(host.Imported[1], u"/base/w.css");
    // An import inside a block whose query fails is still carried out.
    EXPECT_EQ(host.Imported[2], u"/base/v.css");
}

TEST(CSSReader, DeepAtRuleNestingIsSkipped)
{
    std::u16string text;
    // The 5000 levels guard against recursion that grows with the input. The closing brackets must
    // still be matched up, or "div" would not come out as the last rule.
    for (int i = 0; i < 5000; ++i)
        text += u"@media screen{";
    text += u"p{a:b}";
    for (int i = 0; i < 5000; ++i)
        text += u"}";
    text += u"div{c:d}";
    TestHost host;
    ReadSheet rules(text, &host);
    ASSERT_GE(rules.Count(), 1);
    EXPECT_EQ(rules.Items(rules.Count() - 1)->Selectors()[0], u"div");
}

TEST(CSSReader, QuotedTextKeepsWhatWouldEndADeclaration)
{
    // Each kind of quote hides the other: in 'A B";x' the double quote opens nothing and the
    // semicolon ends nothing. The tab and the line break before the semicolons are trimmed.
    ReadSheet rules(u"p{content:\"a;b}c:'d\"\t;quotes:'\"' \"x\"\n;font-family:'A B\";x'}q{a:'open");
    ASSERT_EQ(rules.Count(), 2);
    const auto& p = rules[0]->Properties();
    ASSERT_EQ(p.Count(), 3);
    EXPECT_EQ(p[0], u"content=\"a;b}c:'d\"");
    EXPECT_EQ(p[1], u"quotes='\"' \"x\"");
    EXPECT_EQ(p[2], u"font-family='A B\";x'");
    // An unclosed quote runs to the end, with what it holds.
    EXPECT_EQ(rules[1]->Properties()[0], u"a='open");
}

TEST(CSSReader, UnterminatedInputEnds)
{
    // Each text stops inside an open quote, comment, block or parenthesis. The reader has to
    // return, with at most one rule.
    for (fw::UnicodeView text : {u"p{color:'red", u"p/* x", u"@media screen{p{a:b", u"p{a:b", u"p{a:url(x;y}"}) {
        ReadSheet rules(text, nullptr);
        EXPECT_LE(rules.Count(), 1) << std::string(text.begin(), text.end());
    }
}

TEST(CSSReader, SkipToClosingCurlyBracket)
{
    struct Case {
        fw::UnicodeView Text;
        int Pos;
        bool Result;
        int After;
    };
    // Positions count from 1. Success leaves the position on the bracket, or one past the end when
    // only blanks remain, so three blanks give 4. Failure leaves it unchanged, as with other text,
    // an unclosed comment or a start already past the end.
    const Case cases[] = {
        {u"  }", 1, true, 3},
        {u" /*c*/ }", 1, true, 8},
        {u"   ", 1, true, 4},
        {u" p}", 1, false, 1},
        {u" /*c", 1, false, 1},
        {u"}", 2, false, 2},
    };
    for (const auto& c : cases) {
        int pos = c.Pos;
        EXPECT_EQ(TQXCSSReader::SkipToClosingCurlyBracket(c.Text, pos), c.Result);
        EXPECT_EQ(pos, c.After);
    }
}

TEST(CSSList, ReplaceValuesForChangesAndAddsDeclarations)
{
    ReadSheet rules(u"b, strong{font-weight:bold} table{text-indent:0px;color:red}");
    // The selector matches in either case. The table rule has index 1, so a search given 2 reaches
    // it and one given 1 does not.
    EXPECT_EQ(rules.GetItemIndexWithSelector(u"TABLE", 2), 1);
    EXPECT_EQ(rules.GetItemIndexWithSelector(u"table", 1), -1);
    const fw::UnicodeView names[] = {u"Color", u"white-space"};
    const fw::UnicodeView values[] = {u"#000000", u"normal"};
    // "Color" matches "color" and takes over its place, spelled as given here; "white-space" is
    // absent and goes to the end. The text-indent declaration is left alone, hence three
    // properties.
    rules.ReplaceValuesFor(u"table", 2, names, values);
    const auto& properties = rules[1]->Properties();
    ASSERT_EQ(properties.Count(), 3);
    EXPECT_EQ(properties[1], u"Color=#000000");
    EXPECT_EQ(properties[2], u"white-space=normal");
}

TEST(CSSReader, ImportUrls)
{
    // Spaces and quotes inside url() are stripped, and the keyword may be in capitals. A bare word
    // gives an empty address.
    EXPECT_EQ(GetImportUrl(u"url( 'a.css' )"), u"a.css");
    EXPECT_EQ(GetImportUrl(u"URL(b.css)"), u"b.css");
    EXPECT_EQ(GetImportUrl(u"\"c.css\""), u"c.css");
    EXPECT_EQ(GetImportUrl(u"d.css"), u"");
}

} // namespace
} // namespace folian
