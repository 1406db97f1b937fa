#include "support/MessagePump.h"

#include "foundation/fmxQXMessages.h"
#include "framework/core/fwThread.h"
#include "hosts/headless/fwHeadlessHost.h"

#include <gtest/gtest.h>

#include <chrono>

namespace folian::testing {

namespace {

/// A queue that still holds messages after this time is stuck; the test fails instead of hanging.
constexpr auto GiveUpAfter = std::chrono::seconds(20);

} // namespace

void PumpUntilIdle(fw::THeadlessHost& host)
{
    const auto deadline = std::chrono::steady_clock::now() + GiveUpAfter;
    for (;;) {
        TQXMessagingSystem* queue = QXMessagingSystem();
        const bool waiting = queue && !queue->Idle();
        bool ran = false;
        {
            // Handlers run as in the host's loop: what they close is freed after them.
            fw::HandlerScope scope;
            ran = fw::CheckSynchronize(waiting ? 5 : 0);
        }
        host.ProcessMessages();
        if (!ran && !waiting)
            return;
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the message queue kept messages for " << GiveUpAfter.count() << " s";
            return;
        }
    }
}

} // namespace folian::testing
