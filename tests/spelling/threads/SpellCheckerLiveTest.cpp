// Live spelling through the spell checker component while the host types, deletes the table being checked,
// switches the language, attaches and detaches viewers and frees the component.

#include "editor/EditorFixture.h"
#include "items/fmxQXItem.h"
#include "spelling/fmxQXSpellChecker.h"
#include "spelling/fmxQXThread.h"
#include "tables/fmxQXTable.h"
#include "viewer/fmxFolian.h"

#include <chrono>

namespace folian::testing {
namespace {

class SpellCheckerLive : public EditorTest {
protected:
    SpellCheckerLive()
    {
        Editor->SetBounds(0, 0, 400, 300);
        Editor->SetStyle(Style.get());
        for (int i = 0; i < 40; ++i)
            Editor->AddNL(u"teh quick brwon fox jumsp over the lazy dgo", 0, 0);
        auto table = fw::Make<TQXTableItemInfo>(3, 3, &Data());
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                table->GetCells(r, c)->Clear();
                table->GetCells(r, c)->AddNL(u"celll wiht wrods in it", 0, 0);
            }
        Editor->AddItem({}, std::move(table));
        for (int i = 0; i < 40; ++i)
            Editor->AddNL(u"an other paragrpah of txet", 0, 0);
        Editor->Format();
        Editor->SetFocus();
        Checker->SetLanguage(u"en_US");
        EXPECT_TRUE(Checker->IsAvailable()) << "libhunspell-1.7.so.0 or /usr/share/hunspell/en_US.dic not found";
    }

    void Serve(int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end)
            fw::CheckSynchronize(1);
    }

    fw::Owned<TQXSpellChecker> Checker = fw::Make<TQXSpellChecker>(nullptr);
};

TEST_F(SpellCheckerLive, KeepsRunningThroughEditsLanguagesViewersAndTheComponentsEnd)
{
    Checker->RegisterEditor(Editor);
    Checker->StartLiveSpelling();
    auto* other = Form->AddChild(fw::Make<TFolian>());
    other->SetStyle(Style.get());
    other->AddNL(u"a viewer wiht its own wrods", 0, 0);
    other->Format();
    for (int round = 0; round < 6; ++round) {
        Driver.Type(u"abc ");
        Serve(2);
        Checker->SetLanguage(round % 2 == 0 ? u"de_DE" : u"en_US");
        Checker->RegisterEditor(other);
        Checker->StartLiveSpelling();
        Serve(2);
        Driver.Type(u"xy");
        Checker->UnregisterEditor(other);
        Serve(2);
    }
    // The table, while the thread may stand in one of its cells.
    const int count = Data().GetItemCount();
    Data().SetSelectionBounds(39, Data().GetOffsAfterItem(39), 41, 1);
    Editor->DeleteSelection();
    EXPECT_LT(Data().GetItemCount(), count) << "the table is gone";
    for (int i = 0; i < Data().GetItemCount(); ++i)
        EXPECT_GE(Data().GetItem(i)->StyleNo, 0);
    Serve(5);
    Driver.Type(u"more");
    // Freed while the thread works: the handler goes first, then the checker.
    Checker.reset();
    EXPECT_FALSE(Editor->IsLiveSpellingCheckEventAssigned());
    Driver.Type(u"after");
    Serve(5);
}

} // namespace
} // namespace folian::testing
