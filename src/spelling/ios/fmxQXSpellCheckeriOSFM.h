#pragma once

// The checker of iOS, over a text checker of its own. It keeps the current language itself and names it in
// every check, guess and completion; words it ignores go to its own text checker, learned words to the
// system's.
//
// It speaks to the system through `IQXTextCheckerServices`, which an iOS host supplies
// (`QXSetTextCheckerServices`); without them there is no text checker and every word is valid.

#include "framework/core/fwThread.h"
#include "spelling/fmxQXSpellCheckerNS.h"

#include <memory>
#include <optional>
#include <string>

namespace folian {

/// The calls of one text checker that the checker makes. Guesses and completions come as UTF-8, the form in
/// which the checker reads them.
class IQXTextChecker {
public:
    virtual ~IQXTextChecker() = default;
    /// The first misspelt word of `range` from `startingAt`; location `QXNSNotFound` when there is none.
    virtual TQXNSRange RangeOfMisspelledWord(const TQXUnicodeString& text, TQXNSRange range, std::int64_t startingAt,
        bool wrap, const TQXUnicodeString& language)
        = 0;
    virtual std::vector<std::string> Guesses(
        TQXNSRange range, const TQXUnicodeString& text, const TQXUnicodeString& language)
        = 0;
    virtual std::vector<std::string> Completions(
        TQXNSRange range, const TQXUnicodeString& text, const TQXUnicodeString& language)
        = 0;
    virtual void IgnoreWord(const TQXUnicodeString& word) = 0;
};

/// What an iOS host supplies: the class side of the text checker, and language names.
class IQXTextCheckerServices {
public:
    /// A new text checker; null when none can be made.
    virtual std::unique_ptr<IQXTextChecker> CreateTextChecker() = 0;
    virtual TQXNSStringArray AvailableLanguages() = 0;
    virtual void LearnWord(const TQXUnicodeString& word) = 0;
    /// The display name of a language code in the user's language; empty when the system knows none.
    virtual TQXUnicodeString LocaleDisplayName(const TQXUnicodeString& code) = 0;

protected:
    ~IQXTextCheckerServices() = default;
};

/// Installs the services of an iOS host (null removes them); the caller keeps them alive meanwhile.
void QXSetTextCheckerServices(IQXTextCheckerServices* services);
IQXTextCheckerServices* QXTextCheckerServices();

class TQXiOSSpellCheckerHelper : public TQXSpellCheckerHelper {
    FW_CLASS(TQXiOSSpellCheckerHelper, TQXSpellCheckerHelper)

public:
    TQXiOSSpellCheckerHelper() = default;

    fw::TStrings* GetAvailableLanguages() override;
    /// Only a listed code (after `FixLanguageCode`) changes the language.
    void SetLanguage(const TQXUnicodeString& aLanguage) override;
    /// The list has the fixed code; its first part alone does not do.
    bool SupportsLanguage(const TQXUnicodeString& language) override;
    TQXUnicodeString GetLanguage() override;
    bool IsWordValid(const TQXUnicodeString& aWord) override;
    TQXWordCheckResult CheckWord(const TQXUnicodeString& aWord) override;
    fw::Owned<TQXStringList> Suggest(const TQXUnicodeString& aWord) override;
    /// Asks in that language; the current one is neither needed nor changed.
    fw::Owned<TQXStringList> SuggestEx(const TQXUnicodeString& aLanguage, const TQXUnicodeString& aWord) override;
    void AddToDictionary(const TQXUnicodeString& aWord) override;
    void AddToIgnoreList(const TQXUnicodeString& aWord) override;
    /// Does nothing.
    void AddToAutoreplaceList(const TQXUnicodeString& aWordFrom, const TQXUnicodeString& aWordTo) override;
    TQXUnicodeString GetLanguageNameFromCode(const TQXUnicodeString& language) override;
    /// False always; `aWordTo` is not touched.
    bool GetAutoCorrection(const TQXUnicodeString& aWordFrom, TQXUnicodeString& aWordTo) override;
    /// Ignore, Ignore All, Change, Add and completions; no Change All.
    TQXSpellFormActions SupportsFeatures() override;
    fw::Owned<TQXStringList> GuessCompletions(const TQXUnicodeString& aWordStart) override;
    TQXTextReplacements CheckSentence(const TQXUnicodeString& aLanguage, const TQXUnicodeString& aSentence) override;

    /// `language` as listed when the list has it (ignoring case); else with "-" turned into "_".
    TQXUnicodeString FixLanguageCode(const TQXUnicodeString& language) const;

protected:
    /// Makes the text checker, lists the languages and sets the first of them.
    void Init() override;
    void Dispose() override;

private:
    void FillAvailableLanguages();

    std::unique_ptr<IQXTextChecker> FChecker; ///< null when none was made
    std::optional<TQXUnicodeString> FCurrentLanguage; ///< none until a supported language was set
    fw::Owned<fw::TStringList> FAvailableLanguages; ///< null when the system lists none
    fw::TCriticalSection FCriticalSection; ///< serialises the text checker and the current language
};

} // namespace folian
