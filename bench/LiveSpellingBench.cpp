// Measures live spelling over a whole document: 10,000 paragraphs of ten words in a viewer on the headless
// host, a checker that calls every seventh word misspelt, from the start until the thread has paused at
// the end; then a second pass, in which every item is already checked. Prints the times.

#include "hosts/headless/fwHeadlessHost.h"
#include "spelling/fmxQXThread.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include "BenchDocument.h"

#include <atomic>
#include <cstdio>

using namespace folian;

namespace {

constexpr int ParagraphCount = 10000;

void WaitUntilPaused(TCustomFolian& viewer)
{
    while (viewer.WordEnumThread()->WorkingStatus() != qxtwsPaused)
        fw::CheckSynchronize(1);
}

} // namespace

int main()
{
    fw::THeadlessHost host;
    auto form = fw::Make<fw::TForm>();
    auto style = fw::Make<TQXStyle>(nullptr);
    TFolian* viewer = form->AddChild(fw::Make<TFolian>());
    viewer->SetStyle(style.get());
    std::atomic<int> words = 0;
    viewer->SetSpellingCheckEvent(
        [&words](fw::TObject*, const TQXUnicodeString&, int, bool& misspelled) { misspelled = ++words % 7 == 0; });
    for (int i = 0; i < ParagraphCount; ++i)
        viewer->AddNL(u"the quick brown fox jumps over the lazy dog again", 0, 0);
    const double first = bench::Milliseconds([&] {
        viewer->StartLiveSpelling();
        WaitUntilPaused(*viewer);
    });
    const int asked = words;
    const double second = bench::Milliseconds([&] {
        viewer->ResumeLiveSpelling();
        WaitUntilPaused(*viewer);
    });
    std::printf(
        "%d paragraphs, %d words: first pass %.1f ms, pass over checked items %.1f ms (with a 50 ms quiet period)\n",
        ParagraphCount, asked, first, second);
    return 0;
}
