// The fit of a text into the rest of a line, over a measurer of fixed advances.
#include "formatting/fmxQXFit.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

/// Every unit is 10 wide except soft hyphens and combining marks (0); counts the prefixes measured.
struct FixedAdvances {
    TQXUnicodeString Text;
    int Calls = 0;

    float operator()(int length)
    {
        ++Calls;
        float w = 0;
        for (int i = 0; i < length; ++i)
            w += Text[std::size_t(i)] == u'\u00AD' || Text[std::size_t(i)] == u'\u0301' ? 0.f : 10.f;
        return w;
    }
};

TQXFitResult Fit(FixedAdvances& m, float space, bool wrap = true)
{
    TQXFitRequest request;
    request.Text = m.Text;
    request.Space = space;
    request.AverageCharWidth = 10;
    request.HyphenWidth = 4;
    request.Wrap = wrap;
    return QXMaxFitPrefix(request, [&m](int n) { return m(n); });
}

TEST(Fit, TakesTheLongestPrefixOfWholeClustersThatFits)
{
    struct Case {
        const char16_t* text;
        float space;
        int length;
        float width;
    };
    const Case cases[] = {
        {u"abcdefghijklmnopqrstuvwxy", 100, 10, 100},
        {u"abcdefghijklmnopqrstuvwxy", 105, 10, 100},
        {u"abc", 100, 3, 30},
        {u"abcdef", 5, 0, 0},
        // A soft hyphen at the end of the piece shows and counts; one that would begin the rest stays.
        {u"abcd\u00ADefgh", 45, 5, 44},
        {u"abcd\u00ADefgh", 43, 3, 30},
        // "e" with a combining accent is one cluster.
        {u"abcde\u0301fg", 50, 6, 50},
        {u"abcde\u0301fg", 45, 4, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.space << " " << c.length);
        FixedAdvances m{c.text};
        const TQXFitResult r = Fit(m, c.space);
        EXPECT_EQ(r.Length, c.length);
        EXPECT_FLOAT_EQ(r.Width, c.width);
    }
}

TEST(Fit, AParagraphThatMayNotWrapTakesEverything)
{
    FixedAdvances m{u"abcdefghij"};
    EXPECT_EQ(Fit(m, 20, false).Length, 10);
}

TEST(Fit, MeasuresAFewPrefixesOfALongText)
{
    FixedAdvances m{TQXUnicodeString(100000, u'x')};
    const TQXFitResult r = Fit(m, 5555);
    EXPECT_EQ(r.Length, 555);
    EXPECT_LT(m.Calls, 20);
}

} // namespace
} // namespace folian
