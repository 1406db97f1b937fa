// The block and inline parsers, seen through their events as a compact trace.

#include "formats/markdown/fmxQXMarkdownParser.h"

#include "foundation/fmxQXUni.h"

#include <gtest/gtest.h>

#include <string>

namespace folian {
namespace {

/// Block events as tags, text pieces as `P` (new paragraph), `N` (new line) or nothing, then the text
/// with its formatting: `{e1}` emphasis depth, `{s1}` strong depth, `{c}` code, `{>t}` a link to t.
std::string Trace(std::string_view markdown, bool tables = true, TQXMarkdownTableSyntax syntax = qxmdtsStandard,
    bool keepLineBreaks = false)
{
    // Every handler appends to this one string, so a trace checks the order of events as well as
    // their contents.
    std::string out;
    auto parser = fw::Make<TQXMarkdownParser>();
    parser->AllowTables = tables;
    parser->TableSyntax = syntax;
    parser->KeepLineBreaks = keepLineBreaks;
    parser->OnStartList
        = [&](fw::TObject*, char ch, int start) { out += "<L" + std::string(1, ch) + std::to_string(start) + ">"; };
    parser->OnEndList = [&](fw::TObject*) { out += "</L>"; };
    parser->OnStartListItem = [&](fw::TObject*, char, int) { out += "<I>"; };
    parser->OnEndListItem = [&](fw::TObject*) { out += "</I>"; };
    parser->OnStartBlockQuote = [&](fw::TObject*) { out += "<Q>"; };
    parser->OnEndBlockQuote = [&](fw::TObject*) { out += "</Q>"; };
    parser->OnStartCodeBlock = [&](fw::TObject*) { out += "<C>"; };
    parser->OnEndCodeBlock = [&](fw::TObject*) { out += "</C>"; };
    parser->OnThematicBreak = [&](fw::TObject*) { out += "<HR>"; };
    parser->OnTableStart = [&](fw::TObject*, int rows, int cols) {
        out += "<T" + std::to_string(rows) + "x" + std::to_string(cols) + ">";
    };
    parser->OnTableRow = [&](fw::TObject*, bool header) { out += header ? "<RH>" : "<R>"; };
    // The alignment's numeric value picks the letter, so this string must keep the order of the
    // enumeration. A column written `---` comes out as `l`, not `-`.
    parser->OnTableCell = [&](fw::TObject*, TQXMarkdownAlignment a) { out += "<D" + std::string(1, "-lrc"[a]) + ">"; };
    parser->OnTableEnd = [&](fw::TObject*) { out += "</T>"; };
    parser->OnText = [&](fw::TObject*, TQXMDPosition position, const TQXUnicodeString& text, TQXMarkdownBlockType type,
                         int level, PQXMDTextInfo info) {
        // The bar marks where each piece starts, so `|Pa|Nb` is two pieces and `|Pa b` is one.
        out += "|";
        if (position == qxmdpNewPara)
            out += type == qxmdbHeading ? "H" + std::to_string(level) + ":" : "P";
        else if (position == qxmdpNewLine)
            out += "N";
        out += fw::UnicodeToUtf8(text);
        // The formatting record may be null, so it is tested before its fields are read.
        if (info) {
            // The counters are depths, not flags: in `*(*foo*)*` the inner foo is at depth 2 and
            // traces as `{e2}`.
            if (info->EmphasisCounter)
                out += "{e" + std::to_string(info->EmphasisCounter) + "}";
            if (info->StrongCounter)
                out += "{s" + std::to_string(info->StrongCounter) + "}";
            if (info->IsCode)
                out += "{c}";
            if (info->IsHypertext)
                out += "{>" + fw::UnicodeToUtf8(info->Target) + "}";
        }
    };
    // Only source and alternative text are traced; position, block type, title and formatting are
    // left out, so a picture that opens a paragraph shows no `P`.
    parser->OnImage = [&](fw::TObject*, TQXMDPosition, TQXMarkdownBlockType, int, const TQXUnicodeString& src,
                          const TQXUnicodeString& alt, const TQXUnicodeString&, PQXMDTextInfo) {
        out += "|img(" + fw::UnicodeToUtf8(src) + "," + fw::UnicodeToUtf8(alt) + ")";
    };
    EXPECT_TRUE(parser->LoadFromBytes(markdown));
    return out;
}

// Holds bare pointers and owns nothing. Cases built with c_str() on a temporary string work
// because the temporary lives until the whole ExpectTraces call ends.
struct Case {
    const char* markdown;
    const char* trace;
};

void ExpectTraces(std::initializer_list<Case> cases, bool tables = true)
{
    for (const auto& c : cases)
        EXPECT_EQ(Trace(c.markdown, tables), c.trace) << c.markdown;
}

TEST(MarkdownBlocks, HeadingsBreaksAndParagraphs)
{
    // Seven signs are too many for a heading, and a closing `#` counts only after a blank. Under a
    // paragraph, `---` makes a level 2 heading, while `- - -` has blanks inside and is a thematic
    // break.
    ExpectTraces({
        {"# foo #", "|H1:foo"}, {"#foo", "|P#foo"}, {"####### foo", "|P####### foo"}, {"### ###", "|H3:"},
        {"# foo#", "|H1:foo#"}, {"Foo\n---", "|H2:Foo"}, {"Foo\n- - -", "|PFoo<HR>"}, {"***", "<HR>"},
        {"a\r\nb\rc\nd", "|Pa b c d"}, {"  \tfoo", "<C>|Pfoo</C>"}, // two spaces and a tab make 4 columns
    });
}

TEST(MarkdownBlocks, ListsQuotesAndLaziness)
{
    // Only a list that starts with 1 may interrupt a paragraph, so `2. x` stays text, as does an
    // empty item `*`. An item that begins with an empty line ends at the next blank one, which
    // leaves foo outside. In `-     code`, one of the five blanks belongs to the marker and the
    // other four make a code block.
    ExpectTraces({
        {"- a\nb", "<L-1><I>|Pa b</I></L>"},
        {"- a\n  b", "<L-1><I>|Pa b</I></L>"},
        {"> a\nb", "<Q>|Pa b</Q>"},
        {"> a\n\nb", "<Q>|Pa</Q>|Pb"},
        {"> a\n>\n> b", "<Q>|Pa|Pb</Q>"},
        {"a\n2. x", "|Pa 2. x"},
        {"a\n1. x", "|Pa<L.1><I>|Px</I></L>"},
        {"a\n*", "|Pa *"},
        {"-\n\n  foo", "<L-1><I></I></L>|Pfoo"},
        {"- a\n+ b", "<L-1><I>|Pa</I></L><L+1><I>|Pb</I></L>"},
        {"- - a", "<L-1><I><L-1><I>|Pa</I></L></I></L>"},
        {"3. x", "<L.3><I>|Px</I></L>"},
        {"-     code", "<L-1><I><C>|Pcode</C></I></L>"},
    });
}

TEST(MarkdownBlocks, Code)
{
    // A fence is closed only by the same character in a run at least as long, so three backticks
    // inside four are content. A backtick after the opening backticks makes the line ordinary
    // text. Content loses at most the fence's own indent: with 2, four blanks leave two and one
    // leaves none. Each line is a piece; empty lines between code lines are kept, trailing ones
    // dropped.
    ExpectTraces({
        {"````\na\n```\n````", "<C>|Pa|P```</C>"},
        {"```\na\n`````", "<C>|Pa</C>"},
        {"``` a`b\nx", "|P``` a`b x"},
        {"~~~\na\n```\n~~~", "<C>|Pa|P```</C>"},
        {"  ```\n    a\n a\n```", "<C>|P  a|Pa</C>"},
        {"```\n```", "<C>|P</C>"},
        {"    a\n\n\n    b\n\n", "<C>|Pa|P|P|Pb</C>"},
        // Code after a closed quote is a block of its own, outside the quote.
        {">     a\n    b", "<Q><C>|Pa</C></Q><C>|Pb</C>"},
    });
}

TEST(MarkdownBlocks, LinkDefinitions)
{
    // A definition gives no events itself and may stand after its use. Text after a title on the
    // same line spoils the whole definition; if the title is on the next line, the definition ends
    // at the target and that line becomes a paragraph. The label of 1000 characters is over the
    // length limit and stays text.
    ExpectTraces({
        {"[foo]: /url \"title\"", ""},
        {"[foo]: /url \"title\" x", "|P[foo]: /url \"title\" x"},
        {"[foo]: /url\n\"title\" x\n\n[foo]", "|P\"title\" x|Pfoo{>/url}"},
        {"[foo]:\n/url\n\n[foo]", "|Pfoo{>/url}"},
        {"[a][]\n\n[A]\n\n[a]: /x", "|Pa{>/x}|PA{>/x}"},
        // Labels match by full case folding, which also equates letters that differ in length.
        {"[SS]\n\n[\u00DF]: /x", "|PSS{>/x}"},
        {"[\u1E9E]\n\n[ss]: /x", "|P\u1E9E{>/x}"},
        {("[" + std::string(1000, 'x') + "]: /u\n").c_str(), ("|P[" + std::string(1000, 'x') + "]: /u").c_str()},
    });
}

TEST(MarkdownInline, EmphasisPairsAsTheRulesSay)
{
    // Inside a word `*` may open emphasis but `_` may not. Runs of unequal length pair for the
    // shorter one, and the rest stays as text: `**foo*` gives a plain `*`, then foo with emphasis.
    ExpectTraces({
        {"***foo***", "|Pfoo{e1}{s1}"}, {"**foo*bar**", "|Pfoo*bar{s1}"}, {"foo_bar_", "|Pfoo_bar_"},
        {"foo*bar*", "|Pfoo|bar{e1}"}, {"*(*foo*)*", "|P({e1}|foo{e2}|){e1}"}, {"**foo*", "|P*|foo{e1}"},
        {"*foo**", "|Pfoo{e1}|*"}, {"*foo**bar**baz*", "|Pfoo{e1}|bar{e1}{s1}|baz{e1}"}, {"\\*a*", "|P*a*"},
        {"\\\\*a*", "|P\\|a{e1}"},
        // Pairing that shortens the list keeps later searches right.
        {"*a<br>b_ c* _d_", "|Pa{e1}|Nb_ c{e1}| |d{e1}"},
        {"\xF0\x90\x84\x80*a*", "|P\xF0\x90\x84\x80|a{e1}"}, // U+10100 is punctuation
    });
}

TEST(MarkdownInline, CodeLinksAndAutolinks)
{
    // Code closes only at a run of equal length, and loses one blank on each side unless it is all
    // blanks. Links do not nest, so the inner link wins and the outer brackets become text.
    // Formatting inside a picture's text is dropped. A one-letter scheme is too short for an
    // autolink, and `&#0;` becomes the replacement character U+FFFD.
    ExpectTraces({
        {"`a``b`", "|Pa``b{c}"},
        {"`a```", "|P`a```"},
        {"` a `", "|Pa{c}"},
        {"` `", "|P {c}"},
        {"[a](b \"t\")", "|Pa{>b}"},
        {"[a](<b c>)", "|Pa{>b c}"},
        {"[a](b c)", "|P[a](b c)"},
        {"[a](b(d))", "|Pa{>b(d)}"},
        {"[a][x]\n\n[a]: /a", "|P[a][x]"},
        {"[a [b](x) d](y)", "|P[a |b{>x}| d](y)"},
        {"![x *y*](z)", "|img(z,x y)"},
        {"<ab:cd>", "|Pab:cd{>ab:cd}"},
        {"<a:b>", "|P<a:b>"},
        {"<m:a b>", "|P<m:a b>"},
        {"<me@x.org>", "|Pme@x.org{>mailto:me@x.org}"},
        {"<!-- x -->a", "|Pa"},
        {"<!-- a -- b -->", "|P<!-- a -- b -->"},
        {"a<BR/>b", "|Pa|Nb"},
        {"<b>x</b>", "|P<b>x</b>"},
        {"&amp; &foo; &#0;", "|P& &foo; \xEF\xBF\xBD"},
    });
}

// Readings that are chosen on purpose, one case each: they must not drift.
TEST(MarkdownInline, DeliberateDifferences)
{
    ExpectTraces({
        {"<div>\nx\n</div>", "|P<div> x </div>"}, // no HTML blocks
        {"```js\nx\n```", "<C>|Px</C>"}, // the info string is dropped
        {"> a\n2. b", "<Q>|Pa</Q><L.2><I>|Pb</I></L>"}, // a line that could start a list item is never lazy
        {"[a  b]\n\n[a b]: /u", "|P[a b]"}, // inner blanks of labels are not folded
        {"[A]\n\n[a]: /u", "|PA{>/u}"}, // labels match without regard to case
        {"x[^1]\n\n[^1]: note", "|Px|^1{>note}"}, // no footnote syntax
        {"[a]((t))", "|Pa{>}"}, // `(` right after `(` starts a title
        {"***a**", "|P*|a{s1}"}, // an opener and a closer pair two characters first
    });
}

TEST(MarkdownInline, LineBreaks)
{
    // Two blanks before the line end force a new line; a plain line end becomes one blank unless
    // KeepLineBreaks is set.
    EXPECT_EQ(Trace("a  \nb"), "|Pa|Nb");
    EXPECT_EQ(Trace("a\nb"), "|Pa b");
    EXPECT_EQ(Trace("a\nb", true, qxmdtsStandard, true), "|Pa|Nb");
}

TEST(MarkdownTables, StandardSyntax)
{
    // The delimiter line is needed but not counted as a row. A leading bar without a closing one
    // on the line gives no table here. The header fixes the column count: of `1 | 2 | 3` the third
    // cell is dropped, and `4` gets an empty second cell. A blank line or the start of another
    // block ends the table.
    ExpectTraces({
        {"a | b\n--- | :-:", "<T1x2><RH><Dl>|Pa<Dc>|Pb</T>"},
        {"| a | b |\n|:--|--:|", "<T1x2><RH><Dl>|Pa<Dr>|Pb</T>"},
        {"| a | b\n| --- | ---", "|P| a | b | --- | ---"},
        {"| a |\n| - |", "<T1x1><RH><Dl>|Pa</T>"},
        {"x\na | b\n- | -", "|Px<T1x2><RH><Dl>|Pa<Dl>|Pb</T>"},
        {"| a \\| b |\n| - |", "<T1x1><RH><Dl>|Pa | b</T>"},
        {"a | b\n- | -\n1 | 2 | 3\n4", "<T3x2><RH><Dl>|Pa<Dl>|Pb<R><Dl>|P1<Dl>|P2<R><Dl>|P4<Dl>|P</T>"},
        {"a | b\n- | -\n\nc", "<T1x2><RH><Dl>|Pa<Dl>|Pb</T>|Pc"},
        {"a | b\n- | -\n- x", "<T1x2><RH><Dl>|Pa<Dl>|Pb</T><L-1><I>|Px</I></L>"},
    });
    // With tables off, the second line is read as a list item whose text is `| -`.
    EXPECT_EQ(Trace("a | b\n- | -", false), "|Pa | b<L-1><I>|P| -</I></L>");
}

TEST(MarkdownTables, AtlassianSyntax)
{
    // No delimiter line is needed here: double bars mark the header.
    EXPECT_EQ(Trace("||h1||h2||\n|c1|c2|", true, qxmdtsAtlassian), "<T2x2><RH><Dl>|Ph1<Dl>|Ph2<R><Dl>|Pc1<Dl>|Pc2</T>");
    // The widest row sets the column count, so the header of two cells is padded to three.
    EXPECT_EQ(Trace("||h1||h2||\n|a|b|c|", true, qxmdtsAtlassian),
        "<T2x3><RH><Dl>|Ph1<Dl>|Ph2<Dl>|P<R><Dl>|Pa<Dl>|Pb<Dl>|Pc</T>");
    // A line that mixes single and double bars is no table row.
    EXPECT_EQ(Trace("|a||b|", true, qxmdtsAtlassian), "|P|a||b|");
    // A line without bars ends the table, whereas the standard syntax would take it as a row.
    EXPECT_EQ(Trace("|a|\nb", true, qxmdtsAtlassian), "<T1x1><R><Dl>|Pa</T>|Pb");
}

// Inputs that would take quadratic time or deep recursion if read naively: each must simply finish.
TEST(MarkdownHostileInput, PathologicalInputsFinish)
{
    // At this size a quadratic reading takes about 900 million steps and one call per nesting
    // level goes 30000 deep.
    const int n = 30000;
    auto repeat = [](std::string_view s, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += s;
        return out;
    };
    // The string with a zero byte gives its length, as a plain literal would end at that byte. In
    // the last input, padding each short row in full would come to 10000 times 10000 cells.
    const std::string inputs[] = {
        repeat("[", n) + repeat("]", n),
        repeat(">", n) + " a",
        repeat("- ", n) + "a",
        repeat("*a ", n),
        repeat("_a ", n),
        repeat("[a ", n),
        repeat("![a ", n),
        repeat("![a ", n) + repeat("](b)", n),
        // Pictures whose text is unbalanced, by a bracket in code, each followed by a link of its own.
        repeat("![a ", n) + "`]`" + repeat("](x)", n),
        repeat("![a ", n) + "`]`" + repeat("][]", n) + "\n\n[a]: /u",
        repeat("![a ", n) + repeat("][a]", n) + "\n\n[a]: /u",
        repeat("*", n) + "a" + repeat("_", n),
        repeat("a***b ", n),
        repeat("`", n) + "a" + repeat("``", n),
        repeat("`a ``b ", n),
        repeat("<a", n),
        repeat("<!--", n),
        repeat("[a](", n),
        repeat("[x]: /u\n", n) + "[x]",
        repeat(std::string("\0a", 2), n),
        repeat("**a ", n) + repeat("* ", n),
        repeat("| a ", 10000) + "\n" + repeat("|-", 10000) + "\n" + repeat("b\n", 10000),
    };
    for (const auto& input : inputs) {
        auto parser = fw::Make<TQXMarkdownParser>();
        parser->AllowTables = true;
        // Counting pieces shows that the parser delivered text and did not finish by giving the
        // input up.
        int pieces = 0;
        parser->OnText = [&](fw::TObject*, TQXMDPosition, const TQXUnicodeString&, TQXMarkdownBlockType, int,
                             PQXMDTextInfo) { ++pieces; };
        EXPECT_TRUE(parser->LoadFromBytes(input)) << input.substr(0, 20);
        EXPECT_GT(pieces, 0) << input.substr(0, 20);
    }
}

} // namespace
} // namespace folian
