#pragma once

// Clean-up at the end of a scope, in place of try/finally:
//
//     TComponent* savedRoot = std::exchange(FRoot, &root);
//     fw::ScopeGuard restore([&] { FRoot = savedRoot; });
//
// The clean-up must not raise: it runs from a destructor. Clean-up that can raise goes in an explicit
// catch instead, as `InUpdate` does for the end of an update, whose change events may raise.

#include <exception>
#include <type_traits>
#include <utility>

namespace fw {

/// Runs its function when the scope ends, however it ends, unless dismissed.
template <class F> class ScopeGuard {
public:
    explicit ScopeGuard(F fn) : FFn(std::move(fn)) { }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ~ScopeGuard()
    {
        if (FActive)
            FFn();
    }
    /// The function will not run.
    void Dismiss() { FActive = false; }

private:
    F FFn;
    bool FActive = true;
};

/// Runs its function only when the scope is left by an exception: undoes a half-done change.
template <class F> class ScopeFailGuard {
public:
    explicit ScopeFailGuard(F fn) : FFn(std::move(fn)) { }
    ScopeFailGuard(const ScopeFailGuard&) = delete;
    ScopeFailGuard& operator=(const ScopeFailGuard&) = delete;
    ~ScopeFailGuard()
    {
        if (std::uncaught_exceptions() > FUncaught)
            FFn();
    }

private:
    F FFn;
    int FUncaught = std::uncaught_exceptions();
};

/// Runs `body` between `target.BeginUpdate()` and `target.EndUpdate()`. The end runs however the body
/// ends; when it raises while the body's error is on its way, its own error leaves in place of that one.
template <class T, class F> void InUpdate(T& target, F&& body)
{
    target.BeginUpdate();
    try {
        body();
    } catch (...) {
        target.EndUpdate();
        throw;
    }
    target.EndUpdate();
}

/// Runs `body` and then `cleanUp`, however the body ends, and answers what the body answered. For clean-up
/// that runs someone else's code (a host's handler or hook), which may raise and so cannot stand in a scope
/// guard: after a normal end its error leaves the call; after the body's error that error leaves, and the
/// clean-up's own is dropped, since the first tells what went wrong.
template <class Body, class CleanUp> std::invoke_result_t<Body&> ThenCleanUp(Body&& body, CleanUp&& cleanUp)
{
    using Result = std::invoke_result_t<Body&>;
    // The body, with the clean-up run before the body's error leaves.
    auto bodyFirst = [&]() -> Result {
        try {
            return body();
        } catch (...) {
            try {
                cleanUp();
            } catch (...) {
            }
            throw;
        }
    };
    if constexpr (std::is_void_v<Result>) {
        bodyFirst();
        cleanUp();
    } else {
        Result result = bodyFirst();
        cleanUp();
        return result;
    }
}

} // namespace fw
