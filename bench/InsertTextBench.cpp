// folian-bench-insert-text FILE.rtf [LINES]: an editor of 800 by 600 on the headless host opens the file, puts
// the caret in the middle of its longest text item and inserts "x" there 100 times through `InsertText`
// (every tenth time "x "), then prints the time of one insertion. With LINES it writes the draw lines after
// the insertions there, one a line with the coordinates in hexadecimal, to compare layouts bit for bit.

#include "editor/fmxFolianEdit.h"
#include "framework/controls/fwForm.h"
#include "framework/core/fwStrUtils.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "style/fmxQXStyle.h"

#include "BenchDocument.h"

#include <cstdio>
#include <string>

using namespace folian;

namespace {

constexpr int Insertions = 100;

int LongestTextItem(TQXEditQXData& data)
{
    int longest = -1;
    for (int i = 0; i < data.GetItemCount(); ++i)
        if (data.GetItem(i)->StyleNo >= 0
            && (longest < 0 || data.GetItemTextLength(i) > data.GetItemTextLength(longest)))
            longest = i;
    return longest;
}

bool WriteLines(TQXEditQXData& data, const char* fileName)
{
    std::FILE* file = std::fopen(fileName, "w");
    if (!file)
        return false;
    for (int i = 0; i < data.DrawItems.Count(); ++i) {
        const auto* d = data.DrawItems[i];
        std::fprintf(file, "%d %d %d %a %a %a %a %d\n", d->ItemNo, d->Offs, d->TextLength, double(d->Left),
            double(d->Top), double(d->Width), double(d->Height), d->FromNewLine ? 1 : 0);
    }
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
        return 2;
    fw::THeadlessHost host;
    auto style = fw::Make<TQXStyle>(nullptr); // outlives the form and its editor
    auto form = fw::Make<fw::TForm>();
    form->SetBounds(0, 0, 800, 600);
    auto* editor = form->AddChild(fw::Make<TFolianEdit>());
    editor->SetBounds(0, 0, 800, 600);
    editor->SetStyle(style.get());
    form->Show();
    if (!editor->LoadRTF(fw::Utf8ToUnicode(argv[1])))
        return 1;
    editor->Format();
    TQXEditQXData& data = *editor->EditData();
    const int itemNo = LongestTextItem(data);
    if (itemNo < 0)
        return 1;
    const int middle = data.GetItemTextLength(itemNo) / 2;
    data.SetSelectionBounds(itemNo, middle, itemNo, middle);
    const int lengthBefore = data.GetItemTextLength(itemNo);
    const double total = bench::Milliseconds([&] {
        for (int i = 0; i < Insertions; ++i)
            editor->InsertText(i % 10 == 9 ? u"x " : u"x", false);
    });
    if (data.GetItemTextLength(itemNo) != lengthBefore + Insertions + Insertions / 10) {
        std::printf("the text was not inserted\n");
        return 1;
    }
    std::printf("text inserted in the middle of %d characters: %.3f ms\n", lengthBefore, total / Insertions);
    return argc == 3 && !WriteLines(data, argv[2]) ? 1 : 0;
}
