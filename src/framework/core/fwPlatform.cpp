#include "framework/core/fwPlatform.h"

namespace fw {

namespace {
TOSPlatform GPlatform = pfLinux;
} // namespace

TOSPlatform Platform()
{
    return GPlatform;
}

void SetPlatform(TOSPlatform platform)
{
    GPlatform = platform;
}

} // namespace fw
