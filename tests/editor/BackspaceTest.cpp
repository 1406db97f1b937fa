// Backspace and Delete at the caret, pressed on the focused editor: inside text and at item
// edges, over surrogate pairs and combining marks, words with Ctrl, empty lines, paragraph joins in the
// first paragraph's style, list markers, page breaks, tables and breaks, and every refusal.

#include "EditingFixture.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "support/DocBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace folian::testing {
namespace {

class BackspaceTest : public EditingTest {
protected:
    BackspaceTest() { Editor->SetFocus(); }

    /// The keys as the keyboard sends them to the focused editor.
    void Backspace(bool ctrl = false) { Press(fw::vk::Back, ctrl); }
    void Delete(bool ctrl = false) { Press(fw::vk::Delete, ctrl); }
    void Press(std::uint16_t key, bool ctrl)
    {
        Driver.Press(key, ctrl ? fw::TShiftState{fw::ssCtrl} : fw::TShiftState{});
    }

    void ExpectBackspace(const EditCase& c, bool ctrl = false)
    {
        ExpectEdit(*Editor, c, [&](TQXEditQXData&) { Backspace(ctrl); });
    }
    void ExpectDelete(const EditCase& c, bool ctrl = false)
    {
        ExpectEdit(*Editor, c, [&](TQXEditQXData&) { Delete(ctrl); });
    }

    int Beeps() const { return Host.BeepCount(); }
};

TEST_F(BackspaceTest, BackspaceTakesWhatStandsBeforeTheCaret)
{
    const EditCase cases[] = {
        {u"ab|c", u"a|c"}, {u"a\U0001F600|b", u"a|b"}, // a surrogate pair is one code point
        {u"e\u0301|x", u"e|x"}, // the accent only
        {u"ab#|cd", u"ab|cd"}, // the picture goes and the texts around it join
        {u"#|ab", u"|ab"}, {u"ab#|", u"ab|"},
        {u"ab<3>c|d", u"ab|<3>d"}, // at an item boundary the caret belongs to the earlier item
        // Alone on its line, the last of an item leaves an empty item in the current styles.
        {u"x\na|\ny", u"x\n|\ny"}, {u"x\n#|\ny", u"x\n|\ny"}, {u"x\ra|", u"x\r|"},
        // A style with an empty width keeps its item, wide and empty.
        {u"x\n<4>a|\ny", u"x\n<4>|\ny"}, {u"x\n<4>|\ny", u"x|<4>\ny"}, // before it, the paragraph joins the one above
        {u"x<4>a|·y", u"x<4>|·y"},
        // At a paragraph's start the paragraph joins the one above.
        {u"ab\n|cd", u"ab|cd"}, {u"ab\r|cd", u"ab|cd"}, {u"#\n|ab", u"#|ab"}, {u"ab\n|#", u"ab|#"},
        {u"ab\n|\ncd", u"ab|\ncd"}, // an empty paragraph goes
        {u"ab\n\n|cd", u"ab\n|cd"}, // an empty paragraph above goes
        {u"ab\r\r|cd", u"ab\r|cd"}, {u"#·\n|x", u"#|x"},
        {u"<2>ab#|<2>cd", u"<2>ab|cd"}, // sticking texts join as any others
    };
    for (const auto& c : cases)
        ExpectBackspace(c);
}

TEST_F(BackspaceTest, DeleteTakesAWholeCharacterOrJoinsTheNextParagraph)
{
    const EditCase cases[] = {
        {u"a|bc", u"a|c"},
        {u"|e\u0301x", u"|x"}, // the letter with its accent
        {u"|\U0001F600b", u"|b"},
        {u"ab|#cd", u"ab|cd"},
        {u"ab|\ncd", u"ab|cd"},
        {u"ab|\rcd", u"ab|cd"},
        {u"#|\nab", u"#|ab"},
        {u"ab|\n\ncd", u"ab|\ncd"}, // the empty paragraph after
        {u"ab\n|\ncd", u"ab\n|cd"}, // the empty paragraph at the caret
        {u"ab\n|", u"ab|"}, // an empty last paragraph
        {u"ab|<3>cd", u"ab|<3>d"},
    };
    for (const auto& c : cases)
        ExpectDelete(c);
}

// An empty text item inside a line (as a document may bring one) goes as the character after the caret
// would, not the character before the picture.
TEST_F(BackspaceTest, AnEmptyItemInsideALineGoesWhole)
{
    LoadEditText(*Editor, u"ab#·|\ncd");
    ASSERT_EQ(Data().GetItemCount(), 4);
    Delete();
    EXPECT_EQ(EditText(*Editor), u"ab#|\ncd");
    EXPECT_EQ(Data().GetItemCount(), 3);
    EXPECT_EQ(Data().UndoList->Count(), 1);
}

TEST_F(BackspaceTest, CtrlTakesAWordAndTheSpacesAfterIt)
{
    ExpectBackspace({u"ab word  |x", u"ab |x"}, true);
    ExpectBackspace({u"ab, |x", u"ab|x"}, true);
    ExpectBackspace({u"word|", u"|"}, true);
    ExpectDelete({u"ab |word  next", u"ab |next"}, true);
    ExpectDelete({u"ab|, next", u"ab|next"}, true);
    ExpectDelete({u"|  next", u"|next"}, true);
    ExpectDelete({u"x|\U0001F600\U0001F600 y", u"x|y"}, true);
}

TEST_F(BackspaceTest, JoinedParagraphsTakeTheFirstOnesStyle)
{
    const auto allInParaStyle = [&](int paraNo) {
        for (int i = 0; i < Data().GetItemCount(); ++i)
            EXPECT_EQ(Data().GetItem(i)->ParaNo, paraNo) << "item " << i;
    };
    ExpectEdit(*Editor, {u"{2}ab\n{3}|cd#ef", u"{2}ab|cd#ef"}, [&](TQXEditQXData&) {
        Backspace();
        allInParaStyle(2);
    });
    ExpectEdit(*Editor, {u"{3}ab|\n{2}cd#ef", u"{3}ab|cd#ef"}, [&](TQXEditQXData&) {
        Delete();
        allInParaStyle(3);
    });
    ExpectEdit(*Editor, {u"{2}#\n{3}|cd#", u"{2}#|cd#"}, [&](TQXEditQXData&) {
        Backspace();
        allInParaStyle(2);
    });
}

TEST_F(BackspaceTest, NothingToDeleteAtTheDocumentsEnds)
{
    const EditCase ends[] = {{u"|ab", u"|ab"}, {u"|", u"|"}, {u"<4>|", u"<4>|"}};
    for (const auto& c : ends)
        ExpectBackspace(c);
    ExpectDelete({u"ab|", u"ab|"});
    ExpectDelete({u"|", u"|"});
    // After the wide empty item that is all the document holds: it stays.
    LoadEditText(*Editor, u"<4>");
    Data().SetSelectionBounds(0, 2, 0, 2);
    Backspace();
    EXPECT_EQ(Data().GetItemCount(), 1);
    EXPECT_EQ(Data().UndoList->Count(), 0);
    EXPECT_FALSE(Editor->Modified());
}

TEST_F(BackspaceTest, ProtectionRefusesWithABeep)
{
    const EditCase backspace[] = {
        {u"{1}ab|c", u"{1}ab|c"}, // a read-only paragraph
        {u"ab\n{1}|cd", u"ab\n{1}|cd"}, {u"<1>ab|c", u"<1>ab|c"}, // modify-protected text
        {u"x\n<3>a|\ny", u"x\n<3>a|\ny"}, // a delete-protected item, whole
        {u"x<3>a|", u"x<3>a|"}, {u"ab\n!|cd", u"ab\n!|cd"}, // a persistent checkpoint starts its paragraph
        {u"ab\n!\n|cd", u"ab\n!\n|cd"}, {u"x\n!#|!y", u"x\n!#|!y"}, // nowhere for the checkpoint to go in its paragraph
    };
    for (const auto& c : backspace) {
        const int beeps = Beeps();
        ExpectBackspace(c);
        EXPECT_GT(Beeps(), beeps) << "no beep";
    }
    const EditCase del[] = {
        {u"{1}a|b", u"{1}a|b"},
        {u"ab|\n{1}cd", u"ab|\n{1}cd"},
        {u"ab|\n!cd", u"ab|\n!cd"},
        {u"<1>a|bc", u"<1>a|bc"},
    };
    for (const auto& c : del) {
        const int beeps = Beeps();
        ExpectDelete(c);
        EXPECT_GT(Beeps(), beeps) << "no beep";
    }
    // A persistent checkpoint moves to a neighbour in its paragraph when it has one.
    ExpectBackspace({u"x!#|", u"!x|"});
    ExpectBackspace({u"x#!#|", u"x!#|"});
}

TEST_F(BackspaceTest, ModifyProtectedTextGoesOnlyWholeAndOnlyWhenAllowed)
{
    ExpectBackspace({u"x<1>abc|", u"x<1>abc|"});
    Editor->SetEditorOptions(Editor->EditorOptions() + TQXEditorOptions{qxoFastDeleteProtectedText});
    ExpectBackspace({u"x<1>abc|", u"x|"});
    ExpectDelete({u"x|<1>abc", u"x|"});
}

// A refusal by the host or by read-only mode keeps the document, the modified flag and the redo history.
TEST_F(BackspaceTest, ARefusedKeyLeavesTheRedoHistory)
{
    LoadEditText(*Editor, u"ab|c");
    Backspace();
    Editor->Undo();
    ASSERT_EQ(Data().RedoList->Count(), 1);
    Editor->SetModified(false);
    bool allow = false;
    int changes = 0;
    Editor->OnChanging = [&](fw::TObject*, bool& canEdit) { canEdit = allow; };
    Editor->OnChange = [&](fw::TObject*) { ++changes; };
    for (bool ctrl : {false, true}) {
        Backspace(ctrl);
        Delete(ctrl);
    }
    Editor->SetReadOnly(true);
    allow = true;
    Backspace();
    Delete();
    EXPECT_EQ(EditText(*Editor), u"ab|c");
    EXPECT_EQ(Data().RedoList->Count(), 1);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(Editor->Modified());
    // Nothing to delete asks nothing and reports nothing either.
    Editor->SetReadOnly(false);
    LoadEditText(*Editor, u"|ab");
    Backspace();
    EXPECT_EQ(changes, 0);
    Backspace();
    LoadEditText(*Editor, u"ab|c");
    Backspace();
    EXPECT_EQ(changes, 1);

    // Protected text refuses alike.
    LoadEditText(*Editor, u"xy|\n<1>abc");
    Backspace();
    Editor->Undo();
    ASSERT_EQ(Data().RedoList->Count(), 1);
    Editor->SetModified(false);
    changes = 0;
    Data().SetSelectionBounds(1, 3, 1, 3);
    for (bool ctrl : {false, true}) {
        Backspace(ctrl);
        Delete(ctrl);
    }
    EXPECT_EQ(EditText(*Editor), u"xy\n<1>ab|c");
    EXPECT_EQ(Data().RedoList->Count(), 1);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(Editor->Modified());
}

TEST_F(BackspaceTest, NextToATableOrABreakTheCaretOnlyMoves)
{
    const auto caretMovesOnly = [&](const char16_t* doc, bool backspace, const char16_t* after) {
        SCOPED_TRACE(reinterpret_cast<const char*>(doc));
        LoadEditText(*Editor, doc);
        const auto items = Describe(Data());
        backspace ? Backspace() : Delete();
        EXPECT_EQ(EditText(*Editor), after);
        EXPECT_EQ(Describe(Data()), items);
        EXPECT_EQ(Data().UndoList->Count(), 0);
    };
    caretMovesOnly(u"ab|\n=\ncd", false, u"ab\n|=\ncd");
    caretMovesOnly(u"ab\n=|\ncd", false, u"ab\n=\n|cd");
    caretMovesOnly(u"ab\n=\n|cd", true, u"ab\n=|\ncd");
    caretMovesOnly(u"ab\n|=\ncd", true, u"ab|\n=\ncd");
    // On the break's own line the keys take it.
    ExpectBackspace({u"ab\n=|\ncd", u"ab\n|\ncd"});
    ExpectDelete({u"ab\n|=\ncd", u"ab\n|\ncd"});
    // An empty paragraph before a break goes.
    ExpectDelete({u"ab\n|\n=", u"ab\n|="});
    ExpectBackspace({u"=\n|", u"=|"});
}

TEST_F(BackspaceTest, APageBreakGoesFirst)
{
    LoadEditText(*Editor, u"ab\n|cd");
    Data().GetItem(1)->SetPageBreakBefore(true);
    Editor->Format();
    Data().SetSelectionBounds(1, 1, 1, 1);
    Backspace();
    EXPECT_FALSE(Data().GetItem(1)->GetPageBreakBefore());
    EXPECT_EQ(EditText(*Editor), u"ab\n|cd");
    EXPECT_TRUE(Editor->Modified());
    Editor->Undo();
    EXPECT_TRUE(Data().GetItem(1)->GetPageBreakBefore());
    Editor->Redo();
    Backspace();
    EXPECT_EQ(EditText(*Editor), u"ab|cd");

    // At the document's start the control removes it, as its own step.
    LoadEditText(*Editor, u"|ab");
    Data().GetItem(0)->SetPageBreakBefore(true);
    Editor->Format();
    Backspace();
    EXPECT_FALSE(Data().GetItem(0)->GetPageBreakBefore());
    EXPECT_EQ(Editor->UndoAction(), qxutRemovePageBreak);
    Editor->Undo();
    EXPECT_TRUE(Data().GetItem(0)->GetPageBreakBefore());
}

// The last character of a paragraph gives way to an empty item that keeps how the paragraph starts.
TEST_F(BackspaceTest, AnEmptiedParagraphKeepsItsPageBreakAndClearing)
{
    LoadEditText(*Editor, u"ab\nc|");
    auto* item = Data().GetItem(1);
    item->SetPageBreakBefore(true);
    item->SetClearLeft(true);
    item->SetClearRight(true);
    Editor->Format();
    Data().SetSelectionBounds(1, 2, 1, 2);
    Backspace();
    ASSERT_EQ(EditText(*Editor), u"ab\n|");
    const auto* empty = Data().GetItem(1);
    EXPECT_TRUE(empty->GetPageBreakBefore());
    EXPECT_TRUE(empty->GetClearLeft());
    EXPECT_TRUE(empty->GetClearRight());
}

// Lines that only wrap a paragraph are crossed as if they were one: the keys take the character on the
// other side of the wrap, whether the wrap falls inside an item or between two.
TEST_F(BackspaceTest, WrappedLinesAreCrossedAtTheirEdges)
{
    struct Case {
        const char16_t* doc;
        const char16_t* afterBackspace; ///< At the start of the second line.
        const char16_t* afterDelete; ///< At the end of the first line.
    };
    // The wrap takes the space before "bbbb" onto neither line, so both keys take that space.
    const Case cases[] = {
        {u"aaaa bbbb cccc", u"aaaa|bbbb cccc", u"aaaa|bbbb cccc"},
        {u"aaaa ·bbbb cccc", u"aaaa|·bbbb cccc", u"aaaa|·bbbb cccc"},
    };
    Editor->SetBounds(0, 0, 60, 300);
    for (const auto& c : cases) {
        LoadEditText(*Editor, c.doc);
        auto& d = Data();
        const auto items = Describe(d);
        ASSERT_GT(d.DrawItems.Count(), 1);
        int second = 1;
        while (!d.DrawItems[second]->FromNewLine)
            ++second;
        const auto putCaretOnLine = [&](bool end) {
            d.CaretDrawItemNo = end ? second - 1 : second;
            d.OnChangeCaretLine(end ? 10000 : -1);
            d.CaretOffs = end ? d.CharEnds.Count() - 1 : 0;
            d.ChangeCaret(false, false, false, false);
        };
        putCaretOnLine(false);
        Backspace();
        EXPECT_EQ(EditText(*Editor), c.afterBackspace);
        Editor->Undo();
        putCaretOnLine(true);
        Delete();
        EXPECT_EQ(EditText(*Editor), c.afterDelete);
        Editor->Undo();
        EXPECT_EQ(Describe(d), items);
    }
}

// Joined words wider than the view widen the document, and deleting from the widest word narrows it again;
// the partial formatting after each key must equal a full one.
TEST_F(BackspaceTest, TheDocumentWidthFollowsItsWidestWord)
{
    Editor->SetBounds(0, 0, 60, 300);
    ExpectBackspace({u"aaaaaa\n|bbbbbb", u"aaaaaa|bbbbbb"});
    ExpectDelete({u"aaaaaa|\nbbbbbb", u"aaaaaa|bbbbbb"});
    ExpectBackspace({u"aaaaaa#|bbbbbb", u"aaaaaa|bbbbbb"});
    ExpectBackspace({u"aaaaaabbbbbb|", u"aaaaaabbbbb|"});
    ExpectBackspace({u"x\naaaaaabbbbbb|", u"x\naaaaaabbbbb|"});
    ExpectBackspace({u"aaaaaabbbbbb\n|x", u"aaaaaabbbbbb|x"});
    ExpectDelete({u"aaaaaabbbbbb\n|x", u"aaaaaabbbbbb\n|"});
}

// The host hears of every text the keys change, with the text as it was, and may restyle the item.
TEST_F(BackspaceTest, TheHostHearsOfEditedText)
{
    std::vector<TQXUnicodeString> heard;
    Editor->OnItemTextEdit
        = [&](fw::TObject*, const TQXUnicodeString& oldText, TCustomQXData*, int, TQXTag&, int& styleNo) {
              heard.push_back(oldText);
              styleNo = 3;
          };
    ExpectBackspace({u"ab|c", u"<3>a|c"});
    ExpectDelete({u"ab|\ncd", u"<3>ab|cd"});
    EXPECT_EQ(heard, (std::vector<TQXUnicodeString>{u"abc", u"ab"}));
}

// Backspace at an empty line next to hidden items: every item ends in a paragraph whose style it carries. Hidden
// lines of an empty paragraph above take over its start rather than fall to the paragraph before it; what
// follows an empty item on its line joins the paragraph before, hidden as that one may be, in its style.
TEST_F(BackspaceTest, NextToHiddenItemsEveryItemKeepsItsParagraphsStyle)
{
    Style->TextStyles()->Add()->Options = {qxteoHidden};
    const EditCase cases[] = {
        {u"{2}ab\n{3}\r{3}<6>h\n|cd", u"{2}ab\n{3}<6>h\n|cd"},
        {u"{2}ab\n{3}x\r{3}\r{3}<6>h\n|cd", u"{2}ab\n{3}x\r<6>h\n|cd"},
        {u"{2}mn\n<6>op\n{3}·|·qr", u"{2}mn|\n<6>op·qr"},
    };
    for (const auto& c : cases)
        ExpectBackspace(c);
}

// The empty item that stands in for the last of a line is in its paragraph's style, also when the current
// paragraph style is still that of the paragraph below, whose only item went hidden under the caret.
TEST_F(BackspaceTest, AnEmptiedLineKeepsItsParagraphsStyle)
{
    Style->TextStyles()->Add()->Options = {qxteoHidden};
    LoadEditText(*Editor, u"{2}ab\r{2}x\n|");
    Editor->ApplyTextStyle(6);
    ASSERT_EQ(Data().GetCurItemNo(), 1);
    Backspace();
    ASSERT_EQ(Data().GetItemCount(), 3);
    EXPECT_TRUE(Data().GetItemTextW(1).empty());
    EXPECT_EQ(Data().GetItem(1)->ParaNo, 2);
}

// While a table keeps the selection with no cell left in it (its only row deleted), the keys still join the
// paragraphs at the caret; the joined paragraph takes the first one's style all through, which the table would
// otherwise take in its place: when the items merge, when they only share a line, and when an empty first line of
// the later paragraph goes.
TEST_F(BackspaceTest, AJoinKeepsOneStyleWhileATableKeepsAnEmptySelection)
{
    struct Case {
        const char16_t* doc;
        int rights; ///< From the document's start to the caret, which the table hides.
        bool backspace;
        std::vector<int> paraNos; ///< The items' paragraph styles after the key, the table's last.
    };
    const Case cases[] = {
        {u"{2}ab\n{3}cd<3>ef\n|", 3, true, {2, 2, 0}},
        {u"{2}ab\n{3}cd<3>ef\n|", 2, false, {2, 2, 0}},
        {u"{2}ab\n{3}#cd\n|", 3, true, {2, 2, 2, 0}},
        {u"{2}ab\n{3}#cd\n|", 2, false, {2, 2, 2, 0}},
        {u"{2}ab\n{3}\r{3}cd\n|", 2, false, {2, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << ::testing::PrintToString(std::u16string(c.doc)) << c.backspace);
        LoadEditText(*Editor, c.doc);
        auto& table = InsertTableOfTexts(*Editor, {{u"x", u"y"}});
        const int tableNo = table.GetMyItemNo();
        table.Select(0, 0, 0, 0);
        float modifyData = 0;
        Editor->BeginItemModify(tableNo, modifyData);
        table.DeleteSelectedRows();
        Editor->EndItemModify(tableNo, modifyData);
        Editor->Change();
        ASSERT_NE(Data().PartialSelectedItem(), nullptr);
        for (int i = 0; i < c.rights; ++i)
            Driver.Press(fw::vk::Right, {});
        c.backspace ? Backspace() : Delete();
        std::vector<int> paraNos;
        for (int i = 0; i < Data().GetItemCount(); ++i)
            paraNos.push_back(Data().GetItem(i)->ParaNo);
        EXPECT_EQ(paraNos, c.paraNos);
    }
}

class BackspaceListTest : public BackspaceTest {
protected:
    BackspaceListTest()
    {
        TQXListInfo* numbered = Style->ListStyles()->Add();
        numbered->Levels()->Add()->ListType = qxlstDecimal;
    }

    /// Puts the caret's paragraph, and those selected, into the numbered list.
    void Number()
    {
        Data().ApplyListStyle(0, 0, 1, false, false, qxplopChange);
        Editor->Format();
    }

    int Markers()
    {
        int count = 0;
        for (int i = 0; i < Data().GetItemCount(); ++i)
            count += Data().GetItem(i)->StyleNo == qxikListMarker;
        return count;
    }
};

TEST_F(BackspaceListTest, BackspaceTakesTheMarkerFirstThenJoins)
{
    LoadEditText(*Editor, u"{2}ab\n{3}cd");
    auto& d = Data();
    d.SetSelectionBounds(1, 1, 1, 1);
    Number();
    ASSERT_EQ(Markers(), 1);
    d.SetSelectionBounds(2, 1, 2, 1);
    const auto numbered = Describe(d);
    Backspace();
    EXPECT_EQ(Markers(), 0);
    EXPECT_EQ(EditText(*Editor), u"{2}ab\n{3}|cd");
    Backspace();
    EXPECT_EQ(EditText(*Editor), u"{2}ab|cd");
    for (int i = 0; i < d.GetItemCount(); ++i)
        EXPECT_EQ(d.GetItem(i)->ParaNo, 2);
    Editor->Undo();
    Editor->Undo();
    EXPECT_EQ(Describe(d), numbered);
}

TEST_F(BackspaceListTest, DeleteJoinsAListItemWithoutItsMarker)
{
    LoadEditText(*Editor, u"ab\ncd");
    auto& d = Data();
    d.SetSelectionBounds(1, 1, 1, 1);
    Number();
    d.SetSelectionBounds(0, 3, 0, 3);
    Delete();
    EXPECT_EQ(Markers(), 0);
    EXPECT_EQ(EditText(*Editor), u"ab|cd");
    Editor->Undo();
    EXPECT_EQ(Markers(), 1);

    // An empty list item goes with its marker.
    LoadEditText(*Editor, u"ab\n\ncd");
    d.SetSelectionBounds(1, 1, 1, 1);
    Number();
    ASSERT_EQ(Markers(), 1);
    d.SetSelectionBounds(2, 1, 2, 1);
    Delete();
    EXPECT_EQ(Markers(), 0);
    EXPECT_EQ(EditText(*Editor), u"ab\n|cd");
}

// An empty list item that goes with its marker takes its paragraph out of the list: the paragraph's later
// lines stand at its own indent rather than at the list's.
TEST_F(BackspaceListTest, TheLaterLinesOfAParagraphThatLeavesItsListTakeItsIndent)
{
    Style->ParaStyles()->Add()->LeftIndent = 40;
    auto& d = Data();
    for (const bool backspace : {false, true}) {
        SCOPED_TRACE(backspace ? "backspace" : "delete");
        LoadEditText(*Editor, u"ab\n{4}\r\rz");
        d.SetSelectionBounds(1, 1, 1, 1);
        Number();
        d.SetSelectionBounds(2, 1, 2, 1);
        backspace ? Backspace() : Delete();
        EXPECT_EQ(Markers(), 0);
        EXPECT_EQ(EditText(*Editor), backspace ? u"ab\n{4}|\r\rz" : u"ab\n{4}|\rz");
        ExpectLayoutAsFull(*Editor, "after the key");
        Editor->Undo();
        EXPECT_EQ(Markers(), 1);
        ExpectLayoutAsFull(*Editor, "after undo");
    }
}

// Backspace at the paragraph after an empty list item: the paragraph takes the empty item's place on the
// marker's line and so joins the list.
TEST_F(BackspaceListTest, TheParagraphAfterAnEmptyListItemMovesOntoItsMarkersLine)
{
    LoadEditText(*Editor, u"ab\n\n{3}cd");
    auto& d = Data();
    d.SetSelectionBounds(1, 1, 1, 1);
    Number();
    ASSERT_EQ(d.GetItem(1)->StyleNo, qxikListMarker);
    const auto before = Describe(d);
    d.SetSelectionBounds(3, 1, 3, 1);
    Backspace();
    ASSERT_EQ(d.GetItemCount(), 3);
    EXPECT_EQ(d.GetItem(1)->StyleNo, qxikListMarker);
    EXPECT_EQ(d.GetItemTextW(2), u"cd");
    EXPECT_TRUE(d.GetItem(2)->GetSameAsPrev());
    EXPECT_EQ(d.GetItem(2)->ParaNo, d.GetItem(1)->ParaNo);
    EXPECT_EQ(d.GetCurItemNo(), 2);
    EXPECT_EQ(d.GetOffsetInCurItem(), 1);
    Editor->Undo();
    EXPECT_EQ(Describe(d), before);
}

// An empty list item above a hidden list paragraph: Backspace at the paragraph below joins it to the hidden
// one, the paragraph just above, and the empty item keeps its marker company.
TEST_F(BackspaceListTest, AHiddenParagraphBetweenKeepsTheEmptyListItem)
{
    Style->TextStyles()->Add()->Options = {qxteoHidden};
    LoadEditText(*Editor, u"x\n<2>\n<6>\u00e9\n#<2>z");
    auto& d = Data();
    d.SetSelectionBounds(1, 0, 3, 0);
    Number();
    d.SetSelectionBounds(6, 0, 6, 0);
    Editor->RemoveLists(false);
    ASSERT_EQ(Markers(), 2);
    ASSERT_EQ(EditText(*Editor), u"x\n#<2>\n#<6>\u00e9\n|#<2>z");
    const auto before = Describe(d);
    Backspace();
    EXPECT_EQ(Markers(), 2);
    EXPECT_EQ(EditText(*Editor), u"x\n#<2>\n#<6>\u00e9|#<2>z");
    EXPECT_EQ(d.GetItemTextW(2), u"");
    EXPECT_FALSE(d.IsFromNewLine(2));
    Editor->Undo();
    EXPECT_EQ(Describe(d), before);
}

} // namespace
} // namespace folian::testing
