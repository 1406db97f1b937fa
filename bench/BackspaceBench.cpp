// Backspace and Delete held down in an editor on the headless host: 2,000 paragraphs of 200 characters
// around one of 20,000 at a width of 600 pixels. Each key costs its paragraph: prints the time of a key
// inside the long paragraph and in a short one.

#include "editor/fmxFolianEdit.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "style/fmxQXStyle.h"

#include "BenchDocument.h"

#include <cstdio>

using namespace folian;

namespace {

constexpr int ParagraphCount = 2000;
constexpr int Keys = 1000;
constexpr int ShortKeys = 100; ///< Fewer than a short paragraph has characters.

TQXUnicodeString Prose(std::size_t length)
{
    static const char16_t* words[] = {u"lorem", u"ipsum", u"dolor", u"sit", u"amet", u"consectetur", u"adipiscing",
        u"elit", u"sed", u"do", u"eiusmod", u"tempor", u"incididunt", u"ut", u"labore", u"et", u"magna"};
    TQXUnicodeString s;
    for (std::size_t i = 0; s.size() < length; i = (i * 7 + 3) % std::size(words)) {
        s += words[i];
        s += u' ';
    }
    return s;
}

/// The time of one key, pressed `keys` times at the end (Backspace) or the start (Delete) of item `itemNo`.
double PerKey(TFolianEdit& editor, int itemNo, bool backspace, int keys = Keys)
{
    TQXEditQXData& data = *editor.EditData();
    const int offs = backspace ? data.GetOffsAfterItem(itemNo) : data.GetOffsBeforeItem(itemNo);
    data.SetSelectionBounds(itemNo, offs, itemNo, offs);
    const double total = bench::Milliseconds([&] {
        for (int i = 0; i < keys; ++i)
            backspace ? editor.OnBackSpacePress(false) : editor.OnDeletePress(false);
    });
    return total / keys;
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
    const TQXUnicodeString shortText = Prose(200);
    for (int i = 0; i < ParagraphCount; ++i)
        editor->AddNL(i == ParagraphCount / 2 ? Prose(20000) : shortText, 0, 0);
    editor->Format();

    const double inLong = PerKey(*editor, ParagraphCount / 2, true);
    const double deleteInLong = PerKey(*editor, ParagraphCount / 2, false);
    const double inShort = PerKey(*editor, ParagraphCount / 4, true, ShortKeys);

    std::printf("Backspace per key: %.3f ms in a paragraph of 20,000 characters, %.3f ms in one of 200; "
                "Delete in the long paragraph %.3f ms\n",
        inLong, inShort, deleteInLong);
    return 0;
}
