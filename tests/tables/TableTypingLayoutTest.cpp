// Typing in a cell lays out again only the edited row when the columns keep their widths: after every key
// the table's whole geometry (its lists, every cell's rectangle and lines, the editor's bounds and the
// document's lines) equals what a full layout makes of it, and the narrow pass is taken where it may be and
// not where the columns change.

#include "TableFixture.h"
#include "editor/EditorFixture.h"

#include "style/fmxQXStyle.ListStyles.h"
#include "support/MessagePump.h"
#include "tables/fmxQXTableInplaceEdit.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace folian {
namespace {

/// A table that notes what each layout pass changed, as `AfterFormatting` sees it.
class WatchedTable : public TQXTableItemInfo {
    FW_CLASS(WatchedTable, TQXTableItemInfo)

public:
    using TQXTableItemInfo::TQXTableItemInfo;
    void AfterFormatting(TQXTableItemFormattingInfo& fmt) override
    {
        Changes.push_back(LayoutChange());
        TQXTableItemInfo::AfterFormatting(fmt);
    }
    std::vector<TQXLayoutChange> Changes;
};

/// One paragraph of style `paraNo` a line of `text`.
void SetLines(TQXTableCellData& cell, const std::u16string& text, int paraNo)
{
    cell.Clear();
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(u'\n', start);
        cell.AddNL(text.substr(start, end - start), 0, paraNo);
        if (end == std::u16string::npos)
            break;
        start = end + 1;
    }
}

void Merge(TQXTableItemInfo& table, int row, int col, int colSpan, int rowSpan)
{
    TQXTableGridAccess::Grid(table).MergeCells(row, col, colSpan, rowSpan, true, false);
}

void DescribeLines(std::ostringstream& s, TCustomQXFormattedData& data)
{
    for (int i = 0; i < data.DrawItems.Count(); ++i) {
        const auto* d = data.DrawItems[i];
        s << "  " << d->ItemNo << ':' << d->Offs << '+' << d->TextLength << " @" << d->Left << ',' << d->Top << ' '
          << d->Width << 'x' << d->Height << '\n';
    }
}

/// Everything that a layout decides about the table and the document around it; with `edited`, neither the
/// cell editor's bounds nor that cell's lines, which the editor's document places by its own origin.
std::string Geometry(TFolianEdit& editor, TQXTableItemInfo& table, const TQXTableCellData* edited = nullptr)
{
    std::ostringstream s;
    const TQXTableItemFormattingInfo& f = *table.GetFormattingInfo();
    auto list = [&](const char* name, const TQXFMXCoordList& l) {
        s << name;
        for (int i = 0; i < l.Count(); ++i)
            s << ' ' << l[i];
        s << '\n';
    };
    s << "table " << f.FWidth << 'x' << f.FHeight << '\n';
    list("col widths", f.ColWidths);
    list("col starts", f.ColStarts);
    list("row heights", f.RowHeights);
    list("row starts", f.RowStarts);
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetColCount(); ++c)
            if (TQXTableCellData* cell = table.GetCells(r, c)) {
                s << "cell " << r << ',' << c << " @" << cell->FLeft << ',' << cell->FTop << ' ' << cell->FWidth << 'x'
                  << cell->FHeight << '\n';
                if (auto* live = dynamic_cast<TCustomQXFormattedData*>(cell->GetQXData()); live && cell != edited)
                    DescribeLines(s, *live);
            }
    if (TCustomFolianEdit* cellEditor = table.InplaceEditor(); cellEditor && !edited)
        s << "editor @" << cellEditor->Position().X << ',' << cellEditor->Position().Y << ' ' << cellEditor->Width()
          << 'x' << cellEditor->Height() << '\n';
    s << "document\n";
    DescribeLines(s, *editor.EditData());
    return s.str();
}

struct TypingCase {
    const char* Name;
    std::vector<std::vector<std::u16string>> Cells;
    int Row = 0;
    int Col = 0;
    std::u16string Typed;
    /// Before the table goes into the document.
    std::function<void(TQXTableItemInfo&)> Prepare;
    /// Whether some key of the run is laid out narrowly, and whether some key needs the whole table.
    bool SomeNarrow = true;
    bool SomeWhole = false;
    /// The edited cell's paragraphs do not wrap, so that the words typed set its column's minimum width.
    bool NoWrap = false;
    /// The table after each key is also held against a full layout with the cell editor closed.
    bool AgainstClosed = false;
};

const std::u16string Words = u"ab cd ef gh ij kl mn op qr st";

const TypingCase TypingCases[] = {
    {.Name = "short words in a wide table",
        .Cells = {{u"a", u"b", u"c"}, {u"d", u"e", u"f"}, {u"g", u"h", u"i"}},
        .Row = 1,
        .Col = 1,
        .Typed = u"xy z"},
    {.Name = "lines that wrap move the rows below",
        .Cells = {{u"a", u"b", u"c"}, {u"d", u"e", u"f"}, {u"g", u"h", u"i"}},
        .Row = 0,
        .Col = 0,
        .Typed = Words + u" " + Words},
    {.Name = "percentage columns",
        .Cells = {{u"a", u"b", u"c"}, {u"d", u"e", u"f"}},
        .Row = 0,
        .Col = 1,
        .Typed = Words + u" " + Words,
        .Prepare =
            [](TQXTableItemInfo& t) {
                t.SetBestWidth(-90);
                t.GetCells(0, 0)->FBestWidth = -30;
                t.GetCells(0, 1)->FBestWidth = -10;
            }},
    {.Name = "a cell spanning rows beside the edited one",
        .Cells = {{u"tall\ntall\ntall\ntall\ntall\ntall", u"b"}, {u"", u"d"}, {u"e", u"f"}},
        .Row = 1,
        .Col = 1,
        .Typed = Words,
        .Prepare = [](TQXTableItemInfo& t) { Merge(t, 0, 0, 1, 2); }},
    {.Name = "the edited cell spans rows",
        .Cells = {{u"a", u"b"}, {u"", u"d"}, {u"e", u"f"}},
        .Row = 0,
        .Col = 0,
        .Typed = Words,
        .Prepare = [](TQXTableItemInfo& t) { Merge(t, 0, 0, 1, 2); },
        .SomeNarrow = false,
        .SomeWhole = true},
    {.Name = "a cell spanning columns",
        .Cells = {{u"a wide cell over two", u""}, {u"c", u"d"}},
        .Row = 1,
        .Col = 1,
        .Typed = Words,
        .Prepare = [](TQXTableItemInfo& t) { Merge(t, 0, 0, 2, 1); }},
    {.Name = "a word longer than its column breaks as with the editor closed",
        .Cells = {{u"a", Words + u" " + Words + u" " + Words}, {u"c", u"d"}},
        .Row = 0,
        .Col = 0,
        .Typed = u"Incomprehensibilitiesinterdisciplinarily",
        .AgainstClosed = true},
    {.Name = "a line that does not wrap widens its column at once",
        .Cells = {{u"a", Words + u" " + Words + u" " + Words}, {u"c", u"d"}},
        .Row = 0,
        .Col = 0,
        .Typed = Words + u" " + Words,
        .SomeNarrow = false,
        .SomeWhole = true,
        .NoWrap = true,
        .AgainstClosed = true},
};

class TableTypingLayoutTest : public testing::EditorTest {
protected:
    TableTypingLayoutTest() { Editor->SetBounds(0, 0, 400, 300); }

    WatchedTable& Insert(const TypingCase& c)
    {
        Load({u"before"});
        int paraNo = 0;
        if (c.NoWrap) {
            Style->ParaStyles()->Add()->Options = {qxpaoNoWrap};
            paraNo = Style->ParaStyles()->Count() - 1;
        }
        const int rows = static_cast<int>(c.Cells.size());
        const int cols = static_cast<int>(c.Cells.front().size());
        auto table = fw::Make<WatchedTable>(rows, cols, &Data());
        for (int r = 0; r < rows; ++r)
            for (int col = 0; col < cols; ++col)
                SetLines(*table->GetCells(r, col), c.Cells[std::size_t(r)][std::size_t(col)],
                    r == c.Row && col == c.Col ? paraNo : 0);
        if (c.Prepare)
            c.Prepare(*table);
        WatchedTable* raw = table.get();
        Editor->AddItem({}, std::move(table));
        Editor->AddNL(u"after", 0, 0);
        Editor->Format();
        Editor->SetFocus();
        return *raw;
    }

    /// Types `text` key by key, holding the table after each key against a full layout of it.
    void TypeAndCompare(WatchedTable& table, std::u16string_view text, bool& someNarrow, bool& someWhole)
    {
        for (char16_t ch : text) {
            SCOPED_TRACE(::testing::Message() << "after typing up to '" << static_cast<char>(ch) << "'");
            table.Changes.clear();
            Driver.Type(std::u16string(1, ch));
            ASSERT_NE(table.InplaceEditor(), nullptr);
            for (const auto& change : table.Changes)
                (change.Whole ? someWhole : someNarrow) = true;
            const std::string partial = Geometry(*Editor, table);
            table.Changed();
            Editor->Reformat();
            ASSERT_EQ(partial, Geometry(*Editor, table));
        }
    }

    /// After each key of `text`, the table as the open editor left it equals a full layout with the editor
    /// closed; the editor opens again at the end of the cell for the next key.
    void TypeAndCompareClosed(WatchedTable& table, int row, int col, std::u16string_view text)
    {
        for (char16_t ch : text) {
            SCOPED_TRACE(::testing::Message() << "closed, after typing up to '" << static_cast<char>(ch) << "'");
            Driver.Type(std::u16string(1, ch));
            const TQXTableCellData* cell = table.GetCells(row, col);
            const std::string partial = Geometry(*Editor, table, cell);
            table.DestroyInplace(true);
            table.Changed();
            Editor->Reformat();
            ASSERT_EQ(partial, Geometry(*Editor, table, cell));
            table.EditCell(row, col);
            ASSERT_NE(table.InplaceEditor(), nullptr);
            Driver.Press(fw::vk::End, {fw::ssCtrl});
        }
    }
};

TEST_F(TableTypingLayoutTest, EveryKeyLaysTheTableOutAsAFullLayout)
{
    for (const TypingCase& c : TypingCases) {
        SCOPED_TRACE(c.Name);
        WatchedTable& table = Insert(c);
        table.EditCell(c.Row, c.Col);
        ASSERT_NE(table.InplaceEditor(), nullptr);
        bool someNarrow = false;
        bool someWhole = false;
        TypeAndCompare(table, c.Typed, someNarrow, someWhole);
        EXPECT_EQ(someNarrow, c.SomeNarrow);
        EXPECT_EQ(someWhole, c.SomeWhole);
        table.DestroyInplace(true);
        Editor->Clear();
        if (c.AgainstClosed) {
            WatchedTable& again = Insert(c);
            again.EditCell(c.Row, c.Col);
            Driver.Press(fw::vk::End, {fw::ssCtrl});
            TypeAndCompareClosed(again, c.Row, c.Col, c.Typed);
            again.DestroyInplace(true);
            Editor->Clear();
        }
    }
}

// The first key after the cell editor opens on a table formatted without one already keeps the other cells.
TEST_F(TableTypingLayoutTest, TheFirstKeyKeepsTheCellsFormattedAtLoad)
{
    WatchedTable& table = Insert(TypingCases[0]);
    table.EditCell(2, 2);
    table.Changes.clear();
    Driver.Type(u"x");
    ASSERT_FALSE(table.Changes.empty());
    EXPECT_FALSE(table.Changes.back().Whole);
    EXPECT_FALSE(table.Changes.back().SizesChanged);
    EXPECT_EQ(table.Changes.back().FirstRow, 2);
    EXPECT_EQ(table.Changes.back().LastRow, 2);
}

// A change of the table's properties while the cell editor is open lays the table out whole at the next key.
TEST_F(TableTypingLayoutTest, APropertyChangeWhileEditingLaysOutWhole)
{
    WatchedTable& table = Insert(TypingCases[0]);
    table.EditCell(1, 1);
    Driver.Type(u"x");
    table.SetCellHPadding(6);
    Editor->Reformat();
    table.Changes.clear();
    bool someNarrow = false;
    bool someWhole = false;
    TypeAndCompare(table, u"yz", someNarrow, someWhole);
    EXPECT_TRUE(someNarrow);
}

// Typing in a table nested in a cell lays out both tables as a full layout does.
TEST_F(TableTypingLayoutTest, TypingInANestedTableLaysOutBothAsAFullLayout)
{
    const TypingCase outer{.Cells = {{u"", u"b"}, {u"c", u"d"}}};
    WatchedTable& table = Insert(outer);
    auto inner = fw::Make<TQXTableItemInfo>(2, 2, table.GetCells(0, 0));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            SetLines(*inner->GetCells(r, c), u"in", 0);
    TQXTableItemInfo* nested = inner.get();
    table.GetCells(0, 0)->AddItem({}, std::move(inner));
    table.Changed();
    Editor->Format();
    nested->EditCell(1, 1);
    ASSERT_NE(nested->InplaceEditor(), nullptr);
    for (char16_t ch : Words) {
        SCOPED_TRACE(::testing::Message() << "after typing up to '" << static_cast<char>(ch) << "'");
        Driver.Type(std::u16string(1, ch));
        ASSERT_NE(nested->InplaceEditor(), nullptr);
        const std::string partial = Geometry(*Editor, table) + Geometry(*Editor, *nested);
        nested->Changed();
        table.Changed();
        Editor->Reformat();
        ASSERT_EQ(partial, Geometry(*Editor, table) + Geometry(*Editor, *nested));
    }
}

// A change in a cell that leaves its editor's size as it was may still change the cell's minimum width, which
// the columns follow: list markers taken away by undo, in a cell of the table or of a table nested in it, lay
// out both tables as a full layout does.
TEST_F(TableTypingLayoutTest, UndoingAListInACellMovesTheColumnsAsAFullLayout)
{
    Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstBullet;
    Style->ListStyles()->Items(0)->Levels()->Items(0)->LeftIndent = 30;
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "nested" : "in the table");
        const TypingCase outer{.Cells = {{u"c\nz\n", u"b"}, {u"c", u"d"}}};
        WatchedTable& table = Insert(outer);
        TQXTableItemInfo* edited = &table;
        if (nested) {
            auto inner = fw::Make<TQXTableItemInfo>(1, 2, table.GetCells(0, 0));
            SetLines(*inner->GetCells(0, 0), u"c\nz\n", 0);
            SetLines(*inner->GetCells(0, 1), u"in", 0);
            edited = inner.get();
            table.GetCells(0, 0)->Clear();
            table.GetCells(0, 0)->AddItem({}, std::move(inner));
            table.Changed();
            Editor->Format();
        }
        const auto geometry = [&] { return Geometry(*Editor, table) + Geometry(*Editor, *edited); };
        const auto expectAsFull = [&](const char* when) {
            SCOPED_TRACE(when);
            const std::string partial = geometry();
            edited->Changed();
            table.Changed();
            Editor->Reformat();
            EXPECT_EQ(partial, geometry());
        };
        edited->EditCell(0, 0);
        ASSERT_NE(edited->InplaceEditor(), nullptr);
        edited->InplaceEditor()->SelectAll();
        edited->InplaceEditor()->ApplyListStyle(0, 0, 1, false, false);
        expectAsFull("with the list");
        Editor->DestroyInplace();
        Editor->Undo();
        testing::PumpUntilIdle(Host);
        expectAsFull("after undo");
        Editor->DestroyInplace();
        Editor->Clear();
    }
}

} // namespace
} // namespace folian
