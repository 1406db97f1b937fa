/*
 * Has a thread read its own nice value while it runs, to check that a priority set before the
 * start takes effect.
 */
#include "framework/core/fwThread.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>

namespace {

class NiceProbe : public fw::TThread {
public:
    // Lies outside the nice range, so it remains visible if Execute never ran.
    std::atomic<int> Seen = -100;

protected:
    void Execute() override { Seen = getpriority(PRIO_PROCESS, 0); }
};

TEST(ThreadPriorityTest, PrioritySetBeforeStartIsTakenByTheRunningThread)
{
    NiceProbe probe;
    EXPECT_EQ(probe.Priority(), fw::tpNormal);
    probe.SetPriority(fw::tpIdle);
    probe.Start();
    probe.WaitFor();
    EXPECT_EQ(probe.Seen, 19);
    EXPECT_EQ(probe.Priority(), fw::tpIdle);
    // The main thread keeps its own value.
    EXPECT_NE(getpriority(PRIO_PROCESS, 0), 19);
}

} // namespace
