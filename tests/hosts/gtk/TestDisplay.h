#pragma once

// The one X display of the GTK host's tests: Xvfb, started on first use and stopped when the tests end.

#include "XServer.h"

#include <functional>
#include <string>
#include <vector>

namespace fw::gtk::test {

/// Starts Xvfb and GTK on it, once for the program. False, with the reason, when that can't be done.
bool OpenTestDisplay(std::string& whyNot);

/// Runs the main loop for `ms` milliseconds.
void Pump(int ms);
/// Runs the main loop until `done` answers true or `timeoutMs` has passed; answers `done()`.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);
/// Runs an outside program to its end while the main loop runs (so that it can talk to this process);
/// false when it can't start or doesn't end in time.
bool RunOutside(
    ChildProcess& child, const std::vector<std::string>& args, const std::string& input = {}, int timeoutMs = 10000);

} // namespace fw::gtk::test

/// Skips the test when no X display can be had.
#define FW_REQUIRE_TEST_DISPLAY()                                                                                      \
    do {                                                                                                               \
        std::string whyNot_;                                                                                           \
        if (!::fw::gtk::test::OpenTestDisplay(whyNot_))                                                                \
            GTEST_SKIP() << whyNot_;                                                                                   \
    } while (false)
