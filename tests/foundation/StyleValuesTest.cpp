// The foundation routines that take a text style, a style sheet or a marker font.

#include "foundation/fmxQXDocXSaveFuncs.h"
#include "foundation/fmxQXHtmlSave.h"
#include "foundation/fmxQXUni.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

using namespace folian;

namespace {

// Gives each test a new style sheet and a text style to alter. It also keeps copies of two global
// settings that change how text is processed, because some tests overwrite them.
class DisplayTextTest : public ::testing::Test {
protected:
    fw::Owned<TQXStyle> Sheet = fw::Make<TQXStyle>(nullptr);
    // Refers to the sheet's first text style, so Sheet has to be declared before it: members are
    // initialised in declaration order.
    TFontInfo& Style = *Sheet->TextStyles()->Items(0);
    bool SavedVista = QXVista;
    TQXSpecialCharacters SavedVisible = QXVisibleSpecialCharacters;

    // Restoring in the destructor also covers a test that ends early; otherwise changed globals
    // would leak into the tests that run later.
    ~DisplayTextTest() override
    {
        QXVista = SavedVista;
        QXVisibleSpecialCharacters = SavedVisible;
    }
};

} // namespace

TEST_F(DisplayTextTest, ShownAsTheStyleAndTheLineAsk)
{
    struct Case {
        const char16_t* text;
        bool allCaps;
        bool hyphenAtEnd;
        bool showSpecial;
        bool remove;
        bool symbol;
        const char16_t* expected;
    };
    // U+2011 becomes a plain hyphen with no flag set, and capitals can lengthen the text, as the
    // sharp s turns into SS. In the fourth row the last soft hyphen becomes a real hyphen because
    // the line-end rule wins over the visible sign U+00AC, which the inner one gets.
    const Case cases[] = {
        {u"ab\u00AD", false, true, false, false, false, u"ab-"}, // ends a wrapped line
        {u"a\u00ADb", false, true, false, false, false, u"a\u00ADb"}, // only the last unit
        {u"a\u00ADb\u00AD", false, false, true, false, false, u"a\u00ACb\u00AC"},
        {u"a\u00ADb\u00AD", false, true, true, true, false, u"a\u00ACb-"}, // shown ones are kept
        {u"a\u00ADb\u00ADc", false, false, false, true, false, u"abc"},
        {u"a\u2011b", false, false, false, false, false, u"a-b"},
        {u"stra\u00DFe x", true, false, false, false, false, u"STRA\u00DFE X"},
        {u"x\u00AD\u2011", true, true, true, true, true, u"x\u00AD\u2011"}, // symbol fonts stay as they are
    };
    for (const Case& c : cases) {
        // The whole set is replaced for each row, so capitals from one row do not carry over to
        // the next.
        Style.StyleEx = c.allCaps ? TQXFontStyles{qxfsAllCaps} : TQXFontStyles{};
        EXPECT_EQ(QX_ReturnProcessedString(c.text, Style, c.hyphenAtEnd, c.showSpecial, c.remove, c.symbol),
            TQXUnicodeString(c.expected))
            << fw::UnicodeString(c.text).size();
    }
}

TEST_F(DisplayTextTest, SpecialCharactersAndInvisibleOnes)
{
    // Soft hyphens are shown only while they are among the visible special characters.
    QXVisibleSpecialCharacters.Exclude(qxscSoftHyphen);
    // Outside the visible set, a soft hyphen is left as it is although special characters are to
    // be shown. It also loses its protection from removal, as the next check shows.
    EXPECT_EQ(QX_ReturnProcessedString(u"a\u00AD", Style, false, true, false, false), u"a\u00AD");
    EXPECT_EQ(QX_ReturnProcessedString(u"a\u00ADb", Style, false, true, true, false), u"ab");

    // While this setting is on, the zero width space and the word joiner stay even though removal
    // is asked for; when it is off, both are dropped.
    QXVista = true;
    EXPECT_EQ(QX_ReturnProcessedString(u"a\u200Bb\u2060c", Style, false, false, true, false), u"a\u200Bb\u2060c");
    QXVista = false;
    EXPECT_EQ(QX_ReturnProcessedString(u"a\u200Bb\u2060c", Style, false, false, true, false), u"abc");
}

// Offsets are 1-based and refer to the text before removal. They are passed by reference and
// rewritten to match the processed text.
TEST_F(DisplayTextTest, OffsetsFollowRemovedUnits)
{
    struct Case {
        const char16_t* text;
        int offset1, offset2;
        int expected1, expected2;
    };
    // In the first row unit 2 is removed, so 3 becomes 2 and 5 becomes 4. In the third, offset 4
    // stands on the removed last unit and stays 4, one past the three kept ones. When everything
    // is removed, both offsets end at 1.
    const Case cases[] = {
        {u"a\u00ADbcd", 3, 5, 2, 4},
        {u"a\u00AD\u00ADbc", 3, 4, 2, 2}, // an offset on a removed unit goes to the next kept one
        {u"abc\u00AD", 1, 4, 1, 4}, // nothing after the removed unit
        {u"\u00AD\u00AD", 1, 3, 1, 1},
    };
    for (const Case& c : cases) {
        int offset1 = c.offset1;
        int offset2 = c.offset2;
        QX_ReturnProcessedStringEx(c.text, Style, false, false, true, false, offset1, offset2);
        EXPECT_EQ(offset1, c.expected1) << c.offset1;
        EXPECT_EQ(offset2, c.expected2) << c.offset2;
    }
    // Without removal the offsets stay.
    int offset1 = 3;
    int offset2 = 5;
    // Showing a soft hyphen swaps one unit for another, so later positions do not move.
    QX_ReturnProcessedStringEx(u"a\u00ADbcd", Style, false, true, false, false, offset1, offset2);
    EXPECT_EQ(offset1, 3);
    EXPECT_EQ(offset2, 5);
}

TEST(StyleSheetHTMLString, InTheSheetsCodePageOrUTF8)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    // A new sheet encodes U+00E9 as E9 but has no place for the Cyrillic letter, which becomes a
    // question mark. After the switch to 1251 it is the other way round, while UTF-8 output keeps
    // both.
    EXPECT_EQ(StringToHTMLStringW(u"\u00E9\u0416", qxhtmleANSI, *sheet), "\xE9?");
    sheet->SetDefCodePage(1251);
    EXPECT_EQ(StringToHTMLStringW(u"\u00E9\u0416", qxhtmleANSI, *sheet), "?\xC6");
    EXPECT_EQ(StringToHTMLStringW(u"\u00E9\u0416", qxhtmleUTF8, *sheet), "\xC3\xA9\xD0\x96");
}

TEST(MarkerFont, CSSDeclarations)
{
    TQXMarkerFont marker;
    // The second argument decides whether font-family is written; the next expectation passes
    // false and gets none.
    EXPECT_EQ(QX_GetHTMLFontCSS2(marker, true),
        u"font-size: 8pt; font-family: 'Arial', 'Helvetica', sans-serif; color: #000000;");
    marker.Style = {fw::fsBold, fw::fsItalic, fw::fsUnderline, fw::fsStrikeOut};
    // The fraction is lost in CSS, where 10.5 comes out as 10pt. In the colour below, the leading
    // FF does not reach the output, so FFFF0000 gives #ff0000.
    marker.Size = 10.5;
    marker.Color = 0xFFFF0000;
    EXPECT_EQ(QX_GetHTMLFontCSS2(marker, false),
        u"font-weight: bold; font-style: italic; font-size: 10pt; text-decoration: underline line-through; "
        u"color: #ff0000;");
    // A symbol font is replaced by fonts with Unicode symbols, so its own name does not appear in
    // the result.
    marker.Name = u"Wingdings";
    marker.Style = {};
    EXPECT_EQ(QX_GetHTMLFontCSS2(marker, true),
        u"font-size: 10pt; font-family: Symbola, 'Lucida Sans Unicode', 'Arial', 'Helvetica', sans-serif; "
        u"color: #ff0000;");
}

TEST(MarkerFont, OOXMLRunProperties)
{
    TQXMarkerFont marker;
    // The name element is taken from its own helper, so these checks cover how it is combined with
    // the rest and not its exact text.
    const TQXAnsiString arial = QX_GetXMLFontNameString(u"Arial");
    // The full form writes properties that are off as well, as explicit zeros. Sizes are in half
    // points, so 8 pt gives 16.
    EXPECT_EQ(QX_GetOOXMLFontStr(marker, true),
        arial
            + "<w:b w:val=\"0\"/><w:i w:val=\"0\"/><w:strike w:val=\"0\"/><w:sz w:val=\"16\"/>"
              "<w:color w:val=\"auto\"/><w:u w:val=\"none\"/>");
    // Arial and the default colour match the baseline, but 8 pt differs from 10 pt, so the size
    // alone is written.
    EXPECT_EQ(QX_GetOOXMLFontStr(marker, false), "<w:sz w:val=\"16\"/>");

    // The short form leaves out what matches Arial 10 pt in black.
    marker.Name = u"ARIAL";
    // The font name is compared without regard to case, and a size this close to 10 still counts
    // as equal.
    marker.Size = 10.005f;
    EXPECT_EQ(QX_GetOOXMLFontStr(marker, false), "");

    marker.Name = u"Times New Roman";
    marker.Size = 12.5;
    marker.Style = {fw::fsBold, fw::fsUnderline};
    marker.Color = 0xFF0000FF;
    EXPECT_EQ(QX_GetOOXMLFontStr(marker, false),
        QX_GetXMLFontNameString(u"Times New Roman")
            + "<w:b/><w:u w:val=\"single\"/><w:sz w:val=\"25\"/><w:color w:val=\"0000FF\"/>");
    // The two forms order their elements differently: underline comes right after bold in the
    // short form but last in the full one.
    EXPECT_EQ(QX_GetOOXMLFontStr(marker, true),
        QX_GetXMLFontNameString(u"Times New Roman")
            + "<w:b/><w:i w:val=\"0\"/><w:strike w:val=\"0\"/><w:sz w:val=\"25\"/><w:color w:val=\"0000FF\"/>"
              "<w:u w:val=\"single\"/>");
}
