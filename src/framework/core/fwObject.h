#pragma once

// The object model: `TObject` with its run-time class information, two-phase life (`Make`, `Owned`),
// links that read null once their object is gone (`Weak`), deletion deferred past a running handler
// (`DeleteLater`), class references (`ClassRef`) and the class registry.
//
// Every class of the hierarchy names itself with FW_CLASS at the top of its body:
//
//     class TShape : public fw::TObject {
//         FW_CLASS(TShape, fw::TObject)
//     public:
//         ...
//     };

#include "framework/core/fwException.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace fw {

class TObject;
struct TClassInfo;

/// The published-property table of class T. Defined by the streaming layer.
template <class T> class Properties;

/// Builds the published-property table of class C, whose `static void Publish(fw::Properties<C>&)` it
/// calls. Declared here and defined by the streaming layer, next to `Properties`; the class info of every
/// class that declares its own `Publish` points at this function's instance for that class (see
/// `TClassInfo::MakePublished`). The streaming layer owns the returned table.
template <class C> const void* BuildPublished(const TClassInfo& info);

/// The constructor arguments with which a hierarchy's classes are made through class references, as a
/// type: `using ConstructorArgs = fw::ConstructorArgs<TComponent*>;` in the hierarchy's base.
template <class... A> struct ConstructorArgs {
    using Factory = TObject* (*)(A...);
};

namespace detail {

/// The link between an object and its `Weak` references. Made on first use, freed by the last holder.
struct WeakBlock {
    int Holders = 1; ///< The object (while alive) plus every Weak that points here.
    bool Alive = true;
};

template <class C, class... A> TObject* Construct(A... args)
{
    return new C(std::forward<A>(args)...);
}

template <class C, class... A> void (*FactoryOf(ConstructorArgs<A...>*))()
{
    if constexpr (!std::is_abstract_v<C> && std::is_constructible_v<C, A...>)
        return reinterpret_cast<void (*)()>(&Construct<C, A...>);
    else
        return nullptr;
}

struct ObjectAccess;

/// A U* converts to a T*.
template <class U, class T>
concept PointsTo = std::convertible_to<U*, T*>;

} // namespace detail

/// Run-time description of a class: its name, its parent, how to make one and what it publishes.
/// One exists for each class that uses FW_CLASS; it lives as long as the program.
struct TClassInfo {
    std::string_view Name; ///< The class's name as written in FW_CLASS (ASCII).
    const TClassInfo* Parent = nullptr; ///< Null for TObject only.
    /// Makes an object with the constructor arguments that the hierarchy declares (see `ClassRef::Create`);
    /// null for an abstract class or one without such a public constructor.
    void (*Factory)() = nullptr;
    const std::type_info* FactoryArgs = nullptr; ///< The `ConstructorArgs` type that `Factory` takes.
    /// Set for a class that declares its own `static void Publish(fw::Properties<C>&)`; the streaming layer
    /// calls it once per class and keeps the result in `Published`. Classes without it publish what their
    /// parent publishes.
    const void* (*MakePublished)(const TClassInfo&) = nullptr;
    mutable const void* Published = nullptr; ///< The streaming layer's table, or null until it made one.

    /// True when this class is `other` or derives from it; false for null.
    bool InheritsFrom(const TClassInfo* other) const
    {
        for (auto* c = this; c; c = c->Parent)
            if (c == other)
                return true;
        return false;
    }
};

namespace detail {

template <class C, class Base> TClassInfo MakeClassInfo(std::string_view name)
{
    TClassInfo info;
    info.Name = name;
    if constexpr (!std::is_void_v<Base>)
        info.Parent = Base::StaticClass();
    using Args = typename C::ConstructorArgs;
    info.Factory = FactoryOf<C>(static_cast<Args*>(nullptr));
    info.FactoryArgs = &typeid(Args);
    // Only a Publish of the class's own counts: an inherited one takes its parent's table.
    if constexpr (requires { static_cast<void (*)(Properties<C>&)>(&C::Publish); })
        info.MakePublished = &BuildPublished<C>;
    return info;
}

} // namespace detail

/// Names a class to the object model; put it first in the class body. Declares `Inherited` (the base),
/// `StaticClass()` (the class info) and overrides `ClassType()`. Leaves the access at private.
#define FW_CLASS(Class, Base)                                                                                          \
public:                                                                                                                \
    using Inherited = Base;                                                                                            \
    static const ::fw::TClassInfo* StaticClass()                                                                       \
    {                                                                                                                  \
        static const ::fw::TClassInfo info = ::fw::detail::MakeClassInfo<Class, Base>(#Class);                         \
        return &info;                                                                                                  \
    }                                                                                                                  \
    const ::fw::TClassInfo* ClassType() const override                                                                 \
    {                                                                                                                  \
        return StaticClass();                                                                                          \
    }                                                                                                                  \
                                                                                                                       \
private:

/// The root of the class hierarchy. Objects whose set-up or tear-down calls virtual members are made by
/// `fw::Make` and held by `fw::Owned`: the constructor and destructor call no virtual member; `Init` runs
/// after the constructor and `Dispose` before the destructor.
class TObject {
public:
    /// A class made through a class reference is constructed with these arguments; a hierarchy that is
    /// made by reference with other arguments redeclares it (a component takes its owner, say).
    using ConstructorArgs = fw::ConstructorArgs<>;

    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject();

    static const TClassInfo* StaticClass();
    /// The class of the object as made (the most derived class that uses FW_CLASS).
    virtual const TClassInfo* ClassType() const { return StaticClass(); }
    std::string_view ClassName() const { return ClassType()->Name; }
    /// True when the object's class is `info` or derives from it.
    bool InheritsFrom(const TClassInfo* info) const { return ClassType()->InheritsFrom(info); }

protected:
    /// Second phase of construction: runs once, after the most derived constructor. Overrides call the
    /// inherited one first. When it raises, the object is disposed and deleted, so `Dispose` must cope
    /// with a partial `Init`.
    virtual void Init() { }
    /// First phase of destruction: runs once, before the destructor, while every virtual member still
    /// works. Overrides call the inherited one last.
    virtual void Dispose() { }

private:
    friend struct detail::ObjectAccess;
    mutable detail::WeakBlock* FWeak = nullptr;
};

namespace detail {

struct ObjectAccess {
    static void Init(TObject* obj) { obj->Init(); }
    static void Dispose(TObject* obj) { obj->Dispose(); }
    /// The object's weak block, made on first use.
    static WeakBlock* Block(const TObject* obj);
    /// Makes every Weak to the object read null.
    static void Kill(const TObject* obj);
};

/// The deleter of `Owned`: disposes, makes weak links read null, then deletes.
struct Disposer {
    template <class T> void operator()(T* obj) const noexcept
    {
        if constexpr (std::is_base_of_v<TObject, T>) {
            ObjectAccess::Dispose(obj);
            ObjectAccess::Kill(obj);
        }
        delete obj;
    }
};

} // namespace detail

/// The single owner of an object. Moves with std::move; `Owned<Derived>` converts to `Owned<Base>`.
/// Destroying it disposes the object (virtually) and then deletes it.
template <class T> using Owned = std::unique_ptr<T, detail::Disposer>;

/// Makes an object: runs the constructor, then the virtual `Init`.
template <class T, class... A> Owned<T> Make(A&&... args)
{
    Owned<T> obj(new T(std::forward<A>(args)...));
    if constexpr (std::is_base_of_v<TObject, T>)
        detail::ObjectAccess::Init(obj.get());
    return obj;
}

/// A link to an object that someone else owns. Reads null once the object has been disposed or
/// destroyed. Costs the object nothing until the first Weak to it is made. Main thread only.
template <class T> class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) { }
    Weak(T* obj) { Attach(obj); }
    template <detail::PointsTo<T> U, class D> Weak(const std::unique_ptr<U, D>& owner) { Attach(owner.get()); }
    Weak(const Weak& other) { Attach(other.Get()); }
    template <detail::PointsTo<T> U> Weak(const Weak<U>& other) { Attach(other.Get()); }
    Weak(Weak&& other) noexcept
        : FObject(std::exchange(other.FObject, nullptr)), FBlock(std::exchange(other.FBlock, nullptr))
    {
    }
    Weak& operator=(const Weak& other)
    {
        if (this != &other)
            Reset(other.Get());
        return *this;
    }
    Weak& operator=(Weak&& other) noexcept
    {
        if (this != &other) {
            Release();
            FObject = std::exchange(other.FObject, nullptr);
            FBlock = std::exchange(other.FBlock, nullptr);
        }
        return *this;
    }
    Weak& operator=(T* obj)
    {
        Reset(obj);
        return *this;
    }
    ~Weak() { Release(); }

    /// The object, or null when it is gone or none was given.
    T* Get() const { return FBlock && FBlock->Alive ? FObject : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset(T* obj = nullptr)
    {
        Release();
        Attach(obj);
    }

    friend bool operator==(const Weak& a, const Weak& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Weak& a, const T* b) { return a.Get() == b; }

private:
    void Attach(T* obj)
    {
        if (!obj)
            return;
        FObject = obj;
        FBlock = detail::ObjectAccess::Block(obj);
        ++FBlock->Holders;
    }
    void Release() noexcept
    {
        if (FBlock && --FBlock->Holders == 0)
            delete FBlock;
        FObject = nullptr;
        FBlock = nullptr;
    }

    T* FObject = nullptr;
    detail::WeakBlock* FBlock = nullptr;
};

// Deferred deletion. A control or timer closed from its own handler must not be deleted while that
// handler is still on the stack: `DeleteLater` disposes it at once (Weak links to it read null from then
// on) and deletes it when the outermost `HandlerScope` closes. The host's event loop opens a
// HandlerScope around each event that it dispatches, and calls `DeleteDeferred` when it is idle. Scopes
// and what is set aside are the calling thread's: a thread with a host of its own keeps its own.

/// Disposes the object now and deletes it once no handler of the calling thread is running.
void DeleteLater(Owned<TObject> obj);

/// Deletes what `DeleteLater` set aside, unless a handler scope is open. The event loop calls it.
void DeleteDeferred();

/// Marks a handler as running for as long as it lives; the outermost one deletes what was set aside.
class HandlerScope {
public:
    HandlerScope();
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
};

/// Raise EInvalidCast for a class that is not the expected base, and fw::Exception for a class that
/// cannot be made.
[[noreturn]] void RaiseInvalidCast(std::string_view className, std::string_view baseName);
[[noreturn]] void RaiseCannotCreate(std::string_view className);

/// A class reference: the class of an object of type Base or of a class derived from it.
/// Null unless it was given a class.
template <class Base> class ClassRef {
public:
    ClassRef() = default;
    ClassRef(std::nullptr_t) { }
    template <std::derived_from<Base> U> ClassRef(const ClassRef<U>& other) : FInfo(other.Info()) { }

    /// The reference of class C.
    template <std::derived_from<Base> C> static ClassRef Of() { return ClassRef(C::StaticClass()); }

    /// The reference of a class that came by name or from elsewhere; raises EInvalidCast when the class
    /// does not derive from Base. Null gives null.
    static ClassRef Cast(const TClassInfo* info)
    {
        if (info && !info->InheritsFrom(Base::StaticClass()))
            RaiseInvalidCast(info->Name, Base::StaticClass()->Name);
        return ClassRef(info);
    }

    const TClassInfo* Info() const { return FInfo; }
    std::string_view Name() const { return FInfo ? FInfo->Name : std::string_view(); }
    /// The parent class's reference; null for Base itself when its parent is not a Base.
    ClassRef<TObject> Parent() const;
    bool InheritsFrom(const TClassInfo* info) const { return FInfo && FInfo->InheritsFrom(info); }
    template <class C> bool InheritsFrom() const { return InheritsFrom(C::StaticClass()); }
    explicit operator bool() const { return FInfo != nullptr; }
    friend bool operator==(const ClassRef& a, const ClassRef& b) = default;

    /// Makes an object of the referenced class with the constructor arguments that Base declares in
    /// `ConstructorArgs`, then runs its `Init`. Raises fw::Exception for a null reference, an abstract
    /// class or one that takes other arguments.
    template <class... A> Owned<Base> Create(A&&... args) const
    {
        using Args = typename Base::ConstructorArgs;
        if (!FInfo || !FInfo->Factory || *FInfo->FactoryArgs != typeid(Args))
            RaiseCannotCreate(Name());
        auto factory = reinterpret_cast<typename Args::Factory>(FInfo->Factory);
        Owned<Base> obj(static_cast<Base*>(factory(std::forward<A>(args)...)));
        detail::ObjectAccess::Init(obj.get());
        return obj;
    }

private:
    explicit ClassRef(const TClassInfo* info) : FInfo(info) { }
    template <class> friend class ClassRef;

    const TClassInfo* FInfo = nullptr;
};

/// The class reference of the class C.
template <class C> ClassRef<C> ClassOf()
{
    return ClassRef<C>::template Of<C>();
}

template <class Base> ClassRef<TObject> ClassRef<Base>::Parent() const
{
    return ClassRef<TObject>(FInfo ? FInfo->Parent : nullptr);
}

// The class registry: classes that can be found by name, as streams name them. Registration happens
// at start-up; lookups ignore ASCII case.

/// Registers a class under its name. Registering it again does nothing; raises fw::Exception when
/// another class holds the name already.
void RegisterClass(const TClassInfo* info);
template <class C> void RegisterClass()
{
    RegisterClass(C::StaticClass());
}
/// Removes a class from the registry; nothing when it is not there.
void UnregisterClass(const TClassInfo* info);

/// The registered class of that name (ASCII case ignored), or null.
const TClassInfo* FindClass(std::string_view name);
/// The registered class of that name that is `group` or derives from it, or null.
const TClassInfo* FindClass(std::string_view name, const TClassInfo* group);

/// The registered class of that name as a reference to Base: null when no class has the name; raises
/// EInvalidCast when the class does not derive from Base.
template <class Base> ClassRef<Base> FindClassRef(std::string_view name)
{
    return ClassRef<Base>::Cast(FindClass(name));
}

} // namespace fw
