/*
 * Switches observers on and off, hands them to components, and keeps a table from class to
 * observable member that registration writes and lookup reads.
 */
#include "framework/data/fwObservers.h"

#include "framework/streaming/fwComponent.h"

#include <map>

namespace fw {
namespace {

struct TObservableMember {
    std::string Member;
    std::string Framework;
};

std::map<const TClassInfo*, TObservableMember>& Registry()
{
    // Built on first call, so registrations from other files' static initialisers find it ready.
    static std::map<const TClassInfo*, TObservableMember> registry;
    return registry;
}

} // namespace

void TObserver::SetActive(bool value)
{
    // Set before the handler runs, so `Toggle` already sees the new state through `Active()`.
    FActive = value;
    // Held for the call: the handler may replace itself.
    if (std::shared_ptr<IObserverToggleHandler> handler = FOnObserverToggle)
        handler->Toggle(*this, value);
}

void AddObserver(TComponent& component, int id, TObserver& observer)
{
    component.ObserverAdded(id, observer);
}

void RegisterObservableMember(const TClassInfo* cls, std::string_view member, std::string_view framework)
{
    Registry()[cls] = {std::string(member), std::string(framework)};
}

void UnregisterObservableMember(const TClassInfo* cls)
{
    // An absent class is ignored; after removal, lookups fall through to a registered ancestor.
    Registry().erase(cls);
}

std::string FindObservableMember(const TClassInfo* cls)
{
    for (const TClassInfo* c = cls; c; c = c->Parent)
        if (auto it = Registry().find(c); it != Registry().end())
            return it->second.Member;
    return {};
}

} // namespace fw
