#include "framework/core/fwException.h"
#include "framework/core/fwThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace fw;
using namespace std::chrono_literals;

namespace {

/// A thread whose work is a function.
class WorkThread : public TThread {
    FW_CLASS(WorkThread, TThread)

public:
    explicit WorkThread(std::function<void(WorkThread&)> work) : FWork(std::move(work)) { }

protected:
    void Execute() override { FWork(*this); }

private:
    std::function<void(WorkThread&)> FWork;
};

/// Runs whatever an earlier test left queued, so that each test starts with an empty queue.
class Threads : public testing::Test {
protected:
    void SetUp() override
    {
        while (CheckSynchronize()) { }
    }
};

} // namespace

TEST_F(Threads, WorkerSynchronizesWhileTheMainThreadWaitsForIt)
{
    std::vector<int> seen;
    std::thread::id ranOn;
    WorkThread worker([&](WorkThread&) {
        for (int i = 0; i < 50; ++i)
            TThread::Synchronize([&] {
                ranOn = std::this_thread::get_id();
                seen.push_back(i);
            });
    });
    worker.Start();
    worker.WaitFor();
    EXPECT_TRUE(worker.Finished());
    EXPECT_EQ(seen.size(), 50u);
    EXPECT_EQ(ranOn, MainThreadId());
    EXPECT_TRUE(IsMainThread());
}

TEST_F(Threads, SynchronizePassesExceptionsBackToTheWorker)
{
    std::string caught;
    WorkThread worker([&](WorkThread&) {
        try {
            TThread::Synchronize([] { throw EListError("bad index"); });
        } catch (const EListError& e) {
            caught = e.what();
        }
    });
    worker.Start();
    worker.WaitFor();
    EXPECT_EQ(caught, "bad index");

    // On the main thread the call runs at once.
    bool ran = false;
    TThread::Synchronize([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(Threads, QueuedCallsRunInPostingOrderOnTheMainThread)
{
    std::vector<int> order;
    WorkThread worker([&](WorkThread& self) {
        for (int i = 0; i < 100; ++i)
            TThread::Queue([&order, i] { order.push_back(i); }, &self);
        // A synchronised call comes after the calls queued before it.
        TThread::Synchronize([&] { order.push_back(1000); });
        TThread::Queue([&order] { order.push_back(2000); });
    });
    worker.Start();
    worker.WaitFor();
    CheckSynchronize();
    ASSERT_EQ(order.size(), 102u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_EQ(order[100], 1000);
    EXPECT_EQ(order[101], 2000);
}

TEST_F(Threads, QueueDefersEvenOnTheMainThreadAndRoundsDoNotChase)
{
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        TThread::Queue(again);
    };
    TThread::Queue(again);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(CheckSynchronize());
    EXPECT_EQ(runs, 1); // the call queued by the call waits for the next round
    EXPECT_TRUE(CheckSynchronize());
    EXPECT_EQ(runs, 2);
    TThread::RemoveQueuedEvents(nullptr);
    EXPECT_FALSE(CheckSynchronize());
}

TEST_F(Threads, QueuedCallsOfADestroyedThreadAreDropped)
{
    bool ran = false;
    {
        WorkThread worker([&](WorkThread& self) { TThread::Queue([&] { ran = true; }, &self); });
        worker.Start();
        // Waiting on the main thread would run the call, so the test only watches the thread end.
        while (!worker.Finished())
            std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(CheckSynchronize());
    EXPECT_FALSE(ran);
}

TEST_F(Threads, AQueuedCallThatRaisesLeavesTheRestPending)
{
    std::vector<int> order;
    TThread::Queue([&] { order.push_back(1); });
    TThread::Queue([] { throw EConvertError("not a number"); });
    TThread::Queue([&] { order.push_back(3); });
    EXPECT_THROW(CheckSynchronize(), EConvertError);
    EXPECT_EQ(order, std::vector<int>({1}));
    EXPECT_TRUE(CheckSynchronize());
    EXPECT_EQ(order, std::vector<int>({1, 3}));
}

TEST_F(Threads, PostingWakesTheHostAndAWaitingCheck)
{
    std::atomic<int> wakes = 0;
    SetWakeMainThread([&] { ++wakes; });
    bool ran = false;
    WorkThread worker([&](WorkThread&) {
        std::this_thread::sleep_for(20ms);
        TThread::Queue([&] { ran = true; });
    });
    worker.Start();
    // Waits for the call rather than returning at once; the limit is far beyond what the post needs.
    EXPECT_TRUE(CheckSynchronize(60'000));
    EXPECT_TRUE(ran);
    // The host is woken after the call is posted, so the call may have run before the wake: it is certain
    // only once the worker has returned from posting.
    worker.WaitFor();
    EXPECT_GE(wakes, 1); // a call left by an earlier test may wake the host too
    SetWakeMainThread({});
}

TEST_F(Threads, RemovingTheWakeHookWaitsForAWakeUnderWay)
{
    // A host removes its hook as it dies; a worker that is waking it then must be done with it first.
    TEvent inside;
    std::atomic<bool> finished = false;
    SetWakeMainThread([&] {
        inside.SetEvent();
        std::this_thread::sleep_for(50ms);
        finished = true;
    });
    WorkThread worker([&](WorkThread&) { TThread::Queue([] {}); });
    worker.Start();
    inside.WaitFor();
    SetWakeMainThread({});
    EXPECT_TRUE(finished);
    worker.WaitFor();
    CheckSynchronize();
}

TEST_F(Threads, AWaitInsideAQueuedCallServesTheRestOfItsRound)
{
    // The worker's synchronised call is posted behind a queued call that waits for the worker, so both
    // are in the same round: the wait must run the synchronised call or neither side ever ends.
    TEvent posted;
    SetWakeMainThread([&] { posted.SetEvent(); });
    bool synchronized = false;
    WorkThread worker([&](WorkThread&) { TThread::Synchronize([&] { synchronized = true; }); });
    TThread::Queue([&] { worker.WaitFor(); });
    posted.ResetEvent();
    worker.Start();
    posted.WaitFor();
    SetWakeMainThread({});
    EXPECT_TRUE(CheckSynchronize());
    EXPECT_TRUE(synchronized);
    EXPECT_TRUE(worker.Finished());
}

TEST_F(Threads, ShutdownWithACallPendingReturns)
{
    std::atomic<int> calls = 0;
    auto worker = Make<WorkThread>([&](WorkThread& self) {
        while (!self.Terminated())
            TThread::Synchronize([&] { ++calls; });
    });
    worker->Start();
    while (calls == 0)
        CheckSynchronize(10);
    worker.reset(); // disposing terminates and waits while the worker is inside Synchronize
    EXPECT_GE(calls, 1);
}

TEST_F(Threads, LifecycleErrors)
{
    WorkThread idle([](WorkThread&) {});
    idle.WaitFor(); // never started: nothing to wait for

    std::string selfWait;
    WorkThread failing([&](WorkThread& self) {
        try {
            self.WaitFor();
        } catch (const Exception& e) {
            selfWait = e.what();
        }
        throw EReadError("disk gone");
    });
    failing.Start();
    EXPECT_THROW(failing.Start(), Exception);
    failing.WaitFor();
    EXPECT_FALSE(selfWait.empty());
    ASSERT_TRUE(failing.FatalException());
    EXPECT_THROW(std::rethrow_exception(failing.FatalException()), EReadError);
    failing.WaitFor(); // a second wait returns at once

    std::string fromWorker;
    WorkThread checking([&](WorkThread&) {
        try {
            CheckSynchronize();
        } catch (const Exception& e) {
            fromWorker = e.what();
        }
    });
    checking.Start();
    checking.WaitFor();
    EXPECT_FALSE(fromWorker.empty());
}

TEST(Event, TimeoutsAndResetModes)
{
    TEvent manual(true, false);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(manual.WaitFor(30), wrTimeout);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
    manual.SetEvent();
    EXPECT_EQ(manual.WaitFor(0), wrSignaled);
    EXPECT_EQ(manual.WaitFor(0), wrSignaled); // stays set
    manual.ResetEvent();
    EXPECT_EQ(manual.WaitFor(0), wrTimeout);

    TEvent automatic(false, true);
    EXPECT_EQ(automatic.WaitFor(0), wrSignaled);
    EXPECT_EQ(automatic.WaitFor(0), wrTimeout); // reset by the first wait
}

TEST(Event, ReleasesWaitersOnOtherThreads)
{
    TEvent go(true, false);
    TEvent done(false, false);
    std::atomic<int> released = 0;
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            go.WaitFor();
            ++released;
            done.SetEvent();
        });
    go.SetEvent();
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(released, 3);
    EXPECT_EQ(done.WaitFor(0), wrSignaled);
}

TEST(CriticalSection, GuardsSharedCountsAndNests)
{
    TCriticalSection lock;
    long counter = 0;
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&] {
            for (int j = 0; j < 10'000; ++j) {
                TScopedLock outer(lock);
                TScopedLock inner(lock); // the owner may take it again
                ++counter;
            }
        });
    for (auto& t : workers)
        t.join();
    EXPECT_EQ(counter, 40'000);
    EXPECT_TRUE(lock.TryEnter());
    lock.Leave();
}

TEST_F(Threads, TheTerminationCallRunsOnTheMainThreadAfterTheWork)
{
    std::vector<std::string> seen;
    auto thread = Make<WorkThread>([](WorkThread&) { throw Exception("work failed"); });
    thread->OnTerminate = [&](TObject* sender) {
        seen.push_back(IsMainThread() && sender == thread.get() && thread->FatalException() ? "main" : "wrong");
    };
    thread->Start();
    thread->WaitFor();
    while (CheckSynchronize()) { }
    EXPECT_EQ(seen, std::vector<std::string>{"main"}) << "also when the work raised";
}
