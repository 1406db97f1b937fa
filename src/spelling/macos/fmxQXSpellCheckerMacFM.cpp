/*
 * Checks spelling through the macOS spell checker, reached by way of a services object that the
 * application installs. Init fetches the shared checker, then its languages, and then selects the
 * first one, so the services must be installed before Init runs. Later calls take FCriticalSection
 * while they use the checker, and without a checker every word is accepted and no suggestions are
 * made. Ranges are 0-based positions in UTF-16 units, and CheckSentence walks from one misspelling
 * to the next.
 */
#include "spelling/macos/fmxQXSpellCheckerMacFM.h"

#include "framework/core/fwStringList.h"

#include <algorithm>
#include <mutex>

namespace folian {

namespace {

// A borrowed pointer: nothing here deletes it, so it must outlive its use by the helpers.
IQXMacSpellServices* gServices = nullptr;

/// The spell document of the whole application.
constexpr std::int64_t DocumentTag = 0;

fw::Owned<TQXStringList> NSArrayToQXStringList(const TQXNSStringArray& array)
{
    // No guesses become null instead of an empty list, so callers of the suggestion methods must
    // test the pointer.
    if (array.empty())
        return nullptr;
    auto list = fw::Make<TQXStringList>();
    for (const auto& s : array)
        list->Add(s);
    return list;
}

} // namespace

void QXSetMacSpellServices(IQXMacSpellServices* services)
{
    gServices = services;
}

IQXMacSpellServices* QXMacSpellServices()
{
    return gServices;
}

TQXUnicodeString GetLanguageCode(const TQXUnicodeString& language)
{
    // "en_US" gives "en". Without an underscore find returns npos, and substr then keeps the whole
    // code.
    return language.substr(0, language.find(u'_'));
}

void TQXMacSpellCheckerHelper::Init()
{
    Inherited::Init();
    // The order matters: the language list is read from the checker, and SetLanguage needs both.
    GetChecker();
    FillAvailableLanguages();
    if (FAvailableLanguages)
        SetLanguage(FAvailableLanguages->Get(0));
}

void TQXMacSpellCheckerHelper::Dispose()
{
    {
        // Waits for a call in progress to finish before the checker goes; later calls find it
        // null. The inner block frees the lock before the inherited Dispose runs.
        std::lock_guard hold(FCriticalSection);
        FChecker.reset();
    }
    FAvailableLanguages.reset();
    Inherited::Dispose();
}

void TQXMacSpellCheckerHelper::GetChecker()
{
    if (FChecker || !gServices)
        return;
    FChecker = gServices->SharedSpellChecker();
    // With automatic identification on, the system could judge a word by a language it guessed
    // instead of the one chosen in SetLanguage.
    if (FChecker)
        FChecker->SetAutomaticallyIdentifiesLanguages(false);
}

void TQXMacSpellCheckerHelper::FillAvailableLanguages()
{
    if (FChecker)
        FAvailableLanguages = NSArrayToStringList(FChecker->AvailableLanguages());
}

TQXUnicodeString TQXMacSpellCheckerHelper::FixLanguageCode(const TQXUnicodeString& language) const
{
    return NSFixLanguageCode(FAvailableLanguages.get(), language);
}

fw::TStrings* TQXMacSpellCheckerHelper::GetAvailableLanguages()
{
    return FAvailableLanguages.get();
}

void TQXMacSpellCheckerHelper::SetLanguage(const TQXUnicodeString& aLanguage)
{
    std::lock_guard hold(FCriticalSection);
    if (!FChecker)
        return;
    TQXUnicodeString language = FixLanguageCode(aLanguage);
    // FCurrentLanguage changes only when the checker accepts the code, so it holds the last
    // language that worked and can be set again after a refusal.
    if (FChecker->SetLanguage(language))
        FCurrentLanguage = language;
    else if (!FCurrentLanguage.empty())
        FChecker->SetLanguage(FCurrentLanguage);
}

// Takes no lock, because SuggestEx and CheckSentence call it while they hold FCriticalSection.
bool TQXMacSpellCheckerHelper::SupportsLanguage(const TQXUnicodeString& language)
{
    if (!FAvailableLanguages)
        return false;
    TQXUnicodeString fixed = FixLanguageCode(language);
    // A regional code is also accepted when only its base is listed: "en_GB" passes if the list
    // has "en".
    return FAvailableLanguages->IndexOf(fixed) >= 0 || FAvailableLanguages->IndexOf(GetLanguageCode(fixed)) >= 0;
}

TQXUnicodeString TQXMacSpellCheckerHelper::GetLanguage()
{
    std::lock_guard hold(FCriticalSection);
    // The checker is shared with the rest of the application, so its own answer is preferred to
    // the remembered one.
    return FChecker ? FChecker->Language() : FCurrentLanguage;
}

bool TQXMacSpellCheckerHelper::IsWordValid(const TQXUnicodeString& aWord)
{
    std::lock_guard hold(FCriticalSection);
    // The search starts at 0 and finds the first misspelling, so finding none means that the whole
    // string is correct.
    return !FChecker || FChecker->CheckSpelling(aWord, 0).Location == QXNSNotFound;
}

TQXWordCheckResult TQXMacSpellCheckerHelper::CheckWord(const TQXUnicodeString& aWord)
{
    return IsWordValid(aWord) ? qxwcrOk : qxwcrAsk;
}

fw::Owned<TQXStringList> TQXMacSpellCheckerHelper::Suggest(const TQXUnicodeString& aWord)
{
    std::lock_guard hold(FCriticalSection);
    if (!FChecker)
        return nullptr;
    return NSArrayToQXStringList(FChecker->Guesses(NSWholeRange(aWord), aWord, {}, DocumentTag));
}

fw::Owned<TQXStringList> TQXMacSpellCheckerHelper::SuggestEx(
    const TQXUnicodeString& aLanguage, const TQXUnicodeString& aWord)
{
    std::lock_guard hold(FCriticalSection);
    if (!FChecker || !SupportsLanguage(aLanguage))
        return nullptr;
    return NSArrayToQXStringList(
        FChecker->Guesses(NSWholeRange(aWord), aWord, FixLanguageCode(aLanguage), DocumentTag));
}

void TQXMacSpellCheckerHelper::AddToDictionary(const TQXUnicodeString& aWord)
{
    std::lock_guard hold(FCriticalSection);
    if (FChecker)
        FChecker->LearnWord(aWord);
}

void TQXMacSpellCheckerHelper::AddToIgnoreList(const TQXUnicodeString& aWord)
{
    std::lock_guard hold(FCriticalSection);
    if (FChecker)
        FChecker->IgnoreWord(aWord, DocumentTag);
}

void TQXMacSpellCheckerHelper::AddToAutoreplaceList(const TQXUnicodeString&, const TQXUnicodeString&) { }

TQXUnicodeString TQXMacSpellCheckerHelper::GetLanguageNameFromCode(const TQXUnicodeString& language)
{
    return gServices ? gServices->LocaleDisplayName(language) : TQXUnicodeString();
}

bool TQXMacSpellCheckerHelper::GetAutoCorrection(const TQXUnicodeString&, TQXUnicodeString&)
{
    return false;
}

TQXSpellFormActions TQXMacSpellCheckerHelper::SupportsFeatures()
{
    return {qxsfaIgnore, qxsfaIgnoreAll, qxsfaChange, qxsfaAdd, qxsfaGuessCompletions};
}

fw::Owned<TQXStringList> TQXMacSpellCheckerHelper::GuessCompletions(const TQXUnicodeString& aWordStart)
{
    std::lock_guard hold(FCriticalSection);
    if (!FChecker)
        return nullptr;
    return NSArrayToQXStringList(FChecker->Completions(NSWholeRange(aWordStart), aWordStart, {}, DocumentTag));
}

// Starts each search where the last misspelt word ended: a hit at {0, 3} in "Teh cat" sets start
// to 3. A word without guesses is passed over in the same way, and the entries follow the order of
// the sentence.
TQXTextReplacements TQXMacSpellCheckerHelper::CheckSentence(
    const TQXUnicodeString& aLanguage, const TQXUnicodeString& aSentence)
{
    TQXTextReplacements result;
    std::lock_guard hold(FCriticalSection);
    if (!FChecker || !SupportsLanguage(aLanguage))
        return result;
    const auto length = static_cast<std::int64_t>(aSentence.size());
    std::int32_t start = 0;
    for (;;) {
        std::int64_t wordCount = 0;
        TQXNSRange range = FChecker->CheckSpelling(aSentence, start, aLanguage, false, DocumentTag, &wordCount);
        // A word must lie in the sentence after the last one, or the walk would never end.
        if (range.Length <= 0 || range.Location < start || range.Location > length - range.Length)
            break;
        auto replacements = NSArrayToReplacements(range, FChecker->Guesses(range, aSentence, aLanguage, DocumentTag));
        result.insert(result.end(), replacements.begin(), replacements.end());
        start = static_cast<std::int32_t>(range.Location + range.Length);
    }
    return result;
}

} // namespace folian
