// How an edit ends: the reformat after a change equals a full one and keeps the caret; a selection moves the
// caret; an editor always has a line to type in; the current-line paint hook; the current styles follow the
// caret; and the undo destinations and groups of the editor data.

#include "CaretFixture.h"

#include "foundation/fmxQXStr.h"
#include "items/fmxQXItem.Tab.h"
#include "tables/fmxQXTable.h"
#include "viewer/fmxQXDragDropCaret.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace folian::testing {
namespace {

/// The layout as it matters to the caret and painting.
using Record = std::tuple<int, int, int, float, float, float, float>;

std::vector<Record> Layout(TQXEditQXData& data)
{
    std::vector<Record> records;
    for (int i = 0; i < data.DrawItems.Count(); ++i) {
        const auto* dli = data.DrawItems[i];
        records.emplace_back(dli->ItemNo, dli->Offs, dli->TextLength, dli->Left, dli->Top, dli->Width, dli->Height);
    }
    return records;
}

// A change of one item, reformatted as a property change is, lays out as a full format of the result does,
// whether it stays inside the line breaks or widens the document.
TEST_F(CaretTest, ReformatAfterAChangeEqualsAFullFormat)
{
    const char16_t* texts[] = {
        u"x",
        u"a somewhat longer text that wraps over several lines of the narrow view",
        u"Anunbreakablewordthatiswiderthanthewholeviewanditsmargins",
        u"",
    };
    for (const char16_t* text : texts) {
        SCOPED_TRACE(fw::UnicodeString(text).size());
        if (text != texts[0])
            Editor = Form->AddChild(fw::Make<TFolianEdit>());
        LoadParas({u"first paragraph", u"second one", u"third paragraph here"}, 0, 150);
        auto& data = Data();
        PutCaret(2, 3);
        float modifyData = 0;
        data.BeginItemModify(1, modifyData);
        data.SetItemTextW(1, text);
        data.EndItemModify(1, modifyData);
        const auto partial = Layout(data);
        const float width = data.DocumentWidth;
        EXPECT_EQ(Caret(), (Position{2, 3}));
        Editor->Format();
        EXPECT_EQ(partial, Layout(data));
        EXPECT_EQ(width, data.DocumentWidth);
    }
}

TEST_F(CaretTest, SelectionPutsTheCaretAtItsMovingEnd)
{
    LoadParas({u"abc", u"def"});
    Data().SetSelectionBounds(0, 2, 1, 3);
    EXPECT_EQ(Caret(), (Position{1, 3}));
    Data().SetSelectionBounds(1, 3, 0, 2);
    EXPECT_EQ(Caret(), (Position{0, 2}));
    EXPECT_EQ(Selection(), (std::pair{Position{1, 3}, Position{0, 2}}));
}

// While a table has cells selected the editor has no selection of its own and its current item is the table,
// wherever the hidden caret stands. A reformat keeps that, and gives it no selection at the caret.
TEST_F(CaretTest, ReformatKeepsTheTableAsTheCurrentItemWhileItsCellsAreSelected)
{
    LoadParas({u"ab", u"cd"});
    auto& data = Data();
    PutCaret(0, 1);
    Editor->InsertItem({}, fw::Owned<TCustomQXItemInfo>(QXCreateTableItem(&data, 2, 2).release()));
    ASSERT_EQ(data.GetItemStyle(0), qxikTable);
    PutCaret(2, 3);
    static_cast<TQXTableItemInfo*>(data.GetItem(0))->Select(0, 0, 1, 1);
    ASSERT_NE(data.PartialSelectedItem(), nullptr);
    EXPECT_EQ(Selection(), (std::pair{Position{0, 1}, Position{0, 1}}));
    Editor->Reformat();
    EXPECT_NE(data.PartialSelectedItem(), nullptr);
    EXPECT_EQ(Selection(), (std::pair{Position{0, 1}, Position{0, 1}}));
}

// A table deleted while its cells are selected goes into the undo record; the document no longer names it as
// its partly selected item, and its current item is one it holds.
TEST_F(CaretTest, ADeletedTableIsNoLongerPartlySelected)
{
    LoadParas({u"ab"});
    auto& data = Data();
    PutCaret(0, 1);
    Editor->InsertItem({}, fw::Owned<TCustomQXItemInfo>(QXCreateTableItem(&data, 2, 2).release()));
    ASSERT_EQ(data.GetItemStyle(0), qxikTable);
    static_cast<TQXTableItemInfo*>(data.GetItem(0))->Select(0, 0, 1, 1);
    ASSERT_NE(data.PartialSelectedItem(), nullptr);
    data.BeginUndoSequence(qxutDelete, true);
    bool fullReformat = false;
    data.Do_DeleteItem(0, fullReformat);
    EXPECT_EQ(data.PartialSelectedItem(), nullptr);
    Editor->Format();
    EXPECT_EQ(data.GetCurItemNo(), 0);
    Editor->Undo();
    EXPECT_EQ(data.GetItemStyle(0), qxikTable);
    EXPECT_GE(data.GetCurItemNo(), 0);
}

TEST_F(CaretTest, EditorAlwaysHasALineToTypeIn)
{
    // An empty document gets one empty text item in the current styles.
    Editor->SetStyle(Style.get());
    Editor->Format();
    auto& data = Data();
    ASSERT_EQ(data.GetItemCount(), 1);
    EXPECT_EQ(data.GetItemTextW(0), u"");
    EXPECT_EQ(Caret(), (Position{0, 1}));

    // A document of hidden text gets an empty paragraph in the first text style that is not hidden.
    Editor = Form->AddChild(fw::Make<TFolianEdit>());
    Style->TextStyles()->Items(0)->Options.Include(qxteoHidden);
    Editor->SetStyle(Style.get());
    Editor->AddNL(u"hidden", 0, 0);
    Editor->Format();
    auto& hidden = Data();
    ASSERT_EQ(hidden.GetItemCount(), 2);
    EXPECT_EQ(hidden.GetItem(1)->StyleNo, 1); // the first style not hidden
    EXPECT_EQ(hidden.DrawItems.Count(), 1);

    // With every text style hidden there is none to give it: formatting ends all the same.
    Editor = Form->AddChild(fw::Make<TFolianEdit>());
    for (int styleNo = 0; styleNo < Style->TextStyles()->Count(); ++styleNo)
        Style->TextStyles()->Items(styleNo)->Options.Include(qxteoHidden);
    Editor->SetStyle(Style.get());
    Editor->AddNL(u"hidden", 0, 0);
    Editor->Format();
    EXPECT_EQ(Data().GetItemCount(), 1);
    EXPECT_EQ(Data().DrawItems.Count(), 0);
    EXPECT_EQ(Data().GetCurItemNo(), -1);
}

TEST_F(CaretTest, CurrentLineIsOfferedForPainting)
{
    LoadParas({u"first", u"second", u"third"});
    struct Call {
        int startItemNo, endItemNo;
        fw::TRectF rect;
    };
    std::vector<Call> calls;
    Editor->OnDrawCurrentLine = [&](fw::TObject*, TQXFMXCanvas&, TCustomQXFormattedData*, int startItemNo, int,
                                    int endItemNo, int, const fw::TRectF& rect, bool prepaint) {
        EXPECT_FALSE(prepaint);
        calls.push_back({startItemNo, endItemNo, rect});
    };
    PutCaret(0, 2);
    Host.Render(*Form);
    PutCaret(1, 2);
    Host.Render(*Form);
    ASSERT_EQ(calls.size(), 2u);
    auto& data = Data();
    EXPECT_EQ(calls[1].startItemNo, 0);
    EXPECT_EQ(calls[1].endItemNo, 2);
    // The band spans the document area and follows the caret from line to line.
    EXPECT_FLOAT_EQ(calls[1].rect.Width(), data.GetAreaWidth());
    EXPECT_NEAR(calls[1].rect.Height(), data.DrawItems[1]->Height, 0.5f);
    EXPECT_NEAR(calls[1].rect.Top - calls[0].rect.Top, data.DrawItems[1]->Top - data.DrawItems[0]->Top, 0.5f);
}

// The current text style follows the character before the caret, and its change is reported.
TEST_F(CaretTest, CurrentStylesFollowTheCaret)
{
    Style->TextStyles()->Add();
    Editor->SetStyle(Style.get());
    Editor->AddNL(u"ab", 0, 0);
    Editor->Add(u"cd", 1);
    Editor->AddNL(u"ef", 1, 0);
    Editor->Format();
    int textChanges = 0;
    Editor->OnCurTextStyleChanged = [&](fw::TObject*) { ++textChanges; };
    auto& data = Data();
    PutCaret(1, 2);
    EXPECT_EQ(data.CurTextStyleNo(), 1);
    EXPECT_EQ(textChanges, 1);
    // At the start of "cd", which continues the line, the caret types in the style of "ab".
    PutCaret(1, 1);
    EXPECT_EQ(data.CurTextStyleNo(), 0);
    PutCaret(2, 1);
    EXPECT_EQ(data.CurTextStyleNo(), 1);
    EXPECT_EQ(textChanges, 3);
}

// The current paragraph style is the caret's paragraph's, also where hidden text begins that paragraph and the
// character before the caret belongs to the paragraph above: text inserted there is in the paragraph's style.
TEST_F(CaretTest, TheCurrentParagraphStyleIsTheCaretsParagraphs)
{
    Style->TextStyles()->Add()->Options = {qxteoHidden};
    const int hidden = Style->TextStyles()->Count() - 1;
    const int other = AddParaStyle(qxaCenter);
    Editor->SetStyle(Style.get());
    Editor->AddNL(u"ab", 0, other);
    Editor->AddNL(u"h", hidden, 0);
    Editor->Add(u"cd", 0);
    Editor->Format();
    auto& data = Data();
    PutCaret(2, 1);
    EXPECT_EQ(data.GetCurParaStyleNo(), 0);
    Editor->InsertText(u"x\ty", false);
    for (int i = 1; i < data.GetItemCount(); ++i)
        EXPECT_EQ(data.GetItem(i)->ParaNo, 0) << "item " << i;
}

TEST_F(CaretTest, UndoDestinationsAndGroups)
{
    LoadParas({u"abc"});
    auto& data = Data();
    PutCaret(0, 2);
    data.BeginUndoSequence(qxutInsert, true);
    EXPECT_EQ(data.UndoDest, udUndo);
    EXPECT_EQ(data.GetUndoList(), data.UndoList.get());
    EXPECT_EQ(data.UndoList->Last()->CaretOffs, 2);
    data.EndUndoSequence();
    EXPECT_EQ(data.UndoList->Count(), 0);

    data.UndoList->Limit = 0;
    data.BeginUndoSequence(qxutInsert, true);
    EXPECT_EQ(data.UndoDest, udNone);
    EXPECT_EQ(data.GetUndoList(), nullptr);
    data.UndoList->Limit = -1;

    // A named group shows its name while its end marker is the newest step.
    data.BeginUndoGroup2(qxutCustom, u"Group");
    data.EndUndoGroup2(qxutCustom, u"Group");
    EXPECT_EQ(data.UndoList->CurrentUndoCaption(), u"Group");
    EXPECT_EQ(data.UndoDest, udNone);

    data.SetUndoGroupMode(true);
    try {
        data.BeginUndoGroup2(qxutCustom, u"Nested");
        ADD_FAILURE() << "no error";
    } catch (const EFolianError& e) {
        EXPECT_EQ(e.Message(), errQXUndoGroupBegin2);
    }
    data.SetUndoGroupMode(false);

    Editor->SetModified(true);
    Editor->Clear();
    EXPECT_EQ(data.UndoList->Count(), 0);
    EXPECT_EQ(data.RedoList->Count(), 0);
    EXPECT_FALSE(Editor->Modified());
    EXPECT_EQ(data.CurTextStyleNo(), 0);
    EXPECT_EQ(data.GetCurParaStyleNo(), 0);
}

// A change is reported once, marks the editor modified and forgets what only held until a change.
TEST_F(CaretTest, ChangeIsReportedAndForgetsTheColumn)
{
    LoadParas({u"abc"});
    int changes = 0;
    Editor->OnChange = [&](fw::TObject*) { ++changes; };
    auto& data = Data();
    data.SetUpDownMovingX(30);
    data.Pointer().LastDIMovedAbove = 0;
    EXPECT_FALSE(Editor->Modified());
    data.Change();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Editor->Modified());
    EXPECT_EQ(data.GetUpDownMovingX(), QXUpDownMovingXNone);
    EXPECT_EQ(data.Pointer().LastDIMovedAbove, -1);
    // Forgetting the caret keeps the column only while soft page breaks are preserved.
    data.SetUpDownMovingX(30);
    data.State.Include(qxstPreserveSoftPageBreaks);
    data.ClearTemporal();
    EXPECT_EQ(data.GetUpDownMovingX(), 30);
    EXPECT_EQ(data.CaretDrawItemNo, -1);
    EXPECT_EQ(data.CharEnds.Count(), 0);
    data.State.Exclude(qxstPreserveSoftPageBreaks);
    data.ClearTemporal();
    EXPECT_EQ(data.GetUpDownMovingX(), QXUpDownMovingXNone);
}

// The drop caret lives while someone uses it, and the text caret hides meanwhile.
TEST_F(CaretTest, DropCaretIsCountedAndHidesTheCaret)
{
    LoadParas({u"abc"});
    Editor->SetFocus();
    auto& data = Data();
    PutCaret(0, 2);
    EXPECT_TRUE(Editor->Caret()->Visible());
    data.CreateDragDropCaretInfo();
    data.CreateDragDropCaretInfo();
    ASSERT_NE(data.GetDragDropCaretInfo(), nullptr);
    EXPECT_NE(data.GetDragDropCaretInfo()->Rectangle().Parent(), nullptr);
    data.ChangeCaret(false, false, false, false);
    EXPECT_FALSE(Editor->Caret()->Visible());
    data.ReleaseDragDropCaretInfo();
    EXPECT_NE(data.GetDragDropCaretInfo(), nullptr);
    data.ReleaseDragDropCaretInfo();
    EXPECT_EQ(data.GetDragDropCaretInfo(), nullptr);
    data.ChangeCaret(false, false, false, false);
    EXPECT_TRUE(Editor->Caret()->Visible());
}

/// A table-like item that folds its own steps in, and asks again from inside.
class FoldingItem : public TQXTabItemInfo {
    FW_CLASS(FoldingItem, TQXTabItemInfo)

public:
    using TQXTabItemInfo::TQXTabItemInfo;
    TQXEditQXData* Data = nullptr;
    int Calls = 0;
    void FinalizeUndoGroup() override
    {
        ++Calls;
        Data->FinalizeUndoGroup();
    }
};

TEST_F(CaretTest, FinalizingIsNotReentered)
{
    LoadParas({u"abc"});
    auto& data = Data();
    auto item = fw::Make<FoldingItem>(&data);
    item->Data = &data;
    data.SetPartialSelectedItem(item.get());
    data.FinalizeUndoGroup();
    EXPECT_EQ(item->Calls, 1);
    EXPECT_FALSE(data.State.Has(qxstFinalizingUndo));
    data.SetPartialSelectedItem(nullptr);
}

} // namespace
} // namespace folian::testing
