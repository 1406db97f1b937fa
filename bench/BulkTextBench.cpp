// Measures plain text put in at the caret of an editor on the headless host: a text of N paragraphs of
// fifty characters inserted into a one-line document, as one step, for two sizes so that the growth shows;
// then the same document read in linear terms (length, whole text, a position near the end). Prints the
// times.

#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.h"
#include "editor/fmxQXLinearPos.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "style/fmxQXStyle.h"

#include "BenchDocument.h"

#include <cstdio>

using namespace folian;

namespace {

TQXUnicodeString Paragraphs(int count)
{
    TQXUnicodeString text;
    for (int i = 0; i < count; ++i)
        text += u"the quick brown fox jumps over the lazy dog again\r\n";
    return text;
}

void Measure(int count)
{
    auto form = fw::Make<fw::TForm>();
    form->SetBounds(0, 0, 800, 600);
    auto style = fw::Make<TQXStyle>(nullptr);
    TFolianEdit* editor = form->AddChild(fw::Make<TFolianEdit>());
    editor->SetBounds(0, 0, 700, 500);
    editor->SetStyle(style.get());
    editor->AddNL(u"start", 0, 0);
    editor->Format();
    editor->EditData()->PlaceCaretAtItem(0, 6);
    const TQXUnicodeString text = Paragraphs(count);
    const double insert = bench::Milliseconds([&] { editor->InsertTextW(text, false); });
    int length = 0;
    const double measure = bench::Milliseconds([&] { length = QXGetTextLength(*editor, -1); });
    TQXUnicodeString all;
    const double read = bench::Milliseconds([&] { all = QXGetTextRange(*editor, 0, -1, -1); });
    int pos = length - 10;
    TCustomQXFormattedData* data = nullptr;
    int itemNo = -1;
    int itemOffs = 0;
    const double locate
        = bench::Milliseconds([&] { LinearToFolian(*editor, *editor->QXData(), pos, data, itemNo, itemOffs, -1); });
    const double undo = bench::Milliseconds([&] { editor->Undo(); });
    std::printf("%6d paragraphs: insert %8.1f ms, undo %8.1f ms; length %d in %.1f ms, whole text (%zu) in %.1f ms, "
                "a position near the end in %.2f ms\n",
        count, insert, undo, length, measure, all.size(), read, locate);
}

} // namespace

int main()
{
    fw::THeadlessHost host;
    for (int count : {5000, 20000})
        Measure(count);
    return 0;
}
