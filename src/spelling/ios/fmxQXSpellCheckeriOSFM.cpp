/*
 * Answers spelling questions by passing words and sentences to a text checker obtained from the
 * installed services. `Init` makes the checker, reads the language list and then selects a
 * language, in that order, because the list is read only when there is a checker and a language is
 * accepted only from the list. Questions to the checker are asked under `FCriticalSection`, since
 * live-spelling threads and the main thread share it. Without a checker words count as valid and
 * guesses are null.
 */
#include "spelling/ios/fmxQXSpellCheckeriOSFM.h"

#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStringList.h"

#include <algorithm>
#include <mutex>

namespace folian {

namespace {

// Not owned, and read anew whenever it is needed. A helper gets its text checker only in `Init`,
// so services installed later do not give one to an existing helper.
IQXTextCheckerServices* gServices = nullptr;

fw::Owned<TQXStringList> NSArrayToQXStringList_UTF8(const std::vector<std::string>& array)
{
    // No guesses give null, not an empty list, the same result as having no checker; callers must
    // test for it.
    if (array.empty())
        return nullptr;
    auto list = fw::Make<TQXStringList>();
    for (const auto& s : array)
        list->Add(fw::Utf8ToUnicode(s));
    return list;
}

} // namespace

void QXSetTextCheckerServices(IQXTextCheckerServices* services)
{
    gServices = services;
}

IQXTextCheckerServices* QXTextCheckerServices()
{
    return gServices;
}

void TQXiOSSpellCheckerHelper::Init()
{
    Inherited::Init();
    if (gServices)
        FChecker = gServices->CreateTextChecker();
    FillAvailableLanguages();
    if (FAvailableLanguages)
        SetLanguage(FAvailableLanguages->Get(0));
}

void TQXiOSSpellCheckerHelper::Dispose()
{
    {
        // The lock lets a check on another thread finish before its checker is destroyed. Later
        // checks find null and report the word as valid.
        std::lock_guard hold(FCriticalSection);
        FChecker.reset();
        FCurrentLanguage.reset();
    }
    FAvailableLanguages.reset();
    Inherited::Dispose();
}

void TQXiOSSpellCheckerHelper::FillAvailableLanguages()
{
    if (FChecker && gServices)
        FAvailableLanguages = NSArrayToStringList(gServices->AvailableLanguages());
}

TQXUnicodeString TQXiOSSpellCheckerHelper::FixLanguageCode(const TQXUnicodeString& language) const
{
    return NSFixLanguageCode(FAvailableLanguages.get(), language);
}

fw::TStrings* TQXiOSSpellCheckerHelper::GetAvailableLanguages()
{
    return FAvailableLanguages.get();
}

void TQXiOSSpellCheckerHelper::SetLanguage(const TQXUnicodeString& aLanguage)
{
    std::lock_guard hold(FCriticalSection);
    // With "en_US" in the list, "en-US" becomes "en_US" and is accepted, while "en" stays as it is
    // and is refused. A refused code leaves the previous language in force.
    TQXUnicodeString language = FixLanguageCode(aLanguage);
    if (FAvailableLanguages && FAvailableLanguages->IndexOf(language) >= 0)
        FCurrentLanguage = language;
}

bool TQXiOSSpellCheckerHelper::SupportsLanguage(const TQXUnicodeString& language)
{
    return FAvailableLanguages && FAvailableLanguages->IndexOf(FixLanguageCode(language)) >= 0;
}

TQXUnicodeString TQXiOSSpellCheckerHelper::GetLanguage()
{
    // Live-spelling threads ask while the main thread may set the language.
    std::lock_guard hold(FCriticalSection);
    return FCurrentLanguage.value_or(TQXUnicodeString());
}

bool TQXiOSSpellCheckerHelper::IsWordValid(const TQXUnicodeString& aWord)
{
    std::lock_guard hold(FCriticalSection);
    if (!FChecker || !FCurrentLanguage)
        return true;
    // The whole word is searched without wrapping round; finding no misspelt range means that it
    // is valid.
    return FChecker->RangeOfMisspelledWord(aWord, NSWholeRange(aWord), 0, false, *FCurrentLanguage).Location
        == QXNSNotFound;
}

TQXWordCheckResult TQXiOSSpellCheckerHelper::CheckWord(const TQXUnicodeString& aWord)
{
    return IsWordValid(aWord) ? qxwcrOk : qxwcrAsk;
}

fw::Owned<TQXStringList> TQXiOSSpellCheckerHelper::Suggest(const TQXUnicodeString& aWord)
{
    std::lock_guard hold(FCriticalSection);
    if (!FChecker || !FCurrentLanguage)
        return nullptr;
    return NSArrayToQXStringList_UTF8(FChecker->Guesses(NSWholeRange(aWord), aWord, *FCurrentLanguage));
}

fw::Owned<TQXStringList> TQXiOSSpellCheckerHelper::SuggestEx(
    const TQXUnicodeString& aLanguage, const TQXUnicodeString& aWord)
{
    std::lock_guard hold(FCriticalSection);
    if (!FChecker)
        return nullptr;
    TQXUnicodeString language = FixLanguageCode(aLanguage);
    // `SupportsLanguage` takes no lock itself, so it can be called with this one held. A lock
    // added there would be taken twice on the same thread.
    if (!SupportsLanguage(language))
        return nullptr;
    return NSArrayToQXStringList_UTF8(FChecker->Guesses(NSWholeRange(aWord), aWord, language));
}

void TQXiOSSpellCheckerHelper::AddToDictionary(const TQXUnicodeString& aWord)
{
    std::lock_guard hold(FCriticalSection);
    // Learning goes through the services and not through the helper's own checker, yet it is done
    // only when both are there.
    if (FChecker && gServices)
        gServices->LearnWord(aWord);
}

void TQXiOSSpellCheckerHelper::AddToIgnoreList(const TQXUnicodeString& aWord)
{
    std::lock_guard hold(FCriticalSection);
    if (FChecker)
        FChecker->IgnoreWord(aWord);
}

void TQXiOSSpellCheckerHelper::AddToAutoreplaceList(const TQXUnicodeString&, const TQXUnicodeString&) { }

TQXUnicodeString TQXiOSSpellCheckerHelper::GetLanguageNameFromCode(const TQXUnicodeString& language)
{
    // Needs no lock, as neither the text checker nor the current language is used.
    return gServices ? gServices->LocaleDisplayName(language) : TQXUnicodeString();
}

bool TQXiOSSpellCheckerHelper::GetAutoCorrection(const TQXUnicodeString&, TQXUnicodeString&)
{
    return false;
}

TQXSpellFormActions TQXiOSSpellCheckerHelper::SupportsFeatures()
{
    return {qxsfaIgnore, qxsfaIgnoreAll, qxsfaChange, qxsfaAdd, qxsfaGuessCompletions};
}

fw::Owned<TQXStringList> TQXiOSSpellCheckerHelper::GuessCompletions(const TQXUnicodeString& aWordStart)
{
    std::lock_guard hold(FCriticalSection);
    if (!FChecker || !FCurrentLanguage)
        return nullptr;
    return NSArrayToQXStringList_UTF8(FChecker->Completions(NSWholeRange(aWordStart), aWordStart, *FCurrentLanguage));
}

TQXTextReplacements TQXiOSSpellCheckerHelper::CheckSentence(
    const TQXUnicodeString& aLanguage, const TQXUnicodeString& aSentence)
{
    TQXTextReplacements result;
    // Held for the whole sentence, so other threads wait until its last word has been looked up.
    std::lock_guard hold(FCriticalSection);
    if (!FChecker)
        return result;
    TQXUnicodeString language = FixLanguageCode(aLanguage);
    if (!SupportsLanguage(language))
        return result;
    // The range stays the whole sentence throughout; only `start` moves on, and the checker can
    // see the text around each word.
    const TQXNSRange whole = NSWholeRange(aSentence);
    std::int32_t start = 0;
    for (;;) {
        TQXNSRange range = FChecker->RangeOfMisspelledWord(aSentence, whole, start, false, language);
        if (range.Location == QXNSNotFound)
            break;
        // A word must lie in the sentence after the last one, or the walk would never end.
        if (range.Length <= 0 || range.Location < start || range.Location > whole.Length - range.Length)
            break;
        std::vector<std::string> guesses = FChecker->Guesses(range, aSentence, language);
        TQXNSStringArray texts;
        texts.reserve(guesses.size());
        for (const auto& guess : guesses)
            texts.push_back(fw::Utf8ToUnicode(guess));
        auto replacements = NSArrayToReplacements(range, texts);
        result.insert(result.end(), replacements.begin(), replacements.end());
        // Positions are 0-based here: in "a teh" the word has location 2 and length 3, so the next
        // search starts at 5. The limit test above compares 2 with 5 - 3, which lets a word at the
        // very end pass.
        start = static_cast<std::int32_t>(range.Location + range.Length);
    }
    return result;
}

} // namespace folian
