#include "hosts/gtk/fwGtkWaits.h"

#include <glib.h>

#include <deque>

namespace fw::gtk {

namespace {

int waitDepth = 0;
guint replaySource = 0;
std::deque<std::function<void()>> held;

gboolean ReplayHeld(gpointer)
{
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

bool InNestedWait()
{
    return waitDepth > 0;
}

void RunOrHold(std::function<void()> action)
{
    if (waitDepth == 0 && held.empty()) {
        action();
        return;
    }
    held.push_back(std::move(action));
}

void RunHeldActions()
{
    // An action may start a wait of its own; what it holds then waits for that wait to end.
    while (!held.empty() && waitDepth == 0) {
        auto action = std::move(held.front());
        held.pop_front();
        action();
    }
}

} // namespace fw::gtk
