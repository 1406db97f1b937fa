/*
 * Checks the parsers that turn format strings from report templates into colours, number patterns,
 * integer forms, boolean texts, font property sets and picture properties, and the functions that
 * apply the results. Nearly every test walks a table of cases, calls one function per row and
 * compares its return value and output parameters, with the input text as the failure message.
 * Outputs are set beforehand to values the function must overwrite or, on failure, may have to
 * leave alone. No state is shared between tests, so they can run in any order.
 */
#include "report/visuals/fmxQXReportValueFormat.h"

#include "framework/core/fwStrUtils.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace tabulon;

namespace {

// Colours are 0xAARRGGBB with an opaque alpha byte, the form the parsers return. The keyword table
// itself stores its values without alpha.
constexpr fw::TAlphaColor Red = 0xFFFF0000;
constexpr fw::TAlphaColor Green = 0xFF008000;
constexpr fw::TAlphaColor Blue = 0xFF0000FF;
constexpr fw::TAlphaColor Gray = 0xFF808080;

// Failure messages go through a narrow stream, which does not print UTF-16 text, so the cases
// convert it first.
std::string Utf8(fw::UnicodeView s)
{
    return fw::UnicodeToUtf8(s);
}

} // namespace

TEST(ValueFormat, ColourTableHoldsTheKeywordsItNames)
{
    const auto table = ColorTable();
    // 141 rows but 140 distinct names, because mediumpurple occurs twice. A lookup by name must
    // cope with the duplicate, and a clean-up of the table changes all three counts checked here.
    ASSERT_EQ(table.size(), 141U);
    std::set<std::u16string_view> names;
    int purples = 0;
    for (const TColorRecord& row : table) {
        names.insert(row.Name);
        purples += row.Name == u"mediumpurple";
        // The top byte has to be zero in the table; StringToColor results such as 0xFFFFFFF0 for
        // ivory carry the opaque alpha.
        EXPECT_EQ(row.Value >> 24, 0U) << Utf8(row.Name);
    }
    EXPECT_EQ(names.size(), 140U);
    EXPECT_EQ(purples, 2);
    for (std::u16string_view absent :
        {u"rebeccapurple", u"grey", u"darkgrey", u"lightgray", u"transparent", u"buttonface", u"window"})
        EXPECT_FALSE(names.contains(absent)) << Utf8(absent);
}

TEST(ValueFormat, StringToColor)
{
    struct Case {
        const char16_t* Text;
        bool Ok;
        fw::TAlphaColor Color;
    };
    // A hex colour needs exactly six hex digits after the #, so five or seven digits fail, as does
    // a digit g. Keywords match in either case. The grey spellings are not interchangeable:
    // lightgrey and slategray are known, lightgray is not.
    constexpr Case cases[] = {
        {u"#FF0000", true, Red},
        {u"#00ff7f", true, 0xFF00FF7F},
        {u"#ff000", false, 0},
        {u"#ff00000", false, 0},
        {u"#gg0000", false, 0},
        {u"Red", true, Red},
        {u"ivory", true, 0xFFFFFFF0},
        {u"lightgrey", true, 0xFFD3D3D3},
        {u"lightgray", false, 0},
        {u"slategray", true, 0xFF708090},
        {u"MediumPurple", true, 0xFF9370DB},
        {u"transparent", false, 0},
        {u"xy", false, 0},
        {u"nocolor", false, 0},
    };
    for (const Case& c : cases) {
        // The start value is no expected result, so a failing call that writes to its output is
        // noticed: the colour must still be 0x12345678 afterwards.
        fw::TAlphaColor color = 0x12345678;
        EXPECT_EQ(StringToColor(c.Text, color), c.Ok) << Utf8(c.Text);
        EXPECT_EQ(color, c.Ok ? c.Color : 0x12345678) << Utf8(c.Text);
    }
}

TEST(ValueFormat, FloatFormatStrings)
{
    struct Case {
        const char16_t* Format;
        bool Ok;
        const char16_t* Pattern;
        fw::TAlphaColor C1, C2, C3;
        char16_t Decimal, Thousand;
    };
    // Sections stand for positive, negative and zero values, and colour tags are taken out of the
    // pattern. A colour on the first section also serves later sections that are absent, so
    // "[blue]0.0" gives blue three times, while ";[red]" colours only the second. The first
    // character after fmt is the decimal separator and the second the thousand separator; one left
    // out keeps its incoming value. A semicolon within quotes does not split, and a fourth section
    // is dropped even with an unknown colour in it.
    constexpr Case cases[] = {
        {u"[fmt,.][green]#,##0.00;[red]-#,##0.00;[gray]0", true, u"#,##0.00;-#,##0.00;0", Green, Red, Gray, u',', u'.'},
        {u";[red]", true, u";", 0, Red, 0, u'.', u','},
        {u"[blue]0.0", true, u"0.0", Blue, Blue, Blue, u'.', u','},
        {u"[fmt]0", true, u"0", 0, 0, 0, u'.', u','},
        {u"[FMT.]0", true, u"0", 0, 0, 0, u'.', u','},
        {u"[fmt|]0", true, u"0", 0, 0, 0, u'|', u','},
        {u"\"a;b\"0", true, u"\"a;b\"0", 0, 0, 0, u'.', u','},
        {u"'x;y'0;[red]1", true, u"'x;y'0;1", 0, Red, 0, u'.', u','},
        {u"0;1;2;[nocolor]3", true, u"0;1;2", 0, 0, 0, u'.', u','},
        {u"0;;[red]", true, u"0;;", 0, 0, Red, u'.', u','},
        {u"[fmt;.]0.0", false, u"", 0, 0, 0, u'.', u','},
        {u"[nocolor]0", false, u"", 0, 0, 0, u'.', u','},
        {u"[red0", false, u"", 0, 0, 0, u'.', u','},
    };
    for (const Case& c : cases) {
        // The format is passed by reference and comes back as the bare pattern, so each case works
        // on its own copy.
        fw::UnicodeString format = c.Format;
        fw::TAlphaColor c1 = 1, c2 = 1, c3 = 1;
        char16_t thousand = u',';
        char16_t decimal = u'.';
        // The thousand separator comes before the decimal one in this call, the reverse of their
        // order in the case table. Both are characters, so swapping them would still compile.
        EXPECT_EQ(ProcessFloatFormatString(format, c1, c2, c3, thousand, decimal), c.Ok) << Utf8(c.Format);
        // After a failure only the return value is specified here; the pattern, colours and
        // separators are not compared.
        if (!c.Ok)
            continue;
        EXPECT_EQ(format, c.Pattern) << Utf8(c.Format);
        EXPECT_EQ(c1, c.C1) << Utf8(c.Format);
        EXPECT_EQ(c2, c.C2) << Utf8(c.Format);
        EXPECT_EQ(c3, c.C3) << Utf8(c.Format);
        EXPECT_EQ(decimal, c.Decimal) << Utf8(c.Format);
        EXPECT_EQ(thousand, c.Thousand) << Utf8(c.Format);
    }
}

TEST(ValueFormat, AParsedFloatFormatGivesTextAndColour)
{
    const TQXReportFloatFormat format(u"[fmt,.][green]#,##0.00;[red]-#,##0.00;[gray]0", fw::TFormatSettings());
    ASSERT_TRUE(format.Valid);
    struct Case {
        double Value;
        const char16_t* Text;
        fw::TAlphaColor Color;
    };
    // Text and colour are chosen separately. 2e-8 is positive and stays green, yet at two decimals
    // it rounds to zero and gets the zero section's text "0" instead of "0,00". -1e-9 is close
    // enough to zero to take the zero colour as well.
    constexpr Case cases[] = {
        {1234.5, u"1.234,50", Green},
        {-1234.5, u"-1.234,50", Red},
        {-1e-9, u"0", Gray},
        {2e-8, u"0", Green},
        {0, u"0", Gray},
    };
    for (const Case& c : cases) {
        fw::TAlphaColor color = 0;
        EXPECT_EQ(format.Format(c.Value, color), c.Text) << c.Value;
        EXPECT_EQ(color, c.Color) << c.Value;
    }
    fw::TAlphaColor color = 1;
    // An empty format is valid and means general number output with no colour, so the 1 put in
    // beforehand must become 0.
    const TQXReportFloatFormat general(u"", fw::TFormatSettings());
    EXPECT_EQ(general.Format(2.5, color), u"2.5");
    EXPECT_EQ(color, 0U);
    EXPECT_FALSE(TQXReportFloatFormat(u"[fmt", fw::TFormatSettings()).Valid);
}

TEST(ValueFormat, IntegerFormatStrings)
{
    struct Case {
        const char16_t* Format;
        bool Ok;
        TQXReportIntValueFormat Form;
        int MinLength;
        fw::TAlphaColor C1, C2, C3;
    };
    // The case of the word picks the case of the digits, so it must be all lower or all upper and
    // "Roman" fails. A minimum length follows the word directly, and one too large for an int
    // fails. Spaces are accepted after a colour tag but not before it. Later sections may hold
    // only a colour; an empty one takes the first colour, as the second section of
    // "[blue]greek;;[gray]" does.
    constexpr Case cases[] = {
        {u"", true, qxrivfDecimal, 1, 0, 0, 0},
        {u"hex", true, qxrivfLowerHex, 1, 0, 0, 0},
        {u"HEX4", true, qxrivfUpperHex, 4, 0, 0, 0},
        {u"[red] ROMAN ", true, qxrivfUpperRoman, 1, Red, Red, Red},
        {u"decimal3", true, qxrivfDecimal, 3, 0, 0, 0},
        {u"[blue];[red];[gray]", true, qxrivfDecimal, 1, Blue, Red, Gray},
        {u"[blue]greek;;[gray]", true, qxrivfLowerGreek, 1, Blue, Blue, Gray},
        {u"decimal 5", false, qxrivfDecimal, 1, 0, 0, 0},
        {u"5", false, qxrivfDecimal, 1, 0, 0, 0},
        {u"Roman", false, qxrivfDecimal, 1, 0, 0, 0},
        {u" [red]roman", false, qxrivfDecimal, 1, 0, 0, 0},
        {u"[blue];x", false, qxrivfDecimal, 1, 0, 0, 0},
        {u"decimal99999999999", false, qxrivfDecimal, 1, 0, 0, 0},
        {u"[nocolor]hex", false, qxrivfDecimal, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        fw::TAlphaColor c1 = 1, c2 = 1, c3 = 1;
        // Neither this form nor the length -5 is expected by a case, so a successful parse has to
        // write both, even for an empty format.
        TQXReportIntValueFormat form = qxrivfUpperAlpha;
        int minLength = -5;
        EXPECT_EQ(ProcessIntFormatString(c.Format, c1, c2, c3, form, minLength), c.Ok) << Utf8(c.Format);
        if (!c.Ok)
            continue;
        EXPECT_EQ(form, c.Form) << Utf8(c.Format);
        EXPECT_EQ(minLength, c.MinLength) << Utf8(c.Format);
        EXPECT_EQ(c1, c.C1) << Utf8(c.Format);
        EXPECT_EQ(c2, c.C2) << Utf8(c.Format);
        EXPECT_EQ(c3, c.C3) << Utf8(c.Format);
    }
}

TEST(ValueFormat, GetIntString)
{
    // 2 to the power 40 has zeros in its low 32 bits, so a value cut to 32 bits would turn big +
    // 14 into 14 and print XIV.
    constexpr std::int64_t big = std::int64_t(1) << 40;
    struct Case {
        TQXReportIntValueFormat Form;
        int MinLength;
        std::int64_t Value;
        const char16_t* Text;
    };
    // The minimum length counts digits without the sign, so -7 at length 3 gives "-007", and it
    // does not pad Roman numerals. Negative hex is a sign and a magnitude, not two's complement.
    // Letters go on after Z with two places: 28 = 26 + 2 gives AB. Zero, negative or too large
    // values fall back to decimal in forms that cannot show them. The smallest 64-bit value has no
    // positive counterpart in its type.
    constexpr Case cases[] = {
        {qxrivfDecimal, 3, 7, u"007"},
        {qxrivfDecimal, 3, -7, u"-007"},
        {qxrivfDecimal, 0, 42, u"42"},
        {qxrivfDecimal, 1, std::numeric_limits<std::int64_t>::min(), u"-9223372036854775808"},
        {qxrivfUpperHex, 4, 255, u"00FF"},
        {qxrivfLowerHex, 1, -255, u"-ff"},
        {qxrivfLowerRoman, 1, 14, u"xiv"},
        {qxrivfUpperRoman, 9, 14, u"XIV"},
        {qxrivfLowerRoman, 1, 0, u"0"},
        {qxrivfUpperAlpha, 1, 28, u"AB"},
        {qxrivfLowerAlpha, 1, -3, u"-3"},
        {qxrivfLowerGreek, 1, 0, u"0"},
        // values beyond 32 bits keep their digits instead of being cut to 32 bits
        {qxrivfUpperRoman, 1, big + 14, u"1099511627790"},
        {qxrivfLowerAlpha, 1, big + 1, u"1099511627777"},
        {qxrivfLowerGreek, 1, big, u"1099511627776"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetIntString(c.Form, c.MinLength, c.Value), c.Text) << int(c.Form) << " " << c.Value;
    EXPECT_EQ(GetIntString(qxrivfLowerGreek, 1, 1), u"α");
    // A length from a template is bounded where it is used.
    EXPECT_EQ(GetIntString(qxrivfDecimal, std::numeric_limits<int>::max(), 5).size(),
        std::size_t(QXReportMaxIntStringLength));
}

TEST(ValueFormat, BooleanFormatStrings)
{
    struct Case {
        const char16_t* Format;
        bool Ok;
        const char16_t* T;
        const char16_t* F;
        fw::TAlphaColor CT, CF;
    };
    // Spaces around a text are kept, but a section of nothing but spaces counts as empty and takes
    // the default passed in, so "[blue] on ;  " gives " on " and "FALSE". The first colour carries
    // over to a false section without one. Anything after the second section is ignored.
    constexpr Case cases[] = {
        {u"[green]Yes;[red]No", true, u"Yes", u"No", Green, Red},
        {u";not set", true, u"TRUE", u"not set", 0, 0},
        {u"[blue] on ;  ", true, u" on ", u"FALSE", Blue, Blue},
        {u"Ja", true, u"Ja", u"FALSE", 0, 0},
        {u"a;b;[nocolor]c", true, u"a", u"b", 0, 0},
        {u"[nocolor]Yes", false, u"", u"", 0, 0},
        {u"Yes;[red", false, u"Yes", u"", 0, 0},
    };
    for (const Case& c : cases) {
        fw::TAlphaColor ct = 1, cf = 1;
        fw::UnicodeString t = u"x", f = u"y";
        EXPECT_EQ(ProcessBooleanFormatString(c.Format, u"TRUE", u"FALSE", ct, cf, t, f), c.Ok) << Utf8(c.Format);
        // The texts are compared after a failure too: what was parsed before the error stays and
        // the rest is empty, so "Yes;[red" leaves "Yes" and "". The false colour is left
        // unspecified in that case.
        EXPECT_EQ(t, c.T) << Utf8(c.Format);
        EXPECT_EQ(f, c.F) << Utf8(c.Format);
        EXPECT_EQ(ct, c.CT) << Utf8(c.Format);
        if (c.Ok) {
            EXPECT_EQ(cf, c.CF) << Utf8(c.Format);
        }
    }
}

TEST(ValueFormat, DocumentFormatStrings)
{
    TQXReportFontProperties props;
    EXPECT_TRUE(ProcessDocFormatString(u"  fontname FontSize  ", props));
    EXPECT_EQ(props, TQXReportFontProperties({qxrfpFontName, qxrfpFontSize}));
    // An unknown word makes the result false but does not stop the parse, so both colours after it
    // are still set. The font properties of the previous call are gone, since each call starts
    // from an empty set.
    EXPECT_FALSE(ProcessDocFormatString(u"bold color backcolor", props));
    EXPECT_EQ(props, TQXReportFontProperties({qxrfpTextColor, qxrfpBackColor}));
    EXPECT_TRUE(ProcessDocFormatString(u"", props));
    EXPECT_TRUE(props.IsEmpty());
}

TEST(ValueFormat, PictureFormatStrings)
{
    TQXReportRectItemProperties props;
    EXPECT_TRUE(ProcessRectItemString(
        u"width=120 height=80 padding=4 borderwidth=1 bordercolor=#808080 align=absmiddle VSPACE=2 hspace=3 "
        u"minwidth=5 minheight=6 maxwidth=7 maxheight=8",
        props));
    EXPECT_EQ(props.Width, 120);
    EXPECT_EQ(props.Height, 80);
    EXPECT_EQ(props.Padding, 4);
    EXPECT_EQ(props.BorderWidth, 1);
    EXPECT_EQ(props.BorderColor, Gray);
    EXPECT_EQ(props.VAlign, folian::qxvaAbsMiddle);
    EXPECT_EQ(props.VSpacing, 2);
    EXPECT_EQ(props.HSpacing, 3);
    EXPECT_EQ(props.MinWidth, 5);
    EXPECT_EQ(props.MinHeight, 6);
    EXPECT_EQ(props.MaxWidth, 7);
    EXPECT_EQ(props.MaxHeight, 8);

    // Malformed items fail, and the items around them still apply.
    for (const char16_t* bad : {u"width=abc height=80", u"height=80 align=top", u"height=80 size=3",
             u"height=80 bordercolor=#12", u"height 80 height=80"}) {
        // props is reused on purpose. Together with the empty string below, which brings Height
        // back to 0, this shows that every call resets the fields, so the 80 comes from the string
        // just parsed, wherever the bad item stands in it.
        EXPECT_FALSE(ProcessRectItemString(bad, props)) << Utf8(bad);
        EXPECT_EQ(props.Height, 80) << Utf8(bad);
    }
    EXPECT_TRUE(ProcessRectItemString(u"", props));
    EXPECT_EQ(props.Height, 0);
    EXPECT_EQ(props.BorderColor, 0xFF000000U);
    EXPECT_EQ(props.VAlign, folian::qxvaBaseline);
}

TEST(ValueFormat, ExtractNextItem)
{
    struct Case {
        const char16_t* Before;
        const char16_t* Item;
        const char16_t* After;
    };
    // Quotes stay part of the item and protect the spaces inside them, also in the middle of an
    // item. Leading spaces are skipped, but only one space after the item is removed, so "x='1 2'
    // y" leaves " y". An unclosed quote runs to the end of the string.
    constexpr Case cases[] = {
        {u"  one two", u"one", u"two"},
        {u"'a b' c", u"'a b'", u"c"},
        {u"x='1 2'  y", u"x='1 2'", u" y"},
        {u"single", u"single", u""},
        {u"'open quote", u"'open quote", u""},
        {u"   ", u"", u""},
    };
    for (const Case& c : cases) {
        fw::UnicodeString s = c.Before;
        fw::UnicodeString item;
        // Both parameters change: the item is cut from the front of s, which lets a caller repeat
        // the call until s is empty.
        valueformat::ExtractNextItem(s, item);
        EXPECT_EQ(item, c.Item) << Utf8(c.Before);
        EXPECT_EQ(s, c.After) << Utf8(c.Before);
    }
}
