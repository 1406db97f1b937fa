// Measures spelling over whole documents, on the headless host.
//
// Without arguments: live spelling in a viewer of 10,000 paragraphs of ten words, with a checker that calls
// every seventh word misspelt, from the start until the thread has paused at the end; then a second pass,
// in which every item is already checked.
//
// With PROSE.rtf (the benches' prose-10k): an editor of 800 by 600 holding the document, from
// `StartLiveSpelling` until the thread pauses at the end, with a handler that answers at once and with the
// spell checker component over hunspell and en_US; beside the latter, the time that hunspell alone takes
// for the same words in the same program: the library's own session and spell call on each word the thread
// asked about that reaches the library (two units or more), in order, already in UTF-8, on the main thread.
// The worker's processor time is shown too: hunspell's time limits read the process's processor clock,
// which costs more while other threads of the process run. Then keys typed while the thread checks, each
// up to its finished paint.
//
// With PARAGRAPH.rtf as well (paragraph-200k): the dialog run's walk over it with a checker that accepts
// every word, from the start.
//
// usage: folian-bench-live-spelling [PROSE.rtf [PARAGRAPH.rtf]]

#include "editor/fmxFolianEdit.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwLibrary.h"
#include "hosts/headless/fwHeadlessDriver.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "spelling/fmxQXSpellChecker.h"
#include "spelling/fmxQXThread.h"
#include "spelling/fmxQXWordEnum.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include "BenchDocument.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

using namespace folian;

namespace {

constexpr int ParagraphCount = 10000;

void WaitUntilPaused(TCustomFolian& viewer)
{
    while (viewer.WordEnumThread()->WorkingStatus() != qxtwsPaused)
        fw::CheckSynchronize(1);
}

int Viewer()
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

/// Milliseconds of processor time of the calling thread or of the whole process.
double ProcessorMilliseconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

/// hunspell by itself: a session of its own over Debian's en_US, asked through the library's C calls.
class HunspellAlone {
public:
    HunspellAlone()
    {
        for (const char* name : {"libhunspell-1.7.so.0", "libhunspell-1.7.so"})
            if ((FLibrary = fw::LoadSharedLibrary(name)))
                break;
        if (FLibrary && fw::ResolveSymbol(FLibrary, "Hunspell_create", FCreate)
            && fw::ResolveSymbol(FLibrary, "Hunspell_destroy", FDestroy)
            && fw::ResolveSymbol(FLibrary, "Hunspell_spell", FSpell))
            FSession = FCreate("/usr/share/hunspell/en_US.aff", "/usr/share/hunspell/en_US.dic");
    }
    ~HunspellAlone()
    {
        if (FSession)
            FDestroy(FSession);
        fw::FreeSharedLibrary(FLibrary);
    }
    HunspellAlone(const HunspellAlone&) = delete;
    HunspellAlone& operator=(const HunspellAlone&) = delete;

    explicit operator bool() const { return FSession != nullptr; }
    bool Spell(const std::string& word) const { return FSpell(FSession, word.c_str()) != 0; }

private:
    fw::TLibHandle FLibrary = nullptr;
    void* (*FCreate)(const char*, const char*) = nullptr;
    void (*FDestroy)(void*) = nullptr;
    int (*FSpell)(void*, const char*) = nullptr;
    void* FSession = nullptr;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

/// An editor of 800 by 600 on a form of the host, holding an RTF file.
struct EditorWindow {
    fw::THeadlessHost& Host;
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    TFolianEdit* Editor = nullptr;

    EditorWindow(fw::THeadlessHost& host, const char* fileName) : Host(host)
    {
        Form->SetBounds(0, 0, 800, 600);
        Editor = Form->AddChild(fw::Make<TFolianEdit>());
        Editor->SetBounds(0, 0, 800, 600);
        Editor->SetStyle(Style.get());
        Form->Show();
        Editor->SetFocus();
        if (Editor->LoadRTF(fw::Utf8ToUnicode(fileName)))
            Editor->Format();
        else
            Editor = nullptr;
    }
};

/// Walks every word and accepts it, as the dialog run does with a checker that finds nothing wrong.
class AcceptEveryWord : public TQXWordEnumerator {
public:
    int Words = 0;

protected:
    bool ProcessWord() override
    {
        ++Words;
        return true;
    }
};

int Documents(const char* prose, const char* paragraph)
{
    fw::THeadlessHost host;
    EditorWindow window(host, prose);
    if (!window.Editor) {
        std::fprintf(stderr, "%s did not load\n", prose);
        return 1;
    }
    TFolianEdit& editor = *window.Editor;
    std::mutex lock;
    std::vector<TQXUnicodeString> asked;
    editor.SetSpellingCheckEvent([&](fw::TObject*, const TQXUnicodeString& word, int, bool& misspelled) {
        std::lock_guard guard(lock);
        asked.push_back(word);
        misspelled = asked.size() % 7 == 0;
    });
    const double instant = bench::Milliseconds([&] {
        editor.StartLiveSpelling();
        WaitUntilPaused(editor);
    });
    std::printf("%s, %zu words: live spelling with an instant checker %.1f ms\n", prose, asked.size(), instant);

    auto checker = fw::Make<TQXSpellChecker>(nullptr);
    checker->SetLanguage(u"en_US");
    if (!checker->IsAvailable()) {
        std::fputs("hunspell or its en_US dictionary is not installed\n", stderr);
        return 1;
    }
    editor.SetSpellingCheckEvent({});
    checker->RegisterEditor(&editor);
    const HunspellAlone hunspell;
    if (!hunspell) {
        std::fputs("hunspell's en_US session could not be made\n", stderr);
        return 1;
    }
    std::vector<std::string> encoded;
    for (const TQXUnicodeString& word : asked)
        if (word.size() >= 2)
            encoded.push_back(QXUtf8Encode(word));
    // The machine is shared: the two are measured by turns, and their medians compared.
    std::vector<double> live;
    std::vector<double> alone;
    std::vector<double> worker;
    std::vector<double> aloneProcessor;
    int wrong = 0;
    for (int round = 0; round < 3; ++round) {
        const double processStart = ProcessorMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        const double mainStart = ProcessorMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        live.push_back(bench::Milliseconds([&] {
            checker->StartLiveSpelling();
            WaitUntilPaused(editor);
        }));
        const double mainTime = ProcessorMilliseconds(CLOCK_THREAD_CPUTIME_ID) - mainStart;
        worker.push_back(ProcessorMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - processStart - mainTime);
        wrong = 0;
        const double aloneStart = ProcessorMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        alone.push_back(bench::Milliseconds([&] {
            for (const std::string& word : encoded)
                wrong += hunspell.Spell(word) ? 0 : 1;
        }));
        aloneProcessor.push_back(ProcessorMilliseconds(CLOCK_THREAD_CPUTIME_ID) - aloneStart);
    }
    std::printf("with hunspell, median of 3: %.1f ms; hunspell alone on the same %zu words %.1f ms (%d misspelt); "
                "ratio %.2f\n",
        Median(live), encoded.size(), Median(alone), wrong, Median(live) / Median(alone));
    std::printf("processor time: the worker %.1f ms, hunspell alone %.1f ms; ratio %.2f\n", Median(worker),
        Median(aloneProcessor), Median(worker) / Median(aloneProcessor));

    fw::THeadlessDriver driver(host, *window.Form);
    fw::THeadlessWindow* hostWindow = host.WindowOf(*window.Form);
    hostWindow->Update();
    // Sixty keys, every sixth a space, each up to its finished paint; between two keys the thread leaves its
    // quiet period, so that the next key meets it working.
    const auto typeKeys = [&] {
        std::vector<double> keys;
        for (int i = 0; i < 60; ++i) {
            keys.push_back(bench::Milliseconds([&] {
                driver.Press(i % 6 == 5 ? fw::vk::Space : std::uint16_t(u'A'));
                hostWindow->Update();
            }));
            for (int wait = 0; wait < 12; ++wait)
                fw::CheckSynchronize(5);
        }
        return keys;
    };
    checker->StartLiveSpelling();
    const std::vector<double> keys = typeKeys();
    WaitUntilPaused(editor);
    checker->UnregisterEditor(&editor);
    editor.ClearLiveSpellingResults();
    const std::vector<double> plain = typeKeys();
    // The first key of each run comes first after the marks of the whole document were freed.
    std::printf("a key while the thread checks: median %.3f ms, slowest %.3f ms, first %.3f ms; without live "
                "spelling: median %.3f ms, slowest %.3f ms, first %.3f ms\n",
        Median(keys), *std::max_element(keys.begin(), keys.end()), keys.front(), Median(plain),
        *std::max_element(plain.begin(), plain.end()), plain.front());

    if (!paragraph)
        return 0;
    EditorWindow paragraphWindow(host, paragraph);
    if (!paragraphWindow.Editor) {
        std::fprintf(stderr, "%s did not load\n", paragraph);
        return 1;
    }
    AcceptEveryWord walk;
    const double run = bench::Milliseconds([&] { walk.Run(paragraphWindow.Editor, qxesFromStart); });
    std::printf("%s, %d words: the dialog run's walk accepting every word %.1f ms\n", paragraph, walk.Words, run);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Viewer();
    return Documents(argv[1], argc > 2 ? argv[2] : nullptr);
}
