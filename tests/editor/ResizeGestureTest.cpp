// Resizing a selected picture with a finger: a pan that starts on a handle drags it and applies the size as
// one step; a pan elsewhere and a long tap away from the handles stay the viewer's.

#include "EditingFixture.h"

#include "formatting/fmxDLines.h"
#include "framework/drawing/fwBitmap.h"

namespace folian::testing {
namespace {

class ResizeGestureTest : public EditingTest {
protected:
    /// "ab", a 100 × 60 picture, "cd"; the picture selected.
    ResizeGestureTest()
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

    /// Where a handle of the resizer is drawn, in form coordinates.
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
};

TEST_F(ResizeGestureTest, APanFromAHandleResizesInOneStep)
{
    ASSERT_NE(Data().Resizer(), nullptr);
    const fw::TPointF from = HandlePoint(qxrhRight);
    // Within the touch radius of the handle, not on it.
    Driver.Pan({from.X + 10, from.Y}, {from.X - 40, from.Y});
    EXPECT_LT(ImageWidth(), 100);
    EXPECT_GT(ImageWidth(), 40);
    EXPECT_EQ(Editor->UndoAction(), qxutResize);
    ASSERT_NE(Data().Resizer(), nullptr);
    EXPECT_FALSE(Data().Resizer()->Dragging());
    Editor->Undo();
    EXPECT_EQ(ImageWidth(), 0);
}

TEST_F(ResizeGestureTest, OtherGesturesLeaveThePicture)
{
    const fw::TPointF handle = HandlePoint(qxrhRight);
    Driver.Pan({handle.X + 100, handle.Y + 100}, {handle.X + 150, handle.Y + 100});
    Driver.LongTap({handle.X + 100, handle.Y + 100});
    EXPECT_EQ(ImageWidth(), 0);
    EXPECT_EQ(Editor->UndoAction(), qxutNone);
    ASSERT_NE(Data().Resizer(), nullptr);
    EXPECT_FALSE(Data().Resizer()->Dragging());
}

} // namespace
} // namespace folian::testing
