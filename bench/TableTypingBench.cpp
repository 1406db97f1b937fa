// Typing in a cell of a table of 2,000 rows of 3 cells in an editor on the headless host, at a width of 600
// pixels. A key press formats its cell and what follows the table, not every cell: prints the times of the
// characters typed in a cell of the middle row, whose line breaks anew with every word (the first key, which
// opens the cell's typing, apart from the median, the 99th percentile and the slowest of the others), and,
// for comparison, in a paragraph of the same document.

#include "editor/fmxFolianEdit.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.h"
#include "tables/fmxQXTableInplaceEdit.h"

#include "BenchDocument.h"
#include "BenchTiming.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

using namespace folian;

namespace {

constexpr int RowCount = 2000;
constexpr int ColCount = 3;
constexpr int Keys = 200;

/// The times of one character typed `keys` times into `editor`.
bench::KeyFigures PerKey(TCustomFolianEdit& editor, int keys = Keys)
{
    std::vector<double> times;
    for (int i = 0; i < keys; ++i) {
        std::uint16_t key = 0;
        fw::WideChar ch = i % 6 == 5 ? u' ' : u'a' + static_cast<char16_t>(i % 26);
        times.push_back(bench::Milliseconds([&] { editor.KeyDown(key, ch, {}); }));
    }
    return bench::FiguresOf(std::move(times));
}

} // namespace

int main()
{
    fw::THeadlessHost host;
    auto form = fw::Make<fw::TForm>();
    form->SetBounds(0, 0, 700, 500);
    auto style = fw::Make<TQXStyle>(nullptr);
    TFolianEdit* editor = form->AddChild(fw::Make<TFolianEdit>());
    editor->SetBounds(0, 0, 600, 400);
    editor->SetStyle(style.get());
    form->Show();
    editor->AddNL(u"Before the table", 0, 0);
    auto table = fw::Make<TQXTableItemInfo>(RowCount, ColCount, editor->QXData());
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c) {
            TQXTableCellData& cell = *table->GetCells(r, c);
            cell.Clear();
            cell.AddNL(u"cell text of some length", 0, 0);
        }
    TQXTableItemInfo* raw = table.get();
    editor->AddItem({}, std::move(table));
    editor->AddNL(u"After the table", 0, 0);
    const double format = bench::Milliseconds([&] { editor->Format(); });
    editor->SetFocus();

    raw->EditCell(RowCount / 2, 1);
    int row = -1;
    int col = -1;
    TCustomFolianEdit* cellEditor = raw->GetEditedCell(row, col);
    if (!cellEditor) {
        std::printf("no cell editor\n");
        return 1;
    }
    const bench::KeyFigures inCell = PerKey(*cellEditor);
    raw->DestroyInplace(true);

    TQXEditQXData& data = *editor->EditData();
    const int last = data.GetItemCount() - 1;
    data.SetSelectionBounds(last, data.GetOffsAfterItem(last), last, data.GetOffsAfterItem(last));
    const bench::KeyFigures inParagraph = PerKey(*editor);

    std::printf("Table of %d x %d cells: formatted in %.1f ms\n", RowCount, ColCount, format);
    std::printf("a typed character in a cell: first %.3f ms, median %.3f, 99th percentile %.3f, slowest %.3f\n",
        inCell.First, inCell.Median, inCell.P99, inCell.Slowest);
    std::printf("in a paragraph: median %.3f ms, slowest %.3f\n", inParagraph.Median, inParagraph.Slowest);
    return 0;
}
