// Tables nested four deep, each of 20 rows of 3 cells with the next table in its middle cell, in an editor
// on the headless host at a width of 600 pixels: prints the time of formatting the document and of one
// typed character in a cell of the outer table, on average and at most.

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

constexpr int Depth = 4;
constexpr int RowCount = 20;
constexpr int ColCount = 3;
constexpr int Keys = 200;

/// A table whose middle cell holds a table one level less deep, down to `depth` 1.
fw::Owned<TQXTableItemInfo> MakeTable(int depth, TCustomQXData* holder)
{
    auto table = fw::Make<TQXTableItemInfo>(RowCount, ColCount, holder);
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c) {
            TQXTableCellData& cell = *table->GetCells(r, c);
            cell.Clear();
            cell.AddNL(u"cell text of some length", 0, 0);
            if (depth > 1 && r == RowCount / 2 && c == 1)
                cell.AddItem({}, MakeTable(depth - 1, &cell));
        }
    return table;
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
    auto table = MakeTable(Depth, editor->QXData());
    TQXTableItemInfo* raw = table.get();
    editor->AddItem({}, std::move(table));
    editor->AddNL(u"After the table", 0, 0);
    const double format = bench::Milliseconds([&] { editor->Format(); });
    editor->SetFocus();

    raw->EditCell(RowCount / 2, 2);
    int row = -1;
    int col = -1;
    TCustomFolianEdit* cellEditor = raw->GetEditedCell(row, col);
    if (!cellEditor) {
        std::printf("no cell editor\n");
        return 1;
    }
    double mean = 0;
    double slowest = 0;
    for (int i = 0; i < Keys; ++i) {
        std::uint16_t key = 0;
        fw::WideChar ch = i % 6 == 5 ? u' ' : u'a' + static_cast<char16_t>(i % 26);
        const double t = bench::Milliseconds([&] { cellEditor->KeyDown(key, ch, {}); });
        mean += t / Keys;
        slowest = std::max(slowest, t);
    }
    raw->DestroyInplace(true);
    std::printf(
        "Tables nested %d deep: formatted in %.1f ms; a typed character in an outer cell %.3f ms (at most %.3f)\n",
        Depth, format, mean, slowest);
    return 0;
}
