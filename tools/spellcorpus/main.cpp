// Prints, one a line in UTF-8, every word that live spelling with the spell checker component and the en_US
// dictionary marks in an RTF document, in document order, table cells included. With --split, prints instead
// the words whose characters run on from one text item into the next of the same paragraph (a superscript
// inside a word, say): live spelling checks each item's part as a word of its own. With --notes, prints the
// texts of the notes, which live spelling does not walk.
//
// usage: folian-spell-marks [--split | --notes] FILE.rtf

#include "document/fmxQXNote.h"
#include "framework/core/fwStrUtils.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXWordPainters.h"
#include "spelling/fmxQXSpellChecker.h"
#include "spelling/fmxQXThread.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <cstdio>
#include <string_view>

using namespace folian;

namespace {

/// Prints the words that run across the boundaries of text items, in document order.
void PrintSplitWords(TCustomQXData& document)
{
    struct TRun {
        TCustomQXData* Data = nullptr;
        TQXUnicodeString Word; ///< The word at the end of the items so far.
        bool Spans = false; ///< The word takes characters from more than one item.

        void Flush()
        {
            if (Spans && !Word.empty())
                std::printf("%s\n", fw::UnicodeToUtf8(Word).c_str());
            Word.clear();
            Spans = false;
        }
    } run;
    int unused = 0;
    document.EnumItems(
        [&run](TCustomQXData* data, int itemNo, int&, const TQXUnicodeString&, bool&) {
            const TCustomQXItemInfo& item = *data->GetItem(itemNo);
            const TQXUnicodeString text = item.StyleNo >= 0 ? data->GetItemTextW(itemNo) : TQXUnicodeString();
            auto isDelimiter = [data](char16_t ch) { return data->IsDelimiterW(ch) || ch == u'&'; };
            std::size_t lead = 0;
            while (lead < text.size() && !isDelimiter(text[lead]))
                ++lead;
            const bool continues
                = data == run.Data && item.GetSameAsPrev() && !run.Word.empty() && !text.empty() && lead > 0;
            run.Data = data;
            if (!continues)
                run.Flush();
            else {
                run.Word += text.substr(0, lead);
                run.Spans = true;
                if (lead == text.size())
                    return;
                run.Flush();
            }
            std::size_t tail = text.size();
            while (tail > 0 && !isDelimiter(text[tail - 1]))
                --tail;
            run.Word = text.substr(tail);
        },
        unused, {});
    run.Flush();
}

/// Prints the text of every note item's document, a line for each item.
void PrintNoteTexts(TCustomQXData& document)
{
    int unused = 0;
    document.EnumItems(
        [](TCustomQXData* data, int itemNo, int&, const TQXUnicodeString&, bool&) {
            auto* note = dynamic_cast<TCustomQXNoteItemInfo*>(data->GetItem(itemNo));
            if (!note || !note->Document())
                return;
            TQXSubData& text = *note->Document();
            for (int i = 0; i < text.GetItemCount(); ++i)
                if (text.GetItem(i)->StyleNo >= 0)
                    std::printf("%s\n", fw::UnicodeToUtf8(text.GetItemTextW(i)).c_str());
        },
        unused, {});
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view option = argc == 3 ? argv[1] : "";
    const bool split = option == "--split";
    const bool notes = option == "--notes";
    if (argc != 2 && !split && !notes) {
        std::fputs("usage: folian-spell-marks [--split | --notes] FILE.rtf\n", stderr);
        return 2;
    }
    const char* fileName = argv[argc - 1];
    fw::THeadlessHost host;
    auto style = fw::Make<TQXStyle>(nullptr);
    auto form = fw::Make<fw::TForm>();
    form->SetBounds(0, 0, 800, 600);
    TFolian* viewer = form->AddChild(fw::Make<TFolian>());
    viewer->SetBounds(0, 0, 800, 600);
    viewer->SetStyle(style.get());
    if (!viewer->LoadRTF(fw::Utf8ToUnicode(fileName))) {
        std::fprintf(stderr, "%s did not load\n", fileName);
        return 1;
    }
    viewer->Format();
    if (split || notes) {
        (split ? PrintSplitWords : PrintNoteTexts)(*viewer->QXData());
        return 0;
    }
    auto checker = fw::Make<TQXSpellChecker>(nullptr);
    checker->SetLanguage(u"en_US");
    if (!checker->IsAvailable()) {
        std::fputs("hunspell or its en_US dictionary is not installed\n", stderr);
        return 1;
    }
    checker->RegisterEditor(viewer);
    checker->StartLiveSpelling();
    while (viewer->WordEnumThread() && viewer->WordEnumThread()->WorkingStatus() != qxtwsPaused)
        fw::CheckSynchronize(5);
    int unused = 0;
    viewer->QXData()->EnumItems(
        [](TCustomQXData* data, int itemNo, int&, const TQXUnicodeString&, bool&) {
            const TCustomQXItemInfo& item = *data->GetItem(itemNo);
            if (!item.WordPaintList || item.StyleNo < 0)
                return;
            const TQXUnicodeString text = data->GetItemTextW(itemNo);
            for (const TQXWordPainter* mark : *item.WordPaintList)
                if (mark->InheritsFrom(TQXWordMisspellPainter::StaticClass()))
                    std::printf("%s\n",
                        fw::UnicodeToUtf8(text.substr(static_cast<std::size_t>(mark->StartOffs - 1),
                                              static_cast<std::size_t>(mark->Length)))
                            .c_str());
        },
        unused, {});
    checker->UnregisterEditor(viewer);
    return 0;
}
