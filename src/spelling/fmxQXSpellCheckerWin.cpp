/*
 * Checks words and sentences with the system's spell checker, one language at a time. A manager
 * thread joins the apartment, makes the factory and makes a new checker whenever the language
 * changes; the checks themselves run on the calling thread. FCriticalSection guards the factory,
 * the checker and the language between them. Two events carry the handshake: FEvent wakes the
 * manager for a new language or for its end, and FEventBack tells the waiting caller that the work
 * is done. The helper starts the thread in Init, forwards its calls to it, and stops it in
 * Dispose. Display names of languages come separately, from a system module loaded on demand.
 */
#include "spelling/fmxQXSpellCheckerWin.h"

#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStringList.h"

#include <mutex>

namespace folian {

namespace {

IQXWinSpellPlatform* gPlatform = nullptr;

/// The module that gives the display names of locales, loaded by the first name asked for and kept until
/// the system calls are replaced; the entry stays null when the module lacks it.
struct LocaleNames {
    std::mutex Lock;
    void* Module = nullptr;
    TQXGetLocaleInfoEx Entry = nullptr;
};

LocaleNames& Names()
{
    static LocaleNames names;
    return names;
}

constexpr std::uint32_t LocaleLocalizedDisplayName = 2;

} // namespace

void QXSetWinSpellPlatform(IQXWinSpellPlatform* platform)
{
    LocaleNames& names = Names();
    std::lock_guard hold(names.Lock);
    // The module has to go back through the calls that loaded it, so this precedes the change of
    // gPlatform.
    if (names.Module && gPlatform)
        gPlatform->FreeModule(names.Module);
    names.Module = nullptr;
    names.Entry = nullptr;
    gPlatform = platform;
}

IQXWinSpellPlatform* QXWinSpellPlatform()
{
    return gPlatform;
}

// ---- The manager thread ----

TQXSpellManagerThread::TQXSpellManagerThread(TQXWinSpellCheckerHelper* owner, IQXWinSpellPlatform* platform)
    : FOwner(owner), FPlatform(platform)
{
}

TQXSpellManagerThread::~TQXSpellManagerThread() = default;

void TQXSpellManagerThread::Stop()
{
    // The flag has to be set before the event. The other way round, the thread could wake, find
    // itself not terminated, make another checker and then wait for an event that no longer comes.
    Terminate();
    FEvent.SetEvent();
}

void TQXSpellManagerThread::WaitUntilReady()
{
    WaitForAnswer();
}

// Waits in slices of 50 ms, because DoExecute leaves on termination without setting FEventBack; a
// caller still waiting then notices the end of the thread at a timeout.
void TQXSpellManagerThread::WaitForAnswer()
{
    // A thread that ended (or never ran) answers no more.
    while (FEventBack.WaitFor(50) == fw::wrTimeout)
        if (Finished() || !Started())
            return;
}

void TQXSpellManagerThread::Execute()
{
    // S_FALSE counts as joined too: the system returns it when the thread was in the apartment
    // already, and that call also has to be balanced by CoUninitialize.
    const bool joined = FPlatform && QXSucceeded(FPlatform->CoInitializeEx());
    fw::ScopeGuard leave([&] {
        if (joined)
            FPlatform->CoUninitialize();
    });
    InitManager();
    DoExecute();
    // Once no caller is inside a call, the interfaces go, still in the apartment.
    std::lock_guard hold(FCriticalSection);
    FChecker.reset();
    FFactory.reset();
}

void TQXSpellManagerThread::InitManager()
{
    // The owner's constructor waits for this answer, also when making the factory fails.
    fw::ScopeGuard answer([this] { FEventBack.SetEvent(); });
    if (FPlatform) {
        std::unique_ptr<ISpellCheckerFactory> factory;
        if (QXSucceeded(FPlatform->CoCreateInstance(
                winspell::CLSID_SpellCheckerFactory, winspell::IID_ISpellCheckerFactory, factory)))
            FFactory = std::move(factory);
    }
    // The order matters: the list supplies the default tag, the empty code picks it, and the
    // checker is made for it. With "de-DE" and "en-US" listed in this order and "de-DE" supported,
    // the start language is "de-DE".
    FillAvailableLanguages();
    DoSetLanguage({});
    CreateSpellChecker();
}

void TQXSpellManagerThread::DoExecute()
{
    for (;;) {
        FEvent.WaitFor();
        if (Terminated())
            break;
        // FLanguage already holds the new tag here, since SetLanguage stores it before it sets the
        // event.
        CreateSpellChecker();
        FEventBack.SetEvent();
    }
}

TQXUnicodeString TQXSpellManagerThread::TakeString(char16_t* text)
{
    // The copy runs up to the terminating zero and has to be made before the string is given back.
    TQXUnicodeString copy = text ? TQXUnicodeString(text) : TQXUnicodeString();
    if (FPlatform)
        FPlatform->CoTaskMemFree(text);
    return copy;
}

// Runs before the first answer to the owner, and the list is not refilled later. Without a factory
// it stays null, which FixLanguageCode and DoSetLanguage allow for.
void TQXSpellManagerThread::FillAvailableLanguages()
{
    std::unique_ptr<IEnumString> languages;
    if (!FFactory || !QXSucceeded(FFactory->SupportedLanguages(languages)) || !languages)
        return;
    FAvailableLanguages = fw::Make<fw::TStringList>();
    for (;;) {
        char16_t* tag = nullptr;
        std::uint32_t fetched = 0;
        // The end is reported as S_FALSE, which QXSucceeded would accept, so the test is for S_OK
        // itself.
        if (languages->Next(1, &tag, &fetched) != QX_S_OK) {
            TakeString(tag);
            break;
        }
        FAvailableLanguages->Add(TakeString(tag));
    }
}

// Stores a tag only if the system supports it; otherwise FLanguage keeps its value. An empty code
// stands for the first available language.
void TQXSpellManagerThread::DoSetLanguage(const TQXUnicodeString& code)
{
    std::lock_guard hold(FCriticalSection);
    if (!FFactory)
        return;
    TQXUnicodeString tag = code;
    if (tag.empty() && FAvailableLanguages && FAvailableLanguages->Count() > 0)
        tag = FAvailableLanguages->Get(0);
    bool supported = false;
    if (!tag.empty() && QXSucceeded(FFactory->IsSupported(tag, supported)) && supported)
        FLanguage = tag;
}

void TQXSpellManagerThread::CreateSpellChecker()
{
    std::lock_guard hold(FCriticalSection);
    if (!FFactory || FLanguage.empty())
        return;
    // Received in a local first, so that a failed creation does not clear FChecker.
    std::unique_ptr<ISpellChecker> checker;
    if (QXSucceeded(FFactory->CreateSpellChecker(FLanguage, checker)) && checker)
        FChecker = std::move(checker);
}

// The tag is stored on the calling thread, but the checker is made on the manager thread, inside
// its apartment. The wait has to stay outside FCriticalSection: CreateSpellChecker needs that lock
// before the answer can come. For an unsupported code the checker is simply made again for the
// language kept.
void TQXSpellManagerThread::SetLanguage(const TQXUnicodeString& code)
{
    DoSetLanguage(code);
    FEvent.SetEvent();
    WaitForAnswer();
}

TQXUnicodeString TQXSpellManagerThread::GetLanguage()
{
    std::lock_guard hold(FCriticalSection);
    return FLanguage;
}

// Asks the factory, so neither the current language nor its checker is touched.
bool TQXSpellManagerThread::SupportsLanguage(const TQXUnicodeString& code)
{
    std::lock_guard hold(FCriticalSection);
    bool supported = false;
    return FFactory && QXSucceeded(FFactory->IsSupported(code, supported)) && supported;
}

// Judges by the first error alone, whatever range it covers; an error with no corrective action
// still leaves the word valid. Without a checker the answer is false, whereas CheckWord then
// answers qxwcrOk.
bool TQXSpellManagerThread::IsWordValid(const TQXUnicodeString& word)
{
    std::lock_guard hold(FCriticalSection);
    std::unique_ptr<IEnumSpellingError> errors;
    if (Terminated() || !FChecker || !QXSucceeded(FChecker->Check(word, errors)))
        return false;
    if (!errors)
        return true;
    std::unique_ptr<ISpellingError> error;
    // The normal end is S_FALSE with a null error. That is a success code, so the null test is
    // what recognises it.
    if (!QXSucceeded(errors->Next(error)) || !error)
        return true;
    return error->CorrectiveAction() == CORRECTIVE_ACTION_NONE;
}

// Turns the first whole-word error that has an action into a result. For "teh", an error at 0 of
// length 3 asking for suggestions gives qxwcrAsk; one at 0 of length 2 is passed over.
TQXWordCheckResult TQXSpellManagerThread::CheckWord(const TQXUnicodeString& word)
{
    std::lock_guard hold(FCriticalSection);
    std::unique_ptr<IEnumSpellingError> errors;
    if (Terminated() || !FChecker || !QXSucceeded(FChecker->Check(word, errors)) || !errors)
        return qxwcrOk;
    for (;;) {
        std::unique_ptr<ISpellingError> error;
        if (!QXSucceeded(errors->Next(error)) || !error)
            return qxwcrOk;
        // Only an error over the whole word counts.
        if (error->StartIndex() != 0 || error->Length() != word.size())
            continue;
        switch (error->CorrectiveAction()) {
        case CORRECTIVE_ACTION_GET_SUGGESTIONS:
            return qxwcrAsk;
        case CORRECTIVE_ACTION_REPLACE:
            return qxwcrReplace;
        case CORRECTIVE_ACTION_DELETE:
            return qxwcrDelete;
        // Leaves the switch only; the loop goes on to the next error.
        default:
            break;
        }
    }
}

fw::Owned<TQXStringList> TQXSpellManagerThread::Suggest(const TQXUnicodeString& word)
{
    std::lock_guard hold(FCriticalSection);
    return SuggestLocked(word);
}

// Expects the caller to hold FCriticalSection. GetAutoCorrection and CheckSentence call it from
// inside their own locked sections, where Suggest would take the lock a second time.
fw::Owned<TQXStringList> TQXSpellManagerThread::SuggestLocked(const TQXUnicodeString& word)
{
    std::unique_ptr<IEnumString> suggestions;
    if (!FChecker || !QXSucceeded(FChecker->Suggest(word, suggestions)) || !suggestions)
        return nullptr;
    auto list = fw::Make<TQXStringList>();
    for (;;) {
        char16_t* suggestion = nullptr;
        std::uint32_t fetched = 0;
        // S_FALSE passes as success, so the count of 0 is what ends the loop. A string handed out
        // even then is still given back.
        if (!QXSucceeded(suggestions->Next(1, &suggestion, &fetched)) || fetched == 0) {
            TakeString(suggestion);
            break;
        }
        list->Add(TakeString(suggestion));
    }
    // Callers get null, not an empty list, when there is nothing to suggest.
    if (list->Count() == 0)
        return nullptr;
    return list;
}

// The error tells that the word should be replaced but not by what, so the replacement is taken
// from the suggestions, and only when there is exactly one. In all other cases wordTo stays empty
// and the result is false.
bool TQXSpellManagerThread::GetAutoCorrection(const TQXUnicodeString& wordFrom, TQXUnicodeString& wordTo)
{
    wordTo.clear();
    std::lock_guard hold(FCriticalSection);
    std::unique_ptr<IEnumSpellingError> errors;
    if (Terminated() || !FChecker || !QXSucceeded(FChecker->Check(wordFrom, errors)) || !errors)
        return false;
    bool found = false;
    for (;;) {
        std::unique_ptr<ISpellingError> error;
        if (!QXSucceeded(errors->Next(error)) || !error)
            break;
        if (error->StartIndex() != 0 || error->Length() != wordFrom.size()
            || error->CorrectiveAction() != CORRECTIVE_ACTION_REPLACE)
            continue;
        auto suggestions = SuggestLocked(wordFrom);
        if (suggestions && suggestions->Count() == 1) {
            wordTo = suggestions->Get(0);
            found = true;
        }
    }
    return found;
}

TQXTextReplacements TQXSpellManagerThread::CheckSentence(const TQXUnicodeString& sentence)
{
    TQXTextReplacements result;
    std::lock_guard hold(FCriticalSection);
    std::unique_ptr<IEnumSpellingError> errors;
    if (Terminated() || !FChecker || !QXSucceeded(FChecker->Check(sentence, errors)) || !errors)
        return result;
    for (;;) {
        std::unique_ptr<ISpellingError> error;
        if (!QXSucceeded(errors->Next(error)) || !error)
            break;
        if (error->CorrectiveAction() != CORRECTIVE_ACTION_GET_SUGGESTIONS)
            continue;
        // Both are widened to std::size_t, and the range test subtracts instead of adding, so it
        // cannot overflow. In a sentence of 10 units, start 8 with length 3 is skipped, because
        // only 2 units remain.
        const std::size_t start = error->StartIndex();
        const std::size_t length = error->Length();
        // A range that the system reports beyond the sentence holds no word of it.
        if (start > sentence.size() || length > sentence.size() - start)
            continue;
        auto suggestions = SuggestLocked(sentence.substr(start, length));
        if (!suggestions)
            continue;
        // An error at 4 of length 3 with two suggestions gives two entries with the same range {4,
        // 3}, in the system's order. An error without suggestions leaves no entry.
        for (int i = 0; i < suggestions->Count(); ++i)
            result.push_back({{static_cast<int>(start), static_cast<int>(length)}, suggestions->Get(i)});
    }
    return result;
}

// Without a checker the word is dropped, and the system's result is not passed on; the same holds
// for the ignore list and the autoreplace list.
void TQXSpellManagerThread::AddToDictionary(const TQXUnicodeString& word)
{
    std::lock_guard hold(FCriticalSection);
    if (FChecker)
        FChecker->Add(word);
}

void TQXSpellManagerThread::AddToIgnoreList(const TQXUnicodeString& word)
{
    std::lock_guard hold(FCriticalSection);
    if (FChecker)
        FChecker->Ignore(word);
}

void TQXSpellManagerThread::AddToAutoreplaceList(const TQXUnicodeString& wordFrom, const TQXUnicodeString& wordTo)
{
    std::lock_guard hold(FCriticalSection);
    if (FChecker)
        FChecker->AutoCorrect(wordFrom, wordTo);
}

// ---- The checker ----

TQXWinSpellCheckerHelper::TQXWinSpellCheckerHelper() = default;

void TQXWinSpellCheckerHelper::Init()
{
    Inherited::Init();
    // The thread keeps the platform installed at this moment; a later QXSetWinSpellPlatform does
    // not change it. With none installed the thread still starts and answers, but has no factory.
    FManagerThread = fw::Make<TQXSpellManagerThread>(this, QXWinSpellPlatform());
    FManagerThread->Start();
    // Returns once the language list and the first checker have been tried, so the calls that
    // follow find them settled.
    FManagerThread->WaitUntilReady();
}

void TQXWinSpellCheckerHelper::Dispose()
{
    if (FManagerThread) {
        // The thread has to be told to stop before it is waited for, and to have ended before its
        // object goes. The null test covers a Dispose without a thread.
        FManagerThread->Stop();
        FManagerThread->WaitFor();
        FManagerThread.reset();
    }
    Inherited::Dispose();
}

// A code listed exactly as given is kept; otherwise underscores become hyphens, the form of the
// system's tags. An unlisted "en_US" becomes "en-US".
TQXUnicodeString TQXWinSpellCheckerHelper::FixLanguageCode(const TQXUnicodeString& code) const
{
    if (const fw::TStringList* languages = FManagerThread->AvailableLanguages())
        for (int i = 0; i < languages->Count(); ++i)
            if (languages->Get(i) == code)
                return code;
    TQXUnicodeString fixed = code;
    std::ranges::replace(fixed, u'_', u'-');
    return fixed;
}

fw::TStrings* TQXWinSpellCheckerHelper::GetAvailableLanguages()
{
    return FManagerThread->AvailableLanguages();
}

void TQXWinSpellCheckerHelper::SetLanguage(const TQXUnicodeString& aLanguage)
{
    FManagerThread->SetLanguage(FixLanguageCode(aLanguage));
}

bool TQXWinSpellCheckerHelper::SupportsLanguage(const TQXUnicodeString& language)
{
    return FManagerThread->SupportsLanguage(FixLanguageCode(language));
}

TQXUnicodeString TQXWinSpellCheckerHelper::GetLanguage()
{
    return FManagerThread->GetLanguage();
}

bool TQXWinSpellCheckerHelper::IsWordValid(const TQXUnicodeString& aWord)
{
    return FManagerThread->IsWordValid(aWord);
}

TQXWordCheckResult TQXWinSpellCheckerHelper::CheckWord(const TQXUnicodeString& aWord)
{
    return FManagerThread->CheckWord(aWord);
}

fw::Owned<TQXStringList> TQXWinSpellCheckerHelper::Suggest(const TQXUnicodeString& aWord)
{
    return FManagerThread->Suggest(aWord);
}

namespace {

/// Runs `call` with `language` as the checker's language, switching there and back only when it is not
/// the current one already.
template <class Call> auto InLanguage(TQXSpellCheckerHelper& helper, const TQXUnicodeString& language, Call call)
{
    const TQXUnicodeString previous = helper.GetLanguage();
    if (previous == language)
        return call();
    // Waits until the manager thread has answered. If the system does not support the language,
    // the current one stays and the call runs with that.
    helper.SetLanguage(language);
    // Switches back after the result has been made, and also when the call throws. From "en-US", a
    // call for "de-DE" therefore costs two switches, each with a new checker.
    fw::ScopeGuard back([&] { helper.SetLanguage(previous); });
    return call();
}

} // namespace

fw::Owned<TQXStringList> TQXWinSpellCheckerHelper::SuggestEx(
    const TQXUnicodeString& aLanguage, const TQXUnicodeString& aWord)
{
    return InLanguage(*this, aLanguage, [&] { return Suggest(aWord); });
}

TQXTextReplacements TQXWinSpellCheckerHelper::CheckSentence(
    const TQXUnicodeString& aLanguage, const TQXUnicodeString& aSentence)
{
    // Calls the manager thread directly, since the language has been set by then and its
    // CheckSentence takes none.
    return InLanguage(*this, aLanguage, [&] { return FManagerThread->CheckSentence(aSentence); });
}

void TQXWinSpellCheckerHelper::AddToDictionary(const TQXUnicodeString& aWord)
{
    FManagerThread->AddToDictionary(aWord);
}

void TQXWinSpellCheckerHelper::AddToIgnoreList(const TQXUnicodeString& aWord)
{
    FManagerThread->AddToIgnoreList(aWord);
}

void TQXWinSpellCheckerHelper::AddToAutoreplaceList(const TQXUnicodeString& aWordFrom, const TQXUnicodeString& aWordTo)
{
    FManagerThread->AddToAutoreplaceList(aWordFrom, aWordTo);
}

bool TQXWinSpellCheckerHelper::GetAutoCorrection(const TQXUnicodeString& aWordFrom, TQXUnicodeString& aWordTo)
{
    aWordTo.clear();
    return FManagerThread->GetAutoCorrection(aWordFrom, aWordTo);
}

TQXSpellFormActions TQXWinSpellCheckerHelper::SupportsFeatures()
{
    return {qxsfaIgnore, qxsfaIgnoreAll, qxsfaChange, qxsfaChangeAll, qxsfaAdd};
}

// No completions are offered here; the service bridge turns the null into an empty array.
fw::Owned<TQXStringList> TQXWinSpellCheckerHelper::GuessCompletions(const TQXUnicodeString&)
{
    return nullptr;
}

TQXUnicodeString TQXWinSpellCheckerHelper::GetLanguageNameFromCode(const TQXUnicodeString& language)
{
    TQXUnicodeString result = language;
    TQXGetLocaleInfoEx entry = nullptr;
    {
        LocaleNames& names = Names();
        std::lock_guard hold(names.Lock);
        // Loaded once; a module without the entry is not asked again.
        if (!names.Module && gPlatform) {
            // If loading fails, Module stays null and the next name asked for tries again.
            names.Module = gPlatform->LoadModule("kernel32.dll");
            if (names.Module)
                names.Entry
                    = reinterpret_cast<TQXGetLocaleInfoEx>(gPlatform->ModuleProc(names.Module, "GetLocaleInfoEx"));
        }
        entry = names.Entry;
    }
    if (!entry)
        return result;
    // The first call, with no room given, asks for the size; 0 means that there is no name, and
    // the code itself is returned.
    const int size = entry(language.c_str(), LocaleLocalizedDisplayName, nullptr, 0);
    if (size <= 0)
        return result;
    TQXUnicodeString name(static_cast<std::size_t>(size), u'\0');
    // For "Deutsch" the size is 8, so the string is made with 8 units and cut to 7 to drop the
    // zero.
    const int written = entry(language.c_str(), LocaleLocalizedDisplayName, name.data(), size);
    // The count includes the terminating zero.
    name.resize(written > 0 ? static_cast<std::size_t>(std::min(written, size) - 1) : 0);
    // For the code "xx", a name such as "Unknown (xx)" contains "(xx)", so plain "xx" is returned.
    result = name;
    // The system names a tag that it does not know after the tag itself.
    if (result.find(u"(" + language + u")") != TQXUnicodeString::npos)
        result = language;
    return result;
}

} // namespace folian
