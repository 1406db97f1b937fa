/*
 * Checks how CSS text turns into the values of an element's style, from the cascade of whole
 * sheets down to single properties, shorthands and custom properties. Most tests skip the sheets:
 * they make a chain of styles with AddChild, where a child starts from its parent, feed it name
 * and value pairs through CallSetProc, and read the fields back. The return value tells whether a
 * declaration was accepted, and several tests check apart from it what a refused one left behind.
 * Tests that repeat the same declarations in rounds make sure that a later use acts like the
 * first.
 */
#include "CSSFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace folian {
namespace {

using testing::TestStack;
using testing::TestTag;

std::string Narrow(fw::UnicodeView text)
{
    return std::string(text.begin(), text.end());
}

// The top byte is alpha, FF for opaque. A cleared background reads as 0 in the checks below, which
// differs from Black by that byte.
constexpr fw::TAlphaColor Red = 0xFFFF0000;
constexpr fw::TAlphaColor Blue = 0xFF0000FF;
constexpr fw::TAlphaColor Black = 0xFF000000;

/// A document's rules and the cascade of the reader: author rules, the style attribute, then the
/// important declarations of both.
struct Cascade {
    TQXCSSList Rules{true};
    TQXCSSComplexSelectorList Selectors;
    TQXHTMLStylesInfo Root;

    // Adds a sheet after those already read. Only the rules from the old count onward go to
    // Selectors; starting again at 0 would enter the earlier sheets' selectors a second time.
    void Sheet(fw::UnicodeView text)
    {
        int first = Rules.Count();
        TQXCSSReader::ReadCSS(text, Rules, 1, false, u"", nullptr);
        Selectors.AddFromList(Rules, first);
    }
    // Builds the style of one element as a child of Root by loading four layers, of which a later
    // one overrides an earlier one: plain author declarations, plain inline ones, important author
    // ones, important inline ones. Changing the order of the calls changes who wins.
    TQXHTMLStylesInfo& Style(const TestTag& tag, const TestStack& context, fw::UnicodeView inlineStyle = u"")
    {
        auto* style = Root.AddChild(false);
        std::vector<const TQXCSSItem*> important;
        // Applies the plain declarations now and only collects the items that have important ones,
        // since those must wait until the inline style has been loaded.
        style->LoadUnimportantProperties(tag, context, Selectors, important);
        TQXCSSList inlineRules(true);
        TQXCSSReader::ReadCSS(inlineStyle, inlineRules, 2, true, u"", nullptr);
        // The number picks the declarations by importance: 0 loads the plain ones here, and 1
        // loads the important ones at the end.
        style->LoadInlineProperties(inlineRules, 0);
        style->LoadImportantProperties(important);
        style->LoadInlineProperties(inlineRules, 1);
        return *style;
    }
};

TEST(CSSCascade, RuleAppliesAtItsMostSpecificMatchingSelector)
{
    Cascade cascade;
    cascade.Sheet(u"p,#x{color:red} .c{color:blue}");
    TestStack context;
    // The first rule matches both as p, with specificity 1, and as #x, with 65536. It must count
    // at the higher one to beat .c at 256 and give red. Without the id only p is left, 1 loses to
    // 256, and the color is blue.
    EXPECT_EQ(cascade.Style(TestTag(u"p", {{u"id", u"x"}, {u"class", u"c"}}), context).Color, Red);
    EXPECT_EQ(cascade.Style(TestTag(u"p", {{u"class", u"c"}}), context).Color, Blue);
    EXPECT_EQ(cascade.Style(TestTag(u"div", {{u"class", u"c"}}), context).Color, Blue);
    // Type, id and class compare without regard to case.
    cascade.Sheet(u"DIV#X.Big{font-weight:bold} * > .big{font-style:italic}");
    TestStack body;
    body.Push(fw::Make<TestTag>(u"body"));
    auto& style = cascade.Style(TestTag(u"div", {{u"id", u"x"}, {u"class", u"a big"}}), body);
    EXPECT_EQ(style.FontWeight, 700);
    EXPECT_EQ(style.FontStyle, htmlfsItalic);
}

TEST(CSSCascade, ImportantAuthorAndInlineDeclarations)
{
    Cascade cascade;
    cascade.Sheet(u"p{color:red !important; margin-left: 1px} div{color:red}");
    TestStack context;
    // The important red is loaded after the plain inline blue and covers it. In the next check the
    // inline blue is important too, is loaded last, and wins.
    EXPECT_EQ(cascade.Style(TestTag(u"p"), context, u"color:blue").Color, Red);
    EXPECT_EQ(cascade.Style(TestTag(u"p"), context, u"color:blue !important").Color, Blue);
    EXPECT_EQ(cascade.Style(TestTag(u"div"), context, u"color:blue").Color, Blue);
    EXPECT_EQ(cascade.Style(TestTag(u"p"), context, u"margin-left:2px").MarginLeft().Value(), 2);
}

TEST(CSSValues, ExtractSize)
{
    struct Case {
        fw::UnicodeView Text;
        bool AllowNoUnits;
        bool Ok;
        double Value = 0;
        TQXHTMLUnit Unit = htmluNone;
    };
    // Without AllowNoUnits a bare 12 is refused, yet 0 and -5 pass with no unit. Unit names match
    // in any case but must touch the number, and a plus sign or an exponent is refused. A huge
    // number is cut to 100000, while -2000px is refused outright.
    const Case cases[] = {
        {u"0", false, true, 0, htmluNone},
        {u"12", false, false},
        {u"12", true, true, 12, htmluNone},
        {u"-5", false, true, -5, htmluNone},
        {u"+5px", false, false},
        {u"1e3px", false, false},
        {u"-2000px", false, false},
        {u".5em", false, true, 0.5, htmluEM},
        {u"10PX", false, true, 10, htmluPX},
        {u"5 px", false, false},
        {u"px", false, false},
        {u"50%", false, true, 50, htmluPercent},
        {u"3vmin", false, true, 3, htmluViewport},
        {u"2q", false, true, 2, htmluQ},
        {u"99999999999px", false, true, 100000, htmluPX},
    };
    for (const auto& c : cases) {
        TQXHTMLSize size;
        // Starts from a size that no case produces, so that a refused text can be seen to leave
        // the unit alone.
        size.SetValue(-7, htmluCM);
        EXPECT_EQ(TQXHTMLStylesInfo::ExtractSize(c.Text, size, c.AllowNoUnits), c.Ok) << Narrow(c.Text);
        if (c.Ok) {
            EXPECT_FLOAT_EQ(float(size.Value()), float(c.Value)) << Narrow(c.Text);
            EXPECT_EQ(size.Units(), c.Unit) << Narrow(c.Text);
        } else
            EXPECT_EQ(size.Units(), htmluCM) << Narrow(c.Text);
    }
}

TEST(CSSValues, ValueObjects)
{
    TQXHTMLSizeWithAuto width;
    width.SetValue(5, htmluPX);
    EXPECT_TRUE(TQXHTMLStylesInfo::ExtractSizeWithAuto(u"AUTO", width));
    EXPECT_TRUE(width.Auto());
    EXPECT_EQ(width.Value(), 5);
    TQXHTMLSize plain;
    plain.SetValue(3, htmluEM);
    width.Assign(plain);
    EXPECT_FALSE(width.Auto());
    EXPECT_EQ(width.Units(), htmluEM);

    TQXHTMLFontSize a;
    TQXHTMLFontSize b;
    ASSERT_TRUE(TQXHTMLStylesInfo::ExtractFontSize(u"x-large", a));
    b.Assign(a);
    EXPECT_EQ(b.PredefinedSize(), htmlpsXLarge);

    TQXUnicodeString url;
    // The gradient is passed over for the url that follows it, and the blanks and quotes around
    // the address are taken off, while the blank inside it stays.
    EXPECT_TRUE(TQXHTMLStylesInfo::ExtractUrl(u"linear-gradient(red, blue), url( 'a b.png' )", url));
    EXPECT_EQ(url, u"a b.png");
    // NextWord counts from 1 and moves pos past the word it returns, so the second call carries on
    // from there. Parentheses hold a word together and lose their inner blanks; a quoted word
    // keeps both its quotes and its blanks.
    int pos = 1;
    EXPECT_EQ(TQXHTMLStylesInfo::NextWord(u"  rgb(1, 2, 3) 'a b' x", pos), u"rgb(1,2,3)");
    EXPECT_EQ(TQXHTMLStylesInfo::NextWord(u"  rgb(1, 2, 3) 'a b' x", pos), u"'a b'");
}

TEST(CSSValues, NameTableFindsWhatWasAddedAndRefusesToFill)
{
    TQXNameTable<int, 8> table;
    table.Entry(u"margin") = 1;
    table.Entry(u"p") = 2;
    table.Entry(u"margin") += 10;
    ASSERT_NE(table.Find(u"margin"), nullptr);
    EXPECT_EQ(*table.Find(u"margin"), 11);
    EXPECT_EQ(*table.Find(u"p"), 2);
    for (fw::UnicodeView absent : {u"", u"q", u"margi", u"margin-left", u"Margin"})
        EXPECT_EQ(table.Find(absent), nullptr) << Narrow(absent);
    // A table of size 8 holds four names: margin, p, a and b go in, and the fifth throws. The
    // failed searches above must not have taken up room, or b would no longer fit.
    table.Entry(u"a");
    table.Entry(u"b");
    EXPECT_THROW(table.Entry(u"c"), std::length_error);
}

TEST(CSSStyle, Longhands)
{
    struct Case {
        fw::UnicodeView Name;
        fw::UnicodeView Value;
        bool Accepted;
    };
    // Accepted declarations stand among the refused ones, and the checks after the loop read what
    // they left: a weight of 950, a size of 12 and a display kept as htmldOther. Names match in
    // any case for ASCII letters, but a non-ASCII letter, a missing last letter or an overlong
    // name finds nothing.
    const Case rejected[] = {
        {u"font-weight", u"0", false},
        {u"font-weight", u"1001", false},
        {u"font-weight", u"950", true},
        {u"no-such-property", u"1px", false},
        {u"all", u"bold", false},
        {u"FONT-SIZE", u"12px", true},
        {u"font-siz", u"12px", false},
        {u"F\u00d6NT-SIZE", u"12px", false},
        {u"font-size-font-size-font-size-font-size", u"12px", false},
        {u"display", u"flex", true},
    };
    TQXHTMLStylesInfo root;
    auto& style = *root.AddChild(false);
    for (const auto& c : rejected)
        EXPECT_EQ(style.CallSetProc(c.Name, c.Value), c.Accepted) << Narrow(c.Name) << ": " << Narrow(c.Value);
    EXPECT_EQ(style.FontWeight, 950);
    EXPECT_EQ(style.FontSize.Value(), 12);
    EXPECT_EQ(style.Display, htmldOther);

    // The child works out bolder from its parent's weight, so 900 is put there first and the child
    // ends at 1000.
    style.FontWeight = 900;
    EXPECT_TRUE(style.AddChild(false)->CallSetProc(u"font-weight", u"bolder"));
    EXPECT_EQ(style.Child()->FontWeight, 1000);

    // A line height without a unit is a factor and is stored as a percentage: 1.5 becomes 150.
    style.CallSetProc(u"line-height", u"1.5");
    EXPECT_EQ(style.LineHeight().Value(), 150);
    EXPECT_EQ(style.LineHeight().Units(), htmluPercent);

    // A further declaration adds to the lines already set instead of replacing them, hence 2 + 1 =
    // 3.
    style.CallSetProc(u"text-decoration-line", u"underline overline");
    style.CallSetProc(u"text-decoration-line", u"line-through");
    EXPECT_EQ(style.TextDecorationLines.Count(), 3);

    style.CallSetProc(u"list-style-type", u"'-'");
    EXPECT_EQ(style.ListStyleType, htmllstString);
    EXPECT_EQ(style.ListStyleText, u"-");

    EXPECT_FALSE(style.CallSetProc(u"color", u"nosuchcolour"));
    EXPECT_FALSE(style.IsDefaultColor);

    EXPECT_TRUE(style.CallSetProc(u"border-top-width", u"7px"));
    EXPECT_TRUE(style.CallSetProc(u"border-left-width", u"initial"));
    EXPECT_EQ(style.BorderLeftWidth().Value(), 2);
    EXPECT_EQ(style.BorderTopWidth().Value(), 7);
}

TEST(CSSStyle, CustomProperties)
{
    TQXHTMLStylesInfo root;
    auto& parent = *root.AddChild(false);
    parent.CallSetProc(u"--c", u"blue");
    auto& style = *parent.AddChild(false);

    EXPECT_TRUE(style.CallSetProc(u"color", u"var(--missing, red)"));
    EXPECT_EQ(style.Color, Red);
    EXPECT_TRUE(style.CallSetProc(u"color", u"var(--c)"));
    EXPECT_EQ(style.Color, Blue);
    // The fallback runs from the first comma to the closing parenthesis, further commas included,
    // so it yields both Arial and the quoted family.
    style.CallSetProc(u"font-family", u"var(--f, Arial, \"Times New Roman\")");
    ASSERT_EQ(style.FontFamilies.size(), 2u);
    EXPECT_EQ(style.FontFamilies[1], u"Times New Roman");

    // A name that no style defines, without a fallback, makes the declaration "initial".
    EXPECT_TRUE(style.CallSetProc(u"color", u"var(--none)"));
    EXPECT_EQ(style.Color, Black);
    EXPECT_TRUE(style.IsDefaultColor);

    // A reference to its own name takes the value that the name already had.
    style.CallSetProc(u"--c", u"var(--c)");
    TQXUnicodeString value;
    ASSERT_TRUE(style.GetVariableValue(u"--c", value));
    EXPECT_EQ(value, u"blue");
}

TEST(CSSStyle, DeclarationsGivenAgainActOnEachStyleAsTheFirstTime)
{
    TQXStringList declarations;
    for (fw::UnicodeView line : {u"color=inherit", u"margin-left=var(--gap)", u"padding-left= 2px ", u"no-such=1px",
             u"border-top-style=INITIAL", u"--own= 4px"})
        declarations.Add(line);
    // The 1 sets this line apart from the others. AddProperties is called with 0 and must pass it
    // over, which is why the right padding is still 0 below.
    declarations.AddWithInt(u"padding-right=9px", 1);
    // One declaration list serves three styles whose parents differ, and the third round repeats
    // the first. Whatever the list keeps between uses, inherit and var(--gap) have to be resolved
    // anew for each style: a kept result would show the first parent's red and 3 in the second
    // round, where blue and 5 are due.
    for (const auto& [colour, gap] : {std::pair{Red, u"3px"}, std::pair{Blue, u"5px"}, std::pair{Red, u"3px"}}) {
        TQXHTMLStylesInfo root;
        root.CallSetProc(u"color", colour == Red ? u"red" : u"blue");
        root.CallSetProc(u"--gap", gap);
        auto& style = *root.AddChild(false);
        // Set beforehand, because a border style that was already none would not show whether
        // INITIAL did anything.
        style.BorderTopStyle = htmlbsSolid;
        style.AddProperties(declarations, 0);
        EXPECT_EQ(style.Color, colour);
        EXPECT_EQ(style.MarginLeft().Value(), gap == fw::UnicodeView(u"3px") ? 3 : 5);
        EXPECT_EQ(style.PaddingLeft().Value(), 2);
        EXPECT_EQ(style.PaddingRight().Value(), 0);
        EXPECT_EQ(style.BorderTopStyle, htmlbsNone);
        TQXUnicodeString own;
        ASSERT_TRUE(style.GetVariableValue(u"--own", own));
        EXPECT_EQ(own, u"4px");
    }
}

TEST(CSSStyle, SubstitutionIsBounded)
{
    TQXHTMLStylesInfo root;
    root.CallSetProc(u"--v0", u"xxxxxxxxxxxxxxxx");
    for (int i = 1; i <= 30; ++i) {
        // Each variable names the one before it twice, so the text at least doubles with every
        // step while the declarations stay short.
        auto previous = u"var(--v" + fw::IntToStr(i - 1) + u")";
        root.CallSetProc(u"--v" + fw::IntToStr(i), previous + u" " + previous);
    }
    // Each value doubles until one would pass the bound; that one is unresolved.
    TQXUnicodeString value;
    for (int i = 0; i <= 30; ++i) {
        ASSERT_TRUE(root.GetVariableValue(u"--v" + fw::IntToStr(i), value));
        EXPECT_LE(value.size(), QXCSSMaxSubstitutedLength);
    }
    ASSERT_TRUE(root.GetVariableValue(u"--v11", value));
    // Eleven doublings of the 16 characters in --v0 make 16 * 2048 = 32768, and the blanks between
    // the copies take the value above that. The next doubling would pass the bound, so --v12
    // becomes the word initial instead of a shortened text.
    EXPECT_GT(value.size(), 16u * 2048);
    ASSERT_TRUE(root.GetVariableValue(u"--v12", value));
    EXPECT_EQ(value, u"initial");

    // Fallbacks nested deeper than the shared limit are unresolved; many references in a row are fine.
    std::u16string deep;
    // Opens 5000 references, each inside the fallback of the one before, with red at the innermost
    // place. The color is set to blue first, so the black at the end shows that the declaration
    // was accepted and acted as initial, and was not just dropped.
    for (int i = 0; i < 5000; ++i)
        deep += u"var(--x, ";
    deep += u"red";
    deep.append(5000, u')');
    root.CallSetProc(u"color", u"blue");
    EXPECT_TRUE(root.CallSetProc(u"color", deep));
    EXPECT_EQ(root.Color, Black);
    std::u16string wide;
    for (int i = 0; i < 2000; ++i)
        wide += u"var(--v0) ";
    EXPECT_TRUE(root.CallSetProc(u"--wide", wide));
    ASSERT_TRUE(root.GetVariableValue(u"--wide", value));
    // Each reference gives 19 characters: the 16 of --v0, the blank written after it, and two more
    // that substitution adds. Three are trimmed at the ends of the whole value, so 38000 - 3 =
    // 37997 remain.
    EXPECT_EQ(value.size(), 2000u * 19 - 3);
}

TEST(CSSStyle, LongValuesAsWrittenReachTheirSetters)
{
    // A picture inlined as data is far longer than any substitution may grow.
    const std::u16string data = u"data:image/png;base64," + std::u16string(200 * 1024, u'A');
    std::u16string deep(fw::MaxNestingDepth + 1, u'(');
    deep += u"red";
    TQXHTMLStylesInfo root;
    root.CallSetProc(u"color", u"red");
    EXPECT_TRUE(root.CallSetProc(u"background-image", u"url(" + data + u")"));
    // Compared outside EXPECT_EQ, so that a failure prints the two lengths' telling part, the size
    // found, and not some 200 KB of data.
    EXPECT_TRUE(root.BackgroundImageUrl == data) << root.BackgroundImageUrl.size();

    // What no setter can read leaves the style as it was, however long or deep it is.
    EXPECT_FALSE(root.CallSetProc(u"color", std::u16string(100 * 1024, u'x')));
    EXPECT_FALSE(root.CallSetProc(u"color", deep));
    EXPECT_EQ(root.Color, Red);
    const std::u16string padded = u"blue" + std::u16string(100 * 1024, u' ');
    EXPECT_TRUE(root.CallSetProc(u"color", padded));
    EXPECT_EQ(root.Color, Blue);

    // The same through a declaration list, which keeps what its lines ask from their second sighting on.
    TQXStringList declarations;
    declarations.Add(u"color=" + std::u16string(100 * 1024, u'x'));
    declarations.Add(u"background-image=url(" + data + u")");
    // The list begins to keep results at the second sighting of a line, so it takes a third pass
    // to use what was kept. Each style is set to red by itself, while root is blue by now; red at
    // the end therefore means that the unreadable color touched nothing.
    for (int pass = 0; pass < 3; ++pass) {
        auto& style = *root.AddChild(false);
        style.CallSetProc(u"color", u"red");
        style.AddProperties(declarations, 0);
        EXPECT_EQ(style.Color, Red);
        EXPECT_TRUE(style.BackgroundImageUrl == data) << style.BackgroundImageUrl.size();
    }
}

TEST(CSSStyle, InheritedRelativeFontSizeIsTheParentsSize)
{
    TQXHTMLStylesInfo root;
    root.CallSetProc(u"font-size", u"12pt");
    auto& parent = *root.AddChild(false);
    parent.CallSetProc(u"font-size", u"2em");
    // 2em of the root's 12pt is 24. A child has to inherit that result: taking over the 2em itself
    // and applying it to the parent's size would give 48. The empty declaration in the list below
    // stands for a child that is given nothing at all.
    EXPECT_DOUBLE_EQ(parent.GetFontSize(12), 24);
    for (fw::UnicodeView declaration : {u"", u"font-size", u"font", u"all"}) {
        auto& child = *parent.AddChild(false);
        for (fw::UnicodeView keyword : {u"inherit", u"unset"}) {
            if (!declaration.empty())
                child.CallSetProc(declaration, keyword);
            EXPECT_DOUBLE_EQ(child.GetFontSize(12), 24) << Narrow(declaration) << ": " << Narrow(keyword);
        }
    }
}

TEST(CSSStyle, AnElementsStyleStartsFromItsParentAloneAfterAnEarlierOneEnds)
{
    TQXHTMLStylesInfo root;
    root.CallSetProc(u"color", u"red");
    // The first round uses an inline style and the second a block one, and both must pass the same
    // checks before anything is set. Values left over from round 0 would therefore fail in round
    // 1.
    for (int round = 0; round < 2; ++round) {
        auto& style = *root.AddChild(round == 0);
        EXPECT_EQ(style.Parent(), &root);
        EXPECT_EQ(style.IsForInlineTag(), round == 0);
        EXPECT_EQ(style.Color, Red);
        EXPECT_EQ(style.MarginLeft().Value(), 0);
        EXPECT_EQ(style.VerticalAlign, htmlvaBaseline);
        EXPECT_EQ(style.Float, htmlfNone);
        EXPECT_TRUE(style.BackgroundImageUrl.empty());
        EXPECT_FALSE(style.TextDecorationLines.Has(htmltdUnderline));
        EXPECT_EQ(style.Display, htmldOther);
        EXPECT_EQ(style.BorderLeftStyle, htmlbsNone);
        EXPECT_EQ(style.BorderLeftWidth().Value(), 2);
        EXPECT_EQ(style.FontSize.PredefinedSize(), htmlpsMedium);
        EXPECT_EQ(style.Child(), nullptr);
        TQXUnicodeString value;
        EXPECT_FALSE(style.GetVariableValue(u"--gap", value));
        // What the first element sets, and the element open inside it, must not reach the second.
        style.CallSetProc(u"color", u"blue");
        style.CallSetProc(u"margin-left", u"5px");
        style.CallSetProc(u"vertical-align", u"super");
        style.CallSetProc(u"float", u"left");
        style.CallSetProc(u"background-image", u"url(a.png)");
        style.CallSetProc(u"--gap", u"3px");
        style.CallSetProc(u"text-decoration", u"underline");
        style.CallSetProc(u"display", u"none");
        style.CallSetProc(u"border-left", u"5px solid red");
        style.CallSetProc(u"font-size", u"2em");
        // Leaves a nested style open on purpose, so that FreeChild has to end a style that still
        // has a child of its own.
        style.AddChild(false)->CallSetProc(u"font-weight", u"bold");
        root.FreeChild();
        EXPECT_EQ(root.Child(), nullptr);
    }
}

TEST(CSSStyle, Keywords)
{
    TQXHTMLStylesInfo root;
    root.CallSetProc(u"color", u"red");
    EXPECT_TRUE(root.CallSetProc(u"color", u"inherit"));
    EXPECT_EQ(root.Color, Red);

    root.CallSetProc(u"background-image", u"url(a.png)");
    auto& style = *root.AddChild(true);
    style.CallSetProc(u"border-left-color", u"red");
    // A border color is not inherited, so unset acts like initial here and brings back the use of
    // the current color, although the parent exists.
    style.CallSetProc(u"border-left-color", u"unset");
    EXPECT_TRUE(style.BorderLeftColor().UseCurrentColor());
    style.CallSetProc(u"background-color", u"red");
    style.CallSetProc(u"background-color", u"initial");
    EXPECT_EQ(style.BackgroundColor().Color(), 0u);
    EXPECT_FALSE(style.BackgroundColor().UseCurrentColor());
    // The sheet's folder after an image value does not hide the keyword.
    EXPECT_TRUE(style.CallSetProc(u"background-image", fw::UnicodeString(u"inherit\x01/base/")));
    EXPECT_EQ(style.BackgroundImageUrl, u"a.png");

    style.CallSetProc(u"font-weight", u"300");
    EXPECT_FALSE(style.CallSetProc(u"font-weight", u"revert"));
    EXPECT_EQ(style.FontWeight, 300);
    // Built on the style but not entered as its child, as the check for a null Child below shows.
    // Before the handler is set, revert has no browser style to go back to and is refused, leaving
    // 300; with it, revert takes the 700 from here. The handler holds a reference to this local,
    // so it must not be called after the test's end.
    TQXHTMLStylesInfo browser(&style);
    browser.CallSetProc(u"font-weight", u"bold");
    style.OnGetBrowserStyles = [&](TQXHTMLStylesInfo*, TQXHTMLStylesInfo*& result) { result = &browser; };
    EXPECT_TRUE(style.CallSetProc(u"font-weight", u"revert"));
    EXPECT_EQ(style.FontWeight, 700);
    EXPECT_EQ(style.Child(), nullptr);
    // A detached style reads its parent and never changes it, also when it goes.
    auto* child = style.AddChild(false);
    {
        TQXHTMLStylesInfo detached(&root);
        detached.SetDetachedParent(&style);
        EXPECT_EQ(detached.GetFontSize(12), style.GetFontSize(12));
    }
    EXPECT_EQ(style.Child(), child);

    style.CallSetProc(u"margin-top", u"5px");
    EXPECT_TRUE(style.CallSetProc(u"all", u"initial"));
    EXPECT_EQ(style.MarginTop().Value(), 0);
    EXPECT_EQ(style.Color, Black);
}

TEST(CSSShorthands, AMarginGivenAgainSetsEverySideAsTheFirstTime)
{
    TQXHTMLStylesInfo root;
    for (int round = 0; round < 2; ++round) {
        auto& style = *root.AddChild(false);
        // Gives two sides values that the shorthand must overcome: the auto mark on the left has
        // to be cleared, and the 9px on top replaced.
        style.CallSetProc(u"margin-left", u"auto");
        style.CallSetProc(u"margin-top", u"9px");
        ASSERT_TRUE(style.CallSetProc(u"margin", u"1px 2em"));
        EXPECT_FALSE(style.MarginLeft().Auto());
        EXPECT_EQ(style.MarginLeft().Value(), 2);
        EXPECT_EQ(style.MarginLeft().Units(), htmluEM);
        EXPECT_EQ(style.MarginTop().Value(), 1);
        EXPECT_EQ(style.MarginTop().Units(), htmluPX);
        EXPECT_EQ(style.MarginBottom().Value(), 1);
        // An auto side keeps the number the style had.
        ASSERT_TRUE(style.CallSetProc(u"margin", u"auto 3px"));
        EXPECT_TRUE(style.MarginTop().Auto());
        EXPECT_EQ(style.MarginTop().Value(), 1);
        EXPECT_EQ(style.MarginLeft().Value(), 3);
        // The third part is for the bottom, which is set last. The left side has therefore already
        // gone from 3 back to 2 when the bad part is met, and the refusal does not undo it.
        EXPECT_FALSE(style.CallSetProc(u"margin", u"1px 2em bad"));
        EXPECT_EQ(style.MarginLeft().Value(), 2);
        root.FreeChild();
    }
}

TEST(CSSShorthands, PaddingAndBorderSidesGivenAgainAreSetAsTheFirstTime)
{
    TQXHTMLStylesInfo root;
    for (int round = 0; round < 2; ++round) {
        auto& style = *root.AddChild(false);
        // Four parts go to top, right, bottom and left. With two, the first serves top and bottom
        // and the second both sides; with three, the middle one serves both sides. The width word
        // thin is stored as 1.
        ASSERT_TRUE(style.CallSetProc(u"padding", u"1px 2em 3pt 4%"));
        ASSERT_TRUE(style.CallSetProc(u"border-width", u"thin 5px"));
        ASSERT_TRUE(style.CallSetProc(u"border-style", u"solid dotted inset"));
        EXPECT_EQ(style.PaddingTop().Value(), 1);
        EXPECT_EQ(style.PaddingRight().Units(), htmluEM);
        EXPECT_EQ(style.PaddingBottom().Units(), htmluPT);
        EXPECT_EQ(style.PaddingLeft().Value(), 4);
        EXPECT_EQ(style.PaddingLeft().Units(), htmluPercent);
        EXPECT_EQ(style.BorderTopWidth().Value(), 1);
        EXPECT_EQ(style.BorderBottomWidth().Value(), 1);
        EXPECT_EQ(style.BorderLeftWidth().Value(), 5);
        EXPECT_EQ(style.BorderTopStyle, htmlbsSolid);
        EXPECT_EQ(style.BorderRightStyle, htmlbsDotted);
        EXPECT_EQ(style.BorderBottomStyle, htmlbsInset);
        EXPECT_EQ(style.BorderLeftStyle, htmlbsDotted);
        // A value refused once is refused again, and the sides that were set before it stay.
        EXPECT_FALSE(style.CallSetProc(u"padding", u"7px bad"));
        EXPECT_EQ(style.PaddingRight().Value(), 2);
        EXPECT_FALSE(style.CallSetProc(u"border-style", u"solid wavy"));
        EXPECT_EQ(style.BorderRightStyle, htmlbsDotted);
        root.FreeChild();
    }
}

TEST(CSSShorthands, BoxesAndBorders)
{
    TQXHTMLStylesInfo root;
    auto& style = *root.AddChild(false);
    EXPECT_TRUE(style.CallSetProc(u"margin", u"1px 2px 3px"));
    EXPECT_EQ(style.MarginTop().Value(), 1);
    EXPECT_EQ(style.MarginLeft().Value(), 2);
    EXPECT_EQ(style.MarginRight().Value(), 2);
    EXPECT_EQ(style.MarginBottom().Value(), 3);
    // Too many parts are refused before any side is touched, unlike a bad part, which can leave
    // some sides changed.
    EXPECT_FALSE(style.CallSetProc(u"margin", u"1px 1px 1px 1px 1px"));
    EXPECT_EQ(style.MarginBottom().Value(), 3);
    // The sides go left, top, right, bottom: the left side takes the bad part and stops the rest.
    EXPECT_FALSE(style.CallSetProc(u"padding", u"4px bad"));
    EXPECT_EQ(style.PaddingTop().Value(), 0);

    EXPECT_TRUE(style.CallSetProc(u"border", u"1px solid rgb(0, 0, 0)"));
    for (auto side : {qxhtmlceBorderLeft, qxhtmlceBorderTop, qxhtmlceBorderRight, qxhtmlceBorderBottom}) {
        EXPECT_EQ(style.Colors[side].Color(), Black);
        EXPECT_FALSE(style.Colors[side].UseCurrentColor());
    }
    EXPECT_EQ(style.BorderBottomStyle, htmlbsSolid);
    EXPECT_EQ(style.BorderRightWidth().Value(), 1);
    EXPECT_TRUE(style.HasBorder());
    EXPECT_FALSE(style.CallSetProc(u"border", u"1px solid red blue"));
    // A border shorthand resets what it does not name: the width returns to its initial 2 and the
    // style to none. With no style there is no border on that side, whatever its width and color.
    EXPECT_TRUE(style.CallSetProc(u"border-left", u"red"));
    EXPECT_EQ(style.BorderLeftWidth().Value(), 2);
    EXPECT_EQ(style.BorderLeftStyle, htmlbsNone);
    EXPECT_FALSE(style.HasBorderLeft());
    EXPECT_TRUE(style.CallSetProc(u"border-color", u"rgb(255, 0, 0) blue"));
    EXPECT_EQ(style.BorderTopColor().Color(), Red);
    EXPECT_EQ(style.BorderLeftColor().Color(), Blue);
    EXPECT_TRUE(style.CallSetProc(u"border-spacing", u"2px 3px"));
    EXPECT_EQ(style.BorderVSpacing().Value(), 3);
}

TEST(CSSShorthands, FontAndTextDecoration)
{
    TQXHTMLStylesInfo root;
    auto& style = *root.AddChild(false);
    style.CallSetProc(u"font-variant", u"small-caps");
    EXPECT_TRUE(style.CallSetProc(u"font", u"italic bold 12px/1.5 \"Times New Roman\", serif"));
    EXPECT_EQ(style.FontStyle, htmlfsItalic);
    EXPECT_EQ(style.FontWeight, 700);
    EXPECT_EQ(style.FontSize.Value(), 12);
    EXPECT_EQ(style.LineHeight().Value(), 150);
    ASSERT_EQ(style.FontFamilies.size(), 2u);
    EXPECT_EQ(style.FontFamilies[0], u"Times New Roman");
    EXPECT_EQ(style.FontVariant, htmlfvSmallCaps);
    // A system font keyword replaces the whole font, so the bold weight and the two families from
    // the declaration above must be gone.
    EXPECT_TRUE(style.CallSetProc(u"font", u"menu"));
    ASSERT_EQ(style.FontFamilies.size(), 1u);
    EXPECT_EQ(style.FontFamilies[0], u"system-ui");
    EXPECT_EQ(style.FontWeight, 400);

    // The unknown word is skipped and the color after it still counts.
    EXPECT_TRUE(style.CallSetProc(u"text-decoration", u"underline foo rgb(255, 0, 0)"));
    EXPECT_TRUE(style.TextDecorationLines.Has(htmltdUnderline));
    EXPECT_EQ(style.TextDecorationColor().Color(), Red);

    // Decorations reach nested elements; a transparent inline background shows the outer one's.
    auto& span = *style.AddChild(true);
    span.CallSetProc(u"background-color", u"blue");
    auto& inner = *span.AddChild(true);
    // Both start with values other than the expected ones, so the checks prove that the call
    // filled them in from the outer style.
    fw::TAlphaColor color = 0;
    TQXHTMLTextDecorationStyle decorationStyle = htmltdWavy;
    const TQXHTMLSizeWithAuto* thickness = nullptr;
    EXPECT_TRUE(inner.GetTextDecorationProperties(htmltdUnderline, color, decorationStyle, thickness));
    EXPECT_EQ(color, Red);
    EXPECT_EQ(decorationStyle, htmltdSolid);
    EXPECT_EQ(inner.GetActualNonMainColor(qxhtmlceBackground), Blue);
    inner.CallSetProc(u"visibility", u"hidden");
    EXPECT_FALSE(inner.IsVisible());
    EXPECT_TRUE(span.IsVisible());
}

TEST(CSSShorthands, BackgroundPosition)
{
    struct Case {
        fw::UnicodeView Value;
        bool Ok;
        TQXHTMLBackgroundHAlignment H = htmlhbalLeft;
        double HOffset = 0;
        TQXHTMLBackgroundVAlignment V = htmlvbalTop;
        double VOffset = 0;
    };
    // A single value leaves the other axis centered. Keywords may come in either order, and an
    // offset may follow an edge, from which it is counted: right 10px keeps the 10 together with
    // the right alignment. An offset after a second center is refused, as are a length before left
    // top and more than four parts.
    const Case cases[] = {
        {u"top left", true, htmlhbalLeft, 0, htmlvbalTop, 0},
        {u"left top", true, htmlhbalLeft, 0, htmlvbalTop, 0},
        {u"center", true, htmlhbalCenter, 0, htmlvbalCenter, 0},
        {u"10px", true, htmlhbalLeft, 10, htmlvbalCenter, 0},
        {u"right 10px bottom 20px", true, htmlhbalRight, 10, htmlvbalBottom, 20},
        {u"bottom 20px right 10px", true, htmlhbalRight, 10, htmlvbalBottom, 20},
        {u"right 10px top", true, htmlhbalRight, 10, htmlvbalTop, 0},
        {u"center top 5px", true, htmlhbalCenter, 0, htmlvbalTop, 5},
        {u"left bottom 5px", true, htmlhbalLeft, 0, htmlvbalBottom, 5},
        {u"center center 10px", false},
        {u"10px left top", false},
        {u"left 1px 2px 3px 4px", false},
    };
    for (const auto& c : cases) {
        TQXHTMLStylesInfo style;
        EXPECT_EQ(style.CallSetProc(u"background-position", c.Value), c.Ok) << Narrow(c.Value);
        if (!c.Ok)
            continue;
        EXPECT_EQ(style.BackgroundHAlignment, c.H) << Narrow(c.Value);
        EXPECT_EQ(style.BackgroundHPosition().Value(), c.HOffset) << Narrow(c.Value);
        EXPECT_EQ(style.BackgroundVAlignment, c.V) << Narrow(c.Value);
        EXPECT_EQ(style.BackgroundVPosition().Value(), c.VOffset) << Narrow(c.Value);
    }
}

TEST(CSSShorthands, Background)
{
    TQXHTMLStylesInfo style;
    // Set first to show that the shorthand below, which names no attachment, puts it back to
    // scroll.
    style.CallSetProc(u"background-attachment", u"fixed");
    EXPECT_TRUE(style.CallSetProc(u"background", u"url(a.png) no-repeat red"));
    EXPECT_EQ(style.BackgroundImageUrl, u"a.png");
    EXPECT_EQ(style.BackgroundRepeatX, htmlrNoRepeat);
    EXPECT_EQ(style.BackgroundRepeatY, htmlrNoRepeat);
    EXPECT_EQ(style.BackgroundColor().Color(), Red);
    EXPECT_EQ(style.BackgroundAttachment, htmlbaScroll);

    // The slash, semicolon and comma inside the url must not split it. The slash outside separates
    // the position from the size, so 50% and auto are sizes, while the 10px and 20px before it are
    // offsets from the right and bottom edges.
    EXPECT_TRUE(style.CallSetProc(
        u"background", u"url(data:image/png;base64,AAA=) right 10px bottom 20px / 50% auto repeat-x"));
    EXPECT_EQ(style.BackgroundImageUrl, u"data:image/png;base64,AAA=");
    EXPECT_EQ(style.BackgroundHAlignment, htmlhbalRight);
    EXPECT_EQ(style.BackgroundHPosition().Value(), 10);
    EXPECT_EQ(style.BackgroundVAlignment, htmlvbalBottom);
    EXPECT_EQ(style.BackgroundVPosition().Value(), 20);
    EXPECT_EQ(style.BackgroundHSize.Value(), 50);
    EXPECT_EQ(style.BackgroundHSize.PredefinedSize(), htmlbksNone);
    EXPECT_EQ(style.BackgroundVSize.PredefinedSize(), htmlbksAuto);
    EXPECT_EQ(style.BackgroundRepeatX, htmlrRepeat);
    EXPECT_EQ(style.BackgroundRepeatY, htmlrNoRepeat);

    style.CallSetProc(u"background", u"center top 5px");
    EXPECT_EQ(style.BackgroundHAlignment, htmlhbalCenter);
    EXPECT_EQ(style.BackgroundVPosition().Value(), 5);

    // Reading stops at the unknown word: fixed comes before it and is kept, red comes after it and
    // is never reached, so the background stays cleared at 0. In text-decoration above, such a
    // word is merely skipped.
    style.CallSetProc(u"background", u"fixed foo red");
    EXPECT_EQ(style.BackgroundAttachment, htmlbaFixed);
    EXPECT_EQ(style.BackgroundColor().Color(), 0u);

    // A relative image is resolved against the sheet's folder, and marked so.
    style.CallSetProc(u"background", fw::UnicodeString(u"url(img/a.png)\x01/base/"));
    // On input the \x01 divides the value from the sheet's folder; in the result the folder is
    // joined in front and the \x01 stands at the end as the mark.
    EXPECT_EQ(style.BackgroundImageUrl, fw::UnicodeString(u"/base/img/a.png\x01"));

    EXPECT_TRUE(style.CallSetProc(u"background-size", u"50%"));
    EXPECT_EQ(style.BackgroundHSize.Value(), 50);
    EXPECT_EQ(style.BackgroundVSize.PredefinedSize(), htmlbksAuto);
    EXPECT_TRUE(style.CallSetProc(u"background-repeat", u"round space"));
    EXPECT_EQ(style.BackgroundRepeatX, htmlrRound);
    EXPECT_EQ(style.BackgroundRepeatY, htmlrSpace);
    EXPECT_TRUE(style.CallSetProc(u"background-position-x", u"right 10px"));
    EXPECT_EQ(style.BackgroundHAlignment, htmlhbalRight);
    EXPECT_EQ(style.BackgroundHPosition().Value(), 10);
}

} // namespace
} // namespace folian

namespace folian {
namespace {

TEST(CSSCascade, BrowserStyleFollowsTheAncestry)
{
    TQXCSSList rules(true);
    TQXCSSReader::ReadCSS(u"b, strong{font-weight:bold} i{font-style:italic} p{margin-top:5px} a[href]{color:blue}",
        rules, 0, false, u"", nullptr);
    testing::TestStack context;
    context.Push(fw::Make<testing::TestTag>(u"strong"));
    context.Push(fw::Make<testing::TestTag>(u"p"));
    TQXHTMLStylesInfo root;
    TQXHTMLStylesInfo browser(&root);
    // The browser style gathers the rules of the open ancestors as well as those of the element.
    // The weight comes from strong and the margin from p, even though a margin does not normally
    // pass to a child. No i is open, so the font style stays normal, and this a has no href, so
    // the link color does not apply.
    browser.LoadBrowserProperties(testing::TestTag(u"a"), context, rules, 3);
    EXPECT_EQ(browser.FontWeight, 700);
    EXPECT_EQ(browser.MarginTop().Value(), 5);
    EXPECT_EQ(browser.FontStyle, htmlfsNormal);
    EXPECT_TRUE(browser.IsDefaultColor);
}

} // namespace
} // namespace folian
