// Documents owned by items: what they share with the main document and what they keep apart, and their
// native-format loading and saving.

#include "QxfFixture.h"

#include "document/fmxQXNote.h"
#include "document/fmxQXSubData.h"
#include "framework/core/fwStrUtils.h"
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

} // namespace
} // namespace folian
