/*
 * Tests the text that a style produces for RTF, OOXML and CSS. The fixture holds a sheet and a
 * colour table; its helpers run one writer into a memory stream and return the bytes as a string
 * to compare with an exact fragment. RTF and OOXML output takes the sheet as an argument, while
 * CSS output takes an optional base style and then writes the differences from it. Tables of small
 * changes applied to new styles cover one property or combination at a time.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXHtmlSave.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStream.h"

#include <gtest/gtest.h>

#include <vector>

using namespace folian;

namespace {

constexpr fw::TAlphaColor red = 0xFFFF0000;

// GoogleTest builds a new fixture for each test, so styles, units and colours do not carry over
// between tests. Within one test they do.
class TextOutputTest : public ::testing::Test {
protected:
    TextOutputTest() : Sheet(fw::Make<TQXStyle>(nullptr)) { }

    TFontInfo& Style(int i) { return *Sheet->TextStyles()->Items(i); }
    // Tests keep several of these references at once, such as a style and its base, so adding a
    // style must leave the earlier ones valid.
    TFontInfo& NewStyle() { return *Sheet->TextStyles()->Items(Sheet->AddTextStyle()); }

    /// The RTF fragment; colours get their place in a table that fills as they come.
    std::string Rtf(const TCustomQXFontInfo& style, bool inherited = false)
    {
        fw::TMemoryStream stream;
        style.SaveRTFToStream(
            stream,
            [this](fw::TAlphaColor color) {
                // A known colour returns its first index; a new one is appended and gets the next.
                // With the table at {0}, red becomes 1, and asking for red again gives 1 without
                // growing the table.
                for (std::size_t i = 0; i < Colors.size(); ++i)
                    if (Colors[i] == color)
                        return int(i);
                Colors.push_back(color);
                return int(Colors.size() - 1);
            },
            *Sheet, inherited);
        // Copies the bytes into a string, because the stream is gone once the helper returns.
        return std::string(stream.View());
    }
    // A null base asks for the complete declarations. The indent starts each line in multiline
    // output; on one line the default space separates declarations.
    std::string Css(const TCustomQXFontInfo& style, const TCustomQXFontInfo* base, bool multiline, bool jump = false,
        TQXHTMLEncoding encoding = qxhtmleUTF8, fw::ByteView indent = " ")
    {
        fw::TMemoryStream stream;
        style.SaveCSSToStream(stream, base, multiline, jump, encoding, indent);
        return std::string(stream.View());
    }

    fw::Owned<TQXStyle> Sheet;
    // Index 0 is taken by colour 0 from the start, so the first other colour gets index 1.
    std::vector<fw::TAlphaColor> Colors{0};
};

} // namespace

// --- RTF

TEST_F(TextOutputTest, RtfFragments)
{
    TFontInfo& s = NewStyle();
    // The size is in half points, so the default 10 points give \\fs20. With inherited set, the
    // default size is left out as well, and a style with nothing but defaults gives an empty
    // string.
    EXPECT_EQ(Rtf(s), "\\fs20");
    EXPECT_EQ(Rtf(s, true), "");

    s.Style = {fw::fsBold, fw::fsUnderline};
    s.UnderlineType = qxutThickDashed;
    s.UnderlineColor = red;
    s.SetSize(12);
    EXPECT_EQ(Rtf(s), "\\b\\ulthdash\\ulc1\\fs24");
    // Once the size differs from the default, the inherited form is the same as the full one.
    EXPECT_EQ(Rtf(s, true), "\\b\\ulthdash\\ulc1\\fs24");

    // Change is a plain function pointer, so the lambdas in the table cannot capture anything;
    // they reach red because it is a constant at namespace scope.
    struct Case {
        const char* What;
        void (*Change)(TFontInfo&);
        std::string Expected;
    };
    const Case cases[] = {
        {"raised", [](TFontInfo& f) { f.VShift = 33, f.SizeDouble = 24; }, "\\up8\\fs24"},
        {"lowered, half to even", [](TFontInfo& f) { f.VShift = -50, f.SizeDouble = 21; }, "\\dn10\\fs21"},
        {"scripts", [](TFontInfo& f) { f.SubSuperScriptType = qxsssSuperScript; }, "\\super\\fs20"},
        {"subscript", [](TFontInfo& f) { f.SubSuperScriptType = qxsssSubscript; }, "\\sub\\fs20"},
        {"italic, strike-out",
            [](TFontInfo& f) {
                f.Style = {fw::fsItalic, fw::fsStrikeOut};
            },
            "\\i\\strike\\fs20"},
        {"scale, spacing in twips, caps",
            [](TFontInfo& f) { f.CharScale = 80, f.CharSpacing = 2, f.StyleEx = {qxfsAllCaps}; },
            "\\charscalex80\\expndtw30\\caps\\fs20"},
        {"directions", [](TFontInfo& f) { f.BiDiMode = qxbdRightToLeft; }, "\\rtlch\\fs20"},
        {"left to right", [](TFontInfo& f) { f.BiDiMode = qxbdLeftToRight; }, "\\ltrch\\fs20"},
        {"hidden",
            [](TFontInfo& f) {
                f.Options = {qxteoHidden, qxteoRTFCode};
            },
            "\\v\\fs20"},
        {"modify protection alone", [](TFontInfo& f) { f.Protection = {qxprModifyProtect}; }, "\\fs20"},
        {"protected",
            [](TFontInfo& f) {
                f.Protection = {qxprModifyProtect, qxprDeleteProtect};
            },
            "\\protect\\fs20"},
        {"opaque black", [](TFontInfo& f) { f.Color = 0xFF000000; }, "\\fs20"},
        {"transparent black", [](TFontInfo& f) { f.Color = 0; }, "\\fs20\\cf0"},
        {"colours", [](TFontInfo& f) { f.Color = red, f.BackColor = 0xFF00FF00; }, "\\fs20\\chcbpat2\\cf1"},
        {"default charset", [](TFontInfo& f) { f.Charset = 1; }, "\\fs20"},
        {"no RTF form", [](TFontInfo& f) { f.StyleEx = {qxfsOverline}, f.EmptyWidth = 5, f.HoverColor = red; },
            "\\fs20"},
    };
    // Character spacing is read in the sheet's units and written in twips. In pixels, a spacing of
    // 2 becomes 2 * 15 = 30, hence \\expndtw30 in the table.
    Sheet->SetUnits(qxstuPixels);
    for (const Case& c : cases) {
        TFontInfo& f = NewStyle();
        // Resets the table before each case, with red already at index 1. Green then becomes 2, so
        // the "colours" case expects \\chcbpat2 and \\cf1 whichever of the two the writer asks for
        // first.
        Colors.assign({0, red});
        c.Change(f);
        EXPECT_EQ(Rtf(f), c.Expected) << c.What;
    }

    TFontInfo& cyrillic = NewStyle();
    cyrillic.Charset = 204;
    // Rules out 0 first, so that the next line compares with a real language number and not with a
    // charset that has none.
    ASSERT_NE(QXU_Charset2Language(204), 0);
    EXPECT_EQ(Rtf(cyrillic), fw::Format("\\lang%d\\fs20", QXU_Charset2Language(204)));
}

// --- OOXML

TEST_F(TextOutputTest, OoxmlFragments)
{
    TFontInfo& s = NewStyle();
    // The set chooses what is written. An empty set gives nothing, and a property that is asked
    // for is written even at its default, as an explicit "none", "auto" or "baseline" that can
    // override an inherited value.
    EXPECT_EQ(s.GetOOXMLStr(*Sheet, {}), "");
    EXPECT_EQ(s.GetOOXMLStr(*Sheet, {qxfiUnderline}), "<w:u w:val=\"none\"/>");
    EXPECT_EQ(s.GetOOXMLStr(*Sheet, {qxfiUnderlineColor}), "<w:u w:color=\"auto\"/>");
    EXPECT_EQ(s.GetOOXMLStr(*Sheet, {qxfiSubSuperScriptType}), "<w:vertAlign w:val=\"baseline\"/>");
    s.SubSuperScriptType = qxsssSuperScript;
    EXPECT_EQ(s.GetOOXMLStr(*Sheet, {qxfiSubSuperScriptType}), "<w:vertAlign w:val=\"superscript\"/>");
    s.SubSuperScriptType = qxsssSubscript;
    EXPECT_EQ(s.GetOOXMLStr(*Sheet, {qxfiSubSuperScriptType}), "<w:vertAlign w:val=\"subscript\"/>");
    // Bold is the one property of this set with an element in the result; the other four add
    // nothing for this style.
    EXPECT_EQ(
        s.GetOOXMLStr(*Sheet, {qxfiBold, qxfiCharset, qxfiJump, qxfiHidden, qxfiProtection}), "<w:b w:val=\"0\"/>");

    s.Style = {fw::fsUnderline, fw::fsItalic};
    s.UnderlineType = qxutDashDotDotted;
    s.UnderlineColor = red;
    EXPECT_EQ(s.GetOOXMLStr(*Sheet, {qxfiUnderline}), "<w:u w:val=\"dotDotDash\"/>");
    // Kind and colour are attributes of one element, so asking for both must not produce two <w:u>
    // elements.
    EXPECT_EQ(
        s.GetOOXMLStr(*Sheet, {qxfiUnderline, qxfiUnderlineColor}), "<w:u w:val=\"dotDotDash\" w:color=\"FF0000\"/>");

    // Every element in its place.
    s.SizeDouble = -21;
    s.VShift = 50;
    s.CharSpacing = -1;
    s.CharScale = 90;
    s.BackColor = 0xFF00FF00;
    s.BiDiMode = qxbdRightToLeft;
    std::string all = s.GetOOXMLStr(*Sheet, QXAllFontInfoProperties);
    // Subscript is still set from the checks above. Bold, strike-out and caps are off, yet
    // expected, because all properties are asked for. The space in "<w:u " keeps the search from
    // matching a longer element name.
    const char* order[] = {"<w:rFonts", "<w:b w:val=\"0\"/>", "<w:i/>", "<w:strike w:val=\"0\"/>", "<w:u ",
        "<w:caps w:val=\"0\"/>", "<w:vertAlign w:val=\"subscript\"/>", "<w:sz w:val=\"21\"/>", "<w:w w:val=\"90\"/>",
        "<w:spacing w:val=\"-15\"/>", "<w:position w:val=\"10\"/>", "<w:color w:val=\"auto\"/>",
        "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"00FF00\"/>", "<w:rtl/>"};
    std::size_t at = 0;
    for (const char* element : order) {
        // Each search starts at the beginning of the string, so an element in the wrong place is
        // still found and then reported by the position check instead of as missing.
        std::size_t next = all.find(element);
        ASSERT_NE(next, std::string::npos) << element << " in " << all;
        EXPECT_GE(next, at) << element;
        at = next;
    }
}

// --- CSS

TEST_F(TextOutputTest, CssOfANewStyle)
{
    TFontInfo& s = NewStyle();
    // The expected family list goes through the library's own functions, so this test fixes where
    // the list stands in the output, not what it contains.
    const std::string family = StringToHTMLString2(QX_GetHTMLFontFamily(u"Arial"), qxhtmleUTF8, 0);
    EXPECT_EQ(Css(s, nullptr, false),
        "font-size: 10pt; font-family: " + family
            + "; font-style: normal; font-weight: normal; color: #000000; background-color: transparent; "
              "text-decoration: none;");
    // Multiline output has the same declarations except the transparent background, which is left
    // out. The indent precedes each line, and each line ends with a line break, including the
    // last.
    EXPECT_EQ(Css(s, nullptr, true, false, qxhtmleUTF8, "  "),
        "  font-size: 10pt;\r\n  font-family: " + family
            + ";\r\n  font-style: normal;\r\n  font-weight: normal;\r\n  color: #000000;\r\n"
              "  text-decoration: none;\r\n");

    // Equal to its base: nothing, but hypertext removes the browser's underline.
    TFontInfo& base = NewStyle();
    EXPECT_EQ(Css(s, &base, true), "");
    EXPECT_EQ(Css(s, &base, true, true, qxhtmleUTF8, ""), "text-decoration: none;\r\n");
    // Font names are compared without regard to case, so "Arial" over "ARIAL" is no difference.
    base.FontName = u"ARIAL";
    EXPECT_EQ(Css(s, &base, false), "");
}

TEST_F(TextOutputTest, CssDifferences)
{
    struct Case {
        const char* What;
        void (*Change)(TFontInfo& style, TFontInfo& base);
        std::string Expected;
    };
    // Some results depend on more than the changed property. A coloured or double underline
    // becomes a bottom border instead of a text decoration. A subscript at 12 points is written as
    // 8pt, and a base with superscript makes the style state its 10pt again although the sizes are
    // equal. A lowered style gets "sub" without a smaller size. A hidden base adds nothing to a
    // visible style, while caps of the base are switched off explicitly.
    const Case cases[] = {
        {"red underline", [](TFontInfo& s, TFontInfo&) { s.Style = {fw::fsUnderline}, s.UnderlineColor = red; },
            "border-bottom: solid 1px #ff0000;"},
        {"plain underline", [](TFontInfo& s, TFontInfo&) { s.Style = {fw::fsUnderline}; },
            "text-decoration: underline;"},
        {"double underline",
            [](TFontInfo& s, TFontInfo&) { s.Style = {fw::fsUnderline}, s.UnderlineType = qxutDouble; },
            "border-bottom: double;"},
        {"strike-out and overline",
            [](TFontInfo& s, TFontInfo&) { s.Style = {fw::fsStrikeOut}, s.StyleEx = {qxfsOverline}; },
            "text-decoration: line-through overline;"},
        {"subscript at 12 points",
            [](TFontInfo& s, TFontInfo&) { s.SetSize(12), s.SubSuperScriptType = qxsssSubscript; },
            "font-size: 8pt; vertical-align: sub;"},
        {"lowered", [](TFontInfo& s, TFontInfo&) { s.VShift = -20; }, "vertical-align: sub;"},
        {"base superscript", [](TFontInfo&, TFontInfo& b) { b.SubSuperScriptType = qxsssSuperScript; },
            "font-size: 10pt; vertical-align: baseline;"},
        {"hidden", [](TFontInfo& s, TFontInfo&) { s.Options = {qxteoHidden}; }, "display: none;"},
        {"visible over a hidden base", [](TFontInfo&, TFontInfo& b) { b.Options = {qxteoHidden}; }, ""},
        {"direction", [](TFontInfo& s, TFontInfo&) { s.BiDiMode = qxbdRightToLeft; }, " direction: rtl;"},
        {"caps", [](TFontInfo& s, TFontInfo&) { s.StyleEx = {qxfsAllCaps}; }, "text-transform: uppercase;"},
        {"caps of the base", [](TFontInfo&, TFontInfo& b) { b.StyleEx = {qxfsAllCaps}; }, "text-transform: none;"},
        {"spacing", [](TFontInfo& s, TFontInfo&) { s.CharSpacing = 2; }, "letter-spacing: 2px;"},
        {"no background over a base with one", [](TFontInfo&, TFontInfo& b) { b.BackColor = red; },
            "background-color: transparent;"},
        {"bold italic",
            [](TFontInfo& s, TFontInfo&) {
                s.Style = {fw::fsBold, fw::fsItalic};
            },
            "font-style: italic; font-weight: bold;"},
        {"colour", [](TFontInfo& s, TFontInfo&) { s.Color = red; }, "color: #ff0000;"},
    };
    for (const Case& c : cases) {
        // Both styles are new in each case and equal until Change runs, so the output comes from
        // that change alone.
        TFontInfo& s = NewStyle();
        TFontInfo& base = NewStyle();
        c.Change(s, base);
        EXPECT_EQ(Css(s, &base, false), c.Expected) << c.What;
    }

    // Without a base the decoration is always there: a coloured underline is a border.
    TFontInfo& underlined = NewStyle();
    underlined.Style = {fw::fsUnderline};
    underlined.UnderlineColor = red;
    std::string css = Css(underlined, nullptr, false);
    // Looks for the decoration part alone, since the other declarations are compared in full in
    // the test of a new style. The decoration is set to none so that the line is not drawn next to
    // the border.
    EXPECT_NE(css.find(" text-decoration: none; border-bottom: solid 1px #ff0000;"), std::string::npos) << css;

    // A custom underline repeats for hover with the hover colour.
    TFontInfo& jump = NewStyle();
    jump.HoverEffects = {qxheUnderline};
    jump.HoverUnderlineColor = 0xFF0000FF;
    // The style itself is not underlined, so there is nothing to write until the hover state is
    // asked for.
    EXPECT_EQ(GetCustomUnderlineCSS(jump, false), "");
    EXPECT_EQ(GetCustomUnderlineCSS(jump, true), "border-bottom: solid 1px #0000ff");
    EXPECT_EQ(GetTextDecoration(jump, true), "none");
    // Colour 0 means no separate hover colour. The border is then not needed, and the decoration
    // changes from "none" to a plain "underline".
    jump.HoverUnderlineColor = 0;
    EXPECT_EQ(GetTextDecoration(jump, true), "underline");
    EXPECT_EQ(GetTextDecoration(jump, false), "none");

    struct Border {
        TQXUnderlineType Kind;
        float Size;
        std::string Expected;
    };
    // The width grows with the size, and thick kinds get twice the width: at size 38 the unknown
    // kind 77 falls back to a solid 3px, while thick dotted gets 6px. A double border is written
    // without a width at any size tried.
    for (const Border& b :
        {Border{qxutNormal, 10, "solid 1px"}, {qxutThick, 10, "solid 2px"}, {qxutThickDotted, 38, "dotted 6px"},
            {qxutLongDashed, 12, "dashed 1px"}, {qxutThickDashDotDotted, 23, "dashed 4px"}, {qxutDouble, 40, "double"},
            {TQXUnderlineType(77), 38, "solid 3px"}})
        EXPECT_EQ(GetCSSUnderlineBorder(b.Kind, b.Size), b.Expected) << int(b.Kind);
}

TEST_F(TextOutputTest, CssFontNames)
{
    TFontInfo& s = NewStyle();
    TFontInfo& base = NewStyle();
    // The base needs another font, or an equal name would leave out the font-family declaration
    // that this test looks at.
    base.FontName = u"Courier New";

    // A document's font name cannot end the declaration or the style element.
    s.FontName = u"Evil'; } </style><script>";
    std::string css = Css(s, &base, false);
    // Checks what must not appear instead of an exact string, so the test does not depend on how
    // the name is rewritten.
    EXPECT_EQ(css.find("</style>"), std::string::npos) << css;
    EXPECT_EQ(css.find("Evil'"), std::string::npos) << css;
    EXPECT_EQ(css.find("<"), std::string::npos) << css;

    s.FontName = u"Wingdings";
    // A symbol font is replaced by fonts with Unicode symbols, followed by the usual fallbacks;
    // its own name does not appear.
    EXPECT_EQ(Css(s, &base, false), "font-family: Symbola, 'Lucida Sans Unicode', 'Arial', 'Helvetica', sans-serif;");

    // Names outside ASCII follow the encoding of the page.
    s.FontName = u"Caf\u00E9";
    // The same letter takes two bytes, C3 A9, in UTF-8 and the single byte E9 in the ANSI
    // encoding.
    EXPECT_NE(Css(s, &base, false, false, qxhtmleUTF8).find("Caf\xC3\xA9"), std::string::npos);
    EXPECT_NE(Css(s, &base, false, false, qxhtmleANSI).find("Caf\xE9"), std::string::npos);

    // Lengths follow the sheet's units.
    Sheet->SetUnits(qxstuTwips);
    // With the font names equal again, the spacing is the single difference left to write.
    s.FontName = base.FontName;
    s.CharSpacing = 30;
    EXPECT_EQ(Css(s, &base, false), "letter-spacing: " + Sheet->GetCSSSize(30) + ";");
}
