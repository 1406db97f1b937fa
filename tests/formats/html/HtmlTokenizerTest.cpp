// The reader's pure routines: character-set names, blank collapsing, character references, font sizes,
// the conversion of presentational attributes, and the reading settings.

#include "formats/html/fmxQXHtmlReadProps.h"
#include "formats/html/fmxQXHtmlReadTags.h"
#include "formats/html/fmxQXHtmlReader.h"
#include "formats/html/fmxQXHtmlTextScan.h"
#include "framework/core/fwException.h"
#include "framework/core/fwStrUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>

namespace folian {
namespace {

// Matching ignores case but takes the whole name: a leading blank makes " utf-8" unknown, and
// every unknown name gives 0. The numbered families are checked at their edges, so "ISO-8859-5"
// gives 28595 while "iso-8859-17" gives 0, and "windows-12a1" and "cpx" fail because their tails
// are not numbers.
TEST(HtmlEncodingNames, MapToCodePages)
{
    struct Case {
        fw::UnicodeView Name;
        fw::TCodePage Page;
    };
    constexpr Case cases[] = {
        {u"UTF-8", 65001},
        {u"utf-16BE", 1201},
        {u"utf-32", 12000},
        {u"utf-9", 0},
        {u"windows-1251", 1251},
        {u"Windows-31J", 932},
        {u"windows-125", 0},
        {u"windows-12a1", 0},
        {u"ISO-8859-5", 28595},
        {u"iso-8859-17", 0},
        {u"cp866", 866},
        {u"x-cp1250", 1250},
        {u"cpx", 0},
        {u"KOI8-R", 20866},
        {u"gb18030", 54936},
        {u"shift_jis", 932},
        {u" utf-8", 0},
        {u"latin1", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetEncodingCodepage(c.Name), c.Page) << fw::UnicodeToUtf8(c.Name);
}

TEST(HtmlText, RemoveExtraSpacesCollapsesAndTrims)
{
    struct Case {
        fw::UnicodeView In;
        bool AfterStart, BeforeEnd, KeepLineBreaks;
        fw::UnicodeView Out;
    };
    // AfterStart drops blanks at the front and BeforeEnd those at the back; with neither, each end
    // keeps one space. With KeepLineBreaks every line feed survives and the blanks on each side of
    // it collapse separately, so " \n\n " stays as it is. In the last row the leading control
    // character is trimmed together with the space after it.
    constexpr Case cases[] = {
        {u"  a \t\r\n b  ", false, false, false, u" a b "},
        {u"  a \t\r\n b  ", true, true, false, u"a b"},
        {u" a \n\n b ", true, false, true, u"a \n\n b "},
        {u" a \n b \t", false, true, true, u" a \n b"},
        {u"\x01 a", true, false, false, u"a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoveExtraSpaces(c.In, c.AfterStart, c.BeforeEnd, c.KeepLineBreaks), c.Out)
            << fw::UnicodeToUtf8(c.In);
}

// Text is scanned several units at a time: a blank or a "<" is found wherever it falls in such a group,
// and units that only share a byte with one (U+0120, U+2000, U+3C00) or have their top bit set are text.
TEST(HtmlText, BlanksAndTagStartsFoundAtEveryPosition)
{
    // Nine units, none of them a blank or "<", though several carry 0x20 or 0x3C in one of their
    // two bytes. A scan that compared bytes instead of whole units would stop at them.
    const std::u16string look = u"\u0120\u2000\u3C00\u013C\u8020\uFFFF\u0121x\u8000";
    // Prefixes of 0 to 9 units move the hit through every position of a group of eight and on into
    // the next group.
    for (std::size_t k = 0; k <= look.size(); ++k) {
        const std::u16string pad = look.substr(0, k);
        // The trailing copy of the text keeps the hit away from the end, so the grouped scan has
        // to find it rather than a loop over leftover units.
        EXPECT_EQ(RemoveExtraSpaces(pad + u"a  b" + look, false, false, false), pad + u"a b" + look) << k;
        // A single space is already in its final form, so the text must come back unchanged.
        EXPECT_EQ(RemoveExtraSpaces(pad + u" a b" + look, false, false, false), pad + u" a b" + look) << k;
        EXPECT_EQ(RemoveExtraSpaces(pad + u"a\tb" + look, false, false, false), pad + u"a b" + look) << k;
        // With no trimming asked for, a control character other than a blank is kept, unlike the
        // leading one in the table above.
        EXPECT_EQ(RemoveExtraSpaces(pad + u"a\x01" + look, false, false, false), pad + u"a\x01" + look) << k;
        // The search starts at 3, yet the result counts from the start of the text: for k = 2 the
        // "<" is at 9 + 2 = 11.
        EXPECT_EQ(textscan::Find(look + pad + u"<" + look, u'<', 3), look.size() + k) << k;
        EXPECT_EQ(textscan::Find(look + pad, u'<', k), fw::UnicodeView::npos) << k;
    }
}

// The scans of eight and four units at a time answer as plain loops do, for hits in every lane of a
// block, at its edges and in the units left after the last whole block.
TEST(HtmlText, ScansAgreeWithPlainLoops)
{
    // The space and the "a" are listed twice to make them more frequent. Four of the eleven
    // entries are blanks, so runs of blanks turn up often.
    const char16_t units[] = {u' ', u' ', u'a', u'a', u'\t', u'\n', u'<', u'\x01', u'\u0120', u'\u2000', u'\u3C00'};
    // The seed is fixed and the raw output is reduced with %, not with a library distribution, so
    // the same texts come up on each run and a round number in a failure identifies its text.
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 39: the empty text, texts shorter than one block, and up to four
        // blocks of eight with seven units left over.
        std::u16string text(random() % 40, u'a');
        for (char16_t& c : text)
            c = units[random() % std::size(units)];
        // An empty text has to be handled apart, since % by its size would divide by zero.
        const std::size_t from = text.empty() ? 0 : random() % text.size();
        const std::size_t lt = text.find(u'<', from);
        EXPECT_EQ(textscan::Find(text, u'<', from), lt) << round;
        // The limit itself does not count: a tab or U+0001 is below U+000A, a line feed is not.
        const bool below = std::any_of(text.begin(), text.end(), [](char16_t c) { return c < u'\x0A'; });
        EXPECT_EQ(textscan::HasUnitBelow(text, u'\x0A'), below) << round;
        // Runs of blanks become one space; other control characters stay.
        std::u16string collapsed;
        // The previous unit is looked up in the source text, not in the result, so only the first
        // blank of a run writes a space: "a\t\n b" becomes "a b".
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool blank = text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n';
            if (!blank)
                collapsed += text[i];
            else if (i == 0 || !(text[i - 1] == u' ' || text[i - 1] == u'\t' || text[i - 1] == u'\n'))
                collapsed += u' ';
        }
        EXPECT_EQ(RemoveExtraSpaces(text, false, false, false), collapsed) << round;
    }
}

// Each reference is decoded once, and a "&" that starts none is passed by one character.
TEST(HtmlText, CharacterReferencesDecodeOnceFromLeftToRight)
{
    struct Case {
        fw::UnicodeView In, Out;
    };
    // "&amp;lt;" must end as "&lt;", since decoded output is not read again. A zero reference
    // becomes U+FFFD, while one above U+10FFFF, a negative one, an unknown name or one without its
    // semicolon stays as written.
    constexpr Case cases[] = {
        {u"&amp; &amp;lt;", u"& &lt;"},
        {u"AT&T &copy;", u"AT&T \u00A9"},
        {u"&copy;&copy;", u"\u00A9\u00A9"},
        {u"&#0;", u"\uFFFD"},
        {u"&#x110000; &#-5;", u"&#x110000; &#-5;"},
        {u"&#233;&#xE9;&#XE9;", u"\u00E9\u00E9\u00E9"},
        {u"a & b; &lt", u"a & b; &lt"},
        {u"&&amp;", u"&&"},
        {u"&unknown; &lt;", u"&unknown; <"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeCharacterReferences(c.In), c.Out) << fw::UnicodeToUtf8(c.In);
}

TEST(HtmlFontSize, SignedSizesAreRelativeToThree)
{
    struct Case {
        fw::UnicodeView In;
        fw::UnicodeView Out; // empty: no size
    };
    // A signed size is added to 3 and held within 1 to 7: "+2" gives 5, x-large, and "-9" gives
    // -6, raised to 1, xx-small. An unsigned size is not clamped, so "0" and "8" give no size at
    // all.
    constexpr Case cases[] = {
        {u"1", u"xx-small"},
        {u"3", u"medium"},
        {u"7", u"xxx-large"},
        {u"+2", u"x-large"},
        {u"-1", u"small"},
        {u"+0", u"medium"},
        {u"+9", u"xxx-large"},
        {u"-9", u"xx-small"},
        {u"0", u""},
        {u"8", u""},
        {u"+-1", u""},
        {u"big", u""},
        {u"", u""},
    };
    for (const Case& c : cases) {
        auto size = GetFontSizeValue(c.In);
        // A missing result is turned into an empty string so that it can be compared with the
        // empty Out of the table.
        EXPECT_EQ(size.value_or(u""), c.Out) << fw::UnicodeToUtf8(c.In);
    }
}

/// The declarations that a parser makes from the attributes of a tag, joined by "; ".
std::string Declarations(const TQXTagParser& parser, std::initializer_list<fw::UnicodeView> attributes,
    fw::UnicodeView tagName = u"x", TQXHTMLReader* reader = nullptr)
{
    // A reader is created only when the caller passes none, and it has to live until the
    // conversion below is done.
    auto owned = reader ? nullptr : fw::Make<TQXHTMLReader>();
    TQXTagInfo tag(tagName);
    for (auto a : attributes)
        tag.Attributes().Add(a);
    TQXStringList list;
    parser.ConvertAttributesToStyles(tag, reader ? *reader : *owned, list);
    std::string out;
    // The list is joined in its own order, so the expected strings also fix the order in which
    // declarations are produced.
    for (int i = 0; i < list.Count(); ++i)
        out += (i ? "; " : "") + fw::UnicodeToUtf8(list[i]);
    return out;
}

TEST(HtmlPresentationalAttributes, BecomeDeclarations)
{
    const TQXHRTagParser hr;
    const TQXImgTagParser img;
    const TQXTableTagParser table;
    const TQXFontTagParser font;
    const TQXBRTagParser br;
    const TQXOLTagParser ol;
    const TQXLITagParser li;
    const TQXPDivTagParser div;
    const TQXBodyTagParser body;
    const TQXMathTagParser math;
    // The parsers are held by reference and must outlive the table. The attribute lists live as
    // long as the array they are braced into; copying a Case elsewhere would not copy its
    // attributes.
    struct Case {
        const TQXTagParser& Parser;
        std::initializer_list<fw::UnicodeView> Attributes;
        const char* Expected;
    };
    const Case cases[] = {
        {hr, {u"size=1"},
            "background-color=transparent; border-style=inset none none none; border-width=1px; height=0px"},
        {hr, {u"noshade=", u"size=5"}, "background-color=windowtext; border-style=none; height=5px"},
        {hr, {u"color=red"}, "background-color=red; border-style=none; height=2px"},
        {hr, {u"size=x"}, "background-color=transparent; border-style=inset; border-width=1px; height=0px"},
        {img, {u"border=0", u"width=50%", u"align=middle"},
            "vertical-align=-webkit-baseline-middle; border=currentcolor none 0px; width=50%"},
        {img, {u"border=2", u"hspace=3", u"height=10"},
            "border=currentcolor solid 2px; margin-left=3px; margin-right=3px; height=10px"},
        {table, {u"border=1"}, "border=1px  outset"},
        {table, {u"frame=hsides", u"bordercolor=red"}, "border-width=thin; border-style=solid hidden solid hidden"},
        {table, {u"align=center", u"cellspacing=4", u"bgcolor=#fff"},
            "margin-left=auto; margin-right=auto; border-spacing=4px; background-color=#fff"},
        {font, {u"size=+2", u"face=Arial", u"color=red"}, "font-size=x-large; font-family=Arial; color=red"},
        {font, {u"size=-1"}, "font-size=small"},
        {br, {u"clear=ALL"}, "clear=both"},
        {ol, {u"type=I"}, "list-style-type=upper-roman"},
        {ol, {u"type=i"}, "list-style-type=lower-roman"},
        {ol, {u"type=disc"}, ""},
        {li, {u"type=Square"}, "list-style-type=Square"},
        {div, {u"align=center", u"dir=rtl"}, "direction=rtl; text-align=-webkit-center"},
        {body, {u"leftmargin=5", u"text=blue", u"background=b.png"},
            "margin-left=5px; color=blue; background-image=url(\"b.png\")"},
        {math, {u"display=BLOCK"}, "math-style=normal"},
        {math, {}, "math-style=compact"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Declarations(c.Parser, c.Attributes), c.Expected) << c.Expected;
}

TEST(HtmlReaderProperties, DefaultsAssignAndChangeNotification)
{
    // Counts the calls of the notification hook, to tell a real change from a setter called with
    // the current value.
    struct Counting : TQXHTMLReaderProperties {
        int Changes = 0;
        void Changed() override { ++Changes; }
    };
    Counting props;
    EXPECT_FALSE(props.ReadDocParameters());
    EXPECT_TRUE(props.ReadBackground());
    EXPECT_EQ(props.FontSizePrecision(), qxfpHalfPoints);
    EXPECT_TRUE(props.SkipHiddenText());
    EXPECT_TRUE(props.BasePathLinks());
    EXPECT_TRUE(props.EnforceListLevels());
    EXPECT_TRUE(props.IDAsCheckpoints());
    EXPECT_EQ(props.XHTMLCheck(), qxxhtmlcAuto);

    // True is already the default, so no notification may follow.
    props.SetSkipHiddenText(true);
    EXPECT_EQ(props.Changes, 0);
    props.SetSkipHiddenText(false);
    props.SetXHTMLCheck(qxxhtmlcYes);
    EXPECT_EQ(props.Changes, 2);

    // Each property is set to something other than the default checked above, so one that Assign
    // failed to copy would show up in the copy.
    TQXHTMLReaderProperties source;
    source.SetReadDocParameters(true);
    source.SetReadBackground(false);
    source.SetFontSizePrecision(qxfpMax);
    source.SetSkipHiddenText(false);
    source.SetBasePathLinks(false);
    source.SetEnforceListLevels(false);
    source.SetIDAsCheckpoints(false);
    source.SetXHTMLCheck(qxxhtmlcNo);
    TQXHTMLReaderProperties copy;
    copy.Assign(&source);
    EXPECT_TRUE(copy.ReadDocParameters());
    EXPECT_FALSE(copy.ReadBackground());
    EXPECT_EQ(copy.FontSizePrecision(), qxfpMax);
    EXPECT_FALSE(copy.SkipHiddenText());
    EXPECT_FALSE(copy.BasePathLinks());
    EXPECT_FALSE(copy.EnforceListLevels());
    EXPECT_FALSE(copy.IDAsCheckpoints());
    EXPECT_EQ(copy.XHTMLCheck(), qxxhtmlcNo);

    // An object of an unrelated class has to be refused with an exception, not ignored.
    fw::TPersistent unrelated;
    EXPECT_THROW(copy.Assign(&unrelated), fw::Exception);
}

} // namespace
} // namespace folian
