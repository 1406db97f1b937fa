#include "foundation/fmxQXMessages.h"

#include "framework/core/fwException.h"
#include "framework/core/fwScopeGuard.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

namespace folian {

// TQXMessageTimer

std::unique_ptr<TQXMessageTimer> TQXMessageTimer::CreateForMessage(std::unique_ptr<TQXMessagingObject> msgObj)
{
    auto timer = std::make_unique<TQXMessageTimer>();
    msgObj->UseTimer = false;
    timer->FMsgObj = std::move(msgObj);
    timer->FDue = std::chrono::steady_clock::now() + Interval;
    return timer;
}

// TQXMessagingSystem

// Waiting through `WaitFor` alone would run whatever other threads have queued for the main thread, at
// exit among statics that are gone. The thread never waits for the main thread, so it ends by itself once
// woken; only the join is left to `WaitFor`, which then runs nothing.
TQXMessagingSystem::~TQXMessagingSystem()
{
    Terminate();
    FEvent.SetEvent();
    // A thread that has not reached `Execute` yet gets there, sees the termination and returns.
    if (Started()) {
        FStopped.WaitFor(fw::TEvent::Infinite);
        while (!Finished())
            std::this_thread::yield();
    }
    WaitFor();
    // The rounds that the thread queued before it stopped would deliver nothing now.
    RemoveQueuedEvents(this);
}

void TQXMessagingSystem::PostMessage(
    const void* obj, std::uint32_t msg, std::int64_t wParam, std::int64_t lParam, bool useTimer)
{
    auto msgObj = std::make_unique<TQXMessagingObject>();
    msgObj->Obj = obj;
    msgObj->Msg = {msg, wParam, lParam, 0};
    msgObj->UseTimer = useTimer;
    Enqueue(std::move(msgObj));
}

void TQXMessagingSystem::PostMessage(
    const void* obj, std::uint32_t msg, std::int64_t wParam, fw::Owned<fw::TObject> payload, bool useTimer)
{
    auto msgObj = std::make_unique<TQXMessagingObject>();
    msgObj->Obj = obj;
    msgObj->Msg = {msg, wParam, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(payload.get())), 0};
    msgObj->UseTimer = useTimer;
    msgObj->Payload = std::move(payload);
    Enqueue(std::move(msgObj));
}

void TQXMessagingSystem::Enqueue(std::unique_ptr<TQXMessagingObject> msgObj)
{
    {
        fw::TScopedLock lock(FCritSect);
        FMessages.push_back(std::move(msgObj));
    }
    FEvent.SetEvent();
}

bool TQXMessagingSystem::Idle()
{
    fw::TScopedLock lock(FCritSect);
    return FMessages.empty() && FReady.empty() && FTimers.empty();
}

bool TQXMessagingSystem::RegisterMessageHandler(const void* obj, std::uint32_t msg, TQXMessageHandler handler)
{
    fw::TScopedLock lock(FCritSect);
    auto& table = FWindows[obj];
    if (!table.emplace(msg, std::move(handler)).second)
        throw fw::EListError("Duplicates not allowed: message " + std::to_string(msg) + " is registered already");
    return true;
}

void TQXMessagingSystem::UnRegister(const void* obj)
{
    // Whatever is freed here is freed after the lock is left: a payload's destructor may post.
    std::vector<std::unique_ptr<TQXMessagingObject>> dropped;
    std::vector<std::unique_ptr<TQXMessageTimer>> droppedTimers;
    {
        fw::TScopedLock lock(FCritSect);
        FWindows.erase(obj);
        auto forObj = [obj](const auto& m) { return m->Obj == obj; };
        for (auto& m : FMessages)
            if (forObj(m))
                dropped.push_back(std::move(m));
        std::erase(FMessages, nullptr);
        for (auto& m : FReady)
            if (forObj(m))
                dropped.push_back(std::move(m));
        std::erase(FReady, nullptr);
        for (auto& t : FTimers)
            if (t->Message().Obj == obj)
                droppedTimers.push_back(std::move(t));
        std::erase(FTimers, nullptr);
    }
}

void TQXMessagingSystem::HandleMessage(const void* obj, const TQXMessage& msg)
{
    TQXMessageHandler handler;
    {
        fw::TScopedLock lock(FCritSect);
        auto table = FWindows.find(obj);
        if (table == FWindows.end())
            return;
        auto entry = table->second.find(msg.Msg);
        if (entry == table->second.end())
            return;
        handler = entry->second;
    }
    if (handler) {
        // A handler is a handler like any other: what it closes lives until it has returned.
        fw::HandlerScope scope;
        TQXMessage copy = msg;
        handler(copy);
    }
}

std::unique_ptr<TQXMessagingObject> TQXMessagingSystem::TakeReady(std::uint64_t round)
{
    fw::TScopedLock lock(FCritSect);
    if (FReady.empty() || FReady.front()->Round > round)
        return nullptr;
    auto msgObj = std::move(FReady.front());
    FReady.pop_front();
    return msgObj;
}

void TQXMessagingSystem::DeliverRound(std::uint64_t round)
{
    // A handler that raises does not cost the rest of the round its delivery; the first exception leaves
    // the round at its end, on to the host's event loop.
    std::exception_ptr failure;
    while (!Terminated()) {
        auto msgObj = TakeReady(round);
        if (!msgObj)
            break;
        if (msgObj->UseTimer) {
            auto timer = TQXMessageTimer::CreateForMessage(std::move(msgObj));
            {
                fw::TScopedLock lock(FCritSect);
                FTimers.push_back(std::move(timer));
            }
            FEvent.SetEvent();
            continue;
        }
        try {
            HandleMessage(msgObj->Obj, msgObj->Msg);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TQXMessagingSystem::Execute()
{
    using Clock = std::chrono::steady_clock;
    fw::ScopeGuard stopped([this] { FStopped.SetEvent(); });
    for (;;) {
        std::uint32_t timeout = fw::TEvent::Infinite;
        {
            fw::TScopedLock lock(FCritSect);
            if (!FTimers.empty()) {
                auto due = std::min_element(
                    FTimers.begin(), FTimers.end(), [](const auto& a, const auto& b) { return a->Due() < b->Due(); })
                               ->get()
                               ->Due();
                auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count();
                timeout = static_cast<std::uint32_t>(std::max<std::int64_t>(wait, 0));
            }
        }
        FEvent.WaitFor(timeout);
        if (Terminated())
            return;

        std::uint64_t round = 0;
        {
            fw::TScopedLock lock(FCritSect);
            bool any = false;
            auto now = Clock::now();
            // Timers that are due go first: they belong to an earlier round than the messages posted since.
            std::stable_sort(
                FTimers.begin(), FTimers.end(), [](const auto& a, const auto& b) { return a->Due() < b->Due(); });
            auto firstLater
                = std::find_if(FTimers.begin(), FTimers.end(), [now](const auto& t) { return t->Due() > now; });
            for (auto it = FTimers.begin(); it != firstLater; ++it) {
                auto msgObj = (*it)->Release();
                msgObj->Round = FRound + 1;
                FReady.push_back(std::move(msgObj));
                any = true;
            }
            FTimers.erase(FTimers.begin(), firstLater);
            for (auto& msgObj : FMessages) {
                msgObj->Round = FRound + 1;
                FReady.push_back(std::move(msgObj));
                any = true;
            }
            FMessages.clear();
            if (any)
                round = ++FRound;
        }
        if (round != 0)
            Queue([this, round] { DeliverRound(round); }, this);
    }
}

// The process's queue

namespace {

std::mutex ProcessQueueLock;
std::unique_ptr<TQXMessagingSystem> ProcessQueue;
bool ProcessQueueFinalized = false;

} // namespace

void QXFinalizeMessagingSystem()
{
    std::unique_ptr<TQXMessagingSystem> queue;
    {
        std::lock_guard lock(ProcessQueueLock);
        ProcessQueueFinalized = true;
        queue = std::move(ProcessQueue);
    }
    queue.reset();
}

namespace {

/// Runs `post` on the process's queue, made on first use, while holding it against shutdown.
template <class F> void WithProcessQueue(F post)
{
    std::lock_guard lock(ProcessQueueLock);
    if (!ProcessQueue && !ProcessQueueFinalized) {
        // The main thread's call queue, which the thread posts its rounds to, is made before the exit
        // handler is registered, so that it is still there when the handler ends the thread.
        fw::TThread::RemoveQueuedEvents(nullptr);
        ProcessQueue = std::make_unique<TQXMessagingSystem>();
        ProcessQueue->Start();
        std::atexit(QXFinalizeMessagingSystem);
    }
    if (ProcessQueue)
        post(*ProcessQueue);
}

} // namespace

TQXMessagingSystem* QXMessagingSystem()
{
    TQXMessagingSystem* result = nullptr;
    WithProcessQueue([&](TQXMessagingSystem& queue) { result = &queue; });
    return result;
}

void QXPostMessage(const void* control, std::uint32_t msg, std::int64_t wParam, std::int64_t lParam, bool useTimer)
{
    WithProcessQueue([&](TQXMessagingSystem& queue) { queue.PostMessage(control, msg, wParam, lParam, useTimer); });
}

void QXPostMessage(
    const void* control, std::uint32_t msg, std::int64_t wParam, fw::Owned<fw::TObject> payload, bool useTimer)
{
    WithProcessQueue(
        [&](TQXMessagingSystem& queue) { queue.PostMessage(control, msg, wParam, std::move(payload), useTimer); });
}

} // namespace folian
