#pragma once

// The registry of platform services: objects that a platform (or a library standing in for it) offers to
// every control, looked up by their interface. The spell-checker services are the ones kept here.

#include "framework/core/fwString.h"
#include "framework/core/fwTextRange.h"

#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <vector>

namespace fw {

/// Word checks for text controls: suggestions for a misspelt word (none when it is spelt right), and
/// completions of a word start.
class IFMXSpellCheckerService {
public:
    virtual ~IFMXSpellCheckerService() = default;
    virtual std::vector<UnicodeString> CheckSpelling(const UnicodeString& word) = 0;
    virtual std::vector<UnicodeString> GuessCompletions(const UnicodeString& word) = 0;
};

/// Checks in a given language (an IETF tag or a dictionary code).
class IFMXSpellCheckerExService {
public:
    virtual ~IFMXSpellCheckerExService() = default;
    virtual bool IsSupported(const UnicodeString& languageTag) = 0;
    /// One replacement for each misspelt word of the sentence and each of its suggestions.
    virtual std::vector<TTextReplacement> Check(const UnicodeString& languageTag, const UnicodeString& sentence) = 0;
    virtual std::vector<UnicodeString> Suggest(const UnicodeString& languageTag, const UnicodeString& word) = 0;
};

/// Services by interface; any thread may ask, adding and removing is for the main thread.
class TPlatformServices {
public:
    /// The registry; null once it is gone at shut-down.
    static TPlatformServices* Current();

    template <class I> void AddPlatformService(std::shared_ptr<I> service)
    {
        std::lock_guard lock(FLock);
        FServices[std::type_index(typeid(I))] = std::move(service);
    }
    template <class I> void RemovePlatformService()
    {
        std::lock_guard lock(FLock);
        FServices.erase(std::type_index(typeid(I)));
    }
    /// Null when no service of that interface is registered.
    template <class I> std::shared_ptr<I> GetPlatformService() const
    {
        std::lock_guard lock(FLock);
        const auto it = FServices.find(std::type_index(typeid(I)));
        return it == FServices.end() ? nullptr : std::static_pointer_cast<I>(it->second);
    }
    template <class I> bool SupportsPlatformService() const { return GetPlatformService<I>() != nullptr; }

    TPlatformServices() = default;
    ~TPlatformServices();
    TPlatformServices(const TPlatformServices&) = delete;
    TPlatformServices& operator=(const TPlatformServices&) = delete;

private:
    mutable std::mutex FLock;
    std::map<std::type_index, std::shared_ptr<void>> FServices;
};

} // namespace fw
