#pragma once

// The bridge between the framework's spell-checker services and a spell checker component. As soon as the
// library is loaded, one bridge takes the place of both services (`fw::IFMXSpellCheckerService`,
// `fw::IFMXSpellCheckerExService`) in the registry of platform services, keeping the services that were
// registered before it. While no component is connected, every call goes to those earlier services (or
// answers empty where there are none), so nothing changes for the application. A component that calls
// `RegisterAsService` answers every call from then on, so that framework controls and the suite's viewers
// check with the component's checker, dictionary and ignore list.
//
// Threads. The services are called from any thread, live-spelling threads included; the connection is
// changed on the main thread. A call holds the connection while it runs, so `RemoveChecker` returns only
// once the calls that reached the component have finished with it.

#include "foundation/fmxQXClasses.h"
#include "framework/core/fwPlatformServices.h"

#include <memory>
#include <shared_mutex>
#include <string_view>
#include <vector>

namespace folian {

class TQXSpellChecker;

/// The bridge's own interface: which component answers the services.
class IQXSpellCheckerService {
public:
    virtual ~IQXSpellCheckerService();
    /// Any earlier component is replaced.
    virtual void SetChecker(TQXSpellChecker* aChecker) = 0;
    /// Forgets the component only when it is the connected one.
    virtual void RemoveChecker(TQXSpellChecker* aChecker) = 0;
};

/// The interface identifier of `IQXSpellCheckerService`; despite its name not that of the system's
/// spell-checker factory.
inline constexpr std::string_view IID_ISpellCheckerFactory = "{ECE73EC9-2CA3-4200-A0DD-64F6E219F082}";

class TQXSpellCheckerService : public IQXSpellCheckerService,
                               public fw::IFMXSpellCheckerExService,
                               public fw::IFMXSpellCheckerService {
public:
    /// Forwards to these while no component is connected; either may be null.
    TQXSpellCheckerService(std::shared_ptr<fw::IFMXSpellCheckerService> oldService,
        std::shared_ptr<fw::IFMXSpellCheckerExService> oldServiceEx);

    void SetChecker(TQXSpellChecker* aChecker) override;
    void RemoveChecker(TQXSpellChecker* aChecker) override;

    /// The word checks use the component's current language; the tags of `Suggest`, `IsSupported` and
    /// `Check` are passed on.
    std::vector<fw::UnicodeString> CheckSpelling(const fw::UnicodeString& word) override;
    std::vector<fw::UnicodeString> GuessCompletions(const fw::UnicodeString& word) override;
    bool IsSupported(const fw::UnicodeString& languageTag) override;
    std::vector<fw::TTextReplacement> Check(
        const fw::UnicodeString& languageTag, const fw::UnicodeString& sentence) override;
    std::vector<fw::UnicodeString> Suggest(
        const fw::UnicodeString& languageTag, const fw::UnicodeString& word) override;

private:
    mutable std::shared_mutex FLock; ///< shared by calls, exclusive while the connection changes
    TQXSpellChecker* FChecker = nullptr; ///< not owned
    std::shared_ptr<fw::IFMXSpellCheckerService> FOldService;
    std::shared_ptr<fw::IFMXSpellCheckerExService> FOldServiceEx;
};

/// The strings of the list in order; empty for null.
std::vector<fw::UnicodeString> QXStringListToArray(const TQXStringList* list);

/// Puts the bridge in the place of both services, keeping the earlier ones; runs when the library loads.
/// A failure leaves no bridge, or only part of one.
void RegisterSpellCheckerService();
/// Takes both services out of the registry, when it still exists, and lets the bridge go; runs when the
/// library unloads.
void UnregisterSpellCheckerService();

} // namespace folian
