// The word enumerator over an editor: where a walk starts, the order of words through table cells, changes
// written back as undoable typing, and a walk that outlives what the user changes under it.

#include "editor/EditorFixture.h"
#include "editor/fmxQXEditQXData.h"
#include "framework/core/fwThread.h"
#include "spelling/fmxQXThread.h"
#include "spelling/fmxQXWordEnum.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "tables/fmxQXTable.h"
#include "tables/fmxQXTableInplaceEdit.h"

#include <functional>
#include <string>
#include <vector>

namespace folian::testing {
namespace {

using Words = std::vector<std::string>;

// Each UTF-16 unit is cut to a char, so the texts and words of these tests stay in ASCII.
std::string Narrow(const TQXUnicodeString& s)
{
    return {s.begin(), s.end()};
}

/// Records every word; `OnWord` may change it or stop the walk.
class Recorder : public TQXWordEnumerator {
public:
    // Run does not empty this, so a test that compares a second walk clears it first.
    Words Seen;
    std::function<bool(Recorder&)> OnWord;

    // Writes nothing to the document itself: the new word and its flag stay in the base's fields,
    // where the walk finds them after ProcessWord returns.
    void ReplaceWord(const TQXUnicodeString& word)
    {
        FWord = word;
        FWordChanged = true;
    }
    void ReplaceText(const TQXUnicodeString& text)
    {
        FText = text;
        FTextChanged = true;
    }
    const TQXUnicodeString& Word() const { return FWord; }
    const TQXUnicodeString& Text() const { return FText; }
    int StartOffs() const { return FStartOffs; }
    TCustomQXFormattedData* QXData() const { return FQXData; }
    void SetCounterMax(int value) { FCounterMax = value; }
    void Adjust(int& itemNo, int& offs, TCustomQXFormattedData* data) { AdjustToWord(itemNo, offs, data); }

protected:
    // The word is noted before OnWord runs, so the word that stops the walk is still in Seen, and
    // a replaced word stands there in its old spelling.
    bool ProcessWord() override
    {
        Seen.push_back(Narrow(FWord));
        return OnWord ? OnWord(*this) : true;
    }
};

class WordEnumerator : public EditorTest {
protected:
    WordEnumerator()
    {
        Editor->SetBounds(0, 0, 400, 300);
        Editor->SetStyle(Style.get());
        auto* texts = Style->TextStyles();
        // Styles 1 and 2 are set below, so the sheet needs at least three. Style 1 becomes symbol
        // text and style 2 hidden text; style 0 is left as it is.
        while (texts->Count() < 3)
            texts->Add();
        texts->Items(1)->Charset = 2;
        texts->Items(2)->Options = {qxteoHidden};
    }

    /// "before", a table of one row whose cells hold `cells`, "after".
    TQXTableItemInfo& WithTable(std::initializer_list<const char16_t*> cells)
    {
        Load({u"before"});
        auto table = fw::Make<TQXTableItemInfo>(1, static_cast<int>(cells.size()), &Data());
        int col = 0;
        for (const char16_t* text : cells) {
            TQXTableCellData* cell = table->GetCells(0, col++);
            // Emptied first, so that the text becomes item 0 of the cell.
            cell->Clear();
            cell->AddNL(text, 0, 0);
        }
        // Taken before the move, which leaves the owning pointer null.
        auto* raw = table.get();
        Editor->AddItem({}, std::move(table));
        Editor->AddNL(u"after", 0, 0);
        Editor->Format();
        return *raw;
    }

    // Null when the control that edits the cell is not a TQXTableInplaceEdit, so callers assert on
    // the result.
    static TQXEditQXData* OpenCell(TQXTableItemInfo& table, int col)
    {
        table.EditCell(0, col);
        int row = -1;
        int c = -1;
        auto* editor = dynamic_cast<TQXTableInplaceEdit*>(table.GetEditedCell(row, c));
        return editor ? editor->EditData() : nullptr;
    }

    // Puts a bar in front of each item that starts a new line, except the first. Items that go on
    // in the same line are joined without a mark, so a split can be told from a plain run of
    // items.
    std::string Text() const
    {
        std::string s;
        for (int i = 0; i < Data().GetItemCount(); ++i)
            s += (i > 0 && Data().IsFromNewLine(i) ? "|" : "") + Narrow(Data().GetItemTextW(i));
        return s;
    }

    Recorder Walk;
};

TEST_F(WordEnumerator, StartsAtTheWordUnderTheCaretAndWrapsFromTheVeryEnd)
{
    struct Case {
        int ItemNo;
        int Offs;
        TQXEnumScope Scope;
        Words Expected;
    };
    // Offsets are caret positions counted from 1. In "one two don't" the word "two" takes 5 to 7,
    // so 6 stands inside it and the word is still given whole. Only the end of the last item wraps
    // to the start.
    const Case cases[] = {
        {0, 1, qxesFromStart, {"one", "two", "don't", "three"}},
        {0, 6, qxesFromCursor, {"two", "don't", "three"}}, // in the middle of "two"
        {0, 4, qxesFromCursor, {"two", "don't", "three"}}, // right after "one"
        {0, 14, qxesFromCursor, {"three"}}, // at the end of an item that is not the last
        {1, 6, qxesFromCursor, {"one", "two", "don't", "three"}}, // at the very end
    };
    Load({u"one two don't", u"three"});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ItemNo) + ":" + std::to_string(c.Offs));
        Editor->SetSelectionBounds(c.ItemNo, c.Offs, c.ItemNo, c.Offs);
        Walk.Seen.clear();
        Walk.Run(Editor, c.Scope);
        EXPECT_EQ(Walk.Seen, c.Expected);
    }

    // A document without items has nothing to walk.
    Editor->Clear();
    Walk.Seen.clear();
    Walk.Run(Editor, qxesFromStart);
    Walk.Run(Editor, qxesFromCursor);
    EXPECT_TRUE(Walk.Seen.empty());
}

TEST_F(WordEnumerator, CutsWordsAtDelimitersAmpersandsAndOuterApostrophes)
{
    Load({u"'tis salt&pepper, dogs' (x)"});
    Walk.Run(Editor, qxesFromStart);
    EXPECT_EQ(Walk.Seen, (Words{"tis", "salt", "pepper", "dogs", "x"}));

    int itemNo = 0;
    // Counted from 1, the ampersand is at 10 and "pepper" takes 11 to 16, so 13 has to move back
    // to 10.
    int offs = 13; // inside "pepper"
    Walk.Adjust(itemNo, offs, &Data());
    EXPECT_EQ(offs, 10) << "on the ampersand in front of the word";
}

TEST_F(WordEnumerator, SkipsSymbolFontsAndHiddenTextUnlessShown)
{
    Load({});
    Editor->AddNL(u"sym", 1, 0);
    Editor->Add(u" hid", 2);
    Editor->Add(u" vis", 0);
    Editor->Format();
    Walk.Run(Editor, qxesFromStart);
    EXPECT_EQ(Walk.Seen, (Words{"vis"}));

    // Style 1 stays out even now: the option brings back hidden text, not symbol text.
    Editor->SetOptions(Editor->Options() + qxoShowHiddenText);
    Walk.Seen.clear();
    Walk.Run(Editor, qxesFromStart);
    EXPECT_EQ(Walk.Seen, (Words{"hid", "vis"}));
}

TEST_F(WordEnumerator, GoesFromACellThroughTheRestOfTheTableAndTheDocument)
{
    TQXTableItemInfo& table = WithTable({u"left cell", u"right cell"});
    Walk.Run(Editor, qxesFromStart);
    EXPECT_EQ(Walk.Seen, (Words{"before", "left", "cell", "right", "cell", "after"}));

    struct Case {
        int Offs;
        Words Expected;
    };
    // Offset 8 is inside "cell", which is taken whole. Offset 10 is behind the cell's nine
    // characters; as this is not the end of the root document, the walk goes to the next cell and
    // does not wrap.
    const Case cases[] = {
        {8, {"cell", "right", "cell", "after"}}, {10, {"right", "cell", "after"}}, // at the end of the cell's last item
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Offs);
        TQXEditQXData* cell = OpenCell(table, 0);
        ASSERT_NE(cell, nullptr);
        // The caret is set in the cell's own document, while the walk starts on the root editor,
        // which has to find the open cell.
        cell->SetSelectionBounds(0, c.Offs, 0, c.Offs);
        Walk.Seen.clear();
        Walk.Run(Editor, qxesFromCursor);
        EXPECT_EQ(Walk.Seen, c.Expected);
    }

    // Walking one document goes no further than its end.
    Walk.Seen.clear();
    // Offset 6 is where "cell" begins in "left cell"; "right" is in another cell's document and
    // stays out.
    Walk.RunQXData(Editor, table.GetCells(0, 0), 0, 6);
    EXPECT_EQ(Walk.Seen, (Words{"cell"}));
}

TEST_F(WordEnumerator, ChangesAreUndoableTypingAndTheWalkGoesOnBehindThem)
{
    struct Case {
        const char16_t* Before;
        const char* Word;
        const char16_t* By;
        bool WholeText;
        Words Seen;
        std::string After;
    };
    // Seen shows where the walk goes on. A replaced word is not read again: after "ab" becomes
    // "abcd" the next word is "cd". A replaced text is read on from the old word's place, so
    // "good" follows "bad".
    const Case cases[] = {
        {u"ab cd ab", "ab", u"abcd", false, {"ab", "cd", "ab"}, "abcd cd abcd"},
        {u"abc d abc", "abc", u"a", false, {"abc", "d", "abc"}, "a d a"},
        {u"x bad y", "bad", u"", false, {"x", "bad", "y"}, "x  y"},
        {u"one bad two", "bad", u"x\ny", false, {"one", "bad", "two"}, "one x|y two"},
        {u"x bad y", "bad", u"x good y", true, {"x", "bad", "good", "y"}, "x good y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Word);
        Editor->Clear();
        Editor->ClearUndo();
        Load({c.Before});
        Walk.Seen.clear();
        Walk.OnWord = [&](Recorder& r) {
            if (Narrow(r.Word()) == c.Word) {
                if (c.WholeText)
                    r.ReplaceText(c.By);
                else
                    r.ReplaceWord(c.By);
            }
            return true;
        };
        Walk.Run(Editor, qxesFromStart);
        EXPECT_EQ(Walk.Seen, c.Seen);
        EXPECT_EQ(Text(), c.After);
        const std::string before = Narrow(c.Before);
        std::size_t changes = 0;
        // Finds the word inside longer words too, so a case must not hold it there. Each replaced
        // word is one undo step, two for "ab cd ab"; a replaced text is one step as a whole.
        for (std::size_t at = before.find(c.Word); at != std::string::npos; at = before.find(c.Word, at + 1))
            ++changes;
        for (std::size_t i = 0; i < (c.WholeText ? 1 : changes); ++i)
            Editor->Undo();
        EXPECT_EQ(Text(), before);
    }
}

TEST_F(WordEnumerator, ACorrectionInACellIsWrittenThroughTheCellEditor)
{
    TQXTableItemInfo& table = WithTable({u"left tabel", u"right"});
    Walk.OnWord = [](Recorder& r) {
        if (r.Word() == u"tabel") {
            r.SelectCurrentWord();
            r.ReplaceWord(u"table");
        }
        return true;
    };
    Walk.Run(Editor, qxesFromStart);
    EXPECT_EQ(Walk.Seen, (Words{"before", "left", "tabel", "right", "after"}));
    EXPECT_EQ(Narrow(table.GetCells(0, 0)->GetQXData()->GetItemTextW(0)), "left table");
}

TEST_F(WordEnumerator, StopsAtOnceAndKeepsTheFormOpenWhileItRuns)
{
    Load({u"one two three"});
    int hostQueries = 0;
    // Counts how often the host is asked. The walk has to keep this handler from being called, and
    // to put it back at its end.
    Form->OnCloseQuery = [&](fw::TObject*, bool&) { ++hostQueries; };
    Walk.OnWord = [&](Recorder& r) {
        EXPECT_TRUE(r.Working());
        Form->Close();
        return r.Word() != u"two";
    };
    Walk.Run(Editor, qxesFromStart);
    EXPECT_EQ(Walk.Seen, (Words{"one", "two"}));
    EXPECT_TRUE(Form->Showing()) << "closing is refused during the walk";
    EXPECT_EQ(hostQueries, 0);
    EXPECT_FALSE(Walk.Working());

    Form->Close();
    EXPECT_EQ(hostQueries, 1) << "the host's handler is back";
}

TEST_F(WordEnumerator, EndsWhereTheUserFreedTheDocumentUnderTheWalk)
{
    TQXTableItemInfo& table = WithTable({u"left cell", u"right"});
    Walk.OnWord = [&](Recorder& r) {
        if (r.Word() == u"left") {
            // As if the user deleted the table while the dialog was up.
            r.SelectCurrentWord();
            // The caret leaves the table before the table, item 1, is deleted, so the selection
            // does not point into it.
            Data().SetSelectionBounds(0, 1, 0, 1);
            Data().DeleteItems(1, 1);
            Editor->Format();
        }
        return true;
    };
    (void)table;
    Walk.Run(Editor, qxesFromStart);
    // The document being walked is gone, so not even "after" in the root is visited.
    EXPECT_EQ(Walk.Seen, (Words{"before", "left"}));
    EXPECT_EQ(Data().GetItemCount(), 2);
}

TEST_F(WordEnumerator, LetsTheHostServeItsMessagesEveryFewWords)
{
    Load({u"a b c d e f g"});
    Walk.SetCounterMax(3);
    int served = 0;
    Walk.OnWord = [&](Recorder& r) {
        // Queued at the first word, the call runs once the walk lets queued calls through, and
        // notes how many words were seen by then. A 0 would mean that it had not run, a 7 that it
        // ran only behind the last word.
        if (r.Word() == u"a")
            fw::TThread::Queue([&] { served = static_cast<int>(Walk.Seen.size()); });
        return true;
    };
    Walk.Run(Editor, qxesFromStart);
    EXPECT_EQ(served, 3) << "after the third word";
}

} // namespace
} // namespace folian::testing
