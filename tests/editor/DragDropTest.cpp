// Drag and drop into the editor: the operation offered while dragging, the drop caret, scrolling near the
// edges, and what a drop inserts and selects.

#include "EditingFixture.h"
#include "framework/controls/fwDragDrop.h"
#include "viewer/fmxQXDragDropCaret.h"

#include <gtest/gtest.h>

namespace folian::testing {
namespace {

class DragDropTest : public EditingTest {
protected:
    static fw::TDragObject Text(const char16_t* text)
    {
        fw::TDragObject data;
        data.Data = fw::UnicodeString(text);
        return data;
    }

    TFolianEdit* AddEditor()
    {
        TFolianEdit* other = Form->AddChild(fw::Make<TFolianEdit>());
        other->SetBounds(0, 310, 400, 150);
        other->SetStyle(Style.get());
        LoadEditText(*other, u"[other]");
        return other;
    }
};

TEST_F(DragDropTest, TheOperationFollowsTheSourceAndThePlace)
{
    LoadEditText(*Editor, u"[abc]\ndef|");
    EXPECT_EQ(Driver.DragOver(Text(u"xy"), {50, 100}), fw::doCopy);
    EXPECT_EQ(Driver.DragOver(fw::TDragObject{}, {50, 100}), fw::doNone);
    fw::TDragObject files;
    files.Files = {u"/tmp/a.png"};
    EXPECT_EQ(Driver.DragOver(files, {50, 100}), fw::doCopy);

    fw::TDragObject inside;
    inside.Source = Editor;
    EXPECT_EQ(Driver.DragOver(inside, {50, 100}), fw::doMove);
    TFolianEdit* other = AddEditor();
    fw::TDragObject fromOther;
    fromOther.Source = other;
    EXPECT_EQ(Driver.DragOver(fromOther, {50, 100}), fw::doCopy);
    Editor->SetAcceptDragDropFormats({});
    EXPECT_EQ(Driver.DragOver(fromOther, {50, 100}), fw::doNone);
    Driver.DragLeave();
    EXPECT_EQ(Data().GetDragDropCaretInfo(), nullptr);
}

TEST_F(DragDropTest, NothingLandsWhereNothingMayBeInserted)
{
    LoadEditText(*Editor, u"{1}abc|");
    EXPECT_EQ(Driver.DragOver(Text(u"xy"), {5, 5}), fw::doNone);
    Driver.DragLeave();
    LoadEditText(*Editor, u"abc|");
    Editor->SetReadOnly(true);
    EXPECT_EQ(Driver.DragOver(Text(u"xy"), {5, 5}), fw::doNone);
    EXPECT_EQ(Data().GetDragDropCaretInfo(), nullptr);
}

TEST_F(DragDropTest, TheViewScrollsNearItsEdges)
{
    LoadEditText(*Editor, u"abc|");
    Driver.DragOver(Text(u"xy"), {50, 5});
    EXPECT_EQ(Editor->VScrollDelta, -1);
    Driver.DragOver(Text(u"xy"), {50, 150});
    EXPECT_EQ(Editor->VScrollDelta, 0);
    Driver.DragOver(Text(u"xy"), {50, Editor->ClientHeight() - 5});
    EXPECT_EQ(Editor->VScrollDelta, 1);
    EXPECT_TRUE(Editor->ScrollTimerActive());
    Driver.DragLeave();
    EXPECT_FALSE(Editor->ScrollTimerActive());
}

} // namespace
} // namespace folian::testing
