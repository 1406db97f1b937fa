#include "framework/core/fwException.h"
#include "framework/core/fwThread.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace fw;

TEST(WorkerPool, TasksRunOnThePoolAndTheirResultsAreTheWaitersAfterWait)
{
    for (unsigned threads : {0u, 1u, 3u}) {
        SCOPED_TRACE(threads);
        TWorkerPool pool(threads);
        EXPECT_EQ(pool.ThreadCount(), threads);
        // Each task writes memory of its own; the waiter reads it all once Wait has returned.
        std::vector<long> sums(64, 0);
        std::vector<std::thread::id> ran(sums.size());
        TTaskGroup group(pool);
        for (std::size_t t = 0; t < sums.size(); ++t)
            group.Run([&, t] {
                for (long k = 0; k < 1000; ++k)
                    sums[t] += k * long(t);
                ran[t] = std::this_thread::get_id();
            });
        group.Wait();
        for (std::size_t t = 0; t < sums.size(); ++t) {
            EXPECT_EQ(sums[t], 499500L * long(t));
            if (threads == 0) {
                EXPECT_EQ(ran[t], std::this_thread::get_id()) << "task " << t;
            }
        }
        // A group may be used again, and waiting with nothing to wait for returns at once.
        group.Wait();
        int again = 0;
        group.Run([&] { again = 1; });
        group.Wait();
        EXPECT_EQ(again, 1);
    }
}

TEST(WorkerPool, WaitRunsTheTasksThatNoWorkerHasStartedItself)
{
    TWorkerPool pool(1);
    TTaskGroup group(pool);
    std::atomic<bool> started = false;
    std::atomic<bool> released = false;
    // The only worker is held by the first task until the second has run, which only the waiter can do.
    group.Run([&] {
        started = true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!released && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
    });
    while (!started)
        std::this_thread::yield();
    std::thread::id ran;
    group.Run([&] {
        ran = std::this_thread::get_id();
        released = true;
    });
    group.Wait();
    EXPECT_EQ(ran, std::this_thread::get_id());
}

TEST(WorkerPool, AnExceptionOfATaskIsRaisedByWaitOnceAndTheOtherTasksStillRun)
{
    TWorkerPool pool(2);
    TTaskGroup group(pool);
    std::vector<int> done(8, 0);
    for (std::size_t t = 0; t < done.size(); ++t)
        group.Run([&, t] {
            done[t] = 1;
            if (t == 3)
                throw Exception("task failed");
        });
    EXPECT_THROW(group.Wait(), Exception);
    EXPECT_EQ(std::accumulate(done.begin(), done.end(), 0), 8);
    EXPECT_NO_THROW(group.Wait());
}

TEST(WorkerPool, TheSharedPoolLeavesAProcessorToTheMainThread)
{
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    const unsigned processors = unsigned(CPU_COUNT(&allowed));
    EXPECT_EQ(UsableProcessors(), processors);
    EXPECT_EQ(TWorkerPool::Shared().ThreadCount(), std::min(processors - 1, TWorkerPool::MaxSharedThreads));
    EXPECT_EQ(&TWorkerPool::Shared(), &TWorkerPool::Shared());
}

TEST(WorkerPool, TheSharedPoolOfAProcessHeldToFewProcessorsHasWorkersOnlyForThose)
{
    // The child makes its pool afresh and says through its exit code how many threads it has.
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    const unsigned processors = unsigned(CPU_COUNT(&allowed));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const unsigned held : {1u, 2u}) {
        if (held > processors)
            continue;
        SCOPED_TRACE(held);
        EXPECT_EXIT(
            {
                cpu_set_t set;
                CPU_ZERO(&set);
                for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < int(held); ++cpu)
                    if (CPU_ISSET(cpu, &allowed)) {
                        CPU_SET(cpu, &set);
                        ++taken;
                    }
                if (sched_setaffinity(0, sizeof(set), &set) != 0)
                    std::exit(100);
                std::exit(int(TWorkerPool::Shared().ThreadCount()));
            },
            testing::ExitedWithCode(int(held) - 1), "");
    }
}

TEST(WorkerPool, TheSharedPoolEndsCleanlyWhenTheProcessExitsWithTasksRunningAndQueued)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // A group that is never waited for, as a pass cut short by exit leaves it: the pool lets the
            // running tasks end and drops the rest. It stays reachable, so that the leak check at exit
            // does not count it.
            static TTaskGroup* group = nullptr;
            group = new TTaskGroup(TWorkerPool::Shared());
            std::atomic<int> started = 0;
            for (int t = 0; t < 64; ++t)
                group->Run([&started] {
                    ++started;
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                });
            while (TWorkerPool::Shared().ThreadCount() > 0 && started == 0)
                std::this_thread::yield();
            std::exit(3);
        },
        testing::ExitedWithCode(3), "");
}
