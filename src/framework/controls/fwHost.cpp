#include "framework/controls/fwHost.h"

#include "framework/drawing/fwPrinter.h"

namespace fw {

namespace {
Host* GHost = nullptr;
} // namespace

Host* CurrentHost()
{
    return GHost;
}

TPrinter& Printer()
{
    TPrinter* printer = GHost ? GHost->Printer() : nullptr;
    if (!printer)
        throw EPrinter("There is no default printer currently selected");
    return *printer;
}

void SetHost(Host* host)
{
    GHost = host;
}

} // namespace fw
