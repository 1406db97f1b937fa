/*
 * Counts the live waits and queues what is held meanwhile; the end of the last wait schedules
 * ReplayHeld, which runs the queue in order from the main loop.
 */
#include "hosts/gtk/fwGtkWaits.h"

#include <glib.h>

#include <deque>

namespace fw::gtk {

namespace {

int waitDepth = 0;
bool replaying = false;
guint replaySource = 0;
std::deque<std::function<void()>> held;

void RunHeldActions()
{
    // An action may start a wait of its own; what it holds then waits for that wait to end.
    bool outer = !replaying;
    replaying = true;
    while (!held.empty() && waitDepth == 0) {
        // Taken off the queue before it runs, so that an action which throws is not run again.
        auto action = std::move(held.front());
        held.pop_front();
        try {
            action();
        } catch (...) {
            if (outer)
                replaying = false;
            throw;
        }
    }
    if (outer)
        replaying = false;
}

gboolean ReplayHeld(gpointer)
{
    // Cleared first, so that a wait ending within an action can schedule another replay.
    replaySource = 0;
    RunHeldActions();
    return G_SOURCE_REMOVE;
}

} // namespace

NestedWait::NestedWait()
{
    ++waitDepth;
}

NestedWait::~NestedWait()
{
    if (--waitDepth == 0 && !held.empty() && replaySource == 0)
        replaySource = g_idle_add_full(G_PRIORITY_DEFAULT, ReplayHeld, nullptr, nullptr);
}

bool Holding()
{
    return waitDepth > 0 || (!held.empty() && !replaying);
}

void RunOrHold(std::function<void()> action)
{
    if (!Holding()) {
        action();
        return;
    }
    held.push_back(std::move(action));
}

} // namespace fw::gtk
