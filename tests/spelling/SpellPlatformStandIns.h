#pragma once

// Stand-ins for the spell checking of Windows, macOS and iOS: small dictionaries per language that answer
// the calls the checkers make and remember them, and a pose that makes the process run as that platform
// with them installed.

#include "framework/core/fwPlatform.h"
#include "spelling/fmxQXSpellCheckerAPIWin.h"
#include "spelling/ios/fmxQXSpellCheckeriOSFM.h"
#include "spelling/macos/fmxQXSpellCheckerMacFM.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace folian::testing {

/// A language's words for a stand-in: the words it knows and the guesses for those it does not.
struct StandInLanguage {
    std::set<TQXUnicodeString> Words;
    std::map<TQXUnicodeString, std::vector<TQXUnicodeString>> Guesses;
};

using Texts = std::vector<TQXUnicodeString>;

/// The strings of a checker's list in order; none for null.
Texts TextsOf(const TQXStringList* list);

/// Where a stand-in cuts a text into words: at anything that is not a letter or an apostrophe.
std::vector<TQXNSRange> StandInWords(const TQXUnicodeString& text);

// ---- Windows ----

/// One error as the stand-in reports it.
struct StandInError {
    std::uint32_t Start = 0;
    std::uint32_t Length = 0;
    TCORRECTIVE_ACTION Action = CORRECTIVE_ACTION_GET_SUGGESTIONS;
};

class TestWinSpell final : public IQXWinSpellPlatform {
public:
    TestWinSpell();

    /// The tags in the order the factory lists them, and what each knows.
    std::vector<std::pair<TQXUnicodeString, StandInLanguage>> Languages;
    /// Texts whose errors are given exactly, in place of those found word by word.
    std::map<TQXUnicodeString, std::vector<StandInError>> Errors;
    /// The corrective action for each unknown word (default: get suggestions).
    std::map<TQXUnicodeString, TCORRECTIVE_ACTION> Actions;
    /// Display names by tag, as the system's locale data gives them.
    std::map<TQXUnicodeString, TQXUnicodeString> LocaleNames;
    bool FactoryFails = false;
    bool HasLocaleInfo = true;

    // What happened
    std::mutex Lock; ///< guards what follows, which checkers on other threads write
    std::vector<TQXUnicodeString> CheckersMade; ///< the tag of each checker made, in order
    std::set<std::thread::id> CheckerThreads; ///< where checkers were made
    std::thread::id ApartmentThread;
    int ApartmentsJoined = 0;
    int ApartmentsLeft = 0;
    int Alive = 0; ///< factories and checkers not yet released
    int StringsOut = 0; ///< handed out and not yet given back
    int ModulesLoaded = 0;
    int ModulesFreed = 0;
    std::vector<std::string> Calls; ///< Add, Ignore and AutoCorrect with their words

    TQXHResult CoInitializeEx() override;
    void CoUninitialize() override;
    TQXHResult CoCreateInstance(
        TQXGuidText classId, TQXGuidText interfaceId, std::unique_ptr<ISpellCheckerFactory>& factory) override;
    void CoTaskMemFree(char16_t* memory) override;
    void* LoadModule(const char* fileName) override;
    void FreeModule(void* module) override;
    void* ModuleProc(void* module, const char* name) override;

    /// A string handed out as the system does.
    char16_t* HandOut(const TQXUnicodeString& text);
    const StandInLanguage* Find(const TQXUnicodeString& tag) const;

    /// The stand-in behind the locale entry point while it is installed.
    static TestWinSpell* Current;
};

// ---- macOS ----

class TestNSSpellChecker final : public IQXNSSpellChecker {
public:
    std::vector<std::pair<TQXUnicodeString, StandInLanguage>> Languages;
    TQXUnicodeString CurrentLanguage;
    /// Languages that `SetLanguage` refuses although they are listed.
    std::set<TQXUnicodeString> Refused;
    std::map<TQXUnicodeString, std::vector<TQXUnicodeString>> Completion;
    /// Ranges to report in place of those found, one per call, for hostile answers.
    std::vector<TQXNSRange> ForcedRanges;
    bool AutoIdentify = true;

    std::vector<std::string> Calls;
    std::vector<TQXUnicodeString> SetLanguages;
    std::vector<TQXUnicodeString> Learned;
    std::vector<TQXUnicodeString> Ignored;

    void SetAutomaticallyIdentifiesLanguages(bool value) override { AutoIdentify = value; }
    TQXNSStringArray AvailableLanguages() override;
    bool SetLanguage(const TQXUnicodeString& language) override;
    TQXUnicodeString Language() override { return CurrentLanguage; }
    TQXNSRange CheckSpelling(const TQXUnicodeString& text, std::int64_t startingAt) override;
    TQXNSRange CheckSpelling(const TQXUnicodeString& text, std::int64_t startingAt, const TQXUnicodeString& language,
        bool wrap, std::int64_t documentTag, std::int64_t* wordCount) override;
    TQXNSStringArray Guesses(TQXNSRange range, const TQXUnicodeString& text, const TQXUnicodeString& language,
        std::int64_t documentTag) override;
    TQXNSStringArray Completions(TQXNSRange range, const TQXUnicodeString& text, const TQXUnicodeString& language,
        std::int64_t documentTag) override;
    void LearnWord(const TQXUnicodeString& word) override { Learned.push_back(word); }
    void IgnoreWord(const TQXUnicodeString& word, std::int64_t) override { Ignored.push_back(word); }

    /// The language's words; a code that only its first part lists uses that part's.
    const StandInLanguage* Find(const TQXUnicodeString& language) const;
    TQXNSRange Misspelt(const TQXUnicodeString& text, std::int64_t from, const TQXUnicodeString& language);
};

class TestMacSpellServices final : public IQXMacSpellServices {
public:
    std::shared_ptr<TestNSSpellChecker> Checker = std::make_shared<TestNSSpellChecker>();
    bool HasChecker = true;
    std::map<TQXUnicodeString, TQXUnicodeString> Names;

    std::shared_ptr<IQXNSSpellChecker> SharedSpellChecker() override;
    TQXUnicodeString LocaleDisplayName(const TQXUnicodeString& code) override;
};

// ---- iOS ----

class TestTextChecker final : public IQXTextChecker {
public:
    explicit TestTextChecker(const std::vector<std::pair<TQXUnicodeString, StandInLanguage>>& languages)
        : Languages(languages)
    {
    }

    const std::vector<std::pair<TQXUnicodeString, StandInLanguage>>& Languages;
    std::map<TQXUnicodeString, std::vector<TQXUnicodeString>> Completion;
    std::vector<TQXNSRange> ForcedRanges;
    std::vector<std::string> Calls;
    std::vector<TQXUnicodeString> Ignored;

    TQXNSRange RangeOfMisspelledWord(const TQXUnicodeString& text, TQXNSRange range, std::int64_t startingAt, bool wrap,
        const TQXUnicodeString& language) override;
    std::vector<std::string> Guesses(
        TQXNSRange range, const TQXUnicodeString& text, const TQXUnicodeString& language) override;
    std::vector<std::string> Completions(
        TQXNSRange range, const TQXUnicodeString& text, const TQXUnicodeString& language) override;
    void IgnoreWord(const TQXUnicodeString& word) override { Ignored.push_back(word); }
};

class TestTextCheckerServices final : public IQXTextCheckerServices {
public:
    std::vector<std::pair<TQXUnicodeString, StandInLanguage>> Languages;
    bool CanCreate = true;
    std::map<TQXUnicodeString, TQXUnicodeString> Names;
    std::vector<TQXUnicodeString> Learned;
    TestTextChecker* Made = nullptr; ///< the last checker made, while it lives

    std::unique_ptr<IQXTextChecker> CreateTextChecker() override;
    TQXNSStringArray AvailableLanguages() override;
    void LearnWord(const TQXUnicodeString& word) override { Learned.push_back(word); }
    TQXUnicodeString LocaleDisplayName(const TQXUnicodeString& code) override;
};

/// Runs the process as `platform` with the stand-ins above installed; undoes both at the end.
class SpellPlatformPose {
public:
    explicit SpellPlatformPose(fw::TOSPlatform platform);
    ~SpellPlatformPose();
    SpellPlatformPose(const SpellPlatformPose&) = delete;
    SpellPlatformPose& operator=(const SpellPlatformPose&) = delete;

    TestWinSpell Windows;
    TestMacSpellServices Mac;
    TestTextCheckerServices IOS;

private:
    fw::TOSPlatform FPrevious;
};

} // namespace folian::testing
