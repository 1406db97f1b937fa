// Operations on the whole document grow linearly with it: in an editor on the headless host, at 10,000 and at
// 100,000 paragraphs of five runs (two of them bold and italic), and as many numbered list entries, the times
// of saving as RTF and as QXF, of selecting all and deleting, and of undoing that. Prints each time with its
// growth from the smaller document; linear growth is about 10. Given a number of paragraphs (and "list"),
// measures that document alone (for a profiler).

#include "editor/fmxFolianEdit.h"
#include "framework/core/fwStream.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include "BenchDocument.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace folian;

namespace {

constexpr std::array<const char*, 4> Operations = {"RTF save", "QXF save", "select all and delete", "its undo"};

using Times = std::array<double, Operations.size()>;

/// The five runs of a paragraph: plain, bold, plain, italic, plain.
TQXUnicodeString Sentence(int paragraph, int run)
{
    static constexpr const char16_t* words[]
        = {u"the quick ", u"brown fox ", u"jumps over ", u"a lazy dog ", u"and runs ", u"far away "};
    TQXUnicodeString text;
    for (int w = 0; w < 8; ++w)
        text += words[(paragraph + run * 3 + w) % 6];
    return text;
}

Times Measure(int paragraphs, bool list)
{
    fw::Owned<TQXStyle> style = fw::Make<TQXStyle>(nullptr);
    auto* texts = style->TextStyles();
    while (texts->Count() < 3)
        texts->Add();
    texts->Items(1)->Style = {fw::fsBold};
    texts->Items(2)->Style = {fw::fsItalic};
    style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal;
    fw::Owned<fw::TForm> form = fw::Make<fw::TForm>();
    form->SetBounds(0, 0, 800, 600);
    TFolianEdit* editor = form->AddChild(fw::Make<TFolianEdit>());
    editor->SetAlign(fw::alClient);
    editor->SetStyle(style.get());
    form->Show();

    static constexpr int runStyles[] = {0, 1, 0, 2, 0};
    for (int p = 0; p < paragraphs; ++p) {
        if (list)
            editor->SetListMarkerInfo(-1, 0, 0, 1, 0, false);
        for (int r = 0; r < 5; ++r)
            editor->AddNL(Sentence(p, r), runStyles[r], r == 0 && !list ? 0 : -1);
    }
    editor->Format();

    Times times{};
    fw::TMemoryStream rtf;
    times[0] = bench::Milliseconds([&] { editor->SaveRTFToStream(rtf, false); });
    fw::TMemoryStream qxf;
    times[1] = bench::Milliseconds([&] { editor->SaveQXFToStream(qxf, false); });
    const int items = editor->EditData()->GetItemCount();
    times[2] = bench::Milliseconds([&] {
        editor->SelectAll();
        editor->DeleteSelection();
    });
    // A list keeps its first marker before the empty item.
    const int itemsLeft = editor->EditData()->GetItemCount();
    times[3] = bench::Milliseconds([&] { editor->Undo(); });
    if (rtf.Size() == 0 || qxf.Size() == 0 || itemsLeft != (list ? 2 : 1)
        || editor->EditData()->GetItemCount() != items)
        std::printf("%d paragraphs: an operation failed (%d items, %d after deleting, %d after undoing)\n", paragraphs,
            items, itemsLeft, editor->EditData()->GetItemCount());
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    fw::THeadlessHost host;
    if (argc > 1) {
        const int paragraphs = std::max(1, std::atoi(argv[1]));
        const bool list = argc > 2 && std::string_view(argv[2]) == "list";
        const Times times = Measure(paragraphs, list);
        for (std::size_t i = 0; i < Operations.size(); ++i)
            std::printf("%-22s %d %s %9.1f ms\n", Operations[i], paragraphs, list ? "entries" : "paragraphs", times[i]);
        return 0;
    }
    for (const bool list : {false, true}) {
        const Times small = Measure(10000, list);
        const Times large = Measure(100000, list);
        const char* unit = list ? "entries   " : "paragraphs";
        for (std::size_t i = 0; i < Operations.size(); ++i)
            std::printf("%-22s 10,000 %s %9.1f ms, 100,000 %s %9.1f ms, growth %5.1f\n", Operations[i], unit, small[i],
                unit, large[i], large[i] / small[i]);
    }
    return 0;
}
