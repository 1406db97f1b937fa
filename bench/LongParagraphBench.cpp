// Edits inside one long paragraph against the same amount of text in many short ones, on the headless host
// at a width of 600 pixels: select all and bold with its undo, over alternating plain and italic items, and
// keys in the middle of a paragraph of 200,000 characters: text inserted, a character typed and Backspace
// pressed as the keyboard delivers them. Each edit should cost what it touches.

#include "editor/fmxFolianEdit.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include "BenchDocument.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace folian;

namespace {

struct Editor {
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr); // outlives the form and its editor
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    TFolianEdit* Edit = nullptr;

    Editor()
    {
        Form->SetBounds(0, 0, 700, 500);
        auto* texts = Style->TextStyles();
        while (texts->Count() < 3)
            texts->Add();
        texts->Items(1)->Style = {fw::fsBold};
        texts->Items(2)->Style = {fw::fsItalic};
        Edit = Form->AddChild(fw::Make<TFolianEdit>());
        Edit->SetBounds(0, 0, 600, 400);
        Edit->SetStyle(Style.get());
        Form->Show();
    }
};

/// Bolds the whole of `paragraphs` paragraphs of `perParagraph` items of alternating styles, then undoes it.
void BoldAndUndo(int paragraphs, int perParagraph)
{
    Editor e;
    for (int p = 0; p < paragraphs; ++p)
        for (int i = 0; i < perParagraph; ++i) {
            const int styleNo = i % 2 == 0 ? 0 : 2;
            if (i == 0)
                e.Edit->AddNL(u"word ", styleNo, 0);
            else
                e.Edit->AddNL(u"word ", styleNo, -1);
        }
    e.Edit->Format();
    e.Edit->EditData()->SelectAll();
    bool applied = false;
    const double bold = bench::Milliseconds([&] { applied = e.Edit->ApplyTextStyle(1); });
    if (!applied || e.Edit->EditData()->GetItemCount() != paragraphs)
        std::printf("bold was not applied\n");
    const double undo = bench::Milliseconds([&] { e.Edit->Undo(); });
    std::printf("bold %d paragraph(s) of %d items: %.1f ms, its undo %.1f ms\n", paragraphs, perParagraph, bold, undo);
}

/// The time of one key in the middle of a paragraph of `length` characters: text inserted, a character typed
/// and Backspace, the last two as key events.
void TypeInLongParagraph(int length)
{
    Editor e;
    TQXUnicodeString text;
    while (int(text.size()) < length)
        text += u"lorem ipsum dolor sit amet ";
    e.Edit->AddNL(u"before", 0, 0);
    e.Edit->AddNL(text, 0, 0);
    e.Edit->AddNL(u"after", 0, 0);
    e.Edit->Format();
    TQXEditQXData& data = *e.Edit->EditData();
    data.SetSelectionBounds(1, length / 2, 1, length / 2);
    constexpr int Keys = 200;
    const double inserted = bench::Milliseconds([&] {
        for (int i = 0; i < Keys; ++i)
            e.Edit->InsertText(u"x", false);
    });
    const double typed = bench::Milliseconds([&] {
        for (int i = 0; i < Keys; ++i) {
            std::uint16_t key = 0;
            fw::WideChar keyChar = u'y';
            e.Edit->KeyDown(key, keyChar, {});
        }
    });
    const double backspace = bench::Milliseconds([&] {
        for (int i = 0; i < Keys; ++i) {
            std::uint16_t key = fw::vk::Back;
            fw::WideChar keyChar = 0;
            e.Edit->KeyDown(key, keyChar, {});
        }
    });
    std::printf("in the middle of %d characters: text inserted %.3f ms, a key typed %.3f ms, Backspace %.3f ms\n",
        length, inserted / Keys, typed / Keys, backspace / Keys);
}

} // namespace

int main(int argc, char** argv)
{
    fw::THeadlessHost host;
    const int items = argc > 1 ? std::atoi(argv[1]) : 20000;
    BoldAndUndo(items / 10, 10);
    BoldAndUndo(1, items);
    BoldAndUndo(1, items / 5);
    TypeInLongParagraph(200000);
    return 0;
}
