// One key press, as a user feels it: an editor of 800 by 600 on the headless host opens an RTF file, the caret
// goes to the middle of the document (into the middle cell of a table that stands there), and each key is
// pressed through the form and followed by a paint of the window. Every sixth key is a space. Prints the
// median, mean, 99th percentile and slowest key in milliseconds, and the median of the processor time the
// thread took, which other work on the machine disturbs less.
//
// usage: folian-bench-key-press FILE.rtf [KEYS]

#include "editor/fmxFolianEdit.h"
#include "hosts/headless/fwHeadlessDriver.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.h"

#include "BenchDocument.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace folian;

namespace {

/// The item and offset that hold the middle character of the document's text.
std::pair<int, int> MiddleOf(TCustomQXData& data)
{
    long long total = 0;
    for (int i = 0; i < data.GetItemCount(); ++i)
        total += std::max<long long>(1, data.GetItem(i)->ItemText.size());
    long long left = total / 2;
    for (int i = 0; i < data.GetItemCount(); ++i) {
        const long long length = std::max<long long>(1, data.GetItem(i)->ItemText.size());
        if (left < length)
            return {i, int(left) + 1};
        left -= length;
    }
    return {data.GetItemCount() - 1, 1};
}

/// The processor time of this thread, in milliseconds.
double ThreadMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

/// The value below which `percent` of the values lie (the nearest rank).
double Percentile(std::vector<double> values, double percent)
{
    std::sort(values.begin(), values.end());
    const auto rank = std::size_t(std::ceil(percent / 100 * double(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: folian-bench-key-press FILE.rtf [KEYS]\n", stderr);
        return 2;
    }
    const int keys = argc > 2 ? std::max(1, std::atoi(argv[2])) : 60;
    fw::THeadlessHost host;
    auto style = fw::Make<TQXStyle>(nullptr);
    auto form = fw::Make<fw::TForm>();
    form->SetBounds(0, 0, 800, 600);
    TFolianEdit* editor = form->AddChild(fw::Make<TFolianEdit>());
    editor->SetBounds(0, 0, 800, 600);
    editor->SetStyle(style.get());
    form->Show();
    editor->SetFocus();
    if (!editor->LoadRTF(fw::Utf8ToUnicode(argv[1]))) {
        std::fprintf(stderr, "%s did not load\n", argv[1]);
        return 1;
    }
    editor->Format();
    fw::THeadlessWindow* window = host.WindowOf(*form);
    window->Render();

    TQXEditQXData& data = *editor->EditData();
    const auto [itemNo, offs] = MiddleOf(data);
    data.SetSelectionBounds(itemNo, offs, itemNo, offs);
    editor->ScrollToShowCaret();
    if (auto* table = dynamic_cast<TQXTableItemInfo*>(data.GetItem(itemNo)))
        table->EditCell(table->GetRowCount() / 2, table->GetColCount() / 2);
    window->Render();

    fw::THeadlessDriver driver(host, *form);
    std::vector<double> times;
    std::vector<double> processor;
    for (int run = 0; run < keys; ++run) {
        const bool space = run % 6 == 5;
        const double start = ThreadMilliseconds();
        times.push_back(bench::Milliseconds([&] {
            driver.Press(space ? fw::vk::Space : std::uint16_t(u'A'));
            window->Update();
        }));
        processor.push_back(ThreadMilliseconds() - start);
    }
    double mean = 0;
    for (double t : times)
        mean += t / keys;
    std::printf("key median %.3f ms, mean %.3f ms, 99th percentile %.3f ms, slowest %.3f ms; processor time median "
                "%.3f ms\n",
        Median(times), mean, Percentile(times, 99), *std::max_element(times.begin(), times.end()), Median(processor));
    return 0;
}
