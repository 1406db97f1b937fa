/*
 * Checks the exact HTML and CSS text produced for strings, symbol fonts, colours, sizes, font
 * declarations and local URLs. Inputs with several variants sit in tables whose rows pair an input
 * with its expected output, and a loop runs the functions under test over them. Single calls cover
 * the remaining flags and special values. The tests share no state, so each can run alone and in
 * any order.
 */
#include "foundation/fmxQXHtmlSave.h"
#include "framework/drawing/fwFont.h"

#include <gtest/gtest.h>

using namespace folian;

namespace {

// One input with its two expected encodings. The ANSI form writes characters beyond ASCII as
// numeric references, while the UTF-8 form writes their bytes. The views point at string literals,
// so nothing needs to own the text.
struct EncodeCase {
    std::u16string_view text;
    TQXHTMLTextFlags flags;
    std::string_view ansi;
    std::string_view utf8;
};

} // namespace

TEST(HtmlSave, Encoders)
{
    const TQXHTMLTextFlags keep{.KeepSpaces = true};
    // With KeepSpaces a run alternates plain and non-breaking spaces, so no two plain ones touch:
    // of four spaces the second and fourth are replaced. A surrogate pair becomes one reference,
    // 0x1F600 being 128512. A lone surrogate vanishes from ANSI but becomes U+FFFD in UTF-8. The
    // literals in that row are split because a hex escape would otherwise swallow the following b
    // as another digit.
    const EncodeCase cases[] = {
        {u"caf\u00E9", {}, "caf&#233;", "caf\xC3\xA9"},
        {u"a    b", keep, "a &nbsp; &nbsp;b", "a &nbsp; &nbsp;b"},
        {u" a", {.LineStart = true, .KeepSpaces = true}, "&nbsp;a", "&nbsp;a"},
        {u"a ", {.LineEnd = true, .KeepSpaces = true}, "a&nbsp;", "a&nbsp;"},
        {u"a ", {.SpaceFollows = true, .KeepSpaces = true}, "a&nbsp;", "a&nbsp;"},
        {u"a  ", {}, "a  ", "a  "},
        {u"\U0001F600", {}, "&#128512;", "\xF0\x9F\x98\x80"},
        {u"a\xD800"
         u"b\xDC00",
            {}, "ab",
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD"},
        {u"a\tb", {}, "a?b", "a\tb"},
        {u"<&>\u00A0", {}, "&lt;&amp;&gt;&nbsp;", "&lt;&amp;&gt;&nbsp;"},
        {u"\"'", {}, "\"'", "\"'"},
        {u"\"'", {.EscapeQuotes = true}, "&quot;&apos;", "&quot;&apos;"},
        {u"<\u00A0\u00E9", {.Raw = true}, "<\xA0&#233;", "<\xC2\xA0\xC3\xA9"},
    };
    for (const EncodeCase& c : cases) {
        EXPECT_EQ(QXUnicodeToEncodedAnsiHTML(c.text, c.flags), c.ansi);
        EXPECT_EQ(QXUnicodeToEncodedUTF8HTML(c.text, c.flags), c.utf8);
        // With true as its last argument the general function must match the UTF-8 encoder, so
        // both are held to the same column.
        EXPECT_EQ(QXUnicodeToEncodedHTML(c.text, c.flags, true), c.utf8);
    }
    // Text in a symbol font is written as the characters its glyphs show.
    EXPECT_EQ(QXUnicodeToEncodedHTMLEx(u"\uF061", {}, false, u"Symbol"), "&alpha;");
    EXPECT_EQ(QXUnicodeToEncodedHTMLEx(u"\uF04A", {}, false, u"Wingdings"), "&#9786;");
    EXPECT_EQ(QXUnicodeToEncodedHTMLEx(u"\uF04A", {}, true, u"Wingdings"), "\xE2\x98\xBA");
    // Arial is not a symbol font, so the private-use character is kept as itself: 0xF061 is 61537.
    EXPECT_EQ(QXUnicodeToEncodedHTMLEx(u"\uF061", {}, false, u"Arial"), "&#61537;");
}

TEST(HtmlSave, ContentValuesAndSymbols)
{
    EXPECT_EQ(QX_MakeHTMLStr("a<b>&c", false, false, false), "a&lt;b&gt;&amp;c");
    // The first flag passes the text through as markup, so the bracket is not escaped.
    EXPECT_EQ(QX_MakeHTMLStr("a<b", true, false, false), "a<b");
    // Here a run begins with the non-breaking space, the reverse of the encoder above, and the
    // control character turns into a question mark.
    EXPECT_EQ(QX_MakeHTMLStr("a    b \x01", false, true, true), "a&nbsp; &nbsp; b ?");
    EXPECT_EQ(QX_MakeHTMLStr("a ", false, true, true), "a&nbsp;");
    // A single space at the end is replaced only when the last flag is set, as the previous call
    // shows.
    EXPECT_EQ(QX_MakeHTMLStr("a ", false, true, false), "a ");
    EXPECT_EQ(QX_MakeHTMLValueStr(u"\"a'  b\u0001\uFFFF"), u"&quot;a&apos;&nbsp; b??");

    // Codes without a symbol become one question mark each, so the output still accounts for each
    // input byte.
    EXPECT_EQ(QX_MakeHTMLSymbolStrA("abg\x7F\xFF\x01", false, false, false), "&alpha;&beta;&gamma;???");
    EXPECT_EQ(QX_MakeHTMLSymbolStrA("<=>", false, false, false), "&lt;=&gt;");
    // The leading run starts with a non-breaking space and the trailing run ends with one, because
    // plain spaces at either edge would collapse in HTML.
    EXPECT_EQ(QX_MakeHTMLSymbolStrA("   a  ", false, true, true), "&nbsp; &nbsp;&alpha; &nbsp;");
    EXPECT_EQ(QX_MakeHTMLSymbolStrA("a", true, false, false), "\xCE\xB1");
    EXPECT_EQ(QX_MakeHTMLSymbolStrW(u"\uF0B7", false, false, false), "&#9679;");
    EXPECT_EQ(QX_MakeHTMLKnownSymbolFontStrA("J  ", false, true, true, qxksfWingdings), "&#9786; &nbsp;");
    EXPECT_EQ(QX_MakeHTMLKnownSymbolFontStrW(u"\uF021", false, false, false, qxksfWingdings), "&#128393;");
    // The glyph maps to 0x1F589, which is 128393 in the previous line and takes four bytes in
    // UTF-8.
    EXPECT_EQ(QX_MakeHTMLKnownSymbolFontStrW(u"\uF021", true, false, false, qxksfWingdings), "\xF0\x9F\x96\x89");

    EXPECT_EQ(StringToHTMLString2(u"\u0416", qxhtmleANSI, 1251), "\xC6");
    // The code page matters only for ANSI output. UTF-8 gives the same two bytes whatever page is
    // passed.
    EXPECT_EQ(StringToHTMLStringW2(u"\u0416", qxhtmleUTF8, 1251), "\xD0\x96");
    EXPECT_EQ(StringToHTMLString3(u"\u00E9", false, 1252), "\xE9");
    EXPECT_EQ(QX_CharSet2HTMLLang(204), "Windows-1251");
    EXPECT_EQ(QX_CharSet2HTMLLang(255), "ascii");
    EXPECT_EQ(QX_CharSet2HTMLLang(1), "");
}

TEST(HtmlSave, CssValues)
{
    struct Case {
        double size;
        std::string_view text;
    };
    // Sizes are rounded to hundredths and trailing zeros are dropped: 10.999 gives 11, and the tie
    // 0.125 gives 0.12. A value that rounds to zero loses its minus sign. The huge negative size
    // ends at the smallest signed 64-bit integer divided by 100.
    constexpr Case sizes[]
        = {{10, "10pt"}, {10.5, "10.5pt"}, {10.25, "10.25pt"}, {10.05, "10.05pt"}, {10.999, "11pt"}, {0.125, "0.12pt"},
            {-1.5, "-1.5pt"}, {-0.25, "-0.25pt"}, {-0.004, "0pt"}, {-1e300, "-92233720368547758.08pt"}}; // saturated
    for (const Case& c : sizes)
        EXPECT_EQ(QX_GetCSSPointsSize(c.size), c.text) << c.size;
    EXPECT_EQ(GetCSSFloat(0.5), "0.5");

    EXPECT_EQ(QX_GetColorHex(0, false), "000000");
    EXPECT_EQ(QX_GetColorHex(0, true), "auto");
    // When the flag is true, opaque black counts as automatic just like colour 0.
    EXPECT_EQ(QX_GetColorHex(0xFF000000, true), "auto");
    EXPECT_EQ(QX_GetColorHex(0xFF12ABEF, true), "12ABEF");
    EXPECT_EQ(QX_GetHTMLRGBStr(0xFF12ABEF, true), "\"#12abef\"");
    EXPECT_EQ(QX_GetHTMLRGBStr(0, true), "");
    EXPECT_EQ(QX_GetHTMLRGBStr2(0xFF000001, false), u"#000001");
    EXPECT_EQ(QX_GetCSSColor(0), "transparent");
    // An opacity of 100000 means fully opaque, so an opaque colour falls back to the plain CSS
    // form.
    EXPECT_EQ(QX_GetCSSRGBAColorStr(0xFF336699, 100000), QX_GetCSSColor(0xFF336699));
    EXPECT_EQ(QX_GetCSSRGBAColorStr(0xFF336699, 50000), "rgba(51,102,153,0.5)");
    // An alpha of 0xFE is 254/255, about 0.996, which prints as 1. The rgba form is still used
    // because the colour is not fully opaque.
    EXPECT_EQ(QX_GetCSSRGBAColorStr(0xFE336699, 100000), "rgba(51,102,153,1)");
    EXPECT_EQ(QX_GetCSSRGBAColorStr(0, 50000), "transparent");

    struct FontSize {
        double points;
        int html;
    };
    // The HTML scale stops at 7, so 1e300 must give 7 as well.
    constexpr FontSize fontSizes[]
        = {{8, 1}, {8.5, 1}, {9, 2}, {10.6, 3}, {12.4, 3}, {14, 4}, {18, 5}, {24, 6}, {25, 7}, {1e300, 7}};
    for (const FontSize& f : fontSizes)
        EXPECT_EQ(QX_HTMLGetFontSize(f.points), f.html) << f.points;

    // Known names are matched without regard to case and bring their fallbacks. An unknown name
    // stands alone in quotes.
    EXPECT_EQ(QX_GetHTMLFontFamily(u"times new roman"), u"'Times New Roman', 'Times', serif");
    EXPECT_EQ(QX_GetHTMLFontFamily(u"Foo Bar"), u"'Foo Bar'");
    // A font name from a document cannot end the string, the declaration or the markup.
    EXPECT_EQ(QX_GetHTMLFontFamily(u"A'\"\\<>&\n"), u"'A\\27 \\22 \\5c \\3c \\3e \\26 \\a '");
    EXPECT_EQ(QXGetHTMLDirection(qxbdRightToLeft), "rtl");
    EXPECT_EQ(QXGetHTMLDirection(qxbdUnspecified), "inherit");
}

TEST(HtmlSave, LocalUrls)
{
    struct Case {
        std::u16string_view target;
        std::u16string_view newTarget;
        std::u16string_view anchor;
    };
    // In these rows the last # splits the target when the part before it is empty or contains a
    // dot. So page#x stays whole, while a#b#c.d#e gives a#b#c.d and e.
    const Case cases[] = {
        {u"doc.rtf#intro", u"doc.rtf", u"intro"},
        {u"page#x", u"page#x", u""},
        {u"a#b.html#c", u"a#b.html", u"c"},
        {u"#top", u"", u"top"},
        {u"http://x.org/p", u"http://x.org/p", u""},
        {u"a#b#c.d#e", u"a#b#c.d", u"e"},
        {u"x.htm#", u"x.htm", u""},
    };
    for (const Case& c : cases) {
        TQXUnicodeString target(c.target);
        // The old value proves that the anchor is cleared when the target has none.
        TQXUnicodeString anchor = u"old";
        CalcLocalURL(target, anchor);
        EXPECT_EQ(target, c.newTarget);
        EXPECT_EQ(anchor, c.anchor);
    }
}

TEST(HtmlSave, FontDeclarations)
{
    // The declaration uses whole points, so 10.5 appears as 10pt, although QX_GetCSSPointsSize
    // keeps the fraction.
    EXPECT_EQ(QX_GetHTMLFontCSS(fw::TFont(u"Arial", 10.5f), 0xFF0000FF, true),
        u"font-size: 10pt; font-family: 'Arial', 'Helvetica', sans-serif; color: #0000ff;");
    EXPECT_EQ(QX_GetHTMLFontCSS(
                  fw::TFont(u"Foo", 12, {fw::fsBold, fw::fsItalic, fw::fsUnderline, fw::fsStrikeOut}), 0, false),
        u"font-weight: bold; font-style: italic; font-size: 12pt; text-decoration: underline line-through; color: "
        u"transparent;");
    // Wingdings itself is not named. The family lists fonts for the Unicode characters that symbol
    // text is converted to.
    EXPECT_EQ(QX_GetHTMLFontCSS(fw::TFont(u"Wingdings", 9, {fw::fsStrikeOut}), 0xFF000000, true),
        u"font-size: 9pt; font-family: Symbola, 'Lucida Sans Unicode', 'Arial', 'Helvetica', sans-serif; "
        u"text-decoration: line-through; color: #000000;");
}
