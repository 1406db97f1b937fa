// Fields, hyperlinks and notes as the DOCX reader reports them.

#include "DocxRecorder.h"

#include <gtest/gtest.h>

namespace folian::test {
namespace {

// Feeds small pieces of document markup to the DOCX reader and compares the events it reports, in
// order, with an expected string. A DocxRecorder reads the body, answers when the reader offers it
// a field, and joins the events with spaces. The field cases run through one table; links by
// relationship and notes have tests of their own, since they need further parts beside the body.
// In the expected strings, P: is text that opens a paragraph and C: is text that continues one.
struct FieldCase {
    const char* Body;
    // The recorder's reply to an offered field: read the result as ordinary text, skip it, or
    // gather it and hand it over with a second offer.
    TQXRTFFieldResultMode Answer;
    // An offer reads field:code|result|flag. The flag is 1 before the result has been read and 0
    // at the field's end, when a gathered result comes with it.
    const char* Events;
};

// Trace of the nested case: X is offered as field:X||1, its result gathers a, b and a tab while
// the inner Y makes no offer, and the end of X gives field:X|ab\t|0. The c after it is P:c, not
// C:c, because the gathered text was never reported as text of the paragraph. Page numbers and SEQ
// fields are not offered: they arrive as pagenum and seq events, whatever the answer is.
constexpr FieldCase fieldCases[] = {
    // A page number takes its field; the result is skipped.
    {R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText> PAGE </w:instrText></w:r>)"
     R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>1</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/>)"
     R"(</w:r><w:r><w:t>x</w:t></w:r></w:p>)",
        rtf_frm_Insert, "pagenum C:x"},
    // Marks, instruction and result in one run, and text after the field in the same run.
    {R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/><w:instrText>PAGE</w:instrText>)"
     R"(<w:fldChar w:fldCharType="separate"/><w:t>1</w:t><w:fldChar w:fldCharType="end"/><w:t>x</w:t></w:r></w:p>)",
        rtf_frm_Insert, "pagenum C:x"},
    {R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/><w:instrText>X</w:instrText><w:fldChar w:fldCharType="separate"/>)"
     R"(<w:t>r</w:t><w:fldChar w:fldCharType="end"/></w:r></w:p>)",
        rtf_frm_Insert, "field:X||1 P:r"},
    {R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/><w:instrText>X</w:instrText><w:fldChar w:fldCharType="separate"/>)"
     R"(<w:t>r</w:t><w:fldChar w:fldCharType="end"/></w:r></w:p>)",
        rtf_frm_Skip, "field:X||1"},
    // A field nested in a collected result does not end the collection.
    {R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/><w:instrText>X</w:instrText><w:fldChar w:fldCharType="separate"/>)"
     R"(<w:t>a</w:t><w:fldChar w:fldCharType="begin"/><w:instrText>Y</w:instrText><w:fldChar w:fldCharType="end"/>)"
     R"(<w:t>b</w:t><w:tab/></w:r><w:r><w:fldChar w:fldCharType="end"/><w:t>c</w:t></w:r></w:p>)",
        rtf_frm_CollectText, "field:X||1 field:X|ab\t|0 P:c"},
    // Without a result the field is offered at its end.
    {R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/><w:instrText>X</w:instrText><w:fldChar w:fldCharType="end"/>)"
     R"(</w:r></w:p>)",
        rtf_frm_CollectText, "field:X||1 field:X||0"},
    {R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/><w:instrText>X</w:instrText><w:fldChar w:fldCharType="separate"/>)"
     R"(<w:ruby><w:rt><w:r><w:t>か</w:t></w:r></w:rt><w:rubyBase><w:r><w:t>下</w:t></w:r></w:rubyBase></w:ruby>)"
     R"(<w:fldChar w:fldCharType="end"/></w:r></w:p>)",
        rtf_frm_CollectText, "field:X||1 field:X|下(か)|0"},
    // A stray end closes nothing; the rest is read.
    {R"(<w:p><w:r><w:fldChar w:fldCharType="end"/><w:t>a</w:t></w:r></w:p><w:p><w:r><w:t>b</w:t></w:r></w:p>)",
        rtf_frm_Insert, "P:a P:b"},
    {R"(<w:p><w:fldSimple w:instr="SEQ Figure"><w:r><w:t>1</w:t></w:r></w:fldSimple></w:p>)", rtf_frm_Insert,
        "seq:Figure"},
    {R"(<w:p><w:hyperlink w:anchor="top"><w:r><w:t>a</w:t></w:r></w:hyperlink><w:r><w:t>b</w:t></w:r></w:p>)",
        rtf_frm_Insert, R"(P:a[HYPERLINK \l "top"] C:b)"},
    // Quotes and backslashes of the values are escaped, so that no value is cut or adds a switch.
    {R"(<w:p><w:hyperlink w:anchor="a&quot; \o x" w:tooltip="t\"><w:r><w:t>a</w:t></w:r></w:hyperlink></w:p>)",
        rtf_frm_Insert, R"(P:a[HYPERLINK \l "a\" \\o x" \o "t\\"])"},
    // A link's code may come in pieces, in any case, after blanks; fields nested in its result stay inside it.
    {R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/><w:instrText> hyper</w:instrText></w:r><w:r>)"
     R"(<w:instrText>link "h"</w:instrText><w:fldChar w:fldCharType="separate"/></w:r><w:r>)"
     R"(<w:fldChar w:fldCharType="begin"/><w:instrText>MERGEFIELD m</w:instrText><w:fldChar w:fldCharType="separate"/>)"
     R"(<w:t>b</w:t><w:fldChar w:fldCharType="end"/><w:t>c</w:t><w:fldChar w:fldCharType="end"/><w:t>d</w:t></w:r></w:p>)",
        rtf_frm_Insert, R"(field:hyperlink "h"||1 field:MERGEFIELD m||1 P:b[hyperlink "h"] C:c[hyperlink "h"] C:d)"},
};

TEST(DocxFields, FollowTheFieldStack)
{
    for (const FieldCase& c : fieldCases) {
        // A new recorder for each case keeps the events of one body out of the next comparison.
        DocxRecorder recorder;
        // The answer has to be in place before ReadBody, because fields are offered while the body
        // is being read.
        recorder.FieldAnswer = c.Answer;
        // A failed read ends the whole test here, while a wrong event string below is reported and
        // the next case still runs.
        ASSERT_EQ(recorder.ReadBody(c.Body), qxdocxreOK) << c.Body;
        EXPECT_EQ(recorder.Joined(), c.Events) << c.Body;
    }
}

// The link's r:id is looked up in the relationships of the document part. Its target becomes the
// quoted address of the HYPERLINK code, and the anchor is added behind it as the \l switch, so
// both survive when a link has both.
TEST(DocxFields, HyperlinkTargetComesFromTheRelationship)
{
    const std::string rels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                             R"(<Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
                             R"(relationships/hyperlink" Target="http://x.org/a" TargetMode="External"/>)"
                             R"(</Relationships>)";
    DocxRecorder recorder;
    recorder.ReadBody(R"(<w:p><w:hyperlink r:id="rId5" w:anchor="m"><w:r><w:t>a</w:t></w:r></w:hyperlink></w:p>)",
        {{"word/_rels/document.xml.rels", rels}});
    EXPECT_EQ(recorder.Joined(), R"(P:a[HYPERLINK "http://x.org/a" \l "m"])");
}

// Puts notes under the root that the footnotes part must have, with the namespace declarations
// that the prefixes in the markup need.
std::string Footnotes(const std::string& notes)
{
    return std::string("<w:footnotes ") + DocxNamespaces + ">" + notes + "</w:footnotes>";
}

// With customMarkFollows the next text element is the mark, so the star is reported as mark:* and
// not as text, while b after it is text again. In the note events 0 is a mark, 1 opens the note's
// body and 3 closes it. The second note:0 comes from the footnoteRef inside the note; as it
// already stands in the paragraph, the text after it is C:n and not P:n.
TEST(DocxNotes, CustomMarkAndBody)
{
    DocxRecorder recorder;
    recorder.ReadBody(R"(<w:p><w:r><w:t>a</w:t><w:footnoteReference w:customMarkFollows="1" w:id="2"/><w:t>*</w:t>)"
                      R"(<w:t>b</w:t></w:r></w:p>)",
        {{"word/footnotes.xml",
            Footnotes(R"(<w:footnote w:id="2"><w:p><w:r><w:footnoteRef/><w:t>n</w:t></w:r></w:p></w:footnote>)")}});
    EXPECT_EQ(recorder.Joined(), "P:a mark:* note:0 note:1 note:0 C:n note:3 C:b");
}

TEST(DocxNotes, TheNotesPartMustHaveItsRootAndTheFirstNoteOfAnIdIsRead)
{
    const std::string body = R"(<w:p><w:r><w:t>a</w:t><w:footnoteReference w:id="2"/><w:t>b</w:t></w:r></w:p>)";
    const std::string notes = R"(<w:footnote w:id="2"><w:p><w:r><w:t>first</w:t></w:r></w:p></w:footnote>)"
                              R"(<w:footnote w:id="2"><w:p><w:r><w:t>second</w:t></w:r></w:p></w:footnote>)";
    // Two notes share the id 2. The reference takes the first, and the second leaves no event at
    // all.
    DocxRecorder twice;
    twice.ReadBody(body, {{"word/footnotes.xml", Footnotes(notes)}});
    EXPECT_EQ(twice.Joined(), "P:a note:0 note:1 P:first note:3 C:b");

    // The same notes in the same part, but under the root of endnotes: none of them is found, so
    // nothing stands between note:1 and note:3.
    DocxRecorder wrongRoot;
    wrongRoot.ReadBody(
        body, {{"word/footnotes.xml", std::string("<w:endnotes ") + DocxNamespaces + ">" + notes + "</w:endnotes>"}});
    // The reference still makes an empty note.
    EXPECT_EQ(wrongRoot.Joined(), "P:a note:0 note:1 note:3 C:b");
}

// The document part has no relationships here, so rId1 can only be found through those that belong
// to the footnotes part. After the note the reader has to return to the half-read cell: table:5
// follows the text of each cell, and b still lands in the second one.
TEST(DocxNotes, NoteInACellTakesItsOwnLinksAndTheCellGoesOn)
{
    const std::string rels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                             R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
                             R"(relationships/hyperlink" Target="http://note.org/" TargetMode="External"/>)"
                             R"(</Relationships>)";
    DocxRecorder recorder;
    // Stays empty if no row end is reported, which then fails the comparison with 2.
    std::string cells;
    // The row's properties are read inside the callback, while that row is still the current one.
    // A count of 2 shows that reading a note in the middle of the first cell did not disturb the
    // row's cells.
    recorder.AtTable = [&](TQXRTFTableEventKind kind) {
        if (kind == qxf_tbl_RowEnd)
            cells = std::to_string(recorder.Reader->CurRowProps()->CellProps().Count());
    };
    recorder.ReadBody(R"(<w:tbl><w:tblGrid><w:gridCol w:w="1000"/><w:gridCol w:w="1000"/></w:tblGrid><w:tr><w:tc>)"
                      R"(<w:p><w:r><w:t>a</w:t><w:footnoteReference w:id="1"/></w:r></w:p></w:tc><w:tc><w:p><w:r>)"
                      R"(<w:t>b</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)",
        {{"word/footnotes.xml",
             Footnotes(R"(<w:footnote w:id="1"><w:p><w:hyperlink r:id="rId1"><w:r><w:t>n</w:t>)"
                       R"(</w:r></w:hyperlink></w:p></w:footnote>)")},
            {"word/_rels/footnotes.xml.rels", rels}});
    EXPECT_EQ(recorder.Joined(),
        R"(table:0 P:a note:0 note:1 P:n[HYPERLINK "http://note.org/"] note:3 table:5 P:b table:5 table:4 table:1)");
    EXPECT_EQ(cells, "2");
}

// An endnote gives one event more than a footnote, note:2 between note:1 and its text. Of the two
// closing note:3 events, the first ends the empty note made by the inner reference and the second
// ends the note being read.
TEST(DocxNotes, EndnoteOrderAndSelfReference)
{
    const std::string endnotes = std::string("<w:endnotes ") + DocxNamespaces
        + R"(><w:endnote w:id="1"><w:p><w:r><w:t>e</w:t><w:endnoteReference w:id="1"/></w:r></w:p></w:endnote>)"
          R"(</w:endnotes>)";
    DocxRecorder recorder;
    ASSERT_EQ(
        recorder.ReadBody(R"(<w:p><w:r><w:endnoteReference w:id="1"/></w:r></w:p>)", {{"word/endnotes.xml", endnotes}}),
        qxdocxreOK);
    // The note's reference to itself gives its marks but is not read again.
    EXPECT_EQ(recorder.Joined(), "note:0 note:1 note:2 P:e note:0 note:1 note:2 note:3 note:3");
}

TEST(DocxNotes, NotesThatReferToEachOtherAreReadABoundedNumberOfTimes)
{
    // Each note refers twice to the next: read for every path, the last would be read 2^15 times.
    std::string notes;
    // Notes 1 to 15 each refer twice to the next one. Note 16 is added after the loop without
    // references, so the chain ends there and its z shows how often the end was reached.
    for (int k = 1; k < 16; ++k)
        notes += "<w:footnote w:id=\"" + std::to_string(k) + "\"><w:p><w:r><w:footnoteReference w:id=\""
            + std::to_string(k + 1) + "\"/><w:footnoteReference w:id=\"" + std::to_string(k + 1)
            + "\"/></w:r></w:p></w:footnote>";
    notes += R"(<w:footnote w:id="16"><w:p><w:r><w:t>z</w:t></w:r></w:p></w:footnote>)";
    DocxRecorder recorder;
    ASSERT_EQ(recorder.ReadBody(R"(<w:p><w:r><w:footnoteReference w:id="1"/></w:r></w:p>)",
                  {{"word/footnotes.xml", Footnotes(notes)}}),
        qxdocxreOK);
    const std::string events = recorder.Joined();
    std::size_t texts = 0;
    // Searching for :z finds the text whether it is reported as P:z or as C:z, and no other event
    // in this test contains a z.
    for (std::size_t at = events.find(":z"); at != std::string::npos; at = events.find(":z", at + 1))
        ++texts;
    // The exact number pins the reader's limit, so a change to how often notes are read again also
    // changes this value.
    EXPECT_EQ(texts, 4U);
}

} // namespace
} // namespace folian::test
