/*
 * Keeps one spelling service for the process; callers receive a share of it, so a replaced service
 * lives until its last holder lets go.
 */
#include "platform/fmxQXSpellService.h"

#include <utility>

namespace folian {

namespace {

std::shared_ptr<IQXSpellCheckerService>& PlatformService()
{
    static std::shared_ptr<IQXSpellCheckerService> service;
    return service;
}

} // namespace

std::shared_ptr<IQXSpellCheckerService> QXPlatformSpellCheckerService()
{
    return PlatformService();
}

void QXSetPlatformSpellCheckerService(std::shared_ptr<IQXSpellCheckerService> service)
{
    PlatformService() = std::move(service);
}

} // namespace folian
