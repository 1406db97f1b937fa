// The recording primitives and their records: each change, undone and redone, gives the native-format bytes
// of the document before and after it; an item taken out lives in its record and comes back as the same
// object; what a record keeps is freed with the document's events.

#include "EditorFixture.h"

#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.h"
#include "editor/fmxQXUndo.h"
#include "editor/fmxQXUndoInfos.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Text.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.h"
#include "support/DocBuilder.h"

#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace folian::testing {
namespace {

// Gives the tests a styled editor and a way to replay undo steps record by record, without the
// editor's own Undo and Redo. Begin opens a step, Do_ calls fill it, and Undo and Redo move it
// between the two lists.
class PrimitivesTest : public EditorTest {
public:
    PrimitivesTest() { Editor->SetStyle(Style.get()); }
    /// Handlers of the tests see locals that are gone when the form frees the document.
    ~PrimitivesTest() override { Editor->OnItemAction = {}; }

    /// 0 P "Hello"; 1 - " world" (style 1); 2 L "second line"; 3 P1 "next" with checkpoint "cp";
    /// 4 break; 5 P "" ; 6 - "tail"; 7 - "".
    void BuildStandard()
    {
        // The last argument is the paragraph style; -1 continues the current line instead of
        // starting a paragraph.
        Editor->AddNL(u"Hello", 0, 0);
        Editor->AddNL(u" world", 1, -1);
        Editor->AddNL(u"second line", 0, 0);
        // Added as a paragraph of its own, the item is turned into a line break inside the
        // paragraph of "Hello". Cases that change a whole paragraph therefore reach items 0 to 2.
        Data().GetItem(2)->SetBR(true);
        Editor->AddNL(u"next", 0, 1);
        Data().InsertCheckpoint(3, {}, u"cp", false);
        Editor->AddBreak(1, qxbsLine, 0, {});
        // The empty items 5 and 7 are there for the joins: one is followed by "tail", the other
        // comes after it.
        Editor->AddNL(u"", 0, 0);
        Editor->AddNL(u"tail", 0, -1);
        Editor->AddNL(u"", 0, -1);
        Editor->Format();
    }

    std::string Qxf()
    {
        // Two documents with equal bytes agree in what the format stores. What it leaves out, such
        // as the style sheet, needs checks of its own.
        fw::TMemoryStream stream;
        Data().SaveQXFToStream(stream, false, 0, nullptr, nullptr, false);
        return std::string(stream.View());
    }

    /// Opens a step in the undo list, as an editing operation does.
    void Begin()
    {
        // UndoDest names the list that new records go to, so it is set before any Do_ call. The
        // step stays empty until such a call adds a record.
        Data().UndoDest = udUndo;
        Data().UndoList->BeginItem(qxutModifyItem, {}, 0, 0, Editor);
    }

    /// Undoes the newest step of `from` record by record, newest first, recording into `to`.
    void Replay(TQXUndoList& from, TQXUndoList& to, TQXUndoDest dest)
    {
        ASSERT_FALSE(from.IsEmpty());
        // The step now belongs to this function and is freed with its records on return. A record
        // must have given its item back by then, or the item would go with it.
        fw::Owned<TQXUndoInfos> step = from.ExtractLast();
        // Undoing a record makes its opposite, which goes to the list named here. This is set
        // before the loop; otherwise an undo would record into the list it came from.
        Data().UndoDest = dest;
        to.BeginItem(step->UndoType, {}, 0, 0, Editor);
        // A record's item numbers fit the document as it was right after that record was made.
        // With item 1 deleted and another inserted at 1, the inserted one has to go before the
        // deleted one can return.
        for (int i = step->Count() - 1; i >= 0; --i)
            step->Items(i)->Undo(Data());
    }
    void Undo() { Replay(*Data().UndoList, *Data().RedoList, udRedo); }
    void Redo() { Replay(*Data().RedoList, *Data().UndoList, udUndo); }

    /// The edit, undone, redone and undone again, gives the bytes of before and after at each turn.
    void ExpectUndoRedo(const std::function<void(TQXEditQXData&)>& edit)
    {
        const std::string before = Qxf();
        const auto beforeItems = Describe(Data());
        Begin();
        edit(Data());
        const std::string after = Qxf();
        const auto afterItems = Describe(Data());
        // An edit without effect would pass the comparisons below while testing nothing.
        EXPECT_NE(after, before) << "the edit changed nothing";
        Undo();
        EXPECT_EQ(Describe(Data()), beforeItems);
        EXPECT_EQ(Qxf(), before);
        Redo();
        EXPECT_EQ(Describe(Data()), afterItems);
        EXPECT_EQ(Qxf(), after);
        // The first undo ran the records made by the edit; this one runs those made by the redo,
        // which must be just as exact.
        Undo();
        EXPECT_EQ(Qxf(), before);
        CheckpointChain(Data()); // checks the links both ways
    }

    // Makes an item that belongs to no position in the document yet. The caller owns it and passes
    // it on to the primitive that inserts it.
    fw::Owned<TCustomQXItemInfo> NewText(const TQXUnicodeString& text, int styleNo, int paraNo, bool sameAsPrev)
    {
        auto item = fw::Make<TQXTextItemInfo>(&Data());
        item->StyleNo = styleNo;
        item->ParaNo = paraNo;
        item->SetSameAsPrev(sameAsPrev);
        item->ItemText = text;
        return item;
    }
};

// The edit also gets the fixture, since some cases need NewText to make their items.
struct EditCase {
    const char* name;
    std::function<void(PrimitivesTest&, TQXEditQXData&)> edit;
};

TEST_F(PrimitivesTest, EachPrimitiveUndoesAndRedoesToTheSameBytes)
{
    // The primitives report through this variable. The lambdas capture it by reference, so it has
    // to outlive the table; its value is not checked here.
    bool fr = false;
    const std::vector<EditCase> cases = {
        {"delete item", [&](auto&, auto& d) { d.Do_DeleteItem(1, fr); }},
        {"delete items with a checkpoint", [&](auto&, auto& d) { d.Do_DeleteItems(1, 4, fr); }},
        {"insert a paragraph start before a continued line",
            [&](auto& t, auto& d) {
                TQXUnicodeString s = u"new";
                d.Do_InsertItem(1, s, t.NewText(s, 0, 1, false), false, fr);
                // The rest of the paragraph it now starts takes its style.
                EXPECT_EQ(d.GetItemPara(2), 1);
                // Item 3 is "second line", which only follows a line break and so belongs to the
                // same paragraph as " world".
                EXPECT_EQ(d.GetItemPara(3), 1);
            }},
        {"insert items",
            [&](auto& t, auto& d) {
                // The list runs backwards, as a delete record keeps it: "x", which starts a
                // paragraph, is added after "y", which continues it.
                TQXItemList list;
                list.AddObject(u"y", t.NewText(u"y", 1, 0, true));
                list.AddObject(u"x", t.NewText(u"x", 0, 0, false));
                d.Do_InsertItems(5, list, false, fr);
            }},
        {"modify item", [&](auto& t, auto& d) { d.Do_ModifyItem(3, u"other", t.NewText(u"", 2, 0, false)); }},
        {"replace item", [&](auto& t, auto& d) { d.Do_ReplaceItem(3, t.NewText(u"", 2, 0, false)); }},
        {"insert substring", [&](auto&, auto& d) { d.Do_InsertSubstring(0, 3, u"XY"); }},
        {"delete substring to the end", [&](auto&, auto& d) { d.Do_DeleteSubstring(2, 3, -1); }},
        {"change text", [&](auto&, auto& d) { d.Do_ChangeText(0, u"Bye", true); }},
        {"paragraph style", [&](auto&, auto& d) { EXPECT_TRUE(d.Do_Para(0, 2, 1, fr)); }},
        {"paragraph list", [&](auto&, auto& d) { EXPECT_TRUE(d.Do_ParaList(0, TQXIntegerList(3, 1), fr)); }},
        {"text style", [&](auto&, auto& d) { d.Do_StyleNo(0, 2); }},
        {"continued item starts a paragraph", [&](auto&, auto& d) { d.Do_NewLine(1, false, 1, fr); }},
        {"paragraph joins the line before", [&](auto&, auto& d) { d.Do_NewLine(3, true, -1, fr); }},
        {"line break set", [&](auto&, auto& d) { d.Do_BR(3, true, fr); }},
        {"line break cleared", [&](auto&, auto& d) { d.Do_BR(2, false, fr); }},
        {"page break on a line start", [&](auto&, auto& d) { d.Do_PageBreak(2, true); }},
        {"text flow cleared", [&](auto&, auto& d) { d.Do_ClearTextFlow(3, true, false); }},
        {"tag", [&](auto&, auto& d) { EXPECT_TRUE(d.Do_Tag(0, u"t", false)); }},
        {"hint", [&](auto&, auto& d) { d.Do_ExtraStrProperty(0, qxespHint, u"tip", qxrfNone); }},
        {"add checkpoint", [&](auto&, auto& d) { d.Do_AddCP(0, fw::Make<TQXCPInfo>()); }},
        {"add end checkpoint", [&](auto&, auto& d) { d.Do_AddCP(-1, fw::Make<TQXCPInfo>()); }},
        {"delete checkpoint", [&](auto&, auto& d) { d.Do_DeleteCP(3); }},
        {"move checkpoint", [&](auto&, auto& d) { d.Do_MoveCP(3, 0); }},
        {"join two texts", [&](auto&, auto& d) { d.Do_Concate(0); }},
        {"join after an empty item", [&](auto&, auto& d) { d.Do_Concate(5); }},
        {"join drops an empty second item", [&](auto&, auto& d) { d.Do_Concate(6); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The item numbers in the table are those of BuildStandard, so the document is built anew
        // for each case, and a failed case can't spoil the next.
        Editor->Clear();
        BuildStandard();
        ExpectUndoRedo([&](TQXEditQXData& d) { c.edit(*this, d); });
    }
}

TEST_F(PrimitivesTest, PicturesStylesTemplatesAndNestedDocumentsUndoAndRedo)
{
    // Returns a new graphic on each call, because the document takes over the one it is given.
    auto picture = [] {
        fw::TBitmap bitmap(6, 4);
        bitmap.Clear(0xFF0000FF);
        return fw::Make<TQXRasterGraphicFM>(bitmap);
    };
    const std::vector<EditCase> cases = {
        {"alignment of a picture", [&](auto&, auto& d) { d.Do_ChangeVAlign(1, qxvaMiddle); }},
        {"text style of a tab", [&](auto&, auto& d) { d.Do_AssociatedTextStyleNo(3, 2); }},
        {"picture size", [&](auto&, auto& d) { d.Do_ExtraIntProperty(1, qxepImageWidth, 30, qxrfNormal); }},
        {"range and bracket records change nothing but undo",
            [&](auto&, auto& d) {
                // These records leave the bytes alone, so the style change between the brackets
                // gives ExpectUndoRedo the difference it asks for. Replayed backwards, the closing
                // bracket comes first and has to act as the opening one.
                d.Do_ReformateRange(0, 2, false);
                d.Do_ItemModifyTerminator(1, true);
                d.Do_StyleNo(0, 1);
                d.Do_ItemModifyTerminator(1, false);
            }},
        {"style numbers remapped",
            [&](auto&, auto& d) {
                // The index is the old style number and the value the new one: 0 becomes 3, and 1
                // to 5 stay as they are.
                TQXIntegerList map;
                for (int i = 0; i < 6; ++i)
                    map.Add(i == 0 ? 3 : i);
                d.Do_ChangeAllTextStyles(&map, &d, d.GetUndoList(), nullptr);
            }},
        {"paragraph styles remapped",
            [&](auto&, auto& d) {
                TQXIntegerList map;
                // Swaps the first two paragraph styles: 0 becomes 1 and 1 becomes 0.
                map.Add(1);
                map.Add(0);
                d.Do_ChangeAllParas(&map, &d, d.GetUndoList(), nullptr);
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Editor->Clear();
        // The items are 0 "before", 1 the picture, 2 "after" and 3 the tab; the cases above use
        // these numbers.
        Editor->AddNL(u"before", 0, 0);
        Editor->AddPictureEx(u"picture", picture(), -1, qxvaBaseline);
        Editor->AddNL(u"after", 0, -1);
        Editor->AddTab(0, -1);
        Editor->Format();
        ExpectUndoRedo([&](TQXEditQXData& d) { c.edit(*this, d); });
    }

    // What the bytes of the document do not hold: the style sheet, its templates, the background.
    Begin();
    const float size = Style->TextStyles()->Items(0)->Size();
    // Keeps the style sheet as it is now. It has to come before SetSize, which changes the sheet
    // directly.
    Data().Do_RememberStyles(&Data(), Data().GetUndoList());
    Style->TextStyles()->Items(0)->SetSize(size + 5);
    auto templates = fw::Make<TQXStyleTemplateCollection>(nullptr);
    templates->Add()->SetName(u"Quote");
    EXPECT_TRUE(Data().Do_ChangeStyleTemplates(*templates));
    // The temporary graphic is freed at the end of this statement, so the document can't live on
    // the pointer it gets here.
    Data().Do_SetBackgroundImage(picture().get());
    Data().Do_SetStrProperty(qxspDPTitle, u"Title");
    EXPECT_EQ(Style->StyleTemplates()->Count(), 1);
    ASSERT_NE(Editor->BackgroundProperties()->GetImage(), nullptr);
    Undo();
    EXPECT_EQ(Style->TextStyles()->Items(0)->Size(), size);
    EXPECT_EQ(Style->StyleTemplates()->Count(), 0);
    EXPECT_EQ(Editor->BackgroundProperties()->GetImage(), nullptr);
    EXPECT_EQ(Editor->GetStrProperty(qxspDPTitle), u"");
    Redo();
    // SetSize made no record of its own. The larger size comes back because undoing the remembered
    // styles kept the sheet it replaced.
    EXPECT_EQ(Style->TextStyles()->Items(0)->Size(), size + 5);
    ASSERT_EQ(Style->StyleTemplates()->Count(), 1);
    EXPECT_EQ(Style->StyleTemplates()->Items(0)->Name(), u"Quote");
    EXPECT_NE(Editor->BackgroundProperties()->GetImage(), nullptr);
    EXPECT_EQ(Editor->GetStrProperty(qxspDPTitle), u"Title");
}

TEST_F(PrimitivesTest, ANestedDocumentIsKeptWholeAndComesBack)
{
    Editor->AddNL(u"root", 0, 0);
    // The nested document names the editor's document as its parent but is owned by the test, so
    // it outlives both replays.
    auto nested = fw::Make<TestSubDocument>(&Data());
    DocBuilder(*nested).Para().Text(u"old").Text(u" text", 1);
    auto bytes = [](TCustomQXData& doc) {
        fw::TMemoryStream stream;
        doc.SaveQXFToStream(stream, false, 0, nullptr, nullptr, false);
        return std::string(stream.View());
    };
    const std::string before = bytes(*nested);
    fw::Owned<TestDocument> other = MakeTestDocument();
    DocBuilder(*other).Para().Text(u"replacement");
    TQXMemoryStream stream;
    other->SaveQXFToStream(stream, false, 0, nullptr, nullptr, false);
    // The step is opened in the root document, and the change to the nested one is recorded there.
    Begin();
    Data().Do_ChangeSubDoc(stream, *nested);
    const std::string after = bytes(*nested);
    EXPECT_EQ(after, bytes(*other));
    Undo();
    EXPECT_EQ(bytes(*nested), before);
    Redo();
    EXPECT_EQ(bytes(*nested), after);
}

TEST_F(PrimitivesTest, TheEditorsUndoAndRedoReplayTheRecordsOfAStep)
{
    BuildStandard();
    const std::string before = Qxf();
    bool fr = false;
    // This test goes through the editor's own Undo and Redo, so the step is opened as a sequence
    // of a given kind and not with Begin.
    Data().BeginUndoSequence(qxutDelete, true);
    Data().Do_DeleteItems(1, 3, fr);
    TQXUnicodeString s = u"x";
    // Items 1 to 3 are gone, so "x" lands right after "Hello" and the join below merges the two.
    // Undoing has to split them, take "x" out and only then put the three items back.
    Data().Do_InsertItem(1, s, NewText(s, 2, 0, true), false, fr);
    Data().Do_Concate(0);
    Editor->Format();
    const std::string after = Qxf();
    Editor->Undo();
    EXPECT_EQ(Qxf(), before);
    // The step keeps its kind when it moves to the redo list.
    EXPECT_EQ(Editor->RedoAction(), qxutDelete);
    Editor->Redo();
    EXPECT_EQ(Qxf(), after);
    Editor->Undo();
    EXPECT_EQ(Qxf(), before);
}

TEST_F(PrimitivesTest, RemovedItemsLiveInTheRecordAndComeBackAsTheSameObjects)
{
    BuildStandard();
    // The addresses are noted before the deletion, because an equal copy put back by the undo
    // would not do: the same objects must return.
    std::vector<TCustomQXItemInfo*> items;
    for (int i = 1; i <= 3; ++i)
        items.push_back(Data().GetItem(i));
    bool fr = false;
    Begin();
    Data().Do_DeleteItems(1, 3, fr);
    // Other records may come before it in the step, so the last one is looked at.
    auto* record
        = dynamic_cast<TQXUndoDeleteItemsInfo*>(Data().UndoList->Last()->Items(Data().UndoList->Last()->Count() - 1));
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->List.Count(), 3);
    EXPECT_EQ(record->List.GetObject(0), items[2]) << "kept last deleted first";
    EXPECT_EQ(record->List.GetObject(2), items[0]);
    Undo();
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Data().GetItem(i), items[static_cast<std::size_t>(i - 1)]);
    // The second round runs the record made by the redo, which has to keep the same objects as
    // well.
    Redo();
    Undo();
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Data().GetItem(i), items[static_cast<std::size_t>(i - 1)]);

    // A single deletion goes through Do_DeleteItem, so it is checked apart from the range.
    TCustomQXItemInfo* single = Data().GetItem(6);
    Begin();
    Data().Do_DeleteItem(6, fr);
    Undo();
    EXPECT_EQ(Data().GetItem(6), single);
}

TEST_F(PrimitivesTest, RecordsFreeTheirItemsWithTheDocumentsEventsAndUndoneRecordsFreeNothing)
{
    BuildStandard();
    std::vector<TQXItemAction> actions;
    Editor->OnItemAction = [&](fw::TObject*, TQXItemAction action, TCustomQXItemInfo*, TQXUnicodeString&,
                               TCustomQXData*) { actions.push_back(action); };
    bool fr = false;
    Begin();
    Data().Do_DeleteItem(0, fr);
    // The one event says that the item moves to the undo list; it is not destroyed, since the
    // record now owns it.
    EXPECT_EQ(actions, std::vector<TQXItemAction>{qxiaMovingToUndoList});
    Undo();
    actions.clear();
    Data().RedoList->Clear();
    EXPECT_TRUE(actions.empty()) << "the undone record handed its item back";

    Begin();
    Data().Do_DeleteItem(0, fr);
    actions.clear();
    // Here the record was not undone and still owns the item, so clearing the list destroys it and
    // the document's handler hears of it.
    Data().UndoList->Clear();
    EXPECT_EQ(actions, std::vector<TQXItemAction>{qxiaDestroying});

    // With undo off the item is freed at once.
    Data().UndoList->Limit = 0;
    Data().UndoDest = udUndo;
    // With a limit of 0 there is no list to record into. The item then has no new owner and is
    // destroyed without the event of moving to the undo list.
    ASSERT_EQ(Data().GetUndoList(), nullptr);
    actions.clear();
    const int count = Data().GetItemCount();
    Data().Do_DeleteItem(0, fr);
    EXPECT_EQ(actions, std::vector<TQXItemAction>{qxiaDestroying});
    EXPECT_EQ(Data().GetItemCount(), count - 1);
}

TEST_F(PrimitivesTest, JoiningAfterAnEmptyItemKeepsItsPageBreakAndCheckpoint)
{
    Editor->AddNL(u"before", 0, 0);
    Editor->AddNL(u"", 0, 0);
    Editor->AddNL(u"a", 0, -1);
    // The flags and the checkpoint sit on the empty item, which the join drops, so they have to
    // pass to "a".
    Data().GetItem(1)->SetPageBreakBefore(true);
    Data().GetItem(1)->SetClearLeft(true);
    Data().InsertCheckpoint(1, {}, u"mark", false);
    ExpectUndoRedo([](TQXEditQXData& d) { d.Do_Concate(1); });
    // ExpectUndoRedo ends with an undo, so the join is redone to look at its result.
    Redo();
    ASSERT_EQ(Data().GetItemCount(), 2);
    TCustomQXItemInfo* joined = Data().GetItem(1);
    EXPECT_EQ(joined->ItemText, u"a");
    EXPECT_TRUE(joined->GetPageBreakBefore());
    EXPECT_TRUE(joined->GetClearLeft());
    ASSERT_NE(joined->Checkpoint, nullptr);
    EXPECT_EQ(joined->Checkpoint->Name, u"mark");
}

TEST_F(PrimitivesTest, TextRewrittenByTheHookIsUndoneExactly)
{
    Editor->AddNL(u"abc", 0, 0);
    // The rewriting loses information: "ABC" doesn't tell that it was "abc". Undo therefore can't
    // work the old text out from the new one where the hook has changed it.
    Editor->OnItemAction
        = [](fw::TObject*, TQXItemAction action, TCustomQXItemInfo*, TQXUnicodeString& text, TCustomQXData*) {
              if (action == qxiaTextModifying)
                  for (auto& c : text)
                      if (c >= u'a' && c <= u'z')
                          c = static_cast<char16_t>(c - u'a' + u'A');
          };
    for (auto edit : std::vector<std::function<void(TQXEditQXData&)>>{
             [](TQXEditQXData& d) { d.Do_InsertSubstring(0, 2, u"xy"); },
             [](TQXEditQXData& d) { d.Do_DeleteSubstring(0, 3, 1); },
         }) {
        // The previous round ends redone, with rewritten text, so the item is set back directly,
        // outside any record.
        Data().GetItem(0)->ItemText = u"abc";
        Begin();
        edit(Data());
        const TQXUnicodeString hooked = Data().GetItemTextW(0);
        Undo();
        // The handler is still in place while the step is undone, and the lower case has to come
        // back all the same.
        EXPECT_EQ(Data().GetItemTextW(0), u"abc");
        Redo();
        EXPECT_EQ(Data().GetItemTextW(0), hooked);
    }
}

TEST_F(PrimitivesTest, AListMarkerKeepsItsParagraphsFlagsAndLeavesItsListWhileARecordKeepsIt)
{
    // The marker refers to list style 0 and its level 0, which therefore have to exist first.
    TQXListInfo* list = Style->ListStyles()->Add();
    list->Levels()->Add()->ListType = qxlstBullet;
    auto marker = QXCreateMarkerItem(&Data(), 0, 0, 1, false);
    Editor->AddNL(u"first", 0, 0);
    Editor->AddItem(u"", std::move(marker));
    Editor->AddNL(u"x", 0, -1);
    Editor->AddNL(u"y", 0, -1);
    ASSERT_EQ(Data().GetItem(1)->StyleNo, qxikListMarker);
    Data().AddMarkerInList(1);
    // The pointer stays usable after the deletion below, because the record keeps the item alive.
    auto* markerItem = static_cast<TQXMarkerItemInfo*>(Data().GetItem(1));
    // The document may have no marker list at all, so the pointer is tested before it is used.
    auto listed = [&] { return Data().GetMarkers(false) && Data().GetMarkers(false)->Contains(markerItem); };
    ASSERT_TRUE(listed());
    // A marker kept by a record is in no list of the document, which might outlive it.
    bool deleted = false;
    Begin();
    Data().Do_DeleteItem(1, deleted);
    EXPECT_FALSE(listed());
    Undo();
    EXPECT_TRUE(listed());
    Begin();
    // Item 2 is "x", but the line starts with the marker at 1, which is where the page break and
    // the text flow flags are kept.
    Data().Do_PageBreak(2, true);
    Data().Do_ClearTextFlow(2, false, true);
    EXPECT_TRUE(Data().GetItem(1)->GetPageBreakBefore());
    EXPECT_TRUE(Data().GetItem(1)->GetClearRight());
    // "y" joining the marker's line takes nothing away from the marker.
    bool fr = false;
    // Makes "y" a paragraph of its own, without a record, so that the next call has something to
    // join to the marker's line.
    Data().GetItem(3)->SetSameAsPrev(false);
    Data().Do_NewLine(3, true, -1, fr);
    EXPECT_TRUE(Data().GetItem(1)->GetPageBreakBefore());
    // The step holds the page break, the text flow and the join; undoing them clears both flags of
    // the marker.
    Undo();
    EXPECT_FALSE(Data().GetItem(1)->GetPageBreakBefore());
    EXPECT_FALSE(Data().GetItem(1)->GetClearRight());
}

TEST_F(PrimitivesTest, EqualValuesAndRefusalsRecordNothing)
{
    BuildStandard();
    bool fr = false;
    // The step is open throughout, so a record made by mistake would show in its count.
    Begin();
    TQXUndoInfos* step = Data().UndoList->Last();
    int events = 0;
    Editor->OnItemAction
        = [&](fw::TObject*, TQXItemAction, TCustomQXItemInfo*, TQXUnicodeString&, TCustomQXData*) { ++events; };
    const std::string before = Qxf();
    Data().Do_ChangeText(0, u"Hello", true);
    // "Hello" has five characters, so offset 6 is its end, and deleting from there to the end
    // takes nothing.
    Data().Do_DeleteSubstring(0, 6, -1);
    Data().Do_InsertSubstring(0, 1, u"");
    Data().Do_StyleNo(0, -3); // a text item never becomes another kind
    Data().Do_StyleNo(4, 1); // nor another item a text item
    // Items 0 and 1 have paragraph style 0 already.
    Data().Do_Para(0, 1, 0, fr);
    Data().Do_BR(1, true, fr); // continues a line
    Data().Do_NewLine(0, false, 0, fr); // starts one already
    Data().Do_PageBreak(3, false);
    EXPECT_FALSE(Data().Do_Tag(0, {}, false));
    // The tiny difference counts as none. With a margin of 0 the sum would be 1e-21, and an exact
    // comparison would record it.
    Data().Do_SetFloatProperty(qxfpDPLeftMargin, Editor->GetFloatProperty(qxfpDPLeftMargin) + 1e-21);
    auto border = fw::Make<TQXBorder>();
    // When the listed values all equal the current ones, no record is made and the result is null.
    EXPECT_EQ(Data().Do_ModifyItemIntProperties(
                  0, border.get(), {{u"Width", border->Width}, {u"Style", border->Style}}, false, false, nullptr),
        nullptr);
    EXPECT_EQ(step->Count(), 0);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(Qxf(), before);

    // Errors change and record nothing.
    Data().AddCheckpoint(u"end", false, {});
    // Item number -1 means the end of the document, which has a checkpoint already.
    EXPECT_THROW(Data().Do_AddCP(-1, fw::Make<TQXCPInfo>()), EFolianError);
    // Item 3 carries "cp", and an item holds a single checkpoint; item 0, in the next call, has
    // none to delete.
    EXPECT_THROW(Data().Do_AddCP(3, fw::Make<TQXCPInfo>()), EFolianError);
    EXPECT_THROW(Data().Do_DeleteCP(0), EFolianError);
    // Item 4 is a break and has no text to insert into.
    EXPECT_THROW(Data().Do_InsertSubstring(4, 1, u"x"), fw::Exception);
    EXPECT_THROW(Data().Do_InsertSubstring(0, 99, u"x"), fw::Exception);
    EXPECT_EQ(step->Count(), 0);
}

TEST_F(PrimitivesTest, PublishedPropertiesByNameAreUndoneThroughTheOppositeRecord)
{
    BuildStandard();
    // The border belongs to the test and not to item 0. The records change it when undone, so it
    // has to live as long as they are used.
    auto border = fw::Make<TQXBorder>();
    Begin();
    TQXUndoModifyItemProps* record = Data().Do_ModifyItemIntProperty(0, border.get(), u"Width", 3, true, true, nullptr);
    ASSERT_NE(record, nullptr);
    // The result has the type of the common base, so the actual kind of record is asked for by
    // class.
    EXPECT_TRUE(record->InheritsFrom(TQXUndoModifyItemIntProperty::StaticClass()));
    // A name with a dot reaches into a nested object, here the left offset of the border. The
    // width is 3 already, so undoing this call must not bring back 1; that is left to the first
    // record.
    Data().Do_ModifyItemIntProperties(
        0, border.get(), {{u"Style", qxbDouble}, {u"BorderOffsets.Left", 4}, {u"Width", 3}}, false, false, nullptr);
    EXPECT_EQ(border->Width, 3);
    EXPECT_EQ(border->Style, qxbDouble);
    Undo();
    EXPECT_EQ(border->Width, 1);
    EXPECT_EQ(border->Style, qxbNone);
    EXPECT_EQ(border->BorderOffsets()->Left, 0);
    Redo();
    EXPECT_EQ(border->Width, 3);
    EXPECT_EQ(border->BorderOffsets()->Left, 4);
}

TEST_F(PrimitivesTest, DocumentPropertiesAskForFormattingByKind)
{
    BuildStandard();
    Begin();
    const int margin = Editor->GetIntProperty(qxipLeftMargin);
    // The new value is derived from the current one, so it differs whatever the default margin is
    // and a record is sure to be made.
    Data().Do_SetIntProperty(qxipLeftMargin, margin + 20);
    Data().Do_SetIntProperty(qxipColor, 0xFF102030);
    Data().Do_SetBackgroundIntProperty(qxbpidHorizontalOffset, 7);
    TQXUndoInfos* step = Data().UndoList->Last();
    ASSERT_EQ(step->Count(), 3);
    // The margin changes the room for the text, so the lines have to be laid out again in full;
    // the colour and the background offset below leave the layout as it is.
    EXPECT_TRUE(step->Items(0)->RequiresFormat());
    EXPECT_TRUE(step->Items(0)->RequiresFullReformat2(Data()));
    EXPECT_FALSE(step->Items(1)->RequiresFormat());
    EXPECT_FALSE(step->Items(2)->RequiresFormat());
    Undo();
    EXPECT_EQ(Editor->GetIntProperty(qxipLeftMargin), margin);
    EXPECT_EQ(Editor->BackgroundProperties()->GetPropertyValue(qxbpidHorizontalOffset), 0);

    // Extra properties ask for what the kind of change needs.
    TQXUndoExtraIntProperty repaint;
    // The record stands alone, in no list and without an item; its answer comes from the kind of
    // reformatting it holds.
    repaint.ReformatType = qxrfRepaint;
    EXPECT_FALSE(repaint.RequiresFormat());
    TQXUndoExtraIntProperty full;
    full.ReformatType = qxrfFull;
    EXPECT_TRUE(full.RequiresFullReformat2(Data()));
}

} // namespace
} // namespace folian::testing
