// The reader driven as the loader drives it: a handler records element starts and ends, text (with a
// mark for bold) and titles, so that each case compares one line of events.

#include "formats/html/fmxQXHtmlReadTags.h"
#include "formats/html/fmxQXHtmlReader.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "framework/core/fwTextDecoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace folian {
namespace {

constexpr fw::UnicodeView RecordedTags[] = {u"html", u"head", u"body", u"title", u"p", u"b", u"i", u"div", u"span",
    u"table", u"tbody", u"tr", u"td", u"ul", u"li", u"q", u"a", u"br", u"meta", u"svg", u"img", u"option", u"optgroup"};

/// Records what the reader reports. Text is written [text], bold text [*text]; adjacent runs of the same
/// kind are joined, as the loader merges them.
struct Recorder {
    fw::Owned<TQXHTMLReader> Reader = fw::Make<TQXHTMLReader>();
    std::string Log;
    bool WithAttributes = false;

    Recorder()
    {
        Reader->RegisterTagsHandler(
            RecordedTags, [this](TQXHTMLReader*, TQXTagInfo* tag) { Start(*tag); },
            [this](TQXHTMLReader*, TQXTagInfo* tag) { Log += "</" + fw::UnicodeToUtf8(tag->TagName()) + ">"; });
        Reader->OnText = [this](TQXHTMLReader* reader, const TQXUnicodeString& text) {
            const bool bold = reader->CurrentStyle() && reader->CurrentStyle()->FontWeight >= 600;
            AddText(bold ? "[*" : "[", fw::UnicodeToUtf8(text));
        };
        Reader->OnTitle
            = [this](TQXHTMLReader*, const TQXUnicodeString& text) { AddText("{", fw::UnicodeToUtf8(text), '}'); };
        Reader->OnScript
            = [this](TQXHTMLReader*, const TQXUnicodeString& text) { AddText("(", fw::UnicodeToUtf8(text), ')'); };
    }

    void Start(const TQXTagInfo& tag)
    {
        Log += "<" + fw::UnicodeToUtf8(tag.TagName());
        if (WithAttributes)
            for (int i = 0; i < tag.Attributes().Count(); ++i)
                Log += " " + fw::UnicodeToUtf8(tag.Attributes()[i]);
        Log += ">";
    }

    void AddText(const std::string& open, const std::string& text, char close = ']')
    {
        if (Log.size() == LastTextEnd && open == LastOpen) {
            Log.insert(Log.size() - 1, text);
            LastTextEnd = Log.size();
            return;
        }
        Log += open + text + close;
        LastOpen = open;
        LastTextEnd = Log.size();
    }

    std::string LastOpen;
    std::size_t LastTextEnd = std::string::npos;

    std::string Read(fw::ByteView bytes, bool strict = false, fw::TCodePage codePage = 0)
    {
        Log.clear();
        LastTextEnd = std::string::npos;
        fw::TByteViewStream stream(bytes);
        EXPECT_TRUE(Reader->LoadFromStream(stream, u"", strict, codePage));
        return Log;
    }
};

struct ReadCase {
    const char* Html;
    const char* Events;
};

void ExpectReads(std::initializer_list<ReadCase> cases, bool withAttributes = false)
{
    for (const ReadCase& c : cases) {
        Recorder r;
        r.WithAttributes = withAttributes;
        EXPECT_EQ(r.Read(c.Html), c.Events) << c.Html;
    }
}

TEST(HtmlReader, TokenizesTextCommentsAndDeclarations)
{
    ExpectReads({
        {"a < b and x <> y", "<html><body>[a < b and x <> y]</body></html>"},
        {"<p>a<!-- c -->b<!--c-->c<!-->d<!--a>b-->e</p>", "<html><body><p>[abcde]</p></body></html>"},
        {"<p>x<![CDATA[y]]>z</p>", "<html><body><p>[xz]</p></body></html>"},
        {"<p>&amp; &amp;lt; AT&T &copy;</p>", "<html><body><p>[& &lt; AT&T \u00A9]</p></body></html>"},
        {"<P>A</P >", "<html><body><p>[A]</p></body></html>"},
        {"<p>a <b> b </b> c</p>", "<html><body><p>[a ]<b>[*b ][c]</p></body></html>"},
        {"<!DOCTYPE html><p>x", "<html><body><p>[x]</p></body></html>"},
        {"<p>x<!-- never closed", "<html><body><p>[x]</p></body></html>"},
        {"<p>x<b", "<html><body><p>[x]</p></body></html>"},
        {"<script>if (a<b) s=\"</p>\";</script>", "<html><head>(if (a<b) s=\"</p>\";)</head></html>"},
        // A raw-text element ends at its end tag whatever follows the name; a longer name is text.
        {"<script>a</scripts>b</SCRIPT language><p>c</p>",
            "<html><head>(a</scripts>b)</head><body><p>[c]</p></body></html>"},
    });
}

TEST(HtmlReader, RawTextLeftOpenHoldsTheRestOfThePage)
{
    // A script or a style sheet that the page never closes is all that follows: none of it is text.
    ExpectReads({
        {"<html><head><script>if (a<b) go();\n", "<html><head>(if (a<b) go();\n)</head></html>"},
        {"<script>x</script><style>p { color: red }", "<html><head>(x)</head></html>"},
        {"<p>a</p><script>b<p>c", "<html><body><p>[a]</p>(b<p>c)</body></html>"},
        {"<svg><rect/>", "<html><body><svg></svg></body></html>"},
    });
}

TEST(HtmlReader, BlanksBesideAPictureStay)
{
    // A picture stands in the line as a word does: a blank on either side of it is kept, once.
    ExpectReads({
        {"<p>a <img> b</p>", "<html><body><p>[a ]<img></img>[ b]</p></body></html>"},
        {"<p>a <img>  <img/> b</p>", "<html><body><p>[a ]<img></img>[ ]<img></img>[ b]</p></body></html>"},
        {"<p>a<img>b</p>", "<html><body><p>[a]<img></img>[b]</p></body></html>"},
        {"<p>a <img></p><p>c</p>", "<html><body><p>[a ]<img></img></p><p>[c]</p></body></html>"},
    });
}

TEST(HtmlReader, ReadsAttributes)
{
    ExpectReads(
        {
            {"<a href=\"u\" title=\"a>b\">x</a>", "<html><body><a href=u title=a>b>[x]</body></html>"},
            {"<span alt='a > b' id=k CLASS=\"C d\">x</span>",
                "<html><body><span alt=a > b id=k class=C d>[x]</span></body></html>"},
            {"<span title=\"&amp;lt;\" data-x>y</span>",
                "<html><body><span title=&lt; data-x=>[y]</span></body></html>"},
            {"<span a=1/ b = 2 c=\"x\ty\">z</span>", "<html><body><span a=1/ b=2 c=x y>[z]</span></body></html>"},
            {"<br clear=all/>x", "<html><body><br clear=all/></br>[x]</body></html>"},
            // Names beyond ASCII are lowered as a whole too.
            {"<SPAN DATA-ÉTÉ=1 Id=k>x</SPAN>", "<html><body><span data-été=1 id=k>[x]</span></body></html>"},
        },
        true);
}

TEST(HtmlReader, LongPlainCssValuesReachTheStyle)
{
    // A picture inlined in a style attribute is far longer than a refill or a substituted value may be;
    // an over-long value that no setter reads leaves the colour that the element inherited.
    const std::string data = "data:image/png;base64," + std::string(200 * 1024, 'A');
    Recorder r;
    std::size_t urlSize = 0;
    auto color = TQXHTMLStylesInfo().Color;
    r.Reader->OnText = [&](TQXHTMLReader* reader, const TQXUnicodeString&) {
        urlSize = reader->CurrentStyle()->BackgroundImageUrl.size();
        color = reader->CurrentStyle()->Color;
    };
    r.Read("<p style=\"color:red\"><span style=\"background-image:url(" + data
        + "); color:" + std::string(100 * 1024, 'x') + "\">t</span></p>");
    EXPECT_EQ(urlSize, data.size());
    EXPECT_EQ(color, 0xFFFF0000u);
}

TEST(HtmlReader, ReadsQuotedValuesAcrossRefills)
{
    // The reader decodes the input in refills of about a thousand units: values longer than that, with
    // blanks and the other quote inside, read as short ones do.
    const std::string value(2500, 'v');
    Recorder r;
    r.WithAttributes = true;
    EXPECT_EQ(r.Read("<span title=\"" + value + "\t'a>\r\n" + value + "\" alt='" + value + "\"'>x</span>"),
        "<html><body><span title=" + value + " 'a>  " + value + " alt=" + value + "\">[x]</span></body></html>");
}

TEST(HtmlReader, ClosesImpliedElements)
{
    ExpectReads({
        {"<p>a<p>b", "<html><body><p>[a]</p><p>[b]</p></body></html>"},
        {"<div><p>a<div>b", "<html><body><div><p>[a]</p><div>[b]</div></div></body></html>"},
        {"<div>a<p>b</div>c", "<html><body><div>[a]<p>[b]</p></div>[c]</body></html>"},
        {"<ul><li>a<li>b</ul>", "<html><body><ul><li>[a]</li><li>[b]</li></ul></body></html>"},
        {"<p/>x</p/>", "<html><body><p></p>[x]</body></html>"},
        {"</span>x", "<html><body>[x]</body></html>"},
        {"<table><td>x", "<html><body><table><tbody><tr><td>[x]</td></tr></tbody></table></body></html>"},
        {"<table><tr><td>a<td>b</table>",
            "<html><body><table><tbody><tr><td>[a]</td><td>[b]</td></tr></tbody></table></body></html>"},
        {"<table><tr><td>a<table><td>b</table>c</table>",
            "<html><body><table><tbody><tr><td>[a]<table><tbody><tr><td>[b]</td></tr></tbody></table>[c]</td></tr>"
            "</tbody></table></body></html>"},
        {"<a href=1>x<a href=2>y", "<html><body><a>[x]<a>[y]</a></body></html>"},
        {"<colgroup><col>x", "<html><body>[x]</body></html>"},
        {"<select><option>a<option>b</select>c",
            "<html><body><option>[a]</option><option>[b]</option>[c]</body></html>"},
        {"<optgroup><option>a<optgroup>b<option>c</optgroup>d",
            "<html><body><optgroup><option>[a]</option></optgroup><optgroup>[b]<option>[c]</option></optgroup>[d]"
            "</body></html>"},
    });
    // As many options and groups without end tags as a long list has nest no deeper than one of each.
    for (const char* tag : {"<option>x", "<optgroup>x", "<optgroup><option>x"}) {
        std::string html = "<select>";
        for (int i = 0; i < 2000; ++i)
            html += tag;
        Recorder r;
        fw::TByteViewStream stream(html);
        EXPECT_TRUE(r.Reader->LoadFromStream(stream, u"", false, 0)) << tag;
    }
}

TEST(HtmlReader, RecreatesFormattingElements)
{
    ExpectReads({
        {"<p><b>x</p>y", "<html><body><p><b>[*x]</b></p><b>[*y]</b></body></html>"},
        {"<b><p>x</b>y</p>z", "<html><body><b><p>[*x][y]</p>[z]</body></html>"},
        {"<td><b>x</td><td>y", "<html><body><td><b>[*x]</b></td><td>[y]</td></body></html>"},
        {"<b>x</html>y", "<html><body><b>[*x]</b></body></html>"},
    });
}

TEST(HtmlReader, ManyElementNamesKeepTheOpenOnesCounted)
{
    // Far more names than the counts keep for closed elements: the open b is still found by its end tag, so
    // y is plain.
    std::string html = "<p><b>";
    std::string words;
    for (int k = 0; k < 600; ++k) {
        html += "<x" + std::to_string(k) + ">w</x" + std::to_string(k) + ">";
        words += "w";
    }
    html += "x</b>y";
    Recorder r;
    EXPECT_EQ(r.Read(html), "<html><body><p><b>[*" + words + "x][y]</p></body></html>");
}

TEST(HtmlReader, HeadTitleAndBlankTextOpenNoBody)
{
    ExpectReads({
        {"<html><head><title>T</title>", "<html><head><title>{T}</title></head></html>"},
        {"<title>x</title>", "<html><head><title>{x}</title></head></html>"},
        {"<!DOCTYPE html>\n<html>\n<head>\n<title>T</title>\n</head>\n<body>x</body>\n</html>\n",
            "<html><head><title>{T}</title></head><body>[x]</body></html>"},
        {"<html><head>x", "<html><head></head><body>[x]</body></html>"},
        {"<p>x</p></body></html>tail", "<html><body><p>[x]</p></body></html>"},
        {"tail", "<html><body>[tail]</body></html>"},
    });
}

TEST(HtmlReader, AnEndTagThatClosesNothingKeepsTheBlankBetweenWords)
{
    ExpectReads({
        {"<p>one </div>two</p>", "<html><body><p>[one two]</p></body></html>"},
        {"<p>one </div> </span> two</p>", "<html><body><p>[one two]</p></body></html>"},
        {"<html><head><title>T</title>one\n</head>\n<body>\ntwo</body>",
            "<html><head><title>{T}</title></head><body>[one ]<body>[two]</body></body></html>"},
        // An end tag that closes an element still ends the line's blanks.
        {"<div><p>one </p>two</div>", "<html><body><div><p>[one]</p>[two]</div></body></html>"},
    });
}

TEST(HtmlReader, QuotesTheWholeQElementOnce)
{
    ExpectReads({
        {"<q>a<b>b</b>c</q>", "<html><body><q>[\u201Ca]<b>[*b][c\u201D]</q></body></html>"},
        {"<q></q>", "<html><body><q>[\u201C\u201D]</q></body></html>"},
    });
}

TEST(HtmlReader, PendingTextDoesNotPassIntoTheNextLoad)
{
    Recorder r;
    r.Read("<p>x</p></html>tail");
    EXPECT_EQ(r.Read("<p>y</p>"), "<html><body><p>[y]</p></body></html>");
}

TEST(HtmlReader, StrictXHTMLRaisesTheTwoErrors)
{
    Recorder r;
    EXPECT_THROW(r.Read("<?xml version=\"1.0\"?><html><body><span>x</p></body></html>", true), EFolianError);
    EXPECT_THROW(r.Read("<?xml version=\"1.0\"?><html><body><br>x<p>y</p></body></html>", true), EFolianError);
    // Without the check the same pages load, and in XHTML a void element without "/>" holds what follows.
    EXPECT_EQ(r.Read("<?xml version=\"1.0\"?><html><body><br>x<p>y</p></body></html>"),
        "<html><body><br>[x]</br><p>[y]</p></body></html>");
    EXPECT_EQ(r.Read("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"><p>a<br>b</p>"),
        "<html><body><p>[a]<br>[b]</br></p></body></html>");
}

TEST(HtmlReader, DeepNestingFailsCleanly)
{
    for (const char* tag : {"<div>", "<b>", "<table><tr><td>"}) {
        std::string html;
        for (int i = 0; i < 20000; ++i)
            html += tag;
        Recorder r;
        fw::TByteViewStream stream(html);
        EXPECT_THROW(r.Reader->LoadFromStream(stream, u"", false, 0), EFolianError) << tag;
        // The reader is left ready for the next load.
        EXPECT_EQ(r.Read("<p>x</p>"), "<html><body><p>[x]</p></body></html>");
    }
}

// Encodings

std::string Utf8(fw::UnicodeView s)
{
    return fw::UnicodeToUtf8(s);
}

TEST(HtmlReaderEncoding, DeclaredCharsetRestartsOnce)
{
    const std::string cyrillic = fw::UnicodeToAnsi(u"\u041F\u0440\u0438\u0432\u0435\u0442", 1251);
    Recorder r;
    const std::string log
        = r.Read("<html><head><meta charset=\"windows-1251\"></head><body><p>" + cyrillic + "</p></body></html>");
    EXPECT_EQ(log,
        "<html><head></head></html>"
        "<html><head><meta></meta></head><body><p>["
            + Utf8(u"\u041F\u0440\u0438\u0432\u0435\u0442") + "]</p></body></html>");

    const std::string content
        = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"><p>" + cyrillic + "</p>";
    EXPECT_EQ(r.Read(content).find(Utf8(u"\u041F\u0440\u0438\u0432\u0435\u0442")) != std::string::npos, true);

    // An unquoted content type ends at its blank; the charset beside it still holds.
    const std::string beside
        = "<meta content=text/html; charset = windows-1251 http-equiv=Content-Type><p>" + cyrillic + "</p>";
    EXPECT_NE(r.Read(beside).find(Utf8(u"\u041F\u0440\u0438\u0432\u0435\u0442")), std::string::npos);
}

TEST(HtmlReaderEncoding, IgnoresDeclarationsThatCannotHold)
{
    Recorder r;
    // After content, with a byte order mark, from the caller, or naming no page that exists.
    EXPECT_EQ(r.Read("<p>x</p><meta charset=\"windows-1251\"><p>\xE9</p>"),
        "<html><body><p>[x]</p><meta></meta><p>[" + Utf8(u"\u00E9") + "]</p></body></html>");
    // A meta element opens no html element of its own.
    EXPECT_EQ(r.Read("\xEF\xBB\xBF<meta charset=\"windows-1251\"><p>\xC3\xA9</p>"),
        "<meta></meta><html><body><p>[" + Utf8(u"\u00E9") + "]</p></body></html>");
    EXPECT_EQ(r.Read("<meta charset=\"windows-1251\"><p>\xE9</p>", false, 1252),
        "<meta></meta><html><body><p>[" + Utf8(u"\u00E9") + "]</p></body></html>");
    for (const char* name : {"iso-8859-12", "cp1", "utf-16", "latin9x"})
        EXPECT_EQ(r.Read(std::string("<meta charset=\"") + name + "\"><p>x</p>"),
            "<meta></meta><html><body><p>[x]</p></body></html>")
            << name;
}

TEST(HtmlReaderEncoding, MultiByteTextSurvivesRefills)
{
    std::u16string cjk;
    for (int i = 0; i < 1500; ++i)
        cjk += static_cast<char16_t>(0x4E00 + i % 200);
    const std::string expected = "<html><body><p>[" + Utf8(cjk) + "]</p></body></html>";
    Recorder r;
    // No declaration: valid UTF-8 is read as such.
    EXPECT_EQ(r.Read("<p>" + Utf8(cjk) + "</p>"), expected);
    // Declared: the first pass reads the page as Windows-1252 and restarts.
    const std::string gb = fw::UnicodeToAnsi(cjk, 54936);
    const std::string log = r.Read("<meta charset=\"gb18030\"><p>" + gb + "</p>");
    EXPECT_NE(log.find(expected.substr(12)), std::string::npos);
    // UTF-16 by its byte order mark, with surrogate pairs across the refills.
    std::u16string wide = u"<p>";
    for (int i = 0; i < 700; ++i)
        wide += u"\U0001F600";
    wide += u"</p>";
    std::string bytes = "\xFF\xFE";
    for (char16_t c : wide) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    EXPECT_EQ(r.Read(bytes),
        "<html><body>" + Utf8(wide.substr(0, wide.size() - 4)).replace(0, 3, "<p>[") + "]</p></body></html>");
}

/// All the text of `bytes` as the string reader delivers it, refill by refill.
std::u16string ReadThroughRefills(fw::ByteView bytes, std::unique_ptr<fw::TTextDecoder> decoder)
{
    fw::TByteViewStream stream(bytes);
    TQXStringReader reader(nullptr, stream, std::move(decoder), 1024);
    std::u16string text;
    // A low surrogate before a high one: never the result of decoding.
    EXPECT_FALSE(reader.ReadTo(u"\xDC00\xD800", false, true, text));
    return text;
}

TEST(HtmlReaderEncoding, Utf8ReadsAsOneDecodeWouldAtEveryCut)
{
    // Well-formed sequences of every length beside the ill-formed kinds: a stray continuation, overlong
    // forms, an encoded surrogate, a value past U+10FFFF, a lead byte without its continuations.
    const std::string pieces[]
        = {"a", "plain text ", "\xC3\xA9", "\xE4\xB8\x80", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF", "\x80", "\xC0\xAF",
            "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\xF0\x9F\x98", "\xFF"};
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round) {
        // The first kilobyte stays ASCII; then well-formed text with, in most rounds, one ill-formed piece
        // somewhere, and an ending that may be cut. Detection takes UTF-8 only when no piece is ill-formed.
        std::string bytes(1024, 'x');
        const std::size_t wellFormed = 6;
        const std::size_t size = 1024 + random() % 200000;
        const std::size_t badAt = round % 4 == 0 ? std::string::npos : 1024 + random() % (size - 1024);
        while (bytes.size() < size) {
            const bool bad = bytes.size() >= badAt && bytes.size() < badAt + 8;
            bytes += pieces[bad ? wellFormed + random() % (std::size(pieces) - wellFormed) : random() % wellFormed];
        }
        if (round % 3 == 0)
            bytes += "\xF0\x9F";
        fw::TTextDecoder once(fw::CP_UTF8);
        std::u16string expected;
        once.Decode(bytes, expected);
        once.Finish(expected);
        std::u16string detected = expected;
        if (fw::ValidUtf8PrefixLength(bytes) != bytes.size()) {
            fw::TTextDecoder ansi(fw::CP_ACP);
            detected.clear();
            ansi.Decode(bytes, detected);
            ansi.Finish(detected);
        }
        EXPECT_EQ(ReadThroughRefills(bytes, nullptr), detected) << "detected, round " << round;
        EXPECT_EQ(ReadThroughRefills(bytes, std::make_unique<fw::TTextDecoder>(fw::CP_UTF8)), expected)
            << "declared, round " << round;
    }
    // A declared encoding reads a signature as the decoder does, and a page may end in a cut sequence.
    for (const std::string bytes : {"\xEF\xBB\xBF<p>a", "<p>\xC3", "<p>\xF0\x9F\x98"}) {
        fw::TTextDecoder once(fw::CP_UTF8);
        std::u16string expected;
        once.Decode(bytes, expected);
        once.Finish(expected);
        EXPECT_EQ(ReadThroughRefills(bytes, std::make_unique<fw::TTextDecoder>(fw::CP_UTF8)), expected);
    }
}

TEST(HtmlReaderEncoding, UndeclaredPageIsUtf8OnlyWhenAllOfItIs)
{
    // A page whose "caf" and accent come after `blanks` blanks in a comment of its head.
    auto page = [](std::size_t blanks, const std::string& accent) {
        return "<html><head><!--" + std::string(blanks, ' ') + "--></head><body><p>caf" + accent + "</p></body></html>";
    };
    const std::string prefix = "<html><head><!--";
    const std::string expected = "<html><head></head><body><p>[" + Utf8(u"caf\u00E9") + "]</p></body></html>";
    Recorder r;
    EXPECT_EQ(r.Read("<p>caf\xE9</p>"), "<html><body><p>[" + Utf8(u"caf\u00E9") + "]</p></body></html>");
    // Far past the first refill, and past the largest one, in the ANSI page and in UTF-8; and a sequence
    // cut at either refill's end.
    for (std::size_t blanks : {std::size_t{2000}, std::size_t{70000}}) {
        EXPECT_EQ(r.Read(page(blanks, "\xE9")), expected) << blanks;
        EXPECT_EQ(r.Read(page(blanks, "\xC3\xA9")), expected) << blanks;
    }
    for (std::size_t cut : {std::size_t{1024}, std::size_t{1024 + 64 * 1024}}) {
        const std::size_t blanks = cut - 1 - prefix.size() - std::string("--></head><body><p>caf").size();
        EXPECT_EQ(r.Read(page(blanks, "\xC3\xA9")), expected) << cut;
    }
    // A declaration still decides over the guess.
    EXPECT_NE(
        r.Read("<meta charset=utf-8>" + page(2000, "\xC3\xA9\xE9")).find(Utf8(u"caf\u00E9\uFFFD")), std::string::npos);
}

// The commonest names are counted apart from the others; both answer alike as elements open and close.
TEST(HtmlReaderContext, OpenElementsAnswerForTheNamesTheyHold)
{
    TQXTagInfoStack stack;
    for (fw::UnicodeView name : {u"html", u"strong", u"p", u"strong", u"dl", u"P"})
        stack.Push(fw::Make<TQXTagInfo>(name));
    stack.DeleteItem(1);
    EXPECT_TRUE(stack.Contains(u"strong"));
    EXPECT_EQ(stack.Pop(), u"P");
    EXPECT_FALSE(stack.Contains(u"P"));
    EXPECT_TRUE(stack.Contains(u"p"));
    EXPECT_EQ(stack.IndexOfLastTagWithName(u"strong", false), 2);
    stack.Pop();
    stack.Pop();
    EXPECT_FALSE(stack.Contains(u"strong"));
    EXPECT_FALSE(stack.Contains(u"dl"));
    EXPECT_TRUE(stack.Contains(u"html"));
    stack.Clear();
    EXPECT_FALSE(stack.Contains(u"html"));
    EXPECT_FALSE(stack.Contains(u"p"));
}

TEST(HtmlReaderProgress, OnlyForInputsOverTwentyKilobytes)
{
    for (std::size_t size : {std::size_t(20480), std::size_t(20481)}) {
        // Progress is counted in characters read one by one, so the page is made of many small tags.
        std::string html;
        while (html.size() + 8 <= size)
            html += "<p>a</p>";
        html.append(size - html.size(), ' ');
        ASSERT_EQ(html.size(), size);
        Recorder r;
        std::string stages;
        int last = -1;
        bool rising = true;
        r.Reader->OnProgress = [&](TQXHTMLReader*, TQXHTMLProgressStage stage, std::uint8_t percent) {
            if (stage == qxhtmlprRunning) {
                rising = rising && percent > last;
                last = percent;
                if (stages.empty() || stages.back() != 'R')
                    stages += 'R';
            } else
                stages += stage == qxhtmlprStarting ? 'S' : 'E';
        };
        r.Read(html);
        EXPECT_EQ(stages, size == 20480 ? "" : "SRE");
        EXPECT_TRUE(rising);
    }
}

// Style sheets that pages name

struct TempDir {
    std::filesystem::path Path;
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "htmlreadXXXXXX").string();
        Path = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(Path); }
    void Write(const char* name, const std::string& content) const { std::ofstream(Path / name) << content; }
    TQXUnicodeString Base() const { return fw::Utf8ToUnicode(Path.string() + "/"); }
};

int AuthorRules(TQXHTMLReader& reader)
{
    int n = 0;
    for (int i = 0; i < reader.Styles().Count(); ++i)
        n += reader.Styles()[i]->Priority() == 1;
    return n;
}

TEST(HtmlReaderSheets, ImportsLoadOnceAndOnlyRegularFiles)
{
    TempDir dir;
    dir.Write("self.css", "@import \"self.css\";\np { color: red }");
    dir.Write("a.css", "@import url(b.css);\np { color: red }");
    dir.Write("b.css", "@import url(a.css);\ndiv { color: blue }");
    std::filesystem::create_directory(dir.Path / "sub");
    dir.Write("sub/c.css", "p { color: red }");
    mkfifo((dir.Path / "fifo.css").c_str(), 0600);
    // The same rule with zeros after it, below the bound and (sparse, so no disk) above it.
    for (const char* name : {"padded.css", "huge.css"}) {
        dir.Write(name, "p { color: red }");
        std::filesystem::resize_file(dir.Path / name, name[0] == 'h' ? QXMaxExternalCSSSize + 1 : 1000);
    }

    Recorder r;
    std::vector<std::string> asked;
    r.Reader->OnImportFile = [&](TQXHTMLReader*, const TQXUnicodeString& location, fw::Owned<fw::TStream>&) {
        asked.push_back(fw::UnicodeToUtf8(location));
    };
    struct Case {
        const char* Href;
        int Rules;
        std::size_t Asked;
    };
    const Case cases[] = {
        {"self.css", 1, 1},
        {"\"><base href=\"sub/\"><link rel=stylesheet href=\"c.css", 1, 1},
        {"a.css", 2, 2},
        {"/dev/zero", 0, 1},
        {"fifo.css", 0, 1},
        {"padded.css", 1, 1},
        {"huge.css", 0, 1},
        {"missing.css", 0, 1},
    };
    for (const Case& c : cases) {
        asked.clear();
        const std::string html = std::string("<link rel=stylesheet href=\"") + c.Href + "\"><p>x</p>";
        fw::TByteViewStream stream(html);
        ASSERT_TRUE(r.Reader->LoadFromStream(stream, dir.Base(), false, 0));
        EXPECT_EQ(AuthorRules(*r.Reader), c.Rules) << c.Href;
        EXPECT_EQ(asked.size(), c.Asked) << c.Href;
    }
}

TEST(HtmlReaderSheets, ImportHookSuppliesSheetsAndMediaDecide)
{
    Recorder r;
    r.Reader->OnImportFile = [&](TQXHTMLReader*, const TQXUnicodeString&, fw::Owned<fw::TStream>& content) {
        auto stream = fw::Make<fw::TMemoryStream>();
        stream->WriteBytes("@charset \"koi8-r\";\np { color: red }");
        stream->SetPosition(0);
        content = std::move(stream);
    };
    struct Case {
        const char* Media;
        int Rules;
    };
    const Case cases[] = {
        {"", 1},
        {" media=\"screen\"", 1},
        {" media=\"print, all\"", 1},
        {" media=\"print\"", 0},
        {" media=\"only screen\"", 0},
        {" media=\"not print\"", 1},
        {" media=\"screen and (max-width: 600px)\"", 1},
    };
    for (const Case& c : cases) {
        const std::string html = std::string("<link rel=stylesheet href=s.css") + c.Media + "><p>x</p>";
        fw::TByteViewStream stream(html);
        ASSERT_TRUE(r.Reader->LoadFromStream(stream, u"/tmp/", false, 0));
        EXPECT_EQ(AuthorRules(*r.Reader), c.Rules) << c.Media;
    }
}

TEST(HtmlReaderStyles, CascadeOrderAndLateSheets)
{
    Recorder r;
    // A sheet styles only what follows it; inline styles beat normal rules, important rules beat inline ones.
    EXPECT_EQ(r.Read("<p>a</p><style>p { font-weight: bold }</style><p>b</p>"),
        "<html><body><p>[a]</p><p>[*b]</p></body></html>");
    EXPECT_EQ(r.Read("<style>p { font-weight: bold }</style><p style=\"font-weight: normal\">a</p>"),
        "<html><head></head><body><p>[a]</p></body></html>");
    EXPECT_EQ(r.Read("<style>p { font-weight: bold !important }</style><p style=\"font-weight: normal\">a</p>"),
        "<html><head></head><body><p>[*a]</p></body></html>");
    EXPECT_EQ(r.Read("<b style=\"font-weight: normal !important\">a</b>"), "<html><body><b>[a]</body></html>");
}

} // namespace
} // namespace folian

namespace folian {
namespace {

/// The text colour and font size (points) of each delivered text, by its text.
struct StyleProbe {
    Recorder R;
    std::map<std::string, std::pair<fw::TAlphaColor, double>> Seen;
    StyleProbe()
    {
        R.Reader->OnText = [this](TQXHTMLReader* reader, const TQXUnicodeString& text) {
            Seen[fw::UnicodeToUtf8(text)] = {reader->CurrentStyle()->Color, reader->CurrentStyle()->GetFontSize(12)};
        };
    }
};

TEST(HtmlReaderStyles, QuirksModeResetsTablesToTheBody)
{
    const std::string page = "<body style=\"color: red\"><div style=\"color: blue; font-size: 24pt\">d"
                             "<table><tr><td>t</td></tr></table></div></body>";
    StyleProbe quirks;
    quirks.R.Read(page);
    EXPECT_EQ(quirks.Seen["t"].first, 0xFFFF0000u);
    EXPECT_EQ(quirks.Seen["d"].second, 24);
    EXPECT_NE(quirks.Seen["t"].second, 24);

    StyleProbe standard;
    standard.R.Read("<!DOCTYPE html>" + page);
    EXPECT_EQ(standard.Seen["t"].first, 0xFF0000FFu);
    EXPECT_EQ(standard.Seen["t"].second, 24);
}

TEST(HtmlReaderStyles, ColumnStylesReachTheirCells)
{
    StyleProbe probe;
    fw::TAlphaColor background[3] = {};
    probe.R.Reader->OnText = [&](TQXHTMLReader* reader, const TQXUnicodeString& text) {
        const int cell = text[0] - u'a';
        if (cell >= 0 && cell < 3)
            background[cell] = reader->CurrentStyle()->GetActualNonMainColor(qxhtmlceBackground);
    };
    int column = 0;
    probe.R.Reader->OnBeforeHandlingTableCell = [&](TQXHTMLReader*, TQXTagInfo* table, TQXTagInfo*) {
        static_cast<TQXTableTagParserData*>(table->Data())->Column = column++;
    };
    probe.R.Read("<!DOCTYPE html><table><colgroup><col style=\"background-color: red\">"
                 "<col span=2 style=\"background-color: blue\"></colgroup>"
                 "<tbody><tr><td>a</td><td>b</td><td>c</td></tr></tbody></table>");
    EXPECT_EQ(background[0], 0xFFFF0000u);
    EXPECT_EQ(background[1], 0xFF0000FFu);
    EXPECT_EQ(background[2], 0xFF0000FFu);
}

} // namespace
} // namespace folian

namespace folian {
namespace {

TEST(HtmlReader, SvgKeepsItsMarkupAndAttributeNames)
{
    Recorder r;
    std::string svg;
    std::string names;
    r.Reader->OnSVG = [&](TQXHTMLReader*, const TQXUnicodeString& text) { svg += fw::UnicodeToUtf8(text); };
    r.Reader->RegisterTagHandler(
        u"svg",
        [&](TQXHTMLReader*, TQXTagInfo* tag) {
            for (int i = 0; i < tag->Attributes().Count(); ++i)
                names += fw::UnicodeToUtf8(tag->AttributeNameAsWritten(i)) + ";";
        },
        nullptr);
    r.Read("<p><svg viewBox=\"0 0 10 20\" width=\"40\"><svg><!-- </svg> --><g/></svg>  <b>&amp;</b></svg>x</p>");
    EXPECT_EQ(names, "viewBox;width;");
    EXPECT_EQ(svg, "<svg><!-- </svg> --><g/></svg>  <b>&amp;</b>");
}

} // namespace
} // namespace folian

namespace folian {
namespace {

// Pages stitched from pieces that trouble the reader: each loads or fails with the suite's error, and a
// q element closed while the body is being implied does not close itself again for ever.
TEST(HtmlReader, MalformedPagesLoadOrFailCleanly)
{
    Recorder q;
    EXPECT_NE(q.Read("<head><q>x</q>").find("x"), std::string::npos);

    const char* pieces[] = {"<p>", "</p>", "<b>", "</b>", "<i>", "<table>", "<tr>", "<td>", "</td>", "</table>", "<q>",
        "</q>", "<svg>", "</svg>", "<!--", "-->", "<style>p{color:red}</style>", "<meta charset=windows-1251>",
        "<?xml version='1.0'?>", "<!DOCTYPE html>", "<br>", "<col span=3>", "<colgroup>", "text ", "&amp;", "&#x1F600;",
        "\xC3\xA9", "\xE4\xB8\xAD", "\xFF", "<a href='x>y'>", "</a>", "<ul><li>", "<font size=+2>", "<", ">", "\"", "'",
        "<script>", "</script>", "<title>", "</title>", "<head>", "<body>", "</html>",
        "<link rel=stylesheet href=/dev/zero>"};
    std::mt19937 random(7);
    for (int page = 0; page < 1000; ++page) {
        std::string html;
        for (auto n = random() % 300; n > 0; --n)
            html += pieces[random() % std::size(pieces)];
        auto reader = fw::Make<TQXHTMLReader>();
        fw::TByteViewStream stream(html);
        try {
            EXPECT_TRUE(reader->LoadFromStream(stream, u"", page % 2 == 0, 0));
        } catch (const EFolianError&) {
        }
    }
}

} // namespace
} // namespace folian
