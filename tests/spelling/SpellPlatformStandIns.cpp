/*
 * Answers the spell checking calls of Windows, macOS and iOS from tables that a test fills, and
 * records what was asked so the test can inspect it afterwards. The platforms share one core:
 * StandInWords cuts a text, the words are looked up in a StandInLanguage, and guesses come from
 * that language's map. On Windows control passes from TestWinSpell to a factory, then to checkers
 * and enumerators; factory, checkers and string enumerators keep a reference to the TestWinSpell,
 * which must outlive them. SpellPlatformPose installs the services for the whole process, so it
 * has to exist before the code under test calls them.
 */
#include "SpellPlatformStandIns.h"

#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStringList.h"

#include <algorithm>

namespace folian::testing {

namespace {

// Any code unit from 0x80 up counts as part of a word, which keeps accented letters inside words
// without a character table. Digits, hyphens and spaces separate words.
bool IsWordChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'\'' || c >= 0x80;
}

// The tag must match exactly, case included, and the first match wins. The pointer leads into the
// list itself, so it is void once the list changes.
template <class List> const StandInLanguage* FindIn(const List& languages, const TQXUnicodeString& tag)
{
    for (const auto& [code, language] : languages)
        if (code == tag)
            return &language;
    return nullptr;
}

TQXUnicodeString Part(const TQXUnicodeString& text, TQXNSRange range)
{
    // The range must belong to this text: a negative location would become a huge index through
    // the cast.
    return text.substr(static_cast<std::size_t>(range.Location), static_cast<std::size_t>(range.Length));
}

/// The first word from `from` that `language` does not know; not found without a language.
TQXNSRange FirstMisspelt(const StandInLanguage* language, const TQXUnicodeString& text, std::int64_t from)
{
    // A word counts only if it starts at or after `from`. In "halo hallo" with `from` 3, the word
    // at 0 is passed over and the next candidate starts at 5. The search does not wrap round to
    // the beginning.
    if (language)
        for (TQXNSRange word : StandInWords(text))
            if (word.Location >= from && !language->Words.contains(Part(text, word)))
                return word;
    return {QXNSNotFound, 0};
}

std::vector<TQXUnicodeString> GuessesIn(const StandInLanguage* language, const TQXUnicodeString& word)
{
    if (!language)
        return {};
    // A word without an entry gives an empty list, so callers cannot tell it from a missing
    // language.
    auto found = language->Guesses.find(word);
    return found == language->Guesses.end() ? std::vector<TQXUnicodeString>{} : found->second;
}

// ---- Windows: the system's objects ----

class TestEnumString final : public IEnumString {
public:
    TestEnumString(TestWinSpell& system, std::vector<TQXUnicodeString> strings)
        : FSystem(system), FStrings(std::move(strings))
    {
    }
    // Hands out a single string per call, whatever number is asked for. The caller owns that
    // string and returns it through CoTaskMemFree, which keeps StringsOut balanced. Both outputs
    // are cleared first, so the end of the list leaves null and 0 behind, and further calls keep
    // answering QX_S_FALSE.
    TQXHResult Next(std::uint32_t, char16_t** strings, std::uint32_t* fetched) override
    {
        *fetched = 0;
        *strings = nullptr;
        if (FNext >= FStrings.size())
            return QX_S_FALSE;
        *strings = FSystem.HandOut(FStrings[FNext++]);
        *fetched = 1;
        return QX_S_OK;
    }

private:
    TestWinSpell& FSystem;
    std::vector<TQXUnicodeString> FStrings;
    std::size_t FNext = 0;
};

class TestSpellingError final : public ISpellingError {
public:
    explicit TestSpellingError(StandInError error) : FError(error) { }
    std::uint32_t StartIndex() override { return FError.Start; }
    std::uint32_t Length() override { return FError.Length; }
    TCORRECTIVE_ACTION CorrectiveAction() override { return FError.Action; }

private:
    // Held by value, so an error stays usable after its enumerator has moved on or is gone.
    StandInError FError;
};

class TestEnumSpellingError final : public IEnumSpellingError {
public:
    explicit TestEnumSpellingError(std::vector<StandInError> errors) : FErrors(std::move(errors)) { }
    TQXHResult Next(std::unique_ptr<ISpellingError>& error) override
    {
        if (FNext >= FErrors.size()) {
            // Clears the caller's pointer at the end, so the previous error is not mistaken for a
            // new one.
            error.reset();
            return QX_S_FALSE;
        }
        error = std::make_unique<TestSpellingError>(FErrors[FNext++]);
        return QX_S_OK;
    }

private:
    std::vector<StandInError> FErrors;
    std::size_t FNext = 0;
};

/// Counts itself among the system's live objects.
class Counted {
public:
    explicit Counted(TestWinSpell& system) : FSystem(system)
    {
        // Takes the system's lock because checkers may be made and released on other threads. Code
        // that already holds the lock must not create or destroy a counted object, since the mutex
        // is not recursive.
        std::lock_guard hold(FSystem.Lock);
        ++FSystem.Alive;
    }
    ~Counted()
    {
        std::lock_guard hold(FSystem.Lock);
        --FSystem.Alive;
    }
    // A copy would not pass through the counting constructor, yet its destructor would still count
    // down, so Alive would drift below the true number.
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

protected:
    TestWinSpell& FSystem;
};

// Speaks for one language tag. It looks the language up anew for each check or suggestion, and
// reads the test's tables without the lock, so a test must not change them while other threads are
// checking.
class TestSpellChecker final : public ISpellChecker, Counted {
public:
    TestSpellChecker(TestWinSpell& system, TQXUnicodeString tag) : Counted(system), FTag(std::move(tag)) { }

    TQXHResult Check(const TQXUnicodeString& text, std::unique_ptr<IEnumSpellingError>& errors) override
    {
        // Errors given for exactly this text replace the search by word, whatever the language. An
        // entry with an empty list therefore makes a text pass even if its words are unknown.
        if (auto given = FSystem.Errors.find(text); given != FSystem.Errors.end()) {
            errors = std::make_unique<TestEnumSpellingError>(given->second);
            return QX_S_OK;
        }
        const StandInLanguage* language = FSystem.Find(FTag);
        std::vector<StandInError> found;
        for (TQXNSRange word : StandInWords(text)) {
            TQXUnicodeString w = Part(text, word);
            // If the tag is no longer listed, no word is known and all of them are reported.
            if (language && language->Words.contains(w))
                continue;
            auto action = FSystem.Actions.find(w);
            found.push_back({static_cast<std::uint32_t>(word.Location), static_cast<std::uint32_t>(word.Length),
                action == FSystem.Actions.end() ? CORRECTIVE_ACTION_GET_SUGGESTIONS : action->second});
        }
        errors = std::make_unique<TestEnumSpellingError>(std::move(found));
        return QX_S_OK;
    }
    TQXHResult Suggest(const TQXUnicodeString& word, std::unique_ptr<IEnumString>& suggestions) override
    {
        // A word without guesses still succeeds, with an enumerator that is already at its end.
        suggestions = std::make_unique<TestEnumString>(FSystem, GuessesIn(FSystem.Find(FTag), word));
        return QX_S_OK;
    }
    TQXHResult Add(const TQXUnicodeString& word) override { return Note("add " + fw::UnicodeToUtf8(word)); }
    TQXHResult Ignore(const TQXUnicodeString& word) override { return Note("ignore " + fw::UnicodeToUtf8(word)); }
    TQXHResult AutoCorrect(const TQXUnicodeString& from, const TQXUnicodeString& to) override
    {
        return Note("autocorrect " + fw::UnicodeToUtf8(from) + " " + fw::UnicodeToUtf8(to));
    }

private:
    TQXHResult Note(std::string call)
    {
        std::lock_guard hold(FSystem.Lock);
        // The tag in front shows which language's checker received the call, as in "en-US: add
        // Folian".
        FSystem.Calls.push_back(fw::UnicodeToUtf8(FTag) + ": " + call);
        return QX_S_OK;
    }

    TQXUnicodeString FTag;
};

class TestSpellCheckerFactory final : public ISpellCheckerFactory, Counted {
public:
    using Counted::Counted;

    TQXHResult SupportedLanguages(std::unique_ptr<IEnumString>& languages) override
    {
        std::vector<TQXUnicodeString> tags;
        // Keeps the order of Languages, which matters to a caller that starts with the first tag
        // listed.
        for (const auto& [tag, language] : FSystem.Languages)
            tags.push_back(tag);
        languages = std::make_unique<TestEnumString>(FSystem, std::move(tags));
        return QX_S_OK;
    }
    TQXHResult IsSupported(const TQXUnicodeString& languageTag, bool& supported) override
    {
        supported = FSystem.Find(languageTag) != nullptr;
        return QX_S_OK;
    }
    TQXHResult CreateSpellChecker(const TQXUnicodeString& languageTag, std::unique_ptr<ISpellChecker>& checker) override
    {
        // An unknown tag fails before anything is recorded, so CheckersMade holds just the tags
        // that were accepted.
        if (!FSystem.Find(languageTag))
            return QX_E_FAIL;
        {
            // The inner block releases the lock before the checker is built, because the Counted
            // constructor takes the same lock and would otherwise deadlock.
            std::lock_guard hold(FSystem.Lock);
            FSystem.CheckersMade.push_back(languageTag);
            FSystem.CheckerThreads.insert(std::this_thread::get_id());
        }
        checker = std::make_unique<TestSpellChecker>(FSystem, languageTag);
        return QX_S_OK;
    }
};

// A plain function, since it is handed out as a bare address and has no object to work on; it
// finds its data through TestWinSpell::Current. A call with size 0 asks for the length including
// the terminator: "English (United States)" has 23 characters, so the answer is 24. A second call
// with a buffer of at least that size gets the text. An unknown name, another type or a buffer
// that is too small gives 0 and writes nothing.
int LocaleInfo(const char16_t* localeName, std::uint32_t type, char16_t* data, int size)
{
    TestWinSpell* system = TestWinSpell::Current;
    if (!system || type != 2)
        return 0;
    auto found = system->LocaleNames.find(localeName);
    if (found == system->LocaleNames.end())
        return 0;
    const int needed = static_cast<int>(found->second.size()) + 1;
    if (size == 0)
        return needed;
    if (size < needed)
        return 0;
    std::copy(found->second.begin(), found->second.end(), data);
    data[needed - 1] = 0;
    return needed;
}

// Only its address is used, as a module handle that is not null and can be recognised again.
int moduleToken = 0;

} // namespace

Texts TextsOf(const TQXStringList* list)
{
    // The strings are put into a vector of their own, so the result stays usable when the list was
    // a temporary.
    Texts texts;
    if (list)
        for (int i = 0; i < list->Count(); ++i)
            texts.push_back(list->Get(i));
    return texts;
}

// Yields ranges in text order, without overlap. "halo hallo" gives {0, 4} and {5, 5}; an empty
// text gives none.
std::vector<TQXNSRange> StandInWords(const TQXUnicodeString& text)
{
    std::vector<TQXNSRange> words;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsWordChar(text[i])) {
            ++i;
            continue;
        }
        std::size_t start = i;
        // The character at `start` already passed the test, so this loop advances at least once
        // and no range has length 0.
        while (i < text.size() && IsWordChar(text[i]))
            ++i;
        words.push_back({static_cast<std::int64_t>(start), static_cast<std::int64_t>(i - start)});
    }
    return words;
}

// ---- Windows ----

TestWinSpell* TestWinSpell::Current = nullptr;

TestWinSpell::TestWinSpell() = default;

const StandInLanguage* TestWinSpell::Find(const TQXUnicodeString& tag) const
{
    return FindIn(Languages, tag);
}

TQXHResult TestWinSpell::CoInitializeEx()
{
    std::lock_guard hold(Lock);
    // Keeps the latest thread to join, for comparison with the threads on which checkers are made.
    ApartmentThread = std::this_thread::get_id();
    ++ApartmentsJoined;
    return QX_S_OK;
}

void TestWinSpell::CoUninitialize()
{
    std::lock_guard hold(Lock);
    ++ApartmentsLeft;
}

TQXHResult TestWinSpell::CoCreateInstance(
    TQXGuidText classId, TQXGuidText interfaceId, std::unique_ptr<ISpellCheckerFactory>& factory)
{
    // The ids are compared as text, so asking for another class or interface fails just like
    // FactoryFails, and `factory` is left as it was.
    if (FactoryFails || std::string_view(classId) != winspell::CLSID_SpellCheckerFactory
        || std::string_view(interfaceId) != winspell::IID_ISpellCheckerFactory)
        return QX_E_FAIL;
    factory = std::make_unique<TestSpellCheckerFactory>(*this);
    return QX_S_OK;
}

char16_t* TestWinSpell::HandOut(const TQXUnicodeString& text)
{
    // Allocated with new[] to match the delete[] in CoTaskMemFree; the extra unit holds the
    // terminator. The lock is taken here for the counter, so callers must not hold it already.
    auto* copy = new char16_t[text.size() + 1];
    std::copy(text.begin(), text.end(), copy);
    copy[text.size()] = 0;
    std::lock_guard hold(Lock);
    ++StringsOut;
    return copy;
}

void TestWinSpell::CoTaskMemFree(char16_t* memory)
{
    // Null is accepted and not counted, otherwise StringsOut would fall below the number of
    // strings really out.
    if (!memory)
        return;
    delete[] memory;
    std::lock_guard hold(Lock);
    --StringsOut;
}

void* TestWinSpell::LoadModule(const char* fileName)
{
    if (std::string_view(fileName) != "kernel32.dll")
        return nullptr;
    // Each successful load is counted although the handle stays the same, so repeated loading
    // shows up in a test.
    ++ModulesLoaded;
    return &moduleToken;
}

void TestWinSpell::FreeModule(void* module)
{
    if (module == &moduleToken)
        ++ModulesFreed;
}

void* TestWinSpell::ModuleProc(void* module, const char* name)
{
    // Turning HasLocaleInfo off plays a system whose module loads but lacks the entry point.
    if (module != &moduleToken || !HasLocaleInfo || std::string_view(name) != "GetLocaleInfoEx")
        return nullptr;
    // The address loses its type here; the caller has to cast it back to the exact signature of
    // LocaleInfo.
    return reinterpret_cast<void*>(&LocaleInfo);
}

// ---- macOS ----

const StandInLanguage* TestNSSpellChecker::Find(const TQXUnicodeString& language) const
{
    // An empty language stands for the current one, which is how the short form of CheckSpelling
    // asks.
    const TQXUnicodeString code = language.empty() ? CurrentLanguage : language;
    if (const StandInLanguage* found = FindIn(Languages, code))
        return found;
    // Tried only after the exact code, so a listed regional dictionary wins over that of its base
    // language.
    return FindIn(Languages, GetLanguageCode(code));
}

TQXNSStringArray TestNSSpellChecker::AvailableLanguages()
{
    TQXNSStringArray codes;
    for (const auto& [code, language] : Languages)
        codes.push_back(code);
    return codes;
}

bool TestNSSpellChecker::SetLanguage(const TQXUnicodeString& language)
{
    // Noted before the decision, so refused requests are remembered too.
    SetLanguages.push_back(language);
    // Needs an exact entry, unlike Find with its fallback. A refusal leaves CurrentLanguage
    // unchanged.
    if (!FindIn(Languages, language) || Refused.contains(language))
        return false;
    CurrentLanguage = language;
    return true;
}

TQXNSRange TestNSSpellChecker::Misspelt(
    const TQXUnicodeString& text, std::int64_t from, const TQXUnicodeString& language)
{
    // Forced ranges are used up one per call, in order, and returned as they are, even if they do
    // not fit the text. Both forms of CheckSpelling draw on the same queue.
    if (!ForcedRanges.empty()) {
        TQXNSRange forced = ForcedRanges.front();
        ForcedRanges.erase(ForcedRanges.begin());
        return forced;
    }
    return FirstMisspelt(Find(language), text, from);
}

TQXNSRange TestNSSpellChecker::CheckSpelling(const TQXUnicodeString& text, std::int64_t startingAt)
{
    Calls.push_back("check " + fw::UnicodeToUtf8(text));
    return Misspelt(text, startingAt, {});
}

TQXNSRange TestNSSpellChecker::CheckSpelling(const TQXUnicodeString& text, std::int64_t startingAt,
    const TQXUnicodeString& language, bool, std::int64_t, std::int64_t* wordCount)
{
    Calls.push_back("check from " + std::to_string(startingAt) + " in " + fw::UnicodeToUtf8(language));
    *wordCount = 0;
    TQXNSRange range = Misspelt(text, startingAt, language);
    // The system answers a text without a misspelt word with an empty range.
    return range.Location == QXNSNotFound ? TQXNSRange{0, 0} : range;
}

TQXNSStringArray TestNSSpellChecker::Guesses(
    TQXNSRange range, const TQXUnicodeString& text, const TQXUnicodeString& language, std::int64_t)
{
    TQXUnicodeString word = Part(text, range);
    Calls.push_back(
        "guesses " + fw::UnicodeToUtf8(word) + " in " + (language.empty() ? "nil" : fw::UnicodeToUtf8(language)));
    return GuessesIn(Find(language), word);
}

TQXNSStringArray TestNSSpellChecker::Completions(
    TQXNSRange range, const TQXUnicodeString& text, const TQXUnicodeString& language, std::int64_t)
{
    Calls.push_back("completions " + fw::UnicodeToUtf8(Part(text, range)) + " in "
        + (language.empty() ? "nil" : fw::UnicodeToUtf8(language)));
    // Completions depend on the partial word alone; the language appears just in the recorded
    // call.
    auto found = Completion.find(Part(text, range));
    return found == Completion.end() ? TQXNSStringArray{} : found->second;
}

std::shared_ptr<IQXNSSpellChecker> TestMacSpellServices::SharedSpellChecker()
{
    // Ownership is shared, so the test can still read the checker's records through Checker.
    return HasChecker ? Checker : nullptr;
}

TQXUnicodeString TestMacSpellServices::LocaleDisplayName(const TQXUnicodeString& code)
{
    auto found = Names.find(code);
    // An unknown code gives an empty name, leaving the caller to choose a substitute.
    return found == Names.end() ? TQXUnicodeString() : found->second;
}

// ---- iOS ----

TQXNSRange TestTextChecker::RangeOfMisspelledWord(
    const TQXUnicodeString& text, TQXNSRange, std::int64_t startingAt, bool, const TQXUnicodeString& language)
{
    Calls.push_back("check from " + std::to_string(startingAt) + " in " + fw::UnicodeToUtf8(language));
    if (!ForcedRanges.empty()) {
        TQXNSRange forced = ForcedRanges.front();
        ForcedRanges.erase(ForcedRanges.begin());
        return forced;
    }
    // The language must be listed exactly; there is no fallback to a base or current language as
    // on macOS. An unlisted one reports no misspelling.
    return FirstMisspelt(FindIn(Languages, language), text, startingAt);
}

std::vector<std::string> TestTextChecker::Guesses(
    TQXNSRange range, const TQXUnicodeString& text, const TQXUnicodeString& language)
{
    TQXUnicodeString word = Part(text, range);
    Calls.push_back("guesses " + fw::UnicodeToUtf8(word) + " in " + fw::UnicodeToUtf8(language));
    // The range counts UTF-16 units, while the guesses go back as UTF-8.
    std::vector<std::string> utf8;
    for (const auto& guess : GuessesIn(FindIn(Languages, language), word))
        utf8.push_back(fw::UnicodeToUtf8(guess));
    return utf8;
}

std::vector<std::string> TestTextChecker::Completions(
    TQXNSRange range, const TQXUnicodeString& text, const TQXUnicodeString& language)
{
    Calls.push_back("completions " + fw::UnicodeToUtf8(Part(text, range)) + " in " + fw::UnicodeToUtf8(language));
    std::vector<std::string> utf8;
    if (auto found = Completion.find(Part(text, range)); found != Completion.end())
        for (const auto& c : found->second)
            utf8.push_back(fw::UnicodeToUtf8(c));
    return utf8;
}

std::unique_ptr<IQXTextChecker> TestTextCheckerServices::CreateTextChecker()
{
    if (!CanCreate)
        return nullptr;
    auto checker = std::make_unique<TestTextChecker>(Languages);
    // A plain pointer for the test; the caller owns the checker, so it is valid only while the
    // caller keeps it. The checker in turn refers to Languages here, so these services must
    // outlive it.
    Made = checker.get();
    return checker;
}

TQXNSStringArray TestTextCheckerServices::AvailableLanguages()
{
    TQXNSStringArray codes;
    for (const auto& [code, language] : Languages)
        codes.push_back(code);
    return codes;
}

TQXUnicodeString TestTextCheckerServices::LocaleDisplayName(const TQXUnicodeString& code)
{
    auto found = Names.find(code);
    return found == Names.end() ? TQXUnicodeString() : found->second;
}

// ---- The pose ----

SpellPlatformPose::SpellPlatformPose(fw::TOSPlatform platform) : FPrevious(fw::Platform())
{
    // The old platform was read in the initializer, before this line replaces it.
    fw::SetPlatform(platform);
    TestWinSpell::Current = &Windows;
    QXSetWinSpellPlatform(&Windows);
    QXSetMacSpellServices(&Mac);
    QXSetTextCheckerServices(&IOS);
}

SpellPlatformPose::~SpellPlatformPose()
{
    QXSetTextCheckerServices(nullptr);
    QXSetMacSpellServices(nullptr);
    QXSetWinSpellPlatform(nullptr);
    TestWinSpell::Current = nullptr;
    fw::SetPlatform(FPrevious);
}

} // namespace folian::testing
