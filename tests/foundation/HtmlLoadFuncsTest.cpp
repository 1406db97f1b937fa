/*
 * Checks how HTML and CSS fragments are read: colours, lengths, declaration blocks, character
 * references and URLs. Nearly all of it is table driven, with valid forms next to malformed ones
 * that must be refused. Colours, lengths and blocks report success as a bool and return their
 * value through a parameter, which is compared only on success. References and URLs return text,
 * and an empty result means that nothing was recognised.
 */
#include "foundation/fmxQXHtmlLoadFuncs.h"
#include "foundation/fmxQXStrFuncs.h"

#include <gtest/gtest.h>

using namespace folian;

TEST(HtmlLoad, Colors)
{
    struct Case {
        std::u16string_view text;
        bool ok;
        std::uint32_t color;
        std::uint8_t alpha;
    };
    // Short hex forms double each digit, and alpha comes last in the text but ends up in the top
    // byte: #1234 is 11 22 33 44 and gives 0x44112233. Values over 255 are cut to 255, while
    // negative ones are refused. Half of the range rounds up to 0x80, for alpha and colour alike.
    // Percentages and plain numbers may not be mixed.
    const Case cases[] = {
        {u"#abc", true, 0xFFAABBCC, 0xFF},
        {u"#11223380", true, 0x80112233, 0x80},
        {u"#1234", true, 0x44112233, 0x44},
        {u"#12345", false, 0, 0},
        {u"#ggg", false, 0, 0},
        {u"#AbCdEf", true, 0xFFABCDEF, 0xFF},
        {u"#+12345", false, 0, 0},
        {u"Red", true, 0xFFFF0000, 0xFF},
        {u"transparent", true, 0x00000000, 0xFF},
        {u"LightGoldenRodYellow", true, 0xFFFAFAD2, 0xFF},
        {u"grey", true, 0xFF808080, 0xFF},
        {u"highlight", true, 0xFF0078FF, 0xFF},
        {u"rebeccapurple", false, 0, 0},
        {u"rgb(255, 0, 0)", true, 0xFFFF0000, 0xFF},
        {u"RGB(255,           0,            0)", true, 0xFFFF0000, 0xFF}, // longer than most colours
        {u"rgb(255 0 0)", true, 0xFFFF0000, 0xFF},
        {u"rgba(255,0,0,0.5)", true, 0x80FF0000, 0x80},
        {u"rgb(100%, 50%, 0%)", true, 0xFFFF8000, 0xFF},
        {u"rgb(100% 50% 0%)", true, 0xFFFF8000, 0xFF},
        {u"rgb(255 0 0 / 50%)", true, 0x80FF0000, 0x80},
        {u"rgb(50%, 0, 0)", false, 0, 0},
        {u"rgb(-1, 0, 0)", false, 0, 0},
        {u"rgb(300,0,0)", true, 0xFFFF0000, 0xFF},
        {u"rgb(.5, 0, 0", true, 0xFF000000, 0xFF}, // a missing ")" is accepted; .5 rounds to 0
        {u"rgb(1 2 3 4)", false, 0, 0},
        {u"rgb(1, 2)", false, 0, 0},
        {u"rgb(1,2,3,4,5)", false, 0, 0},
        {u"rgb(1, 2, 3 / 1)", false, 0, 0}, // "/" only in the blank syntax
        {u"rgb 1 2 3", false, 0, 0},
        {u"rgb(1%%, 2, 3)", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Odd starting values, so a success that forgot to store its result would show.
        std::uint32_t color = 0x12345678;
        std::uint8_t alpha = 0x12;
        EXPECT_EQ(QX_GetHtmlColorAEx(c.text, color, alpha), c.ok) << std::string(c.text.begin(), c.text.end());
        if (c.ok) {
            EXPECT_EQ(color, c.color) << std::string(c.text.begin(), c.text.end());
            EXPECT_EQ(alpha, c.alpha) << std::string(c.text.begin(), c.text.end());
        }
    }
    // Text that is no colour gives the caller's default.
    EXPECT_EQ(QX_GetHtmlColor(u"nonsense", 0xFF010203), 0xFF010203u);
    // Bad alpha digits: the colour was already stored.
    EXPECT_EQ(QX_GetHtmlColor(u"#112233zz", 0xFF010203), 0xFF112233u);
    std::uint32_t color = 0;
    EXPECT_TRUE(QX_GetHtmlColorEx(u"navy", color));
    EXPECT_EQ(color, 0xFF000080u);
}

TEST(HtmlLoad, Lengths)
{
    struct Case {
        std::u16string_view text;
        bool ok;
        std::int64_t emu;
    };
    // One inch is 914400 units, so a point is 12700, a pixel 9525 and a centimetre 360000. Only
    // zero may come without a unit, and relative units such as em are refused. 2000in gives
    // 1828800000, which still fits in 32 signed bits, while 9999in would be over nine billion and
    // fails.
    const Case cases[] = {
        {u"0", true, 0},
        {u"-0", true, 0},
        {u"00", true, 0},
        {u"12pt", true, 152400},
        {u"1in", true, 914400},
        {u"1IN", true, 914400},
        {u"96px", true, 914400},
        {u"2.54cm", true, 914400},
        {u"10mm", true, 360000},
        {u"1pc", true, 152400},
        {u"-0.5pt", true, -6350},
        {u".5in", true, 457200},
        {u"2em", false, 0},
        {u"abcpt", false, 0},
        {u"", false, 0},
        {u"-", false, 0},
        {u"pt", false, 0},
        {u"12", false, 0},
        {u"9999in", false, 0}, // beyond what an EMU count holds
        {u"2000in", true, 1828800000},
    };
    for (const Case& c : cases) {
        std::int64_t emu = -1;
        EXPECT_EQ(QX_CSSLengthToEMU(c.text, emu), c.ok) << std::string(c.text.begin(), c.text.end());
        if (c.ok) {
            EXPECT_EQ(emu, c.emu) << std::string(c.text.begin(), c.text.end());
        }
    }
    // The current decimal separator does not change how CSS is read.
    TQXFormatSettings& settings = QXFormatSettings();
    // The settings are shared by the whole program, so the old separator is saved here and
    // restored below. With a comma set, a parser that followed the settings would not read "1.5".
    const char16_t saved = settings.DecimalSeparator;
    settings.DecimalSeparator = u',';
    std::int64_t emu = 0;
    EXPECT_TRUE(QX_CSSLengthToEMU(u"1.5in", emu));
    EXPECT_EQ(emu, 1371600);
    settings.DecimalSeparator = saved;
}

TEST(HtmlLoad, DeclarationBlocks)
{
    struct Case {
        std::u16string_view text;
        bool ok;
        std::u16string_view lines; // joined by "|"
    };
    // Blanks around names and values are dropped, and so are the quotes around a value. A
    // backslash is removed only before a quote; in 'C:\\dir\\file' the backslashes stay. A last
    // semicolon is optional, but an empty value, a bad name or an open quote makes the whole block
    // fail, as does text without any declaration.
    const Case cases[] = {
        {u"width:10pt;height:5pt", true, u"width=10pt|height=5pt"},
        {u" position : absolute ; margin-left:1cm  ", true, u"position=absolute|margin-left=1cm"},
        {u"font-family:'It\\'s';color:red", true, u"font-family=It's|color=red"},
        {u"font-family:\"a 'b' c\"", true, u"font-family=a 'b' c"},
        {u"src:'C:\\dir\\file'", true, u"src=C:\\dir\\file"},
        {u"@page: x", true, u"@page=x"},
        {u"width:10pt;", true, u"width=10pt"},
        {u"a:;", false, u""},
        {u"1a:b", false, u""},
        {u"a_b:c", false, u""},
        {u"a b:c", false, u""},
        {u"a:'open", false, u""},
        {u"a:'x' y", false, u""},
        {u"", false, u""},
        {u"   ", false, u""},
    };
    for (const Case& c : cases) {
        fw::Owned<TQXStringList> list;
        EXPECT_EQ(QX_CSSToStringList(c.text, list), c.ok) << std::string(c.text.begin(), c.text.end());
        if (!c.ok) {
            // A failed block must leave no list behind, not even one with the declarations read so
            // far.
            EXPECT_EQ(list, nullptr);
            continue;
        }
        ASSERT_NE(list, nullptr);
        TQXUnicodeString joined;
        for (int i = 0; i < list->Count(); ++i)
            joined += (i ? u"|" : u"") + list->Get(i);
        EXPECT_EQ(joined, c.lines);
    }
}

TEST(HtmlLoad, CharacterReferences)
{
    struct Case {
        std::u16string_view reference;
        std::u16string_view text;
    };
    // Names are given without "&" and ";" and must match in full, so sup and sup1 differ, and so
    // do eacute and Eacute. A result may take two UTF-16 units, as for NotEqualTilde or #x1F600.
    // Number 0 gives U+FFFD, while 1114112, one past the last code point 0x10FFFF, gives nothing.
    const Case cases[] = {
        {u"amp", u"&"},
        {u"AMP", u"&"},
        {u"#65", u"A"},
        {u"#x1F600", u"\U0001F600"},
        {u"#X41", u"A"},
        {u"#0", u"\uFFFD"},
        {u"#1114112", u""},
        {u"#-5", u""},
        {u"#abc", u""},
        {u"#", u""},
        {u"NotEqualTilde", u"\u2242\u0338"},
        {u"emsp", u"\u2003"},
        {u"emsp13", u"\u2004"},
        {u"sup", u"\u2283"},
        {u"sup1", u"\u00B9"},
        {u"Afr", u"\U0001D504"},
        {u"eacute", u"\u00E9"},
        {u"Eacute", u"\u00C9"},
        {u"nosuch", u""},
        {u"", u""},
        {u"AElig", u"\u00C6"},
        {u"zwnj", u"\u200C"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QX_DecodeHTMLEntity(c.reference), c.text) << std::string(c.reference.begin(), c.reference.end());
}

TEST(HtmlLoad, Urls)
{
    EXPECT_EQ(QX_CSSGetURL(u"url('a.png')"), u"a.png");
    // The keyword is matched in any case, but the address keeps its own, since file names may
    // depend on it.
    EXPECT_EQ(QX_CSSGetURL(u"URL( \"Images/B.PNG\" )"), u"Images/B.PNG");
    EXPECT_EQ(QX_CSSGetURL(u"url(x.gif)"), u"x.gif");
    EXPECT_EQ(QX_CSSGetURL(u"url('a.png'"), u"");
    // Even one leading blank means that the text is not taken for a URL.
    EXPECT_EQ(QX_CSSGetURL(u" url(a.png)"), u"");
    // Quotes are removed only as a matching pair. A lone quote, or two different ones as in the
    // next line, stay part of the address.
    EXPECT_EQ(QX_CSSGetURL(u"url(')"), u"'");
    EXPECT_EQ(QX_CSSGetURL(u"url('a\")"), u"'a\"");
}
