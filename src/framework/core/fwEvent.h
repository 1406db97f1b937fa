#pragma once

// Events: a handler that a component calls back, bound either to an object's method or to a lambda.
//
//     button->OnClick = fw::Event<void(fw::TObject*)>(this, &TForm1::ButtonClick);
//     button->OnClick = [](fw::TObject* sender) { ... };
//     if (OnChange)
//         OnChange(this);

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace fw {

class TObject;

template <class Signature> class Event;

namespace detail {

template <class F, class Sig> inline constexpr bool CallableAs = false;
template <class F, class R, class... A>
inline constexpr bool CallableAs<F, R(A...)> = std::is_invocable_r_v<R, F, A...>;

template <class M, class T, class Sig> inline constexpr bool MethodAs = false;
template <class M, class T, class R, class... A>
inline constexpr bool MethodAs<M, T, R(A...)> = std::is_invocable_r_v<R, M, T*, A...>;

template <class F, class E>
inline constexpr bool IsEventOrNull
    = std::is_same_v<std::remove_cvref_t<F>, E> || std::is_null_pointer_v<std::remove_cvref_t<F>>;

/// A method of T that an event of signature Sig can call.
template <class M, class T, class Sig>
concept MethodFor = std::is_member_function_pointer_v<M> && MethodAs<M, T, Sig>;

/// A callable, other than an event or null, that the event E of signature Sig can hold.
template <class F, class E, class Sig>
concept CallableFor = !IsEventOrNull<F, E> && CallableAs<F&, Sig>;

} // namespace detail

/// An event of the given signature. Empty by default. Copies share their handler. Two events are equal
/// when both are empty, when both are bound to the same method of the same object, or when one is a copy
/// of the other; two lambdas are never equal, even with the same code.
template <class R, class... A> class Event<R(A...)> {
public:
    Event() = default;
    Event(std::nullptr_t) { }

    /// Binds a method of `obj`; the object must outlive the event or be unbound before it dies.
    template <class T, detail::MethodFor<T, R(A...)> M>
    Event(T* obj, M method) : FHandler(std::make_shared<MethodHandler<Holder<T, M>, M>>(obj, method))
    {
    }

    /// Binds a lambda or another callable.
    template <detail::CallableFor<Event, R(A...)> F>
    Event(F&& callable) : FHandler(std::make_shared<CallableHandler<std::decay_t<F>>>(std::forward<F>(callable)))
    {
    }

    explicit operator bool() const { return FHandler != nullptr; }

    /// Calls the handler. An empty event does nothing and returns a value-initialised result.
    R operator()(A... args) const
    {
        if (!FHandler) {
            if constexpr (!std::is_void_v<R>)
                return R{};
            else
                return;
        }
        return FHandler->Invoke(std::forward<A>(args)...);
    }

    /// The object whose method is bound, or null for a lambda or an empty event.
    const void* Target() const { return FHandler ? FHandler->Object() : nullptr; }

    friend bool operator==(const Event& a, const Event& b)
    {
        if (a.FHandler == b.FHandler)
            return true;
        return a.FHandler && b.FHandler && a.FHandler->Equals(*b.FHandler);
    }
    friend bool operator==(const Event& a, std::nullptr_t) { return !a.FHandler; }

private:
    /// The object pointer kept for a method: of the method's own class, so that binding a derived
    /// object or the same object as its base compares equal.
    template <class M> struct ClassOf;
    template <class F, class C> struct ClassOf<F C::*> {
        using type = C;
    };
    template <class T, class M>
    using Holder = std::conditional_t<std::is_const_v<T>, const typename ClassOf<M>::type, typename ClassOf<M>::type>;

    struct Handler {
        virtual ~Handler() = default;
        virtual R Invoke(A... args) = 0;
        virtual bool Equals(const Handler& other) const = 0;
        virtual const void* Object() const { return nullptr; }
    };

    template <class T, class M> struct MethodHandler final : Handler {
        MethodHandler(T* obj, M method) : Obj(obj), Method(method) { }
        R Invoke(A... args) override { return std::invoke(Method, Obj, std::forward<A>(args)...); }
        bool Equals(const Handler& other) const override
        {
            auto* same = dynamic_cast<const MethodHandler*>(&other);
            return same && same->Obj == Obj && same->Method == Method;
        }
        const void* Object() const override { return Obj; }
        T* Obj;
        M Method;
    };

    template <class F> struct CallableHandler final : Handler {
        template <class G>
        requires(!std::same_as<std::remove_cvref_t<G>, CallableHandler>) explicit CallableHandler(G&& f)
            : Fn(std::forward<G>(f))
        {
        }
        R Invoke(A... args) override { return std::invoke(Fn, std::forward<A>(args)...); }
        bool Equals(const Handler&) const override { return false; }
        F Fn;
    };

    std::shared_ptr<Handler> FHandler;
};

/// The event that only says who sent it.
using TNotifyEvent = Event<void(TObject* Sender)>;

} // namespace fw
