/*
 * Answers the framework's two spell-checker services from a connected checker component, or from
 * the services registered earlier while none is connected. A static object registers one bridge at
 * load and withdraws it at unload; in between, components connect to it and disconnect. Each
 * service call takes the shared lock, picks the component or the earlier service, and turns the
 * component's string lists into arrays. Connecting and disconnecting take the lock exclusively, so
 * the pointer cannot change under a running call.
 */
#include "spelling/fmxQXSpellCheckerServiceFM.h"

#include "spelling/fmxQXSpellChecker.h"

#include <mutex>

namespace folian {

namespace {

std::shared_ptr<TQXSpellCheckerService>& Bridge()
{
    // Built inside the registration's constructor, so it is destroyed after the registration
    // object, whose destructor still resets it.
    static std::shared_ptr<TQXSpellCheckerService> bridge;
    return bridge;
}

/// Registers the bridge while the library is loaded.
struct TServiceRegistration {
    TServiceRegistration() { RegisterSpellCheckerService(); }
    ~TServiceRegistration() { UnregisterSpellCheckerService(); }
    TServiceRegistration(const TServiceRegistration&) = delete;
    TServiceRegistration& operator=(const TServiceRegistration&) = delete;
};

const TServiceRegistration registration;

} // namespace

IQXSpellCheckerService::~IQXSpellCheckerService() = default;

std::vector<fw::UnicodeString> QXStringListToArray(const TQXStringList* list)
{
    std::vector<fw::UnicodeString> strings;
    if (list) {
        strings.reserve(static_cast<std::size_t>(list->Count()));
        for (int i = 0; i < list->Count(); ++i)
            strings.push_back(list->Get(i));
    }
    return strings;
}

TQXSpellCheckerService::TQXSpellCheckerService(std::shared_ptr<fw::IFMXSpellCheckerService> oldService,
    std::shared_ptr<fw::IFMXSpellCheckerExService> oldServiceEx)
    : FOldService(std::move(oldService)), FOldServiceEx(std::move(oldServiceEx))
{
}

void TQXSpellCheckerService::SetChecker(TQXSpellChecker* aChecker)
{
    // Waits until running calls have given up their shared locks, so none of them sees the
    // component change halfway.
    std::unique_lock lock(FLock);
    FChecker = aChecker;
}

void TQXSpellCheckerService::RemoveChecker(TQXSpellChecker* aChecker)
{
    std::unique_lock lock(FLock);
    // When B has already replaced A, a late removal of A leaves B connected.
    if (FChecker == aChecker)
        FChecker = nullptr;
}

std::vector<fw::UnicodeString> TQXSpellCheckerService::CheckSpelling(const fw::UnicodeString& word)
{
    // Held until the strings are copied, which keeps the component connected through both the
    // validity test and the suggestions.
    std::shared_lock lock(FLock);
    if (!FChecker)
        return FOldService ? FOldService->CheckSpelling(word) : std::vector<fw::UnicodeString>();
    // An empty answer means a valid word, but a misspelt one without suggestions looks the same:
    // its null list also becomes an empty array.
    if (FChecker->IsWordValid(word))
        return {};
    return QXStringListToArray(FChecker->Suggest(word).get());
}

std::vector<fw::UnicodeString> TQXSpellCheckerService::GuessCompletions(const fw::UnicodeString& word)
{
    std::shared_lock lock(FLock);
    if (!FChecker)
        return FOldService ? FOldService->GuessCompletions(word) : std::vector<fw::UnicodeString>();
    return QXStringListToArray(FChecker->GuessCompletions(word).get());
}

bool TQXSpellCheckerService::IsSupported(const fw::UnicodeString& languageTag)
{
    std::shared_lock lock(FLock);
    if (!FChecker)
        return FOldServiceEx && FOldServiceEx->IsSupported(languageTag);
    return FChecker->SupportsLanguage(languageTag);
}

std::vector<fw::TTextReplacement> TQXSpellCheckerService::Check(
    const fw::UnicodeString& languageTag, const fw::UnicodeString& sentence)
{
    std::shared_lock lock(FLock);
    if (!FChecker)
        return FOldServiceEx ? FOldServiceEx->Check(languageTag, sentence) : std::vector<fw::TTextReplacement>();
    return FChecker->CheckSentence(languageTag, sentence);
}

std::vector<fw::UnicodeString> TQXSpellCheckerService::Suggest(
    const fw::UnicodeString& languageTag, const fw::UnicodeString& word)
{
    std::shared_lock lock(FLock);
    if (!FChecker)
        return FOldServiceEx ? FOldServiceEx->Suggest(languageTag, word) : std::vector<fw::UnicodeString>();
    if (FChecker->IsWordValid(word))
        return {};
    return QXStringListToArray(FChecker->SuggestEx(languageTag, word).get());
}

void RegisterSpellCheckerService()
{
    // A second registration would stack a new bridge on the present one, which would become its
    // earlier service.
    if (Bridge())
        return;
    // This runs during static initialisation, where an escaping exception would end the program.
    try {
        fw::TPlatformServices* services = fw::TPlatformServices::Current();
        if (!services)
            return;
        // Fetched before the removals below, since the bridge needs them to forward to.
        auto oldService = services->GetPlatformService<fw::IFMXSpellCheckerService>();
        auto oldServiceEx = services->GetPlatformService<fw::IFMXSpellCheckerExService>();
        Bridge() = std::make_shared<TQXSpellCheckerService>(oldService, oldServiceEx);
        services->RemovePlatformService<fw::IFMXSpellCheckerService>();
        services->AddPlatformService<fw::IFMXSpellCheckerService>(Bridge());
        services->RemovePlatformService<fw::IFMXSpellCheckerExService>();
        services->AddPlatformService<fw::IFMXSpellCheckerExService>(Bridge());
    } catch (const std::exception&) {
    }
}

void UnregisterSpellCheckerService()
{
    if (fw::TPlatformServices* services = fw::TPlatformServices::Current()) {
        services->RemovePlatformService<fw::IFMXSpellCheckerService>();
        services->RemovePlatformService<fw::IFMXSpellCheckerExService>();
    }
    Bridge().reset();
}

} // namespace folian
