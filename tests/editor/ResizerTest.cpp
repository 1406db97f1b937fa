// The resize handles of a picture: where they stand, which one a mouse or a finger hits, and how a drag
// changes the size.

#include "../viewer/ViewerFixture.h"

#include "editor/fmxQXResize.h"
#include "formatting/fmxCQXFData.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"

#include <cmath>

namespace folian::testing {
namespace {

// Drag and MakeResizer both work on draw item 0 of the one viewer. A second MakeResizer call
// clears that document, so an earlier resizer must not be dragged afterwards.
class ResizerTest : public ViewerTest {
protected:
    /// A viewer holding one picture of `width` × `height` pixels, formatted; the resizer on its draw item.
    fw::Owned<TQXItemResizer> MakeResizer(int width, int height)
    {
        Viewer->Clear();
        Viewer->SetStyle(Style.get());
        Viewer->LeftMargin = 0;
        Viewer->TopMargin = 0;
        Viewer->AddPicture(u"pic", fw::Make<TQXRasterGraphicFM>(std::make_unique<fw::TBitmap>(width, height)), 0,
            qxvaBaseline, {}, 0, 0);
        Viewer->Format();
        TFolianQXData& data = *Viewer->QXData();
        return fw::Make<TQXItemResizer>(data.DrawItems[0], data.GetItem(0), 0, 0.0f, 0.0f, false, data);
    }

    /// Drags `handle` from its point by (dx, dy) and answers the new rectangle relative to the object.
    fw::TRectF Drag(TQXItemResizer& r, TQXResizeHandleIndex handle, float dx, float dy, fw::TShiftState shift = {})
    {
        TFolianQXData& data = *Viewer->QXData();
        float x = 0, y = 0;
        // The handle point comes back relative to the object, so the object's left and top are
        // added before it can serve as a mouse position in the document.
        r.GetResizeHandleCoords(handle, true, 96, x, y);
        float left = data.DrawItems[0]->GetObjectLeft();
        float top = data.DrawItems[0]->GetObjectTop();
        // A touch radius of 0 makes this a mouse press, which must land on the handle for the drag
        // to begin.
        EXPECT_TRUE(r.MouseDown(left + x, top + y, 0, 96, data));
        // The drag stays open on return: the caller ends it with MouseUp to apply the size, with
        // CancelDrag to drop it, or simply starts another drag.
        r.DragTo(shift, left + x + dx, top + y + dy, data);
        return r.DragRect();
    }
};

TEST_F(ResizerTest, HandlesSitInsideUnlessTheObjectIsSmallAndTheNearestWinsForAFinger)
{
    auto r = MakeResizer(100, 60);
    // Expected values build on the resizer's own size, not on 100 × 60, since the object can also
    // include spacing around the picture.
    float w = r->Width();
    float h = r->Height();
    // Two handles of 8 side by side need 16; a narrower object would get outside handles and fail
    // the inside checks below.
    ASSERT_GT(w, 16);
    float x = 0, y = 0;
    r->GetResizeHandleCoords(qxrhRightBottom, true, 96, x, y);
    EXPECT_FLOAT_EQ(x, w - 4);
    EXPECT_FLOAT_EQ(y, h - 4);
    r->SetPosition(qxhpOutside);
    r->GetResizeHandleCoords(qxrhLeft, true, 96, x, y);
    EXPECT_FLOAT_EQ(x, -4);
    EXPECT_FLOAT_EQ(y, h / 2);
    r->SetPosition(qxhpInside);

    // A mouse hits within 4.5 of a handle point, a finger the nearest handle within its radius.
    TFolianQXData& data = *Viewer->QXData();
    float left = data.DrawItems[0]->GetObjectLeft();
    float top = data.DrawItems[0]->GetObjectTop();
    TQXResizeHandleIndex index = qxrhLeft;
    // The left top handle is centred at (4, 4). A point 4.5 to its right still hits, one 5 to its
    // right misses. The index starts as another handle, so the hit has to set it.
    EXPECT_TRUE(r->GetResizeHandleAt(left + 4 + 4.5f, top + 4, 0, 96, index));
    EXPECT_EQ(index, qxrhLeftTop);
    EXPECT_FALSE(r->GetResizeHandleAt(left + 4 + 5, top + 4, 0, 96, index));
    // This point is 3 left of the top handle's centre and 6 below it, about 6.7 away: too far for
    // a mouse, but within the finger's 18.
    EXPECT_TRUE(r->GetResizeHandleAt(left + w / 2 - 3, top + 10, 18, 96, index));
    EXPECT_EQ(index, qxrhTop);
    EXPECT_FALSE(r->GetResizeHandleAt(left + w / 2, top + h / 2, 18, 96, index));
    // At twice the resolution the handles and the finger's reach are twice as large.
    index = qxrhLeft;
    // At 192 the top handle's centre lies 8 below the edge and the radius of 18 becomes 36, so 30
    // away hits and 37 away misses.
    EXPECT_TRUE(r->GetResizeHandleAt(left + w / 2, top + 8 - 30, 18, 192, index));
    EXPECT_EQ(index, qxrhTop);
    EXPECT_FALSE(r->GetResizeHandleAt(left + w / 2, top + 8 - 37, 18, 192, index));

    auto small = MakeResizer(10, 10);
    small->GetResizeHandleCoords(qxrhLeftTop, true, 96, x, y);
    EXPECT_FLOAT_EQ(x, -4) << "an object smaller than two handles gets outside handles";
}

TEST_F(ResizerTest, DragsKeepAMinimumSizeTheCentreAndTheRatioAsAsked)
{
    auto r = MakeResizer(100, 60);
    float w = r->Width();
    float h = r->Height();

    // The pointer ends two widths left of the object, yet the rectangle stops at width 2 instead
    // of turning inside out.
    fw::TRectF past = Drag(*r, qxrhRight, -3 * w, 0);
    EXPECT_FLOAT_EQ(past.Width(), 2) << "the right edge dragged past the left one";
    EXPECT_FLOAT_EQ(past.Height(), h);
    // The cancel has to come first, because MouseUp on an open drag takes over the dragged size,
    // as the end of this test shows.
    r->CancelDrag();
    r->MouseUp(0, 0);
    EXPECT_FLOAT_EQ(r->Width(), w) << "a cancelled drag resizes nothing";

    // This setting is global and is put back to true below. A check that leaves the test early in
    // between would pass the changed value on to later tests.
    FolianEditDefaultProportionalResize = false;
    fw::TRectF free = Drag(*r, qxrhRightBottom, 20, 0);
    EXPECT_FLOAT_EQ(free.Width(), w + 20);
    EXPECT_FLOAT_EQ(free.Height(), h) << "a corner keeps the ratio only with Shift now";
    fw::TRectF shifted = Drag(*r, qxrhRightBottom, 20, 0, {fw::ssShift});
    EXPECT_NEAR(shifted.Width() / shifted.Height(), w / h, 1e-4);
    FolianEditDefaultProportionalResize = true;
    fw::TRectF corner = Drag(*r, qxrhRightBottom, 20, 0);
    EXPECT_NEAR(corner.Width() / corner.Height(), w / h, 1e-4);
    // The corner drag before this was never ended, yet the height is h again: each press starts
    // from the resizer's applied size, not from the last drag rectangle.
    fw::TRectF side = Drag(*r, qxrhRight, 20, 0);
    EXPECT_FLOAT_EQ(side.Height(), h) << "a side handle keeps the ratio only with Shift";

    // With the centre fixed, a left edge at -10 needs a right edge at w + 10, so the two always
    // add up to w.
    fw::TRectF centred = Drag(*r, qxrhLeftTop, -10, -6, {fw::ssCtrl});
    EXPECT_NEAR(centred.Left + centred.Right, w, 1e-3) << "Ctrl resizes about the centre";
    EXPECT_NEAR(centred.Top + centred.Bottom, h, 1e-3);
    r->MouseUp(0, 0);
    EXPECT_FLOAT_EQ(r->Width(), centred.Width());
    EXPECT_FALSE(r->Dragging());
}

TEST_F(ResizerTest, CursorsTurnWithVerticalText)
{
    auto r = MakeResizer(100, 60);
    EXPECT_EQ(r->GetResizeHandleCursor(qxrhLeftTop), fw::crSizeNWSE);
    EXPECT_EQ(r->GetResizeHandleCursor(qxrhTop), fw::crSizeNS);
    TFolianQXData& data = *Viewer->QXData();
    // The same draw item is set again with only the vertical flag changed. A quarter turn swaps
    // the two diagonals and makes a sideways drag an up-and-down one.
    r->UpdateItem(data.DrawItems[0], data.GetItem(0), 0, 0, 0, true, data);
    EXPECT_EQ(r->GetResizeHandleCursor(qxrhLeftTop), fw::crSizeNESW);
    EXPECT_EQ(r->GetResizeHandleCursor(qxrhRight), fw::crSizeNS);
}

} // namespace
} // namespace folian::testing
