#pragma once

// The spell checker component. It owns one platform checker (a `TQXSpellCheckerHelper`) and offers the rest
// of the suite one place to ask about words: the checking language, word checks and suggestions, the user's
// dictionary, ignore and auto-replace lists, sentence checks and completions. It runs the spelling dialog
// over an editor, serves any number of attached viewers as their live-spelling check, and can be the checker
// behind the framework's spell-checker services.
//
// Threads. `DoLiveSpellingCheck` runs on the viewers' live-spelling threads, several at once; it reads only
// the checker (`GetLanguage`, `IsWordValid`), which every platform checker makes safe for that. Everything
// else runs on the main thread.

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwEvent.h"
#include "framework/core/fwSet.h"
#include "framework/core/fwTextRange.h"
#include "framework/streaming/fwCollection.h"
#include "framework/streaming/fwComponent.h"
#include "spelling/fmxQXWordEnum.h"

#include <cstdint>
#include <vector>

namespace fw {
class TStrings;
template <class T> class Properties;
} // namespace fw

namespace folian {

class TCustomFolian;
class TCustomQXControl;
class TfrmQXCustomSpell;
class TQXSpellChecker;
class IQXLiveSpell;

/// What a checker says about one word in the dialog run: the word stands; replace it silently by the first
/// suggestion; ask the user; delete it.
FW_ENUM(TQXWordCheckResult, std::uint8_t, qxwcrOk, qxwcrReplace, qxwcrAsk, qxwcrDelete)
/// `qxsfaGuessCompletions` is never raised by the dialog; it marks a checker that can complete words.
FW_ENUM(TQXSpellFormAction, std::uint8_t, qxsfaIgnore, qxsfaIgnoreAll, qxsfaChange, qxsfaChangeAll, qxsfaAdd,
    qxsfaGuessCompletions)
using TQXSpellFormActions = fw::Set<TQXSpellFormAction>;
/// The classic dialog, or the one that shows the word in its sentence.
FW_ENUM(TQXSpellCheckFormStyle, std::uint8_t, qxsfsClassic, qxsfsMSWord)

using TQXSpellFormEvent = fw::Event<void(TQXSpellChecker* sender, TfrmQXCustomSpell* form)>;
using TQXSpellFormActionEvent = fw::Event<void(TQXSpellChecker* sender, const TQXUnicodeString& aWord,
    const TQXUnicodeString& aReplaceTo, TQXSpellFormAction aAction)>;
using TQXTextReplacements = std::vector<fw::TTextReplacement>;

/// A platform checker. Lists returned as `fw::Owned<TQXStringList>` belong to the caller; null means
/// nothing. `IsWordValid` and `GetLanguage` are called from other threads than the main one.
class TQXSpellCheckerHelper : public fw::TObject {
    FW_CLASS(TQXSpellCheckerHelper, fw::TObject)

public:
    /// Language codes, one a line; owned by the checker; null when it has no list.
    virtual fw::TStrings* GetAvailableLanguages() = 0;
    /// A code the checker cannot use leaves it without a language or with its previous one.
    virtual void SetLanguage(const TQXUnicodeString& aLanguage) = 0;
    virtual bool SupportsLanguage(const TQXUnicodeString& language) = 0;
    /// Empty when no checker is ready.
    virtual TQXUnicodeString GetLanguage() = 0;
    virtual bool IsWordValid(const TQXUnicodeString& aWord) = 0;
    virtual TQXWordCheckResult CheckWord(const TQXUnicodeString& aWord) = 0;
    /// Best first.
    virtual fw::Owned<TQXStringList> Suggest(const TQXUnicodeString& aWord) = 0;
    /// The current language is the same before and after.
    virtual fw::Owned<TQXStringList> SuggestEx(const TQXUnicodeString& aLanguage, const TQXUnicodeString& aWord) = 0;
    virtual void AddToDictionary(const TQXUnicodeString& aWord) = 0;
    /// The word counts as correct for as long as the checker lives.
    virtual void AddToIgnoreList(const TQXUnicodeString& aWord) = 0;
    virtual void AddToAutoreplaceList(const TQXUnicodeString& aWordFrom, const TQXUnicodeString& aWordTo) = 0;
    /// The code itself when no name is known.
    virtual TQXUnicodeString GetLanguageNameFromCode(const TQXUnicodeString& language) = 0;
    virtual bool GetAutoCorrection(const TQXUnicodeString& aWordFrom, TQXUnicodeString& aWordTo) = 0;
    /// Without `qxsfaChangeAll`, `qxsfaIgnoreAll` or `qxsfaAdd` the dialog hides their buttons.
    virtual TQXSpellFormActions SupportsFeatures() = 0;
    virtual fw::Owned<TQXStringList> GuessCompletions(const TQXUnicodeString& aWordStart) = 0;
    /// One record per misspelt word and suggestion: the word's 0-based position and length in
    /// `aSentence`, and the suggestion.
    virtual TQXTextReplacements CheckSentence(const TQXUnicodeString& aLanguage, const TQXUnicodeString& aSentence) = 0;
};

/// A viewer attached for live spelling.
class TQXSpellFolianCollectionItem : public fw::TCollectionItem {
    FW_CLASS(TQXSpellFolianCollectionItem, fw::TCollectionItem)

public:
    explicit TQXSpellFolianCollectionItem(fw::TCollection* collection) : TCollectionItem(collection) { }
    /// Takes its handler off the viewer when it installed one, and ends the free notification.
    ~TQXSpellFolianCollectionItem() override;

    IQXLiveSpell* GetLiveSpellInterface() const;
    void ClearResults();
    void Start();
    void ValidateWord(const TQXUnicodeString& aWord);

private:
    friend class TQXSpellFolianCollection;

    TCustomQXControl* FFolian = nullptr; ///< not owned
    bool FEventAssigned = false; ///< the spell checker installed its handler on the viewer
};

class TQXSpellFolianCollection : public fw::TCollection {
    FW_CLASS(TQXSpellFolianCollection, fw::TCollection)

public:
    explicit TQXSpellFolianCollection(TQXSpellChecker* owner);

    int IndexOfFolian(TCustomQXControl* control) const;
    void AddFolian(TCustomQXControl* control);
    void DeleteFolian(TCustomQXControl* control);
    void ValidateWord(const TQXUnicodeString& aWord);
    void ClearLiveSpellingResults();
    void StartLiveSpelling();

private:
    friend class TQXSpellFolianCollectionItem;

    TQXSpellChecker* FOwner;
};

class TQXSpellChecker : public fw::TComponent {
    FW_CLASS(TQXSpellChecker, fw::TComponent)

public:
    /// Makes the checker of the platform it runs as (`fw::Platform()`; none on Android); sets no language.
    explicit TQXSpellChecker(fw::TComponent* owner);
    ~TQXSpellChecker() override;
    static void Publish(fw::Properties<TQXSpellChecker>& table);

    // --- Words and languages; without a platform checker each answers as if every word were fine.

    /// The language in use, which can differ from `Language` when the checker did not switch.
    TQXUnicodeString CurrentLanguage() const;
    fw::TStrings* GetAvailableLanguages() const;
    fw::TStrings* AvailableLanguages() const { return GetAvailableLanguages(); }
    /// Stores the value, asks the checker to switch, and clears the marks of every attached viewer.
    void SetLanguage(const TQXUnicodeString& aLanguage);
    const TQXUnicodeString& Language() const { return FLanguage; }
    bool StoreLanguage() const { return !FLanguage.empty(); }
    bool SupportsLanguage(const TQXUnicodeString& language) const;
    bool IsWordValid(const TQXUnicodeString& aWord) const;
    fw::Owned<TQXStringList> Suggest(const TQXUnicodeString& aWord) const;
    fw::Owned<TQXStringList> SuggestEx(const TQXUnicodeString& aLanguage, const TQXUnicodeString& aWord) const;
    void AddToDictionary(const TQXUnicodeString& aWord);
    void AddToIgnoreList(const TQXUnicodeString& aWord);
    void AddToAutoreplaceList(const TQXUnicodeString& aWordFrom, const TQXUnicodeString& aWordTo);
    bool GetAutoCorrection(const TQXUnicodeString& aWordFrom, TQXUnicodeString& aWordTo) const;
    TQXSpellFormActions SupportsFeatures() const;
    TQXTextReplacements CheckSentence(const TQXUnicodeString& aLanguage, const TQXUnicodeString& aSentence) const;
    fw::Owned<TQXStringList> GuessCompletions(const TQXUnicodeString& aWordStart) const;
    TQXUnicodeString GetLanguageNameFromCode(const TQXUnicodeString& language) const;

    /// A checker exists and has a language.
    bool IsAvailable() const;
    /// -1 without a language list or when the current language is not in it.
    int GetLanguageIndex() const;
    int LanguageIndex() const { return GetLanguageIndex(); }
    void SetLanguageIndex(int index);
    /// Display names, one for each entry of `AvailableLanguages`, in its order.
    void FillLanguageNames(fw::TStrings* strings) const;

    // --- The spelling dialog

    /// Runs the spelling dialog over the editor; `DialogShown` then tells whether it was shown. Without a
    /// platform checker it returns at once.
    void Execute(TCustomFolianEdit* editor, TQXEnumScope scope);
    bool DialogShown() const { return FDialogShown; }
    TQXSpellCheckFormStyle SpellFormStyle = qxsfsClassic;
    /// Raised once a run, when the form is made, for the host to translate it.
    TQXSpellFormEvent OnSpellFormLocalize;
    /// Raised once a run, after `OnSpellFormLocalize`.
    TQXSpellFormEvent OnSpellForm;
    TQXSpellFormActionEvent OnSpellFormAction;
    /// Raises `OnSpellFormAction` for modal results 7, 13, 6, 14 and 1; after Ignore All and Add the
    /// attached viewers drop their marks of the word.
    void DoSpellFormAction(int modalResult, const TQXUnicodeString& aWord, const TQXUnicodeString& aReplaceTo);

    // --- Live spelling

    /// Attaches a viewer or editor once; installs `DoLiveSpellingCheck` unless the host handles the event.
    void RegisterEditor(TCustomQXControl* edit);
    void UnregisterEditor(TCustomQXControl* edit);
    /// Starts live spelling in every attached viewer, in attachment order.
    void StartLiveSpelling();
    /// The spelling-check handler installed on viewers; `styleNo` is not used.
    void DoLiveSpellingCheck(fw::TObject* sender, const TQXUnicodeString& aWord, int styleNo, bool& misspelled);

    // --- The framework's spell-checker services

    /// Makes this component the checker behind the services; false when unavailable or when the
    /// services are not the suite's.
    bool RegisterAsService();
    void UnregisterAsService();

    TQXSpellCheckerHelper* Helper() const { return FHelper.get(); }

protected:
    void Notification(fw::TComponent* component, fw::TOperation operation) override;

private:
    friend class TQXSpellFolianCollection;
    friend class TQXSpellFolianCollectionItem;

    fw::Owned<TQXSpellFolianCollection> FFolians; ///< made by the first `RegisterEditor`
    fw::Owned<TQXSpellCheckerHelper> FHelper; ///< null on a platform without one
    TQXUnicodeString FLanguage;
    bool FDialogShown = false;
};

/// The dialog run's enumerator: asks the checker about each word and shows the dialog where it must.
class TQXSpellWordEnumerator : public TQXWordEnumerator {
    FW_CLASS(TQXSpellWordEnumerator, TQXWordEnumerator)

public:
    explicit TQXSpellWordEnumerator(TQXSpellChecker* spellChecker);
    /// Frees the dialog form.
    ~TQXSpellWordEnumerator() override;

protected:
    bool ProcessWord() override;

private:
    TQXSpellChecker* FSpellChecker; ///< not owned
    /// Made on the first word that needs the dialog, reused for the rest of the run.
    fw::Owned<TfrmQXCustomSpell> frm;
};

/// Clears `strings` and copies `list` into it (nothing when null).
void AssignFormSuggestions(const TQXStringList* list, fw::TStrings* strings);

} // namespace folian
