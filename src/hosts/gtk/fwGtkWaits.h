#pragma once

// GTK's synchronous clipboard calls spin the main loop until the answer comes. While one spins, the host
// holds back what would run application code (timers, input, painting, resizes, close requests, changes
// of activation, calls queued for the main thread) and replays it from the main loop once the outermost
// wait is over, so that no handler runs in the middle of the code that asked. Native widgets and drags
// over a form answer GTK at once and are not held.

#include <functional>

namespace fw::gtk {

/// Marks a nested main loop of GTK for as long as it lives.
class NestedWait {
public:
    NestedWait();
    ~NestedWait();
    NestedWait(const NestedWait&) = delete;
    NestedWait& operator=(const NestedWait&) = delete;
};

/// True while input and ticks are to be held: a nested wait spins the main loop, or what was held during
/// one waits for its replay (so that nothing overtakes it).
bool Holding();

/// Runs `action` now when no wait spins, else from the main loop after the outermost wait has ended.
/// Held actions run in the order they were held.
void RunOrHold(std::function<void()> action);

} // namespace fw::gtk
