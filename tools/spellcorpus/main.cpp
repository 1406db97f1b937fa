// Prints, one a line in UTF-8, every word that live spelling with the spell checker component and the en_US
// dictionary marks in an RTF document, in document order, table cells included.
//
// usage: folian-spell-marks FILE.rtf

#include "framework/core/fwStrUtils.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXWordPainters.h"
#include "spelling/fmxQXSpellChecker.h"
#include "spelling/fmxQXThread.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <cstdio>

using namespace folian;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: folian-spell-marks FILE.rtf\n", stderr);
        return 2;
    }
    fw::THeadlessHost host;
    auto style = fw::Make<TQXStyle>(nullptr);
    auto form = fw::Make<fw::TForm>();
    form->SetBounds(0, 0, 800, 600);
    TFolian* viewer = form->AddChild(fw::Make<TFolian>());
    viewer->SetBounds(0, 0, 800, 600);
    viewer->SetStyle(style.get());
    if (!viewer->LoadRTF(fw::Utf8ToUnicode(argv[1]))) {
        std::fprintf(stderr, "%s did not load\n", argv[1]);
        return 1;
    }
    viewer->Format();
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
