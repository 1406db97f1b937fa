#pragma once

// Components: persistent objects with a name, an owner that frees them, free notifications and the
// loading states of component streams.
//
//     auto* sheet = fw::MakeComponent<TQXStyle>(*form);   // the form owns and frees it
//     auto viewer = fw::Make<TFolian>(nullptr);           // a component that no component owns
//
// Invariants: a component is in its owner's list exactly while `Owner()` is that owner; names of the
// components of one owner are unique (ASCII case ignored) unless empty; free notifications are mutual,
// so each side forgets the other when either goes.

#include "framework/core/fwEvent.h"
#include "framework/core/fwSet.h"
#include "framework/streaming/fwPersistent.h"

#include <cstdint>
#include <vector>

namespace fw {

/// A component name that is not an identifier or not unique, or a bad ownership change.
class EComponentError : public Exception {
    using Exception::Exception;
};

FW_ENUM(TComponentStateFlag, std::uint8_t, csLoading, csReading, csWriting, csDesigning, csDestroying)
using TComponentState = Set<TComponentStateFlag>;

/// What `Notification` reports about a component: it joined an owner, or is going away.
FW_ENUM(TOperation, std::uint8_t, opInsert, opRemove)

class TComponent;
class TObserver;
using TGetChildProc = Event<void(TComponent& child)>;

/// The base of components.
class TComponent : public TPersistent {
    FW_CLASS(TComponent, TPersistent)

public:
    /// Component classes are made by reference with their future owner (or null).
    using ConstructorArgs = fw::ConstructorArgs<TComponent*>;

    /// The owner is passed so that a class can prepare for it; ownership starts when the owner takes
    /// the component (`InsertComponent`; `MakeComponent` makes and inserts in one step).
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    static void Publish(Properties<TComponent>& table);

    // --- Ownership

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    /// EListError outside 0 to ComponentCount - 1.
    TComponent* Components(int index) const;
    /// The owned component of that name (ASCII case ignored), or null; null for an empty name.
    TComponent* FindComponent(UnicodeView name) const;
    /// Takes ownership: the component's owner becomes this one, and both are told (`opInsert`).
    /// EComponentError when it has an owner or its name is taken here.
    TComponent* InsertComponent(Owned<TComponent> component);
    /// Gives up ownership: the component has no owner afterwards, and everyone concerned is told
    /// (`opRemove`). EComponentError when this component does not own it.
    Owned<TComponent> RemoveComponent(TComponent* component);

    // --- Name and tag

    UnicodeString Name() const { return FName; }
    /// An identifier (ASCII letter or "_", then letters, digits or "_") or empty, unique among the
    /// owner's components; EComponentError otherwise.
    virtual void SetName(UnicodeView value);
    std::int64_t Tag = 0; ///< Left to the application.

    // --- Notifications

    /// Asks to be told (`Notification` with `opRemove`) when `component` goes; it is told when this
    /// one goes, too.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);
    /// Told when a component joins (`opInsert`) or leaves (`opRemove`) this component's owner tree or
    /// goes while linked by `FreeNotification`. Overrides drop their links to a removed component and
    /// call the inherited one, which passes the news to the owned components.
    virtual void Notification(TComponent* component, TOperation operation);

    // --- State and streaming

    TComponentState ComponentState() const { return FState; }
    /// Marks the component and everything it owns as being designed (or not).
    void SetDesigning(bool value, bool inSubComponents = true);
    /// Called once a stream has read the component and resolved its references; the base clears
    /// `csLoading`. Overrides call the inherited one first.
    virtual void Loaded();
    /// The components that are written as this one's children when `root` is written; none by default.
    virtual void GetChildren(const TGetChildProc& proc, TComponent* root);
    /// Called with the component whose record holds this one's record when a stream creates it.
    virtual void SetParentComponent(TComponent* parent);

    // --- Data binding

    /// Told when a binding attaches `observer` of the kind `id` (`TObserverMapping`, fwObservers.h);
    /// does nothing by default. An override may install its toggle handler.
    virtual void ObserverAdded(int id, TObserver& observer);

protected:
    void Dispose() override;
    /// Asked before an owned component takes `newName`, also when it joins this owner: raises
    /// EComponentError when another owned component has that name (ASCII case ignored). An owner whose
    /// components may share names overrides it.
    virtual void ValidateRename(const TComponent* component, UnicodeView newName) const;

private:
    friend class TReader;
    friend class TWriter;
    void Include(TComponentStateFlag flag) { FState.Include(flag); }
    void Exclude(TComponentStateFlag flag) { FState.Exclude(flag); }
    void NotifyTree(TComponent* component, TOperation operation);
    void CheckUniqueName(UnicodeView name, const TComponent* except) const;
    void Unlink(TComponent* other);

    TComponent* FOwner = nullptr;
    std::vector<Owned<TComponent>> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    UnicodeString FName;
    TComponentState FState;
};

/// Makes a component of class T that `owner` owns and frees, and returns it.
template <class T, class... A>
requires std::derived_from<T, TComponent> T* MakeComponent(TComponent& owner, A&&... args)
{
    return static_cast<T*>(owner.InsertComponent(Make<T>(&owner, std::forward<A>(args)...)));
}

/// True when the text is a valid component name: an ASCII identifier.
bool IsValidComponentName(UnicodeView name);

} // namespace fw
