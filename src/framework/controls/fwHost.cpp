#include "framework/controls/fwHost.h"

namespace fw {

namespace {
Host* GHost = nullptr;
} // namespace

Host* CurrentHost()
{
    return GHost;
}

void SetHost(Host* host)
{
    GHost = host;
}

} // namespace fw
