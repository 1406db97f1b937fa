// Changing one item by index or at the caret: each change is one undo step that undo takes back whole, an
// item of the wrong kind is an error, and values that do not change record nothing.

#include "EditingFixture.h"

#include "framework/controls/fwControl.h"
#include "framework/drawing/fwBitmap.h"
#include "items/fmxQXItem.Control.h"

namespace folian::testing {
namespace {

// Fixture for edits that name an item by index or act on the one at the caret. The tests start
// from LoadItems and then compare two counters, the undo list's length and the OnChange calls,
// with the state of the items.
class ItemsByIndexTest : public EditingTest {
protected:
    /// "ab", a 20 × 10 picture, a break, "cdef" (items 0 to 3).
    void LoadItems()
    {
        Editor->Clear();
        Editor->AddNL(u"ab", 0, 0);
        Editor->AddPicture(u"pic", NewPicture(20, 10), -1, qxvaBaseline, {}, 0, 0);
        Editor->AddBreak(1, qxbsLine, 0xFF000000, u"br");
        Editor->AddNL(u"cdef", 0, 0);
        Editor->Format();
        // Hooked up last, so building the document does not count and Changes starts a test at 0.
        Editor->OnChange = [this](fw::TObject*) { ++Changes; };
    }

    static fw::Owned<TQXGraphicFM> NewPicture(int width, int height)
    {
        return fw::Make<TQXRasterGraphicFM>(std::make_unique<fw::TBitmap>(width, height));
    }

    // The cast is unchecked, so item 1 has to be a graphic item. The item is looked up again on
    // each call because an edit or an undo may have put another object in its place.
    TQXGraphicItemInfo& PictureItem() { return static_cast<TQXGraphicItemInfo&>(*Data().GetItem(1)); }
    int Steps() { return Data().UndoList->Count(); }

    int Changes = 0;
};

TEST_F(ItemsByIndexTest, AnItemOfAnotherKindIsAnErrorAndAVAlignErrorComesBeforeTheHostIsAsked)
{
    LoadItems();
    int asked = 0;
    Editor->OnChanging = [&](fw::TObject*, bool&) { ++asked; };
    EXPECT_THROW(Editor->SetBreakInfoEd(0, 2, qxbsLine, 0, {}), EFolianError);
    EXPECT_EQ(asked, 1);
    EXPECT_THROW(Editor->SetPictureInfoEd(2, u"x", NewPicture(4, 4), qxvaMiddle, {}), EFolianError);
    EXPECT_THROW(Editor->SetItemVAlignEd(0, qxvaMiddle), EFolianError);
    // Two calls raised the count by one: the picture call asks the host and then throws, while the
    // alignment call throws before asking.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(Changes, 0);
}

TEST_F(ItemsByIndexTest, EachChangeIsOneStepThatUndoTakesBack)
{
    LoadItems();
    struct Case {
        const char* name;
        std::function<void()> edit;
        std::function<bool()> changed;
    };
    // The new values differ from those of LoadItems, so that changed can tell the two states
    // apart: the break, for one, goes from width 1 and tag "br" to width 3 and tag "t".
    const Case cases[] = {
        {"break", [&] { Editor->SetBreakInfoEd(2, 3, qxbsDotted, 0xFFFF0000, u"t"); },
            [&] {
                return static_cast<TQXBreakItemInfo*>(Data().GetItem(2))->LineWidth == 3
                    && Data().GetItemTag(2) == u"t";
            }},
        {"tag", [&] { Editor->SetItemTagEd(3, u"new"); }, [&] { return Data().GetItemTag(3) == u"new"; }},
        {"valign", [&] { Editor->SetItemVAlignEd(1, qxvaMiddle); }, [&] { return PictureItem().VAlign == qxvaMiddle; }},
        {"text", [&] { Editor->SetItemTextEdW(3, u"xyz"); }, [&] { return Data().GetItemTextW(3) == u"xyz"; }},
        {"extra", [&] { Editor->SetItemExtraIntPropertyEd(1, qxepImageWidth, 40, true); },
            [&] { return PictureItem().ImageWidth == 40; }},
        {"hot picture", [&] { Editor->ConvertToHotPicture(1); },
            [&] { return Data().GetItemStyle(1) == qxikHotPicture && Data().GetItemTextW(1) == u"pic"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both counts are taken afresh for each case, since the undo and redo of the case before
        // may have moved them.
        const int steps = Steps();
        const int changes = Changes;
        c.edit();
        EXPECT_TRUE(c.changed());
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_EQ(Changes, changes + 1);
        Editor->Undo();
        EXPECT_FALSE(c.changed());
        Editor->Redo();
        EXPECT_TRUE(c.changed());
        // The cases share one document, so the edit is taken back again to give the next case the
        // items and indexes of LoadItems.
        Editor->Undo();
    }
}

TEST_F(ItemsByIndexTest, UnchangedValuesAndWrongKindsRecordNothingAndNoAutoReformatRaisesNoChange)
{
    LoadItems();
    Editor->SetItemTagEd(3, {});
    Editor->SetItemExtraIntPropertyEd(1, qxepImageWidth, PictureItem().ImageWidth, true);
    // Item 0 is text and item 1 is already a plain picture. Both conversions do nothing here and
    // do not throw, unlike the setters given a wrong kind.
    Editor->ConvertToHotPicture(0);
    Editor->ConvertToPicture(1);
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(Changes, 0);

    // With false as the last argument the width still changes and the step is still recorded, but
    // OnChange stays silent; the same call with true raises it once.
    Editor->SetItemExtraIntPropertyEd(1, qxepImageWidth, 33, false);
    EXPECT_EQ(PictureItem().ImageWidth, 33);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Changes, 0);
}

TEST_F(ItemsByIndexTest, ThePicturesOwnObjectWithANewAlignmentKeepsACopyForUndo)
{
    LoadItems();
    TQXGraphicFM* own = PictureItem().GetImage();
    // The argument wraps the very object the item holds, not a new picture. From here on the
    // picture is fetched through GetImage() and own is not used again.
    Editor->SetPictureInfoEd(1, u"renamed", fw::Owned<TQXGraphicFM>(own), qxvaMiddle, u"tag");
    EXPECT_EQ(PictureItem().VAlign, qxvaMiddle);
    EXPECT_EQ(Data().GetItemTextW(1), u"renamed");
    ASSERT_NE(PictureItem().GetImage(), nullptr);
    EXPECT_EQ(PictureItem().GetImage()->Width(), 20);
    Editor->Undo();
    EXPECT_EQ(PictureItem().VAlign, qxvaBaseline);
    EXPECT_EQ(Data().GetItemTextW(1), u"pic");
    ASSERT_NE(PictureItem().GetImage(), nullptr);
    EXPECT_EQ(PictureItem().GetImage()->Height(), 10);

    // A new picture changes the size in one step.
    Editor->SetPictureInfoEd(1, u"pic", NewPicture(40, 30), qxvaBaseline, {});
    EXPECT_EQ(PictureItem().GetImage()->Width(), 40);
    // Format is not called here, so the wider draw item shows that the edit itself laid the
    // picture out again.
    EXPECT_GE(Data().DrawItems[PictureItem().DrawItemNo]->GetObjectWidth(), 40);
    Editor->Undo();
    EXPECT_EQ(PictureItem().GetImage()->Width(), 20);
}

TEST_F(ItemsByIndexTest, AShorterTextPullsASelectionEndInsideTheItemToItsNewEnd)
{
    LoadItems();
    // Text offsets start at 1 before the first character, so this runs from after "a" to offset 5,
    // the end of "cdef".
    Editor->SetSelectionBounds(0, 2, 3, 5);
    Editor->SetItemTextEdW(3, u"x");
    int startNo = 0, startOffs = 0, endNo = 0, endOffs = 0;
    Editor->GetSelectionBounds(startNo, startOffs, endNo, endOffs, false);
    EXPECT_EQ(startNo, 0);
    EXPECT_EQ(startOffs, 2);
    EXPECT_EQ(endNo, 3);
    // The new text "x" ends at offset 2, one character past 1, and the old offset 5 would lie
    // beyond it.
    EXPECT_EQ(endOffs, 2);
}

TEST_F(ItemsByIndexTest, TheCurrentItemIsTheOneAtTheCaret)
{
    LoadItems();
    // Equal start and end make an empty selection, which is a caret after "c".
    Editor->SetSelectionBounds(3, 2, 3, 2);
    EXPECT_EQ(Editor->GetCurItemNo(), 3);
    EXPECT_EQ(Editor->GetOffsetInCurItem(), 2);
    EXPECT_EQ(Editor->GetCurrentItemTextW(), u"cdef");
    TCustomFolianEdit* itemEditor = nullptr;
    TCustomQXItemInfo* item = nullptr;
    EXPECT_TRUE(Editor->GetCurrentItemEx(fw::ClassOf<TCustomQXItemInfo>(), itemEditor, item));
    EXPECT_EQ(itemEditor, Editor);
    EXPECT_EQ(item, Data().GetItem(3));
    EXPECT_FALSE(Editor->GetCurrentItemEx(fw::ClassOf<TQXGraphicItemInfo>(), itemEditor, item));
    // The successful call above left item set, so the failed one must have reset it to null.
    EXPECT_EQ(item, nullptr);

    Editor->SetCurrentTag(u"here");
    EXPECT_EQ(Data().GetItemTag(3), u"here");
    Editor->SetCurrentItemTextW(u"gh");
    EXPECT_EQ(Data().GetItemTextW(3), u"gh");
    EXPECT_EQ(Steps(), 2);
}

TEST_F(ItemsByIndexTest, AControlIsResizedUnderUndo)
{
    LoadItems();
    auto control = fw::Make<fw::TControl>();
    control->SetBounds(0, 0, 30, 20);
    // Taken before the move, which leaves control empty; the editor's item holds the object
    // afterwards.
    fw::TControl* raw = control.get();
    Editor->AddControl(u"c", std::move(control), 0, qxvaBaseline, {});
    Editor->Format();
    const int itemNo = Data().GetItemCount() - 1;
    Editor->ResizeControl(itemNo, 50, 25);
    EXPECT_FLOAT_EQ(raw->Width(), 50);
    EXPECT_FLOAT_EQ(raw->Height(), 25);
    EXPECT_EQ(Steps(), 1);
    Editor->Undo();
    EXPECT_FLOAT_EQ(raw->Width(), 30);
    EXPECT_FLOAT_EQ(raw->Height(), 20);
    // The size it already has, and an item that is no control, leave the modified flag and both lists alone.
    Editor->SetModified(false);
    Editor->ResizeControl(itemNo, 30, 20);
    EXPECT_THROW(Editor->ResizeControl(1, 5, 5), EFolianError);
    EXPECT_FALSE(Editor->Modified());
    EXPECT_EQ(Editor->UndoAction(), qxutNone);
    // The resize undone above can still be redone, so neither call has recorded a step in its
    // place.
    EXPECT_EQ(Editor->RedoAction(), qxutModifyItem);
}

} // namespace
} // namespace folian::testing
