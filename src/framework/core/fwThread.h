#pragma once

// Threads, and calls that a worker hands to the main thread. Documents and controls live on the main thread;
// a worker that must touch them runs that code through `TThread::Synchronize` (and waits) or `TThread::Queue`
// (and goes on). The main thread runs those calls in `CheckSynchronize`, which the host's event loop calls;
// a host installs a wake-up hook with `SetWakeMainThread` so that a posted call wakes its loop.

#include "framework/core/fwEvent.h"
#include "framework/core/fwObject.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace fw {

/// The thread that loaded the framework, which is the thread of the application's event loop.
std::thread::id MainThreadId();
/// True on the main thread.
bool IsMainThread();

/// Runs the calls that workers have posted for the main thread, in posting order, and returns true when
/// it ran any. When none are pending it waits up to `timeoutMs` milliseconds for one. Calls posted while
/// it runs wait for the next round. A queued call that raises ends the round; the calls after it stay
/// pending and the exception leaves this function. Main thread only (else fw::Exception).
bool CheckSynchronize(std::uint32_t timeoutMs = 0);

/// Called, on the posting thread, each time a call is posted for the main thread; a host wakes its event
/// loop there. An empty function removes the hook.
void SetWakeMainThread(std::function<void()> hook);

/// A mutual-exclusion lock that the owning thread may take again (each Enter needs its Leave). It meets the
/// standard's Lockable requirements, so `std::lock_guard` and `TScopedLock` hold it.
class TCriticalSection {
public:
    void Enter() { FMutex.lock(); }
    void Leave() { FMutex.unlock(); }
    /// Takes the lock when it is free and says whether it did.
    bool TryEnter() { return FMutex.try_lock(); }

    void lock() { Enter(); }
    void unlock() { Leave(); }
    bool try_lock() { return TryEnter(); }

private:
    std::recursive_mutex FMutex;
};

/// Holds a critical section for the lifetime of the object.
using TScopedLock = std::lock_guard<TCriticalSection>;

/// What a wait ended with.
enum TWaitResult : std::uint8_t { wrSignaled, wrTimeout };

/// An event that threads wait for. A manual-reset event stays signalled until `ResetEvent` and releases
/// every waiter; an auto-reset event releases one waiter and resets itself.
class TEvent {
public:
    static constexpr std::uint32_t Infinite = 0xFFFFFFFF;

    explicit TEvent(bool manualReset = true, bool initialState = false)
        : FManualReset(manualReset), FSignaled(initialState)
    {
    }

    void SetEvent();
    void ResetEvent();
    /// Waits until the event is signalled or `timeoutMs` milliseconds have passed.
    TWaitResult WaitFor(std::uint32_t timeoutMs = Infinite);

private:
    std::mutex FMutex;
    std::condition_variable FChanged;
    bool FManualReset;
    bool FSignaled;
};

/// How much of the processor a thread gets against the others of the process. On Linux a priority is the
/// thread's nice value; raising it above where it started needs the right to, and without it the thread
/// keeps its value. Platforms without priorities ignore them.
enum TThreadPriority : std::uint8_t { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

/// A thread of the operating system running `Execute`. It is made suspended and runs from `Start` on.
/// Stopping is cooperative: `Terminate` sets a flag that `Execute` looks at. Held by `fw::Owned`, a running
/// thread is terminated and waited for by `Dispose`, before any part of it is destroyed; an owner that
/// holds a thread otherwise terminates and waits for it itself (the destructor does both as a last resort,
/// but by then the derived part, which `Execute` may still use, is gone). Calls queued by the thread that
/// have not run when it is destroyed are dropped.
class TThread : public TObject {
    FW_CLASS(TThread, TObject)

public:
    TThread() = default;
    ~TThread() override;

    /// Starts the thread; raises fw::Exception when it was started before.
    void Start();
    /// True once `Start` has run: `Execute` runs, will run or has returned.
    bool Started() const { return FStarted; }
    /// Asks `Execute` to stop.
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }
    /// True once `Execute` has returned.
    bool Finished() const { return FFinished; }
    /// Waits until `Execute` has returned (at once for a thread never started). On the main thread it goes
    /// on running the calls that workers post, so a thread that synchronises while the main thread waits
    /// for it still ends. A thread cannot wait for itself (fw::Exception).
    void WaitFor();
    /// The exception that left `Execute`, if any; the thread ended with it.
    std::exception_ptr FatalException() const { return FFatalException; }
    /// `tpNormal` until set. A priority set before `Start` is taken when the thread starts.
    TThreadPriority Priority() const { return FPriority; }
    void SetPriority(TThreadPriority value);
    /// Queued to the main thread when `Execute` has returned (also by an exception), with the thread as
    /// sender; dropped when the thread is destroyed before it runs. Set before `Start`.
    TNotifyEvent OnTerminate;

    /// Runs `call` on the main thread and waits for it; on the main thread it runs at once. An exception of
    /// the call is raised again in the caller.
    static void Synchronize(const std::function<void()>& call);
    /// Posts `call` to the main thread and returns at once, also on the main thread. A call queued for an
    /// owner is dropped if the owner is destroyed before it runs.
    static void Queue(std::function<void()> call, const TThread* owner = nullptr);
    /// Drops the queued calls of `owner` that have not run.
    static void RemoveQueuedEvents(const TThread* owner);

protected:
    /// The work of the thread; it returns when done or when `Terminated()` turns true.
    virtual void Execute() = 0;
    /// Terminates the thread and waits for it while the derived part still exists.
    void Dispose() override;

private:
    void Run();
    /// Terminates and waits without raising; a thread stopping itself is detached instead.
    void Stop() noexcept;

    std::thread FThread;
    std::mutex FJoinLock;
    std::atomic<bool> FTerminated = false;
    std::atomic<bool> FFinished = false;
    std::atomic<bool> FStarted = false;
    bool FDetached = false;
    std::exception_ptr FFatalException;
    std::mutex FPriorityLock;
    std::atomic<TThreadPriority> FPriority = tpNormal;
    int FNativeId = 0; ///< the system's id of the running thread; 0 before it runs and after
};

class TTaskGroup;

/// The processors that the calling thread may run on (its affinity), at least 1.
unsigned UsableProcessors();

/// A few threads made once and kept, for work split into tasks that touch nothing but what they are
/// given. A task runs on one of the pool's threads, never on the main thread's objects: documents,
/// controls, fonts and layouts stay where they belong.
class TWorkerPool {
public:
    /// Never more threads than this in the shared pool: past a few, handing work over costs more than
    /// the work that is left for each.
    static constexpr unsigned MaxSharedThreads = 4;

    /// The process's pool, made on first use: one thread for each processor that the process may run on
    /// (`UsableProcessors`) but the main thread's, at most `MaxSharedThreads`; none on one processor.
    static TWorkerPool& Shared();

    explicit TWorkerPool(unsigned threads);
    /// Waits for the tasks that are running and drops those that have not started; a group waiting for
    /// them would wait for ever, so no group may outlive its pool.
    ~TWorkerPool();
    TWorkerPool(const TWorkerPool&) = delete;
    TWorkerPool& operator=(const TWorkerPool&) = delete;

    unsigned ThreadCount() const { return unsigned(FThreads.size()); }

private:
    friend class TTaskGroup;
    struct TTask {
        std::function<void()> Work;
        TTaskGroup* Group = nullptr;
    };
    void Post(TTask task);
    /// Takes the first task of the group that no thread has started; false when there is none.
    bool TakeQueued(const TTaskGroup* group, TTask& task);
    /// Runs the task on the calling thread and tells its group that it has ended.
    static void RunTask(TTask& task);
    void Serve();

    std::mutex FLock;
    std::condition_variable FPosted;
    std::deque<TTask> FTasks; ///< In posting order.
    bool FStopping = false;
    std::vector<std::thread> FThreads;
};

/// Tasks handed to a pool and waited for together. `Wait` returns once every task run so far has
/// returned, and everything the tasks wrote happens before it returns: a result that a task hands back
/// through memory of its own is then the waiter's. On a pool without threads `Run` runs the task at once.
/// A task may run on the waiting thread: `Wait` runs the group's tasks that no worker has started yet
/// itself, so that a busy machine, whose workers get a processor late, costs the waiter no more than
/// doing the work alone.
class TTaskGroup {
public:
    explicit TTaskGroup(TWorkerPool& pool = TWorkerPool::Shared()) : FPool(pool) { }
    /// Waits for the tasks; an exception of one of them is dropped here.
    ~TTaskGroup();
    TTaskGroup(const TTaskGroup&) = delete;
    TTaskGroup& operator=(const TTaskGroup&) = delete;

    void Run(std::function<void()> task);
    /// Waits for the tasks run so far; raises again the first exception that one of them raised.
    void Wait();

private:
    friend class TWorkerPool;
    void Done(const std::exception_ptr& error);

    TWorkerPool& FPool;
    std::mutex FLock;
    std::condition_variable FFinished;
    std::size_t FPending = 0;
    std::exception_ptr FError;
};

} // namespace fw
