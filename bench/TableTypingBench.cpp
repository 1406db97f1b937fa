// Typing in a cell of a table of 2,000 rows of 3 cells in an editor on the headless host, at a width of 600
// pixels. A key press formats its cell and what follows the table, not every cell: prints the time of one
// typed character in a cell of the middle row, in a cell whose line breaks anew with every word, and, for
// comparison, in a paragraph of the same document.

#include "editor/fmxFolianEdit.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.h"
#include "tables/fmxQXTableInplaceEdit.h"

#include "BenchDocument.h"

#include <algorithm>
#include <cstdio>

using namespace folian;

namespace {

constexpr int RowCount = 2000;
constexpr int ColCount = 3;
constexpr int Keys = 200;

struct KeyTimes {
    double Mean = 0;
    double Slowest = 0;
};

/// The time of one character typed `keys` times into `editor`, on average and at most.
KeyTimes PerKey(TCustomFolianEdit& editor, int keys = Keys)
{
    KeyTimes times;
    for (int i = 0; i < keys; ++i) {
        std::uint16_t key = 0;
        fw::WideChar ch = i % 6 == 5 ? u' ' : u'a' + static_cast<char16_t>(i % 26);
        const double t = bench::Milliseconds([&] { editor.KeyDown(key, ch, {}); });
        times.Mean += t / keys;
        times.Slowest = std::max(times.Slowest, t);
    }
    return times;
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
    const KeyTimes inCell = PerKey(*cellEditor);
    raw->DestroyInplace(true);

    TQXEditQXData& data = *editor->EditData();
    const int last = data.GetItemCount() - 1;
    data.SetSelectionBounds(last, data.GetOffsAfterItem(last), last, data.GetOffsAfterItem(last));
    const KeyTimes inParagraph = PerKey(*editor);

    std::printf("Table of %d x %d cells: formatted in %.1f ms; a typed character in a cell %.3f ms (at most %.3f), "
                "in a paragraph %.3f ms (at most %.3f)\n",
        RowCount, ColCount, format, inCell.Mean, inCell.Slowest, inParagraph.Mean, inParagraph.Slowest);
    return 0;
}
