// Drag and drop into the editor: the operation offered while dragging, the drop caret, scrolling near the
// edges, and what a drop inserts and selects.

#include "EditingFixture.h"
#include "framework/controls/fwDragDrop.h"
#include "framework/core/fwStringList.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrHandler.h"
#include "viewer/fmxQXDragDropCaret.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace folian::testing {
namespace {

// Plays drags through Driver and checks the operation answered, the drop caret, the scroll state,
// and the document and selection after a drop. In a TDragObject, Source names an editor, while
// Data or Files without a Source stand for something from outside. DragOver answers the operation
// and prepares the drop, DragDrop carries it out, and DragLeave removes the drop caret and stops
// the scrolling. Tests with two editors call AddEditor for the second.
class DragDropTest : public EditingTest {
protected:
    static fw::TDragObject Text(const char16_t* text)
    {
        fw::TDragObject data;
        data.Data = fw::UnicodeString(text);
        return data;
    }

    // The form owns the new editor; the pointer returned does not. Its whole text is selected, so
    // it can serve as a drag source at once.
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
    // Without a host handler, a drag within one document is offered as a move and a drag from
    // another editor as a copy, so the other document keeps its text.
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
    // The sign gives the direction: -1 near the top, 0 in the middle, 1 near the bottom. The timer
    // has to stop on leaving, or the view would go on scrolling without a drag.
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

// Adds whole drops to the fixture: At turns a document position into a client point, Drop plays
// the drag and the release there, and Selection reads back what ended up selected.
class DropTest : public DragDropTest {
protected:
    // Takes the middle of the line's height, so that the point falls clearly into that line.
    // Offsets in text count from 1: in abcd, 1 is before a and 5 is after d.
    fw::TPointF At(int itemNo, int offs)
    {
        float x = 0, top = 0, bottom = 0;
        Data().GetCoordsOf(itemNo, offs, x, top, bottom);
        return Editor->DocumentToClient({x, (top + bottom) / 2});
    }

    fw::TDragObject FromEditor(TCustomFolianEdit& source)
    {
        fw::TDragObject data;
        data.Source = &source;
        return data;
    }

    void Drop(const fw::TDragObject& data, fw::TPointF point)
    {
        // The drag has to pass over the point first: this is where the host's OnDragOver can
        // choose the operation that the drop then carries out.
        Driver.DragOver(data, point);
        Driver.DragDrop(data, point);
    }

    struct Bounds {
        int StartNo, StartOffs, EndNo, EndOffs;
        bool operator==(const Bounds&) const = default;
    };
    Bounds Selection(TCustomFolianEdit& editor)
    {
        Bounds b{};
        editor.EditData()->GetSelectionBoundsEx(b.StartNo, b.StartOffs, b.EndNo, b.EndOffs, true);
        return b;
    }
};

TEST_F(DropTest, DraggingInsideMovesAndSelectsTheResult)
{
    LoadEditText(*Editor, u"a[bc]d·ef|");
    // The drop point is after ef, item 1 at offset 3. Taking bc out joins ad and ef into one item,
    // which turns the point into item 0 at offset 5; bc goes in there and is selected from 5 to 7.
    Drop(FromEditor(*Editor), At(1, 3));
    EXPECT_EQ(Data().GetItemCount(), 1);
    EXPECT_EQ(Data().GetItemTextW(0), u"adefbc");
    EXPECT_EQ(Selection(*Editor), (Bounds{0, 5, 0, 7}));
    EXPECT_EQ(Data().GetDragDropCaretInfo(), nullptr);
    // A move is a deletion and an insertion.
    Editor->Undo();
    Editor->Undo();
    // The two texts are joined so that the check does not depend on where undo splits the items.
    EXPECT_EQ(Data().GetItemTextW(0) + Data().GetItemTextW(1), u"abcdef");

    // Into the dragged selection itself: nothing happens.
    LoadEditText(*Editor, u"a[bcd]ef|");
    Drop(FromEditor(*Editor), At(0, 3));
    EXPECT_EQ(Data().GetItemTextW(0), u"abcdef");
    EXPECT_EQ(Data().UndoList->Count(), 0);
}

TEST_F(DropTest, FromAnotherEditorTheSelectionIsCopied)
{
    TFolianEdit* other = AddEditor();
    struct Case {
        TQXDragDropFormats accepted;
        int itemCount;
        Bounds selection;
    };
    // The accepted formats decide how the text travels. RTF is taken before plain text, as its
    // extra item shows; with QXF accepted too, that item is absent. The five letters go in at
    // offset 3 and end at 3 + 5 = 8.
    const Case cases[] = {
        {{qxddQXF, qxddRTF, qxddUnicodeText, qxddBitmap, qxddFiles}, 1, {0, 3, 0, 8}},
        // RTF brings the end of its last paragraph.
        {{qxddRTF, qxddUnicodeText}, 2, {0, 3, 1, 1}},
        {{qxddUnicodeText}, 1, {0, 3, 0, 8}},
    };
    for (const auto& c : cases) {
        LoadEditText(*Editor, u"ab|");
        LoadEditText(*other, u"[other]");
        Editor->SetAcceptDragDropFormats(c.accepted);
        Drop(FromEditor(*other), At(0, 3));
        EXPECT_EQ(Data().GetItemTextW(0), u"abother");
        EXPECT_EQ(Data().GetItemCount(), c.itemCount);
        EXPECT_EQ(Selection(*Editor), c.selection);
        EXPECT_EQ(other->EditData()->GetItemTextW(0), u"other") << "the source keeps its text";
        EXPECT_EQ(Data().UndoList->Count(), 1);
    }
}

// What goes is chosen by the source's selection: a picture as a picture only where pictures are accepted;
// a picture selected in the receiving editor plays no part.
TEST_F(DropTest, AnotherEditorsPictureGoesAsAPictureWhereAccepted)
{
    TFolianEdit* other = AddEditor();
    Editor->SetAcceptDragDropFormats({qxddBitmap, qxddUnicodeText});
    LoadEditText(*Editor, u"ab[#]");
    LoadEditText(*other, u"[other]");
    Drop(FromEditor(*other), At(0, 2));
    EXPECT_EQ(Data().GetItemTextW(0), u"aotherb");

    LoadEditText(*Editor, u"ab|");
    LoadEditText(*other, u"x[#]y");
    // The checks below would say nothing about pictures if the source did not count its picture as
    // selected.
    ASSERT_NE(other->GetSelectedImage(), nullptr);
    Drop(FromEditor(*other), At(0, 2));
    ASSERT_EQ(Data().GetItemCount(), 3);
    EXPECT_LT(Data().GetItem(1)->StyleNo, 0);
    EXPECT_EQ(other->EditData()->GetItemCount(), 3) << "the source keeps its picture";
}

TEST_F(DropTest, TextAndPicturesFromOutside)
{
    LoadEditText(*Editor, u"ab|cd");
    Drop(Text(u"xy"), At(0, 2));
    EXPECT_EQ(Data().GetItemTextW(0), u"axybcd");
    // The selection covers the dropped text at the drop point, offsets 2 to 4; the old caret at 3
    // plays no part.
    EXPECT_EQ(Selection(*Editor), (Bounds{0, 2, 0, 4}));

    LoadEditText(*Editor, u"ab|cd");
    fw::TDragObject picture;
    auto bitmap = std::make_shared<fw::TBitmap>(5, 5);
    bitmap->Clear(0xFFFF0000);
    picture.Data = std::shared_ptr<const fw::TBitmap>(bitmap);
    Drop(picture, At(0, 3));
    EXPECT_EQ(Data().GetItemCount(), 3);
    EXPECT_LT(Data().GetItem(1)->StyleNo, 0);

    // A read-only paragraph takes nothing.
    LoadEditText(*Editor, u"{1}ab|cd");
    Drop(Text(u"xy"), At(0, 2));
    EXPECT_EQ(Data().GetItemTextW(0), u"abcd");
}

TEST_F(DropTest, TheHostsOperationTakesOverTheDrop)
{
    LoadEditText(*Editor, u"a[bc]d·ef|");
    Editor->OnDragOver = [](fw::TObject*, const fw::TDragObject&, fw::TPointF, fw::TDragOperation& operation) {
        operation = fw::doCopy;
    };
    // The handler replaces the editor's own insertion, but the editor still puts the caret at the
    // drop point first and selects the result: zz lands between e and f and is selected from 2 to
    // 4.
    Editor->OnDragDrop
        = [this](fw::TObject*, const fw::TDragObject&, fw::TPointF) { Editor->InsertTextW(u"zz", false); };
    Drop(FromEditor(*Editor), At(1, 2));
    // A copy inside one document leaves the selection's text where it was.
    EXPECT_EQ(Data().GetItemTextW(0), u"abcd");
    EXPECT_EQ(Data().GetItemTextW(1), u"ezzf");
    EXPECT_EQ(Selection(*Editor), (Bounds{1, 2, 1, 4}));

    // A move that the host chose takes the selection away, unless the drop lands inside it.
    Editor->OnDragOver = [](fw::TObject*, const fw::TDragObject&, fw::TPointF, fw::TDragOperation& operation) {
        operation = fw::doMove;
    };
    LoadEditText(*Editor, u"a[bc]d·ef|");
    Drop(FromEditor(*Editor), At(1, 2));
    ASSERT_EQ(Data().GetItemCount(), 1);
    EXPECT_EQ(Data().GetItemTextW(0), u"adezzf");
    // Offset 3 lies between b and c, inside the selection, so zz goes in there and nothing is
    // deleted. Without the host's handlers such a drop changes nothing.
    LoadEditText(*Editor, u"a[bcd]ef|");
    Drop(FromEditor(*Editor), At(0, 3));
    EXPECT_EQ(Data().GetItemTextW(0), u"abzzcdef");
}

TEST_F(DropTest, DroppedFiles)
{
    const auto dir = std::filesystem::temp_directory_path();
    fw::TBitmap bitmap(4, 4);
    bitmap.Clear(0xFF00FF00);
    TQXRasterGraphicFM graphic(bitmap);
    const auto png1 = dir / "edpaste-1.png";
    const auto png2 = dir / "edpaste-2.png";
    TQXGraphicHandler::SaveToFile(graphic, png1);
    TQXGraphicHandler::SaveToFile(graphic, png2);
    const auto txt = dir / "edpaste-3.txt";
    std::ofstream(txt) << "text";
    const auto doc = dir / "edpaste-4.doc";
    std::ofstream(doc) << "binary";
    fw::TDragObject files;
    files.Files = {png1.u16string(), png2.u16string(), txt.u16string(), doc.u16string()};

    LoadEditText(*Editor, u"ab|");
    Drop(files, At(0, 3));
    EXPECT_EQ(EditText(*Editor), u"ab##text|");
    EXPECT_EQ(Data().UndoList->Count(), 1) << "one step for the whole drop";
    // The answer is the insertion's: a refused picture, an unreadable document and an unknown kind give false.
    EXPECT_FALSE(Editor->InsertDroppedFile(doc.u16string()));
    EXPECT_FALSE(Editor->InsertDroppedFile((dir / "edpaste-missing.rtf").u16string()));
    LoadEditText(*Editor, u"{1}ab|");
    EXPECT_FALSE(Editor->InsertDroppedFile(png1.u16string()));
    EXPECT_EQ(EditText(*Editor), u"{1}ab|");

    LoadEditText(*Editor, u"ab|");
    // Decides file by file: false for the first picture skips just that file, so one # remains of
    // two.
    Editor->OnDropFile
        = [&](fw::TObject*, const TQXUnicodeString& name, bool& doDefault) { doDefault = name != png1.u16string(); };
    Drop(files, At(0, 3));
    EXPECT_EQ(EditText(*Editor), u"ab#text|");
    LoadEditText(*Editor, u"ab|");
    // Decides for the whole list: false leaves out every file, whatever OnDropFile would answer.
    Editor->OnDropFiles
        = [](fw::TObject*, fw::TStringList&, TQXDropFileAction&, bool& doDefault) { doDefault = false; };
    Drop(files, At(0, 3));
    EXPECT_EQ(EditText(*Editor), u"ab|");
    // A drop that inserted nothing leaves no step to undo.
    EXPECT_EQ(Editor->UndoAction(), qxutNone);
    for (const auto& path : {png1, png2, txt, doc})
        std::filesystem::remove(path);
}

} // namespace
} // namespace folian::testing
