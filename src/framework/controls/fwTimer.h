#pragma once

// A timer of the main thread. It ticks every Interval milliseconds while Enabled, through the installed host.
// A timer may be released from its own OnTimer: release it with `fw::DeleteLater`, or reset its owner; the
// tick touches nothing of the timer after the handler returns.

#include "framework/core/fwEvent.h"
#include "framework/core/fwObject.h"
#include "framework/streaming/fwComponent.h"

#include <cstdint>

namespace fw {

class TTimer : public TComponent {
    FW_CLASS(TTimer, TComponent)

public:
    explicit TTimer(TComponent* owner = nullptr) : TComponent(owner) { }

    int Interval() const { return FInterval; }
    /// Milliseconds; 0 stops the timer until a positive interval is set. Setting restarts the count.
    void SetInterval(int interval);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    TNotifyEvent OnTimer;

protected:
    void Init() override
    {
        Inherited::Init();
        Update();
    }
    void Dispose() override;
    /// A tick: raises OnTimer.
    virtual void DoOnTimer();

private:
    void Update();
    void Stop();

    int FInterval = 1000;
    bool FEnabled = true;
    std::uint64_t FId = 0;
};

} // namespace fw
