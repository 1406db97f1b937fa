/*
 * Checks CSS selectors from text to match: which texts parse, what specificity they get and which
 * elements they pick. A selector is built on a rule item, filled by Parse, and then tried by
 * IsTagMatched on a tag together with the stack of its open ancestors. The last two tests read
 * whole sheets into a rule list, index their selectors in a second list, and check its order and
 * the candidates it offers for an element.
 */
#include "CSSFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace folian {
namespace {

using testing::TestStack;
using testing::TestTag;

// Cuts each UTF-16 unit down to a char, which keeps ASCII readable and mangles the rest. It serves
// the failure messages alone, so no check depends on it.
std::string Narrow(fw::UnicodeView text)
{
    return std::string(text.begin(), text.end());
}

TEST(CSSSelectors, ParseAndSpecificity)
{
    struct Case {
        fw::UnicodeView Text;
        bool Parses;
        // An id weighs 65536, a class or attribute 256 and a type name 1, so p.c gives 256 + 1 =
        // 257 and #a.b gives 65536 + 256 = 65792. Pseudo-classes add nothing here: p:first-child
        // stays at 1.
        std::uint32_t Specificity = 0;
    };
    const Case cases[] = {
        {u"p.c", true, 257},
        {u"*", true, 0},
        {u"p:first-child", true, 1},
        {u"li:nth-child(2n+1)", true, 1},
        {u"#a.b", true, 65792},
        {u"#a#b", false},
        {u"div p > span", true, 3},
        {u"[x]:first-child", true, 256},
        {u"*|p", true, 1},
        {u"[a=\"x y]\"]", true, 256},
        {u"[a=x\"y\"]", false},
        {u"a + b", false},
        {u"a ~ b", false},
        {u"a || b", false},
        {u"a:hover", false},
        {u"p::before", false},
        {u"p..c", false},
        {u"p:", false},
        {u"p\\", false},
        {u"[a", false},
        {u"> p", false},
        {u"", false},
    };
    for (const auto& c : cases) {
        TQXCSSItem item(1);
        TQXCSSComplexSelector selector(&item);
        EXPECT_EQ(selector.Parse(c.Text), c.Parses) << Narrow(c.Text);
        if (c.Parses) {
            EXPECT_EQ(selector.Specificity(), c.Specificity) << Narrow(c.Text);
        }
    }
}

TEST(CSSSelectors, EscapesAndNamespaces)
{
    TQXCSSItem item(1);
    TQXCSSComplexSelector selector(&item);
    // The blank after \31 ends the escape and is swallowed, so the class is 123. An escaped colon
    // belongs to the name, and \E9 ends by itself at t, which is no hex digit.
    ASSERT_TRUE(selector.Parse(u".\\31 23.a\\:b.\\E9t\\E9"));
    const auto& classes = selector.Items(0).Classes();
    ASSERT_EQ(classes.Count(), 3);
    EXPECT_EQ(classes[0], u"123");
    EXPECT_EQ(classes[1], u"a:b");
    EXPECT_EQ(classes[2], u"\u00e9t\u00e9");

    ASSERT_TRUE(selector.Parse(u"*|p"));
    EXPECT_EQ(selector.Items(0).TagName(), u"p");
    EXPECT_FALSE(selector.Parse(u"|p"));
    ASSERT_TRUE(selector.Parse(u"svg|rect"));
    EXPECT_EQ(selector.Items(0).TagName(), u"svg|rect");
    TestStack context;
    EXPECT_FALSE(selector.IsTagMatched(TestTag(u"rect"), context));
}

TEST(CSSSelectors, NthChild)
{
    struct Case {
        fw::UnicodeView Formula;
        bool Valid;
        int A = 0;
        int B = 0;
    };
    const Case cases[] = {
        {u"nth-child(2n+1)", true, 2, 1},
        {u"nth-child(odd)", true, 2, 1},
        {u"nth-child(even)", true, 2, 0},
        {u"nth-child(3)", true, 0, 3},
        {u"nth-child(n)", true, 1, 0},
        {u"nth-child(-n+3)", true, -1, 3},
        {u"nth-child(2n + 1)", true, 2, 1},
        {u"nth-child(2n+)", false},
        {u"nth-child(2n+1 of p)", false},
        {u"nth-child(1,2)", false},
        {u"nth-child(99999999999n)", false},
    };
    for (const auto& c : cases) {
        int a = -7;
        int b = -7;
        EXPECT_EQ(ProcessNthChild(c.Formula, a, b), c.Valid) << Narrow(c.Formula);
        if (c.Valid) {
            EXPECT_EQ(a, c.A) << Narrow(c.Formula);
            EXPECT_EQ(b, c.B) << Narrow(c.Formula);
        }
    }

    // Tries the selector on six li elements with zero-based indexes 0 to 5 and returns the
    // one-based places that match. For 2n+1 these are 1, 3 and 5; for -n+3 they are 3, 2 and 1,
    // listed upwards.
    auto hits = [](fw::UnicodeView text) {
        TQXCSSItem item(1);
        TQXCSSComplexSelector selector(&item);
        EXPECT_TRUE(selector.Parse(text));
        TestStack context;
        std::string result;
        for (int i = 0; i < 6; ++i)
            if (selector.IsTagMatched(TestTag(u"li", {}, i), context))
                result += char('1' + i);
        return result;
    };
    EXPECT_EQ(hits(u"li:nth-child(2n+1)"), "135");
    EXPECT_EQ(hits(u"li:nth-child(-n+3)"), "123");
    EXPECT_EQ(hits(u"li:nth-child(0n+0)"), "");
    EXPECT_EQ(hits(u"li:first-child"), "1");
    // 5 minus INT_MIN is 2147483653, beyond a 32-bit int, so the match has to be worked out
    // without that overflow.
    EXPECT_TRUE(IsAnBMatch(-1, INT_MIN, 5) == false);
}

TEST(CSSSelectors, AttributeOperators)
{
    TestTag tag(u"a",
        {{u"href", u"https://Example.org/a.PDF"}, {u"lang", u"en-GB"}, {u"rel", u"nofollow Next"}, {u"data-x", u""}});
    TestStack context;
    struct Case {
        fw::UnicodeView Selector;
        bool Matches;
    };
    // Attribute names match in any case, while the href and lang values count case unless the i
    // flag is given; rel is compared without case even so, since next finds Next. The ~= operator
    // wants a whole word, and |= wants the whole value or a start that ends at a hyphen, so en
    // matches en-GB and e does not.
    const Case cases[] = {
        {u"[href]", true},
        {u"[title]", false},
        {u"[HREF^=https]", true},
        {u"[href$=\".pdf\"]", false},
        {u"[href$=\".pdf\" i]", true},
        {u"[href*=example]", false},
        {u"[href*=example i]", true},
        {u"[href*=\"\"]", false},
        {u"[rel~=next]", true},
        {u"[rel~=follow]", false},
        {u"[lang|=en]", true},
        {u"[lang|=e]", false},
        {u"[lang=en-GB]", true},
        {u"[lang=en-gb]", false},
        {u"[lang=en-gb s]", false},
        {u"[data-x=\"\"]", true},
        {u"a[href][lang]:first-child", true},
    };
    for (const auto& c : cases) {
        TQXCSSItem item(1);
        TQXCSSComplexSelector selector(&item);
        ASSERT_TRUE(selector.Parse(c.Selector)) << Narrow(c.Selector);
        EXPECT_EQ(selector.IsTagMatched(tag, context), c.Matches) << Narrow(c.Selector);
    }
}

TEST(CSSSelectors, CombinatorsTakeTheNearestAncestor)
{
    TQXCSSItem item(1);
    TQXCSSComplexSelector selector(&item);
    ASSERT_TRUE(selector.Parse(u"a > b c"));
    TestStack direct;
    direct.Push(fw::Make<TestTag>(u"a"));
    direct.Push(fw::Make<TestTag>(u"b"));
    EXPECT_TRUE(selector.IsTagMatched(TestTag(u"c"), direct));

    // The nearest b is tried first, and its parent is not a.
    TestStack twoBs;
    twoBs.Push(fw::Make<TestTag>(u"a"));
    twoBs.Push(fw::Make<TestTag>(u"b"));
    twoBs.Push(fw::Make<TestTag>(u"b"));
    EXPECT_FALSE(selector.IsTagMatched(TestTag(u"c"), twoBs));

    ASSERT_TRUE(selector.Parse(u":root"));
    TestStack none;
    EXPECT_TRUE(selector.IsTagMatched(TestTag(u"html"), none));
    EXPECT_FALSE(selector.IsTagMatched(TestTag(u"body"), direct));
}

TEST(CSSSelectors, ListKeepsCascadeOrder)
{
    TQXCSSList rules(true);
    TQXCSSReader::ReadCSS(u"#x{a:1} p{a:2} .c, p.c{a:3}", rules, 1, false, u"", nullptr);
    TQXCSSComplexSelectorList list;
    list.AddFromList(rules, 0);
    TQXCSSReader::ReadCSS(u"p{a:4} a:hover, i{a:5}", rules, 0, false, u"", nullptr);
    // The second sheet went into the same rule list, where its rules have the indexes 3 and 4.
    // Starting at 3 keeps the first sheet's selectors from being entered twice.
    list.AddFromList(rules, 3);
    std::string order;
    for (int i = 0; i < list.Count(); ++i)
        order += char('0' + list.Items(i).CSSItem()->Index());
    // Priority 0 first; then by specificity (1, 1, 256, 257, 65536) and source order; a:hover is dropped.
    EXPECT_EQ(order, "341220");
    EXPECT_EQ(list.Items(3).Specificity(), 256u);
    EXPECT_EQ(list.Items(4).Specificity(), 257u);
}

// The candidates of an element come from the buckets of its type, id and each class, and from the selectors
// that any element may match: each once, in list order, whatever the case of the names.
TEST(CSSSelectors, CandidatesComeOnceFromEveryBucket)
{
    TQXCSSList rules(true);
    TQXCSSReader::ReadCSS(u"*{a:0} P{a:1} .c{a:2} #X{a:3} p.C{a:4} div{a:5} .d{a:6}", rules, 0, false, u"", nullptr);
    TQXCSSComplexSelectorList list;
    list.AddFromList(rules, 0);
    struct Case {
        fw::UnicodeView Name;
        fw::UnicodeView ID;
        fw::UnicodeView Classes;
        std::string Rules;
    };
    const Case cases[] = {
        {u"p", u"x", u"c C c", "01234"},
        {u"p", u"", u"", "01"},
        {u"span", u"", u"d", "06"},
        {u"div", u"y", u"e", "05"},
    };
    for (const Case& c : cases) {
        // The 99 plays a result left from an earlier call: GetCandidates has to replace it, as an
        // appended list would be out of order.
        std::vector<int> candidates{99};
        list.GetCandidates(TestTag(c.Name, {{u"id", c.ID}, {u"class", c.Classes}}), candidates);
        EXPECT_TRUE(std::is_sorted(candidates.begin(), candidates.end())) << Narrow(c.Name);
        std::string found;
        for (int i : candidates)
            found += char('0' + list.Items(i).CSSItem()->Index());
        // Candidates come in list order, which follows specificity: the first case gives 01243,
        // because p.C at 257 stands before #X at 65536. Sorting turns that into rule order for the
        // comparison.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.Rules) << Narrow(c.Name);
    }
}

} // namespace
} // namespace folian
