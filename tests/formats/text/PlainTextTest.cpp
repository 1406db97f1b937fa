// Plain text written from documents and read into them.

#include "formats/text/fmxQXTextSavingData.h"

#include "support/DocBuilder.h"

#include "document/fmxQXNote.h"
#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace folian {
namespace {

using testing::DocBuilder;

/// A root document with the lists of notes and markers, whose save range a test may set, as a selection
/// would give it.
class TextDocument : public testing::TestDocument {
    FW_CLASS(TextDocument, testing::TestDocument)

public:
    // The root flag is set here, so a bare TextDocument stands for a whole document and not for
    // the nested document of a note.
    TextDocument() { Flags = {qxflRoot}; }

    std::unique_ptr<TQXSeqList> Seqs;
    std::unique_ptr<TQXMarkerList> Markers;
    struct Range {
        int StartItemNo, StartOffs, EndItemNo, EndOffs;
    };
    std::optional<Range> Selection;

    // The list comes into being at the first call that allows it; before that the caller gets
    // null. DestroySeqList brings that state back, and the pair for markers works the same way.
    TQXSeqList* GetSeqList(bool allowCreate) override
    {
        if (!Seqs && allowCreate)
            Seqs = std::make_unique<TQXSeqList>();
        return Seqs.get();
    }
    void DestroySeqList() override { Seqs.reset(); }
    TQXMarkerList* GetMarkers(bool allowCreate) override
    {
        if (!Markers && allowCreate)
            Markers = std::make_unique<TQXMarkerList>();
        return Markers.get();
    }
    void DestroyMarkers() override { Markers.reset(); }
    // The base fills every output first, and a set Selection then replaces just the four item
    // numbers and offsets. The two paint parts and the selected item stay as the base gave them.
    void QXFGetLimits(TQXFSaveScope scope, int& startItemNo, int& endItemNo, int& startOffs, int& endOffs,
        TQXPaintItemPart*& startPart, TQXPaintItemPart*& endPart, TCustomQXItemInfo*& selectedItem) override
    {
        TestDocument::QXFGetLimits(scope, startItemNo, endItemNo, startOffs, endOffs, startPart, endPart, selectedItem);
        // With any other scope, or with no range set by the test, the limits of the base stand.
        if (scope == qxfss_Selection && Selection) {
            startItemNo = Selection->StartItemNo;
            startOffs = Selection->StartOffs;
            endItemNo = Selection->EndItemNo;
            endOffs = Selection->EndOffs;
        }
    }

protected:
    // Clear runs before the base Dispose, while the lists that GetSeqList and GetMarkers hand out
    // are still members of a live object.
    void Dispose() override
    {
        Clear();
        TestDocument::Dispose();
    }
};

/// A non-text item whose text cannot be made.
class BrokenItem : public TCustomQXItemInfo {
    FW_CLASS(BrokenItem, TCustomQXItemInfo)

public:
    explicit BrokenItem(TCustomQXData* qxData) : TCustomQXItemInfo(qxData) { StyleNo = -100; }
    TQXUnicodeString AsText(TCustomQXData*, int, const TQXUnicodeString&, TQXTextSavingData&) override
    {
        // The exception has to end as a failed save: AFailedNestedDocumentFailsTheSave expects a
        // false result and no throw.
        throw std::runtime_error("no text");
    }
};

/// A control that gives its own text.
class TextControl : public fw::TControl, public IQXControlExport {
    FW_CLASS(TextControl, fw::TControl)

public:
    // Tests switch this to make the control refuse its text.
    bool Gives = true;
    bool ExportText(TCustomQXData*, int itemNo, const TQXUnicodeString&, TQXTextSavingData& savingData,
        TQXUnicodeString& s) override
    {
        // The text names the item and the path it was called with, so item 1 saved with the path
        // "/p" gives "ctl1/p". One digit is made from the number, which holds for items 0 to 9.
        // The string is filled even when Gives is false, so a caller that ignored the result would
        // be noticed.
        s = u"ctl" + fw::UnicodeString(1, static_cast<char16_t>(u'0' + itemNo)) + savingData.Path;
        return Gives;
    }
};

class PlainText : public ::testing::Test {
protected:
    fw::Owned<TextDocument> Doc = fw::Make<TextDocument>();

    // Decimal numbering makes the endnote references predictable: [1], [2] and so on.
    void SetUp() override { Doc->Style->SetEndnoteNumbering(qxseqDecimal); }

    // Without a result pointer the helper itself expects the save to succeed; a test of a failing
    // save must pass one. Note the order of the flags: textOnly comes before selectionOnly here,
    // and after it in SaveTextToStreamW.
    std::u16string Save(int lineWidth = 0, bool textOnly = false, bool selectionOnly = false, bool* result = nullptr)
    {
        TQXMemoryStream stream;
        bool ok = Doc->SaveTextToStreamW({}, stream, lineWidth, selectionOnly, textOnly, false, false, true);
        if (result)
            *result = ok;
        else
            EXPECT_TRUE(ok);
        // Writing leaves the position at the end, so it goes back to the start before the text is
        // read.
        stream.SetPosition(0);
        return QXU_UnicodeStreamToUnicodeString(stream);
    }

    // Adds a note to the document and to its list of notes, then gives it its text. The note goes
    // to the end of the list, so calls must follow the order of the notes in the document or the
    // numbers come out wrong. The returned pointer is not owned; the item was moved into the
    // builder.
    template <class Note> Note* AddNote(DocBuilder& builder, const std::u16string& text)
    {
        auto made = QXCreateNoteEx(fw::ClassOf<Note>(), Doc.get(), 0, 0, false);
        auto* note = static_cast<Note*>(made.get());
        builder.Item(std::move(made));
        TQXSeqList* list = Doc->GetSeqList(true);
        // The first note has no predecessor, so null is passed for it.
        list->InsertAfter(note, list->Count() ? list->Items(list->Count() - 1) : nullptr);
        list->RecalcCounters(0, Doc->GetQXStyle(), true);
        note->Document()->AddNL(text, 0, 0);
        return note;
    }

    // The new style is the last one, so its number is the count less one.
    int HiddenStyle()
    {
        TFontInfo* hidden = Doc->Style->TextStyles()->Add();
        hidden->Options.Include(qxteoHidden);
        return Doc->Style->TextStyles()->Count() - 1;
    }
};

TEST_F(PlainText, LinesTabsAndBreaks)
{
    EXPECT_EQ(Save(), u"") << "an empty document";

    // The items are numbered 0 "ab", 1 "cd", 2 "ef", 3 the tab, 4 "g" and 5 the break; the calls
    // to GetItem below rely on this.
    DocBuilder(*Doc)
        .Para()
        .Text(u"ab")
        .Para()
        .Text(u"cd")
        .Line()
        .Text(u"ef")
        .Item(fw::Make<TQXTabItemInfo>(Doc.get()))
        .Text(u"g")
        .Para()
        .Item(fw::Make<TQXBreakItemInfo>(Doc.get()));
    // A break is drawn with as many dashes as the line width, here five. A width of 0 still gives
    // one dash, so the break does not vanish.
    EXPECT_EQ(Save(5), u"ab\r\ncd\r\nef\tg\r\n-----");
    EXPECT_EQ(Save(0), u"ab\r\ncd\r\nef\tg\r\n-");

    // A thick break changes the character from a dash to an equals sign; the count still follows
    // the width passed to Save, not the thickness.
    static_cast<TQXBreakItemInfo*>(Doc->GetItem(5))->LineWidth = 3;
    EXPECT_EQ(Save(2), u"ab\r\ncd\r\nef\tg\r\n==") << "a thick line";

    // The page break alone changes nothing in the text. Once the global switch is on, a form feed
    // stands in place of the line break before "cd".
    Doc->GetItem(1)->SetPageBreakBefore(true);
    EXPECT_EQ(Save(2).substr(0, 6), u"ab\r\ncd");
    FolianSavePageBreaksInText = true;
    // The switch is global, so it must go back to false on every way out or later tests would see
    // it.
    fw::ScopeGuard restore([] { FolianSavePageBreaksInText = false; });
    EXPECT_EQ(Save(2).substr(0, 5), u"ab\fcd");
}

TEST_F(PlainText, NotesAndEndnoteBlock)
{
    DocBuilder builder(*Doc);
    builder.Para().Text(u"a");
    AddNote<TQXFootnoteItemInfo>(builder, u"foot");
    AddNote<TQXEndnoteItemInfo>(builder, u"one");
    builder.Text(u"b");
    AddNote<TQXEndnoteItemInfo>(builder, u"two");

    // The footnote text stands in brackets where the note is, while endnotes leave a number and
    // their texts follow in a block at the end. The separator is a third of the line width,
    // rounded down: 80 gives 26 dashes.
    EXPECT_EQ(Save(80), u"a [foot][1]b[2]\r\n" + std::u16string(26, u'-') + u"\r\none\r\ntwo");
    // A width of 2 gives no dashes at all, and the separator's line stays as an empty one.
    EXPECT_EQ(Save(2), u"a [foot][1]b[2]\r\n\r\none\r\ntwo");
    EXPECT_EQ(Save(80, true), u"ab") << "text only leaves notes out";
}

TEST_F(PlainText, TextOnlyLeavesOutHiddenItemsAndTheirSeparators)
{
    // The hidden text and the hidden tab test both ways to hide: through the text style and
    // through the item's own flag.
    const int hidden = HiddenStyle();
    auto tab = fw::Make<TQXTabItemInfo>(Doc.get());
    tab->Hidden = true;
    DocBuilder(*Doc)
        .Para()
        .Text(u"a")
        .Para()
        .Text(u"secret", hidden)
        .Line()
        .Text(u"b")
        .Item(std::move(tab))
        .Item(fw::Make<TQXLabelItemInfo>(Doc.get()));
    // The label is the fifth item added, so it has number 4.
    static_cast<TQXLabelItemInfo*>(Doc->GetItem(4))->SetText(u"L");

    // The line break before "secret" goes with it, which leaves one break between "a" and "b". The
    // second save, with text only off, writes the hidden items too.
    EXPECT_EQ(Save(0, true), u"a\r\nbL");
    EXPECT_EQ(Save(0, false), u"a\r\nsecret\r\nb\tL");
}

TEST_F(PlainText, SelectionKeepsItsOffsetsAndListNumber)
{
    // Item 0 is the marker, 1 is "abc" and 2 is "defg". The marker's display string is set by hand
    // and is what the save must repeat.
    TQXListInfo* list = Doc->Style->ListStyles()->Add();
    list->Levels()->Add()->ListType = qxlstDecimal;
    auto marker = fw::Make<TQXMarkerItemInfo>(Doc.get(), 0, 0, 1, false);
    marker->DisplayString = u"1.";
    DocBuilder(*Doc).Para().Item(std::move(marker)).Text(u"abc").Para().Text(u"defg");

    // Text offsets count from 1 and the end offset is not included: from 2 in "abc" gives "bc",
    // and up to 3 in "defg" gives "de".
    struct Case {
        TextDocument::Range range;
        std::u16string text;
    } cases[] = {
        {{1, 2, 2, 3}, u"1. bc\r\nde"}, // inside a numbered paragraph: its number first
        {{0, 0, 1, 3}, u"1. ab"}, // from before the marker: the number once
        {{2, 2, 2, 4}, u"ef"},
    };
    for (const Case& c : cases) {
        Doc->Selection = c.range;
        EXPECT_EQ(Save(0, false, true), c.text) << c.range.StartItemNo << ":" << c.range.StartOffs;
    }
}

TEST_F(PlainText, SaveHookReplacesTheTextOfAnItem)
{
    DocBuilder(*Doc).Para().Text(u"keep").Para().Text(u"swap");
    // For the other item the hook leaves doDefault as it came, so "keep" is written as usual.
    Doc->Events.OnSaveItemToFile = [](fw::TObject*, const TQXUnicodeString&, TCustomQXData*, int itemNo,
                                       TQXSaveFormat format, TQXUnicodeString& text, bool& doDefault) {
        if (itemNo == 1 && format == qxsfText) {
            text = u"host";
            doDefault = false;
        }
    };
    EXPECT_EQ(Save(), u"keep\r\nhost");
}

TEST_F(PlainText, ControlsGiveTheHostsTextOrTheirOwn)
{
    auto control = fw::Make<TextControl>();
    // The control is moved into its item below, so a plain pointer is kept to change it later.
    TextControl* ctl = control.get();
    DocBuilder(*Doc).Para().Text(u"a").Item(fw::Make<TQXControlItemInfo>(Doc.get(), std::move(control), qxvaBaseline));
    TQXMemoryStream stream;
    // Save passes an empty path, so the stream call is made directly to see that the path reaches
    // the control.
    ASSERT_TRUE(Doc->SaveTextToStreamW(u"/p", stream, 0, false, false, false, false, true));
    stream.SetPosition(0);
    EXPECT_EQ(QXU_UnicodeStreamToUnicodeString(stream), u"actl1/p");

    // ExportText still fills its string, but the refusal means that none of it may be written.
    ctl->Gives = false;
    EXPECT_EQ(Save(), u"a");

    // Gives is still false, so "host" can only have come from the event.
    Doc->Events.OnSaveComponentToFile = [](fw::TObject*, const TQXUnicodeString&, fw::TPersistent* saveMe,
                                            TQXSaveFormat format, TQXUnicodeString& result) {
        if (format == qxsfText && dynamic_cast<TextControl*>(saveMe))
            result = u"host";
    };
    EXPECT_EQ(Save(), u"ahost");
}

TEST_F(PlainText, AFailedNestedDocumentFailsTheSave)
{
    DocBuilder builder(*Doc);
    builder.Para().Text(u"a");
    TQXEndnoteItemInfo* note = AddNote<TQXEndnoteItemInfo>(builder, u"x");
    // The item that throws sits in the endnote's own document, so the failure has to travel out
    // through the nested save to the outer one.
    note->Document()->AddItem(u"", fw::Make<BrokenItem>(note->Document()));

    bool result = true;
    Save(0, false, false, &result);
    EXPECT_FALSE(result) << "a cut-off endnote";

    TQXMemoryStream target;
    // The 8-bit save must fail before it writes anything, so the target stays empty.
    EXPECT_FALSE(Doc->SaveTextToStreamA({}, target, 0, false, false, 1252, true));
    EXPECT_EQ(target.Size(), 0) << "nothing reaches an 8-bit target";
}

TEST_F(PlainText, CodePages)
{
    DocBuilder(*Doc).Para().Text(u"\u00E9\u20AC\u0416");
    TQXMemoryStream stream;
    ASSERT_TRUE(Doc->SaveTextToStreamA({}, stream, 0, false, false, static_cast<TQXCodePage>(-1), true));
    stream.SetPosition(0);
    // The euro sign is byte 80 in Windows-1252. The Cyrillic letter has no byte there and becomes
    // a question mark.
    EXPECT_EQ(stream.ReadBytes(stream.Size()), std::string("\xE9\x80?")) << "code page 0 is Windows-1252";

    TQXMemoryStream utf8;
    ASSERT_TRUE(Doc->SaveTextToStreamA({}, utf8, 0, false, false, 65001, true));
    utf8.SetPosition(0);
    // In UTF-8 nothing is lost: the three characters take two, three and two bytes.
    EXPECT_EQ(utf8.ReadBytes(utf8.Size()), std::string("\xC3\xA9\xE2\x82\xAC\xD0\x96"));
}

TEST_F(PlainText, SymbolFontsGiveTheirUnicodeCharacters)
{
    TFontInfo* symbol = Doc->Style->TextStyles()->Add();
    symbol->FontName = u"Symbol";
    const int symbolNo = Doc->Style->TextStyles()->Count() - 1;
    // In the Symbol font "a" is a Greek alpha and the private-use character F0B7 is a bullet. The
    // same F0B7 in the default font has no such meaning and must come through unchanged.
    DocBuilder(*Doc).Para().Text(u"a\uF0B7", symbolNo).Text(u"\uF0B7");
    EXPECT_EQ(Save(), u"\u03B1\u2022\uF0B7") << "a Symbol run, then one in the default font";
}

TEST_F(PlainText, FilesRoundTripWithOneSignature)
{
    const auto path = std::filesystem::temp_directory_path() / "folian-plaintext-test.txt";
    // The guard stands before the input stream, so that stream is closed before the file is
    // removed, also when an assertion leaves early.
    fw::ScopeGuard remove([&] { std::filesystem::remove(path); });
    DocBuilder builder(*Doc);
    builder.Para().Text(u"a");
    AddNote<TQXEndnoteItemInfo>(builder, u"n");
    ASSERT_TRUE(Doc->SaveText(path.u16string(), 6, true, 0));

    // Binary mode keeps the signature and the line ends as they are on disk.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    // Just one signature is cut off; a second one, say from the nested endnote save, would show up
    // as an extra character at the front. The width 6 gives two dashes.
    EXPECT_EQ(QXU_RawUnicodeToWideString(bytes.substr(2)), u"a[1]\r\n--\r\nn");

    auto loaded = fw::Make<TextDocument>();
    ASSERT_TRUE(loaded->LoadTextW(path.u16string(), 0, 0, false));
    // The three lines come back as three plain text items; the note itself is not rebuilt.
    ASSERT_EQ(loaded->GetItemCount(), 3);
    EXPECT_EQ(loaded->GetItemTextW(0), u"a[1]");
    EXPECT_EQ(loaded->GetItemTextW(1), u"--");
    EXPECT_EQ(loaded->GetItemTextW(2), u"n");
}

TEST_F(PlainText, LoadingAppends)
{
    // Byte strings with zeros inside need an explicit length, or they would end at the first zero.
    // Some literals are split because an "a" right after a hex escape would be read as part of it.
    struct Case {
        // The cases cover a zero byte read as a question mark, CR LF, LF and CR as line ends, and
        // signatures of UTF-8 and both byte orders of UTF-16, which must not appear in the text.
        // An odd byte count fails as Unicode and adds nothing; an empty stream succeeds and adds
        // nothing.
        std::string bytes;
        bool unicode;
        bool result;
        std::vector<std::u16string> items;
        TQXCodePage codePage = 1252;
    } cases[] = {
        {std::string("a\0b\r\nc", 6), false, true, {u"a?b", u"c"}},
        {"\xEF\xBB\xBF"
         "a\xC3\xA9\n\x01",
            false, true, {u"a\u00E9", u"\u0001"}, 65001},
        {std::string("\xFF\xFE"
                     "a\0\n\0b\0",
             8),
            true, true, {u"a", u"b"}},
        {std::string("\xFE\xFF\0a\0\r\0b", 8), true, true, {u"a", u"b"}},
        {std::string("a\0b\0c", 5), true, false, {}},
        {std::string(), false, true, {}},
    };
    for (const Case& c : cases) {
        auto doc = fw::Make<TextDocument>();
        DocBuilder(*doc).Para().Text(u"x");
        TQXMemoryStream stream;
        stream.WriteBytes(c.bytes);
        stream.SetPosition(0);
        // LoadTextFromStream reports nothing here, so the 8-bit cases keep this starting value.
        bool result = true;
        if (c.unicode)
            result = doc->LoadTextFromStreamW(stream, 0, 0, false);
        else
            doc->LoadTextFromStream(stream, 0, 0, false, c.codePage);
        EXPECT_EQ(result, c.result);
        std::vector<std::u16string> items;
        // Counting starts at 1 because item 0 is the "x" that was there before; the last check
        // sees that it was neither replaced nor joined with the loaded text.
        for (int i = 1; i < doc->GetItemCount(); ++i)
            items.push_back(doc->GetItemTextW(i));
        EXPECT_EQ(items, c.items) << c.bytes.size() << " bytes";
        EXPECT_EQ(doc->GetItemTextW(0), u"x");
    }
}

TEST_F(PlainText, MissingFiles)
{
    const std::u16string missing = u"/nonexistent/folian/missing.txt";
    EXPECT_FALSE(Doc->LoadText(missing, 0, 0, false, 0));
    // The two loaders differ: LoadText turns a missing file into false, while LoadTextW lets the
    // exception out.
    EXPECT_ANY_THROW(Doc->LoadTextW(missing, 0, 0, false));
    EXPECT_FALSE(Doc->SaveText(missing, 0, true, 0));
}

} // namespace
} // namespace folian
