// Lists and paragraph styles applied in the editor: markers put on, changed, removed and re-levelled as
// one step, copied to a new paragraph, and paragraph styles given to whole paragraphs.

#include "EditingFixture.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "support/DocBuilder.h"
#include "tables/fmxQXTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace folian::testing {
namespace {

class ListsTest : public EditingTest {
protected:
    ListsTest()
    {
        // List 0: numbered, two levels; list 1: bullets.
        TQXListInfo* numbered = Style->ListStyles()->Add();
        numbered->Levels()->Add()->ListType = qxlstDecimal;
        numbered->Levels()->Add()->ListType = qxlstDecimal;
        Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstBullet;
    }

    TQXMarkerItemInfo* MarkerOf(int paraIndex)
    {
        auto& d = Data();
        int para = -1;
        for (int i = 0; i < d.GetItemCount(); ++i) {
            if (d.IsParaStart(i))
                ++para;
            if (para == paraIndex)
                return d.GetItem(i)->StyleNo == qxikListMarker ? static_cast<TQXMarkerItemInfo*>(d.GetItem(i))
                                                               : nullptr;
        }
        return nullptr;
    }

    /// Per paragraph: "-" for none, else list, level and "r" for a restart, as in "0.1r".
    std::string Markers()
    {
        std::string out;
        auto& d = Data();
        for (int i = 0; i < d.GetItemCount(); ++i) {
            if (!d.IsParaStart(i))
                continue;
            if (!out.empty())
                out += ' ';
            auto* m = d.GetItem(i)->StyleNo == qxikListMarker ? static_cast<TQXMarkerItemInfo*>(d.GetItem(i)) : nullptr;
            out += m ? std::to_string(m->ListNo) + "." + std::to_string(m->Level) + (m->Reset ? "r" : "") : "-";
        }
        return out;
    }

    /// Applies, then undoes and redoes, checking that the step restores the whole document.
    void ApplyAndUndo(int listNo, int level, int startFrom, bool useStartFrom, TQXParaListOperation op)
    {
        const auto before = Describe(Data());
        Data().ApplyListStyle(listNo, level, startFrom, useStartFrom, false, op);
        const auto after = Describe(Data());
        Editor->Undo();
        EXPECT_EQ(Describe(Data()), before) << "one step undoes it all";
        Editor->Redo();
        EXPECT_EQ(Describe(Data()), after);
    }
};

TEST_F(ListsTest, ApplyingAListMarksEveryParagraphAndRestartsOnlyAtTheFirst)
{
    LoadEditText(*Editor, u"x\na[b\ncd\ne]f\ny");
    ApplyAndUndo(0, 0, 5, true, qxplopChange);
    EXPECT_EQ(Markers(), "- 0.0r 0.0 0.0 -");
    EXPECT_EQ(MarkerOf(1)->StartFrom, 5);

    // The selection stays on the same text.
    LoadEditText(*Editor, u"x\na[b\ncd\ne]f\ny");
    Data().ApplyListStyle(0, 0, 5, true, false, qxplopChange);
    int startNo = -1, startOffs = 0, endNo = -1, endOffs = 0;
    Data().GetSelectionBoundsEx(startNo, startOffs, endNo, endOffs, false);
    EXPECT_EQ(Data().GetItem(startNo)->ItemText, u"ab");
    EXPECT_EQ(startOffs, 2);
    EXPECT_EQ(Data().GetItem(endNo)->ItemText, u"ef");
    EXPECT_EQ(endOffs, 2);

    // Applied again with another list and no level, each keeps its level.
    Data().ApplyListStyle(0, 1, 1, false, false, qxplopChange);
    Data().SelectAll();
    Data().ApplyListStyle(1, -1, 1, false, false, qxplopChange);
    EXPECT_EQ(Markers(), "1.0 1.1 1.1 1.1 1.0");
}

TEST_F(ListsTest, LevelsMoveWithinTheListAndPlainParagraphsStayPlain)
{
    const struct {
        int delta;
        const char* after;
    } cases[] = {{+1, "- 0.1 0.1 -"}, {+5, "- 0.1 0.1 -"}, {-1, "- 0.0 0.0 -"}};
    for (const auto& c : cases) {
        LoadEditText(*Editor, u"p\n[a\nb]\nq");
        Data().ApplyListStyle(0, 0, 1, false, false, qxplopChange);
        if (c.delta < 0)
            Data().ApplyListStyle(0, 1, 1, false, false, qxplopLevel);
        Data().SelectAll();
        ApplyAndUndo(0, c.delta, 1, false, qxplopLevel);
        EXPECT_EQ(Markers(), c.after) << c.delta;
    }
}

TEST_F(ListsTest, RemovingKeepsADeleteProtectedMarkerAndTheSelectedText)
{
    LoadEditText(*Editor, u"[ab\ncd\nef]");
    Data().ApplyListStyle(0, 0, 1, false, false, qxplopChange);
    MarkerOf(1)->DeleteProtect = true;
    Data().SelectAll();
    Data().ApplyListStyle(0, 0, 1, false, false, qxplopRemove);
    EXPECT_EQ(Markers(), "- 0.0 -");
    int startNo = -1, startOffs = 0, endNo = -1, endOffs = 0;
    Data().GetSelectionBoundsEx(startNo, startOffs, endNo, endOffs, false);
    EXPECT_EQ(Data().GetItem(startNo)->ItemText, u"ab") << "the selection stays on the same text";
    EXPECT_EQ(Data().GetItem(endNo)->ItemText, u"ef");
    Editor->Undo();
    EXPECT_EQ(Markers(), "0.0 0.0 0.0");
}

TEST_F(ListsTest, TheChangeIsReportedOnceTheStepIsClosedAndMayRaise)
{
    LoadEditText(*Editor, u"[ab\ncd]");
    int groupedAtChange = -1;
    bool raise = false;
    Editor->OnChange = [&](fw::TObject*) {
        groupedAtChange = Data().UndoList->GroupModeCount;
        if (raise)
            throw std::runtime_error("refused by the host");
    };
    Data().ApplyListStyle(0, 0, 1, false, false, qxplopChange);
    EXPECT_EQ(groupedAtChange, 0) << "live spelling resumes only outside a group";

    raise = true;
    Data().SelectAll();
    EXPECT_THROW(Data().ApplyListStyle(1, 0, 1, false, false, qxplopChange), std::runtime_error);
    EXPECT_EQ(Data().UndoList->GroupModeCount, 0);
    EXPECT_EQ(Markers(), "1.0 1.0");
    raise = false;
    Editor->Undo();
    EXPECT_EQ(Markers(), "0.0 0.0") << "the raising change still made one step";
}

TEST_F(ListsTest, AParagraphKeepsItsPageBreakAndClearingThroughListChanges)
{
    LoadEditText(*Editor, u"a\nb|");
    auto& d = Data();
    d.GetItem(1)->SetPageBreakBefore(true);
    d.GetItem(1)->SetClearLeft(true);
    ApplyAndUndo(0, 0, 1, false, qxplopChange);
    ASSERT_NE(MarkerOf(1), nullptr);
    EXPECT_TRUE(MarkerOf(1)->GetPageBreakBefore());
    EXPECT_TRUE(MarkerOf(1)->GetClearLeft());
    ApplyAndUndo(0, 1, 1, false, qxplopLevel);
    EXPECT_TRUE(MarkerOf(1)->GetPageBreakBefore());
    ApplyAndUndo(0, 0, 1, false, qxplopRemove);
    EXPECT_EQ(Markers(), "- -");
    EXPECT_TRUE(d.GetItem(1)->GetPageBreakBefore());
    EXPECT_TRUE(d.GetItem(1)->GetClearLeft());
}

TEST_F(ListsTest, AParagraphStuckToThePreviousItemGetsNoMarker)
{
    LoadEditText(*Editor, u"<2>a\n[<2>b\nc]");
    Data().ApplyListStyle(0, 0, 1, false, false, qxplopChange);
    EXPECT_EQ(Markers(), "- - 0.0");
}

TEST_F(ListsTest, AReplicatedMarkerStartsAPlainItemOfTheSameList)
{
    LoadEditText(*Editor, u"ab|");
    Data().ApplyListStyle(0, 1, 7, true, false, qxplopChange);
    auto& d = Data();
    MarkerOf(0)->DeleteProtect = true;
    MarkerOf(0)->SetPageBreakBefore(true);
    const int count = d.GetItemCount();
    bool fullReformat = false;
    d.BeginUndoSequence(qxutInsert, true);
    EXPECT_TRUE(d.ReplicateMarker(1, count, fullReformat, true, false));
    d.EndUndoSequence();
    ASSERT_EQ(d.GetItemCount(), count + 1);
    auto* copy = static_cast<TQXMarkerItemInfo*>(d.GetItem(count));
    EXPECT_EQ(copy->ListNo, 0);
    EXPECT_EQ(copy->Level, 1);
    EXPECT_FALSE(copy->Reset);
    EXPECT_FALSE(copy->DeleteProtect);
    EXPECT_FALSE(copy->GetPageBreakBefore());
    EXPECT_TRUE(d.GetMarkers(false)->Contains(copy));

    LoadEditText(*Editor, u"ab|");
    EXPECT_FALSE(Data().ReplicateMarker(0, 1, fullReformat, false, false)) << "no marker to copy";
}

TEST_F(ListsTest, ParagraphStylesGoToWholeParagraphs)
{
    auto para = [&](int itemNo) { return Data().GetItemPara(itemNo); };
    LoadEditText(*Editor, u"x\nab\rc|d\ny");
    const auto before = Describe(Data());
    Data().BeginUndoSequence(qxutPara, true);
    EXPECT_TRUE(Data().ApplyParaStyle(3, qxscParaStyle, false, true));
    EXPECT_FALSE(Data().ApplyParaStyle(3, qxscParaStyle, false, true)) << "nothing to change";
    Data().EndUndoSequence();
    EXPECT_EQ(para(0), 0);
    EXPECT_EQ(para(1), 3) << "the caret's whole paragraph, its other lines too";
    EXPECT_EQ(para(2), 3);
    EXPECT_EQ(para(3), 0);
    Editor->Undo();
    EXPECT_EQ(Describe(Data()), before);

    // A conversion asks the handler per paragraph.
    LoadEditText(*Editor, u"[a\nb]\nc");
    Editor->FCurStyleConversion
        = [](TCustomFolianEdit*, int styleNo, int paraStyleNo, int userData, bool appliedToText, int& newStyleNo) {
              EXPECT_EQ(styleNo, paraStyleNo);
              EXPECT_FALSE(appliedToText);
              newStyleNo = userData;
          };
    Data().BeginUndoSequence(qxutPara, true);
    EXPECT_TRUE(Data().ApplyParaStyle(2, qxscParaStyleConversion, false, true));
    Data().EndUndoSequence();
    EXPECT_EQ(para(0), 2);
    EXPECT_EQ(para(1), 2);
    EXPECT_EQ(para(2), 0);
}

// A list item pasted into a cell renumbers the list after the table: the whole document is formatted again,
// and the cell editor that is pasting stays open (it was freed under its own feet). The paste is recorded in
// the cell editor's history alone, also when the main one is empty, and undone there.
// Hidden text at either end of the paragraph takes its style with the rest, so that the paragraph keeps one:
// undoing a later change of its lines then gives every item its own number back.
TEST_F(ListsTest, AParagraphStyleReachesTheHiddenTextAtTheParagraphsEnds)
{
    Style->TextStyles()->Add()->Options = {qxteoHidden};
    for (const char16_t* text : {u"ab\ngh\r|#<6>kl\nmn", u"ab\n<6>gh\r|#kl\nmn"}) {
        SCOPED_TRACE(::testing::PrintToString(std::u16string(text)));
        LoadEditText(*Editor, text);
        EXPECT_TRUE(Editor->ApplyParaStyle(2));
        for (int i = 0; i < Data().GetItemCount(); ++i)
            EXPECT_EQ(Data().GetItemPara(i), i >= 1 && i <= 3 ? 2 : 0) << "item " << i;
        const auto styled = Describe(Data());
        Editor->InsertText(u"x\ny", false);
        Editor->Undo();
        EXPECT_EQ(Describe(Data()), styled);
    }
}

TEST_F(ListsTest, AListItemPastedIntoACellKeepsTheCellEditorOpen)
{
    auto source = Form->AddChild(fw::Make<TFolianEdit>());
    source->SetStyle(Style.get());
    LoadEditText(*source, u"[x]");
    source->ApplyListStyle(0, 0, 1, false, false);
    fw::TMemoryStream block;
    source->EditData()->SaveQXFToStream(block, false, 0, nullptr, nullptr, false);
    source->SetParent(nullptr);

    LoadEditText(*Editor, u"|ab\ncd");
    Editor->SetSelectionBounds(1, 0, 1, 2);
    Editor->ApplyListStyle(0, 0, 1, false, false);
    Editor->SetSelectionBounds(0, 1, 0, 1);
    auto table = QXCreateTableItem(&Data(), 1, 1);
    TQXTableItemInfo* raw = table.get();
    Editor->InsertItem({}, fw::Owned<TCustomQXItemInfo>(table.release()));
    Editor->SetFocus();
    raw->EditCell(0, 0);
    ASSERT_NE(Editor->GetInplaceEdit(), nullptr);
    // Edits can leave the table named as partly selected while its cell editor is open; formatting the whole
    // document without keeping the selection would then close the editor under the paste.
    Data().SetPartialSelectedItem(raw);
    ASSERT_NE(Editor->GetInplaceEdit(), nullptr);
    Editor->ClearUndo();
    block.SetPosition(0);
    EXPECT_TRUE(Editor->InsertQXFFromStreamEd(block));
    TCustomFolianEdit* cellEditor = Editor->GetInplaceEdit();
    ASSERT_NE(cellEditor, nullptr);
    EXPECT_EQ(cellEditor->EditData()->GetItemStyle(0), qxikListMarker);
    EXPECT_EQ(Data().UndoList->Count(), 0);
    cellEditor->Undo();
    EXPECT_NE(cellEditor->EditData()->GetItemStyle(0), qxikListMarker);
}

// Numbers after an insertion are laid out again from their paragraphs. Paragraphs whose text is all hidden
// show no marker and have no lines; the lines around them are laid out from their starts.
TEST_F(ListsTest, NumberingAfterHiddenParagraphsIsLaidOutAsAFullFormatDoes)
{
    auto* hidden = Style->TextStyles()->Add();
    hidden->Options = {qxteoHidden};
    const int hiddenStyle = Style->TextStyles()->Count() - 1;
    struct Case {
        const char16_t* text;
        int caretItemNo, caretOffs; ///< after the list is applied; the last paragraph is hidden then
        const char16_t* inserted;
    };
    const Case cases[] = {
        {u"cd x1t1\nt2", 1, 8, u"t1\nt2"},
        {u"cd x1t1\nt2", 1, 8, u"\nt2"},
        {u"ab\ncd\nt2", 3, 3, u"t1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u16string(c.text)) + " + "
            + ::testing::PrintToString(std::u16string(c.inserted)));
        LoadEditText(*Editor, c.text);
        Editor->SelectAll();
        Editor->ApplyListStyle(0, 0, 1, false, false);
        const int last = Data().GetItemCount() - 1;
        Editor->SetSelectionBounds(last, 0, last, Data().GetOffsAfterItem(last));
        Editor->ApplyTextStyle(hiddenStyle);
        ExpectLayoutAsFull(*Editor, "before");
        Editor->SetSelectionBounds(c.caretItemNo, c.caretOffs, c.caretItemNo, c.caretOffs);
        Editor->ApplyTextStyle(hiddenStyle);
        Editor->InsertText(c.inserted, false);
        ExpectLayoutAsFull(*Editor, "after the insertion");
    }
}

// Undoing Enter in a list paragraph takes the new marker away: the text after it goes back onto the line above,
// which is laid out again with it.
TEST_F(ListsTest, UndoingEnterJoinsTheLinesAsAFullFormatDoes)
{
    struct Case {
        const char16_t* text;
        int caretItemNo, caretOffs; ///< after the list is applied
    };
    const Case cases[] = {
        {u"gh#ij", 2, 1},
        {u"Zq\ngh#ij\nkl", 4, 1},
        {u"gh#ij", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u16string(c.text)));
        LoadEditText(*Editor, c.text);
        Editor->SetFocus();
        Editor->SelectAll();
        Editor->ApplyListStyle(0, 0, 1, false, false);
        ExpectLayoutAsFull(*Editor, "before");
        const std::string markers = Markers();
        Editor->SetSelectionBounds(c.caretItemNo, c.caretOffs, c.caretItemNo, c.caretOffs);
        Driver.Press(fw::vk::Return);
        EXPECT_EQ(Markers(), markers + " 0.0");
        ExpectLayoutAsFull(*Editor, "after Enter");
        Editor->Undo();
        EXPECT_EQ(Markers(), markers);
        ExpectLayoutAsFull(*Editor, "after undo");
    }
}

// A table inserted into a list paragraph ends it: the lines after the table begin a paragraph, with the indent
// of its style instead of the list's, and join the list paragraph again when the table is undone. Each time they
// are laid out as a full format lays them out.
TEST_F(ListsTest, ATableInAListParagraphMovesTheLinesAfterItAsAFullFormatDoes)
{
    Style->ParaStyles()->Add()->LeftIndent = 30;
    const std::u16string indented = u"{" + std::u16string(1, char16_t(u'0' + Style->ParaStyles()->Count() - 1)) + u"}";
    struct Case {
        std::u16string text;
        int caretItemNo, caretOffs; ///< after the list is applied
    };
    const Case cases[] = {
        {u"l1\r", 2, 1},
        {u"l1\r\r", 2, 1},
        {u"l1\r\r", 1, 3},
        {u"l1\rxy", 2, 2},
        {u"l1\rxy\nab", 2, 3},
        {indented + u"l1\r\r", 2, 1},
        {indented + u"l1\r\r\r\nab", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        LoadEditText(*Editor, c.text);
        Editor->SetFocus();
        Editor->SelectAll();
        Editor->ApplyListStyle(0, 0, 1, false, false);
        // The lines of a list paragraph take the indent of the list, those of other paragraphs that of their
        // style.
        Style->ListStyles()->Items(0)->Levels()->Items(0)->LeftIndent = c.text[0] == u'{' ? 0 : 40;
        Editor->Reformat();
        ExpectLayoutAsFull(*Editor, "before");
        Editor->SetSelectionBounds(c.caretItemNo, c.caretOffs, c.caretItemNo, c.caretOffs);
        InsertTableOfTexts(*Editor, {{u"c"}});
        ExpectLayoutAsFull(*Editor, "after the table");
        Editor->Undo();
        ExpectLayoutAsFull(*Editor, "after undo");
    }
}

// Deleting up to a list paragraph, or its marker, joins what remains of it to the paragraph before or ends the
// list there: its later lines take the indent of the plain paragraph instead of the list's, as a full format lays
// them out.
TEST_F(ListsTest, DeletingIntoAListParagraphMovesItsLaterLinesAsAFullFormatDoes)
{
    struct Case {
        const char16_t* text;
        int startItemNo, startOffs, endItemNo, endOffs; ///< the selection, after the list is applied
        std::uint16_t key;
    };
    const Case cases[] = {
        {u"ab\nl1\r\r", 0, 3, 0, 3, fw::vk::Delete}, // at the end of "ab"
        {u"ab\nl1\rxy\r#", 0, 2, 2, 2, fw::vk::Delete}, {u"ab\nl1\rxy\nzz\rw", 0, 1, 2, 3, fw::vk::Delete},
        {u"ab\nl1\r\r", 2, 1, 2, 1, fw::vk::Back}, // at the start of "l1"
        {u"ab\nl1\r\r", 0, 2, 2, 2, fw::vk::Back},
        // After the nothing of a wide empty item, Backspace takes the marker away all the same.
        {u"ab\n<4>\r\ra", 2, 2, 2, 2, fw::vk::Back},
        {u"ab\n<4>\r\ra", 2, 2, 2, 2, fw::vk::Return}, // Enter on an empty list item does the same first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u16string(c.text)));
        LoadEditText(*Editor, c.text);
        Editor->SetFocus();
        Editor->SetSelectionBounds(1, 1, Data().GetItemCount() - 1, 1);
        Editor->ApplyListStyle(0, 0, 1, false, false);
        Style->ListStyles()->Items(0)->Levels()->Items(0)->LeftIndent = 40;
        Editor->Reformat();
        ExpectLayoutAsFull(*Editor, "before");
        Editor->SetSelectionBounds(c.startItemNo, c.startOffs, c.endItemNo, c.endOffs);
        Driver.Press(c.key);
        ExpectLayoutAsFull(*Editor, "after the deletion");
        Editor->Undo();
        ExpectLayoutAsFull(*Editor, "after undo");
    }
}

// Hiding the item after a list marker, or the first of its text, lets the next item shown stand on the marker's
// line, where a later line stood: the paragraph's lines take the indents that a full format gives them, and
// take back the old ones on undo.
TEST_F(ListsTest, HidingTheTextAfterAMarkerLaysOutTheParagraphsLinesAsAFullFormatDoes)
{
    Style->TextStyles()->Add()->Options = {qxteoHidden};
    const int hiddenStyle = Style->TextStyles()->Count() - 1;
    struct Case {
        const char16_t* text;
        int startOffs, endOffs; ///< the selection in the item after the marker
    };
    const Case cases[] = {
        {u"ab\n\rcd", 1, 1}, // an empty item takes the style at the caret
        {u"ab\n\r\r", 1, 1},
        {u"ab\n\r#", 1, 1},
        {u"ab\nx\rcd\ref", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u16string(c.text)));
        LoadEditText(*Editor, c.text);
        Editor->SetSelectionBounds(1, 1, Data().GetItemCount() - 1, 1);
        Editor->ApplyListStyle(0, 0, 1, false, false);
        Style->ListStyles()->Items(0)->Levels()->Items(0)->LeftIndent = 40;
        Editor->Reformat();
        ExpectLayoutAsFull(*Editor, "before");
        Editor->SetSelectionBounds(2, c.startOffs, 2, c.endOffs);
        Editor->ApplyTextStyle(hiddenStyle);
        ASSERT_TRUE(Data().IsHiddenItem(2));
        ExpectLayoutAsFull(*Editor, "after hiding");
        Editor->Undo();
        ExpectLayoutAsFull(*Editor, "after undo");
        Editor->Redo();
        ExpectLayoutAsFull(*Editor, "after redo");
    }
}

} // namespace
} // namespace folian::testing
