#include "framework/controls/fwHost.h"

#include "framework/core/fwThread.h"
#include "framework/drawing/fwPrinter.h"

#include <atomic>

namespace fw {

namespace {
/// The main thread's host, which every thread without a host of its own reaches.
std::atomic<Host*> GMainHost = nullptr;
/// The host installed on this thread, when it is not the main thread.
thread_local Host* GThreadHost = nullptr;
} // namespace

Host* CurrentHost()
{
    return GThreadHost ? GThreadHost : GMainHost.load(std::memory_order_acquire);
}

TPrinter& Printer()
{
    Host* host = CurrentHost();
    TPrinter* printer = host ? host->Printer() : nullptr;
    if (!printer)
        throw EPrinter("There is no default printer currently selected");
    return *printer;
}

void SetHost(Host* host)
{
    if (IsMainThread())
        GMainHost.store(host, std::memory_order_release);
    else
        GThreadHost = host;
}

} // namespace fw
