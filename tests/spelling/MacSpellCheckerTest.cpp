// The checker of macOS over the shared system checker, posing as macOS with a stand-in system.

#include "SpellPlatformStandIns.h"

#include "framework/core/fwStringList.h"

#include <gtest/gtest.h>

namespace folian::testing {
namespace {

using Calls = std::vector<std::string>;

// Runs the macOS helper against one system checker that exists before any helper does and outlives
// it. Languages, current language, learned words and logs all sit in that shared object, so a test
// can change them behind the helper's back and see what it notices. Make builds the helper and
// clears the log of calls, but keeps the log of languages set, which tests read separately.
// Answers come from the word lists given in the constructor.
class MacSpellChecker : public ::testing::Test {
protected:
    MacSpellChecker()
    {
        // "en" and "en_US" differ on purpose: "colour" is valid in the first and "color" in the
        // second. The guess for "x" makes a one-letter word count as misspelt with something to
        // offer.
        System.Languages = {
            {u"en",
                {.Words = {u"a", u"I", u"have", u"colour"},
                    .Guesses = {{u"speling", {u"spelling", u"spieling"}}, {u"eror", {u"error"}}, {u"x", {u"xi"}}}}},
            {u"en_US", {.Words = {u"I", u"have", u"a", u"color"}, .Guesses = {{u"speling", {u"spelling"}}}}},
            {u"de", {.Words = {u"hallo"}, .Guesses = {{u"halo", {u"hallo"}}}}},
        };
    }

    fw::Owned<TQXMacSpellCheckerHelper> Make()
    {
        auto checker = fw::Make<TQXMacSpellCheckerHelper>();
        System.Calls.clear();
        return checker;
    }

    SpellPlatformPose Pose{fw::pfMacOS};
    // The reference stays usable while HasChecker is false, so a test can still look at what did
    // or did not reach the system.
    TestNSSpellChecker& System = *Pose.Mac.Checker;
};

TEST_F(MacSpellChecker, TheSharedCheckerStartsInTheFirstListedLanguage)
{
    auto checker = Make();
    EXPECT_FALSE(System.AutoIdentify);
    // Each language ends with a line break, the last one too.
    EXPECT_EQ(checker->GetAvailableLanguages()->Text(), u"en\r\nen_US\r\nde\r\n");
    EXPECT_EQ(checker->GetLanguage(), u"en");
    // Set directly on the system, not through the helper, so a language remembered by the helper
    // would fail the next line.
    System.CurrentLanguage = u"de";
    EXPECT_EQ(checker->GetLanguage(), u"de") << "the language is the whole application's";
    EXPECT_FALSE(checker->IsWordValid(u"x")) << "no word is too short for the system";
    EXPECT_EQ(checker->CheckWord(u"hallo"), qxwcrOk);
    EXPECT_EQ(checker->CheckWord(u"halo"), qxwcrAsk);
    EXPECT_EQ(TextsOf(checker->Suggest(u"halo").get()), (Texts{u"hallo"}));
    // Calls in the current language pass no language, which the log shows as nil. SuggestEx and
    // CheckSentence name theirs.
    EXPECT_EQ(System.Calls.back(), "guesses halo in nil");
}

TEST_F(MacSpellChecker, LanguagesAreSupportedByTheirCodeOrItsFirstPart)
{
    auto checker = Make();
    struct Case {
        const char16_t* Code;
        const char16_t* Fixed;
        bool Supported;
    };
    // FixLanguageCode turns the hyphen into an underscore and keeps the case. For de-AT the whole
    // code de_AT is not listed but its first part "de" is, so it is supported. For fr-en the first
    // part is "fr", and the listed "en" behind it does not count.
    const Case cases[] = {
        {u"en-US", u"en_US", true},
        {u"EN_us", u"EN_us", true}, // listed, ignoring case
        {u"en_AU", u"en_AU", true}, // only "en" is listed
        {u"de-AT", u"de_AT", true},
        {u"fr", u"fr", false},
        {u"fr-en", u"fr_en", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checker->FixLanguageCode(c.Code), c.Fixed) << fw::UnicodeToUtf8(c.Code);
        EXPECT_EQ(checker->SupportsLanguage(c.Code), c.Supported) << fw::UnicodeToUtf8(c.Code);
    }
    EXPECT_EQ(GetLanguageCode(u"en_GB"), u"en");
    EXPECT_EQ(GetLanguageCode(u"de"), u"de");
}

TEST_F(MacSpellChecker, ARefusedLanguagePutsThePreviousOneBack)
{
    // "de" is listed, so it passes the support check and is refused by the system itself when it
    // is set.
    System.Refused = {u"de"};
    auto checker = Make();
    checker->SetLanguage(u"en-US");
    EXPECT_EQ(checker->GetLanguage(), u"en_US");
    // Forgets the languages set so far, so that the refused attempt and the return to en_US stand
    // alone in the log.
    System.SetLanguages.clear();
    checker->SetLanguage(u"de");
    EXPECT_EQ(System.SetLanguages, (Texts{u"de", u"en_US"}));
    EXPECT_EQ(checker->GetLanguage(), u"en_US");
    checker->SetLanguage(u"xx");
    EXPECT_EQ(checker->GetLanguage(), u"en_US");
}

TEST_F(MacSpellChecker, OtherLanguagesAreAskedPerCallWithoutASwitch)
{
    auto checker = Make();
    EXPECT_EQ(checker->SuggestEx(u"fr", u"halo"), nullptr);
    EXPECT_TRUE(System.Calls.empty()) << "an unsupported language asks the system nothing";
    EXPECT_EQ(TextsOf(checker->SuggestEx(u"de-AT", u"halo").get()), (Texts{u"hallo"}));
    // The code goes to the system with its region, de_AT, although "de" is what made it supported.
    EXPECT_EQ(System.Calls, (Calls{"guesses halo in de_AT"}));
    EXPECT_EQ(checker->GetLanguage(), u"en");
    // The one entry comes from construction. A switch to German and back would have added more.
    EXPECT_EQ(System.SetLanguages, (Texts{u"en"}));
}

TEST_F(MacSpellChecker, SentencesGiveEachMisspeltWordsGuessesInTurn)
{
    auto checker = Make();
    EXPECT_EQ(checker->CheckSentence(u"en", u"I have a speling eror"),
        (TQXTextReplacements{{{9, 7}, u"spelling"}, {{9, 7}, u"spieling"}, {{17, 4}, u"error"}}));
    EXPECT_EQ(System.Calls,
        (Calls{"check from 0 in en", "guesses speling in en", "check from 16 in en", "guesses eror in en",
            "check from 21 in en"}));
    System.Calls.clear();
    EXPECT_TRUE(checker->CheckSentence(u"en", u"I have a colour").empty());
    EXPECT_EQ(System.Calls, (Calls{"check from 0 in en"}));
    EXPECT_TRUE(checker->CheckSentence(u"en", u"qqq").empty()) << "a word without guesses adds nothing";
    EXPECT_TRUE(checker->CheckSentence(u"fr", u"qqq").empty());

    // A system that answers a range that goes back, or out of the sentence, ends the walk.
    for (TQXNSRange hostile : {TQXNSRange{0, 1}, TQXNSRange{6, 40}}) {
        // The first range is the "x" at 4 in "abc x def", whose guess "xi" is the one replacement.
        // The walk goes on from 5, where 0, 1 lies behind it and 6, 40 would end at 46 in a
        // sentence of 9. The three calls are a check, the guesses for "x" and the check that got
        // the bad range.
        System.ForcedRanges = {{4, 1}, hostile};
        System.Calls.clear();
        EXPECT_EQ(checker->CheckSentence(u"en", u"abc x def").size(), 1u);
        EXPECT_EQ(System.Calls.size(), 3u);
    }
}

TEST_F(MacSpellChecker, CompletionsDictionaryAndTheFixedAnswers)
{
    System.Completion = {{u"hel", {u"hello", u"help"}}};
    // The round with a checker comes first, so the count of learned words after the loop shows
    // whether the second round added one.
    for (bool withChecker : {true, false}) {
        SCOPED_TRACE(withChecker ? "with the system checker" : "without one");
        // Set before Make, so the helper is built in the state under test.
        Pose.Mac.HasChecker = withChecker;
        auto checker = Make();
        EXPECT_EQ(checker->SupportsFeatures(),
            (TQXSpellFormActions{qxsfaIgnore, qxsfaIgnoreAll, qxsfaChange, qxsfaAdd, qxsfaGuessCompletions}));
        TQXUnicodeString to = u"kept";
        EXPECT_FALSE(checker->GetAutoCorrection(u"teh", to));
        EXPECT_EQ(to, u"kept");
        // Nothing is expected of this call except that it can be made with and without a system
        // checker.
        checker->AddToAutoreplaceList(u"teh", u"the");
        if (!withChecker) {
            EXPECT_EQ(checker->GetAvailableLanguages(), nullptr);
            EXPECT_EQ(checker->GetLanguage(), u"");
            EXPECT_FALSE(checker->SupportsLanguage(u"en"));
            EXPECT_TRUE(checker->IsWordValid(u"qqq"));
            EXPECT_EQ(checker->Suggest(u"qqq"), nullptr);
            EXPECT_EQ(checker->GuessCompletions(u"hel"), nullptr);
            EXPECT_TRUE(checker->CheckSentence(u"en", u"qqq").empty());
            checker->AddToDictionary(u"Folian");
            continue;
        }
        EXPECT_EQ(TextsOf(checker->GuessCompletions(u"hel").get()), (Texts{u"hello", u"help"}));
        EXPECT_EQ(System.Calls.back(), "completions hel in nil");
        checker->AddToDictionary(u"Folian");
        checker->AddToIgnoreList(u"qx");
        EXPECT_EQ(System.Learned, (Texts{u"Folian"}));
        EXPECT_EQ(System.Ignored, (Texts{u"qx"}));
    }
    EXPECT_EQ(System.Learned.size(), 1u) << "nothing reaches a system checker that is not there";
}

TEST_F(MacSpellChecker, LanguageNamesAreTheSystemsLocaleNames)
{
    // The names are set on the Mac pose and not on its spell checker, and a code without a name
    // gives an empty string.
    Pose.Mac.Names = {{u"en_US", u"English (United States)"}};
    auto checker = Make();
    EXPECT_EQ(checker->GetLanguageNameFromCode(u"en_US"), u"English (United States)");
    EXPECT_EQ(checker->GetLanguageNameFromCode(u"xx"), u"");
}

} // namespace
} // namespace folian::testing
