// The text rules of Markdown output: escaping, emphasis markers, headings, wrapping and pictures.

#include "formats/markdown/fmxQXMarkdown.h"
#include "formats/markdown/fmxQXMarkdownFuncs.h"
#include "formats/markdown/fmxQXMarkdownSave.h"

#include <gtest/gtest.h>

#include <vector>

namespace folian {
namespace {

using Ctx = TQXMarkdownSavingData;

// Checks the text rules of the Markdown writer on plain strings, without building a document.
// Static helpers are called through Ctx, while rules that depend on options or line width go
// through Data, which is made anew for each test of the fixture. Most tests walk a table of inputs
// with exact expected output. Together they follow a piece of text from character classes and
// escaping, through emphasis and headings, to wrapping and picture references.
class SavingContext : public ::testing::Test {
protected:
    // Must be declared before Data, which is constructed from it; members are initialised in
    // declaration order.
    fw::Owned<TQXMarkdownProperties> Props = fw::Make<TQXMarkdownProperties>();
    Ctx Data{*Props};
};

TEST(MarkdownCharClasses, PunctuationOfUnicode13)
{
    struct Case {
        char32_t cp;
        TQXMDCharType type;
    };
    const Case cases[] = {
        {U'a', qxmdctLetter}, {U'*', qxmdctPunctuation}, {U'~', qxmdctPunctuation}, {U' ', qxmdctWhitespace},
        {0x00A0, qxmdctWhitespace}, {0x3000, qxmdctWhitespace}, {0x00A1, qxmdctPunctuation},
        {0x2014, qxmdctPunctuation}, {0x00A9, qxmdctLetter}, // a symbol, not punctuation
        {0x0E4F, qxmdctPunctuation}, {0x1F600, qxmdctLetter}, // an emoji
        {0x2E52, qxmdctPunctuation}, // the last added before 13.0 ended
        {0x2E53, qxmdctLetter}, // added in 14.0
    };
    for (const auto& c : cases)
        EXPECT_EQ(QX_GetMDCharType(c.cp), c.type) << std::hex << unsigned(c.cp);

    // Indexes are 1-based code units: a is 1 and the emoji's surrogates are 2 and 3. Looking back
    // from 3 or forward from 2 must join both halves. Positions outside the text, 0 and 4 here,
    // count as whitespace, as Markdown treats the edges of a line.
    const std::u16string s = u"a\U0001F600";
    EXPECT_EQ(QX_GetMDCharTypeToIndex(s, 3), qxmdctLetter);
    EXPECT_EQ(QX_GetMDCharTypeFromIndex(s, 2), qxmdctLetter);
    EXPECT_EQ(QX_GetMDCharTypeFromIndex(s, 0), qxmdctWhitespace);
    EXPECT_EQ(QX_GetMDCharTypeToIndex(s, 4), qxmdctWhitespace);
}

TEST(MarkdownEscaping, EncodeAndLineStarts)
{
    struct Case {
        const char16_t* in;
        const char16_t* encoded;
        const char16_t* lineStart;
    };
    // Both functions get the same input separately. Encode escapes characters that are special
    // anywhere, while EncodeLineStart looks at the beginning alone: a leading 2 could open a
    // numbered list and becomes &#50;, its character code, and a leading blank would be dropped by
    // Markdown.
    const Case cases[] = {
        {u"a*b_c|d", u"a\\*b\\_c\\|d", u"a*b_c|d"},
        {u"x # y - z \"q\"", u"x # y - z \"q\"", u"x # y - z \"q\""},
        {u"2 apples", u"2 apples", u"&#50; apples"},
        {u"- x", u"- x", u"\\- x"},
        {u" lead", u" lead", u"&nbsp;lead"},
        {u"", u"", u""},
    };
    for (const auto& c : cases) {
        std::u16string s = c.in;
        Ctx::Encode(s, false);
        EXPECT_EQ(s, c.encoded);
        s = c.in;
        Ctx::EncodeLineStart(s);
        EXPECT_EQ(s, c.lineStart);
    }
    std::u16string quoted = u"say \"hi\"";
    // The flag adds double quotes to the escaped characters, as needed inside a quoted picture
    // title.
    Ctx::Encode(quoted, true);
    EXPECT_EQ(quoted, u"say \\\"hi\\\"");

    std::u16string run = u"a   b";
    // Rendered HTML collapses runs of blanks. Of the three here the middle one becomes an entity,
    // and the outer two stay as places where the line can break.
    Ctx::EncodeLineBeforeSplitting(run, true);
    EXPECT_EQ(run, u"a &nbsp; b");
    std::u16string trailing = u"a ";
    // The flag decides about a blank at the end: false turns it into an entity, true leaves it
    // plain.
    Ctx::EncodeLineBeforeSplitting(trailing, false);
    EXPECT_EQ(trailing, u"a&nbsp;");
    trailing = u"a ";
    Ctx::EncodeLineBeforeSplitting(trailing, true);
    EXPECT_EQ(trailing, u"a ");
}

TEST_F(SavingContext, EmphasisMarkersFollowFlanking)
{
    const fw::TFontStyles plain, bold = {fw::fsBold}, italic = {fw::fsItalic};
    struct Piece {
        const char16_t* text;
        fw::TFontStyles style;
    };
    struct Case {
        std::vector<Piece> pieces;
        const char16_t* expected;
    };
    // A marker between a letter and punctuation cannot open or close emphasis in Markdown, so word
    // followed by bold (x) gets the hair space &#8202; before the marker. Blanks at the edge of a
    // styled piece are moved outside the markers, since a marker next to a blank on its inner side
    // does not work either.
    const Case cases[] = {
        {{{u"a", plain}, {u"b", bold}}, u"a**b**"},
        {{{u"a", plain}, {u"b", bold}, {u"c", plain}}, u"a**b**c"},
        {{{u"word", plain}, {u"(x)", bold}}, u"word&#8202;**(x)**"},
        {{{u"x.", bold}, {u"y", plain}}, u"**x.**&#8202;y"},
        {{{u"a ", bold}, {u"b", plain}}, u"**a** b"},
        {{{u"a", plain}, {u" ", bold}, {u"b", bold}}, u"a **b**"}, // a bold blank opens nothing
        {{{u"a", plain}, {u" b", italic}}, u"a *b*"},
        {{{u"x", {fw::fsBold, fw::fsItalic}}}, u"***x***"},
        {{{u"a*b", bold}}, u"**a\\*b**"},
    };
    for (const auto& c : cases) {
        std::u16string curS;
        fw::TFontStyles curStyle;
        // curS and curStyle carry the state from piece to piece. A marker is written where the
        // style changes, so two bold pieces in a row share one pair.
        for (const auto& p : c.pieces)
            Data.AppendString(curS, p.text, curStyle, p.style, true, false);
        // Closes whatever the last piece left open and empties curStyle; without this call the
        // closing markers would be missing.
        Ctx::FinalizeFormatting(curS, curStyle);
        EXPECT_EQ(curS, c.expected);
        EXPECT_TRUE(curStyle.IsEmpty());
    }
    // The first text of a line is guarded as a line start.
    std::u16string curS;
    fw::TFontStyles curStyle;
    Data.AppendString(curS, u"1. x", curStyle, plain, true, true);
    EXPECT_EQ(curS, u"&#49;. x");
}

TEST_F(SavingContext, HeadingForms)
{
    // Level 1 is underlined by default, and the second argument forces the # form. Level 3 has no
    // underlined form, and 0 and 7 lie outside Markdown's six levels.
    EXPECT_FALSE(Data.UseATXHeadingFor(1, false));
    EXPECT_TRUE(Data.UseATXHeadingFor(1, true));
    EXPECT_TRUE(Data.UseATXHeadingFor(3, false));
    EXPECT_FALSE(Data.UseATXHeadingFor(0, false));
    EXPECT_FALSE(Data.UseATXHeadingFor(7, false));
    // The underline follows the length of the text but stops at 80, the default line width.
    EXPECT_EQ(Data.GetSetextHeadingString(1, 120, false), std::u16string(80, u'='));
    EXPECT_EQ(Data.GetSetextHeadingString(2, 3, false), u"---");
    EXPECT_EQ(Data.GetSetextHeadingString(3, 3, false), u"");

    std::u16string line = u"x";
    Data.EncodeLineBeforeSaving(line, 3, false, false, true, true);
    EXPECT_EQ(line, u"### x ###");

    // Stays set for the rest of the test. Compact output shortens the underline to one sign and
    // drops the closing # signs.
    Data.Options.Include(qxmdsoCompact);
    EXPECT_EQ(Data.GetSetextHeadingString(1, 120, false), u"=");
    line = u"x";
    Data.EncodeLineBeforeSaving(line, 3, false, false, true, true);
    EXPECT_EQ(line, u"### x");

    // An underlined heading needs a second line and a # heading needs a line of its own, so
    // single-line output gets neither.
    Data.SingleLine = true;
    EXPECT_FALSE(Data.UseATXHeadingFor(3, false));
    EXPECT_EQ(Data.GetSetextHeadingString(1, 5, false), u"");
}

TEST_F(SavingContext, LinesWrapAtTheLastBlankThatFits)
{
    Data.LineWidth = 10;
    struct Case {
        const char16_t* in;
        int indent;
        const char16_t* line;
        const char16_t* rest;
    };
    // With width 10, "aaaa bbbb cccc" is cut at its second blank, giving 9 characters; an indent
    // of 4 leaves room for 6, so just "aaaa" fits. The blank at the cut is dropped. In " and " the
    // first blank cannot serve as a break, as nothing precedes it.
    const Case cases[] = {
        {u"short", 0, u"short", u""},
        {u"aaaa bbbb cccc", 0, u"aaaa bbbb", u"cccc"},
        {u"aaaa bbbbb cccc", 0, u"aaaa bbbbb", u"cccc"}, // the blank right after the width
        {u"aaaa bbbb cccc", 4, u"aaaa", u"bbbb cccc"},
        {u"aaaaaaaaaaaaaa bb", 0, u"aaaaaaaaaaaaaa", u"bb"}, // none fits: the first blank after
        {u"aaaaaaaaaaaaaaaaaa", 0, u"aaaaaaaaaaaaaaaaaa", u""}, // no blank at all
        {u"aaaa\x01"
         u"bbbb\x01"
         u"cccc",
            0,
            u"aaaa\x01"
            u"bbbb\x01"
            u"cccc",
            u""}, // placeholders hold
        {u"aaaa bbbb 1. b", 0, u"aaaa bbbb", u"&#49;. b"}, // the rest starts a line
        {u"ab cd ef", 30, u"ab", u"cd ef"}, // wider than the line already
        // A blank that ends the piece is no break: the next piece goes on after it on the same line.
        {u"aaaa bbbbb ", 0, u"aaaa", u"bbbbb "},
        {u" and ", 30, u" and ", u""},
    };
    for (const auto& c : cases) {
        std::u16string curS = c.in, line;
        // The input is consumed: line receives the cut part and curS keeps what is left, already
        // escaped as a line start.
        Data.ExtractFirstLine(curS, line, c.indent, 0, false);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(curS, c.rest);
    }
    // An ATX heading is never wrapped.
    std::u16string heading = u"aaaa bbbb cccc", line;
    // Level 3 is passed here. A # heading ends with its line, so a wrapped remainder would become
    // ordinary text.
    Data.ExtractFirstLine(heading, line, 0, 3, false);
    EXPECT_EQ(line, u"aaaa bbbb cccc");

    // Cut line by line, each line start escaped and counted in the width of its line.
    TQXMarkdownSavingData::LineCursor cursor{u"aaaa 1bbb 2ccc 3ddd"};
    std::vector<std::u16string> lines;
    while (!cursor.Empty()) {
        // After "aaaa 1bbb" the rest is "2ccc 3ddd", 9 characters that would fit in 10. Escaping
        // the 2 makes it "&#50;ccc 3ddd", 13 characters, so it has to be cut again.
        Data.ExtractFirstLine(cursor, line, 0, 0, false);
        lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"aaaa 1bbb", u"&#50;ccc", u"&#51;ddd"}));
}

TEST(MarkdownPictures, ImageReferences)
{
    // An empty alternative text becomes Image, and so does one made of blanks. Blanks in the file
    // name are written as %20.
    EXPECT_EQ(Ctx::GetImageStr(u"my pic.png", u"", u""), u"![Image](<my%20pic.png>)");
    EXPECT_EQ(Ctx::GetImageStr(u"a.png", u"  ", u""), u"![Image](<a.png>)");
    // Blanks in the text and title become \x01, which wrapping does not treat as a break. The
    // literals are split after it because a hex escape would swallow the following c as another
    // digit.
    EXPECT_EQ(Ctx::GetImageStr(u"a_b.png", u"big cat", u"say \"x\""),
        u"![big\x01"
        u"cat](<a\\_b.png>\x01\"say\x01\\\"x\\\"\")");
    // Without a file name there is nothing to refer to, so the result is empty even though a text
    // is given.
    EXPECT_EQ(Ctx::GetImageStr(u"", u"alt", u""), u"");
}

} // namespace
} // namespace folian
