#include "framework/core/fwThread.h"

#include "framework/core/fwException.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <mutex>

namespace fw {

namespace {

const std::thread::id MainThread = std::this_thread::get_id();

/// A worker waiting in Synchronize. It lives on the worker's stack and is signalled under the queue's
/// lock, so the worker cannot return before the main thread has let go of it.
struct SyncWait {
    std::condition_variable Done;
    bool Finished = false;
    std::exception_ptr Error;
};

struct PendingCall {
    std::function<void()> Call;
    const TThread* Owner = nullptr;
    SyncWait* Waiter = nullptr; ///< set for Synchronize, whose calls are never dropped
};

/// The calls posted for the main thread. `Posted` holds what arrived since the last round began;
/// `Running` what the current round (and any round nested in it by a call that waits) still has to do.
/// Both are walked under the lock, one call at a time, so that dropping an owner's calls reaches
/// the round in progress too.
struct CallQueue {
    std::mutex Lock;
    std::condition_variable Changed; ///< a call was posted or a thread finished
    std::deque<PendingCall> Posted;
    std::deque<PendingCall> Running;
    /// Held while the wake-up hook runs and while it is replaced, so that a host which removes its hook
    /// is never called once the removal has returned. Recursive: a hook may post again.
    std::recursive_mutex WakeLock;
    std::function<void()> Wake;
};

CallQueue& Calls()
{
    // Never destroyed: threads and queues that outlive main (a library's own, ended by its static
    // destructors) still wait for and drop their calls here.
    static CallQueue& queue = *new CallQueue;
    return queue;
}

void Post(PendingCall call)
{
    auto& queue = Calls();
    {
        std::lock_guard lock(queue.Lock);
        queue.Posted.push_back(std::move(call));
    }
    queue.Changed.notify_all();
    std::lock_guard wakeLock(queue.WakeLock);
    if (queue.Wake)
        queue.Wake();
}

void DropCalls(std::deque<PendingCall>& calls, const TThread* owner)
{
    std::erase_if(calls, [owner](const PendingCall& c) { return c.Waiter == nullptr && c.Owner == owner; });
}

} // namespace

std::thread::id MainThreadId()
{
    return MainThread;
}

bool IsMainThread()
{
    return std::this_thread::get_id() == MainThread;
}

bool CheckSynchronize(std::uint32_t timeoutMs)
{
    if (!IsMainThread())
        throw Exception("CheckSynchronize was called from a thread that is not the main thread");
    auto& queue = Calls();
    std::unique_lock lock(queue.Lock);
    if (queue.Posted.empty() && queue.Running.empty() && timeoutMs > 0)
        queue.Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !queue.Posted.empty(); });
    for (auto& call : queue.Posted)
        queue.Running.push_back(std::move(call));
    queue.Posted.clear();
    bool ran = false;
    while (!queue.Running.empty()) {
        auto call = std::move(queue.Running.front());
        queue.Running.pop_front();
        ran = true;
        lock.unlock();
        std::exception_ptr error;
        try {
            call.Call();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (call.Waiter != nullptr) {
            call.Waiter->Error = error;
            call.Waiter->Finished = true;
            call.Waiter->Done.notify_one();
        } else if (error) {
            std::rethrow_exception(error);
        }
    }
    return ran;
}

void SetWakeMainThread(std::function<void()> hook)
{
    auto& queue = Calls();
    std::lock_guard wakeLock(queue.WakeLock);
    queue.Wake = std::move(hook);
}

// TEvent

void TEvent::SetEvent()
{
    {
        std::lock_guard lock(FMutex);
        FSignaled = true;
    }
    if (FManualReset)
        FChanged.notify_all();
    else
        FChanged.notify_one();
}

void TEvent::ResetEvent()
{
    std::lock_guard lock(FMutex);
    FSignaled = false;
}

TWaitResult TEvent::WaitFor(std::uint32_t timeoutMs)
{
    std::unique_lock lock(FMutex);
    if (timeoutMs == Infinite)
        FChanged.wait(lock, [this] { return FSignaled; });
    else if (!FChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return FSignaled; }))
        return wrTimeout;
    if (!FManualReset)
        FSignaled = false;
    return wrSignaled;
}

// TThread

void TThread::Dispose()
{
    Stop();
    Inherited::Dispose();
}

TThread::~TThread()
{
    Stop();
    RemoveQueuedEvents(this);
}

void TThread::Stop() noexcept
{
    Terminate();
    if (FDetached)
        return;
    if (FThread.get_id() == std::this_thread::get_id()) {
        // A thread that destroys itself cannot wait for its own end.
        FThread.detach();
        FDetached = true;
    } else {
        for (;;) {
            try {
                WaitFor();
                break;
            } catch (...) {
                // A queued call that raised while we waited; a destructor cannot pass it on.
            }
        }
    }
}

void TThread::Start()
{
    std::lock_guard lock(FJoinLock);
    if (FStarted)
        throw Exception("The thread has been started already");
    FStarted = true;
    FThread = std::thread([this] { Run(); });
}

namespace {

int NiceValue(TThreadPriority priority)
{
    static constexpr int values[] = {19, 10, 5, 0, -5, -10, -15};
    return values[priority];
}

void ApplyPriority(int nativeId, TThreadPriority priority)
{
    // A refusal (no right to raise it) leaves the thread as it is.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(nativeId), NiceValue(priority));
}

} // namespace

void TThread::SetPriority(TThreadPriority value)
{
    std::lock_guard lock(FPriorityLock);
    FPriority = value;
    if (FNativeId != 0)
        ApplyPriority(FNativeId, value);
}

void TThread::Run()
{
    {
        std::lock_guard lock(FPriorityLock);
        FNativeId = static_cast<int>(gettid());
        if (FPriority != tpNormal)
            ApplyPriority(FNativeId, FPriority);
    }
    try {
        Execute();
    } catch (...) {
        FFatalException = std::current_exception();
    }
    {
        std::lock_guard lock(FPriorityLock);
        FNativeId = 0;
    }
    // Posted before the thread counts as finished: once it does, its owner may destroy it.
    if (OnTerminate)
        Queue([this, handler = OnTerminate] { handler(this); }, this);
    auto& queue = Calls();
    {
        std::lock_guard lock(queue.Lock);
        FFinished = true;
    }
    queue.Changed.notify_all();
}

void TThread::WaitFor()
{
    {
        std::lock_guard joinLock(FJoinLock);
        if (!FStarted)
            return;
        if (FThread.get_id() == std::this_thread::get_id())
            throw Exception("A thread cannot wait for itself");
    }
    auto& queue = Calls();
    bool serve = IsMainThread();
    for (;;) {
        {
            std::unique_lock lock(queue.Lock);
            // A wait inside a queued call also owes the calls left in its round: one of them may be
            // the very call that this thread is blocked on.
            queue.Changed.wait(
                lock, [&] { return FFinished || (serve && !(queue.Posted.empty() && queue.Running.empty())); });
            if (FFinished)
                break;
        }
        CheckSynchronize();
    }
    std::lock_guard joinLock(FJoinLock);
    if (FThread.joinable())
        FThread.join();
}

void TThread::Synchronize(const std::function<void()>& call)
{
    if (IsMainThread()) {
        call();
        return;
    }
    SyncWait wait;
    Post({call, nullptr, &wait});
    auto& queue = Calls();
    std::unique_lock lock(queue.Lock);
    wait.Done.wait(lock, [&] { return wait.Finished; });
    if (wait.Error)
        std::rethrow_exception(wait.Error);
}

void TThread::Queue(std::function<void()> call, const TThread* owner)
{
    Post({std::move(call), owner, nullptr});
}

void TThread::RemoveQueuedEvents(const TThread* owner)
{
    auto& queue = Calls();
    std::lock_guard lock(queue.Lock);
    DropCalls(queue.Posted, owner);
    DropCalls(queue.Running, owner);
}

// TWorkerPool

unsigned UsableProcessors()
{
    // A process held to some processors (taskset, a container's cpuset) gets no more workers than it can run
    // beside the main thread: on one processor they would only take turns with it.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return unsigned(std::max(1, CPU_COUNT(&set)));
    return std::max(std::thread::hardware_concurrency(), 1u);
}

TWorkerPool& TWorkerPool::Shared()
{
    static TWorkerPool pool(std::min(UsableProcessors() - 1, MaxSharedThreads));
    return pool;
}

TWorkerPool::TWorkerPool(unsigned threads)
{
    FThreads.reserve(threads);
    for (unsigned i = 0; i < threads; ++i)
        FThreads.emplace_back([this] { Serve(); });
}

TWorkerPool::~TWorkerPool()
{
    {
        std::lock_guard lock(FLock);
        FStopping = true;
    }
    FPosted.notify_all();
    for (std::thread& thread : FThreads)
        thread.join();
}

void TWorkerPool::Post(TTask task)
{
    {
        std::lock_guard lock(FLock);
        FTasks.push_back(std::move(task));
    }
    FPosted.notify_one();
}

bool TWorkerPool::TakeQueued(const TTaskGroup* group, TTask& task)
{
    std::lock_guard lock(FLock);
    const auto it = std::find_if(FTasks.begin(), FTasks.end(), [group](const TTask& t) { return t.Group == group; });
    if (it == FTasks.end())
        return false;
    task = std::move(*it);
    FTasks.erase(it);
    return true;
}

void TWorkerPool::RunTask(TTask& task)
{
    std::exception_ptr error;
    try {
        task.Work();
    } catch (...) {
        error = std::current_exception();
    }
    // The task's captures go before the group hears of its end: they may hold what the group's owner frees.
    task.Work = nullptr;
    task.Group->Done(error);
}

void TWorkerPool::Serve()
{
    for (;;) {
        TTask task;
        {
            std::unique_lock lock(FLock);
            FPosted.wait(lock, [this] { return FStopping || !FTasks.empty(); });
            if (FStopping)
                return;
            task = std::move(FTasks.front());
            FTasks.pop_front();
        }
        RunTask(task);
    }
}

// TTaskGroup

TTaskGroup::~TTaskGroup()
{
    try {
        Wait();
    } catch (...) {
        // A task's exception that nobody waited for; a destructor cannot pass it on.
    }
}

void TTaskGroup::Run(std::function<void()> task)
{
    if (FPool.ThreadCount() == 0) {
        task();
        return;
    }
    {
        std::lock_guard lock(FLock);
        ++FPending;
    }
    FPool.Post({std::move(task), this});
}

void TTaskGroup::Wait()
{
    for (TWorkerPool::TTask task; FPool.TakeQueued(this, task);)
        TWorkerPool::RunTask(task);
    std::unique_lock lock(FLock);
    FFinished.wait(lock, [this] { return FPending == 0; });
    if (FError)
        std::rethrow_exception(std::exchange(FError, nullptr));
}

void TTaskGroup::Done(const std::exception_ptr& error)
{
    std::lock_guard lock(FLock);
    if (error && !FError)
        FError = error;
    // Notified under the lock: once the count is 0 the waiter may return and free the group.
    if (--FPending == 0)
        FFinished.notify_all();
}

} // namespace fw
