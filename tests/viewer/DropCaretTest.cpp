// Where inserted text may go (sticking items, modify-protected text, read-only paragraphs), and the drop caret
// of a document whose root keeps a caret record, as an editor's does.

#include "ViewerFixture.h"

#include "framework/controls/fwDragDrop.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.h"
#include "support/MessagePump.h"
#include "viewer/fmxQXDragDropCaret.h"

namespace folian::testing {
namespace {

/// Root data that keeps a drop-caret record, as an editor's root does.
class CaretData : public TFolianQXData {
    FW_CLASS(CaretData, TFolianQXData)

public:
    using TFolianQXData::TFolianQXData;
    // The caller gets a plain pointer while Caret keeps the ownership, so the record lives exactly
    // as long as the root data.
    TQXDragDropCaretInfo* GetDragDropCaretInfo() override { return Caret.get(); }
    fw::Owned<TQXDragDropCaretInfo> Caret = fw::Make<TQXDragDropCaretInfo>();
};

class CaretViewer : public TFolian {
    FW_CLASS(CaretViewer, TFolian)

public:
    using TFolian::TFolian;

protected:
    // The viewer builds its root data from the class answered here. The last test relies on this
    // when it casts QXData() to CaretData.
    fw::ClassRef<TFolianQXData> GetDataClass() override { return fw::ClassOf<CaretData>(); }
};

class DropCaretTest : public ViewerTest {
protected:
    DropCaretTest() { Viewer->SetStyle(Style.get()); }

    // Adds a style to the sheet and returns its number, which is what AddNL and Add take. The
    // whole protection set is replaced, so the style has exactly the options passed in.
    int TextStyle(TQXProtectOptions protection)
    {
        const int no = Style->AddTextStyle();
        Style->TextStyles()->Items(no)->Protection = protection;
        return no;
    }
};

TEST_F(DropCaretTest, PressingInTheSelectionAndMovingDragsItsText)
{
    Viewer->SetBounds(0, 0, 300, 200);
    Viewer->AddNL(u"drag these words away", 0, 0);
    Viewer->Format();
    TFolianQXData& data = *Viewer->QXData();
    // Offsets count from 1 and name the place before a character: the "t" of "these" is the sixth
    // character, and 11 characters later the selection ends at 17.
    Viewer->SetSelectionBounds(0, 6, 0, 17);
    float x = 0, top = 0, bottom = 0;
    // Offset 9 lies before the "s" of "these", so the press lands inside the selection; half the
    // line's height keeps it on the line.
    data.GetCoordsOf(0, 9, x, top, bottom);
    const fw::TPointF press = Viewer->DocumentToClient({x, (top + bottom) / 2});
    Driver.MouseDown(press);
    EXPECT_TRUE(data.State.Has(qxstStartingDragDrop));
    Driver.MoveTo({press.X + 1, press.Y}, {fw::ssLeft});
    EXPECT_EQ(Host.CurrentDrag(), nullptr) << "within the threshold nothing starts";
    Driver.MoveTo({press.X + 30, press.Y}, {fw::ssLeft});
    EXPECT_EQ(Host.CurrentDrag(), nullptr) << "the drag starts from the message queue";
    // Runs the queued start of the drag; until then Host.CurrentDrag() stays null.
    PumpUntilIdle(Host);
    const auto drag = Host.CurrentDrag();
    ASSERT_NE(drag, nullptr);
    ASSERT_TRUE(drag->HasString());
    EXPECT_EQ(*drag->String(), u"these words");
    EXPECT_EQ(drag->Source.Get(), Viewer);
    EXPECT_FALSE(data.State.Has(qxstStartingDragDrop));
    EXPECT_TRUE(data.State.Has(qxstCanDragDropDeleteSelection));
    // The drag ends with no effect, so the text stays in place as item 0 and the picture added
    // next becomes item 1.
    Host.EndDrag(fw::doNone);

    // A raster picture selected alone is dragged as its bitmap.
    fw::TBitmap pixels(24, 16);
    pixels.Clear(0xFF20A040);
    Viewer->AddPictureEx(u"picture", fw::Make<TQXRasterGraphicFM>(pixels), -1, qxvaBaseline);
    Viewer->Format();
    // An item that is not text has only the offsets 0 and 1, before and after it, so this selects
    // the picture alone.
    Viewer->SetSelectionBounds(1, 0, 1, 1);
    const TQXDrawLineInfo& picture = *data.DrawItems[data.GetItem(1)->DrawItemNo];
    // The bitmap measures 24 by 16, so adding 12 and 8 to the corner gives its centre.
    const fw::TPointF onPicture = Viewer->DocumentToClient({picture.Left + 12, picture.Top + 8});
    // Moves the host's clock on so that this press stands apart from the earlier one.
    Host.Advance(1000);
    Driver.MouseDown(onPicture);
    Driver.MoveTo({onPicture.X, onPicture.Y + 30}, {fw::ssLeft});
    PumpUntilIdle(Host);
    const auto pictureDrag = Host.CurrentDrag();
    ASSERT_NE(pictureDrag, nullptr);
    ASSERT_NE(pictureDrag->Bitmap(), nullptr);
    EXPECT_EQ(pictureDrag->Bitmap()->Width(), 24);
    EXPECT_EQ(pictureDrag->Bitmap()->Pixel(3, 3), 0xFF20A040u);
    Host.EndDrag(fw::doNone);
}

TEST_F(DropCaretTest, InsertionRespectsStickingProtectionAndReadOnlyParagraphs)
{
    const int sticking = TextStyle({qxprSticking});
    const int sticking2 = TextStyle({qxprSticking2});
    const int locked = TextStyle({qxprModifyProtect});
    TParaInfo* readOnly = Style->ParaStyles()->Add();
    readOnly->Options.Include(qxpaoReadOnly);
    // Add() appends, so the new paragraph style has the last number.
    const int readOnlyNo = Style->ParaStyles()->Count() - 1;
    // Items 0 to 3 share the first paragraph and have the kinds sticking2, sticking2, sticking,
    // sticking2. That gives one border between equal kinds, a|b, and two between different ones,
    // b|c and c|d.
    Viewer->AddNL(u"a", sticking2, 0);
    Viewer->Add(u"b", sticking2);
    Viewer->Add(u"c", sticking);
    Viewer->Add(u"d", sticking2);
    Viewer->AddNL(u"locked", locked, 0);
    Viewer->AddNL(u"fixed", 0, readOnlyNo);
    TFolianQXData& data = *Viewer->QXData();
    ASSERT_EQ(data.GetItemCount(), 6);

    struct Case {
        int ItemNo, Offs;
        bool Allowed;
    };
    // A border can be named from either side: {1, 1} before "b" and {0, 2} after "a" are the same
    // place and must get the same answer. "locked" has six letters, so 1 and 7 are its edges and 3
    // is inside it.
    const Case cases[] = {
        {1, 1, false}, // between two items of the same sticking kind
        {0, 2, false},
        {2, 1, true}, // between different kinds
        {2, 2, true},
        {4, 1, true},
        {4, 3, false}, // inside modify-protected text
        {4, 7, true},
        {5, 1, false}, // a read-only paragraph, at every offset
        {5, 3, false},
        {5, 6, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(data.CanInsertHere(c.ItemNo, c.Offs), c.Allowed) << c.ItemNo << ":" << c.Offs;
    // This asks about the paragraph style alone: item 4 has protected text in an ordinary
    // paragraph, so it answers false there.
    EXPECT_TRUE(data.IsItemParaProtected(5));
    EXPECT_FALSE(data.IsItemParaProtected(4));

    // The document's edges look at one item only.
    EXPECT_FALSE(data.IsSticking(-1, true));
    // Item 0 uses this style, so the option reaches the document's top edge, which is asked for as
    // item -1. The bottom edge, after item 5, stays free until text style 0 gets its own option.
    Style->TextStyles()->Items(sticking2)->Protection.Include(qxprStickToTop);
    EXPECT_TRUE(data.IsSticking(-1, true));
    EXPECT_FALSE(data.IsSticking(5, true));
    Style->TextStyles()->Items(0)->Protection.Include(qxprStickToBottom);
    EXPECT_TRUE(data.IsSticking(5, true));
    EXPECT_FALSE(data.CanInsertHere(5, 6)) << "read-only first";
}

TEST_F(DropCaretTest, TheCaretIsPlacedWhereThePointerIsAndShownThreeUnitsWide)
{
    Viewer->AddNL(u"drop here", 0, 0);
    Viewer->Format();
    Viewer->QXData()->SetDragDropCaretTo(40, 10); // a plain viewer has no caret: nothing happens

    // The form takes the ownership and returns the pointer. The second viewer sits below the
    // fixture's one, so its client and document coordinates are its own.
    auto* viewer = Form->AddChild(fw::Make<CaretViewer>());
    viewer->SetStyle(Style.get());
    viewer->SetBounds(0, 220, 300, 100);
    viewer->AddNL(u"drop here", 0, 0);
    viewer->Format();
    auto& data = static_cast<CaretData&>(*viewer->QXData());
    float x = 0, top = 0, bottom = 0;
    data.GetCoordsOf(0, 4, x, top, bottom);
    // SetDragDropCaretTo takes client coordinates, while GetCoordsOf answers in document
    // coordinates.
    const fw::TPointF p = viewer->DocumentToClient({x, (top + bottom) / 2});
    data.SetDragDropCaretTo(p.X, p.Y);

    TQXDragDropCaretInfo& caret = *data.Caret;
    EXPECT_EQ(caret.QXData.Get(), &data);
    EXPECT_EQ(caret.ItemNo, 0);
    EXPECT_EQ(caret.ItemOffs, 4);
    // The caret stands at the exact x of offset 4, in document coordinates, although the pointer
    // was given in client ones.
    EXPECT_EQ(caret.X, x);
    EXPECT_EQ(caret.Height, bottom - top);
    const fw::TRectangle& shape = caret.Rectangle();
    EXPECT_TRUE(shape.Visible());
    EXPECT_FALSE(shape.HitTest());
    // Climbs the parents until the viewer or the top is reached; a shape placed outside the viewer
    // would end with null.
    const fw::TControl* holder = shape.Parent();
    while (holder && holder != viewer)
        holder = holder->Parent();
    EXPECT_EQ(holder, viewer) << "shown on the viewer's scrolled content, in document coordinates";
    // Three units starting at x - 1 put the middle one on the insertion position.
    EXPECT_FLOAT_EQ(shape.Position().X, x - 1);
    EXPECT_FLOAT_EQ(shape.Width(), 3);
    EXPECT_FLOAT_EQ(shape.Height(), bottom - top);
}

} // namespace
} // namespace folian::testing
