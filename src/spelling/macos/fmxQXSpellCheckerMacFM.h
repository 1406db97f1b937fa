#pragma once

// The checker of macOS, over the application's shared system spell checker. Words added to the dictionary
// become the system's learned words, ignored ones go to the system checker's ignore list of document 0.
// The shared checker's language is the whole application's: what another user of it sets is what this
// checker reports.
//
// It speaks to the system through `IQXMacSpellServices`, which a macOS host supplies
// (`QXSetMacSpellServices`); without them there is no system checker and every word is valid.

#include "framework/core/fwThread.h"
#include "spelling/fmxQXSpellCheckerNS.h"

#include <memory>

namespace folian {

/// The calls of the shared system spell checker that the checker makes. Texts and languages are UTF-16;
/// an empty language stands for none (the system's own choice).
class IQXNSSpellChecker {
public:
    virtual ~IQXNSSpellChecker() = default;
    virtual void SetAutomaticallyIdentifiesLanguages(bool value) = 0;
    virtual TQXNSStringArray AvailableLanguages() = 0;
    /// False when the system refuses the language.
    virtual bool SetLanguage(const TQXUnicodeString& language) = 0;
    virtual TQXUnicodeString Language() = 0;
    /// The first misspelt word from `startingAt`; location `QXNSNotFound` when there is none.
    virtual TQXNSRange CheckSpelling(const TQXUnicodeString& text, std::int64_t startingAt) = 0;
    /// As `CheckSpelling`, in a language, wrapping around or not, in a document; the words looked at go to
    /// `wordCount`.
    virtual TQXNSRange CheckSpelling(const TQXUnicodeString& text, std::int64_t startingAt,
        const TQXUnicodeString& language, bool wrap, std::int64_t documentTag, std::int64_t* wordCount)
        = 0;
    virtual TQXNSStringArray Guesses(
        TQXNSRange range, const TQXUnicodeString& text, const TQXUnicodeString& language, std::int64_t documentTag)
        = 0;
    virtual TQXNSStringArray Completions(
        TQXNSRange range, const TQXUnicodeString& text, const TQXUnicodeString& language, std::int64_t documentTag)
        = 0;
    virtual void LearnWord(const TQXUnicodeString& word) = 0;
    virtual void IgnoreWord(const TQXUnicodeString& word, std::int64_t documentTag) = 0;
};

/// What a macOS host supplies.
class IQXMacSpellServices {
public:
    /// The application's shared checker; null when there is none. Holding it keeps it.
    virtual std::shared_ptr<IQXNSSpellChecker> SharedSpellChecker() = 0;
    /// The display name of a language code in the user's language; empty when the system knows none.
    virtual TQXUnicodeString LocaleDisplayName(const TQXUnicodeString& code) = 0;

protected:
    ~IQXMacSpellServices() = default;
};

/// Installs the services of a macOS host (null removes them); the caller keeps them alive meanwhile.
void QXSetMacSpellServices(IQXMacSpellServices* services);
IQXMacSpellServices* QXMacSpellServices();

class TQXMacSpellCheckerHelper : public TQXSpellCheckerHelper {
    FW_CLASS(TQXMacSpellCheckerHelper, TQXSpellCheckerHelper)

public:
    TQXMacSpellCheckerHelper() = default;

    fw::TStrings* GetAvailableLanguages() override;
    /// A code that the system refuses puts the previous language in force again.
    void SetLanguage(const TQXUnicodeString& aLanguage) override;
    /// Also when only the language's first part (en of en_AU) is listed.
    bool SupportsLanguage(const TQXUnicodeString& language) override;
    /// What the shared checker uses now.
    TQXUnicodeString GetLanguage() override;
    bool IsWordValid(const TQXUnicodeString& aWord) override;
    TQXWordCheckResult CheckWord(const TQXUnicodeString& aWord) override;
    fw::Owned<TQXStringList> Suggest(const TQXUnicodeString& aWord) override;
    /// Asks in that language without switching; null when it is not supported.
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
    /// Takes the shared checker, lists its languages and sets the first of them.
    void Init() override;
    /// Gives up the shared checker.
    void Dispose() override;

private:
    void GetChecker();
    void FillAvailableLanguages();

    std::shared_ptr<IQXNSSpellChecker> FChecker; ///< null when none was obtained
    TQXUnicodeString FCurrentLanguage; ///< what the system last accepted through SetLanguage
    fw::Owned<fw::TStringList> FAvailableLanguages; ///< null when the system lists none
    fw::TCriticalSection FCriticalSection; ///< serialises the calls of the system checker
};

/// The language part of a code: what comes before the first "_" (en of en_GB), or the whole code.
TQXUnicodeString GetLanguageCode(const TQXUnicodeString& language);

} // namespace folian
