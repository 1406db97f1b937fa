/*
 * Hands out one static registry, whose destructor sets a trivially destructible flag that Current
 * can still read afterwards.
 */
#include "framework/core/fwPlatformServices.h"

#include <atomic>

namespace fw {

namespace {

std::atomic<bool> RegistryGone = false;

} // namespace

TPlatformServices* TPlatformServices::Current()
{
    static TPlatformServices registry;
    return RegistryGone ? nullptr : &registry;
}

TPlatformServices::~TPlatformServices()
{
    RegistryGone = true;
}

} // namespace fw
