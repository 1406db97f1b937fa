// The cell editor, driven by real key and mouse events through the form: opening it on a cell, typing in it,
// closing it by a click outside, and undo and redo across the cell editor and the main editor.

#include "TableFixture.h"
#include "editor/EditorFixture.h"
#include "support/EditCase.h"

#include "editor/fmxQXEditHelper.h"
#include "framework/controls/fwDragDrop.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "platform/fmxQXClipboard.h"
#include "platform/linux/fmxQXClipboardLinuxFM.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "support/MessagePump.h"
#include "tables/fmxQXTableInplaceEdit.h"

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace folian {
namespace {

using testing::PumpUntilIdle;
using testing::TableFixture;
namespace vk = fw::vk;

using Close = std::function<void()>;

/// A host's event whose handler closes something.
struct ClosingEvent {
    const char* Name;
    void (*Install)(TFolianEdit& editor, const Close& close);
};

void On(auto& event, const Close& close)
{
    event = [close](auto&&...) { close(); };
}

const ClosingEvent ClosingEvents[] = {
    {"OnCaretMove", [](TFolianEdit& e, const Close& c) { On(e.OnCaretMove, c); }},
    {"OnSelect", [](TFolianEdit& e, const Close& c) { On(e.OnSelect, c); }},
    {"OnCurTextStyleChanged", [](TFolianEdit& e, const Close& c) { On(e.OnCurTextStyleChanged, c); }},
    {"OnCurParaStyleChanged", [](TFolianEdit& e, const Close& c) { On(e.OnCurParaStyleChanged, c); }},
    {"OnChange", [](TFolianEdit& e, const Close& c) { On(e.OnChange, c); }},
    {"OnChanging", [](TFolianEdit& e, const Close& c) { On(e.OnChanging, c); }},
    {"OnQXMouseDown", [](TFolianEdit& e, const Close& c) { On(e.OnQXMouseDown, c); }},
    {"OnQXMouseUp", [](TFolianEdit& e, const Close& c) { On(e.OnQXMouseUp, c); }},
    {"OnQXDblClick", [](TFolianEdit& e, const Close& c) { On(e.OnQXDblClick, c); }},
    {"OnKeyDown", [](TFolianEdit& e, const Close& c) { On(e.OnKeyDown, c); }},
    {"OnPaint", [](TFolianEdit& e, const Close& c) { On(e.OnPaint, c); }},
};

class TableInplaceTest : public testing::EditorTest {
protected:
    TableInplaceTest() { Editor->SetBounds(0, 0, 400, 300); }

    /// "before", a filled table of `rows` × `cols`, "after"; formatted and focused.
    TQXTableItemInfo& Insert(int rows, int cols)
    {
        Load({u"before"});
        auto table = fw::Make<TQXTableItemInfo>(rows, cols, &Data());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                TableFixture::SetText(*table->GetCells(r, c), TableFixture::Name(r, c));
        auto* raw = table.get();
        Editor->AddItem({}, std::move(table));
        Editor->AddNL(u"after", 0, 0);
        Editor->Format();
        Editor->SetFocus();
        return *raw;
    }

    static TQXTableInplaceEdit* Open(TQXTableItemInfo& table)
    {
        int row = -1;
        int col = -1;
        return dynamic_cast<TQXTableInplaceEdit*>(table.GetEditedCell(row, col));
    }

    static std::string Cell(TQXTableItemInfo& table, int row, int col)
    {
        return TableFixture::Texts(*table.GetCells(row, col)->GetQXData());
    }

    std::string Item(int itemNo)
    {
        std::string s;
        for (auto ch : Data().GetItemTextW(itemNo))
            s += static_cast<char>(ch);
        return s;
    }

    /// A point in the middle of the line of main item `itemNo`, in form coordinates.
    fw::TPointF PointOf(int itemNo)
    {
        float x = 0;
        float y = 0;
        Editor->GetItemClientCoords(itemNo, x, y);
        return Editor->LocalToAbsolute({x + 10, y + 5});
    }

    /// The document in the native format, open cells included.
    std::string Native()
    {
        fw::TMemoryStream stream;
        Data().SaveQXFToStream(stream, false, 0, nullptr, nullptr, false);
        return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    }

    void Undo() { Driver.Press(vk::Char('Z'), {fw::ssCtrl}); }
    void Redo() { Driver.Press(vk::Char('Z'), {fw::ssCtrl, fw::ssShift}); }
};

TEST_F(TableInplaceTest, TypingInACellAndOutsideUndoesInTwoStages)
{
    TQXTableItemInfo& table = Insert(2, 2);
    table.EditCell(1, 0);
    TQXTableInplaceEdit* editor = Open(table);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsFocused());
    Driver.Type(u"x");
    EXPECT_EQ(Cell(table, 1, 0), "x1,0");

    Driver.Click(PointOf(2));
    PumpUntilIdle(Host);
    EXPECT_EQ(Open(table), nullptr);
    EXPECT_EQ(Cell(table, 1, 0), "x1,0");
    Driver.Type(u"y");
    EXPECT_NE(Item(2).find('y'), std::string::npos);

    Undo();
    PumpUntilIdle(Host);
    EXPECT_EQ(Item(2), "after");
    EXPECT_EQ(Open(table), nullptr);

    Undo();
    PumpUntilIdle(Host);
    ASSERT_NE(Open(table), nullptr);
    EXPECT_EQ(Open(table)->Row(), 1);
    EXPECT_EQ(Cell(table, 1, 0), "1,0");

    // Redo goes the same way back: in the cell while it has steps, then in the main history.
    Redo();
    PumpUntilIdle(Host);
    EXPECT_EQ(Cell(table, 1, 0), "x1,0");
    Redo();
    PumpUntilIdle(Host);
    EXPECT_EQ(Open(table), nullptr);
    EXPECT_NE(Item(2).find('y'), std::string::npos);
    EXPECT_EQ(Cell(table, 1, 0), "x1,0");

    // And undo once more, all the way.
    Undo();
    PumpUntilIdle(Host);
    Undo();
    PumpUntilIdle(Host);
    EXPECT_EQ(Item(2), "after");
    EXPECT_EQ(Cell(table, 1, 0), "1,0");
}

TEST_F(TableInplaceTest, UndoInAFreshCellGoesToTheMainHistory)
{
    TQXTableItemInfo& table = Insert(2, 2);
    Driver.Click(PointOf(2));
    Driver.Type(u"z");
    table.EditCell(0, 0);
    ASSERT_NE(Open(table), nullptr);
    Undo();
    PumpUntilIdle(Host);
    EXPECT_EQ(Open(table), nullptr);
    EXPECT_EQ(Item(2), "after");
}

TEST_F(TableInplaceTest, APropertyChangeComesAfterTheCellsSteps)
{
    TQXTableItemInfo& table = Insert(2, 2);
    table.EditCell(0, 1);
    Driver.Type(u"q");
    table.SetBorderWidth(3);
    ASSERT_NE(Open(table), nullptr); // merging the cell's steps leaves the editor open

    Undo();
    PumpUntilIdle(Host);
    EXPECT_EQ(table.BorderWidth(), 0);
    EXPECT_EQ(Cell(table, 0, 1), "q0,1");
    Undo();
    PumpUntilIdle(Host);
    EXPECT_EQ(Cell(table, 0, 1), "0,1");
}

TEST_F(TableInplaceTest, ABackgroundChangeComesAfterTheCellsSteps)
{
    struct Case {
        const char* Name;
        std::function<void(TQXTableItemInfo&, const TQXGraphicFM*)> Change;
        std::function<bool(TQXTableItemInfo&)> Changed;
    };
    const Case cases[] = {
        {"table picture", [](TQXTableItemInfo& t, const TQXGraphicFM* p) { t.SetBackgroundImage(p); },
            [](TQXTableItemInfo& t) { return t.GetBackgroundImage() != nullptr; }},
        {"cell picture", [](TQXTableItemInfo& t, const TQXGraphicFM* p) { t.SetCellBackgroundImage(p, 1, 0); },
            [](TQXTableItemInfo& t) { return t.GetCells(1, 0)->GetBackgroundImage() != nullptr; }},
        {"table placement",
            [](TQXTableItemInfo& t, const TQXGraphicFM*) { t.BackgroundProperties()->SetHorizontalOffset(40); },
            [](TQXTableItemInfo& t) { return t.BackgroundProperties()->HorizontalOffset() == 40; }},
    };
    auto picture = QXGraphicHandler().CreateBitmap(4, 4, false, 0xFF0000FF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TQXTableItemInfo& table = Insert(2, 2);
        table.EditCell(0, 1);
        Driver.Type(u"q");
        c.Change(table, picture.get());
        ASSERT_TRUE(c.Changed(table));
        ASSERT_NE(Open(table), nullptr);

        Undo();
        PumpUntilIdle(Host);
        EXPECT_FALSE(c.Changed(table));
        EXPECT_EQ(Cell(table, 0, 1), "q0,1");
        Undo();
        PumpUntilIdle(Host);
        EXPECT_EQ(Cell(table, 0, 1), "0,1");
    }
}

TEST_F(TableInplaceTest, TheEditorIsPaintedAgainWhenItsCellsBackgroundChanges)
{
    TQXTableItemInfo& table = Insert(2, 2);
    table.EditCell(0, 1);
    ASSERT_NE(Open(table), nullptr);
    PumpUntilIdle(Host);
    fw::THeadlessWindow* window = Host.WindowOf(*Form);
    ASSERT_NE(window, nullptr);
    (void)window->TakeInvalid();
    table.GetCells(1, 1)->SetBackgroundStyle(qxbsTiled);
    EXPECT_TRUE(window->TakeInvalid().IsEmpty()) << "another cell's background leaves the editor alone";
    table.GetCells(0, 1)->SetBackgroundStyle(qxbsTiled);
    EXPECT_FALSE(window->TakeInvalid().IsEmpty());
    auto picture = QXGraphicHandler().CreateBitmap(4, 4, false, 0xFF0000FF);
    table.GetCells(0, 1)->SetBackgroundImage(picture.get());
    EXPECT_FALSE(window->TakeInvalid().IsEmpty());
}

TEST_F(TableInplaceTest, TheEditorFollowsTheTablesColoursAndPaddings)
{
    TQXTableItemInfo& table = Insert(2, 2);
    table.EditCell(0, 0);
    TQXTableInplaceEdit* editor = Open(table);
    ASSERT_NE(editor, nullptr);
    const fw::TAlphaColor before = editor->Color();
    table.SetColor(qxtcBorderColor, 0xFF00FF00);
    EXPECT_EQ(editor->Color(), before);
    table.SetColor(qxtcColor, 0xFFFF0000);
    EXPECT_EQ(editor->Color(), table.GetCellColor(0, 0, true, true));
    EXPECT_NE(editor->Color(), before);

    table.SetCellHPadding(12);
    table.SetCellVPadding(7);
    EXPECT_EQ(editor->LeftMargin, Style->GetAsStandardPixels(12));
    EXPECT_EQ(editor->RightMargin, Style->GetAsStandardPixels(12));
    EXPECT_EQ(editor->TopMargin, Style->GetAsStandardPixels(7));
}

TEST_F(TableInplaceTest, AWhollySelectedCellShowsTheEditorsOwnBackground)
{
    TQXTableItemInfo& table = Insert(2, 2);
    TQXTableCellData& cell = *table.GetCells(0, 1);
    cell.BackgroundPropertiesAllocate();
    table.EditCell(0, 1);
    TQXTableInplaceEdit* editor = Open(table);
    ASSERT_NE(editor, nullptr);
    TFolianQXData& data = *editor->QXData();
    EXPECT_EQ(data.GetBackground(), cell.FBackgroundProperties.get());
    // A mouse selection leaving the cell marks the editor's document, not the cell.
    editor->SelectCompletely(true);
    EXPECT_NE(data.GetBackground(), cell.FBackgroundProperties.get());
    editor->SelectCompletely(false);
    EXPECT_EQ(data.GetBackground(), cell.FBackgroundProperties.get());
}

TEST_F(TableInplaceTest, OpeningAsksTheHostAndTakesTheMainCellOfACoveredPosition)
{
    TQXTableItemInfo& table = Insert(2, 3);
    table.MergeCells(0, 0, 2, 1, true); // (0, 0) covers (0, 1)
    Editor->Format();
    int asked = 0;
    bool allow = false;
    table.OnCellEditing = [&](TQXTableItemInfo*, int, int, bool, bool& allowEdit) {
        ++asked;
        allowEdit = allow;
    };
    table.EditCell(1, 2);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Open(table), nullptr);

    allow = true;
    table.EditCell(0, 1);
    TQXTableInplaceEdit* editor = Open(table);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Row(), 0);
    EXPECT_EQ(editor->Col(), 0);
    EXPECT_EQ(editor->Cell(), table.GetCells(0, 0));
}

TEST_F(TableInplaceTest, ClosingReportsWhetherTheDocumentIsCleared)
{
    TQXTableItemInfo& table = Insert(2, 2);
    std::vector<std::pair<int, bool>> ends;
    table.OnCellEndEdit = [&](TQXTableItemInfo*, int row, int, bool clearing) { ends.emplace_back(row, clearing); };
    table.EditCell(1, 1);
    Driver.Type(u"k");
    table.DestroyInplace(true);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], std::make_pair(1, false));
    EXPECT_EQ(Cell(table, 1, 1), "k1,1");
    // The content went back and the cell was formatted again.
    EXPECT_GT(table.GetCells(1, 1)->DrawItems.Count(), 0);

    table.EditCell(1, 1);
    table.OnCellEndEdit = [&](TQXTableItemInfo*, int row, int, bool clearing) { ends.emplace_back(row, clearing); };
    Editor->Clear();
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_TRUE(ends[1].second);
}

TEST_F(TableInplaceTest, TheWindowGoesWhileACellOfTheLastTableIsEdited)
{
    // The table is the document's last item, so no text after it takes the caret back.
    for (const bool wholeForm : {false, true}) {
        SCOPED_TRACE(wholeForm ? "the form" : "the editor");
        if (!Form)
            Form = fw::Make<fw::TForm>();
        if (!Editor) {
            Editor = Form->AddChild(fw::Make<TFolianEdit>());
            Editor->SetBounds(0, 0, 400, 300);
        }
        Load({u"before"});
        auto table = fw::Make<TQXTableItemInfo>(1, 2, &Data());
        TableFixture::SetText(*table->GetCells(0, 0), u"aa bb");
        TableFixture::SetText(*table->GetCells(0, 1), u"cc dd");
        auto* raw = table.get();
        Editor->AddItem({}, std::move(table));
        Editor->Format();
        Editor->SetFocus();
        raw->EditCell(0, 1);
        ASSERT_NE(Open(*raw), nullptr);
        Driver.Type(u"x");
        if (wholeForm) {
            Editor = nullptr;
            Form.reset();
        } else {
            std::exchange(Editor, nullptr)->Release();
            PumpUntilIdle(Host);
            EXPECT_EQ(Form->ChildrenCount(), 0);
        }
    }
}

TEST_F(TableInplaceTest, AHostThatClearsTheDocumentWhenTheCaretMovesMayDoSoAsTheEditorCloses)
{
    TQXTableItemInfo& table = Insert(2, 2);
    table.EditCell(1, 0);
    Driver.Type(u"k");
    bool cleared = false;
    Editor->OnCaretMove = [&](fw::TObject*) {
        if (!std::exchange(cleared, true))
            Editor->Clear();
    };
    table.DestroyInplace(true);
    EXPECT_TRUE(cleared);
    for (int i = 0; i < Data().GetItemCount(); ++i)
        EXPECT_EQ(dynamic_cast<TQXTableItemInfo*>(Data().GetItem(i)), nullptr);

    // The same from the end-of-edit event while another cell is being opened.
    TQXTableItemInfo& again = Insert(2, 2);
    Editor->OnCaretMove = {};
    again.EditCell(0, 0);
    cleared = false;
    again.OnCellEndEdit = [&](TQXTableItemInfo*, int, int, bool) {
        if (!std::exchange(cleared, true))
            Editor->Clear();
    };
    again.EditCell(1, 1);
    EXPECT_TRUE(cleared);
}

TEST_F(TableInplaceTest, AHostThatClearsTheDocumentWhileTheTableIsLaidOutForTheEditor)
{
    // A cell growing past the document's width formats the document again, which tells the host.
    TQXTableItemInfo& table = Insert(2, 2);
    fw::Weak<TQXTableItemInfo> alive(&table);
    table.EditCell(0, 0);
    bool cleared = false;
    Editor->Events.OnAfterFormatting = [&](fw::TObject*, TCustomQXData* data, int, int) {
        if (data == &Data() && alive && alive->State().Has(qxtsInplaceIsReformatting) && !std::exchange(cleared, true))
            Editor->Clear();
    };
    Driver.Type(u"wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww");
    PumpUntilIdle(Host);
    EXPECT_TRUE(cleared);
    EXPECT_FALSE(alive);
    Editor->Events.OnAfterFormatting = {};
    Editor->Format();
    Editor->SetFocus();
    Driver.Type(u"ok");
    EXPECT_EQ(Item(0), "ok");
}

TEST_F(TableInplaceTest, AListenerThatClearsTheDocumentOnAChangeInTheCell)
{
    TQXTableItemInfo& table = Insert(2, 2);
    fw::Weak<TQXTableItemInfo> alive(&table);
    table.EditCell(0, 0);
    bool cleared = false;
    Editor->RegisterChangeHandler(Form.get(), [&](fw::TObject*) {
        if (alive && alive->InplaceEditor() && !std::exchange(cleared, true))
            Editor->Clear();
    });
    Driver.Type(u"k");
    PumpUntilIdle(Host);
    Editor->UnregisterChangeHandler(Form.get());
    EXPECT_TRUE(cleared);
    EXPECT_FALSE(alive);
}

TEST_F(TableInplaceTest, AHostThatDeletesTheTableWhenUndoReopensTheCell)
{
    for (const bool redo : {false, true}) {
        SCOPED_TRACE(redo ? "redo" : "undo");
        Editor->Clear();
        TQXTableItemInfo& table = Insert(2, 2);
        fw::Weak<TQXTableItemInfo> alive(&table);
        table.EditCell(1, 0);
        Driver.Type(u"x");
        Driver.Click(PointOf(2));
        PumpUntilIdle(Host);
        ASSERT_EQ(Open(table), nullptr);
        if (redo) {
            Undo();
            PumpUntilIdle(Host);
            table.DestroyInplace(true);
            ASSERT_EQ(Cell(table, 1, 0), "1,0");
        }
        // The cell editor opened again for the cell's history tells the host where its caret is; this host
        // takes the table out of the document there, keeping the history.
        bool deleted = false;
        Editor->OnCurTextStyleChanged = [&](fw::TObject*) {
            if (alive && alive->InplaceEditor() && !std::exchange(deleted, true)) {
                Editor->DeleteItems(alive->GetMyItemNo(), 1);
                Editor->Format();
            }
        };
        Editor->SetFocus();
        if (redo)
            Redo();
        else
            Undo();
        PumpUntilIdle(Host);
        EXPECT_TRUE(deleted);
        EXPECT_FALSE(alive);
        Editor->OnCurTextStyleChanged = {};
        EXPECT_EQ(Item(0), "before");
        EXPECT_EQ(Item(1), "after");
    }
}

TEST_F(TableInplaceTest, AHostThatClearsTheDocumentWhenUndoReopensTheCell)
{
    for (const bool redo : {false, true}) {
        SCOPED_TRACE(redo ? "redo" : "undo");
        Editor->Clear();
        TQXTableItemInfo& table = Insert(2, 2);
        fw::Weak<TQXTableItemInfo> alive(&table);
        table.EditCell(1, 0);
        Driver.Type(u"x");
        Driver.Click(PointOf(2));
        PumpUntilIdle(Host);
        ASSERT_EQ(Open(table), nullptr);
        if (redo) {
            Undo();
            PumpUntilIdle(Host);
            table.DestroyInplace(true);
        }
        // This host starts a new document, history and all, from the caret handler of the reopened cell.
        bool cleared = false;
        Editor->OnCurTextStyleChanged = [&](fw::TObject*) {
            if (alive && alive->InplaceEditor() && !std::exchange(cleared, true)) {
                Editor->Clear();
                Editor->AddNL(u"fresh", 0, 0);
                Editor->Format();
            }
        };
        Editor->SetFocus();
        if (redo)
            Redo();
        else
            Undo();
        PumpUntilIdle(Host);
        Editor->OnCurTextStyleChanged = {};
        EXPECT_TRUE(cleared);
        EXPECT_FALSE(alive);
        // The closing cell editor may leave the emptied document its empty line before the host's text.
        ASSERT_GE(Data().GetItemCount(), 1);
        EXPECT_EQ(Item(Data().GetItemCount() - 1), "fresh");
        EXPECT_EQ(Editor->UndoAction(), qxutNone);
        EXPECT_EQ(Editor->RedoAction(), qxutNone);
    }
}

TEST_F(TableInplaceTest, TypingLaysOutACellThatAnOperationChangedSinceAsAFullLayoutWould)
{
    // Cell (1, 1) was laid out turned; turning it back is not followed by a layout before the typing in
    // cell (0, 0), which widens its column and so lays the table out again.
    TQXTableItemInfo& table = Insert(2, 2);
    TableFixture::SetText(*table.GetCells(1, 1), u"one two three four five six");
    table.SetCellRotation(qxrot90, 1, 1);
    Editor->Format();
    table.EditCell(0, 0);
    table.SetCellRotation(qxrotNone, 1, 1);
    Driver.Type(u"wider and wider and wider");
    ASSERT_NE(Open(table), nullptr);
    const float partial = table.GetFormattingInfo()->RowHeights[1];
    const int lines = table.GetCells(1, 1)->DrawItems.Count();
    Editor->Format();
    EXPECT_EQ(table.GetFormattingInfo()->RowHeights[1], partial);
    EXPECT_EQ(table.GetCells(1, 1)->DrawItems.Count(), lines);
}

TEST_F(TableInplaceTest, TypingAfterAStyleChangedInPlaceMeasuresTheOtherCellsUnderTheNewStyle)
{
    // The style is changed while the cell editor is open, and nothing is formatted before the typing that
    // lays the table out again. The other cells were last laid out before the editor opened, or (keeping
    // what they measured for the editor's changes) while it was open.
    for (const bool formattedWhileOpen : {false, true}) {
        SCOPED_TRACE(formattedWhileOpen ? "formatted while open" : "formatted before opening");
        TQXTableItemInfo& table = Insert(2, 3);
        TableFixture::SetText(*table.GetCells(1, 1), u"unbreakablewords");
        Editor->Format();
        table.EditCell(0, 0);
        if (formattedWhileOpen) {
            Editor->Format();
            ASSERT_NE(Open(table), nullptr);
        }
        Style->TextStyles()->Items(0)->SizeDouble *= 2;
        Driver.Type(u"a few more words");
        ASSERT_NE(Open(table), nullptr);
        auto layout = [&] {
            const auto& fmt = *table.GetFormattingInfo();
            return std::vector<float>{fmt.ColWidths[0], fmt.ColWidths[1], fmt.ColWidths[2], fmt.RowHeights[1]};
        };
        const std::vector<float> partial = layout();
        Editor->Format();
        EXPECT_EQ(partial, layout());
    }
}

TEST_F(TableInplaceTest, AStoredEditorReopensOnlyOnTheCellItLeft)
{
    TQXTableItemInfo& table = Insert(3, 2);
    table.EditCell(1, 1);
    Driver.Type(u"ab");
    table.SaveInplace();
    EXPECT_EQ(Open(table), nullptr);
    table.RestoreInplace();
    TQXTableInplaceEdit* editor = Open(table);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Row(), 1);
    EXPECT_EQ(editor->EditData()->GetOffsetInCurItem(), 3); // the caret where it was, after "ab"

    // A row taken away above moves another cell to the stored position: nothing reopens there.
    table.SaveInplace();
    table.DeleteRows(0, 1, false, false);
    Editor->Format();
    table.RestoreInplace();
    EXPECT_EQ(Open(table), nullptr);
    EXPECT_FALSE(table.StoredInplace().Stored);

    // Nor on a position that a merge covered meanwhile.
    table.EditCell(1, 1);
    table.SaveInplace();
    table.MergeCells(1, 0, 2, 1, true);
    Editor->Format();
    table.RestoreInplace();
    EXPECT_EQ(Open(table), nullptr);
}

TEST_F(TableInplaceTest, ANestedTableIsEditedInsideTheOuterCellEditor)
{
    Load({u"before"});
    auto outerOwned = fw::Make<TQXTableItemInfo>(1, 2, &Data());
    TQXTableItemInfo& outer = *outerOwned;
    TableFixture::SetText(*outer.GetCells(0, 0), u"left");
    TQXTableCellData& host = *outer.GetCells(0, 1);
    host.Clear();
    auto innerOwned = fw::Make<TQXTableItemInfo>(1, 1, &host);
    TQXTableItemInfo& inner = *innerOwned;
    TableFixture::SetText(*inner.GetCells(0, 0), u"in");
    host.AddItem({}, std::move(innerOwned));
    Editor->AddItem({}, std::move(outerOwned));
    Editor->AddNL(u"after", 0, 0);
    Editor->Format();
    Editor->SetFocus();

    inner.EditCell(0, 0);
    TQXTableInplaceEdit* outerEditor = Open(outer);
    TQXTableInplaceEdit* innerEditor = Open(inner);
    ASSERT_NE(outerEditor, nullptr);
    ASSERT_NE(innerEditor, nullptr);
    EXPECT_EQ(outerEditor->Col(), 1);
    EXPECT_EQ(innerEditor->GetParentEditor(), outerEditor);
    EXPECT_EQ(Editor->GetTopLevelEditor(), innerEditor);
    Driver.Type(u"n");
    EXPECT_EQ(Cell(inner, 0, 0), "nin");

    Driver.Click(PointOf(2));
    PumpUntilIdle(Host);
    EXPECT_EQ(Open(outer), nullptr);
    EXPECT_EQ(Cell(inner, 0, 0), "nin");

    // One undo in the main editor reaches through both cell editors.
    for (int i = 0; i < 3 && Cell(inner, 0, 0) != "in"; ++i) {
        Undo();
        PumpUntilIdle(Host);
    }
    EXPECT_EQ(Cell(inner, 0, 0), "in");
    EXPECT_EQ(Item(2), "after");
}

TEST_F(TableInplaceTest, ADoubleClickInACellIsTheRootControlsEvent)
{
    TQXTableItemInfo& table = Insert(1, 2);
    TableFixture::SetText(*table.GetCells(0, 1), u"word");
    Editor->Format();
    std::u16string clicked;
    Editor->OnQXDblClick = [&](fw::TObject* sender, const TQXUnicodeString& word, int) {
        EXPECT_EQ(sender, Editor);
        clicked = word;
    };
    table.EditCell(0, 1);
    TQXTableInplaceEdit* editor = Open(table);
    ASSERT_NE(editor, nullptr);
    const fw::TPointF at = editor->LocalToAbsolute({editor->LeftMargin + 8.0f, editor->Height() / 2});
    Driver.Click(at);
    PumpUntilIdle(Host);
    ASSERT_EQ(Open(table), editor);
    Driver.DoubleClick(at);
    PumpUntilIdle(Host);
    EXPECT_EQ(clicked, u"word");
}

// A long tap in a cell reaches the root control, whose word selection lands in the cell.
TEST_F(TableInplaceTest, ALongTapInACellSelectsTheWordThroughTheRootControl)
{
    TQXTableItemInfo& table = Insert(1, 2);
    TableFixture::SetText(*table.GetCells(0, 1), u"word");
    Editor->Format();
    table.EditCell(0, 1);
    TQXTableInplaceEdit* editor = Open(table);
    ASSERT_NE(editor, nullptr);
    Driver.LongTap(editor->LocalToAbsolute({editor->LeftMargin + 8.0f, editor->Height() / 2}));
    PumpUntilIdle(Host);
    TCustomFolianEdit* top = Editor->GetTopLevelEditor();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetSelText(), u"word");
}

// Whatever closes the cell editor, the focus that was in it goes back to the editor that holds the table.
TEST_F(TableInplaceTest, ClosingTheCellEditorGivesTheFocusBack)
{
    const std::pair<const char*, std::function<void(TQXTableItemInfo&)>> closers[] = {
        {"DestroyInplace", [](TQXTableItemInfo& table) { table.DestroyInplace(true); }},
        {"InsertRowsBelow", [](TQXTableItemInfo& table) { table.InsertRowsBelow(1); }},
    };
    for (const auto& [name, close] : closers) {
        SCOPED_TRACE(name);
        TQXTableItemInfo& table = Insert(2, 2);
        table.EditCell(0, 0);
        TQXTableInplaceEdit* editor = Open(table);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->IsFocused());
        close(table);
        PumpUntilIdle(Host);
        if (TQXTableInplaceEdit* reopened = Open(table))
            EXPECT_TRUE(reopened->IsFocused());
        else
            EXPECT_TRUE(Editor->IsFocused());
    }
}

TEST_F(TableInplaceTest, AReadOnlyMainEditorMakesTheCellReadOnly)
{
    TQXTableItemInfo& table = Insert(1, 1);
    table.EditCell(0, 0);
    TQXTableInplaceEdit* editor = Open(table);
    ASSERT_NE(editor, nullptr);
    Editor->SetReadOnly(true);
    EXPECT_TRUE(editor->GetReadOnly());
    Driver.Type(u"r");
    EXPECT_EQ(Cell(table, 0, 0), "0,0");
    Editor->SetReadOnly(false);
    Driver.Type(u"r");
    EXPECT_EQ(Cell(table, 0, 0), "r0,0");
}

TEST_F(TableInplaceTest, DeletingTheTableWhileACellIsEditedIsUndoneWithTheCellsHistory)
{
    TQXTableItemInfo& table = Insert(2, 2);
    table.EditCell(0, 0);
    Driver.Type(u"w");
    table.DestroyInplace(true);
    table.EditCell(1, 1);
    ASSERT_NE(Open(table), nullptr);
    // The table goes into an undo record with its editor open: the editor closes first, as clearing.
    Data().BeginUndoSequence(qxutDelete, true);
    bool fullReformat = false;
    Data().Do_DeleteItem(1, fullReformat);
    Editor->Format();
    ASSERT_EQ(Data().GetItemCount(), 2);
    EXPECT_EQ(Open(table), nullptr);
    Editor->SetFocus();

    Undo();
    PumpUntilIdle(Host);
    ASSERT_EQ(Data().GetItemCount(), 3);
    auto* back = dynamic_cast<TQXTableItemInfo*>(Data().GetItem(1));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Cell(*back, 0, 0), "w0,0");
    EXPECT_EQ(Cell(*back, 1, 1), "1,1");
    Undo();
    PumpUntilIdle(Host);
    EXPECT_EQ(Cell(*back, 0, 0), "0,0");
}

TEST_F(TableInplaceTest, TypingThatGrowsACellLaysOutTheTableAsAFullFormattingWould)
{
    TQXTableItemInfo& table = Insert(3, 3);
    TableFixture::SetText(*table.GetCells(2, 2), u"several words that wrap when their column gets narrow");
    Editor->Format();
    table.EditCell(0, 0);
    Driver.Type(u"a long line of words that wraps in its cell and makes the row higher");
    std::vector<float> heights;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            TQXTableCellData& cell = *table.GetCells(r, c);
            if (cell.GetQXData() == &cell) {
                EXPECT_EQ(cell.FFormattedWidth, cell.FWidth) << r << "," << c;
            }
            heights.push_back(static_cast<TCustomQXFormattedData*>(cell.GetQXData())->DocumentHeight);
        }
    Editor->Format();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(static_cast<TCustomQXFormattedData*>(table.GetCells(i / 3, i % 3)->GetQXData())->DocumentHeight,
            heights[static_cast<std::size_t>(i)])
            << i;
}

// The cells that are not edited keep their measured minimums while a cell editor lays the table out again;
// content changed in an earlier editor must still count.
TEST_F(TableInplaceTest, TypingInOneCellAfterAnotherLaysOutTheColumnsAsAFullFormattingWould)
{
    TQXTableItemInfo& table = Insert(3, 3);
    auto widths = [&] {
        std::vector<float> result;
        for (int i = 0; i < 3; ++i) {
            result.push_back(table.GetFormattingInfo()->ColWidths[i]);
            result.push_back(table.GetFormattingInfo()->RowHeights[i]);
        }
        return result;
    };
    table.EditCell(0, 0);
    Driver.Type(u" first words that wrap over lines");
    table.EditCell(1, 1);
    Driver.Type(u" more words that wrap over several lines in the middle cell");
    const std::vector<float> partial = widths();

    table.DestroyInplace(true);
    table.Changed(); // measures every cell again
    Editor->Format();
    EXPECT_EQ(widths(), partial);
}

// A cell whose text is all hidden gets a line to type in when its editor opens; the table grows around it as a
// full layout would place it.
TEST_F(TableInplaceTest, OpeningACellOfHiddenTextMakesRoomForItsLine)
{
    auto* hidden = Style->TextStyles()->Add();
    hidden->Options = {qxteoHidden};
    auto& table = Insert(2, 1);
    table.GetCells(1, 0)->Clear();
    table.GetCells(1, 0)->AddNL(u"h", Style->TextStyles()->Count() - 1, 0);
    Editor->Format();
    table.EditCell(1, 0);
    PumpUntilIdle(Host);
    ASSERT_NE(Open(table), nullptr);
    testing::ExpectLayoutAsFull(*Editor, "with the cell editor open");
}

// In a table nested in an open cell the line to type in goes as the nested cell's editor closes, and the outer
// table shrinks around its cell again, however the editor closes.
TEST_F(TableInplaceTest, ANestedCellOfHiddenTextGivesItsLineBackToTheOuterTable)
{
    Style->TextStyles()->Add()->Options = {qxteoHidden};
    const std::function<void(TQXTableItemInfo&)> closings[] = {
        [](TQXTableItemInfo& inner) { inner.DestroyInplace(true); },
        [this](TQXTableItemInfo&) { Driver.Press(vk::Up); },
        [this](TQXTableItemInfo&) { Driver.Press(vk::Up, {fw::ssShift}); },
    };
    for (std::size_t i = 0; i < std::size(closings); ++i) {
        SCOPED_TRACE(i);
        Editor->Clear();
        TQXTableItemInfo& outer = Insert(1, 2);
        auto nested = fw::Make<TQXTableItemInfo>(2, 1, outer.GetCells(0, 1));
        TQXTableItemInfo& inner = *nested;
        inner.GetCells(1, 0)->Clear();
        inner.GetCells(1, 0)->AddNL(u"h", Style->TextStyles()->Count() - 1, 0);
        outer.GetCells(0, 1)->AddItem({}, std::move(nested));
        Editor->Format();
        inner.EditCell(1, 0);
        PumpUntilIdle(Host);
        ASSERT_NE(Open(inner), nullptr);
        closings[i](inner);
        PumpUntilIdle(Host);
        ASSERT_NE(Open(outer), nullptr);
        EXPECT_EQ(Cell(inner, 1, 0), "h");
        testing::ExpectLayoutAsFull(*Editor, "after the nested cell's editor closed");
    }
}

// The host closes the cell editor from its handler as Ctrl+Z begins to undo in the cell: the undo stops there,
// and the typing stays as the closed editor left it.
TEST_F(TableInplaceTest, AHostThatClosesTheCellEditorAsItUndoes)
{
    TQXTableItemInfo& table = Insert(1, 1);
    bool closed = false;
    bool armed = false;
    // The cell editor takes the main editor's handlers as it opens.
    Editor->OnChanging = [&](fw::TObject*, bool&) {
        if (armed && Open(table) && !std::exchange(closed, true))
            Editor->DestroyInplace();
    };
    table.EditCell(0, 0);
    ASSERT_NE(Open(table), nullptr);
    Driver.Type(u"x");
    armed = true;
    Undo();
    PumpUntilIdle(Host);
    EXPECT_TRUE(closed);
    EXPECT_EQ(Open(table), nullptr);
    EXPECT_EQ(Cell(table, 0, 0), "x0,0");
}

// A host may close the cell editor, or the whole editor, from any handler that the cell editor raises. Each
// closing event in turn, under each key and click in the cell: what is left of that key or click stops, and
// touches nothing that closing freed.
TEST_F(TableInplaceTest, AHostThatClosesTheCellEditorOrTheEditorFromAHandler)
{
    const auto& events = ClosingEvents;
    struct Action {
        const char* Name;
        std::function<void(TQXTableItemInfo&)> Run;
    };
    // The middle of the cell's first line; nowhere once an earlier part of the action closed the editor.
    const auto inCell = [this](TQXTableItemInfo& table, int row, int col) {
        float x = 0;
        float y = 0;
        if (!Editor || !Editor->GetItemClientCoords(1, x, y))
            return fw::TPointF{};
        const TQXTableCellData* cell = table.GetCells(row, col);
        return Editor->LocalToAbsolute({x + cell->FLeft + 6.0f, y + cell->FTop + 6.0f});
    };
    const auto press = [this](std::uint16_t key, fw::TShiftState shift = {}) {
        return [this, key, shift](TQXTableItemInfo&) { Driver.Press(key, shift); };
    };
    const std::vector<Action> actions = {
        {"typing", [this](TQXTableItemInfo&) { Driver.Type(u"x"); }},
        {"Right", press(vk::Right)},
        {"Shift+Right", press(vk::Right, {fw::ssShift})},
        {"Left out of the cell", press(vk::Left)},
        {"Down to the next row", press(vk::Down)},
        {"Up out of the table", press(vk::Up)},
        {"Tab to the next cell", press(vk::Tab)},
        {"Ctrl+Tab", press(vk::Tab, {fw::ssCtrl})},
        {"Ctrl+A", press(vk::Char('A'), {fw::ssCtrl})},
        {"Backspace", press(vk::Back)},
        {"Delete", press(vk::Delete)},
        {"Enter", press(vk::Return)},
        {"Ctrl+Z",
            [this](TQXTableItemInfo&) {
                Driver.Type(u"z");
                Undo();
            }},
        {"click in the cell", [&](TQXTableItemInfo& table) { Driver.Click(inCell(table, 0, 0)); }},
        {"click in another cell", [&](TQXTableItemInfo& table) { Driver.Click(inCell(table, 1, 1)); }},
        {"click outside", [this](TQXTableItemInfo&) { Driver.Click(PointOf(2)); }},
        {"drag across cells", [&](TQXTableItemInfo& table) { Driver.Drag(inCell(table, 0, 0), inCell(table, 1, 1)); }},
        {"double click", [&](TQXTableItemInfo& table) { Driver.DoubleClick(inCell(table, 0, 0)); }},
        {"painting", [this](TQXTableItemInfo&) { Host.Render(*Form); }},
    };
    bool armed = false;
    bool closed = false;
    fw::Weak<TQXTableItemInfo> tableAlive;
    for (const bool wholeEditor : {false, true})
        for (const ClosingEvent& event : events) {
            bool ever = false;
            for (const Action& action : actions) {
                SCOPED_TRACE(std::string(wholeEditor ? "the editor" : "the cell editor") + " closed by " + event.Name
                    + " during " + action.Name);
                armed = false;
                closed = false;
                if (Editor)
                    std::exchange(Editor, nullptr)->Release();
                Editor = Form->AddChild(fw::Make<TFolianEdit>());
                Editor->SetBounds(0, 0, 400, 300);
                TQXTableItemInfo& table = Insert(2, 2);
                tableAlive = &table;
                // The cell editor takes the main editor's handlers as it opens.
                event.Install(*Editor, [&] {
                    if (!armed || closed || !Editor || (!wholeEditor && !(tableAlive && Open(*tableAlive))))
                        return;
                    closed = true;
                    if (wholeEditor)
                        std::exchange(Editor, nullptr)->Release();
                    else
                        Editor->DestroyInplace();
                });
                table.EditCell(0, 0);
                ASSERT_NE(Open(table), nullptr);
                armed = true;
                action.Run(table);
                PumpUntilIdle(Host);
                if (!closed)
                    continue;
                ever = true;
                if (wholeEditor) {
                    EXPECT_EQ(Form->ChildrenCount(), 0);
                    continue;
                }
                ASSERT_NE(Editor, nullptr);
                // The main editor goes on as before.
                Editor->SetFocus();
                Driver.Press(vk::End, {fw::ssCtrl});
                Driver.Type(u"ok");
                testing::ExpectLayoutAsFull(*Editor, "after the cell editor closed");
            }
            EXPECT_TRUE(ever) << event.Name << " was never raised";
        }
}

// A group that spans typing in cells and outside the table is undone by one Ctrl+Z and redone by one
// Ctrl+Shift+Z: the undo walks the cells' steps in the cell editor that it opens again, and keeps what that
// editor recorded for redo inside the group, where the redo walks it the same way. The step before the group
// stays, and the redone group is one group again.
TEST_F(TableInplaceTest, AGroupAcrossCellEditorsIsUndoneAndRedoneInOneCall)
{
    struct Part {
        int Row = -1; ///< -1: outside the table, at the end of "after".
        int Col = -1;
        std::u16string_view Text;
        bool TabFirst = false; ///< Reached from the cell before by Tab.
        bool Nested = false; ///< A cell of the table in cell (1, 1).
    };
    struct Case {
        const char* Name;
        std::vector<Part> Parts;
    };
    const Case cases[] = {
        {"starts in a cell, ends outside", {{1, 0, u"xz"}, {-1, -1, u"y"}}},
        {"starts outside, ends in a cell", {{-1, -1, u"y"}, {1, 0, u"xz"}}},
        {"two cells around the text outside", {{0, 1, u"a"}, {-1, -1, u"y"}, {1, 0, u"xz"}}},
        {"from cell to cell by Tab", {{0, 0, u"a"}, {0, 1, u"bc", true}, {-1, -1, u"y"}}},
        {"starts in a nested table, ends outside", {{0, 1, u"xz", false, true}, {-1, -1, u"y"}}},
        {"starts outside, ends in a nested table", {{-1, -1, u"y"}, {0, 1, u"xz", false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Editor->Clear();
        TQXTableItemInfo& table = Insert(2, 2);
        auto inner = fw::Make<TQXTableItemInfo>(1, 2, table.GetCells(1, 1));
        TQXTableItemInfo& nested = *inner;
        TableFixture::SetText(*nested.GetCells(0, 1), u"n");
        table.GetCells(1, 1)->AddItem({}, std::move(inner));
        Editor->Format();
        Driver.Click(PointOf(0));
        Driver.Type(u"q");
        PumpUntilIdle(Host);
        const std::string before = Native();
        Editor->BeginUndoCustomGroup2(u"both");
        for (const Part& part : c.Parts) {
            if (part.TabFirst) {
                Driver.Press(vk::Tab);
                PumpUntilIdle(Host);
            } else if (part.Nested) {
                nested.EditCell(part.Row, part.Col);
                PumpUntilIdle(Host);
            } else if (part.Row >= 0) {
                table.EditCell(part.Row, part.Col);
            } else {
                Driver.Click(PointOf(2));
                Driver.Press(vk::End);
                PumpUntilIdle(Host);
            }
            Driver.Type(part.Text);
        }
        Editor->EndUndoCustomGroup2(u"both");
        ASSERT_EQ(Editor->UndoName(), u"both");
        const std::string done = Native();
        ASSERT_NE(done, before);

        Undo();
        PumpUntilIdle(Host);
        EXPECT_EQ(Native(), before);
        EXPECT_EQ(Editor->UndoAction(), qxutTyping) << "the step before the group stays";
        EXPECT_EQ(Editor->RedoAction(), qxutCustom);
        EXPECT_EQ(Editor->RedoName(), u"both");

        Redo();
        PumpUntilIdle(Host);
        EXPECT_EQ(Native(), done);
        EXPECT_EQ(Editor->RedoAction(), qxutNone);
        EXPECT_EQ(Editor->UndoName(), u"both");
        testing::ExpectLayoutAsFull(*Editor, "after the redo");

        Undo();
        PumpUntilIdle(Host);
        EXPECT_EQ(Native(), before);
        EXPECT_EQ(Editor->UndoAction(), qxutTyping);
    }
}

// The cell editor that the undo of a group opened again is closed before the redo: the redo opens it again
// and takes the whole group back in one call. In group mode (no markers) the cell's steps are one record of
// the step, undone in two stages as outside a group.
TEST_F(TableInplaceTest, AGroupIsRedoneWholeAfterItsCellEditorClosed)
{
    for (const bool markers : {true, false}) {
        SCOPED_TRACE(markers ? "group markers" : "group mode");
        Editor->Clear();
        TQXTableItemInfo& table = Insert(2, 2);
        const std::string before = Native();
        if (markers)
            Editor->BeginUndoCustomGroup2(u"both");
        else
            Editor->SetUndoGroupMode(true);
        Driver.Click(PointOf(2));
        Editor->InsertText(u"p", false);
        table.EditCell(1, 0);
        Driver.Type(u"xz");
        Driver.Click(PointOf(2));
        PumpUntilIdle(Host);
        Editor->InsertText(u"q", false);
        if (markers)
            Editor->EndUndoCustomGroup2(u"both");
        else
            Editor->SetUndoGroupMode(false);
        const std::string done = Native();

        Undo();
        PumpUntilIdle(Host);
        if (!markers) {
            // The second stage took the last typed character in the cell; the next undo goes on there.
            EXPECT_EQ(Cell(table, 1, 0), "x1,0");
            Undo();
            PumpUntilIdle(Host);
        }
        EXPECT_EQ(Native(), before);
        ASSERT_NE(Open(table), nullptr);
        Editor->DestroyInplace();
        PumpUntilIdle(Host);
        ASSERT_EQ(Open(table), nullptr);
        EXPECT_EQ(Native(), before);

        for (int presses = 0; Editor->RedoAction() != qxutNone && presses < 4; ++presses) {
            Redo();
            PumpUntilIdle(Host);
            if (markers) {
                EXPECT_EQ(Editor->RedoAction(), qxutNone) << "one redo";
            }
        }
        EXPECT_EQ(Native(), done);
        testing::ExpectLayoutAsFull(*Editor, "after the redo");
        for (int presses = 0; Editor->UndoAction() != qxutNone && presses < 4; ++presses) {
            Undo();
            PumpUntilIdle(Host);
        }
        EXPECT_EQ(Native(), before);
    }
}

// A host's handler closes the cell editor, or the whole editor, while the undo or the redo of a group walks
// the cell's steps: the walk ends there, touching nothing that closing freed, and the editor goes on.
TEST_F(TableInplaceTest, AHostThatClosesAnEditorWhileAGroupIsUndoneOrRedone)
{
    // The events that an undo raises.
    const std::span events(ClosingEvents, 6);
    bool armed = false;
    bool closed = false;
    fw::Weak<TQXTableItemInfo> tableAlive;
    for (const bool wholeEditor : {false, true})
        for (const bool redo : {false, true})
            for (const ClosingEvent& event : events) {
                SCOPED_TRACE(std::string(wholeEditor ? "the editor" : "the cell editor") + " closed by " + event.Name
                    + (redo ? " during the redo" : " during the undo"));
                armed = false;
                closed = false;
                if (Editor)
                    std::exchange(Editor, nullptr)->Release();
                Editor = Form->AddChild(fw::Make<TFolianEdit>());
                Editor->SetBounds(0, 0, 400, 300);
                TQXTableItemInfo& table = Insert(2, 2);
                tableAlive = &table;
                event.Install(*Editor, [&] {
                    if (!armed || closed || !Editor || !(tableAlive && Open(*tableAlive)))
                        return;
                    closed = true;
                    if (wholeEditor)
                        std::exchange(Editor, nullptr)->Release();
                    else
                        Editor->DestroyInplace();
                });
                Editor->BeginUndoCustomGroup2(u"both");
                table.EditCell(1, 0);
                Driver.Type(u"xz");
                Driver.Click(PointOf(2));
                PumpUntilIdle(Host);
                Driver.Type(u"y");
                table.EditCell(0, 1);
                Driver.Type(u"a");
                Driver.Click(PointOf(2));
                PumpUntilIdle(Host);
                Editor->EndUndoCustomGroup2(u"both");
                if (redo) {
                    Undo();
                    PumpUntilIdle(Host);
                }
                armed = true;
                redo ? Redo() : Undo();
                PumpUntilIdle(Host);
                EXPECT_TRUE(closed) << event.Name << " was never raised";
                if (wholeEditor) {
                    EXPECT_EQ(Form->ChildrenCount(), 0);
                    continue;
                }
                ASSERT_NE(Editor, nullptr);
                // What is left of the history still plays, and the editor goes on as before.
                for (int presses = 0; presses < 6; ++presses) {
                    Undo();
                    PumpUntilIdle(Host);
                }
                for (int presses = 0; presses < 6; ++presses) {
                    Redo();
                    PumpUntilIdle(Host);
                }
                Editor->DestroyInplace();
                Editor->SetFocus();
                Driver.Press(vk::End, {fw::ssCtrl});
                Driver.Type(u"ok");
                testing::ExpectLayoutAsFull(*Editor, "after the cell editor closed");
            }
}

// The host refuses changes while the cell editor is open: the undo of the group ends when the cell editor
// makes no progress; the rest of the group is undone, and the cell keeps its steps.
TEST_F(TableInplaceTest, ARefusingCellEditorEndsTheUndoOfAGroup)
{
    TQXTableItemInfo& table = Insert(2, 2);
    Editor->BeginUndoCustomGroup2(u"both");
    table.EditCell(1, 0);
    Driver.Type(u"xz");
    Driver.Click(PointOf(2));
    PumpUntilIdle(Host);
    Driver.Type(u"y");
    Editor->EndUndoCustomGroup2(u"both");
    int refused = 0;
    Editor->OnChanging = [&](fw::TObject*, bool& canEdit) {
        if (Open(table)) {
            canEdit = false;
            ++refused;
        }
    };
    Undo();
    PumpUntilIdle(Host);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(Item(2), "after");
    EXPECT_EQ(Cell(table, 1, 0), "xz1,0");
    EXPECT_TRUE(Data().UndoList->IsEmpty());
}

// A move that the host chose, dropped into a cell of the selected table, lands inside the selection: nothing
// is taken away.
TEST_F(TableInplaceTest, AMoveDroppedIntoACellOfTheSelectedTableDeletesNothing)
{
    Insert(1, 2);
    Editor->SetSelectionBounds(0, 4, 2, 3);
    Editor->OnDragOver = [](fw::TObject*, const fw::TDragObject&, fw::TPointF, fw::TDragOperation& operation) {
        operation = fw::doMove;
    };
    fw::TDragObject data;
    data.Source = Editor;
    Driver.DragOver(data, PointOf(1));
    Driver.DragDrop(data, PointOf(1));
    PumpUntilIdle(Host);
    ASSERT_EQ(Data().GetItemCount(), 3);
    EXPECT_EQ(Item(0), "before");
    EXPECT_EQ(Item(2), "after");
}

// The edit helper applies to the open cell editor when given the editor that holds the table.
TEST_F(TableInplaceTest, TheEditHelperFormatsTheOpenCell)
{
    TQXTableItemInfo& table = Insert(1, 1);
    table.EditCell(0, 0);
    TQXTableInplaceEdit* cell = Open(table);
    ASSERT_NE(cell, nullptr);
    cell->SelectAll();
    auto helper = fw::Make<TQXEditHelper>();
    helper->TextStyle().Style = {fw::fsItalic};
    helper->ValidTextProperties = {qxfiItalic};
    helper->SetTextStyleToEditor(*Editor);
    TQXEditQXData& data = *cell->EditData();
    EXPECT_TRUE(Style->TextStyles()->Items(data.GetItem(0)->StyleNo)->Style.Has(fw::fsItalic));
    const float indent = Style->ParaStyles()->Items(data.GetItem(0)->ParaNo)->LeftIndent;
    helper->IncreaseIndent(*Editor);
    EXPECT_GT(Style->ParaStyles()->Items(data.GetItem(0)->ParaNo)->LeftIndent, indent);
    EXPECT_EQ(Cell(table, 0, 0), "0,0");
    EXPECT_EQ(Item(0), "before") << "the main text keeps its style";
    EXPECT_EQ(Data().GetItem(0)->StyleNo, 0);
}

// The line to type in that the editor gives a cell of hidden text is the editor's: it goes when the editor
// closes, also after it was typed in and the typing undone in a later editor, and it stays only while used.
TEST_F(TableInplaceTest, TheLineToTypeInOfACellOfHiddenTextGoesWithTheEditorUnlessUsed)
{
    Style->TextStyles()->Add()->Options = {qxteoHidden};
    auto& table = Insert(2, 1);
    table.GetCells(1, 0)->Clear();
    table.GetCells(1, 0)->AddNL(u"h", Style->TextStyles()->Count() - 1, 0);
    Editor->Format();
    const int steps = Data().UndoList->Count();
    // A click outside the table, not taken for the second or third of a series.
    const auto leave = [&] {
        Host.Advance(1000);
        Driver.Click(PointOf(0));
        PumpUntilIdle(Host);
    };
    const auto openAndLeave = [&](std::u16string_view typed) {
        table.EditCell(1, 0);
        PumpUntilIdle(Host);
        ASSERT_NE(Open(table), nullptr);
        EXPECT_EQ(Cell(table, 1, 0), "h|");
        Driver.Type(typed);
        leave();
        ASSERT_EQ(Open(table), nullptr);
    };

    openAndLeave(u"");
    EXPECT_EQ(Cell(table, 1, 0), "h");
    EXPECT_EQ(Data().UndoList->Count(), steps);
    testing::ExpectLayoutAsFull(*Editor, "after the editor closed");

    openAndLeave(u"x");
    EXPECT_EQ(Cell(table, 1, 0), "h|x");
    // Undo reopens the cell and takes the x away there; the emptied line goes as that editor closes.
    Undo();
    PumpUntilIdle(Host);
    ASSERT_NE(Open(table), nullptr);
    EXPECT_EQ(Cell(table, 1, 0), "h|");
    leave();
    ASSERT_EQ(Open(table), nullptr);
    EXPECT_EQ(Cell(table, 1, 0), "h");
    testing::ExpectLayoutAsFull(*Editor, "after the undone line went");
    Redo();
    PumpUntilIdle(Host);
    EXPECT_EQ(Cell(table, 1, 0), "h|x");
}

// A new list paragraph in a cell renumbers the list that goes on after the table: the whole document is laid
// out again, and the cell editor, whose document is still at work, stays open.
TEST_F(TableInplaceTest, EnterInACellRenumbersTheListAfterTheTableWithTheEditorOpen)
{
    Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal;
    auto& table = Insert(1, 1);
    table.GetCells(0, 0)->AddNL(u"q", 0, 0);
    Editor->Format();
    Editor->SelectAll();
    Editor->ApplyListStyle(0, 0, 1, false, false);
    Driver.Click(PointOf(2));
    PumpUntilIdle(Host);
    TQXTableInplaceEdit* editor = Open(table);
    ASSERT_NE(editor, nullptr);
    TQXEditQXData& cell = *editor->EditData();
    editor->SelectAll();
    editor->ApplyListStyle(0, 0, 1, false, false);
    const int last = cell.GetItemCount() - 1;
    editor->SetSelectionBounds(last, cell.GetOffsAfterItem(last), last, cell.GetOffsAfterItem(last));
    Driver.Press(vk::Return);
    PumpUntilIdle(Host);
    ASSERT_EQ(Open(table), editor);
    EXPECT_EQ(Cell(table, 0, 0), "|0,0||q||"); // markers have no text
    testing::ExpectLayoutAsFull(*Editor, "after Enter");
}

// A picture pasted into a cell widens its column, so that the cell's text takes fewer lines: the cell editor is
// laid out at the new width before the row takes its height from it, as a full layout does.
TEST_F(TableInplaceTest, APasteThatWidensTheColumnLeavesTheRowAsHighAsAFullLayout)
{
    fw::Owned<TQXFMXClipboard> previous = QXSetClipboard(fw::Make<TQXFMXLinuxClipboard>());
    auto restore = fw::ScopeGuard([&] { QXSetClipboard(std::move(previous)); });
    auto& table = Insert(1, 3);
    TableFixture::SetText(*table.GetCells(0, 0), u"words that wrap over several lines of the cell and more of them");
    fw::TBitmap bitmap(150, 10);
    bitmap.Clear(0xFF0000FF);
    Editor->SetSelectionBounds(0, 0, 0, 0);
    Editor->InsertPicture(u"p", fw::Make<TQXRasterGraphicFM>(bitmap), qxvaBaseline, 0, 0);
    Editor->SetSelectionBounds(0, 0, 0, 1);
    Editor->CopyDef();
    table.EditCell(0, 0);
    ASSERT_NE(Open(table), nullptr);
    Editor->Paste();
    PumpUntilIdle(Host);
    ASSERT_NE(Open(table), nullptr);
    const std::vector<float> heights(
        table.GetFormattingInfo()->RowHeights.begin(), table.GetFormattingInfo()->RowHeights.end());
    testing::ExpectLayoutAsFull(*Editor, "after the paste");
    EXPECT_EQ(
        std::vector<float>(table.GetFormattingInfo()->RowHeights.begin(), table.GetFormattingInfo()->RowHeights.end()),
        heights);
}

// What the cell editor typed or deleted changes its row; once the editor has closed and handed the text back,
// the table stands as a full layout of the same document places it.
TEST_F(TableInplaceTest, ClosingACellEditorThatGrewOrShrankItsRowLeavesTheLayoutOfAFullFormat)
{
    struct Case {
        const char* Name;
        const char16_t* Text; ///< of cell (0, 1) before its editor opens
        std::function<void()> Edit;
        bool ByClick; ///< closed by a click outside the table, else by the table
    };
    const Case cases[] = {
        {"typing that wraps", u"1", [&] { Driver.Type(u" a line of words long enough to wrap in its cell"); }, true},
        {"Enter at the end", u"1", [&] { Driver.Press(vk::End, {fw::ssCtrl}), Driver.Press(vk::Return); }, false},
        {"deleting all of a wrapped cell", u"words that wrap over several lines of the cell and more of them",
            [&] {
                Driver.Press(vk::Home, {fw::ssCtrl}), Driver.Press(vk::End, {fw::ssCtrl, fw::ssShift});
                Driver.Press(vk::Delete);
            },
            true},
        {"a larger font", u"1 2",
            [&] {
                Driver.Press(vk::Home, {fw::ssCtrl}), Driver.Press(vk::End, {fw::ssCtrl, fw::ssShift});
                Editor->ApplyTextStyle(Style->TextStyles()->Count() - 1);
            },
            false},
        {"joining two paragraphs", u"x",
            [&] {
                Driver.Press(vk::End, {fw::ssCtrl}), Driver.Press(vk::Return), Driver.Type(u"y");
                Driver.Press(vk::Home), Driver.Press(vk::Back);
            },
            false},
    };
    Style->TextStyles()->Add()->SetSize(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TQXTableItemInfo& table = Insert(2, 3);
        TableFixture::SetText(*table.GetCells(0, 1), c.Text);
        Editor->Format();
        table.EditCell(0, 1);
        PumpUntilIdle(Host);
        ASSERT_NE(Open(table), nullptr);
        c.Edit();
        PumpUntilIdle(Host);
        if (c.ByClick)
            Driver.Click(PointOf(2));
        else
            table.DestroyInplace(true);
        PumpUntilIdle(Host);
        ASSERT_EQ(Open(table), nullptr);
        const std::vector<float> heights(
            table.GetFormattingInfo()->RowHeights.begin(), table.GetFormattingInfo()->RowHeights.end());
        testing::ExpectLayoutAsFull(*Editor, "after closing");
        table.Changed();
        Editor->Format();
        EXPECT_EQ(std::vector<float>(
                      table.GetFormattingInfo()->RowHeights.begin(), table.GetFormattingInfo()->RowHeights.end()),
            heights);
    }
}

} // namespace
} // namespace folian
