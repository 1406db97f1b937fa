// The checker of Windows over the system's spell checking, posing as Windows with a stand-in system.

#include "SpellPlatformStandIns.h"

#include "framework/core/fwStringList.h"
#include "spelling/fmxQXSpellCheckerWin.h"

#include <gtest/gtest.h>

#include <thread>

namespace folian::testing {
namespace {

// Poses as Windows for the length of one test, with three languages listed. Tests fill further
// tables through System, and the checkers they make are locals, so these are gone before the pose
// ends.
class WinSpellChecker : public ::testing::Test {
protected:
    WinSpellChecker()
    {
        // The order matters: en-US comes first and so becomes the starting language. The
        // underscore in en_GB provides a tag that must be matched as listed, not rewritten with a
        // hyphen.
        System.Languages = {
            {u"en-US",
                {.Words = {u"I", u"have", u"a", u"spelling", u"error", u"hello"},
                    .Guesses = {{u"speling", {u"spelling", u"spieling", u"spilling"}}, {u"eror", {u"error"}},
                        {u"teh", {u"the"}}, {u"thier", {u"their", u"there"}}}}},
            {u"de-DE", {.Words = {u"hallo"}, .Guesses = {{u"halo", {u"hallo", u"Halo"}}}}},
            {u"en_GB", {.Words = {u"colour"}}},
        };
    }

    fw::Owned<TQXWinSpellCheckerHelper> Make() { return fw::Make<TQXWinSpellCheckerHelper>(); }

    // Must be declared before System, which binds to a member of it during construction.
    SpellPlatformPose Pose{fw::pfWindows};
    TestWinSpell& System = Pose.Windows;
};

TEST_F(WinSpellChecker, TheManagerThreadMakesEveryCheckerAndReleasesAllOnItsWayOut)
{
    {
        // The inner block ends the checker's life, so the counts below it show what destruction
        // released.
        auto checker = Make();
        ASSERT_NE(checker->GetAvailableLanguages(), nullptr);
        EXPECT_EQ(checker->GetAvailableLanguages()->Text(), u"en-US\r\nde-DE\r\nen_GB\r\n");
        EXPECT_EQ(checker->GetLanguage(), u"en-US") << "the first listed language";
        checker->SetLanguage(u"de-DE");
        EXPECT_EQ(checker->GetLanguage(), u"de-DE");
        EXPECT_TRUE(checker->IsWordValid(u"hallo"));
        // One checker for the starting language and one for the switch; the word check reuses the
        // second.
        EXPECT_EQ(System.CheckersMade, (Texts{u"en-US", u"de-DE"}));
        // A set with exactly one thread proves that the later switch did not make its checker on
        // the calling thread.
        EXPECT_EQ(System.CheckerThreads, std::set<std::thread::id>{System.ApartmentThread})
            << "checkers are made on the thread that joined the apartment";
        EXPECT_NE(System.ApartmentThread, std::this_thread::get_id());
    }
    EXPECT_EQ(System.ApartmentsJoined, 1);
    EXPECT_EQ(System.ApartmentsLeft, 1);
    EXPECT_EQ(System.Alive, 0) << "factory and checkers released";
    EXPECT_EQ(System.StringsOut, 0) << "every string the system handed out given back";
}

TEST_F(WinSpellChecker, CodesAreFixedToTheSystemsTagsAndUnknownOnesChangeNothing)
{
    auto checker = Make();
    // Fixed is the code after conversion; Language is what the checker uses once that code has
    // been requested.
    struct Case {
        const char16_t* Asked;
        const char16_t* Fixed;
        const char16_t* Language; ///< after SetLanguage
    };
    // The rows build on each other, because one checker runs through them all. The last two codes
    // are not listed, so the language stays en-US from the row before. "xx_YY" still gets its
    // hyphen, and "EN-us" shows that case is not corrected.
    const Case cases[] = {
        {u"de_DE", u"de-DE", u"de-DE"},
        {u"en_GB", u"en_GB", u"en_GB"}, // listed exactly as asked
        {u"en-US", u"en-US", u"en-US"},
        {u"xx_YY", u"xx-YY", u"en-US"},
        {u"EN-us", u"EN-us", u"en-US"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fw::UnicodeToUtf8(c.Asked));
        EXPECT_EQ(checker->FixLanguageCode(c.Asked), c.Fixed);
        checker->SetLanguage(c.Asked);
        EXPECT_EQ(checker->GetLanguage(), c.Language);
        // A code is supported exactly when requesting it took effect: for "xx_YY" the language
        // en-US differs from the fixed xx-YY, so false is expected.
        EXPECT_EQ(checker->SupportsLanguage(c.Asked), TQXUnicodeString(c.Language) == c.Fixed);
    }
}

TEST_F(WinSpellChecker, AnotherLanguageIsAskedByASwitchThereAndBack)
{
    auto checker = Make();
    EXPECT_EQ(TextsOf(checker->SuggestEx(u"en-US", u"eror").get()), (Texts{u"error"}));
    EXPECT_EQ(System.CheckersMade.size(), 1u) << "the current language needs no switch";
    // Guesses come back in the order of the dictionary.
    EXPECT_EQ(TextsOf(checker->SuggestEx(u"de-DE", u"halo").get()), (Texts{u"hallo", u"Halo"}));
    EXPECT_EQ(checker->GetLanguage(), u"en-US");
    // Three entries: the starting language, the switch to German and the switch back.
    EXPECT_EQ(System.CheckersMade, (Texts{u"en-US", u"de-DE", u"en-US"}));
    TQXTextReplacements sentence = checker->CheckSentence(u"de-DE", u"halo hallo");
    // One replacement per suggestion, all with the range of the wrong word. "hallo" at 5 is known
    // and adds nothing.
    EXPECT_EQ(sentence, (TQXTextReplacements{{{0, 4}, u"hallo"}, {{0, 4}, u"Halo"}}));
    EXPECT_EQ(checker->GetLanguage(), u"en-US");
    EXPECT_EQ(System.StringsOut, 0);
}

TEST_F(WinSpellChecker, OnlyAnErrorOverTheWholeWordDecidesItsVerdict)
{
    // Each error is start, length and action, so every verdict can be provoked without depending
    // on the dictionaries.
    System.Errors = {
        {u"ask", {{0, 3, CORRECTIVE_ACTION_GET_SUGGESTIONS}}},
        {u"swap", {{0, 4, CORRECTIVE_ACTION_REPLACE}}},
        {u"dele", {{0, 4, CORRECTIVE_ACTION_DELETE}}},
        {u"part", {{1, 3, CORRECTIVE_ACTION_DELETE}}},
        {u"none", {{0, 4, CORRECTIVE_ACTION_NONE}}},
        {u"twice",
            {{0, 2, CORRECTIVE_ACTION_DELETE}, {0, 5, CORRECTIVE_ACTION_REPLACE}, {0, 5, CORRECTIVE_ACTION_DELETE}}},
        {u"clean", {}},
    };
    auto checker = Make();
    struct Case {
        const char16_t* Word;
        TQXWordCheckResult Verdict;
        bool Valid;
    };
    // In "twice" the first error covers 2 of 5 letters and is skipped for the verdict, the second
    // covers them all and decides, and the third comes too late. In "part" the error covers 3 of 4
    // letters, so the verdict is Ok although the word is not valid.
    const Case cases[] = {
        {u"ask", qxwcrAsk, false},
        {u"swap", qxwcrReplace, false},
        {u"dele", qxwcrDelete, false},
        {u"part", qxwcrOk, false}, // the first error counts for validity, wherever it is
        {u"none", qxwcrOk, true},
        {u"twice", qxwcrReplace, false},
        {u"clean", qxwcrOk, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checker->CheckWord(c.Word), c.Verdict) << fw::UnicodeToUtf8(c.Word);
        EXPECT_EQ(checker->IsWordValid(c.Word), c.Valid) << fw::UnicodeToUtf8(c.Word);
    }
}

TEST_F(WinSpellChecker, SentencesSuggestionsAndAutoCorrections)
{
    // Both words are marked for replacement, so the number of their guesses, one against two, is
    // what separates them below.
    System.Actions = {{u"teh", CORRECTIVE_ACTION_REPLACE}, {u"thier", CORRECTIVE_ACTION_REPLACE}};
    // Starts inside the 7 letters but runs far past their end.
    System.Errors = {{u"outside", {{3, 90, CORRECTIVE_ACTION_GET_SUGGESTIONS}}}};
    auto checker = Make();
    // The two unknown words start at 9 and 17; the first has three guesses, hence three entries
    // with the same range.
    EXPECT_EQ(checker->CheckSentence(u"en-US", u"I have a speling eror"),
        (TQXTextReplacements{
            {{9, 7}, u"spelling"}, {{9, 7}, u"spieling"}, {{9, 7}, u"spilling"}, {{17, 4}, u"error"}}));
    EXPECT_EQ(checker->CheckSentence(u"en-US", u"teh"), TQXTextReplacements{})
        << "only errors that ask for suggestions";
    EXPECT_EQ(checker->CheckSentence(u"en-US", u"outside"), TQXTextReplacements{})
        << "a range beyond the sentence holds no word";

    // Starts with a value so that leftovers would show. The failing call for "thier" must also
    // empty the "the" left by the call before it.
    TQXUnicodeString to = u"stale";
    EXPECT_TRUE(checker->GetAutoCorrection(u"teh", to));
    EXPECT_EQ(to, u"the");
    EXPECT_FALSE(checker->GetAutoCorrection(u"thier", to)) << "two suggestions are no automatic correction";
    EXPECT_EQ(to, u"");
    // This word keeps the default action, which asks for suggestions, and has three guesses.
    EXPECT_FALSE(checker->GetAutoCorrection(u"speling", to));

    // A known word without an entry in Guesses.
    EXPECT_EQ(checker->Suggest(u"hello"), nullptr) << "an empty list is none";
    EXPECT_EQ(checker->GuessCompletions(u"hel"), nullptr);
    EXPECT_EQ(checker->SupportsFeatures(),
        (TQXSpellFormActions{qxsfaIgnore, qxsfaIgnoreAll, qxsfaChange, qxsfaChangeAll, qxsfaAdd}));
    checker->AddToDictionary(u"Folian");
    checker->AddToIgnoreList(u"qx");
    checker->AddToAutoreplaceList(u"teh", u"the");
    // The calls must arrive in order, at the checker of the current language.
    EXPECT_EQ(System.Calls,
        (std::vector<std::string>{"en-US: add Folian", "en-US: ignore qx", "en-US: autocorrect teh the"}));
    EXPECT_EQ(System.StringsOut, 0);
}

TEST_F(WinSpellChecker, WithoutTheSystemsCheckingNothingIsAvailable)
{
    for (bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "the factory cannot be made" : "no system calls installed");
        // Stays set in the second pass, where the whole platform is removed as well.
        System.FactoryFails = true;
        if (!installed)
            QXSetWinSpellPlatform(nullptr);
        auto checker = Make();
        EXPECT_EQ(checker->GetAvailableLanguages(), nullptr);
        EXPECT_EQ(checker->GetLanguage(), u"");
        checker->SetLanguage(u"en-US");
        EXPECT_EQ(checker->GetLanguage(), u"");
        EXPECT_FALSE(checker->SupportsLanguage(u"en-US"));
        // Without a checker the two questions differ: no word is confirmed as valid, yet CheckWord
        // has no error to report and answers Ok.
        EXPECT_FALSE(checker->IsWordValid(u"hello"));
        EXPECT_EQ(checker->CheckWord(u"helo"), qxwcrOk);
        EXPECT_EQ(checker->Suggest(u"helo"), nullptr);
        EXPECT_TRUE(checker->CheckSentence(u"en-US", u"helo there").empty());
        checker->AddToDictionary(u"x");
        EXPECT_TRUE(System.Calls.empty());
    }
}

TEST_F(WinSpellChecker, LanguageNamesComeFromTheLocaleDataOnceLoaded)
{
    // The second entry does return a name, but one that marks the locale as unknown; the checker
    // has to prefer the bare code.
    System.LocaleNames = {{u"en-US", u"English (United States)"}, {u"qq-ZZ", u"Unknown Locale (qq-ZZ)"}};
    auto checker = Make();
    EXPECT_EQ(checker->GetLanguageNameFromCode(u"en-US"), u"English (United States)");
    EXPECT_EQ(checker->GetLanguageNameFromCode(u"qq-ZZ"), u"qq-ZZ") << "a tag the system does not know";
    EXPECT_EQ(checker->GetLanguageNameFromCode(u"de-DE"), u"de-DE") << "no name at all";
    // Three lookups share one load, the failed ones included.
    EXPECT_EQ(System.ModulesLoaded, 1);
    // Installing the same platform again is enough to drop the loaded module, which also makes the
    // next lookup load afresh.
    QXSetWinSpellPlatform(&System);
    EXPECT_EQ(System.ModulesFreed, 1) << "replacing the system calls unloads the module";

    System.HasLocaleInfo = false;
    // Asked twice on purpose: the first call loads the module and finds no entry, the second must
    // remember that. With the earlier load this makes 2.
    EXPECT_EQ(checker->GetLanguageNameFromCode(u"en-US"), u"en-US");
    EXPECT_EQ(checker->GetLanguageNameFromCode(u"en-US"), u"en-US");
    EXPECT_EQ(System.ModulesLoaded, 2) << "a module without the entry is not loaded again";
}

TEST_F(WinSpellChecker, LiveSpellingThreadsCheckWhileTheLanguageChanges)
{
    // Declared before the threads that use it, and they are joined before it is destroyed.
    auto checker = Make();
    std::atomic<bool> stop = false;
    std::atomic<int> checks = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&] {
            while (!stop) {
                // The result is ignored, since "hello" is known in en-US only and the language may
                // change at any moment.
                checker->IsWordValid(u"hello");
                ++checks;
            }
        });
    for (int i = 0; i < 20; ++i) {
        // Begins with de-DE at i = 0 while en-US is current, so all 20 rounds are real changes,
        // and i = 19 ends on en-US.
        checker->SetLanguage(i % 2 ? u"en-US" : u"de-DE");
        // Some checks run against each language.
        for (const int seen = checks; checks < seen + 3;)
            std::this_thread::yield();
    }
    // Must come before the joins, or the loops would never end. Leaving the test before the joins
    // would destroy running threads, which terminates the program.
    stop = true;
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(checker->GetLanguage(), u"en-US");
    // One checker for the starting language plus one for each of the 20 changes.
    EXPECT_EQ(System.CheckersMade.size(), 21u);
}

} // namespace
} // namespace folian::testing
