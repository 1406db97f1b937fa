// folian-bench FILE.rtf, folian-bench FILE.html: opens an RTF document or a web page in an editor of 800 by
// 600 on the headless host and prints the figures of the comparison with other rich-text editors, one
// "name value" a line:
//
//   open_ms    reading the file, formatting the whole document and painting the first screen
//   reflow_ms  the median of three width changes (760, 720, 680) with the paint that follows
//   scroll_ms  the median of 50 scroll positions spread over the document, each painted
//   key_ms     the median of 60 typed keys ("a", every sixth a space) in the middle of the document, in a
//              table cell when a table is there, with undo on, each up to the finished paint
//   peak_mb    the process's peak resident memory
//
// Exit status: 0 when done, 1 when the document did not load or the typed text is not in it afterwards,
// 2 on wrong usage.

#include "editor/fmxFolianEdit.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "hosts/headless/fwHeadlessDriver.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.Cell.h"
#include "tables/fmxQXTable.h"

#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

using namespace folian;

namespace {

constexpr float Width = 800;
constexpr float Height = 600;
constexpr int ReflowRuns = 3;
constexpr int ScrollRuns = 50;
constexpr int KeyRuns = 60;

template <class Work> double Milliseconds(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

template <class Work> double MedianMilliseconds(int runs, Work&& work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run)
        times.push_back(Milliseconds([&] { work(run); }));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

/// A name that ends in ".html" or ".htm", in any case.
bool IsPage(const std::string& fileName)
{
    std::string ext = std::filesystem::path(fileName).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".html" || ext == ".htm";
}

int Failure(const std::string& message)
{
    std::fprintf(stderr, "folian-bench: %s\n", message.c_str());
    return 1;
}

/// The characters of a document's text items, with a table counted as the text of its cells.
int TextLength(TCustomQXData& data);

int TableTextLength(TQXTableItemInfo& table)
{
    int length = 0;
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetColCount(); ++c)
            if (TQXTableCellData* cell = table.GetCells(r, c))
                length += TextLength(*cell);
    return length;
}

int TextLength(TCustomQXData& data)
{
    int length = 0;
    for (int i = 0; i < data.GetItemCount(); ++i) {
        if (auto* table = dynamic_cast<TQXTableItemInfo*>(data.GetItem(i)))
            length += TableTextLength(*table);
        else if (data.GetItemStyle(i) >= 0)
            length += int(data.GetItemTextW(i).size());
    }
    return length;
}

/// Puts the caret at character `target` of `data`'s text items, entering a cell when the character is in a
/// table. Returns the editor that holds the caret, or null when nothing could take it.
TCustomFolianEdit* PlaceCaret(TCustomFolianEdit& editor, TCustomQXData& data, int target)
{
    for (int i = 0; i < data.GetItemCount(); ++i) {
        if (auto* table = dynamic_cast<TQXTableItemInfo*>(data.GetItem(i))) {
            const int length = TableTextLength(*table);
            if (target >= length) {
                target -= length;
                continue;
            }
            for (int r = 0; r < table->GetRowCount(); ++r)
                for (int c = 0; c < table->GetColCount(); ++c) {
                    TQXTableCellData* cell = table->GetCells(r, c);
                    const int cellLength = cell ? TextLength(*cell) : 0;
                    if (target >= cellLength) {
                        target -= cellLength;
                        continue;
                    }
                    table->EditCell(r, c);
                    int row = -1;
                    int col = -1;
                    TCustomFolianEdit* cellEditor = table->GetEditedCell(row, col);
                    return cellEditor ? PlaceCaret(*cellEditor, *cellEditor->EditData(), target) : nullptr;
                }
            return nullptr;
        }
        if (data.GetItemStyle(i) < 0)
            continue;
        const int length = int(data.GetItemTextW(i).size());
        if (target >= length && i + 1 < data.GetItemCount()) {
            target -= length;
            continue;
        }
        const int offset = data.GetOffsBeforeItem(i) + std::min(target, length);
        editor.EditData()->SetSelectionBounds(i, offset, i, offset);
        return &editor;
    }
    return nullptr;
}

/// The text of the paragraph that holds the caret of `editor`, its text items one after another.
TQXUnicodeString CaretParagraphText(TCustomFolianEdit& editor)
{
    int startItemNo = 0;
    int startOffs = 0;
    int endItemNo = 0;
    int endOffs = 0;
    editor.GetSelectionBounds(startItemNo, startOffs, endItemNo, endOffs, true);
    TCustomQXData& data = *editor.EditData();
    int first = std::clamp(startItemNo, 0, data.GetItemCount() - 1);
    while (first > 0 && !data.IsParaStart(first))
        --first;
    TQXUnicodeString text;
    for (int i = first; i < data.GetItemCount() && (i == first || !data.IsParaStart(i)); ++i)
        if (data.GetItemStyle(i) >= 0)
            text += data.GetItemTextW(i);
    return text;
}

/// The editor in its form, and a picture kept between paints as a window's back buffer is.
struct Bench {
    fw::THeadlessHost Host;
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr); // outlives the form and its editor
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    fw::THeadlessDriver Driver{Host, *Form};
    TFolianEdit* Editor = nullptr;
    fw::TBitmap Picture;

    Bench()
    {
        Form->SetBounds(0, 0, Width, Height);
        Editor = Form->AddChild(fw::Make<TFolianEdit>());
        Editor->SetAlign(fw::alClient);
        Editor->SetStyle(Style.get());
        Form->Show();
        Host.ProcessMessages();
        Paint();
    }

    /// Paints the whole form as its window would, after the calls that wait for the main thread.
    void Paint()
    {
        Host.ProcessMessages();
        const int w = std::max(1, fw::Round(Form->Width()));
        const int h = std::max(1, fw::Round(Form->Height()));
        if (Picture.Width() != w || Picture.Height() != h)
            Picture.SetSize(w, h);
        fw::TCanvas& canvas = Picture.Canvas();
        if (canvas.BeginScene()) {
            Form->HandlePaint(canvas, Form->LocalRect());
            canvas.EndScene();
        }
    }

    void Resize(float width) { Form->SetBounds(0, 0, width, Height); }
};

int Run(const std::string& fileName)
{
    Bench bench;
    TFolianEdit& editor = *bench.Editor;

    bool loaded = false;
    std::printf("open_ms %.2f\n", Milliseconds([&] {
        loaded = IsPage(fileName) ? editor.LoadHTML(fw::Utf8ToUnicode(fileName), 0)
                                  : editor.LoadRTF(fw::Utf8ToUnicode(fileName));
        if (loaded)
            editor.Format();
        bench.Paint();
    }));
    if (!loaded || editor.EditData()->GetItemCount() == 0)
        return Failure("cannot read " + fileName);

    std::printf("reflow_ms %.2f\n", MedianMilliseconds(ReflowRuns, [&](int run) {
        bench.Resize(760 - 40 * float(run));
        bench.Paint();
    }));

    std::printf("scroll_ms %.3f\n", MedianMilliseconds(ScrollRuns, [&](int run) {
        editor.SetVPos(std::floor(editor.GetVScrollMax() / ScrollRuns) * float(run), true);
        bench.Paint();
    }));

    editor.SetFocus();
    TCustomFolianEdit* typing = PlaceCaret(editor, *editor.EditData(), TextLength(*editor.EditData()) / 2);
    if (!typing)
        return Failure("no place to type in " + fileName);
    TQXUnicodeString typed;
    std::printf("key_ms %.3f\n", MedianMilliseconds(KeyRuns, [&](int run) {
        const bool space = run % 6 == 5;
        const std::uint16_t key = space ? fw::vk::Space : fw::vk::Char('a');
        const char32_t character = space ? U' ' : U'a';
        typed += char16_t(character);
        bench.Driver.KeyDown(key, character);
        bench.Paint();
    }));
    if (CaretParagraphText(*typing).find(typed) == TQXUnicodeString::npos)
        return Failure("the typed text is not in the document");

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_mb %.1f\n", static_cast<double>(usage.ru_maxrss) / 1024);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: folian-bench FILE.rtf|FILE.html\n", stderr);
        return 2;
    }
    try {
        return Run(argv[1]);
    } catch (const std::exception& e) {
        return Failure(e.what());
    }
}
