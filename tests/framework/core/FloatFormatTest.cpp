/*
 * Checks the writing of numbers through picture patterns, mostly from a table of pattern, value
 * and expected text. Separators are passed in as settings, so "." and "," in a pattern mark only
 * the place of the decimal point and of grouping. A pattern can also be parsed once and used for
 * many values.
 */
#include "framework/core/fwFloatFormat.h"

#include "framework/core/fwStrUtils.h"

#include <gtest/gtest.h>

#include <limits>

using namespace fw;

namespace {

// Fixed separators, so that no locale data takes part.
TFormatSettings Separators(WideChar decimal, WideChar thousand)
{
    TFormatSettings s;
    s.DecimalSeparator = decimal;
    s.ThousandSeparator = thousand;
    return s;
}

struct FloatCase {
    const char16_t* Pattern;
    double Value;
    const char16_t* Expected;
};

// The double nearest 2.675 lies just below it, yet gives 2.68, since rounding starts from the
// shortest decimal. The section is chosen after rounding: 0.001 becomes 0.00 and takes the zero
// section. An empty section falls back to the first, with a minus for negative values, and a
// fourth is ignored. In exponent form 9.999 rounds to 10.00 and is rescaled to 1.00E+01.
constexpr FloatCase FloatCases[] = {
    // placeholders and rounding half away from zero on the shortest decimal
    {u"0.00", 1.5, u"1.50"},
    {u"0.00", 2.675, u"2.68"},
    {u"0.00", 0.125, u"0.13"},
    {u"0.00", 0.0096, u"0.01"},
    {u"0", 0.5, u"1"},
    {u"0", 99.5, u"100"},
    {u"#.##", 0.5, u".5"},
    {u"#.##", 5, u"5"},
    {u"0.0#", 1.5, u"1.5"},
    {u"0.0#", 1.25, u"1.25"},
    {u"00000", 12, u"00012"},
    {u"#", 0, u""},
    {u"#0", 0, u"0"},
    {u".00", 12.5, u"12.50"},
    // grouping
    {u"#,##0.00", 1234567.891, u"1,234,567.89"},
    {u"#,##0.00", 999.999, u"1,000.00"},
    {u"#,##0", 12, u"12"},
    {u"0,000", 5, u"0,005"},
    {u"#,##0.00", 1e20, u"100,000,000,000,000,000,000.00"},
    // literals, quoted and plain
    {u"\"$\"#,##0.00", 3.5, u"$3.50"},
    {u"0.0' kg;x'", 2, u"2.0 kg;x"},
    {u"00-00", 1234, u"12-34"},
    {u"0 %", 7, u"7 %"},
    // exponent
    {u"0.00E+00", 1234.5, u"1.23E+03"},
    {u"0.00E+00", 0.00123, u"1.23E-03"},
    {u"00.0E-0", 0.00123, u"12.3E-4"},
    {u"0.0e-00", 1234.5, u"1.2e03"},
    {u"0.00E+00", 0, u"0.00E+00"},
    {u"0.00E+00", 9.999, u"1.00E+01"},
    // sections: negative and zero
    {u"#,##0.00;(#,##0.00);nil", 1234.5, u"1,234.50"},
    {u"#,##0.00;(#,##0.00);nil", -1234.5, u"(1,234.50)"},
    {u"#,##0.00;(#,##0.00);nil", 0.001, u"nil"},
    {u"#,##0.00;(#,##0.00);nil", -0.001, u"nil"},
    {u"0.00", -1.5, u"-1.50"},
    {u"0.00", -0.001, u"0.00"},
    {u"0.00;;zero", -2, u"-2.00"},
    {u"0.00;-0.00;", 0, u"0.00"},
    {u"a;b;c;d", 0, u"c"},
    {u"\"a;b\"0", 1, u"a;b1"},
    // the general format and what is no number
    {u"", 1.5, u"1.5"},
    {u"0.00", std::numeric_limits<double>::infinity(), u"INF"},
    {u"0.00", -std::numeric_limits<double>::infinity(), u"-INF"},
};

} // namespace

TEST(FloatFormat, PatternsWriteTheirCases)
{
    const TFormatSettings us = Separators(u'.', u',');
    for (const FloatCase& c : FloatCases)
        EXPECT_EQ(FormatFloat(c.Pattern, c.Value, us), c.Expected)
            << "pattern " << UnicodeToUtf8(c.Pattern) << " value " << c.Value;
}

TEST(FloatFormat, SeparatorsComeFromTheSettings)
{
    const TFormatSettings german = Separators(u',', u'.');
    EXPECT_EQ(FormatFloat(u"#,##0.00", 1234.5, german), u"1.234,50");
    EXPECT_EQ(FormatFloat(u"", 1.5, german), u"1,5");
    const TFormatSettings blank = Separators(u'.', u' ');
    // The minus stands before the first group, and a value with seven digits gets two separators.
    EXPECT_EQ(FormatFloat(u"#,##0", -1234567, blank), u"-1 234 567");
}

TEST(FloatFormat, AParsedPatternWritesManyValues)
{
    const TFloatPattern pattern(u"[0.0]");
    const TFormatSettings us = Separators(u'.', u',');
    UnicodeString out;
    pattern.AppendTo(out, 1, us);
    // AppendTo adds to what the string already holds. With no negative section the minus goes
    // before the whole pattern, its literal bracket included, and 2.25 rounds away from zero to
    // 2.3.
    pattern.AppendTo(out, -2.25, us);
    EXPECT_EQ(out, u"[1.0]-[2.3]");
    EXPECT_TRUE(TFloatPattern().IsEmpty());
    EXPECT_FALSE(pattern.IsEmpty());
}
