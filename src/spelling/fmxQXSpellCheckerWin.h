#pragma once

// The checker of Windows, over the system's spell checking (fmxQXSpellCheckerAPIWin.h). A manager thread of
// its own joins the multithreaded apartment, makes the factory and the checker of each language, and lives
// as long as the checker does; a change of language is carried out there while the caller waits. Checks,
// suggestions and dictionary changes run on the caller's thread (the main thread or a live-spelling one),
// each under the manager's one lock.

#include "framework/core/fwThread.h"
#include "spelling/fmxQXSpellChecker.h"
#include "spelling/fmxQXSpellCheckerAPIWin.h"

#include <memory>

namespace fw {
class TStringList;
} // namespace fw

namespace folian {

class TQXWinSpellCheckerHelper;

/// The thread that owns the factory and the checkers. Everything but `Execute` runs on the callers' threads.
class TQXSpellManagerThread : public fw::TThread {
    FW_CLASS(TQXSpellManagerThread, fw::TThread)

public:
    TQXSpellManagerThread(TQXWinSpellCheckerHelper* owner, IQXWinSpellPlatform* platform);
    ~TQXSpellManagerThread() override;

    void Lock() { FCriticalSection.Enter(); }
    void Unlock() { FCriticalSection.Leave(); }
    /// Asks the thread to end; it releases the interfaces on its way out.
    void Stop();
    /// Null without a factory or when listing failed; written before the owner's constructor returns.
    fw::TStringList* AvailableLanguages() const { return FAvailableLanguages.get(); }
    /// Makes `code` the language and waits until the thread has made its checker.
    void SetLanguage(const TQXUnicodeString& code);
    /// Empty when no language could be set.
    TQXUnicodeString GetLanguage();
    bool SupportsLanguage(const TQXUnicodeString& code);
    bool IsWordValid(const TQXUnicodeString& word);
    TQXWordCheckResult CheckWord(const TQXUnicodeString& word);
    TQXTextReplacements CheckSentence(const TQXUnicodeString& sentence);
    fw::Owned<TQXStringList> Suggest(const TQXUnicodeString& word);
    bool GetAutoCorrection(const TQXUnicodeString& wordFrom, TQXUnicodeString& wordTo);
    void AddToDictionary(const TQXUnicodeString& word);
    void AddToIgnoreList(const TQXUnicodeString& word);
    void AddToAutoreplaceList(const TQXUnicodeString& wordFrom, const TQXUnicodeString& wordTo);

    /// Signalled once the thread has made its factory, listed the languages and made the first checker.
    void WaitUntilReady();

protected:
    void Execute() override;

private:
    /// On the thread: the factory, the language list, the first language and its checker.
    void InitManager();
    void DoExecute();
    void FillAvailableLanguages();
    void DoSetLanguage(const TQXUnicodeString& code);
    void CreateSpellChecker();
    /// The suggestions as a list; null when there are none.
    fw::Owned<TQXStringList> SuggestLocked(const TQXUnicodeString& word);
    /// Waits for the thread's answer, or until the thread has ended.
    void WaitForAnswer();
    /// Copies the string that the system handed out and gives it back.
    TQXUnicodeString TakeString(char16_t* text);

    TQXWinSpellCheckerHelper* FOwner; ///< not owned; owns this thread
    IQXWinSpellPlatform* FPlatform; ///< null when the host installed none
    TQXUnicodeString FLanguage;
    fw::Owned<fw::TStringList> FAvailableLanguages;
    std::unique_ptr<ISpellCheckerFactory> FFactory;
    std::unique_ptr<ISpellChecker> FChecker;
    fw::TCriticalSection FCriticalSection; ///< guards FLanguage, FChecker and every use of the interfaces
    fw::TEvent FEvent{false, false}; ///< asks the thread to make the checker of FLanguage
    fw::TEvent FEventBack{false, false}; ///< the thread's answer
};

class TQXWinSpellCheckerHelper : public TQXSpellCheckerHelper {
    FW_CLASS(TQXWinSpellCheckerHelper, TQXSpellCheckerHelper)

public:
    /// Over the system calls installed at the time (`QXSetWinSpellPlatform`).
    TQXWinSpellCheckerHelper();

    fw::TStrings* GetAvailableLanguages() override;
    void SetLanguage(const TQXUnicodeString& aLanguage) override;
    bool SupportsLanguage(const TQXUnicodeString& language) override;
    TQXUnicodeString GetLanguage() override;
    /// False without a factory.
    bool IsWordValid(const TQXUnicodeString& aWord) override;
    TQXWordCheckResult CheckWord(const TQXUnicodeString& aWord) override;
    fw::Owned<TQXStringList> Suggest(const TQXUnicodeString& aWord) override;
    /// Switches to `aLanguage` and back when it is not the current one.
    fw::Owned<TQXStringList> SuggestEx(const TQXUnicodeString& aLanguage, const TQXUnicodeString& aWord) override;
    void AddToDictionary(const TQXUnicodeString& aWord) override;
    void AddToIgnoreList(const TQXUnicodeString& aWord) override;
    void AddToAutoreplaceList(const TQXUnicodeString& aWordFrom, const TQXUnicodeString& aWordTo) override;
    /// The system's display name in the user's language; the code itself where the system knows none.
    TQXUnicodeString GetLanguageNameFromCode(const TQXUnicodeString& language) override;
    bool GetAutoCorrection(const TQXUnicodeString& aWordFrom, TQXUnicodeString& aWordTo) override;
    /// Every dialog action; no completions.
    TQXSpellFormActions SupportsFeatures() override;
    /// Null always.
    fw::Owned<TQXStringList> GuessCompletions(const TQXUnicodeString& aWordStart) override;
    /// Switches to `aLanguage` and back, as `SuggestEx` does.
    TQXTextReplacements CheckSentence(const TQXUnicodeString& aLanguage, const TQXUnicodeString& aSentence) override;

    /// `code` as listed when the list has it exactly; else with every "_" turned into "-", as the system
    /// writes its tags.
    TQXUnicodeString FixLanguageCode(const TQXUnicodeString& code) const;

protected:
    /// Starts the manager thread and waits until it is ready.
    void Init() override;
    /// Stops the manager thread and waits for it to end.
    void Dispose() override;

private:
    fw::Owned<TQXSpellManagerThread> FManagerThread;
};

} // namespace folian
