// Resizing a selected picture by its handles, with a real mouse: when the handles exist, what a drag applies,
// how it is undone, and what a refusal or a cancelled drag leaves.

#include "EditingFixture.h"

#include "formatting/fmxDLines.h"
#include "framework/drawing/fwBitmap.h"

namespace folian::testing {
namespace {

class ResizeItemTest : public EditingTest {
protected:
    /// "ab", a 100 × 60 picture, "cd"; the picture selected.
    void LoadPicture()
    {
        Editor->Clear();
        Editor->LeftMargin = 0;
        Editor->TopMargin = 0;
        Editor->AddNL(u"ab", 0, 0);
        Editor->AddPicture(
            u"pic", fw::Make<TQXRasterGraphicFM>(std::make_unique<fw::TBitmap>(100, 60)), -1, qxvaBaseline, {}, 0, 0);
        Editor->AddNL(u"cd", 0, -1);
        Editor->Format();
        Editor->SetFocus();
        Editor->SetSelectionBounds(1, 0, 1, 1);
    }

    /// Where handle `handle` of the resizer is drawn, in form coordinates.
    fw::TPointF HandlePoint(TQXResizeHandleIndex handle)
    {
        TQXItemResizer* r = Data().Resizer();
        float x = 0, y = 0;
        r->GetResizeHandleCoords(handle, true, Data().GetPixelsPerInch(), x, y);
        const TQXDrawLineInfo* dli = Data().DrawItems[r->DrawItemNo()];
        fw::TPointF client = Editor->DocumentToClient({dli->GetObjectLeft() + x, dli->GetObjectTop() + y});
        return Editor->LocalToAbsolute(client);
    }

    int ImageWidth() { return static_cast<TQXGraphicItemInfo*>(Data().GetItem(1))->ImageWidth; }
    int ImageHeight() { return static_cast<TQXGraphicItemInfo*>(Data().GetItem(1))->ImageHeight; }
};

TEST_F(ResizeItemTest, DraggingTheRightHandlePastTheLeftEdgeLeavesWidthTwoInOneUndoableStep)
{
    LoadPicture();
    ASSERT_NE(Data().Resizer(), nullptr);
    EXPECT_EQ(Data().Resizer()->ItemNo(), 1);
    int resizedItem = -1, val1 = -2, val2 = -2;
    Editor->OnItemResize = [&](fw::TObject*, TCustomQXFormattedData*, int itemNo, int v1, int v2) {
        resizedItem = itemNo;
        val1 = v1;
        val2 = v2;
    };
    const int stepsBefore = Data().UndoList->Count();

    fw::TPointF from = HandlePoint(qxrhRight);
    Driver.MouseDown(from);
    EXPECT_TRUE(Data().Resizer()->Dragging());
    EXPECT_TRUE(Data().ItemCapturesMouse());
    Driver.MoveTo({from.X - 300, from.Y}, {fw::ssLeft});
    EXPECT_FLOAT_EQ(Data().Resizer()->DragRect().Width(), 2);
    Driver.MouseUp({from.X - 300, from.Y});

    // The object is 2 wide: the picture keeps at least 1 inside its spacing of 1 on each side.
    EXPECT_EQ(ImageWidth(), 1);
    EXPECT_EQ(ImageHeight(), 60);
    EXPECT_EQ(resizedItem, 1);
    EXPECT_EQ(val1, 0);
    EXPECT_EQ(val2, 0);
    ASSERT_EQ(Data().UndoList->Count(), stepsBefore + 1);
    EXPECT_EQ(Editor->UndoAction(), qxutResize);
    // Width and height in one step (the width set again last is unchanged, so it records nothing).
    EXPECT_EQ(Data().UndoList->Items(Data().UndoList->Count() - 1)->Count(), 2);
    EXPECT_TRUE(Editor->Modified());
    // The handles follow the item's new draw item.
    ASSERT_NE(Data().Resizer(), nullptr);
    EXPECT_FLOAT_EQ(Data().Resizer()->Width(), Data().DrawItems[Data().Resizer()->DrawItemNo()]->GetObjectWidth());

    Editor->Undo();
    EXPECT_EQ(ImageWidth(), 0);
    EXPECT_EQ(ImageHeight(), 0);
    Editor->Redo();
    EXPECT_EQ(ImageWidth(), 1);
}

TEST_F(ResizeItemTest, ACornerKeepsTheRatioAndAHandleShowsItsCursor)
{
    LoadPicture();
    fw::TPointF from = HandlePoint(qxrhRightBottom);
    Driver.MoveTo(from);
    EXPECT_EQ(Editor->Cursor(), fw::crSizeNWSE);
    Driver.MouseDown(from);
    Driver.MoveTo({from.X + 100, from.Y}, {fw::ssLeft});
    Driver.MouseUp({from.X + 100, from.Y});
    EXPECT_EQ(ImageWidth(), 200);
    EXPECT_EQ(ImageHeight(), 120);

    // A click on a handle sets the same size again: no step is left behind, and undo takes back the drag.
    const int steps = Data().UndoList->Count();
    from = HandlePoint(qxrhRightBottom);
    Driver.MouseDown(from);
    Driver.MouseUp(from);
    EXPECT_EQ(ImageWidth(), 200);
    EXPECT_EQ(Data().UndoList->Count(), steps);
    Editor->Undo();
    EXPECT_EQ(ImageWidth(), 0);
    EXPECT_EQ(ImageHeight(), 0);
}

TEST_F(ResizeItemTest, ACancelledDragOrARefusalChangesNothing)
{
    LoadPicture();
    fw::TPointF from = HandlePoint(qxrhBottom);
    const int stepsBefore = Data().UndoList->Count();
    Driver.MouseDown(from);
    Driver.MoveTo({from.X, from.Y + 40}, {fw::ssLeft});
    EXPECT_TRUE(Data().CancelResize());
    EXPECT_FALSE(Data().Resizer()->Dragging());
    EXPECT_EQ(Editor->Cursor(), Data().GetNormalCursor());
    Driver.MouseUp({from.X, from.Y + 40});
    EXPECT_EQ(ImageHeight(), 0);
    EXPECT_EQ(Data().UndoList->Count(), stepsBefore);

    // The host refuses: the frame goes, the size stays.
    Editor->OnChanging = [](fw::TObject*, bool& canEdit) { canEdit = false; };
    from = HandlePoint(qxrhBottom);
    Driver.MouseDown(from);
    Driver.MoveTo({from.X, from.Y + 40}, {fw::ssLeft});
    Driver.MouseUp({from.X, from.Y + 40});
    EXPECT_EQ(ImageHeight(), 0);
    EXPECT_EQ(Data().UndoList->Count(), stepsBefore);
    ASSERT_NE(Data().Resizer(), nullptr);
    EXPECT_FALSE(Data().Resizer()->Dragging());
}

TEST_F(ResizeItemTest, AClickOnAHandleLeavesTheDocumentUnmodified)
{
    LoadPicture();
    // A picture of a stated size, which a click gives again.
    auto* picture = static_cast<TQXGraphicItemInfo*>(Data().GetItem(1));
    picture->ImageWidth = 100;
    picture->ImageHeight = 60;
    ASSERT_FALSE(Editor->Modified());
    const int stepsBefore = Data().UndoList->Count();
    const fw::TPointF from = HandlePoint(qxrhRightBottom);
    Driver.MouseDown(from);
    Driver.MouseUp(from);
    EXPECT_EQ(ImageWidth(), 100);
    EXPECT_EQ(Data().UndoList->Count(), stepsBefore);
    EXPECT_FALSE(Editor->Modified());
}

TEST_F(ResizeItemTest, NoHandlesWhenReadOnlyForbiddenOrNotASingleResizableItem)
{
    LoadPicture();
    ASSERT_NE(Data().Resizer(), nullptr);
    Editor->SetSelectionBounds(0, 1, 1, 1);
    EXPECT_EQ(Data().Resizer(), nullptr);
    Editor->SetEditorOptions(Editor->EditorOptions() + TQXEditorOptions{qxoNoImageResize});
    Editor->SetSelectionBounds(1, 0, 1, 1);
    EXPECT_EQ(Data().Resizer(), nullptr);
    Editor->SetEditorOptions(Editor->EditorOptions() - TQXEditorOptions{qxoNoImageResize});
    Editor->SetReadOnly(true);
    Editor->SetSelectionBounds(1, 0, 1, 1);
    EXPECT_EQ(Data().Resizer(), nullptr);
    Editor->SetReadOnly(false);
    Editor->SetSelectionBounds(1, 0, 1, 1);
    EXPECT_NE(Data().Resizer(), nullptr);
}

} // namespace
} // namespace folian::testing
