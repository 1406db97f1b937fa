// Replacing the document of a note, with and without an editor to record it.

#include "EditorFixture.h"

#include "document/fmxQXNote.h"
#include "document/fmxQXSubData.h"
#include "editor/fmxQXEditQXData.h"
#include "foundation/fmxQXClasses.h"
#include "viewer/fmxFolian.h"

namespace folian::testing {
namespace {

/// The texts of a document's items, joined by "|".
TQXUnicodeString Texts(TCustomQXData& document)
{
    TQXUnicodeString texts;
    // The bar goes before each item but the first, so items "a" and "b" give "a|b", a single item
    // gives its bare text and an empty document gives "".
    for (int i = 0; i < document.GetItemCount(); ++i)
        texts += (i ? u"|" : u"") + document.GetItemTextW(i);
    return texts;
}

/// A note document's content in the native format.
void SaveNoteText(TCustomQXNoteItemInfo& scratch, const char16_t* text, TQXMemoryStream& stream)
{
    // AddNL appends, so text left from an earlier use of the note would end up in the stream too.
    scratch.Document()->Clear();
    scratch.Document()->AddNL(text, 0, 0);
    // A failed ASSERT leaves only this helper; the calling test runs on with whatever the stream
    // holds.
    ASSERT_TRUE(scratch.Document()->SaveQXFToStream(stream, true));
}

class NoteDocumentTest : public EditorTest {
protected:
    TCustomQXNoteItemInfo* AddFootnote(TCustomQXData& document, const char16_t* text)
    {
        auto note = QXCreateNoteEx(fw::ClassOf<TQXFootnoteItemInfo>(), &document, 0, 0, false);
        note->Document()->AddNL(text, 0, 0);
        // Taken before the move empties `note`; from then on the document owns the item, and the
        // pointer is good only while the item exists.
        TCustomQXNoteItemInfo* added = note.get();
        document.AddItem(u"", std::move(note));
        return added;
    }
};

TEST_F(NoteDocumentTest, ReplacingInAnEditorIsOneStepThatUndoesAndRedoes)
{
    Load({u"before"});
    TCustomQXNoteItemInfo* note = AddFootnote(Data(), u"old text");
    Editor->Format();
    // Clears what the set-up left behind, so the undo action and the modified flag checked below
    // come from the replacement alone.
    Editor->ClearUndo();
    Editor->SetModified(false);

    // This note is never added to the document; it only produces the stream.
    auto scratch = QXCreateNoteEx(fw::ClassOf<TQXFootnoteItemInfo>(), &Data(), 0, 0, false);
    TQXMemoryStream replacement;
    SaveNoteText(*scratch, u"new text", replacement);
    note->ReplaceDocumentEd(replacement);
    EXPECT_EQ(Texts(*note->Document()), u"new text");
    EXPECT_TRUE(Editor->Modified());
    EXPECT_EQ(Editor->UndoAction(), qxutModifyItem);

    Editor->Undo();
    // Undo must restore the content inside the same note object, as the lines below go on using
    // the pointer.
    ASSERT_EQ(Data().GetItem(1), note);
    EXPECT_EQ(Texts(*note->Document()), u"old text");
    Editor->Redo();
    EXPECT_EQ(Texts(*note->Document()), u"new text");
    Editor->Undo();
    EXPECT_EQ(Texts(*note->Document()), u"old text");
    EXPECT_EQ(Data().GetItemTextW(0), u"before") << "the main text is left alone";
}

TEST_F(NoteDocumentTest, OutsideAnEditorTheDocumentIsReplacedOrClearedWithoutARecord)
{
    auto* viewer = Form->AddChild(fw::Make<TFolian>());
    viewer->SetStyle(Style.get());
    viewer->AddNL(u"main", 0, 0);
    TCustomQXNoteItemInfo* note = AddFootnote(*viewer->QXData(), u"old text");

    TQXMemoryStream replacement;
    SaveNoteText(
        *QXCreateNoteEx(fw::ClassOf<TQXFootnoteItemInfo>(), viewer->QXData(), 0, 0, false), u"new text", replacement);
    note->ReplaceDocumentEd(replacement);
    EXPECT_EQ(Texts(*note->Document()), u"new text");
    // Without a stream the note's document is just emptied.
    note->Do_ChangeDoc(nullptr, -1);
    EXPECT_EQ(note->Document()->GetItemCount(), 0);

    // In an editor with undo off nothing is recorded either.
    Load({u"before"});
    Editor->SetUndoLimit(0);
    TCustomQXNoteItemInfo* edited = AddFootnote(Data(), u"kept");
    // The stream was read once above and is not rewound here, yet the whole text is expected
    // again.
    edited->ReplaceDocumentEd(replacement);
    EXPECT_EQ(Texts(*edited->Document()), u"new text");
    EXPECT_EQ(Editor->UndoAction(), qxutNone);
}

} // namespace
} // namespace folian::testing
