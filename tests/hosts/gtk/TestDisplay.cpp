/*
 * Gives the tests one Xvfb display, opened by the first test that asks, and the means to wait on
 * it without stopping GTK. The outcome of the first attempt is kept in a single environment
 * object, which also stops the server after the last test. Pump and RunOutside both rest on
 * PumpUntil, which alternates between checking a condition and running the main loop.
 */
#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace fw::gtk::test {

namespace {

class DisplayEnvironment : public testing::Environment {
public:
    void TearDown() override
    {
        // Nothing reads from the server after the tests, so GTK never notices that it is gone.
        Server.Stop();
    }

    XServer Server;
    bool Tried = false;
    bool Opened = false;
    std::string WhyNot;
};

DisplayEnvironment* environment = nullptr;

} // namespace

bool OpenTestDisplay(std::string& whyNot)
{
    if (!environment) {
        // GoogleTest takes ownership of the registered environment, so it is not deleted here.
        environment = new DisplayEnvironment;
        testing::AddGlobalTestEnvironment(environment);
    }
    auto& env = *environment;
    if (!env.Tried) {
        // Marked before the attempt, so after a failure later tests get the stored reason at once
        // and don't wait for another start.
        env.Tried = true;
        if (!XServer::Installed()) {
            env.WhyNot = "Xvfb is not installed (Debian package xvfb)";
        } else if (!env.Server.Start()) {
            env.WhyNot = "Xvfb did not start: " + env.Server.Error();
        } else {
            // The simple input method, whatever the desktop that runs the tests has set.
            setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
            // These variables must be set before gtk_init_check, since GTK reads its backend while
            // it initialises.
            setenv("NO_AT_BRIDGE", "1", 1);
            setenv("GDK_BACKEND", "x11", 1);
            env.Opened = gtk_init_check(nullptr, nullptr);
            if (!env.Opened)
                env.WhyNot = "GTK could not open the display of Xvfb";
        }
    }
    whyNot = env.WhyNot;
    return env.Opened;
}

void Pump(int ms)
{
    PumpUntil([] { return false; }, ms);
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        // The iteration doesn't block, so conditions that wake no GLib source, such as the end of
        // a child, are noticed too; the short sleep keeps an idle loop from spinning.
        if (!g_main_context_iteration(nullptr, FALSE))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool RunOutside(ChildProcess& child, const std::vector<std::string>& args, const std::string& input, int timeoutMs)
{
    if (!child.Start(args, input))
        return false;
    // A blocking wait could deadlock: a child that asks this process for the clipboard gets its
    // answer from this very loop.
    bool ended = PumpUntil([&] { return child.Poll(); }, timeoutMs);
    if (!ended)
        child.Stop();
    return ended;
}

} // namespace fw::gtk::test
