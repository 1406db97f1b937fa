/*
 * Implements weak links, deferred deletion and the lookup of classes by name. An object gets its
 * WeakBlock on first demand; Kill marks the block dead and drops the object's hold, so the block
 * can outlive the object until the last Weak lets go. DeleteLater disposes and kills at once, then
 * parks the object in its thread's pool, which is drained when the handler depth is back at 0. The
 * class registry is one list for all threads, guarded by its mutex.
 */
#include "framework/core/fwObject.h"

#include "framework/core/fwEnum.h"
#include "framework/core/fwFormat.h"

#include <mutex>

namespace fw {

TObject::~TObject()
{
    // Covers an object deleted without Disposer and a link made after an earlier Kill; with no
    // block left, this does nothing.
    detail::ObjectAccess::Kill(this);
}

const TClassInfo* TObject::StaticClass()
{
    static const TClassInfo info = detail::MakeClassInfo<TObject, void>("TObject");
    return &info;
}

namespace detail {

WeakBlock* ObjectAccess::Block(const TObject* obj)
{
    if (!obj->FWeak)
        obj->FWeak = new WeakBlock;
    return obj->FWeak;
}

void ObjectAccess::Kill(const TObject* obj)
{
    WeakBlock* block = std::exchange(obj->FWeak, nullptr);
    if (!block)
        return;
    block->Alive = false;
    // With two links Holders is 3 and drops to 2 here; the Weak that brings it to 0 frees the
    // block.
    if (--block->Holders == 0)
        delete block;
}

} // namespace detail

// --- Deferred deletion ---------------------------------------------------------------------------------

namespace {

struct DeferredPool {
    /// Disposed, waiting to be deleted: the plain deleter, since `Dispose` has run.
    std::vector<std::unique_ptr<TObject>> Objects;
    int Depth = 0; ///< Open handler scopes.

    ~DeferredPool() { Drain(); }
    void Drain()
    {
        // Deleting may set more objects aside; those are deleted in the same pass.
        while (!Objects.empty()) {
            // The batch is moved out first because a destructor may call DeleteLater, whose
            // push_back could reallocate the vector being walked.
            std::vector<std::unique_ptr<TObject>> batch = std::move(Objects);
            Objects.clear();
            for (auto& obj : batch)
                obj.reset();
        }
    }
};

/// Each thread with a host of its own runs handlers of its own, over objects of its own.
DeferredPool& Pool()
{
    thread_local DeferredPool pool;
    return pool;
}

} // namespace

void DeleteLater(Owned<TObject> obj)
{
    if (!obj)
        return;
    detail::ObjectAccess::Dispose(obj.get());
    detail::ObjectAccess::Kill(obj.get());
    Pool().Objects.push_back(std::unique_ptr<TObject>(obj.release()));
}

void DeleteDeferred()
{
    if (Pool().Depth == 0)
        Pool().Drain();
}

HandlerScope::HandlerScope()
{
    ++Pool().Depth;
}

HandlerScope::~HandlerScope()
{
    // With two nested scopes, the inner one takes Depth from 2 to 1 and deletes nothing; the outer
    // one reaches 0 and drains.
    if (--Pool().Depth == 0)
        Pool().Drain();
}

// --- Class references and the registry -----------------------------------------------------------------

void RaiseInvalidCast(std::string_view className, std::string_view baseName)
{
    throw EInvalidCast(Format("Class %s is not a %s", className, baseName));
}

void RaiseCannotCreate(std::string_view className)
{
    throw Exception(Format("Cannot create an object of class %s", className.empty() ? "(none)" : className));
}

namespace {

struct Registry {
    std::mutex Lock;
    std::vector<const TClassInfo*> Classes;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

bool SameAscii(std::string_view a, std::string_view b)
{
    return detail::SameAsciiText(a, b);
}

} // namespace

void RegisterClass(const TClassInfo* info)
{
    auto& r = TheRegistry();
    std::lock_guard lock(r.Lock);
    for (auto* c : r.Classes) {
        // Identity is tested before the name, or registering a class twice would raise on its own
        // name.
        if (c == info)
            return;
        if (SameAscii(c->Name, info->Name))
            throw Exception(Format("A class named %s is already registered", info->Name));
    }
    r.Classes.push_back(info);
}

void UnregisterClass(const TClassInfo* info)
{
    auto& r = TheRegistry();
    std::lock_guard lock(r.Lock);
    std::erase(r.Classes, info);
}

const TClassInfo* FindClass(std::string_view name)
{
    return FindClass(name, nullptr);
}

const TClassInfo* FindClass(std::string_view name, const TClassInfo* group)
{
    auto& r = TheRegistry();
    std::lock_guard lock(r.Lock);
    for (auto* c : r.Classes)
        if (SameAscii(c->Name, name) && (!group || c->InheritsFrom(group)))
            return c;
    return nullptr;
}

} // namespace fw
