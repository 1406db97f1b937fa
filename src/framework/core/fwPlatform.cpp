/*
 * Keeps one process-wide platform value, pfLinux until SetPlatform stores another; relaxed order
 * suffices for a lone value.
 */
#include "framework/core/fwPlatform.h"

#include <atomic>

namespace fw {

namespace {
std::atomic<TOSPlatform> GPlatform = pfLinux;
} // namespace

TOSPlatform Platform()
{
    return GPlatform.load(std::memory_order_relaxed);
}

void SetPlatform(TOSPlatform platform)
{
    GPlatform.store(platform, std::memory_order_relaxed);
}

} // namespace fw
