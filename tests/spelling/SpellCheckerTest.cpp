// The spell checker component over the platform's checker, and as the live-spelling check of viewers.

#include "framework/core/fwPlatform.h"
#include "framework/core/fwStringList.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXWordPainters.h"
#include "spelling/fmxQXSpellChecker.h"
#include "spelling/fmxQXThread.h"
#include "viewer/ViewerFixture.h"

#include <chrono>
#include <filesystem>

namespace folian::testing {
namespace {

using Marks = std::vector<std::pair<int, int>>;

// Collects the misspelling marks of one item as {start, length} pairs, in the order of its painter
// list, and skips painters of other kinds. Starts count from 1: in "hello helo world" the mark of
// "helo" is {7, 4}, as five letters and a space come before it.
Marks MarksOf(const TCustomQXItemInfo& item)
{
    Marks marks;
    if (item.WordPaintList)
        for (const TQXWordPainter* painter : *item.WordPaintList)
            if (painter->InheritsFrom(TQXWordMisspellPainter::StaticClass()))
                marks.emplace_back(painter->StartOffs, painter->Length);
    return marks;
}

class SpellChecker : public ViewerTest {
protected:
    SpellChecker() { Viewer->SetStyle(Style.get()); }

    /// The component with the installed English dictionary as its language.
    fw::Owned<TQXSpellChecker> English()
    {
        auto checker = fw::Make<TQXSpellChecker>(nullptr);
        checker->SetLanguage(u"en-US");
        // A fatal ASSERT needs a function that returns void, so this helper can only note the
        // failure and still hands the checker back.
        EXPECT_TRUE(checker->IsAvailable())
            << "libhunspell-1.7.so.0 or /usr/share/hunspell/en_US.dic and .aff not found";
        return checker;
    }

    // Polls until the viewer's checking thread reports that it is paused, and calls
    // CheckSynchronize on each turn instead of just sleeping. The thread may not exist yet, which
    // counts as not ready. After ten seconds it gives up with false, so callers wrap it in
    // ASSERT_TRUE and do not go on to read half-made marks.
    bool WaitUntilPaused(TCustomFolian* viewer)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!viewer->WordEnumThread() || viewer->WordEnumThread()->WorkingStatus() != qxtwsPaused) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            fw::CheckSynchronize(5);
        }
        return true;
    }
};

// Language() repeats what was asked for, in the caller's spelling, while CurrentLanguage() names
// the dictionary in use: "en-US" is taken as "en_US".
TEST_F(SpellChecker, LanguagesAsAskedAndAsTaken)
{
    auto checker = English();
    EXPECT_EQ(checker->Language(), u"en-US");
    EXPECT_EQ(checker->CurrentLanguage(), u"en_US");
    EXPECT_TRUE(checker->StoreLanguage());

    // An unknown language is remembered as asked, but the dictionary in use stays.
    checker->SetLanguage(u"xx_NOT_THERE");
    EXPECT_EQ(checker->Language(), u"xx_NOT_THERE");
    EXPECT_EQ(checker->CurrentLanguage(), u"en_US");

    fw::TStrings* languages = checker->AvailableLanguages();
    ASSERT_NE(languages, nullptr);
    const int index = checker->LanguageIndex();
    ASSERT_GE(index, 0);
    EXPECT_EQ(languages->Get(index), u"en_US");
    fw::TStringList names;
    names.Add(u"stale");
    checker->FillLanguageNames(&names);
    ASSERT_EQ(names.Count(), languages->Count());
    EXPECT_EQ(names.Get(index), u"en_US");

    checker->SetLanguageIndex(languages->Count()); // out of range: nothing
    EXPECT_EQ(checker->CurrentLanguage(), u"en_US");
    if (languages->Count() > 1) {
        const int other = index == 0 ? 1 : 0;
        checker->SetLanguageIndex(other);
        EXPECT_EQ(checker->LanguageIndex(), other);
    }
}

TEST_F(SpellChecker, WithoutAPlatformCheckerEveryWordIsFine)
{
    fw::SetPlatform(fw::pfAndroid);
    auto checker = fw::Make<TQXSpellChecker>(nullptr);
    // The platform is switched only around the constructor. Helper() is still null after the
    // switch back, so the component settles on its helper when it is made and does not look again.
    fw::SetPlatform(fw::pfLinux);
    EXPECT_EQ(checker->Helper(), nullptr);
    checker->SetLanguage(u"en_US");
    EXPECT_EQ(checker->Language(), u"en_US");
    EXPECT_EQ(checker->CurrentLanguage(), u"");
    EXPECT_FALSE(checker->IsAvailable());
    EXPECT_EQ(checker->AvailableLanguages(), nullptr);
    EXPECT_EQ(checker->LanguageIndex(), -1);
    checker->SetLanguageIndex(0);
    EXPECT_FALSE(checker->SupportsLanguage(u"en_US"));
    EXPECT_TRUE(checker->IsWordValid(u"helo"));
    EXPECT_EQ(checker->Suggest(u"helo"), nullptr);
    EXPECT_EQ(checker->SuggestEx(u"en_US", u"helo"), nullptr);
    EXPECT_EQ(checker->GuessCompletions(u"hel"), nullptr);
    EXPECT_TRUE(checker->CheckSentence(u"en_US", u"helo").empty());
    EXPECT_EQ(checker->SupportsFeatures(), TQXSpellFormActions());
    EXPECT_EQ(checker->GetLanguageNameFromCode(u"de_DE"), u"de_DE");
    // Starts non-empty so that the check below can tell a cleared result from an untouched one;
    // `misspelled` starts as true for the same reason.
    TQXUnicodeString to = u"old";
    EXPECT_FALSE(checker->GetAutoCorrection(u"teh", to));
    EXPECT_EQ(to, u"");
    bool misspelled = true;
    checker->DoLiveSpellingCheck(nullptr, u"helo", 0, misspelled);
    EXPECT_FALSE(misspelled);
    fw::TStringList names;
    names.Add(u"stale");
    checker->FillLanguageNames(&names);
    EXPECT_EQ(names.Count(), 0);
}

TEST_F(SpellChecker, AttachedViewersAreMarkedAndDroppedWithTheComponent)
{
    auto checker = English();
    Viewer->AddNL(u"hello helo world", 0, 0);
    Viewer->Format();
    checker->RegisterEditor(Viewer);
    checker->RegisterEditor(Viewer);
    EXPECT_TRUE(Viewer->IsLiveSpellingCheckEventAssigned());
    checker->StartLiveSpelling();
    ASSERT_TRUE(WaitUntilPaused(Viewer));
    EXPECT_EQ(MarksOf(*Viewer->GetItem(0)), (Marks{{7, 4}}));

    // Changing the language clears the marks of every attached viewer.
    checker->SetLanguage(u"en_US");
    EXPECT_EQ(MarksOf(*Viewer->GetItem(0)), Marks{});

    // Attached twice, listed once: one detach removes the handler.
    checker->UnregisterEditor(Viewer);
    EXPECT_FALSE(Viewer->IsLiveSpellingCheckEventAssigned());

    // Attached again so that freeing the component finds a viewer to detach; a handler left behind
    // would call into a freed checker.
    checker->RegisterEditor(Viewer);
    checker.reset();
    EXPECT_FALSE(Viewer->IsLiveSpellingCheckEventAssigned());
}

// A viewer that already has a handler keeps it while the component is attached, detached, attached
// again and freed.
TEST_F(SpellChecker, AHostsOwnHandlerIsKept)
{
    auto checker = English();
    int hostCalls = 0;
    Viewer->SetSpellingCheckEvent([&](fw::TObject*, const TQXUnicodeString&, int, bool&) { ++hostCalls; });
    checker->RegisterEditor(Viewer);
    checker->UnregisterEditor(Viewer);
    checker->RegisterEditor(Viewer);
    checker.reset();
    ASSERT_TRUE(Viewer->IsLiveSpellingCheckEventAssigned());
    bool misspelled = false;
    // Calling the event proves that the host's own lambda is still in it, which the check for an
    // assigned handler cannot show.
    Viewer->Events.OnSpellingCheck(nullptr, u"word", 0, misspelled);
    EXPECT_EQ(hostCalls, 1);
}

TEST_F(SpellChecker, AFreedViewerLeavesTheComponent)
{
    auto checker = English();
    auto* second = Form->AddChild(fw::Make<TFolian>());
    checker->RegisterEditor(second);
    checker->RegisterEditor(Viewer);
    // ExtractChild hands over ownership and reset() frees the viewer at once, while it is still
    // registered. It was registered first, so a stale entry would be met before the live one.
    Form->ExtractChild(second).reset();
    // The component no longer knows the freed viewer: starting and freeing touch only the one left.
    checker->StartLiveSpelling();
    checker.reset();
    EXPECT_FALSE(Viewer->IsLiveSpellingCheckEventAssigned());
}

TEST_F(SpellChecker, DialogActionsReachTheHostAndClearMarks)
{
    auto checker = English();
    Viewer->AddNL(u"helo wrld", 0, 0);
    Viewer->Format();
    checker->RegisterEditor(Viewer);
    std::vector<std::pair<TQXSpellFormAction, Marks>> seen;
    checker->OnSpellFormAction
        = [&](TQXSpellChecker*, const TQXUnicodeString& word, const TQXUnicodeString& to, TQXSpellFormAction action) {
              EXPECT_EQ(word, u"helo");
              EXPECT_EQ(to, u"hello");
              seen.emplace_back(action, MarksOf(*Viewer->GetItem(0)));
          };
    // One modal result of the dialog: the action the host should hear of, or none, and the marks
    // left afterwards. 2 is Cancel and 9 belongs to no button of the dialog, so neither raises the
    // event.
    struct Case {
        int ModalResult;
        std::optional<TQXSpellFormAction> Action;
        Marks After;
    };
    const Case cases[] = {
        {7, qxsfaIgnore, {{1, 4}, {6, 4}}},
        {6, qxsfaChange, {{1, 4}, {6, 4}}},
        {14, qxsfaChangeAll, {{1, 4}, {6, 4}}},
        {2, std::nullopt, {{1, 4}, {6, 4}}},
        {9, std::nullopt, {{1, 4}, {6, 4}}},
        {13, qxsfaIgnoreAll, {{6, 4}}},
        {1, qxsfaAdd, {{6, 4}}},
    };
    // Each round checks the text afresh, which brings back marks that an earlier round cleared.
    // The Add round follows Ignore All and still expects both marks at first, so clearing a mark
    // does not teach the checker the word.
    for (const auto& c : cases) {
        checker->StartLiveSpelling();
        ASSERT_TRUE(WaitUntilPaused(Viewer));
        ASSERT_EQ(MarksOf(*Viewer->GetItem(0)), (Marks{{1, 4}, {6, 4}}));
        seen.clear();
        checker->DoSpellFormAction(c.ModalResult, u"helo", u"hello");
        ASSERT_EQ(seen.size(), c.Action ? 1U : 0U) << c.ModalResult;
        if (c.Action) {
            EXPECT_EQ(seen[0].first, *c.Action) << c.ModalResult;
            // The event comes before the marks go.
            EXPECT_EQ(seen[0].second, (Marks{{1, 4}, {6, 4}})) << c.ModalResult;
        }
        EXPECT_EQ(MarksOf(*Viewer->GetItem(0)), c.After) << c.ModalResult;
    }
}

TEST(SpellFormSuggestions, AreCopiedInOrderOverWhatWasThere)
{
    fw::TStringList strings;
    strings.Add(u"old");
    TQXStringList list;
    list.Add(u"hello");
    list.Add(u"help");
    AssignFormSuggestions(&list, &strings);
    ASSERT_EQ(strings.Count(), 2);
    EXPECT_EQ(strings.Get(0), u"hello");
    EXPECT_EQ(strings.Get(1), u"help");
    // A null list counts as no suggestions, and the old strings are cleared then too.
    AssignFormSuggestions(nullptr, &strings);
    EXPECT_EQ(strings.Count(), 0);
}

} // namespace
} // namespace folian::testing
