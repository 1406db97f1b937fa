// The `Document` property: copying documents between viewers, the loading hooks, the assigner list, file-format
// plug-ins, and documents in database fields.

#include "ViewerFixture.h"

#include "editor/fmxFolianEdit.h"
#include "formats/html/fmxQXHtmlSaveProps.h"
#include "foundation/fmxQXUni.h"

#include "framework/core/fwStream.h"
#include "framework/data/fwDB.h"
#include "style/fmxQXStyle.Infos.h"
#include "viewer/fmxQXDBDocProp.h"
#include "viewer/fmxQXDocProp.h"

namespace folian::testing {
namespace {

// Database tests create their fields in DataSet and pass them to the viewer's Document(), either
// as the source of an Assign or as its target. The viewer gets its style sheet here, because
// without one a document's content is not copied.
class DocumentPropertyTest : public ViewerTest {
protected:
    DocumentPropertyTest() { Viewer->SetStyle(Style.get()); }

    /// A second viewer on the same form and style sheet.
    TFolian* MakeOther()
    {
        // The form owns the new viewer and the caller gets a plain pointer. With one style sheet
        // for both viewers, a style number such as 1 means the same in each of them.
        TFolian* other = Form->AddChild(fw::Make<TFolian>());
        other->SetStyle(Style.get());
        other->SetBounds(0, 200, 300, 100);
        return other;
    }

    // AddField returns plain pointers, so the data set has to stay alive for as long as a test
    // uses its fields.
    fw::Owned<fw::TDataSet> DataSet = fw::Make<fw::TDataSet>();
};

/// ASCII as UTF-16 code units, without a byte-order mark.
std::string Utf16(std::string_view ascii)
{
    // Every character is followed by a zero byte, the low byte first: "ab" becomes 61 00 62 00.
    // The braces build a string of exactly two chars, so the zero is kept and does not end it.
    std::string bytes;
    for (char c : ascii)
        bytes += std::string{c, '\0'};
    return bytes;
}

std::string BytesOf(fw::TMemoryStream& stream)
{
    // A stream that has just been written stands at its end, so it is rewound before its whole
    // size is read.
    stream.SetPosition(0);
    return stream.ReadBytes(stream.Size());
}

// The content and four settings travel: field format, code page, AutoDeleteUnusedStyles and
// IgnoreEscape. AllowMarkdown and CheckEquality stay as the receiver has them, which is why the
// source sets both to true here.
TEST_F(DocumentPropertyTest, AssigningAnotherViewersDocumentCopiesContentAndSettings)
{
    TFolian* source = MakeOther();
    source->AddNL(u"first", 0, 0);
    source->AddNL(u"second", 1, 0);
    TQXDocumentProperty& from = *source->Document();
    from.SetFieldFormat(qxdbRTF);
    from.SetCodePage(1251);
    from.AutoDeleteUnusedStyles = true;
    from.IgnoreEscape = true;
    from.AllowMarkdown = true;
    from.CheckEquality = true;
    // Text that must be gone afterwards: assigning replaces the document and does not append to
    // it.
    Viewer->AddNL(u"replaced", 0, 0);
    const int formatsBefore = Formats;

    Viewer->SetDocument(&from);

    // The items are read by number below, so the test stops here if the count is wrong.
    ASSERT_EQ(Viewer->GetLineCount(), 2);
    EXPECT_EQ(Viewer->GetItemText(0), u"first");
    EXPECT_EQ(Viewer->GetItemText(1), u"second");
    EXPECT_EQ(Viewer->GetItemStyle(1), 1);
    EXPECT_GT(Formats, formatsBefore) << "the receiving viewer is formatted";
    const TQXDocumentProperty& to = *Viewer->Document();
    EXPECT_EQ(to.FieldFormat(), qxdbRTF);
    EXPECT_EQ(to.CodePage(), 1251);
    EXPECT_TRUE(to.AutoDeleteUnusedStyles);
    EXPECT_TRUE(to.IgnoreEscape);
    EXPECT_FALSE(to.AllowMarkdown) << "not one of the copied settings";
    EXPECT_FALSE(to.CheckEquality);
}

// Three special sources: the viewer's own document changes nothing, one from a viewer without a
// style sheet passes on its settings but not its content, and null empties the viewer. None of
// them formats, so the count taken at the start holds to the end.
TEST_F(DocumentPropertyTest, SelfAndNullAndViewersWithoutStyleSheet)
{
    Viewer->AddNL(u"kept", 0, 0);
    Viewer->Format();
    const int formats = Formats;
    Viewer->SetDocument(Viewer->Document());
    EXPECT_EQ(Viewer->GetLineCount(), 1);
    EXPECT_EQ(Formats, formats);

    TFolian* bare = MakeOther();
    // Takes away the sheet that MakeOther() has just set.
    bare->SetStyle(nullptr);
    bare->AddNL(u"not copied", 0, 0);
    bare->Document()->SetCodePage(866);
    Viewer->SetDocument(bare->Document());
    EXPECT_EQ(Viewer->GetItemText(0), u"kept") << "only the settings travel";
    EXPECT_EQ(Viewer->Document()->CodePage(), 866);

    Viewer->SetDocument(nullptr);
    EXPECT_EQ(Viewer->GetLineCount(), 0);
    EXPECT_EQ(Formats, formats) << "clearing does not format";
}

TEST_F(DocumentPropertyTest, BeforeLoadingDeletesUnusedStylesForFormatsThatBringTheirOwn)
{
    struct Case {
        TQXDBFieldFormat Format;
        bool AutoDelete;
        bool Deletes;
    };
    // RTF, DocX and HTML delete unused styles whatever AutoDelete says, the native format does so
    // only when it is set, and plain text is expected to keep them.
    const Case cases[] = {{qxdbQXF, false, false}, {qxdbQXF, true, true}, {qxdbRTF, false, true},
        {qxdbDocX, false, true}, {qxdbHTML, false, true}, {qxdbText, false, false}};
    for (const Case& c : cases) {
        // An earlier row may have deleted styles, so each row begins with the full set again.
        Style->ResetTextStyles();
        // Standard styles are kept even when unused.
        for (int i = 1; i < Style->TextStyles()->Count(); ++i)
            Style->TextStyles()->Items(i)->Standard = false;
        const int styles = Style->TextStyles()->Count();
        // With a single style a deletion could not show, and the comparison at the end of the row
        // would prove nothing.
        ASSERT_GT(styles, 1);
        int newDocuments = 0;
        Viewer->OnNewDocument = [&](fw::TObject*) { ++newDocuments; };
        Viewer->AddNL(u"text", 0, 0);
        TQXDocumentProperty& doc = *Viewer->Document();
        doc.SetFieldFormat(c.Format);
        doc.AutoDeleteUnusedStyles = c.AutoDelete;
        // Called directly, without a load after it, so that its own work can be seen: the text is
        // cleared, OnNewDocument comes once and the styles are deleted or kept.
        doc.DoBeforeLoading();
        EXPECT_EQ(Viewer->GetLineCount(), 0);
        EXPECT_EQ(newDocuments, 1);
        EXPECT_EQ(Style->TextStyles()->Count() < styles, c.Deletes) << int(c.Format);
    }
}

// A plug-in that can load and save but not insert or export. Its file methods only return fixed
// results, since the test looks at nothing but the set of operations.
class TTwoOperations : public TQXFileFormatComponent {
    FW_CLASS(TTwoOperations, TQXFileFormatComponent)

public:
    using TQXFileFormatComponent::TQXFileFormatComponent;
    bool SaveToFile(const TQXUnicodeString&, TCustomFolian&) override { return true; }
    bool LoadFromFile(const TQXUnicodeString&, TCustomFolian&) override { return true; }
    bool InsertFromFile(const TQXUnicodeString&, TCustomFolian&) override { return false; }
    TQXFileFormatOperations GetSupportedOperations() override { return {qxffoLoad, qxffoSave}; }
};

TEST_F(DocumentPropertyTest, FileFormatComponentsClaimOnlyWhatTheySupport)
{
    auto plugIn = fw::Make<TTwoOperations>(nullptr);
    // With nothing set, a new component offers all that it supports.
    EXPECT_EQ(plugIn->Operations(), (TQXFileFormatOperations{qxffoLoad, qxffoSave}));
    // The stored set is the request cut down to what is supported: of the four asked for, load and
    // save remain. Export alone, as below, leaves an empty set.
    plugIn->SetOperations({qxffoLoad, qxffoInsert, qxffoSave, qxffoExport});
    EXPECT_EQ(plugIn->Operations(), (TQXFileFormatOperations{qxffoLoad, qxffoSave}));
    plugIn->SetOperations({qxffoExport});
    EXPECT_TRUE(plugIn->Operations().IsEmpty());
}

// Accepts whatever is assigned to a document and counts the calls, but declines the other
// direction.
class TCountingAssigner : public TQXDocumentPropertyAssigner {
    FW_CLASS(TCountingAssigner, TQXDocumentPropertyAssigner)

public:
    bool AssignDocumentTo(const TQXDocumentProperty&, fw::TPersistent&) override { return false; }
    // The comma expression counts the call and then returns true, which tells the list that the
    // source has been dealt with.
    bool AssignToDocument(TQXDocumentProperty&, const fw::TPersistent&) override { return ++Calls, true; }
    int Calls = 0;
};

TEST_F(DocumentPropertyTest, AssignerListAsksInOrderAndKindsNoneTakesRaise)
{
    TQXDocumentPropertyAssignerList& list = *QXDocumentPropertyAssignerList();
    const int count = list.Count();
    // Lives on the stack, so the list must neither find it nor try to free it.
    TCountingAssigner stranger;
    list.UnregisterAssigner(&stranger);
    EXPECT_EQ(list.Count(), count) << "an assigner that was never registered";

    // A data set is a kind of source that no registered assigner takes, so Assign raises. Once the
    // counting assigner is registered, the very same call succeeds.
    auto otherKind = fw::Make<fw::TDataSet>();
    EXPECT_THROW(Viewer->Document()->Assign(otherKind.get()), fw::EConvertError);

    auto counting = fw::Make<TCountingAssigner>();
    // Registering moves the ownership into the list, so a plain pointer is kept for reading Calls
    // and for unregistering. It is not used after that.
    TCountingAssigner* raw = counting.get();
    list.RegisterAssigner(std::move(counting));
    Viewer->Document()->Assign(otherKind.get());
    EXPECT_EQ(raw->Calls, 1);
    // An assigner left in the list would go on accepting every source and hide the error that is
    // expected above.
    list.UnregisterAssigner(raw);
    EXPECT_EQ(list.Count(), count);
}

// ---- Database fields ----

TEST_F(DocumentPropertyTest, FieldThatIsNoBlobShowsTheNotice)
{
    fw::TField* field = DataSet->AddField(u"Name", fw::ftString);
    field->SetAsString(u"plain");
    Viewer->AddNL(u"old", 0, 0);
    Viewer->SetDocument(nullptr);
    // Assigning a field of the wrong type does not raise here. The notice becomes the only line of
    // the document, and the viewer is formatted so that it shows.
    Viewer->Document()->Assign(field);
    ASSERT_EQ(Viewer->GetLineCount(), 1);
    EXPECT_EQ(Viewer->GetItemText(0), u"Unsupported field type: BLOB is required");
    EXPECT_GT(Formats, 0);
}

TEST_F(DocumentPropertyTest, BlobFieldsLoadByTheirContent)
{
    struct Case {
        fw::TFieldType Type;
        std::string Bytes;
        std::vector<std::u16string> Lines;
    };
    // Lines holds the text of the items, not of the paragraphs: the bold "a" splits one HTML
    // paragraph into three. An empty field still gives one empty item. The wide text needs its
    // length of 8, as a literal with zero bytes would otherwise end after the "w".
    const Case cases[] = {
        {fw::ftBlob, "", {u""}},
        {fw::ftBlob, "two\r\nlines", {u"two", u"lines"}},
        {fw::ftWideMemo, std::string("w\0i\0d\0e\0", 8), {u"wide"}},
        // An odd number of bytes is no UTF-16: the bytes load as 8-bit text.
        {fw::ftWideMemo, "odd", {u"odd"}},
        {fw::ftBlob, "{\\rtf1 in rtf\\par}", {u"in rtf"}},
        {fw::ftBlob, "<html><body><p>in <b>a</b> page</p></body></html>", {u"in ", u"a", u" page"}},
        {fw::ftWideMemo, Utf16("<html><body><p>wide page</p></body></html>"), {u"wide page"}},
    };
    for (const Case& c : cases) {
        auto dataSet = fw::Make<fw::TDataSet>();
        // AddField returns the general field type. Both types in the table are BLOB fields, so the
        // cast holds, and SetBytes needs it.
        auto* field = static_cast<fw::TBlobField*>(dataSet->AddField(u"Doc", c.Type));
        field->SetBytes(c.Bytes);
        Viewer->Document()->Assign(field);
        // Must match before the loop, which reads as many items as the row has lines.
        ASSERT_EQ(Viewer->GetLineCount(), static_cast<int>(c.Lines.size())) << c.Bytes;
        for (std::size_t i = 0; i < c.Lines.size(); ++i)
            EXPECT_EQ(Viewer->GetItemText(static_cast<int>(i)), c.Lines[i]) << c.Bytes;
    }
}

TEST_F(DocumentPropertyTest, WideMemoRoundTripsAsUtf16Rtf)
{
    Viewer->AddNL(u"Grüße", 0, 0);
    Viewer->AddNL(u"second", 1, 0);
    // Kept for comparison, since saving for a wide field must leave the viewer's own RTF options
    // as they were.
    const TQXRTFOptions options = Viewer->RTFOptions();
    fw::TMemoryStream stream;
    ASSERT_TRUE(TQXDBDocumentPropertyAssigner::SaveDocumentToStream(*Viewer->Document(), true, stream));
    EXPECT_EQ(Viewer->RTFOptions(), options);
    const std::string bytes = BytesOf(stream);
    // The prefix is the five characters {\rtf at two bytes each, hence the length of 10. It has to
    // be given because the literal contains zero bytes.
    ASSERT_TRUE(bytes.starts_with(std::string("{\0\\\0r\0t\0f\0", 10))) << "UTF-16 without a byte-order mark";

    auto dataSet = fw::Make<fw::TDataSet>();
    auto* field = static_cast<fw::TBlobField*>(dataSet->AddField(u"Doc", fw::ftWideMemo));
    field->LoadFromStream(stream);
    TFolian* other = MakeOther();
    other->Document()->Assign(field);
    ASSERT_EQ(other->GetLineCount(), 2);
    EXPECT_EQ(other->GetItemText(0), u"Grüße");
    EXPECT_EQ(other->GetItemText(1), u"second");

    // The native format writes RTF into a wide memo too; an ordinary BLOB gets the native bytes.
    for (const TQXDBFieldFormat format : {qxdbQXF, qxdbDocX}) {
        Viewer->Document()->SetFieldFormat(format);
        fw::TMemoryStream wide;
        ASSERT_TRUE(TQXDBDocumentPropertyAssigner::SaveDocumentToStream(*Viewer->Document(), true, wide));
        EXPECT_TRUE(BytesOf(wide).starts_with(std::string("{\0\\\0r\0", 6)));
    }
    // The same format as in the loop's first round, now with false for the wide argument: it is
    // this argument that decides between RTF and the native bytes.
    Viewer->Document()->SetFieldFormat(qxdbQXF);
    fw::TMemoryStream native;
    ASSERT_TRUE(TQXDBDocumentPropertyAssigner::SaveDocumentToStream(*Viewer->Document(), false, native));
    EXPECT_TRUE(BytesOf(native).starts_with("-8 1 "));
}

TEST_F(DocumentPropertyTest, EqualFieldIsNotLoadedAgain)
{
    Viewer->AddNL(u"same", 0, 0);
    fw::TMemoryStream native;
    // The field gets exactly what the viewer would save, so the two are equal when the field is
    // assigned.
    Viewer->SaveQXFToStream(native, false);
    auto* field = static_cast<fw::TBlobField*>(DataSet->AddField(u"Doc", fw::ftBlob));
    field->LoadFromStream(native);
    Viewer->Document()->CheckEquality = true;
    int newDocuments = 0;
    Viewer->OnNewDocument = [&](fw::TObject*) { ++newDocuments; };
    const int formats = Formats;
    // With CheckEquality on, the equal field is recognised before anything is cleared: neither
    // OnNewDocument nor a formatting follows. With it off, the same bytes are loaded again in
    // full.
    Viewer->Document()->Assign(field);
    EXPECT_EQ(newDocuments, 0);
    EXPECT_EQ(Formats, formats);

    Viewer->Document()->CheckEquality = false;
    Viewer->Document()->Assign(field);
    EXPECT_EQ(newDocuments, 1);
    EXPECT_GT(Formats, formats);
}

TEST_F(DocumentPropertyTest, LoadingFailureShowsTheMessageAndCustomFormatsLoadThemselves)
{
    auto* field = static_cast<fw::TBlobField*>(DataSet->AddField(u"Doc", fw::ftBlob));
    field->SetBytes("custom bytes");
    // Setting doDefault to false tells the document that the handler has read the stream itself,
    // so the bytes are not examined or loaded a second time.
    Viewer->OnLoadCustomFormat = [&](fw::TObject*, fw::TStream& stream, bool& doDefault) {
        doDefault = false;
        Viewer->AddNL(u"read " + fw::Utf8ToUnicode(stream.ReadBytes(stream.Size())), 0, 0);
    };
    Viewer->Document()->Assign(field);
    ASSERT_EQ(Viewer->GetLineCount(), 1);
    EXPECT_EQ(Viewer->GetItemText(0), u"read custom bytes");

    // An exception from the handler does not leave Assign. Its message ends up in the document, in
    // parentheses, where the reader sees it.
    Viewer->OnLoadCustomFormat = [](fw::TObject*, fw::TStream&, bool&) { throw fw::Exception("disk on fire"); };
    Viewer->Document()->Assign(field);
    ASSERT_GE(Viewer->GetLineCount(), 1);
    // Looks at the last item, as other lines may come before the message.
    EXPECT_EQ(Viewer->GetItemText(Viewer->GetLineCount() - 1), u"(disk on fire)");
}

TEST_F(DocumentPropertyTest, ViewerThatIsNoEditorLeavesTheFieldAlone)
{
    Viewer->AddNL(u"document", 0, 0);
    auto* blob = static_cast<fw::TBlobField*>(DataSet->AddField(u"Doc", fw::ftBlob));
    blob->SetBytes("stored");
    // Assigning in this direction would store the document, but a plain viewer only shows it, so
    // the call returns quietly and the bytes stay. A string field cannot take a document at all
    // and raises instead.
    blob->Assign(Viewer->Document());
    EXPECT_EQ(blob->Bytes(), "stored");

    fw::TField* text = DataSet->AddField(u"Name", fw::ftString);
    EXPECT_THROW(text->Assign(Viewer->Document()), fw::EConvertError) << "only BLOB fields take documents";
}

TEST_F(DocumentPropertyTest, EditorStoresItsDocumentInTheFieldFormat)
{
    auto* field = static_cast<fw::TBlobField*>(DataSet->AddField(u"Doc", fw::ftBlob));
    auto* wide = static_cast<fw::TBlobField*>(DataSet->AddField(u"Wide", fw::ftWideMemo));

    TFolianEdit* editor = Form->AddChild(fw::Make<TFolianEdit>());
    editor->SetStyle(Style.get());
    editor->SetBounds(0, 200, 300, 100);
    editor->AddNL(u"stored", 0, 0);
    // No field format has been set, so the ordinary BLOB gets the native format and the wide memo
    // below gets RTF from the same document.
    field->Assign(editor->Document());
    EXPECT_TRUE(field->Bytes().starts_with("-8 1 ")) << "the native format";
    wide->Assign(editor->Document());
    EXPECT_TRUE(wide->Bytes().starts_with(std::string("{\0\\\0r\0t\0f\0", 10))) << "UTF-16 RTF";

    TFolian* back = MakeOther();
    back->Document()->Assign(field);
    // Compared with the editor's own count and then by the last item, so the test does not depend
    // on how many items the editor holds.
    ASSERT_EQ(back->GetLineCount(), editor->GetLineCount());
    EXPECT_EQ(back->GetItemText(back->GetLineCount() - 1), u"stored");

    // The handler writes the whole content itself. With doDefault false nothing is added to it, so
    // the field holds just these six bytes.
    editor->OnSaveCustomFormat = [](fw::TObject*, fw::TStream& stream, bool& doDefault) {
        stream.WriteBytes(fw::RawByteString("custom"));
        doDefault = false;
    };
    field->Assign(editor->Document());
    EXPECT_EQ(field->Bytes(), "custom");

    // While the handler is set it takes over every save, so it has to go before the built-in
    // formats can be tested.
    editor->OnSaveCustomFormat = nullptr;
    editor->Document()->SetFieldFormat(qxdbDocX);
    field->Assign(editor->Document());
    // A DOCX file is a ZIP archive, and these four bytes are the signature that a ZIP file begins
    // with.
    EXPECT_TRUE(field->Bytes().starts_with("PK\x03\x04")) << "a DOCX field holds a package";

    // A page; in a wide field as UTF-16 that says so, with the settings as they were afterwards.
    editor->Document()->SetFieldFormat(qxdbHTML);
    field->Assign(editor->Document());
    EXPECT_NE(field->Bytes().find("<p>stored</p>"), std::string::npos) << field->Bytes();
    wide->Assign(editor->Document());
    // Turns the field's bytes back into a wide string, because a search for narrow text would fail
    // on the zero bytes between the characters.
    const fw::UnicodeString page = QXU_RawUnicodeToWideString(wide->Bytes());
    EXPECT_NE(page.find(u"charset=utf-16"), fw::UnicodeString::npos);
    EXPECT_NE(page.find(u"<p>stored</p>"), fw::UnicodeString::npos);
    // The utf-16 charset applied to that one save and must not stay behind in the editor's HTML
    // settings, where it would affect later pages.
    EXPECT_TRUE(editor->HTMLSaveProperties()->EncodingStr().empty());
}

} // namespace
} // namespace folian::testing
