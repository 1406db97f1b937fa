#include "framework/data/fwObservers.h"

#include <map>

namespace fw {
namespace {

struct TObservableMember {
    std::string Member;
    std::string Framework;
};

std::map<const TClassInfo*, TObservableMember>& Registry()
{
    static std::map<const TClassInfo*, TObservableMember> registry;
    return registry;
}

} // namespace

void RegisterObservableMember(const TClassInfo* cls, std::string_view member, std::string_view framework)
{
    Registry()[cls] = {std::string(member), std::string(framework)};
}

void UnregisterObservableMember(const TClassInfo* cls)
{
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
