#include "framework/controls/fwTimer.h"

#include "framework/controls/fwHost.h"

namespace fw {

void TTimer::SetInterval(int interval)
{
    if (interval == FInterval)
        return;
    FInterval = interval;
    Update();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    Update();
}

void TTimer::Dispose()
{
    Stop();
    Inherited::Dispose();
}

void TTimer::DoOnTimer()
{
    // Nothing of the timer is touched after the handler: it may have released the timer. The copy keeps the
    // handler itself alive until it returns.
    if (TNotifyEvent handler = OnTimer)
        handler(this);
}

void TTimer::Stop()
{
    if (FId == 0)
        return;
    if (Host* host = CurrentHost())
        host->StopTimer(FId);
    FId = 0;
}

void TTimer::Update()
{
    Stop();
    Host* host = CurrentHost();
    if (!FEnabled || FInterval <= 0 || !host)
        return;
    Weak<TTimer> self(this);
    FId = host->StartTimer(FInterval, [self] {
        if (TTimer* timer = self.Get()) {
            HandlerScope scope;
            timer->DoOnTimer();
        }
    });
}

} // namespace fw
