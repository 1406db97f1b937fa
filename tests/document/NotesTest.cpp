// Documents owned by items: what they share with the main document and what they keep apart, and their
// native-format loading and saving.

#include "QxfFixture.h"

#include "document/fmxQXNote.h"
#include "document/fmxQXSubData.h"
#include "formatting/fmxDLines.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace folian {
namespace {

using testing::Describe;
using testing::DocBuilder;
using testing::SaveBytes;

/// A root document that owns its marker list, as the viewer's root data does.
class ListDocument : public testing::TestDocument {
    FW_CLASS(ListDocument, testing::TestDocument)

public:
    std::unique_ptr<TQXMarkerList> List;
    TQXMarkerList* GetMarkers(bool allowCreate) override
    {
        if (!List && allowCreate)
            List = std::make_unique<TQXMarkerList>();
        return List.get();
    }
    void DestroyMarkers() override { List.reset(); }
};

/// An item that owns a document, as notes and boxes do.
class DocOwner : public TQXRectItemInfo {
    FW_CLASS(DocOwner, TQXRectItemInfo)

public:
    explicit DocOwner(TCustomQXData* qxData) : TQXRectItemInfo(qxData) { StyleNo = -100; }
    fw::TAlphaColor GetSubDocColor() override { return 0xFF336699; }
};

/// A page-number field, as far as the lists are concerned.
class FieldLike : public TQXRectItemInfo {
    FW_CLASS(FieldLike, TQXRectItemInfo)

public:
    explicit FieldLike(TCustomQXData* qxData) : TQXRectItemInfo(qxData) { StyleNo = -100; }
    bool GetBoolValue(TQXItemBoolProperty prop) const override
    {
        return prop == qxbpIsPrintField || TQXRectItemInfo::GetBoolValue(prop);
    }
};

class SubDocuments : public ::testing::Test {
protected:
    fw::Owned<ListDocument> Main = fw::Make<ListDocument>();
    fw::Owned<testing::TestSubDocument> Cell = fw::Make<testing::TestSubDocument>(Main.get());
    fw::Owned<DocOwner> Owner = fw::Make<DocOwner>(Cell.get());
    fw::Owned<TQXSubData> Sub = fw::Make<TQXSubData>(Owner.get(), Cell.get());
};

TEST_F(SubDocuments, RootQuestionsSkipTheCellAndReachTheMainRoot)
{
    // The owning item stands in a table cell; the sub-document still answers with the main document.
    for (TCustomQXData* answer :
        {Sub->GetParentData(), Sub->GetRootData(), Sub->GetAbsoluteParentData(), Sub->GetAbsoluteRootData()})
        EXPECT_EQ(answer, Main.get());
    EXPECT_EQ(Sub->GetQXStyle(), Main->Style.get());
    EXPECT_EQ(Sub->GetRootProperties(), Main->GetRootProperties());
    EXPECT_EQ(Sub->GetOwnerItem(), Owner.get());
    EXPECT_EQ(Sub->GetColor(), 0xFF336699u);
    EXPECT_EQ(Sub->GetFlags(), (TQXFlags{qxflTrim, qxflMouseXYAlwaysCorrect, qxflCanUseCustomPPI}));
    Sub->SetFlags({qxflTrim});
    EXPECT_EQ(Sub->GetFlags(), TQXFlags{qxflTrim});

    // Once the main document is gone the sub-document has no parent rather than a dangling one.
    Sub->MainQXData = Main.get();
    EXPECT_EQ(Sub->GetParentData(), Main.get());
    Cell.reset();
    Main.reset();
    EXPECT_EQ(Sub->GetParentData(), nullptr);
    EXPECT_EQ(Sub->GetAbsoluteRootData(), nullptr);
    EXPECT_EQ(Sub->GetQXStyle(), nullptr);
}

TEST_F(SubDocuments, KeepsNumberingListsOfItsOwnAndNoPrintFields)
{
    EXPECT_EQ(Sub->GetSeqList(false), nullptr);
    TQXSeqList* seqList = Sub->GetSeqList(true);
    ASSERT_NE(seqList, nullptr);
    EXPECT_EQ(Sub->GetSeqList(true), seqList);
    EXPECT_EQ(Cell->GetSeqList(true), nullptr); // the main document's own question, not the note's list
    Sub->DestroySeqList();
    EXPECT_EQ(Sub->GetSeqList(false), nullptr);

    // A field in the note is in no print-field list; the same field in the main text is.
    Sub->AddItem(u"", fw::Make<FieldLike>(Sub.get()));
    Sub->AddPrintFieldInList(0);
    EXPECT_EQ(Sub->GetPrintFieldList(true), nullptr);
    EXPECT_EQ(Main->GetPrintFieldList(false), nullptr);
    Main->AddItem(u"", fw::Make<FieldLike>(Main.get()));
    Main->AddPrintFieldInList(0);
    ASSERT_NE(Main->GetPrintFieldList(false), nullptr);
    EXPECT_EQ(Main->GetPrintFieldList(false)->Count(), 1);

    // A numbered list inside the note starts at the level's start value, whatever the main text counts.
    TQXStyle& style = *Main->Style;
    TQXListInfo* list = style.ListStyles()->Add();
    list->Levels()->Add()->ListType = qxlstDecimal;
    list->Levels()->Items(0)->StartFrom = 1;
    TQXMarkerList* mainList = Cell->GetMarkers(true);
    ASSERT_EQ(mainList, Main->GetMarkers(false));
    TQXMarkerList* noteList = Sub->GetMarkers(true);
    ASSERT_NE(noteList, nullptr);
    ASSERT_NE(noteList, mainList);
    EXPECT_EQ(noteList->PrevMarkerList, nullptr);

    std::vector<fw::Owned<TQXMarkerItemInfo>> markers;
    for (int i = 0; i < 3; ++i) {
        markers.push_back(QXCreateMarkerItem(Cell.get(), 0, 0, 0, false));
        mainList->InsertAfter(markers.back().get(), i ? mainList->Items(i - 1) : nullptr);
    }
    markers.push_back(QXCreateMarkerItem(Sub.get(), 0, 0, 0, false));
    noteList->InsertAfter(markers.back().get(), nullptr);
    mainList->RecalcCounters(0, &style, true);
    noteList->RecalcCounters(0, &style, true);
    EXPECT_EQ(mainList->Items(2)->Counter, 3);
    EXPECT_EQ(noteList->Items(0)->Counter, 1);
    mainList->Clear();
    noteList->Clear();

    // Clearing the note frees its lists with its items; the main document keeps its own.
    Sub->GetSeqList(true);
    Sub->Clear();
    EXPECT_EQ(Sub->GetMarkers(false), nullptr);
    EXPECT_EQ(Sub->GetSeqList(false), nullptr);
    EXPECT_EQ(Main->GetMarkers(false), mainList);
}

TEST_F(SubDocuments, NativeFormatLoadReplacesSaveAndAppend)
{
    auto source = testing::MakeTestDocument();
    DocBuilder(*source).Para().Text(u"note").Text(u" text", 1).Para(1).Text(u"second");
    std::string bytes = SaveBytes(*source);

    Sub->AddNL(u"old", 0, 0);
    fw::TByteViewStream in(bytes);
    ASSERT_TRUE(Sub->LoadQXFFromStream(in));
    EXPECT_EQ(Describe(*Sub), Describe(*source));

    fw::TMemoryStream out;
    ASSERT_TRUE(Sub->SaveQXFToStream(out, false));
    EXPECT_EQ(std::string(out.View()), bytes);

    fw::TByteViewStream again(bytes);
    ASSERT_TRUE(Sub->AppendQXFFromStream(again, 1));
    ASSERT_EQ(Sub->GetItemCount(), 6);
    EXPECT_EQ(Sub->GetItemTextW(3), u"note");
    EXPECT_EQ(Sub->GetItemPara(3), 1);

    // A damaged stream fails and keeps the items read before the damage.
    std::string damaged = bytes.substr(0, bytes.find("second")) + "-9999 x\r\n";
    fw::TByteViewStream bad(damaged);
    EXPECT_FALSE(Sub->LoadQXFFromStream(bad));
    EXPECT_LT(Sub->GetItemCount(), 6);
}

TEST_F(SubDocuments, FilesHoldTheWholeDocument)
{
    Sub->AddNL(u"kept", 0, 0);
    Sub->AddNL(u"in a file", 0, 1);
    auto path = std::filesystem::temp_directory_path() / "folian-subdocument.qxf";
    ASSERT_TRUE(Sub->SaveQXF(path.u16string()));
    auto loaded = fw::Make<TQXSubData>(Owner.get(), Main.get());
    ASSERT_TRUE(loaded->LoadQXF(path.u16string()));
    EXPECT_EQ(Describe(*loaded), Describe(*Sub));
    std::filesystem::remove(path);
    EXPECT_FALSE(loaded->LoadQXF(path.u16string()));
}

/// An item that cannot be written.
class Unwritable : public TQXRectItemInfo {
    FW_CLASS(Unwritable, TQXRectItemInfo)

public:
    explicit Unwritable(TCustomQXData* qxData) : TQXRectItemInfo(qxData) { StyleNo = -100; }
    void SaveQXF(fw::TStream&, TCustomQXData*, int, int, const TQXUnicodeString&, TQXMultiDrawItemPart*, bool,
        const TQXScreenAndDevice*) override
    {
        throw fw::EWriteError(std::string("disk full"));
    }
};

TEST_F(SubDocuments, NoteRecordLineInBothModes)
{
    Sub->AddNL(u"note", 0, 0);
    Sub->AddNL(u"text", 1, 1);
    for (bool binary : {false, true}) {
        fw::TMemoryStream record;
        QXFSaveNoteDocument(record, *Sub, binary);
        std::string line(record.View());
        fw::TMemoryStream plain;
        ASSERT_TRUE(Sub->SaveQXFToStream(plain, false));
        if (binary) {
            // A size-prefixed block of the document's bytes.
            ASSERT_GE(line.size(), 4u);
            EXPECT_EQ(line.substr(4), std::string(plain.View()));
            line = line.substr(4);
        } else {
            ASSERT_TRUE(line.ends_with("\r\n"));
            line.resize(line.size() - 2);
            EXPECT_EQ(line.size(), 2 * plain.Size());
        }
        auto loaded = fw::Make<TQXSubData>(Owner.get(), Main.get());
        ASSERT_TRUE(QXFLoadNoteDocument(line, binary, *loaded)) << binary;
        EXPECT_EQ(Describe(*loaded), Describe(*Sub)) << binary;
        EXPECT_FALSE(loaded->State.Has(qxstLoadingAsSubDoc));
    }

    // Text that is not hexadecimal fails the line and leaves no loading state behind.
    auto loaded = fw::Make<TQXSubData>(Owner.get(), Main.get());
    EXPECT_FALSE(QXFLoadNoteDocument("2D38G1", false, *loaded));
    EXPECT_FALSE(QXFLoadNoteDocument("2D3", false, *loaded));
    EXPECT_EQ(loaded->GetItemCount(), 0);
    EXPECT_FALSE(loaded->State.Has(qxstLoadingAsSubDoc));

    // A document that cannot be written fails the record instead of leaving it short.
    auto broken = fw::Make<TQXSubData>(Owner.get(), Main.get());
    broken->AddItem(u"", fw::Make<Unwritable>(broken.get()));
    fw::TMemoryStream record;
    EXPECT_THROW(QXFSaveNoteDocument(record, *broken, false), fw::EWriteError);
}

TEST_F(SubDocuments, CopiesKeepLengthsUnderOtherUnits)
{
    // Under twips a copy read as pixels would grow every length fifteenfold.
    Main->Style->SetUnits(qxstuTwips);
    Sub->AddBreak(300, qxbsLine, 0, {});
    Sub->AddNL(u"after", 0, 0);
    auto copy = fw::Make<TQXSubData>(Owner.get(), Main.get());
    copy->AddNL(u"replaced", 0, 0);
    ASSERT_TRUE(QXCopyNoteDocument(*Sub, *copy));
    EXPECT_EQ(Describe(*copy), Describe(*Sub));
    int width = 0;
    TQXBreakStyle breakStyle = qxbsLine;
    fw::TAlphaColor color = 0;
    TQXTag tag;
    copy->GetBreakInfo(0, width, breakStyle, color, tag);
    EXPECT_EQ(width, 300);
    EXPECT_FALSE(copy->State.Has(qxstQXFUsesUnits));

    // Read without the units, the same bytes are taken for pixels.
    fw::TMemoryStream saved;
    ASSERT_TRUE(Sub->SaveQXFToStream(saved, false));
    saved.SetPosition(0);
    ASSERT_TRUE(copy->LoadQXFFromStream(saved));
    copy->GetBreakInfo(0, width, breakStyle, color, tag);
    EXPECT_EQ(width, 4500);
}

TEST(NoteTextStyle, SuperscriptOrTheNamedTemplateProtectedFromSwitching)
{
    auto doc = testing::MakeTestDocument();
    TQXStyle& style = *doc->Style;
    TQXStyleTemplateCollection* templates = style.StyleTemplates();
    TQXStyleTemplate* reference = templates->Add();
    reference->SetName(u"footnote reference");
    reference->SetKind(qxstkText);
    reference->TextStyle()->Color = 0xFFFF0000;
    reference->ValidTextProperties = {qxfiColor};
    TQXStyleTemplate* paragraph = templates->Add();
    paragraph->SetName(u"footnote text");
    paragraph->SetKind(qxstkPara);
    // Text style 0 follows the defaults where the template speaks, so the template's colour is not a
    // modification of the style that it must keep.
    style.TextStyles()->Items(0)->Protection = {qxprDeleteProtect};
    const fw::TAlphaColor base = style.TextStyles()->Items(0)->Color;

    const int count = style.TextStyles()->Count();
    struct Case {
        const char16_t* templateName;
        bool superscript;
        fw::TAlphaColor color;
    };
    for (const Case& c : {Case{u"", true, base}, Case{u"missing", true, base}, Case{u"footnote text", true, base},
             Case{u"footnote reference", false, 0xFFFF0000}}) {
        const int made = QXGetNoteTextStyleNo(style, 0, c.templateName);
        ASSERT_GE(made, count) << fw::UnicodeToUtf8(c.templateName);
        TFontInfo* note = style.TextStyles()->Items(made);
        EXPECT_EQ(note->SubSuperScriptType == qxsssSuperScript, c.superscript) << fw::UnicodeToUtf8(c.templateName);
        EXPECT_EQ(note->Color, c.color) << fw::UnicodeToUtf8(c.templateName);
        EXPECT_EQ(note->Protection, TQXProtectOptions{qxprDoNotAutoSwitch});
        EXPECT_EQ(note->FontName, style.TextStyles()->Items(0)->FontName);
        // The same request again finds the style made before.
        EXPECT_EQ(QXGetNoteTextStyleNo(style, 0, c.templateName), made);
    }
    EXPECT_EQ(style.TextStyles()->Count(), count + 2);
    EXPECT_EQ(style.TextStyles()->Items(0)->SubSuperScriptType, qxsssNormal);
}

// --- Notes

/// A root document that owns the sequence list of its tree, as the viewer's root data does.
class NotedDocument : public testing::TestDocument {
    FW_CLASS(NotedDocument, testing::TestDocument)

public:
    std::unique_ptr<TQXSeqList> Seqs;
    TQXSeqList* GetSeqList(bool allowCreate) override
    {
        if (!Seqs && allowCreate)
            Seqs = std::make_unique<TQXSeqList>();
        return Seqs.get();
    }
    void DestroySeqList() override { Seqs.reset(); }

    /// Style maps and units shared by a read and the reads nested in it, as the viewer's root data keeps them.
    struct Mappings {
        TQXIntegerList Text, Para, List;
        TQXStyleUnits Units = qxstuPixels;
        int PixelsPerInch = 0;
        int Depth = 0;
    };
    std::unique_ptr<Mappings> Shared;
    void InitStyleMappings(TQXIntegerList*& text, TQXIntegerList*& para, TQXIntegerList*& list, TQXStyleUnits*& units,
        int*& pixelsPerInch) override
    {
        if (!Shared) {
            Shared = std::make_unique<Mappings>();
            Shared->Units = State.Has(qxstQXFUsesUnits) ? Style->Units() : qxstuPixels;
        }
        ++Shared->Depth;
        text = &Shared->Text;
        para = &Shared->Para;
        list = &Shared->List;
        units = &Shared->Units;
        pixelsPerInch = &Shared->PixelsPerInch;
    }
    void DoneStyleMappings(TQXIntegerList*, TQXIntegerList*, TQXIntegerList*, bool) override
    {
        if (Shared && --Shared->Depth == 0)
            Shared.reset();
    }
};

/// Adds `note` at the end of `doc`, which enters it in the document's sequence list.
template <class Note> Note* AddNote(TCustomQXData& doc, fw::Owned<Note> note)
{
    Note* added = note.get();
    doc.AddItem(u"", std::move(note));
    return added;
}

/// Numbers every sequence of `doc`'s list again.
void Renumber(TCustomQXData& doc)
{
    if (TQXSeqList* list = doc.GetSeqList(false))
        list->RecalcCounters(0, doc.GetQXStyle(), true);
}

std::vector<std::u16string> NoteTexts(TCustomQXData& doc)
{
    std::vector<std::u16string> texts;
    for (int i = 0; i < doc.GetItemCount(); ++i)
        if (auto* note = dynamic_cast<TCustomQXNoteItemInfo*>(doc.GetItem(i)))
            texts.push_back(note->GetNoteText());
    return texts;
}

class Notes : public ::testing::Test {
protected:
    fw::Owned<NotedDocument> Doc = fw::Make<NotedDocument>();

    TQXFootnoteItemInfo* Footnote(int startFrom = 0, bool reset = false)
    {
        auto note = QXCreateNoteEx(fw::ClassOf<TQXFootnoteItemInfo>(), Doc.get(), 0, startFrom, reset);
        return AddNote(*Doc, fw::Owned<TQXFootnoteItemInfo>(static_cast<TQXFootnoteItemInfo*>(note.release())));
    }
};

TEST_F(Notes, FootnotesCountInOrderInTheSheetsNumbering)
{
    Footnote();
    TQXFootnoteItemInfo* second = Footnote(10, true);
    Footnote();
    EXPECT_EQ(second->StyleNo, qxikFootnote);
    EXPECT_EQ(second->SeqName, u"@footnote@");
    Renumber(*Doc);
    EXPECT_EQ(NoteTexts(*Doc), (std::vector<std::u16string>{u"1", u"10", u"11"}));
    Doc->Style->SetFootnoteNumbering(qxseqLowerRoman);
    Renumber(*Doc);
    EXPECT_EQ(NoteTexts(*Doc), (std::vector<std::u16string>{u"i", u"x", u"xi"}));

    // A one-character format string is a custom mark.
    second->FormatString = u"*";
    Renumber(*Doc);
    EXPECT_EQ(NoteTexts(*Doc), (std::vector<std::u16string>{u"i", u"*", u"xi"}));

    // The note document answers the note's text, and a reference inside it shows it.
    EXPECT_EQ(second->Document()->GetNoteText(), u"*");
    auto reference = fw::Make<TQXNoteReferenceItemInfo>(second->Document());
    EXPECT_EQ(reference->StyleNo, qxikNoteReference);
    EXPECT_EQ(reference->Text(), u"*");
    EXPECT_EQ(reference->FindNote(), second);
    // In the main text a reference shows the root's note text.
    auto inMain = fw::Make<TQXNoteReferenceItemInfo>(Doc.get());
    EXPECT_EQ(inMain->Text(), Doc->GetNoteText());
    EXPECT_EQ(inMain->FindNote(), nullptr);
}

TEST_F(Notes, EndnotesAndFootnotesCountApart)
{
    Footnote();
    auto endnote = QXCreateNoteEx(fw::ClassOf<TQXEndnoteItemInfo>(), Doc.get(), 0, 0, false);
    auto* end = AddNote(*Doc, std::move(endnote));
    Footnote();
    Doc->Style->SetEndnoteNumbering(qxseqUpperAlpha);
    Renumber(*Doc);
    EXPECT_EQ(NoteTexts(*Doc), (std::vector<std::u16string>{u"1", u"A", u"2"}));
    EXPECT_EQ(end->StyleNo, qxikEndnote);
    EXPECT_EQ(end->GetNoteType(), qxntEndnote);
    EXPECT_EQ(end->GetHTMLAnchorName(), u"_endnote1");
    EXPECT_EQ(static_cast<TCustomQXNoteItemInfo*>(Doc->GetItem(2))->GetHTMLAnchorName(), u"_footnote2");
}

TEST_F(Notes, NotesSurviveTheNativeFormat)
{
    TQXFootnoteItemInfo* first = Footnote();
    TQXFootnoteItemInfo* second = Footnote(10, true);
    Footnote();
    second->FormatString = u"(%s)";
    second->Hint = u"a hint";
    second->Document()->AddNL(u"Note ", 0, 0);
    second->Document()->AddItem(u"", fw::Make<TQXNoteReferenceItemInfo>(second->Document(), 1));
    second->Document()->AddNL(u" text", 1, -1);
    first->Document()->AddNL(u"first", 0, 0);
    first->SetTextStyleNo(2);
    AddNote(*Doc, QXCreateNoteEx(fw::ClassOf<TQXEndnoteItemInfo>(), Doc.get(), 0, 0, false))
        ->Document()
        ->AddNL(u"at the end", 0, 0);
    Renumber(*Doc);

    for (bool binary : {false, true}) {
        testing::SetBinary(*Doc, binary);
        std::string bytes = SaveBytes(*Doc);
        auto loaded = fw::Make<NotedDocument>();
        ASSERT_TRUE(testing::LoadBytes(*loaded, bytes)) << binary;
        ASSERT_EQ(Describe(*loaded), Describe(*Doc)) << binary;
        auto* copy = static_cast<TQXFootnoteItemInfo*>(loaded->GetItem(1));
        EXPECT_TRUE(copy->Reset);
        EXPECT_EQ(copy->StartFrom, 10);
        EXPECT_EQ(copy->FormatString, u"(%s)");
        EXPECT_EQ(copy->Hint, u"a hint");
        EXPECT_EQ(copy->ParentQXData(), loaded.get());
        EXPECT_EQ(copy->Document()->MainQXData.Get(), loaded.get());
        EXPECT_EQ(Describe(*copy->Document()), Describe(*second->Document())) << binary;
        auto* reference = dynamic_cast<TQXNoteReferenceItemInfo*>(copy->Document()->GetItem(1));
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(reference->FindNote(), copy);
        EXPECT_EQ(reference->GetTextStyleNo(), 1);
        EXPECT_EQ(static_cast<TCustomQXNoteItemInfo*>(loaded->GetItem(0))->GetTextStyleNo(), 2);
        EXPECT_EQ(Describe(*static_cast<TCustomQXNoteItemInfo*>(loaded->GetItem(0))->Document()),
            Describe(*first->Document()));

        // Numbered by the read, the copies show what the originals show, and so does the reference's note
        // text.
        EXPECT_EQ(NoteTexts(*loaded), (std::vector<std::u16string>{u"1", u"(10)", u"11", u"i"}));
        EXPECT_EQ(copy->Document()->GetNoteText(), u"(10)");
        // Formatting takes the new number into the reference.
        fw::TBitmap bitmap{10, 10};
        fw::Owned<TQXFMXCanvas> canvas = loaded->Style->GetGraphicInterface().InitDrawing(&bitmap.Canvas(), true);
        TQXDrawLineInfo dli;
        float hShift = 0, desc = 0;
        reference->OnDocWidthChange(500, &dli, *canvas, copy->Document(), nullptr, hShift, desc, {});
        loaded->Style->GetGraphicInterface().DoneDrawing(std::move(canvas), true);
        EXPECT_EQ(reference->Text(), u"(10)");
    }
}

TEST_F(Notes, TheNoteDocumentFollowsTheNotesDocument)
{
    // Made in a table cell, the note's document belongs to the cell's root; moved, to the new root.
    auto cell = fw::Make<testing::TestSubDocument>(Doc.get());
    auto note = QXCreateNoteEx(fw::ClassOf<TQXFootnoteItemInfo>(), cell.get(), 0, 0, false);
    auto* document = static_cast<TQXNoteData*>(note->Document());
    EXPECT_EQ(document->MainQXData.Get(), Doc.get());
    EXPECT_EQ(document->GetOwnerParentData(), cell.get());
    EXPECT_EQ(document->GetParentData(), Doc.get());
    EXPECT_EQ(document->GetQXStyle(), Doc->Style.get());

    auto other = fw::Make<NotedDocument>();
    note->SetParentQXData(other.get());
    EXPECT_EQ(document->MainQXData.Get(), other.get());
    EXPECT_EQ(document->GetQXStyle(), other->Style.get());
    EXPECT_EQ(note->GetSubDocColor(), other->GetColor());

    // The printing text of the note document, and the note's answers.
    note->SetText(u"7");
    EXPECT_EQ(document->GetNoteTextForPrinting(), u"7");
    document->FNoteTextForPrinting = u"vii";
    EXPECT_EQ(document->GetNoteTextForPrinting(), u"vii");
    EXPECT_TRUE(note->GetBoolValue(qxbpIsNote));
    EXPECT_TRUE(note->GetBoolValue(qxbpKeepWithPrior));
    EXPECT_FALSE(note->GetBoolValue(qxbpFloating));
    EXPECT_FALSE(note->IsFixedHeight());
    EXPECT_EQ(note->GetNoteType(), qxntFootnote);

    // A note whose documents are gone frees its own text safely.
    note->Document()->AddNL(u"left behind", 0, 0);
    note->SetParentQXData(nullptr);
    other.reset();
    cell.reset();
    Doc.reset();
    note.reset();
}

TEST_F(Notes, FindNoteClimbsToTheOwningNote)
{
    TQXFootnoteItemInfo* note = Footnote();
    auto cell = fw::Make<testing::TestSubDocument>(note->Document());
    auto inCell = fw::Make<TQXNoteReferenceItemInfo>(cell.get());
    EXPECT_EQ(inCell->FindNote(), note);

    // A document owned by an item that is no note is a bad cast, not a silent miss.
    auto owner = fw::Make<DocOwner>(Doc.get());
    auto foreign = fw::Make<TQXSubData>(owner.get(), Doc.get());
    auto stray = fw::Make<TQXNoteReferenceItemInfo>(foreign.get());
    EXPECT_THROW(stray->FindNote(), fw::EInvalidCast);

    // With page-wise footnote numbering only a reference inside a footnote reserves a printing width.
    Doc->Style->SetFootnotePageReset(true);
    EXPECT_TRUE(inCell->GetBoolValueEx(qxbpHasPrintingWidth, Doc->Style.get()));
    auto inMain = fw::Make<TQXNoteReferenceItemInfo>(Doc.get());
    EXPECT_FALSE(inMain->GetBoolValueEx(qxbpHasPrintingWidth, Doc->Style.get()));
    EXPECT_TRUE(note->GetBoolValueEx(qxbpHasPrintingWidth, Doc->Style.get()));
    Doc->Style->SetFootnotePageReset(false);
    EXPECT_FALSE(inCell->GetBoolValueEx(qxbpHasPrintingWidth, Doc->Style.get()));
    EXPECT_FALSE(note->GetBoolValueEx(qxbpHasPrintingWidth, Doc->Style.get()));
}

TEST_F(Notes, WalkingTheNotesOfADocument)
{
    TQXFootnoteItemInfo* first = Footnote();
    auto endnote = AddNote(*Doc, QXCreateNoteEx(fw::ClassOf<TQXEndnoteItemInfo>(), Doc.get(), 0, 0, false));
    TQXFootnoteItemInfo* hidden = Footnote();
    hidden->Hidden = true;
    TQXFootnoteItemInfo* last = Footnote();

    EXPECT_EQ(QXGetFirstFootnoteInRootQXData(Doc.get(), false), first);
    const fw::TClassInfo* footnotes = TQXFootnoteItemInfo::StaticClass();
    EXPECT_EQ(GetNextNote(Doc.get(), first, footnotes, false), last);
    EXPECT_EQ(GetNextNote(Doc.get(), first, footnotes, true), hidden);
    EXPECT_EQ(GetNextNote(Doc.get(), last, footnotes, true), nullptr);
    EXPECT_EQ(QXGetFirstEndnoteInRootQXData(Doc.get(), false), endnote);
    EXPECT_EQ(GetNextNote(Doc.get(), endnote, TCustomQXNoteItemInfo::StaticClass(), false), last);
    EXPECT_EQ(QXGetFirstFootnoteInRootQXData(fw::Make<NotedDocument>().get(), true), nullptr);
    EXPECT_EQ(QXGetFirstFootnoteInRootQXData(nullptr, true), nullptr);
}

TEST_F(Notes, PrintMeasuringTextBeforePagesAreKnown)
{
    TQXFootnoteItemInfo* note = Footnote();
    Renumber(*Doc);
    Doc->Style->SetFootnoteNumbering(qxseqLowerRoman);
    struct Case {
        bool pageReset;
        int hostCounter;
        const char16_t* expected;
    };
    for (const Case& c : {Case{true, -1, u"iv"}, Case{true, 7, u"vii"}, Case{false, 7, u"vii"}}) {
        Doc->Style->SetFootnotePageReset(c.pageReset);
        note->PGXCounter = c.hostCounter;
        EXPECT_EQ(note->GetTextForPrintMeasuring(Doc.get()), c.expected);
    }
    // A number imposed by a host is what the note shows.
    note->PGXCounter = 3;
    Renumber(*Doc);
    EXPECT_EQ(note->GetNoteText(), u"iii");
}

/// A layout record of a page-layout host.
class HostRecord : public TQXNoteFormattingData {
    FW_CLASS(HostRecord, TQXNoteFormattingData)

public:
    static constexpr std::int32_t Id = 77;
    std::int32_t Height = 0;
    std::int32_t GetStreamingId() const override { return Id; }
    void SaveToStream(fw::TStream& stream) override
    {
        TQXNoteFormattingData::SaveToStream(stream);
        stream.WriteInt32(Height);
    }
    void LoadFromStream(fw::TStream& stream) override { Height = stream.ReadInt32(); }
};

class RecordHost : public IQXPaginexInterface {
public:
    virtual ~RecordHost() = default;
    fw::Owned<TQXNoteFormattingData> CreateNoteFormattingData(std::int32_t streamingId) override
    {
        return streamingId == HostRecord::Id ? fw::Make<HostRecord>() : nullptr;
    }
};

TEST_F(Notes, FormattingCacheCarriesTheHostsRecord)
{
    TQXFootnoteItemInfo* note = Footnote();
    fw::TMemoryStream plain;
    note->SaveFormattingToStream(plain, nullptr);
    auto record = fw::Make<HostRecord>();
    record->Height = 1234;
    note->PGXFormattingData = std::move(record);
    fw::TMemoryStream withRecord;
    note->SaveFormattingToStream(withRecord, nullptr);
    EXPECT_EQ(withRecord.Size(), plain.Size() + 4);

    // The frame reads the block's leading marker before it hands the block to the item.
    RecordHost host;
    Doc->Host = &host;
    withRecord.SetPosition(4);
    note->LoadFormattingFromStream(withRecord);
    EXPECT_EQ(withRecord.Position(), withRecord.Size());
    auto* loaded = dynamic_cast<HostRecord*>(note->PGXFormattingData.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Height, 1234);
    plain.SetPosition(4);
    note->LoadFormattingFromStream(plain);
    EXPECT_EQ(note->PGXFormattingData, nullptr);

    // Without a host that knows the record its length is unknown: the load fails instead of reading on
    // out of step.
    Doc->Host = nullptr;
    withRecord.SetPosition(4);
    EXPECT_THROW(note->LoadFormattingFromStream(withRecord), fw::EReadError);
    EXPECT_EQ(note->PGXFormattingData, nullptr);
}

TEST_F(Notes, CopiesTakeTheDocumentAndTheNumbering)
{
    TQXFootnoteItemInfo* source = Footnote(5, true);
    source->Document()->AddNL(u"copied text", 0, 0);
    source->FormatString = u"[%s]";
    auto copy = fw::Make<TQXFootnoteItemInfo>(Doc.get());
    copy->Document()->AddNL(u"replaced", 0, 0);
    copy->Assign(source);
    EXPECT_EQ(Describe(*copy->Document()), Describe(*source->Document()));
    EXPECT_TRUE(copy->Reset);
    EXPECT_EQ(copy->StartFrom, 5);
    EXPECT_EQ(copy->FormatString, u"[%s]");
    EXPECT_NE(copy->Document(), source->Document());
}

TEST_F(Notes, UnitsOfTheNoteDocumentConvertOnce)
{
    TQXFootnoteItemInfo* note = Footnote();
    note->Document()->AddBreak(30, qxbsLine, 0, {});
    auto widthOf
        = [](TCustomQXNoteItemInfo& n) { return static_cast<TQXBreakItemInfo*>(n.Document()->GetItem(0))->LineWidth; };
    note->ConvertToDifferentUnits(Doc->Style.get(), qxstuTwips, qxstuPixels, false);
    EXPECT_EQ(widthOf(*note), 30);
    note->ConvertToDifferentUnits(Doc->Style.get(), qxstuTwips, qxstuPixels, true);
    EXPECT_EQ(widthOf(*note), 2);

    // A twips stream read into a pixel document converts the note's items once, not once more after the
    // nested read converted them (which would make 30 twips 0 pixels).
    auto twips = fw::Make<NotedDocument>();
    twips->Style->ConvertToTwips();
    auto* stored = AddNote(*twips, QXCreateNoteEx(fw::ClassOf<TQXFootnoteItemInfo>(), twips.get(), 0, 0, false));
    stored->Document()->AddBreak(30, qxbsLine, 0, {});
    std::string bytes = SaveBytes(*twips, true);
    auto pixels = fw::Make<NotedDocument>();
    ASSERT_TRUE(testing::LoadBytes(*pixels, bytes));
    ASSERT_EQ(pixels->GetItemCount(), 1);
    EXPECT_EQ(widthOf(*static_cast<TCustomQXNoteItemInfo*>(pixels->GetItem(0))), 2);
}

TEST_F(Notes, UnusedStylesAreRenumberedInsideNotes)
{
    TFontInfos& texts = *Doc->Style->TextStyles();
    while (texts.Count() > 5)
        Doc->Style->DeleteTextStyle(texts.Count() - 1);
    for (int i = 0; i < texts.Count(); ++i)
        texts.Items(i)->Standard = false;
    DocBuilder(*Doc).Para().Text(u"a", 0).Text(u"b", 2);
    TQXFootnoteItemInfo* note = Footnote();
    note->SetTextStyleNo(2);
    note->Document()->AddNL(u"in the note", 4, 0);
    Doc->DeleteUnusedStyles(true, false, false);
    EXPECT_EQ(texts.Count(), 3);
    EXPECT_EQ(note->Document()->GetItem(0)->StyleNo, 2);
    EXPECT_EQ(note->GetTextStyleNo(), 1);
}

} // namespace
} // namespace folian
