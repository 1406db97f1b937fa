#pragma once

// The deferred message queue. A control that must run something after the current operation has unwound
// (a hyperlink jump, a triple click, select-all, the requests between a table cell's in-place editor and
// its editor) posts a message to itself or to another receiver. One thread per process collects posted
// messages and hands them to the main thread in rounds, in posting order; there each message goes to the
// handler that its receiver registered for its identifier. A message may ask to wait 10 ms more.
//
// Messages are posted from any thread; registration, unregistration and delivery run on the main thread,
// in `fw::CheckSynchronize`. A message owns its payload, which is freed after delivery or when the
// message is dropped: for a receiver that has no handler for it, or one that unregistered meanwhile.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEvent.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwThread.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace folian {

/// Handles one message; LParam holds the address of the payload, valid during the call.
using TQXMessageHandler = fw::Event<void(TQXMessage& Msg)>;

/// One posted message.
class TQXMessagingObject {
public:
    const void* Obj = nullptr; ///< The receiver; not owned.
    TQXMessage Msg;
    bool UseTimer = false;
    fw::Owned<fw::TObject> Payload; ///< The event object of the message, if any; LParam points at it.
    std::uint64_t Round = 0; ///< The delivery round that takes the message.
};

/// A message that waits 10 ms after its round before it is delivered.
class TQXMessageTimer {
public:
    static constexpr std::chrono::milliseconds Interval{10};

    /// Takes the message and starts waiting from now.
    static std::unique_ptr<TQXMessageTimer> CreateForMessage(std::unique_ptr<TQXMessagingObject> msgObj);

    std::chrono::steady_clock::time_point Due() const { return FDue; }
    const TQXMessagingObject& Message() const { return *FMsgObj; }
    /// Hands the message over for delivery and lets the timer go.
    std::unique_ptr<TQXMessagingObject> Release() { return std::move(FMsgObj); }

private:
    std::unique_ptr<TQXMessagingObject> FMsgObj;
    std::chrono::steady_clock::time_point FDue;
};

/// The queue and its thread.
class TQXMessagingSystem : public fw::TThread {
public:
    /// Creates the queue; its thread starts with `Start`, from when on the destructor waits for it.
    TQXMessagingSystem() = default;
    /// Ends the thread and waits for it without running anything meanwhile, also when the thread has not yet
    /// begun to run: rounds handed to the main thread and messages still pending are freed, not delivered.
    /// Main thread.
    ~TQXMessagingSystem() override;

    /// Queues a message for `obj`. Any thread.
    void PostMessage(const void* obj, std::uint32_t msg, std::int64_t wParam, std::int64_t lParam, bool useTimer);
    /// Queues a message that carries `payload`: LParam is the payload's address when it is delivered, and
    /// the queue frees the payload afterwards. Any thread.
    void PostMessage(
        const void* obj, std::uint32_t msg, std::int64_t wParam, fw::Owned<fw::TObject> payload, bool useTimer);

    /// Registers `handler` for the identifier `msg` of `obj`; fw::EListError when `obj` has one for it.
    /// Returns true.
    bool RegisterMessageHandler(const void* obj, std::uint32_t msg, TQXMessageHandler handler);
    /// Removes every handler of `obj` and drops its messages, queued or waiting for their timer, with their
    /// payloads. Receivers call it before they die; nothing happens for an unknown object.
    void UnRegister(const void* obj);
    /// Delivers a copy of `msg` to the handler that `obj` registered for it; drops it when there is none.
    void HandleMessage(const void* obj, const TQXMessage& msg);

    /// True when no message waits: none posted and not yet handed over, none handed to the main thread and
    /// not yet delivered, none waiting for its timer. Any thread.
    bool Idle();

    /// Never set; kept for callers that look at it.
    const TQXUnicodeString& LastError() const { return FLastError; }

protected:
    void Execute() override;

private:
    using HandlerTable = std::unordered_map<std::int64_t, TQXMessageHandler>;

    void Enqueue(std::unique_ptr<TQXMessagingObject> msgObj);
    /// Main thread: delivers the ready messages of rounds up to `round`, one at a time, so that a handler
    /// may unregister receivers whose messages come later in the round.
    void DeliverRound(std::uint64_t round);
    std::unique_ptr<TQXMessagingObject> TakeReady(std::uint64_t round);

    fw::TCriticalSection FCritSect; // guards everything below
    std::vector<std::unique_ptr<TQXMessagingObject>> FMessages; // posted, waiting for the thread
    std::deque<std::unique_ptr<TQXMessagingObject>> FReady; // handed to the main thread, not yet delivered
    std::vector<std::unique_ptr<TQXMessageTimer>> FTimers;
    std::unordered_map<const void*, HandlerTable> FWindows;
    std::uint64_t FRound = 0;
    TQXUnicodeString FLastError;
    fw::TEvent FEvent{false, false};
    fw::TEvent FStopped{true, false}; ///< `Execute` has returned; set at its end once `Started()`.
};

/// The process's queue, made and started on first use; null once `QXFinalizeMessagingSystem` has run.
TQXMessagingSystem* QXMessagingSystem();
/// Ends the process's queue: its thread is terminated, woken and waited for. It runs by itself when the
/// process exits, before the statics that the queue uses go.
void QXFinalizeMessagingSystem();

/// Posts through the process's queue; nothing happens after shutdown.
void QXPostMessage(const void* control, std::uint32_t msg, std::int64_t wParam, std::int64_t lParam, bool useTimer);
void QXPostMessage(
    const void* control, std::uint32_t msg, std::int64_t wParam, fw::Owned<fw::TObject> payload, bool useTimer);

} // namespace folian
