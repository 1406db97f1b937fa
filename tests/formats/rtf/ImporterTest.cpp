// Reading RTF into documents: the importer's settings, its text and inline items, notes, headers and
// footers, and the styles it finds or adds.

#include "formats/rtf/fmxQXRTFImport.h"
#include "formats/rtf/fmxQXRTFWrite.h"

#include "document/fmxQXDocParams.h"
#include "document/fmxQXNote.h"
#include "framework/core/fwStream.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXDefReadProps.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.h"
#include "support/DocBuilder.h"
#include "tables/fmxQXTable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace folian {
namespace {

using testing::Describe;

// Couples a test document with reader properties built for it. Doc is declared first because Props
// is constructed from its raw pointer; members are destroyed in reverse order, so the document
// also outlives the properties.
struct Importer {
    fw::Owned<testing::TestDocument> Doc = testing::MakeTestDocument();
    fw::Owned<TQXRTFReaderProperties> Props = fw::Make<TQXRTFReaderProperties>(Doc.get());

    // Copies the RTF bytes into a memory stream and returns the reader's own success flag. Nothing
    // here clears the document, so a second call on the same Importer meets the items, styles and
    // settings that the first one left; several tests depend on that.
    bool Read(std::string_view rtf, bool insertMode = false)
    {
        fw::TMemoryStream stream;
        stream.WriteBuffer(rtf.data(), static_cast<std::int64_t>(rtf.size()));
        // Writing leaves the position at the end of the stream, so without this the reader would
        // start where there is nothing left to read.
        stream.SetPosition(0);
        return Props->ReadFromStream(stream, Doc.get(), insertMode, qxlfRTF);
    }
    std::vector<std::string> Items() { return Describe(*Doc); }
};

TEST(ImporterText, RunsParagraphsAndLinesBecomeItems)
{
    Importer imp;
    ASSERT_TRUE(imp.Read("{\\rtf1 ab{\\b cd}ef\\line gh\\par ij}"));
    const TFontInfos& styles = *imp.Doc->Style->TextStyles();
    // Style numbers are read back from the document instead of being written as constants, because
    // the reader decides whether a run takes an existing entry of the sheet or a new one.
    const int plain = imp.Doc->GetItem(0)->StyleNo;
    const int bold = imp.Doc->GetItem(1)->StyleNo;
    EXPECT_NE(plain, bold);
    EXPECT_TRUE(styles.Items(bold)->Style.Has(fw::fsBold));
    const std::string p = std::to_string(plain);
    const std::string b = std::to_string(bold);
    const std::string para = std::to_string(imp.Doc->GetItem(0)->ParaNo);
    const std::string text = " TQXTextItemInfo ";
    // Each entry opens with P for an item that starts a paragraph, L for one after a line break
    // and - for one that continues the line. The paragraph style number, class, text style number
    // and quoted text follow, and a checkpoint count closes the list.
    EXPECT_EQ(imp.Items(),
        (std::vector<std::string>{"P" + para + text + p + " \"ab\"", "-" + para + text + b + " \"cd\"",
            "-" + para + text + p + " \"ef\"", "L" + para + text + p + " \"gh\"", "P" + para + text + p + " \"ij\"",
            "checkpoints 0"}));
}

TEST(ImporterText, RunsOfOneStyleJoinAndStylesAreReused)
{
    Importer imp;
    ASSERT_TRUE(imp.Read("{\\rtf1 ab{\\i cd}{\\i ef}\\par{\\i gh}}"));
    // Two neighbouring italic groups give one item, because closing and reopening a group with
    // equal formatting does not end the run. The items are "ab", "cdef" and "gh".
    ASSERT_EQ(imp.Doc->GetItemCount(), 3);
    EXPECT_EQ(imp.Doc->GetItemText(1), u"cdef");
    EXPECT_EQ(imp.Doc->GetItem(1)->StyleNo, imp.Doc->GetItem(2)->StyleNo);
    // The count is taken after the first read has added the italic style, so the insertion that
    // follows must find that entry; a duplicate would raise the count.
    const int before = imp.Doc->Style->TextStyles()->Count();
    ASSERT_TRUE(imp.Read("{\\rtf1 {\\i more}}", true));
    EXPECT_EQ(imp.Doc->Style->TextStyles()->Count(), before);
}

TEST(ImporterText, TextIsDecodedInTheCodePageOfItsFontOrDocument)
{
    struct Case {
        std::string_view rtf;
        std::u16string_view text;
    };
    // The first two rows hold the same bytes, C0 and E1, and reach the same Cyrillic letters by
    // different routes: the document's code page and the font's charset. In the last row the three
    // bytes E3 81 82 form one UTF-8 character, 0x3000 + 0x40 + 0x02 = U+3042; read as double-byte
    // text they would split differently.
    constexpr Case cases[] = {
        {"{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}", u"\u0410\u0431"}, // no font table: the document's page
        {"{\\rtf1{\\fonttbl{\\f0\\fcharset204 Arial CYR;}}\\f0 \\'c0\\'e1}", u"\u0410\u0431"},
        {"{\\rtf1\\mac{\\fonttbl{\\f0\\fcharset78 Osaka;}}\\f0 \\'82\\'a8\\'93\\'c7}", u"\u304A\u8AAD"}, // Mac Japanese
        // The font's own page outweighs its charset: UTF-8, not Shift-JIS.
        {"{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset128\\cpg65001 Gothic;}}\\f0 \\'e3\\'81\\'82}", u"\u3042"},
    };
    for (const Case& c : cases) {
        // A new importer for each row keeps fonts and styles of one case from influencing the
        // next, and lets the text be looked up as item 0.
        Importer imp;
        ASSERT_TRUE(imp.Read(c.rtf)) << c.rtf;
        ASSERT_EQ(imp.Doc->GetItemCount(), 1) << c.rtf;
        EXPECT_EQ(imp.Doc->GetItemText(0), c.text) << c.rtf;
    }
}

TEST(ImporterStyles, ModesChooseTheStyle)
{
    {
        Importer imp;
        imp.Props->SetTextStyleMode(qxrsUseSpecified);
        imp.Props->SetParaStyleMode(qxrsUseSpecified);
        // The added style makes index 1 valid before it is chosen. The count is taken after this,
        // so it can grow only through the reader.
        imp.Doc->Style->TextStyles()->Add();
        imp.Props->SetTextStyleNo(1);
        const int texts = imp.Doc->Style->TextStyles()->Count();
        // Bold, size and centring in the RTF must all be ignored: the text takes style 1 as told,
        // and the second paragraph takes paragraph style 0, since no other number was set.
        ASSERT_TRUE(imp.Read("{\\rtf1 {\\b\\fs60 a}\\qc\\par b}"));
        EXPECT_EQ(imp.Doc->GetItem(0)->StyleNo, 1);
        EXPECT_EQ(imp.Doc->GetItem(1)->ParaNo, 0);
        EXPECT_EQ(imp.Doc->Style->TextStyles()->Count(), texts);
    }
    {
        // The closest style is taken and the sheet is left alone.
        Importer imp;
        imp.Props->SetTextStyleMode(qxrsUseClosest);
        imp.Props->SetParaStyleMode(qxrsUseClosest);
        TFontInfo* bold = imp.Doc->Style->TextStyles()->Add();
        bold->Style.Include(fw::fsBold);
        const int texts = imp.Doc->Style->TextStyles()->Count();
        const int paras = imp.Doc->Style->ParaStyles()->Count();
        ASSERT_TRUE(imp.Read("{\\rtf1 {\\b a}\\qc\\par b}"));
        // The bold style was added last, so its index is the count less one. It is the nearest
        // match for \b, while \qc has to settle for an existing paragraph style instead of adding
        // a centred one.
        EXPECT_EQ(imp.Doc->GetItem(0)->StyleNo, texts - 1);
        EXPECT_EQ(imp.Doc->Style->TextStyles()->Count(), texts);
        EXPECT_EQ(imp.Doc->Style->ParaStyles()->Count(), paras);
    }
    {
        Importer imp;
        // A negative style number is refused before it is stored, so the property still reads 0
        // after the exception.
        EXPECT_THROW(imp.Props->SetTextStyleNo(-1), fw::Exception);
        EXPECT_EQ(imp.Props->TextStyleNo(), 0);
    }
}

TEST(ImporterStyles, EqualStylesAreFoundAmongManyWhateverTheCaseOfTheFontName)
{
    // More than 256 entries are needed so that the lookup is tried on a large sheet, and so that
    // the colours below must use a second component to stay distinct.
    constexpr int Colours = 300;
    std::string colours;
    std::string body;
    for (int n = 1; n <= Colours; ++n) {
        // Red wraps at 256 and green counts the wraps, so no two colours are equal: entry 44 is
        // red 44, green 0, and entry 300 is red 44, green 1. The indent grows by 20 twips with
        // each entry, which makes the paragraph styles distinct as well.
        colours += "\\red" + std::to_string(n % 256) + "\\green" + std::to_string(n / 256) + "\\blue9;";
        body += "{\\cf" + std::to_string(n) + "\\li" + std::to_string(20 * n) + " x}\\par\\pard ";
    }
    // The colour table opens with an empty entry, the automatic colour, so \cf1 refers to the
    // first generated colour and \cfN to the Nth. The two fonts differ only in the case of their
    // names.
    const std::string head = "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 ARIAL;}}{\\colortbl;" + colours + "}\\f0 ";
    Importer imp;
    TQXStyle& style = *imp.Doc->Style;
    const int texts = style.TextStyles()->Count();
    const int paras = style.ParaStyles()->Count();
    ASSERT_TRUE(imp.Read(head + body + "{\\f1\\cf5\\li100 again}\\par\\pard {\\cf7\\li140 and}}"));
    // There is one item for each colour plus the two closing texts. "again" therefore sits at
    // index 300 and "and" at 301, while the text with colour N sits at N - 1.
    ASSERT_EQ(imp.Doc->GetItemCount(), Colours + 2);
    EXPECT_EQ(style.TextStyles()->Count(), texts + Colours);
    EXPECT_EQ(style.ParaStyles()->Count(), paras + Colours);
    // "again" uses \cf5 with \li100, and 100 is 20 * 5, so it must share both styles with the
    // fifth text, at index 4. It is set in ARIAL and that text in Arial, which shows that the font
    // name is compared without regard to case.
    EXPECT_EQ(imp.Doc->GetItem(Colours)->StyleNo, imp.Doc->GetItem(4)->StyleNo);
    EXPECT_EQ(imp.Doc->GetItem(Colours)->ParaNo, imp.Doc->GetItem(4)->ParaNo);
    EXPECT_EQ(imp.Doc->GetItem(Colours + 1)->StyleNo, imp.Doc->GetItem(6)->StyleNo);

    // A second read finds the styles that the first one added.
    ASSERT_TRUE(imp.Read(head + "{\\f1\\cf9\\li180 more}}"));
    // Colour 9 with an indent of 180 twips, 20 * 9, is the ninth pair of the first read, so
    // neither count may grow even though the font is again spelled in capitals.
    EXPECT_EQ(style.TextStyles()->Count(), texts + Colours);
    EXPECT_EQ(style.ParaStyles()->Count(), paras + Colours);
}

TEST(ImporterStyles, ParagraphPropertiesMakeParagraphStyles)
{
    Importer imp;
    // \pard clears the paragraph properties, so the second paragraph keeps no indent or spacing
    // from the first. The third sets the same three properties again and must come back to the
    // first one's style.
    ASSERT_TRUE(imp.Read("{\\rtf1 \\qc\\li720\\sb240 a\\par\\pard\\qj b\\par\\pard\\qc\\li720\\sb240 c}"));
    ASSERT_EQ(imp.Doc->GetItemCount(), 3);
    TQXStyle& style = *imp.Doc->Style;
    const TParaInfo& centred = *style.ParaStyles()->Items(imp.Doc->GetItem(0)->ParaNo);
    EXPECT_EQ(centred.Alignment, qxaCenter);
    // Expected lengths go through the sheet's own conversion, so the checks hold whatever unit the
    // style sheet measures in.
    EXPECT_EQ(centred.LeftIndent, style.TwipsToUnits(720));
    EXPECT_EQ(centred.SpaceBefore(), style.TwipsToUnits(240));
    EXPECT_EQ(style.ParaStyles()->Items(imp.Doc->GetItem(1)->ParaNo)->Alignment, qxaJustify);
    EXPECT_EQ(imp.Doc->GetItem(2)->ParaNo, imp.Doc->GetItem(0)->ParaNo);
}

TEST(ImporterItems, TabsBookmarksPageBreaksAndFields)
{
    Importer imp;
    imp.Doc->Style->SetSpacesInTab(0);
    // Four backslashes in the literal are two in the RTF, which stand for one escaped backslash.
    // The field code is thus SEQ Table \* ROMAN \r 3.
    ASSERT_TRUE(
        imp.Read("{\\rtf1 a\\tab b{\\*\\bkmkstart mark}{\\*\\bkmkend mark}c\\page d"
                 "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} {\\field{\\*\\fldinst SEQ Table \\\\* ROMAN \\\\r 3}"
                 "{\\fldrslt III}}}"));
    std::vector<std::string> kinds;
    for (int i = 0; i < imp.Doc->GetItemCount(); ++i)
        kinds.push_back(std::string(imp.Doc->GetItem(i)->ClassName()));
    // In order these are "a", the tab, "b", "c", "d", the page number, the space between the two
    // fields and the sequence. "b" and "c" have the same formatting but stay apart because the
    // bookmark falls between them. The results stored in the fields, 1 and III, do not show up as
    // text.
    EXPECT_EQ(kinds,
        (std::vector<std::string>{"TQXTextItemInfo", "TQXTabItemInfo", "TQXTextItemInfo", "TQXTextItemInfo",
            "TQXTextItemInfo", "TQXPageNumberItemInfo", "TQXTextItemInfo", "TQXSeqItemInfo"}));
    // A bookmark is no item of its own: it hangs as a checkpoint on the item that follows it, here
    // "c" at index 3. The end of the bookmark adds no second entry to the chain.
    ASSERT_NE(imp.Doc->GetItem(3)->Checkpoint, nullptr);
    EXPECT_EQ(imp.Doc->GetItem(3)->Checkpoint->Name, u"mark");
    EXPECT_EQ(testing::CheckpointChain(*imp.Doc), std::vector<std::string>{"mark@3"});
    // The page break is kept in the same way, as a flag on the item after it, so "d" carries it
    // and no separate break item exists.
    EXPECT_TRUE(imp.Doc->GetItem(4)->GetPageBreakBefore());
    auto* seq = dynamic_cast<TQXSeqItemInfo*>(imp.Doc->GetItem(7));
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(seq->SeqName, u"Table");
    // The \r 3 switch gives both the restart and its value, and ROMAN in capitals selects the
    // upper-case numerals.
    EXPECT_TRUE(seq->Reset);
    EXPECT_EQ(seq->StartFrom, 3);
    EXPECT_EQ(seq->GetNumberType(), qxseqUpperRoman);
}

TEST(ImporterItems, IgnoredKindsMakeNoItems)
{
    Importer imp;
    imp.Props->SetIgnoreFields(true);
    imp.Props->SetIgnoreSequences(true);
    imp.Props->SetIgnoreBookmarks(true);
    ASSERT_TRUE(imp.Read("{\\rtf1 a{\\*\\bkmkstart m}{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}"
                         "{\\field{\\*\\fldinst SEQ x}{\\fldrslt 2}}}"));
    // Text items have a style number of zero or more and other kinds a negative one. The check
    // therefore allows the fields' results to remain as plain text but no page number or sequence
    // item.
    for (int i = 0; i < imp.Doc->GetItemCount(); ++i)
        EXPECT_GE(imp.Doc->GetItem(i)->StyleNo, 0);
    EXPECT_EQ(imp.Doc->CPCount, 0);
}

TEST(ImporterItems, SequenceNamesOfNotesGetAPrefix)
{
    Importer imp;
    ASSERT_TRUE(imp.Read("{\\rtf1 {\\field{\\*\\fldinst SEQ @EndNote@}{\\fldrslt 1}}}"));
    auto* seq = dynamic_cast<TQXSeqItemInfo*>(imp.Doc->GetItem(0));
    ASSERT_NE(seq, nullptr);
    // Endnotes keep their own counter under the name "@endnote@". A user's sequence with that
    // name, in whatever case, gets an underscore in front so that the two cannot share a counter.
    EXPECT_EQ(seq->SeqName, u"_@EndNote@");
}

TEST(ImporterItems, HiddenTextIsSkippedUnlessAsked)
{
    Importer imp;
    ASSERT_TRUE(imp.Read("{\\rtf1 a{\\v b}c}"));
    // With the hidden run left out, "a" and "c" touch and have equal formatting, so they join into
    // one item. When hidden text is kept, the style of the middle item carries the hidden option
    // and separates three items.
    EXPECT_EQ(imp.Doc->GetItemText(0), u"ac");
    Importer kept;
    kept.Props->SetSkipHiddenText(false);
    ASSERT_TRUE(kept.Read("{\\rtf1 a{\\v b}c}"));
    ASSERT_EQ(kept.Doc->GetItemCount(), 3);
    EXPECT_TRUE(kept.Doc->Style->TextStyles()->Items(kept.Doc->GetItem(1)->StyleNo)->Options.Has(qxteoHidden));
}

TEST(ImporterItems, HyperlinkTargetHintAndAnchor)
{
    Importer imp;
    TQXUnicodeString target;
    TQXUnicodeString extras;
    // The reader reports a link through this event while it is reading, so the handler has to be
    // in place before Read. It copies the target for the check below and answers through the
    // reference parameter tag.
    imp.Doc->Events.OnReadHyperlink = [&](fw::TObject*, const TQXUnicodeString& t, const TQXUnicodeString& e,
                                          TQXLoadFormat, int&, TQXTag& tag, TQXUnicodeString&) {
        target = t;
        extras = e;
        tag = t;
    };
    ASSERT_TRUE(imp.Read("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://x.org/a\\\\\\\\\\\\\"b\" \\\\l \"sec\" "
                         "\\\\o \"Tip \\\\\"q\\\\\"\"}{\\fldrslt link}}}"));
    ASSERT_EQ(imp.Doc->GetItemCount(), 1);
    // The \l switch names a place within the target and is joined to the address with "#". The \o
    // switch is not part of the target; it arrives as the item's hint.
    EXPECT_EQ(target, u"http://x.org/a\\\"b#sec");
    EXPECT_EQ(imp.Doc->GetItem(0)->Hint, u"Tip \"q\"");
    EXPECT_TRUE(imp.Doc->Style->TextStyles()->Items(imp.Doc->GetItem(0)->StyleNo)->Jump);
}

TEST(ImporterLifecycle, FormatsAndFailures)
{
    Importer imp;
    // An error code that this call would not produce is planted first. Finding it unchanged
    // afterwards shows that a format other than RTF is turned down before the reader touches its
    // state.
    imp.Props->RTFErrorCode = rtf_ec_StackOverflow;
    fw::TMemoryStream stream;
    EXPECT_FALSE(imp.Props->ReadFromStream(stream, imp.Doc.get(), false, qxlfHTML));
    EXPECT_EQ(imp.Props->RTFErrorCode, rtf_ec_StackOverflow);
    EXPECT_EQ(imp.Doc->GetItemCount(), 0);

    // What was read before the damage stays.
    EXPECT_FALSE(imp.Read("{\\rtf1 abc\\par def"));
    // The group opened at the start is never closed, which is noticed only at the end of the
    // input, after "abc" has gone into the document. The item count is checked as a minimum, so
    // what becomes of "def" is left open.
    EXPECT_EQ(imp.Props->RTFErrorCode, rtf_ec_UnmatchedBrace);
    ASSERT_GE(imp.Doc->GetItemCount(), 1);
    EXPECT_EQ(imp.Doc->GetItemText(0), u"abc");
    // The same properties object can be used again after a failure, and a successful read sets the
    // error code back.
    EXPECT_TRUE(imp.Read("{\\rtf1 d}"));
    EXPECT_EQ(imp.Props->RTFErrorCode, rtf_ec_OK);
}

TEST(ImporterLifecycle, AssignCopiesAllButTheStatedSettings)
{
    Importer a;
    Importer b;
    a.Props->SetIgnoreNotes(true);
    a.Props->SetLineBreaksAsParagraphs(true);
    a.Props->SetConvertSymbolFonts(false);
    a.Props->SetIgnoreBookmarks(true);
    a.Props->SetUseCharsetForUnicode(true);
    b.Props->Assign(a.Props.get());
    EXPECT_TRUE(b.Props->IgnoreNotes());
    EXPECT_TRUE(b.Props->LineBreaksAsParagraphs());
    // These three still have b's own values although a was changed in each of them: symbol
    // conversion stays on, and the other two stay off. A setting added to the class needs a
    // decision whether Assign should carry it.
    EXPECT_TRUE(b.Props->ConvertSymbolFonts());
    EXPECT_FALSE(b.Props->IgnoreBookmarks());
    EXPECT_FALSE(b.Props->UseCharsetForUnicode());
}

TEST(ImporterLifecycle, NoteSettingsOnlyOnAFreshLoad)
{
    Importer imp;
    // Both values are set to something other than what a fresh load gives, so the checks after the
    // read can tell a reset from a value that was never touched.
    imp.Doc->Style->SetBooleanProperty(qxsbpFootnotePageReset, true);
    imp.Props->SetReadNoteNumberingType(true);
    imp.Doc->Style->SetFootnoteNumbering(qxseqUpperAlpha);
    ASSERT_TRUE(imp.Read("{\\rtf1 a}"));
    EXPECT_FALSE(imp.Doc->Style->GetBooleanProperty(qxsbpFootnotePageReset));
    // The RTF names no numbering for notes, so the format's defaults replace the upper-case
    // letters set above: decimal for footnotes and lower-case roman for endnotes.
    EXPECT_EQ(imp.Doc->Style->FootnoteNumbering(), qxseqDecimal);
    EXPECT_EQ(imp.Doc->Style->EndnoteNumbering(), qxseqLowerRoman);
    // The document now holds the text of the first read. The next read is not an insertion, yet it
    // must leave the property alone, because only a load into an empty document takes over note
    // settings.
    imp.Doc->Style->SetBooleanProperty(qxsbpFootnotePageReset, true);
    ASSERT_TRUE(imp.Read("{\\rtf1 b}"));
    EXPECT_TRUE(imp.Doc->Style->GetBooleanProperty(qxsbpFootnotePageReset));
}

TEST(ImporterNotes, FootnotesAndEndnotesReplaceTheirReference)
{
    Importer imp;
    // Each note comes with two \chftn marks, one in the body and one at the start of the note. The
    // body's mark is replaced by the note item, and the one inside leaves no text in the note.
    ASSERT_TRUE(imp.Read("{\\rtf1 a{\\super\\chftn}{\\footnote {\\super\\chftn} note}b"
                         "{\\super\\chftn}{\\footnote\\ftnalt {\\super\\chftn} end}}"));
    std::vector<std::string> kinds;
    for (int i = 0; i < imp.Doc->GetItemCount(); ++i)
        kinds.push_back(std::string(imp.Doc->GetItem(i)->ClassName()));
    EXPECT_EQ(kinds,
        (std::vector<std::string>{"TQXTextItemInfo", "TQXFootnoteItemInfo", "TQXTextItemInfo", "TQXEndnoteItemInfo"}));
    auto* footnote = dynamic_cast<TCustomQXNoteItemInfo*>(imp.Doc->GetItem(1));
    auto* endnote = dynamic_cast<TCustomQXNoteItemInfo*>(imp.Doc->GetItem(3));
    ASSERT_TRUE(footnote && endnote);
    EXPECT_EQ(endnote->SeqName, u"@endnote@");
    // Joins the text of all items in the note's own document, so the checks do not depend on how
    // the reader splits it into runs.
    auto noteText = [](TCustomQXNoteItemInfo* note) {
        TQXUnicodeString text;
        for (int i = 0; i < note->Document()->GetItemCount(); ++i)
            text += note->Document()->GetItemText(i);
        return text;
    };
    EXPECT_EQ(noteText(footnote), u" note");
    EXPECT_EQ(noteText(endnote), u" end");

    // Text read before the note is known to be an endnote moves with it.
    Importer late;
    // \ftnalt comes after " early" has already been read as part of a footnote. It is followed by
    // two spaces: the first ends the control word and the second belongs to the text, hence "
    // early late".
    ASSERT_TRUE(late.Read("{\\rtf1 a{\\super\\chftn}{\\footnote {\\super\\chftn} early\\ftnalt  late}b}"));
    ASSERT_EQ(late.Doc->GetItemCount(), 3);
    auto* moved = dynamic_cast<TQXEndnoteItemInfo*>(late.Doc->GetItem(1));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(noteText(moved), u" early late");
}

TEST(ImporterNotes, ATypedMarkBecomesTheFormatString)
{
    Importer imp;
    // The asterisk stands before the note and again at its start. The reader matches the two,
    // takes the one in the body out of the text, so "a*" becomes "a", and keeps the character as
    // the note's format string in place of a number.
    ASSERT_TRUE(imp.Read("{\\rtf1 a*{\\footnote * typed}}"));
    ASSERT_EQ(imp.Doc->GetItemCount(), 2);
    EXPECT_EQ(imp.Doc->GetItemText(0), u"a");
    auto* note = dynamic_cast<TCustomQXNoteItemInfo*>(imp.Doc->GetItem(1));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->FormatString, u"*");
}

TEST(ImporterHeaders, HeaderGoesToItsDocumentAndTheBodyStaysPut)
{
    Importer imp;
    auto header = testing::MakeTestDocument();
    // The document that receives the header has to be registered before reading, since the reader
    // looks for it when it meets the \header group.
    imp.Doc->RootProperties->SetHeader(header.get(), qxhftNormal);
    ASSERT_TRUE(imp.Read("{\\rtf1 body{\\header head}more}"));
    ASSERT_EQ(header->GetItemCount(), 1);
    EXPECT_EQ(header->GetItemText(0), u"head");
    // The header group interrupts the body, so "body" and "more" may be one item or two; joining
    // the texts checks the order and content without fixing the split.
    TQXUnicodeString body;
    for (int i = 0; i < imp.Doc->GetItemCount(); ++i)
        body += imp.Doc->GetItemText(i);
    EXPECT_EQ(body, u"bodymore");
    // Without a document for it, a footer is dropped.
    ASSERT_TRUE(imp.Read("{\\rtf1 {\\footer foot}}"));
    body.clear();
    for (int i = 0; i < imp.Doc->GetItemCount(); ++i)
        body += imp.Doc->GetItemText(i);
    EXPECT_EQ(body, u"bodymore");
}

TEST(ImporterHeaders, AHeaderInsideACellLeavesTheTableWhole)
{
    // The header's own table ends with the header; the cell around it goes on.
    Importer imp;
    auto header = testing::MakeTestDocument();
    imp.Doc->RootProperties->SetHeader(header.get(), qxhftNormal);
    ASSERT_TRUE(imp.Read("{\\rtf1 \\trowd\\cellx1000\\pard\\intbl a{\\header \\trowd\\cellx1000\\pard\\intbl h\\cell"
                         "\\row\\pard hh}b\\cell\\row\\pard c}"));
    // The header document gets a table of its own and then the paragraph "hh", which shows that
    // the \row inside the header ended the header's table.
    ASSERT_EQ(header->GetItemCount(), 2);
    auto* headerTable = dynamic_cast<TQXTableItemInfo*>(header->GetItem(0));
    ASSERT_NE(headerTable, nullptr);
    EXPECT_EQ(headerTable->GetCells(0, 0)->GetItemText(0), u"h");
    EXPECT_EQ(header->GetItemText(1), u"hh");
    ASSERT_EQ(imp.Doc->GetItemCount(), 2);
    auto* table = dynamic_cast<TQXTableItemInfo*>(imp.Doc->GetItem(0));
    ASSERT_NE(table, nullptr);
    // One row here means that the \cell and \row inside the header were not counted for the outer
    // table. The text "b" after the header must still land in the same cell as "a".
    ASSERT_EQ(table->GetRowCount(), 1);
    TQXTableCellData* cell = table->GetCells(0, 0);
    TQXUnicodeString cellText;
    for (int i = 0; i < cell->GetItemCount(); ++i)
        cellText += cell->GetItemText(i);
    EXPECT_EQ(cellText, u"ab");
    EXPECT_EQ(imp.Doc->GetItemText(1), u"c");

    // A header that ends its paragraph does not end the cell's.
    ASSERT_TRUE(imp.Read("{\\rtf1 \\trowd\\cellx1000\\pard\\intbl a{\\header h\\par}b\\cell\\row}"));
    table = dynamic_cast<TQXTableItemInfo*>(imp.Doc->GetItem(0));
    ASSERT_NE(table, nullptr);
    cell = table->GetCells(0, 0);
    cellText.clear();
    int paragraphs = 0;
    for (int i = 0; i < cell->GetItemCount(); ++i) {
        cellText += cell->GetItemText(i);
        paragraphs += cell->IsParaStart(i);
    }
    EXPECT_EQ(cellText, u"ab");
    EXPECT_EQ(paragraphs, 1);
}

TEST(ImporterHeaders, AHeaderWithItsOwnStyleSheetLeavesTheMainCounts)
{
    Importer imp;
    auto header = testing::MakeTestDocument();
    // This time the header is registered on the reader's properties, not on the document's. The
    // header document was made separately and has its own style sheet.
    imp.Props->SetHeader(header.get(), qxhftNormal);
    const int texts = imp.Doc->Style->TextStyles()->Count();
    const int paras = imp.Doc->Style->ParaStyles()->Count();
    ASSERT_TRUE(imp.Read("{\\rtf1 {\\header {\\b\\fs50\\qc head}\\par}}"));
    // The bold and centred styles of the header belong in the header's sheet. Had they been added
    // to the main one, these counts would have grown.
    EXPECT_EQ(imp.Doc->Style->TextStyles()->Count(), texts);
    EXPECT_EQ(imp.Doc->Style->ParaStyles()->Count(), paras);
    ASSERT_GE(header->GetItemCount(), 1);
    EXPECT_TRUE(header->Style->TextStyles()->Items(header->GetItem(0)->StyleNo)->Style.Has(fw::fsBold));
    auto footer = testing::MakeTestDocument();
    imp.Props->SetFooter(footer.get(), qxhftNormal);
    ASSERT_TRUE(imp.Read("{\\rtf1 {\\footer foot\\par}}"));
    ASSERT_GE(footer->GetItemCount(), 1);
    EXPECT_EQ(footer->GetItemText(0), u"foot");
}

} // namespace
} // namespace folian

namespace folian {
namespace {

// Hexadecimal digits, the form in which \pict carries its data, so the string can be put into a
// group as it is.
constexpr std::string_view OnePixelPng
    = "89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de0000000c4944"
      "4154789c63f8cfc0000003010100c9fe92ef0000000049454e44ae426082";

TEST(ImporterPictures, SizeAndPlaceholders)
{
    Importer imp;
    // The first picture states a goal size of 300 by 150 twips next to its pixel size of 1 by 1.
    // The second states only a scale of 100 percent.
    const std::string rtf = "{\\rtf1 a{\\pict\\pngblip\\picw1\\pich1\\picwgoal300\\pichgoal150 "
        + std::string(OnePixelPng) + "}{\\pict\\pngblip\\picscalex100 " + std::string(OnePixelPng) + "}}";
    ASSERT_TRUE(imp.Read(rtf));
    ASSERT_EQ(imp.Doc->GetItemCount(), 3);
    auto* sized = dynamic_cast<TQXGraphicItemInfo*>(imp.Doc->GetItem(1));
    auto* natural = dynamic_cast<TQXGraphicItemInfo*>(imp.Doc->GetItem(2));
    ASSERT_TRUE(sized && natural);
    // The item's size follows the goal size, converted to the sheet's units, and not the pixel
    // size.
    EXPECT_EQ(sized->ImageWidth, imp.Doc->Style->TwipsToUnits(300));
    EXPECT_EQ(sized->ImageHeight, imp.Doc->Style->TwipsToUnits(150));
    // The picture's own size at 100 percent is left to the picture.
    EXPECT_EQ(natural->ImageWidth, 0);
    EXPECT_EQ(natural->ImageHeight, 0);

    Importer none;
    none.Props->SetIgnorePictures(true);
    ASSERT_TRUE(none.Read(rtf));
    EXPECT_EQ(none.Doc->GetItemCount(), 1);
}

TEST(ImporterPictures, ACustomItemHandlerOwnsWhatItKeeps)
{
    Importer imp;
    int calls = 0;
    // The handler gets references to owning pointers. Moving graphic into the new item passes the
    // picture on to the document; in the other branch graphic stays where it is, and freeGraphic
    // tells the reader to dispose of it.
    imp.Props->OnCustomImageItem
        = [&](TCustomQXData* qxData, fw::Owned<TQXGraphicFM>& graphic, bool, fw::Owned<TCustomQXItemInfo>& item,
              bool& freeGraphic, TQXRTFPicture*, const TQXUnicodeString&, TQXUnicodeString&) {
              // The first picture becomes an item, the second is dropped and freed by the importer.
              if (calls++ == 0)
                  item = fw::Make<TQXGraphicItemInfo>(qxData, std::move(graphic), qxvaBaseline);
              else
                  freeGraphic = true;
          };
    ASSERT_TRUE(imp.Read("{\\rtf1 {\\pict\\pngblip " + std::string(OnePixelPng) + "}{\\pict\\pngblip "
        + std::string(OnePixelPng) + "}}"));
    // The handler is asked once for each picture, but only the first call supplied an item, so the
    // document ends with one.
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(imp.Doc->GetItemCount(), 1);
    EXPECT_NE(imp.Doc->GetItem(0)->AsImage(), nullptr);
}

/// A document whose insertion point is protected.
class ProtectedDocument : public testing::TestDocument {
    FW_CLASS(ProtectedDocument, testing::TestDocument)

public:
    // Refuses whatever is offered by returning false and leaves its reference parameters
    // untouched. The paste test below relies on the reader taking this answer for a protected
    // position.
    bool InsertFirstQXFItem(int&, TQXUnicodeString&, fw::Owned<TCustomQXItemInfo>&, bool, bool&, int&) override
    {
        return false;
    }
};

TEST(ImporterLifecycle, DocumentParametersAreMadeWhenAsked)
{
    Importer imp;
    imp.Props->SetReadDocParameters(true);
    // Checked beforehand so that the parameters found after the read can only have been created by
    // it.
    ASSERT_FALSE(imp.Doc->RootProperties->IsDocParametersAssigned());
    // The page width stays the 12240 twips given by \paperw: \landscape sets the orientation and
    // does not swap width and height.
    ASSERT_TRUE(imp.Read("{\\rtf1\\paperw12240\\paperh15840\\margl1000\\landscape\\viewscale150 x}"));
    ASSERT_TRUE(imp.Doc->RootProperties->IsDocParametersAssigned());
    const TQXDocParameters& params = *imp.Doc->RootProperties->GetDocParameters();
    EXPECT_DOUBLE_EQ(params.PageWidth, params.FromTwips(12240));
    EXPECT_DOUBLE_EQ(params.LeftMargin, params.FromTwips(1000));
    EXPECT_EQ(params.Orientation, fw::poLandscape);
    EXPECT_EQ(params.ZoomPercent, 150);
    // An insertion leaves them alone.
    ASSERT_TRUE(imp.Read("{\\rtf1\\paperw5000 y}", true));
    EXPECT_DOUBLE_EQ(params.PageWidth, params.FromTwips(12240));
}

TEST(ImporterLifecycle, PastingIntoProtectedTextChangesNothing)
{
    // The document is of a different class from the one Importer creates, so this test sets up the
    // properties and the stream itself. One existing item makes index 1 the position just behind
    // it.
    auto doc = fw::Make<ProtectedDocument>();
    testing::DocBuilder(*doc).Para().Text(u"kept");
    auto props = fw::Make<TQXRTFReaderProperties>(doc.get());
    // A bookmark and a field after the refused text must not go in behind it.
    const std::string_view rtf = "{\\rtf1 a{\\*\\bkmkstart m}b{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}c}";
    fw::TMemoryStream stream;
    stream.WriteBuffer(rtf.data(), static_cast<std::int64_t>(rtf.size()));
    stream.SetPosition(0);
    int index = 1;
    EXPECT_FALSE(props->InsertFromStreamEd(stream, doc.get(), index, qxlfRTF));
    EXPECT_TRUE(props->FailedBecauseOfProtect);
    // The index goes in as the insertion position and comes back as -1 when nothing was inserted.
    // Callers must not use it as an item index without checking the result.
    EXPECT_EQ(index, -1);
    EXPECT_EQ(props->NonFirstItemsAdded, 0);
    EXPECT_EQ(Describe(*doc), (std::vector<std::string>{"P0 TQXTextItemInfo 0 \"kept\"", "checkpoints 0"}));
}

} // namespace
} // namespace folian

namespace folian {
namespace {

// Sums up a document as one letter for each item: T for text, M for the style number -11, which
// list markers carry, and ? for any other kind, such as a note. Item indices in the tests below
// can be counted off these strings.
std::string Kinds(TCustomQXData& doc)
{
    std::string kinds;
    for (int i = 0; i < doc.GetItemCount(); ++i)
        kinds += (doc.GetItem(i)->StyleNo == -11 ? "M" : doc.GetItem(i)->StyleNo >= 0 ? "T" : "?");
    return kinds;
}

// The level text starts with its length: three characters for level 0, namely its own number, a
// full stop and the number of level 1. The level numbers give the positions of the placeholders, 1
// and 3. \ls1 uses the list as it is, and \ls2 uses the same list but starts at 5.
constexpr std::string_view ListTable
    = "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'03\\'00.\\'01;}"
      "{\\levelnumbers\\'01\\'03;}\\fi-360\\li720}{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01);}"
      "{\\levelnumbers\\'01;}\\fi-360\\li1440}\\listid10}}"
      "{\\*\\listoverridetable{\\listoverride\\listid10\\listoverridecount0\\ls1}"
      "{\\listoverride\\listid10\\listoverridecount1{\\lfolevel\\listoverridestartat\\levelstartat5}\\ls2}}";

TEST(ImporterLists, Word97ListsBecomeMarkersOfOneListStyle)
{
    Importer imp;
    const int lists = imp.Doc->Style->ListStyles()->Count();
    ASSERT_TRUE(imp.Read("{\\rtf1" + std::string(ListTable)
        + "\\pard\\ls1\\ilvl0 a\\par\\pard\\ls1\\ilvl1 b\\par\\pard plain\\par\\pard\\ls2 c\\par\\pard\\ls2 d}"));
    // Four list paragraphs give a marker and a text each, and "plain" gives a text only. That puts
    // the marker of "c" at index 5 and that of "d" at index 7.
    EXPECT_EQ(Kinds(*imp.Doc), "MTMTTMTMT");
    // \ls1 and \ls2 refer to the same list, so they share one new list style; the different start
    // is kept on the marker, not in a second style.
    ASSERT_EQ(imp.Doc->Style->ListStyles()->Count(), lists + 1);
    const TQXListInfo& list = *imp.Doc->Style->ListStyles()->Items(lists);
    ASSERT_EQ(list.Levels()->Count(), 2);
    // A placeholder of level 1 after level 0's: numbered, so that it takes the right argument.
    EXPECT_EQ(list.Levels()->Items(0)->FormatString, u"%s.%1:s");
    EXPECT_EQ(list.Levels()->Items(1)->ListType, qxlstLowerAlpha);
    auto* first = dynamic_cast<TQXMarkerItemInfo*>(imp.Doc->GetItem(0));
    auto* restarted = dynamic_cast<TQXMarkerItemInfo*>(imp.Doc->GetItem(5));
    auto* continued = dynamic_cast<TQXMarkerItemInfo*>(imp.Doc->GetItem(7));
    ASSERT_TRUE(first && restarted && continued);
    EXPECT_EQ(first->ListNo, lists);
    EXPECT_EQ(first->Level, 0);
    // The override's start applies to its first paragraph only.
    EXPECT_TRUE(restarted->Reset);
    EXPECT_EQ(restarted->StartFrom, 5);
    EXPECT_FALSE(continued->Reset);
}

TEST(ImporterLists, TextAfterAMarkerStartsAtTheNextTabAfterIt)
{
    // The marker is followed by a tab: the list's own stop when it lies after the marker's start, else the
    // left indent, else a default stop. The paragraph repeats the level's indents, as word processors write.
    struct Case {
        std::string_view Indents;
        int TextStartTw;
    };
    // The marker starts at \li plus \fi, which is 720 in the first four rows. A stop at 900 lies
    // behind it and wins; stops at 720 and 360 do not, so the text goes to the left indent, 1200.
    // In the fifth row stop, indent and marker are all at 0, so the default stop at 720 is next.
    // In the last row the marker starts at 1080, past both 500 and 720, which leaves 1440.
    constexpr Case cases[] = {
        {"\\fi-480\\li1200\\jclisttab\\tx900", 900},
        {"\\fi-480\\li1200\\jclisttab\\tx720", 1200},
        {"\\fi-480\\li1200\\jclisttab\\tx360", 1200},
        {"\\fi-480\\li1200", 1200},
        {"\\fi0\\li0\\jclisttab\\tx0", 720},
        {"\\fi360\\li720\\jclisttab\\tx500", 1440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Indents);
        Importer imp;
        const int lists = imp.Doc->Style->ListStyles()->Count();
        ASSERT_TRUE(imp.Read("{\\rtf1{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23"
                             "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}"
            + std::string(c.Indents)
            + "}\\listid10}}{\\*\\listoverridetable{\\listoverride\\listid10"
              "\\listoverridecount0\\ls1}}\\pard\\ls1\\ilvl0"
            + std::string(c.Indents) + " a}"));
        ASSERT_EQ(imp.Doc->Style->ListStyles()->Count(), lists + 1);
        const TQXListLevel& level = *imp.Doc->Style->ListStyles()->Items(lists)->Levels()->Items(0);
        // The start of the first line's text is held as the sum of the two indents, so neither is
        // checked alone. Converting back to twips lets the result be compared with the figures in
        // the RTF.
        EXPECT_EQ(imp.Doc->Style->GetAsTwips(level.LeftIndent + level.FirstIndent), c.TextStartTw);
    }
}

TEST(ImporterLists, ANoteInAListItemIsNoListParagraph)
{
    // The note's paragraphs reset their properties; the list item's marker stays in the item.
    for (std::string_view note : {"{\\*\\footnote\\chftn\\~\\plain\\pard {\\pard In list.\\par}}",
             "{\\*\\footnote\\pard\\plain In list.}", "{\\*\\footnote In list.}"}) {
        SCOPED_TRACE(note);
        Importer imp;
        // The three notes differ in how they leave the list: by a reset in a nested group, by a
        // reset of their own, and not at all. In the last one nothing but the start of the note
        // separates its text from the list paragraph around it.
        ASSERT_TRUE(imp.Read("{\\rtf1" + std::string(ListTable) + "\\pard\\ls1\\ilvl0 a{\\super\\chftn}"
            + std::string(note) + " b\\par\\pard plain}"));
        // The ? is the note item at index 2. The marker remains the first item, and "b" behind the
        // note continues the same list paragraph without a new marker.
        EXPECT_EQ(Kinds(*imp.Doc), "MT?TT");
        auto* footnote = dynamic_cast<TCustomQXNoteItemInfo*>(imp.Doc->GetItem(2));
        ASSERT_NE(footnote, nullptr);
        EXPECT_EQ(Kinds(*footnote->Document()).find('M'), std::string::npos) << Kinds(*footnote->Document());
    }
}

TEST(ImporterLists, AMarkerWithoutItsOwnSizeTakesTheTextsInWholePoints)
{
    // Half-points become points as a list level's own size does: halves to the even neighbour.
    for (const auto& [halfPoints, points] : {std::pair{23, 12.f}, std::pair{27, 14.f}, std::pair{20, 10.f}}) {
        SCOPED_TRACE(halfPoints);
        Importer imp;
        const int lists = imp.Doc->Style->ListStyles()->Count();
        // ListTable gives its levels no font size, so the level has to take the size of the text.
        // Both paragraphs use the same size and must end up with one list style.
        ASSERT_TRUE(imp.Read("{\\rtf1" + std::string(ListTable) + "\\pard\\ls1\\ilvl0\\fs" + std::to_string(halfPoints)
            + " a\\par\\pard\\ls1\\ilvl0\\fs" + std::to_string(halfPoints) + " b}"));
        ASSERT_EQ(imp.Doc->Style->ListStyles()->Count(), lists + 1);
        // 23 half-points are 11.5 points and become 12, 27 are 13.5 and become 14, and 20 are
        // exactly 10.
        EXPECT_EQ(imp.Doc->Style->ListStyles()->Items(lists)->Levels()->Items(0)->Font()->Size, points);
    }
}

TEST(ImporterLists, OldStyleNumberingRestartsAfterAPlainParagraph)
{
    Importer imp;
    // \pntext holds the number as ready-made text for readers that do not know \pn; it must not
    // turn up in the document. The text after the number is a percent sign, which has a meaning of
    // its own in format strings.
    const std::string pn = "{\\pntext 1.}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta %}}";
    ASSERT_TRUE(imp.Read("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard" + pn + " a\\par\\pard" + pn
        + " b\\par\\pard plain\\par\\pard" + pn + " c\\par\\pard\\pnlvl99 x}"));
    // Three paragraphs are numbered, and "plain" and the last one are not: \pnlvl99 stands outside
    // a \pn group and makes no marker. Each numbered paragraph has only one T, so the "1." of
    // \pntext was skipped.
    EXPECT_EQ(Kinds(*imp.Doc), "MTMTTMTT");
    auto* a = dynamic_cast<TQXMarkerItemInfo*>(imp.Doc->GetItem(0));
    auto* b = dynamic_cast<TQXMarkerItemInfo*>(imp.Doc->GetItem(2));
    auto* c = dynamic_cast<TQXMarkerItemInfo*>(imp.Doc->GetItem(5));
    ASSERT_TRUE(a && b && c);
    // The first marker starts the numbering and the second continues it. "plain" ends the run, so
    // "c" starts again even though its numbering properties are the same.
    EXPECT_TRUE(a->Reset);
    EXPECT_FALSE(b->Reset);
    EXPECT_TRUE(c->Reset);
    EXPECT_EQ(a->ListNo, b->ListNo);
    ASSERT_GE(a->ListNo, 0);
    // A literal "%" of the document stays a literal.
    EXPECT_EQ(imp.Doc->Style->ListStyles()->Items(a->ListNo)->Levels()->Items(0)->FormatString, u"%s%%");
}

TEST(ImporterLists, MarkerTextsAreLiteralsOfTheirFormatStrings)
{
    struct Case {
        const char* name;
        std::string paragraph;
        std::u16string_view formatString;
    };
    const std::string bulletList
        = "{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01%;}{\\levelnumbers;}}\\listid7}}"
          "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}";
    // In a format string %s is the place of the number and %% is a percent sign, so a marker text
    // made of "%" has to be stored as "%%". The last row checks the opposite: escaping and symbol
    // conversion must leave the real %s intact.
    const Case cases[] = {
        {"old-style bullet", "{\\pntext %\\tab}{\\*\\pn\\pnlvlblt\\pnf0{\\pntxtb %}}", u"%%"},
        {"list bullet", bulletList + "\\ls1", u"%%"},
        // Text in a symbol font becomes Unicode; the placeholder stays one.
        {"numbering in a symbol font", "{\\*\\pn\\pnlvlbody\\pndec\\pnf1{\\pntxta .}{\\pntxtb \\'b7}}", u"\u2022%s."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Importer imp;
        const std::string header = "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}";
        ASSERT_TRUE(imp.Read(header + "\\pard" + c.paragraph + " a}"));
        auto* marker = dynamic_cast<TQXMarkerItemInfo*>(imp.Doc->GetItem(0));
        ASSERT_NE(marker, nullptr);
        const TQXListLevel& level
            = *imp.Doc->Style->ListStyles()->Items(marker->ListNo)->Levels()->Items(marker->Level);
        EXPECT_EQ(level.FormatString, c.formatString);
        // Only the two bullets go on to be written and read again; the numbered case ends here.
        if (level.ListType != qxlstBullet)
            continue;
        EXPECT_EQ(QXBulletText(level.FormatString), u"%");
        // Written and read again, the bullet is the same.
        fw::TMemoryStream stream;
        TQXRTFSavingData data;
        ASSERT_TRUE(imp.Doc->SaveRTFToStream(stream, false, 0, 0xFFFFFFFF, nullptr, data, qxrtfdtMain, true, false,
            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
        const std::string rtf(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
        // The file holds a single percent sign with length 1, since % is nothing special in RTF.
        // Writing the stored "%%" as it stands would double the bullet with the next read.
        EXPECT_NE(rtf.find("{\\leveltext\\'01%;}"), std::string::npos) << rtf;
        // A new importer has a style sheet without the bullet's list, so the format string found
        // below must come from the written RTF.
        Importer again;
        ASSERT_TRUE(again.Read(rtf));
        auto* read = dynamic_cast<TQXMarkerItemInfo*>(again.Doc->GetItem(0));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(
            again.Doc->Style->ListStyles()->Items(read->ListNo)->Levels()->Items(read->Level)->FormatString, u"%%");
    }
}

TEST(ImporterLists, ALevelWhoseFormatCannotBeFormattedIsWrittenAsItsMarkersShow)
{
    Importer imp;
    ASSERT_TRUE(imp.Read("{\\rtf1\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}} a}"));
    auto* marker = dynamic_cast<TQXMarkerItemInfo*>(imp.Doc->GetItem(0));
    ASSERT_NE(marker, nullptr);
    // The list style is made by an ordinary import and only then given a format that cannot be
    // formatted, so that everything else about the level is valid when it is saved.
    imp.Doc->Style->ListStyles()->Items(marker->ListNo)->Levels()->Items(marker->Level)->FormatString = u"%0nt1=2";
    fw::TMemoryStream stream;
    TQXRTFSavingData data;
    ASSERT_TRUE(imp.Doc->SaveRTFToStream(stream, false, 0, 0xFFFFFFFF, nullptr, data, qxrtfdtMain, true, false, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr));
    const std::string rtf(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    // The level is written as one literal question mark. The list of placeholder positions is
    // empty because no number is left in the text.
    EXPECT_NE(rtf.find("{\\leveltext\\'01?;}{\\levelnumbers;}"), std::string::npos) << rtf;
}

TEST(ImporterLists, AListBulletTakesTheFontOfItsLevel)
{
    // Word processors name the bullet's font after the level numbers; a private-use Symbol character
    // becomes the Unicode one in the default bullet font, unless conversion is off.
    struct Case {
        const char* name;
        std::string_view levelText;
        bool convert;
        std::u16string_view formatString;
        std::u16string_view fontName;
        TQXFontCharset charset;
    };
    // The cases hold only a view of this name, so it has to be a variable that lives as long as
    // they do. Taking it from the default properties keeps the test in step with the configured
    // bullet font.
    const TQXUnicodeString bulletFont = QXDefaultLoadProperties->DefaultBulletFontName();
    const Case cases[] = {
        {"private-use character", "\\'01\\u-3913 ?", true, u"\u2022", bulletFont, 0},
        {"code-page byte", "\\'01\\'b7", true, u"\u2022", bulletFont, 0},
        {"kept as written", "\\'01\\u-3913 ?", false, u"\uF0B7", u"Symbol", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Importer imp;
        // Has to be set before reading, because the character and its font are converted while the
        // list table is turned into a list style.
        imp.Props->SetConvertSymbolFonts(c.convert);
        const int lists = imp.Doc->Style->ListStyles()->Count();
        ASSERT_TRUE(imp.Read("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}{\\*\\listtable{\\list"
                             "{\\listlevel\\levelnfc23{\\leveltext"
            + std::string(c.levelText)
            + ";}{\\levelnumbers;}\\f1\\fi-360\\li720}"
              "\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}"
              "\\pard\\ls1 a\\par}"));
        ASSERT_EQ(Kinds(*imp.Doc), "MT");
        ASSERT_EQ(imp.Doc->Style->ListStyles()->Count(), lists + 1);
        const TQXListLevel& level = *imp.Doc->Style->ListStyles()->Items(lists)->Levels()->Items(0);
        EXPECT_EQ(level.ListType, qxlstBullet);
        EXPECT_EQ(level.FormatString, c.formatString);
        ASSERT_TRUE(level.HasFont());
        EXPECT_EQ(level.FontName(), c.fontName);
        EXPECT_EQ(level.FontAsIs()->Charset, c.charset);
    }
}

TEST(ImporterLists, OldStyleNumberingWithoutFontTableTakesTheDefaultFont)
{
    Importer imp;
    const std::string pn = "{\\pntext 1.}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}";
    // Without a font table the numbering has no font to refer to. Both paragraphs must still
    // arrive at equal levels, or the second would get a list style of its own and the numbering
    // would not continue.
    ASSERT_TRUE(imp.Read("{\\rtf1\\pard" + pn + " a\\par\\pard" + pn + " b}"));
    EXPECT_EQ(Kinds(*imp.Doc), "MTMT");
    auto* a = dynamic_cast<TQXMarkerItemInfo*>(imp.Doc->GetItem(0));
    auto* b = dynamic_cast<TQXMarkerItemInfo*>(imp.Doc->GetItem(2));
    ASSERT_TRUE(a && b);
    ASSERT_GE(a->ListNo, 0);
    EXPECT_EQ(a->ListNo, b->ListNo);
    EXPECT_FALSE(b->Reset);
    EXPECT_EQ(imp.Doc->Style->ListStyles()->Items(a->ListNo)->Levels()->Items(0)->FontName(), u"Times New Roman");
}

TEST(ImporterLists, AHeaderWithItsOwnSheetGetsListStylesOfItsOwn)
{
    Importer imp;
    auto header = testing::MakeTestDocument();
    imp.Doc->RootProperties->SetHeader(header.get(), qxhftNormal);
    // Adds a list style to the body's sheet only, which moves the body's numbering to index 1
    // while the header's starts at 0. Without it both would be 0, and a number taken from the
    // wrong sheet would go unnoticed.
    imp.Doc->Style->ListStyles()->Add();
    const std::string pn = "{\\*\\pn\\pnlvlbody\\pndec\\pnstart1}";
    ASSERT_TRUE(imp.Read(
        "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard" + pn + " a\\par{\\header \\pard" + pn + " h\\par}\\pard" + pn + " b}"));
    auto* body = dynamic_cast<TQXMarkerItemInfo*>(imp.Doc->GetItem(0));
    auto* inHeader = dynamic_cast<TQXMarkerItemInfo*>(header->GetItem(0));
    ASSERT_TRUE(body && inHeader);
    EXPECT_EQ(body->ListNo, 1);
    // The header's numbering is a list style of the header's sheet, not the body's number.
    EXPECT_EQ(inHeader->ListNo, 0);
    EXPECT_EQ(header->Style->ListStyles()->Count(), 1);
}

TEST(ImporterLists, AHeaderMapsTheListTableAgainWithoutBreakingTheBody)
{
    Importer imp;
    auto header = testing::MakeTestDocument();
    imp.Doc->RootProperties->SetHeader(header.get(), qxhftNormal);
    // The override replaces the list's decimal level with a bullet level, so mapping \ls1 needs
    // the override's own format and not just the list.
    const std::string overrideFormat
        = "{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}\\listid1}}"
          "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount1{\\lfolevel\\listoverrideformat"
          "{\\listlevel\\levelnfc23{\\leveltext\\'01\\'b7;}}}\\ls1}}";
    // The header uses \ls1 between two body paragraphs that use it too. After the header, the body
    // must find its own mapping again, or "b" would lose its marker or refer to a list style of
    // the header's sheet.
    ASSERT_TRUE(imp.Read("{\\rtf1" + overrideFormat + "\\pard\\ls1 a\\par{\\header \\pard\\ls1 h\\par}\\pard\\ls1 b}"));
    EXPECT_EQ(Kinds(*imp.Doc), "MTMT");
    EXPECT_EQ(Kinds(*header), "MT");
}

} // namespace
} // namespace folian

namespace folian {
namespace {

// "Heading" is based on "Normal", is followed by it and is linked with the character style
// "Heading Char". The default character style and "Emph" stand alone.
constexpr std::string_view TemplateSheet
    = "{\\stylesheet{\\s0\\fs24 Normal;}{\\*\\cs10 Default Paragraph Font;}"
      "{\\s1\\sbasedon0\\snext0\\slink15\\b\\fs32 Heading;}{\\*\\cs15\\slink1\\b\\fs32 Heading Char;}"
      "{\\*\\cs16\\i Emph;}}";

TEST(ImporterTemplates, TheStyleSheetBecomesTemplatesWithTheirParents)
{
    Importer imp;
    // Templates are made only if the document uses them, so this comes before the read.
    imp.Doc->RootProperties->UseStyleTemplates = true;
    ASSERT_TRUE(imp.Read("{\\rtf1" + std::string(TemplateSheet) + "\\pard\\s1 head\\par\\pard\\s0 {\\cs16\\i em}}"));
    TQXStyleTemplateCollection& templates = *imp.Doc->Style->StyleTemplates();
    // Five entries give three templates. The default character style makes none, and "Heading" and
    // its linked character style become a single template for both paragraph and text.
    ASSERT_EQ(templates.Count(), 3);
    EXPECT_EQ(templates.Items(0)->Name(), u"Normal");
    EXPECT_EQ(templates.Items(0)->Kind(), qxstkPara);
    EXPECT_EQ(templates.Items(1)->Name(), u"Heading");
    EXPECT_EQ(templates.Items(1)->Kind(), qxstkParaText);
    EXPECT_EQ(templates.Items(1)->Parent(), templates.Items(0));
    EXPECT_EQ(templates.Items(1)->Next(), templates.Items(0));
    EXPECT_EQ(templates.Items(2)->Kind(), qxstkText);
    // Text of the heading follows its template, text of the character style its own.
    TQXStyle& style = *imp.Doc->Style;
    // The paragraph style and the text style each record the id of the template they follow, so
    // the checks compare ids and not positions in the collection.
    EXPECT_EQ(style.ParaStyles()->Items(imp.Doc->GetItem(0)->ParaNo)->StyleTemplateId, templates.Items(1)->Id());
    ASSERT_GE(imp.Doc->GetItemCount(), 2);
    EXPECT_EQ(style.TextStyles()->Items(imp.Doc->GetItem(1)->StyleNo)->StyleTemplateId, templates.Items(2)->Id());
}

TEST(ImporterTemplates, InsertModesDecideWhoseFormattingTheTextKeeps)
{
    // The inserted "Heading" is larger than the document's.
    const std::string inserted = "{\\rtf1{\\stylesheet{\\s0\\fs24 Normal;}{\\s1\\sbasedon0\\snext0\\b\\fs40 Heading;}}"
                                 "\\pard\\s1\\b\\fs40 ins}";
    struct Case {
        TQXStyleTemplateInsertMode mode;
        float size;
    };
    constexpr Case cases[] = {
        {qxstimUseTargetFormatting, 32},
        {qxstimUseSourceFormatting, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        Importer imp;
        imp.Doc->RootProperties->UseStyleTemplates = true;
        imp.Doc->RootProperties->StyleTemplateInsertMode = c.mode;
        // The first read gives the document its own "Heading" at \fs32. The second is an insertion
        // whose sheet has the same name at \fs40, so the two formats compete.
        ASSERT_TRUE(imp.Read("{\\rtf1" + std::string(TemplateSheet) + "\\pard\\s1 head}"));
        const int templates = imp.Doc->Style->StyleTemplates()->Count();
        ASSERT_TRUE(imp.Read(inserted, true));
        // Templates are matched by name, so the inserted "Normal" and "Heading" add nothing to the
        // collection in either mode.
        EXPECT_EQ(imp.Doc->Style->StyleTemplates()->Count(), templates);
        const TQXStyleTemplate* heading = imp.Doc->Style->StyleTemplates()->FindItemByName(u"Heading");
        ASSERT_NE(heading, nullptr);
        const TCustomQXItemInfo* item = imp.Doc->GetItem(imp.Doc->GetItemCount() - 1);
        EXPECT_EQ(imp.Doc->GetItemText(imp.Doc->GetItemCount() - 1), u"ins");
        EXPECT_EQ(imp.Doc->Style->ParaStyles()->Items(item->ParaNo)->StyleTemplateId, heading->Id());
        // SizeDouble counts half-points, as \fs does. With the target's formatting the text drops
        // to 32 although its own run says \fs40; with the source's formatting it keeps 40 while
        // still following the document's template.
        EXPECT_EQ(imp.Doc->Style->TextStyles()->Items(item->StyleNo)->SizeDouble, c.size);
    }
}

TEST(ImporterTemplates, ASecondStyleSheetFailsAnInsertion)
{
    Importer imp;
    imp.Doc->RootProperties->UseStyleTemplates = true;
    ASSERT_TRUE(imp.Read("{\\rtf1 a}"));
    // The sheet is repeated within one insertion. The failure reaches the caller as a false result
    // with an error code, not as a thrown exception.
    EXPECT_FALSE(imp.Read("{\\rtf1" + std::string(TemplateSheet) + std::string(TemplateSheet) + " b}", true));
    EXPECT_EQ(imp.Props->RTFErrorCode, rtf_ec_Exception);
}

TEST(ImporterTemplates, ALateStyleSheetKeepsTheStylesOfWhatWasRead)
{
    Importer imp;
    imp.Doc->RootProperties->UseStyleTemplates = true;
    // "early" is read before any template exists, so its style is already in the sheet when the
    // templates arrive. Loading them must neither remove that style nor leave the item with a
    // number that points elsewhere.
    ASSERT_TRUE(imp.Read("{\\rtf1 {\\b\\fs40 early}" + std::string(TemplateSheet) + "\\par\\pard\\s1 late}"));
    ASSERT_GE(imp.Doc->GetItemCount(), 2);
    const TFontInfo& early = *imp.Doc->Style->TextStyles()->Items(imp.Doc->GetItem(0)->StyleNo);
    EXPECT_LT(imp.Doc->GetItem(0)->StyleNo, imp.Doc->Style->TextStyles()->Count());
    EXPECT_TRUE(early.Style.Has(fw::fsBold));
    // The size is the 40 half-points the run asked for, not the 24 of "Normal" or the 32 of
    // "Heading".
    EXPECT_EQ(early.SizeDouble, 40);
    EXPECT_NE(imp.Doc->Style->StyleTemplates()->FindItemByName(u"Heading"), nullptr);
}

} // namespace
} // namespace folian
