// The checker of iOS over a text checker of its own, posing as iOS with a stand-in system.

#include "SpellPlatformStandIns.h"

#include "framework/core/fwStringList.h"

#include <gtest/gtest.h>

namespace folian::testing {
namespace {

using Calls = std::vector<std::string>;

class IOSSpellChecker : public ::testing::Test {
protected:
    IOSSpellChecker()
    {
        System.Languages = {
            {u"en_GB",
                {.Words = {u"I", u"have", u"a", u"colour"},
                    .Guesses = {{u"speling", {u"spelling", u"sp\u00e9ling"}}, {u"eror", {u"error"}}}}},
            {u"en", {.Words = {u"color"}}},
            {u"de_DE", {.Words = {u"hallo"}, .Guesses = {{u"halo", {u"hallo"}}}}},
        };
    }

    fw::Owned<TQXiOSSpellCheckerHelper> Make()
    {
        auto checker = fw::Make<TQXiOSSpellCheckerHelper>();
        // Made is tested for null because a checker is also made here while CanCreate is false.
        // Clearing the log drops what construction asked, so the tests can compare whole call
        // lists.
        if (System.Made)
            System.Made->Calls.clear();
        return checker;
    }
    // Dereferences Made without a test, so call it after a Make that did get a text checker.
    Calls& Asked() { return System.Made->Calls; }

    // Pose must stay declared before System, which is a reference into it.
    SpellPlatformPose Pose{fw::pfIOS};
    TestTextCheckerServices& System = Pose.IOS;
};

TEST_F(IOSSpellChecker, ItKeepsItsOwnLanguageAndNamesItInEveryCall)
{
    auto checker = Make();
    EXPECT_EQ(checker->GetLanguage(), u"en_GB") << "the first listed language";
    EXPECT_FALSE(checker->IsWordValid(u"qx"));
    EXPECT_TRUE(checker->IsWordValid(u"colour"));
    EXPECT_EQ(checker->CheckWord(u"eror"), qxwcrAsk);
    EXPECT_EQ(TextsOf(checker->Suggest(u"speling").get()), (Texts{u"spelling", u"sp\u00e9ling"}))
        << "guesses come through their UTF-8 form";
    // Two IsWordValid calls and one CheckWord give the three checks, and Suggest gives the guesses
    // call. Reading the language logs nothing.
    EXPECT_EQ(Asked(),
        (Calls{"check from 0 in en_GB", "check from 0 in en_GB", "check from 0 in en_GB", "guesses speling in en_GB"}));

    struct Case {
        const char16_t* Asked;
        const char16_t* Language;
    };
    // The rows run in order on one checker, so a refused code shows the language of the row
    // before: en-AU leaves de_DE, and fr leaves EN.
    const Case cases[] = {
        {u"de-DE", u"de_DE"},
        {u"en-AU", u"de_DE"}, // only "en" is listed: no fallback to the first part
        {u"EN", u"EN"}, // listed, ignoring case
        {u"fr", u"EN"},
    };
    for (const Case& c : cases) {
        checker->SetLanguage(c.Asked);
        EXPECT_EQ(checker->GetLanguage(), c.Language) << fw::UnicodeToUtf8(c.Asked);
    }
    EXPECT_FALSE(checker->SupportsLanguage(u"en_AU"));
    EXPECT_TRUE(checker->SupportsLanguage(u"de-DE"));
}

TEST_F(IOSSpellChecker, OtherLanguagesAndSentencesLeaveTheCurrentOneAlone)
{
    auto checker = Make();
    // An unlisted language gives null before the system is asked, hence the empty log in the next
    // line.
    EXPECT_EQ(checker->SuggestEx(u"fr", u"halo"), nullptr);
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(TextsOf(checker->SuggestEx(u"de-DE", u"halo").get()), (Texts{u"hallo"}));
    EXPECT_EQ(Asked(), (Calls{"guesses halo in de_DE"}));

    Asked().clear();
    // Both guesses for "speling" share the range 9, 7. The walk then goes on from 9 + 7 = 16,
    // finds "eror" at 17, and asks a last time from 17 + 4 = 21, the end of the sentence.
    EXPECT_EQ(checker->CheckSentence(u"en-GB", u"I have a speling eror"),
        (TQXTextReplacements{{{9, 7}, u"spelling"}, {{9, 7}, u"sp\u00e9ling"}, {{17, 4}, u"error"}}));
    EXPECT_EQ(Asked(),
        (Calls{"check from 0 in en_GB", "guesses speling in en_GB", "check from 16 in en_GB", "guesses eror in en_GB",
            "check from 21 in en_GB"}));
    Asked().clear();
    EXPECT_TRUE(checker->CheckSentence(u"en_GB", u"I have a colour").empty());
    // With nothing misspelt the first check ends the walk, and no guesses are asked for.
    EXPECT_EQ(Asked().size(), 1u);
    EXPECT_TRUE(checker->CheckSentence(u"en-AU", u"qqq").empty());
    EXPECT_EQ(checker->GetLanguage(), u"en_GB");

    // An empty range that the system reports would be found again and again.
    System.Made->ForcedRanges = {{3, 0}};
    EXPECT_TRUE(checker->CheckSentence(u"en_GB", u"abc def").empty());
}

TEST_F(IOSSpellChecker, CompletionsDictionaryAndTheFixedAnswers)
{
    auto checker = Make();
    System.Made->Completion = {{u"col", {u"colour", u"column"}}};
    EXPECT_EQ(TextsOf(checker->GuessCompletions(u"col").get()), (Texts{u"colour", u"column"}));
    EXPECT_EQ(Asked().back(), "completions col in en_GB");
    checker->AddToDictionary(u"Folian");
    checker->AddToIgnoreList(u"qx");
    EXPECT_EQ(System.Learned, (Texts{u"Folian"})) << "learned by the class";
    EXPECT_EQ(System.Made->Ignored, (Texts{u"qx"})) << "ignored by the own checker";
    // The variable starts with a value so that a refused correction can be seen to leave it
    // untouched.
    TQXUnicodeString to = u"kept";
    EXPECT_FALSE(checker->GetAutoCorrection(u"teh", to));
    EXPECT_EQ(to, u"kept");
    EXPECT_EQ(checker->SupportsFeatures(),
        (TQXSpellFormActions{qxsfaIgnore, qxsfaIgnoreAll, qxsfaChange, qxsfaAdd, qxsfaGuessCompletions}));
    System.Names = {{u"de_DE", u"German (Germany)"}};
    EXPECT_EQ(checker->GetLanguageNameFromCode(u"de_DE"), u"German (Germany)");
}

TEST_F(IOSSpellChecker, WithoutATextCheckerOrLanguagesEveryWordIsValid)
{
    // The first round has languages but no text checker, the second a text checker but no
    // languages. The order matters, since the cleared languages are not put back.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "no text checker" : "no languages");
        System.CanCreate = round != 0;
        if (round == 1)
            System.Languages.clear();
        auto checker = Make();
        EXPECT_EQ(checker->GetAvailableLanguages(), nullptr);
        EXPECT_EQ(checker->GetLanguage(), u"");
        EXPECT_FALSE(checker->SupportsLanguage(u"en_GB"));
        EXPECT_TRUE(checker->IsWordValid(u"qqq"));
        EXPECT_EQ(checker->Suggest(u"qqq"), nullptr);
        EXPECT_EQ(checker->GuessCompletions(u"qq"), nullptr);
        EXPECT_TRUE(checker->CheckSentence(u"en_GB", u"qqq").empty());
        // The feature set does not depend on the system, so completions are still offered although
        // GuessCompletions returns null.
        EXPECT_EQ(checker->SupportsFeatures().Has(qxsfaGuessCompletions), true);
    }
}

} // namespace
} // namespace folian::testing
