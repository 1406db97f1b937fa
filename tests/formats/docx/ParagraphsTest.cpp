// Paragraphs and runs: what a body reports, in order, and the formatting in force while it does.

#include "DocxRecorder.h"

#include <gtest/gtest.h>

namespace folian::test {
namespace {

// A fragment of body markup and the events it must give, joined by spaces into one string. Both
// are literals, which lets the table be constexpr.
struct BodyCase {
    const char* Body;
    const char* Events;
};

// "P:" is text that opens a paragraph, "C:" text that continues it, and "L:" text after a line
// break, so a, break, b gives "P:a L:b". A leading break first opens the paragraph with empty
// text. A column break leaves no event. In a symbol, F041 loses its F000 offset and becomes 41
// hex, the letter A, while 2022 stays as it is. The w15 choice is passed over for its fallback.
constexpr BodyCase paragraphCases[] = {
    {R"(<w:p><w:pPr/></w:p>)", "P:"},
    {R"(<w:p><w:bookmarkStart w:id="0" w:name="here"/></w:p>)", "bm:here P:"},
    {R"(<w:p><w:r><w:br/><w:t>a</w:t></w:r></w:p>)", "P: L:a"},
    {R"(<w:p><w:r><w:t>a</w:t><w:br/><w:t>b</w:t></w:r></w:p>)", "P:a L:b"},
    {R"(<w:p><w:r><w:t></w:t><w:t>a</w:t><w:t></w:t></w:r></w:p>)", "P: C:a"},
    {R"(<w:p><w:r><w:t>a</w:t><w:br w:type="page"/><w:t>b</w:t></w:r></w:p>)", "P:a page C:b"},
    // A paragraph of only a page break is the break; one whose runs give nothing is still a paragraph.
    {R"(<w:p><w:r><w:br w:type="page"/></w:r></w:p><w:p><w:r><w:rPr><w:b/></w:rPr></w:r></w:p>)", "page P:"},
    // An empty hyperlink or field between runs does not split the paragraph.
    {R"(<w:p><w:r><w:t>a</w:t></w:r><w:hyperlink w:anchor="x"/><w:fldSimple w:instr="X"/><w:r><w:t>b</w:t></w:r></w:p>)",
        "P:a field:X||1 C:b"},
    // Wrapped runs are read, deleted and moved-out ones are not.
    {R"(<w:p><w:sdt><w:sdtContent><w:r><w:t>a</w:t></w:r></w:sdtContent></w:sdt><w:ins><w:r><w:t>b</w:t></w:r></w:ins>)"
     R"(<w:del><w:r><w:delText>x</w:delText></w:r></w:del><w:smartTag><w:r><w:t>c</w:t></w:r></w:smartTag>)"
     R"(<w:moveFrom><w:r><w:t>y</w:t></w:r></w:moveFrom><w:moveTo><w:r><w:t>d</w:t></w:r></w:moveTo>)"
     R"(<w:customXml><w:r><w:t>e</w:t></w:r></w:customXml></w:p>)",
        "P:a C:b C:c C:d C:e"},
    // Characters that the writer gives as elements of their own.
    {R"(<w:p><w:r><w:t>a</w:t><w:br w:type="textWrapping"/><w:t>b</w:t><w:cr/><w:t>c</w:t><w:noBreakHyphen/>)"
     R"(<w:softHyphen/><w:tab/><w:sym w:font="Wingdings" w:char="F041"/><w:sym w:char="2022"/></w:r></w:p>)",
        "P:a L:b L:c C:\u2011 C:\u00AD C:\t C:A C:\u2022"},
    {R"(<w:p><w:r><mc:AlternateContent><mc:Choice Requires="w15"><w:t>new</w:t></mc:Choice>)"
     R"(<mc:Fallback><w:t>old</w:t></mc:Fallback></mc:AlternateContent></w:r></w:p>)",
        "P:old"},
    {R"(<w:p><w:r><w:br w:type="column"/><w:t>a</w:t></w:r></w:p>)", "P:a"},
    // Ruby: the base is the text, its reading follows in parentheses; a ruby without a reading is its base.
    {R"(<w:p><w:r><w:ruby><w:rubyPr><w:hpsBaseText w:val="21"/></w:rubyPr><w:rt><w:r><w:rPr><w:sz w:val="10"/>)"
     R"(</w:rPr><w:t>とう</w:t></w:r><w:r><w:t>きょう</w:t></w:r></w:rt><w:rubyBase><w:r><w:t>東</w:t></w:r><w:r>)"
     R"(<w:t>京</w:t></w:r></w:rubyBase></w:ruby></w:r><w:r><w:ruby><w:rt/><w:rubyBase><w:r><w:t>都</w:t></w:r>)"
     R"(</w:rubyBase></w:ruby></w:r></w:p>)",
        "P:東 C:京 C:(とうきょう) C:都"},
};

TEST(DocxParagraphs, ReportsRunsInOrder)
{
    for (const BodyCase& c : paragraphCases) {
        DocxRecorder recorder;
        // A failed read ends the whole test, since its events would mean nothing. A mismatch in
        // the events is only recorded, and the next case still runs.
        ASSERT_EQ(recorder.ReadBody(c.Body), qxdocxreOK) << c.Body;
        EXPECT_EQ(recorder.Joined(), c.Events) << c.Body;
    }
}

// The font named by a symbol holds for that one character; the text after it in the same run must
// be back in the font of the run.
TEST(DocxParagraphs, SymbolTakesItsFont)
{
    DocxRecorder recorder;
    std::vector<std::string> fonts;
    // The properties are read inside the callback because they describe the text being reported at
    // that moment; after the read they would no longer tell the two pieces apart.
    recorder.AtText = [&] { fonts.push_back(fw::UnicodeToUtf8(recorder.Reader->CurCharProps()->FontNameDef)); };
    recorder.ReadBody(R"(<w:p><w:r><w:sym w:font="Symbol" w:char="F0B7"/><w:t>x</w:t></w:r></w:p>)");
    ASSERT_EQ(fonts.size(), 2U);
    EXPECT_EQ(fonts[0], "Symbol");
    // Only a difference is asked for, so the test does not depend on what the default font is.
    EXPECT_NE(fonts[1], "Symbol");
}

// The markup gives the reading (w:rt) before its base, but the base is reported first, so the
// reader has to hold the reading back. Both w:sz and the recorded size count half points: 40 is 20
// pt for the base and its reading, and 30 is 15 pt for the rest of the run.
TEST(DocxParagraphs, RubyBaseKeepsItsFormattingAndTheRunKeepsItsOwn)
{
    DocxRecorder recorder;
    std::vector<int> sizes;
    recorder.AtText = [&] { sizes.push_back(recorder.Reader->CurCharProps()->SizeDoubleNormal); };
    recorder.ReadBody(R"(<w:p><w:r><w:rPr><w:sz w:val="30"/></w:rPr><w:ruby><w:rt><w:r><w:t>a</w:t></w:r></w:rt>)"
                      R"(<w:rubyBase><w:r><w:rPr><w:sz w:val="40"/></w:rPr><w:t>B</w:t></w:r></w:rubyBase></w:ruby>)"
                      R"(<w:t>c</w:t></w:r></w:p>)");
    // The base, the reading in the base's formatting, then the rest of the run.
    EXPECT_EQ(sizes, (std::vector<int>{40, 40, 30}));
}

// The override wraps only the first run, so the mode has to be put back when the bdo element
// closes or the second run would inherit it.
TEST(DocxParagraphs, DirectionOverrideEndsWithItsRuns)
{
    DocxRecorder recorder;
    std::vector<TQXRTFBiDiMode> modes;
    recorder.AtText = [&] { modes.push_back(recorder.Reader->CurCharProps()->BiDiMode); };
    recorder.ReadBody(R"(<w:p><w:bdo w:val="rtl"><w:r><w:t>a</w:t></w:r></w:bdo><w:r><w:t>b</w:t></w:r></w:p>)");
    ASSERT_EQ(modes.size(), 2U);
    EXPECT_EQ(modes[0], rtf_bidi_RTL);
    EXPECT_NE(modes[1], rtf_bidi_RTL);
}

// Lengths are in twips, so 11906 by 16838 is A4. The landscape flag is set without swapping the
// two sides. What the markup omits falls back: the top margin is 1440, one inch, the page number
// format is decimal, and a titlePg with no value counts as on.
TEST(DocxParagraphs, SectionGivesPageAndNumbering)
{
    DocxRecorder recorder;
    recorder.ReadBody(R"(<w:p/><w:sectPr><w:pgSz w:w="11906" w:h="16838" w:orient="landscape"/>)"
                      R"(<w:pgMar w:left="1000" w:header="500"/><w:pgNumType w:start="3"/><w:titlePg/></w:sectPr>)");
    const TQXRTFDocProperties& doc = recorder.Reader->DocProps();
    EXPECT_EQ(doc.PaperWidthTw, 11906);
    EXPECT_EQ(doc.PaperHeightTw, 16838);
    EXPECT_TRUE(doc.Landscape);
    EXPECT_EQ(doc.LeftMarginTw, 1000);
    EXPECT_EQ(doc.TopMarginTw, 1440);
    EXPECT_EQ(doc.PageNumberStart, 3);
    const TQXRTFSectionProperties& section = *recorder.Reader->CurSectProps();
    EXPECT_EQ(section.HeaderYTw, 500);
    EXPECT_EQ(section.PageNumberType, rtf_pntDecimal);
    EXPECT_TRUE(section.HasTitlePage);
}

// The paragraph points to list 1, whose abstract definition 7 does not exist, and asks for level
// 12, though levels run only from 0 to 8. The text of both paragraphs must still arrive.
TEST(DocxParagraphs, MarkerOfAMissingListDoesNotEndTheRead)
{
    // The namespace declarations are spliced into the root tag, without which the w: prefix would
    // be unbound and the part not well-formed.
    const std::string numbering = std::string("<w:numbering ") + DocxNamespaces
        + R"(><w:num w:numId="1"><w:abstractNumId w:val="7"/></w:num></w:numbering>)";
    DocxRecorder recorder;
    ASSERT_EQ(recorder.ReadBody(R"(<w:p><w:pPr><w:numPr><w:ilvl w:val="12"/><w:numId w:val="1"/></w:numPr>)"
                                R"(<w:rPr><w:b/></w:rPr></w:pPr><w:r><w:t>a</w:t></w:r></w:p><w:p><w:r><w:t>b</w:t>)"
                                R"(</w:r></w:p>)",
                  {{"word/numbering.xml", numbering}}),
        qxdocxreOK);
    EXPECT_EQ(recorder.Joined(), "P:a P:b");
}

} // namespace
} // namespace folian::test
