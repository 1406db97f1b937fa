#include "foundation/fmxQXMessages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace folian;
using Clock = std::chrono::steady_clock;

namespace {

/// Runs the main thread's queued calls until `done` holds or five seconds have passed.
template <class F> bool PumpUntil(F done)
{
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        fw::CheckSynchronize(10);
    }
    return true;
}

/// Runs the main thread's queued calls for a while, for checks that something does not happen.
void PumpFor(std::chrono::milliseconds span)
{
    auto end = Clock::now() + span;
    while (Clock::now() < end)
        fw::CheckSynchronize(5);
}

struct Payload : fw::TObject {
    FW_CLASS(Payload, fw::TObject)
public:
    explicit Payload(std::atomic<int>& freed) : Freed(freed) { }
    ~Payload() override { ++Freed; }
    std::atomic<int>& Freed;
};

struct Delivery {
    std::uint32_t Msg;
    std::int64_t WParam;
    bool OnMainThread;
    Clock::time_point At;
};

/// A receiver that records what it is handed.
struct Receiver {
    std::vector<Delivery> Got;

    void Register(TQXMessagingSystem& queue, std::initializer_list<std::uint32_t> ids)
    {
        for (auto id : ids)
            queue.RegisterMessageHandler(this, id, [this](TQXMessage& m) {
                Got.push_back({m.Msg, m.WParam, fw::IsMainThread(), Clock::now()});
            });
    }
};

} // namespace

TEST(QXMessages, WorkerMessagesArriveInOrderOnTheMainThread)
{
    TQXMessagingSystem queue;
    queue.Start();
    Receiver receiver;
    receiver.Register(queue, {1039, 1045, 1124});

    std::thread worker([&] {
        queue.PostMessage(&receiver, 1039, 1, 0, false);
        queue.PostMessage(&receiver, 1124, 2, 0, true);
        queue.PostMessage(&receiver, 1045, 3, 0, false);
        queue.PostMessage(&receiver, 1039, 4, 0, false);
        queue.PostMessage(&receiver, 1040, 5, 0, false); // not registered: dropped
    });
    worker.join();
    ASSERT_TRUE(PumpUntil([&] { return receiver.Got.size() >= 4; }));
    PumpFor(std::chrono::milliseconds(30));

    ASSERT_EQ(receiver.Got.size(), 4u);
    std::vector<std::int64_t> order;
    for (const auto& d : receiver.Got) {
        order.push_back(d.WParam);
        EXPECT_TRUE(d.OnMainThread);
    }
    EXPECT_EQ(order, (std::vector<std::int64_t>{1, 3, 4, 2}));
    EXPECT_GE(receiver.Got[3].At - receiver.Got[0].At, TQXMessageTimer::Interval);

    // Nothing reaches a receiver that has unregistered, and the payload of a dropped message is freed.
    queue.UnRegister(&receiver);
    std::atomic<int> freed = 0;
    std::thread late([&] { queue.PostMessage(&receiver, 1039, 6, fw::Make<Payload>(freed), false); });
    late.join();
    ASSERT_TRUE(PumpUntil([&] { return freed == 1; }));
    EXPECT_EQ(receiver.Got.size(), 4u);
}

TEST(QXMessages, UnregisteringDropsQueuedAndTimedMessages)
{
    TQXMessagingSystem queue;
    queue.Start();
    std::atomic<int> freed = 0;
    Receiver first;
    first.Register(queue, {1039});
    queue.PostMessage(&first, 1039, 1, fw::Make<Payload>(freed), false);
    queue.PostMessage(&first, 1039, 2, fw::Make<Payload>(freed), true);
    // Deliver nothing yet; the thread may have handed the messages on, or not.
    queue.UnRegister(&first);
    EXPECT_EQ(freed, 2);

    // A receiver that registers at the same address later gets nothing meant for the first.
    first.Register(queue, {1039});
    PumpFor(std::chrono::milliseconds(40));
    EXPECT_TRUE(first.Got.empty());

    // The timed message of a round is dropped too when its receiver goes while it waits.
    queue.PostMessage(&first, 1039, 3, fw::Make<Payload>(freed), true);
    queue.PostMessage(&first, 1039, 4, 0, false);
    ASSERT_TRUE(PumpUntil([&] { return !first.Got.empty(); }));
    queue.UnRegister(&first);
    EXPECT_EQ(freed, 3);
    PumpFor(std::chrono::milliseconds(30));
    ASSERT_EQ(first.Got.size(), 1u);
    EXPECT_EQ(first.Got[0].WParam, 4);
}

TEST(QXMessages, HandlersMayPostAndRaise)
{
    TQXMessagingSystem queue;
    queue.Start();
    Receiver receiver;
    receiver.Register(queue, {1045});
    queue.RegisterMessageHandler(&receiver, 1040, [&](TQXMessage& m) {
        queue.PostMessage(&receiver, 1045, m.WParam + 1, 0, false);
        throw fw::Exception("handler failed");
    });
    EXPECT_THROW(queue.RegisterMessageHandler(&receiver, 1040, {}), fw::EListError);

    queue.PostMessage(&receiver, 1040, 10, 0, false);
    queue.PostMessage(&receiver, 1045, 20, 0, false);
    int failures = 0;
    ASSERT_TRUE(PumpUntil([&] {
        try {
            fw::CheckSynchronize(10);
        } catch (const fw::Exception&) {
            ++failures;
        }
        return receiver.Got.size() >= 2;
    }));
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(receiver.Got[0].WParam, 20);
    EXPECT_EQ(receiver.Got[1].WParam, 11);
    queue.UnRegister(&receiver);
}

TEST(QXMessages, ShutdownWithMessagesPendingReturns)
{
    std::atomic<int> freed = 0;
    Receiver receiver;
    {
        TQXMessagingSystem queue;
        queue.Start();
        receiver.Register(queue, {1039});
        std::thread worker([&] {
            for (int i = 0; i < 200; ++i)
                queue.PostMessage(&receiver, 1039, i, fw::Make<Payload>(freed), i % 3 == 0);
        });
        worker.join();
    }
    EXPECT_EQ(freed, 200);
    EXPECT_TRUE(receiver.Got.empty());
    PumpFor(std::chrono::milliseconds(20));
    EXPECT_TRUE(receiver.Got.empty());
}

// At exit the queue ends among statics that are already gone: ending it must not run the calls that others
// have queued for the main thread.
TEST(QXMessages, EndingTheQueueRunsNothingElse)
{
    bool ran = false;
    {
        TQXMessagingSystem queue;
        queue.Start();
        Receiver receiver;
        receiver.Register(queue, {1039});
        queue.PostMessage(&receiver, 1039, 1, 0, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the thread hands the round on
        fw::TThread::Queue([&] { ran = true; });
    }
    EXPECT_FALSE(ran);
    PumpUntil([&] { return ran; });
    EXPECT_TRUE(ran);
}

// Also when it ends before its thread has begun to run, however it was started.
TEST(QXMessages, EndingAQueueThatHasJustStartedRunsNothingElse)
{
    for (const bool asThread : {false, true})
        for (int i = 0; i < 20; ++i) {
            bool ran = false;
            fw::TThread::Queue([&] { ran = true; });
            {
                TQXMessagingSystem queue;
                if (asThread)
                    static_cast<fw::TThread&>(queue).Start();
                else
                    queue.Start();
            }
            EXPECT_FALSE(ran) << "round " << i << (asThread ? ", started as a thread" : "");
            ASSERT_TRUE(PumpUntil([&] { return ran; }));
        }
}

TEST(QXMessages, ProcessQueueEndsAtShutdown)
{
    Receiver receiver;
    auto* queue = QXMessagingSystem();
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(QXMessagingSystem(), queue);
    receiver.Register(*queue, {1045});
    QXPostMessage(&receiver, 1045, 7, 0, false);
    ASSERT_TRUE(PumpUntil([&] { return !receiver.Got.empty(); }));
    queue->UnRegister(&receiver);

    QXFinalizeMessagingSystem();
    EXPECT_EQ(QXMessagingSystem(), nullptr);
    std::atomic<int> freed = 0;
    QXPostMessage(&receiver, 1045, 8, fw::Make<Payload>(freed), false);
    EXPECT_EQ(freed, 1);
}
