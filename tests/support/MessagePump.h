#pragma once

// Serving the main thread's side of the deferred work in tests, as a host's event loop does between events.

namespace fw {
class THeadlessHost;
}

namespace folian::testing {

/// Runs the calls that threads hand to the main thread and delivers the posted messages, those that wait for
/// their timer included, until the message queue holds none and no call is pending; then frees what their
/// handlers closed. It waits only as long as the queue has something to deliver.
void PumpUntilIdle(fw::THeadlessHost& host);

} // namespace folian::testing
